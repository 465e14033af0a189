#include "tovo/components/DicomReport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QImage>
#include <QMessageBox>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace Tovo::Components {

namespace {

/// A4 portrait at 300 dpi.
constexpr float PageWidthInches = 8.27f;
constexpr float PageHeightInches = 11.69f;
constexpr unsigned PageDpi = 300;
/// 300 dots per inch in dots per metre.
constexpr int DotsPerMetre = 11811;

/// Numbers the page files across the reports of one run of the program.
int pageCounter = 0;

} // namespace

DicomReport::DicomReport(Studies::Study* shown)
    : study(shown),
      folder(QString::fromStdWString(ApplicationSettings::Settings::Instance().DicomReportLocation))
{
}

bool DicomReport::RunWizard()
{
    if (!folder.exists()) {
        QMessageBox::warning(nullptr, tr("Dicom report"),
                             tr("Dicom report save directory doesn't exists, please set proper path in settings"));
        return false;
    }
    DICOMPrintWizard wizard(study, nullptr, true);
    if (wizard.exec() != QDialog::Accepted)
        return false;
    printData = wizard.GetData();
    return true;
}

QString DicomReport::NextPageFileName()
{
    QString name;
    while (folder.exists(name = QStringLiteral("%1.jpg").arg(pageCounter, 6, 10, QLatin1Char('0'))))
        ++pageCounter;
    return name;
}

bool DicomReport::WritePage(const QImage& picture, const QString& name, const QString& text)
{
    QImage page = picture;
    page.setDotsPerMeterX(DotsPerMetre);
    page.setDotsPerMeterY(DotsPerMetre);
    QSaveFile image(folder.filePath(name));
    if (!image.open(QIODevice::WriteOnly) || !page.save(&image, "JPG") || !image.commit()) {
        Utils::WriteLog("DicomReport::WritePage cannot write %s (1)", qUtf8Printable(image.fileName()));
        return false;
    }
    written << image.fileName();
    QSaveFile textFile(folder.filePath(name.chopped(4) + QStringLiteral(".prq")));
    if (!textFile.open(QIODevice::WriteOnly) || textFile.write(text.toLocal8Bit()) < 0 || !textFile.commit()) {
        Utils::WriteLog("DicomReport::WritePage cannot write %s (2)", qUtf8Printable(textFile.fileName()));
        return false;
    }
    written << textFile.fileName();
    return true;
}

bool DicomReport::Save(PanoramicViewWidget* layout)
{
    if (!Write(layout, printData)) {
        QMessageBox::warning(nullptr, tr("Dicom report"),
                             tr("The Dicom report could not be written to %1").arg(folder.absolutePath()));
        return false;
    }
    QMessageBox::information(nullptr, tr("Dicom report"), tr("Dicom report saved successfully"));
    return true;
}

bool DicomReport::Write(PanoramicViewWidget* layout, const PrintData& choices)
{
    written.clear();
    if (!study || !layout)
        return false;
    // A range given backwards holds the same cross-sections.
    const int first = std::min(choices.firstSlice, choices.lastSlice);
    const int last = std::max(choices.firstSlice, choices.lastSlice);
    constexpr int step = PanoramicViewWidget::SlicesPerPage;
    const int pages = (last - first) / step + 2;
    const QString scanText = QString::fromStdString(study->GetScanDescription());
    const auto pageText = [&](int page) {
        return scanText.isEmpty() ? scanText
                                  : scanText.arg(choices.patientName, QString::number(page), QString::number(pages));
    };
    Layers::LayerContainer& volume = study->GetLayerContainer();
    bool done = true;
    int page = 1;
    {
        History::CommandsSet changes(true);
        for (int slice = first; done && slice <= last; slice += step, ++page) {
            const QString name = NextPageFileName();
            volume.SetCurrentPanoramicSlice(slice, true);
            const std::unique_ptr<QImage> picture(layout->SliceScreenShot(
                PageWidthInches, PageHeightInches, PageDpi, slice, std::min(last, slice + step - 1)));
            done = picture && WritePage(*picture, name, pageText(page));
        }
        if (done) {
            const QString name = NextPageFileName();
            const std::unique_ptr<QImage> picture(layout->SliceScreenShot(PageWidthInches, PageHeightInches, PageDpi));
            done = picture && WritePage(*picture, name, pageText(page));
        }
        changes.Rollback();
    }
    layout->UpdateSlices();
    if (!done) {
        for (const QString& file : written)
            QFile::remove(file);
        written.clear();
    }
    return done;
}

} // namespace Tovo::Components
