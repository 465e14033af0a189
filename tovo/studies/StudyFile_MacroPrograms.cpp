// The PAR index entries and the measurement programs in a scene's run. A program chunk holds the
// program's name and per step a nested point measurement chunk followed by the step's view.

#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/studies/StudyMeasurementChunks.h"
#include "tovo/utils/Log.h"

#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace Tovo::Studies {

namespace {

// The bytes of a step after its nested measurement: rotation, translation, scale, two flags.
constexpr std::uint32_t MacroViewSize = 30;

// Logs the step that failed and returns false, so a failing read leaves the loader in one
// statement. The numbers follow the order of the chunk; read error(3) stands for both the nested
// length and the nested bytes.
bool FailProgram(const char* what)
{
    Utils::WriteLog("Study::LoadChunkMACROPROGRAM %s", what);
    return false;
}

// Reads x, y and z in that order and stops at the first failure, so coordinates before it may
// already be overwritten.
bool ReadViewPoint(StudyChunkReader& chunk, Math::Point& point)
{
    return chunk.ReadF32(point.x) && chunk.ReadF32(point.y) && chunk.ReadF32(point.z);
}

void WriteViewPoint(StudyChunkWriter& out, const Math::Point& point)
{
    out.WriteF32(point.x);
    out.WriteF32(point.y);
    out.WriteF32(point.z);
}

// The length of a step's nested measurement chunk, without its label anchor.
std::uint32_t NestedLength(const Measurements::Measurement& measurement)
{
    // The fixed part is 21 bytes a point plus 6 for two flags and the colour: 2 * 21 + 6 = 48 for
    // a distance, 3 * 21 + 6 = 69 for the three-point kinds. It has to match what
    // WritePointMeasurementChunk writes without an anchor, or the program's length would be wrong.
    const bool distance = dynamic_cast<const Measurements::PointToPointMeasurement*>(&measurement) != nullptr;
    return StudyChunkWriter::StudyStringSize(measurement.GetName()) + (distance ? 48 : 69);
}

} // namespace

bool Study::LoadChunkPARINDEX(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    auto* par = Measurements::FindAnalyse<Measurements::PARIndexAnalyse>(m_CurrentScene->GetAnalyses());
    // Without a PAR analyse to fill, the entries are passed over and the load goes on.
    if (!par)
        return chunk.Skip(Measurements::PARIndexAnalyse::EntryCount);
    Measurements::PARIndexAnalyse::Entries& entries = par->GetEntries();
    for (int i = 0; i < Measurements::PARIndexAnalyse::EntryCount; ++i) {
        // One byte per entry; the log counts from 1. Entries read before a failure stay changed.
        if (!chunk.ReadBytes(&entries[static_cast<std::size_t>(i)], 1)) {
            Utils::WriteLog("Study::LoadChunkPARINDEX read error(%d)", i + 1);
            return false;
        }
    }
    return true;
}

bool Study::SaveParIndex(StudyChunkWriter& out)
{
    const auto* par = Measurements::FindAnalyse<Measurements::PARIndexAnalyse>(m_CurrentScene->GetAnalyses());
    if (!par)
        return true;
    // The length is the entry count itself because an entry takes one byte.
    out.WriteChunkHeader(0x800, Measurements::PARIndexAnalyse::EntryCount);
    out.WriteBytes(par->GetEntries().data(), Measurements::PARIndexAnalyse::EntryCount);
    return out.Good();
}

bool Study::LoadChunkMACROPROGRAM(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return FailProgram("geometry not found");
    Measurements::MacroProgramList* list = m_CurrentScene->GetMacroPrograms();
    if (!list)
        return FailProgram("macro not found");
    std::wstring name;
    if (!chunk.ReadStudyString(name))
        return FailProgram("read error(1)");
    std::unique_ptr<Measurements::MacroProgram> program(new (std::nothrow) Measurements::MacroProgram(list, name));
    if (!program)
        return FailProgram("memory error(1)");
    // No step count is stored: steps follow until the chunk is used up, so a chunk that ends after
    // the name gives a program with no steps read.
    while (chunk.Remaining() > 0) {
        std::uint32_t nestedId = 0, nestedLength = 0;
        if (!chunk.ReadU32(nestedId))
            return FailProgram("read error(2)");
        if (!chunk.ReadU32(nestedLength))
            return FailProgram("read error(3)");
        // ReadPointMeasurementChunk would also accept 0x400 and 0x401; inside a program those ids
        // are refused.
        if (nestedId != 0x410 && nestedId != 0x420 && nestedId != 0x460 && nestedId != 0x470)
            return FailProgram("unknown measurement type");
        // The nested chunk is read from its own bytes, so that it cannot read past them.
        std::vector<std::uint8_t> bytes;
        if (!chunk.ReadBlock(bytes, nestedLength))
            return FailProgram("read error(3)");
        std::istringstream nestedStream(std::string(bytes.begin(), bytes.end()));
        // The nested bytes carry no label anchor. The limit of nestedLength lets ReadLabelAnchor
        // see the end and fall back to the midpoint instead of taking the view's rotation for an
        // anchor.
        StudyChunkReader nested(nestedStream, nestedLength);
        std::unique_ptr<Measurements::Measurement> measurement =
            ReadPointMeasurementChunk(nested, m_CurrentScene, nestedId);
        // The nested reader has already logged its failing step, so no second line is written.
        if (!measurement)
            return false;
        auto* item = new (std::nothrow) Measurements::MacroProgramItem(program.get(), measurement.get());
        if (!item)
            return FailProgram("memory error(2)");
        // Released after the item exists: if the allocation fails, the unique_ptr still owns the
        // measurement and frees it.
        measurement.release();
        program->GetItems().push_back(item);
        Measurements::MacroProgramView& view = item->GetView();
        if (!ReadViewPoint(chunk, view.rotation))
            return FailProgram("read error(4)");
        if (!ReadViewPoint(chunk, view.translation))
            return FailProgram("read error(5)");
        if (!chunk.ReadF32(view.scale))
            return FailProgram("read error(6)");
        if (!chunk.ReadFlag(view.maxillaShown))
            return FailProgram("read error(7)");
        if (!chunk.ReadFlag(view.mandibleShown))
            return FailProgram("read error(8)");
    }
    // The program is appended after its last step has been read, so a failure above ends the load
    // before this point.
    list->GetPrograms().push_back(program.release());
    return true;
}

bool Study::SaveMacroPrograms(StudyChunkWriter& out)
{
    const Measurements::MacroProgramList* list = m_CurrentScene->GetMacroPrograms();
    if (!list)
        return true;
    for (const Measurements::MacroProgram* program : list->GetPrograms()) {
        // The header precedes the data, so the length is added up first. A distance step whose
        // name takes n bytes counts 8 + (n + 48) + 30 = 86 + n, where 8 is the nested id and
        // length.
        std::uint32_t length = StudyChunkWriter::StudyStringSize(program->GetName());
        for (const Measurements::MacroProgramItem* item : program->GetItems())
            length += 8 + NestedLength(*item->GetMeasurement()) + MacroViewSize;
        out.WriteChunkHeader(0xc00, length);
        out.WriteStudyString(program->GetName());
        for (const Measurements::MacroProgramItem* item : program->GetItems()) {
            // Passing false leaves out the anchor, as NestedLength assumes.
            WritePointMeasurementChunk(out, *item->GetMeasurement(), false);
            const Measurements::MacroProgramView& view = item->GetView();
            WriteViewPoint(out, view.rotation);
            WriteViewPoint(out, view.translation);
            out.WriteF32(view.scale);
            out.WriteFlag(view.maxillaShown);
            out.WriteFlag(view.mandibleShown);
        }
    }
    return out.Good();
}

} // namespace Tovo::Studies
