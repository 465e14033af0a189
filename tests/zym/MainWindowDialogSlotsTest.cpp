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

// "Help" hands the window's table of the manuals' language codes to the help opener: Polish (2)
// has the code "pol" and opens the Polish manual, German (14) and no language (0) the common one.
// No manual lies beside the tests, so the window says which file it could not open.
TEST_F(MainWindowDialogSlots, HelpOpensTheManualOfTheLanguagesCode)
{
    const std::vector<std::pair<std::wstring, int>> codes = {
        {L"manual", 0}, {L"en", 1}, {L"pol", 2}, {L"ita", 3}, {L"ara", 4}, {L"rus", 5}, {L"ukr", 6}, {L"svk", 7},
        {L"cz", 8},     {L"dk", 9}, {L"vn", 10}, {L"fr", 11}, {L"es", 12}, {L"tr", 13}, {L"de", 14}};
    EXPECT_EQ(MainWindow::helpLanguageCodes(), codes);

    MainWindow window;
    const int language = Settings::Instance().Language;
    for (const auto& [number, manual] : {std::pair<int, const char*>{2, "help_pl.chm"}, {14, "help.chm"}, {0, "help.chm"}}) {
        SCOPED_TRACE(number);
        Settings::Instance().Language = number;
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Help")->trigger();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.front().endsWith(QStringLiteral("%1 could not be opened.").arg(manual)))
            << boxes.texts.front().toStdString();
        EXPECT_FALSE(boxes.texts.front().contains(number == 2 ? "help.chm" : "help_pl.chm"));
    }
    Settings::Instance().Language = language;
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
