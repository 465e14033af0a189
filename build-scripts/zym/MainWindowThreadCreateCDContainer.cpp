/*
 * Copies the container and moves the file list into the thread object, then on the worker fills
 * the container, packs the image when a path is given and sets the final progress value. The
 * outcome lands in plain members without a lock, so read it after the thread has finished.
 */
#include "MainWindowThreadCreateCDContainer.h"

#include "MainWindow.h"

#include <QCoreApplication>
#include <QFileInfo>

MainWindowThreadCreateCDContainer::MainWindowThreadCreateCDContainer(MainWindow* window,
                                                                     const StudyContainer& container,
                                                                     std::vector<std::wstring> dicomFiles,
                                                                     const QString& imagePath)
    : QThread(window), window(window), container(container), dicomFiles(std::move(dicomFiles)), imagePath(imagePath)
{
}

void MainWindowThreadCreateCDContainer::run()
{
    // The container draws nothing: it does without the GL context.
    MainWindow::RunOnWorker(window, false, [this] {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        container.Fill(program.absolutePath(), program.fileName(), dicomFiles, window);
        // An empty path short-circuits to success: PackIso is not called and the message stays
        // empty.
        succeeded = imagePath.isEmpty() || container.PackIso(imagePath, message);
        window->SetValue(StudyContainer::LastProgressValue(dicomFiles.size()));
    });
}
