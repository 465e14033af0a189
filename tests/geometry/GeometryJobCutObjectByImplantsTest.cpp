// Cutting an object by the implants' channels and cutting or adding their inserts and
// abutments: the result replaces the selected object under its id as one undo step, only
// visible implants take part, and an implant whose change fails leaves the object as the others
// made it, named in the command's answer.
#include "tests/geometry/DrillGuideScene.h"
#include "tests/support/LogCapture.h"

#include "tovo/geometry/GeometryJobCutObjectByImplants.h"
#include "tovo/geometry/GeometryJobCutObjectByInserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using History::HistoryManager;

// Selects the plate as the scene's current object, because the commands under test take no object
// argument. The base SetUp runs first, since the lines after it already need its scene.
class CutByImplantLayers : public DrillGuidePlateScene {
protected:
    void SetUp() override
    {
        DrillGuidePlateScene::SetUp();
        scene->GetParameters().currentObjectId = 0x10000;
        scene->GetParameters().currentItemIsObject = true;
    }

    // Looks the object up by id on every call, as a command puts a new object under the same id.
    // The member plate keeps the original's address, so comparing the two tells whether the
    // replacement or the original is in the scene.
    GeometryObject* Plate() const { return scene->GetGeometryObject(0x10000); }
};

struct CommandCase {
    const char* name;
    std::function<bool(Geometry::Geometry&)> command;
    Math::Point inside;   // inside the result
    Math::Point outside;  // outside the result
    // Multiplied into the measured difference, so one check serves cutting and adding: a cut gives
    // a negative difference times -1.0, an addition a positive one times 1.0.
    double volumeChange;  // sign of the volume change
};

class CutByImplantLayersCommand : public CutByImplantLayers, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CutByImplantLayersCommand, ReplacesTheObjectUnderItsIdAsOneUndoStep)
{
    const CommandCase& c = GetParam();
    AddImplant(0.0f, 0.0f);
    AddImplant(10.0f, 0.0f)->GetParameters()->visible = false;
    HistoryManager::GetInstance()->ClearHistory();
    plate->SetColor(Math::Color{0.2f, 0.4f, 0.6f, 1.0f}, nullptr);
    // Cleared again after the colour change, so that the command's step is the sole one and
    // CanUndo must be false after a single Undo.
    HistoryManager::GetInstance()->ClearHistory();
    const double volumeBefore = plate->GetVolume();

    ASSERT_TRUE(c.command(*scene));
    GeometryObject* result = Plate();
    ASSERT_NE(result, plate);
    EXPECT_EQ(result->GetName(), L"Mandible");
    EXPECT_FLOAT_EQ(result->GetParameters()->color.b, 0.6f);
    EXPECT_TRUE(result->CheckEdges(false));
    EXPECT_TRUE(Geometry::HasSceneOrientation(result->GetSignedVolume()));
    // The threshold of 10 rules out rounding noise. An insert of radius 2.55 standing 4 above the
    // plate adds about 3.14 * 2.55 * 2.55 * 4 = 82.
    EXPECT_GT((result->GetVolume() - volumeBefore) * c.volumeChange, 10.0);
    EXPECT_TRUE(IsInside(*result, c.inside));
    EXPECT_FALSE(IsInside(*result, c.outside));
    // The hidden implant at x = 10 changes nothing.
    EXPECT_TRUE(IsInside(*result, Math::Point(10.0f, 0.0f, 0.0f)));
    // An insert added at the hidden implant would fill this point above the plate, while a channel
    // cut there would empty the point before it, so the pair covers both commands.
    EXPECT_FALSE(IsInside(*result, Math::Point(10.0f, 0.0f, 8.0f)));

    HistoryManager::GetInstance()->Undo();
    // Undo has to bring back the very same object, not an equal copy.
    EXPECT_EQ(Plate(), plate);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CutByImplantLayersCommand,
    ::testing::Values(
        // The channel (radius 2) runs from 9 above the plate through the body.
        CommandCase{"CutImplantHoles", [](Geometry::Geometry& s) { return s.CutObjectByImplants(); },
                    Math::Point(2.5f, 0.0f, 0.0f), Math::Point(0.0f, 0.0f, 0.0f), -1.0},
        // The insert (radius 2.55) rises 4 above the plate.
        CommandCase{"AddInserts", [](Geometry::Geometry& s) { return s.CutObjectByInserts(false, true); },
                    Math::Point(0.0f, 0.0f, PlateTop + 2.5f), Math::Point(3.0f, 0.0f, PlateTop + 2.5f), 1.0}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(CutByImplantLayers, CutInsertHolesTakesTheInsertOutOfThePlate)
{
    // AddImplant would leave most of the insert above the plate, so this implant gets its own
    // matrix that sinks the insert wholly into the material.
    Math::Matrix sunk;
    sunk.Translate(0.0f, 0.0f, PlateTop - 8.0f);
    ASSERT_TRUE(scene->CreateImplant(&entry, sunk));
    ASSERT_TRUE(scene->CutObjectByInserts(true, true));
    GeometryObject* result = Plate();
    // The insert sits 8 to 3 below the plate's top.
    EXPECT_FALSE(IsInside(*result, Math::Point(0.0f, 0.0f, PlateTop - 5.0f)));
    // Material is left between the cavity and the plate's top, which shows that the insert's own
    // shape was cut and nothing above it.
    EXPECT_TRUE(IsInside(*result, Math::Point(0.0f, 0.0f, PlateTop - 1.0f)));
    EXPECT_TRUE(IsInside(*result, Math::Point(3.0f, 0.0f, PlateTop - 5.0f)));
}

struct NoChangeCase {
    const char* name;
    // The vector receives the indices of the implants whose change failed.
    std::function<bool(Geometry::Geometry&, std::vector<int>*)> command;
    bool withImplant;
    bool hideImplant;
};

class CutByImplantLayersNoChange : public CutByImplantLayers, public ::testing::WithParamInterface<NoChangeCase> {};

TEST_P(CutByImplantLayersNoChange, ReplacesTheObjectByAnUnchangedCopyInItsPlace)
{
    const NoChangeCase& c = GetParam();
    if (c.withImplant) {
        AddImplant(0.0f, 0.0f)->GetParameters()->visible = !c.hideImplant;
    }
    HistoryManager::GetInstance()->ClearHistory();
    const int faces = plate->GetFaceCount();
    const Math::Matrix world = plate->GetWorldMatrix();
    const LogCapture log;
    // The stale entry proves that the command empties the list itself instead of appending to what
    // the caller passed.
    std::vector<int> unchanged = {42};
    // Having nothing to change counts as success: the command returns true and still makes an undo
    // step.
    ASSERT_TRUE(c.command(*scene, &unchanged));
    EXPECT_TRUE(unchanged.empty());
    GeometryObject* result = Plate();
    ASSERT_NE(result, plate);
    EXPECT_EQ(result->GetName(), L"Mandible");
    // An equal face count shows that the mesh was not cut or rebuilt on the way.
    EXPECT_EQ(result->GetFaceCount(), faces);
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(result->GetWorldMatrix().m[k], world.m[k]) << k;
    // The copy stands where the plate stood.
    EXPECT_TRUE(IsInside(*result, Math::Point(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(IsInside(*result, Math::Point(0.0f, 0.0f, PlateTop + 1.0f)));
    // Failures are logged under this method name, so an implant that is skipped must not leave
    // such a line.
    EXPECT_EQ(log.Count("DoThreadJob"), 0) << log.Printed();
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Plate(), plate);
}

INSTANTIATE_TEST_SUITE_P(
    NoChanges, CutByImplantLayersNoChange,
    ::testing::Values(
        NoChangeCase{"NoImplant", [](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByImplants(u); },
                     false, false},
        NoChangeCase{"OnlyAHiddenImplant",
                     [](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByInserts(true, true, u); }, true,
                     true},
        // The default implant has no abutment.
        NoChangeCase{"NoAbutment",
                     [](Geometry::Geometry& s, std::vector<int>* u) { return s.CutObjectByInserts(false, false, u); },
                     true, false}),
    [](const ::testing::TestParamInfo<NoChangeCase>& info) { return std::string(info.param.name); });

TEST_F(CutByImplantLayers, FailedHoleKeepsTheHolesCutBeforeAndAfterAndNamesItsImplant)
{
    AddImplant(-10.0f, 0.0f);
    // An implant placed at no finite point: its boolean fails.
    Implants::Implant* broken = AddImplant(0.0f, 0.0f);
    ASSERT_TRUE(broken);
    Math::Matrix nowhere;
    nowhere.Translate(std::nanf(""), 0.0f, 0.0f);
    broken->SetMatrix(nowhere, false);
    AddImplant(10.0f, 0.0f);
    HistoryManager::GetInstance()->ClearHistory();

    const LogCapture log;
    std::vector<int> unchanged;
    ASSERT_TRUE(scene->CutObjectByImplants(&unchanged));
    // Indices count from zero in the order the implants were added, so the broken second one is 1,
    // the same number as in the log line.
    EXPECT_EQ(unchanged, std::vector<int>{1});
    EXPECT_EQ(log.Count("GeometryJobCutObjectByImplants::DoThreadJob boolean operation problem (1)"), 1) << log.Printed();
    GeometryObject* result = Plate();
    ASSERT_NE(result, plate);
    EXPECT_TRUE(result->CheckEdges(false));
    EXPECT_FALSE(IsInside(*result, Math::Point(-10.0f, 0.0f, 0.0f)));
    // This hole belongs to the implant after the broken one, so the job must carry on past a
    // failure with the last good mesh.
    EXPECT_FALSE(IsInside(*result, Math::Point(10.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(IsInside(*result, Math::Point(0.0f, 0.0f, 0.0f)));
}

// The fixture's selection does not reach a job built directly, as no object is handed to it here.
// The visible implant makes sure that the empty result comes from the missing object and not from
// a lack of implants.
TEST_F(CutByImplantLayers, JobWithoutAnObjectMakesNothing)
{
    AddImplant(0.0f, 0.0f);
    Geometry::GeometryJobCutObjectByImplants byImplants(scene.get());
    byImplants.Run(nullptr, L"");
    EXPECT_EQ(byImplants.TakeResult(), nullptr);
    Geometry::GeometryJobCutObjectByInserts byInserts(scene.get());
    byInserts.Run(nullptr, L"");
    EXPECT_EQ(byInserts.TakeResult(), nullptr);
}

} // namespace
} // namespace Tovo::Test
