// Scenes the study builds: the comparison of two studies' visible meshes where they stood, the
// superimposition study, meshes from the volume merged into the scene, and the square of the
// current cross-section.
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/support/CountingStudyObserver.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/layers/SectionPlacement.h"
#include "tovo/math/Triangle.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"
#include "tovo/studies/StudyObserver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Studies::Test {
namespace {

using Geometry::GeometryObject;
using Math::Matrix;
using Math::Point;

/// World positions (scene matrix x object matrix) of every vertex of the scene's visible meshes.
std::vector<Point> VisibleWorldPoints(Geometry::Geometry& scene)
{
    std::vector<Point> points;
    for (GeometryObject* object : scene.GetObjects()) {
        if (!object->IsVisible())
            continue;
        // The matrix is copied, since Multiply changes the matrix it is called on. Without the
        // copy, the scene's own matrix would gather one object matrix after another and the scene
        // under test would move.
        Matrix world = scene.GetParameters().sceneMatrix;
        world.Multiply(object->GetMatrix());
        for (int v = 0; v < object->GetVertexCount(); ++v)
            points.push_back(object->GetVertices()[v].position.Transform(world));
    }
    return points;
}

/// A study whose scene holds a jaw slab placed by an object matrix and a hidden second mesh,
/// under a scene matrix of its own.
std::unique_ptr<Study> MakeStudyWithJaw(float shift, float turn)
{
    // The tests build on Study(true) coming with an active scene, which is dereferenced here
    // without a check. A default-constructed Study starts with no scene at all.
    auto study = std::make_unique<Study>(true);
    Geometry::Geometry& scene = *study->GetActiveGeometry();
    scene.GetParameters().sceneMatrix.RotateZ(turn);
    GeometryObject* jaw = scene.AddGeometryObject(0x10000, L"Mandible");
    Tovo::Test::JawSlab slab;
    // The height curves along x and tilts along y, so a mesh that is turned or mirrored by mistake
    // gives different points instead of landing on itself.
    slab.height = [](float x, float y) { return 0.2f * std::sin(x) + 0.1f * y; };
    slab.columns = slab.rows = 6;
    // EXPECT is used instead of ASSERT because a fatal gtest assertion returns without a value and
    // does not compile in a function that returns one.
    EXPECT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
    // The shift goes into the object matrix and not into the vertices, so a correct result needs
    // both matrices. A shift of 3 places the jaw at (3, 6, 0) under the scene's turn, a shift of
    // -5 at (-5, -10, 0).
    jaw->GetParameters()->objectMatrix.Translate(shift, 2.0f * shift, 0.0f);
    GeometryObject* hidden = scene.AddGeometryObject(0x100, L"Maxilla");
    EXPECT_TRUE(Tovo::Test::BuildJawSlab(*hidden, slab));
    // The hidden mesh has as many vertices as the visible one. If a derived scene took it in by
    // mistake, the point count would double and ExpectSamePoints would stop at its size check.
    hidden->GetParameters()->visible = false;
    return study;
}

// Points are compared pairwise by index, so a derived mesh must also keep the vertex order of its
// source. The assertions are fatal only for this helper: after a failure it returns and the
// calling test goes on.
void ExpectSamePoints(const std::vector<Point>& actual, const std::vector<Point>& expected)
{
    // Equal sizes come first because the loop indexes both lists by the length of the actual one.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_NEAR(actual[i].x, expected[i].x, 1e-3) << "point " << i;
        ASSERT_NEAR(actual[i].y, expected[i].y, 1e-3) << "point " << i;
        ASSERT_NEAR(actual[i].z, expected[i].z, 1e-3) << "point " << i;
    }
}

// Both studies have their own scene turn and jaw shift, so merging them into one scene is correct
// only if each source's full world transform is carried over. Taking just the object matrices
// would put both meshes in the wrong place.
TEST(StudyDerivedScenes, ComparisonHoldsEachStudysVisibleMeshesWhereTheyStood)
{
    const std::unique_ptr<Study> a = MakeStudyWithJaw(3.0f, 30.0f);
    const std::unique_ptr<Study> b = MakeStudyWithJaw(-5.0f, -60.0f);
    // The expected points are taken before the comparison is made, so they describe the sources as
    // they stood even if the call below were to alter them.
    const std::vector<Point> aWorld = VisibleWorldPoints(*a->GetActiveGeometry());
    const std::vector<Point> bWorld = VisibleWorldPoints(*b->GetActiveGeometry());

    // This study starts without a scene, so the single scene counted below is the one that
    // CreateComparison made.
    Study comparison;
    ASSERT_TRUE(comparison.CreateComparison(*a, *b));
    EXPECT_TRUE(comparison.IsComparison());
    ASSERT_EQ(comparison.GetGeometryCount(), 1u);
    Geometry::Geometry* scene = comparison.GetActiveGeometry();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, comparison.GetCurrentGeometry());
    EXPECT_TRUE(scene->IsComparisonScene());
    EXPECT_EQ(scene->GetName(), L"Comparison study");
    ASSERT_EQ(scene->GetObjects().size(), 2u);

    // One row per merged mesh: its object id, its name, its colour in 0 to 255 steps and the world
    // points of the study it came from.
    struct Expected {
        int id;
        const wchar_t* name;
        int r, g, b;
        const std::vector<Point>* world;
    };
    const Expected expected[] = {{0x20001, L"First study", 255, 129, 255, &aWorld},
                                 {0x20201, L"Second study", 255, 255, 103, &bWorld}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        GeometryObject* object = scene->GetGeometryObject(e.id);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetName(), e.name);
        const Math::Color& color = object->GetParameters()->color;
        // Colour channels are floats from 0 to 1. Rounding is needed because 129 / 255 is not
        // exact in binary: times 255 it may come out slightly below 129, and a plain cast would
        // then give 128.
        EXPECT_EQ(std::lround(color.r * 255), e.r);
        EXPECT_EQ(std::lround(color.g * 255), e.g);
        EXPECT_EQ(std::lround(color.b * 255), e.b);
        EXPECT_EQ(std::lround(color.a * 255), 255);
        // The comparison scene's own matrix is included, so the test does not care how the
        // placement is split between scene and object, only where the mesh ends up.
        Matrix world = scene->GetParameters().sceneMatrix;
        world.Multiply(object->GetMatrix());
        std::vector<Point> shown;
        for (int v = 0; v < object->GetVertexCount(); ++v)
            shown.push_back(object->GetVertices()[v].position.Transform(world));
        ExpectSamePoints(shown, *e.world);
    }
    bool isObject = false;
    int current = 0;
    // The call fills both arguments. They start as false and 0, so the checks below cannot pass on
    // their starting values.
    scene->GetCurrentItemId(isObject, current);
    EXPECT_TRUE(isObject);
    EXPECT_EQ(current, 0x20001);
}

// Three cases in turn: no scene and none given fails and leaves the study unmarked, a study with a
// scene keeps it, and a study without one builds a scene from the two it is given.
TEST(StudyDerivedScenes, SuperimpositionKeepsOnlyTheCurrentSceneOrBuildsOneFromTheTwoScenes)
{
    Study empty;
    EXPECT_FALSE(empty.CreateSuperimposition(nullptr, nullptr));
    EXPECT_FALSE(empty.IsSuperimposition());
    EXPECT_EQ(empty.GetGeometryCount(), 0u);

    Study study(true);
    // The pointer is held across the call, so the comparison with the active scene below proves
    // that the same scene was kept and not replaced by a copy.
    Geometry::Geometry* scene = study.GetCurrentGeometry();
    ASSERT_TRUE(study.CreateSuperimposition(nullptr, nullptr));
    EXPECT_TRUE(study.IsSuperimposition());
    // A superimposition also counts as a comparison, so code that asks IsComparison alone takes
    // both kinds of study.
    EXPECT_TRUE(study.IsComparison());
    EXPECT_TRUE(scene->IsComparisonScene());
    ASSERT_EQ(study.GetGeometryCount(), 1u);
    EXPECT_EQ(study.GetActiveGeometry(), scene);
    EXPECT_EQ(study.GetActiveGeometryIndex(), 0u);

    // A new study without a scene superimposes the two scenes it is given, each where it stood.
    const std::unique_ptr<Study> a = MakeStudyWithJaw(3.0f, 30.0f);
    const std::unique_ptr<Study> b = MakeStudyWithJaw(-5.0f, -60.0f);
    Study fresh;
    ASSERT_TRUE(fresh.CreateSuperimposition(a->GetActiveGeometry(), b->GetActiveGeometry()));
    ASSERT_EQ(fresh.GetGeometryCount(), 1u);
    Geometry::Geometry* built = fresh.GetActiveGeometry();
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->IsComparisonScene());
    EXPECT_TRUE(fresh.IsSuperimposition());
    // Only the second mesh is traced here. It comes from the study shifted by -5 and turned by -60
    // degrees, so a mix-up of the two sources would show in its points.
    GeometryObject* second = built->GetGeometryObject(0x20201);
    ASSERT_NE(second, nullptr);
    Matrix world = built->GetParameters().sceneMatrix;
    world.Multiply(second->GetMatrix());
    std::vector<Point> shown;
    for (int v = 0; v < second->GetVertexCount(); ++v)
        shown.push_back(second->GetVertices()[v].position.Transform(world));
    ExpectSamePoints(shown, VisibleWorldPoints(*b->GetActiveGeometry()));
}

// A ball of bright voxels in a dark volume whose 3D display window selects the ball.
void MakeBallVolume(Layers::LayerContainer& volume)
{
    // Twelve voxels of 0.5 mm make a cube of 6 mm. The ball's centre at 6 voxels lies on the
    // corner between the middle voxels, which keeps the ball symmetric.
    constexpr std::uint32_t Size = 12;
    volume.Clear();
    volume.SetVoxelSizes(0.5f, 0.5f, 0.5f);
    for (std::uint32_t l = 0; l < Size; ++l) {
        Layers::Layer* layer = volume.AddLayer();
        // A failed allocation leaves only this helper, so the caller would go on with a volume
        // that has fewer filled layers.
        ASSERT_TRUE(layer->Allocate(Size, Size, 16));
        for (std::uint32_t r = 0; r < Size; ++r)
            for (std::uint32_t c = 0; c < Size; ++c) {
                // Distances are measured from voxel centres, hence the half. Adding 0.5f first
                // also turns the unsigned index into a float, so the subtraction can go below
                // zero: c = 0 gives -5.5, where c - 6 in unsigned arithmetic would wrap to a huge
                // number.
                const float dc = c + 0.5f - 6.0f, dr = r + 0.5f - 6.0f, dl = l + 0.5f - 6.0f;
                // The radius is 4 voxels, or 2 mm. Voxel (5, 5, 5) has the squared distance 3 x
                // 0.25 = 0.75 and is bright. Voxel (0, 0, 0) has 3 x 30.25 = 90.75 and stays dark.
                layer->GetData()[r * Size + c] = dc * dc + dr * dr + dl * dl <= 16.0f ? 34268 : 31768;
            }
        layer->UpdateMinMax();
    }
    // The range of the whole volume is refreshed last, after each layer has been filled and has
    // updated its own extremes.
    volume.UpdateValueRange();
    // The window from 33068 to 35839 holds the bright value 34268 and leaves out the dark value
    // 31768, so the surface follows the ball.
    volume.GetParameters().m_nVolumeRangeLow = 33068;
    volume.GetParameters().m_nVolumeRangeHigh = 35839;
}

TEST(StudyDerivedScenes, VolumeObjectIsTheVolumesSurfaceMergedUnderTheInverseSceneMatrix)
{
    Study study(true);
    Tovo::Test::CountingStudyObserver counter;
    // The observer is attached before the volume is filled and the scene is turned. The totals of
    // one at the end therefore also show that those preparations send neither of the two counted
    // notifications.
    study.AddObserver(&counter);
    MakeBallVolume(study.GetLayerContainer());
    Geometry::Geometry& scene = *study.GetActiveGeometry();
    // The scene needs a turn of its own here. With an identity scene matrix its inverse would be
    // identity too, and an object merged without any placement would pass.
    scene.GetParameters().sceneMatrix.RotateX(25.0f);
    // The next free id is read before the object exists, because it is the id that
    // CreateVolumeObject will give it. Adding anything to the scene in between would break the
    // lookup below.
    const int id = scene.GetNextFreeObjectId();
    // The reference surface is built straight from the volume in a scene of its own, which the
    // caller must delete. The last argument has to equal the one given to CreateVolumeObject, or
    // the vertex counts need not match.
    std::unique_ptr<Geometry::Geometry> reference(study.GetLayerContainer().CreateIsoSurface(id, L"", Matrix(), 4));
    ASSERT_NE(reference, nullptr);
    const GeometryObject& surface = *reference->GetObjects().front();

    ASSERT_TRUE(study.CreateVolumeObject(L"Bone", 4));
    GeometryObject* object = scene.GetGeometryObject(id);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->GetVertexCount(), surface.GetVertexCount());
    for (int v = 0; v < object->GetVertexCount(); ++v) {
        // Exact equality is intended: the merge leaves the vertices as the surface builder made
        // them and expresses the placement in the object matrix alone.
        ASSERT_EQ(object->GetVertices()[v].position.x, surface.GetVertices()[v].position.x);
        ASSERT_EQ(object->GetVertices()[v].position.z, surface.GetVertices()[v].position.z);
    }
    // Placed by the inverse scene matrix: the scene shows it where the volume has it.
    Matrix world = scene.GetParameters().sceneMatrix;
    world.Multiply(object->GetMatrix());
    // A default Matrix is the identity. The scene matrix times its own inverse must give that
    // again, up to float rounding.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(world.m[i], Matrix().m[i], 1e-6) << i;
    // The whole operation notifies once for the scene and once for the study, however many steps
    // it takes inside.
    EXPECT_EQ(counter.scene, 1);
    EXPECT_EQ(counter.study, 1);

    // A volume without layers builds no surface: nothing changes.
    Study noVolume(true);
    EXPECT_FALSE(noVolume.CreateVolumeObject(L"Nothing", 4));
    EXPECT_TRUE(noVolume.GetActiveGeometry()->GetObjects().empty());

    Study withoutScene;
    // Without a scene the call returns true and creates none, although this study has no layers
    // either. The missing scene is therefore decided before the surface is, and true alone does
    // not mean that an object was added.
    EXPECT_TRUE(withoutScene.CreateVolumeObject(L"Bone", 4));
    EXPECT_EQ(withoutScene.GetCurrentGeometry(), nullptr);
    // The history is one instance shared by the whole process. It is emptied while the studies of
    // this test still exist, so the next test starts without their entries.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

/// An airway measurement that colours every point grey.
class GreyAirways : public Measurements::AirwaysMeasurement {
public:
    GreyAirways() : AirwaysMeasurement(nullptr) {}
    // The point is ignored and the colour is constant, so the class works without the measurement
    // that the base is given as null.
    void ColorPoint(const Point&, Math::Color& color) const override { color = Math::Color(0.5f, 0.5f, 0.5f, 1.0f); }
};

// The reference and the object under test are built from the same mask set and the same colouring,
// so any difference between them comes from the merge.
TEST(StudyDerivedScenes, AirwaysObjectIsTheMaskSurfaceMergedWithTheDistanceMapShown)
{
    Study study(true);
    Tovo::Test::CountingStudyObserver counter;
    study.AddObserver(&counter);
    Layers::LayerContainer& volume = study.GetLayerContainer();
    MakeBallVolume(volume);
    // The mask selects the lower half of the volume, whatever the samples.
    auto* set = new Layers::LayerMaskContainer(&volume);
    // Inserting at the current size appends the set. The raw pointer stays in use below to fill
    // the masks and to name the set in both surface calls.
    volume.InsertMaskSet(volume.GetMaskSets().size(), set);
    // The volume has 12 layers: the bits of layers 0 to 5 are set and those of 6 to 11 cleared.
    // This half block differs from the ball in the samples, so a surface taken from the samples
    // would not have the same faces.
    for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l) {
        const Layers::Layer* layer = volume.GetLayer(l);
        // Each layer needs its mask before bits can be set, since the inner loop dereferences what
        // GetLayerMask returns for that layer.
        ASSERT_TRUE(set->AddLayerMask(layer, nullptr));
        for (std::uint32_t r = 0; r < layer->GetHeight(); ++r)
            for (std::uint32_t c = 0; c < layer->GetWidth(); ++c)
                set->GetLayerMask(layer)->SetBit(c, r, l < 6);
    }
    Geometry::Geometry& scene = *study.GetActiveGeometry();
    // As in the volume test, the id is read ahead so that the new object can be found by it.
    const int id = scene.GetNextFreeObjectId();
    GreyAirways airways;
    std::unique_ptr<Geometry::Geometry> reference(volume.CreateIsoSurfaceFromMask(id, L"", set, Matrix(), &airways));
    ASSERT_NE(reference, nullptr);

    ASSERT_TRUE(study.CreateAirwaysObject(L"Airway", set, &airways));
    GeometryObject* object = scene.GetGeometryObject(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetFaceCount(), reference->GetObjects().front()->GetFaceCount());
    // Besides adding the mesh, the call switches the scene's distance map on and selects kind 0,
    // so that the colours given by the measurement are displayed.
    EXPECT_TRUE(scene.GetParameters().distanceMapShown);
    EXPECT_EQ(scene.GetParameters().distanceMapKind, 0);
    EXPECT_EQ(counter.scene, 1);
    EXPECT_EQ(counter.study, 1);

    // A volume without layers builds nothing: nothing changes.
    Study noVolume(true);
    Geometry::Geometry& empty = *noVolume.GetActiveGeometry();
    // The flag is cleared by hand, so the check after the failed call shows that a failure does
    // not switch it on.
    empty.GetParameters().distanceMapShown = false;
    EXPECT_FALSE(noVolume.CreateAirwaysObject(L"Airway", nullptr, &airways));
    EXPECT_TRUE(empty.GetObjects().empty());
    EXPECT_FALSE(empty.GetParameters().distanceMapShown);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

// The same study goes through the sources of a square in turn: none, the current section of a
// panoramic curve, and the frame of an implant.
TEST(StudyDerivedScenes, CrossSectionSquareFollowsTheImplantFrameOrIsMissing)
{
    Study study(true);
    MakeBallVolume(study.GetLayerContainer());
    std::vector<Math::Triangle> square;
    // Normal mode without a panoramic curve: no cross-section, no square.
    EXPECT_FALSE(study.GetCrossSectionSquare(square));
    EXPECT_TRUE(square.empty());

    // Along a panoramic curve: the current cross-section's square, half its size each way along
    // the section's vertical and row directions; none past the last cross-section.
    Layers::LayerContainer& container = study.GetLayerContainer();
    // The section size of 8 mm is the full edge of the square. The corners therefore lie 4 mm from
    // the centre along each direction, which is the factor used below.
    container.GetParameters().m_fSliceStep = 1.0f;
    container.GetParameters().m_fSliceSize = 8.0f;
    // The two chords of the curve measure about 3.2 mm each, the root of 2.5 x 2.5 + 2 x 2.
    // Together that is about 6.4 mm, long enough for more than two sections 1 mm apart.
    for (const Point& p : {Point(-2.5f, 1.0f, 3.0f), Point(0.0f, -1.0f, 3.0f), Point(2.5f, 1.0f, 3.0f)})
        container.AppendPanoramicPoint(p, Math::Vector(0, 1, 0), Math::Vector(0, 0, 1));
    std::vector<Layers::SectionPlacement> sections;
    const float offsets[2] = {0.0f, 0.0f};
    container.CreatePanoramicSlices(nullptr, 1.0f, offsets, sections, 0, true);
    // Fatal because section 2 is read below.
    ASSERT_GT(sections.size(), 2u);
    // The current slice is an index from zero, so 2 names the third section.
    container.GetParameters().m_nCurrentSlice = 2;
    ASSERT_TRUE(study.GetCrossSectionSquare(square));
    const Layers::SectionPlacement& section = sections[2];
    // The names cross over on purpose: u follows the section's axisV and v its axisU. Both are
    // normalized first, so the length of the stored axes does not affect the size of the square.
    const Math::Vector u = Math::Normalized(section.axisV) * 4.0f;
    const Math::Vector v = Math::Normalized(section.axisU) * 4.0f;
    const Point first = square[0].points[0];
    EXPECT_NEAR(first.x, section.centre.x - u.x - v.x, 1e-4);
    EXPECT_NEAR(first.y, section.centre.y - u.y - v.y, 1e-4);
    EXPECT_NEAR(first.z, section.centre.z - u.z - v.z, 1e-4);
    // Point 2 of the first triangle is the corner diagonally across from point 0, hence centre + u
    // + v against centre - u - v.
    const Point opposite = square[0].points[2];
    EXPECT_NEAR(opposite.z, section.centre.z + u.z + v.z, 1e-4);
    // The number of sections is one past the last valid index, the smallest value that must give
    // no square.
    container.GetParameters().m_nCurrentSlice = static_cast<int>(sections.size());
    EXPECT_FALSE(study.GetCrossSectionSquare(square));

    Implants::ImplantSettings entry;
    // One segment of 10 mm with a radius at each of its two ends, so there is one more radius than
    // there are heights.
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 2.0});
    Matrix placement;
    placement.Translate(5, 6, 7);
    ASSERT_TRUE(study.GetActiveGeometry()->CreateImplant(&entry, placement));
    Layers::LayerContainerParameters& volume = study.GetLayerContainer().GetParameters();
    // The current slice still lies past the last section, yet a square is expected again. In this
    // mode it comes from the implant frame and not from the panoramic sections. The size of 20 mm
    // gives the 10 mm half edge of the corners below.
    volume.m_nSlicesMode = 1;
    volume.m_nSlicesRotation = 0;
    volume.m_fSliceSize = 20.0f;
    ASSERT_TRUE(study.GetCrossSectionSquare(square));
    ASSERT_EQ(square.size(), 2u);

    // The frame's centre is (5, 6, 2) with the implant axis along +z and the section across
    // along +y: corners 10 mm each way, in the order the outline's triangles take them.
    const Point corners[4] = {Point(5, -4, -8), Point(5, -4, 12), Point(5, 16, 12), Point(5, 16, -8)};
    // Two triangles share the diagonal between corners 0 and 2. The z values come from 7 - 10 / 2
    // = 2, give or take 10, which is -8 and 12. The y values are 6 give or take 10, and x stays at
    // 5.
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        // The index i / 3 picks the triangle and i % 3 its point. For i = 4 that is point 1 of
        // triangle 1, which must be corner order[4] = 3, at (5, 16, -8).
        const Point& p = square[static_cast<std::size_t>(i / 3)].points[i % 3];
        const Point& e = corners[order[i]];
        EXPECT_NEAR(p.x, e.x, 1e-3) << i;
        EXPECT_NEAR(p.y, e.y, 1e-3) << i;
        EXPECT_NEAR(p.z, e.z, 1e-3) << i;
    }
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

} // namespace
} // namespace Tovo::Studies::Test
