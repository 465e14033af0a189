/*
 * Loads a study on a worker thread through MainWindow::RunOnWorker; a null study passes false for
 * the GL context and loads nothing.
 */
#include "MainWindowThreadLoadStudy.h"

#include "MainWindow.h"
#include "tovo/studies/Study.h"

MainWindowThreadLoadStudy::MainWindowThreadLoadStudy(MainWindow* window, Tovo::Studies::Study* study,
                                                     Tovo::History::HistorySet* set)
    : QThread(window), window(window), study(study), historySet(set)
{
}

void MainWindowThreadLoadStudy::run()
{
    MainWindow::RunOnWorker(window, study != nullptr, [this] {
        if (study)
            study->Load(historySet);
    });
}
