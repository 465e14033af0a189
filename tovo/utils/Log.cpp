/*
 * Opens the day's file in append mode for each line and closes it again, so a change of date leads
 * to the next file by itself. Names and stamps take their time from g_Clock, and the prefix is
 * read anew for each name.
 */
#include "tovo/utils/Log.h"

#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Tovo::Utils {

namespace {

// Function-local so that a line logged during static initialisation finds it constructed.
std::wstring& Prefix()
{
    static std::wstring prefix = L"Log";
    return prefix;
}

QDateTime SystemClock() { return QDateTime::currentDateTime(); }

LogClock g_Clock = &SystemClock;

std::wstring FileNameFor(const QDate& date)
{
    return Prefix() + QString::asprintf("%04d%02d%02d.log", date.year(), date.month(), date.day()).toStdWString();
}

} // namespace

std::wstring GetLogPrefix() { return Prefix(); }

void SetLogPrefix(const std::wstring& prefix) { Prefix() = prefix; }

void SetLogClock(LogClock clock) { g_Clock = clock ? clock : &SystemClock; }

std::wstring GetLogFileName() { return FileNameFor(g_Clock().date()); }

void WriteLog(const char* format, ...)
{
    // 1024 message bytes, then the newline; longer output is cut.
    char line[9 + 1024 + 2] = {};
    // One reading serves both stamp and file name; with two, a line stamped 23:59:59 could land in
    // the next day's file.
    const QDateTime now = g_Clock();
    const QTime time = now.time();
    std::snprintf(line, 10, "%02d:%02d:%02d ", time.hour(), time.minute(), time.second());

    va_list arguments;
    va_start(arguments, format);
    // The message overwrites the zero after the nine stamp characters. A message of 1024 bytes or
    // more ends at index 1032; its zero at 1033 becomes the newline, and 1034 bytes are written.
    std::vsnprintf(line + 9, 1024 + 1, format, arguments);
    va_end(arguments);
    const size_t length = std::strlen(line);
    line[length] = '\n';

    QFile file(QString::fromStdWString(FileNameFor(now.date())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line, static_cast<qint64>(length + 1));
}

} // namespace Tovo::Utils
