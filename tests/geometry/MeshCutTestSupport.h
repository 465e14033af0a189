#pragma once
// Measures and independent checks shared by the cut, clip and thinning tests: enclosed volume
// and admesh's report on a mesh object.

#include "tovo/geometry/GeometryObject.h"

#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Tovo::Test {

/// Signed enclosed volume (divergence theorem; positive for outward-facing closed meshes).
inline double SignedVolume(const Geometry::GeometryObject& object)
{
    double volume = 0.0;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const auto& c = object.GetFaces()[f].corners;
        const Math::Point& a = object.GetVertices()[c[0]].position;
        const Math::Point& b = object.GetVertices()[c[1]].position;
        const Math::Point& d = object.GetVertices()[c[2]].position;
        volume += (double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                   double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                   double(a.z) * (double(b.x) * d.y - double(b.y) * d.x)) / 6.0;
    }
    return volume;
}

/// A noisy torus with its faces turned outward (positive enclosed volume).
inline std::unique_ptr<Geometry::GeometryObject> OutwardNoisyTorus(int rings, int sides, float noise)
{
    auto object = std::make_unique<Geometry::GeometryObject>(nullptr, false);
    NoisyTorus shape;
    shape.rings = rings;
    shape.sides = sides;
    shape.noise = noise;
    EXPECT_TRUE(BuildNoisyTorus(*object, shape));
    if (SignedVolume(*object) < 0.0)
        object->ReverseFaces();
    return object;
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
