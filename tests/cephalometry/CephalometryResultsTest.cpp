// The results of an analysis: the HTML table exact for a small fixture (calibrated or not, a
// value that cannot be computed), the stars of the deviations, the Hasund values, the table as a
// picture (written beside the test program), and the placement that lays a compared analysis
// over the first.

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/cephalometry/CephalometryResults.h"

#include <QDir>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace Tovo::Cephalometry::Test {
namespace {

const std::wstring Header = L"<tr><th>LP</th><th>Name</th><th>Sign</th><th>Unit</th><th>Value</th><th>Normal</th>"
                            L"<th>Standart deviation</th><th>Difference</th></tr>";

// Each test gets a fresh analysis with three placed landmarks and four functions. The functions
// cover a heading, a length, an angle and a measure that cannot be computed, and the expected
// tables list them as rows 1 to 4 in the order they are added here. The analysis has no owning
// scene, so a test needs only the function under test and these values.
class CephalometryResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is global to the process, so it is kept here and put back in
        // TearDown. The C locale fixes the decimal point: the expected cells read "10.00", which a
        // locale with a decimal comma could break.
        savedLocale = QLocale();
        QLocale::setDefault(QLocale::c());
        // Three landmarks: a right angle at the second, legs of 10 and 5.
        for (const Math::Point& p : {Math::Point(0, 10, 0), Math::Point(0, 0, 0), Math::Point(0, 0, 5)}) {
            auto* point = new CephalometryPoint();
            point->position = p;
            // The flag is set by hand because the landmarks are filled in directly, without going
            // through SetPointPosition.
            point->placed = true;
            analysis.AppendPoint(point);
        }
        // Task 7 gives a heading: its row holds only the number and the bold name, yet it still
        // uses up row number 1.
        Add(L"Skeletal", L"", 7, 0, 0, 0, 0, 0, false);
        // The name and sign carry characters that HTML reserves, so the table has to escape them
        // as &lt;, &gt; and &amp;. The length from landmark 0 to 1 is 10 against a normal of 12
        // with deviation 1, so it is two deviations off and gets "**".
        Add(L"Leg <a>", L"L&1", 1, 12.0f, 1.0f, 0, 1, 0, false);
        // The arguments name the landmarks 0, 1 and 2 with the corner in the middle, giving 90
        // degrees. That is 8 above the normal of 82, or four deviations of 2, hence "****".
        Add(L"Corner", L"SNA", 4, 82.0f, 2.0f, 0, 1, 2, true);
        // Only the indices 0 to 2 exist, so argument 9 makes the value "undefined" and the
        // difference "-".
        Add(L"Nowhere", L"NL/ML", 1, 0.0f, 1.0f, 0, 9, 0, false);
    }
    void TearDown() override { QLocale::setDefault(savedLocale); }

    // The arguments arg1 to arg3 are landmark indices whose use depends on the task, and angle
    // decides whether the unit cell reads "deg" or "mm". Rows appear in the order of the calls, so
    // inserting one renumbers those after it in the expected tables.
    void Add(const wchar_t* name, const wchar_t* sign, int task, float expected, float deviation, int arg1, int arg2,
             int arg3, bool angle)
    {
        auto* f = new CephalometryFunction();
        f->name = name;
        f->sign = sign;
        f->task = task;
        f->expected = expected;
        f->deviation = deviation;
        f->arg1 = arg1;
        f->arg2 = arg2;
        f->arg3 = arg3;
        f->angle = angle;
        analysis.AppendFunction(f);
    }

    Cephalometry analysis{nullptr};
    QLocale savedLocale;
};

TEST_F(CephalometryResultsTest, TableOfACalibratedPicture)
{
    HasundValues hasund;
    // Filling with 7 first shows that the call writes the entries itself: one without a value must
    // come back as 0, not keep what the caller left in it.
    hasund.fill(7.0f);
    EXPECT_EQ(ResultsTable(analysis, true, &hasund),
              L"<table border='1' style='font-size:18px; background-color: white'>" + Header +
                  L"<tr><td>1</td><td><b>Skeletal</b></td></tr>"
                  L"<tr><td>2</td><td>Leg &lt;a&gt;</td><td>L&amp;1</td><td>mm</td><td>10.00</td><td>12.00</td>"
                  L"<td>1.00</td><td>**</td></tr>"
                  L"<tr><td>3</td><td>Corner</td><td>SNA</td><td>deg</td><td>90.00</td><td>82.00</td><td>2.00</td>"
                  L"<td>****</td></tr>"
                  L"<tr><td>4</td><td>Nowhere</td><td>NL/ML</td><td>mm</td><td>undefined</td><td>0.00</td><td>1.00</td>"
                  L"<td>-</td></tr>"
                  L"</table>");
    // The 90 can only come from the row signed "SNA", the one function here that yields that
    // value.
    EXPECT_FLOAT_EQ(hasund[0], 90.0f);
    EXPECT_EQ(hasund[5], 0.0f);
    EXPECT_EQ(hasund[1], 0.0f);
}

TEST_F(CephalometryResultsTest, OnAnUncalibratedPictureOnlyAnglesShow)
{
    const std::wstring table = ResultsTable(analysis, false);
    // Without calibration a length has no millimetres, so both value and difference turn into "-",
    // while the normal and the deviation still show. The angle below does not depend on scale and
    // keeps its 90.00.
    EXPECT_NE(table.find(L"<td>mm</td><td>-</td><td>12.00</td><td>1.00</td><td>-</td>"), std::wstring::npos) << table;
    EXPECT_NE(table.find(L"<td>deg</td><td>90.00</td>"), std::wstring::npos);
    // Both blocks in one table, each followed by an empty row; a missing analysis only by the row.
    const std::wstring both = ComparisonTable(&analysis, false, &analysis, false);
    // The searched tail is 17 characters long, so finding it at size minus 17 proves that the
    // table ends with it.
    EXPECT_EQ(both.rfind(L"<tr></tr></table>"), both.size() - 17);
    EXPECT_EQ(ComparisonTable(nullptr, true, nullptr, true),
              L"<table border='1' style='font-size:18px; background-color: white'><tr></tr><tr></tr></table>");
}

TEST_F(CephalometryResultsTest, EachComparedBlockShowsLengthsByItsOwnPicture)
{
    // The leg of 10 mm, by hand: shown where the block's picture is calibrated, "-" where not.
    const std::wstring leg = L"<td>L&amp;1</td><td>mm</td>";
    const std::wstring measured = leg + L"<td>10.00</td>", unmeasured = leg + L"<td>-</td>";
    // The two passes swap which block is calibrated, so a table that used one flag for both blocks
    // would fail in either pass.
    for (const bool firstCalibrated : {true, false}) {
        const std::wstring table = ComparisonTable(&analysis, firstCalibrated, &analysis, !firstCalibrated);
        // If the first search finds nothing, first + 1 wraps round to 0 and the second search
        // fails as well, so the one assertion on second covers both.
        const std::size_t first = table.find(leg), second = table.find(leg, first + 1);
        ASSERT_NE(second, std::wstring::npos) << table;
        const auto at = [&table](std::size_t position, const std::wstring& cells) {
            return table.compare(position, cells.size(), cells) == 0;
        };
        EXPECT_TRUE(at(first, firstCalibrated ? measured : unmeasured)) << table;
        EXPECT_TRUE(at(second, firstCalibrated ? unmeasured : measured)) << table;
    }
}

TEST_F(CephalometryResultsTest, StarsCountWholeDeviations)
{
    // All cases use a normal of 80. Fractions are cut off, not rounded: 77 with deviation 2 is 1.5
    // deviations away and gets one star. The side does not matter, four stars are followed by
    // "(*)" from five deviations on, and a deviation of 0 gives no stars instead of a division by
    // zero.
    const struct {
        float value, deviation;
        const wchar_t* stars;
    } cases[] = {{80.5f, 1.0f, L""}, {81.0f, 1.0f, L"*"}, {76.0f, 2.0f, L"**"}, {77.0f, 2.0f, L"*"},
                 {84.0f, 1.0f, L"****"}, {85.0f, 1.0f, L"****(*)"}, {120.0f, 1.0f, L"****(*)"},
                 {90.0f, 0.0f, L""}, {85.0f, 2.5f, L"**"}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviationStars(c.value, 80.0f, c.deviation), c.stars) << c.value << " " << c.deviation;
}

TEST_F(CephalometryResultsTest, TablePictureHasTheTablesSizeAndDrawsIt)
{
    const QImage picture = TablePicture(ResultsTable(analysis, true));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 300);
    EXPECT_GT(picture.height(), 80);
    // With as many dots per metre as it has pixels across, the picture counts as one metre wide,
    // whatever its pixel size.
    EXPECT_EQ(picture.dotsPerMeterX(), picture.width());
    // Counting dark pixels tells a drawn table from a blank background of the right size, without
    // tying the test to a font.
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/cephalometry/CephalometryGuiTest-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + "/results-table.png"));
}

TEST_F(CephalometryResultsTest, ComparisonPlacementLaysTheSecondPairOverTheFirst)
{
    // The second pair differs from the first in direction and partly in length. In the first case
    // b runs along z and has to turn onto y: b1 lands on (0, 0, 0) and b2 on (0, 10, 0). In the
    // third, b is 6 long and a is 8, so b2 ends at (0, 1, 7), short of a2, because nothing is
    // scaled.
    const struct {
        Math::Point a1, a2, b1, b2;
    } cases[] = {
        {{0, 0, 0}, {0, 10, 0}, {0, 5, 5}, {0, 5, 15}},
        {{0, 3, -2}, {0, -7, 4}, {0, 20, 1}, {0, 26, -9}},
        {{0, 1, 1}, {0, 1, 9}, {0, -4, 2}, {0, 2, 2}},
    };
    for (const auto& c : cases) {
        Math::Matrix matrix;
        Math::Point offset;
        ComparisonPlacement(c.a1, c.a2, c.b1, c.b2, matrix, offset);
        // The order matters: the matrix is applied first and the offset is added to the turned
        // point.
        const auto place = [&](const Math::Point& p) { return p.Transform(matrix) + Math::Vector(offset); };
        const Math::Point b1 = place(c.b1), b2 = place(c.b2);
        EXPECT_NEAR(b1.Distance(c.a1), 0.0f, 1e-4);
        // b2 lies on the ray from a1 towards a2, as far from a1 as it was from b1.
        const Math::Vector towards = Math::Normalized(Math::Vector(c.a2, c.a1));
        const Math::Vector moved(b2, b1);
        // The dot product must equal the full, positive length, which rules out both scaling and a
        // pair laid the wrong way round. The cross product then rules out any sideways remainder.
        EXPECT_NEAR(moved.Dot(towards), c.b2.Distance(c.b1), 1e-3);
        EXPECT_NEAR(moved.Cross(towards).Length(), 0.0f, 1e-3);
    }
}

} // namespace
} // namespace Tovo::Cephalometry::Test
