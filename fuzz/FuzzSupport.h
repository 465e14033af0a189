#pragma once
// Set-up shared by the fuzz targets that read whole files through the document model.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace Tovo::Fuzz {

/// Once per process: the application object (the settings store asks the desktop secret service
/// through the event loop on first use), the settings store itself, and a temporary folder that
/// receives the log and the inputs. Returns that folder, or null when none could be made.
inline const QTemporaryDir* PrepareProcess()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char* argv[] = {name, nullptr};
    static const QTemporaryDir* folder = [] {
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ApplicationSettings::Settings::Instance();
        static QTemporaryDir dir;
        if (!dir.isValid())
            return static_cast<const QTemporaryDir*>(nullptr);
        Utils::SetLogPrefix(dir.filePath(QStringLiteral("log")).toStdWString());
        return static_cast<const QTemporaryDir*>(&dir);
    }();
    return folder;
}

/// Writes the input to a file named name in the process's temporary folder; its path, or an
/// empty text when it cannot be written.
inline QString WriteInput(const QString& name, const uint8_t* data, size_t size)
{
    const QTemporaryDir* dir = PrepareProcess();
    if (!dir)
        return QString();
    const QString path = dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        return QString();
    return path;
}

} // namespace Tovo::Fuzz
