// Drawn nerves: the tube's counts and closedness (checked by VTK) and the undoable point edits.
#include "tests/geometry/SceneFixture.h"
#include "tests/support/MeshCheck.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;
using Tovo::Math::Vector;

// Builds nerves from lists of points and compares the resulting mesh with counts worked out by
// hand. The parameterised and build tests write points and diameter straight into the parameters
// and call BuildNerveTube themselves, because such writes do not rebuild the mesh. The NerveEdits
// tests go through the editing methods instead, which rebuild the tube, and then step back through
// the shared history singleton. Undo is last in, first out there, so the order of the edits
// decides what each Undo call must bring back.
struct TubeCase {
    const char* name;
    std::vector<Point> points;
    float diameter;
    int samples;
};

class NerveTube : public ::testing::TestWithParam<TubeCase> {};

// With s samples there are s rings of 18 vertices plus the two end points. Neighbouring rings are
// joined by 36 triangles and each end is closed by a fan of 18, so 36 (s - 1) + 2 x 18 = 36 s
// faces; two samples give 38 vertices and 72 faces.
TEST_P(NerveTube, IsClosedWithTheRingAndFaceCountsOfItsSamples)
{
    const TubeCase& c = GetParam();
    GeometryObject nerve(nullptr, true);
    nerve.GetParameters()->nervePoints = c.points;
    nerve.GetParameters()->nerveDiameter = c.diameter;
    nerve.BuildNerveTube();
    // Asserted rather than expected, because the checks below index the first, the last and the
    // first ring's vertices.
    ASSERT_EQ(nerve.GetVertexCount(), c.samples * 18 + 2);
    ASSERT_EQ(nerve.GetFaceCount(), c.samples * 36);
    EXPECT_TRUE(nerve.GetVertices()[0].position == c.points.front());
    EXPECT_TRUE(nerve.GetVertices()[nerve.GetVertexCount() - 1].position == c.points.back());
    // Every ring vertex lies at the diameter value from its ring centre: check the first ring
    // around the first point.
    for (int j = 1; j <= 18; ++j)
        EXPECT_NEAR(nerve.GetVertices()[j].position.Distance(c.points.front()), c.diameter, 1e-4f);

    const Tovo::Test::VtkMeshReport report = Tovo::Test::CheckMeshWithVtk(Tovo::Test::StlTriangles(nerve));
    ASSERT_TRUE(report.ran);
    EXPECT_EQ(report.triangles, c.samples * 36);
    EXPECT_EQ(report.boundaryEdges, 0);
    EXPECT_EQ(report.nonManifoldEdges, 0);
    // Consistently oriented in the scene's winding: the signed sum is minus VTK's volume.
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(nerve.GetSignedVolume()));
    // The tolerance is relative, a thousandth of the volume, with a small constant so that it
    // never shrinks to zero.
    EXPECT_NEAR(-nerve.GetSignedVolume(), report.volume, report.volume * 1e-3 + 1e-6);
    EXPECT_GT(report.volume, 0.0);
}

// The last number is the expected sample total: 10 / 1.5 = 6.67 expects 7, and two spans of 3 /
// 1.5 = 2 expect 4. The pair one apart has a ratio of only 0.67 yet expects 2. The names become
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NerveTube,
    ::testing::Values(TubeCase{"TwoPointsOneApart", {Point(0, 0, 0), Point(1, 0, 0)}, 1.5f, 2},
                      TubeCase{"TwoPointsTenApart", {Point(0, 0, 0), Point(0, 10, 0)}, 1.5f, 7},
                      TubeCase{"AlongZ", {Point(0, 0, 0), Point(0, 0, 6)}, 1.0f, 6},
                      TubeCase{"ThreeCollinear", {Point(0, 0, 0), Point(3, 0, 0), Point(6, 0, 0)}, 1.5f, 4},
                      TubeCase{"CurvedCanal",
                               {Point(0, 0, 0), Point(10, 2, 1), Point(20, 8, -1), Point(26, 18, 2)},
                               1.2f, 9 + 10 + 10}),
    [](const ::testing::TestParamInfo<TubeCase>& info) { return std::string(info.param.name); });

TEST(NerveTubeBuild, FewerThanTwoPointsOrAnotherObjectGiveNoTube)
{
    GeometryObject nerve(nullptr, true);
    nerve.GetParameters()->nervePoints = {Point(1, 2, 3)};
    nerve.BuildNerveTube();
    EXPECT_EQ(nerve.GetVertexCount(), 0);
    EXPECT_EQ(nerve.GetFaceCount(), 0);
    // The change flag must be up even though no mesh came out.
    EXPECT_TRUE(nerve.IsMeshChanged());

    GeometryObject model(nullptr, false);
    Tovo::Test::MakeTetrahedron(&model, Point(0, 0, 0));
    model.GetParameters()->nervePoints = {Point(0, 0, 0), Point(5, 0, 0)};
    model.BuildNerveTube();
    // The tetrahedron keeps its four vertices: for an object that is not a nerve the build leaves
    // the mesh alone instead of emptying it.
    EXPECT_EQ(model.GetVertexCount(), 4);
}

TEST(NerveTubeBuild, DiameterThatIsNotPositiveTakesOneSamplePerSpan)
{
    // Zero would divide a span's length to infinity and a negative value would give a negative
    // count; both must fall back to one sample for each of the two spans, 38 vertices.
    for (float diameter : {0.0f, -2.0f}) {
        SCOPED_TRACE(diameter);
        GeometryObject nerve(nullptr, true);
        nerve.GetParameters()->nervePoints = {Point(0, 0, 0), Point(5, 0, 0), Point(9, 3, 0)};
        nerve.GetParameters()->nerveDiameter = diameter;
        nerve.BuildNerveTube();
        EXPECT_EQ(nerve.GetVertexCount(), 2 * 18 + 2);
        for (int v = 0; v < nerve.GetVertexCount(); ++v)
            ASSERT_TRUE(std::isfinite(nerve.GetVertices()[v].position.x));
    }
}

TEST(NerveTubeBuild, MoreSamplesInAllThanTheArraysHoldGiveNoTube)
{
    // 238 spans of 999999 samples and one of 609533 at a diameter of 1/1024: 238609295 samples,
    // whose 18 b + 2 vertices and 36 b faces would wrap 32 bits to 16 and 28.
    const float step = 1.0f / 1024.0f;
    std::vector<Point> points;
    // The points alternate between 0 and the far end; the last one, i = 238, is back at 0, so the
    // closing span is exactly 609533 steps long. A step that is a power of two keeps these
    // coordinates exact in float.
    for (int i = 0; i < 239; ++i)
        points.emplace_back(i % 2 == 0 ? 0.0f : 999999.0f * step, 0.0f, 0.0f);
    points.emplace_back(609533.0f * step, 0.0f, 0.0f);
    GeometryObject nerve(nullptr, true);
    // Starting from a real mesh shows that the refused build clears the old one.
    Tovo::Test::MakeTetrahedron(&nerve, Point(0, 0, 0));
    nerve.GetParameters()->nervePoints = points;
    nerve.GetParameters()->nerveDiameter = step;
    nerve.BuildNerveTube();
    EXPECT_EQ(nerve.GetVertexCount(), 0);
    EXPECT_EQ(nerve.GetFaceCount(), 0);
    EXPECT_TRUE(nerve.IsMeshChanged());
}

TEST(NerveSideVector, StaysPerpendicularToTheNewDirection)
{
    Vector side(Point(0, 0, 1));
    // The side vector is changed in place, and the new direction is handed over with length 1.41;
    // it is normalised only for the check.
    GeometryObject::PropagateSideVector(side, Vector(Point(1, 0, 0)), Vector(Point(1, 1, 0)));
    Vector next(Point(1, 1, 0));
    next.Normalize();
    EXPECT_NEAR(side.Dot(next), 0.0f, 1e-6f);
    EXPECT_NEAR(side.Length(), 1.0f, 1e-6f);
}

class NerveEdits : public Tovo::Test::SceneFixture {
protected:
    // The base set-up must run first, since it provides the scene. The scene observes the nerve,
    // so edits reach the recorder as UpdateViews calls.
    void SetUp() override
    {
        SceneFixture::SetUp();
        nerve = new GeometryObject(scene.get(), true);
        nerve->AddObserver(scene.get());
        scene->GetObjectList().push_back(nerve);
        nerve->SetObjectId(0x20010);
        nerve->GetParameters()->nervePoints = {Point(0, 0, 0), Point(4, 0, 0), Point(8, 0, 0)};
        nerve->BuildNerveTube();
    }
    std::vector<Point>& Points() { return nerve->GetNervePoints(); }
    GeometryObject* nerve = nullptr;
};

TEST_F(NerveEdits, InsertBeforeFirstAndAfterLastDoubleTheEndPointsAndUndoRestores)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    // The second argument selects the edit: 0 removes the point, 1 inserts before it, 2 inserts
    // after it. At either end the new point copies the end point.
    nerve->EditNervePoints(0, 1);
    ASSERT_EQ(Points().size(), 4u);
    EXPECT_TRUE(Points()[0] == Points()[1]);
    nerve->EditNervePoints(3, 2);
    ASSERT_EQ(Points().size(), 5u);
    EXPECT_TRUE(Points()[3] == Points()[4]);
    // The x values are now 0, 0, 4, 8, 8; inserting before index 2 puts the midpoint of 0 and 4
    // there.
    nerve->EditNervePoints(2, 1);
    ASSERT_EQ(Points().size(), 6u);
    EXPECT_TRUE(Points()[2] == Point(2, 0, 0));
    EXPECT_EQ(recorder.Count("UpdateViews"), 3);

    const int faces = nerve->GetFaceCount();
    history->Undo();
    history->Undo();
    history->Undo();
    ASSERT_EQ(Points().size(), 3u);
    // The tube follows the restored points.
    EXPECT_NE(nerve->GetFaceCount(), faces);
    // A nerve built directly from the restored points serves as the reference for the tube that
    // undo left behind.
    GeometryObject fresh(nullptr, true);
    fresh.GetParameters()->nervePoints = Points();
    fresh.BuildNerveTube();
    EXPECT_EQ(nerve->GetFaceCount(), fresh.GetFaceCount());
}

TEST_F(NerveEdits, SetMoveDiameterAndRemoveRecordOnlyWhenAsked)
{
    auto* history = Tovo::History::HistoryManager::GetInstance();
    nerve->SetNervePoint(1, Point(4, 3, 0), false);
    EXPECT_FALSE(history->CanUndo());
    nerve->MoveNervePoint(1, Vector(Point(0, 1, 0)), true);
    EXPECT_TRUE(Points()[1] == Point(4, 4, 0));
    nerve->SetNerveDiameter(2.5f);
    // Vertex 1 belongs to the first ring, so its distance from the first point shows whether the
    // tube was rebuilt.
    EXPECT_NEAR(nerve->GetVertices()[1].position.Distance(Points()[0]), 2.5f, 1e-4f);
    history->Undo();
    EXPECT_EQ(nerve->GetParameters()->nerveDiameter, 1.5f);
    EXPECT_NEAR(nerve->GetVertices()[1].position.Distance(Points()[0]), 1.5f, 1e-4f);
    // This takes back the move alone: the point returns to (4, 3, 0), not (4, 0, 0), because the
    // earlier set was not recorded.
    history->Undo();
    EXPECT_TRUE(Points()[1] == Point(4, 3, 0));

    // Out of range and foreign objects change and record nothing.
    history->ClearHistory();
    // With three points, index 3 is the first one out of range.
    nerve->EditNervePoints(3, 0);
    nerve->SetNervePoint(7, Point(), true);
    GeometryObject* model = Mesh(Tovo::Test::ExtraObjectId);
    model->AddNervePoint(Point(1, 1, 1));
    model->EditNervePoints(0, 0);
    EXPECT_TRUE(model->GetNervePoints().empty());
    EXPECT_EQ(model->GetVertexCount(), 4);
    EXPECT_FALSE(history->CanUndo());

    // Each removal shifts the rest down, so index 0 empties the list in three calls.
    nerve->EditNervePoints(0, 0);
    nerve->EditNervePoints(0, 0);
    nerve->EditNervePoints(0, 0);
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(nerve->GetFaceCount(), 0);
}

} // namespace
