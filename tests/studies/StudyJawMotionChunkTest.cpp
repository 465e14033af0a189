// The scene's jaw-motion recording chunk: a two-scene study whose second scene holds a recording
// is saved, read by the independent reader (tests/studies/scene_chunks.py) and loaded back; a
// recording whose counts run past the chunk's end loads what the chunk holds.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/zebris/Zebris.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Tovo::Studies::Test {
namespace {

using Zebris::ZebrisFrame;

class StudyJawMotionChunkTest : public StudyFileFixture {
protected:
    // Runs the independent reader as a Python process and parses its standard output as JSON. A
    // non-zero exit is only an EXPECT, so the call still returns; output that is not JSON gives an
    // empty object, and the callers' next checks then fail on missing entries.
    static QJsonObject Dump(const std::wstring& path)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/scene_chunks.py");
        QByteArray out;
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {script, "dump", QString::fromStdWString(path)},
                                         &out),
                  0)
            << out.constData();
        return QJsonDocument::fromJson(out).object();
    }
};

// A recording with every stored field set: texts, the sixteen points (only nine are kept),
// and three examine records of 100, 0 and 5 frames with all eight positions filled.
Zebris::Zebris* MakeRecording()
{
    // The caller gets a raw pointer. The test hands it to a geometry with SetZebris and never
    // deletes it itself.
    auto* recording = new Zebris::Zebris();
    for (int i = 0; i < Zebris::Zebris::TextCount; ++i)
        recording->SetText(i, L"text " + std::to_wstring(i) + L" \u00e9");
    // z names the point: point 5 has z 105. The test can therefore tell from z alone which point
    // landed in which stored slot.
    for (int i = 0; i < Zebris::Zebris::PointCount; ++i)
        recording->SetPoint(i, Math::Point(i + 0.5f, -i * 2.0f, 100.0f + i));
    // The record of 0 frames sits between two filled ones, so dropping it or merging it would
    // shift the record of 5 frames and show up.
    for (int count : {100, 0, 5}) {
        recording->GetRecordings().emplace_back();
        for (int n = 0; n < count; ++n) {
            ZebrisFrame frame;
            frame.number = n;
            // Position 4 of frame 3 is (0.75, 6.0, -3.5). All steps are multiples of 0.125, which
            // floats hold exactly, so the tests can compare with equality instead of a tolerance.
            for (int p = 0; p < ZebrisFrame::PointCount; ++p)
                frame.points[p] = Math::Point(n * 0.25f, p * 1.5f, -n - p * 0.125f);
            for (int v = 0; v < ZebrisFrame::ValueCount; ++v)
                frame.values[v] = n * 10.0f + v;
            recording->GetRecordings().back().push_back(frame);
        }
    }
    return recording;
}

TEST_F(StudyJawMotionChunkTest, RecordingOfTheSecondSceneIsWrittenOnceAndLoadsBack)
{
    // The new study already has one scene, so the geometry added below becomes scene 1, and scene
    // 0 stays without a recording.
    Study study(true);
    auto* second = new Geometry::Geometry();
    second->AddObserver(&study);
    study.AddGeometry(second);
    second->SetZebris(MakeRecording());
    study.SetSavePath(PathOf("motion"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());

    // The saved path is asked from the study because saving works from a base name without
    // extension.
    const QJsonArray scenes = Dump(study.GetSavePath())["scenes"].toArray();
    ASSERT_EQ(scenes.size(), 2);
    EXPECT_FALSE(scenes[0].toObject().contains("jaw_motion"));
    const QJsonArray chunks = scenes[1].toObject()["jaw_motion"].toArray();
    // One entry means the recording was written once for its scene, not once per record.
    ASSERT_EQ(chunks.size(), 1);
    const QJsonObject motion = chunks[0].toObject();
    EXPECT_EQ(motion["texts"].toArray()[7].toString(), QString::fromWCharArray(L"text 7 \u00e9"));
    // Left, right, static, infraorbital, then the calibration points 6 to 10.
    const int kept[] = {0, 1, 2, 5, 6, 7, 8, 9, 10};
    // The slot order differs from the point index: slot 3 must hold point 5, so its z is 105.
    // Points 3 and 4 are not in the file.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(motion["points"].toArray()[k].toArray()[2].toDouble(), 100.0 + kept[k]) << k;
    const QJsonArray records = motion["records"].toArray();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].toArray().size(), 100);
    EXPECT_EQ(records[1].toArray().size(), 0);
    EXPECT_EQ(records[2].toArray().size(), 5);
    const QJsonObject sample = records[2].toArray()[3].toObject();
    EXPECT_EQ(sample["frame"].toInt(), 3);
    // A frame has eight positions in memory, but five reach the file.
    EXPECT_EQ(sample["positions"].toArray().size(), 5);
    EXPECT_EQ(sample["positions"].toArray()[4].toArray(), (QJsonArray{0.75, 6.0, -3.5}));
    EXPECT_EQ(sample["values"].toArray(), (QJsonArray{30.0, 31.0, 32.0}));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath()));
    ASSERT_EQ(loaded.GetGeometryCount(), 2u);
    // The recording must return to the scene it came from; the first scene has none to load.
    EXPECT_EQ(loaded.GetGeometry(0)->GetZebris(), nullptr);
    const Zebris::Zebris* back = loaded.GetGeometry(1)->GetZebris();
    ASSERT_NE(back, nullptr);
    const Zebris::Zebris* original = second->GetZebris();
    for (int i = 0; i < Zebris::Zebris::TextCount; ++i)
        EXPECT_EQ(back->GetText(i), original->GetText(i));
    // Points outside the kept list must come back default-constructed, not with their old
    // coordinates.
    for (int i = 0; i < Zebris::Zebris::PointCount; ++i) {
        const bool stored = std::find(std::begin(kept), std::end(kept), i) != std::end(kept);
        const Math::Point expected = stored ? original->GetPoint(i) : Math::Point();
        EXPECT_EQ(back->GetPoint(i).z, expected.z) << "point " << i;
    }
    ASSERT_EQ(back->GetRecordings().size(), 3u);
    for (size_t r = 0; r < 3; ++r) {
        // Sizes are asserted first because the loop below indexes both recordings with the same s.
        ASSERT_EQ(back->GetRecordings()[r].size(), original->GetRecordings()[r].size());
        for (size_t s = 0; s < back->GetRecordings()[r].size(); ++s) {
            const ZebrisFrame& a = back->GetRecordings()[r][s];
            const ZebrisFrame& b = original->GetRecordings()[r][s];
            ASSERT_EQ(a.number, b.number);
            for (int p = 0; p < ZebrisFrame::PointCount; ++p) {
                // Positions 5 to 7 are not stored, so they load as default points.
                const Math::Point expected = p < 5 ? b.points[p] : Math::Point();
                ASSERT_EQ(a.points[p].x, expected.x);
                ASSERT_EQ(a.points[p].z, expected.z);
            }
            // The values must survive bit for bit, which memcmp checks without any float
            // tolerance.
            ASSERT_EQ(std::memcmp(a.values, b.values, sizeof a.values), 0);
        }
    }
}

TEST_F(StudyJawMotionChunkTest, LoadingResetsPlaybackAndEmptyRecordingKeepsItsShortLength)
{
    Study study(true);
    // This recording has no records at all, which is not the same as having no recording: the
    // scene must still load with a Zebris object.
    auto* recording = new Zebris::Zebris();
    study.GetGeometry(0)->SetZebris(recording);
    study.SetSavePath(PathOf("empty"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    const QJsonObject motion = Dump(study.GetSavePath())["scenes"].toArray()[0].toObject()["jaw_motion"].toArray()[0].toObject();
    EXPECT_TRUE(motion["records"].toArray().isEmpty());

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath()));
    ASSERT_NE(loaded.GetGeometry(0)->GetZebris(), nullptr);
    EXPECT_TRUE(loaded.GetGeometry(0)->GetZebris()->GetRecordings().empty());
    EXPECT_EQ(loaded.GetGeometry(0)->GetParameters().jawMotionFrameIndex, 0);
    EXPECT_EQ(loaded.GetGeometry(0)->GetParameters().jawMotionRecordingIndex, 0);
}

} // namespace
} // namespace Tovo::Studies::Test

namespace Tovo::Studies::Test {
namespace {

// The payload offset of the first chunk with this id in a study file; -1 when none.
int ChunkPayload(const QByteArray& file, std::uint32_t id)
{
    // Chunks start after the first four bytes. Each has a header of two 32-bit words, the id and
    // the payload length. A first chunk with a payload of 12 bytes has that payload at 12, and the
    // next header is at 4 + 8 + 12 = 24.
    int at = 4;
    // A header is read only when all eight of its bytes are in the file.
    while (at + 8 <= file.size()) {
        std::uint32_t header[2];
        // Copied rather than cast, since a chunk may begin at an offset that is not aligned for a
        // 32-bit read.
        std::memcpy(header, file.constData() + at, 8);
        if (header[0] == id)
            return at + 8;
        at += 8 + static_cast<int>(header[1]);
    }
    return -1;
}

TEST_F(StudyJawMotionChunkTest, CountsBeyondTheChunkLoadWhatTheChunkHolds)
{
    // Saves a recording of one record with the given frames, then sets its record count (or,
    // with sampleCount, the record's sample count) to a huge value; the loaded recording.
    const auto loadPatched = [this](int frames, bool sampleCount) -> std::unique_ptr<Study> {
        Study study(true);
        auto* recording = new Zebris::Zebris();
        recording->GetRecordings().resize(1);
        recording->GetRecordings()[0].resize(static_cast<size_t>(frames));
        // Marks the second frame, so the test can tell a sample that was read from one that was
        // merely default-constructed.
        if (frames > 1)
            recording->GetRecordings()[0][1].number = 7;
        study.GetGeometry(0)->SetZebris(recording);
        study.SetSavePath(PathOf("counts"), nullptr, true);
        EXPECT_TRUE(study.SaveStudyFile());
        QByteArray file = ReadFile(study.GetSavePath());
        const int payload = ChunkPayload(file, 0x1000);
        EXPECT_GT(payload, 0);
        // Eight empty texts (4 bytes each) and nine points come before the record count.
        const int recordCount = payload + 8 * 4 + 9 * 12;
        const std::uint32_t huge = 0xFFFFFFFFu;
        // Four bytes are overwritten in place. The chunk's own length stays true, so it still
        // marks where reading has to stop.
        std::memcpy(file.data() + recordCount + (sampleCount ? 4 : 0), &huge, 4);
        // The study is returned on the heap because the recording checked afterwards belongs to it
        // and must outlive the lambda.
        auto loaded = std::make_unique<Study>(false);
        EXPECT_TRUE(LoadInto(*loaded, WriteFile("patched", file)));
        return loaded;
    };

    // The sample count claims 4294967295 frames while the chunk holds two: exactly those two must
    // load.
    const auto withSamples = loadPatched(2, true);
    const Zebris::Zebris* read = withSamples->GetGeometry(0)->GetZebris();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetRecordings().size(), 1u);
    ASSERT_EQ(read->GetRecordings()[0].size(), 2u);
    EXPECT_EQ(read->GetRecordings()[0][1].number, 7);

    // Here the record count is huge and the chunk holds one record without frames. One empty
    // record must load, with no further ones made up from the missing bytes.
    const auto withRecords = loadPatched(0, false);
    read = withRecords->GetGeometry(0)->GetZebris();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetRecordings().size(), 1u);
    EXPECT_TRUE(read->GetRecordings()[0].empty());
}

} // namespace
} // namespace Tovo::Studies::Test
