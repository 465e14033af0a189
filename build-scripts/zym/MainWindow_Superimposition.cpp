// Two models of the study superimposed as a study of their own, and back to the study they came
// from.
#include "MainWindow.h"

#include "tovo/components/ChooseModelForSuperimpositionDialog.h"
#include "tovo/studies/Study.h"

#include <QMessageBox>

#include <new>

void MainWindow::SuperImposeModelsActionTriggered()
{
    Tovo::Components::ChooseModelForSuperimpositionDialog dialog(currentStudy.get(), this);
    if (dialog.exec() != QDialog::Accepted || !currentStudy)
        return;
    std::unique_ptr<Tovo::Studies::Study> built(new (std::nothrow) Tovo::Studies::Study(false));
    if (!built) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during memory allocation"));
        return;
    }
    // A superimposition that could not be built is not shown as if it had been.
    if (!built->CreateSuperimposition(currentStudy->GetGeometry(dialog.GetFirstModelIndex()),
                                      currentStudy->GetGeometry(dialog.GetSecondModelIndex()))) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during memory allocation"));
        return;
    }
    Tovo::Studies::Study* shown = currentStudy.get();
    RefreshAfterStudyChange(built.release(), false);
    // The study shown before comes back on cancel; a superimposition built from a
    // superimposition keeps the first original and lets the intermediate one go.
    std::unique_ptr<Tovo::Studies::Study> previous(shown);
    if (!superimposedOriginal)
        superimposedOriginal = std::move(previous);
}

void MainWindow::CancelSuperImposeModelsActionTriggered()
{
    if (!superimposedOriginal)
        return;
    RefreshAfterStudyChange(superimposedOriginal.release(), true);
}
