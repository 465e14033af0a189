// The hole filling of an open mesh decoded from the input: a small arch, sphere or cylinder cut
// open by a plane and punched by dropped faces, or a raw triangle soup, with three picked faces
// (or a missing pick). The job must end with either a closed mesh in the scene's winding and its
// flag set that stays near the source's box, or no result; never a result with the flag cleared.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MeshFuzzInput.h"
#include "tests/geometry/BooleanShapes.h"
#include "tests/geometry/OpenScanMeshes.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobFillHoles.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Tovo::Fuzz::InputReader;
using Tovo::Fuzz::IsClosed;

// Small shapes and soups keep each input quick.
constexpr size_t MaxInputSize = 256;


/// A closed shape from the input; false when it cannot be built.
bool DecodeClosed(InputReader& in, Tovo::Geometry::GeometryObject& object)
{
    using Tovo::Math::Point;
    switch (in.Next() % 3) {
    case 0: {
        Tovo::Test::ArchSolid arch;
        arch.archRadius = 4.0f + in.Coordinate(24);
        arch.halfWidth = 0.5f + in.Coordinate(8);
        arch.halfHeight = 0.5f + in.Coordinate(8);
        arch.rings = 4 + in.Next() % 28;
        arch.sides = 4 + in.Next() % 20;
        return Tovo::Test::MakeArch(object, arch);
    }
    case 1: {
        const Point centre(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        return Tovo::Test::MakeSphere(object, centre, 0.5f + in.Coordinate(16), 3 + in.Next() % 14, 3 + in.Next() % 20);
    }
    default: {
        const Point base(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        return Tovo::Test::MakeCylinder(object, base, 0.5f + in.Coordinate(12), 0.5f + in.Coordinate(20),
                                        3 + in.Next() % 30);
    }
    }
}

/// The open mesh to fill; null when none could be made.
std::unique_ptr<Tovo::Geometry::GeometryObject> DecodeOpen(InputReader& in)
{
    using Tovo::Math::Point;
    if (in.Next() % 4 == 3) {
        const int vertexCount = 3 + in.Next() % 12;
        std::vector<Point> points;
        for (int v = 0; v < vertexCount; ++v)
            points.emplace_back(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        std::vector<Tovo::Geometry::Face> faces;
        const int faceCount = 1 + in.Next() % 32;
        for (int f = 0; f < faceCount; ++f) {
            const int a = in.Next() % vertexCount;
            const int b = in.Next() % vertexCount;
            faces.emplace_back(a, b, in.Next() % vertexCount);
        }
        auto soup = std::make_unique<Tovo::Geometry::GeometryObject>(nullptr, false);
        if (!Tovo::Test::SetSceneMesh(*soup, points, faces))
            return nullptr;
        return soup;
    }
    Tovo::Geometry::GeometryObject closed(nullptr, false);
    if (!DecodeClosed(in, closed))
        return nullptr;
    // The cut: a plane through three points on the grid (a plane that misses the shape leaves it
    // closed or empty).
    const Point p(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
    const Point q(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
    const Point r(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
    std::unique_ptr<Tovo::Geometry::GeometryObject> open = Tovo::Test::CutOpen(closed, p, q, r);
    if (!open || open->GetFaceCount() == 0)
        return nullptr;
    // Faces dropped from the cut mesh: pairs of (face, run length).
    const int drops = in.Next() % 4;
    if (drops == 0)
        return open;
    std::vector<uint32_t> bits(static_cast<size_t>(open->GetFaceCount()) / 32 + 1, 0u);
    for (int d = 0; d < drops; ++d) {
        const int first = ((in.Next() << 8) | in.Next()) % open->GetFaceCount();
        const int last = std::min(open->GetFaceCount(), first + 1 + in.Next() % 16);
        for (int f = first; f < last; ++f)
            bits[static_cast<size_t>(f) / 32] |= 1u << (f % 32);
    }
    std::unique_ptr<Tovo::Geometry::GeometryObject> punched(open->CreateObjectFromFaceMask(bits, false));
    if (!punched || punched->GetFaceCount() == 0)
        return nullptr;
    return punched;
}

/// Whether every vertex of result lies within the box of source grown by the box's diagonal on
/// every side: the fill spans the source's loops and leans off them by no more than their size.
bool WithinGrownBox(const Tovo::Geometry::GeometryObject& result, const Tovo::Geometry::GeometryObject& source)
{
    using Tovo::Math::Point;
    Point low = source.GetVertices()[0].position;
    Point high = low;
    for (int v = 0; v < source.GetVertexCount(); ++v) {
        const Point& p = source.GetVertices()[v].position;
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Point(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const float margin = low.Distance(high) + 1e-3f;
    for (int v = 0; v < result.GetVertexCount(); ++v) {
        const Point& p = result.GetVertices()[v].position;
        if (!(p.x >= low.x - margin && p.y >= low.y - margin && p.z >= low.z - margin && p.x <= high.x + margin &&
              p.y <= high.y + margin && p.z <= high.z + margin))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Tovo::Fuzz::PrepareProcess() || size > MaxInputSize)
        return 0;
    InputReader in(data, size);
    const std::unique_ptr<Tovo::Geometry::GeometryObject> open = DecodeOpen(in);
    if (!open)
        return 0;
    // Three picks: a face each, or −1 (not picked) for a byte of 255.
    for (int k = 0; k < 3; ++k) {
        const int high = in.Next();
        const int low = in.Next();
        Tovo::Geometry::IntraoralFaces::faces[k] = high == 255 ? -1 : ((high << 8) | low) % open->GetFaceCount();
    }
    Tovo::Geometry::Geometry scene;
    Tovo::Geometry::GeometryJobFillHoles job(&scene);
    job.SetObject(open.get());
    job.DoThreadJob();
    Tovo::Geometry::IntraoralFaces::Reset();
    const std::unique_ptr<Tovo::Geometry::GeometryObject> result(job.TakeResultObject());
    if (!result)
        return 0;
    if (!job.GetResult() || !IsClosed(*result) || !Tovo::Geometry::HasSceneOrientation(result->GetSignedVolume()))
        std::abort();
    if (!WithinGrownBox(*result, *open))
        std::abort();
    return 0;
}
