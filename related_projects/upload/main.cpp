// Start-up of the uploader program: one copy at a time, in the tray, sending the upload
// folder's files to the production server.
#include "SurgeryUploadWindow.h"

#include "SingleInstance.h"
#include "SkinTable.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <cstdio>
#include <cstdlib>

using Tovo::ApplicationSettings::Settings;

namespace {
// The uploader's own lock; the main program's key differs, so neither blocks the other.
constexpr const char* kUploaderKey = "61BB200D-3579-453e-9050-";
} // namespace

int main(int, char* argv[])
{
    // The command line is not read.
    int argc = 1;
    char* arguments[] = {argv[0], nullptr};

    int exitCode = -1;
    {
        SingleInstance instance(QString::fromLatin1(kUploaderKey) +
                                QString::fromStdWString(Settings::GetApplicationName()));
        if (!instance.Create())
            return -1;
        // The application object comes before the settings store: the store reads the server
        // password from the desktop secret service, which answers through the event loop.
        QApplication app(argc, arguments);
        Settings& settings = Settings::Instance();
        settings.CreateFolders();
        Tovo::Utils::SetLogPrefix(settings.GetLogsFolder() + Settings::GetApplicationName());
        // The window opens only from the tray icon, and only the tray's Exit entry ends the
        // program: without a tray it could be neither seen nor ended, so it does not start.
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            const char* reason = "no system tray on this desktop: the uploader opens its window and ends only "
                                 "from its tray icon";
            std::fprintf(stderr, "velistra3dupload: %s\n", reason);
            Tovo::Utils::WriteLog("velistra3dupload %s", reason);
            return EXIT_FAILURE;
        }
        SkinTable::ApplyStyleSheet(settings.Layout);
        {
            SurgeryUploadWindow window(settings);
            exitCode = app.exec();
        }
    }
    return exitCode;
}
