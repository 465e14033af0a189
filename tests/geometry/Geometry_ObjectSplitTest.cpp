// Splitting a picked mesh: two separate tetrahedra in one mesh become two meshes shown alone,
// and one undo step brings the scene back.

#include "tests/geometry/SceneFixture.h"

#include <gtest/gtest.h>

using Tovo::Geometry::GeometryObject;

namespace {

class ObjectSplit : public Tovo::Test::SceneFixture {
protected:
    // The extra mesh as two tetrahedra 10 apart (faces 0-3 the first, 4-7 the second).
    void MakeTwoBodies()
    {
        GeometryObject* object = Mesh(Tovo::Test::ExtraObjectId);
        GeometryObject second(nullptr, false);
        Tovo::Test::MakeTetrahedron(object, Tovo::Math::Point(0, 0, 0));
        Tovo::Test::MakeTetrahedron(&second, Tovo::Math::Point(10, 0, 0));
        std::vector<Tovo::Geometry::Vertex> vertices(object->GetVertices(), object->GetVertices() + 4);
        vertices.insert(vertices.end(), second.GetVertices(), second.GetVertices() + 4);
        std::vector<Tovo::Geometry::Face> faces(object->GetFaces(), object->GetFaces() + 4);
        for (int f = 0; f < 4; ++f) {
            Tovo::Geometry::Face face = second.GetFaces()[f];
            for (int32_t& corner : face.corners)
                corner += 4;
            faces.push_back(face);
        }
        ASSERT_TRUE(object->CreateVertices(8));
        ASSERT_TRUE(object->CreateFaces(8));
        std::copy(vertices.begin(), vertices.end(), object->GetVertices());
        std::copy(faces.begin(), faces.end(), object->GetFaces());
        object->RecalculateGeometry();
    }

    int VisibleCount() const
    {
        int count = 0;
        for (GeometryObject* object : scene->GetObjects())
            count += object->IsVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(ObjectSplit, PickedMeshBecomesItsPartsShownAloneAndUndoRestores)
{
    MakeTwoBodies();
    GeometryObject* original = Mesh(Tovo::Test::ExtraObjectId);
    scene->GetParameters().pickMode = 6;
    const size_t before = scene->GetObjects().size();

    scene->SplitObject(Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(), Tovo::Test::ExtraObjectId, 5));

    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    ASSERT_EQ(scene->GetObjects().size(), before + 1);
    int parts = 0;
    for (GeometryObject* object : scene->GetObjects()) {
        EXPECT_NE(object, original);
        EXPECT_NE(object->GetObjectId(), -1);
        if (object->IsVisible()) {
            ++parts;
            EXPECT_EQ(object->GetFaceCount(), 4);
            EXPECT_EQ(object->GetVertexCount(), 4);
        }
    }
    EXPECT_EQ(parts, 2);
    EXPECT_GE(recorder.Count("UpdateGeometry"), 1);

    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects().size(), before);
    EXPECT_EQ(VisibleCount(), static_cast<int>(before));
    EXPECT_NE(scene->GetGeometryObject(Tovo::Test::ExtraObjectId), nullptr);
    EXPECT_EQ(scene->GetGeometryObject(Tovo::Test::ExtraObjectId)->GetFaceCount(), 8);
    EXPECT_EQ(scene->GetParameters().pickMode, 6);
}

TEST_F(ObjectSplit, OneConnectedMeshOrAMissingIdOnlyEndsThePickMode)
{
    for (const int id : {Tovo::Test::ExtraObjectId, 0x7777}) {
        SCOPED_TRACE(id);
        scene->GetParameters().pickMode = 6;
        const size_t before = scene->GetObjects().size();
        scene->SplitObject(Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(), id, 0));
        EXPECT_EQ(scene->GetParameters().pickMode, 0);
        EXPECT_EQ(scene->GetObjects().size(), before);
        EXPECT_EQ(VisibleCount(), static_cast<int>(before));
    }
}

} // namespace
