// The Surgery tab as a user drives it: picking starts and cancels as one undo step each, the
// cut buttons follow the number of picked points, a cut by two points splits the object in one
// undo step, and the movement report lists the moved segments only. The wafer guide dialog lists
// every group and ungrouped object once per list and stores its checks as one undo step.
#include "tests/components/SampleStudyFixture.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/SurgicalGuideDialog.h"
#include "tovo/components/TextEdit.h"
#include "tovo/components/tabwidgets/SurgeryTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Tovo::Components::SurgeryTabWidget;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::UndoSteps;

// Fixture with a study, one cube in its scene and the tab on screen. The study is handed to the
// tab anew after each change, so a test that writes to the scene directly has to call Refresh
// before it looks at the tab.
class SurgeryTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history is shared by the whole process, so steps left by an earlier test are dropped
        // first.
        HistoryManager::GetInstance()->ClearHistory();
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        // The cut line is in world coordinates: let them be the cube's own.
        scene->GetParameters().sceneMatrix = Matrix();
        cube = scene->AddGeometryObject(0, L"Maxilla");
        // One corner and three edge vectors make a cube from -5 to 5 on each axis. Its volume of
        // 1000 is what the cutting test halves.
        ASSERT_TRUE(cube->CreateBox(Point(-5, -5, -5), {10, 0, 0}, {0, 10, 0}, {0, 0, 10}));
        // The sign of the volume tells which way the faces are wound. In the scene's orientation
        // it is negative, which is why the cutting test negates the volume of the pieces.
        if (!Tovo::Geometry::HasSceneOrientation(cube->GetSignedVolume()))
            cube->ReverseFaces();
        scene->OrderObjects();
        // Any steps recorded while the scene was built are dropped, so UndoSteps counts just what
        // the test does.
        HistoryManager::GetInstance()->ClearHistory();

        tab = std::make_unique<SurgeryTabWidget>(QStringLiteral("Surgery"), nullptr, Qt::WindowFlags());
        tab->resize(240, 360);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        Refresh();
    }
    void TearDown() override
    {
        // The tab goes first, while the study and scene it was given still exist.
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// What the main window does when the study reports a change of state.
    void Refresh() { tab->SetStudy(&study); }

    void Click(QPushButton* button)
    {
        // A click on a disabled button would be lost silently and show up later as a puzzling
        // failure. ASSERT returns from this helper alone, so the calling test runs on after it.
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        Refresh();
    }

    /// Pick, inside, outside, upper, lower and cancel, as enabled now.
    std::vector<bool> Enabled() const
    {
        return {tab->GetPickButton()->isEnabled(),     tab->GetCutInsideButton()->isEnabled(),
                tab->GetCutOutsideButton()->isEnabled(), tab->GetCutUpperButton()->isEnabled(),
                tab->GetCutLowerButton()->isEnabled(),   tab->GetCancelButton()->isEnabled()};
    }

    /// Points as the 3D view appends them in the cutting pick mode.
    void Picked(const std::vector<Point>& points, const Point& direction)
    {
        // Points and direction are written straight into the scene's parameters, which records no
        // undo step, so the tests can count the steps of the buttons alone.
        scene->GetParameters().cutPolylinePoints = points;
        scene->GetParameters().cutDirection = direction;
        Refresh();
    }

    Tovo::Studies::Study study{true};
    Tovo::Geometry::Geometry* scene = nullptr;
    GeometryObject* cube = nullptr;
    std::unique_ptr<SurgeryTabWidget> tab;
};

TEST_F(SurgeryTab, CutButtonsFollowThePickedPointsAndCancelEndsPicking)
{
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(tab->GetPickButton()->text(), QStringLiteral(" Cut 3D object by planes "));
    Click(tab->GetPickButton());
    EXPECT_EQ(scene->GetParameters().pickMode, 1);
    EXPECT_EQ(UndoSteps(), 1);
    struct Case {
        std::size_t points;
        std::vector<bool> enabled;
    };
    for (const Case& c : {Case{0, {false, false, false, false, false, true}},
                          Case{1, {false, false, false, true, true, true}},
                          Case{2, {false, false, false, true, true, true}},
                          Case{3, {false, true, true, false, false, true}}}) {
        SCOPED_TRACE(c.points);
        // The points all coincide, so the buttons can be following nothing but their number: one
        // or two points offer the upper and lower cut, three the inside and outside cut.
        Picked(std::vector<Point>(c.points, Point(0, 0, 6)), Point(0, 0, -20));
        EXPECT_EQ(Enabled(), c.enabled);
    }
    Click(tab->GetCancelButton());
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_TRUE(scene->GetParameters().cutPolylinePoints.empty());
    // One step for the pick and one for the cancel; the points set in between added none.
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(scene->GetObjects().size(), 1u);

    // Without a study the tab disables picking and empties the report instead of keeping what it
    // showed last.
    tab->SetStudy(nullptr);
    EXPECT_FALSE(tab->GetPickButton()->isEnabled());
    EXPECT_TRUE(tab->GetReport()->toPlainText().isEmpty());
}

TEST_F(SurgeryTab, UpperAndLowerPartCutsSplitTheObjectInOneUndoStep)
{
    // Both passes cut the same cube, so each has to put the scene back before it ends.
    for (bool lower : {false, true}) {
        SCOPED_TRACE(lower ? "lower part" : "upper part");
        HistoryManager::GetInstance()->ClearHistory();
        Click(tab->GetPickButton());
        // Two points across the cube's top, cut downwards: the plane x = 0 halves it.
        Picked({Point(0, -1, 6), Point(0, 1, 6)}, Point(0, 0, -20));
        // The pick is a step of its own. Dropping it here leaves the cut alone to be counted
        // below.
        HistoryManager::GetInstance()->ClearHistory();
        Click(lower ? tab->GetCutLowerButton() : tab->GetCutUpperButton());
        ASSERT_EQ(scene->GetObjects().size(), 2u);
        int shown = 0;
        for (GeometryObject* piece : scene->GetObjects()) {
            // The line lies at z = 6, above the cube's top at 5, and the direction carries it down
            // to z = -14, below the bottom at -5, so the cut goes right through. Each half
            // measures 5 * 10 * 10 = 500.
            EXPECT_NEAR(-piece->GetSignedVolume(), 500.0, 1e-3);
            shown += piece->IsVisible() ? 1 : 0;
        }
        // Both pieces stay in the scene as objects and one of them is hidden, so nothing of the
        // cube is lost by choosing a part.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(UndoSteps(), 1);
        EXPECT_TRUE(scene->GetParameters().cutPolylinePoints.empty());
        // Picking goes on for the next cut.
        EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, false, true}));
        const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SurgeryTabWidgetTest-screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(tab->grab().save(folder + (lower ? QStringLiteral("/lower.png") : QStringLiteral("/upper.png"))));
        HistoryManager::GetInstance()->Undo();
        ASSERT_EQ(scene->GetObjects().size(), 1u);
        // The next pass begins with a click on the pick button, which Click requires to be
        // enabled, so the points are cleared and the tab refreshed after the undo.
        scene->ClearCutPolyline();
        Refresh();
    }
}

// Seen from above, the edge from (20, 0) to (-20, 5) meets the line joining the first and last
// corner, (-20, 0) and (20, 5), at (0, 2.5). Such an outline has no clear inside, and the refusal
// has to leave the objects, points and history as they were.
TEST_F(SurgeryTab, AnOutlineThatCrossesItselfIsRefusedWithTheMessage)
{
    Click(tab->GetPickButton());
    // The middle corners cross the chord between the ends.
    Picked({Point(-20, 0, 6), Point(20, 0, 6), Point(-20, 5, 6), Point(20, 5, 6)}, Point(0, 0, -20));
    HistoryManager::GetInstance()->ClearHistory();
    bool answered = false;
    // The message box is modal and holds up the click until it is closed. The timer is therefore
    // started before the click and fires while the box waits. It repeats every 10 ms because the
    // box may not be up at the first tick.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            // A box with another title is closed as well, so the test then fails on answered
            // instead of hanging.
            answered = box->windowTitle() == QStringLiteral("Cutting 3D object error");
            box->close();
        }
    });
    closer.start(10);
    QTest::mouseClick(tab->GetCutInsideButton(), Qt::LeftButton);
    closer.stop();
    EXPECT_TRUE(answered);
    EXPECT_EQ(scene->GetObjects().size(), 1u);
    EXPECT_EQ(scene->GetParameters().cutPolylinePoints.size(), 4u) << "the picked points stay";
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(SurgeryTab, TheReportListsMovedSegmentsOnceWithTwoDecimals)
{
    // This object is not moved in any case, so its name has to stay out of the report.
    GeometryObject* second = scene->AddGeometryObject(0x10000, L"Mandible");
    ASSERT_TRUE(second->CreateBox(Point(-5, -5, -20), {10, 0, 0}, {0, 10, 0}, {0, 0, 10}));
    struct Case {
        float shift;
        QString expected;
    };
    // The first two cases enclose the limit: a shift of 0.005 leaves the report empty, without
    // even a line of zeros, while 0.01 is listed.
    for (const Case& c : {Case{0.005f, QString()},
                          Case{0.01f, QStringLiteral("Maxilla:\n  Rotation (0.00,0.00,0.00)\n  Panning (0.01,0.00,0.00)\n")},
                          Case{2.5f, QStringLiteral("Maxilla:\n  Rotation (0.00,0.00,0.00)\n  Panning (2.50,0.00,0.00)\n")}}) {
        SCOPED_TRACE(c.shift);
        Matrix moved;
        moved.Translate(c.shift, 0.0f, 0.0f);
        // The matrix is replaced, not multiplied, so the shifts do not add up and the last case
        // reads 2.50. The report is likewise written anew on each refresh, or the text of the case
        // before would still be there.
        cube->GetParameters()->objectMatrix = moved;
        Refresh();
        EXPECT_EQ(tab->GetReport()->toPlainText(), c.expected);
    }
}

TEST_F(SurgeryTab, WaferGuideListsEachItemOnceAndStoresTheChecksAsOneUndoStep)
{
    GeometryObject* lower = scene->AddGeometryObject(0x10000, L"Mandible");
    ASSERT_TRUE(lower->CreateBox(Point(-5, -5, -20), {10, 0, 0}, {0, 10, 0}, {0, 0, 10}));
    GeometryObject* chin = scene->AddGeometryObject(0x10001, L"Chin");
    ASSERT_TRUE(chin->CreateBox(Point(-5, -5, -30), {10, 0, 0}, {0, 10, 0}, {0, 0, 10}));
    Tovo::Geometry::GeometryGroup* group = scene->AddGroup(QStringLiteral("Lower jaw"), false, false, true);
    ASSERT_NE(group, nullptr);
    group->SetName(L"Lower jaw");
    group->SetMovesWithArticulator(true, nullptr);
    cube->SetAfterTreatment(true, nullptr);
    // The flags set above are the starting state, so their steps are not counted.
    HistoryManager::GetInstance()->ClearHistory();

    Tovo::Components::SurgicalGuideDialog dialog(nullptr);
    dialog.FillObjectLists(*scene);
    const auto texts = [](const QListWidget* list) {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    };
    // Mandible and Chin appear in no list by name, as the group stands for them. The row numbers
    // used below rest on this order: row 0 is the group and row 1 the Maxilla.
    const QStringList expected{QStringLiteral("Lower jaw"), QStringLiteral("Maxilla")};
    EXPECT_EQ(texts(dialog.GetLowerJawList()), expected);
    EXPECT_EQ(texts(dialog.GetBeforeList()), expected);
    EXPECT_EQ(texts(dialog.GetAfterList()), expected);
    std::vector<unsigned> ids;
    // Each getter replaces what the vector holds, which lets one vector serve all three: after the
    // last call the group's id is gone from it.
    dialog.GetLowerJawObjects(ids);
    EXPECT_EQ(ids, std::vector<unsigned>{static_cast<unsigned>(group->GetId())});
    dialog.GetBeforeTreatmentObjects(ids);
    EXPECT_EQ(ids, (std::vector<unsigned>{static_cast<unsigned>(group->GetId()), static_cast<unsigned>(cube->GetObjectId())}))
        << "groups and objects start before the treatment";
    dialog.GetAfterTreatmentObjects(ids);
    EXPECT_EQ(ids, std::vector<unsigned>{static_cast<unsigned>(cube->GetObjectId())});
    EXPECT_TRUE(dialog.IsMaxillaSelected());

    // Accepting unchanged checks changes no flag.
    dialog.StoreFlags(*scene);
    // A step recorded here would give the user an Undo with no visible effect.
    EXPECT_EQ(UndoSteps(), 0);

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.GetNameEdit(), QStringLiteral("Jan Novak"));
    // Three changes on two items: the group loses two flags and the cube one. The cube's row in
    // the before list is left ticked to show that an untouched row keeps its flag.
    dialog.GetLowerJawList()->item(0)->setCheckState(Qt::Unchecked);
    dialog.GetBeforeList()->item(0)->setCheckState(Qt::Unchecked);
    dialog.GetAfterList()->item(1)->setCheckState(Qt::Unchecked);
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SurgeryTabWidgetTest-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/wafer-guide.png")));
    // The button accepts the dialog but does not write to the scene. That is left to the
    // StoreFlags call, which still reads the lists after the dialog has closed.
    QTest::mouseClick(dialog.GetPrintButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPatientName(), QStringLiteral("Jan Novak"));
    dialog.StoreFlags(*scene);
    EXPECT_FALSE(group->IsMovingWithArticulator());
    EXPECT_FALSE(group->IsBeforeTreatment());
    EXPECT_TRUE(cube->GetParameters()->beforeTreatment);
    EXPECT_FALSE(cube->GetParameters()->afterTreatment);
    EXPECT_EQ(UndoSteps(), 1);
    // The three changes went into one step, so a single undo reaches the flags of both the group
    // and the cube.
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(group->IsMovingWithArticulator());
    EXPECT_TRUE(cube->GetParameters()->afterTreatment);
}

} // namespace
