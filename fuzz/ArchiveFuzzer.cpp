// The library archive on outside bytes: the input is written to a file, indexed, and every entry
// read (unscrambled and decompressed) by writing a copy, which is then opened in turn.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/studies/ArchiveFile.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// The archive takes its table from the settings store, whose first use needs an application
// object (it asks the desktop secret service through the event loop).
void PrepareProcess()
{
    static int argc = 1;
    static char name[] = "ArchiveFuzzer";
    static char* argv[] = {name, nullptr};
    static const bool ready = [] {
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        Tovo::ApplicationSettings::Settings::Instance();
        return true;
    }();
    (void)ready;
}

} // namespace

// Runs the slow first use before inputs are timed (libFuzzer calls this; the replay does not).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareProcess();
    static QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    static const bool logMoved = [] {
        Tovo::Utils::SetLogPrefix(dir.filePath(QStringLiteral("log")).toStdWString());
        return true;
    }();
    (void)logMoved;
    const QString path = dir.filePath(QStringLiteral("input.il"));
    const QString copyPath = dir.filePath(QStringLiteral("copy.il"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QFile::remove(copyPath);
    {
        Tovo::Studies::ArchiveFile archive;
        archive.IsArchiveFile(path.toStdWString());
        if (archive.OpenForRead(path.toStdWString())) {
            std::uint32_t length = 0;
            Tovo::Studies::ArchiveFile::FreeBuffer(archive.GetFileBuffer(L"a", length));
            if (archive.SaveCopyAs(copyPath.toStdWString())) {
                Tovo::Studies::ArchiveFile copy;
                copy.OpenForRead(copyPath.toStdWString());
            }
        }
    }
    QFile::remove(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    return 0;
}
