// Start-up of the uploader program: one copy at a time, in the tray where the desktop has one,
// sending the upload folder's files to the production server.
#include "QuitOnSignals.h"
#include "SurgeryUploadWindow.h"

#include "SingleInstance.h"
#include "SkinTable.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SanitizerDefaults.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <cstdio>

using Tovo::ApplicationSettings::Settings;

namespace {
// The uploader's own lock; the main program's key differs, so neither blocks the other.
constexpr const char* kUploaderKey = "61BB200D-3579-453e-9050-";

/// One line on standard error and in the log: the program runs without a window of its own in
/// sight, so whoever started it finds the word in one or the other.
void Tell(const QString& text)
{
    const QByteArray line = text.toLocal8Bit();
    std::fprintf(stderr, "velistra3dupload: %s\n", line.constData());
    Tovo::Utils::WriteLog("velistra3dupload %s", line.constData());
}
} // namespace

#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __asan_default_options() { return VELISTRA_ASAN_DEFAULT_OPTIONS; }
#endif

int main(int, char* argv[])
{
    // The command line is not read.
    int argc = 1;
    char* arguments[] = {argv[0], nullptr};

    // The application object comes before the settings store: the store reads the server
    // password from the desktop secret service, which answers through the event loop. The
    // log's folder comes from the settings, and a refused copy says in the log why it ends.
    QApplication app(argc, arguments);
    Settings& settings = Settings::Instance();
    settings.CreateFolders();
    Tovo::Utils::SetLogPrefix(settings.GetLogsFolder() + Settings::GetApplicationName());

    SingleInstance instance(QString::fromLatin1(kUploaderKey) +
                            QString::fromStdWString(Settings::GetApplicationName()));
    if (!instance.Create()) {
        Tell(instance.IsHeldByAnotherCopy() ? QStringLiteral("another copy of the uploader is already running")
                                            : QStringLiteral("the uploader's single-instance lock could not be taken: ") +
                                                  instance.ErrorString());
        return -1;
    }
    // The ordinary end where there is no Exit entry to choose: the session ending, kill, Ctrl+C.
    QuitOnSignals quitOnSignals;
    // The main program starts the uploader at its own start-up, and many desktops have no tray:
    // the files are sent all the same, only the window and its messages cannot be opened.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        Tell(QStringLiteral("no system tray on this desktop: uploading without the tray icon"));
    SkinTable::ApplyStyleSheet(settings.Layout);
    SurgeryUploadWindow window(settings);
    return app.exec();
}
