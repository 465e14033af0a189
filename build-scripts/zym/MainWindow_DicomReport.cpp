// The DICOM report: the wizard asks for the patient's data and the cross-sections, and the
// panoramic layout writes its pages into the DICOM report folder.
#include "MainWindow.h"

#include "tovo/components/DicomReport.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/history/HistoryManager.h"

void MainWindow::PrintDicomReportActionTriggered()
{
    Tovo::Studies::Study* study = GetStudy();
    if (!study)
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

void MainWindow::InPanoramicLayout(const std::function<void(Tovo::Components::PanoramicViewWidget*)>& work)
{
    const bool switched = ShowPanoramicLayoutForReport();
    work(GetLayout<Tovo::Components::PanoramicViewWidget>());
    if (switched)
        Tovo::History::HistoryManager::GetInstance()->Undo();
}
