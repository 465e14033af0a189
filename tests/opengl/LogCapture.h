#pragma once
// Sends the program's log to a fresh folder while it lives, so a test can read what was logged.

#include "tovo/utils/Log.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace Tovo::Test {

class LogCapture
{
public:
    LogCapture() : m_savedPrefix(Utils::GetLogPrefix())
    {
        Utils::SetLogPrefix((m_folder.path() + QStringLiteral("/Log")).toStdWString());
    }
    ~LogCapture() { Utils::SetLogPrefix(m_savedPrefix); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Everything logged since the capture began.
    std::string Text() const
    {
        QFile file(QString::fromStdWString(Utils::GetLogFileName()));
        if (!file.open(QIODevice::ReadOnly))
            return std::string();
        return file.readAll().toStdString();
    }
    /// How often a text occurs in the log.
    int Count(const std::string& text) const
    {
        const std::string log = Text();
        int count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++count;
        return count;
    }

private:
    QTemporaryDir m_folder;
    std::wstring m_savedPrefix;
};

} // namespace Tovo::Test
