#include "MainWindowThreadCreateCDContainer.h"

#include "MainWindow.h"

#include <QCoreApplication>
#include <QFileInfo>

MainWindowThreadCreateCDContainer::MainWindowThreadCreateCDContainer(MainWindow* window,
                                                                     const StudyContainer& container,
                                                                     std::vector<std::wstring> dicomFiles,
                                                                     const QString& target, bool iso,
                                                                     bool erase)
    : QThread(window), window(window), container(container), dicomFiles(std::move(dicomFiles)), target(target),
      iso(iso), erase(erase)
{
}

void MainWindowThreadCreateCDContainer::run()
{
    // The container draws nothing: it does without the GL context.
    MainWindow::RunOnWorker(window, false, [this] {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        container.Fill(program.absolutePath(), program.fileName(), dicomFiles, window);
        succeeded = iso ? container.PackIso(target, message) : container.Burn(target, erase, message);
    });
}
