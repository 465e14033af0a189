// The 3D guide lines and the 2D guide lines with the symmetry line: picking order, snapping a
// view position onto a line, mirroring about the symmetry line, and undo of every step.

#include "tests/geometry/SceneFixture.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"

#include <cfloat>
#include <complex>

namespace Tovo::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace GuideLinesTestCases {

using namespace Measurements;

History::HistoryManager& Manager()
{
    return *History::HistoryManager::GetInstance();
}

GeometryObjectPoint At(float x, float y, float z, int id = -1)
{
    return GeometryObjectPoint(Point(x, y, z), id, 3);
}

// A view mapping world (x, y, z) to (x / 100, y / 100, depth z / 100): the line's
// normalised view positions are easy to state.
Math::Matrix View()
{
    Math::Matrix view;
    view.Scale(0.01, 0.01, 0.01);
    return view;
}

using GuideLinesTest = SceneFixture;

TEST_F(GuideLinesTest, AppendingCompletesThenRestartsTheLineOneUndoStepEach)
{
    GuideLine line(scene.get(), L"Guide", At(0, 0, 0));
    EXPECT_FALSE(line.IsComplete());
    EXPECT_EQ(line.GetColor().ToRGBA(), Math::Color(0, 1, 0, 1).ToRGBA());
    recorder.calls.clear();
    EXPECT_TRUE(line.AppendPoint(At(10, 0, 0)));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateState", "UpdateDrawing"}));
    EXPECT_TRUE(line.IsComplete());
    EXPECT_TRUE(line.AppendPoint(At(5, 5, 5)));
    EXPECT_FALSE(line.IsComplete());
    EXPECT_EQ(line.GetState().points[0].point, Point(5, 5, 5));

    Manager().Undo();
    EXPECT_TRUE(line.IsComplete());
    EXPECT_EQ(line.GetState().points[1].point, Point(10, 0, 0));
    Manager().Undo();
    EXPECT_FALSE(line.IsComplete());
    Manager().Redo();
    Manager().Redo();
    EXPECT_EQ(line.GetState().points[0].point, Point(5, 5, 5));
    EXPECT_FALSE(Manager().CanRedo());
}

TEST_F(GuideLinesTest, UnchangedValuesRecordNothing)
{
    GuideLine line(scene.get(), L"Guide", At(0, 0, 0));
    line.SetName(L"Guide");
    line.SetVisible(true, nullptr);
    // Differs only below 1/255: the same packed colour.
    line.SetColor(Math::Color(0.002f, 1.0f, 0.003f, 1.0f));
    EXPECT_FALSE(Manager().CanUndo());
    EXPECT_EQ(line.GetColor().r, 0.0f);
    line.SetColor(Math::Color(1, 0, 0, 1));
    line.SetName(L"Midline");
    Manager().Undo();
    Manager().Undo();
    EXPECT_EQ(line.GetName(), L"Guide");
    EXPECT_EQ(line.GetColor().ToRGBA(), Math::Color(0, 1, 0, 1).ToRGBA());
}

TEST_F(GuideLinesTest, PickingSkipsHiddenMeshesAndRecordsTheDrag)
{
    GuideLine line(scene.get(), L"Guide", At(0, 0, 0, MaxillaModelId));
    line.AppendPoint(At(0, 0, 0, MandibleModelId));
    line.SetPoint(1, At(20, 0, 0, MandibleModelId));
    Manager().ClearHistory();
    const Math::Matrix view = View();
    EXPECT_EQ(line.PickPoint(0.2f, 0.0f, view, false), 1);
    EXPECT_EQ(line.PickPoint(0.0f, 0.0099f, view, false), 0);
    EXPECT_EQ(line.PickPoint(0.0f, 0.0101f, view, false), -1);
    EXPECT_FALSE(Manager().CanUndo());
    EXPECT_EQ(line.PickPoint(0.2f, 0.0f, view, true), 1);
    line.SetPoint(1, At(30, 0, 0, MandibleModelId));
    Manager().Undo();
    EXPECT_EQ(line.GetState().points[1].point, Point(20, 0, 0));

    History::HistorySet scratch;
    Mesh(MaxillaModelId)->SetVisible(false, &scratch);
    EXPECT_EQ(line.PickPoint(0.0f, 0.0f, view, false), -1);
    EXPECT_EQ(line.PickPoint(0.2f, 0.0f, view, false), 1);
    line.SetVisible(false, nullptr);
    EXPECT_EQ(line.PickPoint(0.2f, 0.0f, view, false), -1);
}

TEST_F(GuideLinesTest, SnappingFindsThePointOfTheExtendedLineNearestInDepth)
{
    // From (0, 0, 10) to (20, 0, 10): in the view from -50 to 70 along x, depth 0.1.
    GuideLine near(scene.get(), L"Near", At(0, 0, 10));
    near.AppendPoint(At(20, 0, 10));
    GuideLine far(scene.get(), L"Far", At(0, 0, 40));
    far.AppendPoint(At(20, 0, 40));
    const Math::Matrix view = View();
    struct Row {
        float x, y;
        bool hit;
        float worldX;
    } rows[] = {
        {0.10f, 0.0f, true, 10.0f},    // between the points
        {0.60f, 0.005f, true, 60.0f},  // beyond point 1, within the extension, off by 0.005
        {-0.45f, 0.0f, true, -45.0f},  // beyond point 0
        {0.75f, 0.0f, false, 0.0f},    // beyond the extension
        {0.10f, 0.025f, false, 0.0f},  // too far from the line
    };
    for (const Row& row : rows) {
        float depth = FLT_MAX;
        GeometryObjectPoint out;
        EXPECT_EQ(far.SnapToLine(row.x, row.y, depth, view, out), row.hit) << row.x;
        const bool nearHit = near.SnapToLine(row.x, row.y, depth, view, out);
        EXPECT_EQ(nearHit, row.hit) << row.x;
        if (!row.hit)
            continue;
        EXPECT_EQ(out.objectId, -1);
        EXPECT_NEAR(out.point.x, row.worldX, 1e-3f);
        EXPECT_NEAR(out.point.z, 10.0f, 1e-3f); // the nearer line won
        EXPECT_NEAR(depth, 0.1f, 1e-6f);
        // The farther line loses against the depth found.
        EXPECT_FALSE(far.SnapToLine(row.x, row.y, depth, view, out));
    }
    // A line with one point does not snap.
    GuideLine open(scene.get(), L"Open", At(0, 0, 0));
    float depth = FLT_MAX;
    GeometryObjectPoint out;
    EXPECT_FALSE(open.SnapToLine(0.0f, 0.0f, depth, view, out));
}

TEST_F(GuideLinesTest, ReplaceObjectRebindsJawPointsIntoTheCallersSet)
{
    GuideLine line(scene.get(), L"Guide", At(1, 2, 3, MaxillaModelId));
    line.AppendPoint(At(4, 5, 6, ExtraObjectId));
    Manager().ClearHistory();
    History::HistorySet set;
    line.ReplaceObject(0x10700, 0x700, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_EQ(line.GetState().points[0].objectId, 0x700);
    EXPECT_EQ(line.GetState().points[1].objectId, ExtraObjectId);
    EXPECT_EQ(line.GetState().points[0].index, 0);
    EXPECT_EQ(line.GetState().points[1].index, 0);
}

TEST_F(GuideLinesTest, SymmetricGuidesMirrorAboutTheSymmetryLine)
{
    GuideLine2D axis(scene.get(), L"Guide 2D", Point(0, -1, 0));
    axis.AppendPoint(Point(0, 1, 0), true);
    axis.SetSymmetryLine(true, nullptr);
    EXPECT_TRUE(axis.IsSymmetryLine());

    GuideLine2D guide(scene.get(), L"Symmetric guide 2D", Point(0.5f, 0.2f, 0));
    guide.AppendPoint(Point(0.7f, -0.4f, 0), true);
    // Before mirroring the second point's mirror copies the first's.
    EXPECT_EQ(guide.GetState().mirrorPoints[1], guide.GetState().mirrorPoints[0]);
    Manager().ClearHistory();
    EXPECT_TRUE(guide.MakeSymmetric(&axis, nullptr));
    EXPECT_TRUE(guide.IsSymmetricGuide());
    EXPECT_EQ(guide.GetState().mirrorPoints[0], Point(-0.5f, 0.2f, 0));
    EXPECT_EQ(guide.GetState().mirrorPoints[1], Point(-0.7f, -0.4f, 0));
    EXPECT_FALSE(axis.MakeSymmetric(&axis, nullptr));
    Manager().Undo();
    EXPECT_TRUE(Manager().CanUndo() == false);
    EXPECT_FALSE(guide.IsSymmetricGuide());
    Manager().Redo();

    // A tilted symmetry line through (0, 0) and (1, 1): (1, 0) mirrors to (0, 1), z from the line.
    GuideLine2D diagonal(scene.get(), L"Guide 2D", Point(0, 0, 0.25f));
    diagonal.AppendPoint(Point(1, 1, 0), false);
    GuideLine2D other(scene.get(), L"Symmetric guide 2D", Point(1, 0, 0));
    other.AppendPoint(Point(3, 1, 0), false);
    other.MakeSymmetric(&diagonal, nullptr);
    EXPECT_NEAR(other.GetState().mirrorPoints[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(other.GetState().mirrorPoints[0].y, 1.0f, 1e-6f);
    EXPECT_EQ(other.GetState().mirrorPoints[0].z, 0.25f);
    EXPECT_NEAR(other.GetState().mirrorPoints[1].x, 1.0f, 1e-6f);
    EXPECT_NEAR(other.GetState().mirrorPoints[1].y, 3.0f, 1e-6f);

    // Moving a point with the symmetry line given mirrors it again, with no step of its own.
    Manager().ClearHistory();
    guide.SetPoint(0, Point(0.25f, 0.5f, 0), &axis);
    EXPECT_EQ(guide.GetState().mirrorPoints[0], Point(-0.25f, 0.5f, 0));
    EXPECT_FALSE(Manager().CanUndo());

    // A symmetry line whose points coincide leaves the mirror points on the points.
    GuideLine2D dot(scene.get(), L"Guide 2D", Point(0.3f, 0.3f, 0));
    dot.AppendPoint(Point(0.3f, 0.3f, 0), false);
    EXPECT_TRUE(other.MakeSymmetric(&dot, nullptr));
    EXPECT_EQ(other.GetState().mirrorPoints[0], Point(1, 0, 0));
}

TEST_F(GuideLinesTest, TwoDimensionalPickingIgnoresTheSetFlags)
{
    GuideLine2D guide(scene.get(), L"Guide 2D", Point(0.5f, 0.5f, 0));
    const Math::Matrix unused;
    // Point 1 is unset and zero: it is still hit at the origin.
    EXPECT_EQ(guide.PickPoint(0.0f, 0.005f, unused, false), 1);
    EXPECT_EQ(guide.PickPoint(0.505f, 0.5f, unused, false), 0);
    EXPECT_EQ(guide.PickPoint(0.3f, 0.3f, unused, false), -1);
    EXPECT_FALSE(Manager().CanUndo());
    EXPECT_EQ(guide.PickPoint(0.5f, 0.5f, unused, true), 0);
    guide.SetPoint(0, Point(0.1f, 0.1f, 0), nullptr);
    Manager().Undo();
    EXPECT_EQ(guide.GetState().points[0], Point(0.5f, 0.5f, 0));
    guide.SetVisible(false, nullptr);
    EXPECT_EQ(guide.PickPoint(0.5f, 0.5f, unused, false), -1);
    // The second point completes the guide and shows it again; a third restarts it.
    guide.AppendPoint(Point(0.2f, 0, 0), true);
    EXPECT_TRUE(guide.IsComplete());
    EXPECT_TRUE(guide.IsVisible());
    guide.AppendPoint(Point(0.4f, 0, 0), true);
    EXPECT_FALSE(guide.IsComplete());
    EXPECT_EQ(guide.GetState().points[0], Point(0.4f, 0, 0));
    EXPECT_EQ(guide.GetState().mirrorPoints[0], Point(0.4f, 0, 0));
    Manager().Undo();
    EXPECT_TRUE(guide.IsComplete());
    EXPECT_EQ(guide.GetState().points[1], Point(0.2f, 0, 0));
}

TEST_F(GuideLinesTest, DraggingA2DGuidePointKeepsTheFirstSymmetricGuideMirrored)
{
    GuideLine2D axis(scene.get(), L"Guide 2D", Point(0, -1, 0));
    axis.AppendPoint(Point(0, 1, 0), false);
    axis.SetSymmetryLine(true, nullptr);
    GuideLine2D first(scene.get(), L"Symmetric guide 2D", Point(0.5f, 0.2f, 0));
    first.AppendPoint(Point(0.7f, -0.4f, 0), false);
    first.MakeSymmetric(&axis, nullptr);
    GuideLine2D second(scene.get(), L"Symmetric guide 2D", Point(0.3f, 0.3f, 0));
    second.AppendPoint(Point(0.6f, 0.1f, 0), false);
    second.MakeSymmetric(&axis, nullptr);
    auto& list = scene->GetGuideLines2D();
    list = {&first, &axis, &second};
    Manager().ClearHistory();

    // Nothing moves without the measurements tab, after the release, or past the list.
    struct {
        bool tab;
        bool released;
        int guide;
    } refused[] = {{false, false, 1}, {true, true, 1}, {true, false, 3}, {true, false, -1}};
    for (const auto& row : refused) {
        scene->SetMeasurementsTabActive(row.tab, false);
        scene->SetGuideLine2DDrag(row.guide, 1);
        if (row.released)
            scene->MouseDragPickedPointEnd();
        EXPECT_FALSE(scene->ManipulateGuideLine2D(Point(0.5f, 1, 0))) << row.released << " " << row.guide;
        EXPECT_EQ(axis.GetState().points[1], Point(0, 1, 0));
    }

    // Turning the symmetry line about (0, -1) onto the diagonal x = y + 1 re-mirrors the first
    // symmetric guide only; the notifications follow; the drag makes no undo step. The pick
    // mode plays no part.
    scene->SetMeasurementsTabActive(true, false);
    scene->GetParameters().pickMode = 10;
    scene->SetGuideLine2DDrag(1, 1);
    recorder.calls.clear();
    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(2, 1, 0)));
    EXPECT_EQ(axis.GetState().points[1], Point(2, 1, 0));
    // About y = x - 1: (x, y) mirrors to (y + 1, x - 1).
    EXPECT_NEAR(first.GetState().mirrorPoints[0].x, 1.2f, 1e-6f);
    EXPECT_NEAR(first.GetState().mirrorPoints[0].y, -0.5f, 1e-6f);
    EXPECT_NEAR(first.GetState().mirrorPoints[1].x, 0.6f, 1e-6f);
    EXPECT_NEAR(first.GetState().mirrorPoints[1].y, -0.3f, 1e-6f);
    EXPECT_EQ(second.GetState().mirrorPoints[0], Point(-0.3f, 0.3f, 0));
    ASSERT_GE(recorder.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(recorder.calls.end() - 3, recorder.calls.end()),
              (std::vector<std::string>{"StateModified", "UpdateState", "UpdateDrawing"}));
    EXPECT_FALSE(Manager().CanUndo());

    // A symmetric guide's dragged point is mirrored about the moved line.
    scene->SetGuideLine2DDrag(2, 0);
    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(1, 0, 0)));
    EXPECT_EQ(second.GetState().points[0], Point(1, 0, 0));
    EXPECT_NEAR(second.GetState().mirrorPoints[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(second.GetState().mirrorPoints[0].y, 0.0f, 1e-6f);

    // Without a symmetry line the point moves and nothing is mirrored.
    axis.SetSymmetryLine(false, nullptr);
    const Point kept = first.GetState().mirrorPoints[0];
    scene->SetGuideLine2DDrag(0, 0);
    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(0.9f, 0.9f, 0)));
    EXPECT_EQ(first.GetState().points[0], Point(0.9f, 0.9f, 0));
    EXPECT_EQ(first.GetState().mirrorPoints[0], kept);
    list.clear();
}

// The mirror image of p about the line through a and b, by complex numbers: a + conj((p - a) /
// (b - a)) * (b - a).
Point Reflected(const Point& p, const Point& a, const Point& b)
{
    const std::complex<double> pa(p.x - a.x, p.y - a.y), ba(b.x - a.x, b.y - a.y);
    const std::complex<double> r = std::complex<double>(a.x, a.y) + std::conj(pa / ba) * ba;
    return Point(static_cast<float>(r.real()), static_cast<float>(r.imag()), a.z);
}

TEST_F(GuideLinesTest, UndoAndRedoOfTheSymmetryLineMirrorEverySymmetricGuideAgain)
{
    GuideLine2D axis(scene.get(), L"Guide 2D", Point(0, -0.5f, 0));
    axis.AppendPoint(Point(0, 0.5f, 0), false);
    axis.SetSymmetryLine(true, nullptr);
    GuideLine2D first(scene.get(), L"Symmetric guide 2D", Point(0.2f, 0.1f, 0));
    first.AppendPoint(Point(0.4f, -0.2f, 0), false);
    first.MakeSymmetric(&axis, nullptr);
    GuideLine2D plain(scene.get(), L"Guide 2D", Point(0.3f, 0.3f, 0));
    plain.AppendPoint(Point(0.1f, 0.3f, 0), false);
    GuideLine2D second(scene.get(), L"Symmetric guide 2D", Point(-0.3f, 0.25f, 0));
    second.AppendPoint(Point(0.35f, 0.45f, 0), false);
    second.MakeSymmetric(&axis, nullptr);
    auto& list = scene->GetGuideLines2D();
    list = {&first, &axis, &plain, &second};
    scene->SetMeasurementsTabActive(true, false);
    Manager().ClearHistory();
    const Math::Matrix view;
    const GuideLine2D::State plainBefore = plain.GetState();

    const auto expectMirrored = [&](const char* when) {
        SCOPED_TRACE(when);
        const Point a = axis.GetState().points[0], b = axis.GetState().points[1];
        for (const GuideLine2D* guide : {&first, &second})
            for (std::size_t i = 0; i < 2; ++i) {
                const Point expected = Reflected(guide->GetState().points[i], a, b);
                EXPECT_NEAR(guide->GetState().mirrorPoints[i].x, expected.x, 1e-5f) << (guide == &first ? "first" : "second") << " point " << i;
                EXPECT_NEAR(guide->GetState().mirrorPoints[i].y, expected.y, 1e-5f) << i;
            }
        EXPECT_EQ(plain.GetState().mirrorPoints, plainBefore.mirrorPoints) << "a plain guide is no mirror";
        EXPECT_FALSE(plain.IsSymmetricGuide());
    };

    // The symmetry line's upper point is grabbed and turned to (0.4, 0.5): one undo step. The drag
    // keeps only the first symmetric guide in step; undo and redo bring every one in step.
    ASSERT_TRUE(scene->PickMeasurementHandle(0.0f, 0.5f, 1.0f, view, true));
    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(0.25f, 0.5f, 0)));
    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(0.4f, 0.5f, 0)));
    scene->MouseDragPickedPointEnd();
    second.GetState().mirrorPoints = {Point(9, 9, 0), Point(8, 8, 0)};

    Manager().Undo();
    EXPECT_EQ(axis.GetState().points[1], Point(0, 0.5f, 0));
    expectMirrored("after undo");
    EXPECT_FALSE(Manager().CanUndo()) << "the re-mirroring is no step of its own";
    second.GetState().mirrorPoints = {Point(9, 9, 0), Point(8, 8, 0)};
    Manager().Redo();
    EXPECT_EQ(axis.GetState().points[1], Point(0.4f, 0.5f, 0));
    expectMirrored("after redo");
    EXPECT_FALSE(Manager().CanRedo());

    // Undo of a plain guide's edit leaves the mirror images alone.
    const auto firstMirror = first.GetState().mirrorPoints;
    first.GetState().mirrorPoints = {Point(9, 9, 0), Point(8, 8, 0)};
    plain.SetColor(Math::Color(1, 0, 0, 1));
    Manager().Undo();
    EXPECT_EQ(first.GetState().mirrorPoints[0], Point(9, 9, 0));
    first.GetState().mirrorPoints = firstMirror;
    list.clear();
}

TEST_F(GuideLinesTest, APressOnA2DGuidePointStartsItsDragAsOneUndoStep)
{
    GuideLine2D axis(scene.get(), L"Guide 2D", Point(0, -0.5f, 0));
    axis.AppendPoint(Point(0, 0.5f, 0), false);
    axis.SetSymmetryLine(true, nullptr);
    GuideLine2D guide(scene.get(), L"Symmetric guide 2D", Point(0.2f, 0.1f, 0));
    guide.AppendPoint(Point(0.4f, -0.2f, 0), false);
    guide.MakeSymmetric(&axis, nullptr);
    auto& list = scene->GetGuideLines2D();
    list = {&axis, &guide};
    scene->SetMeasurementsTabActive(true, false);
    Manager().ClearHistory();
    const Math::Matrix view;

    // The drawing plane is twice as wide as high: the cursor's x is scaled by 2.
    EXPECT_FALSE(scene->PickMeasurementHandle(0.4f, -0.2f, 2.0f, view, true));
    EXPECT_TRUE(scene->PickMeasurementHandle(0.2f, -0.2f, 2.0f, view, false));
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    EXPECT_FALSE(Manager().CanUndo());
    ASSERT_TRUE(scene->PickMeasurementHandle(0.2f, -0.2f, 2.0f, view, true));
    EXPECT_EQ(scene->GetMouseActionCode(), 11);

    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(0.6f, 0.3f, 0)));
    EXPECT_TRUE(scene->ManipulateGuideLine2D(Point(0.7f, 0.4f, 0)));
    EXPECT_EQ(guide.GetState().points[1], Point(0.7f, 0.4f, 0));
    EXPECT_NEAR(guide.GetState().mirrorPoints[1].x, -0.7f, 1e-6f);
    scene->MouseDragPickedPointEnd();
    EXPECT_FALSE(scene->ManipulateGuideLine2D(Point(0.1f, 0.1f, 0)));
    EXPECT_EQ(guide.GetState().points[1], Point(0.7f, 0.4f, 0));

    Manager().Undo();
    EXPECT_EQ(guide.GetState().points[1], Point(0.4f, -0.2f, 0));
    EXPECT_NEAR(guide.GetState().mirrorPoints[1].x, -0.4f, 1e-6f);
    EXPECT_FALSE(Manager().CanUndo());
    list.clear();
}

} // namespace
} // namespace Tovo::Test

}  // namespace GuideLinesTestCases
