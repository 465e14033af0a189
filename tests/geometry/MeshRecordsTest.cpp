/*
 * Checks the small records that meshes are built from, without building a mesh object. The
 * construction tests pin down what each constructor fills in and what it leaves at its default.
 * The remaining tests cover the packing of a flag byte into a wider integer and the numbering of
 * vertices made on edges. The tests share no state, so they can run in any order.
 */
#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/ClipVertexD.h"
#include "tovo/geometry/EdgeVertexMap.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/ParameterRecord.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/math/MeshEdge.h"

#include <gtest/gtest.h>

namespace MeshRecordsTestCases {

using namespace Tovo;

namespace {

// Compares exactly, without a tolerance, since the coordinates passed in are small whole numbers
// that a float holds exactly.
void ExpectPoint(const Math::Point& p, float x, float y, float z)
{
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

} // namespace

TEST(MeshRecordsConstruction, DefaultsAreZeroAndPointConstructorsSetOnlyThePosition)
{
    const Geometry::Vertex vertex(Math::Point(1, 2, 3));
    ExpectPoint(vertex.position, 1, 2, 3);
    ExpectPoint(vertex.displacement, 0, 0, 0);
    ExpectPoint(vertex.normal, 0, 0, 0);

    const Geometry::Face face;
    // The bitwise OR is zero only if all three corners are zero.
    EXPECT_EQ(face.corners[0] | face.corners[1] | face.corners[2], 0);
    EXPECT_EQ(face.flags, 0);
    ExpectPoint(face.normal, 0, 0, 0);

    const Geometry::WorkFace work;
    EXPECT_EQ(work.sideCode, Geometry::WorkFace::Unclassified);
    EXPECT_FALSE(work.split);
    EXPECT_FALSE(work.mark);

    const Geometry::ClipVertex clip(Math::Point(4, 5, 6));
    EXPECT_EQ(clip.index, 0);
    EXPECT_EQ(clip.flags, 0);
    ExpectPoint(clip.vertex.position, 4, 5, 6);
    ExpectPoint(clip.vertex.normal, 0, 0, 0);

    const Geometry::ClipVertexD clipD(Math::VectorD(1.5, 2.5, 3.5));
    EXPECT_EQ(clipD.position.y, 2.5);
    EXPECT_EQ(clipD.direction.x, 0.0);
    EXPECT_EQ(clipD.index + clipD.flags, 0);

    const Geometry::ParameterRecord record;
    EXPECT_TRUE(record.flag);
    EXPECT_TRUE(record.entries.empty());
    EXPECT_TRUE(record.values.empty());
}

TEST(MeshRecordsConstruction, MeshEdgeFormsSetDataAndFlag)
{
    const Math::MeshEdge none;
    const Math::MeshEdge pair(3, 7);
    // The two ends come as one pair here, which sets this form apart from the one taking two
    // separate indices.
    const Math::MeshEdge withData(std::make_pair(8, 9), 42);
    EXPECT_EQ(none.firstVertex + none.secondVertex + none.data, 0);
    EXPECT_FALSE(none.flag);
    EXPECT_EQ(pair.firstVertex, 3);
    EXPECT_EQ(pair.secondVertex, 7);
    EXPECT_EQ(pair.data, 0);
    EXPECT_EQ(withData.firstVertex, 8);
    EXPECT_EQ(withData.secondVertex, 9);
    EXPECT_EQ(withData.data, 42);
    EXPECT_FALSE(withData.flag);
}

// The flag byte is the lowest eight bits of flags; writing it must replace those bits and no
// others.
TEST(ClipVertexFlagByte, SettingTheFlagByteKeepsTheUpperBits)
{
    Geometry::ClipVertex vertex;
    vertex.flags = 0x12345600;
    vertex.SetFlagByte(1);
    EXPECT_EQ(vertex.flags, 0x12345601);
    EXPECT_EQ(vertex.GetFlagByte(), 1);
    // With every bit set, clearing the low byte must leave 0xFFFFFF00, which is -256 as a signed
    // value, so the sign bit survives too.
    vertex.flags = -1;
    vertex.SetFlagByte(0);
    EXPECT_EQ(vertex.flags, static_cast<int32_t>(0xFFFFFF00));
}

TEST(EdgeVertexMapIds, BothDirectionsOfAnEdgeShareOneNewId)
{
    // Ids are handed out from 100 upwards. Edge 3-5 takes 100 in either direction and edge 5-6
    // takes 101; asking again for 3-5 uses up no id, so the next one is 102.
    Geometry::EdgeVertexMap ids(100);
    EXPECT_EQ(ids.GetId(3, 5), 100);
    EXPECT_EQ(ids.GetId(5, 3), 100);
    EXPECT_EQ(ids.GetId(5, 6), 101);
    EXPECT_EQ(ids.GetId(3, 5), 100);
    EXPECT_EQ(ids.GetNextId(), 102);
}

}  // namespace MeshRecordsTestCases
