// Study notifications, the installation of a new study and the action states that follow it.
#include "MainWindow.h"
#include "MainWindowTabs.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DoubleViewWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GradientWidget.h"
#include "tovo/components/ImplantPropertiesToolbar.h"
#include "tovo/components/OcclusionViewWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/SuperimpositionViewWidget.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Moveable.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/PatientName.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QStackedLayout>
#include <QStringList>
#include <QToolButton>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::BaseViewWidget;

namespace {

/// What the action rules read of the window, its study and its current layout.
struct StudyActionState
{
    bool study = false;         // S
    // The defaults describe a window without a study. This one is then true, so a row that does
    // not test study, such as "Occlusion view", can be enabled with nothing open.
    bool notComparison = true;  // NC
    bool zeroModel = false;     // Z
    // Filled from IsSaved alone, so it is also true for a study that was saved inside a container
    // and has no path of its own.
    bool hasFile = false;
    bool superimposition = false;
    bool comparison = false;
    bool scene = false;         // G
    bool cephalometryTab = false; // T
    bool cephalometryMode = false; // M
    // Counted rather than flagged, because measuring from a point to a plane needs one custom
    // plane and from plane to plane needs two.
    int customPlanes = 0;
    bool basesHidden = false;
    bool occlusionMapShown = false;
    bool collisionMapShown = false;
    bool occlusionContactsOnly = false;
    bool goodVolumeQuality = false;
    bool mipVolumeQuality = false;
    bool cutParts = false;
    bool canUndo = false;
    bool canRedo = false;
    const BaseViewWidget* layout = nullptr; // L, null only before the views are made, when no study is open
};

using StateTest = bool (*)(const StudyActionState&);

/// One row of the action rules: the keys it sets, when they are enabled and (when given) checked.
struct ActionRule
{
    // The list only refers to its array of strings. That array lives as long as the row because
    // the rows are brace-initialised in place in a table at namespace scope; a row returned from a
    // function would point to a dead array.
    std::initializer_list<const char*> keys;
    StateTest enabled;
    // A null test leaves the action's check mark untouched, which suits actions whose mark is set
    // elsewhere in StudyChanged, as for "Show Maxilla". Both tests are plain function pointers, so
    // the lambdas cannot capture and must read everything from the state.
    StateTest checked;
};

bool OcclusionToolsEnabled(const StudyActionState& s)
{
    // study has to be tested first: && stops there when nothing is open, and only an open study
    // guarantees a layout to call. The rows below that use layout keep the same order or test
    // layout itself.
    return s.study && s.layout->Are3DObjectsShown(nullptr) && s.notComparison && !s.cephalometryTab;
}

bool VolumeQualityToolsEnabled(const StudyActionState& s)
{
    // Stricter than "Show volume", which asks only whether the layout can show a volume; the
    // quality tools need it to be shown already.
    return s.study && s.layout->IsVolumeShownAndAllowed() && s.notComparison && !s.cephalometryMode;
}

// The rows in the order they are applied.
const ActionRule actionRules[] = {
    {{"Show Maxilla", "Show Mandible"}, [](const StudyActionState& s) { return s.study && s.layout->CanShowJaws() && !s.cephalometryTab; },
     nullptr},
    {{"Perspective view"}, [](const StudyActionState& s) { return s.study && !s.cephalometryTab; },
     [](const StudyActionState& s) { return s.study && s.layout->IsPerspective(); }},
    {{"Stereo view"}, [](const StudyActionState& s) { return s.study && !s.cephalometryTab; },
     [](const StudyActionState& s) { return s.study && s.layout->IsStereo(); }},
    {{"Open articulator file", "Close study", "Save study", "Save study as", "Export", "Upload as Tovo model file",
      "Create ISO file", "Create CD"},
     [](const StudyActionState& s) { return s.study; }, nullptr},
    {{"Save model file"}, [](const StudyActionState& s) { return s.study && s.hasFile; }, nullptr},
    {{"Model information", "Lock study", "Save model file as", "Print wafer report", "Print drill guide report",
      "Lock implants"},
     [](const StudyActionState& s) { return s.study; }, nullptr},
    {{"Occlusion view"}, [](const StudyActionState& s) { return s.notComparison && !s.cephalometryTab; }, nullptr},
    {{"Show volume"},
     [](const StudyActionState& s) {
         // The check mark asks less than enabling does: in a comparison or in the cephalometry
         // mode the action is grey but still tells whether the volume is shown.
         return s.study && s.layout->CanShowVolume() && s.notComparison && !s.cephalometryMode;
     },
     [](const StudyActionState& s) { return s.study && s.layout->CanShowVolume() && s.layout->IsVolumeShown(nullptr); }},
    {{"Show outline"},
     [](const StudyActionState& s) {
         return s.study && s.layout->CanShowOutline() && s.notComparison &&
                (s.layout->Are3DObjectsShown(nullptr) || s.cephalometryMode);
     },
     [](const StudyActionState& s) { return s.layout && s.layout->IsOutlineShown(nullptr); }},
    {{"Show planes"}, [](const StudyActionState& s) { return s.study && s.layout->CanShowPlanes() && s.notComparison; },
     [](const StudyActionState& s) { return s.study && s.layout->CanShowPlanes() && s.layout->ArePlanesShown(nullptr); }},
    {{"Show 3D objects"},
     [](const StudyActionState& s) { return s.study && s.layout->CanShow3DObjects() && !s.cephalometryMode; },
     [](const StudyActionState& s) {
         return s.study && s.layout->CanShow3DObjects() && s.layout->Are3DObjectsShown(nullptr);
     }},
    // The occlusion switches are checked from the scene, so that they follow its map through undo
    // and redo and into a study opened with a map shown.
    {{"Show occlusion"}, OcclusionToolsEnabled, [](const StudyActionState& s) { return s.occlusionMapShown; }},
    {{"Update occlusion"}, OcclusionToolsEnabled, nullptr},
    {{"Show occlusion contact"}, OcclusionToolsEnabled, [](const StudyActionState& s) { return s.occlusionContactsOnly; }},
    {{"Show collisions"},
     [](const StudyActionState& s) { return s.study && s.layout->Are3DObjectsShown(nullptr) && s.notComparison; },
     [](const StudyActionState& s) { return s.collisionMapShown; }},
    // The volume quality switches show what the renderer draws with, and only while the volume is
    // shown: hidden with it, they come back with it through undo and redo.
    {{"Show good volume quality"}, VolumeQualityToolsEnabled,
     [](const StudyActionState& s) { return s.study && s.layout->IsVolumeShownAndAllowed() && s.goodVolumeQuality; }},
    {{"Show MPI"}, VolumeQualityToolsEnabled,
     [](const StudyActionState& s) { return s.study && s.layout->IsVolumeShownAndAllowed() && s.mipVolumeQuality; }},
    {{"Replace model file", "Import maxilla 3D model file", "Import mandible 3D model file", "Import 3D model file"},
     [](const StudyActionState& s) { return s.study && s.notComparison; }, nullptr},
    {{"Undo"}, [](const StudyActionState& s) { return s.canUndo; }, nullptr},
    {{"Redo"}, [](const StudyActionState& s) { return s.canRedo; }, nullptr},
    {{"Clear history"}, [](const StudyActionState& s) { return s.canUndo || s.canRedo; }, nullptr},
    {{"Pick point"}, [](const StudyActionState& s) { return s.study && s.layout->CanPickPoint(); },
     [](const StudyActionState& s) { return s.layout && s.layout->GetFocusedOperationMode() == 6; }},
    // The cephalometry mode keeps its one view facing the picture from a side.
    {{"Front view", "Back view", "Top view", "Bottom view"},
     [](const StudyActionState& s) {
         // Without a focused GL widget, as when a slice has the focus, there is no 3D view to
         // turn. "Left view" and "Right view" below leave out the cephalometry test, since a view
         // from a side is what that mode keeps.
         return s.study && s.layout->GetFocusedGLWidget() != nullptr && !s.cephalometryMode;
     },
     nullptr},
    {{"Left view", "Right view"},
     [](const StudyActionState& s) { return s.study && s.layout->GetFocusedGLWidget() != nullptr; }, nullptr},
    {{"One view", "Implant view", "Two views", "Four views"}, [](const StudyActionState& s) { return !s.cephalometryMode; },
     nullptr},
    {{"Wax-up", "Implant editor", "Reset view", "Show/Hide all tabs", "Show default tabs"},
     [](const StudyActionState& s) { return s.study; }, nullptr},
    {{"Swap DICOMs anterior with posterior", "Swap DICOMs right with left", "Swap DICOMs head with foot"},
     [](const StudyActionState& s) { return s.study && s.notComparison; }, nullptr},
    {{"Horizontal plane", "Sagittal plane", "Frontal plane", "Point to point measurement", "Angle measurement",
      "Segment measurement", "Overjet", "Overbite"},
     [](const StudyActionState& s) { return s.study && !s.zeroModel; }, nullptr},
    {{"Reference point measurement"}, [](const StudyActionState& s) { return s.study; }, nullptr},
    {{"Point to plane measurement", "Section by current plane", "Move current plane anteriorly (+1)",
      "Move current plane anteriorly (+0.1)", "Move current plane posteriorly (+1)",
      "Move current plane posteriorly (+0.1)"},
     [](const StudyActionState& s) { return s.study && s.scene && s.customPlanes >= 1; }, nullptr},
    {{"Plane to plane measurement"}, [](const StudyActionState& s) { return s.study && s.scene && s.customPlanes >= 2; },
     nullptr},
    {{"Project on plane"}, [](const StudyActionState& s) { return s.study && s.scene; }, nullptr},
    {{"Inverse section", "Reset section"}, [](const StudyActionState& s) { return s.study && s.scene && s.cutParts; },
     nullptr},
    {{"Hide bases"},
     [](const StudyActionState& s) {
         return s.study && s.layout->CanShowJaws() && s.notComparison && !s.cephalometryTab;
     },
     [](const StudyActionState& s) { return s.study && s.scene && s.basesHidden; }},
    {{"Open next model", "Manage models", "Superimpose models"},
     [](const StudyActionState& s) { return s.study && !s.comparison; }, nullptr},
    {{"Cancel superimposition"}, [](const StudyActionState& s) { return s.study && s.comparison && s.superimposition; },
     nullptr},
    {{"Load Lego", "Load Model", "Load Set-up", "Filter popup", "Nerve in 3D view", "Implants", "Implants axis",
      "Implants safty cylindre", "Abutment", "Abutment axis", "Guiding", "Left nerve", "Right nerve", "DICOM validation",
      "Preplanning of the implants positions", "Fusion and separation", "Export guiding",
      "Modification of position of the implant", "Creation of sleeves", "Reference brick", "3D Scan brick",
      "3D Scan model", "3D Scan Set up", "Virtual Set up", "Patient form", "Nerve's detection"},
     [](const StudyActionState& s) { return s.study; }, nullptr},
};

} // namespace

// ---- Study notifications ----

void MainWindow::VolumeImagesChanged()
{
    // Before the views are made there is no current widget; qobject_cast then gives null and the
    // notification does nothing. The notifications down to ViewHookValue have the same guard and
    // tell only the layout on show.
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->UpdateSlices();
}

void MainWindow::SliceImagesChanged()
{
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->UpdateSlicesIfStudy();
}

void MainWindow::View3DChanged()
{
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->UpdateViews();
}

void MainWindow::SceneChanged()
{
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->RepaintGLViews();
}

void MainWindow::ViewsChanged()
{
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->UpdateOutline();
}

void MainWindow::ViewHook()
{
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->ViewHook();
}

void MainWindow::ViewHookValue(int value)
{
    if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget()))
        layout->ViewHookValue(value);
}

void MainWindow::ShowInformation(const QString& title, const QString& text)
{
    QMessageBox::information(this, title, text, QMessageBox::Ok);
}

void MainWindow::ShowCephalometryHelp(int pointIndex)
{
    if (auto* cephalometry = MadeTab(cephalometryTab))
        cephalometry->ShowHelpPicture(pointIndex != 0);
}

// ---- Action states ----

void MainWindow::StudyChanged()
{
    // Everything is worked out anew from the study, its scene and the layout on show, so the
    // method can be called after any change, with no study and before the views exist, when layout
    // is null. First a snapshot is taken, then it is applied to the actions, tabs and tools.
    auto* layout = qobject_cast<BaseViewWidget*>(viewStack->currentWidget());
    StudyActionState state;
    Tovo::Studies::Study* study = currentStudy.get();
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    state.study = study != nullptr;
    state.comparison = study && study->IsComparison();
    state.notComparison = !state.comparison;
    state.zeroModel = study && study->IsZeroModel();
    state.hasFile = study && study->IsSaved();
    state.superimposition = study && study->IsSuperimposition();
    state.scene = scene != nullptr;
    state.cephalometryTab = IsCephalometryTabShown();
    state.cephalometryMode = cephalometryActionsEnabled;
    state.customPlanes = scene ? static_cast<int>(scene->GetCustomPlanes().size()) : 0;
    state.basesHidden = scene && scene->GetHideBases();
    if (scene) {
        const Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
        state.occlusionMapShown = scene->IsOcclusionMapShown();
        // A distance map has a kind, so being shown is not enough: "Show collisions" is checked
        // only when the map on show is the collision one.
        state.collisionMapShown = parameters.distanceMapShown &&
                                  parameters.distanceMapKind == Tovo::Geometry::Geometry::CollisionDistanceMap;
        state.occlusionContactsOnly = scene->IsOcclusionOptionOn();
    }
    state.cutParts = scene && scene->CanInterchangeCutParts();
    // These are class-wide settings, not part of the study, so they are read even with none open;
    // the rows that use them test study themselves.
    state.goodVolumeQuality = Tovo::Layers::LayerContainer::IsGoodVolumeQuality();
    state.mipVolumeQuality = Tovo::Layers::LayerContainer::IsMIPVolumeQuality();
    const Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    state.canUndo = history->CanUndo();
    state.canRedo = history->CanRedo();
    state.layout = layout;

    // Rows are applied from top to bottom, so if two named the same key the later one would win. A
    // key without an action is skipped.
    for (const ActionRule& rule : actionRules) {
        for (const char* key : rule.keys) {
            QAction* action = GetAction(key);
            if (!action)
                continue;
            action->setEnabled(rule.enabled(state));
            // setChecked emits toggled but not triggered, so refreshing the marks does not start
            // commands connected to triggered.
            if (rule.checked)
                action->setChecked(rule.checked(state));
        }
    }

    // The plane and measurement tools show which of them the scene picks for.
    if (study && scene) {
        // Each action stands beside the pick mode it answers to. The numbers differ, so at most
        // one mark is set: with mode 12 "Sagittal plane" is checked and the others are cleared,
        // and a mode not listed clears them all. Without a scene the marks stay as they were.
        const std::pair<const char*, int> pickModes[] = {
            {"Horizontal plane", 14},           {"Sagittal plane", 12},         {"Frontal plane", 13},
            {"Point to point measurement", 7}, {"Point to plane measurement", 11}, {"Angle measurement", 10},
            {"Segment measurement", 8},        {"Reference point measurement", 26}, {"Overjet", 19},
            {"Overbite", 18}};
        for (const auto& [key, mode] : pickModes) {
            if (QAction* action = GetAction(key))
                action->setChecked(scene->GetParameters().pickMode == mode);
        }
    }

    // The jaw switches show the focused 3D view's jaws; without a study they stay as they are.
    if (study) {
        const std::pair<const char*, bool> jaws[] = {{"Show Maxilla", layout->IsFocusedMaxillaVisible()},
                                                     {"Show Mandible", layout->IsFocusedMandibleVisible()}};
        for (const auto& [key, shown] : jaws) {
            if (QAction* action = GetAction(key))
                action->setChecked(shown);
        }
    }

    // Tabs in step with the study.
    const auto enableTab = [](QDockWidget* tab, bool enabled) {
        if (tab)
            tab->setEnabled(enabled);
    };
    if (auto* pictures = MadeTab(picturesTab))
        pictures->SetStudy(study);
    // The objects tab follows the layout and is greyed while the 3D objects are hidden.
    // state.study stands first because layout may be null without a study.
    enableTab(objects3DTab, state.study && layout->Are3DObjectsShown(nullptr) && !state.zeroModel);
    enableTab(articulatorTab, state.study && state.notComparison && !state.zeroModel);
    enableTab(orientationTab, state.study && state.notComparison);
    enableTab(surgeryTab, state.study && state.notComparison);
    enableTab(measurementsTab, state.study && !state.zeroModel);
    // In the DICOM and panoramic layouts the filters can be used whether or not a volume is shown;
    // any other layout must be showing its volume.
    enableTab(filtersTab, state.study && state.notComparison &&
                              (layout == dicomViewWidget || layout == panoramicViewWidget ||
                               layout->IsVolumeShown(nullptr)));
    enableTab(waferTab, state.notComparison);
    enableTab(drillGuideTab, state.notComparison);

    // The checked layout action (before the views are made, the one-view layout that comes first).
    const char* layoutKey = "One view";
    if (layout) {
        // The current layout is compared by address with the window's own layouts. One that
        // matches none of them keeps the starting key, "One view".
        if (layout == dicomViewWidget)
            layoutKey = "DICOM view";
        else if (layout == fourViewWidget)
            layoutKey = "Four views";
        else if (layout == panoramicViewWidget)
            layoutKey = "Panoramic view";
        else if (layout == occlusionViewWidget)
            layoutKey = "Occlusion view";
        else if (layout == superimpositionViewWidget)
            layoutKey = "Superimposition view";
        else if (layout == doubleViewWidget)
            layoutKey = "Two views";
    }
    // All the layout keys are set again, not just the new one, so the mark of the previous layout
    // goes. qstrcmp compares the characters, because equal string literals need not share an
    // address.
    for (const char* key : {"DICOM view", "Superimposition view", "One view", "Four views", "Two views",
                            "Occlusion view", "Panoramic view", "Implant view"}) {
        if (QAction* action = GetAction(key))
            action->setChecked(qstrcmp(key, layoutKey) == 0);
    }

    // View tools (none before the views are made).
    if (layout) {
        const int mode = layout->GetFocusedOperationMode();
        const bool rotateView = layout->CanRotateView() && !state.cephalometryTab;
        if (QAction* rotate = GetAction("Rotate")) {
            rotate->setEnabled(rotateView);
            // The mark needs the ability as well as the mode, so Rotate does not look active while
            // the cephalometry tab has it disabled. Pan and Zoom go by the mode alone.
            rotate->setChecked(rotateView && mode == 1);
        }
        if (QAction* pan = GetAction("Pan")) {
            pan->setEnabled(layout->CanTranslateView());
            // Two mode numbers count as Pan and two as Zoom: with mode 4 Pan is checked and Zoom,
            // which answers to 3 and 5, is not.
            pan->setChecked(mode == 2 || mode == 4);
        }
        if (QAction* zoom = GetAction("Zoom")) {
            zoom->setEnabled(layout->CanScaleView());
            zoom->setChecked(mode == 3 || mode == 5);
        }
        // The two buttons offer menus only in the DICOM layout with the focus outside a 3D view.
        // The first test keeps a null dicomViewWidget from matching a null currentView.
        const bool sliceFocus = dicomViewWidget && currentView == dicomViewWidget && !layout->GetFocusedGLWidget();
        for (QToolButton* button : {scaleToolButton, translateToolButton}) {
            if (!button)
                continue;
            // A tool button does not own its menu, so setting null only detaches it and the same
            // menu can be set again later.
            button->setMenu(sliceFocus ? (button == scaleToolButton ? scaleMenu : translateMenu) : nullptr);
            button->setPopupMode(sliceFocus ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        }
        // The object tools move what the scene has made current, as long as it is no drawn
        // object; with the focus on a slice they need the objects' outlines shown there.
        const bool objectsReachable = layout->GetFocusedGLWidget()
                                          ? layout->Are3DObjectsShown(nullptr)
                                          : layout->CanShowOutline() && layout->IsOutlineShown(nullptr) &&
                                                layout->Are3DObjectsShown(nullptr);
        // All four must hold: a scene, objects that can be reached from the focused view, a
        // current object that is not user-created, and movements that are not locked. The scene
        // test also guards the calls after it.
        const bool objectTools = scene && objectsReachable && scene->IsCurrentObjectNotUserCreated() &&
                                 !scene->IsObjectMovementsLocked();
        // Only a wax-up tooth is scaled; the scale tool counts as off on anything else.
        Tovo::Geometry::Moveable* current = scene ? scene->GetCurrentItem() : nullptr;
        const bool scalable = current && current->IsWaxUp();
        // Only this copy is changed below; the layout keeps its own sub-mode. A 4 on something
        // that is not a wax-up tooth becomes 0, which no row of the table below has, so none of
        // the four tools is checked.
        int subMode = layout->GetFocusedOperationSubMode();
        if (!scalable && subMode == 4)
            subMode = 0;
        const struct
        {
            const char* key;
            bool capability;
            int subMode;
        } objectActions[] = {{"Rotate object", layout->CanRotateObject(), 1},
                             {"Pan object", layout->CanTranslateObject(), 2},
                             {"Scale object", scalable, 4},
                             {"Pan pivot", layout->CanTranslatePivot(), 3}};
        for (const auto& entry : objectActions) {
            if (QAction* action = GetAction(entry.key)) {
                action->setEnabled(objectTools && entry.capability);
                action->setChecked(subMode == entry.subMode);
            }
        }
    }

    // Recent study files.
    const Settings& settings = Settings::Instance();
    // Actions beyond the end of the list get an empty path and are hidden: with two recent files
    // and four actions, the last two disappear. The text must stay the bare path, since the
    // LastOpenedModel slots read it back to open the file.
    for (std::size_t i = 0; i < lastOpenedModelActions.size(); ++i) {
        QAction* action = lastOpenedModelActions[i];
        const QString path = i < settings.LastOpenedModels.size() ? QString::fromStdWString(settings.LastOpenedModels[i])
                                                                   : QString();
        action->setVisible(!path.isEmpty());
        action->setText(path);
    }
    if (!study)
        SetActionIcon(GetAction("Fusion and separation"), QStringLiteral("toolbar/fusion.png"));
    if (scene) {
        if (QAction* group = GetAction("Group all objects"))
            group->setText(scene->GetGroups().empty() ? tr("Group all objects") : tr("Ungroup all objects"));
    }
    // The study is passed on even when it is null, so the tabs learn of a closed study through the
    // same call.
    if (auto* tab = MadeTab(implantsTab))
        tab->SetStudy(study, layout == dicomViewWidget);
    if (implantProperties)
        implantProperties->SetStudy(study);
    if (auto* tab = MadeTab(drillGuideTab))
        tab->UpdateFromStudy(study);
    if (auto* tab = MadeTab(waferTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(orientationTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(textTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(waxUpTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(surgeryTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(cephalometryTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(articulatorTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(measurementsTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(airwaysTab))
        tab->SetStudy(study);
    if (auto* tab = MadeTab(objects3DTab))
        tab->Update(study);
    if (filtersTab) {
        // The band of the slice views, or the volume rendering's while a 3D view has the focus.
        const bool imageMode = !layout || !layout->GetFocusedGLWidget();
        filtersTab->SetStudy(study, imageMode);
        if (study) {
            const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
            const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
            filtersTab->SetRange(imageMode ? p.m_nImageRangeLow : p.m_nVolumeRangeLow,
                                 imageMode ? p.m_nImageRangeHigh : p.m_nVolumeRangeHigh, volume.GetMinValue(),
                                 volume.GetMaxValue());
        }
    }
    if (superimpositionViewWidget)
        superimpositionViewWidget->UpdateActions();
    // Without a study the tab keeps the enabled state it had, while its actions are updated in
    // either case.
    if (cephalometryTab) {
        // A comparison study has no cephalometry.
        if (study)
            cephalometryTab->setEnabled(state.notComparison);
        UpdateCephalometryActions(state.cephalometryTab);
    }
    // Has to come last: the rules above enable actions by their own conditions and would turn
    // these commands on again.
    DisableUnbuiltCommands();
}

// ---- Installing a study ----

void MainWindow::RefreshAfterStudyChange(Tovo::Studies::Study* study, bool deleteOld)
{
    // The layout a new study is shown in is made before any layout lets the old study go.
    BaseViewWidget* shown = nullptr;
    // A comparison is shown in the one-view layout, any other study in the DICOM layout. With no
    // study, shown stays null and the window keeps the layout it has.
    if (study)
        shown = study->IsComparison() ? static_cast<BaseViewWidget*>(oneViewWidget)
                                      : GetLayout<Tovo::Components::DICOMViewWidget>();
    // Collected after the new layout is made, so that it is in the list too. The same list serves
    // twice: to take the old study away and to hand out the new one.
    std::vector<BaseViewWidget*> layouts;
    for (int i = 0; i < viewStack->count(); ++i) {
        if (auto* layout = qobject_cast<BaseViewWidget*>(viewStack->widget(i)))
            layouts.push_back(layout);
    }
    // The layouts let go before the old study is destroyed below; otherwise they would be left
    // with a pointer to freed memory.
    for (BaseViewWidget* layout : layouts)
        layout->SetStudy(nullptr);
    if (shown) {
        EndCephalometryModeForNewStudy();
        SetCurrentView(shown);
    }
    for (QDockWidget* tab : dockTabs) {
        if (tab && tab->isVisible()) {
            tab->raise();
            break;
        }
    }
    if (study && study->GetActiveGeometry()) {
        Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
        scene->SetImplantsEnteredPassword(QByteArray());
        scene->SetObjectMovementsEnteredPassword(QByteArray());
        scene->SetObjectGroupingEnteredPassword(QByteArray());
    }
    // The history's commands point into the old study: they go before it does.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    // With deleteOld false somebody else holds the old study, so the pointer must be released;
    // leaving it to the reset below would delete the study under its holder. With deleteOld true
    // the superimposed original goes too. A caller must not pass the current study with true,
    // since it would be deleted before being installed.
    if (deleteOld) {
        currentStudy.reset();
        superimposedOriginal.reset();
    } else
        (void)currentStudy.release(); // still owned by whoever keeps it
    currentStudy.reset(study);
    // Filled once for the new study and used by both the filters tab and the airways tab; it stays
    // empty without a study.
    std::vector<int> histogram;
    if (study) {
        // Asked only after currentStudy is set, because the method returns without asking when
        // there is none. It comes before the layouts are given the study, so the choice is in
        // place by then.
        AskTextureQualityOnce();
        study->GetLayerContainer().SetProgress(this, tr("Updating textures").toStdWString());
        if (Tovo::Geometry::Geometry* scene = study->GetActiveGeometry()) {
            scene->SetProgress(this);
            scene->SetCephalometryTabActive(IsCephalometryTabShown());
        }
        study->AddObserver(this);
        // The histogram also makes the volume's default colour map, without which the 3D
        // views draw the volume fully transparent.
        study->GetLayerContainer().CreateHistogram(histogram);
    }
    // The tab is emptied first and then given the new histogram, range and colours; the study
    // itself reaches it in StudyChanged below.
    if (filtersTab) {
        filtersTab->SetStudy(nullptr, true);
        std::vector<Tovo::Components::GradientStop> stops;
        if (study) {
            const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
            const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
            filtersTab->SetHistogram(histogram, p.m_nImageRangeLow, p.m_nImageRangeHigh, volume.GetMinValue(),
                                     volume.GetMaxValue());
            // The colour map must be read after CreateHistogram, which makes the default one.
            // Without a study the stops stay empty.
            for (const Tovo::Images::ColorMapPoint& point : volume.GetColorMap())
                stops.push_back({point.r, point.g, point.b, point.position});
        } else {
            filtersTab->SetHistogram({}, 0, 0, 0, 0);
        }
        filtersTab->SetGradient(stops);
    }
    if (airwaysTab) {
        // A study file leaves its airways to be analysed in the volume it brought.
        airwaysTab->SetStudy(nullptr);
        airwaysTab->SetStudy(study);
        if (study) {
            const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
            airwaysTab->SetHistogram(histogram, volume.GetMinValue(), volume.GetMaxValue());
            airwaysTab->RunPendingAnalyses();
        }
    }
    VolumeImagesChanged();
    View3DChanged();
    // All the collected layouts get the study, not just the one on show, so switching between them
    // needs no new installation. StudyChanged has to come later, because it asks the current
    // layout what it can show.
    for (BaseViewWidget* layout : layouts)
        layout->SetStudy(currentStudy.get());
    UpdateStudyTitle();
    StudyChanged();
    TabsChanged();
    PicturesChanged();
    if (study && study->GetActiveGeometry()) {
        QAction* fusion = GetAction("Fusion and separation");
        QAction* lock = GetAction("Lock movement");
        if (fusion && lock) {
            // One locked object with any of the four names is enough to count as locked, and the
            // search stops there. Names are compared exactly, so "lego" would not match.
            bool locked = false;
            for (Tovo::Geometry::GeometryObject* object : study->GetActiveGeometry()->GetObjects()) {
                const std::wstring name = object->GetName();
                if ((name == L"brick" || name == L"Lego" || name == L"Model" || name == L"Set-up") && object->IsLocked()) {
                    locked = true;
                    break;
                }
            }
            SetActionIcon(fusion, locked ? QStringLiteral("toolbar/fusion_locked.png") : QStringLiteral("toolbar/fusion.png"));
            // The two icons are opposites. The fusion icon shows the state, the lock action what a
            // click would do: when something is locked, its text offers "Unlock movement".
            SetActionIcon(lock, locked ? QStringLiteral("toolbar/fusion_unlocked.png") : QStringLiteral("toolbar/fusion_locked.png"));
            lock->setText(locked ? tr("Unlock movement") : tr("Lock movement"));
        }
    }
    RetranslateTabTitles();
    if (implantsTab)
        implantsTab->raise();
    // Records the load could not read are named once the window shows the study.
    if (study)
        study->TellUnreadRecords();
}

void MainWindow::AskTextureQualityOnce()
{
    // The question is put once per window, at the first study installed. Without a study the flag
    // stays unset, so the question is still to come.
    if (textureQualityChosen || !currentStudy)
        return;
    Tovo::Components::TextureQualityDialog dialog(this);
    dialog.exec();
    // One value results: 2 for high, 1 for standard, 0 when neither is chosen. How the dialog was
    // closed is not looked at, and the flag is set either way, so the question does not return.
    Tovo::Layers::LayerContainer::SetTextureQuality(dialog.IsHighQuality() ? 2 : dialog.IsStandardQuality() ? 1 : 0);
    textureQualityChosen = true;
}

void MainWindow::UpdateStudyTitle()
{
    // Built from titleBase each time, so the name of a previous study does not remain in the
    // title.
    QString title = titleBase;
    if (currentStudy) {
        const Tovo::Layers::LayerContainer& volume = currentStudy->GetLayerContainer();
        // A study with a patient-form record is named by the record.
        const Tovo::Studies::ClientAccount* record = currentStudy->GetClientAccount();
        // An empty last name leaves the bare title even when there is a record. Otherwise a record
        // named "A7" adds " A7", and without a record the patient's name is added with the birth
        // date in brackets.
        if (!volume.GetPatientLastName().empty())
            title += record ? ' ' + QString::fromStdWString(record->displayName)
                            : QLabel::tr(" Patient: ") +
                                  QString::fromStdString(Tovo::Layers::PatientNameInWords(
                                      volume.GetPatientLastName(), volume.GetPatientFirstName())) +
                                  " (" + QString::fromStdString(volume.GetPatientBirthDate()) + ')';
    }
    setWindowTitle(title);
}
