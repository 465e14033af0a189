// The small-part removal job and the scene's clean-up commands, checked against VTK's
// point-connectivity regions of the same mesh.

#include "tovo/geometry/GeometryJobRemoveSmallObjects.h"

#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryJobRemoveSmallObjects;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Vertex;
using Tovo::Math::Point;

// A scan-like mesh of loose parts: a large noisy torus (512 faces), a small torus (64 faces), two
// tetrahedra joined at one vertex (one part of 8 faces), a lone tetrahedron (4 faces) and a
// vertex no face uses; the faces are shuffled so that parts interleave in face order.
void BuildLooseParts(GeometryObject& mesh)
{
    std::vector<Point> points;
    std::vector<Face> faces;
    // Each part numbers its own vertices from zero, so the offset is read before any of its points
    // are pushed and then added to every corner. Appending a part after 300 points turns its face
    // 0, 1, 2 into 300, 301, 302. Parts appended this way never share a vertex index, which keeps
    // them separate.
    const auto append = [&](const GeometryObject& part) {
        const int offset = static_cast<int>(points.size());
        for (int v = 0; v < part.GetVertexCount(); ++v)
            points.push_back(part.GetVertices()[v].position);
        for (int f = 0; f < part.GetFaceCount(); ++f) {
            const Face& face = part.GetFaces()[f];
            faces.emplace_back(face.corners[0] + offset, face.corners[1] + offset, face.corners[2] + offset);
        }
    };
    GeometryObject big(nullptr, false);
    Tovo::Test::NoisyTorus shape;
    shape.rings = 32;
    shape.sides = 8;
    Tovo::Test::BuildNoisyTorus(big, shape);
    append(big);
    // Since append takes its offset from the size of the list, this extra point simply shifts the
    // parts that follow. It leaves a gap in the middle of the used vertices, so dropping it forces
    // the later indices to be renumbered.
    points.emplace_back(100.0f, 100.0f, 100.0f); // used by no face
    GeometryObject small(nullptr, false);
    shape.centre = Point(60.0f, 0.0f, 0.0f);
    shape.majorRadius = 4.0f;
    shape.minorRadius = 1.0f;
    shape.rings = 8;
    shape.sides = 4;
    Tovo::Test::BuildNoisyTorus(small, shape);
    append(small);
    GeometryObject tetrahedron(nullptr, false);
    Tovo::Test::MakeTetrahedron(&tetrahedron, Point(0.0f, 40.0f, 0.0f));
    append(tetrahedron);
    // The second tetrahedron's first corner is the first one's last corner: a single shared vertex.
    const int shared = static_cast<int>(points.size()) - 1;
    Tovo::Test::MakeTetrahedron(&tetrahedron, points[static_cast<size_t>(shared)]);
    // Only corners 1 to 3 are pushed, because corner 0 already exists as the shared point. The
    // offset is therefore one less than the point count: with 400 points, shared is 399 and corner
    // 1 becomes 1 + 399 = 400, the first point pushed by the loop below.
    const int offset = static_cast<int>(points.size()) - 1;
    for (int v = 1; v < 4; ++v)
        points.push_back(tetrahedron.GetVertices()[v].position);
    for (int f = 0; f < 4; ++f) {
        int corners[3];
        for (int k = 0; k < 3; ++k) {
            const int c = tetrahedron.GetFaces()[f].corners[k];
            corners[k] = c == 0 ? shared : c + offset;
        }
        faces.emplace_back(corners[0], corners[1], corners[2]);
    }
    Tovo::Test::MakeTetrahedron(&tetrahedron, Point(0.0f, -40.0f, 0.0f));
    append(tetrahedron);
    // The fixed seed gives every test in this program the same face order, so a failing face
    // number can be found again.
    std::mt19937 random(7);
    std::shuffle(faces.begin(), faces.end(), random);

    // Both arrays need their final size before anything is written through GetVertices and
    // GetFaces. The recalculation comes last because it needs the finished positions and faces.
    mesh.CreateVertices(static_cast<unsigned>(points.size()));
    mesh.CreateFaces(static_cast<unsigned>(faces.size()));
    for (size_t v = 0; v < points.size(); ++v)
        mesh.GetVertices()[v].position = points[v];
    std::copy(faces.begin(), faces.end(), mesh.GetFaces());
    mesh.RecalculateGeometry();
}

// VTK's part of every face (faces sharing a vertex index share a part); empty when VTK could not run.
std::vector<int> VtkParts(const GeometryObject& mesh)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.obj"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // OBJ counts vertices from 1, hence the + 1 on each corner. QByteArray::number keeps six
    // significant digits by default, so positions may be rounded; the partition depends on the
    // indices in the face lines, which are written exactly.
    QByteArray text;
    for (int v = 0; v < mesh.GetVertexCount(); ++v) {
        const Point& p = mesh.GetVertices()[v].position;
        text += QByteArray("v ") + QByteArray::number(p.x) + ' ' + QByteArray::number(p.y) + ' ' +
                QByteArray::number(p.z) + '\n';
    }
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        const Face& face = mesh.GetFaces()[f];
        text += QByteArray("f ") + QByteArray::number(face.corners[0] + 1) + ' ' +
                QByteArray::number(face.corners[1] + 1) + ' ' + QByteArray::number(face.corners[2] + 1) + '\n';
    }
    file.write(text);
    // Closing flushes the buffered text to disk, so the script started below reads the whole mesh.
    file.close();
    QByteArray out;
    const QString script = Tovo::Test::SourceDir() + QStringLiteral("/tests/geometry/mesh_components.py");
    // A failed run gives an empty list, whose size cannot equal the face count. The callers assert
    // on that size and stop, instead of comparing against nothing.
    if (Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {script, path}, &out) != 0)
        return {};
    // A face the script does not mention stays at -1. Each output line is expected to hold a face
    // index and a part number; other lines, such as the empty piece after the last newline, do not
    // split into two fields and are skipped. A face index beyond the mesh makes at() throw.
    std::vector<int> parts(static_cast<size_t>(mesh.GetFaceCount()), -1);
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            parts.at(static_cast<size_t>(fields[0].toInt())) = fields[1].toInt();
    }
    return parts;
}

// The corner positions of every face, in face order.
std::vector<std::array<Point, 3>> FacePositions(const GeometryObject& mesh)
{
    std::vector<std::array<Point, 3>> positions;
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
        std::array<Point, 3> corners;
        for (int k = 0; k < 3; ++k)
            corners[static_cast<size_t>(k)] = mesh.GetVertices()[mesh.GetFaces()[f].corners[k]].position;
        positions.push_back(corners);
    }
    return positions;
}

// Corners are compared in order, so a face that lists the same three points from another starting
// corner counts as different.
bool SameCorners(const std::array<Point, 3>& a, const std::array<Point, 3>& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

TEST(GeometryJobRemoveSmallObjects, PartsMatchVtkConnectivity)
{
    GeometryObject mesh(nullptr, false);
    BuildLooseParts(mesh);
    const std::vector<int> vtkParts = VtkParts(mesh);
    ASSERT_EQ(vtkParts.size(), static_cast<size_t>(mesh.GetFaceCount())) << "python3-vtk9 is missing";
    std::vector<int32_t> parts;
    std::vector<unsigned> sizes;
    ASSERT_TRUE(GeometryJobRemoveSmallObjects::LabelParts(mesh, parts, sizes));
    // The same partition: a one-to-one map between the two numberings.
    std::map<int, int> ours;
    std::map<int, int> theirs;
    // emplace keeps an existing entry, so each lookup returns the first partner seen for that
    // part. If our part 0 first met VTK part 3 and later meets 2, the first check fails, which
    // catches parts wrongly merged. The second map catches the reverse, one VTK part split into
    // several of ours.
    for (size_t f = 0; f < parts.size(); ++f) {
        EXPECT_EQ(ours.emplace(parts[f], vtkParts[f]).first->second, vtkParts[f]) << "face " << f;
        EXPECT_EQ(theirs.emplace(vtkParts[f], parts[f]).first->second, parts[f]) << "face " << f;
    }
    // Two tetrahedra joined at one vertex are one part.
    EXPECT_EQ(std::multiset<unsigned>(sizes.begin(), sizes.end()), (std::multiset<unsigned>{512, 64, 8, 4}));
    // Parts are numbered in the order of their lowest face.
    EXPECT_EQ(parts[0], 0);
}

TEST(GeometryJobRemoveSmallObjects, KeepsExactlyThePartsAtOrAboveTheLimit)
{
    GeometryObject mesh(nullptr, false);
    BuildLooseParts(mesh);
    // The id, source id and name are set to recognisable values so that the end of each pass can
    // check that the result carries them over.
    mesh.SetObjectId(0x20001);
    mesh.SetSourceId(7);
    mesh.GetParameters()->name = L"Scan";
    const std::vector<int> vtkParts = VtkParts(mesh);
    ASSERT_EQ(vtkParts.size(), static_cast<size_t>(mesh.GetFaceCount())) << "python3-vtk9 is missing";
    // The expected result is built from VTK's part sizes rather than from LabelParts, so a
    // labelling mistake cannot hide itself here.
    std::map<int, unsigned> vtkSizes;
    for (int part : vtkParts)
        ++vtkSizes[part];
    // Faces are compared by position because removing vertices renumbers the corner indices.
    const std::vector<std::array<Point, 3>> source = FacePositions(mesh);

    Tovo::Geometry::Geometry scene;
    // Limits at, just above and just below each part size; 0 keeps everything.
    for (unsigned limit : {0u, 4u, 5u, 8u, 9u, 64u, 65u, 512u, 513u}) {
        SCOPED_TRACE(limit);
        GeometryJobRemoveSmallObjects job(&scene);
        job.SetObjectForRemoval(&mesh, limit);
        job.Run(nullptr, L"");
        // The caller owns the object it takes, and each pass frees its own. At limit 513 nothing
        // is kept, yet the job must still hand over an object, one with no faces and no vertices.
        std::unique_ptr<GeometryObject> result(job.TakeResultObject());
        ASSERT_NE(result, nullptr);
        std::vector<std::array<Point, 3>> expected;
        // Walking the source in face order also requires the job to keep that order. Limit 8 keeps
        // 512 + 64 + 8 = 584 faces, while limit 9 drops the joined tetrahedra and keeps 576.
        for (size_t f = 0; f < source.size(); ++f) {
            if (vtkSizes[vtkParts[f]] >= limit)
                expected.push_back(source[f]);
        }
        const std::vector<std::array<Point, 3>> kept = FacePositions(*result);
        ASSERT_EQ(kept.size(), expected.size());
        for (size_t f = 0; f < kept.size(); ++f)
            EXPECT_TRUE(SameCorners(kept[f], expected[f])) << "face " << f;
        // Only used vertices stay, in their old order.
        std::vector<Point> used;
        // A vertex counts as used only when a kept face refers to it. Even at limit 0, where all
        // 588 faces stay, the loose point is expected to disappear.
        std::vector<bool> isUsed(static_cast<size_t>(mesh.GetVertexCount()), false);
        for (int f = 0; f < mesh.GetFaceCount(); ++f) {
            if (vtkSizes[vtkParts[static_cast<size_t>(f)]] >= limit) {
                for (int c : mesh.GetFaces()[f].corners)
                    isUsed[static_cast<size_t>(c)] = true;
            }
        }
        for (size_t v = 0; v < isUsed.size(); ++v) {
            if (isUsed[v])
                used.push_back(mesh.GetVertices()[v].position);
        }
        ASSERT_EQ(result->GetVertexCount(), static_cast<int>(used.size()));
        for (size_t v = 0; v < used.size(); ++v)
            EXPECT_EQ(result->GetVertices()[v].position, used[v]);
        EXPECT_EQ(result->GetObjectId(), 0x20001);
        EXPECT_EQ(result->GetSourceId(), 7);
        EXPECT_EQ(result->GetName(), L"Scan");
    }
    EXPECT_EQ(mesh.GetFaceCount(), static_cast<int>(source.size())) << "the source is not changed";
}

// With neither a scene nor a source object, the run must end without a result object and still
// report success: having nothing to do is not a failure.
TEST(GeometryJobRemoveSmallObjects, WithoutSourceMakesNothing)
{
    GeometryJobRemoveSmallObjects job(nullptr);
    job.Run(nullptr, L"");
    EXPECT_EQ(job.TakeResultObject(), nullptr);
    EXPECT_TRUE(job.GetResult());
}

TEST(GeometryJobRemoveSmallObjects, OptimisationThinsTheKeptMesh)
{
    Tovo::Geometry::Geometry scene;
    GeometryObject mesh(&scene, false);
    BuildLooseParts(mesh);
    GeometryJobRemoveSmallObjects job(&scene);
    // The limit of 500 lies between the two largest parts, 64 and 512, so only the large torus
    // passes on to the optimisation.
    job.SetObjectForOptimization(&mesh, 500, 7.0, 6.0);
    job.Run(nullptr, L"");
    std::unique_ptr<GeometryObject> result(job.TakeResultObject());
    ASSERT_NE(result, nullptr);
    // Only the large part was kept, and its edges below the minimum edge were collapsed.
    EXPECT_GT(result->GetFaceCount(), 0);
    // Removal alone would leave exactly 512 faces and optimisation alone could leave more, so a
    // strictly smaller count shows that edges were collapsed as well.
    EXPECT_LT(result->GetFaceCount(), 512);
    EXPECT_EQ(result->GetObjectId(), mesh.GetObjectId());
}

// Both scene commands go through the same sequence: refusal without a current object, refusal when
// nothing would be kept, replacement, undo and redo. The history manager is one shared instance,
// so it is cleared at the start of each case to keep earlier steps out of the CanUndo checks.
TEST(GeometryJobRemoveSmallObjects, SceneReplacesTheCurrentObjectAsOneUndoStep)
{
    struct Case {
        const char* name;
        bool optimize;
    };
    for (const Case& c : {Case{"remove", false}, Case{"optimise", true}}) {
        SCOPED_TRACE(c.name);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        Tovo::Geometry::Geometry scene;
        EXPECT_FALSE(c.optimize ? scene.OptimizeCurrentObject(500, 7.0, 6.0) : scene.RemoveSmallObjects(500));
        EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());

        GeometryObject* scan = scene.AddGeometryObject(0x20001, L"Scan");
        BuildLooseParts(*scan);
        scan->RecalculateGeometry();
        // The commands work on the current item, so the scan must be selected by its id and
        // flagged as an object.
        scene.GetParameters().currentObjectId = 0x20001;
        scene.GetParameters().currentItemIsObject = true;
        // Clearing again after the set-up ensures that any step found later was recorded by the
        // command under test.
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();

        // A threshold above every part would keep nothing: the scan stays, no step is recorded.
        EXPECT_FALSE(c.optimize ? scene.OptimizeCurrentObject(513, 7.0, 6.0) : scene.RemoveSmallObjects(513));
        // Comparing pointers shows that the refused command left the very same object in place,
        // not an equal copy.
        EXPECT_EQ(scene.GetGeometryObject(0x20001), scan);
        EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());

        ASSERT_TRUE(c.optimize ? scene.OptimizeCurrentObject(500, 7.0, 6.0) : scene.RemoveSmallObjects(500));
        GeometryObject* kept = scene.GetGeometryObject(0x20001);
        ASSERT_NE(kept, nullptr);
        // The replacement is a new object under the old id, so code holding the old pointer has to
        // look the object up again after the command.
        EXPECT_NE(kept, scan);
        EXPECT_EQ(kept->GetName(), L"Scan");
        if (c.optimize)
            EXPECT_LT(kept->GetFaceCount(), 512);
        else
            EXPECT_EQ(kept->GetFaceCount(), 512);
        EXPECT_EQ(scene.GetObjects().size(), 1u);

        // One undo must bring back the original scan object itself, so it has to stay alive while
        // it is out of the scene. CanUndo being false afterwards proves that the replacement was a
        // single step.
        Tovo::History::HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(scene.GetGeometryObject(0x20001), scan);
        EXPECT_EQ(scene.GetObjects().size(), 1u);
        EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
        // Redo puts back the object made by the first run instead of computing a new one, as the
        // pointer comparison requires.
        Tovo::History::HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(scene.GetGeometryObject(0x20001), kept);
        // The history outlives this scene, so its steps are dropped while the scene still exists.
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }
}

} // namespace
