// The scan-body library dialog driven for real: the scan-body library files dropped into the data
// folder offered, imported by the chosen mode and deleted (a damaged one stays), the search, the
// choice by selection and by double-click whatever the sort and filter, and a screenshot.
#include "tests/support/DoubleClick.h"
#include "tovo/components/ScanBodiesLibraryDialog.h"

#include "tests/components/ModalAnswers.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImportScanBodiesDialog.h"
#include "tovo/implants/ScanBodiesLibrary.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::ScanBodiesLibraryDialog;

// Picks a mode in the import options and accepts.
std::function<void(QWidget*)> ImportAs(const QString& mode)
{
    // The mode is captured by value, because the returned function runs later, when the options
    // window is open and the caller's argument may be gone. The function returns nothing, as the
    // ASSERT macros require, and a failed one leaves only this function, before Ok is clicked.
    return [mode](QWidget* window) {
        ASSERT_NE(qobject_cast<Components::ImportScanBodiesDialog*>(window), nullptr);
        bool found = false;
        for (QRadioButton* button : window->findChildren<QRadioButton*>())
            if (button->text() == mode) {
                button->setChecked(true);
                found = true;
            }
        ASSERT_TRUE(found) << mode.toStdString();
        ButtonText(window, QStringLiteral("Ok"))->click();
    };
}

// Has to equal the radio button's text exactly, since ImportAs finds the button by comparing
// texts.
const QString Replace = QStringLiteral("Overwrite library (delete current library and import new library)");

// The dialog looks for dropped files and asks its questions while it is being constructed. SetUp
// therefore only clears the folder, and each test drops its files and prepares the answers before
// it creates the dialog itself.
class ScanBodiesLibraryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // File names are appended to this folder without a separator, so the path has to end with
        // one.
        dataFolder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetApplicationFolder());
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        RemoveDropFiles();
    }
    void TearDown() override
    {
        // The dialog goes first, so that it no longer exists when the files are removed.
        dialog.reset();
        RemoveDropFiles();
    }

    void RemoveDropFiles() const
    {
        // Removes only *.sbl files, so other data in the shared application folder stays. It runs
        // before and after each test because a leftover file would bring up import questions that
        // the next test does not expect.
        for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.sbl")}, QDir::Files))
            QFile::remove(dataFolder + name);
    }

    // A plain ScanBodies file dropped into the data folder.
    QString Drop(const QString& name, const QByteArray& bytes) const
    {
        // The local file is flushed and closed on return, so the dialog sees the complete
        // contents. The open check is EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        QFile file(dataFolder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // This is the view's model, already sorted and filtered, so its row numbers are those of the
    // shown rows and not positions in the library.
    QAbstractItemModel* Table() const { return dialog->GetScanBodiesView()->model(); }
    // The names of the shown rows, top to bottom.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < Table()->rowCount(); ++row)
            names << Table()->index(row, ScanBodiesLibraryDialog::NameColumn).data().toString();
        return names;
    }
    // Finds the button by its text and gives null when there is none, so callers check the result
    // before using it.
    QPushButton* Use() const
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Use Scan body"))
                return button;
        return nullptr;
    }
    QRect RowRect(int row) const
    {
        // The rectangle is in viewport coordinates, which is why the mouse events below are sent
        // to the viewport and not to the view.
        return dialog->GetScanBodiesView()->visualRect(Table()->index(row, ScanBodiesLibraryDialog::NameColumn));
    }

    QString dataFolder;
    std::unique_ptr<ScanBodiesLibraryDialog> dialog;
};

// The bodies are listed as Z1, A1, M1, while sorting by supplier (Acme, Mid, Zeta) gives A1, M1,
// Z1. The different orders let the test tell a shown row from a library position. Two types begin
// with T, and one description contains abc, for the searches.
const QByteArray ThreeBodies =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScanBodies>"
    "<ScanBody Supplier=\"Zeta\" Type=\"Titanium\" Name=\"Z1\" Description=\"regular\" FileName=\"z1.raw\"/>"
    "<ScanBody Supplier=\"Acme\" Type=\"PEEK\" Name=\"A1\" Description=\"narrow abc\" FileName=\"a1.raw\"/>"
    "<ScanBody Supplier=\"Mid\" Type=\"Titanium\" Name=\"M1\" Description=\"wide\" FileName=\"m1.raw\"/>"
    "</ScanBodies>";

TEST_F(ScanBodiesLibraryDialogTest, DroppedFilesAreImportedThenTheUserSearchesAndChooses)
{
    const QString good = Drop(QStringLiteral("three.sbl"), ThreeBodies);
    const QString bad = Drop(QStringLiteral("damaged.sbl"), "not a scan-body library");

    QString found;
    QString summary;
    {
        // One answer for each window, in the order they open: the offer, the import options, the
        // error for the damaged file, and the summary. The answers must exist before the
        // constructor runs, since it does not return until the last window is closed.
        ModalAnswers answers({Click(QMessageBox::Ok, &found), ImportAs(Replace), Click(QMessageBox::Ok),
                              Click(QMessageBox::Ok, &summary)});
        dialog = std::make_unique<ScanBodiesLibraryDialog>(nullptr);
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Titles(), QStringList({"Scan bodies import", "Import scan bodies library options",
                                                 "Import error", "Import finished succesfully"}));
    }
    // The number counts files, not bodies: the damaged file is included, as its contents have not
    // been judged yet. The summary then counts the 3 bodies of the good file.
    EXPECT_EQ(found, "Found 2 scan bodies ready to import");
    EXPECT_EQ(summary, "Imported 3 scan bodies.\nSkiped 0 scan bodies.\nOverwritten 0 scan bodies.");
    EXPECT_FALSE(QFileInfo::exists(good));
    EXPECT_TRUE(QFileInfo::exists(bad)) << "a file that failed stays";

    // Sorted by supplier; nothing chosen yet.
    EXPECT_EQ(Names(), QStringList({"A1", "M1", "Z1"}));
    ASSERT_NE(Use(), nullptr);
    EXPECT_FALSE(Use()->isEnabled());
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));

    // The search: any column, any letter case, as an expression.
    QLineEdit* search = dialog->findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->hasFocus());
    QTest::keyClicks(search, QStringLiteral("ABC"));
    // Upper-case ABC finds the description "narrow abc", so only A1 stays.
    EXPECT_EQ(Names(), QStringList({"A1"}));
    search->clear();
    // The pattern is tied to the start of a column's text. M1 and Z1 match by their type, while no
    // column of A1 begins with t. This filter stays in force for the rest of the test.
    QTest::keyClicks(search, QStringLiteral("^t"));
    EXPECT_EQ(Names(), QStringList({"M1", "Z1"})) << "the type Titanium begins with t";

    // A selected row enables "Use Scan body"; clearing the selection disables it again.
    dialog->GetScanBodiesView()->selectionModel()->select(
        Table()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(Use()->isEnabled());
    dialog->GetScanBodiesView()->clearSelection();
    EXPECT_FALSE(Use()->isEnabled());

    // Sorted the other way and filtered: a double-click chooses the row's own library position.
    dialog->GetScanBodiesView()->sortByColumn(ScanBodiesLibraryDialog::SupplierColumn, Qt::DescendingOrder);
    // Descending by supplier puts Zeta before Mid, and A1 is still hidden by the search.
    ASSERT_EQ(Names(), QStringList({"Z1", "M1"}));
    dialog->grab().save(QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ScanBodiesLibraryDialog-filtered.png"));
    // The spy has to be connected before the clicks, or the accepted signal would be missed.
    QSignalSpy accepted(dialog.get(), &QDialog::accepted);
    QWidget* viewport = dialog->GetScanBodiesView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, RowRect(1).center());
    // Shown row 1 is M1, whereas the second body in the file is A1. Returning the shown row
    // unmapped would therefore be caught by the name check below.
    Tovo::Test::DoubleClick(viewport, RowRect(1).center());
    ASSERT_EQ(accepted.count(), 1);
    // The selected index refers to this list, so the body is looked up here and compared by name
    // instead of relying on a fixed number.
    const std::vector<Implants::ScanBody> entries = Implants::ScanBodiesLibrary::Instance().GetScanBodies();
    ASSERT_LT(dialog->GetSelectedIndex(), static_cast<int>(entries.size()));
    EXPECT_EQ(entries[static_cast<size_t>(dialog->GetSelectedIndex())].name, L"M1");
}

TEST_F(ScanBodiesLibraryDialogTest, NothingDroppedAsksNothingAndCancelledOptionsKeepTheFiles)
{
    {
        // With an empty folder no window may open, so no answers are prepared and no titles may be
        // recorded.
        ModalAnswers answers({});
        dialog = std::make_unique<ScanBodiesLibraryDialog>(nullptr);
        EXPECT_TRUE(answers.Titles().isEmpty());
    }
    dialog.reset();
    const QString file = Drop(QStringLiteral("kept.sbl"), ThreeBodies);
    // Cancelling the options ends the import: neither an error nor a summary follows, which the
    // two recorded titles show, and the file stays to be offered again.
    ModalAnswers answers({Click(QMessageBox::Ok), ClickText(QStringLiteral("Cancel"))});
    dialog = std::make_unique<ScanBodiesLibraryDialog>(nullptr);
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(answers.Titles(), QStringList({"Scan bodies import", "Import scan bodies library options"}));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(ImportScanBodiesDialog, ModesOfTheThreeChoices)
{
    Components::ImportScanBodiesDialog dialog(nullptr);
    EXPECT_EQ(dialog.GetImportMode(), 1) << "append skipping at start";
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "not resizable";
    const struct {
        const char* text;
        // The mode numbers do not follow the order of the texts: 0 replaces the library, 1 appends
        // and skips existing bodies, 2 appends and overwrites them. The default 1 comes last, so
        // each step in the loop changes the mode: 1 to 0, 0 to 2, 2 to 1.
        int mode;
    } choices[] = {{"Overwrite library (delete current library and import new library)", 0},
                   {"Append library (overwrite existing scan bodies)", 2},
                   {"Append library (skip existing scan bodies)", 1}};
    for (const auto& choice : choices)
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
            if (button->text() == QLatin1String(choice.text)) {
                button->setChecked(true);
                EXPECT_EQ(dialog.GetImportMode(), choice.mode) << choice.text;
            }
}

} // namespace
} // namespace Tovo::Test
