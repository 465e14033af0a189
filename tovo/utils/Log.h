#pragma once
// The program's diagnostic channel: one time-stamped line per call, appended to a file
// named after the current day.

#include <QDateTime>
#include <string>

namespace Tovo::Utils {

/// The log prefix (folder and application name in front of the date); "Log" until start-up sets it.
std::wstring GetLogPrefix();

/// Sets the log prefix; start-up calls it once, before any worker thread exists.
void SetLogPrefix(const std::wstring& prefix);

/// The log file name for today's local date: prefix + "%04d%02d%02d" + ".log".
std::wstring GetLogFileName();

/// Appends "hh:mm:ss message\n" to today's log file; the message is cut at 1024 bytes and a
/// line that cannot be written is dropped silently.
void WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Source of the local time that names the file and stamps the line.
using LogClock = QDateTime (*)();

/// Replaces the time source (tests use it to cross midnight); nullptr restores the system clock.
void SetLogClock(LogClock clock);

} // namespace Tovo::Utils
