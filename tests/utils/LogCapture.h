#pragma once
// Sends the log to a temporary folder for the lifetime of the object, so that tests can read
// the lines they caused and never write into the current folder.

#include "tovo/utils/Log.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

namespace Tovo::Test {

class LogCapture
{
public:
    LogCapture() : m_SavedPrefix(Tovo::Utils::GetLogPrefix())
    {
        Tovo::Utils::SetLogPrefix((m_Folder.path() + "/Test").toStdWString());
    }
    ~LogCapture() { Tovo::Utils::SetLogPrefix(m_SavedPrefix); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The messages logged so far (time stamps removed).
    QList<QByteArray> Messages() const
    {
        QFile file(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
        QList<QByteArray> messages;
        if (!file.open(QIODevice::ReadOnly))
            return messages;
        for (const QByteArray& line : file.readAll().split('\n'))
        {
            if (!line.isEmpty())
                messages.append(line.mid(9));
        }
        return messages;
    }

private:
    QTemporaryDir m_Folder;
    std::wstring m_SavedPrefix;
};

} // namespace Tovo::Test
