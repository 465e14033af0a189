// The window's dialog commands: what they ask, what they change and what they leave alone.
#include "MainWindow.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/VersionHistoryDialog.h"
#include "tovo/studies/Study.h"

#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;
using MainWindowDialogSlots = Tovo::Test::ShellFixture;

/// Installs a new (modified, never saved) study.
void InstallStudy(MainWindow& window)
{
    Tovo::Test::BoxAnswerer boxes;
    window.RefreshAfterStudyChange(new Tovo::Studies::Study(true), true);
}

TEST_F(MainWindowDialogSlots, ResetSoftwareGuiCancelledAtTheSaveQuestionChangesNothing)
{
    MainWindow window;
    window.show();
    InstallStudy(window);
    Tovo::Studies::Study* study = window.GetStudy();
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::Cancel});
        window.GetAction("Reset software GUI")->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Modified study"});
    }
    EXPECT_EQ(window.GetStudy(), study);
    EXPECT_FALSE(Settings::Instance().ResetSoftwareGUI);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowDialogSlots, ResetSoftwareGuiDropsTheStudyFlagsTheNextStartAndCloses)
{
    MainWindow window;
    window.show();
    InstallStudy(window);
    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        window.GetAction("Reset software GUI")->trigger();
    }
    EXPECT_EQ(window.GetStudy(), nullptr);
    EXPECT_TRUE(Settings::Instance().ResetSoftwareGUI);
    EXPECT_FALSE(window.isVisible());
    Settings::Instance().ResetSoftwareGUI = false;
}

TEST_F(MainWindowDialogSlots, VersionHistoryShowsTheReleaseNotes)
{
    MainWindow window;
    QString text;
    Tovo::Test::WhenShown<Tovo::Components::VersionHistoryDialog>(window, [&text](auto* dialog) {
        text = dialog->template findChild<QTextEdit*>()->toPlainText();
        dialog->accept();
    });
    window.GetAction("Version history")->trigger();
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(MainWindowDialogSlots, XmlExportWritesTheFileChosenInTheSaveDialog)
{
    MainWindow window;
    window.show();
    window.GenerateXML(); // without a study: no dialog, nothing written
    InstallStudy(window);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("analysis.xml"));
    Tovo::Test::FileDialogAnswerer answer(window, {path});
    window.GenerateXML();
    EXPECT_EQ(answer.titles, QStringList{QStringLiteral("Save XML as")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(file.readAll()));
    EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("Measurements"));
}

} // namespace
