// The model file reader on outside bytes: the input is written to a file and read into a fresh
// scene (header, chunk walk, mesh chunk, integrity pass).
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// A scene reads the settings store, whose first use asks the desktop secret service through the
// event loop: that needs an application object, and the first answer may take its time-out.
void PrepareProcess()
{
    static int argc = 1;
    static char name[] = "ModelFileFuzzer";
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
    const QString path = dir.filePath(QStringLiteral("input.t3m"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    {
        Tovo::Geometry::Geometry scene;
        scene.LoadTOVOFile(path.toStdWString(), nullptr);
    }
    QFile::remove(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    return 0;
}
