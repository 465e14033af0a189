#pragma once
// The worker thread that fills a study container and packs it into an ISO image or burns it.
#include "StudyContainer.h"

#include <QThread>

#include <string>
#include <vector>

class MainWindow;

/// Copies the program and the DICOM files into the container (the study file is already in it),
/// then writes the ISO image at the target path, or burns the disc in the writer named by it
/// (erasing a disc that holds data only with erase).
class MainWindowThreadCreateCDContainer : public QThread
{
public:
    /// The window is not owned; it is also the parent and receives the progress.
    MainWindowThreadCreateCDContainer(MainWindow* window, const StudyContainer& container,
                                      std::vector<std::wstring> dicomFiles, const QString& target, bool iso,
                                      bool erase);

    /// Whether the image was written or the disc burned; the reason for the user when not.
    bool Succeeded() const { return succeeded; }
    const QString& Message() const { return message; }

protected:
    void run() override;

private:
    MainWindow* window;
    StudyContainer container;
    std::vector<std::wstring> dicomFiles;
    QString target;
    bool iso;
    bool erase;
    bool succeeded = false;
    QString message;
};
