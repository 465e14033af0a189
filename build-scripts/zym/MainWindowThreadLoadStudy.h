#pragma once
// The worker thread that loads the study the main window prepared.
#include <QThread>

class MainWindow;
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Studies {
class Study;
}

/// Runs Study::Load with the history set; the caller reads the study's flags afterwards.
class MainWindowThreadLoadStudy : public QThread
{
public:
    /// None of the pointers is owned; the window is also the parent.
    MainWindowThreadLoadStudy(MainWindow* window, Tovo::Studies::Study* study, Tovo::History::HistorySet* set);

protected:
    void run() override;

private:
    MainWindow* window;
    Tovo::Studies::Study* study;
    Tovo::History::HistorySet* historySet;
};
