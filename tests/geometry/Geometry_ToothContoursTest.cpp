// Tooth contours picked in mode 24, accepted into the backup, and the return to the meshes and
// contours kept before segmentation: each operation is one undo step that undo takes back
// exactly and redo brings again.

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Tovo::Test {
namespace {


constexpr int ContourUpperRightCentral = 0; // tooth 11
constexpr int ContourLowerLeftCentral = 16; // tooth 31
constexpr int NoContourTooth = 99999;

std::vector<int> SceneObjectIds(const Geometry::Geometry& scene)
{
    std::vector<int> ids;
    for (const Geometry::GeometryObject* object : scene.GetObjects())
        ids.push_back(object->GetObjectId());
    return ids;
}

std::vector<float> ContourXs(const Contours::ToothContour& contour)
{
    std::vector<float> xs;
    for (const Math::GeometryObjectPoint& p : contour.GetPoints())
        xs.push_back(p.point.x);
    return xs;
}

class SceneToothContoursTest : public SceneFixture {
protected:
    // A contour of the tooth with points at x = 1, 2, ... on the mesh.
    Contours::ToothContour* AddContour(int tooth, int count, bool closed, int objectId)
    {
        auto* contour = new Contours::ToothContour(scene.get());
        for (int i = 1; i <= count; ++i)
            contour->GetPoints().emplace_back(Math::Point(static_cast<float>(i), 0.5f, 0.0f), objectId, i);
        contour->SetFinished(closed);
        contour->SetNameByToothIndex(tooth);
        scene->GetToothContours()[tooth] = contour;
        return contour;
    }
};

// Mode 24 through the scene's pick entry: a point of the other jaw is refused; each point of
// the tooth's jaw is one step; undoing the first takes the new contour out of the map and the
// stage back to 0.
TEST_F(SceneToothContoursTest, Mode24PointsBuildTheContourOneStepEach)
{
    scene->SetContourTabActive(true);
    scene->StartToothContourEdit(ContourUpperRightCentral, nullptr);
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    history.ClearHistory();
    ASSERT_EQ(scene->GetParameters().pickMode, 24);

    EXPECT_FALSE(scene->AddGeometryObjectPoint(Math::GeometryObjectPoint(Math::Point(1, 1, 1), MandibleModelId, 0)));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(scene->GetToothContour(ContourUpperRightCentral), nullptr);

    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(scene->AddGeometryObjectPoint(
            Math::GeometryObjectPoint(Math::Point(static_cast<float>(i), 0, 0), i == 2 ? ToothElevenId : MaxillaModelId, i)));
    const Contours::ToothContour* contour = scene->GetToothContour(ContourUpperRightCentral);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetName(), L"Tooth: 11");
    EXPECT_EQ(ContourXs(*contour), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(contour->GetPoints()[1].objectId, ToothElevenId);
    EXPECT_EQ(scene->GetSegmentationStage(), 2);

    history.Undo();
    EXPECT_EQ(ContourXs(*contour), (std::vector<float>{1, 2}));
    history.Undo();
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(scene->GetToothContour(ContourUpperRightCentral), nullptr);
    EXPECT_EQ(scene->GetSegmentationStage(), 0);
    RedoAllSteps();
    ASSERT_EQ(scene->GetToothContour(ContourUpperRightCentral), contour);
    EXPECT_EQ(ContourXs(*contour), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(scene->GetSegmentationStage(), 2);
}

// Accepting keeps copies of every contour in the backup, empties the open contours, ends the
// picking and moves to stage 3; undo gives the open contour its points back in order.
TEST_F(SceneToothContoursTest, AcceptingEmptiesOpenContoursAndKeepsCopies)
{
    Contours::ToothContour* closed = AddContour(ContourUpperRightCentral, 3, true, MaxillaModelId);
    Contours::ToothContour* open = AddContour(ContourLowerLeftCentral, 4, false, MandibleModelId);
    scene->GetParameters().segmentationStage = 2;
    scene->GetParameters().pickMode = 24;
    scene->GetParameters().contourEditTooth = ContourLowerLeftCentral;
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    history.ClearHistory();

    scene->AcceptToothContours(nullptr);
    const std::map<int, Contours::ToothContour*>& backup = scene->GetSavedToothContours(0);
    ASSERT_EQ(backup.size(), 2u);
    EXPECT_NE(backup.at(ContourLowerLeftCentral), open);
    EXPECT_EQ(ContourXs(*backup.at(ContourLowerLeftCentral)), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_TRUE(backup.at(ContourUpperRightCentral)->IsFinished());
    EXPECT_TRUE(open->GetPoints().empty());
    EXPECT_EQ(ContourXs(*closed), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(scene->GetSegmentationStage(), 3);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(scene->GetParameters().contourEditTooth, NoContourTooth);

    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(ContourXs(*open), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(open->GetPoints()[2].index, 3);
    EXPECT_EQ(scene->GetSegmentationStage(), 2);
    EXPECT_EQ(scene->GetParameters().pickMode, 24);
    EXPECT_EQ(scene->GetParameters().contourEditTooth, ContourLowerLeftCentral);
}

// Resetting puts the meshes kept before segmentation back and removes every contour (stage 2,
// set-up step 0); restoring the backup puts them back with copies of the backup's contours
// (stage 3). Undo gives back the segmented meshes and the very contours.
TEST_F(SceneToothContoursTest, ResetAndRestoreReturnToTheKeptMeshesAsOneStep)
{
    ASSERT_TRUE(scene->AddGeometryObjectBeforeSegmentation(MaxillaModelId + 1, L"Maxilla before"));
    ASSERT_TRUE(scene->AddGeometryObjectBeforeSegmentation(MandibleModelId + 1, L"Mandible before"));
    Contours::ToothContour* upper = AddContour(ContourUpperRightCentral, 3, true, MaxillaModelId);
    AddContour(ContourLowerLeftCentral, 2, true, MandibleModelId);
    auto* saved = new Contours::ToothContour(scene.get());
    saved->GetPoints().emplace_back(Math::Point(9, 9, 9), MaxillaModelId, 7);
    saved->SetFinished(true);
    scene->GetSavedToothContours(0)[ContourUpperRightCentral] = saved;
    scene->GetParameters().segmentationStage = 5;
    scene->GetParameters().setupStep = 40;
    const std::vector<int> segmented = SceneObjectIds(*scene);
    const std::map<int, Contours::ToothContour*> contours = scene->GetToothContours();
    History::HistoryManager& history = *History::HistoryManager::GetInstance();

    struct Case {
        const char* name;
        bool restore;
        int stage;
        int setupStep;
        std::size_t contourCount;
    };
    for (const Case& c : {Case{"reset", false, 2, 0, 0}, Case{"restore", true, 3, 40, 1}}) {
        SCOPED_TRACE(c.name);
        history.ClearHistory();
        if (c.restore)
            scene->RestoreSegmentationBackup(nullptr);
        else
            scene->ResetSegmentation(nullptr);
        EXPECT_EQ(SceneObjectIds(*scene), (std::vector<int>{MaxillaModelId + 1, MandibleModelId + 1}));
        EXPECT_EQ(scene->GetSegmentationStage(), c.stage);
        EXPECT_EQ(scene->GetParameters().setupStep, c.setupStep);
        ASSERT_EQ(scene->GetToothContours().size(), c.contourCount);
        if (c.restore) {
            const Contours::ToothContour* copy = scene->GetToothContour(ContourUpperRightCentral);
            ASSERT_TRUE(copy);
            EXPECT_NE(copy, saved);
            EXPECT_EQ(ContourXs(*copy), (std::vector<float>{9}));
            EXPECT_EQ(copy->GetPoints()[0].index, 7);
        }
        history.Undo();
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(SceneObjectIds(*scene), segmented);
        EXPECT_EQ(scene->GetToothContours(), contours);
        EXPECT_EQ(ContourXs(*upper), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(scene->GetSegmentationStage(), 5);
        EXPECT_EQ(scene->GetParameters().setupStep, 40);
        EXPECT_EQ(scene->GetGeometryObject(ToothElevenId)->GetObservers().size(), 1u);
        history.Redo();
        EXPECT_EQ(SceneObjectIds(*scene), (std::vector<int>{MaxillaModelId + 1, MandibleModelId + 1}));
        EXPECT_EQ(scene->GetToothContours().size(), c.contourCount);
        history.Undo();
    }
}

} // namespace
} // namespace Tovo::Test

namespace Tovo::Test {
namespace {

// The FDI number of a tooth index counted by hand, and "Object" outside the 32 teeth.
TEST(ToothContourName, ToothIndicesAreNamedByTheirFdiNumberAndOthersObject)
{
    const struct {
        int index;
        const wchar_t* name;
    } cases[] = {{0, L"Tooth: 11"}, {7, L"Tooth: 18"}, {15, L"Tooth: 28"}, {16, L"Tooth: 31"},
                 {31, L"Tooth: 48"}, {32, L"Object"},    {-1, L"Object"}};
    for (const auto& c : cases) {
        Contours::ToothContour contour(nullptr);
        contour.SetNameByToothIndex(c.index);
        EXPECT_EQ(contour.GetName(), std::wstring(c.name)) << c.index;
    }
}

// A copy keeps what the clipping found (clip states, construction points, the contact edge) and
// leaves the contact point at zero.
TEST(ToothContourCopy, KeepsClipStatesAndContactEdge)
{
    Contours::ToothContour contour(nullptr);
    contour.GetPoints().emplace_back(Math::Point(1.0f, 2.0f, 3.0f), 0, 4);
    Contours::ToothContourClipState state;
    state.SetAverageNormal(Math::VectorD(0.0, 0.0, 1.0));
    contour.GetClipStates().push_back(state);
    contour.SetContactEdge(Math::MeshEdge(7, 9));

    const std::unique_ptr<Contours::ToothContour> copy = contour.Copy();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetClipStates().size(), 1u);
    EXPECT_DOUBLE_EQ(copy->GetClipStates()[0].GetAverageNormal().z, 1.0);
    ASSERT_TRUE(copy->GetContactEdge().has_value());
    EXPECT_EQ(copy->GetContactEdge()->firstVertex, 7);
    EXPECT_EQ(copy->GetContactEdge()->secondVertex, 9);
    EXPECT_DOUBLE_EQ(copy->GetContactPoint().x, 0.0);
    ASSERT_EQ(copy->GetPoints().size(), 1u);
    EXPECT_EQ(copy->GetPoints()[0].index, 4);
}

} // namespace
} // namespace Tovo::Test
