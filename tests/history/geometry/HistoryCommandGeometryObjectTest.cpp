// Mesh object and selection commands: removal toggling, baked transforms, face flags.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace HistoryCommandGeometryObjectTestCases {

using namespace Tovo;

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::History::Geometry::HistoryCommandGeometryObject;
using Tovo::Math::Point;


// Clears the history around each test. TearDown runs before the scene member is destroyed, so the
// steps that point at the scene are dropped while it still exists.
class MeshCommands : public testing::Test {
protected:
    void SetUp() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    bool InScene(GeometryObject* object) const
    {
        const auto& list = scene.GetObjects();
        return std::find(list.begin(), list.end(), object) != list.end();
    }
    Tovo::Geometry::Geometry scene;
};


TEST_F(MeshCommands, RemovalUndoPutsBackInIdOrderAndRedoTakesOut)
{
    auto* manager = History::HistoryManager::GetInstance();
    GeometryObject* low = scene.AddGeometryObject(0x20001, L"low");
    GeometryObject* middle = scene.AddGeometryObject(0x20002, L"middle");
    GeometryObject* high = scene.AddGeometryObject(0x20003, L"high");
    ASSERT_TRUE(low && middle && high);
    auto& list = scene.GetObjectList();
    // Taken straight out of the list, so the removal is already in effect when the command that
    // records it is built and takes over the mesh.
    list.erase(std::find(list.begin(), list.end(), middle));
    manager->AddCommand(new HistoryCommandGeometryObject(nullptr, HistoryCommandGeometryObject::Removed, &scene,
                                                         middle, nullptr));
    // A removed mesh has no observer left; Undo has to attach one again, which the count of 1
    // below checks.
    EXPECT_TRUE(middle->GetObservers().empty());
    manager->Undo();
    ASSERT_EQ(scene.GetObjects().size(), 3u);
    // Id 0x20002 belongs between 0x20001 and 0x20003, so the mesh returns to index 1; appending it
    // would give index 2.
    EXPECT_EQ(scene.GetObjects()[1], middle);
    EXPECT_EQ(middle->GetObservers().size(), 1u);
    manager->Redo();
    EXPECT_FALSE(InScene(middle));
    // Dropping the undo step destroys the removed object (ASan reports a leak otherwise).
    manager->ClearHistory();
}

TEST_F(MeshCommands, UndoneRemovalDestroysNothingWhenDropped)
{
    auto* manager = History::HistoryManager::GetInstance();
    GeometryObject* object = scene.AddGeometryObject(0x20001, L"object");
    auto& list = scene.GetObjectList();
    list.erase(std::find(list.begin(), list.end(), object));
    manager->AddCommand(new HistoryCommandGeometryObject(nullptr, HistoryCommandGeometryObject::Removed, &scene,
                                                         object, nullptr));
    manager->Undo();
    // After the undo the scene owns the mesh again, so dropping the step must leave it alone.
    // Reading the name below would touch freed memory if the command had deleted it.
    manager->ClearHistory();
    ASSERT_TRUE(InScene(object));
    EXPECT_EQ(object->GetName(), L"object");
}

TEST_F(MeshCommands, BakedTransformUndoRedoRestoresVertices)
{
    auto* manager = History::HistoryManager::GetInstance();
    GeometryObject* object = scene.AddGeometryObject(0x20001, L"object");
    ASSERT_TRUE(object->CreateBox(Point(0, 0, 0), Math::Vector(1, 0, 0), Math::Vector(0, 1, 0), Math::Vector(0, 0, 1)));
    Math::Matrix m;
    m.Translate(5, 0, 0);
    m.RotateZ(90);
    // The command gets the matrix before the vertices are moved: the loop below carries out the
    // edit by hand, and the command has to know how to reverse it.
    manager->AddCommand(
        new HistoryCommandGeometryObject(nullptr, &scene, object, object->GetParameters(), m));
    for (int v = 0; v < object->GetVertexCount(); ++v)
        object->GetVertices()[v].position = object->GetVertices()[v].position.Transform(m);
    const Point baked = object->GetVertices()[6].position;
    manager->Undo();
    EXPECT_NEAR(object->GetVertices()[6].position.x, 1.0f, 1e-5);
    EXPECT_NEAR(object->GetVertices()[6].position.y, 1.0f, 1e-5);
    manager->Redo();
    EXPECT_NEAR(object->GetVertices()[6].position.x, baked.x, 1e-5);
    EXPECT_NEAR(object->GetVertices()[6].position.y, baked.y, 1e-5);
    // The right edge of 5 fits a quarter turn from (x, y) to (-y, x) followed by the shift by 5: x
    // then runs from 4 to 5, and corner (1, 1) lands on (4, 1). The box is read after Redo, so it
    // has to follow the vertices.
    EXPECT_NEAR(object->GetBoundingBox().max.x, 5.0f, 1e-5);
}

TEST_F(MeshCommands, FaceFlagUndoRestoresWholeFlagWords)
{
    auto* manager = History::HistoryManager::GetInstance();
    GeometryObject* object = scene.AddGeometryObject(0x20001, L"object");
    ASSERT_TRUE(object->CreateBox(Point(0, 0, 0), Math::Vector(1, 0, 0), Math::Vector(0, 1, 0), Math::Vector(0, 0, 1)));
    object->GetFaces()[3].flags = 0x0302;
    auto* command = new HistoryCommandGeometryObject(nullptr, HistoryCommandGeometryObject::FaceFlags, &scene,
                                                     object, nullptr);
    // Recorded while face 3 still has its old flags. Index 99 is beyond the faces of a box and has
    // to be ignored rather than read.
    command->RecordFaceFlags(3);
    command->RecordFaceFlags(99);
    object->GetFaces()[3].flags = Face::SelectedFlag | 0x0500;
    manager->AddCommand(command);
    // Cleared so that the check after Undo proves that the undo itself marks the mesh as changed.
    object->SetMeshChanged(false);
    manager->Undo();
    EXPECT_EQ(object->GetFaces()[3].flags, 0x0302);
    EXPECT_TRUE(object->IsMeshChanged());
    manager->Redo();
    EXPECT_EQ(object->GetFaces()[3].flags, Face::SelectedFlag | 0x0500);
}

TEST_F(MeshCommands, NullTargetDoesNothing)
{
    auto* manager = History::HistoryManager::GetInstance();
    // Each kind from 0 to 11 is undone and redone with neither scene nor object, so none of them
    // may reach through the null pointers.
    for (int kind = 0; kind <= 11; ++kind) {
        SCOPED_TRACE(kind);
        manager->AddCommand(new HistoryCommandGeometryObject(nullptr, kind, nullptr, nullptr, nullptr));
        manager->Undo();
        manager->Redo();
    }
    manager->ClearHistory();
}

// A step that refers to a mesh keeps the mesh alive after the scene let go of it (a cleared
// scene): undoing and dropping the step touch no freed memory (ASan checks it).
TEST_F(MeshCommands, StepsRecordedBeforeClearStayUsable)
{
    auto* manager = History::HistoryManager::GetInstance();
    GeometryObject* object = scene.AddGeometryObject(0x20001, L"object");
    ASSERT_TRUE(object->CreateBox(Point(0, 0, 0), Math::Vector(1, 0, 0), Math::Vector(0, 1, 0), Math::Vector(0, 0, 1)));
    Math::Matrix m;
    m.Translate(5, 0, 0);
    manager->AddCommand(new HistoryCommandGeometryObject(nullptr, &scene, object, object->GetParameters(), m));
    for (int v = 0; v < object->GetVertexCount(); ++v)
        object->GetVertices()[v].position = object->GetVertices()[v].position.Transform(m);
    scene.Clear();
    ASSERT_TRUE(scene.GetObjects().empty());
    // The scene gave up its reference in Clear, so the one left belongs to the recorded command.
    // Undo can therefore still move the vertices back. The ClearHistory at the end drops that last
    // reference, and object must not be used after it.
    EXPECT_EQ(object->GetReferenceCount(), 1);
    manager->Undo();
    EXPECT_NEAR(object->GetVertices()[6].position.x, 1.0f, 1e-5);
    manager->ClearHistory();
}

}  // namespace HistoryCommandGeometryObjectTestCases
