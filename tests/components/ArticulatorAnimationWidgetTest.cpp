// The articulator animation dialog: the values the scene receives tick by tick, ping-pong and
// loop, the restore on stop and close, the rotation mode and the occlusion refresh.
#include "tovo/components/ArticulatorAnimationWidget.h"

#include "tests/geometry/SceneFixture.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/zebris/Zebris.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Tovo::Components::ArticulatorAnimationWidget;

// Drives the animation dialog against a real scene and compares the values the scene holds after
// its changes with hand-traced lists. A test sets the dialog's fields through Configure, clicks
// Play, then either calls TimerTimeoutSlot itself or lets Run do so, which makes the steps
// independent of the interval and of an event loop. The recorder observes the scene and samples a
// value at a change notification while Run has given it a reader. SetUp must attach it before a
// run, and the dialog has to go before the scene it points to.
class ArticulatorAnimation : public testing::Test {
protected:
    void SetUp() override
    {
        // The history is one instance shared by the whole process. Steps left by another test
        // would make the CanUndo check of the occlusion test pass without a step of its own.
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        scene->AddObserver(&recorder);
        dialog = std::make_unique<ArticulatorAnimationWidget>(nullptr, scene.get());
    }

    void TearDown() override
    {
        // The dialog was given a bare pointer to the scene, so it is destroyed while the scene
        // still exists.
        dialog.reset();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    template <typename T>
    T* Child(const char* name)
    {
        // Looks the control up by object name and type together, so renaming it or changing its
        // class in the dialog ends in the failure below, which prints the name.
        T* child = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QPushButton* Button(const QString& text)
    {
        // Matches the exact caption, so a reworded or translated button is reported as missing.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    void Configure(int type, double minimum, double maximum, bool pingPong, bool loop)
    {
        Child<QComboBox>("type")->setCurrentIndex(type);
        Child<QDoubleSpinBox>("minimum")->setValue(minimum);
        Child<QDoubleSpinBox>("maximum")->setValue(maximum);
        Child<QCheckBox>("pingPong")->setChecked(pingPong);
        Child<QCheckBox>("loop")->setChecked(loop);
    }

    float Protrusion() const { return scene->GetBothCondylesProtrusion(); }

    // Runs up to ticks timer steps (fewer when the animation ends), stops a run still playing and
    // returns every value the scene was given on the way (the restore included).
    std::vector<float> Run(int ticks, std::function<float()> read)
    {
        // The reader is installed after Play was clicked, so changes the scene reports during Play
        // are not in the list.
        recorder.read = std::move(read);
        recorder.values.clear();
        for (int i = 0; i < ticks && dialog->IsPlaying(); ++i)
            dialog->TimerTimeoutSlot();
        // A looping run does not end by itself. Stop is clicked while the reader is still set,
        // which is why the restored value is the last entry.
        if (dialog->IsPlaying())
            Button(QStringLiteral("Stop"))->click();
        // Without this, scene changes made between two runs, such as setting the next start value,
        // would still be recorded.
        recorder.read = nullptr;
        return recorder.values;
    }

    // Reads the animated value whenever the scene reports a change.
    struct ValueRecorder : Tovo::Test::SceneNotificationRecorder {
        void StateModified() override
        {
            if (read)
                values.push_back(read());
        }
        std::function<float()> read;
        std::vector<float> values;
    };

    // Declared before the scene and so destroyed after it, because the scene holds it as an
    // observer.
    ValueRecorder recorder;
    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    std::unique_ptr<ArticulatorAnimationWidget> dialog;
};

TEST_F(ArticulatorAnimation, MinimumAboveMaximumPlaysNothing)
{
    Configure(ArticulatorAnimationWidget::Protrusion, 5, 2, true, true);
    Button(QStringLiteral("Play"))->click();
    EXPECT_FALSE(dialog->IsPlaying());
    EXPECT_TRUE(Button(QStringLiteral("Play"))->isEnabled());
    EXPECT_FALSE(Button(QStringLiteral("Stop"))->isEnabled());
    // A field that stays editable shows that the refused Play did not lock the controls, so the
    // range can be corrected.
    EXPECT_TRUE(Child<QDoubleSpinBox>("minimum")->isEnabled());
}

TEST_F(ArticulatorAnimation, StepsFollowPingPongAndLoop)
{
    struct Case {
        const char* name;
        bool pingPong;
        bool loop;
        int ticks;
        std::vector<float> received; // the last is the value restored at the end
    };
    // All cases run from 0 to 3. A single ping-pong pass gives 0, 1, 2 and ends without showing 3,
    // using fewer than its 10 ticks. The ping-pong loop does show 3 and turns there, its eighth
    // tick giving 1 on the way up again. The plain loop goes from 2 straight back to 0. The
    // closing 7.5 lies outside the range, so it cannot be mistaken for a step.
    const Case cases[] = {
        {"ping-pong once", true, false, 10, {0, 1, 2, 7.5f}},
        {"ping-pong in a loop", true, true, 8, {0, 1, 2, 3, 2, 1, 0, 1, 7.5f}},
        {"restart in a loop", false, true, 6, {0, 1, 2, 0, 1, 2, 7.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before Play, which saves the value to put back.
        scene->SetCondylesProtrusion(7.5f, false);
        Configure(ArticulatorAnimationWidget::Protrusion, 0, 3, c.pingPong, c.loop);
        Button(QStringLiteral("Play"))->click();
        ASSERT_TRUE(dialog->IsPlaying());
        EXPECT_FALSE(Button(QStringLiteral("Play"))->isEnabled());
        EXPECT_TRUE(Button(QStringLiteral("Stop"))->isEnabled());
        EXPECT_FALSE(Child<QSpinBox>("interval")->isEnabled());
        // Unlike the interval, the type stays open to change during a run.
        EXPECT_TRUE(Child<QComboBox>("type")->isEnabled());
        EXPECT_EQ(Run(c.ticks, [this] { return Protrusion(); }), c.received);
        // The end of the run put the value saved at Play back and enabled the controls again.
        EXPECT_FALSE(dialog->IsPlaying());
        EXPECT_TRUE(Button(QStringLiteral("Play"))->isEnabled());
        EXPECT_TRUE(Child<QSpinBox>("interval")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>("loop")->isEnabled());
    }
}

TEST_F(ArticulatorAnimation, WithARecordingTheNextRunGoesOnWhereTheLastEnded)
{
    scene->SetZebris(new Tovo::Zebris::Zebris());
    Configure(ArticulatorAnimationWidget::ArticulatorExamine, 0, 3, true, false);
    // Run collects floats, so the sample index is converted; small whole numbers compare exactly.
    const auto frame = [this] { return static_cast<float>(scene->GetArticulatorSampleIndex()); };
    // The first run starts at the minimum, then frame 0 is put back.
    Button(QStringLiteral("Play"))->click();
    EXPECT_EQ(Run(10, frame), (std::vector<float>{0, 1, 2, 0}));
    // The second starts at the maximum where the first ended: one step, then the end.
    scene->SetArticulatorExamine(1, false);
    Button(QStringLiteral("Play"))->click();
    // The 3 is the single step at the maximum and the 1 is the frame set just before Play. A run
    // that began afresh at the minimum would give 0, 1, 2 first.
    EXPECT_EQ(Run(10, frame), (std::vector<float>{3, 1}));
}

TEST_F(ArticulatorAnimation, SingleCondyleRotationSetsItsModeForTheRun)
{
    struct Case {
        int type;
        int mode;
        float (Tovo::Geometry::Geometry::*angle)() const;
    };
    const Case cases[] = {
        {ArticulatorAnimationWidget::RotationAroundLeftCondyle, 1, &Tovo::Geometry::Geometry::GetLeftCondyleRotationAngle},
        {ArticulatorAnimationWidget::RotationAroundRightCondyle, 2,
         &Tovo::Geometry::Geometry::GetRightCondyleRotationAngle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Starts from a mode that differs from both expected ones, so the check after the ticks
        // proves the run changed it and the check after Stop proves it was put back.
        scene->UpdateArticulatorRotationMode(0, nullptr, false);
        Configure(c.type, -2, 5, false, true);
        Button(QStringLiteral("Play"))->click();
        dialog->TimerTimeoutSlot();
        dialog->TimerTimeoutSlot();
        EXPECT_EQ(scene->GetParameters().articulatorRotationMode, c.mode);
        // The first tick gives the minimum, -2, and the second -1. The plain get() is needed
        // because unique_ptr has no operator for member pointers.
        EXPECT_EQ((scene.get()->*c.angle)(), -1.0f);
        Button(QStringLiteral("Stop"))->click();
        EXPECT_EQ(scene->GetParameters().articulatorRotationMode, 0);
        EXPECT_EQ((scene.get()->*c.angle)(), 0.0f);
    }
}

TEST_F(ArticulatorAnimation, ClosingWhilePlayingStopsAndRestores)
{
    scene->SetRotationAngle(4.0f, false);
    Configure(ArticulatorAnimationWidget::RotationAroundCondyles, 0, 10, true, true);
    dialog->show();
    Button(QStringLiteral("Play"))->click();
    dialog->TimerTimeoutSlot();
    dialog->TimerTimeoutSlot();
    // Two ticks from 0 give 0 and then 1, which differs from the 4 set before Play, so the restore
    // on closing is visible.
    EXPECT_EQ(scene->GetArticulatorRotationAngle(), 1.0f);
    dialog->close();
    EXPECT_FALSE(dialog->IsPlaying());
    EXPECT_EQ(scene->GetArticulatorRotationAngle(), 4.0f);
    // Closing a dialog that never played changes nothing.
    ArticulatorAnimationWidget idle(nullptr, scene.get());
    // Set after the idle dialog was built: if closing put back an angle read at construction, the
    // result would be 4 instead of 6.
    scene->SetRotationAngle(6.0f, false);
    idle.show();
    idle.close();
    EXPECT_EQ(scene->GetArticulatorRotationAngle(), 6.0f);
}

TEST_F(ArticulatorAnimation, OcclusionRunSwitchesTheMapOnAndEndsAfterTheLastStep)
{
    Configure(ArticulatorAnimationWidget::Protrusion, 0, 2, true, false);
    Child<QCheckBox>("calculateOcclusion")->setChecked(true);
    Button(QStringLiteral("Play"))->click();
    EXPECT_TRUE(scene->GetParameters().distanceMapShown);
    EXPECT_EQ(scene->GetParameters().distanceMapKind, 1);
    // One undo step: the map switched on.
    EXPECT_TRUE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
    // The range 0 to 2 has two steps, 0 and 1, as in the single ping-pong pass above. The run must
    // end within the second tick, without needing a third to notice that it is over.
    dialog->TimerTimeoutSlot();
    EXPECT_TRUE(dialog->IsPlaying());
    dialog->TimerTimeoutSlot();
    EXPECT_FALSE(dialog->IsPlaying());
    EXPECT_EQ(Button(QStringLiteral("Play"))->isEnabled(), true);
}

} // namespace
