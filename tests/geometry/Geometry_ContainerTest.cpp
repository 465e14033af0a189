// The scene container: construction, notification forwarding and muting, Clear and ownership.

#include "tests/geometry/SceneFixture.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/geometry/AttachedFile.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/measurements/TeethHeightsAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/notes/RegionNote.h"

#include <functional>
#include <typeinfo>

namespace Tovo::Test {
namespace {

using Scene = Tovo::Geometry::Geometry;

// The analyses are compared by position, so adding, dropping or reordering one in the scene has to
// be matched in this list.
TEST(GeometryConstruction, HoldsTenAnalysesInOrderAndCurrentBoltonAndMandibleArch)
{
    Scene scene;
    // type_info objects cannot be copied, so the list keeps their addresses; they live until the
    // program ends.
    const std::vector<const std::type_info*> expected = {
        &typeid(Measurements::BoltonAnalyse),   &typeid(Measurements::TonnAnalyse),
        &typeid(Measurements::AnterioAnalyse),  &typeid(Measurements::LundstromAnalyse),
        &typeid(Measurements::PontAnalyse),     &typeid(Measurements::PopovithAnalyse),
        &typeid(Measurements::KorkhausAnalyse), &typeid(Measurements::TeethHeightsAnalyse),
        &typeid(Measurements::SymetryAnalyse),  &typeid(Measurements::PARIndexAnalyse)};
    // Stops here on a size mismatch, because the loop indexes the scene's list by the expected
    // length.
    ASSERT_EQ(scene.GetAnalyses().size(), expected.size());
    // Dereferencing inside typeid gives the dynamic type of the object, not the declared type of
    // the list's pointers.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(typeid(*scene.GetAnalyses()[i]), *expected[i]) << i;
    EXPECT_EQ(scene.GetParameters().currentAnalysis, scene.GetAnalyses().front());
    // The cast turns the mandible arch into its Arch base, so that both sides are compared as the
    // same pointer type.
    EXPECT_EQ(scene.GetParameters().currentArch, static_cast<Arches::Arch*>(scene.GetMandibleArch()));
    // The argument picks one of two starts, and the lower number does not always come first: the
    // upper curve gives 8 then 0, the lower one 16 then 24.
    EXPECT_EQ(scene.GetUpperArchCurve()->GetStartTooth(0), 8);
    EXPECT_EQ(scene.GetUpperArchCurve()->GetStartTooth(1), 0);
    EXPECT_EQ(scene.GetLowerArchCurve()->GetStartTooth(0), 16);
    EXPECT_EQ(scene.GetLowerArchCurve()->GetStartTooth(1), 24);
    EXPECT_TRUE(scene.IsMaxillaVisible());
    EXPECT_TRUE(scene.IsMandibleVisible());
    EXPECT_NE(scene.GetGrid(), nullptr);
    EXPECT_NE(scene.GetSelection(), nullptr);
    EXPECT_FALSE(scene.AreNotificationsOff());
}

// One transformed point shows both turn and move. For plane 3, (1, 0, 0) turns to (0, -1, 0) and
// then moves 60 along x, giving (60, -1, 0). Moving before turning would swing the offset round as
// well and land elsewhere.
TEST(GeometryConstruction, PlacesThePicturePlanesAroundTheModel)
{
    Scene scene;
    // Where each plane takes the point (1, 0, 0): planes 0-2 only move, 3 and 4 turn first.
    const Math::Point expected[Scene::PicturePlaneCount] = {
        {1, -60, 0}, {1, 60, 0}, {1, -60, 0}, {60, -1, 0}, {-60, 1, 0}};
    for (int i = 0; i < Scene::PicturePlaneCount; ++i) {
        SCOPED_TRACE(i);
        const Math::Point p = Math::Point(1, 0, 0).Transform(scene.GetPicturePlane(i)->GetMatrix());
        // A tolerance is needed because a quarter turn in floating point leaves tiny remainders
        // where the exact result is zero.
        EXPECT_NEAR(p.x, expected[i].x, 1e-4);
        EXPECT_NEAR(p.y, expected[i].y, 1e-4);
        EXPECT_NEAR(p.z, expected[i].z, 1e-4);
    }
    // The first index past the last plane has to answer null.
    EXPECT_EQ(scene.GetPicturePlane(5), nullptr);
}

// One row per notification entry point: how to send it and what mutes it.
struct NotificationRow {
    // Appears only in failure messages, so it may differ from the name the recorder stores.
    const char* label;
    std::function<void(Scene&)> send;
    // The name counted in the recorder. Rows sent through a base interface, such as "group
    // UpdateState", expect the plain operation name here.
    const char* received;
    // True when the call is swallowed between BeginHistoryUpdate and EndHistoryUpdate.
    bool mutedByHistory;
    // True when the call is swallowed while SetNotificationsOff(true) is in force.
    bool mutedByFlag;
};

// The two mutes are independent, and the last two columns are easily swapped: UpdateDrawing is
// stopped by history but passes the flag, StateModified is the reverse, UpdateState is stopped by
// both. The lambdas capture nothing, so a row can be sent to a new scene in each mode.
const NotificationRow notificationRows[] = {
    {"UpdateDrawing", [](Scene& g) { g.UpdateDrawing(); }, "UpdateDrawing", true, false},
    {"UpdateState", [](Scene& g) { g.UpdateState(); }, "UpdateState", true, true},
    {"UpdateGeometry", [](Scene& g) { g.UpdateGeometry(); }, "UpdateGeometry", true, true},
    {"UpdateViews", [](Scene& g) { g.UpdateViews(); }, "UpdateViews", true, false},
    {"StateModified", [](Scene& g) { g.StateModified(); }, "StateModified", false, true},
    {"UpdatePictures", [](Scene& g) { g.UpdatePictures(); }, "UpdatePictures", true, false},
    {"ShowCephalometryHelp", [](Scene& g) { g.ShowCephalometryHelp(3); }, "ShowCephalometryHelp", false, false},
    {"NotifyTabWidgets", [](Scene& g) { g.NotifyTabWidgets(); }, "NotifyTabWidgets", false, false},
    {"SetViewCameraFit", [](Scene& g) { g.SetViewCameraFit({}, {}, 1, nullptr); }, "SetViewCameraFit", true, false},
    {"SetViewCameraOfView", [](Scene& g) { g.SetViewCameraOfView({}, {}, 1, 2, nullptr); }, "SetViewCameraOfView",
     true, false},
    {"SetViewCamera", [](Scene& g) { g.SetViewCamera({}, {}, 1, nullptr); }, "SetViewCamera", true, false},
    {"SetViewJawsOfView", [](Scene& g) { g.SetViewJawsOfView(true, false, 1, nullptr); }, "SetViewJawsOfView",
     true, false},
    {"SetViewJaws", [](Scene& g) { g.SetViewJaws(true, false, nullptr); }, "SetViewJaws", true, false},
    {"GetViewCamera", [](Scene& g) { g.GetViewCamera(nullptr, nullptr, nullptr); }, "GetViewCamera", true, false},
    {"DrawTextNormalized", [](Scene& g) { g.DrawTextNormalized(0, 0, "a", 0); }, "DrawTextNormalized", false, false},
    {"DrawText", [](Scene& g) { g.DrawText(0, 0, "a", 0); }, "DrawText", false, false},
    {"GetTextWidth", [](Scene& g) { g.GetTextWidth("a"); }, "GetTextWidth", false, false},
    {"UpdateCurrentImplant", [](Scene& g) { g.UpdateCurrentImplant(1); }, "UpdateCurrentImplant", false, false},
    // The group and mesh interfaces route into the same operations.
    {"group UpdateState", [](Scene& g) { static_cast<Geometry::GeometryGroupObserver&>(g).UpdateState(); },
     "UpdateState", true, true},
    {"mesh StateModified", [](Scene& g) { static_cast<Geometry::GeometryObjectObserver&>(g).StateModified(); },
     "StateModified", false, true},
    {"picture UpdatePictures", [](Scene& g) { static_cast<Images::InternalImageObserver&>(g).UpdatePictures(); },
     "UpdatePictures", true, false},
};

TEST(GeometryNotifications, ForwardedOrMutedAsTheTableSays)
{
    // The two mutes are tried one at a time, never together, so each column of the table is tested
    // on its own.
    enum Mode { Open, HistoryApplying, NotificationsOff };
    for (const NotificationRow& row : notificationRows) {
        for (Mode mode : {Open, HistoryApplying, NotificationsOff}) {
            SCOPED_TRACE(std::string(row.label) + " mode " + std::to_string(mode));
            // A new scene and new recorders for each combination keep counts and mute states from
            // carrying over to the next one.
            Scene scene;
            SceneNotificationRecorder first;
            SceneNotificationRecorder second;
            scene.AddObserver(&first);
            scene.AddObserver(&second);
            if (mode == HistoryApplying)
                scene.BeginHistoryUpdate();
            scene.SetNotificationsOff(mode == NotificationsOff);
            row.send(scene);
            // A call is muted only when the active mode and its own column agree. StateModified
            // with history applying still expects one call; with notifications off it expects
            // none.
            const bool muted = (mode == HistoryApplying && row.mutedByHistory)
                               || (mode == NotificationsOff && row.mutedByFlag);
            // A text width is a single answer, so only the first observer is asked. The other
            // rows, GetViewCamera included, must reach both observers.
            const bool onlyFirst = std::string(row.received) == "GetTextWidth";
            // Counts one name rather than comparing the whole call list, because a send may cause
            // further notifications: UpdatePictures also sends UpdateDrawing.
            EXPECT_EQ(first.Count(row.received), muted ? 0 : 1);
            EXPECT_EQ(second.Count(row.received), muted || onlyFirst ? 0 : 1);
            if (mode == HistoryApplying)
                scene.EndHistoryUpdate();
        }
    }
}

// With several observers the answer is neither the largest width nor a sum: 17 from the first
// added wins over 99.
TEST(GeometryNotifications, TextWidthIsZeroWithoutObserversAndTheFirstAnswerOtherwise)
{
    Scene scene;
    EXPECT_EQ(scene.GetTextWidth("abc"), 0);
    SceneNotificationRecorder first;
    SceneNotificationRecorder second;
    first.textWidth = 17;
    second.textWidth = 99;
    scene.AddObserver(&first);
    scene.AddObserver(&second);
    EXPECT_EQ(scene.GetTextWidth("abc"), 17);
}

TEST(GeometryNotifications, PicturesChangedRaisesFlagsAndRepaintsUnlessHistoryApplies)
{
    Scene scene;
    SceneNotificationRecorder recorder;
    scene.AddObserver(&recorder);
    // Lowers the flags first, so that a raised one further down can only come from UpdatePictures.
    scene.ResetImagesChanged();
    // Both start as true, so reading false below proves that GetImagesChanged wrote them.
    bool first = true;
    bool second = true;

    scene.BeginHistoryUpdate();
    scene.UpdatePictures();
    scene.EndHistoryUpdate();
    scene.GetImagesChanged(first, second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // The muted call sends no repaint either, and opening and closing the history update are
    // silent themselves.
    EXPECT_TRUE(recorder.calls.empty());

    scene.UpdatePictures();
    scene.GetImagesChanged(first, second);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    // Order matters here: observers hear of the changed pictures before they are told to repaint.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdatePictures", "UpdateDrawing"}));
}

// Registrations are not made unique. Turning the observer list into a set would make the count
// below 1 instead of 2.
TEST(GeometryNotifications, NullObserverIsIgnoredAndTheSameObserverTwiceIsCalledTwice)
{
    Scene scene;
    SceneNotificationRecorder recorder;
    scene.AddObserver(nullptr);
    EXPECT_EQ(scene.GetObserverCount(), 0);
    scene.AddObserver(&recorder);
    scene.AddObserver(&recorder);
    scene.UpdateDrawing();
    EXPECT_EQ(recorder.Count("UpdateDrawing"), 2);
}

using GeometryContainer = SceneFixture;

TEST_F(GeometryContainer, MeshNotificationsReachTheSceneObservers)
{
    Mesh(ToothElevenId)->UpdateState();
    Mesh(ToothElevenId)->StateModified();
    // The whole list is compared, so each mesh call must arrive exactly once, in order and with
    // nothing added.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "StateModified"}));
}

TEST_F(GeometryContainer, ClearEmptiesTheItemsAndKeepsTheSceneParts)
{
    // Every container checked below gets content first where the test can add it, since emptiness
    // after Clear would otherwise prove little. The new objects are handed to the scene and the
    // test keeps no pointer to delete them by.
    GroupAll();
    scene->GetAttachedFiles().push_back(new Geometry::AttachedFile());
    scene->GetRegionNotes()[4] = new Notes::RegionNote(scene.get());
    scene->GetMeasurements().push_back(new Measurements::PointToPointMeasurement(scene.get(), 0));
    scene->GetToothMeasurements()[2] = new Measurements::PointToPointMeasurement(scene.get(), 0);
    scene->SetToothContourBuffers(new std::vector<std::uint8_t>(8), new std::vector<std::uint8_t>(4));
    // The history manager is shared by the whole process, so older steps are dropped to make
    // CanUndo at the end speak for Clear alone.
    History::HistoryManager::GetInstance()->ClearHistory();
    recorder.calls.clear();

    // The second round clears a scene that is already empty, which must work and give the same
    // result.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scene->Clear();
        EXPECT_TRUE(scene->GetObjects().empty());
        EXPECT_TRUE(scene->GetGroups().empty());
        EXPECT_TRUE(scene->GetAttachedFiles().empty());
        EXPECT_TRUE(scene->GetRegionNotes().empty());
        EXPECT_TRUE(scene->GetMeasurements().empty());
        EXPECT_TRUE(scene->GetToothMeasurements().empty());
        EXPECT_EQ(scene->GetToothContourBuffer(0), nullptr);
        EXPECT_EQ(scene->GetToothContourBuffer(1), nullptr);
    }
    EXPECT_EQ(scene->GetAnalyses().size(), 10u);
    EXPECT_NE(scene->GetGrid(), nullptr);
    // Clear is silent and leaves no undo step, in either round.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(GeometryContainer, MeshSharedWithTheSnapshotOutlivesClearAndGoesWithTheScene)
{
    Geometry::GeometryObject* tooth = Mesh(ToothElevenId);
    // The snapshot holds plain pointers and pushing one does not count as a reference, so the
    // snapshot's share is taken by hand. Clear then gives up the object list's share, leaving 1.
    tooth->AddRef();
    scene->GetObjectSnapshot().push_back(tooth);
    scene->Clear();
    // Still alive: the snapshot holds the last reference (ASan would flag a use after free).
    EXPECT_EQ(tooth->GetReferenceCount(), 1);
    // Reads the mesh's own memory after Clear, which is what gives the address checker something
    // to catch.
    EXPECT_EQ(tooth->GetObjectId(), ToothElevenId);
    scene.reset(); // deletes it; LeakSanitizer flags it otherwise
}

TEST_F(GeometryContainer, NamedMatrixOwnersAreTheMeshesInListOrder)
{
    const std::vector<NamedMatrices::NamedMatricesOwner*> owners = scene->GetNamedMatricesOwners();
    ASSERT_EQ(owners.size(), scene->GetObjects().size());
    // Both sides are compared as the owner base, because under multiple inheritance that base may
    // sit at a different address than the mesh itself.
    for (std::size_t i = 0; i < owners.size(); ++i)
        EXPECT_EQ(owners[i], static_cast<NamedMatrices::NamedMatricesOwner*>(scene->GetObjects()[i]));
    // Each mesh must also point back to this scene in its role as matrix manager.
    for (NamedMatrices::NamedMatricesOwner* owner : owners)
        EXPECT_EQ(owner->GetNamedMatricesManager(), static_cast<NamedMatrices::NamedMatricesManager*>(scene.get()));
}

TEST_F(GeometryContainer, ChoosingANamedMatrixRoleDropsTheContactsAsOneStep)
{
    struct Row {
        const char* name;
        // Member pointers let one body test both roles. The getter belongs to the manager base
        // class and is still called through the scene.
        void (Scene::*choose)(std::uint32_t, History::HistorySet*);
        std::uint32_t (NamedMatrices::NamedMatricesManager::*chosen)() const;
    };
    const Row rows[] = {
        {"initial", &Scene::SetInitialMatrix, &NamedMatrices::NamedMatricesManager::GetInitialMatrixId},
        {"final", &Scene::SetFinalMatrix, &NamedMatrices::NamedMatricesManager::GetFinalMatrixId},
    };
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        history->ClearHistory();
        Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
        // Plants one contact and one index entry, so that finding both lists empty later is the
        // work of the choice.
        setup.contacts = {{Math::Point(1, 2, 3), 0.25f}};
        setup.contactIndex = {{{0xB00, 0xC00}, 0}};
        // Both rows use the same scene. When the second runs, the initial matrix is already 9, so
        // this also shows that choosing one role leaves the other alone.
        EXPECT_EQ(((*scene).*row.chosen)(), 0xFFFFFFFFu);

        // Own step: recorded, pushed and notified.
        recorder.calls.clear();
        ((*scene).*row.choose)(7, nullptr);
        EXPECT_EQ(((*scene).*row.chosen)(), 7u);
        EXPECT_TRUE(scene->GetParameters().virtualSetup.contacts.empty());
        EXPECT_TRUE(scene->GetParameters().virtualSetup.contactIndex.empty());
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"StateModified", "UpdateGeometry", "UpdateState"}));
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        ASSERT_EQ(scene->GetParameters().virtualSetup.contacts.size(), 1u);
        EXPECT_EQ(scene->GetParameters().virtualSetup.contacts[0].distance, 0.25f);
        // A single Undo uses up the history, so dropping the contacts and choosing the matrix were
        // pushed as one step. The restored contacts are then there for the second choice to drop.
        EXPECT_FALSE(history->CanUndo());

        // Caller's set: recorded there, nothing pushed or sent.
        history->ClearHistory();
        // Empties the recorder again, so that nothing sent by the undo is taken for a call made by
        // the next choice.
        recorder.calls.clear();
        {
            // The checks sit inside the set's scope because a caller's set must stay unpushed
            // while the caller still holds it.
            History::HistorySet set;
            ((*scene).*row.choose)(9, &set);
            EXPECT_EQ(((*scene).*row.chosen)(), 9u);
            // The scene's parameter snapshot and the named matrices' own step.
            EXPECT_EQ(set.GetCommandCount(), 2);
            EXPECT_FALSE(history->CanUndo());
            EXPECT_TRUE(recorder.calls.empty());
        }
    }
}

TEST(AttachedFile, InvertDataFlipsEveryBitAndTwiceRestores)
{
    Geometry::AttachedFile empty;
    // A file without data has a null buffer, which inverting must leave alone.
    empty.InvertData();
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetLength(), 0u);

    Geometry::AttachedFile file;
    ASSERT_TRUE(file.Allocate(3, L"notes.txt"));
    file.GetData()[0] = 0x00;
    file.GetData()[1] = 0xFF;
    file.GetData()[2] = 0x41;
    file.InvertData();
    EXPECT_EQ(file.GetData()[0], 0xFF);
    EXPECT_EQ(file.GetData()[1], 0x00);
    // 0x41 is 0100 0001 in binary; flipped it is 1011 1110, or 0xBE. A second flip gives 0x41
    // again.
    EXPECT_EQ(file.GetData()[2], 0xBE);
    file.InvertData();
    EXPECT_EQ(file.GetData()[2], 0x41);
    EXPECT_EQ(file.GetName(), L"notes.txt");
}

TEST(AttachedFile, AllocateReplacesTheOldDataAndNameEvenForNoBytes)
{
    Geometry::AttachedFile file;
    ASSERT_TRUE(file.Allocate(5, L"a"));
    EXPECT_EQ(file.GetLength(), 5u);
    // Zero bytes is a valid request, not a failure: it returns true, and the length of 5 and the
    // name "a" are both replaced.
    EXPECT_TRUE(file.Allocate(0, L"c"));
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetName(), L"c");
}

} // namespace
} // namespace Tovo::Test
