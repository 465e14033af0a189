// The contour tab's steps: the segmentation choice, Next and Previous through the contour views,
// Cancel, and the contour buttons; each user action one undo step.
#include "tovo/components/tabwidgets/ContourTabWidget.h"

#include "tovo/components/AnalyseSemiProDialog.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

#include <string>

namespace Tovo::Components {

namespace {

// Pick modes in which a press on a contour point adds a point beside it or removes it.
constexpr int AddContourPointMode = 20;
constexpr int RemoveContourPointMode = 21;

} // namespace

void ContourTabWidget::RunSegmentationChoice(Studies::Study* study, History::HistorySet* set)
{
    if (m_ChoiceAsked || !study)
        return;
    Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene) {
        m_ChoiceAsked = true;
        return;
    }
    if (scene->IsSegmentationFinished() || scene->GetContourView() > 0)
        return;
    scene->AnalyseModel();
    History::HistorySet* target = set ? set : new History::HistorySet();
    auto* dialog = new AnalyseSemiProDialog(scene->GetSegmentationStage(), this);
    dialog->setModal(true);
    dialog->exec();
    switch (dialog->GetChoice()) {
    case AnalyseSemiProDialog::SemiAutomatic:
        scene->SetSegmentationMode(0, target);
        if (!scene->PrepareTeethContours(target, true))
            QMessageBox::critical(this, tr("Error"), tr("Teeth segmentation failed!"));
        break;
    case AnalyseSemiProDialog::Manual:
        scene->SetSegmentationMode(1, target);
        if (scene->GetSegmentationStage() == 1)
            scene->FindToothContours(target);
        scene->SetCurrentContourView(1, target);
        study->StateModified();
        break;
    default:
        scene->SetCurrentContourView(0, target);
        break;
    }
    delete dialog;
    if (!set) {
        if (target->GetCommandCount() > 0)
            History::HistoryManager::GetInstance()->PushSet(target);
        else
            delete target;
    }
    m_ChoiceAsked = true;
}

void ContourTabWidget::NextStep()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const int view = scene->GetContourView();
    const bool upper = HasContours(*scene, 0, 15);
    const bool lower = HasContours(*scene, 16, 31);
    auto* set = new History::HistorySet();
    switch (view) {
    case 0:
        m_ChoiceAsked = false;
        RunSegmentationChoice(m_Study, set);
        break;
    case 1:
        scene->SetCurrentContourView(2, set);
        break;
    case 2:
        if (!upper && !lower) {
            delete set;
            QMessageBox::critical(this, tr("No contours"), tr("Please define at least one contour"));
            return;
        }
        scene->CreateToothContours(set);
        scene->SetCurrentContourView(upper ? 3 : 4, set);
        break;
    case 3:
        if (lower) {
            scene->SetCurrentContourView(4, set);
            break;
        }
        scene->AcceptToothContours(set);
        scene->UpdateToothSequence();
        scene->SetCurrentContourView(5, set);
        break;
    case 4:
        scene->AcceptToothContours(set);
        scene->UpdateToothSequence();
        scene->SetCurrentContourView(upper ? 5 : 6, set);
        break;
    case 5:
        if (!lower) {
            delete set;
            FinishSegmentation(*scene);
            return;
        }
        scene->SetCurrentContourView(6, set);
        break;
    case 6:
        delete set;
        FinishSegmentation(*scene);
        return;
    case 7:
        scene->SetCurrentContourView(8, set);
        scene->InitToothMeasurementObjects(set);
        scene->SaveObjectsVisibility();
        break;
    default:
        break;
    }
    Finish(set, true);
}

void ContourTabWidget::FinishSegmentation(Geometry::Geometry& scene)
{
    // The clipping and the cones record their own undo steps; a failed tooth comes back open
    // for a new contour.
    std::wstring failed;
    if (!scene.SegmentTeethAutomatically(nullptr, &failed))
        QMessageBox::critical(this, tr("Teeth segmentation failed!"),
                              tr("Please check contours on: ") + QString::fromStdWString(failed));
    SetStudy(m_Study);
}

void ContourTabWidget::PreviousClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const int view = scene->GetContourView();
    if (view < 1 || view > 7)
        return;
    const bool upper = HasContours(*scene, 0, 15);
    const bool lower = HasContours(*scene, 16, 31);
    auto* set = new History::HistorySet();
    switch (view) {
    case 1:
        scene->SetCurrentContourView(0, set);
        break;
    case 2:
        scene->SetCurrentContourView(1, set);
        break;
    case 3:
        if (!scene->IsTeethSegmented()) {
            // Back to the start: the choice is asked again.
            scene->ResetSegmentation(set);
            scene->SetCurrentContourView(0, set);
            m_ChoiceAsked = false;
            RunSegmentationChoice(m_Study, set);
        } else {
            scene->RestoreSavedToothContours(*set);
            scene->SetCurrentContourView(lower ? 2 : 1, set);
            scene->SetSegmentationStage(2, set);
        }
        break;
    case 4:
        if (!upper)
            scene->RestoreSavedToothContours(*set);
        scene->SetCurrentContourView(upper ? 3 : 2, set);
        scene->SetSegmentationStage(2, set);
        break;
    case 5:
        scene->SetCurrentContourView(lower ? 4 : 3, set);
        scene->SetSegmentationStage(2, set);
        break;
    case 6:
        scene->RestoreInitialToothContours(*set);
        scene->SetCurrentContourView(upper ? 5 : 4, set);
        break;
    case 7:
        scene->RestoreSegmentationBackup(set);
        if (!lower)
            scene->RestoreInitialToothContours(*set);
        scene->SetCurrentContourView(lower ? 6 : 5, set);
        scene->SetSegmentationStage(3, set);
        break;
    default:
        break;
    }
    Finish(set, true);
}

void ContourTabWidget::CancelClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    auto* set = new History::HistorySet();
    scene->ResetSegmentation(set);
    scene->SetCurrentContourView(0, set);
    m_ChoiceAsked = false;
    RunSegmentationChoice(m_Study, set);
    Finish(set, true);
}

void ContourTabWidget::FindContoursButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const int stage = scene->GetSegmentationStage();
    if (stage == 0)
        QMessageBox::warning(this, tr("Warning"),
                             tr("Finding contours is not possible for this model.\nTry using the manual mode.\n"));
    else if (stage == 3)
        QMessageBox::warning(this, tr("Warning"), tr("Finding contours is ready!"));
    else if (stage >= 4)
        QMessageBox::warning(this, tr("Warning"), tr("Teeth segmentation is ready!"));
}

void ContourTabWidget::EnterContourPickMode(int mode)
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    auto* set = new History::HistorySet();
    scene->RestoreSectionedObjects(set, true);
    scene->SetPickingMode(mode, set);
    Finish(set, false);
}

void ContourTabWidget::AddPointToContourButtonClickedSlot()
{
    EnterContourPickMode(AddContourPointMode);
}

void ContourTabWidget::RemovePointFromContourClickedSlot()
{
    EnterContourPickMode(RemoveContourPointMode);
}

void ContourTabWidget::CanceLastActionClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const int mode = scene->GetParameters().pickMode;
    if (mode == AddContourPointMode || mode == RemoveContourPointMode) {
        scene->SetPickingMode(0, nullptr);
        m_Study->StateModified();
    }
}

void ContourTabWidget::CreateContourButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    if (scene->GetSegmentationStage() >= 3) {
        QMessageBox::warning(this, tr("Warning"), tr("All contours are accepted!"));
        return;
    }
    if (!scene->CreateToothContour())
        QMessageBox::critical(this, tr("Error"), tr("Please pick more points.\nContour creation failed! "));
    SetStudy(m_Study);
}

void ContourTabWidget::RemoveContourButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    scene->ResetContourEditTooth();
    SetStudy(m_Study);
    m_PointPicking->show();
}

void ContourTabWidget::AcceptAllContoursButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    if (scene->GetSegmentationStage() >= 3) {
        QMessageBox::warning(this, tr("Warning"), tr("All contours are ready!"));
        return;
    }
    bool created = false;
    for (int tooth = 0; tooth < ToothCount && !created; ++tooth) {
        const Contours::ToothContour* contour = scene->GetToothContourAt(tooth);
        created = contour && contour->IsFinished();
    }
    if (!created) {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("QLabel", "Warning"),
                        QCoreApplication::translate("QLabel", "Create at least 1 contour"), QMessageBox::Ok);
        box.exec();
        return;
    }
    m_StatusLabel->clear();
    for (MeasurementEdit* edit : m_ToothEdits) {
        edit->setStyleSheet(QString());
        edit->clearFocus();
    }
    if (QMessageBox::warning(this, tr("Warning"),
                             tr("Defining other contours will not be possible when you accept existing contours!"),
                             QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        scene->UpdateToothSequence();
}

} // namespace Tovo::Components
