#pragma once
// The worker thread that fills a study container and packs it into an ISO image.
#include "StudyContainer.h"

#include <QThread>

#include <string>
#include <vector>

class MainWindow;

/// Copies the program and the DICOM files into the container (the study file is already in it),
/// then writes the ISO image at the image path when there is one; the progress stands full only
/// once all of it is done.
class MainWindowThreadCreateCDContainer : public QThread
{
public:
    /// The window is not owned; it is also the parent and receives the progress. An empty
    /// image path leaves the container as it is (a CD container).
    MainWindowThreadCreateCDContainer(MainWindow* window, const StudyContainer& container,
                                      std::vector<std::wstring> dicomFiles, const QString& imagePath);

    /// Whether the container (and its image) was written; the reason for the user when not.
    bool Succeeded() const { return succeeded; }
    const QString& Message() const { return message; }

protected:
    void run() override;

private:
    MainWindow* window;
    StudyContainer container;
    std::vector<std::wstring> dicomFiles;
    QString imagePath;
    bool succeeded = false;
    QString message;
};
