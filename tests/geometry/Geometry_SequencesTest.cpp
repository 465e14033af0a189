// The scene's tooth orders, the set-up's next required step, the merged jaw mesh of the contour
// job and the teeth-on-wires launcher run without a worker.

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/LineD.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using History::HistoryManager;
using Sequence = std::vector<std::uint32_t>;

class SceneSequences : public SceneFixture {
protected:
    // Gives tooth index a contour of count points.
    void AddContour(int tooth, int count)
    {
        auto* contour = new Contours::ToothContour(scene.get());
        contour->GetPoints().resize(static_cast<std::size_t>(count));
        scene->GetToothContours()[tooth] = contour;
    }

    // Gives tooth index a bracket record with the first set measurement points.
    void AddBracketTooth(int tooth, int setPoints)
    {
        auto* record = new Brackets::BracketTooth(scene.get(), tooth);
        for (int i = 0; i < setPoints; ++i)
            record->SetMeasurementPoint(i, Math::GeometryObjectPoint(Math::Point(1, 2, 3), -1), true);
        scene->GetBracketTeeth()[tooth] = record;
    }
};

// Both halves of a jaw in the tooth lists' order.
Sequence WholeJaw(bool upper)
{
    const std::uint32_t base = upper ? 0 : 16;
    Sequence order;
    for (std::uint32_t i = 8; i-- > 0;)
        order.push_back(base + i);
    for (std::uint32_t i = 8; i < 16; ++i)
        order.push_back(base + i);
    return order;
}

Sequence Concat(Sequence a, const Sequence& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(SceneSequences, ToothSequenceFollowsStageViewAndContours)
{
    // Contours: tooth 2 of five points, tooth 5 of two, tooth 18 of four, tooth 27 of one.
    AddContour(2, 5);
    AddContour(5, 2);
    AddContour(18, 4);
    AddContour(27, 1);
    AddContour(30, 0);
    struct Case {
        int stage;
        int view;
        Sequence expected;
    };
    const Case cases[] = {
        {0, 0, Concat(WholeJaw(true), WholeJaw(false))},
        {2, 1, WholeJaw(true)},
        {2, 2, WholeJaw(false)},
        // Views 3 and 4 list only the teeth whose contour has more than three points.
        {2, 3, {2}},
        {2, 4, {18}},
        // Stages 3 and 4 list every tooth with a contour point, of the jaw(s) of the view.
        {3, 5, {5, 2}},
        {3, 6, {18, 27}},
        {4, 0, {5, 2, 18, 27}},
        {1, 0, {}},
        {5, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " view " << c.view);
        scene->GetParameters().segmentationStage = c.stage;
        scene->GetParameters().contourView = c.view;
        scene->UpdateToothSequence();
        EXPECT_EQ(scene->GetToothSequence(), c.expected);
    }
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(SceneSequences, ToothMeasurementSequenceHoldsEveryKindOnceInItsFixedOrder)
{
    // Filled twice: the second fill replaces, not appends.
    scene->FillToothMeasurementSequence();
    scene->FillToothMeasurementSequence();
    const Sequence& codes = scene->GetToothMeasurementSequence();
    ASSERT_EQ(codes.size(), 108u);
    EXPECT_EQ(codes.front(), 75u);
    EXPECT_EQ(codes.back(), 74u);
    const Sequence head(codes.begin(), codes.begin() + 4);
    EXPECT_EQ(head, (Sequence{75, 7, 6, 5}));
    // Positions of the turns: 24..47, then the six lingual-side codes, then 83 down to 76.
    EXPECT_EQ(codes[25], 24u);
    EXPECT_EQ(codes[48], 47u);
    const Sequence middle(codes.begin() + 49, codes.begin() + 56);
    EXPECT_EQ(middle, (Sequence{49, 48, 50, 51, 53, 52, 83}));
    EXPECT_EQ(codes[87], 54u);
    Sequence sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    Sequence all(108);
    std::iota(all.begin(), all.end(), 0u);
    EXPECT_EQ(sorted, all);
}

TEST_F(SceneSequences, BracketToothSequenceTakesOnlyTeethWithAllFourMeasurementPoints)
{
    AddBracketTooth(3, 4);
    AddBracketTooth(9, 3);
    AddBracketTooth(20, 4);
    AddBracketTooth(25, 4);
    AddBracketTooth(6, 4);
    scene->FillBracketToothSequence();
    EXPECT_EQ(scene->GetBracketToothSequence(), (Sequence{6, 3, 20, 25}));
    scene->GetBracketTeeth()[6]->SetMeasurementPoint(2, Math::GeometryObjectPoint(), false);
    scene->FillBracketToothSequence();
    EXPECT_EQ(scene->GetBracketToothSequence(), (Sequence{3, 20, 25}));
}

TEST_F(SceneSequences, RequiredSetupStepsStepToTheNearestListedStep)
{
    struct Case {
        bool forward;
        std::vector<int> steps;
        int current;
        int expected;
    };
    const Case cases[] = {
        // Next: the first listed step above.
        {true, {10, 40, 70}, 5, 10},
        {true, {10, 40, 70}, 25, 40},
        {true, {10, 40, 70}, 40, 70},
        // Above every listed step: the last listed step, not the final position.
        {true, {10, 40, 70}, 90, 70},
        {true, {10, 40, 70}, 100, 70},
        {true, {}, 50, 0},
        {true, {10, 25, 60}, 30, 60},
        {true, {10, 25, 60}, 60, 60},
        // Previous: the last listed step below, 0 when none is below.
        {false, {10, 25, 60}, 30, 25},
        {false, {10, 25, 60}, 5, 0},
        {false, {10, 25, 60}, 25, 10},
        {false, {10, 25, 60}, 100, 60},
        {false, {}, 50, 0},
    };
    Geometry::GeometryParameters& parameters = scene->GetParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.forward ? "next" : "previous") << " from " << c.current);
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
        parameters.requiredSetupSteps = c.steps;
        parameters.setupStep = c.current;
        parameters.toothEditing = true;
        parameters.distanceMapShown = true;
        parameters.distanceMapKind = Geometry::Geometry::OcclusionDistanceMap;
        if (c.forward)
            scene->NextRequiredSetupStep();
        else
            scene->PreviousRequiredSetupStep();
        EXPECT_EQ(parameters.setupStep, c.expected);
        EXPECT_FALSE(parameters.toothEditing);
        EXPECT_FALSE(parameters.distanceMapShown);
        EXPECT_EQ(parameters.distanceMapKind, Geometry::Geometry::NoDistanceMap);
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateDrawing", "UpdateState"}));

        // One step brings back the step, tooth editing and the map; redo goes forward again.
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(parameters.setupStep, c.current);
        EXPECT_TRUE(parameters.toothEditing);
        EXPECT_TRUE(parameters.distanceMapShown);
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        HistoryManager::GetInstance()->Redo();
        EXPECT_EQ(parameters.setupStep, c.expected);
        EXPECT_FALSE(parameters.distanceMapShown);
    }
}

TEST_F(SceneSequences, MergedJawAddressesEachMeshsOwnVertices)
{
    // A second maxilla model mesh: its faces must address its own vertices in the merged array.
    GeometryObject* second = AddMesh(1, L"Maxilla 2", Math::Point(10, 20, 30));
    scene->OrderObjects();
    GeometryObject* first = Mesh(MaxillaModelId);
    std::vector<Geometry::Face> faces;
    std::vector<Math::LineD> vertices(3);
    scene->MergeJawMeshes(true, faces, vertices);
    ASSERT_EQ(faces.size(), 8u);
    ASSERT_EQ(vertices.size(), 8u);
    const GeometryObject* meshes[] = {first, second};
    for (int m = 0; m < 2; ++m) {
        for (int f = 0; f < 4; ++f) {
            const Geometry::Face& merged = faces[static_cast<std::size_t>(4 * m + f)];
            const Geometry::Face& own = meshes[m]->GetFaces()[f];
            for (int k = 0; k < 3; ++k) {
                const int corner = merged.corners[k];
                ASSERT_EQ(corner, own.corners[k] + 4 * m);
                const Math::Point& expected = meshes[m]->GetVertices()[own.corners[k]].position;
                EXPECT_EQ(vertices[static_cast<std::size_t>(corner)].point.x, expected.x);
                EXPECT_EQ(vertices[static_cast<std::size_t>(corner)].point.z, expected.z);
            }
            EXPECT_EQ(merged.flags, own.flags);
        }
    }
    // The lower jaw holds only the mandible model; the tooth and the extra mesh are no model.
    scene->MergeJawMeshes(false, faces, vertices);
    EXPECT_EQ(faces.size(), 4u);
    EXPECT_EQ(vertices.size(), 4u);
    EXPECT_FLOAT_EQ(static_cast<float>(vertices[0].point.y), -3.0f);
}

TEST_F(SceneSequences, SmallNotificationsAndDirectTeethOnWires)
{
    struct Case {
        const char* name;
        std::function<void(Geometry::Geometry&)> call;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"NotifyImagesChanged", [](Geometry::Geometry& s) { s.NotifyImagesChanged(); }, {"UpdateDrawing"}},
        {"NotifyTabWidgets", [](Geometry::Geometry& s) { s.NotifyTabWidgets(); }, {"NotifyTabWidgets"}},
        {"RegenerateImplants", [](Geometry::Geometry& s) { s.RegenerateImplants(); }, {"UpdateGeometry"}},
        // Placed at once: no job, no notification, the placement's own answer.
        {"UpdateTeethOnWires direct",
         [](Geometry::Geometry& s) { EXPECT_TRUE(s.UpdateTeethOnWires(false, 4, nullptr)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        c.call(*scene);
        EXPECT_EQ(recorder.calls, c.expected);
    }
    EXPECT_TRUE(scene->IsLateralPictureReloadPending());
    EXPECT_TRUE(scene->IsPicturePlanesReloadPending());
    EXPECT_FALSE(scene->IsTeethOnWiresThreaded());
    EXPECT_EQ(scene->GetTeethOnWiresOption(), 0) << "the option is kept only for a threaded run";
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
