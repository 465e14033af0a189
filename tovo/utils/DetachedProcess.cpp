#include "tovo/utils/DetachedProcess.h"

#include "tovo/utils/Log.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Tovo::Utils {

namespace {

/// Waits for the child on a detached thread, so that its end is collected whenever it comes.
void ReapWhenEnded(pid_t child)
{
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

/// The spawn attributes: a new session, no blocked signals, and SIGPIPE back to its default
/// action (the caller ignores it to survive closed sockets; the program must not inherit that).
class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &attributes; }

private:
    posix_spawnattr_t attributes;
};

} // namespace

bool DetachedProcess::Start(const QString& program, const QStringList& arguments, qint64* pid)
{
    // Every string the child needs is made here, before the start: the child only calls exec.
    std::vector<QByteArray> encoded;
    encoded.reserve(std::size_t(arguments.size()) + 1);
    encoded.push_back(program.toLocal8Bit());
    for (const QString& argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(encoded.size() + 1);
    for (QByteArray& text : encoded)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], nullptr, attributes.Get(), argv.data(), environ);
    if (error != 0) {
        WriteLog("DetachedProcess::Start %s could not be started: %s", argv[0], std::strerror(error));
        return false;
    }
    ReapWhenEnded(child);
    if (pid != nullptr)
        *pid = child;
    return true;
}

} // namespace Tovo::Utils
