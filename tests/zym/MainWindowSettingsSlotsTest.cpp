// The window's settings, shortcuts, feedback, account and personal-information commands, driven
// as a user would through the real window.
#include "MainWindow.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/AccountDialog.h"
#include "tovo/components/ApplicationSettingsDialog.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/LineEdit.h"
#include "tovo/components/PersonalInformationDialog.h"
#include "tovo/components/SendFeedbackDialog.h"
#include "tovo/components/ShortcutsDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QLineEdit>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyle>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;

namespace MainWindowSettingsSlotsTestCases {

using namespace Tovo::Test;

// Settings is one instance shared by the whole process and backed by a file, so a value changed in
// one test would reach the next. The fixture undoes what these tests change after each of them,
// including a test that stopped at a failed assertion.
class MainWindowSettingsSlots : public ShellFixture
{
protected:
    void TearDown() override
    {
        // The next test starts from the defaults, in memory and in the file.
        Settings& settings = Settings::Instance();
        settings.DecimalSeparator = 0;
        settings.XPosGrid = 0.0f;
        settings.DefaultShortcuts();
        // Saving comes after the resets, because it writes the values currently in memory to the
        // file.
        settings.Save();
        // The default locale is also process-wide, and the first test sets it to German.
        QLocale::setDefault(QLocale::system());
        ShellFixture::TearDown();
    }
};

TEST_F(MainWindowSettingsSlots, ApplicationSettingsTakeEffectInTheWindowWhenTheDialogCloses)
{
    MainWindow window;
    window.show();
    // German writes a decimal comma, so the dot found afterwards can come only from the choice
    // made in the dialog, not from the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bool shown = false;
    // The callback is armed before the action is triggered, because the trigger returns only once
    // the dialog is closed. That is why the results can be checked on the very next lines.
    WhenShown<Tovo::Components::ApplicationSettingsDialog>(window, [&](Tovo::Components::ApplicationSettingsDialog* dialog) {
        shown = true;
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
            if (radio->text() == "Dot")
                radio->click();
        Button(*dialog, "  Ok  ")->click();
    });
    window.GetAction("Application settings")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Settings::Instance().DecimalSeparator, 1);
    EXPECT_EQ(QLocale().decimalPoint(), QLatin1Char('.'));
    EXPECT_EQ(window.locale().decimalPoint(), QLatin1Char('.'));
    // A second Settings object built on the same folders takes its values from disk, so it shows
    // that the choice was written and not just held in the shared instance.
    Settings fresh(Tovo::Utils::GetDataRoot(), Tovo::Utils::GetUserDataRoot());
    EXPECT_EQ(fresh.DecimalSeparator, 1) << "in the settings file";
}

TEST_F(MainWindowSettingsSlots, TheSettingsDialogPreviewsTheGridOfTheOpenStudy)
{
    MainWindow window;
    window.show();
    {
        BoxAnswerer boxes;
        window.RefreshAfterStudyChange(new Tovo::Studies::Study(true), true);
    }
    // The pointer is taken before the dialog opens and read again after it closes, so the test
    // relies on the study keeping the same grid object throughout.
    Tovo::Geometry::Grid* grid = window.GetStudy()->GetActiveGeometry()->GetGrid();
    ASSERT_NE(grid, nullptr);
    float previewed = 0.0f;
    WhenShown<Tovo::Components::ApplicationSettingsDialog>(window, [&](Tovo::Components::ApplicationSettingsDialog* dialog) {
        // The dialog does not show the box: its value, then the end of the edit it reports.
        auto* box = dialog->findChild<Tovo::Components::DoubleSpinBox*>("GridPositionX");
        box->setValue(7.0);
        emit box->editingFinished();
        // Read before Ok is pressed, so this value can come only from the preview and not from the
        // settings applied on closing.
        previewed = grid->GetState().position.x;
        Button(*dialog, "  Ok  ")->click();
    });
    window.GetAction("Application settings")->trigger();
    EXPECT_FLOAT_EQ(previewed, -7.0f) << "the grid moved while the dialog was open";
    // The setting keeps the sign the user entered while the grid's position has the opposite one:
    // 7.0 in the box is stored as 7.0 and places the grid at -7.0.
    EXPECT_FLOAT_EQ(Settings::Instance().XPosGrid, 7.0f);
    EXPECT_FLOAT_EQ(grid->GetState().position.x, -7.0f) << "placed from the stored value";
}

TEST_F(MainWindowSettingsSlots, AShortcutAssignedInTheDialogWorksInTheWindowAndSurvivesARestart)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WhenShown<Tovo::Components::ShortcutsDialog>(window, [](Tovo::Components::ShortcutsDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        const auto items = list->findItems("Four views", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        // The row must be current before the keys are typed, since Assign gives the typed
        // combination to the selected action.
        list->setCurrentItem(items.front());
        QTest::keyClick(dialog->findChild<Tovo::Components::LineEdit*>(), Qt::Key_K, Qt::ControlModifier);
        Button(*dialog, "Assign")->click();
        Button(*dialog, "Ok")->click();
    });
    window.GetAction("Keyboard shortcuts")->trigger();
    QAction* four = window.GetAction("Four views");
    EXPECT_EQ(four->shortcut(), QKeySequence("Ctrl+K"));
    // Qt delivers a shortcut only to the active window, so the window is activated again after the
    // dialog has closed.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(four->isChecked()) << "the keys switch the layout";

    // The next start reads the table from the settings file.
    Settings fresh(Tovo::Utils::GetDataRoot(), Tovo::Utils::GetUserDataRoot());
    // Entry 37 is where the shortcut of "Four views" is kept; reordering the table would break
    // this check.
    EXPECT_EQ(fresh.GetShortcut(37), "Ctrl+K");
}

// The shortcuts dialog opened from the window lists the window's actions, each entry whole in
// the list's width: none is cut off at its right and none needs the list scrolled sideways.
TEST_F(MainWindowSettingsSlots, TheShortcutsListShowsEveryActionNameWhole)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList cut;
    int rows = 0;
    WhenShown<Tovo::Components::ShortcutsDialog>(window, [&](Tovo::Components::ShortcutsDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        rows = list->count();
        const QFontMetrics metrics(list->font());
        // The viewport leaves out the frame and any vertical scroll bar, so this is the width
        // really left for text.
        const int room = list->viewport()->width();
        for (int row = 0; row < list->count(); ++row) {
            const QString name = list->item(row)->text();
            // The text with the item's margins on both sides.
            const int needed = metrics.horizontalAdvance(name) +
                               2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            // With a focus margin of 2, a name 200 pixels wide needs 200 + 2 * (2 + 1) = 206, so
            // it counts as cut in a viewport of 205.
            if (needed > room)
                cut << name;
        }
        // The scrolling serves the picture alone, as the measuring is already done. value(0) gives
        // a null item when nothing matches, where indexing an empty list would be out of range.
        list->scrollToItem(list->findItems("Move current plane anteriorly (+0.1)", Qt::MatchExactly).value(0));
        Tovo::Test::ShownOnScreen(*dialog).save(Tovo::Test::ScreenshotFolder("screenshots") + "/keyboard-shortcuts.png");
        Button(*dialog, "Ok")->click();
    });
    window.GetAction("Keyboard shortcuts")->trigger();
    // An empty list would have no cut names either, so the row count keeps the next check from
    // passing on nothing.
    EXPECT_GT(rows, 50);
    EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(", ").toStdString();
}

TEST_F(MainWindowSettingsSlots, FeedbackAndConversionsOpenTheirDialogs)
{
    MainWindow window;
    window.show();
    QStringList titles;
    WhenShown<Tovo::Components::SendFeedbackDialog>(window, [&](Tovo::Components::SendFeedbackDialog* dialog) {
        titles << dialog->windowTitle();
        Button(*dialog, "Cancel")->click();
    });
    window.GetAction("Send feedback")->trigger();
    WhenShown<Tovo::Components::AccountDialog>(window, [&](Tovo::Components::AccountDialog* dialog) {
        titles << dialog->windowTitle();
        dialog->reject();
    });
    window.GetAction("Conversions")->trigger();
    // Comparing the whole list checks the order too, and a dialog that never opened would leave
    // its title out. "Conversions" leads to the account dialog.
    EXPECT_EQ(titles, QStringList({"Send feedback", "Account"}));
}

TEST_F(MainWindowSettingsSlots, PersonalInformationIsOneUndoStepAndIsSavedWithTheStudy)
{
    MainWindow window;
    window.show();
    {
        BoxAnswerer boxes;
        window.RefreshAfterStudyChange(new Tovo::Studies::Study(true), true);
    }
    // Fills the form and confirms it in one go. Name and city are captured by value, so the
    // callback has its own copies whenever it runs.
    const auto edit = [&window](const QString& name, const QString& city) {
        WhenShown<Tovo::Components::PersonalInformationDialog>(window, [name, city](Tovo::Components::PersonalInformationDialog* dialog) {
            dialog->findChild<QLineEdit*>("NameEdit")->setText(name);
            dialog->findChild<QLineEdit*>("SurnameEdit")->setText("Nowak");
            dialog->findChild<QLineEdit*>("CityEdit")->setText(city);
            Button(*dialog, "OK")->click();
        });
        window.OpenPersonalDialog();
    };
    // The first edit gives the undo below a filled form to return to, so a restored value can be
    // told from an empty one.
    edit("Ania", "Gdańsk");
    // The pointer is fetched once and read after each edit, undo and redo, which works only while
    // the study changes this same record in place.
    const Tovo::Studies::PersonalInformation* record = window.GetStudy()->GetPersonalInformation();
    EXPECT_EQ(record->name, L"Ania");
    edit("Anna", "Kraków");
    EXPECT_EQ(record->name, L"Anna");
    EXPECT_EQ(record->city, L"Kraków");
    ASSERT_TRUE(window.GetAction("Undo")->isEnabled());
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(record->name, L"Ania") << "one step undoes the whole form";
    EXPECT_EQ(record->city, L"Gdańsk");
    window.GetAction("Redo")->trigger();
    EXPECT_EQ(record->name, L"Anna");
    EXPECT_EQ(record->city, L"Kraków");
    EXPECT_TRUE(window.GetStudy()->IsModified());

    QTemporaryDir dir;
    window.GetAction("Save study")->trigger();
    // Choose comes after the trigger here, unlike the callbacks above, because the file dialog is
    // still open when the trigger returns. The name is given without an extension, and the file
    // appears as patient.t3s.
    Choose(window, dir.filePath("patient"));
    const QString saved = dir.filePath("patient.t3s");
    ASSERT_TRUE(QFileInfo::exists(saved));
    // The file holds the record as the window has it.
    Tovo::Studies::Study reread(false);
    reread.SetStudyToLoad(saved.toStdWString(), nullptr);
    reread.Load(nullptr);
    EXPECT_EQ(reread.GetPersonalInformation()->name, L"Anna");
    EXPECT_EQ(reread.GetPersonalInformation()->city, L"Kraków");
}

TEST_F(MainWindowSettingsSlots, PersonalInformationNeedsTheNamesAndWritesNothingOnCancel)
{
    MainWindow window;
    window.show();
    {
        BoxAnswerer boxes;
        window.RefreshAfterStudyChange(new Tovo::Studies::Study(true), true);
    }
    QString said;
    WhenShown<Tovo::Components::PersonalInformationDialog>(window, [&](Tovo::Components::PersonalInformationDialog* dialog) {
        dialog->findChild<QLineEdit*>("NameEdit")->setText("Anna");
        // Pressing OK is put off to the next turn of the event loop so that the callback for the
        // message box is armed first. The click then opens the box, whose callback notes the text,
        // accepts it and cancels the form, letting OpenPersonalDialog return.
        QTimer::singleShot(0, dialog, [&said, dialog] {
            Button(*dialog, "OK")->click();
        });
        WhenShown<QMessageBox>(*dialog, [&said, dialog](QMessageBox* box) {
            said = box->text();
            box->accept();
            Button(*dialog, "Cancel")->click();
        });
    });
    // Saved, so that nothing else asks to save it.
    QTemporaryDir dir;
    window.GetAction("Save study as")->trigger();
    Choose(window, dir.filePath("study"));
    // The flag must be clear here, or the last check of the test would prove nothing.
    ASSERT_FALSE(window.GetStudy()->IsModified());
    window.OpenPersonalDialog();
    EXPECT_EQ(said, "Please fill at least name and surname fields!");
    // "Anna" was typed into the form, but Cancel leaves the record as it was.
    EXPECT_EQ(window.GetStudy()->GetPersonalInformation()->name, L"");
    EXPECT_EQ(window.GetStudy()->GetPersonalInformation()->surname, L"");
    // The flag goes from false to true although no field changed, so a modified study does not
    // imply a changed record.
    EXPECT_TRUE(window.GetStudy()->IsModified()) << "the next close asks to save after the form was open";
}

} // namespace

}  // namespace MainWindowSettingsSlotsTestCases
