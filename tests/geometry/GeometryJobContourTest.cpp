// The tooth-segmentation job: its steps in order, what a run records, the roll-back of a failed
// run, the model check; and the scene operations that run it (contours of all teeth, model check).

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/utils/WorkerProgress.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryJobContour;
using History::HistoryManager;
using Calls = std::vector<std::string>;

// The seven step flags in the order SetSteps takes them.
struct Steps {
    bool finishContouring = false;
    bool clipTeeth = false;
    bool addCones = false;
    bool contourCurrentTooth = false;
    bool analyseModel = false;
    bool fromMeasurementPoints = false;
    bool contourAllTeeth = false;
};

class ContourJob : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->GetParameters().segmentationStage = 2;
        // A valid current item: a successful run's check of it records nothing.
        scene->GetParameters().currentItemIsObject = true;
        scene->GetParameters().currentObjectId = MaxillaModelId;
        // A three-point contour of tooth 15 (index 4) on the maxilla.
        auto* contour = new Contours::ToothContour(scene.get());
        for (int i = 0; i < 3; ++i)
            contour->GetPoints().emplace_back(Math::Point(static_cast<float>(i), 0.0f, 0.0f), MaxillaModelId, 0);
        scene->GetToothContours()[4] = contour;
        HistoryManager::GetInstance()->ClearHistory();
    }

    // A bracket tooth at index with the model data the segmentation needs, or less of it.
    void AddTooth(int index, int measurementPoints, bool axis)
    {
        auto* tooth = new Brackets::BracketTooth(scene.get(), index);
        for (int i = 0; i < measurementPoints; ++i)
            tooth->SetMeasurementPoint(i, Math::GeometryObjectPoint(Math::Point(1.0f, 0.0f, float(i)), 0), true);
        tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, 1.0f), 0));
        tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Math::Point(0.0f, 0.0f, -14.0f), 0));
        tooth->SetAxisComputed(axis);
        scene->GetBracketTeeth()[index] = tooth;
    }

    // Runs a job with the steps through a worker thread; with set the job records into it.
    bool Run(const Steps& s, History::HistorySet* set, bool pushToHistory)
    {
        GeometryJobContour job(scene.get());
        job.SetSteps(s.finishContouring, s.clipTeeth, s.addCones, s.contourCurrentTooth, s.analyseModel,
                     s.fromMeasurementPoints, s.contourAllTeeth, set, pushToHistory);
        job.Run(&progress, L"Job");
        return job.GetResult();
    }

    Utils::WorkerProgress progress;
};

TEST_F(ContourJob, StepsRunInTheirOrderAndAFailedRunLeavesTheSceneAsItWas)
{
    // The root cones take the contours out of the scene; undoing the run brings them back.
    struct Case {
        const char* name;
        Steps steps;
        bool pushToHistory;
        bool result;
        int stage;
        int undoSteps;
        size_t contoursAfter;
        int progressBudget;
    };
    const Case cases[] = {
        {"finish contouring", {true}, true, true, 3, 1, 1, 100},
        {"finish contouring, not pushed", {true}, false, true, 3, 0, 1, 100},
        // Jaws too small to keep a gum (the tetrahedra) stay as they are; the stage still moves on.
        {"finish, then a clipping", {true, true}, true, true, 4, 1, 1, 240},
        // Clipping with cones ignores the finishing; without tooth objects the cones change no mesh.
        {"clipping and cones", {true, true, true}, true, true, 5, 1, 0, 243},
        {"cones", {false, false, true}, true, true, 5, 1, 0, 103},
        // Teeth whose contours cannot be drawn do not fail the run.
        {"contours of all teeth", {false, false, false, false, false, true, true}, true, true, 2, 1, 1, 448},
        // The model check runs after the contours and decides the result.
        {"contour of every tooth, then a model check", {false, false, false, false, true, false, true}, true, false,
         2, 0, 1, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        scene->GetParameters().segmentationStage = 2;
        recorder.calls.clear();
        EXPECT_EQ(Run(c.steps, nullptr, c.pushToHistory), c.result);
        EXPECT_EQ(scene->GetParameters().segmentationStage, c.stage);
        EXPECT_EQ(scene->GetToothContours().size(), c.contoursAfter);
        EXPECT_EQ(progress.GetMaximum(), c.progressBudget);
        EXPECT_EQ(progress.GetReportedValue(), c.progressBudget);
        // The job itself sends nothing; its callers notify after the run.
        EXPECT_TRUE(recorder.calls.empty());
        ASSERT_EQ(UndoAllSteps(), c.undoSteps);
        EXPECT_EQ(scene->GetParameters().segmentationStage, c.undoSteps > 0 ? 2 : c.stage);
        EXPECT_EQ(scene->GetToothContours().size(), c.undoSteps > 0 ? 1u : c.contoursAfter);
    }
}

TEST_F(ContourJob, AddingConesNotifiesTheGeometryTheStateAndTheChange)
{
    History::HistorySet set;
    recorder.calls.clear();
    std::wstring failedNames = L"old";
    EXPECT_TRUE(scene->AddRootCones(&set, &failedNames, nullptr));
    EXPECT_EQ(recorder.calls, (Calls{"UpdateGeometry", "UpdateState", "StateModified"}));
    EXPECT_EQ(scene->GetParameters().segmentationStage, 5);
    EXPECT_GT(set.GetCommandCount(), 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "the caller's set stays with the caller";
}

TEST_F(ContourJob, ACallersSetTakesTheRecordsAndStaysWithTheCaller)
{
    // Success: the parameter block, every contour point and the new stage, never pushed.
    auto set = std::make_unique<History::HistorySet>();
    ASSERT_TRUE(Run({true}, set.get(), true));
    EXPECT_EQ(set->GetCommandCount(), 1 + 3 + 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(scene->GetParameters().segmentationStage, 3);
    set->Execute();
    EXPECT_EQ(scene->GetParameters().segmentationStage, 2);

    // Failure: the set comes back already applied, the scene as before the run. The contour of
    // the contour-edit tooth lies on a mesh the scene does not hold, so it cannot be drawn.
    scene->GetParameters().contourEditTooth = 4;
    for (Math::GeometryObjectPoint& point : scene->GetToothContour(4)->GetPoints())
        point.objectId = 0x7777;
    auto failed = std::make_unique<History::HistorySet>();
    EXPECT_FALSE(Run({true, false, false, true}, failed.get(), true));
    EXPECT_EQ(scene->GetParameters().segmentationStage, 2);
    EXPECT_EQ(failed->GetCommandCount(), 1 + 3 + 1);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    // A successful run repairs a current item that no longer exists, into the same set.
    scene->GetParameters().currentObjectId = 0x7777;
    auto repaired = std::make_unique<History::HistorySet>();
    ASSERT_TRUE(Run({true}, repaired.get(), true));
    EXPECT_EQ(repaired->GetCommandCount(), 1 + 3 + 1 + 1);
    EXPECT_NE(scene->GetGeometryObject(scene->GetParameters().currentObjectId), nullptr);
}

TEST_F(ContourJob, RunsThatCannotStartRecordNothing)
{
    History::HistorySet set;
    struct Case {
        const char* name;
        Steps steps;
        void (*prepare)(Geometry::Geometry&);
    };
    const Case cases[] = {
        // Nothing to work on: no contours, no seeding from measurement points, no model check.
        {"no contours", {true},
         [](Geometry::Geometry& s) {
             for (auto& entry : s.GetToothContours())
                 delete entry.second;
             s.GetToothContours().clear();
         }},
        // The contour-edit tooth has no contour.
        {"no contour to build", {false, false, false, true},
         [](Geometry::Geometry& s) { s.GetParameters().contourEditTooth = 9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare(*scene);
        Utils::WorkerProgress untouched;
        GeometryJobContour job(scene.get());
        const Steps& s = c.steps;
        job.SetSteps(s.finishContouring, s.clipTeeth, s.addCones, s.contourCurrentTooth, s.analyseModel,
                     s.fromMeasurementPoints, s.contourAllTeeth, &set, true);
        job.Run(&untouched, L"Job");
        EXPECT_FALSE(job.GetResult());
        EXPECT_EQ(set.GetCommandCount(), 0);
        EXPECT_EQ(untouched.GetMaximum(), 0);
        EXPECT_EQ(scene->GetParameters().segmentationStage, 2);
    }
    // A job whose steps (and with them its set) were never given does nothing and says so.
    SetUp();
    Utils::WorkerProgress unused;
    GeometryJobContour unset(scene.get());
    unset.Run(&unused, L"Job");
    EXPECT_FALSE(unset.GetResult());
    EXPECT_EQ(unused.GetMaximum(), 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    GeometryJobContour sceneless(nullptr);
    sceneless.SetSteps(true, false, false, false, false, false, false, nullptr, true);
    sceneless.Run(nullptr, L"Job");
    EXPECT_FALSE(sceneless.GetResult());
    EXPECT_TRUE(sceneless.GetFailedTeeth().empty());
    EXPECT_TRUE(sceneless.GetFailedToothNames().empty());
}

TEST_F(ContourJob, ModelCheckNeedsOneToothWithMeasurementPointsAndAxisBelowIndex31)
{
    struct Case {
        const char* name;
        int tooth;
        int measurementPoints;
        bool axis;
        bool result;
    };
    const Case cases[] = {
        {"complete tooth", 5, 4, true, true},
        {"first tooth", 0, 4, true, true},
        {"tooth 30", 30, 4, true, true},
        {"only the last index", 31, 4, true, false},
        {"no axis", 5, 4, false, false},
        {"three measurement points", 5, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        scene->GetParameters().segmentationStage = 0;
        AddTooth(c.tooth, c.measurementPoints, c.axis);
        scene->SetProgress(&progress);
        recorder.calls.clear();
        EXPECT_EQ(scene->AnalyseModel(), c.result);
        scene->SetProgress(nullptr);
        EXPECT_EQ(progress.GetText(), L"Analysing model...");
        EXPECT_EQ(scene->GetParameters().segmentationStage, c.result ? 1 : 0);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(ContourJob, FailedModelCheckTakesTheToothAxesFromTheirLabPairs)
{
    using Math::GeometryObjectPoint;
    using Math::Point;
    // Lab pairs whose midpoints are (3, 0, 4) and (3, 0, -11).
    const Point pairs[4] = {Point(2, 0, 4), Point(4, 0, 4), Point(2, 0, -10), Point(4, 0, -12)};
    const Point labAxis[2] = {Point(3, 0, 4), Point(3, 0, -11)};
    const Point pickedAxis[2] = {Point(0, 0, 1), Point(0, 0, -14)};
    struct Case {
        const char* name;
        int tooth;
        int measurementPoints;
        bool axis;
        bool withPairs;
        bool axisAfter;
        const Point* axisPointsAfter;
    };
    // Tooth 31 never passes the model check, so each scene below fails it.
    const Case cases[] = {
        {"complete tooth with pairs", 31, 4, true, true, true, labAxis},
        {"incomplete measurement points", 5, 3, true, true, false, pickedAxis},
        {"no lab pairs: the axis stays", 6, 3, true, false, true, pickedAxis},
        {"no axis to recompute", 7, 3, false, true, false, pickedAxis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddTooth(c.tooth, c.measurementPoints, c.axis);
        Brackets::BracketTooth* tooth = scene->GetBracketTeeth()[c.tooth];
        if (c.withPairs) {
            for (int i = 0; i < 4; ++i)
                tooth->SetAxisPairPoint(i, GeometryObjectPoint(pairs[i], 0));
        }
        EXPECT_FALSE(scene->AnalyseModel());
        EXPECT_EQ(tooth->HasAxis(), c.axisAfter);
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(tooth->GetAxisPoint(end, Math::Matrix()), c.axisPointsAfter[end]) << "axis end " << end;
            // The root cone runs along the axis the lab pairs gave.
            if (c.axisPointsAfter == labAxis) {
                EXPECT_EQ(tooth->GetConeAxisPoint(end), labAxis[end]) << "cone end " << end;
            }
        }
        EXPECT_EQ(scene->GetParameters().segmentationStage, 2);
    }

    // A passed check leaves the axes alone.
    SetUp();
    AddTooth(5, 4, true);
    Brackets::BracketTooth* tooth = scene->GetBracketTeeth()[5];
    for (int i = 0; i < 4; ++i)
        tooth->SetAxisPairPoint(i, GeometryObjectPoint(pairs[i], 0));
    EXPECT_TRUE(scene->AnalyseModel());
    EXPECT_EQ(tooth->GetAxisPoint(0, Math::Matrix()), pickedAxis[0]);
    EXPECT_EQ(tooth->GetAxisPoint(1, Math::Matrix()), pickedAxis[1]);
}

TEST_F(ContourJob, CreatingTheEditedContourWarnsForAClosedOneAndTooFewPointsWithoutAJob)
{
    struct Case {
        const char* name;
        int tooth;
        int points;
        bool finished;
        const char* warning;
    };
    const Case cases[] = {
        {"no contour for the edited tooth", 9, 0, false, nullptr},
        {"closed already", 4, 5, true, "Contour already created"},
        {"three points", 4, 3, false, "Pick at least 4 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        scene->GetParameters().contourEditTooth = c.tooth;
        Contours::ToothContour* contour = scene->GetToothContours()[4];
        contour->GetPoints().resize(static_cast<size_t>(c.points), contour->GetPoints().front());
        contour->SetFinished(c.finished);
        scene->SetProgress(&progress);
        recorder.calls.clear();
        EXPECT_TRUE(scene->CreateToothContour());
        scene->SetProgress(nullptr);
        // No job ran: the progress never got a text.
        EXPECT_TRUE(progress.GetText().empty());
        if (c.warning) {
            ASSERT_EQ(recorder.informations.size(), 1u);
            EXPECT_EQ(recorder.informations[0].first, QStringLiteral("Warning"));
            EXPECT_EQ(recorder.informations[0].second, QString::fromLatin1(c.warning));
        } else {
            EXPECT_TRUE(recorder.informations.empty());
        }
        recorder.informations.clear();
        EXPECT_EQ(contour->GetPoints().size(), static_cast<size_t>(c.points));
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    }
}

TEST_F(ContourJob, RestoringSavedContoursPutsCopiesInPlaceAndOneUndoBringsTheOldOnesBack)
{
    // Completing the contours keeps a copy of them first; a second completion replaces the copy.
    EXPECT_TRUE(scene->CreateToothContours(nullptr));
    EXPECT_TRUE(scene->CreateToothContours(nullptr));
    std::map<int, Contours::ToothContour*>& saved = scene->GetSavedToothContours(0);
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_NE(saved[4], scene->GetToothContours()[4]);
    const std::vector<Math::GeometryObjectPoint> savedPoints = saved[4]->GetPoints();
    HistoryManager::GetInstance()->ClearHistory();

    Contours::ToothContour* current = scene->GetToothContours()[4];
    auto* set = new History::HistorySet();
    scene->RestoreSavedToothContours(*set);
    HistoryManager::GetInstance()->PushSet(set);
    Contours::ToothContour* restored = scene->GetToothContour(4);
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored, current);
    EXPECT_NE(restored, saved[4]);
    ASSERT_EQ(restored->GetPoints().size(), savedPoints.size());
    for (size_t i = 0; i < savedPoints.size(); ++i)
        EXPECT_EQ(restored->GetPoints()[i].point, savedPoints[i].point);
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetToothContour(4), current);

    // From the empty second copy: the map empties, and undo brings the contour back.
    auto* emptying = new History::HistorySet();
    scene->RestoreInitialToothContours(*emptying);
    HistoryManager::GetInstance()->PushSet(emptying);
    EXPECT_TRUE(scene->GetToothContours().empty());
    EXPECT_EQ(UndoAllSteps(), 1);
    EXPECT_EQ(scene->GetToothContour(4), current);
}

TEST_F(ContourJob, ObjectSnapshotHoldsTheObjectsBeyondTheirRemoval)
{
    scene->SaveObjectsSnapshot();
    std::vector<Geometry::GeometryObject*> objects = scene->GetObjects();
    EXPECT_EQ(scene->GetObjectSnapshot(), objects);
    // The scene lets go of its objects; the snapshot still holds each of them.
    scene->Clear();
    for (Geometry::GeometryObject* object : scene->GetObjectSnapshot())
        EXPECT_GT(object->GetVertexCount(), 0);
    scene->SaveObjectsSnapshot();
    EXPECT_TRUE(scene->GetObjectSnapshot().empty());
}

} // namespace
} // namespace Tovo::Test
