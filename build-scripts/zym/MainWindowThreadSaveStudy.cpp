/*
 * Saves the study file on a worker thread; a null study still goes through RunOnWorker but writes
 * nothing.
 */
#include "MainWindowThreadSaveStudy.h"

#include "MainWindow.h"
#include "tovo/studies/Study.h"

MainWindowThreadSaveStudy::MainWindowThreadSaveStudy(MainWindow* window, Tovo::Studies::Study* study)
    : QThread(window), window(window), study(study)
{
}

void MainWindowThreadSaveStudy::run()
{
    MainWindow::RunOnWorker(window, study != nullptr, [this] {
        if (study)
            study->SaveStudyFile();
    });
}
