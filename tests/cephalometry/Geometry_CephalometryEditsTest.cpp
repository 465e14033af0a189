// The scene's restart of the current picture's cephalometry and the 3D view's edits that it
// passes on to that cephalometry: moving the grabbed soft-tissue point or the current contour,
// freehand drawing and clicking on a mesh, ending an edit; and the comparison analysis when its
// picture is removed.

#include "tests/cephalometry/CephalometryFixture.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::Cephalometry::CephalometryPoint;
using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

using SceneCephalometry = Tovo::Test::CephalometryFixture;

/// What the landmarks of an analysis hold.
struct Landmarks {
    std::vector<Point> positions;
    std::vector<bool> placed;
    int current = -1;
    // EXPECT_EQ needs this operator. Positions are compared with Point's own equality and no
    // tolerance added here, so an undo has to bring back the stored values themselves, and the
    // current index along with them.
    bool operator==(const Landmarks& other) const
    {
        return positions == other.positions && placed == other.placed && current == other.current;
    }
};

// The snapshot copies positions and flags by value, so it stays as it was when the analysis
// changes later. The tests rely on that to compare the states before a restart, after it and after
// undo.
Landmarks Read(const Cephalometry& analysis)
{
    Landmarks out;
    for (int i = 0; i < analysis.GetPointCount(); ++i) {
        out.positions.push_back(analysis.GetPoint(i)->position);
        out.placed.push_back(analysis.GetPoint(i)->placed);
    }
    out.current = analysis.GetCurrentPointIndex();
    return out;
}

TEST_F(SceneCephalometry, RestartingUnplacesEveryLandmarkAndAppliesTheTabFlagsAsOneStep)
{
    Define("FDF");
    // Landmarks 0 and 2 go to (0, 1, 2) and (0, 7, 2) while landmark 1 is left alone, so the undo
    // has a mix of placed and unplaced landmarks to restore. These calls must leave no history
    // step, as one step in all is expected further down.
    for (int i : {0, 2})
        analysis->SetPointPosition(i, Point(0, 3.0f * i + 1, 2), nullptr, false);
    // With three landmarks, index 3 is one past the last. The restart has to bring it back to 0,
    // and the undo has to return it to 3.
    analysis->SetCurrentPointIndex(3);
    const Landmarks before = Read(*analysis);
    HistoryManager* history = HistoryManager::GetInstance();

    scene->ResetCephalometry();
    const Landmarks after = Read(*analysis);
    EXPECT_EQ(after.positions, std::vector<Point>(3, Point()));
    EXPECT_EQ(after.placed, std::vector<bool>(3, false));
    EXPECT_EQ(after.current, 0);
    EXPECT_TRUE(scene->IsCephalometryTabActive());
    // The six views of the cephalometry layout are asked to hide the jaws, into the same step.
    EXPECT_EQ(recorder.Count("SetViewJawsOfView"), 6);
    // The restart clears the analysis in place: the picture keeps the same object, so pointers to
    // it stay valid.
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), analysis);

    // The helper's count is the check that unplacing the landmarks and changing the views share a
    // single step.
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_EQ(Read(*analysis), before);
    history->Redo();
    EXPECT_EQ(Read(*analysis), after);
}

TEST_F(SceneCephalometry, RestartingAPictureWithoutAnalysisAttachesANewOneThatUndoTakesOffAgain)
{
    scene->AddInternalImage(new Tovo::Images::InternalImage(scene.get()), nullptr, false);
    // The fixture's picture has index 0, so the one just added is picture 1, which has no analysis
    // yet.
    scene->UpdateCurrentImage(1, false, false, nullptr);
    HistoryManager* history = HistoryManager::GetInstance();
    // Adding and selecting the picture must not count as steps, or the count of one below would
    // say nothing about the restart.
    history->ClearHistory();

    scene->ResetCephalometry();
    Cephalometry* created = scene->GetCurrentImageCephalometry();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, analysis);
    EXPECT_EQ(created->GetOwner(), scene.get());
    // The new analysis starts without landmark definitions, so there is nothing to unplace in this
    // case.
    EXPECT_EQ(created->GetPointCount(), 0);

    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), nullptr);
    history->Redo();
    // Redo attaches the very same object, not a second one. The undone step therefore has to keep
    // the analysis alive while no picture holds it.
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), created);
    // Undone and then dropped, the step frees the analysis it took off (LSan watches).
    history->Undo();
    history->ClearHistory();
    EXPECT_EQ(scene->GetCurrentImageCephalometry(), nullptr);
}

TEST_F(SceneCephalometry, RestartingWithoutACurrentPictureDoesNothing)
{
    // Index -1 means that no picture is current. The restart then has to give up before it touches
    // the tab flag or the history, and both are checked.
    scene->UpdateCurrentImage(-1, false, false, nullptr);
    scene->ResetCephalometry();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_FALSE(scene->IsCephalometryTabActive());
}

/// The contour view with a thin closed profile mesh in the picture plane, placed by its own
/// matrix 5 along y (its vertices 5 lower), so that the meshes' picks land on the picture.
class SoftTissueEdits : public Tovo::Test::ContourViewFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the scene used below is made there.
        ContourViewFixture::SetUp();
        Matrix placement;
        placement.Translate(0.0f, 5.0f, 0.0f);
        Tovo::Geometry::GeometryObject* profile = scene->AddGeometryObject(0x20002, L"Profile", placement);
        profile->CreateVertices(4);
        profile->CreateFaces(4);
        Tovo::Geometry::Vertex* v = profile->GetVertices();
        // With the placement's 5 added to y, the large triangle has its corners at (0, -40, -40),
        // (0, 60, -40) and (0, -40, 60). A point of the picture plane lies on it when y and z are
        // at least -40 and y + z is at most 20: (0, 10.5, 8.4) sums to 18.9 and is on the mesh,
        // (0, 80, 80) is off it.
        v[0].position = Point(0, -45, -40);
        v[1].position = Point(0, 55, -40);
        v[2].position = Point(0, -45, 60);
        // The fourth vertex sits 0.01 behind the first. That closes the mesh into a solid with a
        // volume, yet keeps its surface within 0.01 of the picture plane.
        v[3].position = Point(-0.01f, -45, -40);
        // Inward normals: the signed volume is negative.
        Tovo::Geometry::Face* f = profile->GetFaces();
        // The edges from vertex 0 to 2 and from 0 to 1 are (0, 0, 100) and (0, 100, 0). Their
        // cross product points along -x, towards vertex 3, and so into the solid. Swapping two
        // indices of a face would turn its normal round.
        f[0] = Tovo::Geometry::Face(0, 2, 1);
        f[1] = Tovo::Geometry::Face(0, 1, 3);
        f[2] = Tovo::Geometry::Face(0, 3, 2);
        f[3] = Tovo::Geometry::Face(1, 2, 3);
        // This has to follow the filling of both arrays, since the derived geometry is computed
        // from the vertices and faces.
        profile->RecalculateGeometry();
        scene->OrderObjects();
        // Clearing comes last, so that a test that finds CanUndo false, or undoes one step, sees
        // its own edits and not the set-up.
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// Every contour's scene points.
    std::vector<std::vector<Point>> AllContours() const
    {
        // There is one inner list per contour, so a comparison of two results also notices an
        // added or removed contour, even an empty one.
        std::vector<std::vector<Point>> out;
        for (int c = 0; c < analysis->GetContourCount(); ++c)
            out.push_back(Points(c));
        return out;
    }

    // Picked points go through the screen and back onto a mesh up to 0.01 thick, hence a tolerance
    // of 0.02. The size check stops the helper before it could index past the shorter list, but a
    // failure here returns from the helper only and the calling test goes on.
    static void ExpectNear(const std::vector<Point>& got, const std::vector<Point>& expected)
    {
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_LT(got[i].Distance(expected[i]), 0.02f) << "point " << i;
    }
};

TEST_F(SoftTissueEdits, NothingHappensWithoutACurrentPictureAnalysis)
{
    const struct {
        const char* name;
        // All six edits are wrapped to return an int. The calls without a result return 0, so one
        // expectation covers them and the two clicks, whose 0 means that nothing was added or
        // erased.
        std::function<int()> edit;
    } edits[] = {
        {"move point", [&] { scene->CephalometryMovePoint(view, Cursor(Point(0, 10, 8)), Cursor(Point(0, 4, 4)), true);
             return 0; }},
        {"move contour", [&] { scene->CephalometryMoveContour(view, Cursor(Point(0, 17, 10)), Cursor(Point(0, 4, 4)), true);
             return 0; }},
        {"draw", [&] { scene->CephalometryDrawAtPoint(view, Cursor(Point(0, 4, 4)), 0.0f, true);
             return 0; }},
        {"end edit", [&] { scene->CephalometryEndEdit(); return 0; }},
        {"click to add", [&] { return scene->CephalometryPickSoftTissue(view, Cursor(Point(0, 4, 4)), false); }},
        {"click to erase", [&] { return scene->CephalometryPickSoftTissue(view, Cursor(Point(0, 10, 8)), true); }},
    };
    const std::vector<std::vector<Point>> before = AllContours();
    // Point 1 of contour 0 is grabbed beforehand, so that moving a point would have something to
    // move if it reached this analysis, and ending an edit would have something to release.
    analysis->SetCurrentSoftTissuePoint(0, 1);
    // No current picture, then a current picture without an analysis.
    scene->AddInternalImage(new Tovo::Images::InternalImage(scene.get()), nullptr, false);
    // The added picture is part of the preparation, and CanUndo has to be false before the first
    // edit.
    HistoryManager::GetInstance()->ClearHistory();
    for (int slot : {-1, 1}) {
        scene->UpdateCurrentImage(slot, false, false, nullptr);
        for (const auto& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " in slot " + std::to_string(slot));
            EXPECT_EQ(edit.edit(), 0);
            EXPECT_EQ(AllContours(), before);
            EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        }
    }
    // The analysis still belongs to picture 0, which is not current in either slot. Its grabbed
    // point is therefore out of reach for the scene's edits.
    EXPECT_EQ(analysis->GetSoftTissuePoint(), 1) << "the edit was not ended either";
}

TEST_F(SoftTissueEdits, DragsOfTheGrabbedPointAndOfTheContourAreOneExactUndoStepEach)
{
    const std::vector<Point> before = Points();
    const struct {
        const char* name;
        Point press;
        // A step takes the last and the present cursor position and whether this is the first move
        // of the drag.
        std::function<void(const Point&, const Point&, bool)> step;
        std::vector<Point> expected;
    } drags[] = {
        {"grabbed point", Point(0, 10, 8),
         [&](const Point& last, const Point& now, bool first) { scene->CephalometryMovePoint(view, last, now, first); },
         {before[0], Point(0, 13, 5), before[2]}},
        {"whole contour", Point(0, 17, 10),
         [&](const Point& last, const Point& now, bool first) { scene->CephalometryMoveContour(view, last, now, first); },
         {before[0] + Vector(Point(0, 3, -3)), before[1] + Vector(Point(0, 3, -3)), before[2] + Vector(Point(0, 3, -3))}},
    };
    HistoryManager* history = HistoryManager::GetInstance();
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        // The press decides what is moved: over a point it grabs that point, on the ring it takes
        // the contour. Without it CephalometryMovePoint would have no grabbed point.
        ASSERT_NE(Press(drag.press, false), 0);
        // Three pointer moves from the press, in all by (0, 3, -3).
        const Point path[] = {drag.press, drag.press + Vector(Point(0, 1, 0)), drag.press + Vector(Point(0, 2, -2)),
                              drag.press + Vector(Point(0, 3, -3))};
        // The moves are (0, 1, 0), (0, 1, -2) and (0, 1, -1), each given from the previous
        // position. Only the first carries the flag that begins the drag, and the later two have
        // to join its undo step.
        for (int i = 1; i < 4; ++i)
            drag.step(Cursor(path[i - 1]), Cursor(path[i]), i == 1);
        ExpectNear(Points(), drag.expected);
        // The moved points are near the expected ones, not equal to them, so the redo is compared
        // with what the drag really left.
        const std::vector<Point> after = Points();

        history->Undo();
        EXPECT_EQ(Points(), before);
        EXPECT_FALSE(history->CanUndo()) << "the drag was one step";
        history->Redo();
        EXPECT_EQ(Points(), after);
        // The redone drag is taken back, so that the next row starts from the original points with
        // nothing left to undo.
        history->Undo();
    }
}

TEST_F(SoftTissueEdits, EndingTheEditReleasesTheGrabbedPointAndTheTurn)
{
    // The answer 8 stands for a grabbed soft-tissue point.
    ASSERT_EQ(Press(Point(0, 10, 8), false), 8);
    // The angles are set by hand to look like a turn in progress, so that the zeros checked after
    // the end of the edit can't be mere leftovers of the initial state.
    analysis->GetContour(0)->startAngle = 10.0f;
    analysis->GetContour(0)->currentAngle = 40.0f;
    scene->CephalometryEndEdit();
    EXPECT_EQ(analysis->GetContour(0)->startAngle, 0.0f);
    EXPECT_EQ(analysis->GetContour(0)->currentAngle, 0.0f);
    const std::vector<Point> before = Points();
    // This is a complete first move, and it still changes nothing and records no step, because the
    // end of the edit let go of the point.
    scene->CephalometryMovePoint(view, Cursor(Point(0, 10, 8)), Cursor(Point(0, 4, 4)), true);
    EXPECT_EQ(Points(), before);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SoftTissueEdits, AFreehandStrokeIsANewContourOfSpacedMeshPointsUndoneInOneStep)
{
    const std::vector<std::vector<Point>> before = AllContours();
    // Pointer positions over the profile, kept when half a scene unit from the last kept one on
    // the screen.
    const Point stroke[] = {Point(0, -10, -10), Point(0, -9.6f, -10), Point(0, -8.8f, -10), Point(0, -8.5f, -9.8f),
                            Point(0, -7, -7)};
    // The spacing is a distance on the screen: half the projected length of one scene unit. Of the
    // stroke, the second position is 0.4 from the first and is dropped, the third is 1.2 away and
    // kept, the fourth is about 0.36 from the third and dropped, and the last is about 3.5 from
    // the third and kept. Positions 0, 2 and 4 remain.
    const float spacing = 0.5f * (Cursor(Point(0, 1, 0)) - Cursor(Point())).Length();
    // Only the first position begins a stroke. Passing true again would start another contour
    // instead of extending this one.
    for (size_t i = 0; i < std::size(stroke); ++i)
        scene->CephalometryDrawAtPoint(view, Cursor(stroke[i]), spacing, i == 0);

    ASSERT_EQ(analysis->GetContourCount(), 2);
    // The new contour becomes the current one, so the rest of the stroke goes to it and not to
    // contour 0.
    EXPECT_EQ(analysis->GetCurrentContourIndex(), 1);
    ExpectNear(Points(1), {stroke[0], stroke[2], stroke[4]});
    EXPECT_EQ(Points(0), before[0]) << "the stroke began a contour of its own";
    const std::vector<std::vector<Point>> after = AllContours();

    HistoryManager* history = HistoryManager::GetInstance();
    // The new contour and its three points go in one undo, although five calls made them.
    EXPECT_EQ(Tovo::Test::UndoAllSteps(), 1);
    EXPECT_EQ(AllContours(), before);
    history->Redo();
    EXPECT_EQ(AllContours(), after);

    // Off the mesh nothing is drawn.
    scene->CephalometryDrawAtPoint(view, Cursor(Point(0, 80, 80)), spacing, true);
    // The call was flagged as the start of a stroke, so this also checks that a miss leaves no
    // empty contour behind.
    EXPECT_EQ(AllContours(), after);
}

TEST_F(SoftTissueEdits, AClickOnTheMeshAddsOrErasesASoftTissuePoint)
{
    const std::vector<Point> before = Points();
    const struct {
        const char* name;
        int pickMode;
        Point over;
        bool erase;
        // The expected answer is 1 for an added point, 8 for an erased one and 0 when nothing
        // changed.
        int answer;
        std::vector<Point> expected;
    } cases[] = {
        {"beside the points, drawing", 34, Point(0, 4, 4), false, 1, {before[0], before[1], before[2], Point(0, 4, 4)}},
        {"near a point, drawing", 34, Point(0, 10.5f, 8.4f), false, 0, before},
        {"near a point, erasing", 34, Point(0, 10.5f, 8.4f), true, 8, {before[0], before[2]}},
        {"beside the points, erasing", 34, Point(0, 4, 4), true, 0, before},
        {"off the mesh", 34, Point(0, 80, 80), false, 0, before},
        {"another tool", 35, Point(0, 4, 4), false, 0, before},
    };
    HistoryManager* history = HistoryManager::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A click is answered in mode 34 only. The last row repeats the successful first click in
        // mode 35 and expects 0.
        scene->GetParameters().pickMode = c.pickMode;
        // (0, 10.5, 8.4) is about 0.64 from point 1 at (0, 10, 8), which counts as on it: drawing
        // there adds no second point, and erasing takes point 1 out. An added point goes to the
        // end of the contour.
        EXPECT_EQ(scene->CephalometryPickSoftTissue(view, Cursor(c.over), c.erase), c.answer);
        ExpectNear(Points(), c.expected);
        // Rows that change nothing keep the number of points and answer 0. They must leave no
        // step, and the undo checks below would have nothing to work on.
        if (c.expected.size() == before.size() && c.answer == 0) {
            EXPECT_FALSE(history->CanUndo());
            continue;
        }
        const std::vector<Point> after = Points();
        history->Undo();
        EXPECT_EQ(Points(), before);
        EXPECT_FALSE(history->CanUndo());
        history->Redo();
        EXPECT_EQ(Points(), after);
        history->Undo();
        // After the undo the step still waits to be redone. Clearing drops it, so the next row
        // starts with an empty history.
        history->ClearHistory();
    }
}

TEST_F(SceneCephalometry, RemovingThePictureOfTheComparisonAnalysisLetsGoOfIt)
{
    auto* other = new Tovo::Images::InternalImage(scene.get());
    scene->AddInternalImage(other, nullptr, false);
    auto* compared = new Cephalometry(scene.get());
    // The picture takes the analysis over, so the two are later freed together and the test must
    // not delete either.
    other->SetCephalometry(compared);
    scene->SetCephalometryToCompare(compared);
    HistoryManager* history = HistoryManager::GetInstance();
    // Choosing the comparison is an undo step of its own. It is cleared so that the undo below
    // takes back the removal and nothing else.
    history->ClearHistory();

    scene->RemovePicture(1, nullptr);
    // GetCurrentCephalometry returns the comparison analysis. The one of the current picture comes
    // from GetCurrentImageCephalometry.
    EXPECT_EQ(scene->GetCurrentCephalometry(), nullptr);
    history->Undo();
    EXPECT_EQ(scene->GetCurrentCephalometry(), compared);
    // Reading the owner touches the object itself, so the removal step must have kept the analysis
    // alive while the picture was out of the scene.
    EXPECT_EQ(compared->GetOwner(), scene.get());
    history->Redo();
    EXPECT_EQ(scene->GetCurrentCephalometry(), nullptr);
    // Dropping the step frees the picture and its analysis; the scene holds neither.
    history->ClearHistory();
    // Both local pointers dangle from here on, so only the scene's own pointer is read.
    EXPECT_EQ(scene->GetCurrentCephalometry(), nullptr);

    // Removing another picture leaves the comparison alone.
    scene->SetCephalometryToCompare(analysis);
    scene->AddInternalImage(new Tovo::Images::InternalImage(scene.get()), nullptr, false);
    // The comparison is now the analysis of picture 0, while picture 1 is removed.
    scene->RemovePicture(1, nullptr);
    EXPECT_EQ(scene->GetCurrentCephalometry(), analysis);
}

} // namespace
