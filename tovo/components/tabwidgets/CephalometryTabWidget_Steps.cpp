// The Cephalometry tab's work on the active scene: choosing and calibrating the picture,
// starting the analysis, stepping through its landmarks, the picture adjustments, the
// soft-tissue and help-line tools and the page change.
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/PickListDialog.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/cephalometry/HistoryCommandCephalometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QSlider>
#include <QToolBox>

#include <memory>

namespace Tovo::Components {

using ApplicationSettings::Settings;
using History::Cephalometry::HistoryCommandCephalometry;

namespace {

/// The tool context of the cephalometry in the 3D views.
constexpr int CephalometryToolContext = 3;
/// How many rows the points list scrolls ahead of the current landmark.
constexpr int PointRowsAhead = 3;

/// A step that recorded something becomes an undo step; an empty one is dropped.
void PushIfRecorded(std::unique_ptr<History::HistorySet>& set)
{
    // The set is null afterwards in both cases: release() hands a filled one to the history, and
    // the reset deletes an empty one. A caller must not record into it after this call.
    if (set && set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set.release());
    set.reset();
}

} // namespace

// ---- Landmarks ----

void CephalometryTabWidget::PointSelectClickedSlot()
{
    Cephalometry::Cephalometry* analysis = Analysis();
    QListWidgetItem* item = m_Points->currentItem();
    // The refresh rebuilds the list, which can change its current item; the flag keeps that from
    // being taken for a click by the user.
    if (m_Refreshing || !analysis || !item)
        return;
    std::unique_ptr<History::HistorySet> set(NewSet());
    if (!set)
        return;
    // The landmark index comes from the item's data, not from its row. This call and the change of
    // the picking state below record into the same set, so one undo takes back both.
    analysis->SetCurrentPoint(item->data(Qt::UserRole).toInt(), set.get(), true);
    Scene()->SetChoosingPoints(set.get());
    History::HistoryManager::GetInstance()->PushSet(set.release());
    NotifyControls();
    Redraw();
}

void CephalometryTabWidget::NextStepClickedSlot()
{
    Step(true);
}

void CephalometryTabWidget::PrevStepClickedSlot()
{
    Step(false);
}

void CephalometryTabWidget::Step(bool forward)
{
    Cephalometry::Cephalometry* analysis = Analysis();
    if (!analysis)
        return;
    // The move and the pick mode share this set and become a single undo step. Without a set
    // nothing moves, so no step goes unrecorded.
    std::unique_ptr<History::HistorySet> set(NewSet());
    if (!set)
        return;
    if (forward)
        analysis->NextPoint(set.get(), true);
    else
        analysis->PrevPoint(set.get(), true);
    Scene()->SetCephalometryStepPicking(set.get());
    History::HistoryManager::GetInstance()->PushSet(set.release());
    // Keep a few landmarks ahead of (or behind) the current one in sight.
    const int current = analysis->GetCurrentPointIndex();
    // The row is found by the landmark index stored in its item. Going forward from row 5 scrolls
    // to row 8. Going back to row 1 asks for row -2, where item() gives null and the list stays
    // where it is; the same happens past the last row.
    for (int row = 0; row < m_Points->count(); ++row) {
        if (m_Points->item(row)->data(Qt::UserRole).toInt() != current)
            continue;
        if (QListWidgetItem* ahead = m_Points->item(forward ? row + PointRowsAhead : row - PointRowsAhead))
            m_Points->scrollToItem(ahead);
        break;
    }
    NotifyControls();
    Redraw();
}

void CephalometryTabWidget::ResetAllClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The reset comes before the help picture is rebuilt, because the new window is made for the
    // landmark that is then to be placed.
    scene->ResetCephalometry();
    RestartHelpPicture();
    NotifyControls();
    Redraw();
}

// ---- Start ----

void CephalometryTabWidget::StartCephalometryClickedSlot()
{
    // Gathers everything the start changes in one set, in the order picture, calibration,
    // definition, analysis. Each early exit after a picture is found first pushes what was
    // recorded so far, so a picture chosen here can still be undone.
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    std::unique_ptr<History::HistorySet> set(NewSet());
    if (!set)
        return;
    scene->SetKindOfTools(CephalometryToolContext);
    // ChoosePicture returns nothing; asking for the picture again afterwards tells whether one was
    // chosen. Cancelling the list thus ends in the same message as having no picture.
    if (!CephalometryPicture())
        ChoosePicture(*scene, set.get());
    Images::InternalImage* picture = CephalometryPicture();
    if (!picture) {
        QMessageBox::critical(
            this, tr("Cephalometry"),
            tr("Can not do cephalometry without set cephalometry image. Go to tab Articulator -> XRayPicture"),
            QMessageBox::Ok);
        return;
    }
    // A calibrated picture skips the question. "Yes" leaves this slot for the calibration window,
    // and CalibrationDoneSlot calls the slot again with the picture then marked as calibrated.
    // "No" goes on without linear results.
    if (!picture->IsCalibrated() &&
        QMessageBox::question(nullptr, tr("Calibration"),
                              tr("Do you want to calibrate picture? Without calibration linear results of the "
                                 "analysis will be not available"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        // The picture chosen just now stays chosen, as its own undo step.
        PushIfRecorded(set);
        CalibratePictureActionTriggered();
        return;
    }
    // The combo box and m_DefinitionPaths are parallel, so one index serves both. With three files
    // 0 to 2 are accepted; an empty combo box gives -1 and ends in the message.
    const int index = m_Definitions->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_DefinitionPaths.size())) {
        PushIfRecorded(set);
        QMessageBox::critical(this, tr("File error"), tr("Can not load cephalometry file"), QMessageBox::Ok);
        return;
    }
    m_ChosenDefinition = m_DefinitionPaths[static_cast<std::size_t>(index)];
    // A definition that is not valid leaves picture and set untouched, so the push below can hold
    // at most the picture chosen above.
    const Cephalometry::DefinitionStatus status = CreateAnalysis(*scene, *picture, set.get());
    if (status != Cephalometry::DefinitionStatus::Valid) {
        PushIfRecorded(set);
        ReportUnusableDefinition(status, this);
        return;
    }
    scene->SetCephalometryTabActive(m_TabVisible, true, set.get());
    // Turns the jaws off in each of the six views, recorded into the same set so that undoing the
    // start brings the former display back.
    for (int view = 0; view < 6; ++view)
        scene->SetViewJawsOfView(false, false, view, set.get());
    // Picture choice, attached analysis, first landmark and view changes become one undo step
    // here. The set is gone after this, so the remaining calls record nothing into it.
    History::HistoryManager::GetInstance()->PushSet(set.release());
    m_ToolBox->setFocus(Qt::OtherFocusReason);
    // The move is relative to the open page: from BasePage (0) it leads to LandmarkPage (1).
    m_ToolBox->setCurrentIndex(m_ToolBox->currentIndex() + 1);
    RestartHelpPicture();
    Redraw();
    NotifyControls();
}

void CephalometryTabWidget::ReportUnusableDefinition(Cephalometry::DefinitionStatus status, QWidget* parent)
{
    // Each status other than Unopened gets the message about invalid XML, so callers must not pass
    // Valid.
    if (status == Cephalometry::DefinitionStatus::Unopened)
        QMessageBox::critical(nullptr, tr("Cephalometry"), tr("Can not open cephalometry file"), QMessageBox::Ok);
    else
        QMessageBox::critical(parent, tr("Cephalometry"), tr("Can not load cephalometry due to invalid XML file"),
                              QMessageBox::Ok);
}

Cephalometry::DefinitionStatus CephalometryTabWidget::CreateAnalysis(Geometry::Geometry& scene,
                                                                     Images::InternalImage& picture,
                                                                     History::HistorySet* set)
{
    // The analysis is loaded before it is attached. When loading fails the unique_ptr deletes it,
    // and the picture keeps the analysis it had.
    auto analysis = std::make_unique<Cephalometry::Cephalometry>(&scene);
    // A file that cannot be opened gives no analysis either: there would be nothing to place.
    const Cephalometry::DefinitionStatus status = analysis->Load(m_ChosenDefinition);
    if (status != Cephalometry::DefinitionStatus::Valid)
        return status;
    // The analysis the picture held so far goes into the step, which gives it back on undo.
    set->AddCommand(new HistoryCommandCephalometry(set, HistoryCommandCephalometry::AttachedChanged, &picture, 0));
    // The command above has to be recorded before the picture is given the new analysis, since it
    // keeps the one attached at that moment. After release() the picture is the owner, and started
    // just refers to the analysis.
    Cephalometry::Cephalometry* started = analysis.release();
    picture.SetCephalometry(started);
    // Index -1 stands before the first landmark, so NextPoint moves from -1 to 0. Both calls
    // record into the set of the start.
    started->SetCurrentPoint(-1, set, true);
    started->NextPoint(set, true);
    return status;
}

void CephalometryTabWidget::ChoosePicture(Geometry::Geometry& scene, History::HistorySet* set)
{
    auto* delegate = new PicturesItemDelegate();
    delegate->SetGeometry(&scene);
    // The chosen row is used directly as the scene's picture index, so PictureRows has to keep the
    // scene's order. When nothing is chosen the body does not run and the scene keeps its state.
    for (const int row : PickListDialog::Run(tr("Pick picture"), PickListDialog::PictureRows(scene), delegate, true)) {
        scene.UpdateCurrentImage(row, true, true, set);
        // m_Study needs no test: the scene passed in comes from Scene(), which is null without a
        // study.
        m_Study->NotifyModified();
        m_Study->NotifyViewHook();
    }
}

void CephalometryTabWidget::CephalometriesIndexChange(int /*index*/)
{
    // SetStudy lists the definitions again, which can change the combo box index and call this
    // slot; the flag stops that circle.
    if (!m_Refreshing)
        SetStudy(m_Study);
}

// ---- Calibration ----

void CephalometryTabWidget::CalibratePictureActionTriggered()
{
    if (!Scene())
        return;
    // Whatever the viewer window showed before (a comparison table among others) goes, also
    // when there is no picture to calibrate.
    delete m_CalibrationWindow;
    // The viewer lives inside the deleted window and goes with it, so both pointers are cleared.
    // CalibrationDoneSlot tests the viewer for null and would otherwise use a deleted object.
    m_CalibrationWindow = nullptr;
    m_CalibrationViewer = nullptr;
    Images::InternalImage* picture = CephalometryPicture();
    // A missing picture and a picture without image data end the same way, with no window open.
    const QImage* image = picture ? picture->GetImage() : nullptr;
    if (!image)
        return;
    OpenViewerWindow(*image, true);
}

void CephalometryTabWidget::CalibrationDoneSlot()
{
    Geometry::Geometry* scene = Scene();
    Images::InternalImage* picture = CephalometryPicture();
    if (!scene || !picture || !m_CalibrationViewer)
        return;
    std::unique_ptr<History::HistorySet> set(NewSet());
    if (!set)
        return;
    const QImage calibrated = m_CalibrationViewer->GetImage();
    // The calibrated image replaces the picture's own and is recorded into the set. The picture
    // has to be marked as calibrated before the start below, which would otherwise ask about
    // calibration again.
    picture->ReplaceImage(&calibrated, true, set.get(), scene);
    picture->SetCalibrated(true);
    // With the viewer's box checked, the scene's current picture also becomes its cephalometry
    // picture. No set is passed, so this is not part of the undo step.
    if (m_CalibrationViewer->IsCephalometryChecked())
        scene->UpdateCurrentImage(scene->GetParameters().currentImageIndex, false, true, nullptr);
    // Pushed before the start, which makes a set of its own: calibrating and starting are undone
    // separately.
    PushIfRecorded(set);
    StartCephalometryClickedSlot();
}

// ---- Picture adjustments and settings ----

void CephalometryTabWidget::ApplySliders(bool record)
{
    Geometry::Geometry* scene = Scene();
    // A refresh moves the sliders to the scene's values one after another. Without the flag the
    // first move would write the old positions of the other two sliders back into the scene.
    if (m_Refreshing || !scene)
        return;
    scene->SetCephalometryImageAdjustments(m_Brightness->value(), m_Contrast->value(), m_Gamma->value(), record);
    NotifyControls();
    Redraw();
}

void CephalometryTabWidget::ValueSliderChanged(int /*value*/)
{
    // Runs for the values passed during a drag, so nothing is recorded: a drag from 100 to 120
    // could otherwise leave twenty undo steps.
    ApplySliders(false);
}

void CephalometryTabWidget::SliderRelased()
{
    // Runs when a slider is pressed: the undo step keeps the values from before the drag.
    ApplySliders(true);
}

void CephalometryTabWidget::ResetAdjustmentsClickedSLot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    // The values are brightness 0, contrast 100 and gamma 100. No slider press comes before this,
    // so the call records the undo step itself. The sliders follow through the refresh.
    scene->SetCephalometryImageAdjustments(0, 100, 100, true);
    NotifyControls();
    Redraw();
}

void CephalometryTabWidget::ShowCephalometryNamesChangedSlot(int /*state*/)
{
    if (m_Refreshing || !Scene())
        return;
    Settings& settings = Settings::Instance();
    // This is a setting of the application, not of the scene: it is saved at once, holds for other
    // studies too and gives no undo step.
    settings.ShowNameCephalometryPoint = m_ShowNames->isChecked();
    settings.Save();
    Redraw();
    NotifyControls();
}

void CephalometryTabWidget::ShowHelpPictureChangedSlot(int /*state*/)
{
    if (m_Refreshing || !Scene())
        return;
    Settings& settings = Settings::Instance();
    settings.ShowHelpCephalometryPicture = m_ShowHelp->isChecked();
    settings.Save();
    // The help picture belongs to placing landmarks, so the box also starts or ends picking.
    // Without an analysis just the setting changes.
    if (Cephalometry::Cephalometry* analysis = Analysis()) {
        if (m_ShowHelp->isChecked())
            analysis->StartPointPicking();
        else
            analysis->EndPointPicking();
    }
    Redraw();
    NotifyControls();
}

// ---- Soft tissue and help lines ----

void CephalometryTabWidget::DrawSoftTisueActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (m_Refreshing || !scene)
        return;
    // The action's check state decides: unchecking it returns the scene to no pick mode. The scene
    // has one mode at a time, so drawing takes the place of erasing or of a help line being set.
    scene->SetPickingMode(m_DrawSoftTissue->isChecked() ? DrawSoftTissuePickMode : NoPickMode, nullptr);
    scene->UpdateState();
}

void CephalometryTabWidget::EraseSoftTisueActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (m_Refreshing || !scene)
        return;
    scene->SetPickingMode(m_EraseSoftTissue->isChecked() ? EraseSoftTissuePickMode : NoPickMode, nullptr);
}

void CephalometryTabWidget::CepehalometryHelpLineActionClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (m_Refreshing || !scene)
        return;
    // The check state is not read here, unlike in the soft-tissue tools: a second click sets the
    // same mode again instead of leaving it.
    scene->SetPickingMode(HelpLinePickMode, nullptr);
}

void CephalometryTabWidget::RenameHelpLineActionTriggered()
{
    Cephalometry::Cephalometry* analysis = Analysis();
    if (!analysis)
        return;
    bool accepted = false;
    const QString name =
        QInputDialog::getText(this, tr("Change line name"), tr("New name:"), QLineEdit::Normal,
                              QString::fromStdWString(analysis->GetCurrentHelpLineName()), &accepted);
    // The flag tells a cancelled dialog from an accepted empty name; the empty name is passed on.
    if (accepted)
        analysis->RenameCurrentHelpLine(name.toStdWString());
}

void CephalometryTabWidget::RemoveHelpLineActionTriggered()
{
    if (Cephalometry::Cephalometry* analysis = Analysis())
        analysis->RemoveCurrentHelpLine();
}

void CephalometryTabWidget::LinesListRowChangedSlot(int row)
{
    Cephalometry::Cephalometry* analysis = Analysis();
    if (m_Refreshing || !analysis)
        return;
    // Renaming and removing take no row and work on the line set here. Qt reports row -1 when the
    // list loses its current row.
    analysis->SetCurrentHelpLine(row);
}

void CephalometryTabWidget::customContextMenuRequestedLinesListSlot(const QPoint& position)
{
    const Cephalometry::Cephalometry* analysis = Analysis();
    if (!analysis || analysis->GetHelpLineCount() < 1)
        return;
    // The menu is temporary, but the two actions belong to the tab: QMenu does not take them over,
    // so they can be added again next time.
    QMenu menu(this);
    menu.addAction(m_RenameHelpLine);
    menu.addSeparator();
    menu.addAction(m_RemoveHelpLine);
    menu.exec(m_HelpLines->mapToGlobal(position));
}

void CephalometryTabWidget::CephalometryMoveAlongLine(int /*state*/)
{
    Cephalometry::Cephalometry* analysis = Analysis();
    if (m_Refreshing || !analysis)
        return;
    analysis->SetMoveAlongHelpLine(m_MoveAlongLine->isChecked());
}

// ---- Comparison display ----

void CephalometryTabWidget::ToggleComparisonFlag(int which)
{
    Geometry::Geometry* scene = Scene();
    if (m_Refreshing || !scene)
        return;
    Geometry::Geometry::CephalometryComparisonDisplay& display = scene->GetCephalometryComparisonDisplay();
    // The reference points into the scene's own display state, so the flip takes effect there. It
    // turns the stored value around without reading the action's check state: true becomes false
    // even if the action says otherwise, and the refresh brings the action back in line.
    bool& flag = which == 0 ? display.points : (which == 1 ? display.lines : display.contours);
    flag = !flag;
    NotifyControls();
    Redraw();
}

void CephalometryTabWidget::ShowPointsActionTriggered()
{
    ToggleComparisonFlag(0);
}

void CephalometryTabWidget::ShowLinesActionTriggered()
{
    ToggleComparisonFlag(1);
}

void CephalometryTabWidget::ShowSoftTisuesActionTriggered()
{
    ToggleComparisonFlag(2);
}

void CephalometryTabWidget::CephalometryWidgetCurrentChanged(int page)
{
    Geometry::Geometry* scene = Scene();
    if (m_Refreshing || !scene)
        return;
    Geometry::Geometry::CephalometryComparisonDisplay& display = scene->GetCephalometryComparisonDisplay();
    // Opening the compare page shows the overlay and moving to another page hides it. The flags
    // for points, lines and contours keep their values.
    display.shown = page == ComparePage;
    if (display.shown) {
        // Both lists offer every picture of the study whose analysis has all its landmarks.
        m_CompareTo->Clear();
        m_CompareWith->Clear();
        const std::vector<Images::InternalImage*> pictures =
            Images::PictureListCreator::GetInternalImageList(m_Study, false, std::wstring());
        // What is appended is the position in the full list, not a count of the complete analyses.
        // If pictures 0 and 2 of three are complete, the lists get 0 and 2, which ListedPicture
        // later looks up in the same full list.
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Cephalometry::Cephalometry* analysis = pictures[i]->GetCephalometry();
            if (analysis && analysis->AreAllPointsPlaced()) {
                m_CompareTo->AppendPicture(static_cast<int>(i));
                m_CompareWith->AppendPicture(static_cast<int>(i));
            }
        }
        for (PictureListView* list : {m_CompareTo, m_CompareWith}) {
            // The positions count the pictures of all models, so the lists must not narrow
            // themselves to the active one.
            list->SetOnlyActiveModel(false);
            list->SetStudy(m_Study);
            // Each list gets an external picture list of its own, which the tab owns and has to
            // keep while the widgets use it.
            list->SetExternalImageList(list == m_CompareTo ? m_CompareToExternal.get() : m_CompareWithExternal.get());
            list->Refresh();
        }
        m_Study->UpdatePictures();
    }
    NotifyControls();
    Redraw();
    m_Study->UpdatePictures();
}

} // namespace Tovo::Components
