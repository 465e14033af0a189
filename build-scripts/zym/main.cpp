// Start-up of the main program.
#include "LanguageTable.h"
#include "MainWindow.h"
#include "NumberFormat.h"
#include "ServerMessages.h"
#include "StudyContainer.h"
#include "SingleInstance.h"
#include "SkinTable.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/components/LanguageDialog.h"
#include "tovo/components/SplashScreen.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/math/MetaTypes.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SanitizerDefaults.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <cstdlib>
#include <ctime>
#include <filesystem>

using Tovo::ApplicationSettings::Settings;

namespace {

/// The executable's folder, its "platforms" and its "imageformats" as plug-in folders; they
/// must be known before the application object exists.
void AddPluginPaths()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const QString folder = QString::fromStdString(program.parent_path().string());
    QCoreApplication::addLibraryPath(folder);
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/platforms"));
    QCoreApplication::addLibraryPath(folder + QStringLiteral("/imageformats"));
}

} // namespace

#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __asan_default_options() { return VELISTRA_ASAN_DEFAULT_OPTIONS; }
#endif

int main(int argc, char* argv[])
{
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    AddPluginPaths();
    // The application object comes before the settings store: the store reads its secrets
    // (on first use) from the desktop secret service, which answers through the event loop.
    QApplication app(argc, argv);
    Settings& settings = Settings::Instance();
    settings.CreateFolders();
    Tovo::Utils::SetLogPrefix(settings.GetLogsFolder() + Settings::GetApplicationName());
    // The implants library file is read, or made and converted on a first start, before any
    // window can ask for it.
    Tovo::Implants::ImplantsLibrary::Instance();
    Tovo::Cephalometry::InstallShippedDefinitions(QString::fromStdWString(settings.GetCephalometryFolder()));
    Tovo::Math::RegisterMetaTypes();

    SingleInstance instance(QString::fromLatin1(SingleInstance::kProgramKey));
    SkinTable::ApplyStyleSheet(settings.Layout);
    if (settings.Language == 0) {
        // First start: the dialog stores the chosen language in the settings.
        Tovo::Components::LanguageDialog dialog(nullptr);
        dialog.exec();
    }
    LanguageTable::Install(settings);

    {
        const QPixmap picture(QStringLiteral(":/resources/splash.png"));
        if (picture.isNull())
            Tovo::Utils::WriteLog("Start-up: the splash picture :/resources/splash.png is missing");
        Tovo::Components::SplashScreen splash(picture);
        if (!MainWindow::IsStartedFromContainer()) {
            splash.ShowMessage(QCoreApplication::translate("main", "Software initialization. Please wait..."));
            splash.show();
            app.processEvents();
        }
        splash.close();
    }

    // The messages the production service left for the user come before the window. This
    // edition reaches no such service yet, so none are pending.
    ServerMessages::Show(QByteArray());

    MainWindow window(MainWindow::ViewsMade::AfterFirstPaint);
    if (!instance.Create() && settings.AllowOnly1Copy) {
        // Only a running copy refuses the start; a system that gives no segment does not.
        if (instance.IsHeldByAnotherCopy()) {
            Tovo::Utils::WriteLog("Start-up: another copy is running, this one ends");
            QMessageBox::critical(&window, QString::fromStdWString(Settings::GetProductName()),
                                  QCoreApplication::translate("main", "Application is already running!"),
                                  QMessageBox::Ok);
            return -1;
        }
        Tovo::Utils::WriteLog("Start-up: no single-instance segment (%s), this copy runs all the same",
                              qUtf8Printable(instance.ErrorString()));
    }
    ApplyNumberFormat(settings, window);
    window.Show();
    // A copy started from a study container opens the container's study; otherwise the first
    // argument names what to open.
    const QStringList arguments = QCoreApplication::arguments();
    if (MainWindow::IsStartedFromContainer()) {
        const QString study = StudyContainer::StudyFileOf(QCoreApplication::applicationDirPath());
        Tovo::Utils::WriteLog("Start-up: opening the study of the container, %s", qUtf8Printable(study));
        window.OpenStudyAtStartup(study.toStdWString());
    } else if (arguments.size() > 1) {
        window.OpenStudyAtStartup(arguments.at(1).toStdWString());
    }
    const int result = app.exec();
    settings.Save();
    return result;
}
