#pragma once
// Starting a program that outlives the caller (the uploader beside the main program).

#include <QString>
#include <QStringList>

namespace Tovo::Utils {

/// Starts programs detached from the caller: in a session of their own, with the caller's
/// standard streams, environment and working folder, the arguments handed over as they are (no
/// shell reads them). The start makes no copy of the caller's memory and runs no code of ours
/// between the new process and its program, so it is safe while other threads hold locks (the
/// allocator's, the sanitizers'). A started program is waited for by a thread of its own, so it
/// leaves no zombie behind when it ends before the caller.
class DetachedProcess
{
public:
    /// Starts program (a path; the search path is not used) with the arguments. Returns false,
    /// with one log line, when it could not be started (a missing or non-executable file); pid,
    /// when given, receives the started process's id.
    static bool Start(const QString& program, const QStringList& arguments, qint64* pid = nullptr);
};

} // namespace Tovo::Utils
