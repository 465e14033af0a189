#pragma once
// The DICOM report of a study: A4 pages at 300 dpi of the panoramic layout, a page per group of
// cross-sections and a last page of the panoramic view, written as numbered JPEG files into the
// DICOM report folder of the settings, each with a ".prq" text file of the same number that
// holds the study's scan text filled with the patient's name, the page and the page count.
#include "tovo/components/PrintData.h"

#include <QDir>
#include <QObject>
#include <QStringList>

namespace Tovo::Components {

class PanoramicViewWidget;

/// One report serves one request: construct, RunWizard, Save, destroy.
class DicomReport : public QObject
{
    Q_OBJECT
public:
    explicit DicomReport(Studies::Study* study);

    /// Asks for the patient's data and the cross-sections in the DICOM print wizard; false when
    /// the report folder does not exist (the user is told) or the wizard was cancelled.
    bool RunWizard();
    /// Writes every page from the panoramic layout with the wizard's choices and tells the user
    /// the result (Write).
    bool Save(PanoramicViewWidget* layout);
    /// Writes every page of the cross-sections chosen in choices from the panoramic layout; the
    /// layout's slice and view changes are taken back. On a failure the files of this report
    /// written so far are removed again and the result is false. Shows nothing.
    bool Write(PanoramicViewWidget* layout, const PrintData& choices);
    /// The first "NNNNNN.jpg" (a six-digit page number) not yet in the report folder.
    QString NextPageFileName();

    const PrintData& GetPrintData() const { return printData; }
    /// The files of the last Save, in the order written.
    const QStringList& GetWrittenFiles() const { return written; }

private:
    /// NextPageFileName, kept for this report: the next call names the page after it.
    QString TakePageFileName();

    Studies::Study* study;
    PrintData printData;
    QDir folder;
    QStringList written;
};

} // namespace Tovo::Components
