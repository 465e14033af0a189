// Splitting a picked mesh: two separate tetrahedra in one mesh become two meshes, the picked
// part shown alone and the rest set aside hidden, in a colour and under a name of its own (in a
// copy of the group chain when the mesh was grouped); one undo step brings the scene back.

#include "tests/geometry/SceneFixture.h"
#include "tovo/utils/NamedColors.h"

#include <gtest/gtest.h>

#include <map>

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

    // The palette's names and packed colours, read by going once round it (which leaves it
    // where it was).
    static std::map<std::wstring, uint32_t> Palette()
    {
        std::map<std::wstring, uint32_t> palette;
        std::wstring name;
        for (;;) {
            const auto rgb = static_cast<uint32_t>(Tovo::Utils::NextNamedColor(name));
            if (!palette.emplace(name, rgb).second)
                break;
        }
        // The first name came round again: step on to where the palette stood.
        for (size_t i = 1; i < palette.size(); ++i)
            Tovo::Utils::NextNamedColor(name);
        return palette;
    }

    // The part set aside: the hidden mesh split from the picked one (null when none).
    GeometryObject* HiddenPart(const GeometryObject* original) const
    {
        for (GeometryObject* object : scene->GetObjects()) {
            if (!object->IsVisible() && object != original && object->GetSourceId() == Tovo::Test::ExtraObjectId)
                return object;
        }
        return nullptr;
    }

    // The rest carries a palette colour under that colour's name.
    static void ExpectNamedByItsColour(const GeometryObject& rest)
    {
        const std::map<std::wstring, uint32_t> palette = Palette();
        const auto entry = palette.find(rest.GetName());
        ASSERT_NE(entry, palette.end()) << QString::fromStdWString(rest.GetName()).toStdString();
        EXPECT_EQ(rest.GetParameters()->color.ToRGB() & 0xFFFFFFu, entry->second);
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
            // The picked face 5 lies on the second tetrahedron, at x 10 and beyond.
            EXPECT_GE(object->GetVertices()[0].position.x, 10.0f);
            EXPECT_EQ(object->GetName(), L"Object");
        }
    }
    EXPECT_EQ(parts, 1);
    GeometryObject* rest = HiddenPart(original);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetFaceCount(), 4);
    EXPECT_LT(rest->GetVertices()[0].position.x, 10.0f);
    EXPECT_EQ(rest->GetGroupId(), -1);
    ExpectNamedByItsColour(*rest);
    EXPECT_GE(recorder.Count("UpdateGeometry"), 1);

    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetObjects().size(), before);
    EXPECT_EQ(VisibleCount(), static_cast<int>(before));
    EXPECT_NE(scene->GetGeometryObject(Tovo::Test::ExtraObjectId), nullptr);
    EXPECT_EQ(scene->GetGeometryObject(Tovo::Test::ExtraObjectId)->GetFaceCount(), 8);
    EXPECT_EQ(scene->GetParameters().pickMode, 6);
}

TEST_F(ObjectSplit, TheRestOfAGroupedMeshGoesIntoAHiddenCopyOfItsGroup)
{
    MakeTwoBodies();
    Tovo::Geometry::GeometryGroup* group = GroupAll();
    ASSERT_NE(group, nullptr);
    GeometryObject* original = Mesh(Tovo::Test::ExtraObjectId);
    ASSERT_EQ(original->GetGroupId(), group->GetId());
    const size_t groupsBefore = scene->GetGroups().size();
    const size_t objectsBefore = scene->GetObjects().size();

    scene->SplitObject(Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(), Tovo::Test::ExtraObjectId, 5));

    ASSERT_EQ(scene->GetGroups().size(), groupsBefore + 1);
    Tovo::Geometry::GeometryGroup* copy = scene->GetGroups().back();
    EXPECT_NE(copy->GetId(), group->GetId());
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_TRUE(group->IsVisible());
    GeometryObject* rest = HiddenPart(original);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->GetGroupId(), copy->GetId());
    EXPECT_EQ(rest->GetFaceCount(), 4);
    ExpectNamedByItsColour(*rest);
    // The picked part stays in the object's own group, shown.
    int picked = 0;
    for (GeometryObject* object : scene->GetObjects()) {
        if (object->GetSourceId() == Tovo::Test::ExtraObjectId && object->IsVisible()) {
            ++picked;
            EXPECT_EQ(object->GetGroupId(), group->GetId());
            EXPECT_GE(object->GetVertices()[0].position.x, 10.0f);
        }
    }
    EXPECT_EQ(picked, 1);

    Tovo::History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetGroups().size(), groupsBefore);
    EXPECT_EQ(scene->GetObjects().size(), objectsBefore);
    EXPECT_EQ(scene->GetGeometryObject(Tovo::Test::ExtraObjectId)->GetFaceCount(), 8);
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
