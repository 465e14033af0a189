// Face selection of a scene: brush painting, clear, invert and their undo steps.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Selection.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

namespace SelectionTestCases {

using namespace Tovo;

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;


// A scene with one strip of four faces along x (corners at x = 0, 1, 2, 3, 4).
class SelectionFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The history manager is one instance shared by the whole test program, so steps left by
        // an earlier test would distort the CanUndo checks and the Undo order here.
        History::HistoryManager::GetInstance()->ClearHistory();
        object = scene.AddGeometryObject(0x20001, L"strip");
        ASSERT_TRUE(object);
        ASSERT_TRUE(object->CreateVertices(10));
        // Vertex 2i is (i, 0, 0) and vertex 2i + 1 is (i, 1, 0), so face f is the triangle (f, 0),
        // (f + 1, 0), (f, 1), and faces f and f + 1 share the corner (f + 1, 0).
        for (int i = 0; i < 5; ++i) {
            object->GetVertices()[2 * i].position = Point(static_cast<float>(i), 0, 0);
            object->GetVertices()[2 * i + 1].position = Point(static_cast<float>(i), 1, 0);
        }
        ASSERT_TRUE(object->CreateFaces(4));
        for (int f = 0; f < 4; ++f)
            object->GetFaces()[f] = Face(2 * f, 2 * f + 2, 2 * f + 1);
        selection = scene.GetSelection();
        ASSERT_TRUE(selection);
    }
    // Runs before the fixture's members are destroyed, so the steps go while the scene they act on
    // still exists.
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    bool Selected(int face) const { return (object->GetFaces()[face].flags & Face::SelectedFlag) != 0; }
    // The brush centre lies one unit below the strip's lower edge: corner (i, 0) is sqrt(1 + (i -
    // x)^2) away, never less than 1.
    Math::GeometryObjectPoint At(float x) const { return Math::GeometryObjectPoint(Point(x, -1, 0), 0x20001); }

    Tovo::Geometry::Geometry scene;
    GeometryObject* object = nullptr;
    Tovo::Geometry::Selection* selection = nullptr;
};


TEST_F(SelectionFixture, BrushSelectsFacesWithACornerStrictlyInside)
{
    EXPECT_FALSE(selection->SelectFacesNear(At(0), true)) << "painting is off";
    selection->StartBrush();
    EXPECT_EQ(scene.GetParameters().pickMode, 32);
    selection->SetBrushRadius(1.0f);
    // Corner (2, 0) lies at distance exactly 1 from (2, -1): not inside.
    EXPECT_TRUE(selection->SelectFacesNear(At(2.0f), true));
    EXPECT_FALSE(Selected(1));
    EXPECT_FALSE(Selected(2));
    selection->SetBrushRadius(1.5f);
    // From (2, -1) the corners (1, 0) and (3, 0) are about 1.41 away, inside 1.5, so each of the
    // four faces now has a corner within reach.
    EXPECT_TRUE(selection->SelectFacesNear(At(2.0f), true));
    EXPECT_TRUE(Selected(0) || Selected(1));
    EXPECT_TRUE(Selected(2));
    EXPECT_FALSE(Selected(3) && !Selected(2));
    const size_t listed = selection->GetState().addedFaces.at(object).size();
    EXPECT_TRUE(selection->SelectFacesNear(At(2.0f), true));
    EXPECT_EQ(selection->GetState().addedFaces.at(object).size(), listed) << "painting twice records nothing new";
    Math::GeometryObjectPoint unknown = At(2.0f);
    unknown.objectId = 77;
    EXPECT_FALSE(selection->SelectFacesNear(unknown, true));
}

TEST_F(SelectionFixture, CommitThenUndoRedoUndoFlipsThreeTimes)
{
    auto* manager = History::HistoryManager::GetInstance();
    selection->StartBrush();
    // Reaches (0, 0) at distance 1 but not (1, 0) at 1.41, so only face 0 is painted. Changing the
    // radius is an undo step too, so it has to come before the commit for the first Undo to meet
    // the painting.
    selection->SetBrushRadius(1.2f);
    selection->SelectFacesNear(At(0.0f), true);
    ASSERT_TRUE(Selected(0));
    selection->CommitChanges();
    EXPECT_TRUE(selection->GetState().addedFaces.empty());
    manager->Undo();
    EXPECT_FALSE(Selected(0));
    manager->Redo();
    EXPECT_TRUE(Selected(0));
    manager->Undo();
    EXPECT_FALSE(Selected(0));
}

TEST_F(SelectionFixture, ClearAndInvertAreOneStepEach)
{
    auto* manager = History::HistoryManager::GetInstance();
    // Written straight to the face, which records no step: the two Undo calls below meet Clear
    // first, then Invert.
    object->GetFaces()[1].flags = Face::SelectedFlag | 0x0200;
    selection->Invert();
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(1));
    EXPECT_EQ(object->GetFaces()[1].flags, 0x0200) << "other bits stay";
    selection->Clear(nullptr);
    for (int f = 0; f < 4; ++f)
        EXPECT_FALSE(Selected(f));
    manager->Undo();
    EXPECT_TRUE(Selected(0));
    EXPECT_TRUE(Selected(3));
    manager->Undo();
    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Selected(0));
    // Clear with nothing selected still records an (empty) step.
    manager->ClearHistory();
    // The second Undo selected face 1 again; resetting its flags directly keeps the history empty
    // for the check.
    object->GetFaces()[1].flags = 0;
    selection->Clear(nullptr);
    EXPECT_TRUE(manager->CanUndo());
}

TEST_F(SelectionFixture, RadiusChangesMergeUntilAnotherEdit)
{
    auto* manager = History::HistoryManager::GetInstance();
    selection->SetBrushRadius(2.0f);
    selection->SetBrushRadius(3.0f);
    selection->SetBrushRadius(4.0f);
    manager->Undo();
    // The changes to 2, 3 and 4 form one step, which keeps the radius from before the first of
    // them, the initial 1.5.
    EXPECT_FLOAT_EQ(selection->GetBrushRadius(), 1.5f);
    EXPECT_FALSE(manager->CanUndo());
    manager->Redo();
    // Redo has brought back 4. With the Invert step on top, the change to 5 can't merge into the
    // older radius step, so Undo returns to 4 and not to 1.5.
    selection->Invert();
    selection->SetBrushRadius(5.0f);
    manager->Undo();
    EXPECT_FLOAT_EQ(selection->GetBrushRadius(), 4.0f);
}

TEST_F(SelectionFixture, StopBrushClearsAndSwitchesPickModeOff)
{
    selection->StartBrush();
    // Painted but not committed, so StopBrush has to unselect faces that are still pending.
    selection->SelectFacesNear(At(0.0f), true);
    selection->StopBrush();
    EXPECT_FALSE(selection->IsBrushEnabled());
    EXPECT_EQ(scene.GetParameters().pickMode, 0);
    EXPECT_FALSE(Selected(0));
}

}  // namespace SelectionTestCases
