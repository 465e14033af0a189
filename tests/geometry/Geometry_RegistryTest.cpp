// The scene registry: adding meshes, free ids, tooth ids, look-ups and the current item.

#include "tests/geometry/SceneFixture.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/history/HistorySet.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/notes/RegionNote.h"

#include <cmath>
#include <tuple>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Scene = Tovo::Geometry::Geometry;

// The expected values are the first id of their range: with no mesh to count up from, the three
// searches answer 0x20001 for ordinary meshes, 0x1F500 for drill guides and 0x1F400 for wafers.
// The look-ups for a current item or an indexed list entry answer null on an empty scene, so
// callers must check before use.
TEST(GeometryRegistry, EmptySceneAnswers)
{
    Scene scene;
    EXPECT_EQ(scene.GetNextFreeObjectId(), 0x20001);
    EXPECT_EQ(scene.GetNextFreeDrillGuideId(), 0x1F500);
    EXPECT_EQ(scene.GetNextFreeWaferId(), 0x1F400);
    // A scene without meshes answers a box collapsed onto the origin instead of an inverted or
    // unset one, so min and max can be read without asking first whether there is a mesh.
    const Math::BoundingBox box = scene.GetLocalBoundingBox();
    EXPECT_EQ(box.min, Math::Point(0, 0, 0));
    EXPECT_EQ(box.max, Math::Point(0, 0, 0));
    // Starts at 77 so that the 0 read back must have been written by the call; key 0 is a usable
    // key and the first one handed out.
    std::uint8_t key = 77;
    EXPECT_TRUE(scene.GetFreeRegionNoteKey(key));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(scene.GetCurrentItem(), nullptr);
    EXPECT_EQ(scene.GetCurrentImplant(), nullptr);
    EXPECT_EQ(scene.GetCustomPlane(0), nullptr);
    EXPECT_EQ(scene.GetGuideLine(-1), nullptr);
}

// A free id is one more than the largest id in use within its own range, and ids of the other
// ranges do not count. Gaps are not filled: with 0x1F402 and 0x1F400 in use the next wafer id is
// 0x1F403, although 0x1F401 is free.
TEST(GeometryRegistry, FreeIdsFollowTheLargestIdOfTheirRange)
{
    struct Row {
        std::vector<int> ids;
        int nextObject;
        int nextDrillGuide;
        int nextWafer;
    };
    // Row one fills two ranges at once and leaves the wafers at their start. Row two adds its ids
    // in falling order, so the last id added cannot stand in for the largest. Row three holds ids
    // below the three ranges, which leave the starts as they are. Row four lies close to the top
    // of int and still counts up by one.
    const Row rows[] = {
        {{0x20005, 0x1F500}, 0x20006, 0x1F501, 0x1F400},
        {{0x1F402, 0x1F400}, 0x20001, 0x1F500, 0x1F403},
        {{0, 0x10000}, 0x20001, 0x1F500, 0x1F400},
        {{0x7FFFFFF0}, 0x7FFFFFF1, 0x1F500, 0x1F400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nextObject);
        // A fresh scene per row, since ids left from an earlier row would raise the next free
        // ones.
        Scene scene;
        for (int id : row.ids)
            scene.AddGeometryObject(id, L"m");
        EXPECT_EQ(scene.GetNextFreeObjectId(), row.nextObject);
        EXPECT_EQ(scene.GetNextFreeDrillGuideId(), row.nextDrillGuide);
        EXPECT_EQ(scene.GetNextFreeWaferId(), row.nextWafer);
    }
}

// The kind is the id without its low byte, so 0x1005 has the ids up to 0x10FF to move within. The
// search takes the asked id itself when it is free, else the next free one above it, and leaves
// the kind for the general range once nothing is left there.
TEST(GeometryRegistry, FreeIdFromStaysInTheKindUntilItIsFull)
{
    Scene scene;
    scene.AddGeometryObject(0x1005, L"a");
    scene.AddGeometryObject(0x1006, L"b");
    EXPECT_EQ(scene.GetFreeObjectIdFrom(0x1005), 0x1007);
    // 0x1004 is not in use and comes back unchanged, although its two upper neighbours are taken.
    EXPECT_EQ(scene.GetFreeObjectIdFrom(0x1004), 0x1004);
    // Takes the rest of the kind: with 0x1005 and 0x1006 from above, 0x1005 to 0x10FF are now in
    // use. The 0x1004 below the start is still free, but the search does not turn back for it and
    // answers 0x20001.
    for (int id = 0x1007; id <= 0x10FF; ++id)
        scene.AddGeometryObject(id, L"c");
    EXPECT_EQ(scene.GetFreeObjectIdFrom(0x1005), 0x20001);
    EXPECT_EQ(scene.GetFreeObjectIdFrom(0x20001), 0x20001);
}

// A clash is settled by moving the newcomer, not by refusing it or replacing the first mesh.
// Callers must therefore read the id back from the returned object: asking for 0x20003 twice gives
// 0x20003 and 0x20004. A tooth's second mesh goes from 0x0B00 to 0x0B01, which keeps the upper
// part of the id and so still belongs to the same tooth.
TEST(GeometryRegistry, ASecondMeshAskingForAUsedIdGetsAFreeOne)
{
    Scene scene;
    Geometry::GeometryObject* first = scene.AddGeometryObject(0x20003, L"first");
    Geometry::GeometryObject* second = scene.AddGeometryObject(0x20003, L"second");
    Geometry::GeometryObject* third = scene.AddGeometryObject(0x0B00, L"tooth");
    Geometry::GeometryObject* fourth = scene.AddGeometryObject(0x0B00, L"tooth again");
    EXPECT_EQ(first->GetObjectId(), 0x20003);
    EXPECT_EQ(second->GetObjectId(), 0x20004);
    EXPECT_EQ(third->GetObjectId(), 0x0B00);
    EXPECT_EQ(fourth->GetObjectId(), 0x0B01);
    EXPECT_EQ(scene.GetGeometryObject(0x20004), second);
    EXPECT_EQ(second->GetName(), L"second");
}

TEST(GeometryRegistry, AddedMeshIsObservedAndTakesTheMatrix)
{
    Scene scene;
    Math::Matrix m;
    m.Translate(1, 2, 3);
    Geometry::GeometryObject* object = scene.AddGeometryObject(0x20001, L"m", m);
    ASSERT_EQ(object->GetObservers().size(), 1u);
    // The cast gives the address of the scene's observer base, which need not be the address of
    // the scene object itself; the mesh stores the base pointer.
    EXPECT_EQ(object->GetObservers()[0], static_cast<Geometry::GeometryObjectObserver*>(&scene));
    EXPECT_EQ(object->GetParameters()->objectMatrix.GetTranslation(), Math::Point(1, 2, 3));
    // The id -1 stands for no object and gives a matrix without translation, not that of the mesh
    // just added.
    EXPECT_EQ(scene.GetObjectSceneMatrix(-1).GetTranslation(), Math::Point(0, 0, 0));
}

// An object id is a kind times 256 plus a low byte. For upper teeth the kind is the two-digit
// tooth number, for lower teeth that number plus 256. Index 16 is tooth 31: 256 + 31 = 287, times
// 256 is 0x11F00. Going back, the low byte is dropped, so id + 5 still finds the same index.
TEST(GeometryTeeth, ToothIndexAndObjectIdRoundTrip)
{
    // Indices run through the quadrants 1 to 4, eight teeth each, from the midline backwards.
    // Index 16 is thus the first lower tooth, which is where the kind gains its 256.
    const int fdi[32] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                         31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48};
    for (unsigned index = 0; index < 32; ++index) {
        SCOPED_TRACE(index);
        const int id = Scene::GetToothObjectId(index);
        EXPECT_EQ(id, index < 16 ? fdi[index] * 256 : (256 + fdi[index]) * 256);
        EXPECT_EQ(Scene::GetToothIndexOfObjectId(static_cast<unsigned>(id)), index);
        EXPECT_EQ(Scene::GetToothIndexOfObjectId(static_cast<unsigned>(id) + 5), index);
    }
    EXPECT_EQ(Scene::GetToothObjectId(0), 0xB00);
    EXPECT_EQ(Scene::GetToothObjectId(16), 0x11F00);
    EXPECT_EQ(Scene::GetToothObjectId(31), 0x13000);
    // An index past the 32 teeth is not refused: it is used in place of the tooth number, with the
    // 256 of the lower jaw added. The result is no tooth's id, as kind 296 below shows.
    EXPECT_EQ(Scene::GetToothObjectId(40), (40 + 256) * 256);
    EXPECT_EQ(Scene::GetToothIndexOfObjectId(293 * 256), 22u);
    // The kinds just outside the four runs of eight: 10 and 19 around 11 to 18, 20 and 29 around
    // 21 to 28, and 286, 295, 296 and 305 around the lower runs at 287 to 294 and 297 to 304. The
    // rest lie further off. They answer NoToothIndex because 0 is the index of tooth 11.
    for (unsigned kind : {0u, 7u, 10u, 19u, 20u, 29u, 256u, 286u, 295u, 296u, 305u, 500u})
        EXPECT_EQ(Scene::GetToothIndexOfObjectId(kind * 256), Scene::NoToothIndex) << kind;
}

// A tooth's own mesh is preferred; without it the search falls back to the meshes of the tooth's
// jaw, ids 0 and 0x700 above, 0x10000 and then 0x10700 below. It does not cross to the other jaw,
// and an index that is no tooth finds nothing even with both jaws present.
TEST(GeometryTeeth, ObjectOfToothFallsBackToTheJawMeshes)
{
    struct Row {
        std::vector<int> ids;
        unsigned tooth;
        int expected; // -1: none
    };
    // Index 3 is upper tooth 14, so its own mesh has the id 14 * 256. Index 20 is lower tooth 35:
    // with 0x10000 and 0x10700 both present it takes 0x10000, and with the upper jaw's 0 alone it
    // finds nothing. Index 40 lies past the 32 teeth.
    const Row rows[] = {
        {{0}, 3, 0},
        {{0x700}, 3, 0x700},
        {{0, 0x700, 14 * 256}, 3, 14 * 256},
        {{0x10700}, 20, 0x10700},
        {{0x10000, 0x10700}, 20, 0x10000},
        {{0}, 20, -1},
        {{0, 0x10000}, 40, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tooth);
        Scene scene;
        for (int id : row.ids)
            scene.AddGeometryObject(id, L"m");
        Geometry::GeometryObject* found = scene.GetObjectOfTooth(row.tooth);
        // Null is turned into -1 because 0 is a real id, the one the first row expects.
        EXPECT_EQ(found ? found->GetObjectId() : -1, row.expected);
    }
}

TEST(GeometryTeeth, BracketToothLookUpsByIndexAndObjectId)
{
    Scene scene;
    auto* tooth = new Brackets::BracketTooth(&scene);
    // Index 22 is lower tooth 37, whose kind is 256 + 37 = 293. The same record is thus reached by
    // index and by object id.
    scene.GetBracketTeeth()[22] = tooth;
    EXPECT_EQ(scene.GetTooth(22), tooth);
    EXPECT_EQ(scene.GetToothOfObject(293 * 256), tooth);
    EXPECT_EQ(scene.GetToothIndex(293 * 256), 22);
    // Kind 292 is tooth 36 at index 21, which has no bracket record here, so the answer is 0. That
    // is also the index of tooth 11, so a caller cannot take 0 alone as proof that a tooth was
    // found.
    EXPECT_EQ(scene.GetToothIndex(292 * 256), 0);
    EXPECT_EQ(scene.GetToothOfObject(7 * 256), nullptr);
}

TEST(GeometryRegistry, RegionNoteKeysUseTheLowByteAndRunOutAt255)
{
    Scene scene;
    auto* note = new Notes::RegionNote(&scene);
    scene.GetRegionNotes()[3] = note;
    EXPECT_EQ(scene.GetRegionNote(3), note);
    // 0x103 is cut to its low byte, 3, because a note's key is one byte. A face's flag word can
    // then be passed on after a shift without masking first.
    EXPECT_EQ(scene.GetRegionNote(0x103), note);
    std::uint8_t key = 0;
    scene.GetRegionNotes()[0] = new Notes::RegionNote(&scene);
    // Keys 0 and 3 are in use, so the lowest free one is 1: unlike the object ids, note keys do
    // fill gaps.
    EXPECT_TRUE(scene.GetFreeRegionNoteKey(key));
    EXPECT_EQ(key, 1);
    // Fills the keys 0 to 254 and leaves the notes already at 0 and 3 in place, since writing over
    // their pointers would lose them. Key 255 stays empty and yet the next request fails: 255 is
    // not handed out, so the map is full at 255 notes.
    for (int k = 0; k <= 254; ++k)
        if (!scene.GetRegionNotes().count(static_cast<std::uint8_t>(k)))
            scene.GetRegionNotes()[static_cast<std::uint8_t>(k)] = new Notes::RegionNote(&scene);
    EXPECT_FALSE(scene.GetFreeRegionNoteKey(key));
}

using GeometryCurrentItem = SceneFixture;

TEST_F(GeometryCurrentItem, CurrentMeshAndGroupGetters)
{
    scene->GetParameters().currentObjectId = ToothElevenId;
    EXPECT_EQ(scene->GetCurrentItem(), Mesh(ToothElevenId));
    EXPECT_EQ(scene->GetCurrentGeometryObject(), Mesh(ToothElevenId));
    EXPECT_EQ(scene->GetCurrentGroup(), nullptr);
    // Both outputs start at values other than the expected ones, so the checks prove that the call
    // wrote them.
    bool isObject = false;
    int id = 0;
    scene->GetCurrentItemId(isObject, id);
    EXPECT_TRUE(isObject);
    EXPECT_EQ(id, ToothElevenId);
}

// A current object that has become part of a group is no longer a valid current item of its own;
// the check moves the choice to a visible group and puts one command for it into the caller's set.
// When no group is visible there is nothing to move to, and the grouped mesh stays current.
TEST_F(GeometryCurrentItem, CheckCurrentItemSelectsTheFirstVisibleTopLevelGroup)
{
    scene->GetParameters().currentObjectId = MaxillaModelId;
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    // The current object joined the group: the group is current.
    scene->GetParameters().currentItemIsObject = true;
    History::HistorySet set;
    scene->CheckCurrentItem(&set);
    EXPECT_FALSE(scene->GetParameters().currentItemIsObject);
    EXPECT_EQ(scene->GetParameters().currentGroupId, group->GetId());
    EXPECT_EQ(set.GetCommandCount(), 1);

    // All groups hidden: the current item stays as it is.
    group->GetParameters()->visible = false;
    // Puts the state back to the grouped mesh, since the first check made the group current;
    // otherwise this half would not reach the case it is about. The null set shows that the check
    // can run without recording.
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = MaxillaModelId;
    scene->CheckCurrentItem(nullptr);
    EXPECT_TRUE(scene->GetParameters().currentItemIsObject);
    EXPECT_EQ(scene->GetParameters().currentObjectId, MaxillaModelId);
}

// An id that names no mesh is replaced by the first mesh of the scene. A command is recorded when
// the choice changes, so callers can run the check after an edit without adding an empty step.
TEST_F(GeometryCurrentItem, CheckCurrentItemTakesTheFirstMeshAndResetsAnEmptyScene)
{
    scene->GetParameters().currentObjectId = 0x12345;
    scene->CheckCurrentItem(nullptr);
    EXPECT_EQ(scene->GetParameters().currentObjectId, MaxillaModelId);
    // A valid ungrouped current mesh stays and nothing is recorded.
    scene->GetParameters().currentObjectId = ExtraObjectId;
    History::HistorySet set;
    scene->CheckCurrentItem(&set);
    EXPECT_EQ(scene->GetParameters().currentObjectId, ExtraObjectId);
    EXPECT_EQ(set.GetCommandCount(), 0);

    // The set is reused on purpose: it held no command after the valid mesh, so the count of 1
    // below comes from this call alone. With no mesh left the current item is the object id -1,
    // and the kind stays object and not group.
    scene->Clear();
    scene->CheckCurrentItem(&set);
    EXPECT_EQ(scene->GetParameters().currentObjectId, -1);
    EXPECT_TRUE(scene->GetParameters().currentItemIsObject);
    EXPECT_EQ(set.GetCommandCount(), 1);
}

TEST_F(GeometryCurrentItem, LocalBoundingBoxHoldsEveryMeshBox)
{
    const Math::BoundingBox box = scene->GetLocalBoundingBox();
    EXPECT_EQ(box.min, Math::Point(0, -3, 0));
    EXPECT_EQ(box.max, Math::Point(6, 6, 6));
}

TEST_F(GeometryCurrentItem, GroupMemberListsAndCounts)
{
    // The four meshes of the fixture are ungrouped at first. Hiding one leaves it ungrouped but
    // takes it out of the visible top-level items: 4 - 1 = 3.
    EXPECT_EQ(scene->GetUngroupedObjectCount(), 4);
    Mesh(ExtraObjectId)->GetParameters()->visible = false;
    EXPECT_EQ(scene->GetHiddenUngroupedObjectCount(), 1);
    EXPECT_EQ(scene->GetVisibleTopLevelItemCount(), 3);
    // The hidden mesh is left out of the new group, hence three members and one ungrouped mesh.
    // The visible top-level items then drop to 1: the group counts once, its members do not count
    // again, and the mesh outside it is hidden.
    Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    const std::vector<Geometry::Moveable*> members = scene->GetGroupMembers(group->GetId());
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], Mesh(MaxillaModelId));
    EXPECT_EQ(scene->GetGroupObjects(group->GetId()).size(), 3u);
    EXPECT_EQ(scene->GetUngroupedObjectCount(), 1);
    EXPECT_EQ(scene->GetVisibleTopLevelItemCount(), 1);
}

// ---- World matrices and scene boxes -------------------------------------------------------

void ExpectSameTransform(const Math::Matrix& actual, const Math::Matrix& expected)
{
    // Compares element by element with an absolute 1e-9, which leaves room for rounding from
    // products taken in another order but not for a factor missing or out of place.
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.m[k], expected.m[k], 1e-9) << "element " << k;
}

// Multiplies the factors in the order listed, starting from the identity, so the rightmost one
// acts on a point first. In {articulator, sceneMatrix, objectMatrix} the object's own placement is
// nearest to the vertices. The order matters, as rotations and translations do not commute.
Math::Matrix Product(std::initializer_list<Math::Matrix> factors)
{
    Math::Matrix result;
    for (const Math::Matrix& factor : factors)
        result.Multiply(factor);
    return result;
}

// The mandible turned 20 degrees about y and moving with the articulator, turned -8 degrees: the
// articulator's matrix.
Math::Matrix MoveWithTheArticulator(Geometry::Geometry& scene, Geometry::GeometryObject& mandible)
{
    // The angle must be in the parameters before the matrix is computed, because the computation
    // reads it from there. The turn of 20 degrees goes into the mandible's own matrix and is not
    // part of the result, so the expected products must list both.
    scene.GetParameters().articulatorRotationAngle = -8.0f;
    mandible.GetParameters()->movesWithArticulator = true;
    mandible.GetParameters()->objectMatrix.RotateY(20.0f);
    return Geometry::ArticulatorTransform::ComputeArticulatorMatrix(scene.GetParameters(), nullptr);
}

// The box of eight corners of box under matrix, as an independent oracle.
Math::BoundingBox CornerBox(const Math::BoundingBox& box, const Math::Matrix& matrix)
{
    Math::BoundingBox result;
    // The three bits of corner choose min or max for x, y and z. Corner 5 is binary 101, which
    // gives max x, min y and max z.
    for (int corner = 0; corner < 8; ++corner) {
        const Math::Point p = Math::Point(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                          corner & 4 ? box.max.z : box.min.z)
                                  .Transform(matrix);
        // The first corner resets the box instead of being added to it; a fresh box would
        // otherwise bring its own starting point into the result.
        if (corner == 0)
            result.Reset(p);
        else
            result.IncludePoint(p);
    }
    return result;
}

void ExpectSameBox(const Math::BoundingBox& actual, const Math::BoundingBox& expected)
{
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-4);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-4);
    EXPECT_NEAR(actual.min.z, expected.min.z, 1e-4);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-4);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-4);
    EXPECT_NEAR(actual.max.z, expected.max.z, 1e-4);
}

using GeometryWorld = SceneFixture;

TEST_F(GeometryWorld, ObjectMatrixIsArticulatorThenSceneThenObjectMatrix)
{
    Math::Matrix sceneMatrix;
    sceneMatrix.RotateZ(30.0f);
    sceneMatrix.Translate(1.0f, 2.0f, 3.0f);
    scene->GetParameters().sceneMatrix = sceneMatrix;
    Math::Matrix objectMatrix;
    objectMatrix.Translate(0.0f, 0.0f, 4.0f);
    objectMatrix.RotateX(15.0f);
    // Both jaws get the same object matrix, so the expected matrices differ by the articulator
    // alone.
    for (int id : {MaxillaModelId, MandibleModelId})
        Mesh(id)->GetParameters()->objectMatrix = objectMatrix;
    // The mandible follows the articulator through its group; the maxilla stays.
    scene->GetParameters().articulatorRotationAngle = 12.0f;
    // Hiding the maxilla must change the reported visibility and not its matrix, which the row
    // below still expects in full.
    Mesh(MaxillaModelId)->GetParameters()->visible = false;
    const Math::Matrix articulator =
        Geometry::ArticulatorTransform::ComputeArticulatorMatrix(scene->GetParameters(), nullptr);
    Geometry::GeometryGroup* jaw = new Geometry::GeometryGroup(scene.get());
    // The id and the mandible's groupId must agree, since the group is found by id. The flag is
    // set on the group and not on the mesh, so the articulator's factor can come in only through
    // the membership.
    jaw->SetId(5);
    jaw->GetParameters()->movesWithArticulator = true;
    scene->GetGroupList().push_back(jaw);
    Mesh(MandibleModelId)->GetParameters()->groupId = 5;

    struct Row {
        const char* name;
        int id;
        Math::Matrix expected;
        bool visible;
    };
    // No object and an unknown id both give the identity but differ in visibility: -1 counts as
    // visible, an id that names no mesh does not. The visible flag is therefore not enough to tell
    // that there is a mesh.
    const Row rows[] = {
        {"no object", -1, Math::Matrix(), true},
        {"unknown id", 0x4242, Math::Matrix(), false},
        {"hidden maxilla", MaxillaModelId, Product({sceneMatrix, objectMatrix}), false},
        {"mandible on the articulator", MandibleModelId, Product({articulator, sceneMatrix, objectMatrix}), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Math::Matrix matrix;
        matrix.Translate(9.0f, 9.0f, 9.0f); // overwritten, never multiplied into
        // Starts as the opposite of the expected answer, so a call that left it untouched would
        // fail.
        bool visible = !row.visible;
        scene->GetObjectMatrix(matrix, row.id, visible);
        ExpectSameTransform(matrix, row.expected);
        EXPECT_EQ(visible, row.visible);
        Math::Matrix single;
        scene->GetObjectMatrix(single, row.id);
        ExpectSameTransform(single, row.expected);
    }
    // The scene matrix alone leaves the articulator out.
    ExpectSameTransform(scene->GetObjectSceneMatrix(MandibleModelId), Product({sceneMatrix, objectMatrix}));
}

// Unlike GetObjectMatrix, this call multiplies onto the matrix passed in: the mandible's factors
// go to the right of B. The caller must therefore fill the matrix beforehand, and with neither
// mesh present gets it back unchanged.
TEST_F(GeometryWorld, MandibleMatrixFallsBackToTheGingivaAndKeepsBWithoutEither)
{
    Math::Matrix b;
    b.Translate(1.0f, -2.0f, 0.5f);
    Geometry::GeometryObject* mandible = Mesh(MandibleModelId);
    const Math::Matrix articulator = MoveWithTheArticulator(*scene, *mandible);

    Math::Matrix matrix = b;
    scene->GetMandibleMatrix(matrix);
    ExpectSameTransform(matrix, Product({b, articulator, mandible->GetMatrix()}));

    // Only the gingiva, not moving with the articulator: B x its object matrix.
    mandible->GetParameters()->groupId = -1;
    // The same mesh takes the id 0x10700, so the scene no longer has one under the mandible's id
    // and must use the fallback. It keeps its turn of 20 degrees, which makes the object matrix
    // visible in the expected product.
    mandible->SetNameAndId(L"Gingiva", 0x10700);
    mandible->GetParameters()->movesWithArticulator = false;
    // Back to B, because the previous call has left its product in the matrix.
    matrix = b;
    scene->GetMandibleMatrix(matrix);
    ExpectSameTransform(matrix, Product({b, mandible->GetMatrix()}));

    // With neither of the two meshes there is nothing to multiply, and B must come back as it was.
    Scene empty;
    matrix = b;
    empty.GetMandibleMatrix(matrix);
    ExpectSameTransform(matrix, b);
}

TEST_F(GeometryWorld, ArchJawMatricesTakeTheArticulatorTheShownRegistrationAndTheMandiblesPlacement)
{
    Math::Matrix b;
    b.Translate(1.0f, -2.0f, 0.5f);
    Geometry::GeometryObject* mandible = Mesh(MandibleModelId);
    const Math::Matrix articulator = MoveWithTheArticulator(*scene, *mandible);
    // Registered by a quarter turn about z: three points of no mesh, taken as stored, around the
    // origin onto the same points turned (x -> y, y -> -x).
    for (const Math::Point& p : {Math::Point(6, 0, 0), Math::Point(-3, 4, 0), Math::Point(-3, -4, 0)}) {
        // The three points add up to the origin, 6 - 3 - 3 = 0 in x and 0 + 4 - 4 = 0 in y, so the
        // fit is a pure turn without translation. For example (6, 0, 0) is paired with (0, 6, 0),
        // and (-3, 4, 0) with (-4, -3, 0). The id -1 keeps mesh matrices out of the points.
        scene->GetParameters().comparisonPoints.emplace_back(p, -1);
        scene->GetParameters().basePoints.emplace_back(Math::Point(-p.y, p.x, p.z));
    }
    // Elements 0 to 3 are the image of the x axis and 4 to 7 that of the y axis. With m[1] = 1 and
    // m[4] = -1 a point (x, y) goes to (-y, x), the rule by which the base points above were made.
    Math::Matrix quarterTurn;
    quarterTurn.m[0] = 0.0;
    quarterTurn.m[1] = 1.0;
    quarterTurn.m[4] = -1.0;
    quarterTurn.m[5] = 0.0;
    // For the lower jaw the registration stands between the articulator and the mandible's own
    // matrix: the mesh is placed first, then registered, then moved by the articulator. The upper
    // jaw takes the registration but neither the articulator nor the mandible's placement.
    struct Case {
        const char* name;
        bool registrationShown;
        bool upper;
        Math::Matrix expected;
    } cases[] = {
        {"lower jaw", false, false, Product({b, articulator, mandible->GetMatrix()})},
        {"lower jaw registered", true, false, Product({b, articulator, quarterTurn, mandible->GetMatrix()})},
        {"upper jaw", false, true, b},
        {"upper jaw registered", true, true, Product({b, quarterTurn})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point pairs are present in all four cases; this switch alone decides whether the
        // registration takes part.
        scene->SetSuperimpositionShown(c.registrationShown);
        Math::Matrix matrix = b;
        scene->GetArchJawMatrix(c.upper, matrix);
        // The registration's turn is found through angles in single precision.
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(matrix.m[k], c.expected.m[k], 1e-5) << "element " << k;
    }

    // Without a mandible the lower jaw adds no factor and B stays as passed in.
    Scene empty;
    Math::Matrix matrix = b;
    empty.GetArchJawMatrix(false, matrix);
    ExpectSameTransform(matrix, b);
}

TEST_F(GeometryWorld, SceneBoxesTakeTheCornersUnderTheWorldMatrices)
{
    Math::Matrix sceneMatrix;
    // Under this turn the axes no longer line up with the box sides, so transforming only the min
    // and max corners would give a wrong box; all eight corners are needed.
    sceneMatrix.RotateY(40.0f);
    sceneMatrix.Translate(0.0f, 0.0f, 60.0f);
    scene->GetParameters().sceneMatrix = sceneMatrix;
    Mesh(ExtraObjectId)->GetParameters()->objectMatrix.RotateZ(25.0f);

    Math::BoundingBox all;
    Math::BoundingBox upper;
    bool first = true;
    for (Geometry::GeometryObject* object : scene->GetObjects()) {
        const Math::BoundingBox box = CornerBox(object->GetBoundingBox(), Product({sceneMatrix, object->GetMatrix()}));
        if (first) {
            all = box;
        } else {
            all.IncludePoint(box.min);
            all.IncludePoint(box.max);
        }
        // The assignment starts the upper box afresh, so it relies on the maxilla coming before
        // the tooth in the object list. In the other order the tooth's box would be overwritten.
        if (object->GetObjectId() == MaxillaModelId)
            upper = box;
        else if (object->GetObjectId() == ToothElevenId) {
            upper.IncludePoint(box.min);
            upper.IncludePoint(box.max);
        }
        first = false;
    }
    ExpectSameBox(scene->GetBoundingBox(), all);
    ExpectSameBox(scene->GetObjectsBoundingBox(), all);
    int count = 0;
    // The range takes the maxilla and the tooth 11 mesh; the mandible's id lies above 0xFF00. The
    // count says how many meshes went into the box.
    ExpectSameBox(scene->GetBoundingBoxOfIdRange(0, 0xFF00, count), upper);
    EXPECT_EQ(count, 2);
    // With no mesh in the range the count goes from 2 back to 0 and the box collapses to the
    // origin. The count is what tells this from a real box at the origin.
    const Math::BoundingBox none = scene->GetBoundingBoxOfIdRange(0x30000, 0x40000, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(none.min, Math::Point(0, 0, 0));
    EXPECT_EQ(none.max, Math::Point(0, 0, 0));

    Scene empty;
    EXPECT_EQ(empty.GetBoundingBox().min, Math::Point(0, 0, 0));
    EXPECT_EQ(empty.GetBoundingBox().max, Math::Point(0, 0, 0));
}

// A mesh is taken when it is visible itself and its group, if it has one, is visible too. The
// extra mesh fails on its own flag in both rows, the mandible passes in both because it has no
// group, and the other two follow the group's flag.
TEST_F(GeometryWorld, VisibleBoxesSkipHiddenMeshesAndMeshesOfHiddenGroups)
{
    Math::Matrix view;
    view.RotateX(35.0f);
    view.RotateZ(50.0f);
    const Math::Matrix& sceneMatrix = scene->GetParameters().sceneMatrix;
    // Grouping comes before the hiding, because a mesh that is already hidden would be left out of
    // the group and the case of a hidden member in a visible group would be lost.
    GroupAll();                                    // every mesh in one visible group
    Mesh(ExtraObjectId)->GetParameters()->visible = false; // hidden mesh
    Mesh(MandibleModelId)->GetParameters()->groupId = -1;  // back out of the group

    struct Row {
        const char* name;
        bool groupVisible;
        std::vector<int> taken;
    };
    const Row rows[] = {
        {"visible group", true, {MaxillaModelId, ToothElevenId, MandibleModelId}},
        {"hidden group", false, {MandibleModelId}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene->GetGroups().front()->GetParameters()->visible = row.groupVisible;
        Math::BoundingBox boxOracle;
        Math::BoundingBox exactOracle;
        bool first = true;
        for (int id : row.taken) {
            Geometry::GeometryObject* object = Mesh(id);
            // The view is the leftmost factor, so it acts last and the boxes are aligned to the
            // axes of the view, not to those of the scene.
            const Math::Matrix m = Product({view, sceneMatrix, object->GetMatrix()});
            // The two expected boxes differ under a turned view: one encloses the eight
            // transformed corners of the mesh's box, the other the transformed vertices
            // themselves. The second fits inside the first, as the vertices lie within the mesh's
            // box.
            const Math::BoundingBox corners = CornerBox(object->GetBoundingBox(), m);
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                const Math::Point p = object->GetVertices()[v].position.Transform(m);
                // Only the first vertex of the first mesh starts the exact box; starting it again
                // per mesh would throw away the meshes before.
                if (first && v == 0)
                    exactOracle.Reset(p);
                else
                    exactOracle.IncludePoint(p);
            }
            if (first) {
                boxOracle = corners;
            } else {
                boxOracle.IncludePoint(corners.min);
                boxOracle.IncludePoint(corners.max);
            }
            first = false;
        }
        // Starts at -1, which is no possible count, so the number compared below must come from
        // the call.
        int count = -1;
        ExpectSameBox(scene->GetVisibleBoundingBox(0, 0xFFFFFFFEu, count, view), boxOracle);
        EXPECT_EQ(count, static_cast<int>(row.taken.size()));
        count = -1;
        ExpectSameBox(scene->GetVisibleExactBoundingBox(0, 0xFFFFFFFEu, count, view), exactOracle);
        EXPECT_EQ(count, static_cast<int>(row.taken.size()));
    }
}

// ---- Current item description, look-ups and getters -----------------------------------------

TEST_F(GeometryCurrentItem, DescriptionNamesTheItemAndTheCurrentImplant)
{
    auto* implant = new Implants::Implant(scene.get());
    implant->SetName(L"Implant 1");
    // The description shows diameters, twice the radius, around the height: 2 * 2.0 = 4.00 from
    // the first radius and 2 * 1.25 = 2.50 from the last. The 1.5 in between does not appear.
    implant->SetBodyRadii({2.0f, 1.5f, 1.25f});
    implant->SetImplantHeight(11.5f);
    const std::wstring sizes = L" (4.00 \u00D7 11.50 \u00D7 2.50)";

    struct Row {
        const char* name;
        bool isObject;
        int id;
        int implantIndex;
        std::wstring expected;
    };
    // With nothing chosen the text is None, but an implant alone replaces that word instead of
    // following it. An implant index past the list, here 3 with one implant, is treated as no
    // implant and leaves the item's name alone.
    const Row rows[] = {
        {"mesh only", true, MaxillaModelId, -1, L"Maxilla"},
        {"nothing", true, -1, -1, L"None"},
        {"implant only", true, -1, 0, L"Implant 1" + sizes},
        {"mesh and implant", true, MaxillaModelId, 0, L"Maxilla, implant: Implant 1" + sizes},
        {"group and implant index out of range", false, 0, 3, L"Group"},
    };
    Geometry::GeometryGroup* group = GroupAll(); // id 0
    scene->GetImplants().push_back(implant);
    HistoryManager::GetInstance()->ClearHistory();
    group->SetName(L"Group");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scene->GetParameters().currentItemIsObject = row.isObject;
        // The id of the kind not in use is set to -1, so a name can come from the chosen kind only
        // and nothing is carried over from the row before.
        scene->GetParameters().currentObjectId = row.isObject ? row.id : -1;
        scene->GetParameters().currentGroupId = row.isObject ? -1 : row.id;
        scene->GetParameters().currentImplantIndex = row.implantIndex;
        EXPECT_EQ(scene->GetCurrentItemDescription(), row.expected);
    }
    // A body with a single radius has no top diameter; an empty one no bottom one either.
    scene->GetParameters().currentObjectId = -1;
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentImplantIndex = 0;
    // The single radius 3.0 goes to the last place as 2 * 3.0 = 6.00, and the first place reads
    // 0.00. The height in the middle does not depend on the radii.
    implant->SetBodyRadii({3.0f});
    EXPECT_EQ(scene->GetCurrentItemDescription(), L"Implant 1 (0.00 \u00D7 11.50 \u00D7 6.00)");
    implant->SetBodyRadii({});
    EXPECT_EQ(scene->GetCurrentItemDescription(), L"Implant 1 (0.00 \u00D7 11.50 \u00D7 0.00)");
}

TEST(GeometryRegistry, FlaggedItemLookUpsTakeTheFirstFlagged)
{
    Scene scene;
    EXPECT_EQ(scene.GetLeadingImplant(), nullptr);
    EXPECT_EQ(scene.GetMeasurementsProjectionPlane(), nullptr);
    for (int i = 0; i < 3; ++i) {
        scene.GetImplants().push_back(new Implants::Implant(&scene));
        scene.GetCustomPlanes().push_back(new Measurements::CustomPlane(&scene, L"Plane", Math::GeometryObjectPoint(), 3));
    }
    // Two implants carry the leading flag; the look-up goes by list order and answers index 1. The
    // abutment flag is set on index 2 alone and has its own look-up, so the two answers differ.
    scene.GetImplants()[1]->SetLeading(true);
    scene.GetImplants()[2]->SetLeading(true);
    scene.GetImplants()[2]->SetLeadingAbutment(true);
    EXPECT_EQ(scene.GetLeadingImplant(), scene.GetImplants()[1]);
    EXPECT_EQ(scene.GetLeadingAbutmentImplant(), scene.GetImplants()[2]);

    History::HistorySet set;
    // The planes take their flags through a set, which collects the changes. Planes 1 and 2 both
    // project the maxilla teeth and the earlier one wins. The third plane also has the mandible
    // flag and plane 0 the general one, so the three look-ups must name three different planes.
    scene.GetCustomPlanes()[1]->SetProjectMaxillaTeethMeasurements(true, &set);
    scene.GetCustomPlanes()[2]->SetProjectMaxillaTeethMeasurements(true, &set);
    scene.GetCustomPlanes()[2]->SetProjectMandibleTeethMeasurements(true, &set);
    scene.GetCustomPlanes()[0]->SetProjectMeasurements(true, &set);
    EXPECT_EQ(scene.GetMeasurementsProjectionPlane(), scene.GetCustomPlanes()[0]);
    EXPECT_EQ(scene.GetMaxillaTeethProjectionPlane(), scene.GetCustomPlanes()[1]);
    EXPECT_EQ(scene.GetMandibleTeethProjectionPlane(), scene.GetCustomPlanes()[2]);
}

TEST(GeometryRegistry, CurrentPictureCephalometryIsNullOutOfRange)
{
    Scene scene;
    auto* cephalometry = new Cephalometry::Cephalometry(&scene);
    auto* picture = new Images::InternalImage(&scene);
    picture->SetCephalometry(cephalometry);
    scene.GetInternalImages().push_back(picture);
    // With a single picture 0 is the one valid index; -1 and 1 are the values just outside on
    // either side and must be caught before the list is read.
    for (int index : {-1, 0, 1}) {
        SCOPED_TRACE(index);
        scene.GetParameters().currentImageIndex = index;
        EXPECT_EQ(scene.GetCurrentImageCephalometry(), index == 0 ? cephalometry : nullptr);
    }
}

TEST(GeometryRegistry, MinimumToothDistanceIsTheSmallestSetupGapOfTheTooth)
{
    Scene scene;
    Geometry::VirtualSetup& setup = scene.GetParameters().virtualSetup;
    EXPECT_EQ(scene.GetMinimumToothDistance(0xB00, 1, 1), 0.0f); // no records
    // The index maps a pair of tooth ids to a place in the contacts, and the tooth may be either
    // half of the pair. Tooth 0xB00 is in entries 0 and 1 with gaps 0.4 and -0.2, so its minimum
    // is -0.2: the sign counts, not the size. Tooth 0xC00 has 0.4 and 0.1 and gets 0.1.
    setup.contacts = {{Math::Point(), 0.4f}, {Math::Point(), -0.2f}, {Math::Point(), 0.1f}};
    setup.contactIndex = {{{0xB00, 0xC00}, 0}, {{0x1500, 0xB00}, 1}, {{0xC00, 0xD00}, 2}};
    struct Row {
        int id;
        int source;
        float expected;
    };
    // A tooth without a pair gets 0, and so do the sources 0 and 3, although 0xB00 has gaps on
    // record for source 1. A result of 0 can therefore mean no data as well as a gap of zero.
    const Row rows[] = {{0xB00, 1, -0.2f}, {0xC00, 1, 0.1f}, {0xE00, 1, 0.0f}, {0xB00, 0, 0.0f}, {0xB00, 3, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id << " source " << row.source);
        EXPECT_FLOAT_EQ(scene.GetMinimumToothDistance(row.id, row.source, 1), row.expected);
    }
}

// Source 2: the additions of the tooth's jaw curve until the Fiorelli arch has all its tooth
// points, then the Fiorelli arch's own; which picks the first or second addition.
TEST(GeometryRegistry, MinimumToothDistanceFromTheArchesFollowsTheJawAndWhich)
{
    Scene scene;
    // The ids are built as kind times 256: 287 is 256 + 31, the lower tooth 31.
    constexpr int Tooth11 = 11 << 8, Tooth31 = 287 << 8, Tooth12 = 12 << 8;
    scene.GetBracketTeeth()[0] = new Brackets::BracketTooth(&scene, 0);
    scene.GetBracketTeeth()[16] = new Brackets::BracketTooth(&scene, 16);
    // The jaws and the two additions get four different values, 1 to 4, so a result shows which
    // curve and which field it was read from. Each spacing is taken by reference, as a copy would
    // leave the curves unchanged.
    for (auto [curve, first, second] : {std::tuple{scene.GetUpperArchCurve(), 1.0f, 2.0f},
                                        std::tuple{scene.GetLowerArchCurve(), 3.0f, 4.0f}})
        for (int set = 0; set < 2; ++set)
            for (Arches::ToothSpacing& spacing : curve->GetSpacing(set)) {
                spacing.firstAddition = first;
                spacing.secondAddition = second;
            }
    struct Row {
        int id, which;
        float curves, fiorelli;
    };
    // Tooth 12 has no bracket record: the curves' extensions are read by its id all the same.
    const Row rows[] = {{Tooth11, 1, 1.0f, 5.5f}, {Tooth11, 2, 2.0f, 0.0f}, {Tooth31, 1, 3.0f, 0.0f},
                        {Tooth31, 2, 4.0f, 6.5f}, {Tooth11, 3, 0.0f, 0.0f}, {Tooth12, 1, 1.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id << " which " << row.which);
        EXPECT_FLOAT_EQ(scene.GetMinimumToothDistance(row.id, 2, row.which), row.curves);
    }
    Arches::FiorelliArch& fiorelli = scene.GetFiorelliArch();
    fiorelli.SetToothExtension(Tooth11, 1, 5.5f, nullptr);
    fiorelli.SetToothExtension(Tooth31, 2, 6.5f, nullptr);
    // Three of the four lists get a point. The extensions are already set at this stage, yet the
    // curves still answer: the switch depends on the points and not on the extensions.
    for (int list = 0; list < 3; ++list)
        fiorelli.GetToothPoints(list).push_back(Math::Point(1, 2, 3));
    EXPECT_FLOAT_EQ(scene.GetMinimumToothDistance(Tooth11, 2, 1), 1.0f) << "one list still empty";
    // The last list gets its point, and from here on the same questions go to the Fiorelli arch.
    fiorelli.GetToothPoints(3).push_back(Math::Point(1, 2, 3));
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id << " which " << row.which << " Fiorelli");
        EXPECT_FLOAT_EQ(scene.GetMinimumToothDistance(row.id, 2, row.which), row.fiorelli);
    }
}

TEST_F(GeometryCurrentItem, PickedPointCountAndActivePointOfTheFirstMesh)
{
    EXPECT_FALSE(scene->IsFirstObjectSecondPointActive());
    scene->GetObjects().front()->GetParameters()->activeManipulatorPoint = 1;
    EXPECT_TRUE(scene->IsFirstObjectSecondPointActive());

    Mesh(ToothElevenId)->GetParameters()->pickedPoints.resize(3);
    scene->GetParameters().currentObjectId = ToothElevenId;
    scene->GetParameters().currentItemIsObject = true;
    // The current item must be a mesh for its picked points to count. With the flag turned off
    // below, the answer is 0 although the object id still names the mesh with three points.
    EXPECT_EQ(scene->GetCurrentObjectPickedPointCount(), 3u);
    scene->GetParameters().currentItemIsObject = false;
    EXPECT_EQ(scene->GetCurrentObjectPickedPointCount(), 0u);
    // An empty scene has no first mesh, and the getter answers false instead of reading the front
    // of an empty list.
    EXPECT_FALSE(Scene().IsFirstObjectSecondPointActive());
}

TEST(GeometryRegistry, StateGettersReadTheirParameterFields)
{
    Scene scene;
    Geometry::GeometryParameters& p = scene.GetParameters();
    // Defaults first.
    EXPECT_EQ(scene.GetConeSize(), 3);
    EXPECT_EQ(scene.GetSavedSetupStep(), 100);
    EXPECT_TRUE(scene.IsSetupRecordValid());
    EXPECT_EQ(scene.GetLeftEminenceAngle(), 40.0f);
    EXPECT_EQ(scene.GetRightEminenceAngle(), 40.0f);
    EXPECT_EQ(scene.GetPictureGamma(), 100);
    EXPECT_EQ(scene.GetPictureBrightness(), 0);
    EXPECT_EQ(scene.GetPictureContrast(), 100);

    // The numbers differ from their defaults and from one another within related groups, such as
    // 1.5, 2.5, 3.5 and 4.5 for the jaw movements, so a getter that reads a neighbouring field is
    // caught.
    p.coneSize = 7;
    p.contourView = 5;
    p.segmentationStage = 4;
    p.teethSegmented = true;
    p.savedSetupStep = 42;
    // The setup record counts as valid through this flag, although the getter's name does not say
    // so; turning it off makes IsSetupRecordValid answer false.
    p.virtualSetup.toothPositionFrom = false;
    p.articulatorRotationAngle = 1.5f;
    p.leftCondyleRotationAngle = 2.5f;
    p.rightCondyleRotationAngle = 3.5f;
    p.bothCondylesProtrusion = 4.5f;
    p.jawMotionFrameIndex = 6;
    p.jawMotionRecordingIndex = 2;
    p.leftCondyleEminenceAngle = 31.0f;
    p.rightCondyleEminenceAngle = 32.0f;
    p.imageGamma = 90;
    p.imageBrightness = -5;
    p.imageContrast = 110;
    p.occlusionContactOnly = true;
    p.toothEditing = true;
    EXPECT_EQ(scene.GetConeSize(), 7);
    EXPECT_EQ(scene.GetContourView(), 5);
    EXPECT_EQ(scene.GetSegmentationStage(), 4);
    EXPECT_TRUE(scene.IsTeethSegmented());
    EXPECT_EQ(scene.GetSavedSetupStep(), 42);
    EXPECT_FALSE(scene.IsSetupRecordValid());
    EXPECT_EQ(scene.GetArticulatorRotationAngle(), 1.5f);
    EXPECT_EQ(scene.GetLeftCondyleRotationAngle(), 2.5f);
    EXPECT_EQ(scene.GetRightCondyleRotationAngle(), 3.5f);
    EXPECT_EQ(scene.GetBothCondylesProtrusion(), 4.5f);
    EXPECT_EQ(scene.GetArticulatorSampleIndex(), 6);
    EXPECT_EQ(scene.GetArticulatorRecordingIndex(), 2);
    EXPECT_EQ(scene.GetLeftEminenceAngle(), 31.0f);
    EXPECT_EQ(scene.GetRightEminenceAngle(), 32.0f);
    EXPECT_EQ(scene.GetPictureGamma(), 90);
    EXPECT_EQ(scene.GetPictureBrightness(), -5);
    EXPECT_EQ(scene.GetPictureContrast(), 110);
    EXPECT_TRUE(scene.IsOcclusionOptionOn());
    EXPECT_TRUE(scene.IsSetupToolOn());
    // 34 and 36 are the direct neighbours of 35, so the test fails if the getter compares with a
    // range instead of the single mode.
    for (int mode : {0, 34, 35, 36}) {
        p.pickMode = mode;
        EXPECT_EQ(scene.IsCephalometryToolPickMode(), mode == 35) << mode;
    }
}

TEST(GeometryRegistry, SetupStepPositionCountsFromOneAndIsZeroOffTheList)
{
    Scene scene;
    scene.GetParameters().requiredSetupSteps = {10, 20, 30};
    struct Row {
        int step;
        int position;
    };
    // The step's value is looked up in the list, not ranked: 25 lies between 20 and 30 but is not
    // an entry, so its position is 0. Positions start at 1 to leave 0 free for that answer, and
    // the count stays 3 either way.
    for (const Row& row : {Row{10, 1}, Row{30, 3}, Row{25, 0}, Row{100, 0}}) {
        SCOPED_TRACE(row.step);
        scene.GetParameters().setupStep = row.step;
        int position = -1;
        int count = -1;
        scene.GetSetupStepPosition(position, count);
        EXPECT_EQ(position, row.position);
        EXPECT_EQ(count, 3);
    }
}

// ---- Pictures -------------------------------------------------------------------------------

TEST_F(GeometryCurrentItem, AddedPictureIsOneUndoStepObservedOnlyByTheScene)
{
    // A null picture is ignored: nothing is listed and no undo step is made.
    scene->AddInternalImage(nullptr, nullptr, true);
    EXPECT_TRUE(scene->GetInternalImages().empty());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    Images::InternalImage* first = new Images::InternalImage(scene.get());
    scene->AddInternalImage(first, nullptr, false);
    // Fails the test on whichever notification reaches it, which proves that the scene removes
    // earlier observers before it sends out its own notifications.
    struct Stranger : Images::InternalImageObserver {
        void UpdateDrawing() override { ADD_FAILURE(); }
        void UpdateState() override { ADD_FAILURE(); }
        void UpdateGeometry() override { ADD_FAILURE(); }
        void UpdatePictures() override { ADD_FAILURE(); }
        void StateModified() override { ADD_FAILURE(); }
    } stranger;
    Images::InternalImage* second = new Images::InternalImage(scene.get());
    second->AddObserver(&stranger); // dropped by the scene
    // Drops what the first picture reported, so the expected list holds the calls of the second
    // one alone. Their order is part of the check.
    recorder.calls.clear();
    scene->AddInternalImage(second, nullptr, true);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "UpdatePictures", "UpdateDrawing",
                                                        "StateModified"}));
    ASSERT_EQ(second->GetObservers().size(), 1u);
    EXPECT_EQ(second->GetObservers()[0], static_cast<Images::InternalImageObserver*>(scene.get()));
    EXPECT_EQ(scene->GetInternalImages(), (std::vector<Images::InternalImage*>{first, second}));

    // Undo takes out the newest picture and also detaches the scene from it, so a picture held
    // only by the history no longer reports to the scene.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetInternalImages(), (std::vector<Images::InternalImage*>{first}));
    EXPECT_TRUE(second->GetObservers().empty());
    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(scene->GetInternalImages().empty());
    // Two redos bring the same picture objects back in their old order; the pointers are compared,
    // so a copy made by the command would fail.
    HistoryManager::GetInstance()->Redo();
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetInternalImages(), (std::vector<Images::InternalImage*>{first, second}));
    // Undone again and dropped from the history: the command deletes the picture (LeakSanitizer).
    HistoryManager::GetInstance()->Undo();
    // The undone command is the one holding the second picture, so clearing the history ends that
    // picture's life and second must not be used after this. The first picture is in the scene,
    // and its command must not delete it.
    HistoryManager::GetInstance()->ClearHistory();
    EXPECT_EQ(scene->GetInternalImages(), (std::vector<Images::InternalImage*>{first}));
}

// Given a set, the scene puts the command there and not into the history, so the caller decides
// when the step is made. The picture is in the list at once all the same, and observers hear of it
// without waiting for the set.
TEST_F(GeometryCurrentItem, PictureAddedIntoACallersSetWaitsForTheSet)
{
    History::HistorySet set;
    auto* picture = new Images::InternalImage(scene.get());
    recorder.calls.clear();
    scene->AddInternalImage(picture, &set, false);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"UpdateState", "StateModified"}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(scene->GetInternalImages().size(), 1u);
}

} // namespace
} // namespace Tovo::Test
