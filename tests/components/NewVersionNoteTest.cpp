/*
 * Checks when the note about a newer version appears, what its message box holds and how long it
 * follows an updater's signal. AnswerBox arms a timer before the call under test; once a window is
 * open, the handler copies the box into a ShownBox and clicks OK, which lets the call go on. The
 * wanted flag lives in the process-wide settings object, so the fixture keeps its value before a
 * test and puts it back afterwards. Where no box is expected, the test deletes the timer itself,
 * because the handler would write into a ShownBox that is about to go out of scope.
 */
#include "tovo/components/NewVersionNote.h"

#include "tests/components/PopupAnswers.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Updater.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::NewVersionNote;

// What the note box showed, read while it was open; it is then closed with its OK button.
struct ShownBox
{
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// Has to be armed before the note is shown. A window that is no message box is closed and leaves
// seen false, so the test fails on its expectation instead of waiting for an answer.
QTimer* AnswerBox(ShownBox& shown)
{
    return Tovo::Test::WhenShown([&shown](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            window->close();
            return;
        }
        shown.seen = true;
        shown.icon = box->icon();
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.buttons = box->standardButtons();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
}

class NewVersionNoteTest : public testing::Test
{
protected:
    void SetUp() override { m_Kept = Settings::Instance().ShowInfoAboutNewVersion; }
    void TearDown() override { Settings::Instance().ShowInfoAboutNewVersion = m_Kept; }

private:
    bool m_Kept = true;
};

struct NoteCase
{
    bool newer;
    bool wanted;
    bool shown;
};

TEST_F(NewVersionNoteTest, ShownOnlyForANewerVersionTheUserWantsToHearAbout)
{
    const NoteCase cases[] = {
        {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "newer " << c.newer << ", wanted " << c.wanted);
        Settings::Instance().ShowInfoAboutNewVersion = c.wanted;
        QWidget parent;
        ShownBox shown;
        QTimer* answer = AnswerBox(shown);
        EXPECT_EQ(NewVersionNote::Show(c.newer, &parent), c.shown);
        EXPECT_EQ(shown.seen, c.shown);
        // With no box the timer is still waiting and holds a reference to this round's shown, so
        // it goes before the round ends.
        if (!shown.seen)
            delete answer;
    }
}

TEST_F(NewVersionNoteTest, IsACriticalBoxWithOnlyAnOkButton)
{
    Settings::Instance().ShowInfoAboutNewVersion = true;
    QWidget parent;
    ShownBox shown;
    AnswerBox(shown);
    ASSERT_TRUE(NewVersionNote::Show(true, &parent));
    ASSERT_TRUE(shown.seen);
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.title, QStringLiteral("New version"));
    EXPECT_EQ(shown.text, QStringLiteral("New version is available. U can download it from web site!"));
    EXPECT_EQ(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(NewVersionNoteTest, FollowsTheChecksOfAnUpdaterWhileItsWindowLives)
{
    Settings::Instance().ShowInfoAboutNewVersion = true;
    Tovo::Utils::Updater updater(2, 4, 2020);
    auto parent = std::make_unique<QWidget>();
    NewVersionNote::Attach(&updater, parent.get());

    ShownBox older;
    QTimer* unanswered = AnswerBox(older);
    emit updater.VersionChecked(false);
    EXPECT_FALSE(older.seen);
    delete unanswered;

    ShownBox newer;
    AnswerBox(newer);
    emit updater.VersionChecked(true);
    EXPECT_TRUE(newer.seen);

    // The updater outlives the window here: the next signal has to find no receiver, and no box
    // may open.
    parent.reset();
    ShownBox gone;
    unanswered = AnswerBox(gone);
    emit updater.VersionChecked(true);
    EXPECT_FALSE(gone.seen);
    delete unanswered;
}

} // namespace
