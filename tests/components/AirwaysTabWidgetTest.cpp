// The Airways tab as a user drives it on a volume with an air tube of known radius: the shown
// tab switches airway picking on, "Create new mask" adds named airways with their masks, points
// placed in the slice views update the sections and areas at once (against the analytic disk
// areas), undo and redo recompute them, renaming is one undo step, the gradient's stops are
// added and removed through the stop dialog, a threshold box is one undo step, hiding the tab
// puts the active mask aside, and "Remove mask" takes only the clicked airway's own mask. The
// pictures stay in the build folder.
#include "tests/support/DoubleClick.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TitleBar.h"
#include "tovo/components/tabwidgets/AirwaysTabWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/PopupAnswers.h"
#include "tests/support/AirwayPhantom.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/AirwayAreaGradientWidget.h"
#include "tovo/components/AirwayGradientStopDialog.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/RangeSelectWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Tovo::Components::AirwaysTabWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;
using Tovo::Measurements::AirwaysMeasurement;
using Settings = Tovo::ApplicationSettings::Settings;

// Factor for the analytic disk areas: at the narrowest slice plane, z = 0.5, the radius is 3 +
// (0.5 / 6)^2 = 3.007 mm and the area about 28.4 mm2.
constexpr double Pi = 3.14159265358979323846;
// The tube's radius (mm) along z, narrowest at z = 0.
double Radius(double z) { return 3.0 + (z / 6.0) * (z / 6.0); }

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/AirwaysTab-screenshots");
}

// GoogleTest builds a new fixture object for each test, so phantom, scene and tab start fresh.
// Settings and HistoryManager are process-wide and outlive the test, which is why the fixture sets
// or clears them itself.
class AirwaysTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are written before the tab is built and given its study, so that it starts
        // from known stops and thresholds. The old gradient is copied first because GoogleTest
        // runs TearDown even after a fatal failure in SetUp.
        Settings& settings = Settings::Instance();
        savedGradient = settings.AirwayGradient;
        settings.AirwayGradient = {{100, Tovo::Math::Color(1, 0, 0, 1)}, {400, Tovo::Math::Color(0, 1, 0, 1)}};
        // Stored values lie 32768 above the ones shown in the boxes: 31568 appears as -1200 and
        // 32118 as -650.
        settings.AirwayMinFilterValue = 31568;
        settings.AirwayMaxFilterValue = 32118;
        // The lambda says which points are air: those nearer to the z axis than Radius(z), between
        // z = -20 and 20. The control points used by the tests all lie inside, the farthest at z =
        // -18.85.
        Tovo::Test::MakeTubePhantom(study.GetLayerContainer(), 40, 40, 50, 1.0f, [](const Point& p) {
            return std::fabs(p.z) < 20.0f && std::hypot(p.x, p.y) < Radius(p.z);
        });
        scene = study.GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        // Steps left by setup or an earlier test would otherwise be the ones taken back by a
        // test's Undo, and CanUndo would be true before the test did anything.
        HistoryManager::GetInstance()->ClearHistory();
        tab = std::make_unique<AirwaysTabWidget>(QStringLiteral("Airways"), nullptr, Qt::WindowFlags());
        tab->resize(260, 640);
        tab->SetStudy(&study);
        // As the window does after a study change: the volume's histogram for the thresholds.
        std::vector<int> histogram;
        Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
        volume.CreateHistogram(histogram);
        tab->SetHistogram(histogram, volume.GetMinValue(), volume.GetMaxValue());
        tab->show();
        // Several tests send real mouse events, which need a window that is on screen with its
        // layout done.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        Refresh();
    }
    void TearDown() override
    {
        // The tab and the recorded steps go while the study still exists: study is a member and is
        // destroyed after TearDown has returned.
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
        Settings::Instance().AirwayGradient = savedGradient;
    }

    // Hands the tab the same study again so that it rereads the scene, the part the main window
    // plays in the application. Tests call it after edits and history steps before they read the
    // list or the buttons.
    void Refresh() { tab->SetStudy(&study); }
    // Clicks the tool button that belongs to the action instead of triggering the action, so a
    // disabled or absent button is noticed. A failed ASSERT leaves just this helper, not the
    // calling test, so callers still check what they need.
    void CreateAirway()
    {
        QAction* create = tab->findChild<QAction*>(QStringLiteral("airwaysCreateMask"));
        ASSERT_NE(create, nullptr);
        QToolBar* bar = tab->findChild<QToolBar*>();
        ASSERT_TRUE(bar->isEnabled());
        QTest::mouseClick(bar->widgetForAction(create), Qt::LeftButton);
        Refresh();
    }
    /// A click of the slice view at p in airway picking.
    bool Place(const Point& p)
    {
        int voxel[3];
        // The scene takes the position in mm together with its voxel indices, so the click's voxel
        // is worked out here. No airway is named: the tests expect the point on the airway whose
        // mask is active.
        AirwaysMeasurement::VoxelOf(study.GetLayerContainer(), p, voxel);
        const bool placed = scene->AddAirwaysPoint(p, voxel[0], voxel[1], voxel[2], &study);
        Refresh();
        return placed;
    }
    /// The sections of the airway against the disk of the tube's radius at each sample.
    void ExpectTubeSections(AirwaysMeasurement& airway)
    {
        const std::vector<float>& areas = airway.GetAreas();
        ASSERT_EQ(areas.size(), airway.GetSamples().size());
        // Without this check an empty result would pass, as the loop below would compare nothing.
        ASSERT_FALSE(areas.empty());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            // A section is compared at the centre plane of the voxel slice its sample lies in. z =
            // 15.15 gives 15.5 and a radius of 9.67 mm; z = -14.85 gives -14.5 and 8.84 mm.
            // Truncating instead of floor would put negative samples one slice too high.
            const double r = Radius(std::floor(airway.GetSamples()[i].point.point.z) + 0.5);
            // The tolerance is the circumference times 1 mm, a ring one voxel wide, because a disk
            // counted in voxels has a ragged edge. At r = 3.007 that is 28.4 mm2 give or take
            // 18.9.
            EXPECT_NEAR(areas[i], Pi * r * r, 2.0 * Pi * r) << "sample " << i;
        }
        // min_element returns the first of equal values, so the airway must do so too. Ties are
        // likely: the planes z = 0.5 and z = -0.5 have the same radius.
        EXPECT_EQ(airway.GetMinimumIndex(), std::min_element(areas.begin(), areas.end()) - areas.begin());
    }
    QStringList Rows(const QListWidget* list) const
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }

    std::vector<Settings::GradientStop> savedGradient;
    Tovo::Studies::Study study{true};
    // Belongs to study; the fixture never deletes it.
    Tovo::Geometry::Geometry* scene = nullptr;
    std::unique_ptr<AirwaysTabWidget> tab;
};

TEST_F(AirwaysTab, PlacedPointsUpdateTheSectionsAtOnceAndUndoRecomputesThem)
{
    EXPECT_TRUE(scene->IsAirwayPickMode()) << "the shown tab picks airway points";
    CreateAirway();
    CreateAirway();
    EXPECT_EQ(Rows(tab->GetAirwayList()), (QStringList{"Airways", "Airways(1)"}));
    ASSERT_EQ(scene->GetAirwaysMeasurements().size(), 2u);
    // The pointer is used again after the creation is undone and redone below, so the test relies
    // on redo putting the same airway object back, not a new one.
    AirwaysMeasurement* airway = scene->GetAirwaysMeasurements()[1];
    EXPECT_EQ(study.GetLayerContainer().GetActiveMask(), airway->GetMask()) << "the new airway is the one picked";
    EXPECT_EQ(tab->GetAirwayList()->item(1)->checkState(), Qt::Checked);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Rows(tab->GetAirwayList()), QStringList{"Airways"});
    HistoryManager::GetInstance()->Redo();
    Refresh();
    EXPECT_EQ(Rows(tab->GetAirwayList()), (QStringList{"Airways", "Airways(1)"}));
    // From here on Undo reaches the placed points but no longer the creation of the airways.
    HistoryManager::GetInstance()->ClearHistory();

    QPushButton* createObject = Tovo::Test::ButtonText(tab.get(), QStringLiteral("Create 3D Object"));
    ASSERT_NE(createObject, nullptr);
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, 15.15f)));
    EXPECT_TRUE(airway->GetAreas().empty()) << "one point is no path yet";
    EXPECT_FALSE(createObject->isEnabled());
    // The second point lies 30 mm below the first on the same line, so the path crosses the
    // narrowest part at z = 0.
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, -14.85f)));
    ExpectTubeSections(*airway);
    EXPECT_TRUE(createObject->isEnabled());
    // A copy, not a reference: the undo below empties the airway's own list, and the redone areas
    // are compared with these.
    const std::vector<float> areas = airway->GetAreas();
    EXPECT_TRUE(tab->grab().save(ShotDir() + "/airways.png"));

    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(airway->GetPointCount(), 1);
    EXPECT_TRUE(airway->GetAreas().empty());
    EXPECT_FALSE(createObject->isEnabled());
    HistoryManager::GetInstance()->Redo();
    Refresh();
    ExpectTubeSections(*airway);
    // Compared exactly, without a tolerance: the same points on the same volume must give the same
    // floats.
    EXPECT_EQ(airway->GetAreas(), areas);

    // The mesh of the mask, named after the narrowest section.
    const std::size_t objects = scene->GetObjects().size();
    QTest::mouseClick(createObject, Qt::LeftButton);
    ASSERT_EQ(scene->GetObjects().size(), objects + 1);
    QString name;
    QStringList names;
    // The new object is searched for by the start of its name, so its place in the list does not
    // matter. The prefix is plain "Airways" although this airway is listed as "Airways(1)".
    for (const Tovo::Geometry::GeometryObject* object : scene->GetObjects()) {
        names << QString::fromStdWString(object->GetName());
        if (names.back().startsWith("Airways - min: "))
            name = names.back();
    }
    // If no object matched, name is still empty and fails here, with all names printed.
    ASSERT_TRUE(name.endsWith("mm2")) << names.join(", ").toStdString();
    // The prefix "Airways - min: " has 15 characters and "mm2" has 3, hence 18. A name ending in
    // "28.4mm2" has 22 characters, and mid(15, 4) gives "28.4". Text that is no number becomes 0,
    // which the tolerance below rejects.
    const double named = name.mid(15, name.size() - 18).toDouble();
    EXPECT_NEAR(named, Pi * Radius(0.5) * Radius(0.5), 2.0 * Pi * Radius(0.5)) << "the narrowest section";
}

TEST_F(AirwaysTab, UndoAndRedoOfControlPointsLeaveTheValuesOfAFreshAnalysis)
{
    CreateAirway();
    AirwaysMeasurement* airway = scene->GetAirwaysMeasurements().front();
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, 15.15f)));
    // Three points are needed so that there is a middle one, index 1, to drag later.
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, 0.15f)));
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, -14.85f)));
    HistoryManager::GetInstance()->ClearHistory();

    // The path, the areas and the narrowest section the airway shows, against those of a fresh
    // analysis of the control points it holds now.
    const auto expectFresh = [&](const char* when) {
        SCOPED_TRACE(when);
        // The shown values are copied before the recalculation below, which overwrites them in the
        // same airway.
        const std::vector<float> shown = airway->GetAreas();
        const std::size_t samples = airway->GetSamples().size();
        const int minimum = airway->GetMinimumIndex();
        // The path comes first because the analysis measures sections at its samples. This also
        // runs between Undo and Redo, so recalculating must not record a step: a new step would
        // discard the redo that follows.
        airway->CalculatePath(&study.GetLayerContainer());
        airway->RunAnalysis(&study);
        EXPECT_EQ(airway->GetSamples().size(), samples);
        EXPECT_EQ(shown, airway->GetAreas());
        EXPECT_EQ(minimum, airway->GetMinimumIndex());
        ExpectTubeSections(*airway);
    };

    // Both edits lengthen or bend the path but stay inside the air. The dragged point ends 1.5 mm
    // off the axis, where the radius is about 3.7 mm; the fourth point at z = -18.85 is still
    // above the tube's end at -20.
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"a control point dragged in a slice view",
         [&] {
             const Point moved(1.2f, -0.9f, 5.15f);
             int voxel[3];
             AirwaysMeasurement::VoxelOf(study.GetLayerContainer(), moved, voxel);
             airway->SetControlPoint(1, Tovo::Math::GeometryObjectPoint(moved, -1), voxel[0], voxel[1], voxel[2],
                                     true, &study);
             // The drag asks for the analysis itself, whereas placing a point does not need to.
             // Undo and Redo further down get no such help: they must bring the areas up to date
             // on their own.
             airway->RunAnalysis(&study);
             Refresh();
         }},
        {"a fourth point placed", [&] { ASSERT_TRUE(Place(Point(0.2f, 0.1f, -18.85f))); }},
    };
    // The edits build on each other: the second starts from the redone first, with the middle
    // point moved. The counts are therefore taken anew in each round.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const std::size_t samplesBefore = airway->GetSamples().size();
        const int pointsBefore = airway->GetPointCount();
        e.edit();
        const std::vector<float> areasAfter = airway->GetAreas();
        ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());

        HistoryManager::GetInstance()->Undo();
        Refresh();
        EXPECT_EQ(airway->GetPointCount(), pointsBefore);
        EXPECT_EQ(airway->GetSamples().size(), samplesBefore);
        expectFresh("after undo");
        HistoryManager::GetInstance()->Redo();
        Refresh();
        expectFresh("after redo");
        // expectFresh has just recalculated the airway, so this ties the redone state to the areas
        // seen right after the edit, not merely to itself.
        EXPECT_EQ(airway->GetAreas(), areasAfter);
    }
}

TEST_F(AirwaysTab, RenameClearAndHidingAreHandledAsTheUserExpects)
{
    CreateAirway();
    AirwaysMeasurement* airway = scene->GetAirwaysMeasurements().front();
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, 15.15f)));
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, -14.85f)));
    HistoryManager::GetInstance()->ClearHistory();

    // A double click on the name renames airway and mask in one step.
    Tovo::Test::ModalAnswers answers({Tovo::Test::EnterText("Pharynx")});
    Tovo::Components::ListWidget* list = tab->GetAirwayList();
    const QRect row = list->visualItemRect(list->item(0));
    // The answer is prepared before the double click because the name is asked for in a modal
    // dialog. AllUsed then shows that the dialog really came up.
    Tovo::Test::DoubleClick(list->viewport(), QPoint(row.right() - 5, row.center().y()));
    Refresh();
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(airway->GetName(), L"Pharynx");
    EXPECT_EQ(airway->GetMask()->GetName(), L"Pharynx");
    EXPECT_EQ(Rows(list), QStringList{"Pharynx"});
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Rows(list), QStringList{"Airways"});

    // "Clear selected" empties the path; undo brings path and areas back.
    QPushButton* clear = Tovo::Test::ButtonText(tab.get(), QStringLiteral("Clear selected"));
    // The null check comes first in the condition, so isEnabled is not called on a button that was
    // not found.
    ASSERT_TRUE(clear && clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    Refresh();
    EXPECT_EQ(airway->GetPointCount(), 0);
    EXPECT_TRUE(airway->GetAreas().empty());
    HistoryManager::GetInstance()->Undo();
    Refresh();
    ExpectTubeSections(*airway);

    // Hiding the tab puts the active mask aside and ends picking; showing brings both back,
    // the mask without an undo step.
    HistoryManager::GetInstance()->ClearHistory();
    tab->hide();
    // Polled rather than read once, as the tab may learn of its changed visibility a little after
    // hide returns.
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !scene->IsAirwayPickMode(); }));
    EXPECT_EQ(study.GetLayerContainer().GetActiveMask(), nullptr);
    tab->show();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return scene->IsAirwayPickMode(); }));
    EXPECT_EQ(study.GetLayerContainer().GetActiveMask(), airway->GetMask());
}

// "Remove mask" from the menu of an airway that is not the checked one takes that airway and its
// own mask away; the checked airway keeps its mask, its path and its check. One undo step.
TEST_F(AirwaysTab, RemoveMaskOnAnUncheckedAirwayTakesOnlyThatAirwaysMask)
{
    CreateAirway();
    CreateAirway();
    ASSERT_EQ(scene->GetAirwaysMeasurements().size(), 2u);
    AirwaysMeasurement* first = scene->GetAirwaysMeasurements()[0];
    AirwaysMeasurement* second = scene->GetAirwaysMeasurements()[1];
    // The mask pointers are kept to compare identities later: undo must bring back the very same
    // mask object, not an equal one.
    Tovo::Layers::LayerMaskContainer* firstMask = first->GetMask();
    Tovo::Layers::LayerMaskContainer* secondMask = second->GetMask();
    ASSERT_TRUE(firstMask && secondMask && firstMask != secondMask);
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    ASSERT_EQ(volume.GetActiveMask(), secondMask) << "the new airway is the checked one";
    // These points go to the second airway, whose mask is active. It thus has sections that would
    // show if removing the first airway disturbed it.
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, 15.15f)));
    ASSERT_TRUE(Place(Point(0.2f, 0.1f, -14.85f)));
    HistoryManager::GetInstance()->ClearHistory();
    Tovo::Components::ListWidget* list = tab->GetAirwayList();
    ASSERT_EQ(Rows(list), (QStringList{"Airways", "Airways(1)"}));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    // The menu of the first (unchecked) row, "Remove mask" picked.
    QStringList entries;
    // The menu keeps control until an entry is chosen, so the timer is set before the menu is
    // requested and fires from the menu's own event loop. It picks the entry by keyboard, and
    // entries is filled by the time the request returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        entries = Tovo::Test::MenuTexts(menu);
        QAction* remove = Tovo::Test::FindAction(menu, QStringLiteral("Remove mask"));
        ASSERT_NE(remove, nullptr);
        menu->setActiveAction(remove);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The signal is emitted directly in place of a right click. The position is what selects the
    // row, here the centre of the first row's icon.
    emit list->customContextMenuRequested(list->GetItemIconRect(list->item(0)).center());
    Refresh();
    EXPECT_TRUE(entries.contains(QStringLiteral("Remove mask"))) << entries.join(", ").toStdString();
    // The remaining airway keeps its name; it does not move up to "Airways" when that one goes.
    EXPECT_EQ(Rows(list), QStringList{"Airways(1)"});
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(volume.GetMaskSets(), std::vector<Tovo::Layers::LayerMaskContainer*>{secondMask});
    EXPECT_EQ(volume.GetActiveMask(), secondMask);
    EXPECT_EQ(second->GetMask(), secondMask);
    ExpectTubeSections(*second);

    // One undo step brings the airway and its mask back, the second airway still checked.
    HistoryManager::GetInstance()->Undo();
    Refresh();
    // History was emptied before the removal, so if a single Undo leaves nothing to undo, airway
    // and mask went in one step.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(Rows(list), (QStringList{"Airways", "Airways(1)"}));
    // The order counts as well: the restored mask returns to its old place in front of the second.
    EXPECT_EQ(volume.GetMaskSets(), (std::vector<Tovo::Layers::LayerMaskContainer*>{firstMask, secondMask}));
    EXPECT_EQ(volume.GetActiveMask(), secondMask);
    // This must stop the test on a wrong count, because item(1) would be null in a shorter list.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
}

TEST_F(AirwaysTab, ChoosingAnAirwayIsOneUndoStep)
{
    CreateAirway();
    CreateAirway();
    AirwaysMeasurement* first = scene->GetAirwaysMeasurements()[0];
    AirwaysMeasurement* second = scene->GetAirwaysMeasurements()[1];
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    ASSERT_EQ(volume.GetActiveMask(), second->GetMask());
    HistoryManager::GetInstance()->ClearHistory();
    Tovo::Components::ListWidget* list = tab->GetAirwayList();
    const QRect firstRow = list->visualItemRect(list->item(0));
    // The click alone has to switch the active mask. No Refresh follows, so the checks read the
    // volume and not the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(firstRow.right() - 4, firstRow.center().y()));
    EXPECT_EQ(volume.GetActiveMask(), first->GetMask());
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(volume.GetActiveMask(), second->GetMask());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one step";
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(volume.GetActiveMask(), first->GetMask());
}

TEST_F(AirwaysTab, GradientStopsAndThresholdsAreUndoSteps)
{
    EXPECT_EQ(Rows(tab->GetStopList()), (QStringList{"100 mm2", "400 mm2"}));
    QPushButton* remove = Tovo::Test::ButtonText(tab.get(), QStringLiteral("Remove"));
    ASSERT_NE(remove, nullptr);
    // With two stops left Remove is disabled even for a selected row. Further down, with three
    // stops, the same button is enabled.
    tab->GetStopList()->setCurrentRow(0);
    EXPECT_FALSE(remove->isEnabled()) << "two stops stay";

    // The handler runs while the click on Add is still waiting for the dialog. It checks that a
    // new stop starts at area 0 in white, enters 250 and closes the dialog with Ok.
    Tovo::Test::ModalAnswers answers({[](QWidget* window) {
        auto* dialog = qobject_cast<Tovo::Components::AirwayGradientStopDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetArea(), 0);
        EXPECT_EQ(dialog->GetColor(), QColor(Qt::white));
        dialog->findChild<QSpinBox*>()->setValue(250);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gradient stop"));
        EXPECT_TRUE(Tovo::Test::TitleShowsWhole(*dialog)) << "the dialog is " << dialog->width() << " wide";
        EXPECT_TRUE(Tovo::Test::WithTitleBar(*dialog).save(ShotDir() + "/stop-dialog.png"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }});
    QTest::mouseClick(Tovo::Test::ButtonText(tab.get(), QStringLiteral("Add")), Qt::LeftButton);
    EXPECT_TRUE(answers.AllUsed());
    // The new stop is sorted in by its area, not appended.
    EXPECT_EQ(Rows(tab->GetStopList()), (QStringList{"100 mm2", "250 mm2", "400 mm2"}));
    std::vector<int> positions;
    for (const Tovo::Components::GradientStop& stop : tab->GetGradient()->ColourStops())
        positions.push_back(stop.position);
    // Positions are percentages of the span between the outer stops: (250 - 100) / (400 - 100) =
    // 0.5, so 50.
    EXPECT_EQ(positions, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(Settings::Instance().AirwayGradient.size(), 3u);
    EXPECT_TRUE(tab->grab().save(ShotDir() + "/gradient.png"));

    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Rows(tab->GetStopList()), (QStringList{"100 mm2", "400 mm2"}));
    EXPECT_EQ(Settings::Instance().AirwayGradient.size(), 2u) << "undo stores the bar's stops again";
    HistoryManager::GetInstance()->Redo();
    Refresh();
    // Row 1 is the 250 mm2 stop that redo brought back. The row is selected after Refresh, since
    // the list may have been filled again.
    tab->GetStopList()->setCurrentRow(1);
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(Rows(tab->GetStopList()), (QStringList{"100 mm2", "400 mm2"}));

    // A threshold typed into a box: one undo step of the selector, the other box bounded by it.
    HistoryManager::GetInstance()->ClearHistory();
    // One typed value has to reach three places: the setting and the selector as 32768 - 1100 =
    // 31668, and the other box as its new lower limit.
    tab->GetMinimumBox()->setValue(-1100);
    EXPECT_EQ(Settings::Instance().AirwayMinFilterValue, 32768 - 1100);
    EXPECT_EQ(tab->GetMaximumBox()->minimum(), -1100);
    EXPECT_EQ(tab->GetRangeSelector()->GetRangeStart(), 32768 - 1100);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(tab->GetRangeSelector()->GetRangeStart(), 31568);
    EXPECT_EQ(Settings::Instance().AirwayMinFilterValue, 31568);
}

TEST_F(AirwaysTab, ThresholdsTypedBeyondTheVolumeStopAtItsSamplesInsteadOfWrapping)
{
    // A reference to the single Settings instance, so the checks below see the values as the boxes
    // change them.
    const Settings& settings = Settings::Instance();
    // Before the samples are known a typed value stops at the end of a stored sample.
    tab->GetMinimumBox()->setValue(-40000);
    // -40000 would be stored as 32768 - 40000 = -7232, which an unsigned 16-bit value would turn
    // into 58304. It has to stop at 0, shown as -32768.
    EXPECT_EQ(settings.AirwayMinFilterValue, 0);
    EXPECT_EQ(tab->GetMinimumBox()->value(), -32768);
    // Back to the threshold from SetUp, because the next part needs a setting below the darkest
    // sample.
    tab->GetMinimumBox()->setValue(-1200);
    ASSERT_EQ(settings.AirwayMinFilterValue, 31568);

    // The phantom's samples run from air (31800 stored, -968 shown) to tissue (33000, 232); the
    // lower threshold of the settings (-1200) lies below the darkest sample and stays reachable.
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    // The value range is brought up to date before it is read; the new histogram and both limits
    // then go to the tab together.
    volume.UpdateValueRange();
    ASSERT_EQ(volume.GetMinValue(), 31800);
    ASSERT_EQ(volume.GetMaxValue(), 33000);
    std::vector<int> histogram;
    volume.CreateHistogram(histogram);
    tab->SetHistogram(histogram, volume.GetMinValue(), volume.GetMaxValue());
    tab->GetMinimumBox()->setValue(-40000);
    // The lower limit is the smaller of the darkest sample, -968, and the threshold already set,
    // -1200. Stopping at -968 would change a stored setting without the user asking for it.
    EXPECT_EQ(tab->GetMinimumBox()->value(), -1200);
    EXPECT_EQ(settings.AirwayMinFilterValue, 31568);
    EXPECT_EQ(tab->GetRangeSelector()->GetRangeStart(), 31568);
    tab->GetMaximumBox()->setValue(40000);
    // The upper end is the brightest sample: 33000 - 32768 = 232. The lower box may then go up to
    // the same value.
    EXPECT_EQ(tab->GetMaximumBox()->value(), 232);
    EXPECT_EQ(settings.AirwayMaxFilterValue, 33000);
    EXPECT_EQ(tab->GetRangeSelector()->GetRangeStop(), 33000);
    EXPECT_EQ(tab->GetMinimumBox()->maximum(), 232);
    // A value inside the range passes unchanged: -900 is stored as 31868, between the samples'
    // 31800 and 33000.
    tab->GetMinimumBox()->setValue(-900);
    EXPECT_EQ(settings.AirwayMinFilterValue, 32768 - 900);
    EXPECT_LT(settings.AirwayMinFilterValue, settings.AirwayMaxFilterValue);
}

} // namespace
