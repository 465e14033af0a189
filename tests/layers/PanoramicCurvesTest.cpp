// Panoramic curves: sampling, length, the tooth marks along the curve and the study file's form.

#include "tovo/layers/PanoramicCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using Tovo::Layers::PanoramicCurves;
using Tovo::Layers::ToothMark;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

PanoramicCurves StraightCurve(float length, int curve = 0)
{
    PanoramicCurves c;
    c.m_nActiveCurve = curve;
    c.m_AxisU[curve] = Vector(1, 0, 0);
    c.m_AxisV[curve] = Vector(0, 1, 0);
    c.m_vecPoints[curve] = {Point(0, 0, 0), Point(length, 0, 0)};
    return c;
}

int CountSamples(const PanoramicCurves& c)
{
    int n = 0;
    c.ForEachCurvePoint([&](int, const Point*) { ++n; });
    return n;
}

} // namespace

TEST(PanoramicCurves, OnePointHasNoLengthAndNoMarks)
{
    PanoramicCurves c;
    c.m_vecPoints[0] = {Point(1, 2, 3)};
    EXPECT_EQ(c.GetLength(), 0.0f);
    c.Update();
    EXPECT_TRUE(c.m_vecToothMarks[0].empty());
    EXPECT_EQ(CountSamples(c), 0);
}

TEST(PanoramicCurves, SampleCountsAndLengthOfStraightSegments)
{
    EXPECT_EQ(CountSamples(StraightCurve(20)), 10);
    EXPECT_NEAR(StraightCurve(20).GetLength(), 20.0f, 1e-4);
    EXPECT_EQ(CountSamples(StraightCurve(100)), 20);
    EXPECT_NEAR(StraightCurve(100).GetLength(), 100.0f, 1e-3);
}

TEST(PanoramicCurves, DefaultMarksOfAShortUpperCurveFitInside)
{
    PanoramicCurves c = StraightCurve(40);
    c.Update();
    const auto& marks = c.m_vecToothMarks[0];
    ASSERT_EQ(marks.size(), 16u);
    EXPECT_NEAR(c.m_fWidthScale[0], 20.0f / 70.2f, 1e-5);
    EXPECT_NEAR(c.m_fHalfLength[0], 20.0f, 1e-4);
    const int keys[16] = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marks[i].m_nKey, keys[i]);
        const float half = marks[i].m_fHalfWidth * c.m_fWidthScale[0];
        EXPECT_GE(marks[i].m_fPosition - half, -1e-3f);
        EXPECT_LE(marks[i].m_fPosition + half, 40.0f + 1e-3f);
        if (i > 0) {
            EXPECT_LT(marks[i - 1].m_fPosition, marks[i].m_fPosition);
        }
    }
    // The midline between 11 and 21 lies at the middle of the curve.
    EXPECT_NEAR((marks[7].m_fPosition + marks[8].m_fPosition) / 2, 20.0f, 0.5f);
    // Placed on the curve: x equals the arc length on a straight line.
    EXPECT_NEAR(marks[8].m_Point.x, marks[8].m_fPosition, 1e-3);
}

TEST(PanoramicCurves, LowerJawKeysAndWidths)
{
    PanoramicCurves c = StraightCurve(200, 1);
    c.Update();
    const auto& marks = c.m_vecToothMarks[1];
    ASSERT_EQ(marks.size(), 16u);
    EXPECT_EQ(marks.front().m_nKey, 48);
    EXPECT_EQ(marks.back().m_nKey, 38);
    EXPECT_FLOAT_EQ(marks[7].m_fHalfWidth, 2.8f);
    EXPECT_FLOAT_EQ(c.m_fWidthScale[1], 1.0f);
    // A long curve keeps nominal widths, centred: 41 ends where 31 starts, at the middle.
    EXPECT_NEAR(marks[7].m_fPosition + 2.8f, 100.0f, 1e-3);
    EXPECT_NEAR(marks[8].m_fPosition - 2.8f, 100.0f, 1e-3);
}

TEST(PanoramicCurves, SelectFindAndMove)
{
    PanoramicCurves c = StraightCurve(200);
    c.Update();
    c.m_nActiveCurve = 1;
    c.m_AxisU[1] = Vector(1, 0, 0);
    c.m_AxisV[1] = Vector(0, 1, 0);
    c.m_vecPoints[1] = {Point(0, 0, 0), Point(200, 0, 0)};
    c.Update();
    c.SelectToothMarks(11, true);
    c.SelectToothMarks(21, false);
    EXPECT_TRUE(c.FindToothMark(21).m_bSelected);
    EXPECT_FALSE(c.FindToothMark(11).m_bSelected);
    EXPECT_TRUE(c.GetSelectedToothMarks().empty());  // active curve is the lower one
    const ToothMark none = c.FindToothMark(99);
    EXPECT_EQ(none.m_nKey, 0);
    EXPECT_EQ(none.m_fPosition, 0.0f);

    const auto before = c.m_vecToothMarks[1];
    c.MoveToothMark(21, Point(50, 3, 0));  // the lower curve has no tooth 21
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(c.m_vecToothMarks[1][i].m_fPosition, before[i].m_fPosition);
    c.MoveToothMark(31, Point(130.25f, 3, 0));
    const ToothMark moved = c.FindToothMark(31);
    EXPECT_NEAR(moved.m_fPosition, 130.25f, 0.05f);
    // Its right neighbour was pushed so that they do not overlap.
    const ToothMark next = c.FindToothMark(32);
    EXPECT_GE(next.m_fPosition - next.m_fHalfWidth, moved.m_fPosition + moved.m_fHalfWidth - 1e-3f);
}

TEST(PanoramicCurves, AppendToBothCurvesEmptiesMarks)
{
    PanoramicCurves c = StraightCurve(50);
    c.Update();
    // A point of the study file's form, x and z negated against the volume's frame.
    c.AppendStoredPointToBothCurves(Point(1, 2, 3));
    EXPECT_EQ(c.m_vecPoints[0].size(), 3u);
    EXPECT_EQ(c.m_vecPoints[1].size(), 1u);
    EXPECT_EQ(c.m_vecPoints[0].back(), Point(-1, 2, -3));
    EXPECT_EQ(c.m_vecPoints[1].back(), Point(-1, 2, -3));
    EXPECT_TRUE(c.m_vecToothMarks[0].empty());
}

// The study file's form of points and marks is x and z negated, bit for bit (a zero keeps its
// sign through the way there and back), and reading it builds the curve of the volume's frame.
TEST(PanoramicCurves, StoredFormNegatesXAndZBitForBit)
{
    PanoramicCurves c;
    c.m_AxisU[0] = Vector(1, 0, 0);
    c.m_AxisV[0] = Vector(0, 1, 0);
    const std::vector<Point> stored = {Point(0.0f, -0.0f, 3.0f), Point(-40.5f, 0.0f, 3.0f), Point(-80.0f, 0.0f, 3.0f)};
    c.AppendStoredPoints(stored);
    ASSERT_EQ(c.m_vecPoints[0].size(), 3u);
    EXPECT_EQ(c.m_vecPoints[0][1], Point(40.5f, 0.0f, -3.0f));
    EXPECT_TRUE(std::signbit(c.m_vecPoints[0][0].x));
    EXPECT_TRUE(std::signbit(c.m_vecPoints[0][0].y));
    ASSERT_EQ(c.m_vecToothMarks[0].size(), 16u) << "the marks are built afresh";
    // The marks lie on the curve of the volume's frame: along +x at z = -3.
    for (const ToothMark& mark : c.m_vecToothMarks[0])
        EXPECT_NEAR(mark.m_Point.z, -3.0f, 1e-4f);
    const std::vector<Point> back = c.GetStoredPoints(0);
    ASSERT_EQ(back.size(), stored.size());
    EXPECT_EQ(std::memcmp(back.data(), stored.data(), sizeof(Point) * stored.size()), 0);

    ToothMark mark;
    mark.m_Point = Point(-1.0f, 2.0f, -0.0f);
    mark.m_Normal = Vector(0.6f, 0.0f, 0.8f);
    mark.m_nKey = 13;
    c.SetStoredMarks({mark});
    ASSERT_EQ(c.m_vecToothMarks[0].size(), 1u);
    EXPECT_EQ(c.m_vecToothMarks[0][0].m_Point, Point(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(c.m_vecToothMarks[0][0].m_Normal, Vector(-0.6f, 0.0f, -0.8f));
    const std::vector<ToothMark> marks = c.GetStoredMarks(0);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(std::memcmp(&marks[0].m_Point, &mark.m_Point, sizeof(Point)), 0);
    EXPECT_EQ(std::memcmp(&marks[0].m_Normal, &mark.m_Normal, sizeof(Point)), 0);
    EXPECT_EQ(marks[0].m_nKey, 13);
    EXPECT_TRUE(c.GetStoredPoints(1).empty());
}

TEST(PanoramicCurves, DefaultArchHasFivePointsInTheVolume)
{
    PanoramicCurves c;
    c.CreateDefaultCurve(100, 200, 0.5f, Point(0, 0, 0), Vector(1, 0, 0), Vector(0, 0, 1));
    ASSERT_EQ(c.m_vecPoints[0].size(), 5u);
    // r = 100 x 0.4 x 0.5 = 20; the middle point is centre - V, the first (V - U) / 2.
    EXPECT_NEAR(c.m_vecPoints[0][2].z, -20.0f, 1e-4);
    EXPECT_NEAR(c.m_vecPoints[0][0].x, -10.0f, 1e-4);
    EXPECT_NEAR(c.m_vecPoints[0][0].z, 10.0f, 1e-4);
    EXPECT_EQ(c.m_vecToothMarks[0].size(), 16u);
    c.CreateDefaultCurve(100, 200, 0.5f, Point(5, 5, 5), Vector(1, 0, 0), Vector(0, 0, 1));
    EXPECT_EQ(c.m_vecPoints[0].size(), 5u);
}
