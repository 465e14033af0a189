// The study's custom view layout in the study file: one CUSTOM_VIEW_LAYOUT chunk in every scene's
// run, each copy read over the study's own record.

#include "tovo/studies/Study.h"

#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <array>
#include <cstdint>

namespace Tovo::Studies {

namespace {

// Version 1 lacks the model indices; version 2 is written.
constexpr std::uint32_t CustomViewLayoutChunkV1 = 0x1010;
constexpr std::uint32_t CustomViewLayoutChunk = 0x1011;
constexpr std::uint32_t CustomViewLayoutLength = 102;

bool ReadEntries(StudyChunkReader& chunk, std::array<std::int32_t, Components::CustomViewLayout::CellCount>& values)
{
    for (std::int32_t& value : values) {
        if (!chunk.ReadI32(value))
            return false;
    }
    return true;
}

void WriteEntries(StudyChunkWriter& out, const std::array<std::int32_t, Components::CustomViewLayout::CellCount>& values)
{
    for (std::int32_t value : values)
        out.WriteI32(value);
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadCustomViewLayout(StudyChunkReader& chunk, std::uint32_t id)
{
    // Read whole into a new record first: a short chunk leaves the study's layout as it was.
    Components::CustomViewLayout layout;
    const bool read = ReadEntries(chunk, layout.contentKind) &&
                      chunk.ReadBytes(layout.noteSelector.data(), layout.noteSelector.size()) &&
                      ReadEntries(chunk, layout.pictureId) && ReadEntries(chunk, layout.modelSide) &&
                      (id == CustomViewLayoutChunkV1 || ReadEntries(chunk, layout.modelIndex));
    if (!read) {
        Utils::WriteLog("Study::LoadCustomViewLayout read error (1)");
        return false;
    }
    m_CustomViewLayout = layout;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveCustomViewLayout(StudyChunkWriter& out)
{
    const Components::CustomViewLayout& layout = m_CustomViewLayout;
    out.WriteChunkHeader(CustomViewLayoutChunk, CustomViewLayoutLength);
    WriteEntries(out, layout.contentKind);
    out.WriteBytes(layout.noteSelector.data(), layout.noteSelector.size());
    WriteEntries(out, layout.pictureId);
    WriteEntries(out, layout.modelSide);
    WriteEntries(out, layout.modelIndex);
    return out.Good();
}

} // namespace Tovo::Studies
