/*
 * Checks the float and double vector types of Tovo::Math and the small helpers around them against
 * numbers worked out by hand. The first test pins down the tolerance of ==, and later tests
 * compare whole points through that operator, so its tolerance also limits how closely they check
 * a result; EXPECT_EQ on a single component asks for the exact value instead. The rest covers
 * transforms through a Matrix, text output, two ordering functors, segment crossing and the
 * passage of picked points through QVariant. Apart from the last test, which registers types in
 * Qt's process-wide table, the tests work on local values and can run in any order.
 */
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/IntPairLess.h"
#include "tovo/math/IsNaN.h"
#include "tovo/math/MetaTypes.h"
#include "tovo/math/Point.h"
#include "tovo/math/PointPtrGreater.h"
#include "tovo/math/SegmentIntersection2D.h"
#include "tovo/math/VectorD.h"
#include "tovo/math/VolumePoint.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

namespace PointTestCases {

using namespace Tovo::Math;

// Three floats or three doubles with nothing added. A virtual method or a fourth member would
// change the size, and a hand-written copy constructor would end trivial copyability; each stops
// the build here.
static_assert(std::is_trivially_copyable_v<Point> && std::is_trivially_copyable_v<Vector> &&
                  std::is_trivially_copyable_v<VectorD> && sizeof(Point) == 12 &&
                  sizeof(Vector) == 12 && sizeof(VectorD) == 24,
              "mesh arrays hold these values in bulk");

TEST(MathPoint, EqualityUsesFloatEpsilonPerComponent)
{
    struct Case {
        float difference;
        bool equal;
        bool notEqual;
    };
    // Both comparisons are strict, so != is not the negation of ==. FLT_EPSILON is about 1.19e-7:
    // 1e-8 lies below it and counts as equal, 2.5e-7 lies above it and counts as different, with
    // either sign.
    const Case cases[] = {
        {0.0f, true, false},
        {1e-8f, true, false},
        {FLT_EPSILON, false, false}, // exactly the tolerance: neither == nor !=
        {2.5e-7f, false, true},
        {-2.5e-7f, false, true},
    };
    for (const Case& c : cases) {
        // One axis differs at a time, so a comparison that left out a component would fail on that
        // axis.
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(testing::Message() << "difference " << c.difference << " axis " << axis);
            Point a(0.0f, 0.0f, 0.0f);
            Point b = a;
            (axis == 0 ? b.x : axis == 1 ? b.y : b.z) = c.difference;
            EXPECT_EQ(a == b, c.equal);
            EXPECT_EQ(a != b, c.notEqual);
        }
    }
}

TEST(MathPoint, ArithmeticBetweenPointsAndVectors)
{
    const Point a(1.0f, 2.0f, 3.0f);
    const Point b(0.5f, -1.0f, 4.0f);
    // The two-point constructor gives first minus second: (1 - 0.5, 2 + 1, 3 - 4) = (0.5, 3, -1).
    // Swapping the arguments would flip every sign.
    const Vector ab(a, b);
    EXPECT_EQ(ab.x, 0.5f);
    EXPECT_EQ(ab.y, 3.0f);
    EXPECT_EQ(ab.z, -1.0f);
    const Vector diff = a - b;
    EXPECT_TRUE(diff == ab);
    const Point moved = b + ab;
    EXPECT_TRUE(moved == a);
    Point p = b;
    p += ab;
    EXPECT_TRUE(p == a);
    p -= ab;
    EXPECT_TRUE(p == b);
    const Vector scaled = ab * 2.0f;
    EXPECT_TRUE(scaled == Point(1.0f, 6.0f, -2.0f));
    Vector v = ab;
    v *= -1.0f;
    EXPECT_TRUE(v == -ab);
    // Abs works in place: v is (-0.5, -3, 1) before the call.
    v.Abs();
    EXPECT_TRUE(v == Point(0.5f, 3.0f, 1.0f));
    EXPECT_FLOAT_EQ(a.SquaredDistance(b), 0.25f + 9.0f + 1.0f);
    EXPECT_FLOAT_EQ(a.Distance(b), std::sqrt(10.25f));
    EXPECT_TRUE(a.IsNear(b, 3.21f));
    EXPECT_FALSE(a.IsNear(b, 3.2f)); // sqrt(10.25) = 3.2016
}

TEST(MathVector, NegationFlipsSignBitsOfZero)
{
    const Vector n = -Vector(0.0f, 1.0f, -2.0f);
    // -0.0f == 0.0f holds, so an equality check could not tell the two apart. Negating by
    // subtracting from zero would give +0 and fail here.
    EXPECT_TRUE(std::signbit(n.x));
    EXPECT_EQ(n.y, -1.0f);
    EXPECT_EQ(n.z, 2.0f);
}

TEST(MathVector, CrossDotLengthAndNormalize)
{
    const Vector x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f);
    EXPECT_TRUE(x.Cross(y) == Point(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(y.Cross(x) == Point(0.0f, 0.0f, -1.0f));
    Vector c;
    // SetCross keeps the operand order of Cross: y x x points along -z. A swap of the arguments
    // shows up as a sign change.
    c.SetCross(y, x);
    EXPECT_TRUE(c == Point(0.0f, 0.0f, -1.0f));
    const Vector a(1.0f, 2.0f, 3.0f), b(-4.0f, 5.0f, 0.5f);
    EXPECT_FLOAT_EQ(a.Dot(b), -4.0f + 10.0f + 1.5f);
    // By hand this is (-14, -12.5, 13); with no zero and no repeated value in the result, mixed-up
    // components cannot cancel out.
    EXPECT_TRUE(a.Cross(b) == Point(2.0f * 0.5f - 3.0f * 5.0f, 3.0f * -4.0f - 1.0f * 0.5f,
                                    1.0f * 5.0f - 2.0f * -4.0f));
    Vector v(3.0f, 0.0f, 4.0f);
    EXPECT_EQ(v.Length(), 5.0f);
    v.Normalize();
    EXPECT_TRUE(v == Point(0.6f, 0.0f, 0.8f));
}

TEST(MathVector, NormalizingZeroVectorsKeepsZero)
{
    // A default vector is zero. Dividing it by its length would give 0/0 = NaN, which fails each
    // EXPECT_EQ below, so Normalize has to leave a zero length alone.
    Vector v;
    v.Normalize();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    VectorD d;
    d.Normalize();
    EXPECT_EQ(d.x, 0.0);
    EXPECT_EQ(d.y, 0.0);
    EXPECT_EQ(d.z, 0.0);
}

TEST(MathVectorD, ArithmeticAndWideningNarrowing)
{
    // These inputs are exact in binary, which is why the doubles can be compared without a
    // tolerance.
    const VectorD a = VectorD::FromPoint(Point(1.5f, -2.0f, 0.25f));
    EXPECT_EQ(a.x, 1.5);
    EXPECT_EQ(a.y, -2.0);
    EXPECT_EQ(a.z, 0.25);
    const VectorD b(2.0, 1.0, -1.0);
    VectorD d;
    d.SetDifference(a, b);
    EXPECT_EQ(d.x, -0.5);
    EXPECT_EQ((a + b).y, -1.0);
    EXPECT_EQ(b.Scale(3.0).z, -3.0);
    EXPECT_EQ((-b).x, -2.0);
    VectorD e = a;
    e += b;
    e -= b;
    e *= 2.0;
    EXPECT_EQ(e.x, 3.0);
    EXPECT_EQ(a.Dot(b), 3.0 - 2.0 - 0.25);
    VectorD c;
    c.SetCross(VectorD(1, 0, 0), VectorD(0, 1, 0));
    EXPECT_EQ(c.z, 1.0);
    EXPECT_EQ(VectorD(2, 3, 6).SquaredLength(), 49.0);
    EXPECT_EQ(VectorD(2, 3, 6).Length(), 7.0);
    EXPECT_TRUE(VectorD(0, 0, 0).IsNear(VectorD(0, 0, 0.5), 0.51));
    // The limit itself is excluded: a distance of 0.5 is not near within 0.5.
    EXPECT_FALSE(VectorD(0, 0, 0).IsNear(VectorD(0, 0, 0.5), 0.5));
    // Narrowing rounds 0.1 to the nearest float and does not clamp: 1e40 is beyond FLT_MAX (about
    // 3.4e38) and becomes infinity.
    const Point narrowed = Point::FromVectorD(VectorD(0.1, 1e40, -2.0));
    EXPECT_EQ(narrowed.x, 0.1f);
    EXPECT_TRUE(std::isinf(narrowed.y));
}

TEST(MathPoint, TransformDividesByWAndGivesZeroForZeroW)
{
    // The cases rely on a new Matrix being the identity, and then change single elements of it.
    Matrix m;
    m.Translate(1.0f, 2.0f, 3.0f);
    Point p = Point(1.0f, 1.0f, 1.0f).Transform(m);
    EXPECT_TRUE(p == Point(2.0f, 3.0f, 4.0f));

    Matrix perspective; // w' = 2 for every point
    perspective.m[15] = 2.0;
    p = Point(4.0f, -6.0f, 8.0f).Transform(perspective);
    EXPECT_TRUE(p == Point(2.0f, -3.0f, 4.0f));
    const VectorD pd = VectorD(4.0, -6.0, 8.0).Transform(perspective);
    EXPECT_EQ(pd.y, -3.0);

    Matrix flat; // bottom row (0, 0, 1, -1): w' = z − 1, zero at z = 1
    // Elements 11 and 15 feed w': for z = 1 it is 1 * 1 - 1 = 0. The result must be the zero
    // point, not infinities from the division.
    flat.m[11] = 1.0;
    flat.m[15] = -1.0;
    p = Point(5.0f, 6.0f, 1.0f).Transform(flat);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    const VectorD zero = VectorD(5.0, 6.0, 1.0).Transform(flat);
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.z, 0.0);
}

TEST(MathVectorD, TransformRoundsToFloatBeforeDividing)
{
    Matrix m;
    // Element 12 is the x translation. In double the sum would be 1.1, but the expected value is
    // the float nearest to it, so a VectorD transform carries float precision even though its
    // members are doubles.
    m.m[12] = 0.1; // 0.1 is not a float: the result keeps the float rounding of 1.1
    const VectorD v = VectorD(1.0, 0.0, 0.0).Transform(m);
    EXPECT_EQ(v.x, static_cast<double>(1.1f));
}

TEST(MathPoint, ToStringUsesSixSignificantDigits)
{
    // 1234567 needs seven digits, so it is rounded to six and switches to exponent form; trailing
    // zeros are dropped, as in 1.5 and -2.
    EXPECT_EQ(Point(1.5f, -2.0f, 1234567.0f).ToString(), QStringLiteral("1.5 -2 1.23457e+06"));
    EXPECT_EQ(Point(0.0f, 0.1f, 1e-5f).ToString(), QStringLiteral("0 0.1 1e-05"));
}

TEST(MathPointPtrGreater, IsAStrictWeakOrderForNearlyEqualPoints)
{
    // With an FLT_EPSILON tolerance on x these three are intransitive (a before b by y, b
    // before c by y, but c before a by x); std::sort needs a strict weak order.
    const Point a(0.0f, 3.0f, 0.0f), b(0.8e-7f, 2.0f, 0.0f), c(1.6e-7f, 1.0f, 0.0f);
    // d differs from c in z alone, and f equals a in value but is another object, so equal points
    // at different addresses are covered too.
    const Point d(1.6e-7f, 1.0f, 5.0f), e(-1.0f, 9.0f, 9.0f), f(0.0f, 3.0f, 0.0f);
    const Point* points[] = {&a, &b, &c, &d, &e, &f};
    const PointPtrGreater before;
    for (const Point* p : points) {
        EXPECT_FALSE(before(p, p));
        for (const Point* q : points) {
            for (const Point* r : points) {
                if (before(p, q) && before(q, r)) {
                    EXPECT_TRUE(before(p, r));
                }
                // Incomparability must be transitive as well: if p ties with q and q with r, p
                // must tie with r. A tolerance in the comparison breaks exactly this.
                const bool pqIncomparable = !before(p, q) && !before(q, p);
                const bool qrIncomparable = !before(q, r) && !before(r, q);
                if (pqIncomparable && qrIncomparable) {
                    EXPECT_TRUE(!before(p, r) && !before(r, p));
                }
            }
        }
    }
    std::vector<const Point*> sorted(std::begin(points), std::end(points));
    std::sort(sorted.begin(), sorted.end(), before);
    // c and d tie on x and y, so z = 5 puts d first. The order of a and f is left open by
    // std::sort and is not checked.
    EXPECT_EQ(sorted.front(), &d); // greatest x first, then greatest z
    EXPECT_EQ(sorted[1], &c);
    EXPECT_EQ(sorted.back(), &e);
}

TEST(MathIntPairLess, LexicographicOrder)
{
    const IntPairLess less;
    EXPECT_TRUE(less({1, 9}, {2, 0}));
    EXPECT_TRUE(less({1, 2}, {1, 3}));
    // An equal pair is not less than itself, which ordered containers and std::sort require.
    EXPECT_FALSE(less({1, 3}, {1, 3}));
    EXPECT_FALSE(less({2, 0}, {1, 9}));
    EXPECT_TRUE(less({-5, 0}, {-4, -9}));
}

TEST(MathIsNaN, OnlyNaNIsNaN)
{
    EXPECT_TRUE(IsNaN(std::numeric_limits<float>::quiet_NaN()));
    // Infinity shares its all-ones exponent with NaN, so a test of the exponent alone would fail
    // here.
    EXPECT_FALSE(IsNaN(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(IsNaN(0.0f));
    EXPECT_FALSE(IsNaN(-FLT_MAX));
}

TEST(MathSegmentIntersection2D, CrossingPointsAndVerticalSegments)
{
    struct Case {
        Point p1, p2, p3, p4;
        bool crosses;
        float x, y;
    };
    // x and y are expected even where crosses is false: the lines y = x and x + y = 8 meet at (4,
    // 4), and that point is still written out.
    const Case cases[] = {
        {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, 1.0f, 1.0f},
        // the crossing of the lines lies beyond the second segment
        {{0, 0, 0}, {2, 2, 0}, {3, 5, 0}, {5, 3, 0}, false, 4.0f, 4.0f},
        // vertical first segment: slope 1e10 stands in for the infinite one
        {{1, -1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, true, 1.0f, 0.0f},
        // vertical second segment
        {{0, 0.5f, 0}, {2, 0.5f, 0}, {1.5f, -1, 0}, {1.5f, 1, 0}, true, 1.5f, 0.5f},
        // touching at an end point counts
        {{0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, true, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.ToString().toStdString() << " - "
                                        << c.p2.ToString().toStdString());
        // The start value lies far from every expected crossing, so an output left unwritten is
        // noticed.
        float out[2] = {-99.0f, -99.0f};
        EXPECT_EQ(SegmentIntersection2D(c.p1, c.p2, c.p3, c.p4, out), c.crosses);
        EXPECT_NEAR(out[0], c.x, 1e-5);
        EXPECT_NEAR(out[1], c.y, 1e-5);
    }
}

TEST(MathMetaTypes, PickedPointsTravelThroughQVariantUnderTheirNames)
{
    // Registration comes first because QMetaType::type looks a type up by its text and returns
    // UnknownType for a name not yet registered.
    RegisterMetaTypes();
    EXPECT_EQ(QMetaType::type("Tovo::Math::Point"), qMetaTypeId<Point>());
    EXPECT_EQ(QMetaType::type("Tovo::Math::Vector"), qMetaTypeId<Vector>());
    EXPECT_EQ(QMetaType::type("Tovo::Math::VolumePoint"), qMetaTypeId<VolumePoint>());
    EXPECT_EQ(QMetaType::type("Tovo::Math::GeometryObjectPoint"),
              qMetaTypeId<GeometryObjectPoint>());

    const GeometryObjectPoint picked(Point(1.0f, 2.0f, 3.0f), 0x0205, 77);
    const QVariant value = QVariant::fromValue(picked);
    EXPECT_STREQ(value.typeName(), "Tovo::Math::GeometryObjectPoint");
    const GeometryObjectPoint back = value.value<GeometryObjectPoint>();
    EXPECT_TRUE(back.point == picked.point);
    EXPECT_EQ(back.objectId, 0x0205);
    EXPECT_EQ(back.index, 77);

    // Default-built picks hold zeros, not -1, in their integer fields.
    const VolumePoint none;
    EXPECT_TRUE(none.point == Point());
    EXPECT_EQ(none.sample, 0);
    EXPECT_EQ(none.flags, 0);
    const GeometryObjectPoint zero;
    EXPECT_EQ(zero.objectId, 0);
    EXPECT_EQ(zero.index, 0);
}

}  // namespace PointTestCases
