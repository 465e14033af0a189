// Start-up of the uploader program.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QApplication>
#include <QMainWindow>

using Tovo::ApplicationSettings::Settings;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Settings& settings = Settings::Instance();
    Tovo::Utils::SetLogPrefix(settings.GetLogsFolder() + Settings::GetApplicationName());

    QMainWindow window;
    window.setWindowTitle(QString::fromStdWString(Settings::GetProductName()) + QStringLiteral(" uploader"));
    window.show();
    return app.exec();
}
