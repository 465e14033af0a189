// The scene's model import: ids, names, placement, all-or-nothing failure, the missing-texture
// follow-up and the take-over of a temporary scene's objects.

#include "tests/geometry/importers/ImportTestSupport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/MissingTexture.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using Geometry::Importers::ImportParameters;

// Each test gets a fresh scene and folder, but the undo history is a process-wide singleton. It is
// cleared on both sides of a test so that no command from one test can be undone in the next, and
// TearDown runs while m_Scene still exists.
class SceneImport : public ::testing::Test
{
protected:
    void SetUp() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    // The file name is part of the test input: its extension is what the importer choice depends
    // on, and its base name becomes the object name when nothing else supplies one.
    std::wstring Write(const char* name, const QByteArray& content)
    {
        const QString path = m_Folder.filePath(QString::fromLatin1(name));
        WriteFile(path, content);
        return path.toStdWString();
    }

    // Declared before m_Scene, so it is destroyed after it and the files stay on disk for the
    // scene's whole lifetime.
    QTemporaryDir m_Folder;
    Geometry::Geometry m_Scene;
};

// OBJ vertex numbers run on through the whole file, so the face of b uses 4 5 6 rather than
// starting again at 1.
const char* const kTwoObjects = "o a\nv 0 0 0\nv 2 0 0\nv 0 2 0\nf 1 2 3\no b\nv 4 4 4\nv 6 4 4\nv 4 6 4\nf 4 5 6\n";

TEST_F(SceneImport, EveryMeshOfOneFileGetsItsOwnId)
{
    History::HistorySet set;
    // The id -1 leaves the choice of ids to the scene, and the empty name lets the "o" lines of
    // the file name the meshes.
    ASSERT_TRUE(m_Scene.ImportModelFile(Write("two.obj", kTwoObjects), nullptr, nullptr, -1, L"", &set));
    const auto& objects = m_Scene.GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NE(objects[0]->GetObjectId(), objects[1]->GetObjectId());
    EXPECT_GE(objects[0]->GetObjectId(), 0x20001);
    EXPECT_EQ(m_Scene.GetGeometryObject(objects[1]->GetObjectId()), objects[1]);
    EXPECT_EQ(objects[0]->GetName(), L"a");
    EXPECT_EQ(objects[1]->GetName(), L"b");
    EXPECT_NE(objects[0]->GetParameters()->color.ToRGB(), objects[1]->GetParameters()->color.ToRGB());
    // One command per mesh goes into the caller's set, so the caller can undo the whole file
    // together.
    EXPECT_EQ(set.GetCommandCount(), 2);
    // Centred by default: the box of each mesh lies around the origin.
    const Math::BoundingBox box = objects[1]->GetBoundingBox();
    // As written in the file, b spans 4 to 6 in x and lies at z = 4, with its centre at (5, 5, 4).
    // Zero can therefore only come from centring; object a would prove nothing for z, as it
    // already lies at 0.
    EXPECT_FLOAT_EQ(box.GetCenter().x, 0.0f);
    EXPECT_FLOAT_EQ(box.GetCenter().z, 0.0f);
}

TEST_F(SceneImport, FailedImportLeavesSceneAndHistoryUntouched)
{
    // The first case matters most: mesh a is valid and is read before b turns out to have no
    // faces, so a scene that added meshes as it went would end up with three objects.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"second mesh without faces.obj", "o a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no b\nv 1 1 1\n"},
        {"no importer.3ds", "anything"},
        {"broken.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n"},
    };
    // The scene starts with two objects so that the count shows both that nothing was added and
    // that nothing already there was lost.
    ASSERT_TRUE(m_Scene.ImportModelFile(Write("first.obj", kTwoObjects), nullptr, nullptr, -1, L"", nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        History::HistorySet set;
        EXPECT_FALSE(m_Scene.ImportModelFile(Write(c.name, c.content), nullptr, nullptr, -1, L"", &set));
        EXPECT_EQ(m_Scene.GetObjects().size(), 2u);
        EXPECT_EQ(set.GetCommandCount(), 0);
    }
}

TEST_F(SceneImport, NamesFollowIdNameAndFile)
{
    // A binary STL with one triangle: 80 header bytes, a little-endian count of 1, twelve floats
    // (normal, then three corners) and two attribute bytes, 134 bytes in all. The lengths passed
    // to append are needed because the zero bytes would otherwise end the string. The format has
    // no object names here, so names must come from the import arguments or the path.
    const QByteArray stl = [] {
        QByteArray bytes(80, ' ');
        bytes.append("\1\0\0\0", 4);
        const float corners[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
        bytes.append(reinterpret_cast<const char*>(corners), sizeof(corners));
        bytes.append("\0\0", 2);
        return bytes;
    }();
    const std::wstring path = Write("upper.stl", stl);
    ASSERT_TRUE(m_Scene.ImportModelFile(path, nullptr, nullptr, -1, L"", nullptr));
    ASSERT_TRUE(m_Scene.ImportModelFile(path, nullptr, nullptr, -1, L"Lower", nullptr));
    // 21 << 8 is 5376. A given id takes precedence over a given name, so the object is called
    // "Tooth: 5376" and "ignored" is not used.
    ASSERT_TRUE(m_Scene.ImportModelFile(path, nullptr, nullptr, 21 << 8, L"ignored", nullptr));
    // A second import with the same tooth id must not give two meshes one id.
    ASSERT_TRUE(m_Scene.ImportModelFile(path, nullptr, nullptr, 21 << 8, L"", nullptr));
    m_Scene.OrderObjects();
    std::vector<std::wstring> names;
    for (GeometryObject* object : m_Scene.GetObjects())
        names.push_back(object->GetName());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(m_Scene.GetGeometryObject(5376)->GetName(), L"Tooth: 5376");
    // Searched by value because OrderObjects may have changed the positions.
    EXPECT_NE(std::find(names.begin(), names.end(), L"upper"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), L"Lower"), names.end());
    std::set<int> ids;
    for (GeometryObject* object : m_Scene.GetObjects())
        ids.insert(object->GetObjectId());
    // The set drops duplicates, so four entries for four objects mean that no id is shared.
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(SceneImport, MissingTextureAnsweredNoDropsCoordinates)
{
    ASSERT_TRUE(m_Scene.ImportModelFile(
        Write("textured.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n"), nullptr, nullptr, -1, L"", nullptr));
    // An object without texture coordinates, which must not show up in the list of missing
    // textures.
    ASSERT_TRUE(m_Scene.ImportModelFile(Write("plain.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), nullptr, nullptr, -1,
                                        L"", nullptr));
    const std::vector<Geometry::MissingTexture> missing = m_Scene.CheckTextureFiles();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].object->GetName(), L"textured");
    EXPECT_EQ(missing[0].filter, QStringLiteral("Image files (*.png *.jpg)"));
    EXPECT_TRUE(missing[0].question.startsWith(QStringLiteral("Object textured has texture coordinates")));
    // An empty path stands for the answer "no". The coordinates are removed, which is why the next
    // check has nothing left to ask about.
    EXPECT_FALSE(m_Scene.ResolveMissingTexture(missing[0].object, L""));
    EXPECT_EQ(missing[0].object->GetTextureCoordinateCount(), 0);
    EXPECT_TRUE(m_Scene.CheckTextureFiles().empty());
}

TEST_F(SceneImport, AnUnreadableTexturePictureKeepsTheCoordinatesAndIsAskedForOnce)
{
    ASSERT_TRUE(m_Scene.ImportModelFile(
        Write("textured.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n"), nullptr, nullptr, -1, L"", nullptr));
    const std::vector<Geometry::MissingTexture> missing = m_Scene.CheckTextureFiles();
    ASSERT_EQ(missing.size(), 1u);
    // The result is false here as well, so it doesn't tell a refusal from a failed load; the
    // coordinate count does: 0 after a refusal, still 1 here.
    EXPECT_FALSE(m_Scene.ResolveMissingTexture(missing[0].object, Write("broken.png", "not a picture")));
    EXPECT_TRUE(missing[0].object->GetTextureImage().isNull()) << "shown untextured";
    EXPECT_EQ(missing[0].object->GetTextureCoordinateCount(), 1) << "one face keeps its coordinates";
    EXPECT_TRUE(m_Scene.CheckTextureFiles().empty()) << "asked about again";
    // A later import asks about its own object only.
    ASSERT_TRUE(m_Scene.ImportModelFile(
        Write("second.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n"), nullptr, nullptr, -1, L"", nullptr));
    // The first object still has coordinates and no picture, yet it is not listed again, so having
    // been asked about must be remembered separately from the coordinates.
    const std::vector<Geometry::MissingTexture> next = m_Scene.CheckTextureFiles();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].object->GetName(), L"second");
}

TEST_F(SceneImport, AppendTakesOverObjectsAsOneUndoStep)
{
    Geometry::Geometry temporary;
    ASSERT_TRUE(temporary.ImportModelFile(Write("two.obj", kTwoObjects), nullptr, nullptr, -1, L"", nullptr));
    // The scene's own object must survive the undo: the count goes from 1 to 3 with the append and
    // back to 1 after a single Undo, not to 2.
    ASSERT_TRUE(m_Scene.ImportModelFile(Write("one.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), nullptr, nullptr,
                                        -1, L"", nullptr));
    m_Scene.AppendGeometryObjects(&temporary);
    EXPECT_TRUE(temporary.GetObjects().empty());
    ASSERT_EQ(m_Scene.GetObjects().size(), 3u);
    for (GeometryObject* object : m_Scene.GetObjects()) {
        EXPECT_EQ(object->GetOwner(), &m_Scene);
        // Exactly one observer: a count of 2 would mean that the take-over added a registration
        // without removing the earlier one, and temporary is destroyed at the end of this test.
        ASSERT_EQ(object->GetObservers().size(), 1u);
    }
    EXPECT_TRUE(History::HistoryManager::GetInstance()->CanUndo());
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(m_Scene.GetObjects().size(), 1u);
}

} // namespace
} // namespace Tovo::Test
