// The Measurements tab on the sample study (the CT of scripts/sample_data.py with its jaw scan
// as the mandible), played as a user: planes and measurements made from the tab's tool bars
// and points picked on the jaw as the 3D view hands them over, renamed by double click, hidden
// by their check boxes and all at once, removed from the context menu, point-to-plane
// measurements made from checked reference points, the plane-to-plane dialog, and measurement
// programs with their dialog; every step one undo step. The pictures stay in the build folder.
#include "tests/support/DoubleClick.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/MacroProgramItemDialog.h"
#include "tovo/components/PlaneToPlaneMeasurementWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PlaneToPlaneMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using Tovo::Components::ListWidget;
using Tovo::Components::MeasurementsTabWidget;
using Tovo::History::HistoryManager;
using Tovo::Test::UndoSteps;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/MeasurementsTab-screenshots");
}

class MeasurementsTab : public Tovo::Test::SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        jaw = scene->GetObjects().front();
        tab = std::make_unique<MeasurementsTabWidget>(QStringLiteral("Measurements"), nullptr, Qt::WindowFlags());
        tab->resize(300, 640);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        Refresh();
    }
    void TearDown() override
    {
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }

    /// What the main window does on every notification of the study.
    void Refresh() { tab->SetStudy(study.get()); }

    /// The tab's tool-bar action with this text.
    QAction* ToolAction(const QString& text) const
    {
        for (QToolBar* bar : tab->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->text() == text)
                    return action;
        return nullptr;
    }
    /// Clicks the tool button of the action, as a user does.
    void ClickTool(const QString& text)
    {
        QAction* action = ToolAction(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        for (QToolBar* bar : tab->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action))
                QTest::mouseClick(button, Qt::LeftButton);
        Refresh();
    }
    /// A right click of the 3D view on the jaw's vertex at the share f (0..1) of its vertices.
    void PickJaw(double f)
    {
        const int index = static_cast<int>(f * (jaw->GetVertexCount() - 1));
        scene->AddGeometryObjectPoint(
            Tovo::Math::GeometryObjectPoint(jaw->GetVertices()[index].position, jaw->GetObjectId()), Tovo::Math::Matrix());
        Refresh();
    }
    QStringList Rows(const QListWidget* list) const
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    std::vector<bool> Checks(const QListWidget* list) const
    {
        std::vector<bool> checks;
        for (int i = 0; i < list->count(); ++i)
            checks.push_back(list->item(i)->checkState() == Qt::Checked);
        return checks;
    }
    /// Double-clicks row of the list (the first click makes it current).
    void DoubleClickRow(ListWidget* list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        Refresh();
        Tovo::Test::DoubleClick(list->viewport(), rect.center());
        Refresh();
    }
    /// The entries of the context menu of the list at row; the entry choose is chosen, else the
    /// menu is closed unused.
    QStringList MenuOf(ListWidget* list, int row, const QString& choose = QString())
    {
        QStringList entries;
        QTimer::singleShot(0, [&] {
            QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (!choose.isEmpty() && action->text() == choose)
                    menu->setActiveAction(action);
            }
            if (choose.isEmpty())
                menu->close();
            else
                QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at = row >= 0 ? list->visualItemRect(list->item(row)).center() : QPoint(5, 5);
        emit list->customContextMenuRequested(at);
        return entries;
    }
    /// The menu action of the tab with this text (the first one).
    QAction* MenuAction(const QString& text) const
    {
        for (QAction* action : tab->findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    void Shot(const char* name) { EXPECT_TRUE(tab->grab().save(ShotDir() + "/" + name + ".png")); }

    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Geometry::GeometryObject* jaw = nullptr;
    std::unique_ptr<MeasurementsTabWidget> tab;
};

TEST_F(MeasurementsTab, EveryKindIsMadeFromTheToolBarsAndListedInTheScenesOrder)
{
    ASSERT_TRUE(scene->IsMeasurementsTabActive()) << "the shown tab lets the views pick";
    EXPECT_FALSE(ToolAction("Plane to plane measurement")->isEnabled());

    struct Kind {
        const char* action;
        int mode;
        std::vector<double> picks;
    };
    const Kind kinds[] = {{"Sagittal plane", 12, {0.5}},
                          {"Frontal plane", 13, {0.3}},
                          {"Point to point measurement", 7, {0.1, 0.6}},
                          {"Reference point measurement", 26, {0.2}},
                          {"Reference point measurement", 26, {0.4}},
                          {"Reference point measurement", 26, {0.7}},
                          {"Angle measurement", 10, {0.1, 0.5, 0.9}},
                          {"Segment measurement", 8, {0.1, 0.2, 0.3}},
                          {"Segment area measurement", 9, {0.3, 0.35, 0.4, 0.45}}};
    int steps = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.action);
        ClickTool(kind.action);
        EXPECT_EQ(scene->GetParameters().pickMode, kind.mode);
        EXPECT_TRUE(ToolAction(kind.action)->isChecked());
        for (double f : kind.picks)
            PickJaw(f);
        ClickTool(kind.action);
        EXPECT_EQ(scene->GetParameters().pickMode, 0) << "a second click ends picking";
        EXPECT_FALSE(ToolAction(kind.action)->isChecked());
        steps += 2 + static_cast<int>(kind.picks.size());
    }
    EXPECT_EQ(UndoSteps(), steps) << "every toggle and every pick is one undo step";
    EXPECT_EQ(Rows(tab->GetPlanesList()).size(), 2);
    ASSERT_EQ(tab->GetMeasurementsList()->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tab->GetMeasurementsList()->item(i)->text(),
                  QString::fromStdWString(scene->GetMeasurements()[static_cast<std::size_t>(i)]->GetDisplayText()));
    EXPECT_EQ(Checks(tab->GetMeasurementsList()), std::vector<bool>(7, true));
    EXPECT_TRUE(ToolAction("Plane to plane measurement")->isEnabled()) << "two planes";
    Shot("measurements");

    // The last measurement is current; undoing the toggle, its points and its creation takes
    // its row away.
    EXPECT_EQ(tab->GetMeasurementsList()->currentRow(), 6);
    for (int i = 0; i < 5; ++i)
        HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(tab->GetMeasurementsList()->count(), 6);

    tab->SetStudy(nullptr);
    EXPECT_EQ(tab->GetMeasurementsList()->count(), 0);
    EXPECT_FALSE(tab->GetMeasurementsList()->isEnabled());
    EXPECT_FALSE(ToolAction("Point to point measurement")->isEnabled());
}

TEST_F(MeasurementsTab, RenameHideShowAndRemoveAreOneUndoStepEach)
{
    ClickTool("Sagittal plane");
    PickJaw(0.5);
    ClickTool("Sagittal plane");
    ClickTool("Reference point measurement");
    for (double f : {0.2, 0.4, 0.6})
        PickJaw(f);
    ClickTool("Reference point measurement");
    HistoryManager::GetInstance()->ClearHistory();
    ListWidget* list = tab->GetMeasurementsList();

    // Renaming by double click, to a name and to nothing.
    for (const QString& name : {QStringLiteral("Gnathion"), QString()}) {
        Tovo::Test::ModalAnswers answers({Tovo::Test::EnterText(name)});
        DoubleClickRow(list, 1);
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Titles(), QStringList{QStringLiteral("Change name")});
        EXPECT_EQ(scene->GetMeasurements()[1]->GetName(), name.toStdWString());
    }
    EXPECT_EQ(scene->GetParameters().currentMeasurementIndex, 1);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(scene->GetMeasurements()[1]->GetName(), L"Gnathion");

    // A check box: one step.
    HistoryManager::GetInstance()->ClearHistory();
    list->item(2)->setCheckState(Qt::Unchecked);
    Refresh();
    EXPECT_FALSE(scene->GetMeasurements()[2]->IsVisible());
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Checks(list), (std::vector<bool>{true, true, true}));

    // Everything at once, undone at once.
    HistoryManager::GetInstance()->ClearHistory();
    tab->GetToolBox()->setCurrentIndex(4);
    QPushButton* hide = Tovo::Test::ButtonText(tab.get(), QStringLiteral("Hide all measurements"));
    ASSERT_NE(hide, nullptr);
    // The events pending when the rows are set run before the scene's notifications resume.
    bool ranWithNotificationsOff = false;
    QTimer::singleShot(0, tab.get(), [&] { ranWithNotificationsOff = scene->AreNotificationsOff(); });
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_TRUE(ranWithNotificationsOff);
    Refresh();
    Shot("all-measurements");
    EXPECT_EQ(Checks(list), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Checks(tab->GetPlanesList()), std::vector<bool>{false});
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(Checks(list), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Checks(tab->GetPlanesList()), std::vector<bool>{true});
    tab->GetToolBox()->setCurrentIndex(0);

    // The menu of a reference point, then its removal; undo puts it back in its place.
    EXPECT_EQ(MenuOf(list, 1),
              (QStringList{"Change name", "Remove measurement", "-", "-", "Remove all visible measurements"}));
    HistoryManager::GetInstance()->ClearHistory();
    const Tovo::Measurements::Measurement* second = scene->GetMeasurements()[1];
    MenuAction("Remove measurement")->trigger();
    Refresh();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    ASSERT_EQ(scene->GetMeasurements().size(), 3u);
    EXPECT_EQ(scene->GetMeasurements()[1], second);

    // Removing every visible one leaves the hidden one.
    list->item(0)->setCheckState(Qt::Unchecked);
    Refresh();
    MenuAction("Remove all visible measurements")->trigger();
    Refresh();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(Checks(list), std::vector<bool>{false});
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(list->count(), 3);

    // The planes: removal of the current one.
    EXPECT_EQ(MenuOf(tab->GetPlanesList(), 0),
              (QStringList{"Change name", "Remove plane",
                           "Create point to plane measurements from selected reference points", "-",
                           "Remove all visible planes"}));
    MenuAction("Remove plane")->trigger();
    Refresh();
    EXPECT_EQ(tab->GetPlanesList()->count(), 0);
    EXPECT_FALSE(ToolAction("Plane to plane measurement")->isEnabled());
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(tab->GetPlanesList()->count(), 1);
}

// Hide all and show all notify before their undo step is recorded, show all while the lists are
// still quiet; a guide menu's show all or hide all records its step first.
TEST_F(MeasurementsTab, ShowAndHideAllRecordTheirStepInTheirOwnOrderToTheNotification)
{
    ClickTool("Reference point measurement");
    PickJaw(0.2);
    ClickTool("Reference point measurement");
    tab->GetToolBox()->setCurrentIndex(2);
    ClickTool("Add guide");
    PickJaw(0.1);
    PickJaw(0.8);
    ClickTool("Add guide");
    ASSERT_EQ(scene->GetGuideLines().size(), 1u);

    // What the scene's change notification finds.
    struct Seen : Tovo::Test::SceneNotificationRecorder {
        void StateModified() override
        {
            recorded.push_back(HistoryManager::GetInstance()->CanUndo());
            quiet.push_back(list->signalsBlocked());
        }
        const QListWidget* list = nullptr;
        std::vector<bool> recorded, quiet;
    };
    Seen seen;
    seen.list = tab->GetGuidesList();
    scene->AddObserver(&seen);
    const struct {
        const char* what;
        void (MeasurementsTabWidget::*slot)();
        bool recorded, quiet;
    } cases[] = {
        {"hide all", &MeasurementsTabWidget::HideAllClicked, false, false},
        {"show all", &MeasurementsTabWidget::ShowAllClicked, false, true},
        {"hide all guides", &MeasurementsTabWidget::HideAllGuidesClicked, true, false},
        {"show all guides", &MeasurementsTabWidget::ShowAllGuidesClicked, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HistoryManager::GetInstance()->ClearHistory();
        seen.recorded.clear();
        seen.quiet.clear();
        (tab.get()->*c.slot)();
        EXPECT_EQ(seen.recorded, std::vector<bool>{c.recorded});
        EXPECT_EQ(seen.quiet, std::vector<bool>{c.quiet});
        EXPECT_EQ(UndoSteps(), 1);
        EXPECT_FALSE(seen.list->signalsBlocked());
    }
    // The scene keeps its observers until it goes: it goes here, before the observer does.
    tab.reset();
    HistoryManager::GetInstance()->ClearHistory();
    study.reset();
}

TEST_F(MeasurementsTab, CheckedReferencePointsGiveDistancesToTheCurrentPlane)
{
    ClickTool("Frontal plane");
    PickJaw(0.5);
    ClickTool("Frontal plane");
    ClickTool("Point to point measurement");
    PickJaw(0.1);
    PickJaw(0.9);
    ClickTool("Reference point measurement");
    for (double f : {0.2, 0.4, 0.6})
        PickJaw(f);
    ClickTool("Reference point measurement");
    ListWidget* list = tab->GetMeasurementsList();
    ASSERT_EQ(list->count(), 4);
    list->item(2)->setCheckState(Qt::Unchecked); // the second reference point is left out
    Refresh();
    HistoryManager::GetInstance()->ClearHistory();

    MenuAction("Create point to plane measurements from selected reference points")->trigger();
    Refresh();
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(list->count(), 6);
    const std::wstring plane = scene->GetCustomPlanes().front()->GetName();
    for (int i : {4, 5}) {
        auto* made = dynamic_cast<Tovo::Measurements::PointToPlaneMeasurement*>(scene->GetMeasurements()[i]);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCustomPlane(), scene->GetCustomPlanes().front());
    }
    EXPECT_EQ(scene->GetMeasurements()[4]->GetName(), plane + L" to " + scene->GetMeasurements()[1]->GetName());
    EXPECT_EQ(scene->GetMeasurements()[5]->GetName(), plane + L" to " + scene->GetMeasurements()[3]->GetName());
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(list->count(), 4);
}

TEST_F(MeasurementsTab, PlaneToPlaneDialogKeepsThePlanesApartAndMakesTheMeasurement)
{
    ClickTool("Sagittal plane");
    PickJaw(0.5);
    ClickTool("Sagittal plane");
    ClickTool("Frontal plane");
    PickJaw(0.3);
    ClickTool("Frontal plane");
    HistoryManager::GetInstance()->ClearHistory();

    std::vector<bool> okStates;
    {
        Tovo::Test::ModalAnswers answers({[&](QWidget* window) {
            auto* dialog = qobject_cast<Tovo::Components::PlaneToPlaneMeasurementWidget*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->grab().save(ShotDir() + "/plane-to-plane.png"));
            const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
            ASSERT_EQ(combos.size(), 2);
            QPushButton* ok = Tovo::Test::ButtonText(dialog, QStringLiteral("OK"));
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(combos[0]->currentIndex(), 0);
            EXPECT_EQ(combos[1]->currentIndex(), 1);
            okStates.push_back(ok->isEnabled());
            combos[1]->setCurrentIndex(0);
            okStates.push_back(ok->isEnabled());
            combos[0]->setCurrentIndex(1);
            okStates.push_back(ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
        }});
        ClickTool("Plane to plane measurement");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(okStates, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    auto* made = dynamic_cast<Tovo::Measurements::PlaneToPlaneMeasurement*>(scene->GetMeasurements().front());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPlaneA(), scene->GetCustomPlanes()[1]);
    EXPECT_EQ(made->GetPlaneB(), scene->GetCustomPlanes()[0]);
    EXPECT_EQ(made->GetName(), L"Plane to plane");
    // Sagittal and frontal planes stand at right angles.
    EXPECT_NEAR(made->GetValue(), 90.0, 1e-3);
    EXPECT_EQ(UndoSteps(), 1);

    // Cancelled (closed without OK): nothing.
    Tovo::Test::ModalAnswers cancel({[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
    ClickTool("Plane to plane measurement");
    EXPECT_TRUE(cancel.AllUsed());
    EXPECT_EQ(scene->GetMeasurements().size(), 1u);
}

TEST_F(MeasurementsTab, ProgramsAreMadeNamedAndEditedThroughTheirDialogs)
{
    Tovo::Measurements::MacroProgramList* programs = scene->GetMacroPrograms();
    ASSERT_NE(programs, nullptr);
    tab->GetToolBox()->setCurrentIndex(1);
    Refresh();
    EXPECT_TRUE(scene->IsMeasurementProgramsTabActive()) << "the programs page lets the views pick";

    QString proposed;
    {
        Tovo::Test::ModalAnswers answers({[&](QWidget* window) {
                                              proposed = qobject_cast<QInputDialog*>(window)->textValue();
                                              Tovo::Test::EnterText("Class II")(window);
                                          },
                                          [&](QWidget* window) {
                                              auto* dialog = qobject_cast<Tovo::Components::MacroProgramItemDialog*>(window);
                                              ASSERT_NE(dialog, nullptr);
                                              EXPECT_EQ(dialog->GetName(), QStringLiteral("Macro measurement"));
                                              EXPECT_TRUE(dialog->grab().save(ShotDir() + "/macro-item.png"));
                                              dialog->SetName("Overjet 11");
                                              dialog->SetOverjet();
                                              Tovo::Test::ClickText(" Ok ")(window);
                                          }});
        ClickTool("Add macro");
        ClickTool("Add macro measurement");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(proposed, QStringLiteral("Macro program"));
    EXPECT_EQ(Rows(tab->GetMacroProgramList()), QStringList{"Class II"});
    ASSERT_EQ(tab->GetMacroItemList()->count(), 1);
    EXPECT_EQ(programs->GetCurrentItemType(), 2);
    EXPECT_EQ(programs->GetCurrentItemMeasurement()->GetName(), L"Overjet 11");
    EXPECT_EQ(scene->GetParameters().pickMode, 25);
    Shot("programs");

    // "Change name and type" opens on the item's own type and name.
    bool overjetShown = false;
    {
        Tovo::Test::ModalAnswers change({[&](QWidget* window) {
            auto* dialog = qobject_cast<Tovo::Components::MacroProgramItemDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            overjetShown = dialog->IsOverjet() && dialog->GetName() == QStringLiteral("Overjet 11");
            dialog->SetAngle();
            dialog->SetName("ANB");
            dialog->accept();
        }});
        MenuAction("Change name and type")->trigger();
        Refresh();
    }
    EXPECT_TRUE(overjetShown);
    EXPECT_EQ(programs->GetCurrentItemType(), 1);
    EXPECT_EQ(programs->GetCurrentItemMeasurement()->GetName(), L"ANB");
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(programs->GetCurrentItemType(), 2);

    // Cancelling the item dialog adds nothing.
    Tovo::Test::ModalAnswers cancel({Tovo::Test::ClickText(" Cancel ")});
    ClickTool("Add macro measurement");
    EXPECT_EQ(tab->GetMacroItemList()->count(), 1);
}

// "Export macro" over a read-only earlier export: the tab says the file could not be written and
// the earlier export keeps its bytes; to a new file the export writes the program, silently.
TEST_F(MeasurementsTab, AMacroExportThatFailsIsToldAndKeepsTheEarlierFile)
{
    tab->GetToolBox()->setCurrentIndex(1);
    Refresh();
    {
        Tovo::Test::ModalAnswers answers({Tovo::Test::EnterText("Class II")});
        ClickTool("Add macro");
        ASSERT_TRUE(answers.AllUsed());
    }
    QTemporaryDir folder;
    const QString earlier = folder.filePath("earlier.xml");
    const QByteArray old = "<?xml version=\"1.0\"?><Macro/>";
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    ASSERT_TRUE(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::ReadGroup));
    QString told;
    {
        Tovo::Test::ModalAnswers answers({[&](QWidget* window) {
                                              // The user has confirmed replacing the file.
                                              qobject_cast<QFileDialog*>(window)->setOption(QFileDialog::DontConfirmOverwrite);
                                              Tovo::Test::ChooseFile(earlier)(window);
                                          },
                                          Tovo::Test::Click(QMessageBox::Ok, &told)});
        QAction* exportMacro = MenuAction("Export macro");
        ASSERT_NE(exportMacro, nullptr);
        exportMacro->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_TRUE(told.contains("could not be written")) << told.toStdString();
    QFile kept(earlier);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);

    const QString fresh = folder.filePath("fresh.xml");
    Tovo::Test::ModalAnswers answers({Tovo::Test::ChooseFile(fresh)});
    MenuAction("Export macro")->trigger();
    EXPECT_EQ(answers.Titles().size(), 1);
    QFile written(fresh);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Name=\"Class II\""));
}

TEST_F(MeasurementsTab, PointToPlaneGuideAndBitePicksMakeTheirItems)
{
    EXPECT_FALSE(ToolAction("Point to plane measurement")->isEnabled()) << "no plane yet";
    ClickTool("Frontal plane");
    PickJaw(0.5);
    ClickTool("Frontal plane");
    HistoryManager::GetInstance()->ClearHistory();

    // Point to plane: one pick on the current plane, one undo step (besides the two toggles).
    ClickTool("Point to plane measurement");
    EXPECT_EQ(scene->GetParameters().pickMode, 11);
    PickJaw(0.2);
    ClickTool("Point to plane measurement");
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    auto* toPlane = dynamic_cast<Tovo::Measurements::PointToPlaneMeasurement*>(scene->GetMeasurements().front());
    ASSERT_NE(toPlane, nullptr);
    EXPECT_EQ(toPlane->GetCustomPlane(), scene->GetCustomPlanes().front());
    EXPECT_EQ(toPlane->GetName(), L"Point to plane");
    EXPECT_EQ(UndoSteps(), 3);

    // A 3D guide: two picks on the Guides page make one guide, listed with its colour.
    tab->GetToolBox()->setCurrentIndex(2);
    HistoryManager::GetInstance()->ClearHistory();
    ClickTool("Add guide");
    EXPECT_EQ(scene->GetParameters().pickMode, 23);
    PickJaw(0.1);
    PickJaw(0.8);
    PickJaw(0.3);
    ClickTool("Add guide");
    ASSERT_EQ(scene->GetGuideLines().size(), 2u) << "a third pick starts a second guide";
    EXPECT_TRUE(scene->GetGuideLines().front()->IsComplete());
    EXPECT_EQ(Rows(tab->GetGuidesList()), (QStringList{"Guide", "Guide"}));
    Shot("guides");
    EXPECT_EQ(MenuOf(tab->GetGuidesList(), 0),
              (QStringList{"Change guide name", "Change guide color", "Remove guide", "-", "Show all", "Hide all", "-",
                           "Remove all visible guides"}));
    Tovo::Test::ModalAnswers colour({Tovo::Test::PickColour(QColor(0, 0, 255))});
    tab->GetGuidesList()->setCurrentRow(1);
    MenuAction("Change guide color")->trigger();
    Refresh();
    EXPECT_EQ(scene->GetGuideLines()[1]->GetColor().b, 1.0f);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_NE(scene->GetGuideLines()[1]->GetColor().b, 1.0f);

    // Overjet then overbite, as the window's actions switch them: the switch ends the overjet
    // being picked, so the next pick starts an overbite; the overjet keeps its one point.
    scene->SetOverjetPicking();
    PickJaw(0.4);
    const std::size_t count = scene->GetMeasurements().size();
    auto* overjet = dynamic_cast<Tovo::Measurements::OverjetMeasurement*>(scene->GetMeasurements().back());
    ASSERT_NE(overjet, nullptr);
    scene->SetOverbitePicking();
    EXPECT_TRUE(scene->AddGeometryObjectPoint(
        Tovo::Math::GeometryObjectPoint(jaw->GetVertices()[0].position, jaw->GetObjectId()), Tovo::Math::Matrix()));
    ASSERT_EQ(scene->GetMeasurements().size(), count + 1);
    EXPECT_NE(dynamic_cast<Tovo::Measurements::OverbiteMeasurement*>(scene->GetMeasurements().back()), nullptr);
    Tovo::Math::Point second;
    EXPECT_FALSE(overjet->GetWorldPoint(1, second)) << "the abandoned overjet took the overbite's point";
}

TEST_F(MeasurementsTab, ShowSectionCutsTheModelsSidewaysThroughTheCurrentBiteMeasurement)
{
    // A point-to-plane measurement offers no section.
    ClickTool("Frontal plane");
    PickJaw(0.5);
    ClickTool("Frontal plane");
    ClickTool("Point to plane measurement");
    PickJaw(0.2);
    ClickTool("Point to plane measurement");
    ListWidget* list = tab->GetMeasurementsList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(MenuOf(list, 0), (QStringList{"Change name", "Remove measurement", "-", "-",
                                            "Remove all visible measurements"}));

    // An overjet picked on the jaw: its first point is where the side cut goes.
    scene->SetOverjetPicking();
    PickJaw(0.4);
    PickJaw(0.45);
    scene->SetOverjetPicking();
    ASSERT_EQ(scene->GetMeasurements().size(), 2u);
    Tovo::Math::Point first;
    ASSERT_TRUE(scene->GetMeasurements()[1]->GetWorldPoint(0, first));
    // The point-to-plane row is current; the overjet row is clicked, as a user does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    Refresh();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    Refresh();
    ASSERT_EQ(scene->GetParameters().currentMeasurementIndex, 1);
    const std::size_t wholeVertices = jaw->GetVertexCount();
    HistoryManager::GetInstance()->ClearHistory();

    EXPECT_EQ(MenuOf(list, 1, "Show section"),
              (QStringList{"Change name", "Remove measurement", "-", "-", "Show section", "-",
                           "Remove all visible measurements"}));
    Refresh();
    // The jaw is shown cut by the plane x = first.x (through the point, along y and z): the part
    // in its place and its partner lie on opposite sides of it, and together keep every vertex.
    Tovo::Geometry::GeometryObject* shown = scene->GetObjects().front();
    ASSERT_NE(shown, jaw);
    EXPECT_EQ(shown->GetWholeObject(), jaw);
    Tovo::Geometry::GeometryObject* partner = shown->GetPartnerPart();
    ASSERT_NE(partner, nullptr);
    const auto side = [&](const Tovo::Geometry::GeometryObject& part) {
        float low = 1e30f;
        float high = -1e30f;
        for (int i = 0; i < part.GetVertexCount(); ++i) {
            low = std::min(low, part.GetVertices()[i].position.x - first.x);
            high = std::max(high, part.GetVertices()[i].position.x - first.x);
        }
        return std::make_pair(low, high);
    };
    const auto [shownLow, shownHigh] = side(*shown);
    const auto [partnerLow, partnerHigh] = side(*partner);
    EXPECT_TRUE((shownLow > -1e-3f && partnerHigh < 1e-3f) || (shownHigh < 1e-3f && partnerLow > -1e-3f))
        << shownLow << ".." << shownHigh << " and " << partnerLow << ".." << partnerHigh;
    EXPECT_GE(shown->GetVertexCount() + partner->GetVertexCount(), wholeVertices);
    EXPECT_EQ(UndoSteps(), 1);

    // One undo puts the whole jaw back.
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(scene->GetObjects().front(), jaw);
    EXPECT_EQ(jaw->GetVertexCount(), wholeVertices);
}

// The actions the tab offers on none of its pages (the window's menus carry the same scene
// operations) are enabled, checked and run by the tab like the others.
class MeasurementsTabUnshownActions : public MeasurementsTab {
protected:
    QAction* Action(const char* name) const { return tab->findChild<QAction*>(QLatin1String(name)); }
    /// Triggers the action as its menu entry would, then refreshes as the window does.
    void Trigger(const char* name)
    {
        QAction* action = Action(name);
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        Refresh();
    }
};

TEST_F(MeasurementsTabUnshownActions, BiteTogglesSwitchTheirPickModeOnAndOff)
{
    const std::pair<const char*, int> toggles[] = {{"measurementsOverjet", 19}, {"measurementsOverbite", 18}};
    int steps = 0;
    for (const auto& [name, mode] : toggles) {
        SCOPED_TRACE(name);
        Trigger(name);
        EXPECT_EQ(scene->GetParameters().pickMode, mode);
        EXPECT_TRUE(Action(name)->isChecked());
        Trigger(name);
        EXPECT_EQ(scene->GetParameters().pickMode, 0);
        EXPECT_FALSE(Action(name)->isChecked());
        steps += 2;
    }
    EXPECT_EQ(UndoSteps(), steps);

    // Overbite checked switches the overjet entry off, and the study closed disables both.
    Trigger("measurementsOverjet");
    Trigger("measurementsOverbite");
    EXPECT_TRUE(Action("measurementsOverbite")->isChecked());
    EXPECT_FALSE(Action("measurementsOverjet")->isChecked());
    tab->SetStudy(nullptr);
    for (const char* name : {"measurementsOverjet", "measurementsOverbite", "measurementsSectionByPlane",
                             "measurementsInverseSection", "measurementsResetSection"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
}

TEST_F(MeasurementsTabUnshownActions, GridPlanesAreTheThreeAxisPlanesThroughTheOrigin)
{
    Trigger("measurementsGridPlanes");
    EXPECT_EQ(Rows(tab->GetPlanesList()), (QStringList{"XZ", "XY", "YZ"}));
    EXPECT_EQ(UndoSteps(), 1);
    // Each plane holds the two axes of its name as the user reads them (the user's vertical Y
    // is the scene's z) and stands 2 from a point 2 along the third.
    struct Expected {
        const wchar_t* name;
        Tovo::Math::Point on;
        Tovo::Math::Point off;
    };
    const Expected expected[] = {{L"XZ", {5, -3, 0}, {0, 0, 2}}, {L"XY", {5, 0, -3}, {0, 2, 0}},
                                 {L"YZ", {0, 5, -3}, {2, 0, 0}}};
    for (const Expected& e : expected) {
        const auto& planes = scene->GetCustomPlanes();
        const auto plane = std::find_if(planes.begin(), planes.end(), [&](auto* p) { return p->GetName() == e.name; });
        ASSERT_NE(plane, planes.end());
        EXPECT_NEAR((*plane)->GetPlane().Distance(e.on), 0.0, 1e-5);
        EXPECT_NEAR((*plane)->GetPlane().Distance(e.off), 2.0, 1e-5);
    }

    // A second run finds all three and adds none, not even an undo step; one undo takes the
    // three away.
    Trigger("measurementsGridPlanes");
    EXPECT_EQ(tab->GetPlanesList()->count(), 3);
    EXPECT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(tab->GetPlanesList()->count(), 0);
}

TEST_F(MeasurementsTabUnshownActions, SectionInverseAndResetEachAreOneUndoStep)
{
    EXPECT_FALSE(Action("measurementsSectionByPlane")->isEnabled()) << "no plane yet";
    ClickTool("Frontal plane");
    PickJaw(0.5);
    ClickTool("Frontal plane");
    EXPECT_FALSE(Action("measurementsInverseSection")->isEnabled()) << "nothing cut yet";
    EXPECT_FALSE(Action("measurementsResetSection")->isEnabled());
    HistoryManager::GetInstance()->ClearHistory();

    Trigger("measurementsSectionByPlane");
    Tovo::Geometry::GeometryObject* shown = scene->GetObjects().front();
    ASSERT_NE(shown, jaw);
    EXPECT_EQ(shown->GetWholeObject(), jaw);
    Tovo::Geometry::GeometryObject* partner = shown->GetPartnerPart();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(UndoSteps(), 1);

    // The other side takes the cut side's place; undo and redo exchange them again.
    Trigger("measurementsInverseSection");
    EXPECT_EQ(scene->GetObjects().front(), partner);
    EXPECT_EQ(UndoSteps(), 2);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects().front(), shown);
    HistoryManager::GetInstance()->Redo();
    Refresh();
    EXPECT_EQ(scene->GetObjects().front(), partner);

    // Reset brings the whole jaw back and forgets the section, so the plane cuts again.
    Trigger("measurementsResetSection");
    EXPECT_EQ(scene->GetObjects().front(), jaw);
    EXPECT_EQ(UndoSteps(), 3);
    EXPECT_FALSE(Action("measurementsInverseSection")->isEnabled());
    EXPECT_FALSE(Action("measurementsResetSection")->isEnabled());
    Trigger("measurementsSectionByPlane");
    EXPECT_NE(scene->GetObjects().front(), jaw);
    HistoryManager::GetInstance()->Undo();
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(scene->GetObjects().front(), partner) << "undoing the reset puts the cut side back";
}

TEST_F(MeasurementsTabUnshownActions, ShowBracketsFollowsItsCheckWithoutAnUndoStep)
{
    // The switch is the tab's own: the arches tab's and the set-up's stay as they are.
    scene->SetBracketsShownInArchesTab(true);
    ASSERT_FALSE(scene->AreBracketsShownInMeasurementsTab());
    Trigger("measurementsShowBrackets");
    EXPECT_TRUE(scene->AreBracketsShownInMeasurementsTab());
    Trigger("measurementsShowBrackets");
    EXPECT_FALSE(scene->AreBracketsShownInMeasurementsTab());
    EXPECT_TRUE(scene->AreBracketsShownInArchesTab());
    EXPECT_FALSE(scene->AreBracketsShown());
    EXPECT_EQ(UndoSteps(), 0);
}

} // namespace
