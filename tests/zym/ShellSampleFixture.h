#pragma once
// A window test over the sample data (scripts/make-sample-data.sh: a CT series and a jaw scan),
// written once for all the cases of a suite.

#include "MainWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace Tovo::Test {

class ShellSampleFixture : public ShellFixture
{
protected:
    static void SetUpTestSuite()
    {
        sample = new QTemporaryDir;
        written = sample->isValid() &&
                  Tovo::Test::CopySampleData(sample->path());
    }
    static void TearDownTestSuite()
    {
        delete sample;
        sample = nullptr;
    }
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(written) << "the build writes the sample data (target velistra_sample_data)";
        ASSERT_TRUE(scratch.isValid());
    }
    /// The history holds the case's scene objects: it is emptied while the window still has them.
    void TearDown() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        ShellFixture::TearDown();
    }

    /// The fixture's set-up followed by OpenSampleWithJaw; the caller returns on a fatal failure.
    void SetUpWithSampleJaw(MainWindow& window)
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenSampleWithJaw(window);
    }

    /// Imports the sample's jaw scan as the mandible of the window's open study, through the menu
    /// entry, its file dialog and the import options, as a user does.
    static void ImportSampleJaw(MainWindow& window)
    {
        ImportJawFile(window, "Import mandible 3D model file", sample->filePath("jaw.stl"));
    }

    /// Imports the STL file through the import entry (maxilla, mandible), its file dialog and the
    /// import options, as a user does.
    static void ImportJawFile(MainWindow& window, const char* entry, const QString& path)
    {
        ASSERT_NE(window.GetStudy(), nullptr);
        window.GetAction(entry)->trigger();
        QFileDialog* files = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (files = OpenFileDialog(window)) != nullptr; }));
        AcceptPath(*files, path);
        // Each import entry has its own options dialog: the one that shows.
        Components::STLImportDialog* options = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (auto* dialog : window.findChildren<Components::STLImportDialog*>())
                if (dialog->isVisible())
                    options = dialog;
            return options != nullptr;
        }));
        options->OkPushButtonClickedSlot();
        ASSERT_FALSE(window.GetStudy()->GetActiveGeometry()->GetObjects().empty());
    }

    /// The window's Measurements tab brought to the front as its menu entry does; null when it
    /// does not show.
    static Components::MeasurementsTabWidget* ShowMeasurementsTab(MainWindow& window)
    {
        auto* tab = window.findChild<Components::MeasurementsTabWidget*>();
        if (!tab)
            return nullptr;
        if (!tab->isVisible())
            window.GetAction("Measurements")->trigger();
        tab->raise();
        return WaitUntil([&] { return tab->isVisible(); }) ? tab : nullptr;
    }

    /// The window shown at 1280 x 900 with the sample series open.
    static void OpenSample(MainWindow& window)
    {
        window.resize(1280, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }

    /// The window shown at 1280 x 900 with the sample series open and its jaw scan imported.
    static void OpenSampleWithJaw(MainWindow& window)
    {
        OpenSample(window);
        if (::testing::Test::HasFatalFailure())
            return;
        ImportSampleJaw(window);
    }

    /// The shown tool-bar button of the action; null when no tool bar shows one.
    static QToolButton* ShownToolButton(MainWindow& window, const char* key)
    {
        QToolButton* button = nullptr;
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (auto* found = qobject_cast<QToolButton*>(bar->widgetForAction(window.GetAction(key)));
                found && found->isVisible())
                button = found;
        }
        return button;
    }

    /// Clicks the window's tool-bar button of the action.
    static void ClickToolButton(MainWindow& window, const char* key)
    {
        ASSERT_NE(window.GetAction(key), nullptr) << key;
        QToolButton* button = ShownToolButton(window, key);
        ASSERT_NE(button, nullptr) << key;
        ASSERT_TRUE(button->isEnabled()) << key;
        BoxAnswerer boxes;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static inline QTemporaryDir* sample = nullptr;
    static inline bool written = false;
    QTemporaryDir scratch;
};

} // namespace Tovo::Test
