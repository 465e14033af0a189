// The shortcuts dialog used as a person would: composing a sequence in the key field, the
// conflict check, assigning, removing, resetting, and what reaches the settings file.

#include "tests/applicationsettings/SettingsFixture.h"
#include "tovo/components/LineEdit.h"
#include "tovo/components/ShortcutsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using Tovo::Components::LineEdit;
using Tovo::Components::ShortcutsDialog;

namespace ShortcutsDialogTestCases {

using namespace Tovo::Test;

namespace {

class ShortcutsDialogTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        store = MakeStore();
    }

    /// Names for a few ids as the main window would give them; the others have no action.
    static QString Name(int id)
    {
        switch (id) {
        case 0: return QStringLiteral("Open study");
        case 6: return QStringLiteral("Save study");
        case 7: return QStringLiteral("Save study as");
        case 8: return QStringLiteral("Close study");
        case 22: return QStringLiteral("Teeth segmentation batch"); // membership 1: not listed
        case 37: return QStringLiteral("Four views");
        default: return QString();
        }
    }

    struct Parts
    {
        QListWidget* list;
        QLineEdit* current;
        LineEdit* key;
        QLineEdit* conflict;
        QPushButton* remove;
        QPushButton* assign;
    };
    static Parts Of(const ShortcutsDialog& dialog)
    {
        // The two line edits are found by object name because the dialog has more than one
        // QLineEdit, the key field by its own type. The buttons start as null and are filled in by
        // label below.
        Parts parts{dialog.findChild<QListWidget*>(), dialog.findChild<QLineEdit*>("CurrentShortcutEdit"),
                    dialog.findChild<LineEdit*>(), dialog.findChild<QLineEdit*>("ConflictEdit"), nullptr, nullptr};
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == "Remove")
                parts.remove = button;
            if (button->text() == "Assign")
                parts.assign = button;
        }
        return parts;
    }
    static QPushButton* Button(const ShortcutsDialog& dialog, const QString& text)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    static void Select(const Parts& parts, const QString& name)
    {
        const auto items = parts.list->findItems(name, Qt::MatchExactly);
        // The assertion keeps front() from being called on an empty list. It returns from this
        // helper only, so the calling test goes on after a failure.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        parts.list->setCurrentItem(items.front());
    }

    std::unique_ptr<Settings> store;
};

TEST_F(ShortcutsDialogTest, ListsTheNamedActionsThatMayBeChanged)
{
    ShortcutsDialog dialog(*store, &Name, nullptr);
    const Parts parts = Of(dialog);
    QStringList names;
    // The four "Last opened" rows are listed although Name gives an empty string for their ids,
    // while id 22 has a name and is left out. The rows follow the order of the ids.
    for (int row = 0; row < parts.list->count(); ++row)
        names << parts.list->item(row)->text();
    EXPECT_EQ(names, QStringList({"Open study", "Last opened 1", "Last opened 2", "Last opened 3", "Last opened 4",
                                  "Save study", "Save study as", "Close study", "Four views"}));
    EXPECT_EQ(parts.list->currentRow(), 0);
    EXPECT_EQ(parts.current->text(), "Ctrl+O");
    EXPECT_FALSE(parts.assign->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Define shortcuts");
    EXPECT_EQ(dialog.size(), QSize(500, 300));
}

TEST_F(ShortcutsDialogTest, TheKeyFieldAndTheModifierBoxesComposeASequence)
{
    ShortcutsDialog dialog(*store, &Name, nullptr);
    dialog.show();
    const Parts parts = Of(dialog);
    QTest::keyClick(parts.key, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(parts.key->text(), "Ctrl+A");
    EXPECT_TRUE(dialog.GetCtrlCheckBox()->isChecked());
    QTest::keyClick(parts.key, Qt::Key_F5);
    EXPECT_EQ(parts.key->text(), "Ctrl+A") << "a key without text changes nothing";
    // An arrow key is accepted although it has no text either. Each accepted press replaces the
    // modifiers, so the earlier Ctrl is gone.
    QTest::keyClick(parts.key, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(parts.key->text(), "Shift+Left");
    // Shift with the 1 key arrives as the exclamation mark; the field turns it back into the key
    // without Shift, as Shift is already named in the sequence.
    QTest::keyClick(parts.key, Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_EQ(parts.key->text(), "Shift+1");

    // The last press left Shift ticked. Without clearing the field and the boxes, the click on
    // Ctrl would build on that Shift and not give "Ctrl+" alone.
    parts.key->clear();
    for (QCheckBox* box : {dialog.GetAltCheckBox(), dialog.GetCtrlCheckBox(), dialog.GetShiftCheckBox()})
        box->setChecked(false);
    dialog.GetCtrlCheckBox()->click();
    EXPECT_EQ(parts.key->text(), "Ctrl+");
    EXPECT_FALSE(parts.assign->isEnabled()) << "an unfinished combination";
    dialog.GetCtrlCheckBox()->click();
    EXPECT_EQ(parts.key->text(), "");
}

TEST_F(ShortcutsDialogTest, AssigningAnotherActionsSequenceTakesItFromThatAction)
{
    {
        ShortcutsDialog dialog(*store, &Name, nullptr);
        dialog.show();
        const Parts parts = Of(dialog);
        Select(parts, "Four views");
        // The same keys written in another order are the same sequence.
        QTest::keyClick(parts.key, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(parts.conflict->text(), "Save study");
        ASSERT_TRUE(parts.assign->isEnabled());
        // Assign moves the sequence: "Four views" gets Ctrl+S and "Save study", id 6, ends with
        // none, since one sequence may belong to one action. The key and conflict fields are
        // emptied for the next entry.
        parts.assign->click();
        EXPECT_EQ(parts.current->text(), "Ctrl+S");
        EXPECT_TRUE(parts.key->text().isEmpty());
        EXPECT_TRUE(parts.conflict->text().isEmpty());

        // A conflict that the user typed over is forgotten.
        Select(parts, "Close study");
        QTest::keyClick(parts.key, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(parts.conflict->text(), "Open study");
        QTest::keyClick(parts.key, Qt::Key_K, Qt::ControlModifier);
        EXPECT_TRUE(parts.conflict->text().isEmpty());
        // At this point Ctrl+K belongs to no listed action, so only "Close study" changes and
        // "Open study" keeps the Ctrl+O that was typed first and then replaced.
        parts.assign->click();

        // Remove on the third listed action empties exactly that one.
        parts.list->setCurrentRow(2);
        // Row 2 is "Last opened 2", id 3: ids 0, 2 and 3 fill the first rows because id 1 is not
        // listed. Row numbers and ids therefore differ, and id 4 must still have Ctrl+3
        // afterwards.
        parts.remove->click();
        EXPECT_TRUE(parts.current->text().isEmpty());
        Button(dialog, "Ok")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(store->GetShortcut(37), "Ctrl+S");
    EXPECT_EQ(store->GetShortcut(6), "");
    EXPECT_EQ(store->GetShortcut(8), "Ctrl+K");
    EXPECT_EQ(store->GetShortcut(0), "Ctrl+O");
    EXPECT_EQ(store->GetShortcut(3), "");
    EXPECT_EQ(store->GetShortcut(4), "Ctrl+3");
    // In the settings file, well-formed, and read back by the next start.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), FilePath()}), 0);
    auto next = MakeStore();
    EXPECT_EQ(next->GetShortcut(37), "Ctrl+S");
    EXPECT_EQ(next->GetShortcut(8), "Ctrl+K");
    EXPECT_EQ(next->GetShortcut(6), "");
}

// However the dialog is closed, its edits reach the store (not the file: only "Ok" saves);
// "Reset to default" restores the store's defaults at once, closed afterwards or not.
TEST_F(ShortcutsDialogTest, ClosingKeepsTheEditsResetActsAtOnceAndOnlyOkSaves)
{
    // Ctrl+J differs from the default Ctrl+O and from an empty sequence, so the checks below can
    // tell a kept value, a removed one and a reset one apart. Save puts it into the file as well,
    // where it has to stay until "Ok".
    store->Shortcuts[0].Sequence = QStringLiteral("Ctrl+J");
    ASSERT_TRUE(store->Save());
    {
        ShortcutsDialog dialog(*store, &Name, nullptr);
        const Parts parts = Of(dialog);
        // The first row is selected on opening, so this removes the sequence of id 0 without a
        // selection here.
        parts.remove->click();
        // reject() only hides the dialog; its table reaches the store when the object is destroyed
        // at the end of the block, hence one check inside the block and one after it.
        dialog.reject();
        EXPECT_EQ(store->GetShortcut(0), "Ctrl+J") << "the store takes the table when the dialog goes";
    }
    EXPECT_EQ(store->GetShortcut(0), "") << "closed with the edit: the edit stays";
    EXPECT_EQ(MakeStore()->GetShortcut(0), "Ctrl+J") << "closing saves nothing";
    store->Shortcuts[0].Sequence = QStringLiteral("Ctrl+J");
    {
        ShortcutsDialog dialog(*store, &Name, nullptr);
        dialog.show();
        const Parts parts = Of(dialog);
        Button(dialog, "Reset to default")->click();
        EXPECT_EQ(parts.current->text(), "Ctrl+O");
        EXPECT_EQ(store->GetShortcut(0), "Ctrl+O") << "the reset acts on the store at once";
        dialog.close();
    }
    EXPECT_EQ(store->GetShortcut(0), "Ctrl+O");
    EXPECT_EQ(MakeStore()->GetShortcut(0), "Ctrl+J");
    // The store already holds the default after the reset, so it is moved away again; the last
    // block then shows that reset and "Ok" bring Ctrl+O into both the store and the file.
    store->Shortcuts[0].Sequence = QStringLiteral("Ctrl+J");
    {
        ShortcutsDialog dialog(*store, &Name, nullptr);
        Button(dialog, "Reset to default")->click();
        Button(dialog, "Ok")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(store->GetShortcut(0), "Ctrl+O");
    EXPECT_EQ(MakeStore()->GetShortcut(0), "Ctrl+O");
}

TEST_F(ShortcutsDialogTest, Screenshot)
{
    ShortcutsDialog dialog(*store, &Name, nullptr);
    dialog.show();
    // The first row, "Open study", is selected and Ctrl+S belongs to "Save study", so the picture
    // shows the conflict field filled in.
    QTest::keyClick(Of(dialog).key, Qt::Key_S, Qt::ControlModifier);
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SettingsDialogsTest-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/shortcuts.png")));
}

} // namespace

}  // namespace ShortcutsDialogTestCases
