// "Lock study" through the window: a lock is created with a password typed twice, binds the
// scene once the study is opened again, and opens with the right password only. Passwords
// reach neither the log nor the stored lock texts.
#include "MainWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/CheckBox.h"
#include "tovo/components/LockStudyDialog.h"
#include "tovo/components/PasswordDialog.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Tovo::Components::LockStudyDialog;
using Tovo::Components::PasswordDialog;
using Tovo::Test::Shown;

/// Runs the steps one after the other, each as soon as the widget it needs is shown.
class Script
{
public:
    using Step = std::function<bool()>; // true when the step could run
    explicit Script(std::vector<Step> steps) : steps(std::move(steps))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (next < this->steps.size() && this->steps[next]())
                ++next;
        });
        timer.start(10);
    }
    bool Finished() const { return next == steps.size(); }

private:
    std::vector<Step> steps;
    std::size_t next = 0;
    QTimer timer;
};

/// Clicks the button once the script's timer has returned: the click may open a modal dialog,
/// and a timer does not fire again while its own handler waits in that dialog's loop.
void Press(QPushButton* button)
{
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

/// Types the texts into the shown password dialog and presses its OK button.
Script::Step Type(const QString& password, const QString& repeat = QString())
{
    return [password, repeat] {
        auto* dialog = Shown<PasswordDialog>();
        if (!dialog || Shown<QMessageBox>())
            return false;
        dialog->findChild<QLineEdit*>("passwordLineEdit")->setText(password);
        if (auto* again = dialog->findChild<QLineEdit*>("repeatLineEdit"))
            again->setText(repeat);
        Press(dialog->findChild<QPushButton*>("okButton"));
        return true;
    };
}

/// Records the text of the shown message box and closes it.
Script::Step Message(QStringList& messages)
{
    return [&messages] {
        auto* box = Shown<QMessageBox>();
        if (!box)
            return false;
        messages << box->text();
        box->accept();
        return true;
    };
}

/// The shown lock dialog once no password dialog of its own is left: a hidden password dialog
/// is still on its way out, and the lock rows change only after it is gone.
LockStudyDialog* IdleLockDialog()
{
    auto* dialog = Shown<LockStudyDialog>();
    return dialog && !dialog->findChild<PasswordDialog*>() ? dialog : nullptr;
}

/// Clicks a button of the shown lock dialog.
Script::Step Click(const char* name)
{
    return [name] {
        auto* dialog = IdleLockDialog();
        if (!dialog)
            return false;
        Press(dialog->findChild<QPushButton*>(name));
        return true;
    };
}

/// The lock dialog's row state of the object-movements lock, read while it is shown.
struct RowState
{
    bool hasLock = false;
    bool inForce = false;
    QString button;
    bool buttonEnabled = false;
};

Script::Step Read(RowState& state)
{
    return [&state] {
        auto* dialog = IdleLockDialog();
        if (!dialog)
            return false;
        state.hasLock = dialog->findChild<Tovo::Components::CheckBox*>("objectMovementsHasLockBox")->isChecked();
        state.inForce = dialog->findChild<Tovo::Components::CheckBox*>("objectMovementsInForceBox")->isChecked();
        auto* button = dialog->findChild<QPushButton*>("objectMovementsButton");
        state.button = button->text();
        state.buttonEnabled = button->isEnabled();
        return true;
    };
}

using MainWindowLockStudy = Tovo::Test::ShellFixture;

TEST_F(MainWindowLockStudy, ALockIsCreatedBindsAfterReopeningAndOpensWithItsPasswordOnly)
{
    Tovo::Test::LogCapture log;
    MainWindow window;
    {
        Script quality({[] {
            auto* question = Shown<Tovo::Components::TextureQualityDialog>();
            if (question)
                question->accept();
            return question != nullptr;
        }});
        window.RefreshAfterStudyChange(new Tovo::Studies::Study(true), true);
    }
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    ASSERT_NE(scene, nullptr);

    RowState before, created;
    {
        QStringList messages;
        Script script({Read(before), Click("objectMovementsButton"), Type("abc", "abc"),
                       Message(messages), Type("molar-11", "molar-12"), Message(messages),
                       Type("molar-11", "molar-11"), Read(created), Click("okButton")});
        window.GetAction("Lock study")->trigger();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(messages,
                  (QStringList{"Password is too short (at least 5 characters)!", "Passwords do not match!"}));
    }
    EXPECT_FALSE(before.hasLock);
    EXPECT_EQ(before.button, QStringLiteral("Lock"));
    EXPECT_TRUE(created.hasLock);
    EXPECT_FALSE(created.inForce) << "the creator's session is not bound";
    EXPECT_FALSE(created.buttonEnabled);
    EXPECT_TRUE(created.button.isEmpty());
    EXPECT_TRUE(scene->HasObjectMovementsLock());
    EXPECT_FALSE(scene->IsObjectMovementsLocked());

    // As after opening the saved study: the stored texts come back, nothing was entered yet.
    const std::array<QByteArray, 6> stored = scene->GetStoredLockDigests();
    for (const QByteArray& text : stored)
        EXPECT_FALSE(text.contains("molar")) << "only digests are stored";
    scene->SetStoredLockDigests(stored);
    ASSERT_TRUE(scene->IsObjectMovementsLocked());

    RowState bound, opened;
    {
        QStringList messages;
        Script script({Read(bound), Click("objectMovementsButton"), Type("molar-12"), Message(messages),
                       Type("molar-11"), Read(opened), Click("okButton")});
        window.GetAction("Lock study")->trigger();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(messages, QStringList{"Password is incorrect!"});
    }
    EXPECT_TRUE(bound.inForce);
    EXPECT_EQ(bound.button, QStringLiteral("Unlock"));
    EXPECT_TRUE(bound.buttonEnabled);
    EXPECT_FALSE(opened.inForce);
    EXPECT_FALSE(scene->IsObjectMovementsLocked());
    EXPECT_FALSE(scene->IsImplantsLocked()) << "the other locks were never made";
    EXPECT_EQ(log.Count("molar"), 0) << "no password in the log";
}

TEST_F(MainWindowLockStudy, WithoutAStudyTheDialogShowsNothingToLock)
{
    MainWindow window;
    RowState state;
    Script script({Click("objectMovementsButton"), Read(state), Click("okButton")});
    window.GetAction("Lock study")->trigger();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Shown<PasswordDialog>(), nullptr);
    EXPECT_FALSE(state.hasLock);
}

} // namespace
