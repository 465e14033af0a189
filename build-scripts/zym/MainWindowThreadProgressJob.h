#pragma once
// The worker thread that runs the job the main window's progress remembered.
#include <QThread>

class MainWindow;

/// Runs MainWindow::ThreadJobRun for its window.
class MainWindowThreadProgressJob : public QThread
{
public:
    /// The window is not owned; it is also the parent.
    explicit MainWindowThreadProgressJob(MainWindow* window);

protected:
    void run() override;

private:
    MainWindow* window;
};
