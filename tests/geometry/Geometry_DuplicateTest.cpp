// The scene's copies of objects and groups, group chains and objects made from mesh records.
#include "tests/geometry/SceneFixture.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"

#include <gtest/gtest.h>

namespace {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryGroup;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Point;
using Tovo::Test::ExtraObjectId;
using Tovo::Test::ToothElevenId;

// These tests copy the current mesh or group, copy a chain of nested groups and build a mesh from
// plain arrays. The copying calls take their source from the current item in the scene parameters,
// so each test sets that first, by direct writes that record no step and notify nobody. The
// results are then read from the scene's lists, the parameters and the shared history, where one
// undo must take back a whole copy. CopyGroupChain and CreateObjectFromMesh instead return objects
// that the caller has to delete.
class SceneDuplicate : public Tovo::Test::SceneFixture {
protected:
    void MakeCurrentObject(int id)
    {
        scene->GetParameters().currentItemIsObject = true;
        scene->GetParameters().currentObjectId = id;
    }
};

TEST_F(SceneDuplicate, CopyTakesTheNextFreeIdOfItsKindAndTheDuplicateName)
{
    const int source = 0x1005;
    Tovo::Test::MakeTetrahedron(scene->AddGeometryObject(source, L"Tooth"), Point(0, 0, 0));
    // These two meshes only occupy the ids after the source: 0x1006 and 0x1007 are taken, so the
    // copy must get 0x1008.
    scene->AddGeometryObject(0x1006, L"Other");
    scene->AddGeometryObject(0x1007, L"Other");
    scene->OrderObjects();
    MakeCurrentObject(source);
    const size_t before = scene->GetObjects().size();
    scene->DuplicateCurrentObject(false);
    ASSERT_EQ(scene->GetObjects().size(), before + 1);
    GeometryObject* copy = scene->GetGeometryObject(0x1008);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), L"Tooth Duplicate");
    EXPECT_EQ(copy->GetSourceId(), source);
    EXPECT_EQ(scene->GetParameters().currentObjectId, 0x1008);
    EXPECT_EQ(recorder.Count("UpdateGeometry"), 1);
    // The copy must land at its place in the id order, not at the end. Compared as unsigned, an id
    // of -1 would count as the largest.
    for (size_t i = 1; i < scene->GetObjects().size(); ++i)
        EXPECT_LT(static_cast<unsigned>(scene->GetObjects()[i - 1]->GetObjectId()),
                  static_cast<unsigned>(scene->GetObjects()[i]->GetObjectId()));
}

TEST_F(SceneDuplicate, KindWithoutFreeIdGivesTheNextFreeIdOfTheScene)
{
    // Fills all 251 ids from 0x1005 to 0x10FF, so the search for a free id of this kind finds
    // nothing above the source.
    for (int id = 0x1005; id <= 0x10FF; ++id)
        Tovo::Test::MakeTetrahedron(scene->AddGeometryObject(id, L"Tooth"), Point(0, 0, 0));
    scene->OrderObjects();
    MakeCurrentObject(0x1005);
    // Read before the copy is made, because the copy takes this id and the next call would give
    // another.
    const int expected = scene->GetNextFreeObjectId();
    scene->DuplicateCurrentObject(false);
    EXPECT_NE(scene->GetGeometryObject(expected), nullptr);
    EXPECT_GE(expected, 0x20000);
}

TEST_F(SceneDuplicate, MirroredCopyHasTheSourceVolumeMirroredBoxAndUndoesInOneStep)
{
    GeometryObject* source = Mesh(ToothElevenId);
    MakeCurrentObject(ToothElevenId);
    const size_t before = scene->GetObjects().size();
    scene->DuplicateCurrentObject(true);
    ASSERT_EQ(scene->GetObjects().size(), before + 1);
    GeometryObject* copy = scene->GetCurrentGeometryObject();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    // Negating x alone turns the faces inside out and makes the signed volume negative. Equal,
    // positive volumes therefore show that the copy's winding was reversed as well.
    EXPECT_NEAR(copy->GetVolume(), source->GetVolume(), 1e-6f);
    EXPECT_GT(copy->GetVolume(), 0.0f);
    // Faces still face outwards: the signed volume keeps its sign.
    for (int v = 0; v < source->GetVertexCount(); ++v)
        EXPECT_EQ(copy->GetVertices()[v].position.x, -source->GetVertices()[v].position.x);
    // Mirroring in x leaves the z part of a normal alone; a face whose winding was not reversed
    // would have it with the opposite sign.
    EXPECT_EQ(copy->GetFaces()[0].normal.z, source->GetFaces()[0].normal.z);
    // The ends of the box change places: an x range from 2 to 5 becomes -5 to -2.
    EXPECT_NEAR(copy->GetBoundingBox().min.x, -source->GetBoundingBox().max.x, 1e-6f);
    EXPECT_NEAR(copy->GetBoundingBox().max.x, -source->GetBoundingBox().min.x, 1e-6f);

    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects().size(), before);
    EXPECT_EQ(scene->GetParameters().currentObjectId, ToothElevenId);
}

TEST_F(SceneDuplicate, NothingHappensWithoutACurrentObjectOrGroup)
{
    const size_t objects = scene->GetObjects().size();
    // No mesh has this id, so there is a current kind but nothing to copy.
    MakeCurrentObject(0x7777);
    scene->DuplicateCurrentObject(false);
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentGroupId = 42;
    scene->DuplicateCurrentGroup(false);
    // The current kind is still group here, so the call for meshes must do nothing either.
    scene->DuplicateCurrentObject(false);
    EXPECT_EQ(scene->GetObjects().size(), objects);
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneDuplicate, GroupCopyAppendsMembersAndMakesTheTopCopyCurrent)
{
    GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    // Drops what grouping recorded, so that the undo below can only take back the copy.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    const size_t objects = scene->GetObjects().size();
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentGroupId = group->GetId();
    scene->DuplicateCurrentGroup(true);
    ASSERT_EQ(scene->GetGroups().size(), 2u);
    EXPECT_EQ(scene->GetObjects().size(), 2 * objects);
    GeometryGroup* copy = scene->GetGroups().back();
    EXPECT_EQ(scene->GetParameters().currentGroupId, copy->GetId());
    // The copy must be observed exactly once: with no observer its changes would go unnoticed,
    // with two they would be reported twice.
    EXPECT_EQ(copy->GetObserverCount(), 1);
    float sourceVolume = 0.0f;
    float copyVolume = 0.0f;
    for (GeometryObject* object : scene->GetObjects()) {
        // The conditional picks the sum to add to: members of the copied group go to copyVolume,
        // all others to sourceVolume.
        EXPECT_NE(object->GetObjectId(), -1);
        (object->GetGroupId() == copy->GetId() ? copyVolume : sourceVolume) += object->GetVolume();
    }
    // The copy is mirrored, so a member whose faces were left inside out would count negative and
    // the sums would differ.
    EXPECT_NEAR(copyVolume, sourceVolume, 1e-5f);
    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGroups().size(), 1u);
    EXPECT_EQ(scene->GetObjects().size(), objects);
}

// A mesh whose copy fails, as when memory runs out while its arrays are copied.
class UncopyableObject : public GeometryObject {
public:
    using GeometryObject::GeometryObject;
    Tovo::Geometry::Item3D* Duplicate(Tovo::Geometry::DuplicationContext*) override { return nullptr; }
};

// The copy of a group whose last member cannot be copied changes nothing and records nothing;
// the group copy made before its members goes with the member copies (LeakSanitizer checks).
TEST_F(SceneDuplicate, GroupCopyWithAMemberThatFailsLeavesTheSceneAsItWas)
{
    GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    auto* uncopyable = new UncopyableObject(scene.get(), false);
    uncopyable->SetObjectId(ExtraObjectId + 1);
    uncopyable->GetParameters()->groupId = group->GetId();
    // The mesh is put into the scene by hand, so its id, group and observer are set here one by
    // one.
    uncopyable->AddObserver(scene.get());
    // At the end of the list it is reached last, when the group and its other members have already
    // been copied and must be discarded again.
    scene->GetObjectList().push_back(uncopyable);
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    const size_t objects = scene->GetObjects().size();
    scene->GetParameters().currentItemIsObject = false;
    scene->GetParameters().currentGroupId = group->GetId();
    scene->DuplicateCurrentGroup(false);
    EXPECT_EQ(scene->GetGroups().size(), 1u);
    EXPECT_EQ(scene->GetObjects().size(), objects);
    EXPECT_FALSE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(SceneDuplicate, GroupChainCopiesAncestorsWithParentsAlongTheChain)
{
    GeometryGroup* outer = GroupAll();
    ASSERT_NE(outer, nullptr);
    auto* middle = new GeometryGroup(scene.get());
    middle->SetId(scene->GetNextFreeGroupId());
    middle->GetParameters()->groupId = outer->GetId();
    // Has to be in the list before the next id is asked for, or inner could be given the same id
    // as middle.
    scene->GetGroupList().push_back(middle);
    auto* inner = new GeometryGroup(scene.get());
    inner->SetId(scene->GetNextFreeGroupId());
    inner->GetParameters()->groupId = middle->GetId();
    scene->GetGroupList().push_back(inner);

    const int next = scene->GetNextFreeGroupId();
    std::vector<GeometryGroup*> chain = scene->CopyGroupChain(inner->GetId());
    ASSERT_EQ(chain.size(), 3u);
    for (size_t i = 0; i < chain.size(); ++i) {
        // The chain runs from the innermost group outwards, and the ids count up along it from the
        // first free one: next for inner's copy, next + 1 for middle's, next + 2 for outer's.
        EXPECT_EQ(chain[i]->GetId(), next + static_cast<int>(i));
        EXPECT_FALSE(chain[i]->GetParameters()->visible);
    }
    // Each copy points to the copy of its parent, not to the original parent, and the outermost
    // one has none.
    EXPECT_EQ(chain[0]->GetParameters()->groupId, chain[1]->GetId());
    EXPECT_EQ(chain[1]->GetParameters()->groupId, chain[2]->GetId());
    EXPECT_EQ(chain[2]->GetParameters()->groupId, -1);
    // The copies were not added to the scene, so the test owns them and deletes them.
    for (GeometryGroup* g : chain)
        delete g;

    std::vector<GeometryGroup*> top = scene->CopyGroupChain(outer->GetId());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]->GetParameters()->groupId, -1);
    EXPECT_EQ(top[0]->GetName(), outer->GetName());
    delete top[0];
    EXPECT_TRUE(scene->CopyGroupChain(12345).empty());
}

TEST(SceneCreateObjectFromMesh, TransformsPositionsCopiesFacesAndRejectsBadCorners)
{
    const Point vertices[] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(0, 0, 1)};
    Face faces[] = {Face(0, 2, 1), Face(0, 1, 3), Face(0, 3, 2), Face(1, 2, 3)};
    // Only the last face carries the flag, which shows that flags are copied along with the
    // corners.
    faces[3].flags = Face::SmoothFlag;
    Tovo::Math::Matrix matrix;
    matrix.Translate(5.0f, 0.0f, 0.0f);
    std::unique_ptr<GeometryObject> object(
        Tovo::Geometry::Geometry::CreateObjectFromMesh(4, 4, vertices, faces, matrix));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetOwner(), nullptr);
    EXPECT_EQ(object->GetObjectId(), -1);
    // The matrix is applied to the positions themselves: x = 1 moved by 5 gives 6.
    EXPECT_EQ(object->GetVertices()[1].position.x, 6.0f);
    EXPECT_EQ(object->GetFaces()[3].flags, Face::SmoothFlag);
    // A corner tetrahedron with unit edges has volume 1/6. Moving it changes nothing, and the
    // positive sign depends on the winding given above.
    EXPECT_NEAR(object->GetVolume(), 1.0f / 6.0f, 1e-6f);

    // With four vertices the valid corners are 0 to 3, so 4 is the first bad index, and one bad
    // corner rejects the whole mesh.
    faces[2].corners[1] = 4;
    EXPECT_EQ(Tovo::Geometry::Geometry::CreateObjectFromMesh(4, 4, vertices, faces, matrix), nullptr);
}

} // namespace
