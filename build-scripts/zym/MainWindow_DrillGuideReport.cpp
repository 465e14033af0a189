// The drilling protocol: the drill-guide dialog collects the patient's name, a note and the
// implants to list, and the report is drawn into a print preview of the panoramic layout.
#include "MainWindow.h"

#include "tovo/components/DrillGuideDialog.h"
#include "tovo/components/DrillGuideReport.h"
#include "tovo/components/PdfFile.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <QApplication>

#include <memory>
#include <vector>

QString MainWindow::ReportFileName(const Tovo::Studies::Study& study, const QString& patientName)
{
    // The names come from outside (the client account, typed, or the DICOM files): no separator
    // of them may point the file into another folder.
    if (const Tovo::Studies::ClientAccount* account = study.GetClientAccount(); account && !account->displayName.empty()) {
        QString identification = QString::fromStdWString(account->displayName);
        for (const QChar separator : {QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('\\')})
            identification.replace(separator, QLatin1Char('_'));
        // The suffix keeps the preview's export a PDF.
        return identification + QStringLiteral(".pdf");
    }
    return QString::fromStdWString(Tovo::Utils::ToSafeFileName(patientName.toStdWString())) + QStringLiteral(".pdf");
}

void MainWindow::PrintDrillGuideActionTriggered()
{
    Tovo::Studies::Study* study = GetStudy();
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    auto dialog = std::make_unique<Tovo::Components::DrillGuideDialog>(this);
    dialog->FillImplants(scene->GetImplants());
    // The client account names the client; without one, the patient's record does.
    if (const Tovo::Studies::ClientAccount* account = study->GetClientAccount())
        dialog->SetPatientName(QString::fromStdWString(account->namePart1 + L" " + account->namePart2));
    else if (const Tovo::Studies::PersonalInformation* patient = study->GetPersonalInformation(); patient && !patient->IsEmpty())
        dialog->SetPatientName(QString::fromStdWString(patient->name + L" " + patient->surname));
    if (dialog->exec() != QDialog::Accepted)
        return;
    std::vector<unsigned> ticked;
    dialog->GetCheckedImplantIndices(ticked);
    const std::vector<int> upperJaw(ticked.begin(), ticked.end());
    const QString name = dialog->GetPatientName();
    const QString info = dialog->GetPatientInfo();

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(tr("Drill guide report"));
    printer.setFullPage(true);
    printer.setOutputFileName(ReportFileName(*study, name));
    bool whole = true;
    QString unwritten;
    // The protocol pictures the panoramic layout on every page the preview paints: the layout is
    // shown (an undo step of its own) and stays shown after the preview.
    PanoramicViewActionTriggered();
    QApplication::processEvents();
    ViewsChanged();
    QApplication::processEvents();
    Tovo::Components::PanoramicViewWidget* panoramic = GetLayout<Tovo::Components::PanoramicViewWidget>();
    QPrintPreviewDialog preview(&printer, this);
    preview.resize(900, 600);
    const auto draw = [&](QPrinter* target) {
        Tovo::Components::DrillGuideReport report(study, name, info, upperJaw, panoramic, this);
        return report.Print(target);
    };
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        // A PDF export is drawn under a temporary name beside the chosen one and moved into place
        // only when the protocol is whole; the preview's own pages are drawn as they are.
        unwritten = Tovo::Components::PdfFile::PrintRequest(
            *target, QPrinter::HighResolution, [&](QPrinter& printer) { return draw(&printer); }, whole);
    });
    preview.exec();
    if (!whole)
        QMessageBox::warning(this, tr("Drill guide report"),
                             tr("The drilling protocol misses pictures that could not be drawn."));
    if (!unwritten.isEmpty())
        QMessageBox::warning(this, tr("Drill guide report"), tr("The PDF could not be written:\n%1").arg(unwritten));
}
