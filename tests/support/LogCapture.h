#pragma once
// Sends the program's log to a fresh folder while it lives, so a test reads the lines it caused
// and never writes into the current folder.

#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace Tovo::Test {

class LogCapture
{
public:
    LogCapture() : m_SavedPrefix(Utils::GetLogPrefix())
    {
        Utils::SetLogPrefix((m_Folder.path() + QStringLiteral("/Log")).toStdWString());
    }
    ~LogCapture() { Utils::SetLogPrefix(m_SavedPrefix); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Everything logged since the capture began, time stamps included.
    QString Text() const
    {
        QFile file(QString::fromStdWString(Utils::GetLogFileName()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    /// The same, for a test's failure message.
    std::string Printed() const { return Text().toStdString(); }
    /// The logged messages in order, each without its time stamp.
    QStringList Lines() const
    {
        QStringList lines;
        for (const QString& line : Text().split(QLatin1Char('\n')))
        {
            if (line.size() > kStampLength)
                lines << line.mid(kStampLength);
        }
        return lines;
    }
    /// How often a text occurs in the log.
    int Count(const QString& text) const { return Text().count(text); }

private:
    static constexpr int kStampLength = 9; // "hh:mm:ss "
    QTemporaryDir m_Folder;
    std::wstring m_SavedPrefix;
};

} // namespace Tovo::Test
