#pragma once
// Ends the application's event loop when the program is asked to stop by SIGTERM or SIGINT
// (the session ending, kill, Ctrl+C), so the ordinary end runs: the upload worker is stopped
// and waited for, and the single-instance lock is released. The handler only writes the
// signal's number into a pipe; the event loop reads it and quits. The same signal a second time,
// while the program is ending, ends it at once.

#include <QObject>

class QSocketNotifier;

class QuitOnSignals : public QObject
{
    Q_OBJECT
public:
    /// Installs the handlers. A signal that arrives before the application's event loop runs
    /// ends that loop as soon as it starts, provided no other event loop runs in between. One
    /// object at a time.
    explicit QuitOnSignals(QObject* parent = nullptr);
    /// Restores the handlers there were before.
    ~QuitOnSignals() override;

    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    /// Reads the signal's number from the pipe, logs it and quits the application.
    void Quit();

    QSocketNotifier* m_Notifier = nullptr;
};
