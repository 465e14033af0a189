// Drags of the current implant's manipulator through the scene: end positions against a numpy
// computation of the same drag, one undo step per drag undone and redone exactly, the gates that
// refuse a drag, and the ends of a drag.
#include "SceneFixture.h"

#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Tovo::Test {
namespace {

using Math::Matrix;
using Math::Point;
using Math::Vector;

// Every test drags one implant created in SetUp. The first flag of a drag call starts the drag,
// later calls continue it, and the matching End call closes it and leaves the undo step that the
// tests count.
class ImplantDrag : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The setting is shared by the whole process and gates these drags, as the "setting off"
        // case shows, so it is forced on here and put back in TearDown.
        ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView = true;
        auto entry = std::make_unique<Implants::ImplantSettings>();
        entry->GetLayer(0)->SetHeights({10.0});
        entry->GetLayer(0)->SetRadii({2.0, 1.5});
        Matrix placement;
        placement.Translate(4.0f, -3.0f, 2.0f);
        placement.RotateZ(25.0f);
        // With the default scene matrix, scene space and world space coincide. The pivot, which is
        // a scene point, can therefore be used directly for the cursor and as the world pivot of
        // the numpy reference.
        scene->GetParameters().sceneMatrix = Matrix();
        ASSERT_TRUE(scene->CreateImplant(entry.get(), placement));
        scene->UseImplantsTab(true);
        scene->GetParameters().manipulatorRotate = true;
        // Borrowed from the scene and fetched again on each SetUp, because
        // RefusedDragsChangeNothing sets the fixture up repeatedly.
        implant = scene->GetImplants().front();
        implant->PlaceManipulator();
        // Creating the implant records an undo step of its own. Without this line UndoSteps would
        // count it along with the drag.
        History::HistoryManager::GetInstance()->ClearHistory();
        view.Scale(0.02, 0.02, 0.02);
        // The middle of the x arrow (from the pivot towards -x, 20 long) on the screen.
        const Point pivot = implant->GetActiveManipulatorPoint();
        // Half of the arrow's 20 is 10, and 0.02 takes world lengths to the screen: a pivot at x
        // 4, y -3 gives the cursor (-0.12, -0.06).
        onXArrow = Point((pivot.x - 10.0f) * 0.02f, pivot.y * 0.02f, 0.0f);
    }
    void TearDown() override
    {
        ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView = keptSetting;
        SceneFixture::TearDown();
    }
    // Drags are compared in world space, so the result does not depend on how the placement is
    // split between the scene matrix and the implant's own matrix.
    Matrix World() const
    {
        Matrix world = scene->GetParameters().sceneMatrix;
        world.Multiply(implant->GetMatrix());
        return world;
    }
    /// The numpy answer for a drag of kind over moves, from world about the axis through pivot.
    Matrix Reference(const char* kind, const Matrix& world, const Point& pivot, const Vector& axis,
                     const QJsonArray& moves)
    {
        // The elements travel in storage order and the answer is read back in the same order, so
        // the script has to keep this layout.
        QJsonArray start;
        for (double v : world.m)
            start.append(v);
        const QJsonArray answers = RunPythonReference(
            SourceDir() + QStringLiteral("/tests/geometry/implant_drag_reference.py"),
            {QJsonObject{{"kind", kind},
                         {"world", start},
                         {"pivot", QJsonArray{pivot.x, pivot.y, pivot.z}},
                         {"axis", QJsonArray{axis.x, axis.y, axis.z}},
                         {"moves", moves}}});
        Matrix expected;
        // If the script gives no single answer, the default matrix is returned and the comparison
        // with the moved implant fails, instead of an element being read that is not there.
        if (answers.size() == 1)
            for (int i = 0; i < 16; ++i)
                expected.m[i] = answers[0].toArray()[i].toDouble();
        return expected;
    }
    // Counts by undoing until nothing is left and then redoing as often, which brings the scene
    // back to where the caller had it. It relies on the history having been cleared before the
    // drag.
    static int UndoSteps()
    {
        History::HistoryManager* history = History::HistoryManager::GetInstance();
        int steps = 0;
        for (; history->CanUndo(); ++steps)
            history->Undo();
        for (int i = 0; i < steps; ++i)
            history->Redo();
        return steps;
    }
    // The expectations are not fatal, so one run reports all differing elements.
    static void ExpectMatrix(const Matrix& actual, const Matrix& expected, const char* what)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual.m[i], expected.m[i], 1e-4) << what << " element " << i;
    }

    // Read when the fixture is constructed, before SetUp changes the setting, so it holds the
    // original value however often SetUp runs.
    const bool keptSetting = ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView;
    Implants::Implant* implant = nullptr;
    Matrix view;
    Point onXArrow;
};

// Projected on the x axis, the moves leave -1.5, -2.0 and 0.5, a sum of -3; their y and z parts
// lie across the arrow.
TEST_F(ImplantDrag, MoveAlongTheArrowEndsWhereTheMovesProjectAndIsOneUndoStep)
{
    const Matrix before = World();
    const Point pivot = implant->GetActiveManipulatorPoint();
    const std::vector<Vector> moves = {Vector(-1.5f, 0.4f, 0.2f), Vector(-2.0f, -1.0f, 3.0f), Vector(0.5f, 2.0f, 0.0f)};
    bool first = true;
    QJsonArray reference;
    for (const Vector& move : moves) {
        ASSERT_TRUE(scene->MoveCurrentImplantAlongAxis(view, onXArrow, move, first));
        first = false;
        reference.append(QJsonArray{move.x, move.y, move.z});
    }
    EXPECT_TRUE(scene->EndCurrentImplantMove());
    EXPECT_EQ(implant->activeHandle, 0);
    const Matrix after = World();
    // The axis is the arrow itself, 20 long towards -x. The reference starts from the matrix taken
    // before the drag, not from anything the scene computed on the way.
    ExpectMatrix(after, Reference("move", before, pivot, Vector(-20.0f, 0.0f, 0.0f), reference), "end");

    // Fatal on failure, because the single Undo below reaches the start only if the drag left
    // exactly one step.
    ASSERT_EQ(UndoSteps(), 1);
    History::HistoryManager::GetInstance()->Undo();
    ExpectMatrix(World(), before, "undone");
    History::HistoryManager::GetInstance()->Redo();
    ExpectMatrix(World(), after, "redone");
}

// The same cursor on the x arrow serves both kinds of drag; the method called decides between
// moving and turning. The angles are -3, -7.5 and 1, together -9.5, and the y parts of the moves
// do not enter them.
TEST_F(ImplantDrag, RotationByTheArrowTurnsAboutItsAxisThroughThePivot)
{
    const Matrix before = World();
    const Point pivot = implant->GetActiveManipulatorPoint();
    // The view movement's x turns about the x axis, against its sign.
    const std::vector<Vector> moves = {Vector(3.0f, 1.0f, 0.0f), Vector(7.5f, -2.0f, 0.0f), Vector(-1.0f, 0.0f, 0.0f)};
    bool first = true;
    QJsonArray angles;
    for (const Vector& move : moves) {
        ASSERT_TRUE(scene->RotateCurrentImplant(view, onXArrow, move, Vector(), first));
        first = false;
        angles.append(-move.x);
    }
    EXPECT_TRUE(scene->EndCurrentImplantRotation());
    const Matrix after = World();
    // The turn is measured about +x although the arrow points to -x. Passing the arrow's direction
    // here would reverse the sense of the expected rotation.
    ExpectMatrix(after, Reference("rotate", before, pivot, Vector(1.0f, 0.0f, 0.0f), angles), "end");

    ASSERT_EQ(UndoSteps(), 1);
    History::HistoryManager::GetInstance()->Undo();
    ExpectMatrix(World(), before, "undone");
    History::HistoryManager::GetInstance()->Redo();
    ExpectMatrix(World(), after, "redone");
}

// This drag leaves two undo steps where the other drags leave one, so both are undone before the
// point is compared with its start.
TEST_F(ImplantDrag, ManipulatorPointDragRecordsTheImplantThenTheParameters)
{
    const Matrix before = World();
    const Point pivot = implant->GetActiveManipulatorPoint();
    ASSERT_TRUE(scene->MoveCurrentImplantManipulatorPoint(view, onXArrow, Vector(-2.0f, 1.0f, 1.0f), true));
    ASSERT_TRUE(scene->MoveCurrentImplantManipulatorPoint(view, onXArrow, Vector(-1.0f, 5.0f, 0.0f), false));
    EXPECT_TRUE(scene->EndCurrentImplantMove());
    // Only the point moves, along x; the implant stays.
    const Point moved = implant->GetActiveManipulatorPoint();
    // The x parts -2 and -1 add up to -3, while the y parts 1 and 5 are dropped.
    EXPECT_NEAR(moved.x, pivot.x - 3.0f, 1e-5f);
    EXPECT_NEAR(moved.y, pivot.y, 1e-5f);
    ExpectMatrix(World(), before, "implant");
    EXPECT_EQ(UndoSteps(), 2);
    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_NEAR(implant->GetActiveManipulatorPoint().x, pivot.x, 1e-5f);
}

TEST_F(ImplantDrag, RefusedDragsChangeNothing)
{
    const Matrix before = World();
    // The lambdas read the members when they are called, so each acts on the implant made by the
    // SetUp of its own pass, not on the one present when the table is built.
    const struct {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"setting off", [] { ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView = false; }},
        {"implants locked", [&] { scene->CreateImplantsLock("secret", "owner"); }},
        {"no implant part shown",
         [&] {
             Geometry::GeometryParameters& p = scene->GetParameters();
             p.showImplants = p.showAbutments = p.showInserts = p.showSleeves = false;
         }},
        {"tabs not shown", [&] { scene->UseImplantsTab(false); }},
        {"hidden implant", [&] { implant->GetParameters()->visible = false; }},
        {"no current implant", [&] { scene->GetParameters().currentImplantIndex = -1; }},
        {"cursor off the handles", [&] { onXArrow = Point(0.9f, 0.9f, 0.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.set();
        EXPECT_FALSE(scene->MoveCurrentImplantAlongAxis(view, onXArrow, Vector(-1, 0, 0), true));
        EXPECT_FALSE(scene->RotateCurrentImplant(view, onXArrow, Vector(1, 0, 0), Vector(), true));
        EXPECT_FALSE(scene->MoveCurrentImplantManipulatorPoint(view, onXArrow, Vector(-1, 0, 0), true));
        // With no drag started, both End calls have to report false and leave the history empty.
        EXPECT_FALSE(scene->EndCurrentImplantMove());
        EXPECT_FALSE(scene->EndCurrentImplantRotation());
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
        ExpectMatrix(World(), before, "unchanged");
        TearDown();
    }
    // The loop ended with a TearDown, and gtest runs another after the body, so the fixture is set
    // up once more.
    SetUp();
    // A later move without a started drag is refused too.
    EXPECT_FALSE(scene->MoveCurrentImplantAlongAxis(view, onXArrow, Vector(-1, 0, 0), false));
}

} // namespace
} // namespace Tovo::Test
