// Start-up of the main program.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/math/MetaTypes.h"
#include "tovo/utils/Log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>

using Tovo::ApplicationSettings::Settings;

namespace {

/// "Velistra 3D version 2.4.0_2020 <ownership>": product name, version and ownership text.
QString WindowTitle(const Settings& settings)
{
    return QString::fromStdWString(Settings::GetProductName()) + ' ' +
           QCoreApplication::translate("MainWindow", "version") + ' ' +
           QString("%1.%2.%3_%4")
               .arg(settings.VersionMajor)
               .arg(settings.VersionMinor)
               .arg(settings.VersionRevision)
               .arg(settings.VersionBuild) +
           ' ' + QString::fromStdWString(Settings::GetOwnershipText());
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object comes first: the settings store reads its secrets from the
    // desktop secret service, which answers through the event loop.
    QApplication app(argc, argv);
    Settings& settings = Settings::Instance();
    settings.CreateFolders();
    Tovo::Utils::SetLogPrefix(settings.GetLogsFolder() + Settings::GetApplicationName());
    Tovo::Math::RegisterMetaTypes();

    QMainWindow window;
    window.setWindowTitle(WindowTitle(settings));
    window.resize(1024, 768);
    window.show();
    const int result = app.exec();
    settings.Save();
    return result;
}
