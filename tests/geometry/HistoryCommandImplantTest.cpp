// Undo of implant edits: the state snapshot, a replaced definition, removal and addition, and the
// safety-zone conflict marks that follow every undo and redo.
#include "SceneFixture.h"

#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace Tovo::Test {
namespace {

using Geometry::GeometryJobCheckImplantsSafetyZones;
using History::Implants::HistoryCommandImplant;

// A library entry with a 10 mm body of radius 2.
std::unique_ptr<Implants::ImplantSettings> Entry(double radius = 2.0)
{
    auto entry = std::make_unique<Implants::ImplantSettings>();
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({radius, radius});
    return entry;
}

Math::Matrix At(float x)
{
    Math::Matrix matrix;
    matrix.Translate(x, 0.0f, 0.0f);
    return matrix;
}

using HistoryCommandImplantTest = SceneFixture;

TEST_F(HistoryCommandImplantTest, UndoAndRedoRestoreStateDefinitionAndPresenceExactly)
{
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    const auto entry = Entry();
    ASSERT_TRUE(scene->CreateImplant(entry.get(), At(0.0f)));
    Implants::Implant* implant = scene->GetImplants()[0];

    // State: every field of the record comes back, byte for byte where it is plain data.
    const Implants::ImplantParameters before = implant->GetImplantParameters();
    implant->RecordHistory(nullptr);
    Implants::ImplantParameters& state = implant->GetImplantParameters();
    state.objectMatrix.Translate(3.0f, 4.0f, 5.0f);
    state.name = L"Moved";
    state.toothNumber = 46;
    state.leadingImplant = true;
    history->Undo();
    EXPECT_EQ(std::memcmp(state.objectMatrix.m, before.objectMatrix.m, sizeof before.objectMatrix.m), 0);
    EXPECT_EQ(state.name, before.name);
    EXPECT_EQ(state.toothNumber, before.toothNumber);
    EXPECT_EQ(state.leadingImplant, before.leadingImplant);
    history->Redo();
    EXPECT_EQ(state.name, L"Moved");
    EXPECT_EQ(state.toothNumber, 46);

    // Definition: the implant gets its old layers back; redo the new ones.
    const Implants::ImplantSettings* oldDefinition = implant->GetDefinition();
    const int oldFaces = oldDefinition->GetLayer(0)->GetFaceCount();
    auto replacement = std::make_shared<Implants::ImplantSettings>();
    replacement->CopyFrom(*Entry(1.5));
    auto previous = implant->ExchangeDefinition(replacement);
    ASSERT_TRUE(implant->Generate());
    history->AddCommand(new HistoryCommandImplant(nullptr, HistoryCommandImplant::Definition, scene.get(), implant,
                                                  std::move(previous)));
    EXPECT_NEAR(implant->GetDefinition()->GetLayer(0)->GetMaxRadius(), 1.5, 1e-12);
    history->Undo();
    EXPECT_EQ(implant->GetDefinition(), oldDefinition);
    EXPECT_EQ(implant->GetDefinition()->GetLayer(0)->GetFaceCount(), oldFaces);
    history->Redo();
    EXPECT_EQ(implant->GetDefinition(), replacement.get());
    // Dropping the steps releases the definition out of use; the implant keeps its own.
    const std::weak_ptr<Implants::ImplantSettings> kept(replacement);
    replacement.reset();
    history->ClearHistory();
    EXPECT_FALSE(kept.expired());
    EXPECT_NEAR(implant->GetDefinition()->GetLayer(0)->GetMaxRadius(), 1.5, 1e-12);

    // Addition: undo takes the implant out, redo puts it back.
    ASSERT_TRUE(scene->CreateImplant(entry.get(), At(30.0f)));
    Implants::Implant* added = scene->GetImplants()[1];
    history->Undo();
    ASSERT_EQ(scene->GetImplants().size(), 1u);
    history->Redo();
    ASSERT_EQ(scene->GetImplants().size(), 2u);
    EXPECT_EQ(scene->GetImplants()[1], added);
}

TEST_F(HistoryCommandImplantTest, ConflictMarksFollowCreationAndEveryUndo)
{
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    const auto entry = Entry();
    ASSERT_TRUE(scene->CreateImplant(entry.get(), At(0.0f)));
    ASSERT_TRUE(scene->CreateImplant(entry.get(), At(3.0f))); // bodies of radius 2, 3 apart
    Implants::Implant* a = scene->GetImplants()[0];
    Implants::Implant* b = scene->GetImplants()[1];
    EXPECT_TRUE(a->HasSafetyZoneConflict());
    EXPECT_TRUE(b->HasSafetyZoneConflict());

    // Moved apart with a recorded state, the marks go once the scene re-checks; undo brings
    // them back, redo takes them away again.
    b->RecordHistory(nullptr);
    b->GetImplantParameters().objectMatrix.Translate(20.0f, 0.0f, 0.0f);
    GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(scene.get(), b);
    EXPECT_FALSE(a->HasSafetyZoneConflict());
    history->Undo();
    EXPECT_TRUE(a->HasSafetyZoneConflict());
    EXPECT_TRUE(b->HasSafetyZoneConflict());
    history->Redo();
    EXPECT_FALSE(b->HasSafetyZoneConflict());

    // An implant taken out of the scene leaves no pair behind.
    history->Undo();
    ASSERT_TRUE(a->HasSafetyZoneConflict());
    history->ClearHistory();
    scene->GetImplants().erase(scene->GetImplants().begin() + 1);
    GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(scene.get(), a);
    EXPECT_FALSE(a->HasSafetyZoneConflict());
    delete b;
}

} // namespace
} // namespace Tovo::Test
