// The shared mesh rules and the error handling of each format, on small files written here.

#include "tests/geometry/importers/ImportTestSupport.h"
#include "tovo/geometry/importers/STLImporter.h"

#include <QImage>
#include <QtEndian>

namespace Tovo::Test {
namespace {

using Geometry::GeometryObject;
using Geometry::Importers::ImportParameters;

// A binary STL file of the facets (three corners each), normal and attribute filled with noise.
QByteArray StlFile(const std::vector<std::array<float, 9>>& facets, quint32 count)
{
    // A binary STL is an 80-byte header, a 4-byte count and 50 bytes per facet: 12 for the normal,
    // 36 for the corners, 2 for the attribute. One facet thus gives 84 + 50 = 134 bytes.
    QByteArray bytes(80, 'h');
    uchar word[4];
    // The count is written as given and not taken from facets.size(), so that a test can write a
    // header that disagrees with the data.
    qToLittleEndian<quint32>(count, word);
    bytes.append(reinterpret_cast<const char*>(word), 4);
    for (const auto& facet : facets) {
        for (float n : {0.3f, -7.0f, 1e9f}) {
            qToLittleEndian<float>(n, word);
            bytes.append(reinterpret_cast<const char*>(word), 4);
        }
        for (float value : facet) {
            qToLittleEndian<float>(value, word);
            bytes.append(reinterpret_cast<const char*>(word), 4);
        }
        bytes.append("\x12\x34", 2);
    }
    return bytes;
}

// One triangle (1, 2, 3), (4, 5, 6), (7, 8, 9) in every format.
struct FormatCase
{
    // Serves as the file name too; the stem "t" is what puts t.png beside t.ply in the first test.
    const char* name;
    QByteArray content;
};

// The texture pairs are the same in the three formats that carry them: (0.25, 0.75), (0.5, 0.5),
// (1, 0). PLY gives them per face as a list of 6 floats, OBJ and VRML as a table with indices.
std::vector<FormatCase> OneTriangleFiles()
{
    return {
        {"t.stl", StlFile({{1, 2, 3, 4, 5, 6, 7, 8, 9}}, 1)},
        {"t.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.25 0.75\nvt 0.5 0.5\nvt 1 0\nf 1/1 2/2 3/3\n"},
        {"t.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                  "element face 1\nproperty list uchar int vertex_indices\nproperty list uchar float texcoord\n"
                  "end_header\n1 2 3\n4 5 6\n7 8 9\n3 0 1 2 6 0.25 0.75 0.5 0.5 1 0\n"},
        {"t.wrl", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet {\n coord Coordinate { point [ 1 2 3, 4 5 6, 7 8 9 ] }\n"
                  " coordIndex [ 0 1 2 -1 ]\n texCoord TextureCoordinate { point [ 0.25 0.75, 0.5 0.5, 1 0 ] }\n"
                  " texCoordIndex [ 0 1 2 -1 ] } }\n"},
    };
}

// A file that the importer refuses, and the cause its log line must name.
struct ErrorCase
{
    const char* name;
    QByteArray content;
    // Compared with the whole text between the quotes of the log line, so it must match the
    // importer's wording exactly.
    const char* message;
};

// Imports each case from a file of that name: nothing is imported, the log names the cause and
// the file, and the progress ends at 1 (with rangeOfOne, its range is 1 too).
void ExpectEachErrorLogged(const QString& fileName, const std::vector<ErrorCase>& cases, bool rangeOfOne)
{
    QTemporaryDir folder;
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(fileName);
        WriteFile(path, c.content);
        // A new capture and a new progress for each case, so that the log line or the final value
        // of the case before cannot satisfy this one. The file itself is overwritten under the
        // same name.
        LogCapture log;
        RecordingProgress progress;
        EXPECT_EQ(ImportPath(path, nullptr, &progress)->size(), 0u);
        EXPECT_TRUE(log.Text().contains(QStringLiteral("Exception \"%1\" while reading file: %2")
                                            .arg(QLatin1String(c.message), path)))
            << log.Text().toStdString();
        if (rangeOfOne) {
            EXPECT_EQ(progress.GetMaximum(), 1);
        }
        EXPECT_EQ(progress.GetValue(), 1);
    }
}

TEST(ImportMeshRules, EveryFormatMirrorsScalesOffsetsAndInverts)
{
    QTemporaryDir folder;
    // A texture beside the PLY model, so that its texture coordinates are kept.
    ASSERT_TRUE(QImage(2, 2, QImage::Format_RGB32).save(folder.filePath(QStringLiteral("t.png"))));
    for (const FormatCase& format : OneTriangleFiles()) {
        const QString path = folder.filePath(QString::fromLatin1(format.name));
        WriteFile(path, format.content);
        for (bool invert : {false, true}) {
            SCOPED_TRACE(std::string(format.name) + (invert ? " inverted" : ""));
            ImportParameters options;
            // The importer mirrors x, then scales, then adds the offset: vertex (1, 2, 3) becomes
            // (-1 x 2 + 10, 2 x 2, 3 x 2) = (8, 4, 6). Another order would show: the offset before
            // the scale gives x = 18.
            options.scale = 2.0f;
            options.offset = Math::Vector(10.0f, 0.0f, 0.0f);
            options.invert = invert;
            const auto imported = ImportPath(path, &options);
            ASSERT_EQ(imported->size(), 1u);
            GeometryObject* object = (*imported)[0];
            ASSERT_EQ(object->GetVertexCount(), 3);
            ASSERT_EQ(object->GetFaceCount(), 1);
            const Math::Point& p = object->GetVertices()[0].position;
            EXPECT_FLOAT_EQ(p.x, 8.0f);
            EXPECT_FLOAT_EQ(p.y, 4.0f);
            EXPECT_FLOAT_EQ(p.z, 6.0f);
            const auto& corners = object->GetFaces()[0].corners;
            // Inversion reverses the corner order of the face and leaves the vertex list alone, so
            // the same position check holds for both values of invert.
            EXPECT_EQ(corners[0], invert ? 2 : 0);
            EXPECT_EQ(corners[2], invert ? 0 : 2);
            EXPECT_EQ(object->GetFaces()[0].flags, 0);
            // STL carries no texture coordinates, so the checks below do not apply to it.
            if (QByteArray(format.name) == "t.stl") {
                EXPECT_EQ(object->GetTextureCoordinateCount(), 0);
                continue;
            }
            // Corner texture coordinates follow the corners, with v turned into 1 - v.
            ASSERT_EQ(object->GetTextureCoordinateCount(), 1);
            // A record holds u and v for three corners in turn: values 0 and 1 belong to the first
            // corner, 4 and 5 to the last.
            const float* uv = object->GetTextureCoordinates()[0].values;
            // From the file's (0.25, 0.75) and (1, 0): 1 - 0.75 = 0.25 and 1 - 0 = 1. The two
            // pairs change places when the corners are reversed.
            const float first[2] = {0.25f, 0.25f}, last[2] = {1.0f, 1.0f};
            EXPECT_FLOAT_EQ(uv[0], invert ? last[0] : first[0]);
            EXPECT_FLOAT_EQ(uv[1], invert ? last[1] : first[1]);
            EXPECT_FLOAT_EQ(uv[4], invert ? first[0] : last[0]);
            EXPECT_FLOAT_EQ(uv[5], invert ? first[1] : last[1]);
        }
    }
}

// A file is accepted when its length is exactly 84 + 50 x count and the count is not 0. There is
// no tolerance: one byte more is refused like a wrong count.
TEST(StlImporter, SizeRuleDecidesValidity)
{
    QTemporaryDir folder;
    const std::array<float, 9> facet{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QByteArray oneFacet = StlFile({facet}, 1);
    const struct {
        const char* name;
        QByteArray content;
        bool valid;
    } cases[] = {
        {"count 0, 84 bytes", StlFile({}, 0), false},
        {"one facet, 134 bytes", oneFacet, true},
        {"one extra byte", oneFacet + "x", false},
        // 50 x 2147483649 wraps to 50 in 32 bits: only a 64-bit size rule refuses it.
        {"count that wraps", StlFile({facet}, 2147483649u), false},
        {"text STL", "solid t\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
                     "   vertex 0 1 0\n  endloop\n endfacet\nendsolid t\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("case.stl"));
        WriteFile(path, c.content);
        LogCapture log;
        RecordingProgress progress;
        const auto imported = ImportPath(path, nullptr, &progress);
        EXPECT_EQ(imported->size(), c.valid ? 1u : 0u);
        // The log line must appear for each refused file and must be absent for the accepted one.
        EXPECT_EQ(log.Text().contains(QLatin1String("Geometry::LoadSTLFile Not valid STL file")), !c.valid);
        // The progress counts bytes and ends at the file size for refused files as well.
        EXPECT_EQ(progress.GetValue(), c.content.size());
    }
}

TEST(StlImporter, FileOfManyBlocksKeepsEveryFacetInPlace)
{
    // 200,001 facets (several read blocks, the last one short), each with corners of its own:
    // every facet's corners land at 3 f, 3 f + 1, 3 f + 2, mirrored in x, scaled and moved as
    // asked, with the face's corners reversed for an inverted import.
    constexpr quint32 count = 200001;
    // Corner values are multiples of 0.25 small enough for float to hold exactly, also after
    // scaling and moving, so the checks below can compare with == and not with a tolerance. Facet
    // 1234, k = 0: 234 x 0.5 - 0.25 x 1 = 116.75, imported as x = -116.75 x 2 + 1 = -232.5.
    std::vector<std::array<float, 9>> facets(count);
    for (quint32 f = 0; f < count; ++f)
        for (int k = 0; k < 9; ++k)
            facets[f][static_cast<size_t>(k)] = static_cast<float>(f % 1000) * 0.5f + static_cast<float>(k) - 0.25f * static_cast<float>(f / 1000);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.stl"));
    WriteFile(path, StlFile(facets, count));
    Geometry::Importers::ImportParameters options;
    options.scale = 2.0f;
    options.offset = Math::Vector(1.0f, -3.0f, 0.5f);
    options.invert = true;
    RecordingProgress progress;
    const auto imported = ImportPath(path, &options, &progress);
    ASSERT_EQ(imported->size(), 1u);
    const GeometryObject* object = (*imported)[0];
    ASSERT_EQ(object->GetFaceCount(), static_cast<int>(count));
    ASSERT_EQ(object->GetVertexCount(), static_cast<int>(3 * count));
    // ASSERT stops at the first wrong facet and prints its number; EXPECT could print hundreds of
    // thousands of failures.
    for (quint32 f = 0; f < count; ++f) {
        for (int k = 0; k < 3; ++k) {
            const Math::Point& p = object->GetVertices()[3 * f + static_cast<quint32>(k)].position;
            const float* corner = facets[f].data() + 3 * k;
            ASSERT_EQ(p.x, -corner[0] * 2.0f + 1.0f) << f;
            ASSERT_EQ(p.y, corner[1] * 2.0f - 3.0f) << f;
            ASSERT_EQ(p.z, corner[2] * 2.0f + 0.5f) << f;
        }
        const auto& corners = object->GetFaces()[f].corners;
        // Inverted import: facet 1 has vertices 3, 4, 5 and its face reads 5, 4, 3.
        ASSERT_EQ(corners[0], static_cast<int>(3 * f + 2)) << f;
        ASSERT_EQ(corners[1], static_cast<int>(3 * f + 1)) << f;
        ASSERT_EQ(corners[2], static_cast<int>(3 * f)) << f;
    }
    // 84 + 50 x 200001 = 10,000,134, the length of the file in bytes.
    EXPECT_EQ(progress.GetValue(), 84 + 50 * static_cast<int>(count));
}

// What the check before a read finds, for files cut, padded or of the wrong kind; the byte
// counts are those of the files written here.
TEST(StlImporter, CheckNamesWhatTheFileLacks)
{
    using Check = Geometry::Importers::STLImporter::FileCheck;
    QTemporaryDir folder;
    const std::vector<std::array<float, 9>> three(3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const QByteArray whole = StlFile(three, 3); // 84 + 150 bytes
    // The missing bytes are the length the count asks for less the real length: 234 - 217 = 17 for
    // the cut file, 234 - 236 = -2 for the padded one. The short text file has 19 bytes, fewer
    // than a binary header, and must still be named TextFile, not NoHeader. A header with count 0
    // has a consistent length but is a fault of its own.
    const struct {
        const char* name;
        QByteArray content;
        Check::Fault fault;
        std::uint32_t triangles;
        std::int64_t missing;
    } cases[] = {
        {"three triangles", whole, Check::None, 3, 0},
        {"empty", QByteArray(), Check::Empty, 0, 0},
        {"half a header", whole.left(40), Check::NoHeader, 0, 0},
        {"header only, count 0", StlFile({}, 0), Check::NoTriangles, 0, 0},
        {"cut in the last triangle", whole.left(84 + 150 - 17), Check::WrongSize, 3, 17},
        {"cut after the header", whole.left(84), Check::WrongSize, 3, 150},
        {"two bytes past the triangles", whole + "xy", Check::WrongSize, 3, -2},
        {"text STL", "solid t\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n"
                     "   vertex 0 1 0\n  endloop\n endfacet\nendsolid t\n", Check::TextFile, 0, 0},
        {"short text STL", "solid t\nendsolid t\n", Check::TextFile, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("case.stl"));
        WriteFile(path, c.content);
        const Check check = Geometry::Importers::STLImporter::CheckFile(path.toStdWString());
        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.size, c.content.size());
        // For the other faults the test leaves both fields open, so the 0, 0 in those rows are
        // fillers.
        if (c.fault == Check::None || c.fault == Check::WrongSize) {
            EXPECT_EQ(check.triangles, c.triangles);
            EXPECT_EQ(check.missingBytes, c.missing);
        }
    }
    // A path that cannot be opened has a fault of its own, apart from Empty, which is a file that
    // exists with 0 bytes.
    EXPECT_EQ(Geometry::Importers::STLImporter::CheckFile(L"/nonexistent/x.stl").fault, Check::Unreadable);
}

TEST(StlImporter, TruncatedOrMissingFileGivesNothing)
{
    // The result is dereferenced directly: a file that cannot be read gives an empty list, not a
    // null pointer.
    EXPECT_EQ(ImportPath(QStringLiteral("/nonexistent/x.stl"))->size(), 0u);
    // Ten facets give 30 unshared vertices; normal and attribute bytes have no effect.
    QTemporaryDir folder;
    std::vector<std::array<float, 9>> facets(10, {0, 0, 0, 1, 0, 0, 0, 1, 0});
    const QString path = folder.filePath(QStringLiteral("ten.stl"));
    WriteFile(path, StlFile(facets, 10));
    const auto imported = ImportPath(path);
    ASSERT_EQ(imported->size(), 1u);
    EXPECT_EQ((*imported)[0]->GetVertexCount(), 30);
    // Equal corners are not merged, so face 9 has vertices 27, 28, 29 although all ten facets
    // coincide.
    EXPECT_EQ((*imported)[0]->GetFaces()[9].corners[2], 29);
}

// One OBJ text and what it must give. names and vertexCounts have one entry per imported object,
// in file order; faces are compared for the first object alone.
struct ObjCase
{
    const char* name;
    const char* obj;
    std::vector<std::wstring> names;
    std::vector<int> vertexCounts;
    std::vector<std::array<int, 3>> firstObjectFaces;
};

TEST(ObjImporter, ObjectsNamesAndFaces)
{
    // OBJ indices start at 1 and count across the whole file, while the imported corners start at
    // 0 in each object. The case with the object "bad" shows it: its 3 vertices still count after
    // it is dropped, so "f 4 5 6" of "good" becomes 0, 1, 2. A quad is split from its first corner
    // into 0, 1, 2 and 0, 2, 3. In "short lines", "v 1" is kept as a vertex and "f 1 2" gives no
    // face.
    const ObjCase cases[] = {
        {"no o line", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {L""}, {3}, {{0, 1, 2}}},
        {"two objects", "o a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no b\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 4 5 6\n",
         {L"a", L"b"}, {3, 3}, {{0, 1, 2}}},
        {"vertices before the first o", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no b\nv 1 1 1\nv 2 0 0\nv 0 2 0\nf 4 5 6\n",
         {L"", L"b"}, {3, 3}, {{0, 1, 2}}},
        // Negative indices count back from the last vertex read, across the objects before.
        {"o without vertices between two is dropped",
         "o a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no b\no c\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", {L"a", L"c"},
         {3, 3}, {{0, 1, 2}}},
        {"o before any vertex is dropped", "o empty\no full\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {L"full"}, {3},
         {{0, 1, 2}}},
        {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n", {L""}, {3}, {{0, 1, 2}}},
        {"quad", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", {L""}, {4}, {{0, 1, 2}, {0, 2, 3}}},
        {"five corners give one triangle", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\nf 1 2 3 4 5\n", {L""}, {5},
         {{0, 1, 2}}},
        {"index beyond the object drops it", "o bad\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\no good\nv 0 0 0\nv 1 0 0\n"
                                              "v 0 1 0\nf 4 5 6\n",
         {L"good"}, {3}, {{0, 1, 2}}},
        {"name keeps its first word", "o upper jaw\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//2 3//3\n", {L"upper"}, {3},
         {{0, 1, 2}}},
        {"short lines", "v 1\nv 1 0 0\nv 0 1 0\nf 1 2\nf 1 2 3\n", {L""}, {3}, {{0, 1, 2}}},
        // The last line may lack its line end; lines may end in "\r\n" and start with blanks.
        {"last face without a line end", "v 0 0 0\r\n\tv 1 0 0\nv 0 1 0 \r\n  f 1 2 3", {L""}, {3}, {{0, 1, 2}}},
        // A face names vertices of its own object, also those that come after it; a later one
        // past the object's last damages the object.
        {"face before its vertices", "o early\nf 1 2 3\nf 3 2 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\no late\n"
                                     "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 4 5 6\n",
         {L"early", L"late"}, {3, 3}, {{0, 1, 2}, {2, 1, 0}}},
        {"face before its vertices naming one past them", "o bad\nf 1 2 4\nv 0 0 0\nv 1 0 0\nv 0 1 0\no good\n"
                                                           "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 4 5 6\n",
         {L"good"}, {3}, {{0, 1, 2}}},
    };
    QTemporaryDir folder;
    for (const ObjCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("case.obj"));
        WriteFile(path, c.obj);
        const auto imported = ImportPath(path);
        // Stops here on a wrong count, because the code below indexes the list by the expected
        // names, and each case expects at least one object.
        ASSERT_EQ(imported->size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ((*imported)[i]->GetName(), c.names[i]);
            EXPECT_EQ((*imported)[i]->GetVertexCount(), c.vertexCounts[i]);
            EXPECT_EQ((*imported)[i]->GetTextureCoordinateCount(), 0);
        }
        GeometryObject* first = (*imported)[0];
        ASSERT_EQ(first->GetFaceCount(), static_cast<int>(c.firstObjectFaces.size()));
        for (size_t f = 0; f < c.firstObjectFaces.size(); ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(first->GetFaces()[f].corners[k], c.firstObjectFaces[f][k]);
    }
}

TEST(ObjImporter, ColoursAndTextureOfTheLastMaterial)
{
    QTemporaryDir folder;
    // The two images differ in size, so the size of the imported texture tells which one was
    // taken.
    QImage skin(4, 4, QImage::Format_RGB32), bone(8, 2, QImage::Format_RGB32);
    skin.fill(Qt::red);
    bone.fill(Qt::blue);
    ASSERT_TRUE(skin.save(folder.filePath(QStringLiteral("skin.png"))));
    ASSERT_TRUE(bone.save(folder.filePath(QStringLiteral("bone map.png"))));
    // Both the material file and one texture have a blank in their names, so the importer must
    // take the name up to the line end and not just its first word, unlike the name on an "o"
    // line.
    WriteFile(folder.filePath(QStringLiteral("my materials.mtl")),
              "newmtl skin\nKd 1 0 0\nmap_Kd skin.png\n\nnewmtl bone\nmap_Kd bone map.png\n");
    // The fourth vertex has no colour, and the second face has no texture indices. The last usemtl
    // names a material that the material file lacks: this is logged, and the texture stays that of
    // "bone", the last one found.
    WriteFile(folder.filePath(QStringLiteral("m.obj")),
              "mtllib my materials.mtl\no jaw\nv 1 2 3 1 0 0\nv 0 0 0 0 1 0\nv 0 1 0 0 0 1\nv 5 5 5\nvt 0.25 0.75\n"
              "usemtl skin\nf 1/1 2/1 3/1\nusemtl bone\nusemtl missing\nf 4 1 2\n");
    LogCapture log;
    const auto imported = ImportPath(folder.filePath(QStringLiteral("m.obj")));
    ASSERT_EQ(imported->size(), 1u);
    GeometryObject* object = (*imported)[0];
    EXPECT_EQ(object->GetTextureImage().size(), QSize(8, 2));
    // Three colours for four vertices: the vertex without one adds no entry. The file gives r, g,
    // b; alpha is filled in as 1.
    ASSERT_EQ(object->GetPrimaryColorCount(), 3);
    EXPECT_FLOAT_EQ(object->GetPrimaryColors()[1].g, 1.0f);
    EXPECT_FLOAT_EQ(object->GetPrimaryColors()[1].a, 1.0f);
    EXPECT_FALSE(object->GetRenderWithColor());
    // One record per face, so that the records stay aligned with the faces.
    ASSERT_EQ(object->GetTextureCoordinateCount(), 2);
    // v is 0.75 in the file and stored as 1 - 0.75. The second face, which names no texture
    // indices, has a record of its own that starts with 0.
    EXPECT_FLOAT_EQ(object->GetTextureCoordinates()[0].values[1], 0.25f);
    EXPECT_FLOAT_EQ(object->GetTextureCoordinates()[1].values[0], 0.0f);
    EXPECT_TRUE(log.Text().contains(QLatin1String("Material not found in mtl file")));
}

// Two faces come before the first textured one, and records for them must exist once the third
// face brings its own: otherwise its values would stand at index 0 and belong to the wrong face.
TEST(ObjImporter, TextureRecordsStartZeroForFacesBeforeTheFirstTexturedOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("late.obj"));
    WriteFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.5 0.25\nf 1 2 3\nf 1 2 3\nf 1/1 2/1 3/1\n");
    const auto imported = ImportPath(path);
    ASSERT_EQ(imported->size(), 1u);
    GeometryObject* object = (*imported)[0];
    ASSERT_EQ(object->GetTextureCoordinateCount(), 3);
    EXPECT_FLOAT_EQ(object->GetTextureCoordinates()[1].values[0], 0.0f);
    EXPECT_FLOAT_EQ(object->GetTextureCoordinates()[2].values[0], 0.5f);
    EXPECT_FLOAT_EQ(object->GetTextureCoordinates()[2].values[1], 0.75f);
}

TEST(ObjImporter, FaceLinesWithoutVerticesGiveNothing)
{
    // A file of face lines only: nothing is imported (and the faces are not held meanwhile).
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("faces.obj"));
    QByteArray faces;
    for (int i = 0; i < 100000; ++i)
        faces += "f 1 2 3\n";
    WriteFile(path, "o only faces\n" + faces);
    EXPECT_EQ(ImportPath(path)->size(), 0u);
}

TEST(ObjImporter, VertexLinesWithoutFacesGiveNothing)
{
    // Vertices and nothing to join them (faces of too few corners, faces before every vertex):
    // no mesh, and the file is not read a second time for it.
    const std::pair<const char*, QByteArray> cases[] = {
        {"vertex lines only", QByteArray("v 1 2 3\n").repeated(50000)},
        {"bare vertex lines", QByteArray("v\n").repeated(50000)},
        {"faces of two corners", "o pair\n" + QByteArray("v 0 0 0\nv 1 0 0\nf 1 2\n").repeated(1000)},
    };
    QTemporaryDir folder;
    // In the third case each face has two corners, one short of a triangle, so 2000 vertices still
    // end without a mesh.
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QStringLiteral("points.obj"));
        WriteFile(path, text);
        LogCapture log;
        EXPECT_EQ(ImportPath(path)->size(), 0u);
        EXPECT_TRUE(log.Text().contains(QLatin1String("ObjImporter::Import no face")));
    }
    // A face line after a vertex line in an earlier part of the file still counts: here the
    // parts are one object for the reading (a bare "o" names no object).
    const QString path = folder.filePath(QStringLiteral("split.obj"));
    // The face follows the bare "o" and names vertices that stand before it. They resolve because
    // no new object begins there, so one object with one face results.
    WriteFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\no\nf 1 2 3\n");
    const auto imported = ImportPath(path);
    ASSERT_EQ(imported->size(), 1u);
    EXPECT_EQ((*imported)[0]->GetFaceCount(), 1);
}

TEST(PlyImporter, ErrorsAreLoggedWithTheirCause)
{
    // The cases are put together from these parts. vertexHeader has no end_header, so that an
    // element can follow it, and mid(4) below cuts off its "ply\n" to put a wrong first line in
    // its place.
    const QByteArray vertexHeader = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                    "property float z\n";
    const QByteArray faceHeader = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    const QByteArray vertices = "0 0 0\n1 0 0\n0 1 0\n";
    // With three vertices, index 3 is the first one out of range. Two binary rows pass the length
    // 13 to QByteArray because their data contain zero bytes, at which the constructor without a
    // length would stop. 13 is one face record: a count byte of 3 and three 4-byte indices; in the
    // last row these are 0, 5, 0 for a single vertex.
    const std::vector<ErrorCase> cases = {
        {"no ply line", "plx\n" + vertexHeader.mid(4) + faceHeader + vertices + "3 0 1 2\n", "Wrong file header"},
        {"index out of range", vertexHeader + faceHeader + vertices + "3 0 1 3\n", "Vertex index out of range"},
        {"five indices", vertexHeader + faceHeader + vertices + "5 0 1 2 0 1\n", "Unsupported number of face indexes"},
        {"face property red", vertexHeader + "element face 1\nproperty uchar red\nend_header\n" + vertices + "1\n",
         "Unknown component name: red"},
        {"unknown type", vertexHeader + "element face 1\nproperty list uchar int24 vertex_indices\nend_header\n",
         "Unknown type: int24"},
        {"truncated data", vertexHeader + faceHeader + vertices + "3 0 1\n", "Unexpected end of file"},
        {"no end_header", vertexHeader, "Unexpected end of file"},
        {"count beyond the file", "ply\nformat binary_little_endian 1.0\nelement vertex 4000000000\nproperty float x\n"
                                  "end_header\n",
         "Unexpected end of file"},
        {"binary short", "ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty short x\nproperty short y\n"
                         "property short z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\nabcdef" +
                             QByteArray("\x03\0\0\0\0\0\0\0\0\0\0\0\0", 13),
         "Unsupported type"},
        {"unknown format", "ply\nformat binary_middle_endian 1.0\nend_header\n", "Unknown file format"},
        // Three ASCII values take five bytes at least: four bytes per vertex cannot hold a
        // million vertices, and nothing is allocated for them.
        {"ascii count beyond the file", "ply\nformat ascii 1.0\nelement vertex 1000000\nproperty float x\n"
                                        "property float y\nproperty float z\nend_header\n" + QByteArray(4000000, '\0'),
         "Unexpected end of file"},
        // Tokens that are no numbers fail the import; a damaged file of one endless token is
        // refused without being held whole.
        {"token that is no number", vertexHeader + faceHeader + "0 0 0\n1 0 x\n0 1 0\n3 0 1 2\n", "Invalid number"},
        {"endless token of NUL bytes", vertexHeader + faceHeader + QByteArray(4 << 20, '\0') + " 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         "Invalid number"},
        {"face index no number", vertexHeader + faceHeader + vertices + "3 0 1 two\n", "Invalid number"},
        // Only a mesh is geometry: vertices with positions and faces naming them.
        {"no faces", vertexHeader + "end_header\n" + vertices, "No mesh in file"},
        {"no face element with indices", vertexHeader + "element face 1\nproperty list uchar float texcoord\nend_header\n" +
                                             vertices + "6 0 0 0 0 0 0\n",
         "No mesh in file"},
        // Binary faces after fixed-size vertex records are checked before the vertices are read.
        {"binary index out of range", "ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty uchar x\n"
                                      "property uchar y\nproperty uchar z\nelement face 1\n"
                                      "property list uchar int vertex_indices\nend_header\nabc" +
                                          QByteArray("\x03\0\0\0\0\x05\0\0\0\0\0\0\0", 13),
         "Vertex index out of range"},
    };
    ExpectEachErrorLogged(QStringLiteral("case.ply"), cases, true);
}

TEST(PlyImporter, ACoordinateTheVerticesLackIsZero)
{
    const QByteArray faces = "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    const struct {
        const char* name;
        QByteArray file;
        Math::Point second; // the second vertex in scene axes (x mirrored)
    } cases[] = {
        {"without z", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n" + faces +
                          "0 0\n1 2\n0 1\n3 0 1 2\n",
         Math::Point(-1.0f, 2.0f, 0.0f)},
        {"without x", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float y\nproperty float z\n" + faces +
                          "0 0\n2 3\n0 1\n3 0 1 2\n",
         Math::Point(0.0f, 2.0f, 3.0f)},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("plane.ply"));
        WriteFile(path, c.file);
        const auto imported = ImportPath(path);
        ASSERT_EQ(imported->size(), 1u);
        const GeometryObject& object = *(*imported)[0];
        ASSERT_EQ(object.GetVertexCount(), 3);
        ASSERT_EQ(object.GetFaceCount(), 1);
        // In the first case the record "1 2" becomes (-1, 2, 0), in the second "2 3" becomes (0,
        // 2, 3). The exact comparison holds even if mirroring the filled-in x gives -0, since -0
        // == 0.
        EXPECT_EQ(object.GetVertices()[1].position.x, c.second.x);
        EXPECT_EQ(object.GetVertices()[1].position.y, c.second.y);
        EXPECT_EQ(object.GetVertices()[1].position.z, c.second.z);
    }
}

TEST(PlyImporter, ElementsAreReadInHeaderOrderAndOthersSkipped)
{
    // Faces before vertices and an unknown element with a list in front: every record is read in
    // the order the header lists it. Short values of an element not read are skipped by size.
    QByteArray content = "ply\nformat binary_big_endian 1.0\nelement extra 2\nproperty list uchar short values\n"
                         "property double weight\nelement face 1\nproperty list uchar uint vertex_indices\n"
                         "element vertex 4\nproperty double x\nproperty float y\nproperty float z\n"
                         "property float quality\nend_header\n";
    // Writes as many bytes as the argument's type has, so each call must use the type the header
    // declares: quint8 for uchar, qint16 for short, double for double.
    auto append = [&content](auto value) {
        uchar bytes[sizeof(value)];
        qToBigEndian(value, bytes);
        content.append(reinterpret_cast<const char*>(bytes), sizeof(value));
    };
    // An extra record takes 1 + 2 x 2 + 8 = 13 bytes. Its length depends on the list count, so the
    // importer must read the count to step over it; a wrong step would shift all that follows.
    for (int e = 0; e < 2; ++e) {
        append(quint8(2));
        append(qint16(-1));
        append(qint16(7));
        append(double(e));
    }
    // A single quad, which the expectations below want as two triangles. Its indices refer to
    // vertices that the file has not given yet.
    append(quint8(4));
    for (quint32 i : {0u, 1u, 2u, 3u})
        append(i);
    // Vertex v is (v, 2v, 3v) in mixed types, 8 + 4 + 4 bytes, followed by a quality value the
    // importer has to pass over.
    for (int v = 0; v < 4; ++v) {
        append(double(v));
        append(float(v * 2));
        append(float(v * 3));
        append(float(99));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ordered.ply"));
    WriteFile(path, content);
    ImportParameters options;
    options.invert = true;
    const auto imported = ImportPath(path, &options);
    ASSERT_EQ(imported->size(), 1u);
    GeometryObject* object = (*imported)[0];
    ASSERT_EQ(object->GetVertexCount(), 4);
    EXPECT_FLOAT_EQ(object->GetVertices()[3].position.x, -3.0f);
    EXPECT_FLOAT_EQ(object->GetVertices()[3].position.z, 9.0f);
    ASSERT_EQ(object->GetFaceCount(), 2);
    // The quad gives 0, 1, 2 and 0, 2, 3; inversion reverses each to 2, 1, 0 and 3, 2, 0.
    const std::array<int, 3> expected[2] = {{2, 1, 0}, {3, 2, 0}};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(object->GetFaces()[f].corners[k], expected[f][k]);
    EXPECT_FALSE(object->GetRenderWithColor());
}

TEST(PlyImporter, BinaryFacesAfterFixedRecordsAreFoundByTheirOffset)
{
    // Vertices, an element of fixed-size records the importer skips, then the faces: the faces
    // are read from their offset first and the mesh is the one the file describes.
    QByteArray content = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                         "property float z\nelement extra 2\nproperty double weight\nproperty uchar flag\n"
                         "element face 2\nproperty list uchar int vertex_indices\nend_header\n";
    auto append = [&content](auto value) {
        uchar bytes[sizeof(value)];
        qToLittleEndian(value, bytes);
        content.append(reinterpret_cast<const char*>(bytes), sizeof(value));
    };
    // The vertices are (1, 0, 0), (0, 2, 0), (0, 0, 3), so a vertex read from a wrong offset shows
    // in the coordinates checked below.
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k)
            append(float(v == k ? 1 + v : 0));
    // An extra record is packed without padding, 8 + 1 = 9 bytes. The faces therefore start 3 x 12
    // + 2 x 9 = 54 bytes after the header.
    for (int e = 0; e < 2; ++e) {
        append(double(7));
        append(quint8(3));
    }
    // The second face is the first one reversed, so that the checks on it also tell the two
    // records apart.
    for (const auto& face : {std::array<qint32, 3>{0, 1, 2}, std::array<qint32, 3>{2, 1, 0}}) {
        append(quint8(3));
        for (qint32 index : face)
            append(index);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("offset.ply"));
    WriteFile(path, content);
    const auto imported = ImportPath(path);
    ASSERT_EQ(imported->size(), 1u);
    GeometryObject* object = (*imported)[0];
    ASSERT_EQ(object->GetVertexCount(), 3);
    EXPECT_FLOAT_EQ(object->GetVertices()[0].position.x, -1.0f);
    EXPECT_FLOAT_EQ(object->GetVertices()[2].position.z, 3.0f);
    ASSERT_EQ(object->GetFaceCount(), 2);
    EXPECT_EQ(object->GetFaces()[1].corners[0], 2);
    EXPECT_EQ(object->GetFaces()[1].corners[2], 0);
}

TEST(VrmlImporter, ShapesAtAnyDepth)
{
    // The point list mixes commas with plain blanks and writes .5 without a leading zero; fields
    // that the mesh checks do not use, such as solid and creaseAngle, stand before the
    // coordinates.
    const QByteArray shape = "Shape { appearance Appearance { material Material { diffuseColor 1 0 0 } }\n"
                             " geometry IndexedFaceSet { solid FALSE creaseAngle 0.5\n"
                             "  coord DEF pts Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 .5 .5 1 ] }\n"
                             "  coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ] } }\n";
    // The shape stands once inside a Transform and once beside it; the "Shape { }" in the comment
    // line must not count as a third.
    const QByteArray file = "#VRML V2.0 utf8\n# comment Shape { }\nGroup { children [\n Transform { translation 5 5 5\n"
                            "  children [ " + shape + " ] }\n " + shape + "] }\n";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nested.wrl"));
    WriteFile(path, file);
    RecordingProgress progress;
    const auto imported = ImportPath(path, nullptr, &progress);
    ASSERT_EQ(imported->size(), 2u);
    for (GeometryObject* object : imported->objects) {
        ASSERT_EQ(object->GetVertexCount(), 4);
        ASSERT_EQ(object->GetFaceCount(), 2);
        // Both copies give the same position, -0.5 from the mirrored .5: the translation 5 5 5 of
        // the enclosing Transform is not applied.
        EXPECT_FLOAT_EQ(object->GetVertices()[3].position.x, -0.5f);
        EXPECT_FLOAT_EQ(object->GetVertices()[3].position.z, 1.0f);
        EXPECT_EQ(object->GetFaces()[1].corners[2], 3);
    }
    EXPECT_EQ(progress.GetValue(), file.size());
}

TEST(VrmlImporter, PointsAreReadWhereverTheFacesStand)
{
    // The points of a Shape are read once its faces are known: the fields in either order, the
    // file ending right at the Shape's end, and a Shape of points alone before one with faces
    // (which is passed over, its points never read) give the same mesh.
    const QByteArray points = "coord Coordinate { point [ 0 0 0,\n 1 0 0,\n# a comment line\n 1 1 0\n .5 .5 1 ] }";
    const QByteArray faces = "coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ]";
    // Each body must give the same mesh. The last one starts with a Shape of a single point and no
    // faces; 4 vertices in the result show that this point was neither imported nor mixed into the
    // mesh that follows.
    const std::pair<const char*, QByteArray> cases[] = {
        {"points first", "Shape { geometry IndexedFaceSet { " + points + " " + faces + " } }\n"},
        {"faces first", "Shape { geometry IndexedFaceSet { " + faces + " " + points + " } }\n"},
        {"file ends at the shape", "Shape { geometry IndexedFaceSet { " + points + " " + faces + " } }"},
        {"a shape of points before", "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 7 7 7 ] } } }\n"
                                     "Shape { geometry IndexedFaceSet { " + faces + " " + points + " } }"},
    };
    QTemporaryDir folder;
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(QStringLiteral("order.wrl"));
        WriteFile(path, "#VRML V2.0 utf8\n" + body);
        const auto imported = ImportPath(path);
        ASSERT_EQ(imported->size(), 1u);
        const GeometryObject* object = (*imported)[0];
        ASSERT_EQ(object->GetVertexCount(), 4);
        ASSERT_EQ(object->GetFaceCount(), 2);
        EXPECT_FLOAT_EQ(object->GetVertices()[1].position.x, -1.0f);
        EXPECT_FLOAT_EQ(object->GetVertices()[3].position.x, -0.5f);
        EXPECT_FLOAT_EQ(object->GetVertices()[3].position.z, 1.0f);
        EXPECT_EQ(object->GetFaces()[1].corners[2], 3);
    }
}

TEST(VrmlImporter, ErrorsAreLoggedWithTheirCause)
{
    // VRML faces must be triangles here: a quad is an error, where OBJ and PLY split it. In the
    // rows with an index out of range the list holds one point or one texture pair, so that 0 is
    // the one valid index. The long line is one byte over 16 MiB (16 << 20). The row that breaks
    // off inside the points shows that the end of the input is not taken for a closing bracket.
    const std::vector<ErrorCase> cases = {
        {"not VRML", "#X3D V3.0\n", "Wrong file type"},
        {"quad face", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 1 0 0 0 1 0 "
                      "1 1 0 ] } coordIndex [ 0, 1, 2, 3, -1 ] } }\n",
         "Malformed coord index array at position: 1"},
        {"index beyond the points", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 "
                                    "] } coordIndex [ 0 1 2 -1 ] } }\n",
         "Coord index out of range"},
        {"texture indices differ from faces", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { "
                                              "point [ 0 0 0 1 0 0 0 1 0 ] } coordIndex [ 0 1 2 -1 ] texCoord "
                                              "TextureCoordinate { point [ 0 0 ] } texCoordIndex [ 0 0 0 -1 0 0 0 -1 ] } }\n",
         "Number of texture coordinate indexes doesn't match number of faces"},
        {"texture index beyond the pairs", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { "
                                           "point [ 0 0 0 1 0 0 0 1 0 ] } coordIndex [ 0 1 2 -1 ] texCoord "
                                           "TextureCoordinate { point [ 0 0 ] } texCoordIndex [ 0 0 5 -1 ] } }\n",
         "Texture coordinate index out of range"},
        {"input ends in points", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0",
         "Malformed end of vertex array"},
        {"input ends before a coord body", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate",
         "Malformed coordinate data"},
        {"points without bracket", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point 0 } } }",
         "Malformed vertex array"},
        {"a line of zeros longer than a line may be", "#VRML V2.0 utf8\n" + QByteArray((16 << 20) + 1, '\0'),
         "Line too long"},
        {"points without faces", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 "
                                 "1 0 0 0 1 0 ] } } }\n",
         "No faces in the file"},
    };
    ExpectEachErrorLogged(QStringLiteral("case.wrl"), cases, false);
}

TEST(ObjImporter, ALineLongerThanALineMayBeFailsTheImport)
{
    // A damaged file of zeros is one endless line: it is refused once a line passes 1 MiB,
    // without holding the rest; a long line below that is read.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("zeros.obj"));
    // The first four lines are a complete mesh, yet nothing is imported: the line of 1,048,577
    // bytes fails the import as a whole and keeps nothing read before it.
    WriteFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n" + QByteArray((1 << 20) + 1, '\0'));
    LogCapture log;
    EXPECT_EQ(ImportPath(path)->size(), 0u);
    EXPECT_TRUE(log.Text().contains(QStringLiteral("ObjImporter::Import line longer than 1048576 bytes")))
        << log.Text().toStdString();

    // A long line that ends, with whole lines after it, is refused all the same.
    {
        // A comment line counts like any other: "# " and 1,048,576 letters make 1,048,578 bytes.
        WriteFile(path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n# " + QByteArray(1 << 20, 'x') + "\nv 0 0 1\nf 1 2 5\n");
        // A capture of its own, since the message of the first import would satisfy the check.
        LogCapture endedLog;
        EXPECT_EQ(ImportPath(path)->size(), 0u);
        EXPECT_TRUE(endedLog.Text().contains(QStringLiteral("ObjImporter::Import line longer than 1048576 bytes")))
            << endedLog.Text().toStdString();
    }

    // The first line has 524,290 bytes, about half the limit, so the mesh after it is read.
    WriteFile(path, "# " + QByteArray(1 << 19, 'x') + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(ImportPath(path)->size(), 1u);
}

// A grid of side x side points at multiples of 1/8 (exact in every format) and two triangles
// per cell, written as binary PLY, as OBJ and as VRML with its lists on one line or one entry a
// line: the text files span several read blocks, and each reads as the binary PLY does.
TEST(TextMeshFiles, FilesOfManyBlocksReadAsTheirBinaryTwin)
{
    // Gives 300 x 300 = 90,000 vertices and 2 x 299 x 299 = 178,802 triangles. The file sizes
    // follow from it: a smaller grid can drop below the 3 MiB asked for further down.
    constexpr int side = 300;
    QByteArray ply = "ply\nformat binary_little_endian 1.0\nelement vertex " + QByteArray::number(side * side) +
                     "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                     QByteArray::number(2 * (side - 1) * (side - 1)) +
                     "\nproperty list uchar int vertex_indices\nend_header\n";
    QByteArray obj = "# grid\n", points, faces;
    const auto putLe = [&ply](auto value) {
        uchar bytes[sizeof(value)];
        qToLittleEndian(value, bytes);
        ply.append(reinterpret_cast<const char*>(bytes), sizeof(value));
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // x = 2, y = 1 gives (-9.75, 0.375, 0.75). The largest value, 299 x 0.375 = 112.125,
            // needs six digits, which is just what QByteArray::number writes by default, so the
            // text holds each value exactly. A larger grid or a finer step can break the equality
            // checked below.
            const float p[3] = {x * 0.125f - 10.0f, y * 0.375f, ((x * 7 + y * 3) % 11) * 0.125f};
            for (float value : p)
                putLe(value);
            const QByteArray text = QByteArray::number(p[0]) + ' ' + QByteArray::number(p[1]) + ' ' +
                                    QByteArray::number(p[2]);
            // Odd rows end in "\r\n", so the OBJ reader meets both kinds of line end in one file.
            obj += "v " + text + (y % 2 ? "\r\n" : "\n");
            points += text + ",\n";
        }
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            // a and b are neighbours in a row, c and d the points below or above them in the next
            // row. The two triangles share the edge from a to d: the first cell gives 0, 1, 301
            // and 0, 301, 300.
            const int a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            for (const std::array<int, 3>& t : {std::array<int, 3>{a, b, d}, std::array<int, 3>{a, d, c}}) {
                ply.append('\3');
                for (int v : t)
                    putLe(static_cast<qint32>(v));
                // OBJ counts vertices from 1, hence the + 1; PLY and VRML count from 0, and VRML
                // ends each face with -1.
                obj += "f " + QByteArray::number(t[0] + 1) + ' ' + QByteArray::number(t[1] + 1) + ' ' +
                       QByteArray::number(t[2] + 1) + '\n';
                faces += QByteArray::number(t[0]) + ' ' + QByteArray::number(t[1]) + ' ' + QByteArray::number(t[2]) +
                         " -1\n";
            }
        }
    const auto vrml = [&](const QByteArray& pointList, const QByteArray& faceList) {
        return "#VRML V2.0 utf8\n# a comment line\nShape { geometry IndexedFaceSet {\n coord Coordinate { point [\n" +
               pointList + "] }\n coordIndex [\n" + faceList + "] } }\n";
    };
    // Copies, because the line-by-line lists are still needed for lines.wrl. With blanks for line
    // ends the face list is a single line of at most 178,802 x 21 = 3,754,842 bytes, below the 16
    // MiB past which the VRML import fails.
    QByteArray oneLinePoints = points, oneLineFaces = faces;
    oneLinePoints.replace('\n', ' ');
    oneLineFaces.replace('\n', ' ');
    const std::pair<const char*, QByteArray> files[] = {
        {"grid.obj", obj}, {"lines.wrl", vrml(points, faces)}, {"one-line.wrl", vrml(oneLinePoints, oneLineFaces)}};

    QTemporaryDir folder;
    const QString twin = folder.filePath(QStringLiteral("grid.ply"));
    WriteFile(twin, ply);
    // The binary file holds the raw floats, so it involves no parsing of decimal numbers and can
    // serve as the reference. It goes through the same import, so both sides have x mirrored.
    const std::unique_ptr<ImportedObjects> reference = ImportPath(twin);
    ASSERT_EQ(reference->size(), 1u);
    const GeometryObject& expected = *(*reference)[0];
    ASSERT_EQ(expected.GetVertexCount(), side * side);
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        // A file that fits one read block would not show whether entries cut at the end of a block
        // are joined again, and the test would pass without trying it.
        ASSERT_GT(content.size(), 3 << 20) << "the file fits one read block";
        const QString path = folder.filePath(QLatin1String(name));
        WriteFile(path, content);
        const std::unique_ptr<ImportedObjects> imported = ImportPath(path);
        ASSERT_EQ(imported->size(), 1u);
        const GeometryObject& object = *(*imported)[0];
        ASSERT_EQ(object.GetVertexCount(), expected.GetVertexCount());
        ASSERT_EQ(object.GetFaceCount(), expected.GetFaceCount());
        // Positions are compared with == and in order: the readers must keep the file's vertex
        // order, since the faces are compared by index.
        for (int i = 0; i < object.GetVertexCount(); ++i)
            ASSERT_EQ(object.GetVertices()[i].position, expected.GetVertices()[i].position) << "vertex " << i;
        for (int f = 0; f < object.GetFaceCount(); ++f)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(object.GetFaces()[f].corners[k], expected.GetFaces()[f].corners[k]) << "face " << f;
    }
}

} // namespace
} // namespace Tovo::Test
