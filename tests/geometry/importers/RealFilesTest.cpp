// Meshes written by other programs: assimp's test models and exports, meshio's and VTK's PLY.

#include "tests/geometry/MeshCutTestSupport.h"
#include "tests/geometry/importers/ImportTestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/SceneOrientation.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using Geometry::Importers::ImportParameters;

// Ends with a slash, since the tests append relative names directly. Tests that read from here
// skip themselves when the folder is missing.
const QString kModels = QStringLiteral("/usr/share/assimp/models/");

// Positions rounded to 1e-4, so that float noise does not split equal points.
std::set<std::tuple<long, long, long>> PositionSet(const ImportedObjects& imported)
{
    // A set drops order and repeats, so a mesh that stores a point once per triangle corner equals
    // one that shares its vertices.
    std::set<std::tuple<long, long, long>> set;
    for (GeometryObject* object : imported.objects)
        for (int i = 0; i < object->GetVertexCount(); ++i) {
            const Math::Point& p = object->GetVertices()[i].position;
            // Each coordinate becomes a whole number of 1e-4 steps: 2.5 is stored as 25000.
            set.emplace(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        }
    return set;
}

TEST(ImporterRealFiles, AssimpTestModelsGiveAssimpsCounts)
{
    // The models come from a separate package, so their absence skips the test instead of failing
    // it.
    if (!QDir(kModels).exists())
        GTEST_SKIP() << "assimp-testmodels is not installed";
    // Triangles are compared with assimp's triangulated count; vertices with its raw count, except
    // for OBJ, where assimp makes one vertex per face corner (the "v" lines are counted instead).
    const struct {
        const char* file;
        int objects;
    } cases[] = {
        {"STL/Spider_binary.stl", 1}, {"STL/Wuson.stl", 1},      {"STL/3DSMaxExport.STL", 1},
        {"PLY/cube.ply", 1},          {"PLY/cube_binary.ply", 1}, {"PLY/Wuson.ply", 1},
        {"PLY/cube_uv.ply", 1},       {"OBJ/box.obj", 1},         {"OBJ/cube_with_vertexcolors.obj", 1},
        {"OBJ/WusonOBJ.obj", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = kModels + QString::fromLatin1(c.file);
        const auto imported = ImportPath(path);
        ASSERT_EQ(imported->size(), static_cast<size_t>(c.objects));
        // Passing false lets assimp triangulate first, so a file's quad counts as two faces here,
        // as it does in the importer's result.
        EXPECT_EQ(imported->TotalFaces(), AssimpCount(path, QStringLiteral("Faces"), false));
        int vertices = AssimpCount(path, QStringLiteral("Vertices"), true);
        // The comparison is case-sensitive, which suits the table: its OBJ names all end in lower
        // case. For them the count from assimp is replaced by a count of lines.
        if (path.endsWith(QLatin1String(".obj"))) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            vertices = 0;
            // The space in "v " keeps "vt" and "vn" lines out of the count; trimming first lets
            // indented vertex lines in.
            while (!file.atEnd())
                vertices += file.readLine().trimmed().startsWith("v ") ? 1 : 0;
        }
        EXPECT_EQ(imported->TotalVertices(), vertices);
    }
}

TEST(ImporterRealFiles, AssimpTestModelVrmlMatchesItsPlyTwin)
{
    if (!QDir(kModels).exists())
        GTEST_SKIP() << "assimp-testmodels is not installed";
    // The same model exported by Blender to VRML 2.0 and to PLY: the same triangles.
    const auto vrml = ImportPath(kModels + QStringLiteral("WRL/Wuson.wrl"));
    ASSERT_EQ(vrml->size(), 1u);
    EXPECT_EQ(vrml->TotalFaces(), AssimpCount(kModels + QStringLiteral("PLY/Wuson.ply"), QStringLiteral("Faces"), false));
    // Only the triangle counts of the twins are compared; for vertices it is enough that some
    // arrived.
    EXPECT_GT(vrml->TotalVertices(), 0);
}

// A source mesh with a quad and two triangles; assimp exports it to every format it writes.
const char* const kSourceObj = "v 1 2 3\nv -4 0.5 2\nv 0 6 -1\nv 2.5 -1 0\nv 7 1 1\n"
                               "f 1 2 3 4\nf 1 4 5\nf 2 5 3\n";

// Sends one small mesh through assimp into each format and imports it with a scale and an offset.
// The expected positions are worked out from the source numbers, not from another import, so an
// error common to all importers still shows.
TEST(ImporterRealFiles, AssimpExportsKeepPositionsAfterMirroringAndScaling)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.obj"));
    WriteFile(source, kSourceObj);
    ImportParameters options;
    options.scale = 2.0f;
    options.offset = Math::Vector(10.0f, 0.0f, -1.0f);
    std::set<std::tuple<long, long, long>> expected;
    const float points[5][3] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 6, -1}, {2.5f, -1, 0}, {7, 1, 1}};
    // The order is mirror x, then scale, then offset, so the offset itself is not mirrored: (1, 2,
    // 3) becomes (-1 * 2 + 10, 2 * 2, 3 * 2 - 1) = (8, 4, 5).
    for (const auto& p : points)
        expected.emplace(std::lround((-p[0] * 2 + 10) * 1e4), std::lround(p[1] * 2 * 1e4),
                         std::lround((p[2] * 2 - 1) * 1e4));

    // The format is assimp's name for the exporter, the extension is what the importer factory
    // goes by. Text and binary PLY therefore share an extension.
    const struct {
        const char* format;
        const char* extension;
    } cases[] = {{"stlb", "stl"}, {"ply", "ply"}, {"plyb", "ply"}, {"obj", "obj"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The format is part of the name so that the two PLY exports don't overwrite each other.
        const QString exported = folder.filePath(QStringLiteral("out_%1.%2").arg(c.format, c.extension));
        QByteArray report;
        ASSERT_EQ(RunProgram(QStringLiteral("assimp"),
                             {QStringLiteral("export"), source, exported, QStringLiteral("-f%1").arg(c.format)},
                             &report),
                  0);
        const auto imported = ImportPath(exported, &options);
        ASSERT_EQ(imported->size(), 1u);
        // The quad gives two triangles, and the two source triangles make four.
        EXPECT_EQ(imported->TotalFaces(), 4);
        EXPECT_EQ(imported->TotalFaces(), AssimpCount(exported, QStringLiteral("Faces"), false));
        // Compared as sets because formats differ in vertex order and in how often they repeat a
        // point: four separate triangles hold 12 corners but only 5 positions.
        EXPECT_EQ(PositionSet(*imported), expected);
    }
}

// The mesh as the generating script reports it: positions before the importer's mirroring, colours
// as 0 to 255 components.
struct PlyReference
{
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::array<int, 3>> colors;
};

TEST(ImporterRealFiles, PlyOfMeshioAndVtkInEveryEncoding)
{
    QTemporaryDir folder;
    QByteArray out;
    // The script writes the PLY files into the folder and prints the reference mesh as JSON on its
    // standard output.
    ASSERT_EQ(RunProgram(SystemPython(),
                         {SourceDir() + QStringLiteral("/tests/geometry/importers/make_ply_meshes.py"), folder.path()},
                         &out),
              0);
    const QJsonObject json = QJsonDocument::fromJson(out).object();
    PlyReference reference;
    for (const QJsonValue& p : json[QStringLiteral("points")].toArray())
        reference.points.push_back({float(p[0].toDouble()), float(p[1].toDouble()), float(p[2].toDouble())});
    for (const QJsonValue& t : json[QStringLiteral("triangles")].toArray())
        reference.triangles.push_back({t[0].toInt(), t[1].toInt(), t[2].toInt()});
    for (const QJsonValue& c : json[QStringLiteral("colors")].toArray())
        reference.colors.push_back({c[0].toInt(), c[1].toInt(), c[2].toInt()});
    // Output that is not valid JSON parses to an empty object and leaves no points, so this stops
    // the test before the loops below index the reference.
    ASSERT_EQ(reference.points.size(), 6u);

    const struct {
        const char* file;
        bool binary;
    } cases[] = {{"meshio_ascii.ply", false}, {"meshio_le.ply", true}, {"vtk_le.ply", true}, {"vtk_be.ply", true}};
    // Keeps the imported objects alive past the loop, where two of them are compared byte by byte.
    std::vector<std::unique_ptr<ImportedObjects>> results;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto imported = ImportPath(folder.filePath(QString::fromLatin1(c.file)));
        ASSERT_EQ(imported->size(), 1u);
        GeometryObject* object = (*imported)[0];
        // The counts are asserted, not just expected, because the loops below index raw arrays
        // with these fixed sizes.
        ASSERT_EQ(object->GetVertexCount(), 6);
        ASSERT_EQ(object->GetFaceCount(), 5);
        ASSERT_EQ(object->GetPrimaryColorCount(), 6);
        EXPECT_TRUE(object->GetRenderWithColor());
        for (int i = 0; i < 6; ++i) {
            const Math::Point& p = object->GetVertices()[i].position;
            // With no import options the x mirroring is the only change to a position.
            EXPECT_FLOAT_EQ(p.x, -reference.points[i][0]);
            EXPECT_FLOAT_EQ(p.y, reference.points[i][1]);
            EXPECT_FLOAT_EQ(p.z, reference.points[i][2]);
            const Math::Color& color = object->GetPrimaryColors()[i];
            // Colours come from binary files only; ASCII files keep white vertices.
            EXPECT_FLOAT_EQ(color.r, c.binary ? reference.colors[i][0] / 255.0f : 1.0f);
            // Byte components are scaled to the range 0 to 1, so 51 arrives as 0.2.
            EXPECT_FLOAT_EQ(color.g, c.binary ? reference.colors[i][1] / 255.0f : 1.0f);
            EXPECT_FLOAT_EQ(color.b, c.binary ? reference.colors[i][2] / 255.0f : 1.0f);
            EXPECT_FLOAT_EQ(color.a, 1.0f);
        }
        // Corner order stays as in the file although x is mirrored, which turns the winding round
        // in space. The closed mesh test below sees this as a change of sign in the volume.
        for (int f = 0; f < 5; ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(object->GetFaces()[f].corners[k], reference.triangles[f][k]);
        // Results keep the order of the table, so index 2 is vtk_le.ply and index 3 is vtk_be.ply.
        results.push_back(std::move(imported));
    }
    // The little-endian and big-endian twins give byte-identical meshes.
    GeometryObject* little = (*results[2])[0];
    GeometryObject* big = (*results[3])[0];
    // memcmp is stricter than the float comparisons above: it tells 0.0 from -0.0 and covers every
    // byte of the structures. The fixed counts hold because a failed assertion in the loop would
    // have ended the test.
    EXPECT_EQ(std::memcmp(little->GetVertices(), big->GetVertices(), sizeof(Geometry::Vertex) * 6), 0);
    EXPECT_EQ(std::memcmp(little->GetFaces(), big->GetFaces(), sizeof(Geometry::Face) * 5), 0);
    EXPECT_EQ(std::memcmp(little->GetPrimaryColors(), big->GetPrimaryColors(), sizeof(Math::Color) * 6), 0);
}

TEST(ImporterRealFiles, ClosedMeshesOfOtherWritersArriveInTheScenesWindingWithVtksVolume)
{
    // An outward torus as VTK and meshio write it: imported into a scene, every format gives a
    // closed mesh of VTK's enclosed volume whose sign is the scene's (the importers mirror x).
    QTemporaryDir folder;
    QByteArray out;
    ASSERT_EQ(RunProgram(SystemPython(),
                         {SourceDir() + QStringLiteral("/tests/geometry/importers/make_closed_meshes.py"),
                          folder.path()},
                         &out),
              0)
        << out.constData();
    bool parsed = false;
    // The volume is the last line printed. Trimming first matters: a final line end would
    // otherwise leave an empty last piece, which doesn't parse as a number.
    const double vtkVolume = out.trimmed().split('\n').last().toDouble(&parsed);
    ASSERT_TRUE(parsed) << out.constData();
    for (const char* file : {"vtk.stl", "vtk.ply", "vtk.obj", "meshio.obj", "meshio.ply"}) {
        SCOPED_TRACE(file);
        Geometry::Geometry scene;
        // Goes through the scene rather than ImportPath, because the closed-edge check needs
        // welded vertices: STL stores each triangle's corners separately, so its triangles share
        // no vertices until equal points are joined.
        ASSERT_TRUE(scene.ImportModelFile(folder.filePath(QString::fromLatin1(file)).toStdWString(), nullptr, nullptr,
                                          -1, L"", nullptr));
        ASSERT_EQ(scene.GetObjects().size(), 1u);
        GeometryObject& object = *scene.GetObjects().front();
        EXPECT_TRUE(object.CheckEdges(false)) << "open or over-used edges after the weld";
        EXPECT_TRUE(Geometry::HasSceneOrientation(object.GetSignedVolume()));
        // Mirroring one axis negates the signed volume and keeps its size, hence the minus sign.
        // The tolerance is relative: a volume of 10 may differ by 0.001.
        EXPECT_NEAR(-object.GetSignedVolume(), vtkVolume, 1e-4 * vtkVolume);
        // The imported jaw cut by many planes: both caps close every time.
        if (QByteArray(file) == "vtk.stl")
            ExpectPlaneCutsClosed(object, 24);
    }
}

} // namespace
} // namespace Tovo::Test
