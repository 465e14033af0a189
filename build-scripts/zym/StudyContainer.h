#pragma once
// A study container: a folder that opens its study on another computer. It holds the program
// with its plug-ins ("software"), the study file ("study/study.t3s"), the DICOM files of the
// study's volume ("dicoms") and an autorun.inf that starts the program from the disc. The folder
// is put on a disc as it stands, or packed into an ISO image by xorriso.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

namespace Tovo::Utils {
class Progress;
}

class StudyContainer
{
public:
    /// The container in the folder root (created by CreateFolders).
    explicit StudyContainer(const QString& root);

    const QString& Root() const { return root; }
    QString SoftwareFolder() const;
    QString StudyFolder() const;
    QString DicomFolder() const;
    /// Where the study file goes: "study/study." and the study extension.
    QString StudyFile() const;

    /// Creates the root and its software, study and DICOM folders (existing ones stay); false
    /// when one of them is missing afterwards.
    bool CreateFolders() const;
    /// Writes autorun.inf and copies the program of the folder with its plug-ins and the DICOM
    /// files into the container. The progress range is 1 to LastProgressValue; the values go
    /// from 1 to 7 for the program and from 11 on for the DICOM files, the last value is left to
    /// the caller for when the whole container is done. A file that cannot be copied is logged
    /// and left out.
    void Fill(const QString& programFolder, const QString& programName, const std::vector<std::wstring>& dicomFiles,
              Tovo::Utils::Progress* progress) const;

    /// The ISO image of the container at target, written by xorriso under a temporary name and
    /// moved into place; false with the reason for the user in message (nothing is left at
    /// target or under the temporary name then).
    bool PackIso(const QString& target, QString& message) const;
    /// The progress value of a finished container with that many DICOM files.
    static int LastProgressValue(std::size_t dicomFileCount);

    /// The study file of the container whose "software" folder is programFolder.
    static QString StudyFileOf(const QString& programFolder);

private:
    /// xorriso's path; empty, with the reason for the user in message, when it is not installed.
    static QString Xorriso(QString& message);
    /// Runs xorriso with the arguments to its end; false with its last output line in message.
    static bool RunXorriso(const QString& program, const QStringList& arguments, QString& message);

    QString root;
};
