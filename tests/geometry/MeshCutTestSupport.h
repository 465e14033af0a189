#pragma once
// Measures and independent checks shared by the cut, clip and thinning tests: enclosed volume
// and admesh's report on a mesh object.

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/math/ClippingPlane.h"

#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {

/// Every edge joins exactly two faces that run along it in opposite directions.
inline ::testing::AssertionResult IsClosedAndConsistent(const Geometry::GeometryObject& mesh)
{
    std::map<std::pair<int, int>, int> directed;
    const Geometry::Face* faces = mesh.GetFaces();
    for (int f = 0; f < mesh.GetFaceCount(); ++f)
        for (int k = 0; k < 3; ++k)
            ++directed[{faces[f].corners[k], faces[f].corners[(k + 1) % 3]}];
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " used " << count << " times this way";
    }
    return ::testing::AssertionSuccess();
}

/// Signed enclosed volume (negative for closed meshes in the scene's winding).
inline double SignedVolume(const Geometry::GeometryObject& object) { return object.GetSignedVolume(); }

/// A noisy torus as an imported jaw arrives: in the scene's winding (negative signed volume).
inline std::unique_ptr<Geometry::GeometryObject> SceneNoisyTorus(int rings, int sides, float noise)
{
    auto object = std::make_unique<Geometry::GeometryObject>(nullptr, false);
    NoisyTorus shape;
    shape.rings = rings;
    shape.sides = sides;
    shape.noise = noise;
    EXPECT_TRUE(BuildNoisyTorus(*object, shape));
    return object;
}

/// Cuts the mesh by planes near its box centre in directions spread over the sphere: each cut
/// must close both parts (no open or over-used edge), keep the scene's winding in both and give
/// parts whose volumes add up to the whole within 1e-4.
inline void ExpectPlaneCutsClosed(Geometry::GeometryObject& mesh, int planes)
{
    mesh.UpdateBoundingBox();
    const Math::BoundingBox box = mesh.GetBoundingBox();
    const Math::Point centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                             (box.min.z + box.max.z) * 0.5f);
    const double volume = mesh.GetSignedVolume();
    ASSERT_TRUE(Geometry::HasSceneOrientation(volume));
    for (int i = 0; i < planes; ++i) {
        SCOPED_TRACE("plane " + std::to_string(i));
        // Directions on a Fibonacci spiral; offsets of a third of a millimetre either way.
        const double z = 1.0 - (2.0 * i + 1.0) / planes;
        const double r = std::sqrt(1.0 - z * z);
        const double angle = 2.399963229728653 * i;
        Math::Vector n(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)),
                       static_cast<float>(z));
        n.Normalize();
        const Math::Point origin = centre + n * (0.33f * static_cast<float>(i % 3 - 1));
        Math::Vector u = n.Cross(std::fabs(n.x) < 0.9f ? Math::Vector(1, 0, 0) : Math::Vector(0, 1, 0));
        u.Normalize();
        const Math::Vector w = n.Cross(u);
        Math::ClippingPlane plane;
        plane.SetPlane(origin, origin + w, origin + u);
        std::vector<Geometry::GeometryObject*> parts;
        EXPECT_TRUE(mesh.CutByPlane(Math::Matrix(), Math::Matrix(), plane, parts));
        double sum = 0.0;
        for (Geometry::GeometryObject* part : parts) {
            if (part->GetFaceCount() > 0) {
                EXPECT_TRUE(part->CheckEdges(false)) << part->GetBadEdges().size() << " bad edges";
                EXPECT_TRUE(Geometry::HasSceneOrientation(part->GetSignedVolume()));
            }
            sum += part->GetSignedVolume();
            delete part;
        }
        EXPECT_NEAR(sum, volume, 1e-4 * std::fabs(volume));
    }
}

/// What admesh reports on the object written as binary STL (exact vertex matching).
struct AdmeshReport {
    bool ran = false;
    int facets = -1;
    int disconnectedFacets = -1;
    int facetsReversed = -1;
    int parts = -1;
};

/// The number after the label on admesh's report line (its "Original" column).
inline int AdmeshFigure(const QByteArray& report, const QByteArray& label)
{
    for (const QByteArray& line : report.split('\n')) {
        if (line.startsWith(label)) {
            const QList<QByteArray> fields = line.mid(line.indexOf(':') + 1).simplified().split(' ');
            return fields.isEmpty() ? -1 : fields.first().toInt();
        }
    }
    return -1;
}

/// Writes the object to a temporary STL file and runs admesh on it.
inline AdmeshReport CheckMeshWithAdmesh(const Geometry::GeometryObject& object)
{
    AdmeshReport result;
    const QString admesh = QStandardPaths::findExecutable("admesh");
    QTemporaryDir dir;
    if (admesh.isEmpty() || !dir.isValid())
        return result;
    const QString path = dir.filePath("mesh.stl");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BinaryStl(StlTriangles(object))) < 0)
        return result;
    file.close();
    QByteArray report;
    if (RunProgram(admesh, {"--exact", "--normal-directions", path}, &report) != 0)
        return result;
    result.ran = true;
    result.facets = AdmeshFigure(report, "Number of facets");
    result.disconnectedFacets = AdmeshFigure(report, "Total disconnected facets");
    result.facetsReversed = AdmeshFigure(report, "Facets reversed");
    result.parts = AdmeshFigure(report, "Number of parts");
    return result;
}

/// Scale of the position marks: a mark is a coordinate divided by this.
constexpr float PositionMarkScale = 100.0f;

/// Marks every face corner's texture coordinates with (x, y) of the corner's position and every
/// vertex's primary and secondary colours with its (x, y, z), all divided by PositionMarkScale,
/// so that a changed mesh shows whether its records still belong to their faces and vertices.
inline bool MarkPositions(Geometry::GeometryObject& object)
{
    if (!object.CreateTextureCooridnates(static_cast<unsigned>(object.GetFaceCount())) ||
        !object.CreateVertexPrimaryColors(static_cast<unsigned>(object.GetVertexCount())) ||
        !object.CreateVertexSecondaryColors(static_cast<unsigned>(object.GetVertexCount())))
        return false;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        for (int k = 0; k < 3; ++k) {
            const Math::Point& p = object.GetVertices()[object.GetFaces()[f].corners[k]].position;
            object.GetTextureCoordinates()[f].values[2 * k] = p.x / PositionMarkScale;
            object.GetTextureCoordinates()[f].values[2 * k + 1] = p.y / PositionMarkScale;
        }
    }
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Math::Point& p = object.GetVertices()[v].position;
        const Math::Color mark(p.x / PositionMarkScale, p.y / PositionMarkScale, p.z / PositionMarkScale, 1.0f);
        object.GetPrimaryColors()[v] = mark;
        object.GetSecondaryColors()[v] = mark;
    }
    return true;
}

/// Largest distance between a position and what its marks (see MarkPositions) say, over every
/// vertex colour and every face corner's texture coordinates (x and y only); faces whose marks
/// are all zero (cap faces, made from no marked face) are skipped. Infinite when a record count
/// differs from the face or vertex count.
inline float LargestMarkError(const Geometry::GeometryObject& object)
{
    if (object.GetTextureCoordinateCount() != object.GetFaceCount() ||
        object.GetPrimaryColorCount() != object.GetVertexCount() ||
        object.GetSecondaryColorCount() != object.GetVertexCount())
        return 1e30f;
    float worst = 0.0f;
    for (int v = 0; v < object.GetVertexCount(); ++v) {
        const Math::Point& p = object.GetVertices()[v].position;
        for (const Math::Color* colors : {object.GetPrimaryColors(), object.GetSecondaryColors()}) {
            const Math::Color& c = colors[v];
            const Math::Point marked(c.r * PositionMarkScale, c.g * PositionMarkScale, c.b * PositionMarkScale);
            worst = std::max(worst, p.Distance(marked));
        }
    }
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const float* uv = object.GetTextureCoordinates()[f].values;
        if (uv[0] == 0.0f && uv[1] == 0.0f && uv[2] == 0.0f && uv[3] == 0.0f && uv[4] == 0.0f && uv[5] == 0.0f)
            continue;
        for (int k = 0; k < 3; ++k) {
            const Math::Point& p = object.GetVertices()[object.GetFaces()[f].corners[k]].position;
            const float dx = p.x - uv[2 * k] * PositionMarkScale;
            const float dy = p.y - uv[2 * k + 1] * PositionMarkScale;
            worst = std::max(worst, std::sqrt(dx * dx + dy * dy));
        }
    }
    return worst;
}

} // namespace Tovo::Test
