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
    const bool switched = ShowPanoramicLayoutForReport();
    report.Save(GetLayout<Tovo::Components::PanoramicViewWidget>());
    if (switched)
        Tovo::History::HistoryManager::GetInstance()->Undo();
}
