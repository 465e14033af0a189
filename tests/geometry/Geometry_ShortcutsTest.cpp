// The 3D view's keys: Tab steps through the bracket teeth, the tooth measurements the current
// analysis reads or the tooth list of the segmentation (wrapping, one undo step each) and the
// arrows turn the selected bracket (its refine angles while it is refined, else its angulation)
// by one degree, one undo step each, each only in its context. Shift and Control held choose
// what the manipulator offers.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/utils/KeyboardState.h"

#include "tests/geometry/SceneFixture.h"

#include <Qt>

#include <gtest/gtest.h>

#include <set>

namespace Tovo::Test {
namespace {

using History::HistoryManager;

// The field value of no tooth.
constexpr int WithoutTooth = 99999;

class SceneShortcuts : public SceneFixture {
protected:
    // A contour of count points for tooth.
    void AddContourOf(int tooth, int count)
    {
        auto* contour = new Contours::ToothContour(scene.get());
        contour->GetPoints().resize(static_cast<std::size_t>(count));
        scene->GetToothContours()[tooth] = contour;
    }

    Geometry::GeometryParameters& Parameters() { return scene->GetParameters(); }
};

TEST_F(SceneShortcuts, TabStepsThroughTheToothListOfTheSegmentationStage)
{
    // Upper teeth 7 .. 0, then 8 .. 15; in stage 3 only teeth with a contour: 2, 1 and 9.
    for (int tooth : {1, 2, 9})
        AddContourOf(tooth, 5);
    struct Case {
        const char* what;
        int view;
        int contourEditTooth;
        int currentTooth;
        int wantContourEditTooth;
        int wantCurrentTooth;
    } cases[] = {
        {"contour tooth steps on with the current tooth", 1, 0, 7, 8, 8},
        {"last contour tooth wraps to the first", 1, 15, 15, 7, 7},
        {"unlisted contour tooth starts at the first", 1, WithoutTooth, 3, 7, WithoutTooth},
        {"current tooth of the cut teeth steps on", 5, WithoutTooth, 2, WithoutTooth, 1},
        {"last cut tooth wraps to the first", 5, WithoutTooth, 9, WithoutTooth, 2},
        {"unlisted current tooth stays", 5, WithoutTooth, 5, WithoutTooth, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->SetCurrentContourView(c.view, nullptr);
        Parameters().contourEditTooth = c.contourEditTooth;
        Parameters().currentToothIndex = c.currentTooth;
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
        scene->SelectNextTooth();
        EXPECT_EQ(Parameters().contourEditTooth, c.wantContourEditTooth);
        EXPECT_EQ(Parameters().currentToothIndex, c.wantCurrentTooth);
        EXPECT_EQ(recorder.Count("UpdateState"), 1);
        EXPECT_EQ(recorder.Count("UpdateGeometry"), 1);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Parameters().contourEditTooth, c.contourEditTooth);
        EXPECT_EQ(Parameters().currentToothIndex, c.currentTooth);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }

    // Outside the segmentation context Tab does nothing.
    scene->SetCurrentContourView(1, nullptr);
    scene->SetKindOfTools(0);
    HistoryManager::GetInstance()->ClearHistory();
    const int before = Parameters().contourEditTooth;
    scene->SelectNextTooth();
    EXPECT_EQ(Parameters().contourEditTooth, before);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneShortcuts, UpTurnsOnlyARefinedBracketOfTheBracketContext)
{
    auto* tooth = new Brackets::BracketTooth(scene.get(), 3);
    scene->GetBracketTeeth()[3] = tooth;
    Parameters().selectedBracketTooth = 3;
    scene->SetKindOfTools(1);
    scene->IncreaseBracketRefineAngle();
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 0.0f);

    tooth->SetRefineOn(true);
    recorder.calls.clear();
    scene->IncreaseBracketRefineAngle();
    scene->IncreaseBracketRefineAngle();
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 2.0f);
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 2);
    // Past 180 degrees the angle comes round from -180.
    tooth->SetRefineAngleUpDown(179.5f, false);
    scene->IncreaseBracketRefineAngle();
    EXPECT_FLOAT_EQ(tooth->GetRefineAngleUpDown(), -179.5f);

    // In another context, or with no bracket tooth selected, nothing turns.
    tooth->SetRefineAngleUpDown(10.0f, false);
    scene->SetKindOfTools(3);
    scene->IncreaseBracketRefineAngle();
    scene->SetKindOfTools(1);
    Parameters().selectedBracketTooth = WithoutTooth;
    scene->IncreaseBracketRefineAngle();
    EXPECT_EQ(tooth->GetRefineAngleUpDown(), 10.0f);
}

TEST_F(SceneShortcuts, ArrowsTurnTheSelectedBracketOneUndoStepEach)
{
    auto* tooth = new Brackets::BracketTooth(scene.get(), 5);
    scene->GetBracketTeeth()[5] = tooth;
    Parameters().selectedBracketTooth = 5;
    scene->SetKindOfTools(1);
    using Key = void (Geometry::Geometry::*)();
    const struct {
        const char* key;
        Key press;
        bool refine;
        bool onWires;
        float upDown, leftRight, angulation;
    } cases[] = {
        {"Up refining", &Geometry::Geometry::IncreaseBracketRefineAngle, true, false, 1, 0, 0},
        {"Down refining", &Geometry::Geometry::DecreaseToothRefineAngle, true, false, -1, 0, 0},
        {"Left refining", &Geometry::Geometry::StepCurrentBracketAngle, true, false, 0, -1, 0},
        {"Right refining", &Geometry::Geometry::RotateTargetBracket, true, false, 0, 1, 0},
        {"Left", &Geometry::Geometry::StepCurrentBracketAngle, false, false, 0, 0, -1},
        {"Right", &Geometry::Geometry::RotateTargetBracket, false, false, 0, 0, 1},
        {"Left on the wires", &Geometry::Geometry::StepCurrentBracketAngle, false, true, 0, 0, 1},
        {"Right on the wires", &Geometry::Geometry::RotateTargetBracket, false, true, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        HistoryManager::GetInstance()->ClearHistory();
        tooth->SetRefineOn(c.refine);
        Parameters().teethOnWiresShown = c.onWires;
        tooth->SetRefineAngleUpDown(20.0f, false);
        tooth->SetRefineAngleLeftRight(-30.0f, false);
        tooth->SetAngulation(5.0f, false);
        (scene.get()->*c.press)();
        (scene.get()->*c.press)();
        EXPECT_FLOAT_EQ(tooth->GetRefineAngleUpDown(), 20.0f + 2 * c.upDown);
        EXPECT_FLOAT_EQ(tooth->GetRefineAngleLeftRight(), -30.0f + 2 * c.leftRight);
        EXPECT_FLOAT_EQ(tooth->GetAngulation(), 5.0f + 2 * c.angulation);
        // Each press is its own step; undoing both restores the bracket exactly.
        EXPECT_EQ(UndoAllSteps(), 2);
        EXPECT_EQ(tooth->GetRefineAngleUpDown(), 20.0f);
        EXPECT_EQ(tooth->GetRefineAngleLeftRight(), -30.0f);
        EXPECT_EQ(tooth->GetAngulation(), 5.0f);
        RedoAllSteps();
        EXPECT_FLOAT_EQ(tooth->GetAngulation(), 5.0f + 2 * c.angulation);
        EXPECT_FLOAT_EQ(tooth->GetRefineAngleLeftRight(), -30.0f + 2 * c.leftRight);
    }
    // Outside the brackets context, or refine keys without refine mode, nothing turns or records.
    HistoryManager::GetInstance()->ClearHistory();
    tooth->SetRefineOn(false);
    scene->DecreaseToothRefineAngle();
    scene->SetKindOfTools(3);
    scene->StepCurrentBracketAngle();
    scene->RotateTargetBracket();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneShortcuts, TabStepsThroughTheBracketTeethWithMeasurementPoints)
{
    // In list order (upper 7 .. 0, 8 .. 15, then lower 23 .. 16, 24 .. 31): 3, 10, 20; tooth 12
    // lacks a point and is passed over.
    for (int index : {3, 10, 12, 20}) {
        auto* tooth = new Brackets::BracketTooth(scene.get(), index);
        for (int i = 0; i < 4; ++i)
            tooth->SetMeasurementPoint(i, Math::GeometryObjectPoint(), index != 12 || i != 2);
        scene->GetBracketTeeth()[index] = tooth;
    }
    scene->SetKindOfTools(1);
    struct Case {
        int current, want;
    } cases[] = {{3, 10}, {10, 20}, {20, 3}, {12, 12}, {WithoutTooth, WithoutTooth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        Parameters().selectedBracketTooth = c.current;
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
        scene->SelectNextTooth();
        EXPECT_EQ(Parameters().selectedBracketTooth, c.want);
        if (c.want == c.current) {
            EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
            EXPECT_TRUE(recorder.calls.empty());
            continue;
        }
        // The view turns to the new tooth's jaw alone.
        EXPECT_EQ(recorder.Count("SetViewCameraFit"), 1);
        EXPECT_EQ(recorder.Count("SetViewJaws"), 1);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Parameters().selectedBracketTooth, c.current);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }
}

// An analysis that reads the tooth measurements of the given kinds.
class KindsAnalyse : public Measurements::Analyse {
public:
    KindsAnalyse(Geometry::Geometry* owner, std::set<int> kinds) : Analyse(owner), m_Kinds(std::move(kinds)) {}
    std::wstring GetName() const override { return L"kinds"; }
    bool UsesMeasurement(int kind) const override { return m_Kinds.count(kind) != 0; }
    int GetStartMeasurement() const override { return 0; }

private:
    std::set<int> m_Kinds;
};

TEST_F(SceneShortcuts, TabStepsToTheNextToothMeasurementTheAnalysisReads)
{
    // The measurement order begins 75, 7 .. 0, 8 .. 15, 23 .. 16: after 3 comes 20, after 20
    // (wrapping past the end) 3 again.
    KindsAnalyse reads(scene.get(), {3, 20});
    KindsAnalyse readsNothing(scene.get(), {});
    scene->SetKindOfTools(2);
    struct Case {
        const char* what;
        const Measurements::Analyse* analysis;
        int current, want;
    } cases[] = {
        {"on to the next kind read", &reads, 3, 20},
        {"wrapping to the first kind read", &reads, 20, 3},
        {"from a kind not read", &reads, 75, 3},
        {"a kind outside the order stays", &reads, 125, 125},
        {"no kind read: two rounds, then nothing", &readsNothing, 3, 3},
        {"no analysis: nothing", nullptr, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters().currentAnalysis = const_cast<Measurements::Analyse*>(c.analysis);
        Parameters().toothMeasurementKind = c.current;
        Parameters().pickMode = 0;
        HistoryManager::GetInstance()->ClearHistory();
        scene->SelectNextTooth();
        EXPECT_EQ(Parameters().toothMeasurementKind, c.want);
        if (c.want == c.current) {
            EXPECT_EQ(Parameters().pickMode, 0);
            EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
            continue;
        }
        EXPECT_EQ(Parameters().pickMode, 16);
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Parameters().toothMeasurementKind, c.current);
        EXPECT_EQ(Parameters().pickMode, 0);
    }
    Parameters().currentAnalysis = nullptr;
}

// Shift and Control as the view last saw them choose the manipulator: its rings while neither is
// held, the pivot while both are, only the transform (no handle to hit) while one of them is;
// Alt plays no part. The scene redraws when the choice changes, and records no undo step.
TEST_F(SceneShortcuts, ShiftAndControlChooseWhatTheManipulatorOffers)
{
    Utils::KeyboardState& keys = Utils::KeyboardState::GetInstance();
    const struct Case {
        const char* what;
        bool shift, control, alt;
        bool rings, pivot, redrawn;
    } cases[] = {
        {"no key: the rings", false, false, false, true, false, true},
        {"no key again: no redraw", false, false, false, true, false, false},
        {"Alt alone: still the rings", false, false, true, true, false, false},
        {"Shift: the transform only", true, false, false, false, false, true},
        {"Shift and Control: the pivot", true, true, false, false, true, true},
        {"Control: the transform only", false, true, false, false, false, true},
        {"Shift instead of Control: no redraw", true, false, false, false, false, false},
        {"let go: the rings", false, false, false, true, false, true},
    };
    Parameters().manipulatorRotate = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys.SetPressed(Qt::Key_Shift, c.shift);
        keys.SetPressed(Qt::Key_Control, c.control);
        keys.SetPressed(Qt::Key_Alt, c.alt);
        recorder.calls.clear();
        scene->UpdateModifierFlags();
        EXPECT_EQ(Parameters().manipulatorRotate, c.rings);
        EXPECT_EQ(Parameters().manipulatorMovePivot, c.pivot);
        EXPECT_EQ(scene->IsManipulatorShown(), c.rings || c.pivot);
        EXPECT_EQ(recorder.Count("UpdateDrawing"), c.redrawn ? 1 : 0);
        EXPECT_EQ(recorder.calls.size(), c.redrawn ? 1u : 0u) << "more than a redraw";
    }
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
