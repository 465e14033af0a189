// The study object: scene list and the notification relay (direct and queued).
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyObserver.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Tovo::Studies {
namespace {

class RecordingStudyObserver : public StudyObserver {
public:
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
    int GetTextWidth(const QString&) override
    {
        Record("GetTextWidth");
        return m_Width;
    }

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
    study.AddObserver(nullptr);
    study.AddObserver(&second);

    study.UpdatePictures();
    study.UpdateState();
    study.NotifyViewHookValue(4);
    EXPECT_EQ(study.GetTextWidth("abc"), 11);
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
    std::thread worker([&study] {
        study.NotifyControls();
        study.UpdateGeometry();
        study.StateModified();
    });
    worker.join();
    // Nothing reaches the observer on the worker; the modified flag is the study's own state.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(study.IsModified());
    QCoreApplication::processEvents();
    const std::vector<std::string> expected = {"A StudyChanged", "A ViewsChanged"};
    EXPECT_EQ(trace, expected);
    for (QThread* thread : observer.threads)
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST(StudyNotifications, QueuedNotificationsOfADeletedStudyAreDropped)
{
    std::vector<std::string> trace;
    RecordingStudyObserver observer(&trace, "A");
    {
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
    study.SetActiveGeometry(1);
    EXPECT_EQ(study.GetActiveGeometry(), second);
    study.SwapGeometries(0, 1);
    EXPECT_EQ(study.GetGeometry(0), second);
    study.SetActiveGeometry(7);
    EXPECT_EQ(study.GetActiveGeometry(), nullptr);
    EXPECT_EQ(study.GetGeometry(5), nullptr);
    study.SetActiveGeometry(1);
    study.RemoveGeometry(1);
    EXPECT_EQ(study.GetActiveGeometryIndex(), 0u);
    EXPECT_EQ(study.GetCurrentGeometry(), nullptr);
    study.RemoveGeometry(0);
    EXPECT_EQ(study.GetGeometryCount(), 0u);
    EXPECT_EQ(study.GetActiveGeometry(), nullptr);
}

} // namespace
} // namespace Tovo::Studies
