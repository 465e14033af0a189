// The built-in points of the stock tooth models: every tooth of both jaws but 48 has its row, of
// the right counts and on its side of the jaw; an imported tooth mesh gives its bracket tooth
// those points, from which the tooth axis follows.

#include "tests/support/TestSupport.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/brackets/ToothPatternPoints.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/math/Vector.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Math::Point;
using Math::Vector;

Point Mid(const Point& a, const Point& b)
{
    return Point((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

void ExpectNear(const Point& actual, const Point& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ToothPatternPoints, EveryToothButTheLowerRightThirdMolarHasItsRowOnItsSide)
{
    for (unsigned index = 0; index < 32; ++index) {
        const int code = Geometry::Geometry::GetToothObjectId(index) / 256;
        const int fdi = 10 * static_cast<int>(index / 8 + 1) + static_cast<int>(index % 8) + 1;
        SCOPED_TRACE(fdi);
        Brackets::ToothPatternPoints points;
        if (fdi == 48) {
            EXPECT_FALSE(Brackets::FindToothPatternPoints(code, points));
            continue;
        }
        ASSERT_TRUE(Brackets::FindToothPatternPoints(code, points));
        const bool front = index % 8 <= 2;
        EXPECT_EQ(points.referencePoints.size(), front ? 3u : 4u);
        EXPECT_EQ(points.measurementPoints.size(), fdi == 38 ? 0u : 2u);
        const bool left = fdi / 10 == 2 || fdi / 10 == 3;
        const bool upper = index < 16;
        for (const Point& p : points.referencePoints) {
            EXPECT_EQ(p.x < 0.0f, left);
            EXPECT_GE(p.z, upper ? 0.7f : -7.4f);
            EXPECT_LE(p.z, upper ? 12.0f : 4.3f);
        }
        for (const Point& p : points.measurementPoints)
            EXPECT_EQ(p.x < 0.0f, left);
    }
    // Codes of no tooth, and lower teeth without their 256.
    Brackets::ToothPatternPoints points;
    for (int code : {0, 19, 31, 286, 295, 304, 11 * 256})
        EXPECT_FALSE(Brackets::FindToothPatternPoints(code, points)) << code;
}

class PatternTeeth : public ::testing::Test {
protected:
    Brackets::BracketTooth* AddTooth(int index)
    {
        auto* tooth = new Brackets::BracketTooth(&scene, index);
        scene.GetBracketTeeth()[index] = tooth;
        return tooth;
    }
    Geometry::Geometry scene;
};

TEST_F(PatternTeeth, TheRowsPointsGoToTheBracketToothWhichComputesItsAxis)
{
    // Tooth 11: three reference points, the axis from the crown point between points 0 and 2
    // 15 mm towards point 1; the two contact points.
    Brackets::BracketTooth* eleven = AddTooth(0);
    scene.SetPatternToothPoints(11 * 256 + 7);
    const Point r0(4.4012f, -14.0742f, 9.3258f), r1(4.8992f, -19.2180f, 1.6427f), r2(5.0118f, -20.7846f, 11.6464f);
    ExpectNear(eleven->GetStoredReferencePoint(0).point, r0);
    ExpectNear(eleven->GetStoredReferencePoint(2).point, r2);
    EXPECT_EQ(eleven->GetStoredReferencePoint(1).objectId, 11 * 256);
    ASSERT_TRUE(eleven->HasAxis());
    const Point crown = Mid(r0, r2);
    ExpectNear(eleven->GetStoredAxisPoint(0).point, crown);
    ExpectNear(eleven->GetStoredAxisPoint(1).point, crown + Math::Normalized(r1 - crown) * 15.0f);
    ExpectNear(eleven->GetMeasurementPoint(0).point, Point(8.9224f, -19.4961f, 2.8586f));
    ExpectNear(eleven->GetMeasurementPoint(1).point, Point(1.5603f, -20.0145f, 2.0477f));
    EXPECT_TRUE(eleven->HasMeasurementPoints());

    // Tooth 16: four reference points picked in the order 0, 2, 1, 3 of its slots.
    Brackets::BracketTooth* six = AddTooth(5);
    scene.SetPatternToothPoints(16 * 256);
    ExpectNear(six->GetStoredReferencePoint(0).point, Point(21.7670f, 10.7250f, 9.6602f));
    ExpectNear(six->GetStoredReferencePoint(2).point, Point(22.4720f, 9.8124f, 4.4966f));
    ExpectNear(six->GetStoredReferencePoint(1).point, Point(29.0836f, 8.8753f, 3.6157f));
    ExpectNear(six->GetStoredReferencePoint(3).point, Point(28.5747f, 8.9862f, 9.5012f));
    EXPECT_TRUE(six->IsAxisComputed());
    EXPECT_TRUE(six->HasMeasurementPoints());

    // Tooth 38: the four reference points alone.
    Brackets::BracketTooth* thirtyEight = AddTooth(23);
    scene.SetPatternToothPoints((256 + 38) * 256);
    EXPECT_TRUE(thirtyEight->IsReferencePointSet(3));
    EXPECT_TRUE(thirtyEight->IsAxisComputed());
    EXPECT_FALSE(thirtyEight->IsMeasurementPointSet(0));
    EXPECT_FALSE(thirtyEight->IsMeasurementPointSet(1));

    // Tooth 48 has no row; tooth 21 has no bracket tooth: nothing happens to either.
    Brackets::BracketTooth* fortyEight = AddTooth(31);
    scene.SetPatternToothPoints((256 + 48) * 256);
    scene.SetPatternToothPoints(21 * 256);
    EXPECT_FALSE(fortyEight->IsReferencePointSet(0));
    EXPECT_EQ(scene.GetTooth(8), nullptr);
}

TEST_F(PatternTeeth, AToothMeshImportedUnderItsIdBringsItsPoints)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("tooth.obj");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("o tooth\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n");
    file.close();
    Brackets::BracketTooth* twentyOne = AddTooth(8);
    const Geometry::Importers::ImportParameters options;
    ASSERT_TRUE(scene.ImportModelFile(path.toStdWString(), &options, nullptr, 21 * 256, L"", nullptr));
    EXPECT_TRUE(twentyOne->IsReferencePointSet(2));
    EXPECT_TRUE(twentyOne->HasAxis());
    EXPECT_TRUE(twentyOne->HasMeasurementPoints());
    EXPECT_LT(twentyOne->GetMeasurementPoint(0).point.x, 0.0f);
}

} // namespace
} // namespace Tovo::Test
