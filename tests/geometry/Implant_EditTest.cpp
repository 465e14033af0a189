// The implant's own edits and their undo (moving, renaming, the leading flags, a new definition,
// the default abutment and guiding sleeve, the pivot drag), its sizes and its picks.
#include "SceneFixture.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Tovo::Test {
namespace {

using Implants::Implant;
using Implants::ImplantSettings;

// A library entry with a 10 mm body of radius 2 tapering to 1.5, its top at z = 0.
std::unique_ptr<ImplantSettings> EditEntry()
{
    auto entry = std::make_unique<ImplantSettings>();
    entry->SetName(L"Entry");
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({2.0, 1.5});
    return entry;
}

Math::Matrix PlacedAt(float x, float y = 0.0f, float z = 0.0f)
{
    Math::Matrix matrix;
    matrix.Translate(x, y, z);
    return matrix;
}

void ExpectNear(const Math::Point& a, const Math::Point& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

class ImplantEditTest : public SceneFixture {
protected:
    // Placements and object matrices coincide in a scene without a turn of its own.
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->GetParameters().sceneMatrix.SetIdentity();
    }

    Implant* AddImplant(const Math::Matrix& placement)
    {
        EXPECT_TRUE(scene->CreateImplant(entry.get(), placement));
        return scene->GetImplants().back();
    }

    History::HistoryManager* history = History::HistoryManager::GetInstance();
    std::unique_ptr<ImplantSettings> entry = EditEntry();
};

TEST_F(ImplantEditTest, SetMatrixCarriesThePivotAndIsOneUndoStep)
{
    Implant* implant = AddImplant(Math::Matrix());
    const Math::Point pivot = implant->GetPivot();
    // The pivot is the middle of the whole stack, on the axis.
    EXPECT_NEAR(pivot.x, 0.0f, 1e-4);
    EXPECT_NEAR(pivot.y, 0.0f, 1e-4);
    Math::Matrix moved = PlacedAt(4.0f, 1.0f, 0.0f);
    moved.RotateX(90.0f);
    implant->SetMatrix(moved, true);
    const Math::Point carried(4.0f, 1.0f - pivot.z, 0.0f);
    ExpectNear(implant->GetPivot(), carried);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(implant->GetImplantParameters().objectMatrix.m[i], moved.m[i]);

    history->Undo();
    ExpectNear(implant->GetPivot(), pivot);
    EXPECT_DOUBLE_EQ(implant->GetImplantParameters().objectMatrix.m[12], 0.0);
    history->Redo();
    ExpectNear(implant->GetPivot(), carried);

    // Without record the move leaves no undo step behind.
    history->ClearHistory();
    implant->SetMatrix(Math::Matrix(), false);
    EXPECT_FALSE(history->CanUndo());
    ExpectNear(implant->GetPivot(), pivot);
}

TEST_F(ImplantEditTest, SetMatrixChecksTheSafetyZonesAgain)
{
    Implant* a = AddImplant(Math::Matrix());
    Implant* b = AddImplant(PlacedAt(30.0f));
    EXPECT_FALSE(a->HasSafetyZoneConflict());
    b->SetMatrix(PlacedAt(3.0f), true); // bodies of radius 2, 3 apart
    EXPECT_TRUE(a->HasSafetyZoneConflict());
    EXPECT_TRUE(b->HasSafetyZoneConflict());
    b->SetMatrix(PlacedAt(30.0f), true);
    EXPECT_FALSE(a->HasSafetyZoneConflict());
    EXPECT_FALSE(b->HasSafetyZoneConflict());
}

TEST_F(ImplantEditTest, LeadingImplantOfThreeIsOneUndoStep)
{
    for (float x : {0.0f, 20.0f, 40.0f})
        AddImplant(PlacedAt(x));
    std::vector<Implant*>& implants = scene->GetImplants();
    implants[0]->SetLeadingImplant(true, nullptr);
    implants[2]->SetLeadingAbutment(true, nullptr);
    history->ClearHistory();

    // The tab's way: every implant into one set, true for the current one only.
    scene->GetParameters().currentImplantIndex = 1;
    {
        History::CommandsSet commands(true);
        for (size_t i = 0; i < implants.size(); ++i)
            implants[i]->SetLeadingImplant(static_cast<int>(i) == 1, &commands);
    }
    EXPECT_FALSE(implants[0]->IsLeading());
    EXPECT_TRUE(implants[1]->IsLeading());
    history->Undo();
    EXPECT_TRUE(implants[0]->IsLeading());
    EXPECT_FALSE(implants[1]->IsLeading());
    EXPECT_FALSE(implants[2]->IsLeading());
    EXPECT_TRUE(implants[2]->IsLeadingAbutment());
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(ImplantEditTest, RenameIsItsOwnUndoStepAndNotifies)
{
    Implant* implant = AddImplant(Math::Matrix());
    recorder.calls.clear();
    implant->SetName(L"Lower left", nullptr);
    EXPECT_EQ(implant->GetName(), L"Lower left");
    EXPECT_EQ(recorder.Count("StateModified"), 1);
    EXPECT_EQ(recorder.Count("UpdateState"), 1);
    history->Undo();
    EXPECT_EQ(implant->GetName(), L"Entry");
}

TEST_F(ImplantEditTest, NewDefinitionRebuildsAndUndoBringsTheOldOneBack)
{
    Implant* implant = AddImplant(Math::Matrix());
    ImplantSettings* before = implant->GetDefinition();
    ImplantSettings longer;
    longer.CopyFrom(*entry);
    longer.GetLayer(0)->SetHeights({14.0});
    implant->SetParameters(longer, nullptr);
    EXPECT_NE(implant->GetDefinition(), before);
    EXPECT_DOUBLE_EQ(implant->GetImplantHeight(false), 14.0);
    EXPECT_NEAR(implant->GetBoundingBox().min.z, -14.0f, 1e-4);
    // The library's object is copied, never kept.
    EXPECT_NE(implant->GetDefinition(), &longer);
    history->Undo();
    EXPECT_EQ(implant->GetDefinition(), before);
    EXPECT_DOUBLE_EQ(implant->GetImplantHeight(false), 10.0);
    EXPECT_NEAR(implant->GetBoundingBox().min.z, -10.0f, 1e-4) << "the box follows the definition back";
}

TEST_F(ImplantEditTest, DefaultAbutmentAndGuidingOnlyWhereThereIsNone)
{
    Implant* implant = AddImplant(Math::Matrix());
    history->ClearHistory();
    const float bodyTop = implant->GetAllLayersBox().max.z;
    implant->CreateDefaultAbutment();
    const Implants::ImplantLayer* abutment = implant->GetDefinition()->GetLayer(1);
    EXPECT_EQ(abutment->GetHeights(), (std::vector<double>{30.0, 0.1}));
    EXPECT_EQ(abutment->GetRadii(), (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_DOUBLE_EQ(abutment->GetOffset(), -30.1);
    EXPECT_GT(abutment->GetFaceCount(), 0);
    EXPECT_NEAR(implant->GetAllLayersBox().max.z, 30.1f, 1e-4);
    // Undo takes the abutment away, its mesh and its room in the box included; redo brings it
    // back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        const Implants::ImplantLayer* none = implant->GetDefinition()->GetLayer(1);
        EXPECT_TRUE(none->GetHeights().empty());
        EXPECT_EQ(none->GetFaceCount(), 0);
        EXPECT_NEAR(implant->GetAllLayersBox().max.z, bodyTop, 1e-4);
        ASSERT_TRUE(history->CanRedo());
        history->Redo();
        const Implants::ImplantLayer* again = implant->GetDefinition()->GetLayer(1);
        EXPECT_EQ(again->GetHeights(), (std::vector<double>{30.0, 0.1}));
        EXPECT_DOUBLE_EQ(again->GetOffset(), -30.1);
        EXPECT_GT(again->GetFaceCount(), 0);
        EXPECT_NEAR(implant->GetAllLayersBox().max.z, 30.1f, 1e-4);
    }

    implant->CreateDefaultGuiding();
    const auto* guide = dynamic_cast<const Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(9));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetHeights(), (std::vector<double>{6.0}));
    EXPECT_EQ(guide->GetRadii(), (std::vector<double>{1.1, 1.1}));
    EXPECT_TRUE(guide->IsDual());
    EXPECT_TRUE(guide->IsHollow());
    EXPECT_DOUBLE_EQ(guide->GetWallRadius(), 1.3);
    EXPECT_EQ(guide->GetCylinderDistance(), 14.5f);
    EXPECT_EQ(guide->GetVersionName(), "1.0");
    EXPECT_DOUBLE_EQ(guide->GetOffset(), -12.0);
    // Undo takes the sleeve away again, with the meshes of the other layers as they were; redo
    // brings it back.
    const int bodyFaces = implant->GetDefinition()->GetLayer(0)->GetFaceCount();
    history->Undo();
    EXPECT_TRUE(implant->GetDefinition()->GetLayer(9)->GetHeights().empty());
    EXPECT_EQ(implant->GetDefinition()->GetLayer(0)->GetFaceCount(), bodyFaces);
    EXPECT_EQ(implant->GetDefinition()->GetLayer(1)->GetHeights(), (std::vector<double>{30.0, 0.1}));
    history->Redo();
    EXPECT_EQ(implant->GetDefinition()->GetLayer(9)->GetHeights(), (std::vector<double>{6.0}));
    EXPECT_GT(implant->GetDefinition()->GetLayer(9)->GetFaceCount(), 0);

    // A second call changes nothing and records nothing.
    history->ClearHistory();
    implant->CreateDefaultAbutment();
    implant->CreateDefaultGuiding();
    EXPECT_FALSE(history->CanUndo());
    EXPECT_DOUBLE_EQ(implant->GetDefinition()->GetLayer(1)->GetOffset(), -30.1);
}

TEST_F(ImplantEditTest, SwitchingAbutmentsAndGuidingsOnLeavesEveryPivotWhereItWas)
{
    Implant* first = AddImplant(Math::Matrix());
    Implant* second = AddImplant(PlacedAt(15.0f, 0.0f, 0.0f));
    // Pivots the user has put elsewhere than the middle of the stack.
    first->GetImplantParameters().manipulatorPoints[0] = Math::Point(1.0f, 2.0f, -3.0f);
    second->GetImplantParameters().manipulatorPoints[0] = Math::Point(15.0f, -1.0f, -8.0f);
    history->ClearHistory();

    scene->SetShowImplantAbutments(true);
    scene->SetShowImplantLayer9(true);
    for (Implant* implant : {first, second}) {
        EXPECT_NEAR(implant->GetAllLayersBox().max.z, 30.1f, 1e-4) << "the abutment is in the box";
        EXPECT_FALSE(implant->GetDefinition()->GetLayer(9)->GetHeights().empty());
    }
    ExpectNear(first->GetPivot(), Math::Point(1.0f, 2.0f, -3.0f));
    ExpectNear(second->GetPivot(), Math::Point(15.0f, -1.0f, -8.0f));
    history->Undo();
    history->Undo();
    EXPECT_TRUE(first->GetDefinition()->GetLayer(1)->GetHeights().empty());
    ExpectNear(first->GetPivot(), Math::Point(1.0f, 2.0f, -3.0f));
    ExpectNear(second->GetPivot(), Math::Point(15.0f, -1.0f, -8.0f));
}

TEST_F(ImplantEditTest, HeightsFollowTheShowFlags)
{
    Implant* implant = AddImplant(Math::Matrix());
    ImplantSettings withInsert;
    withInsert.CopyFrom(*entry);
    withInsert.GetLayer(2)->SetHeights({3.0});
    withInsert.GetLayer(2)->SetRadii({1.0, 1.0});
    implant->SetParameters(withInsert, nullptr);
    Geometry::GeometryParameters& shown = scene->GetParameters();
    const struct {
        bool implants, inserts, sleeves;
        double body, insertOrSleeve;
    } cases[] = {
        {true, false, false, 10.0, 0.0},
        {false, false, false, 0.0, 0.0},
        // The insert's height whenever layer 8 is there, even when only sleeves are shown.
        {true, false, true, 10.0, 3.0},
        {true, true, false, 10.0, 3.0},
    };
    for (const auto& c : cases) {
        shown.showImplants = c.implants;
        shown.showInserts = c.inserts;
        shown.showSleeves = c.sleeves;
        EXPECT_DOUBLE_EQ(implant->GetImplantHeight(true), c.body);
        EXPECT_DOUBLE_EQ(implant->GetImplantHeight(false), 10.0);
        EXPECT_DOUBLE_EQ(implant->GetInsertOrSleeveHeight(), c.insertOrSleeve);
    }
    EXPECT_DOUBLE_EQ(implant->GetFirstRadius(), 2.0);
    EXPECT_DOUBLE_EQ(implant->GetLastRadius(), 1.5);
}

TEST_F(ImplantEditTest, PivotDragFollowsThePickedArrowOnly)
{
    Implant* implant = AddImplant(Math::Matrix());
    implant->PlaceManipulator();
    const Math::Point pivot = implant->GetPivot();
    Math::Matrix view;
    view.Scale(0.02, 0.02, 0.02);
    // Halfway along the x arrow, which points to −x from the pivot.
    const Math::Point onXArrow((pivot.x - 10.0f) * 0.02f, pivot.y * 0.02f, 0.0f);

    // No handle while the scene offers no manipulator: the pivot stays.
    history->ClearHistory();
    implant->MoveManipulatorPoint(view, onXArrow, Math::Vector(1.0f, 2.0f, 3.0f), true);
    ExpectNear(implant->GetPivot(), pivot);

    scene->GetParameters().manipulatorMovePivot = true;
    implant->MoveManipulatorPoint(view, onXArrow, Math::Vector(1.0f, 2.0f, 3.0f), true);
    ExpectNear(implant->GetPivot(), Math::Point(pivot.x + 1.0f, pivot.y, pivot.z));
    implant->MoveManipulatorPoint(view, onXArrow, Math::Vector(0.5f, 2.0f, 3.0f), false);
    ExpectNear(implant->GetPivot(), Math::Point(pivot.x + 1.5f, pivot.y, pivot.z));
    // The implant itself did not move; undo puts the pivot back.
    EXPECT_DOUBLE_EQ(implant->GetImplantParameters().objectMatrix.m[12], 0.0);
    history->Undo();
    ExpectNear(implant->GetPivot(), pivot);

    implant->GetImplantParameters().visible = false;
    EXPECT_EQ(implant->HitTestManipulator(view, onXArrow, false), 0);
}

TEST_F(ImplantEditTest, PicksOfTheAxisTheLabelAndTheLayers)
{
    // Seen from the side: the view turns the implant's z into screen y (the apex up at
    // y = 0.5) and maps 20 mm to one unit; screen depth is the scene's y.
    Implant* implant = AddImplant(PlacedAt(5.0f));
    Math::Matrix view;
    view.Scale(0.05, 0.05, 0.05);
    view.RotateX(90.0f);
    const float cx = 5.0f * 0.05f;

    float depth = std::numeric_limits<float>::max();
    EXPECT_TRUE(implant->PickAxis(cx + 0.005f, 0.25f, depth, view));
    EXPECT_NEAR(depth, 0.0f, 1e-4);
    depth = 7.0f;
    EXPECT_FALSE(implant->PickAxis(cx + 0.02f, 0.25f, depth, view));
    EXPECT_EQ(depth, 7.0f);

    // The label sits at (min x, max y, max z) of the body box, shifted by −0.005 on screen.
    const Math::Point anchor((5.0f - 2.0f) * 0.05f - 0.005f, -0.005f, 0.0f);
    EXPECT_TRUE(implant->PickToothNumber(anchor.x + 0.01f, anchor.y, depth, view));
    EXPECT_EQ(depth, std::numeric_limits<float>::lowest());
    depth = 7.0f;
    EXPECT_FALSE(implant->PickToothNumber(anchor.x + 0.03f, anchor.y, depth, view));
    EXPECT_EQ(depth, 7.0f);

    // The body's near side (negative y), 0.2 mm beside the axis, half way down.
    Implants::ImplantHit hit;
    depth = std::numeric_limits<float>::max();
    const auto any = [](const Math::Point&) { return true; };
    ASSERT_TRUE(implant->Pick(cx + 0.01f, 0.25f, depth, view, hit, any));
    EXPECT_EQ(hit.implantIndex, 0);
    EXPECT_GE(hit.faceIndex, 0);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-3);
    EXPECT_NEAR(hit.point.z, -5.0f, 1e-3);
    EXPECT_NEAR(hit.point.y, -1.74f, 0.02f);
    // A refusing filter, hidden implants or an invisible implant give nothing.
    depth = std::numeric_limits<float>::max();
    EXPECT_FALSE(implant->Pick(cx + 0.01f, 0.25f, depth, view, hit, [](const Math::Point&) { return false; }));
    scene->GetParameters().showImplants = false;
    EXPECT_FALSE(implant->Pick(cx + 0.01f, 0.25f, depth, view, hit, any));
    scene->GetParameters().showImplants = true;
    implant->GetImplantParameters().visible = false;
    EXPECT_FALSE(implant->Pick(cx + 0.01f, 0.25f, depth, view, hit, any));
}

} // namespace
} // namespace Tovo::Test

namespace Tovo::Test {
namespace {

// A duplicate carries the whole state, the boxes and the body profile, shares the definition
// (a change made through one shows in the other), and moves on its own.
TEST_F(ImplantEditTest, DuplicateSharesTheDefinitionAndCopiesTheState)
{
    Implant* original = AddImplant(PlacedAt(3.0f, -2.0f, 7.0f));
    original->SetLeading(true);
    original->GetImplantParameters().mandibular = 1;
    original->GetImplantParameters().toothNumber = 36;
    original->SetName(L"Lower left", nullptr);

    Implant duplicate(*original);
    EXPECT_EQ(duplicate.GetDefinition(), original->GetDefinition());
    EXPECT_EQ(duplicate.GetName(), L"Lower left");
    EXPECT_TRUE(duplicate.IsLeading());
    EXPECT_EQ(duplicate.GetImplantParameters().mandibular, 1);
    EXPECT_EQ(duplicate.GetImplantParameters().toothNumber, 36);
    ExpectNear(duplicate.GetMatrix().GetTranslation(), Math::Point(3.0f, -2.0f, 7.0f));
    ExpectNear(duplicate.GetBoundingBox().min, original->GetBoundingBox().min);
    ExpectNear(duplicate.GetAllLayersBox().max, original->GetAllLayersBox().max);
    EXPECT_EQ(duplicate.GetBodyRadii(), original->GetBodyRadii());
    EXPECT_EQ(duplicate.GetImplantHeight(), original->GetImplantHeight());

    Implant moved(*original);
    moved.Translate(Math::Vector(5.0f, 0.0f, 0.0f), false, nullptr);
    ExpectNear(moved.GetMatrix().GetTranslation(), Math::Point(8.0f, -2.0f, 7.0f));
    ExpectNear(original->GetMatrix().GetTranslation(), Math::Point(3.0f, -2.0f, 7.0f));
}

} // namespace
} // namespace Tovo::Test
