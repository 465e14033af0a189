// Mesh storage: arrays, the export blob and the screen-space face pick.
#include "tovo/geometry/GeometryObject.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/utils/Compression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace RenderableTestCases {

using namespace Tovo;

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Renderable;
using Tovo::Math::Point;

// Checks how a mesh object manages its arrays, what it writes into the export blob and which face
// a pick returns. The array and texture tests look at the state after successful and failed calls.
// The blob test runs the export job, undoes its packing with DecodeBlob and walks the plain bytes
// by offset, where each text's length gives the start of the next field. The pick tests share a
// fixture of nine vertices and four faces, and pass a depth that PickFace both reads as a limit
// and lowers on a hit.
TEST(RenderableArrays, CreateReplacesAndZeroCountFrees)
{
    GeometryObject mesh(nullptr, false);
    ASSERT_TRUE(mesh.CreateFaces(4));
    EXPECT_EQ(mesh.GetFaceCount(), 4);
    ASSERT_TRUE(mesh.CreateFaces(0));
    EXPECT_EQ(mesh.GetFaces(), nullptr);
    EXPECT_EQ(mesh.GetFaceCount(), 0);

    ASSERT_TRUE(mesh.CreateVertexPrimaryColors(2));
    ASSERT_TRUE(mesh.CreateVertexSecondaryColors(2));
    // New colours start as opaque white in both arrays.
    for (const Math::Color* colors : {mesh.GetPrimaryColors(), mesh.GetSecondaryColors()}) {
        EXPECT_EQ(colors[1].r, 1.0f);
        EXPECT_EQ(colors[1].a, 1.0f);
    }
    // Only the secondary array is dropped; pointer and count must be reset together.
    mesh.ClearSecondaryColors();
    EXPECT_EQ(mesh.GetSecondaryColors(), nullptr);
    EXPECT_EQ(mesh.GetSecondaryColorCount(), 0);

    // A count whose byte size does not fit 32 bits fails and keeps the old array, made or left
    // unwritten alike.
    for (const bool unfilled : {false, true}) {
        SCOPED_TRACE(unfilled ? "unfilled" : "made");
        ASSERT_TRUE(mesh.CreateVertices(3, unfilled));
        const auto* vertices = mesh.GetVertices();
        // 0x10000000 is 2^28, so at 16 bytes an element the size is already 2^32, which wraps to 0
        // in 32 bits.
        EXPECT_FALSE(mesh.CreateVertices(0x10000000u, unfilled));
        EXPECT_EQ(mesh.GetVertexCount(), 3);
        // The same pointer, not just the same count, shows that the old array was neither freed
        // nor replaced.
        EXPECT_EQ(mesh.GetVertices(), vertices);
        ASSERT_TRUE(mesh.CreateFaces(5, unfilled));
        EXPECT_FALSE(mesh.CreateFaces(0x10000000u, unfilled));
        EXPECT_EQ(mesh.GetFaceCount(), 5);
        ASSERT_TRUE(mesh.CreateFaces(0, unfilled));
        EXPECT_EQ(mesh.GetFaces(), nullptr);
    }
    // Made faces are default ones.
    ASSERT_TRUE(mesh.CreateFaces(2));
    EXPECT_EQ(mesh.GetFaces()[1].flags, 0);
    EXPECT_EQ(mesh.GetFaces()[1].corners[2], 0);
}

TEST(RenderableTexture, UploadNeededOnlyWithTextureCoordinates)
{
    GeometryObject mesh(nullptr, false);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    mesh.SetTextureImage(image);
    // The picture is converted when it is set, whatever format it came in.
    EXPECT_EQ(mesh.GetTextureImage().format(), QImage::Format_RGBA8888);
    EXPECT_FALSE(mesh.NeedsTextureUpload());
    ASSERT_TRUE(mesh.CreateTextureCooridnates(1));
    EXPECT_TRUE(mesh.NeedsTextureUpload());
    // A failed load must leave the previous picture in place, still four pixels wide.
    EXPECT_FALSE(mesh.LoadTextureImage(L"/nonexistent/picture.png"));
    EXPECT_EQ(mesh.GetTextureImage().width(), 4);
}


// Reads four bytes as a little-endian number. The top byte is widened to unsigned first, because
// shifting it by 24 as an int could run into the sign bit.
uint32_t U32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reverses the scrambling and compression of an export blob.
std::string DecodeBlob(const unsigned char* data, uint32_t size)
{
    EXPECT_GE(size, 8u);
    EXPECT_EQ(std::memcmp(data, Geometry::Exporters::StlxFormat::Magic, 4), 0);
    const auto& key = ApplicationSettings::Settings::Instance().StlxScrambleKey;
    // Eight bytes are not payload: the four magic bytes in front and the masked plain size at the
    // end.
    std::string compressed(size - 8, '\0');
    // The 16-byte key repeats from the first payload byte, not from the start of the blob. This
    // must come before Uncompress, as the data was compressed first and scrambled afterwards.
    for (size_t i = 0; i < compressed.size(); ++i)
        compressed[i] = static_cast<char>(data[4 + i] ^ key[i % 16]);
    const uint32_t plainSize = U32(data + size - 4) ^ Geometry::Exporters::StlxFormat::SizeMask;
    std::string plain(plainSize, '\0');
    // Holds the buffer's capacity going in and the number of bytes written coming out.
    size_t plainLength = plainSize;
    EXPECT_TRUE(Utils::Uncompress(plain.data(), &plainLength, compressed.data(), compressed.size()));
    EXPECT_EQ(plainLength, plainSize);
    return plain;
}


TEST(RenderableStlBlob, HoldsWorldPositionsFacesAndTexts)
{
    GeometryObject mesh(nullptr, false);
    mesh.SetObjectId(0x1F403);
    ASSERT_TRUE(mesh.CreateVertices(3));
    ASSERT_TRUE(mesh.CreateFaces(2));
    for (int v = 0; v < 3; ++v)
        mesh.GetVertices()[v].position = Point(static_cast<float>(v), 0, 0);
    mesh.GetFaces()[0] = Face(0, 1, 2);
    mesh.GetFaces()[0].flags = Face::SmoothFlag | Face::SelectedFlag;
    mesh.GetFaces()[1] = Face(2, 1, 0);
    // The translation is what tells world positions from local ones: vertex 2 at (2, 0, 0) must be
    // stored as (12, 20, 30).
    mesh.GetParameters()->objectMatrix.Translate(10, 20, 30);

    // Must start as null, since the job frees whatever array the pointer already holds.
    unsigned char* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(mesh.RunGetStlDataJob(&data, &size));
    const std::string blob = DecodeBlob(data, size);
    const auto* p = reinterpret_cast<const unsigned char*>(blob.data());
    EXPECT_EQ(U32(p), 3u);
    EXPECT_EQ(U32(p + 4), 2u);
    float x;
    // Two counts take 8 bytes and a position takes 12, so vertex 2 starts at 8 + 24. The bytes are
    // copied out because a float read through a byte pointer would break the aliasing rules.
    std::memcpy(&x, p + 8 + 12 * 2, 4);
    EXPECT_EQ(x, 12.0f);
    float z;
    std::memcpy(&z, p + 8 + 12 * 2 + 8, 4);
    EXPECT_EQ(z, 30.0f);
    // A face record is 20 bytes: three corners, the object's id at offset 12 and a smooth word at
    // offset 16.
    const unsigned char* faces = p + 8 + 36;
    EXPECT_EQ(U32(faces + 8), 2u);
    EXPECT_EQ(U32(faces + 12), 0x1F403u);
    // The face is also selected, yet the word is exactly 1, so selection does not leak into the
    // export.
    EXPECT_EQ(U32(faces + 16), 1u);
    EXPECT_EQ(U32(faces + 20 + 16), 0u);
    const unsigned char* texts = faces + 40;
    // Both lengths stand before both texts, the second text's length first; the later texts each
    // follow their own length.
    const uint32_t length2 = U32(texts);
    const uint32_t length1 = U32(texts + 4);
    EXPECT_LE(length2, 255u);
    const unsigned char* after = texts + 8 + length1 + length2;
    EXPECT_EQ(U32(after), 1u) << "part kind of a wafer";
    const uint32_t length3 = U32(after + 4);
    const unsigned char* name = after + 8 + length3;
    const uint32_t nameLength = U32(name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 4), nameLength), "Velistra 3D");
    const unsigned char* version = name + 4 + nameLength;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(version + 4), U32(version)), "2.4.0.2020");
    // The 32 fixed bytes are eight 32-bit words: two counts, the part kind and five text lengths.
    // The three positions add 36 and the two faces 40.
    EXPECT_EQ(blob.size(), 32 + 36 + 40 + length1 + length2 + length3 + nameLength + U32(version));

    // A second run frees the first result; an empty mesh gives 32 bytes plus the texts.
    GeometryObject empty(nullptr, false);
    ASSERT_TRUE(empty.RunGetStlDataJob(&data, &size));
    const std::string emptyBlob = DecodeBlob(data, size);
    EXPECT_EQ(emptyBlob.size(), 32 + length1 + length2 + length3 + nameLength + U32(version));
    // The last result stays with the caller, who releases it as an array.
    delete[] data;
}


// Two coincident triangles under (0, 0) at depth 0.5, one off to the side and a degenerate one
// (three points on a line); identity view.
class RenderablePick : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mesh.CreateVertices(9));
        const Point points[9] = {Point(-1, -1, 0.5f), Point(1, -1, 0.5f), Point(0, 1, 0.5f),
                                 Point(2, 2, 0.2f),   Point(3, 2, 0.2f),  Point(2, 3, 0.2f),
                                 Point(5, 5, 0.1f),   Point(6, 6, 0.1f),  Point(7, 7, 0.1f)};
        for (int v = 0; v < 9; ++v)
            mesh.GetVertices()[v].position = points[v];
        ASSERT_TRUE(mesh.CreateFaces(4));
        // The side face comes first so that the expected hit is index 1 rather than a default 0.
        // Faces 1 and 2 share their corners in opposite winding, so a pick that depended on
        // winding would show up.
        mesh.GetFaces()[0] = Face(3, 4, 5);
        mesh.GetFaces()[1] = Face(0, 1, 2);
        mesh.GetFaces()[2] = Face(2, 1, 0);
        mesh.GetFaces()[3] = Face(6, 7, 8);
    }
    GeometryObject mesh{nullptr, false};
    Math::Matrix view;
    static bool Accept(const Point&) { return true; }
};


TEST_F(RenderablePick, EqualDepthKeepsTheLowerIndex)
{
    float depth = 10000.0f;
    Math::GeometryObjectPoint hit;
    // Face 1 lowers the depth from 10000 to 0.5; face 2 then lies at the same depth, which is not
    // nearer, so it does not replace the hit.
    ASSERT_TRUE(mesh.PickFace(0.0f, 0.0f, depth, view, hit, Accept));
    EXPECT_EQ(hit.index, 1);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_FLOAT_EQ(hit.point.z, 0.5f);
}

TEST_F(RenderablePick, MissesAndFilters)
{
    // (0.9, 0.9) is inside the box of the middle triangle, but its right edge at that height is at
    // x = 0.05. (2.2, 2.2) is inside the side face because 4.4 is below the 5 of its slanted edge.
    // (5, 5) and (6, 6) are corners of the degenerate face, which has no area and cannot be hit.
    struct Case {
        const char* name;
        float x, y, depth;
        bool accept;
        bool expected;
    } cases[] = {
        {"outside every face", 5.0f, 5.0f, 10000.0f, true, false},
        {"in the bounds but outside the triangle", 0.9f, 0.9f, 10000.0f, true, false},
        {"not nearer than the given depth", 0.0f, 0.0f, 0.5f, true, false},
        {"filter refuses", 0.0f, 0.0f, 10000.0f, false, false},
        {"side face", 2.2f, 2.2f, 10000.0f, true, true},
        {"exactly on an edge", 0.0f, -1.0f, 10000.0f, true, true},
        {"exactly on a corner", 3.0f, 2.0f, 10000.0f, true, true},
        {"on a degenerate face only", 6.0f, 6.0f, 10000.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, because a hit overwrites the depth.
        float depth = c.depth;
        Math::GeometryObjectPoint hit;
        const bool accept = c.accept;
        EXPECT_EQ(mesh.PickFace(c.x, c.y, depth, view, hit, [accept](const Point&) { return accept; }), c.expected);
    }
    float depth = 1.0f;
    Math::GeometryObjectPoint hit;
    // The triangle at 0.5 is nearer than 1.0 and would be hit, so the miss comes from the null
    // filter alone.
    EXPECT_FALSE(mesh.PickFace(0.0f, 0.0f, depth, view, hit, nullptr));
}

}  // namespace RenderableTestCases
