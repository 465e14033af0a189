/*
 * Forwards the thread's run to MainWindow::ThreadJobRun with the window given at construction.
 */
#include "MainWindowThreadProgressJob.h"

#include "MainWindow.h"

MainWindowThreadProgressJob::MainWindowThreadProgressJob(MainWindow* window) : QThread(window), window(window) {}

void MainWindowThreadProgressJob::run() { MainWindow::ThreadJobRun(window); }
