// The study's custom view layout in the study file: one CUSTOM_VIEW_LAYOUT chunk in every scene's
// run, each copy read over the study's own record.

#include "tovo/studies/Study.h"

#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <array>
#include <cstdint>
#include <vector>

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
    // The file keeps no picture numbers: a load numbers the file's pictures anew in the order of
    // all scenes' lists (from 0). A cell's picture is written under the number it will get there,
    // so that it shows the same picture after a load; an id that names no picture stays as it is.
    const std::vector<Images::InternalImage*> pictures = Images::PictureListCreator::GetInternalImageList(this, false, {});
    std::array<std::int32_t, Components::CustomViewLayout::CellCount> pictureIds = layout.pictureId;
    for (std::int32_t& id : pictureIds) {
        for (std::size_t place = 0; place < pictures.size(); ++place) {
            if (id != -1 && pictures[place]->GetId() == id) {
                id = static_cast<std::int32_t>(place);
                break;
            }
        }
    }
    out.WriteChunkHeader(CustomViewLayoutChunk, CustomViewLayoutLength);
    WriteEntries(out, layout.contentKind);
    out.WriteBytes(layout.noteSelector.data(), layout.noteSelector.size());
    WriteEntries(out, pictureIds);
    WriteEntries(out, layout.modelSide);
    WriteEntries(out, layout.modelIndex);
    return out.Good();
}

} // namespace Tovo::Studies
