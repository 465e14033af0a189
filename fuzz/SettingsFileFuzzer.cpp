// Loads arbitrary bytes as the settings file of a temporary data root. Whatever was read, the
// store must write a file that it reads back unchanged: after one round (which drops the rows a
// file may hide, so they return to their defaults) saving again gives the same bytes.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "SettingsFileFuzzer";
    static char* argv[] = {name, nullptr};
    static const QCoreApplication* app = [] {
        qInstallMessageHandler(Silent);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    static QTemporaryDir root;
    static const std::wstring rootPath = [] {
        Tovo::Utils::SetLogPrefix(root.path().toStdWString() + L"/fuzz");
        QDir().mkpath(root.path() + QStringLiteral("/Velistra3D"));
        return root.path().toStdWString();
    }();

    using Tovo::ApplicationSettings::Settings;
    const QString path = root.path() + QStringLiteral("/Velistra3D/Velistra3DSettings.xml");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    QByteArray previous;
    for (int round = 0; round < 3; ++round) {
        Settings settings(rootPath, rootPath);
        if (!settings.Save())
            std::abort();
        const QByteArray written = ReadAll(path);
        if (round == 2 && written != previous)
            std::abort();
        previous = written;
    }
    return 0;
}
