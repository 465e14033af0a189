// The symmetry analysis's picked points in a scene's run: one chunk per list (axis, maxilla,
// mandible), each a run of 20-byte records (position, object id, face index).

#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <memory>
#include <new>

namespace Tovo::Studies {

namespace {

// Saves and loads the picked symmetry points through one table that ties a chunk id to its log
// name and its list. The three loaders pass their table row to ReadSymmetryPoints, which appends
// to the current scene's list, while SaveSymmetryPoints walks the whole table. A record is three
// 4-byte coordinates and two 4-byte integers, 20 bytes, and reader and writer have to keep the
// same order.
constexpr std::uint32_t SymmetryPointSize = 20;

struct SymmetryChunk {
    std::uint32_t id;
    // Used only in log lines, where it completes the loader's name after "Study::LoadChunk".
    const char* name;
    Measurements::Symetry::List list;
};

// The loaders pick their row by index, so reordering the rows would send points to the wrong list.
// Their order is also the order in which the chunks are saved.
constexpr SymmetryChunk SymmetryChunks[] = {
    {0x700, "SYMETRY_AXIS_POINTS", Measurements::Symetry::AxisList},
    {0x710, "SYMETRY_UPPERJAW_POINTS", Measurements::Symetry::MaxillaList},
    {0x720, "SYMETRY_LOWERJAW_POINTS", Measurements::Symetry::MandibleList},
};

// Appends the chunk's records to the list; points read before a failure stay, and a length that
// is not a whole number of records fails at the record it cuts.
bool ReadSymmetryPoints(Geometry::Geometry* scene, StudyChunkReader& chunk, const SymmetryChunk& kind)
{
    Measurements::Symetry* symetry = scene ? scene->GetSymetry() : nullptr;
    if (!symetry)
        return false;
    Measurements::Symetry::PointList& list = symetry->GetList(kind.list);
    // An empty chunk adds nothing and succeeds. A 50-byte chunk appends two points, then fails in
    // step 1 of the third, whose remaining 10 bytes do not cover the coordinates.
    while (chunk.Remaining() > 0) {
        Math::GeometryObjectPoint point;
        std::int32_t objectId = 0;
        std::int32_t faceIndex = 0;
        // Remembers which part of the record failed, so that one log line serves the three cases;
        // 0 means the record is complete.
        int step = 0;
        if (!chunk.ReadF32(point.point.x) || !chunk.ReadF32(point.point.y) || !chunk.ReadF32(point.point.z))
            step = 1;
        else if (!chunk.ReadI32(objectId))
            step = 2;
        else if (!chunk.ReadI32(faceIndex))
            step = 3;
        if (step != 0) {
            Utils::WriteLog("Study::LoadChunk%s read error(%d)", kind.name, step);
            return false;
        }
        point.objectId = objectId;
        point.index = faceIndex;
        // The nothrow form returns null instead of throwing, so running out of memory becomes a
        // failed load. The unique_ptr owns the point until the list takes it over.
        std::unique_ptr<Math::GeometryObjectPoint> stored(new (std::nothrow) Math::GeometryObjectPoint(point));
        if (!stored) {
            Utils::WriteLog("Study::LoadChunk%s memory error", kind.name);
            return false;
        }
        list.push_back(std::move(stored));
    }
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkSYMETRY_AXIS_POINTS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadSymmetryPoints(m_CurrentScene, chunk, SymmetryChunks[0]);
}

bool Study::LoadChunkSYMETRY_UPPERJAW_POINTS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadSymmetryPoints(m_CurrentScene, chunk, SymmetryChunks[1]);
}

bool Study::LoadChunkSYMETRY_LOWERJAW_POINTS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadSymmetryPoints(m_CurrentScene, chunk, SymmetryChunks[2]);
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveSymmetryPoints(StudyChunkWriter& out)
{
    const Measurements::Symetry* symetry = m_CurrentScene->GetSymetry();
    if (!symetry)
        return true;
    for (const SymmetryChunk& kind : SymmetryChunks) {
        const Measurements::Symetry::PointList& list = symetry->GetList(kind.list);
        // The header is written for an empty list too, with length 0; three points give 60.
        out.WriteChunkHeader(kind.id, SymmetryPointSize * static_cast<std::uint32_t>(list.size()));
        for (const auto& point : list) {
            WritePoint(out, point->point);
            out.WriteI32(point->objectId);
            out.WriteI32(point->index);
        }
    }
    return out.Good();
}

} // namespace Tovo::Studies
