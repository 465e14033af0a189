// New implants of a scene from library entries: placement, naming, the built meshes, undo, and
// the scene left as it was when an entry cannot be built.
#include "SceneFixture.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Tovo::Test {
namespace {

using Implants::ImplantSettings;

// A library entry with a body of radius 2 tapering to 1.5 over 10 mm and a 4 mm abutment.
std::unique_ptr<ImplantSettings> LibraryEntry(double bodyHeight = 10.0)
{
    auto entry = std::make_unique<ImplantSettings>();
    entry->SetName(L"Bone level 4.0 x 10");
    entry->SetColor(Math::Color(0.5f, 0.25f, 0.75f, 1.0f));
    Implants::ImplantLayer* body = entry->GetLayer(0);
    body->SetHeights({bodyHeight});
    body->SetRadii({2.0, 1.5});
    Implants::ImplantLayer* abutment = entry->GetLayer(1);
    abutment->SetHeights({4.0});
    abutment->SetRadii({1.0, 1.0});
    abutment->SetOffset(-4.0); // its top at z 4, its bottom on the body's top
    return entry;
}

void ExpectSameMatrix(const Math::Matrix& a, const Math::Matrix& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.m[i], b.m[i], 1e-5) << "element " << i;
}

using GeometryCreateImplant = SceneFixture;

TEST_F(GeometryCreateImplant, BuildsAnImplantAtThePlacementAsOneUndoStep)
{
    const auto entry = LibraryEntry();
    Math::Matrix placement;
    placement.Translate(5, 6, 7);
    placement.RotateX(30.0f);
    scene->GetParameters().currentImplantIndex = 3;
    History::HistoryManager* history = History::HistoryManager::GetInstance();

    ASSERT_TRUE(scene->CreateImplant(entry.get(), placement));

    ASSERT_EQ(scene->GetImplants().size(), 1u);
    Implants::Implant* implant = scene->GetImplants()[0];
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
    EXPECT_EQ(implant->GetName(), L"Bone level 4.0 x 10");
    EXPECT_EQ(implant->GetParameters()->color.g, 0.25f);
    // The scene matrix carries the implant's matrix back onto the world placement.
    Math::Matrix world = scene->GetParameters().sceneMatrix;
    world.Multiply(implant->GetMatrix());
    ExpectSameMatrix(world, placement);
    // Its own copy of the entry, with every layer built.
    EXPECT_NE(implant->GetDefinition(), entry.get());
    EXPECT_EQ(implant->GetDefinition()->GetLayer(0)->GetFaceCount(), 80 + 10 * 80 + 80);
    EXPECT_GT(implant->GetDefinition()->GetLayer(1)->GetFaceCount(), 0);
    EXPECT_EQ(entry->GetLayer(0)->GetFaceCount(), 0);
    // Body box: radius 2 at the top (z 0) down to z −10.
    EXPECT_NEAR(implant->GetBoundingBox().min.z, -10.0f, 1e-5f);
    EXPECT_NEAR(implant->GetBoundingBox().max.x, 2.0f, 1e-5f);
    EXPECT_NEAR(implant->GetBoundingBox().max.z, 0.0f, 1e-5f);
    // The box of all layers also holds the derived ones: the channel leads 10 mm above the
    // body's top, the safety zone reaches below its apex.
    EXPECT_NEAR(implant->GetAllLayersBox().max.z, 10.0f, 1e-5f);
    EXPECT_LT(implant->GetAllLayersBox().min.z, -10.0f + 1e-5f);
    // The pivot stands in scene space at the middle of the whole implant.
    const Math::Point pivot = implant->GetActiveManipulatorPoint();
    const Math::Point expected = implant->GetAllLayersBox().GetCenter().Transform(implant->GetMatrix());
    EXPECT_NEAR(pivot.Distance(expected), 0.0f, 1e-5f);
    EXPECT_GE(recorder.Count("StateModified"), 1);

    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_TRUE(scene->GetImplants().empty());
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 3);
    history->Redo();
    ASSERT_EQ(scene->GetImplants().size(), 1u);
    EXPECT_EQ(scene->GetImplants()[0], implant);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
}

TEST_F(GeometryCreateImplant, SecondImplantBecomesCurrentAndUndoRemovesOnlyIt)
{
    const auto entry = LibraryEntry();
    ASSERT_TRUE(scene->CreateImplant(entry.get(), Math::Matrix()));
    ASSERT_TRUE(scene->CreateImplant(entry.get(), Math::Matrix()));
    ASSERT_EQ(scene->GetImplants().size(), 2u);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetImplants().size(), 1u);
    EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
}

TEST_F(GeometryCreateImplant, StateSnapshotUndoesAnEditOfTheImplant)
{
    const auto entry = LibraryEntry();
    ASSERT_TRUE(scene->CreateImplant(entry.get(), Math::Matrix()));
    Implants::Implant* implant = scene->GetImplants()[0];
    implant->SetName(L"Lower left");
    // Locking records the implant's state through its own snapshot command.
    implant->SetLocked(true);
    EXPECT_TRUE(implant->IsLocked());
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(implant->IsLocked());
    EXPECT_EQ(implant->GetName(), L"Lower left");
    History::HistoryManager::GetInstance()->Redo();
    EXPECT_TRUE(implant->IsLocked());
    ASSERT_EQ(scene->GetImplants().size(), 1u);
}

TEST_F(GeometryCreateImplant, FailureLeavesTheSceneAndTheHistoryAsTheyWere)
{
    const auto good = LibraryEntry();
    ASSERT_TRUE(scene->CreateImplant(good.get(), Math::Matrix()));
    Implants::Implant* first = scene->GetImplants()[0];
    History::HistoryManager::GetInstance()->ClearHistory();

    // A body too long for any mesh array: its generation fails.
    const auto unbuildable = LibraryEntry(2.0e8);
    struct Case {
        const char* name;
        const ImplantSettings* entry;
    };
    const Case cases[] = {{"no library entry", nullptr}, {"generation fails", unbuildable.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(scene->CreateImplant(c.entry, Math::Matrix()));
        ASSERT_EQ(scene->GetImplants().size(), 1u);
        EXPECT_EQ(scene->GetImplants()[0], first);
        EXPECT_EQ(scene->GetParameters().currentImplantIndex, 0);
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
    }
}

// The layers an implant derives from its body (radius 2 to 1.5 over 10 mm, top at z 0) and its
// insert when it is generated.
class ImplantDerivedLayers : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        savedZoneSize = ApplicationSettings::Settings::Instance().SafetyZoneSize;
    }
    void TearDown() override
    {
        ApplicationSettings::Settings::Instance().SafetyZoneSize = savedZoneSize;
        SceneFixture::TearDown();
    }
    // Generates an implant of the entry and returns the layer at index.
    const Implants::ImplantLayer& Derived(const ImplantSettings& entry, int index)
    {
        implant = std::make_unique<Implants::Implant>(entry, scene.get(), Math::Matrix(), Math::Matrix());
        EXPECT_TRUE(implant->Generate());
        return *implant->GetDefinition()->GetLayer(index);
    }

    float savedZoneSize = 0.0f;
    std::unique_ptr<Implants::Implant> implant;
};

TEST_F(ImplantDerivedLayers, InsertDefinitionGivesInsertSleeveSleeveBodyAndHole)
{
    auto entry = LibraryEntry();
    Implants::ImplantLayer* insertDefinition = entry->GetLayer(2);
    insertDefinition->SetHeights({3.0});
    insertDefinition->SetRadii({1.5, 1.5});
    insertDefinition->SetOffset(-5.0);
    struct Case {
        int index;
        double offset;
        std::vector<double> heights;
        std::vector<double> radii;
        bool hollow;
    };
    // m = 1.5 (largest insert radius), g = −5 (insert offset).
    const Case cases[] = {
        {8, -5.0, {3.0}, {1.5, 1.5}, false},
        {5, -15.0, {10.0, 0.0, 3.0, 10.0}, {3.6, 3.6, 1.5, 1.5, 1.5}, false},
        {4, -5.5, {3.51}, {3.5, 3.5}, false},
        {3, -5.0, {3.0}, {1.5, 1.5}, true},
        {7, -10.0, {10.0, 0.0, 10.0}, {2.0, 2.0, 2.0, 1.5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Implants::ImplantLayer& layer = Derived(*entry, c.index);
        EXPECT_TRUE(layer.IsDerived());
        EXPECT_DOUBLE_EQ(layer.GetOffset(), c.offset);
        ASSERT_EQ(layer.GetHeights().size(), c.heights.size());
        for (size_t i = 0; i < c.heights.size(); ++i)
            EXPECT_NEAR(layer.GetHeights()[i], c.heights[i], 1e-12);
        ASSERT_EQ(layer.GetRadii().size(), c.radii.size());
        for (size_t i = 0; i < c.radii.size(); ++i)
            EXPECT_NEAR(layer.GetRadii()[i], c.radii[i], 1e-12);
        EXPECT_EQ(layer.IsHollow(), c.hollow);
        EXPECT_GT(layer.GetFaceCount(), 0);
    }
    EXPECT_EQ(Derived(*entry, 5).GetSides(), 36);
}

TEST_F(ImplantDerivedLayers, InsertOfTheDrillGuideSettingsNeedsRoomAboveTheBody)
{
    const auto entry = LibraryEntry();
    scene->GetParameters().insertDiameter = 3.0f;
    // 2 mm above the 10 mm body: an insert of radius 1.5 + 0.05 with its top 2 mm above the body's.
    scene->GetParameters().insertHeightToStopper = 12.0f;
    const Implants::ImplantLayer& insert = Derived(*entry, 8);
    ASSERT_EQ(insert.GetHeights().size(), 1u);
    EXPECT_NEAR(insert.GetHeights()[0], 2.0, 1e-6);
    EXPECT_NEAR(insert.GetRadii()[0], 1.55, 1e-6);
    EXPECT_NEAR(insert.GetOffset(), -2.0, 1e-6);
    EXPECT_EQ(Derived(*entry, 3).GetHeights().size(), 1u);

    // 0.05 mm of room is not enough: no insert, and no sleeve, sleeve body or hole either.
    scene->GetParameters().insertHeightToStopper = 10.05f;
    for (int index : {8, 3, 4, 5}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Derived(*entry, index).GetHeights().empty());
        EXPECT_EQ(Derived(*entry, index).GetFaceCount(), 0);
    }
}

TEST_F(ImplantDerivedLayers, SafetyZoneWrapsTheBodyAtTheZoneSize)
{
    const auto entry = LibraryEntry();
    struct Case {
        float size;
        double offset;      // the zone's top lies size above the body's
        double maxRadius;   // the body's largest radius plus the size
        double firstRadius; // the zone starts at the top rim of the body
    };
    const Case cases[] = {{0.0f, 0.0, 2.0, 2.0}, {1.0f, -1.0, 3.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ApplicationSettings::Settings::Instance().SafetyZoneSize = c.size;
        const Implants::ImplantLayer& zone = Derived(*entry, 6);
        EXPECT_TRUE(zone.IsDerived());
        EXPECT_NEAR(zone.GetOffset(), c.offset, 0.051);
        // Rings are kept where the radius changes by more than 0.05.
        EXPECT_NEAR(zone.GetMaxRadius(), c.maxRadius, 0.05);
        ASSERT_FALSE(zone.GetRadii().empty());
        EXPECT_NEAR(zone.GetRadii().front(), c.firstRadius, 0.01);
        EXPECT_EQ(zone.GetRadii().size(), zone.GetHeights().size() + 1);
        // Neighbouring rings differ by more than the merge tolerance.
        for (size_t i = 1; i < zone.GetRadii().size(); ++i)
            EXPECT_GT(std::fabs(zone.GetRadii()[i] - zone.GetRadii()[i - 1]), 0.05);
        EXPECT_LE(zone.GetHeight(), 10.0 + 2.0 * c.size + 1e-6);
        EXPECT_GT(zone.GetHeight(), 9.0);
    }
}

} // namespace
} // namespace Tovo::Test
