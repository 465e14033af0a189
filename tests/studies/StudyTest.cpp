// The study object: scene list and the notification relay (direct and queued).
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyObserver.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace Tovo::Studies {
namespace {

// Checks that a study passes its notifications to observers in registration order, defers those
// raised on another thread, and keeps its scene list, active index and custom layout consistent
// when scenes are removed. The recording observer turns each callback into a line of text in a
// trace that several observers can share, so one comparison covers order, recipients and
// arguments. The threading tests join the worker first, look at the trace, and only then call
// processEvents, which is the step that delivers queued calls.
class RecordingStudyObserver : public StudyObserver {
public:
    // The trace is borrowed, not owned, and must outlive the observer. Sharing one between
    // observers makes their interleaving visible.
    RecordingStudyObserver(std::vector<std::string>* trace, std::string name, int width = 0)
        : m_Trace(trace), m_Name(std::move(name)), m_Width(width)
    {
    }
    void StudyChanged() override { Record("StudyChanged"); }
    void VolumeImagesChanged() override { Record("VolumeImagesChanged"); }
    void SliceImagesChanged() override { Record("SliceImagesChanged"); }
    void View3DChanged() override { Record("View3DChanged"); }
    void SceneChanged() override { Record("SceneChanged"); }
    void ViewsChanged() override { Record("ViewsChanged"); }
    void ViewHook() override { Record("ViewHook"); }
    void PicturesChanged() override { Record("PicturesChanged"); }
    void ViewHookValue(int value) override { Record("ViewHookValue " + std::to_string(value)); }
    void ShowInformation(const QString& title, const QString& text) override
    {
        Record("ShowInformation " + (title + '|' + text).toStdString());
    }
    // The text is ignored; the fixed width identifies which observer answered.
    int GetTextWidth(const QString&) override
    {
        Record("GetTextWidth");
        return m_Width;
    }

    // Threads the callbacks ran on, one entry per recorded call of this observer, whereas the
    // trace may also hold lines from others.
    std::vector<QThread*> threads;

private:
    void Record(const std::string& what)
    {
        m_Trace->push_back(m_Name + " " + what);
        threads.push_back(QThread::currentThread());
    }
    std::vector<std::string>* m_Trace;
    std::string m_Name;
    int m_Width;
};

TEST(StudyNotifications, RelayReachesObserversInRegistrationOrder)
{
    std::vector<std::string> trace;
    RecordingStudyObserver first(&trace, "A", 11), second(&trace, "B", 22);
    Study study(false);
    study.AddObserver(&first);
    // A null observer must be tolerated: the calls below still reach both A and B.
    study.AddObserver(nullptr);
    study.AddObserver(&second);

    study.UpdatePictures();
    study.UpdateState();
    study.NotifyViewHookValue(4);
    EXPECT_EQ(study.GetTextWidth("abc"), 11);
    // UpdatePictures gives A both of its callbacks before B gets any, so the loop runs over
    // observers, not over callbacks. The width query stops at the first observer: A returns 11 and
    // B leaves no line.
    const std::vector<std::string> expected = {
        "A PicturesChanged", "A ViewHook",    "B PicturesChanged", "B ViewHook",       "A StudyChanged",
        "B StudyChanged",    "A ViewHookValue 4", "B ViewHookValue 4", "A GetTextWidth",
    };
    EXPECT_EQ(trace, expected);
}

TEST(StudyNotifications, TextWidthWithoutObserversIsZero)
{
    Study study(false);
    EXPECT_EQ(study.GetTextWidth("abc"), 0);
}

TEST(StudyNotifications, WorkerNotificationsArriveQueuedOnTheStudyThread)
{
    std::vector<std::string> trace;
    RecordingStudyObserver observer(&trace, "A");
    Study study(false);
    study.AddObserver(&observer);
    // The study is built on the test's thread and called from the worker, which forces the queued
    // path instead of the direct one.
    std::thread worker([&study] {
        study.NotifyControls();
        study.UpdateGeometry();
        study.StateModified();
    });
    // Joining before the trace is read means no lock is needed, and a callback made directly on
    // the worker would already show up.
    worker.join();
    // Nothing reaches the observer on the worker; the modified flag is the study's own state.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(study.IsModified());
    QCoreApplication::processEvents();
    // Three calls on the worker leave exactly these two notifications.
    const std::vector<std::string> expected = {"A StudyChanged", "A ViewsChanged"};
    EXPECT_EQ(trace, expected);
    // The trace comparison has already shown that calls arrived, so this loop cannot pass merely
    // by being empty.
    for (QThread* thread : observer.threads)
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST(StudyNotifications, InformationFromAWorkerArrivesWithItsTextsAfterTheWorkerEnded)
{
    std::vector<std::string> trace;
    RecordingStudyObserver observer(&trace, "A");
    Study study(false);
    study.AddObserver(&observer);
    std::thread worker([&study] {
        // Texts made on the worker: gone once it returns, before the queued call runs.
        const QString title = QStringLiteral("Study") + QString::number(7);
        // Together with the title this must arrive complete, as "Study7|" and 300 x's, so the
        // queued call needs texts that outlive the worker's locals.
        const QString text = QString(300, QLatin1Char('x'));
        study.ShowInformation(title, text);
    });
    worker.join();
    EXPECT_TRUE(trace.empty());
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {"A ShowInformation Study7|" + std::string(300, 'x')};
    EXPECT_EQ(trace, expected);
}

TEST(StudyNotifications, QueuedNotificationsOfADeletedStudyAreDropped)
{
    std::vector<std::string> trace;
    RecordingStudyObserver observer(&trace, "A");
    {
        // The inner scope destroys the study while its call is still pending; the observer lives
        // on, so a late delivery would be recorded rather than crash on a dead observer.
        Study study(false);
        study.AddObserver(&observer);
        std::thread worker([&study] { study.NotifySliceImages(); });
        worker.join();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(trace.empty());
}

TEST(StudySceneList, ActiveIndexFollowsRemovalAndValidity)
{
    // Built with false the study has no scene, with true it starts with one, which is also the
    // current one.
    Study empty(false);
    EXPECT_EQ(empty.GetGeometryCount(), 0u);
    EXPECT_EQ(empty.GetActiveGeometry(), nullptr);
    EXPECT_EQ(empty.GetCurrentGeometry(), nullptr);

    Study study(true);
    ASSERT_EQ(study.GetGeometryCount(), 1u);
    EXPECT_EQ(study.GetCurrentGeometry(), study.GetGeometry(0));
    auto* second = new Geometry::Geometry();
    second->AddObserver(&study);
    study.AddGeometry(second);
    // Clears the flags first, so that the true read further down can only come from making the
    // scene active.
    second->ResetImagesChanged();
    study.SetActiveGeometry(1);
    EXPECT_EQ(study.GetActiveGeometry(), second);
    bool picturesStale = false, unused = false;
    second->GetImagesChanged(picturesStale, unused);
    EXPECT_TRUE(picturesStale) << "the new active scene rebuilds its picture textures";
    study.SwapGeometries(0, 1);
    EXPECT_EQ(study.GetGeometry(0), second);
    // An index past the end is accepted, but the lookup then yields null instead of a neighbouring
    // scene.
    study.SetActiveGeometry(7);
    EXPECT_EQ(study.GetActiveGeometry(), nullptr);
    EXPECT_EQ(study.GetGeometry(5), nullptr);
    study.SetActiveGeometry(1);
    study.RemoveGeometry(1);
    // Removing the active last scene drops the index to 0, yet no scene is current although one
    // remains: the index alone does not tell whether a scene is current.
    EXPECT_EQ(study.GetActiveGeometryIndex(), 0u);
    EXPECT_EQ(study.GetCurrentGeometry(), nullptr);
    study.RemoveGeometry(0);
    EXPECT_EQ(study.GetGeometryCount(), 0u);
    EXPECT_EQ(study.GetActiveGeometry(), nullptr);

    // A scene in front of the active one goes: the active scene stays active.
    Study three(true);
    for (int i = 0; i < 2; ++i) {
        auto* scene = new Geometry::Geometry();
        scene->AddObserver(&three);
        three.AddGeometry(scene);
    }
    // With three scenes and index 2 active, removing scene 0 must lower the index to 1 for it to
    // keep naming the same object.
    three.SetActiveGeometry(2);
    Geometry::Geometry* active = three.GetActiveGeometry();
    three.RemoveGeometry(0);
    EXPECT_EQ(three.GetActiveGeometryIndex(), 1u);
    EXPECT_EQ(three.GetActiveGeometry(), active);
}

TEST(StudySceneList, RemovedSceneLeavesTheCustomLayoutNamingTheRightScenes)
{
    using Layout = Components::CustomViewLayout;
    using Entries = std::array<std::int32_t, Layout::CellCount>;
    // One removal and the layout arrays expected after it, listed by entry, not by cell.
    struct Case {
        std::uint32_t removed;
        Entries modelsAfter;
        Entries sidesAfter;
        Entries kindsAfter;
    };
    // Before each removal the cells 0..5 show models 0, 1, 2, 0, 1, 2 (entries 0, 2, 1, 2, 0, 1);
    // cell 0 (entry 0) holds a picture and cell 3 (entry 4) a note of their scene.
    const Entries modelsBefore = {0, 2, 1, 2, 0, 1};
    const Entries sidesBefore = {3, 2, 0, 5, 4, 1};
    const Entries kindsBefore = {Layout::PictureCell, 0, 0, 0, Layout::NoteCell, 0};
    const Case cases[] = {
        // The cells of the removed scene become model views of scene 0 from their after-removal
        // sides (right for cell 0, back for cell 3); later scenes move down.
        {0, {0, 1, 0, 1, 0, 0}, {3, 2, 0, 5, 1, 1}, {0, 0, 0, 0, 0, 0}},
        {2, {0, 0, 1, 0, 0, 1}, {3, 0, 0, 4, 4, 1}, {Layout::PictureCell, 0, 0, 0, Layout::NoteCell, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // Removal changes both list and layout, so each case starts from a new study with three
        // scenes.
        Study study(true);
        study.AddGeometry(new Geometry::Geometry());
        study.AddGeometry(new Geometry::Geometry());
        // Held by reference across the removal: the study must adjust this same layout in place
        // for the checks below to see it.
        Layout& layout = study.GetCustomViewLayout();
        layout.modelIndex = modelsBefore;
        layout.modelSide = sidesBefore;
        layout.contentKind = kindsBefore;
        study.RemoveGeometry(c.removed);
        EXPECT_EQ(study.GetGeometryCount(), 2u);
        EXPECT_EQ(layout.modelIndex, c.modelsAfter);
        EXPECT_EQ(layout.modelSide, c.sidesAfter);
        EXPECT_EQ(layout.contentKind, c.kindsAfter);
    }
}

} // namespace
} // namespace Tovo::Studies
