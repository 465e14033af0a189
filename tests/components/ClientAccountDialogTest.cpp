// The client-account form: the identification composed from the fields as they are typed, the
// record taken from and given to the form, the codes split from a source text, read-only mode.

#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/ClientAccountDialog.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using Tovo::Components::ClientAccountDialog;
using Tovo::Studies::ClientAccount;

namespace {

// Looks the field up by object name at any depth; a name that no line edit carries gives null,
// which the callers dereference unchecked.
QLineEdit* Edit(const ClientAccountDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

// The label must match exactly; the tests use "UJ" and "LJ", and any other text gives null.
QRadioButton* Jaw(const ClientAccountDialog& dialog, const QString& text)
{
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Raw values that differ from their composed form, so a skipped trim, upper-casing, cut or
// zero-padding shows up in the identification.
ClientAccount Record()
{
    ClientAccount record;
    record.namePart1 = L"  Anna  Maria ";
    record.namePart2 = L"Nowak";
    record.jaw = L"LJ";
    // Trimming has to come before the cut: " abcd " becomes "abcd" and then "ABC", while cutting
    // first would leave only "AB".
    record.code1 = L" abcd ";
    record.code2 = L"xy";
    // Never shows up in the form's result: GetClientAccount fills this field with the composed
    // identification.
    record.displayName = L"kept elsewhere";
    record.year = 2024;
    // Single digits check the padding: 2024, 3, 5 gives 20240305, and 14, 7, 9 gives 140709.
    record.month = 3;
    record.day = 5;
    record.hour = 14;
    record.minute = 7;
    record.second = 9;
    return record;
}

TEST(ClientAccountDialog, ComposesTheIdentificationFromTheRecordAndFromTyping)
{
    ClientAccountDialog dialog;
    dialog.SetClientAccount(Record());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Spaces gone from the first name part; second code before the first, each trimmed,
    // upper-cased and cut to three letters.
    EXPECT_EQ(Edit(dialog, "IdentificationEdit")->text(), "AnnaMaria-Nowak, ID:XYABC-20240305-140709-LJ");
    EXPECT_TRUE(Jaw(dialog, "LJ")->isChecked());
    EXPECT_TRUE(dialog.grab().save(Tovo::Test::ScreenshotFolder("tests/components/SettingsDialogsTest-screenshots") +
                                   "/client-account.png"));

    ClientAccount taken = dialog.GetClientAccount();
    EXPECT_EQ(taken.displayName, L"AnnaMaria-Nowak, ID:XYABC-20240305-140709-LJ");
    // With the one composed field put back, the comparison proves that the others return as given,
    // spaces and lower case included.
    taken.displayName = Record().displayName;
    EXPECT_EQ(taken, Record());

    // Typed as a user does: the identification follows every field.
    QTest::mouseClick(Jaw(dialog, "UJ"), Qt::LeftButton);
    QLineEdit* code2 = Edit(dialog, "Code2Edit");
    // Selecting the old text makes the typed keys replace it; "qrstu" then counts as QRS in front
    // of the unchanged ABC.
    code2->selectAll();
    QTest::keyClicks(code2, "qrstu");
    QLineEdit* name2 = Edit(dialog, "NamePart2Edit");
    name2->selectAll();
    QTest::keyClicks(name2, "Kowalska");
    EXPECT_EQ(Edit(dialog, "IdentificationEdit")->text(), "AnnaMaria-Kowalska, ID:QRSABC-20240305-140709-UJ");
    EXPECT_EQ(dialog.GetClientAccount().jaw, L"UJ");

    // Any jaw other than "LJ" shows the upper jaw.
    ClientAccount other = Record();
    // Lower case on purpose: the comparison with "LJ" is case-sensitive.
    other.jaw = L"lj";
    dialog.SetClientAccount(other);
    EXPECT_TRUE(Jaw(dialog, "UJ")->isChecked());
}

TEST(ClientAccountDialog, TakesTheCodesFromASourceTextAndClearsTheName)
{
    // Only the first comma splits, so "a,b,c" gives "a" and "b,c"; a side with no text gives an
    // empty code.
    const struct Case
    {
        const char* source;
        const char* code1;
        const char* code2;
    } cases[] = {{"lab,clinic", "lab", "clinic"}, {"lab", "lab", ""}, {"lab,", "lab", ""}, {",clinic", "", "clinic"},
                 {"a,b,c", "a", "b,c"}};
    ClientAccountDialog dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Refilled for each case, so that empty names and codes come from this call and not from
        // the case before.
        dialog.SetClientAccount(Record());
        dialog.SetNamesFromSource(QString::fromLatin1(c.source));
        EXPECT_TRUE(Edit(dialog, "NamePart1Edit")->text().isEmpty());
        EXPECT_TRUE(Edit(dialog, "NamePart2Edit")->text().isEmpty());
        EXPECT_EQ(Edit(dialog, "Code1Edit")->text(), c.code1);
        EXPECT_EQ(Edit(dialog, "Code2Edit")->text(), c.code2);
    }
}

TEST(ClientAccountDialog, ReadOnlyOffersOnlyCancelAndLocksEveryField)
{
    ClientAccountDialog dialog;
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    // Locking first and unlocking second also checks that the OK button and editing come back on
    // the same dialog.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        dialog.SetReadOnly(readOnly);
        // The box returns null for a standard button it does not hold, so OK must be absent, not
        // merely disabled.
        EXPECT_EQ(buttons->button(QDialogButtonBox::Ok) != nullptr, !readOnly);
        EXPECT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            // The date-time edit's own line edit is no field of the form.
            if (!edit->objectName().isEmpty()) {
                EXPECT_EQ(edit->isReadOnly(), readOnly) << edit->objectName().toStdString();
            }
        }
        EXPECT_EQ(dialog.findChild<QDateTimeEdit*>()->isReadOnly(), readOnly);
        // Radio buttons have no read-only state, so the lock shows as disabling.
        EXPECT_EQ(Jaw(dialog, "UJ")->isEnabled(), !readOnly);
        EXPECT_EQ(Jaw(dialog, "LJ")->isEnabled(), !readOnly);
    }
}

} // namespace
