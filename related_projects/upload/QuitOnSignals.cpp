#include "QuitOnSignals.h"

#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The pipe's ends: the handler writes, the event loop reads. -1 while no object exists.
int g_ReadEnd = -1;
int g_WriteEnd = -1;

struct sigaction g_Previous[std::size(kSignals)];

// Only async-signal-safe calls here. The write end does not block: should the pipe ever be
// full, a signal is already waiting to be read.
void WriteSignalNumber(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_WriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent)
{
    Q_ASSERT(g_ReadEnd == -1);
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        Tovo::Utils::WriteLog("QuitOnSignals no pipe for the stop signals, they end the program at once: %s",
                              std::strerror(errno));
        return;
    }
    g_ReadEnd = ends[0];
    g_WriteEnd = ends[1];
    m_Notifier = new QSocketNotifier(g_ReadEnd, QSocketNotifier::Read, this);
    connect(m_Notifier, &QSocketNotifier::activated, this, &QuitOnSignals::Quit);

    struct sigaction action = {};
    action.sa_handler = &WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume; the default comes back after the first signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &g_Previous[i]);
}

QuitOnSignals::~QuitOnSignals()
{
    if (g_ReadEnd == -1)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &g_Previous[i], nullptr);
    delete m_Notifier;
    ::close(g_ReadEnd);
    ::close(g_WriteEnd);
    g_ReadEnd = -1;
    g_WriteEnd = -1;
}

void QuitOnSignals::Quit()
{
    unsigned char number = 0;
    if (::read(g_ReadEnd, &number, 1) != 1)
        return;
    Tovo::Utils::WriteLog("QuitOnSignals::Quit the program ends on signal %d (%s)", number, strsignal(number));
    QCoreApplication::quit();
}
