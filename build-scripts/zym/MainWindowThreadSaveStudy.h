#pragma once
// The worker thread that writes the study file the main window prepared.
#include <QThread>

class MainWindow;
namespace Tovo::Studies {
class Study;
}

/// Runs Study::SaveStudyFile; the caller reads the study's saved flag afterwards.
class MainWindowThreadSaveStudy : public QThread
{
public:
    /// Neither pointer is owned; the window is also the parent.
    MainWindowThreadSaveStudy(MainWindow* window, Tovo::Studies::Study* study);

protected:
    void run() override;

private:
    MainWindow* window;
    Tovo::Studies::Study* study;
};
