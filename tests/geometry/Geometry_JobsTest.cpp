// The scene's job launchers: what each one runs (kind, progress text, thread), what it leaves in
// the scene, the history steps and the notifications, with and without a worker-thread runner.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/WorkerProgress.h"

#include "tests/geometry/SceneFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;

// A worker-thread runner that records, for every job it runs, the scene's job kind, the text and
// whether the job ran away from the launching thread.
class RecordingWorkerProgress : public Tovo::Utils::WorkerProgress {
public:
    // Keeps a plain pointer to the scene without owning it, so the scene must outlive the runner.
    explicit RecordingWorkerProgress(const Geometry* scene) : m_Scene(scene) {}

    // One entry is added for each job start, so a launcher that runs two jobs, such as
    // FindBestOcclusion, leaves two entries in launch order.
    struct Run {
        int kind;
        std::wstring text;
        bool onWorker;
    };
    std::vector<Run> runs;

protected:
    // Kind and text are copied at the start of each job because a following job may replace both
    // in the scene and the runner. The tests read the list after the launcher returns and take no
    // lock, so they rely on the launcher waiting for its job.
    void WorkerStarting() override
    {
        runs.push_back({m_Scene->GetJobKind(), GetText(), QThread::currentThread() != m_Launcher});
    }

private:
    const Geometry* m_Scene;
    // Taken when the runner is constructed, so the runner must be created on the thread that later
    // calls the launcher. Otherwise onWorker would compare against the wrong thread.
    QThread* m_Launcher = QThread::currentThread();
};

// The shared recorder, also noting whether every notification came on the creating thread.
class ThreadCheckingRecorder : public Tovo::Test::SceneNotificationRecorder {
public:
    // Starts true and stays false after the first notification from another thread. It is not
    // reset with the calls, so one failure also shows in the later cases of a loop.
    bool allOnCreatingThread = true;

    void UpdateDrawing() override
    {
        Check();
        SceneNotificationRecorder::UpdateDrawing();
    }
    void UpdateGeometry() override
    {
        Check();
        SceneNotificationRecorder::UpdateGeometry();
    }
    void UpdateState() override
    {
        Check();
        SceneNotificationRecorder::UpdateState();
    }
    void StateModified() override
    {
        Check();
        SceneNotificationRecorder::StateModified();
    }

private:
    // The old value is part of the new one, so a later notification on the right thread cannot
    // hide an earlier one on the wrong thread. The check runs before the base class records the
    // call.
    void Check() { allOnCreatingThread = allOnCreatingThread && QThread::currentThread() == m_Thread; }

    QThread* m_Thread = QThread::currentThread();
};

// Fixture for the launcher tests. It attaches the observer after the base class has built the
// scene and keeps the list of mesh pointers as it was before any job, so a test can tell whether
// the scene holds the very same objects afterwards.
class GeometryJobs : public Tovo::Test::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->AddObserver(&observer);
        objectsBefore = scene->GetObjects();
    }

    // Replaces any earlier points with copies of one point. The tests vary only the number, since
    // a wafer is refused with two points and made with three.
    void SetPlanePoints(int count)
    {
        scene->GetParameters().planePoints.assign(count, Tovo::Math::Point(1.0f, 2.0f, 3.0f));
    }

    ThreadCheckingRecorder observer;
    // Comparing this list compares pointers and order, so a copy with the same id counts as a
    // change.
    std::vector<GeometryObject*> objectsBefore;
};

using Calls = std::vector<std::string>;

// One launcher: how to call it, the own-job kinds and texts it runs, and what it notifies.
struct LauncherCase {
    const char* name;
    std::function<void(Geometry&)> launch;
    // When it is not empty it must be as long as texts, because the test reads both with the same
    // index.
    std::vector<int> kinds;  // empty for a launcher that runs a job object of its own
    // Its length is also the expected number of jobs, so two texts mean that the launcher runs two
    // jobs in a row.
    std::vector<std::wstring> texts;
    Calls notifications;
};

// Builds the table that both launcher tests walk through. The notifications are listed in the
// exact order in which they must arrive, and an empty list means that the launcher must stay
// silent.
std::vector<LauncherCase> LauncherCases()
{
    // The lambda below captures these settings by value, so the case stays usable after this
    // function has returned.
    Tovo::Geometry::FindBestOcclusionParameters search;
    search.translationOn = true;
    search.movingId = 0x10000;
    return {
        {"CreateWafer", [](Geometry& s) { s.CreateWafer(true, true, true, L"Wafer"); }, {Geometry::WaferJob},
         {L"Creating wafer..."}, {"UpdateGeometry", "UpdateState"}},
        {"CutObjects", [](Geometry& s) { s.CutObjects(); }, {Geometry::ObjectsCutJob}, {L"Cutting objects..."},
         {"StateModified", "UpdateDrawing", "UpdateState"}},
        {"FindBestOcclusion", [search](Geometry& s) { s.FindBestOcclusion(search); },
         {Geometry::BestOcclusionJob, Geometry::OcclusionJob},
         {L"Finding the best occlusion...", L"Calculating occlusion..."},
         {"StateModified", "UpdateDrawing", "UpdateState"}},
        {"StartCollisionCalculation", [](Geometry& s) { s.StartCollisionCalculation(); }, {Geometry::CollisionsJob},
         {L"Calculating collisions..."}, {}},
        {"UpdateTeethOnWires", [](Geometry& s) { EXPECT_TRUE(s.UpdateTeethOnWires(true, 2, nullptr)); },
         {Geometry::TeethOnWiresJob}, {L"Creating wafer..."}, {"UpdateGeometry", "UpdateState"}},
        {"CreateDrillGuide", [](Geometry& s) { s.CreateDrillGuide(true, false, nullptr); }, {},
         {L"Creating drill guide..."}, {}},
        {"CutObjectByImplants", [](Geometry& s) { s.CutObjectByImplants(); }, {}, {L"Cutting holes in object..."},
         {"UpdateGeometry", "UpdateState"}},
        {"CutObjectByInserts cut", [](Geometry& s) { s.CutObjectByInserts(true, true); }, {},
         {L"Cutting holes in object..."}, {"UpdateGeometry", "UpdateState"}},
        {"CutObjectByInserts cut abutments", [](Geometry& s) { s.CutObjectByInserts(true, false); }, {},
         {L"Cutting holes in object..."}, {"UpdateGeometry", "UpdateState"}},
        {"CutObjectByInserts add inserts", [](Geometry& s) { s.CutObjectByInserts(false, true); }, {},
         {L"Adding inserts to object..."}, {"UpdateGeometry", "UpdateState"}},
        {"CutObjectByInserts add abutments", [](Geometry& s) { s.CutObjectByInserts(false, false); }, {},
         {L"Adding abutments to object..."}, {"UpdateGeometry", "UpdateState"}},
        {"SaveBracketsXml",
         [](Geometry& s) {
             // The export has no content: the job runs and writes nothing.
             QTemporaryDir folder;
             // The folder is deleted when the lambda ends, so the check for the file has to stay
             // inside the lambda. Done later it would pass even if a file had been written.
             const QString path = folder.filePath("brackets.xml");
             s.SaveBracketsXml(path);
             EXPECT_FALSE(QFileInfo::exists(path));
         },
         {}, {L"Generating XML..."}, {}},
        {"ApplySelectedLibraryToAllBrackets",
         [](Geometry& s) { EXPECT_TRUE(s.ApplySelectedLibraryToAllBrackets(3, true, true, false)); }, {},
         {L"Creating brackets set..."}, {"UpdateDrawing", "UpdateState", "StateModified"}},
    };
}

TEST_F(GeometryJobs, LaunchersRunOnTheWorkerAndNotifyOnTheCallingThread)
{
    // The current item is a mesh, so the cut launchers have an object to hand to their job.
    scene->GetParameters().currentObjectId = Tovo::Test::MandibleModelId;
    scene->GetParameters().currentItemIsObject = true;
    SetPlanePoints(3);
    for (const LauncherCase& c : LauncherCases()) {
        SCOPED_TRACE(c.name);
        observer.calls.clear();
        // A new runner for each case starts with an empty list, so the indices below match those
        // of the case's texts.
        RecordingWorkerProgress runner(scene.get());
        // This text is what a launcher shows when it sets none of its own. CreateWafer depends on
        // it, while CutObjects, for example, replaces it with its own text.
        scene->SetProgressWithText(&runner, L"Creating wafer...");
        c.launch(*scene);

        // Stops the test on a mismatch, because the loop below uses the run index to read the
        // expected texts and kinds.
        ASSERT_EQ(runner.runs.size(), c.texts.size());
        for (std::size_t i = 0; i < runner.runs.size(); ++i) {
            EXPECT_EQ(runner.runs[i].text, c.texts[i]);
            EXPECT_TRUE(runner.runs[i].onWorker);
            if (!c.kinds.empty()) {
                EXPECT_EQ(runner.runs[i].kind, c.kinds[i]);
            }
        }
        EXPECT_EQ(observer.calls, c.notifications);
        EXPECT_TRUE(observer.allOnCreatingThread);
        // A search anchored at position 0 is a prefix test. It matches CutObjectByImplants and the
        // four CutObjectByInserts cases but not CutObjects, which makes no undo step here.
        if (std::string(c.name).rfind("CutObjectBy", 0) == 0) {
            // Without implants a cut hands back an unchanged copy under the mesh's id, as one
            // undo step that puts the mesh back.
            ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
            // Has to come before the comparison with objectsBefore. The copy is a different object
            // under the same id, so the pointer lists would differ while it is in the scene.
            HistoryManager::GetInstance()->Undo();
        }
        EXPECT_EQ(scene->GetObjects(), objectsBefore) << "no job body of these launchers adds a mesh here";
        // The best-occlusion search applies its pose as an undo step; the others make none here.
        EXPECT_EQ(HistoryManager::GetInstance()->CanUndo(), std::string(c.name) == "FindBestOcclusion");
        // The history is one instance shared by all cases. Without this the step of the
        // best-occlusion search would make CanUndo true in the cases that follow.
        HistoryManager::GetInstance()->ClearHistory();
        // The runner is local to this pass of the loop, so the scene has to let go of it before it
        // is destroyed.
        scene->SetProgress(nullptr);
    }
}

// Runs the same table with no runner set. The notifications have to be the same as with a worker
// thread, so callers need not know which way a job ran.
TEST_F(GeometryJobs, WithoutARunnerTheLauncherRunsTheJobItself)
{
    // The current item is a mesh, as in the test above, so the cut launchers have an object.
    scene->GetParameters().currentObjectId = Tovo::Test::MandibleModelId;
    scene->GetParameters().currentItemIsObject = true;
    SetPlanePoints(3);
    for (const LauncherCase& c : LauncherCases()) {
        SCOPED_TRACE(c.name);
        observer.calls.clear();
        // The cuts are not undone here, so later cases work on the copy. It carries the mesh's id,
        // which keeps currentObjectId valid, but the object list can no longer be compared with
        // objectsBefore.
        c.launch(*scene);
        if (!c.kinds.empty()) {
            // With no runner to record each start, only the kind of the last job can be read. For
            // FindBestOcclusion that is OcclusionJob, the second of its two kinds.
            EXPECT_EQ(scene->GetJobKind(), c.kinds.back());
        }
        EXPECT_EQ(observer.calls, c.notifications);
    }
}

TEST_F(GeometryJobs, WaferNeedsThreePlanePointsAndKeepsTheCallersText)
{
    RecordingWorkerProgress runner(scene.get());
    scene->SetProgress(&runner);
    // One point fewer than needed. The refusal has to come before anything is stored, so the
    // options and the name are checked as well as the missing job.
    SetPlanePoints(2);
    EXPECT_FALSE(scene->CreateWafer(true, false, true, L"Wafer"));
    EXPECT_TRUE(runner.runs.empty());
    EXPECT_TRUE(observer.calls.empty());
    EXPECT_FALSE(scene->GetWaferOptions().optionA);
    EXPECT_TRUE(scene->GetWaferName().empty());

    // Without a text of its own the wafer shows the text of the previous scene job.
    scene->CutObjects();
    // Restores enough points for the second attempt. The cut just before it left its own text in
    // the runner, and that is the text the wafer job is expected to show.
    SetPlanePoints(3);
    // The middle flag differs from its neighbours, so an option filled from the argument next to
    // it would fail one of the three checks below.
    scene->CreateWafer(true, false, true, L"Wafer");
    // The cut is entry 0 and the wafer entry 1. The refused call at the start left no entry.
    ASSERT_EQ(runner.runs.size(), 2u);
    EXPECT_EQ(runner.runs[1].text, L"Cutting objects...");
    EXPECT_EQ(runner.runs[1].kind, Geometry::WaferJob);
    EXPECT_TRUE(scene->GetWaferOptions().optionA);
    EXPECT_FALSE(scene->GetWaferOptions().optionB);
    EXPECT_TRUE(scene->GetWaferOptions().optionC);
    EXPECT_EQ(scene->GetWaferName(), L"Wafer");
}

TEST_F(GeometryJobs, BestOcclusionKeepsItsSettingsAfterTheJob)
{
    Tovo::Geometry::FindBestOcclusionParameters search;
    search.rotationOn = true;
    search.rotationSteps = 5;
    search.rotationStepSize = 0.25f;
    search.movingId = 0x10700;
    search.groupMode = true;
    // No runner is set, so the job has already run when this returns. The follow-up occlusion job
    // must not have reset the settings either.
    scene->FindBestOcclusion(search);
    // Read back from the scene and not from the local search, whose values would prove nothing.
    const auto& kept = scene->GetBestOcclusionParameters();
    EXPECT_TRUE(kept.rotationOn);
    EXPECT_EQ(kept.rotationSteps, 5);
    EXPECT_FLOAT_EQ(kept.rotationStepSize, 0.25f);
    EXPECT_EQ(kept.movingId, 0x10700);
    EXPECT_TRUE(kept.groupMode);
}

// Covers launchers that end without a new object. They must report false, keep the mesh list as it
// was, notify nobody and leave no undo step.
TEST_F(GeometryJobs, CutsWithoutAResultLeaveTheSceneAlone)
{
    struct Case {
        const char* name;
        bool objectIsCurrent;
    };
    for (const Case& c : {Case{"current mesh", true}, Case{"a group is current", false}}) {
        SCOPED_TRACE(c.name);
        scene->GetParameters().currentObjectId = Tovo::Test::MandibleModelId;
        // The object id is set in both cases and only this flag changes, so a launcher that looked
        // at the id alone would wrongly cut the mesh while a group is current.
        scene->GetParameters().currentItemIsObject = c.objectIsCurrent;
        observer.calls.clear();
        // Starts as true so that a launcher writing false into it without having made a guide
        // would be noticed.
        bool partial = true;
        EXPECT_FALSE(scene->CreateDrillGuide(true, true, &partial));
        EXPECT_TRUE(partial) << "untouched when no guide was made";
        // With a mesh current the cuts hand back a copy even without implants; with a group
        // current there is nothing to cut.
        if (!c.objectIsCurrent) {
            EXPECT_FALSE(scene->CutObjectByImplants());
            EXPECT_FALSE(scene->CutObjectByInserts(false, true));
        }
        EXPECT_EQ(scene->GetObjects(), objectsBefore);
        EXPECT_TRUE(observer.calls.empty());
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }
}

// Adding a guide also empties the picked region, resets its height and leaves the pick mode. All
// of this has to come back with the single undo that removes the guide.
TEST_F(GeometryJobs, DrillGuideIsOneUndoStepWithTheRegionAndPickMode)
{
    Tovo::Geometry::DrillGuideRegion& region = scene->GetParameters().drillGuideRegion;
    region.points = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0}};
    // Differs from the 10 that adding a guide resets the height to, so both the reset and its undo
    // can be seen. The pick mode below is non-zero for the same reason.
    region.height = 12.0f;
    scene->GetParameters().pickMode = 27;

    auto* guide = new GeometryObject(scene.get(), false);
    // The scene and its history take over the guide from here. The test keeps the pointer only to
    // recognise the object later and never deletes it.
    scene->AddDrillGuide(guide);
    EXPECT_EQ(guide->GetObjectId(), 0x1F500);
    EXPECT_EQ(guide->GetName(), L"Drill guide");
    const Tovo::Math::Color& colour = guide->GetParameters()->color;
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.0f);
    EXPECT_EQ(colour.b, 0.0f);
    EXPECT_EQ(colour.a, 1.0f);
    EXPECT_TRUE(region.points.empty());
    // The height goes back to 10 and not to zero, although the points are emptied.
    EXPECT_EQ(region.height, 10.0f);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(observer.calls, (Calls{"UpdateDrawing", "UpdateState"}));

    // A second guide takes the next id.
    auto* second = new GeometryObject(scene.get(), false);
    // At this moment the region is already empty and the pick mode 0, so this step holds that
    // state and not the four points of the first one.
    scene->AddDrillGuide(second);
    EXPECT_EQ(second->GetObjectId(), 0x1F501);
    HistoryManager::GetInstance()->Undo();
    // The first undo removes only the second guide. One mesh more than at the start means that
    // each guide has its own step.
    ASSERT_EQ(scene->GetObjects().size(), objectsBefore.size() + 1);

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects(), objectsBefore);
    // The four points belong to the step of the first guide, so they return with the second undo.
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.points.size(), 4u);
    EXPECT_EQ(scene->GetParameters().drillGuideRegion.height, 12.0f);
    EXPECT_EQ(scene->GetParameters().pickMode, 27);
    HistoryManager::GetInstance()->Redo();
    ASSERT_EQ(scene->GetObjects().size(), objectsBefore.size() + 1);
    // Redo must bring back the same object and not a new one, so an undone guide has to stay alive
    // while the history can still redo it.
    EXPECT_NE(std::find(scene->GetObjects().begin(), scene->GetObjects().end(), guide), scene->GetObjects().end());
    EXPECT_TRUE(scene->GetParameters().drillGuideRegion.points.empty());
}

// A replacement takes the old mesh's place in the list and its observer connection, as one step
// that works in both directions.
TEST_F(GeometryJobs, ReplacedObjectKeepsIdOrderAndComesBackOnUndo)
{
    GeometryObject* mandible = Mesh(Tovo::Test::MandibleModelId);
    auto* cut = new GeometryObject(scene.get(), false);
    // The id is one above the mandible's, so sorting by id can put the replacement where the
    // mandible stood.
    cut->SetNameAndId(L"Mandible cut", Tovo::Test::MandibleModelId + 1);

    ASSERT_TRUE(scene->ReplaceObject(mandible, cut));
    std::vector<GeometryObject*> expected = objectsBefore;
    // Exchanges the pointer in place, which gives the expected list without a change to the order
    // of the other meshes.
    std::replace(expected.begin(), expected.end(), mandible, cut);
    EXPECT_EQ(scene->GetObjects(), expected) << "appended, then sorted by id into the old place";
    // The replaced mesh lives on for the undo but must no longer report to anyone, while the new
    // one has exactly one observer. A second registration would double its notifications.
    EXPECT_TRUE(mandible->GetObservers().empty());
    ASSERT_EQ(cut->GetObservers().size(), 1u);
    EXPECT_EQ(observer.calls, (Calls{"UpdateGeometry", "UpdateState"}));

    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects(), objectsBefore);
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetObjects(), expected);

    // An object that is not in the scene is refused and the replacement freed.
    observer.calls.clear();
    auto* stray = new GeometryObject(scene.get(), false);
    // A null pointer stands here for an object outside the scene. The stray pointer must not be
    // used after this call.
    EXPECT_FALSE(scene->ReplaceObject(nullptr, stray));
    EXPECT_TRUE(observer.calls.empty());
}

TEST(GeometryRusianCard, CardPathIsTheStudyNameWithoutItsExtension)
{
    struct Case {
        std::wstring study;
        std::wstring card;
    };
    const Case cases[] = {
        {L"/home/doc/a.t3s", L"/home/doc/a_card.pdf"},
        {L"C:\\studies\\patient 1.t3s", L"C:\\studies\\patient 1_card.pdf"},
        {L"a.t3s", L"a_card.pdf"},
        {L"/home/doc/x.vosk", L"/home/doc/x_card.pdf"},
        {L"/home/doc/name.with.dots.t3s", L"/home/doc/name.with.dots_card.pdf"},
        {L"/home/doc/study", L"/home/doc/study_card.pdf"},
        {L"", L""},
        {L".t3s", L""},
        {L"/home/doc/.t3s", L""},
        {L"/home/doc/", L""},
    };
    for (const Case& c : cases) {
        // The trace takes narrow text, so the wide path is converted to UTF-8 first.
        SCOPED_TRACE(QString::fromStdWString(c.study).toStdString());
        EXPECT_EQ(Geometry::GetRusianCardPath(c.study), c.card);
    }
}

// Uses a bare scene without the fixture, since both calls must be refused before any mesh is
// needed. A missing study and a study without a path are treated alike, with no notification.
TEST(GeometryRusianCard, StudyWithoutFilePathMakesNoCard)
{
    Geometry scene;
    Tovo::Test::SceneNotificationRecorder observer;
    scene.AddObserver(&observer);
    Tovo::Studies::Study unsaved;
    EXPECT_FALSE(scene.GenerateRusianCard(nullptr));
    EXPECT_FALSE(scene.GenerateRusianCard(&unsaved));
    EXPECT_TRUE(observer.calls.empty());
}

} // namespace
