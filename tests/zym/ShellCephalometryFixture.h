#pragma once
// The window shown over the sample study with the tests' cephalometry definition in the
// cephalometry folder (under a name of the suite's own), for the cases of the Cephalometry tab
// and of the window's cephalometry mode.

#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace Tovo::Test {

class ShellCephalometryFixture : public ShellSampleFixture
{
protected:
    /// The file name the definition is copied under.
    explicit ShellCephalometryFixture(const char* definitionName) : definitionName(QString::fromUtf8(definitionName)) {}

    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
        settings.ShowHelpCephalometryPicture = true;
        settings.ShowNameCephalometryPoint = true;
        const QString folder = QString::fromStdWString(settings.GetCephalometryFolder());
        QDir().mkpath(folder);
        definitionPath = QDir(folder).filePath(definitionName);
        QFile::remove(definitionPath);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml"),
                                definitionPath));

        OpenSample(window);
        if (HasFatalFailure())
            return;
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        tab = window.findChild<Components::CephalometryTabWidget*>();
        ASSERT_NE(tab, nullptr);
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        QFile::remove(definitionPath);
        ShellSampleFixture::TearDown();
    }

    /// The dock tab opened (when it was closed) and brought to the front of its dock, as a click
    /// on its title in the dock's tab bar does.
    static void Raise(QDockWidget* dock)
    {
        ASSERT_NE(dock, nullptr);
        if (!dock->toggleViewAction()->isChecked())
            dock->toggleViewAction()->trigger();
        dock->raise();
    }
    /// The Cephalometry tab brought to the front; it says it shows.
    void ShowCephalometryTab()
    {
        Raise(tab);
        ASSERT_TRUE(WaitUntil([&] { return tab->IsTabVisible(); }));
        QApplication::processEvents();
    }

    const QString definitionName;
    MainWindow window;
    Geometry::Geometry* scene = nullptr;
    Components::CephalometryTabWidget* tab = nullptr;
    QString definitionPath;
};

} // namespace Tovo::Test
