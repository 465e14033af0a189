// The scene's jaw-motion recording in the study file: one chunk per scene that holds a
// recording, with its header texts, nine of its reference points and the first five tracked
// positions of every sample.

#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"
#include "tovo/zebris/Zebris.h"

#include <array>

namespace Tovo::Studies {

namespace {

constexpr std::uint32_t JawMotionChunkId = 0x1000;
// The reference points the chunk keeps, in chunk order: left, right, static, infraorbital and
// the five calibration points.
constexpr std::array<int, 9> StoredPoints = {0, 1, 2, 5, 6, 7, 8, 9, 10};
constexpr int StoredPositions = 5;
constexpr std::uint32_t SampleSize = 4 + StoredPositions * 12 + Zebris::ZebrisFrame::ValueCount * 4;

} // namespace

// ----------------------------------------------------------------------------------------------
std::unique_ptr<Zebris::Zebris> Study::LoadZerbisData(StudyChunkReader& chunk)
{
    if (!m_CurrentScene)
        return nullptr;
    auto recording = std::make_unique<Zebris::Zebris>();
    for (int i = 0; i < Zebris::Zebris::TextCount; ++i) {
        std::wstring text;
        if (!chunk.ReadStudyString(text)) {
            Utils::WriteLog("Study::LoadZerbisData read error( QString )");
            return nullptr;
        }
        recording->SetText(i, text);
    }
    // From here on a value that cannot be read stays zero. Counts are trusted only as far as the
    // chunk holds samples: reading ends with the chunk's bytes.
    for (int index : StoredPoints) {
        Math::Point point;
        ReadPoint(chunk, point);
        recording->SetPoint(index, point);
    }
    std::uint32_t recordCount = 0;
    chunk.OptionalU32(recordCount);
    auto& records = recording->GetRecordings();
    for (std::uint32_t r = 0; r < recordCount && chunk.Remaining() >= 4; ++r) {
        records.emplace_back();
        std::uint32_t sampleCount = 0;
        chunk.OptionalU32(sampleCount);
        for (std::uint32_t s = 0; s < sampleCount && chunk.Remaining() > 0; ++s) {
            Zebris::ZebrisFrame frame;
            chunk.OptionalI32(frame.number);
            for (int p = 0; p < StoredPositions; ++p)
                ReadPoint(chunk, frame.points[p]);
            for (float& value : frame.values)
                if (chunk.Remaining())
                    chunk.ReadF32(value);
            records.back().push_back(frame);
        }
    }
    return recording;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkZEBRIS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::unique_ptr<Zebris::Zebris> recording = LoadZerbisData(chunk);
    if (recording) {
        delete m_CurrentScene->GetZebris();
        m_CurrentScene->SetZebris(recording.release());
        m_CurrentScene->GetParameters().jawMotionFrameIndex = 0;
        m_CurrentScene->GetParameters().jawMotionRecordingIndex = 0;
    }
    // A recording that cannot be read does not fail the study.
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveZebrisData(StudyChunkWriter& out)
{
    const Zebris::Zebris* recording = m_CurrentScene->GetZebris();
    if (!recording)
        return true;
    std::uint32_t length = 112;
    for (int i = 0; i < Zebris::Zebris::TextCount; ++i)
        length += StudyChunkWriter::StudyStringSize(recording->GetText(i));
    for (const auto& frames : recording->GetRecordings())
        length += 4 + SampleSize * static_cast<std::uint32_t>(frames.size());

    out.WriteChunkHeader(JawMotionChunkId, length);
    for (int i = 0; i < Zebris::Zebris::TextCount; ++i)
        out.WriteStudyString(recording->GetText(i));
    for (int index : StoredPoints)
        WritePoint(out, recording->GetPoint(index));
    out.WriteU32(static_cast<std::uint32_t>(recording->GetRecordings().size()));
    for (const auto& frames : recording->GetRecordings()) {
        out.WriteU32(static_cast<std::uint32_t>(frames.size()));
        for (const Zebris::ZebrisFrame& frame : frames) {
            out.WriteI32(frame.number);
            for (int p = 0; p < StoredPositions; ++p)
                WritePoint(out, frame.points[p]);
            for (float value : frame.values)
                out.WriteF32(value);
        }
    }
    return out.Good();
}

} // namespace Tovo::Studies
