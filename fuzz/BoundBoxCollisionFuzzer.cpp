// Box hierarchy and collision test over meshes read from outside raw mesh buffers (counts,
// coordinates and corners from the file): the hierarchy must keep every vertex exactly once,
// and neither the build nor the walk may fault on far, infinite or non-number coordinates.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// A single face may reach every cell of a grid, so the work grows with faces times cells;
// small meshes keep each input quick.
constexpr size_t MaxInputSize = 2048;

size_t CountListedVertices(const Tovo::Math::BoundingBox& box)
{
    size_t count = box.vertices.size();
    for (const Tovo::Math::BoundingBox& child : box.children)
        count += CountListedVertices(child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The log goes to a folder of the process's own, removed when it ends.
    static QTemporaryDir logFolder;
    static const bool logMoved = [] {
        Tovo::Utils::SetLogPrefix(logFolder.filePath(QStringLiteral("log")).toStdWString());
        return true;
    }();
    (void)logMoved;
    if (size > MaxInputSize)
        return 0;
    Tovo::Geometry::GeometryObject a(nullptr, false);
    Tovo::Geometry::GeometryObject b(nullptr, false);
    if (!a.LoadRawMesh(data, size) || !b.LoadRawMesh(data, size))
        return 0;
    a.UpdateBoundingBox();
    b.UpdateBoundingBox();
    a.CalculateBoundBox();
    b.CalculateBoundBox();
    if (CountListedVertices(a.GetBoundBox()) != static_cast<size_t>(a.GetVertexCount()))
        std::abort();

    Tovo::Math::Matrix moved;
    moved.Translate(0.5f, 0.25f, -0.125f);
    moved.RotateZ(30.0f);
    const Tovo::Math::Matrix identity;
    Tovo::Geometry::Geometry::CheckBoundBoxesCollision(&a, a.GetBoundBox(), identity, &b, b.GetBoundBox(), moved);
    return 0;
}
