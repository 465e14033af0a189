// The File menu's cephalometry definition files in the real window: a definition imported into
// the cephalometry folder (a broken one refused with a message, one of the same name replaced
// only when the user says so), exported to a chosen folder through the chooser, and deleted after
// the question. The chooser's screenshot is written beside the test program.
#include "MainWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ExportCephalometryDialog.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::ExportCephalometryDialog;
using MainWindowCephalometryFiles = Tovo::Test::ShellFixture;

const QString Definition = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml");
const QString Screenshots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/ShellTest-screenshots");

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// When the chooser shows: its screenshot, the row with the file name chosen as a user clicks it,
/// and its accept button pressed; what the list showed goes into rows.
void ChooseInChooser(MainWindow& window, const QString& fileName, const QString& screenshot, QStringList& rows)
{
    Tovo::Test::WhenShown<ExportCephalometryDialog>(window, [=, &rows](ExportCephalometryDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        QPushButton* accept = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() != QLatin1String("Cancel"))
                accept = button;
        EXPECT_FALSE(accept->isEnabled());
        for (int i = 0; i < list->count(); ++i) {
            rows << list->item(i)->text();
            if (list->item(i)->text() == fileName) {
                const QRect row = list->visualItemRect(list->item(i));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
            }
        }
        EXPECT_TRUE(accept->isEnabled());
        QDir().mkpath(Screenshots);
        EXPECT_TRUE(dialog->grab().save(Screenshots + "/" + screenshot));
        QTest::mouseClick(accept, Qt::LeftButton);
    });
}

TEST_F(MainWindowCephalometryFiles, ImportExportAndDeleteADefinition)
{
    MainWindow window;
    window.show();
    const QString folder = QString::fromStdWString(Settings::Instance().GetCephalometryFolder());
    QTemporaryDir outside;
    const QString name = QStringLiteral("Imported by the window test.xml");
    const QString source = outside.filePath(name);
    const QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(Definition, source));
    const QString broken = outside.filePath(QStringLiteral("Broken by the window test.xml"));
    Write(broken, "<Cephalometry><Points><Point Name=\"Half\" Function=\"2\" Arg1=\"0\"/></Points></Cephalometry>");

    // A definition the tab could not start from is refused and nothing is copied.
    {
        Tovo::Test::FileDialogAnswerer files(window, {broken});
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Import cephalometry")->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Cephalometry"});
        EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QFileInfo(broken).fileName())));
    }
    // A sound one is copied as it is.
    {
        Tovo::Test::FileDialogAnswerer files(window, {source});
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Import cephalometry")->trigger();
        EXPECT_TRUE(boxes.titles.isEmpty());
        EXPECT_EQ(Read(target), Read(Definition));
        // The source's folder is remembered with its separator, as every open folder is.
        EXPECT_EQ(QString::fromStdWString(Tovo::ApplicationSettings::Settings::Instance().GetOpenPath()).toStdString(),
                  (QFileInfo(source).absolutePath() + QLatin1Char('/')).toStdString());
    }
    // One of the same name replaces it only when the user says so.
    QByteArray changed = Read(Definition).replace("Fixture analysis", "Changed analysis");
    Write(source, changed);
    for (const auto& [answer, expected] :
         {std::make_pair(QMessageBox::No, Read(Definition)), std::make_pair(QMessageBox::Yes, changed)}) {
        Tovo::Test::FileDialogAnswerer files(window, {source});
        Tovo::Test::BoxAnswerer boxes({answer});
        window.GetAction("Import cephalometry")->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Cephalometry"});
        EXPECT_EQ(Read(target), expected);
    }

    // Exported through the chooser into the folder picked next; the chooser lists the folder's
    // definition files only.
    QTemporaryDir exportFolder;
    const QString other = QDir(folder).filePath(QStringLiteral("not a definition.txt"));
    const QString subfolder = QDir(folder).filePath(QStringLiteral("a folder.xml"));
    Write(other, "text");
    QDir().mkpath(subfolder);
    {
        QStringList rows;
        ChooseInChooser(window, name, "export-cephalometry.png", rows);
        Tovo::Test::FileDialogAnswerer files(window, {exportFolder.path()});
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Export cephalometry")->trigger();
        EXPECT_TRUE(rows.contains(name));
        EXPECT_FALSE(rows.contains(QFileInfo(broken).fileName()));
        EXPECT_FALSE(rows.contains(QFileInfo(other).fileName()));
        EXPECT_FALSE(rows.contains(QFileInfo(subfolder).fileName()));
        EXPECT_TRUE(boxes.titles.isEmpty());
        EXPECT_EQ(Read(exportFolder.filePath(name)), changed);
        EXPECT_EQ(QString::fromStdWString(Tovo::ApplicationSettings::Settings::Instance().GetOpenPath()).toStdString(),
                  (exportFolder.path() + QLatin1Char('/')).toStdString());
    }
    QFile::remove(other);
    QDir().rmdir(subfolder);

    // Deleted after the question; No keeps it.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QStringList rows;
        ChooseInChooser(window, name, "delete-cephalometry.png", rows);
        Tovo::Test::BoxAnswerer boxes({answer});
        window.GetAction("Delete cephalometry")->trigger();
        EXPECT_EQ(boxes.titles, QStringList{"Remove?"});
        EXPECT_EQ(QFileInfo::exists(target), answer == QMessageBox::No);
    }
}

} // namespace
