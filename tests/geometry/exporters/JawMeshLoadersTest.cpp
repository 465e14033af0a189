// The maxilla and mandible mesh loaders on a scene with both jaws and an extra mesh.
#include "tests/geometry/SceneFixture.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/geometry/importers/ImportParameters.h"

#include <QTextStream>

#include <algorithm>

namespace Tovo::Test {
namespace {

// Small mesh files are written to a temporary folder, handed to the scene's jaw loaders, and
// judged by the ids of the scene's objects, in order. The path of a test runs from WriteFile
// through LoadMaxillaFile or LoadMandibleFile to Ids and Mesh. Undo and redo go through the shared
// HistoryManager. The folder is checked before the base SetUp, because a failed assertion there
// ends SetUp and keeps the test body from running.
class JawMeshLoadersTest : public SceneFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        SceneFixture::SetUp();
    }

    // The QFile is local, so its destructor flushes and closes the file before a loader opens the
    // returned path. A failed open is reported with EXPECT, since ASSERT cannot be used in a
    // function that returns a value.
    QString WriteFile(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    // Two named objects and one triangle each.
    QString TwoObjectObj()
    {
        // OBJ indices count from 1 through the whole file, so the second face names vertices 4 to
        // 6.
        return WriteFile("jaw.obj", "o upper\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"
                                    "o lower\nv 0 0 1\nv 1 0 1\nv 0 1 1\nf 4 5 6\n");
    }

    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const Geometry::GeometryObject* object : scene->GetObjects())
            ids.push_back(object->GetObjectId());
        return ids;
    }

    QTemporaryDir folder;
};

TEST_F(JawMeshLoadersTest, MandibleFileReplacesTheMandibleAsOneUndoStep)
{
    Geometry::GeometryObject* oldMandible = Mesh(MandibleModelId);
    Geometry::Importers::ImportParameters options;
    options.centre = false;
    options.rotation[0] = 90.0;
    ASSERT_TRUE(scene->LoadMandibleFile(TwoObjectObj().toStdWString(), options, nullptr));

    // The two new objects take the slot of the old mandible, between the tooth and the extra mesh.
    // Their ids count up from 0x10000, which is 256 << 8.
    EXPECT_EQ(Ids(), (std::vector<int>{MaxillaModelId, ToothElevenId, 0x10000, 0x10001, ExtraObjectId}));
    const Geometry::GeometryObject* upper = Mesh(0x10000);
    const Geometry::GeometryObject* lower = Mesh(0x10001);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->GetName(), L"upper");
    EXPECT_EQ(lower->GetName(), L"lower");
    // Consecutive colours of the named-colour cycle.
    const Math::Color& a = upper->GetParameters()->color;
    const Math::Color& b = lower->GetParameters()->color;
    EXPECT_TRUE(a.r != b.r || a.g != b.g || a.b != b.b);
    EXPECT_EQ(upper->GetParameters()->groupId, -1);
    // The rotation option turns the object a quarter turn about x in the scene: y goes to z.
    const Math::Point turned = Math::Point(0, 1, 0).Transform(scene->GetItemMatrix(upper));
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 1.0f, 1e-5f);
    // Imported points are mirrored in x and kept in place without the centre option.
    EXPECT_FLOAT_EQ(upper->GetVertices()[1].position.x, -1.0f);
    // The file holds no normals, so a normal other than the default point must come from the load.
    EXPECT_NE(upper->GetFaces()[0].normal, Math::Point());

    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Ids(), (std::vector<int>{MaxillaModelId, ToothElevenId, MandibleModelId, ExtraObjectId}));
    EXPECT_EQ(Mesh(MandibleModelId), oldMandible);
    History::HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Ids(), (std::vector<int>{MaxillaModelId, ToothElevenId, 0x10000, 0x10001, ExtraObjectId}));
}

TEST_F(JawMeshLoadersTest, MaxillaFileReplacesEveryMaxillaObjectAndNamesByFile)
{
    const QString path = WriteFile("scan.v2.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(scene->LoadMaxillaFile(path.toStdWString(), Geometry::Importers::ImportParameters(), nullptr));
    // Tooth eleven goes together with the maxilla, and the new mesh gets id 0 in front.
    EXPECT_EQ(Ids(), (std::vector<int>{0, MandibleModelId, ExtraObjectId}));
    // Without an "o" line the file name serves, less its last extension alone.
    EXPECT_EQ(Mesh(0)->GetName(), L"scan.v2");
}

TEST_F(JawMeshLoadersTest, FailedImportLeavesTheOldJawInPlace)
{
    const std::vector<Geometry::GeometryObject*> before = scene->GetObjects();
    // Read as binary STL, the 90 bytes would announce 0x01010101 = 16843009 triangles with 6 bytes
    // left after the 84-byte head.
    const QString cases[] = {
        WriteFile("notes.txt", "v 0 0 0\n"),
        WriteFile("broken.stl", QByteArray(90, '\x01')),
        folder.filePath("missing.obj"),
        WriteFile("empty.obj", "# nothing\n"),
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(scene->LoadMaxillaFile(path.toStdWString(), Geometry::Importers::ImportParameters(), nullptr));
        EXPECT_FALSE(scene->LoadMandibleFile(path.toStdWString(), Geometry::Importers::ImportParameters(), nullptr));
        EXPECT_EQ(scene->GetObjects(), before);
        // A failed load must not leave an undo step either.
        EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
    }
}

} // namespace
} // namespace Tovo::Test
