// Window commands: undo and redo, DICOM swaps, pictures, the XML export, closing.
#include "MainWindow.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/layers/HistoryCommandLayerContainer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QFileDialog>

#include <new>

void MainWindow::ExitActionTriggered()
{
    close();
}

void MainWindow::UndoActionTriggered()
{
    if (currentView)
        currentView->setFocus(Qt::OtherFocusReason);
    Tovo::History::HistoryManager::GetInstance()->Undo();
    StudyChanged();
}

void MainWindow::RedoActionTriggered()
{
    if (currentView)
        currentView->setFocus(Qt::OtherFocusReason);
    Tovo::History::HistoryManager::GetInstance()->Redo();
    StudyChanged();
}

void MainWindow::UpdateComponentsSlot()
{
    StudyChanged();
}

void MainWindow::ClearHistoryActionTriggered()
{
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    StudyChanged();
}

void MainWindow::MirrorVolume(int kind)
{
    if (!currentStudy)
        return;
    // The command's own step does the mirror (it is its own inverse) and tells the observers.
    auto* command = new (std::nothrow) Tovo::History::Layers::HistoryCommandLayerContainer(
        nullptr, kind, &currentStudy->GetLayerContainer(), nullptr);
    if (!command)
        return;
    command->BeginUpdate();
    command->Swap();
    command->EndUpdate();
    Tovo::History::HistoryManager::GetInstance()->AddCommand(command);
    // The mirrored voxels are the study's own data: the study has to be saved again.
    currentStudy->GetLayerContainer().NotifyModified();
    StudyChanged();
}

void MainWindow::SwapRightLeftDICOMPixelsActionTriggered() { MirrorVolume(1); }
void MainWindow::SwapTopWithBottomLayersActionTriggered() { MirrorVolume(2); }
void MainWindow::SwapFrontWithBackLayersActionTriggered() { MirrorVolume(3); }

void MainWindow::GenerateXML()
{
    if (!currentStudy)
        return;
    ConnectProgress();
    currentStudy->ExportModelAnalysisXml(
        [this](const QString& title, const QString& filter, const std::wstring& proposed) {
            return QFileDialog::getSaveFileName(this, title, QString::fromStdWString(proposed), filter).toStdWString();
        },
        this);
}

void MainWindow::FinishNerveCreationTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    Tovo::History::CommandsSet scope(true);
    // The slice views stop picking nerve points.
    if (currentView)
        currentView->SetSliceViewMode(0);
    scene->CancelPickMode();
}

void MainWindow::BooleanActionTriggered()
{
    if (Tovo::Geometry::Geometry* scene = ActiveScene())
        scene->SelectNextTooth();
}

void MainWindow::GeometryIndexChanged(QAction* action)
{
    if (actionStateGuard || !currentStudy || !action)
        return;
    currentStudy->SetActiveGeometry(action->data().toUInt());
    RetranslateTabTitles();
    PicturesChanged();
}

void MainWindow::SetupStepActionTriggered()
{
    Tovo::Geometry::Geometry* scene = ActiveScene();
    if (actionStateGuard || !scene)
        return;
    // This edition makes no set-up step action: without it the set-up shows its final position.
    const QAction* step = GetAction("Set-up step");
    scene->SetSetupStep(step && step->isChecked() ? 0 : 100, false);
    StudyChanged();
    SceneChanged();
}
