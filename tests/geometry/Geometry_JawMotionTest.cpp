// The scene's jaw-motion import: the recording taken as one undo step, a failed import leaving
// scene and history alone, and the tooth-measurement upkeep that runs after a model load.

#include "tests/geometry/importers/ImportTestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/zebris/Zebris.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

// Both the history manager and its steps are process-wide, so every test here starts and ends with
// an empty history. The scene and its files belong to the fixture and are new for each test.
class SceneJawMotion : public ::testing::Test {
protected:
    void SetUp() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    // Google Test runs TearDown before the fixture's members are destroyed, so the undo steps go
    // while the scene they were recorded on still exists.
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    // A recording file with one examine record of frames, the first point of the first frame x.
    std::wstring WriteRecording(const char* name, int frames, float x)
    {
        QByteArray text;
        for (int frame = 0; frame < frames; ++frame) {
            // Each frame becomes one line of 28 space-separated fields: the frame number, x, then
            // 26 ones. Frame 0 with x = 4 starts "0 4 1 1". Every frame gets the same x, not just
            // the first.
            text += QByteArray::number(frame);
            text += ' ' + QByteArray::number(static_cast<double>(x));
            for (int column = 2; column < 28; ++column)
                text += " 1";
            text += '\n';
        }
        // The file lives as long as m_Folder, so tests that write several recordings need a
        // different name for each, or a later one would replace an earlier one.
        const QString path = m_Folder.filePath(QString::fromLatin1(name));
        WriteFile(path, text);
        return path.toStdWString();
    }

    // The method may share its name with the namespace because lookup of a name before :: ignores
    // functions. Inside the fixture, History() calls this method while History::HistoryManager
    // still finds the namespace.
    History::HistoryManager* History() const { return History::HistoryManager::GetInstance(); }

    QTemporaryDir m_Folder;
    Geometry::Geometry m_Scene;
};

TEST_F(SceneJawMotion, ImportIsOneUndoStepThatRestoresThePreviousRecording)
{
    RecordingProgress progress;
    ASSERT_TRUE(m_Scene.ImportJawMotionFile(WriteRecording("first.txt", 2, 4.0f), &progress));
    // The importer sets its range once and reports only the start and the end, with no steps
    // between.
    EXPECT_EQ(progress.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
    EXPECT_EQ(progress.values, (std::vector<int>{0, 100}));
    Zebris::Zebris* first = m_Scene.GetZebris();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetRecordings().size(), 1u);
    EXPECT_EQ(first->GetRecordings()[0].size(), 2u);
    // The outer index picks the recording and the inner one the frame. The second field of the
    // line, written from 4.0f, arrives as the x of point 0.
    EXPECT_FLOAT_EQ(first->GetRecordings()[0][0].points[0].x, 4.0f);

    // Playback position of the first recording; the second import resets it.
    Geometry::GeometryParameters parameters = m_Scene.GetParameters();
    // The values only need to differ from 0, so that both the reset by the next import and the
    // restore by undo become visible. They do not have to match the two frames loaded above.
    parameters.jawMotionFrameIndex = 7;
    parameters.jawMotionRecordingIndex = 1;
    m_Scene.SetParameters(parameters);
    ASSERT_TRUE(m_Scene.ImportJawMotionFile(WriteRecording("second.txt", 3, 9.0f), nullptr));
    Zebris::Zebris* second = m_Scene.GetZebris();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetRecordings()[0].size(), 3u);
    EXPECT_EQ(m_Scene.GetParameters().jawMotionFrameIndex, 0);
    EXPECT_EQ(m_Scene.GetParameters().jawMotionRecordingIndex, 0);

    // Undo must bring back the very same recording object, not a reloaded copy, together with the
    // playback position that was set just before the second import.
    History()->Undo();
    EXPECT_EQ(m_Scene.GetZebris(), first);
    EXPECT_EQ(m_Scene.GetParameters().jawMotionFrameIndex, 7);
    EXPECT_EQ(m_Scene.GetParameters().jawMotionRecordingIndex, 1);
    History()->Undo();
    EXPECT_EQ(m_Scene.GetZebris(), nullptr);
    // Two undos empty the history, which also shows that SetParameters above added no step of its
    // own.
    EXPECT_FALSE(History()->CanUndo());
    // The two redos go from no recording to the first and then to the second.
    History()->Redo();
    History()->Redo();
    EXPECT_EQ(m_Scene.GetZebris(), second);
    EXPECT_FLOAT_EQ(m_Scene.GetZebris()->GetRecordings()[0][0].points[0].x, 9.0f);

    // A new step after an undo drops the redo step and the recording it kept (the leak checker
    // watches that every recording is freed exactly once).
    History()->Undo();
    ASSERT_TRUE(m_Scene.ImportJawMotionFile(WriteRecording("third.txt", 1, 1.0f), nullptr));
    EXPECT_FALSE(History()->CanRedo());
    // Undoing the third import leads to the first recording, since the second left the history
    // with the dropped redo step.
    History()->Undo();
    EXPECT_EQ(m_Scene.GetZebris(), first);
}

TEST_F(SceneJawMotion, FailedImportLeavesSceneAndHistoryUntouched)
{
    ASSERT_TRUE(m_Scene.ImportJawMotionFile(WriteRecording("first.txt", 1, 2.0f), nullptr));
    Zebris::Zebris* first = m_Scene.GetZebris();
    // Clearing the history keeps the scene's current recording. With the successful import's step
    // gone, a true CanUndo below could only come from the failed import.
    History()->ClearHistory();
    Geometry::GeometryParameters parameters = m_Scene.GetParameters();
    parameters.jawMotionFrameIndex = 3;
    m_Scene.SetParameters(parameters);

    // The capture has to exist before the import, because the message is checked after the call
    // returns.
    LogCapture log;
    RecordingProgress progress;
    EXPECT_FALSE(m_Scene.ImportJawMotionFile(m_Folder.filePath(QStringLiteral("missing.txt")).toStdWString(), &progress));
    EXPECT_EQ(m_Scene.GetZebris(), first);
    EXPECT_EQ(m_Scene.GetParameters().jawMotionFrameIndex, 3);
    EXPECT_FALSE(History()->CanUndo());
    // The caller's progress is finished on the failed path too.
    EXPECT_EQ(progress.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
    EXPECT_EQ(progress.values, (std::vector<int>{0, 100}));
    EXPECT_TRUE(log.Text().contains(QStringLiteral("Zebris::LoadFile can't open file")));
}

TEST_F(SceneJawMotion, TakingTheCurrentRecordingAgainRecordsNothing)
{
    ASSERT_TRUE(m_Scene.ImportJawMotionFile(WriteRecording("first.txt", 1, 2.0f), nullptr));
    History()->ClearHistory();
    // Handing the scene the recording it already holds must be treated as no change: no undo step,
    // and the recording stays in place.
    m_Scene.UpdateJawMotionData(m_Scene.GetZebris());
    EXPECT_FALSE(History()->CanUndo());
    ASSERT_NE(m_Scene.GetZebris(), nullptr);
}

TEST(SceneToothMeasurementUpkeep, ParSegmentsLeaveAModelWithoutTeethMeasurementsAlone)
{
    // This is a reference to the shared settings object, so assigning to it changes what the scene
    // code reads. The old value is kept to be put back at the end.
    bool& setting = ApplicationSettings::Settings::Instance().CreateParIndexSegments;
    const bool saved = setting;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        setting = on;
        // A new scene for each pass keeps segments made under one setting from counting in the
        // other.
        Geometry::Geometry scene;
        History::HistorySet set;
        // The call is made with and without a set to record into. The second call must not add
        // further segments: the count below stays at 22.
        scene.CalculateParIndexSegments(&set);
        scene.CalculateParIndexSegments(nullptr);
        EXPECT_EQ(set.GetCommandCount(), 0);
        // With the setting on the 22 segments exist, still empty; off, nothing is made.
        EXPECT_EQ(scene.GetToothMeasurements().size(), on ? 22u : 0u);
        for (const auto& [kind, measurement] : scene.GetToothMeasurements()) {
            // The range is inclusive, and 75 - 54 + 1 gives the 22 segments expected above.
            EXPECT_TRUE(kind >= 54 && kind <= 75) << kind;
            EXPECT_EQ(measurement->GetPointCount() > 0 && measurement->IsComplete(), false) << kind;
        }
    }
    // Only EXPECT checks stand before this line, so a failed check still reaches the restore. An
    // ASSERT in the loop would return early and leak the setting into later tests.
    setting = saved;
}

// Reference points 0 (0,0,0), 1 (1,0,0), 2 (0,-1,0), 3 (0,1,0): the plane through 0, 1, 3 faces
// -z, the plane through 0, 1, 2 faces +z (normal (R - P) x (Q - P)).
TEST(SceneToothMeasurementUpkeep, FirstMeasurementPointsAreSwappedWhenPointZeroIsBehindTheReferencePlane)
{
    // In the first row the normal is (0,0,-1) and point 0 has z = 1, so the dot product is -1:
    // behind, swap. In the canine row the normal is (0,0,1) and z = -1, again -1. The last two
    // rows repeat the first row's geometry, so only the missing flag can prevent the swap.
    const struct {
        const char* name;
        int toothIndex;
        float pointZeroZ;
        bool complete;
        bool axis;
        bool swapped;
    } cases[] = {
        {"premolar, point 0 behind the plane of 0, 1, 3", 3, 1.0f, true, true, true},
        {"premolar, point 0 in front", 3, -1.0f, true, true, false},
        {"premolar, point 0 on the plane", 3, 0.0f, true, true, false},
        {"incisor uses reference point 2: in front", 0, 1.0f, true, true, false},
        {"canine uses reference point 2: behind", 26, -1.0f, true, true, true},
        {"measurement point 3 not set", 3, 1.0f, false, true, false},
        {"axis not computed", 3, 1.0f, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Geometry::Geometry scene;
        auto* tooth = new Brackets::BracketTooth(&scene, c.toothIndex);
        // CheckToothMeasurementPoints takes no arguments and finds the tooth through the scene's
        // own table.
        scene.GetBracketTeeth()[c.toothIndex] = tooth;
        const Math::Point references[4] = {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
        // All four reference points are set in every case, so the tooth index alone decides
        // whether point 2 or point 3 completes the plane.
        for (int i = 0; i < 4; ++i)
            tooth->SetReferencePoint(i, Math::GeometryObjectPoint(references[i], 7));
        tooth->SetAxisPoint(0, Math::GeometryObjectPoint({0, 0, 1}, 7));
        tooth->SetAxisPoint(1, Math::GeometryObjectPoint({0, 0, 5}, 7));
        // The axis points are present either way; only the computed flag varies.
        tooth->SetAxisComputed(c.axis);
        // The points differ in coordinates, object id and index, so a swap that moved only the
        // coordinates would be noticed.
        const Math::GeometryObjectPoint zero({0.5f, 0.5f, c.pointZeroZ}, 7, 11);
        const Math::GeometryObjectPoint one({2, 2, 2}, 8, 12);
        tooth->SetMeasurementPoint(0, zero, true);
        tooth->SetMeasurementPoint(1, one, true);
        tooth->SetMeasurementPoint(2, Math::GeometryObjectPoint({3, 3, 3}, 7), true);
        // The coordinates are passed in every case; only the set flag changes.
        tooth->SetMeasurementPoint(3, Math::GeometryObjectPoint({4, 4, 4}, 7), c.complete);

        scene.CheckToothMeasurementPoints();
        const Math::GeometryObjectPoint first = tooth->GetMeasurementPoint(0);
        const Math::GeometryObjectPoint second = tooth->GetMeasurementPoint(1);
        const Math::GeometryObjectPoint& expectedFirst = c.swapped ? one : zero;
        const Math::GeometryObjectPoint& expectedSecond = c.swapped ? zero : one;
        EXPECT_EQ(first.point, expectedFirst.point);
        EXPECT_EQ(first.objectId, expectedFirst.objectId);
        EXPECT_EQ(first.index, expectedFirst.index);
        EXPECT_EQ(second.point, expectedSecond.point);
        EXPECT_EQ(second.index, expectedSecond.index);
        // Both flags started as true, so they must be true whether or not a swap took place.
        EXPECT_TRUE(tooth->IsMeasurementPointSet(0));
        EXPECT_TRUE(tooth->IsMeasurementPointSet(1));
    }
}

TEST(SceneToothMeasurementUpkeep, SwapCarriesTheSetFlags)
{
    Brackets::BracketTooth tooth(nullptr, 3);
    tooth.SetMeasurementPoint(0, Math::GeometryObjectPoint({1, 0, 0}, 1), true);
    // The flags differ on purpose, since two equal flags would hide a swap that left them behind.
    // The unset point still carries object id 2, which must move as well.
    tooth.SetMeasurementPoint(1, Math::GeometryObjectPoint({2, 0, 0}, 2), false);
    tooth.SwapFirstMeasurementPoints();
    EXPECT_FALSE(tooth.IsMeasurementPointSet(0));
    EXPECT_TRUE(tooth.IsMeasurementPointSet(1));
    EXPECT_EQ(tooth.GetMeasurementPoint(0).objectId, 2);
    EXPECT_EQ(tooth.GetMeasurementPoint(1).objectId, 1);
}

} // namespace
} // namespace Tovo::Test
