// The tooth contours of the segmentation and its two saved copies, the root-cone size, the
// teeth-on-wires flags, the pivot points of the scene's objects and the lengths measured before
// the set-up, in a scene's run.

#include "tovo/studies/Study.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <array>
#include <map>
#include <memory>
#include <new>

namespace Tovo::Studies {

namespace {

using ContourList = std::map<int, Contours::ToothContour*>;

// Bytes of one contour point: position, object id, face index.
constexpr std::uint32_t ContourPointSize = 20;
// Bytes of a contour chunk besides its points: index, count, reserved word, closed flag.
constexpr std::uint32_t ContourFixedSize = 13;
// The reserved word every contour chunk carries.
constexpr std::uint32_t ContourReserved = 3;
// Bytes of one object's pivot record: flag and two points.
constexpr std::uint32_t PivotRecordSize = 25;

constexpr std::uint32_t SegmentationContourChunk = 0x900;
constexpr std::uint32_t SavedContourChunks[2] = {0x1700, 0x1750};

// Any id other than the two saved copies, 0x900 included, selects the segmentation's own list. The
// result is a reference into the scene, so an insertion by the caller changes the scene itself.
ContourList& ListOfChunk(Geometry::Geometry& scene, std::uint32_t id)
{
    if (id == SavedContourChunks[0])
        return scene.GetSavedToothContours(0);
    if (id == SavedContourChunks[1])
        return scene.GetSavedToothContours(1);
    return scene.GetToothContours();
}

// The read number of the first field that fails; 0 when the whole record was read.
int ReadContour(StudyChunkReader& chunk, Contours::ToothContour& contour, std::uint32_t& toothIndex)
{
    // LoadChunkTOOTH_CONTOUR puts the returned number in its log line, so the numbers tell which
    // field was cut. On failure the contour may be partly filled and is for the caller to discard.
    if (!chunk.ReadU32(toothIndex))
        return 1;
    contour.SetNameByToothIndex(static_cast<int>(toothIndex));
    std::uint32_t count = 0;
    if (!chunk.ReadU32(count))
        return 2;
    // The points must fit the chunk before the list is sized for them.
    if (static_cast<std::uint64_t>(count) * ContourPointSize > chunk.Remaining())
        return 3;
    std::vector<Math::GeometryObjectPoint>& points = contour.GetPoints();
    // The list is sized once and filled in place. A count of 0 is valid and gives a contour
    // without points.
    points.resize(count);
    for (Math::GeometryObjectPoint& point : points) {
        std::uint32_t objectId = 0;
        std::uint32_t face = 0;
        if (!chunk.ReadF32(point.point.x))
            return 3;
        if (!chunk.ReadF32(point.point.y))
            return 4;
        if (!chunk.ReadF32(point.point.z))
            return 5;
        if (!chunk.ReadU32(objectId))
            return 6;
        if (!chunk.ReadU32(face))
            return 7;
        // The ids travel as unsigned words and are cast back here: an id of -1 is written as
        // 0xFFFFFFFF and comes back as -1.
        point.objectId = static_cast<int>(objectId);
        point.index = static_cast<int>(face);
    }
    // The word is read only to reach the closed flag behind it; its value is not compared with
    // ContourReserved.
    std::uint32_t reserved = 0;
    if (!chunk.ReadU32(reserved))
        return 8;
    std::uint8_t closed = 0;
    if (!chunk.ReadBytes(&closed, 1))
        return 9;
    contour.SetFinished(closed != 0);
    return 0;
}

bool WriteContours(StudyChunkWriter& out, const ContourList& list, std::uint32_t id)
{
    // The map is ordered by tooth index, so the chunks of one list go out in ascending order, one
    // chunk per tooth.
    for (const auto& [toothIndex, contour] : list) {
        // An entry without a contour writes nothing, so after a load its tooth is absent from the
        // list.
        if (!contour)
            continue;
        const std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
        const auto count = static_cast<std::uint32_t>(points.size());
        // A contour of 10 points has a length of 10 * 20 + 13 = 213. The writes below must add up
        // to it and keep the field order of ReadContour, where the position comes first and the
        // object id and face after it.
        out.WriteChunkHeader(id, ContourPointSize * count + ContourFixedSize);
        out.WriteU32(static_cast<std::uint32_t>(toothIndex));
        out.WriteU32(count);
        for (const Math::GeometryObjectPoint& point : points) {
            out.WriteF32(point.point.x);
            out.WriteF32(point.point.y);
            out.WriteF32(point.point.z);
            out.WriteU32(static_cast<std::uint32_t>(point.objectId));
            out.WriteU32(static_cast<std::uint32_t>(point.index));
        }
        out.WriteU32(ContourReserved);
        out.WriteFlag(contour->IsFinished());
    }
    return out.Good();
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkTOOTH_CONTOUR(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene) {
        Utils::WriteLog("Study::LoadChunkTOOTH_CONTOUR geometry no found");
        return false;
    }
    // The nothrow form returns null when memory runs out, which lets the test below report it.
    // From here the contour is owned locally and each failing return frees it.
    std::unique_ptr<Contours::ToothContour> contour(new (std::nothrow) Contours::ToothContour(m_CurrentScene));
    if (!contour) {
        Utils::WriteLog("Study::LoadChunkTOOTH_CONTOUR read error(0)");
        return false;
    }
    std::uint32_t toothIndex = 0;
    if (const int failed = ReadContour(chunk, *contour, toothIndex)) {
        Utils::WriteLog("Study::LoadChunkTOOTH_CONTOUR read error(%d)", failed);
        return false;
    }
    // A tooth index already in the list keeps its first contour.
    const auto [slot, inserted] = ListOfChunk(*m_CurrentScene, id).emplace(static_cast<int>(toothIndex), nullptr);
    // The pointer is released only once a slot exists for it. For a duplicate tooth index the
    // contour stays with the unique_ptr, is freed on return, and the chunk still counts as loaded.
    if (inserted)
        slot->second = contour.release();
    return true;
}

bool Study::LoadChunkCONESIZE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::uint32_t size = 0;
    if (!chunk.ReadU32(size)) {
        Utils::WriteLog("Study::LoadChunkCONESIZE read error(1)");
        return false;
    }
    m_CurrentScene->GetParameters().coneSize = static_cast<int>(size);
    return true;
}

bool Study::LoadChunkBRACKETSONWIRE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    // Both flags are read into locals first, so a chunk that ends after one byte leaves both scene
    // parameters as they were.
    bool checkPending = false;
    bool onWires = false;
    if (!chunk.ReadFlag(checkPending)) {
        Utils::WriteLog("Study::LoadChunkBRACKETSONWIRE read error(1)");
        return false;
    }
    if (!chunk.ReadFlag(onWires)) {
        Utils::WriteLog("Study::LoadChunkBRACKETSONWIRE read error(2)");
        return false;
    }
    Geometry::GeometryParameters& parameters = m_CurrentScene->GetParameters();
    parameters.checkCollisionsOnWires = checkPending;
    parameters.teethOnWiresShown = onWires;
    return true;
}

bool Study::LoadChunkFC_PIVOTPOINTS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    // The records carry no object id and are matched by position alone, so the objects must
    // already be in the scene, in the order they had at the save. A cut chunk fails the load,
    // while objects before the cut keep what was read for them.
    for (Geometry::GeometryObject* object : m_CurrentScene->GetObjects()) {
        bool set = false;
        Math::Point first;
        Math::Point second;
        int failed = 0;
        if (!chunk.ReadFlag(set))
            failed = 1;
        else if (!ReadPoint(chunk, first))
            failed = 2;
        else if (!ReadPoint(chunk, second))
            failed = 3;
        if (failed) {
            Utils::WriteLog("Study::LoadChunkFC_PIVOTPOINTS read error(%d)", failed);
            return false;
        }
        // The test comes after the reads on purpose: an empty place in the list still uses up its
        // 25 bytes, so the next object gets its own record.
        if (!object)
            continue;
        Geometry::GeometryObjectParameters& parameters = *object->GetParameters();
        parameters.setupPivotPlaced = set;
        parameters.manipulatorPoints[0] = first;
        parameters.manipulatorPoints[1] = second;
    }
    return true;
}

bool Study::LoadBeforeSetupLengths(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // Without a scene the data is passed over and the result is that of the skip, where the other
    // loaders here return false.
    if (!m_CurrentScene)
        return chunk.SkipRest();
    std::array<float, 8> lengths{};
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (!chunk.ReadF32(lengths[i])) {
            // The log numbers the first five values 1 to 5 and gives the last three the shared
            // number 6: i = 2 logs 3, i = 7 logs 6.
            Utils::WriteLog("Study::LoadBeforeSetupLengths read error(%d)", i < 5 ? static_cast<int>(i) + 1 : 6);
            return false;
        }
    }
    // Assigned in one step after all eight values are read, so a short chunk does not mix new
    // lengths with old ones.
    m_CurrentScene->GetParameters().beforeSetupLengths = lengths;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveToothContours(StudyChunkWriter& out)
{
    return WriteContours(out, m_CurrentScene->GetToothContours(), SegmentationContourChunk);
}

bool Study::SaveSavedToothContours(StudyChunkWriter& out)
{
    Geometry::Geometry& scene = *m_CurrentScene;
    // The second copy is not written if the first one fails, and the cone size only follows when
    // both succeeded.
    if (!WriteContours(out, scene.GetSavedToothContours(0), SavedContourChunks[0]) ||
        !WriteContours(out, scene.GetSavedToothContours(1), SavedContourChunks[1]))
        return false;
    // The cone size has its own 4-byte chunk, read back by LoadChunkCONESIZE.
    out.WriteChunkHeader(0x1850, 4);
    out.WriteU32(static_cast<std::uint32_t>(scene.GetConeSize()));
    return out.Good();
}

bool Study::SaveBracketsOnWire(StudyChunkWriter& out)
{
    if (!m_CurrentScene)
        return false;
    const Geometry::GeometryParameters& parameters = m_CurrentScene->GetParameters();
    // Two flag bytes, in the order the loader reads them: the collision check first, then the
    // teeth on wires.
    out.WriteChunkHeader(0x1810, 2);
    out.WriteFlag(parameters.checkCollisionsOnWires);
    out.WriteFlag(parameters.teethOnWiresShown);
    return out.Good();
}

bool Study::SavePivotPoints(StudyChunkWriter& out)
{
    const std::vector<Geometry::GeometryObject*>& objects = m_CurrentScene->GetObjects();
    // One chunk holds all objects, so its length is 25 times their number: 3 objects make 75
    // bytes. The loop must write a record for each object in list order, because the loader tells
    // them apart by position only.
    out.WriteChunkHeader(0x1860, PivotRecordSize * static_cast<std::uint32_t>(objects.size()));
    for (const Geometry::GeometryObject* object : objects) {
        const Geometry::GeometryObjectParameters& parameters = *object->GetParameters();
        out.WriteFlag(parameters.setupPivotPlaced);
        WritePoint(out, parameters.manipulatorPoints[0]);
        WritePoint(out, parameters.manipulatorPoints[1]);
    }
    return out.Good();
}

bool Study::SaveBeforeSetupLengths(StudyChunkWriter& out)
{
    const std::array<float, 8>& lengths = m_CurrentScene->GetParameters().beforeSetupLengths;
    // The length follows the array, 8 floats of 4 bytes making 32. The loader reads as many values
    // as its own array has, so both arrays must keep the same size.
    out.WriteChunkHeader(0x1b40, static_cast<std::uint32_t>(sizeof(float) * lengths.size()));
    for (float length : lengths)
        out.WriteF32(length);
    return out.Good();
}

} // namespace Tovo::Studies
