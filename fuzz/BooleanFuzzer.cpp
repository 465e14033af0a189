// The mesh boolean on two small meshes decoded from the input: boxes and cylinders on a coarse
// grid (so that faces often lie on faces, edges on edges and corners on corners) or raw triangle
// soups. Every operation must either fail with its flag cleared and no result, or give a closed
// mesh whose edges each run once either way; for closed operands the result keeps the scene's
// winding and a volume between the bounds the operands set.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MeshFuzzInput.h"
#include "tests/geometry/BooleanShapes.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Tovo::Fuzz::InputReader;
using Tovo::Fuzz::IsClosed;

// Raw soups of a few dozen faces and cylinders of a few dozen sides keep each input quick.
constexpr size_t MaxInputSize = 256;


/// Fills the operand from the input; true when the mesh is closed by construction.
bool DecodeOperand(InputReader& in, Tovo::Geometry::GeometryObject& object, bool& built)
{
    using Tovo::Math::Point;
    switch (in.Next() % 3) {
    case 0: {
        const Point low(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        const Point size(0.5f + in.Coordinate(20), 0.5f + in.Coordinate(20), 0.5f + in.Coordinate(20));
        built = Tovo::Test::MakeBox(object, low, Point(low.x + size.x, low.y + size.y, low.z + size.z));
        return true;
    }
    case 1: {
        const Point base(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        const float radius = 0.5f + in.Coordinate(12);
        const float height = 0.5f + in.Coordinate(20);
        built = Tovo::Test::MakeCylinder(object, base, radius, height, 3 + in.Next() % 30);
        return true;
    }
    default: {
        const int vertexCount = 3 + in.Next() % 10;
        std::vector<Point> points;
        for (int v = 0; v < vertexCount; ++v)
            points.emplace_back(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        std::vector<Tovo::Geometry::Face> faces;
        const int faceCount = 1 + in.Next() % 24;
        for (int f = 0; f < faceCount; ++f) {
            const int a = in.Next() % vertexCount;
            const int b = in.Next() % vertexCount;
            faces.emplace_back(a, b, in.Next() % vertexCount);
        }
        built = Tovo::Test::SetSceneMesh(object, points, faces);
        return false;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Tovo::Fuzz::PrepareProcess() || size > MaxInputSize)
        return 0;
    InputReader in(data, size);
    Tovo::Geometry::Geometry scene;
    Tovo::Geometry::GeometryObject* a = Tovo::Test::AddOperand(scene, L"A");
    Tovo::Geometry::GeometryObject* b = Tovo::Test::AddOperand(scene, L"B");
    bool builtA = false;
    bool builtB = false;
    const bool closedA = DecodeOperand(in, *a, builtA);
    const bool closedB = DecodeOperand(in, *b, builtB);
    if (!builtA || !builtB)
        return 0;
    // The tolerances the callers hand over: the float epsilon of the cutting jobs, 0.01 of the
    // main window's boolean.
    const double epsilon = (in.Next() & 1) != 0 ? 0.01 : 1.1920928955078125e-7;
    const double volumeA = std::fabs(a->GetSignedVolume());
    const double volumeB = std::fabs(b->GetSignedVolume());
    for (int operation : {Tovo::Geometry::GeometryJobBoolean::Union, Tovo::Geometry::GeometryJobBoolean::Difference,
                          Tovo::Geometry::GeometryJobBoolean::RestrictedDifference}) {
        Tovo::Geometry::GeometryJobBoolean job(&scene, epsilon);
        job.SetOperands(a, b, operation);
        job.DoThreadJob();
        const std::unique_ptr<Tovo::Geometry::GeometryObject> result(job.TakeResult());
        if (!result) {
            if (job.GetResult())
                std::abort(); // a failure reported as success
            continue;
        }
        if (!job.GetResult() || !IsClosed(*result))
            std::abort();
        if (!closedA || !closedB)
            continue;
        const double volume = result->GetSignedVolume();
        if (!Tovo::Geometry::HasSceneOrientation(volume))
            std::abort();
        // Within the bounds the operands set, with room for the float rounding of new points.
        const double slack = 1e-3 * (volumeA + volumeB) + 1e-3;
        const double low = operation == Tovo::Geometry::GeometryJobBoolean::Union ? std::max(volumeA, volumeB) : 0.0;
        const double high = operation == Tovo::Geometry::GeometryJobBoolean::Union ? volumeA + volumeB : volumeA;
        if (-volume < low - slack || -volume > high + slack)
            std::abort();
    }
    return 0;
}
