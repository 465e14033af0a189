// Reading mesh files when memory runs out: the OBJ importer and the model file's mesh chunk,
// with chosen allocations failed. A failure ends the read with a log line and no result, never
// with an exception out of the reader (which would end the program on the load worker). This
// executable replaces the global allocation functions (FailingAllocator.cpp), so it holds
// nothing else.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/geometry/importers/ImportTestSupport.h"
#include "tests/support/FailingAllocator.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <atomic>

namespace Tovo::Test {
namespace {

// While armed, requests of exactly g_Size bytes are counted; the one numbered g_FailAt fails.
std::atomic<bool> g_Armed{false};
std::atomic<size_t> g_Size{0};
std::atomic<int> g_Requests{0};
std::atomic<int> g_FailAt{-1};

bool FailsTheCountedRequest(size_t size)
{
    return g_Armed && size == g_Size && g_Requests++ == g_FailAt;
}

// Arms the rule for requests of size bytes, the failAt-th of them failing, while it lives.
struct Armed {
    Armed(size_t size, int failAt)
    {
        g_Size = size;
        g_Requests = 0;
        g_FailAt = failAt;
        SetAllocationFailure(&FailsTheCountedRequest);
        g_Armed = true;
    }
    ~Armed()
    {
        g_Armed = false;
        SetAllocationFailure(nullptr);
    }
    // Whether the request that was to fail was made.
    static bool Failed() { return g_Requests > g_FailAt; }
};

constexpr int Triangles = 5000;

TEST(ObjImporterAllocation, AListThatCannotGrowEndsTheImportWithALogLine)
{
    // One strip of triangles: the vertex list and the face list are each sized once, from the
    // counting pass.
    QByteArray text;
    for (int i = 0; i < Triangles + 2; ++i)
        text += "v " + QByteArray::number(i) + " " + QByteArray::number(i % 2) + " 0\n";
    for (int i = 1; i <= Triangles; ++i)
        text += "f " + QByteArray::number(i) + " " + QByteArray::number(i + 1) + " " + QByteArray::number(i + 2) + "\n";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("strip.obj"));
    WriteFile(path, text);
    ASSERT_EQ(ImportPath(path)->TotalFaces(), Triangles);

    const struct {
        const char* list;
        size_t bytes;
    } cases[] = {{"vertices", sizeof(Math::Point) * (Triangles + 2)}, {"faces", sizeof(Geometry::Face) * Triangles}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        LogCapture log;
        std::unique_ptr<ImportedObjects> imported;
        {
            Armed armed(c.bytes, 0);
            EXPECT_NO_THROW(imported = ImportPath(path));
            ASSERT_TRUE(Armed::Failed());
        }
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(imported->size(), 0u);
        EXPECT_TRUE(log.Text().contains(QLatin1String("ObjImporter::Import memory error"))) << log.Text().toStdString();
    }
}

class ModelFileAllocation : public ExportersFixture {
};

TEST_F(ModelFileAllocation, ATableThatCannotBeHadFailsTheLoadWithALogLine)
{
    // A strip of maxilla triangles over Triangles + 2 vertices: the two face-mapping tables, the
    // sort's distances and order and the file-order table are each Triangles ints.
    QJsonArray vertices, faces;
    for (int i = 0; i < Triangles + 2; ++i)
        vertices.append(JsonRow({double(i), double(i % 2), 0.0}));
    for (int i = 0; i < Triangles; ++i)
        faces.append(JsonRow({double(i), double(i + 1), double(i + 2), 0, 0}));
    WriteModelFile("strip.t3m", {{"version", 4},
                                 {"chunks", QJsonArray{QJsonObject{{"mesh", QJsonObject{{"vertices", vertices},
                                                                                          {"faces", faces}}}}}}});
    const std::wstring path = Path("strip.t3m").toStdWString();

    int failures = 0;
    for (int failAt = 0;; ++failAt) {
        SCOPED_TRACE(failAt);
        Geometry::Geometry scene;
        const int logged = Log().size();
        bool loaded = false;
        bool failed = false;
        {
            Armed armed(sizeof(int) * Triangles, failAt);
            EXPECT_NO_THROW(loaded = scene.LoadTOVOFile(path, nullptr));
            failed = Armed::Failed();
        }
        if (!failed) {
            // Every request of the size made: the load goes through.
            ASSERT_TRUE(loaded);
            ASSERT_EQ(scene.GetObjects().size(), 1u);
            EXPECT_EQ(scene.GetObjects()[0]->GetFaceCount(), Triangles);
            break;
        }
        // The sort's own buffer may fail: it then sorts without one.
        if (loaded)
            continue;
        ++failures;
        const QByteArray lines = Log().mid(logged);
        EXPECT_TRUE(lines.contains("Geometry::LoadCompressedTOVOData memory error")) << lines.constData();
    }
    // The two face-mapping tables, the distances, the order and the file-order table.
    EXPECT_GE(failures, 5);
}

} // namespace
} // namespace Tovo::Test
