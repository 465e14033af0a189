// The Fiorelli arch's tooth layout along its curves against an independent numpy walk by arc
// length, its per-tooth values with their undo, the reference plane and the tooth frames.

#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tovo::Test {
namespace {

using Arches::FiorelliArch;
using History::HistoryManager;
using Math::Point;
using Math::Vector;

QJsonArray ToJson(const std::vector<Point>& points)
{
    QJsonArray list;
    for (const Point& p : points)
        list.append(QJsonArray{p.x, p.y, p.z});
    return list;
}

// A polyline of an arch: a parabola opening towards -y, from the side of quadrants 1 and 4 (-x,
// the curve's first point) to the other side, rising a little in z.
std::vector<Point> ArchCurvePoints(float halfWidth, float depth, float z, int count)
{
    std::vector<Point> curve;
    for (int i = 0; i < count; ++i) {
        const float x = -halfWidth + 2.0f * halfWidth * static_cast<float>(i) / static_cast<float>(count - 1);
        curve.emplace_back(x, depth * (1.0f - (x / halfWidth) * (x / halfWidth)), z + 0.02f * x);
    }
    return curve;
}

// Tooth points of one quadrant along the curve's side: pair k spans widths[k] outwards from the
// midline, set off from the curve by lift in z and sideways by 0.5 mm.
std::vector<Point> QuadrantPoints(const std::vector<float>& widths, float side, float depth, float halfWidth, float lift)
{
    std::vector<Point> points;
    float x = 0.3f;
    for (float width : widths) {
        for (float at : {x, x + (width > 0.0f ? width * 0.8f : 0.0f)}) {
            const float px = side * at;
            points.emplace_back(px + 0.5f, depth * (1.0f - (px / halfWidth) * (px / halfWidth)) - 0.5f, lift);
        }
        x += width * 0.8f + 0.2f;
    }
    return points;
}

class FiorelliArchTest : public ::testing::Test {
protected:
    void SetUp() override { HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }

    // Two jaws: the upper teeth complete but for a missing first premolar on the left and an
    // eighth pair on the right; the lower curve too short for the lower right quadrant.
    void FillTwoJaws()
    {
        arch.GetCurve(true) = ArchCurvePoints(60.0f, 25.0f, 1.0f, 17);
        arch.GetCurve(false) = ArchCurvePoints(24.0f, 22.0f, -1.0f, 9);
        arch.GetToothPoints(0) = QuadrantPoints({8.5f, 6.5f, 7.5f, 7.0f, 6.5f, 10.0f, 9.0f, 8.0f}, -1.0f, 25.0f, 60.0f, 1.2f);
        arch.GetToothPoints(1) = QuadrantPoints({8.5f, 6.5f, 7.5f, 0.0f, 6.5f, 10.0f, 9.0f}, 1.0f, 25.0f, 60.0f, 1.2f);
        arch.GetToothPoints(2) = QuadrantPoints({5.5f, 6.0f, 7.0f, 7.0f, 7.5f, 11.0f, 10.0f}, -1.0f, 22.0f, 24.0f, -1.2f);
        arch.GetToothPoints(3) = QuadrantPoints({5.5f, 6.0f, 7.0f, 7.0f, 7.5f, 11.0f}, 1.0f, 22.0f, 24.0f, -1.2f);
    }

    // The numpy layout of the arch as it is, with the per-tooth values of the given indices.
    FiorelliArch::PointLists Reference(const std::vector<int>& indices)
    {
        QJsonObject spacing;
        for (int index : indices) {
            const int code = (index / 8 == 0 ? 11 : index / 8 == 1 ? 21 : index / 8 == 2 ? 287 : 297) + index % 8;
            const int id = code << 8;
            spacing.insert(QString::number(index),
                           QJsonArray{arch.GetToothExtension(id, 1), arch.GetToothOffset(code), arch.GetToothExtension(id, 2)});
        }
        QJsonArray lists;
        for (int list = 0; list < 4; ++list)
            lists.append(ToJson(arch.GetToothPoints(list)));
        const QJsonArray answers = RunPythonReference(
            SourceDir() + QStringLiteral("/tests/arches/fiorelli_layout.py"),
            QJsonArray{QJsonObject{{"upper", ToJson(arch.GetCurve(true))},
                                   {"lower", ToJson(arch.GetCurve(false))},
                                   {"lists", lists},
                                   {"spacing", spacing}}});
        FiorelliArch::PointLists expected;
        if (answers.isEmpty())
            return expected;
        for (int list = 0; list < 4; ++list)
            for (const QJsonValue& p : answers[0].toArray()[list].toArray()) {
                const QJsonArray xyz = p.toArray();
                expected[static_cast<std::size_t>(list)].emplace_back(xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble());
            }
        return expected;
    }

    void ExpectLayout(const FiorelliArch::PointLists& expected)
    {
        for (std::size_t list = 0; list < 4; ++list) {
            SCOPED_TRACE(list);
            const std::vector<Point>& placed = arch.GetPositions()[list];
            ASSERT_EQ(placed.size(), expected[list].size());
            for (std::size_t i = 0; i < placed.size(); ++i)
                ExpectPointNear(placed[i], expected[list][i], 2e-3f);
        }
    }

    FiorelliArch arch{nullptr};
};

TEST_F(FiorelliArchTest, TeethFollowTheNumpyWalkWithOffsetsExtensionsGapsAndRunOffs)
{
    FillTwoJaws();
    // Offsets and extensions on both sides of both jaws: 11, 13, 21, 22, 33, 41 and 43.
    arch.SetToothOffset(11, 1.5f, nullptr);
    arch.SetToothOffset(13, 0.75f, nullptr);
    arch.SetToothOffset(21, 0.5f, nullptr);
    arch.SetToothExtension(22 << 8, 1, 0.4f, nullptr);
    arch.SetToothExtension(22 << 8, 2, 0.6f, nullptr);
    arch.SetToothOffset(256 + 33, 2.0f, nullptr);
    arch.SetToothOffset(256 + 41, 0.25f, nullptr);
    arch.SetToothExtension((256 + 43) << 8, 2, 1.0f, nullptr);
    const FiorelliArch::PointLists expected = Reference({0, 2, 8, 9, 18, 24, 26});
    ExpectLayout(expected);
    // The upper right keeps all eight teeth, the left its gap; the short lower curve stops the
    // lower right quadrant before its molars.
    EXPECT_EQ(arch.GetPositions()[0].size(), 16u);
    EXPECT_EQ(arch.GetPositions()[1][6], Point());
    EXPECT_EQ(arch.GetPositions()[1][7], Point());
    EXPECT_LT(arch.GetPositions()[2].size(), arch.GetToothPoints(2).size());
    EXPECT_FALSE(arch.GetPositions()[2].empty());
}

TEST_F(FiorelliArchTest, WithoutOffsetsBothSidesStartAtTheFirstToothProjectedOntoTheCurve)
{
    // A straight curve from -x (the side of quadrant 1) to +x.
    arch.GetCurve(true) = {Point(-30, 0, 0), Point(-10, 0, 0), Point(30, 0, 0)};
    // The first pair of quadrant 1 is missing; its second tooth lies 1 mm off the curve.
    arch.GetToothPoints(0) = {Point(0, 0, 0), Point(0, 0, 0.005f), Point(-2, 1, 0), Point(-9, 1, 0)};
    arch.GetToothPoints(1) = {Point(1, 1, 0), Point(6, 1, 0)};
    arch.UpdateCurves();
    const std::vector<Point>& right = arch.GetPositions()[0];
    const std::vector<Point>& left = arch.GetPositions()[1];
    ASSERT_EQ(right.size(), 4u);
    EXPECT_EQ(right[0], Point());
    EXPECT_EQ(right[1], Point());
    ExpectPointNear(right[2], Point(-2, 0, 0), 1e-5f);
    ExpectPointNear(right[3], Point(-9, 0, 0), 1e-5f);
    ASSERT_EQ(left.size(), 2u);
    ExpectPointNear(left[0], Point(-2, 0, 0), 1e-5f);
    ExpectPointNear(left[1], Point(3, 0, 0), 1e-5f);

    // A tooth longer than the rest of the curve ends the side, keeping the ones placed.
    arch.GetToothPoints(1) = {Point(1, 1, 0), Point(6, 1, 0), Point(6, 1, 0), Point(40, 1, 0), Point(40, 1, 0), Point(41, 1, 0)};
    arch.UpdateCurves();
    EXPECT_EQ(arch.GetPositions()[1].size(), 2u);
    // A point beside every segment's span finds no place: the side stays empty.
    arch.GetToothPoints(0) = {Point(-2, 40, 0), Point(-9, 40, 0)};
    arch.GetCurve(true) = {Point(30, 0, 0), Point(20, 10, 0)};
    arch.UpdateCurves();
    EXPECT_TRUE(arch.GetPositions()[0].empty());
}

TEST_F(FiorelliArchTest, PerToothValuesByCodeAndIdWithUndoAndReset)
{
    FillTwoJaws();
    arch.UpdateCurves();
    const FiorelliArch::PointLists before = arch.GetPositions();
    struct Case {
        int code;
        float value;
        bool stored;
    };
    // The codes of teeth 1-7 of each quadrant have offsets; third molars and other numbers none.
    const Case cases[] = {{11, 1.0f, true},        {17, 2.0f, true},         {18, 3.0f, false},
                          {21, 1.25f, true},       {27, 0.5f, true},         {256 + 31, 0.75f, true},
                          {256 + 37, 1.5f, true},  {256 + 38, 1.0f, false},  {256 + 41, 0.25f, true},
                          {256 + 47, 1.75f, true}, {31, 1.0f, false},        {256 + 11, 1.0f, false}};
    History::HistorySet* set = new History::HistorySet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        arch.SetToothOffset(c.code, c.value, set);
        EXPECT_EQ(arch.GetToothOffset(c.code), c.stored ? c.value : 0.0f);
    }
    // Extensions by object id; a third molar's id has them too, other "which" values none.
    arch.SetToothExtension(18 << 8, 1, 0.5f, set);
    arch.SetToothExtension(13 << 8, 3, 0.5f, set);
    EXPECT_EQ(arch.GetToothExtension(18 << 8, 1), 0.5f);
    EXPECT_EQ(arch.GetToothExtension(13 << 8, 3), 0.0f);
    EXPECT_EQ(arch.GetToothExtension(13 << 8, 1), 0.0f);
    HistoryManager::GetInstance()->PushSet(set);
    ExpectLayout(Reference({0, 6, 7, 8, 14, 16, 22, 24, 30}));

    // Reset keeps the extensions, and its undo brings the offsets back.
    auto* reset = new History::HistorySet();
    arch.ResetToothOffsets(reset);
    HistoryManager::GetInstance()->PushSet(reset);
    EXPECT_EQ(arch.GetToothOffset(11), 0.0f);
    EXPECT_EQ(arch.GetToothOffset(256 + 47), 0.0f);
    EXPECT_EQ(arch.GetToothExtension(18 << 8, 1), 0.5f);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(arch.GetToothOffset(256 + 47), 1.75f);
    // Undoing the edits lays the teeth out as before them.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(arch.GetToothOffset(11), 0.0f);
    EXPECT_EQ(arch.GetToothExtension(18 << 8, 1), 0.0f);
    for (std::size_t list = 0; list < 4; ++list)
        EXPECT_EQ(arch.GetPositions()[list], before[list]) << list;
}

TEST_F(FiorelliArchTest, ReferencePlaneAndToothFramesFollowTheTeeth)
{
    // Incomplete: a zero plane and identity frames.
    arch.GetToothPoints(0) = {Point(-1, 10, 1), Point(-5, 8, 1)};
    EXPECT_EQ(arch.GetReferencePlane().normal, Point());
    EXPECT_EQ(Point(1, 2, 3).Transform(arch.GetToothMatrix(11, Math::Plane(), {arch.GetToothPoints(0)})), Point(1, 2, 3));

    // Upper teeth at z = 1, lower ones at z = -1, both tilted alike: the plane lies midway. The
    // right quadrants (0, 2) run towards -x, the left ones (1, 3) towards +x; each has six teeth
    // and the lower right misses its sixth, so the right side uses the fifth pair.
    const auto quadrant = [](float side, float z, int missing) {
        std::vector<Point> points;
        for (int k = 0; k < 6; ++k) {
            const float x0 = side * (1.0f + 6.0f * static_cast<float>(k)), x1 = x0 + side * 5.0f;
            const float tilt = 0.1f;
            points.emplace_back(x0, 10.0f - 0.5f * std::abs(x0), z + tilt * x0);
            points.emplace_back(k == missing ? x0 : x1, 10.0f - 0.5f * std::abs(k == missing ? x0 : x1),
                                z + tilt * (k == missing ? x0 : x1));
        }
        return points;
    };
    arch.GetToothPoints(0) = quadrant(-1.0f, 1.0f, -1);
    arch.GetToothPoints(1) = quadrant(1.0f, 1.0f, -1);
    arch.GetToothPoints(2) = quadrant(-1.0f, -1.0f, 5);
    arch.GetToothPoints(3) = quadrant(1.0f, -1.0f, -1);
    const Math::Plane plane = arch.GetReferencePlane();
    // The plane z = 0.1 x, its normal (-0.1, 0, 1) up to length and sign, passing the midpoints.
    const Vector expectedNormal = Math::Normalized(Vector(-0.1f, 0.0f, 1.0f));
    EXPECT_NEAR(std::abs(Vector(plane.normal).Dot(expectedNormal)), 1.0f, 1e-5f);
    for (const Point& p : {Point(-1, 9.5f, -0.1f), Point(25, -2.5f, 2.5f), Point(-25, -2.5f, -2.5f)})
        EXPECT_NEAR(plane.Distance(p), 0.0, 1e-4);
    // Front point A, left C, right B in this order: the normal points up (+z).
    EXPECT_GT(plane.normal.z, 0.0f);

    // Frames of teeth in every quadrant, placed on the tooth-point lists themselves.
    const FiorelliArch::PointLists lists = {arch.GetToothPoints(0), arch.GetToothPoints(1), arch.GetToothPoints(2),
                                            arch.GetToothPoints(3)};
    struct Frame {
        int code, list, k;
    };
    for (const Frame& f : {Frame{11, 0, 0}, Frame{14, 0, 3}, Frame{23, 1, 2}, Frame{256 + 32, 3, 1},
                           Frame{256 + 45, 2, 4}}) {
        SCOPED_TRACE(f.code);
        const Math::Matrix m = arch.GetToothMatrix(f.code, plane, lists);
        const Point& a = lists[f.list][2 * f.k];
        const Point& b = lists[f.list][2 * f.k + 1];
        ExpectPointNear(Point().Transform(m), a + (b - a) * 0.5f, 1e-4f);
        const Vector x = Vector(Point(1, 0, 0).Transform(m), Point().Transform(m));
        const Vector y = Vector(Point(0, 1, 0).Transform(m), Point().Transform(m));
        const Vector z = Vector(Point(0, 0, 1).Transform(m), Point().Transform(m));
        // x along the tooth towards the patient's right (-x), z square to it and near the
        // plane's normal, a right-handed unit frame.
        const Vector along = Math::Normalized(b - a) * (f.list == 0 || f.list == 2 ? 1.0f : -1.0f);
        EXPECT_NEAR(x.Dot(along), 1.0f, 1e-5f);
        EXPECT_LT(x.x, 0.0f);
        EXPECT_NEAR(y.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(z.Dot(x), 0.0f, 1e-5f);
        EXPECT_NEAR(y.Dot(Vector(plane.normal)), 0.0f, 1e-5f);
        EXPECT_GT(z.Dot(Vector(plane.normal)), 0.9f);
        EXPECT_NEAR(x.Cross(y).Dot(z), 1.0f, 1e-5f);
    }
    // Third molars and unknown codes, and a tooth the lists do not hold, keep the identity.
    for (int code : {18, 28, 256 + 48, 5})
        EXPECT_EQ(Point(1, 2, 3).Transform(arch.GetToothMatrix(code, plane, lists)), Point(1, 2, 3));
    EXPECT_EQ(Point(1, 2, 3).Transform(arch.GetToothMatrix(17, plane, lists)), Point(1, 2, 3));
}

} // namespace
} // namespace Tovo::Test
