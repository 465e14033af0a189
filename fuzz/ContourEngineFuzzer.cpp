// The tooth-contour engine on a jaw decoded from the input: a procedural jaw (gum band and
// crowns, open or closed) or a raw triangle soup. Shortest paths between decoded vertices inside a
// decoded region and over the whole mesh, a tooth-core exclusion, the separation of a clipped tooth
// along decoded cut loops and the closing of every hole left; then the contours the segmentation
// job draws from decoded measurement points on the jaw in a scene. A path found must run along
// mesh edges to its end; on a closed procedural jaw the closed jaw must be watertight; every drawn
// contour point must lie on a face of the jaw. Last the root-cone operations on the jaw taken as a
// crown, with a decoded root axis and contour and a side wall grown from a stretch of its border:
// every face they leave must name vertices that exist.
#include "fuzz/FuzzSupport.h"
#include "fuzz/MeshFuzzInput.h"
#include "tests/geometry/ProceduralJaw.h"
#include "tovo/contours/GeometryObjectHelperData.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/VectorD.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using Tovo::Fuzz::InputReader;
using Tovo::Geometry::GeometryObject;

constexpr size_t MaxInputSize = 256;

// The jaw; shape receives the grid of a procedural jaw (cellsX 0 for a soup).
bool DecodeJaw(InputReader& in, GeometryObject& jaw, Tovo::Test::ProceduralJawShape& shape)
{
    if (in.Next() % 4 == 3) {
        shape.cellsX = 0;
        const int vertexCount = 3 + in.Next() % 16;
        const int faceCount = 1 + in.Next() % 40;
        if (!jaw.CreateVertices(static_cast<unsigned>(vertexCount)) || !jaw.CreateFaces(static_cast<unsigned>(faceCount)))
            return false;
        for (int v = 0; v < vertexCount; ++v)
            jaw.GetVertices()[v].position = Tovo::Math::Point(in.Coordinate(24), in.Coordinate(24), in.Coordinate(24));
        for (int f = 0; f < faceCount; ++f) {
            const int a = in.Next() % vertexCount;
            const int b = in.Next() % vertexCount;
            jaw.GetFaces()[f] = Tovo::Geometry::Face(a, b, in.Next() % vertexCount);
        }
        jaw.RecalculateGeometry();
        return true;
    }
    shape.cellsX = 2 + in.Next() % 30;
    shape.cellsY = 2 + in.Next() % 16;
    shape.cell = 0.25f + in.Coordinate(4);
    shape.closed = in.Next() % 2 == 0;
    const int crowns = in.Next() % 4;
    for (int c = 0; c < crowns; ++c)
        shape.crowns.push_back({in.Coordinate(32), in.Coordinate(16), 0.5f + in.Coordinate(8), in.Coordinate(12)});
    Tovo::Test::BuildProceduralJaw(jaw, shape);
    return true;
}

// Whether the path runs from start along mesh edges to end.
bool RunsAlongEdges(const GeometryObject& jaw, int start, int end, const std::vector<Tovo::Math::GeometryObjectPoint>& path)
{
    std::set<std::pair<int, int>> edges;
    for (int f = 0; f < jaw.GetFaceCount(); ++f) {
        const int32_t* c = jaw.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k)
            edges.emplace(std::min(c[k], c[(k + 1) % 3]), std::max(c[k], c[(k + 1) % 3]));
    }
    // A point names a face and a place; a face may hold several corners at that place, so every
    // corner there that an edge joins to one of the vertices the path may have reached counts.
    std::set<int> reached = {start};
    for (const Tovo::Math::GeometryObjectPoint& point : path) {
        if (point.index < 0 || point.index >= jaw.GetFaceCount())
            return false;
        std::set<int> next;
        for (int corner : jaw.GetFaces()[point.index].corners) {
            if (!(jaw.GetVertices()[corner].position == point.point))
                continue;
            for (int from : reached) {
                if (edges.count({std::min(from, corner), std::max(from, corner)}) > 0)
                    next.insert(corner);
            }
        }
        if (next.empty())
            return false;
        reached = std::move(next);
    }
    for (int vertex : reached) {
        if (jaw.GetVertices()[vertex].position == jaw.GetVertices()[end].position)
            return true;
    }
    return false;
}

// Whether p lies on the face: within a hair of its plane and inside its edges.
bool LiesOnFace(const GeometryObject& jaw, int face, const Tovo::Math::Point& p)
{
    using Tovo::Math::VectorD;
    const int32_t* c = jaw.GetFaces()[face].corners;
    const VectorD a(jaw.GetVertices()[c[0]].position), b(jaw.GetVertices()[c[1]].position),
        d(jaw.GetVertices()[c[2]].position), q(p);
    const VectorD n = (b - a).Cross(d - a);
    const double area = n.Length();
    if (area < 1e-9) {
        // A face without area is its longest side: the point must lie on one of its sides.
        auto nearSide = [&q](const VectorD& from, const VectorD& to) {
            const VectorD side = to - from;
            const double squared = side.SquaredLength();
            const double t = squared > 0.0 ? std::clamp((q - from).Dot(side) / squared, 0.0, 1.0) : 0.0;
            return (from + side.Scale(t) - q).Length() < 1e-3;
        };
        return nearSide(a, b) || nearSide(b, d) || nearSide(d, a);
    }
    if (std::fabs(n.Dot(q - a)) / area > 1e-3)
        return false;
    const double tolerance = -1e-3 * area;
    return n.Dot((b - a).Cross(q - a)) >= tolerance && n.Dot((d - b).Cross(q - b)) >= tolerance &&
           n.Dot((a - d).Cross(q - d)) >= tolerance;
}

// The contours of up to three teeth drawn from decoded measurement points (and the picked points
// of one contour joined), as the segmentation job draws them in a scene.
void DrawContours(InputReader& in, const GeometryObject& source)
{
    Tovo::Geometry::Geometry scene;
    GeometryObject* jaw = scene.AddGeometryObject(0, L"Maxilla");
    if (!jaw || !jaw->CopyMesh(&source, 0))
        return;
    for (int t = in.Next() % 4; t > 0; --t) {
        auto* tooth = new Tovo::Brackets::BracketTooth(&scene, t);
        for (int i = 0; i < 4; ++i) {
            const Tovo::Math::Point p(in.Coordinate(32), in.Coordinate(16), in.Coordinate(12));
            tooth->SetMeasurementPoint(i, Tovo::Math::GeometryObjectPoint(p, 0, in.Next() % jaw->GetFaceCount()),
                                       in.Next() % 8 != 0);
        }
        scene.GetBracketTeeth()[t] = tooth;
    }
    if (in.Next() % 2) {
        auto* picked = new Tovo::Contours::ToothContour(&scene);
        for (int k = 4 + in.Next() % 4; k > 0; --k) {
            const int corner = in.Next() % jaw->GetVertexCount();
            picked->GetPoints().emplace_back(jaw->GetVertices()[corner].position, 0, in.Next() % jaw->GetFaceCount());
        }
        scene.GetToothContours()[5] = picked;
    }
    Tovo::Geometry::GeometryJobContour job(&scene);
    job.SetSteps(false, false, false, false, false, true, true, nullptr, false);
    job.Run(nullptr, L"");
    for (const auto& [index, contour] : scene.GetToothContours()) {
        if (!contour->IsFinished())
            continue;
        if (contour->GetPoints().size() < 2)
            std::abort();
        for (const Tovo::Math::GeometryObjectPoint& point : contour->GetPoints()) {
            if (point.objectId != 0 || point.index < 0 || point.index >= jaw->GetFaceCount() ||
                !LiesOnFace(*jaw, point.index, point.point))
                std::abort();
        }
    }
}

// A side wall grown from a decoded stretch of the longest border toward decoded planes.
void FillSide(InputReader& in, Tovo::Contours::ToothContour& contour, std::vector<Tovo::Geometry::WorkFace>& faces,
              std::vector<Tovo::Geometry::WorkVertex>& vertices, std::vector<int>& faceList)
{
    std::vector<Tovo::Math::MeshEdge> front;
    if (!contour.FindLongestBorderLoop(faces, vertices, front, false) || front.empty())
        return;
    std::rotate(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(in.Next() % front.size()), front.end());
    front.resize(std::min(front.size(), static_cast<size_t>(2 + in.Next() % 40)));
    Tovo::Math::PlaneD planes[3];
    for (Tovo::Math::PlaneD& plane : planes)
        plane.SetFromPointAndNormal(
            Tovo::Math::VectorD(in.Coordinate(32), in.Coordinate(16), in.Coordinate(12)),
            Tovo::Math::VectorD(in.Coordinate(4) - 1.0f, in.Coordinate(4) - 1.0f, in.Coordinate(4) - 1.0f));
    const Tovo::Math::VectorD centre(in.Coordinate(32), in.Coordinate(16), in.Coordinate(12));
    for (int cycle = in.Next() % 14; cycle > 0; --cycle) {
        std::vector<Tovo::Math::VectorD> directions;
        std::vector<Tovo::Math::PlaneD> edgePlanes;
        if (!contour.BuildEdgePlanes(faces, vertices, front, directions, edgePlanes, false))
            return;
        const double factor = 0.1 + 0.1 * (in.Next() % 5);
        Tovo::Contours::ToothContour::CloseFrontCorners(faces, vertices, faceList, front, directions, edgePlanes,
                                                        planes[0], planes[1], planes[2], std::cos(in.Coordinate(7)),
                                                        factor);
        if (Tovo::Contours::ToothContour::AdvanceFrontRow(faces, vertices, faceList, front, directions, edgePlanes,
                                                          planes[0], planes[1], planes[2], centre, factor))
            return;
    }
}

// The crown clean-up, border completion and root cone of the segmentation job's cone step on
// the jaw's faces as one crown.
void AddRootCone(InputReader& in, const GeometryObject& jaw)
{
    std::vector<Tovo::Geometry::WorkFace> faces;
    std::vector<Tovo::Geometry::WorkVertex> vertices;
    Tovo::Geometry::GeometryJobContour::AppendObjectToWorkMesh(jaw, faces, vertices);
    Tovo::Brackets::BracketTooth tooth(nullptr, in.Next() % 32);
    tooth.SetConeAxisPoint(0, Tovo::Math::Point(in.Coordinate(32), in.Coordinate(16), in.Coordinate(12) - 12.0f));
    tooth.SetConeAxisPoint(1, Tovo::Math::Point(in.Coordinate(32), in.Coordinate(16), in.Coordinate(12)));
    if (in.Next() % 2) {
        for (int i = 0; i < 4; ++i)
            tooth.SetMeasurementPoint(
                i, Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(in.Coordinate(32), in.Coordinate(16), 0.0f), 0),
                true);
    }
    Tovo::Contours::ToothContour contour(nullptr);
    for (int k = in.Next() % 8; k > 0; --k)
        contour.GetPoints().emplace_back(Tovo::Math::Point(in.Coordinate(32), in.Coordinate(16), in.Coordinate(12)), 0);
    std::vector<int> faceList;
    contour.CollapseShortBorderEdges(faces, vertices, 0.05f + in.Coordinate(2));
    contour.ToothShapeValidation(faces, vertices);
    FillSide(in, contour, faces, vertices, faceList);
    contour.CloseBorderNotches(faces, vertices, faceList, std::cos(in.Coordinate(7)));
    contour.GenerateAdditionalLayer(faces, vertices, faceList, &tooth, 1 + in.Next() % 3, in.Next() % 4);
    Tovo::Contours::ToothContour::SmoothFaceListVertices(faces, vertices, faceList, 0.4f, 1 + in.Next() % 4);
    contour.MergeToothAndCone(faces, vertices, &tooth, in.Next() % 32);
    for (const Tovo::Geometry::WorkFace& face : faces) {
        for (int corner : face.corners) {
            if (corner < 0 || static_cast<size_t>(corner) >= vertices.size())
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!Tovo::Fuzz::PrepareProcess() || size > MaxInputSize)
        return 0;
    InputReader in(data, size);
    GeometryObject jaw(nullptr, false);
    Tovo::Test::ProceduralJawShape shape;
    if (!DecodeJaw(in, jaw, shape) || jaw.GetVertexCount() == 0)
        return 0;
    jaw.SetObjectId(0x10);

    // Paths: a region of a run of faces, an optional tooth-core exclusion, two vertices.
    Tovo::Contours::GeometryObjectHelperData helper(&jaw);
    for (int round = in.Next() % 4; round > 0; --round) {
        std::vector<int> region;
        const int first = ((in.Next() << 8) | in.Next()) % jaw.GetFaceCount();
        for (int f = first; f < jaw.GetFaceCount() && f < first + 1 + 4 * in.Next(); ++f)
            region.push_back(f);
        if (!helper.ClearShortestPathVertexDat(region))
            return 0;
        if (in.Next() % 2) {
            Tovo::Math::Point p[6];
            for (Tovo::Math::Point& point : p)
                point = Tovo::Math::Point(in.Coordinate(32), in.Coordinate(32), in.Coordinate(16));
            helper.ExcludeToothCore(p[0], p[1], p[2], p[3], p[4], p[5]);
        }
        const int start = in.Next() % jaw.GetVertexCount();
        const int end = in.Next() % jaw.GetVertexCount();
        std::vector<Tovo::Math::GeometryObjectPoint> path;
        bool found = Tovo::Contours::ToothContour::FindPathInRegion(path, &helper, start, end);
        if (!found)
            found = Tovo::Contours::ToothContour::FindPathOnAllModel(path, &helper, start, end);
        if (found && !RunsAlongEdges(jaw, start, end, path))
            std::abort();
        Tovo::Contours::ToothContour::DropUnplacedPoints(path);
    }

    // Separation along decoded square loops of the top grid (any edges for a soup), then closing.
    std::vector<Tovo::Geometry::WorkFace> faces;
    std::vector<Tovo::Geometry::WorkVertex> vertices;
    for (int v = 0; v < jaw.GetVertexCount(); ++v)
        vertices.emplace_back(Tovo::Math::VectorD(jaw.GetVertices()[v].position),
                              Tovo::Math::VectorD(jaw.GetVertices()[v].normal));
    for (int f = 0; f < jaw.GetFaceCount(); ++f) {
        Tovo::Geometry::WorkFace face;
        for (int k = 0; k < 3; ++k)
            face.corners[k] = jaw.GetFaces()[f].corners[k];
        faces.push_back(face);
    }
    for (int tooth = in.Next() % 3; tooth > 0; --tooth) {
        Tovo::Contours::ToothContour contour(nullptr);
        contour.GetClipStates().resize(1 + in.Next() % 3);
        std::vector<Tovo::Math::MeshEdge>& cuts = contour.GetClipStates().front().GetCutEdges();
        if (shape.cellsX > 0) {
            const int i0 = in.Next() % shape.cellsX;
            const int j0 = in.Next() % shape.cellsY;
            const int i1 = std::min(shape.cellsX, i0 + 1 + in.Next() % shape.cellsX);
            const int j1 = std::min(shape.cellsY, j0 + 1 + in.Next() % shape.cellsY);
            for (int i = i0; i < i1; ++i) {
                cuts.emplace_back(shape.TopVertex(i, j0), shape.TopVertex(i + 1, j0));
                cuts.emplace_back(shape.TopVertex(i, j1), shape.TopVertex(i + 1, j1));
            }
            for (int j = j0; j < j1; ++j) {
                cuts.emplace_back(shape.TopVertex(i0, j), shape.TopVertex(i0, j + 1));
                cuts.emplace_back(shape.TopVertex(i1, j), shape.TopVertex(i1, j + 1));
            }
        } else {
            for (int e = in.Next() % 12; e > 0; --e)
                cuts.emplace_back(in.Next() % jaw.GetVertexCount(), in.Next() % jaw.GetVertexCount());
        }
        contour.FindClipedTeeth(faces, vertices, 11 + tooth);
        if (in.Next() % 2) {
            contour.SetContactEdge(Tovo::Math::MeshEdge(in.Next() % jaw.GetVertexCount(), in.Next() % jaw.GetVertexCount()));
            contour.CloseContactHole(faces, vertices);
        }
    }
    DrawContours(in, jaw);
    AddRootCone(in, jaw);

    Tovo::Contours::ToothContour closer(nullptr);
    if (!closer.CloseAllHoles(faces, vertices))
        return 0;
    if (shape.cellsX > 0 && shape.closed) {
        std::map<std::pair<int, int>, int> directed;
        for (const Tovo::Geometry::WorkFace& face : faces) {
            if (face.label != 0)
                continue;
            for (int k = 0; k < 3; ++k)
                ++directed[{face.corners[k], face.corners[(k + 1) % 3]}];
        }
        for (const auto& [edge, count] : directed) {
            const auto back = directed.find({edge.second, edge.first});
            if (count != 1 || back == directed.end() || back->second != 1)
                std::abort();
        }
    }
    return 0;
}
