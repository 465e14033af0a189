#include "tovo/components/DicomReport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QFileInfo>
#include <QFuture>
#include <QImage>
#include <QMessageBox>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace Tovo::Components {

namespace {

/// A4 portrait at 300 dpi.
constexpr float PageWidthInches = 8.27f;
constexpr float PageHeightInches = 11.69f;
constexpr unsigned PageDpi = 300;

/// The pages drawn ahead of their writers at most.
constexpr std::size_t PagesWaitingToBeWritten = 2;

/// Numbers the page files across the reports of one run of the program.
int pageCounter = 0;

/// Writes the page picture (a JPEG) and its text file; the files written, both when it succeeded,
/// else with a log line. Runs on a worker thread.
QStringList WritePage(const QImage& picture, const QString& imagePath, const QString& textPath, const QByteArray& text)
{
    QStringList files;
    QSaveFile image(imagePath);
    if (!image.open(QIODevice::WriteOnly) || !picture.save(&image, "JPG") || !image.commit()) {
        Utils::WriteLog("DicomReport::WritePage cannot write %s (1)", qUtf8Printable(imagePath));
        return files;
    }
    files << imagePath;
    QSaveFile textFile(textPath);
    if (!textFile.open(QIODevice::WriteOnly) || textFile.write(text) < 0 || !textFile.commit()) {
        Utils::WriteLog("DicomReport::WritePage cannot write %s (2)", qUtf8Printable(textPath));
        return files;
    }
    return files << textPath;
}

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

QString DicomReport::TakePageFileName()
{
    const QString name = NextPageFileName();
    ++pageCounter;
    return name;
}

bool DicomReport::Save(PanoramicViewWidget* layout)
{
    if (!Write(layout, printData)) {
        QMessageBox::warning(nullptr, tr("Dicom report"),
                             tr("The Dicom report could not be written to %1").arg(folder.absolutePath()));
        return false;
    }
    // Every report has a page of cross-sections and the page of the panoramic view at least.
    QMessageBox::information(nullptr, tr("Dicom report"),
                             tr("Dicom report saved successfully") + QLatin1Char('\n') +
                                 tr("Folder: %1\nPages: %2 to %3, each with its .prq text file")
                                     .arg(QDir::toNativeSeparators(folder.absolutePath()),
                                          QFileInfo(written.front()).fileName(),
                                          QFileInfo(written.back()).completeBaseName() + QStringLiteral(".jpg")));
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
    const int firstNumber = pageCounter;
    // A page is encoded and written on a worker thread while the next ones are drawn; a few at
    // most wait for their writers, and the pictures of the written ones are drawn over again.
    struct PageWrite {
        std::unique_ptr<QImage> picture;
        QFuture<QStringList> files;
    };
    std::deque<PageWrite> writes;
    std::vector<std::unique_ptr<QImage>> spare;
    bool done = true;
    const auto finishOldest = [&] {
        const QStringList files = writes.front().files.result();
        spare.push_back(std::move(writes.front().picture));
        writes.pop_front();
        written << files;
        done = done && files.size() == 2;
    };
    // Draws a page into a spare picture (draw's answer: whether it could) and starts writing it.
    const auto writePage = [&](int page, const auto& draw) {
        std::unique_ptr<QImage> picture = spare.empty() ? std::make_unique<QImage>() : std::move(spare.back());
        if (!spare.empty())
            spare.pop_back();
        done = draw(*picture);
        if (!done)
            return;
        const QString name = TakePageFileName();
        const QImage* drawn = picture.get();
        writes.push_back({std::move(picture),
                          QtConcurrent::run([drawn, image = folder.filePath(name),
                                             text = folder.filePath(name.chopped(4) + QStringLiteral(".prq")),
                                             bytes = pageText(page).toLocal8Bit()] {
                              return WritePage(*drawn, image, text, bytes);
                          })});
        while (writes.size() > PagesWaitingToBeWritten)
            finishOldest();
    };
    int page = 1;
    {
        History::CommandsSet changes(true);
        for (int slice = first; done && slice <= last; slice += step, ++page) {
            writePage(page, [&](QImage& picture) {
                return layout->SliceScreenShot(picture, PageWidthInches, PageHeightInches, PageDpi, slice,
                                               std::min(last, slice + step - 1));
            });
        }
        if (done) {
            writePage(page, [&](QImage& picture) {
                return layout->SliceScreenShot(picture, PageWidthInches, PageHeightInches, PageDpi);
            });
        }
        changes.Rollback();
    }
    while (!writes.empty())
        finishOldest();
    layout->UpdateSlices();
    if (!done) {
        // The numbers of the pages taken back are given again.
        for (const QString& file : written)
            QFile::remove(file);
        written.clear();
        pageCounter = firstNumber;
    }
    return done;
}

} // namespace Tovo::Components
