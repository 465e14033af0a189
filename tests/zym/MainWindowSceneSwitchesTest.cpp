// The window's switches of what the active scene shows (implants and their parts, the drawn
// nerves, the scans kept under a name, the set-up teeth), the nerves started afresh, the wax-up
// tooth of a tooth button, and the undo steps of the window's own record and of the contour tab
// that refresh the window's actions. On the sample study (the CT series of
// scripts/make-sample-data.sh and its jaw scan). This edition offers none of the switches in a
// menu: the cases call the window's slots as an edition that offers them does.
#include "MainWindow.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/components/HistoryCommandMainWindow.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QDockWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace MainWindowSceneSwitchesCases {

using History::HistoryManager;

class MainWindowSceneSwitches : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        HistoryManager::GetInstance()->ClearHistory();
    }

    Geometry::Geometry& Scene() { return *window.GetStudy()->GetActiveGeometry(); }

    /// The objects of the scene with exactly that name, in order.
    std::vector<Geometry::GeometryObject*> Named(const std::wstring& name)
    {
        std::vector<Geometry::GeometryObject*> found;
        for (Geometry::GeometryObject* object : Scene().GetObjects())
            if (object->GetName() == name)
                found.push_back(object);
        return found;
    }

    /// Undoes one step and tells whether it was the only one.
    static bool UndoTheOnlyStep()
    {
        HistoryManager::GetInstance()->Undo();
        return !HistoryManager::GetInstance()->CanUndo();
    }

    MainWindow window;
};

// Each implant switch turns its display flag over as one undo step; the abutment and guiding
// switches build the implant's missing parts.
TEST_F(MainWindowSceneSwitches, EachImplantSwitchTurnsItsFlagAsOneUndoStep)
{
    Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 1.5});
    ASSERT_TRUE(Scene().CreateImplant(&entry, Math::Matrix()));
    HistoryManager::GetInstance()->ClearHistory();
    const Implants::Implant& implant = *Scene().GetImplants().front();
    ASSERT_TRUE(implant.GetDefinition()->GetLayer(1)->GetHeights().empty());
    ASSERT_TRUE(implant.GetDefinition()->GetLayer(9)->GetHeights().empty());
    const struct {
        const char* name;
        void (MainWindow::*slot)();
        bool Geometry::GeometryParameters::*flag;
    } cases[] = {
        {"Implants", &MainWindow::ImplantsActionTriggered, &Geometry::GeometryParameters::showImplants},
        {"Implants axis", &MainWindow::ImplantsAxisActionTriggered, &Geometry::GeometryParameters::implantDisplayFlag1},
        {"Abutment axis", &MainWindow::AbutmentAxisActionTriggered, &Geometry::GeometryParameters::implantDisplayFlag2},
        {"Abutment", &MainWindow::AbutmentActionTriggered, &Geometry::GeometryParameters::showAbutments},
        {"Guiding", &MainWindow::GuidingActionTriggered, &Geometry::GeometryParameters::showImplantLayer9},
        {"Implants safty cylindre", &MainWindow::ToggleImplantSafetyZonesVisibilityActionTriggered,
         &Geometry::GeometryParameters::showImplantsSafetyZones},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = Scene().GetParameters().*c.flag;
        (window.*c.slot)();
        EXPECT_EQ(Scene().GetParameters().*c.flag, !before);
        EXPECT_TRUE(UndoTheOnlyStep());
        EXPECT_EQ(Scene().GetParameters().*c.flag, before);
        HistoryManager::GetInstance()->ClearHistory();
    }
    window.AbutmentActionTriggered();
    window.GuidingActionTriggered();
    EXPECT_FALSE(implant.GetDefinition()->GetLayer(1)->GetHeights().empty()) << "no abutment was built";
    EXPECT_FALSE(implant.GetDefinition()->GetLayer(9)->GetHeights().empty()) << "no guiding part was built";
}

// The nerve switch shows every drawn object while one is hidden, else hides them all, one undo
// step each; without a drawn object it records nothing.
TEST_F(MainWindowSceneSwitches, TheNerveSwitchShowsOrHidesEveryDrawnObject)
{
    window.ToggleNervesVisibilityTriggered();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "a step without a drawn object";

    window.RestartNamedObject(L"Left nerve");
    window.RestartNamedObject(L"Right nerve");
    Geometry::GeometryObject* left = Named(L"Left nerve").at(0);
    Geometry::GeometryObject* right = Named(L"Right nerve").at(0);
    Geometry::GeometryObject* jaw = Scene().GetObjects().front();
    left->SetVisible(false, nullptr);
    HistoryManager::GetInstance()->ClearHistory();

    window.ToggleNervesVisibilityTriggered();
    EXPECT_TRUE(left->IsVisible() && right->IsVisible());
    window.ToggleNervesVisibilityTriggered();
    EXPECT_FALSE(left->IsVisible() || right->IsVisible());
    EXPECT_TRUE(jaw->IsVisible()) << "the jaw scan is no drawn object";
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(left->IsVisible() && right->IsVisible());
    EXPECT_TRUE(UndoTheOnlyStep());
    EXPECT_FALSE(left->IsVisible());
    EXPECT_TRUE(right->IsVisible());
}

// A nerve started afresh replaces the first object of its name by an empty drawn one, one undo
// step; a second object of the name stays.
TEST_F(MainWindowSceneSwitches, ANerveStartedAfreshReplacesTheFirstOfItsName)
{
    window.RestartNamedObject(L"Left nerve");
    ASSERT_EQ(Named(L"Left nerve").size(), 1u) << "made when there was none";
    Scene().GetObjects().front()->SetName(L"Left nerve", false);
    const std::vector<Geometry::GeometryObject*> before = Named(L"Left nerve");
    ASSERT_EQ(before.size(), 2u);
    HistoryManager::GetInstance()->ClearHistory();

    window.RestartNamedObject(L"Left nerve");
    const std::vector<Geometry::GeometryObject*> after = Named(L"Left nerve");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(std::count(after.begin(), after.end(), before.front()), 0) << "the first one stayed";
    EXPECT_EQ(std::count(after.begin(), after.end(), before.back()), 1) << "the second one went";
    Geometry::GeometryObject* fresh = after.back();
    EXPECT_TRUE(fresh->IsUserCreated());
    EXPECT_EQ(fresh->GetVertexCount(), 0);
    EXPECT_TRUE(Scene().IsNewGeometryObjectPickMode()) << "the new nerve waits for its points";
    EXPECT_TRUE(UndoTheOnlyStep());
    EXPECT_EQ(Named(L"Left nerve"), before);
}

// A nerve started afresh in the DICOM layout sets its slice views to pick the nerve's points;
// "Finish nerve creation" sets them back and ends the scene's picking.
TEST_F(MainWindowSceneSwitches, TheSliceViewsPickANerveUntilItsCreationIsFinished)
{
    window.GetAction("DICOM view")->trigger();
    auto* dicom = qobject_cast<Components::DICOMViewWidget*>(window.CurrentView());
    ASSERT_NE(dicom, nullptr);
    ASSERT_NE(dicom->GetAxialView()->GetOperationMode(), 6);
    window.RestartNamedObject(L"Right nerve");
    for (Components::DICOMWidget* view : {dicom->GetAxialView(), dicom->GetCoronalView(), dicom->GetSagittalView()})
        EXPECT_EQ(view->GetOperationMode(), 6);
    EXPECT_TRUE(Scene().IsNewGeometryObjectPickMode());
    window.FinishNerveCreationTriggered();
    for (Components::DICOMWidget* view : {dicom->GetAxialView(), dicom->GetCoronalView(), dicom->GetSagittalView()})
        EXPECT_EQ(view->GetOperationMode(), 0);
    EXPECT_FALSE(Scene().IsNewGeometryObjectPickMode());
}

// A study with a patient-form record is named by the record in the title, in place of the
// DICOM patient.
TEST_F(MainWindowSceneSwitches, APatientFormRecordNamesTheStudyInTheTitle)
{
    ASSERT_TRUE(window.windowTitle().contains(" Patient: ")) << window.windowTitle().toStdString();
    Studies::ClientAccount record;
    record.displayName = L"Anna Berg \u00c5BC";
    window.GetStudy()->SetClientAccount(record);
    window.RefreshAfterStudyChange(window.GetStudy(), false);
    EXPECT_TRUE(window.windowTitle().endsWith(QString::fromWCharArray(L" Anna Berg \u00c5BC")))
        << window.windowTitle().toStdString();
    EXPECT_FALSE(window.windowTitle().contains(" Patient: "));
}

// The plane and measurement tools are checked as the scene's pick mode says: starting an overbite
// after an overjet leaves the overjet unchecked.
TEST_F(MainWindowSceneSwitches, TheMeasurementToolsAreCheckedByTheScenesPickMode)
{
    window.GetAction("Overjet")->trigger();
    ASSERT_EQ(Scene().GetParameters().pickMode, 19);
    EXPECT_TRUE(window.GetAction("Overjet")->isChecked());
    window.GetAction("Overbite")->trigger();
    ASSERT_EQ(Scene().GetParameters().pickMode, 18);
    EXPECT_TRUE(window.GetAction("Overbite")->isChecked());
    EXPECT_FALSE(window.GetAction("Overjet")->isChecked());
    Scene().CancelPickMode();
    window.StudyChanged();
    EXPECT_FALSE(window.GetAction("Overbite")->isChecked());
}

// The Filters tab serves the panoramic layout also while the layout hides the volume.
TEST_F(MainWindowSceneSwitches, TheFiltersTabServesThePanoramicLayoutWithTheVolumeHidden)
{
    window.GetAction("Panoramic view")->trigger();
    Components::BaseViewWidget* panoramic = window.CurrentView();
    ASSERT_NE(panoramic, nullptr);
    if (panoramic->IsVolumeShown(nullptr))
        window.GetAction("Show volume")->trigger();
    ASSERT_FALSE(panoramic->IsVolumeShown(nullptr));
    window.StudyChanged();
    QDockWidget* filters = window.DockTabs().front();
    ASSERT_EQ(filters->windowTitle(), "Filters");
    EXPECT_TRUE(filters->isEnabled());
}

// The scan switches turn over every object of their name, and only those.
TEST_F(MainWindowSceneSwitches, AScanSwitchTurnsOverTheObjectsOfItsName)
{
    window.AddWaxUpToothFromButton(QStringLiteral("36"));
    Geometry::GeometryObject* jaw = Scene().GetObjects().front();
    Geometry::GeometryObject* tooth = Scene().GetObjects().back();
    jaw->SetName(L"Lego", false);
    tooth->SetName(L"brick", false);
    tooth->SetVisible(false, nullptr);
    window.ToggleNamedObjectsVisibility(L"Lego");
    EXPECT_FALSE(jaw->IsVisible());
    EXPECT_FALSE(tooth->IsVisible());
    window.ToggleNamedObjectsVisibility(L"brick");
    EXPECT_FALSE(jaw->IsVisible());
    EXPECT_TRUE(tooth->IsVisible());
    window.ToggleNamedObjectsVisibility(L"Model");
    EXPECT_FALSE(jaw->IsVisible());
    EXPECT_TRUE(tooth->IsVisible());
}

// The set-up switch gives every set-up tooth the opposite of the first one's visibility, one undo
// step; a wax-up tooth added while the set-up is hidden comes hidden.
TEST_F(MainWindowSceneSwitches, TheSetupSwitchFollowsTheFirstTooth)
{
    window.AddWaxUpToothFromButton(QStringLiteral("36"));
    window.AddWaxUpToothFromButton(QStringLiteral("37"));
    std::vector<Geometry::GeometryObject*> teeth;
    for (Geometry::GeometryObject* object : Scene().GetObjects())
        if (object->GetName().rfind(L"Tooth:", 0) == 0)
            teeth.push_back(object);
    ASSERT_EQ(teeth.size(), 2u);
    EXPECT_TRUE(teeth[0]->IsVisible() && teeth[1]->IsVisible());
    teeth[1]->SetVisible(false, nullptr);
    HistoryManager::GetInstance()->ClearHistory();

    window.VirtualSetupActionTriggered();
    EXPECT_FALSE(teeth[0]->IsVisible() || teeth[1]->IsVisible());
    EXPECT_TRUE(Scene().GetObjects().front()->IsVisible()) << "the jaw scan is no set-up tooth";
    window.AddWaxUpToothFromButton(QStringLiteral("35"));
    EXPECT_FALSE(Scene().GetObjects().back()->IsVisible()) << "a tooth shown beside a hidden set-up";
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(UndoTheOnlyStep());
    EXPECT_TRUE(teeth[0]->IsVisible());
    EXPECT_FALSE(teeth[1]->IsVisible());
}

// The window's record of its current layout (kind 0) is exchanged by undo and redo without a
// switch, and the window's actions follow.
TEST_F(MainWindowSceneSwitches, TheWindowsLayoutRecordIsExchangedAndTheActionsFollow)
{
    Components::BaseViewWidget* shown = window.CurrentView();
    auto* other = window.GetLayout<Components::OneViewWidget>();
    ASSERT_NE(other, shown);
    HistoryManager::GetInstance()->AddCommand(
        new History::Components::HistoryCommandMainWindow(nullptr, 0, &window, other));
    QAction* close = window.GetAction("Close study");
    close->setEnabled(false);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(window.CurrentView(), other);
    EXPECT_TRUE(close->isEnabled()) << "the window's actions were not refreshed";
    close->setEnabled(false);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(window.CurrentView(), shown);
    EXPECT_TRUE(close->isEnabled());
}

// Undoing a change of the contour tab's span tells the study, and the window's actions follow.
TEST_F(MainWindowSceneSwitches, UndoingTheContourSpanRefreshesTheWindow)
{
    auto* tab = new Components::ContourTabWidget(QStringLiteral("Contours"), &window, Qt::WindowFlags());
    window.addDockWidget(Qt::RightDockWidgetArea, tab);
    tab->setVisible(false);
    tab->SetStudy(window.GetStudy());
    HistoryManager::GetInstance()->ClearHistory();
    const int span = tab->GetTabState().first;
    tab->valueChangedSpinBoxSlot(span + 2, true);
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    QAction* close = window.GetAction("Close study");
    close->setEnabled(false);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(tab->GetTabState().first, span);
    EXPECT_TRUE(close->isEnabled()) << "the window's actions were not refreshed";
    tab->SetStudy(nullptr);
}

} // namespace MainWindowSceneSwitchesCases
} // namespace Tovo::Test
