// The DICOM report: the wizard asks for the patient's data and the cross-sections, and the
// panoramic layout writes its pages into the DICOM report folder.
#include "MainWindow.h"

#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/DicomReport.h"
#include "tovo/components/PanoramicViewWidget.h"

#include <QApplication>
#include <QMessageBox>

void MainWindow::PrintDicomReportActionTriggered()
{
    Tovo::Studies::Study* study = GetStudy();
    if (!study || !HasCrossSectionsToPrint(tr("Dicom report")))
        return;
    Tovo::Components::DicomReport report(study);
    if (!report.RunWizard())
        return;
    InPanoramicLayout([&](Tovo::Components::PanoramicViewWidget* layout) { report.Save(layout); });
}

bool MainWindow::WriteDicomReport(const Tovo::Components::PrintData& choices)
{
    Tovo::Studies::Study* study = GetStudy();
    if (!study)
        return false;
    Tovo::Components::DicomReport report(study);
    bool written = false;
    InPanoramicLayout([&](Tovo::Components::PanoramicViewWidget* layout) { written = report.Write(layout, choices); });
    return written;
}

bool MainWindow::HasCrossSectionsToPrint(const QString& title)
{
    if (Tovo::Components::DICOMPrintWizard::CrossSectionCount(GetStudy()) > 0)
        return true;
    QMessageBox::warning(this, title,
                         tr("There is no panoramic curve yet, so the report would show empty panoramic and "
                            "cross-section pictures.\nSet the panoramic curve first: click \"Panoramic curve: Off\" "
                            "at the top left of the axial view of the DICOM or the panoramic layout and choose the "
                            "jaw; then drag the curve's points onto the arch if it needs it."));
    return false;
}

void MainWindow::InPanoramicLayout(const std::function<void(Tovo::Components::PanoramicViewWidget*)>& work)
{
    // The layout is shown for the while and the one shown before comes back, without an undo
    // step either way: whatever the shown panoramic layout records meanwhile (its views refitted
    // to a resized window) stays its own step and never takes the place of the switch back.
    auto* panoramic = GetLayout<Tovo::Components::PanoramicViewWidget>();
    Tovo::Components::BaseViewWidget* before = currentView;
    if (before != panoramic) {
        SetCurrentView(panoramic);
        StudyChanged();
    }
    QApplication::processEvents();
    ViewsChanged();
    QApplication::processEvents();
    work(panoramic);
    if (before && before != panoramic) {
        SetCurrentView(before);
        StudyChanged();
    }
}
