#pragma once
// Shared set-up of the main window tests: a settings store back at its defaults, no saved
// window state, and the connection warnings Qt gives while the window is built.
#include "MainWindow.h"
#include "tovo/applicationsettings/Settings.h"

#include <QDockWidget>
#include <QSettings>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace Tovo::Test {

class ShellFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        auto& settings = Tovo::ApplicationSettings::Settings::Instance();
        settings.Layout = 3;
        settings.Language = 1;
        settings.ResetSoftwareGUI = false;
        settings.DefaultShortcuts();
        PlatformStore().clear();
        Warnings().clear();
        m_Previous = qInstallMessageHandler(&Record);
    }
    void TearDown() override { qInstallMessageHandler(m_Previous); }

    /// The platform settings store the window keeps its geometry and dock state in.
    static QSettings PlatformStore()
    {
        using Tovo::ApplicationSettings::Settings;
        return QSettings(MainWindow::PlatformSettingsScope(), QString::fromStdWString(Settings::GetCompanyName()),
                         QString::fromStdWString(Settings::GetApplicationName()));
    }

    /// Qt's complaints about signals or slots that do not exist.
    static QStringList ConnectionWarnings()
    {
        QStringList found;
        for (const QString& warning : Warnings()) {
            if (warning.contains("No such slot") || warning.contains("No such signal"))
                found << warning;
        }
        return found;
    }

private:
    static QStringList& Warnings()
    {
        static QStringList warnings;
        return warnings;
    }
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg)
            Warnings() << message;
    }
    QtMessageHandler m_Previous = nullptr;
};

/// The window's tab bar that holds the dock tab.
inline QTabBar* DockTabBar(const QMainWindow& window, const QDockWidget* tab)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isVisible() && bar->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(tab))
                return bar;
        }
    }
    return nullptr;
}

/// The dock tabs of the tab bar, in tab order.
inline QList<QDockWidget*> TabOrder(const QTabBar* bar)
{
    QList<QDockWidget*> order;
    for (int i = 0; i < bar->count(); ++i)
        order << reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>());
    return order;
}

} // namespace Tovo::Test
