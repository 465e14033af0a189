// Sections of the scene by a plane: the parts that stand for a cut mesh (checked against VTK's
// clip of the same mesh), the undo steps and the section records, and that every mesh a section
// takes out is freed exactly once (the sanitizer build fails on a leak or a double free).
#include "tests/geometry/SceneFixture.h"

#include "tests/geometry/NoisyTorusMesh.h"
#include "tests/support/MeshCheck.h"
#include "tests/support/TestSupport.h"

#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/ClippingPlane.h"
#include "tovo/measurements/CustomPlane.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <map>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using History::HistoryManager;
using Math::Point;

/// The vertex positions and faces of a mesh as bytes, to tell a mesh changed by a single bit.
QByteArray MeshBytes(const GeometryObject& mesh)
{
    QByteArray bytes;
    for (int v = 0; v < mesh.GetVertexCount(); ++v) {
        const Point& p = mesh.GetVertices()[v].position;
        bytes.append(reinterpret_cast<const char*>(&p.x), 3 * sizeof(float));
    }
    bytes.append(reinterpret_cast<const char*>(mesh.GetFaces()),
                 static_cast<int>(sizeof(Geometry::Face)) * mesh.GetFaceCount());
    return bytes;
}

/// Area and enclosed volume of both halves of a mesh placed by world and clipped by VTK's
/// vtkClipClosedSurface (front: the side the normal points to); empty when the checker did not
/// run. VTK gets the mesh wound as a file holds it (outward), the reverse of the scene's winding.
std::map<std::string, double> ClipWithVtk(const GeometryObject& mesh, const Math::Matrix& world, const Point& point,
                                          const Math::Vector& normal)
{
    std::map<std::string, double> values;
    std::vector<StlTriangle> triangles = StlTriangles(mesh);
    for (StlTriangle& triangle : triangles) {
        for (auto& corner : triangle) {
            const Point p = Point(corner[0], corner[1], corner[2]).Transform(world);
            corner = {p.x, p.y, p.z};
        }
        std::swap(triangle[1], triangle[2]);
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("mesh.stl")));
    if (!file.open(QIODevice::WriteOnly) || file.write(BinaryStl(triangles)) < 0)
        return values;
    file.close();
    QStringList arguments{SourceDir() + QStringLiteral("/tests/geometry/clip_closed_surface.py"), file.fileName()};
    for (float v : {point.x, point.y, point.z, normal.x, normal.y, normal.z})
        arguments << QString::number(static_cast<double>(v), 'g', 9);
    QByteArray out;
    if (RunProgram(SystemPython(), arguments, &out) != 0)
        return values;
    for (const QByteArray& line : out.split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            values[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
    }
    return values;
}

class SceneSections : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The maxilla model becomes a jaw-like arch far from the other meshes: the scene matrix
        // lifts it by 60, to x from 70 to 130 and z from 44.5 to 55.5 in the world.
        torus = Mesh(MaxillaModelId);
        NoisyTorus shape;
        shape.centre = Point(100.0f, 0.0f, -10.0f);
        shape.rings = 48;
        shape.sides = 12;
        ASSERT_TRUE(BuildNoisyTorus(*torus, shape));
        wholeBytes = MeshBytes(*torus);
    }

    /// Cuts the scene by the plane through a, b, c as one pushed step; the number of meshes cut.
    int Section(const Point& a, const Point& b, const Point& c)
    {
        auto* set = new History::HistorySet();
        const int count = scene->SectionObjects(a, b, c, set);
        HistoryManager::GetInstance()->PushSet(set);
        return count;
    }

    /// A custom reference plane z = height through world points, made the current plane.
    Measurements::CustomPlane* AddCurrentPlane(float height)
    {
        using Math::GeometryObjectPoint;
        auto* plane = new Measurements::CustomPlane(scene.get(), L"Occlusal", GeometryObjectPoint(Point(0, 0, height), -1),
                                                    Measurements::CustomPlane::Custom);
        History::HistorySet scratch;
        plane->AppendPoint(GeometryObjectPoint(Point(0, 1, height), -1), &scratch);
        plane->AppendPoint(GeometryObjectPoint(Point(1, 0, height), -1), &scratch);
        scene->GetCustomPlanes().push_back(plane);
        scene->GetParameters().currentPlaneIndex = static_cast<int>(scene->GetCustomPlanes().size()) - 1;
        return plane;
    }

    GeometryObject* torus = nullptr;
    QByteArray wholeBytes;
};

TEST_F(SceneSections, PartsMatchVtksClipOfTheSameMesh)
{
    struct Case {
        const char* name;
        Point a, b, c;
    };
    const Case cases[] = {
        {"across both arms", Point(103, 0, 50), Point(103, 1, 50), Point(103, 0, 51)},
        {"along the arch", Point(0, 0, 50.7f), Point(0, 1, 50.7f), Point(1, 0, 50.7f)},
        {"tilted", Point(95, 0, 50), Point(95, 1, 50.5f), Point(96, 0, 51)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Section(c.a, c.b, c.c), 1);
        GeometryObject* shown = scene->GetGeometryObject(MaxillaModelId);
        ASSERT_NE(shown, torus);
        GeometryObject* partner = shown->GetPartnerPart();
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(shown->GetWholeObject(), torus);
        EXPECT_EQ(partner->GetWholeObject(), torus);
        ASSERT_EQ(shown->GetObservers().size(), 1u);

        // The shown part is the side the plane's normal (c - a) x (b - a) points to.
        const Math::Vector normal = (c.c - c.a).Cross(c.b - c.a);
        Math::Matrix world = scene->GetParameters().sceneMatrix;
        world.Multiply(torus->GetMatrix());
        const std::map<std::string, double> vtk = ClipWithVtk(*torus, world, c.a, normal);
        ASSERT_EQ(vtk.size(), 4u) << "the VTK checker (python3-vtk9) did not run";
        const struct {
            const GeometryObject* part;
            const char* side;
        } halves[] = {{shown, "front"}, {partner, "back"}};
        for (const auto& half : halves) {
            SCOPED_TRACE(half.side);
            EXPECT_TRUE(Geometry::HasSceneOrientation(half.part->GetSignedVolume()));
            const double area = vtk.at(std::string(half.side) + "_area");
            const double volume = vtk.at(std::string(half.side) + "_volume");
            EXPECT_NEAR(half.part->GetSurfaceArea(), area, 1e-3 * area);
            EXPECT_NEAR(std::fabs(half.part->GetSignedVolume()), volume, 1e-3 * volume);
        }
        // The other meshes lie behind every plane: they stay whole.
        for (int id : {ToothElevenId, MandibleModelId, ExtraObjectId})
            EXPECT_EQ(Mesh(id)->GetWholeObject(), nullptr) << id;

        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), torus);
        EXPECT_EQ(MeshBytes(*torus), wholeBytes);
    }
    EXPECT_EQ(scene->GetObjects().size(), 4u);
}

TEST_F(SceneSections, RestoringPutsTheOriginalBackByteForByteInOneStep)
{
    ASSERT_EQ(Section(Point(103, 0, 50), Point(103, 1, 50), Point(103, 0, 51)), 1);
    GeometryObject* first = scene->GetGeometryObject(MaxillaModelId);
    // A second cut cuts the shown part again; its parts still stand for the whole mesh.
    ASSERT_EQ(Section(Point(0, 0, 50.7f), Point(0, 1, 50.7f), Point(1, 0, 50.7f)), 1);
    GeometryObject* second = scene->GetGeometryObject(MaxillaModelId);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetWholeObject(), torus);
    EXPECT_EQ(second->GetPartnerPart()->GetWholeObject(), torus);
    EXPECT_LT(second->GetFaceCount(), first->GetFaceCount());

    recorder.calls.clear();
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, true), 1);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), torus);
    EXPECT_EQ(MeshBytes(*torus), wholeBytes);
    EXPECT_EQ(scene->GetObjects().size(), 4u);

    // One undo brings the twice-cut part back, the next ones the first part and the whole mesh.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), second);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), first);
    HistoryManager::GetInstance()->Redo();
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), torus);
    EXPECT_EQ(scene->GetObjects().size(), 4u);
    EXPECT_EQ(MeshBytes(*torus), wholeBytes);
}

TEST_F(SceneSections, EveryMeshASectionTakesOutIsFreedOnce)
{
    // Each case leaves parts, the whole mesh or both to the history and the scene in another
    // state; the fixture then clears the history and deletes the scene.
    struct Case {
        const char* name;
        std::function<void(Geometry::Geometry&)> after;
    };
    const Case cases[] = {
        {"sectioned scene deleted", [](Geometry::Geometry&) {}},
        {"history cleared first", [](Geometry::Geometry&) { HistoryManager::GetInstance()->ClearHistory(); }},
        {"section undone", [](Geometry::Geometry&) { HistoryManager::GetInstance()->Undo(); }},
        {"unrecorded restore, then undo",
         [](Geometry::Geometry& scene) {
             scene.RestoreSectionedObjects(nullptr, false);
             HistoryManager::GetInstance()->Undo();
         }},
        {"recorded restore undone, history cleared",
         [](Geometry::Geometry& scene) {
             scene.RestoreSectionedObjects(nullptr, true);
             HistoryManager::GetInstance()->Undo();
             HistoryManager::GetInstance()->ClearHistory();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(Section(Point(103, 0, 50), Point(103, 1, 50), Point(103, 0, 51)), 1);
        ASSERT_EQ(Section(Point(0, 0, 50.7f), Point(0, 1, 50.7f), Point(1, 0, 50.7f)), 1);
        c.after(*scene);
    }
}

TEST_F(SceneSections, WithoutASetOrAcrossNoMeshNothingChanges)
{
    const std::vector<GeometryObject*> before = scene->GetObjects();
    EXPECT_EQ(scene->SectionObjects(Point(103, 0, 50), Point(103, 1, 50), Point(103, 0, 51), nullptr), 0);
    History::HistorySet set;
    EXPECT_EQ(scene->SectionObjects(Point(0, 0, 90), Point(0, 1, 90), Point(1, 0, 90), &set), 0);
    EXPECT_EQ(set.GetCommandCount(), 0);
    EXPECT_EQ(scene->GetObjects(), before);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneSections, CurrentPlaneCutsOnceAndKeepsItsRecordUntilTheSectionsAreCleared)
{
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    // Not defined yet: the plane has one point only.
    auto* plane = new Measurements::CustomPlane(scene.get(), L"Open", Math::GeometryObjectPoint(Point(), -1),
                                                Measurements::CustomPlane::Custom);
    scene->GetCustomPlanes().push_back(plane);
    EXPECT_FALSE(scene->SectionObjectsByCurrentPlane());
    parameters.currentPlaneIndex = 5;
    EXPECT_FALSE(scene->SectionObjectsByCurrentPlane());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());

    AddCurrentPlane(50.7f);
    recorder.calls.clear();
    EXPECT_TRUE(scene->SectionObjectsByCurrentPlane());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateDrawing", "UpdateState"}));
    GeometryObject* shown = scene->GetGeometryObject(MaxillaModelId);
    ASSERT_EQ(shown->GetWholeObject(), torus);
    ASSERT_EQ(parameters.sectionPlanes.size(), 1u);
    EXPECT_EQ(parameters.sectionPlanes[0]->GetName(), L"Occlusal");
    ASSERT_EQ(parameters.sectionClippingPlanes.size(), 1u);
    // The cut lies 0.001 above the plane z = 50.7 (the plane's normal points up here).
    EXPECT_NEAR(parameters.sectionClippingPlanes[0]->GetPlane().SignedDistance(Point(0, 0, 50.701f)), 0.0, 1e-4);

    // The same plane again: nothing is cut, recorded or sent.
    recorder.calls.clear();
    EXPECT_FALSE(scene->SectionObjectsByCurrentPlane());
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), shown);
    EXPECT_TRUE(recorder.calls.empty());

    // Undo takes the parts and the plane copy away but keeps the record: still refused.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), torus);
    EXPECT_TRUE(scene->GetParameters().sectionPlanes.empty());
    ASSERT_EQ(scene->GetParameters().sectionClippingPlanes.size(), 1u);
    EXPECT_FALSE(scene->SectionObjectsByCurrentPlane());

    // Clearing the sections forgets the record; the record stays alive for the redo step's
    // snapshot, which brings it back.
    scene->ClearSections(nullptr, false);
    EXPECT_TRUE(scene->GetParameters().sectionClippingPlanes.empty());
    HistoryManager::GetInstance()->Redo();
    ASSERT_EQ(scene->GetParameters().sectionClippingPlanes.size(), 1u);
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), shown);
    scene->RestoreSectionedObjects(nullptr, true);
    scene->ClearSections(nullptr, true);
    EXPECT_TRUE(scene->SectionObjectsByCurrentPlane());
}

TEST_F(SceneSections, ReappliedSectionsCutTheRestoredMeshAgainInTheCallersStep)
{
    AddCurrentPlane(50.7f);
    ASSERT_TRUE(scene->SectionObjectsByCurrentPlane());
    GeometryObject* shown = scene->GetGeometryObject(MaxillaModelId);
    const QByteArray shownBytes = MeshBytes(*shown);

    recorder.calls.clear();
    auto* set = new History::HistorySet();
    scene->ReapplySections(set);
    HistoryManager::GetInstance()->PushSet(set);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "UpdateGeometry"}));
    GeometryObject* again = scene->GetGeometryObject(MaxillaModelId);
    ASSERT_NE(again, shown);
    EXPECT_EQ(again->GetWholeObject(), torus) << "cut from the restored whole mesh";
    EXPECT_LT(again->GetFaceCount(), torus->GetFaceCount());
    EXPECT_EQ(scene->GetObjects().size(), 4u);

    // One step: undo brings the earlier part back unchanged, redo the new cut.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), shown);
    EXPECT_EQ(MeshBytes(*shown), shownBytes);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), again);

    // A recorded set-up step keeps the scene cut where the teeth now stand.
    scene->SetSetupStep(3, true);
    GeometryObject* afterStep = scene->GetGeometryObject(MaxillaModelId);
    EXPECT_EQ(afterStep->GetWholeObject(), torus);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), again);

    // Restoring still puts the original back byte for byte.
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, true), 1);
    EXPECT_EQ(MeshBytes(*torus), wholeBytes);
}

/// The mean height of a mesh's vertices, in its own coordinates.
float MeanZ(const GeometryObject& mesh)
{
    double sum = 0.0;
    for (int v = 0; v < mesh.GetVertexCount(); ++v)
        sum += mesh.GetVertices()[v].position.z;
    return mesh.GetVertexCount() > 0 ? static_cast<float>(sum / mesh.GetVertexCount()) : 0.0f;
}

TEST_F(SceneSections, InverseSectionShowsTheOtherSideAndItsPlaneKeepsThatSideAsOneStep)
{
    // Without a section the flip is a step of its own that changes nothing.
    scene->FlipLastSection(nullptr);
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(scene->GetParameters().sectionPlanes.empty());
    HistoryManager::GetInstance()->ClearHistory();

    AddCurrentPlane(50.7f);
    ASSERT_TRUE(scene->SectionObjectsByCurrentPlane());
    GeometryObject* shown = scene->GetGeometryObject(MaxillaModelId);
    GeometryObject* other = shown->GetPartnerPart();
    ASSERT_NE(other, nullptr);
    const std::shared_ptr<Measurements::CustomPlane> record = scene->GetParameters().sectionPlanes.back();

    // The other side and the plane turned to it, as one step.
    const auto inverse = [this] {
        auto* set = new History::HistorySet();
        scene->InterchangeCutParts(set);
        scene->FlipLastSection(set);
        HistoryManager::GetInstance()->PushSet(set);
    };
    inverse();
    const auto expectSide = [this](GeometryObject* part, bool interchanged) {
        EXPECT_EQ(scene->GetGeometryObject(MaxillaModelId), part);
        ASSERT_EQ(scene->GetParameters().sectionPlanes.size(), 1u);
        EXPECT_EQ(scene->GetParameters().sectionPlanes.back()->IsSideInterchanged(), interchanged);
    };
    expectSide(other, true);
    EXPECT_FALSE(record->IsSideInterchanged()) << "the record a snapshot shares is never changed";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HistoryManager::GetInstance()->Undo();
        expectSide(shown, false);
        HistoryManager::GetInstance()->Redo();
        expectSide(other, true);
    }

    // Cut again (as a set-up step or a distance map does), the section keeps the side shown.
    auto* set = new History::HistorySet();
    scene->ReapplySections(set);
    HistoryManager::GetInstance()->PushSet(set);
    GeometryObject* recut = scene->GetGeometryObject(MaxillaModelId);
    ASSERT_NE(recut, other);
    EXPECT_EQ(recut->GetWholeObject(), torus);
    EXPECT_LT(std::fabs(MeanZ(*recut) - MeanZ(*other)), std::fabs(MeanZ(*recut) - MeanZ(*shown)));
    GeometryObject* recutFirstSide = recut->GetPartnerPart();
    ASSERT_NE(recutFirstSide, nullptr);
    EXPECT_LT(std::fabs(MeanZ(*recutFirstSide) - MeanZ(*shown)), std::fabs(MeanZ(*recutFirstSide) - MeanZ(*other)));

    // Inverting again comes back to the first side.
    inverse();
    expectSide(recutFirstSide, false);
    EXPECT_EQ(scene->RestoreSectionedObjects(nullptr, true), 1);
    EXPECT_EQ(MeshBytes(*torus), wholeBytes);
}

} // namespace
} // namespace Tovo::Test
