// The jaw-motion recording: header texts and points, calibration, data rows and examine
// records, damaged files, and the transform into articulator space.

#include "tovo/zebris/Zebris.h"

#include "tests/geometry/importers/ImportTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace Tovo::Test {
namespace {

using Tovo::Zebris::ZebrisFrame;
using Tovo::Zebris::Zebris;

// Reads text as a recording without transforming it.
void ReadText(Zebris& zebris, const std::string& text)
{
    // The stream holds just this text, so its end plays the part of the end of the file. Nothing
    // calls TranslateSpace here: the coordinates a test sees afterwards are the ones written in
    // the text.
    std::istringstream stream(text);
    zebris.Read(stream, "Windows-1252");
}

// EXPECT rather than ASSERT reports all three coordinates of a wrong point. EXPECT_FLOAT_EQ allows
// 4 units in the last place and so almost nothing around zero; results that went through a real
// rotation need EXPECT_NEAR instead.
void ExpectPoint(const Math::Point& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

// A data row with the given number whose columns 1-27 hold first, first + 1, ...
std::string Row(const std::string& number, float first = 1.0f)
{
    std::ostringstream row;
    // The number is a string so that a test can put a token such as "NaN" or "12.9" into column 0.
    row << number;
    for (int column = 1; column < 28; ++column)
        row << ' ' << first + static_cast<float>(column - 1);
    // The line break is needed when rows are joined: without it the last value 27 and the next
    // row's number 0 would read as one token, 270.
    row << '\n';
    return row.str();
}

// Calibration values 1-24 as "Calibr" and its 24 numbers.
std::string Calibration(const float (&values)[24])
{
    std::ostringstream text;
    text << "Calibr";
    for (float value : values)
        text << ' ' << value;
    text << '\n';
    return text.str();
}

// The eight header texts, each closed by the next key, the last by "Jaw".
const std::string kTexts = "Person a Sex b Born c Code d HomePhone e Record f Application g Creation : h Jaw\n";

// The point lines vary on purpose: coordinates left out, coordinates out of order, a second
// "Static", and loose words after "Jaw" that belong to no text. No calibration or data row
// follows.
const char* const kHeader = "Person Doe, Jane Sex f Born 1970 01 02 Code A7 HomePhone 555 12 Record 3\n"
                            "Application Jaw Tracker 2.1 Creation : 12.03.2020 10:11 Jaw Upper text here\n"
                            "Static p X 1 Y 2 Z 3\n"
                            "Right p Z 5\n"
                            "Left p Y -4.5 X 0.25\n"
                            "Static p X 9 Y 9 Z 9\n"
                            "Infraorbital p X 7 Z 8\n"
                            "17 p X 11 Y 12 Z 13\n"
                            "27 p X 21 Y 22 Z 23\n";

// A text runs over all tokens up to the next key and loses its blanks: "1970 01 02" becomes
// "19700102", and the colon inside "10:11" stays because only the lone token after "Creation" is
// skipped.
TEST(ZebrisHeader, TextsArePiecedTogetherWithoutSeparator)
{
    Zebris zebris;
    ReadText(zebris, kHeader);
    const struct {
        int text;
        const wchar_t* value;
    } cases[] = {
        {Zebris::Person, L"Doe,Jane"}, {Zebris::Sex, L"f"},       {Zebris::Born, L"19700102"},
        {Zebris::Code, L"A7"},         {Zebris::HomePhone, L"55512"}, {Zebris::Record, L"3"},
        // The first token after "Creation" is skipped; "Jaw" closes the text.
        {Zebris::Application, L"JawTracker2.1"}, {Zebris::Creation, L"12.03.202010:11"},
    };
    for (const auto& c : cases) {
        // The trace names the text index, as the expectation below is the same line for all eight
        // cases.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zebris.GetText(c.text), c.value);
    }
}

// A coordinate goes by its letter, not by its position, and one that is not given stays 0: "Left p
// Y -4.5 X 0.25" gives (0.25, -4.5, 0).
TEST(ZebrisHeader, PointKeysFillTheirReferencePointsOnlyTheFirstStatic)
{
    Zebris zebris;
    ReadText(zebris, kHeader);
    EXPECT_TRUE(zebris.IsStaticPointStored());
    // The later "Static p X 9 Y 9 Z 9" would show here as (9, 9, 9) if it replaced the first one.
    ExpectPoint(zebris.GetPoint(2), 1, 2, 3);
    ExpectPoint(zebris.GetPoint(1), 0, 0, 5);
    ExpectPoint(zebris.GetPoint(0), 0.25f, -4.5f, 0);
    ExpectPoint(zebris.GetPoint(5), 7, 0, 8);
    ExpectPoint(zebris.GetPoint(11), 11, 12, 13);
    ExpectPoint(zebris.GetPoint(12), 21, 22, 23);
    // Point lines alone make no examine record; that takes a data row.
    EXPECT_TRUE(zebris.GetRecordings().empty());
}

TEST(ZebrisHeader, HeaderTextsAreDecodedWithTheGivenCodec)
{
    Zebris zebris;
    // In Windows-1252 the byte 0xE9 is e-acute and 0xFC is u-umlaut. The last text has no key
    // after it, so the end of the stream must close it.
    std::istringstream stream("Person Jos\xe9 M\xfcller Sex m");
    zebris.Read(stream, "Windows-1252");
    EXPECT_EQ(zebris.GetText(Zebris::Person), L"Jos\u00e9M\u00fcller");
    EXPECT_EQ(zebris.GetText(Zebris::Sex), L"m");
}

// The 24 numbers are taken in threes, but the triples do not go to consecutive points: the fourth,
// 10 11 12, lands in point 13 and the seventh, 19 20 21, in point 9.
TEST(ZebrisHeader, CalibrationFillsEightPointsAndDataFollows)
{
    float values[24];
    for (int i = 0; i < 24; ++i)
        values[i] = static_cast<float>(i + 1);
    Zebris zebris;
    ReadText(zebris, kTexts + Calibration(values) + Row("0") + Row("1"));
    const struct {
        int point;
        float first;
    } cases[] = {{6, 1}, {7, 4}, {8, 7}, {13, 10}, {14, 13}, {15, 16}, {9, 19}, {10, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        ExpectPoint(zebris.GetPoint(c.point), c.first, c.first + 1, c.first + 2);
    }
    // The rows follow the 24th number with no key between them. A reader that took one number too
    // many or too few would misplace each later column, and the row count would no longer fit.
    ASSERT_EQ(zebris.GetRecordings().size(), 1u);
    EXPECT_EQ(zebris.GetRecordings()[0].size(), 2u);
}

// Row() by default writes the column's own number into each column, so a value found in the frame
// tells which column it came from.
TEST(ZebrisData, RowColumnsFollowTheFrameLayout)
{
    Zebris zebris;
    ReadText(zebris, Row("0"));
    ASSERT_EQ(zebris.GetRecordings().size(), 1u);
    ASSERT_EQ(zebris.GetRecordings()[0].size(), 1u);
    const ZebrisFrame& frame = zebris.GetRecordings()[0][0];
    EXPECT_EQ(frame.number, 0);
    // Point k of the frame comes from columns first, first + 1, first + 2.
    const float firstColumn[ZebrisFrame::PointCount] = {1, 4, 7, 19, 22, 10, 13, 16};
    for (int k = 0; k < ZebrisFrame::PointCount; ++k) {
        SCOPED_TRACE(k);
        ExpectPoint(frame.points[k], firstColumn[k], firstColumn[k] + 1, firstColumn[k] + 2);
    }
    // The three columns behind the last point triple, 25 to 27, are single values and not a point.
    EXPECT_FLOAT_EQ(frame.values[0], 25);
    EXPECT_FLOAT_EQ(frame.values[1], 26);
    EXPECT_FLOAT_EQ(frame.values[2], 27);
}

// Every blank of the "C" locale ends a token wherever it falls in a block of eight bytes, and the
// bytes beside the blanks (0x08, 0x0E, 0x1F, 0x21, and 0x89, 0x8D, 0xA0 with the high bit) do not.
TEST(ZebrisData, TokensEndAtEachBlankAtEveryOffset)
{
    const char blanks[] = {' ', '\t', '\n', '\r', '\v', '\f'};
    const std::string nearBlanks("\x08\x0e\x1f\x21\x89\x8d\xa0", 7);
    std::string row = "0";
    for (int column = 1; column < 28; ++column) {
        row += blanks[column % 6];
        // Leading zeros lengthen the token without changing its value and so shift where the next
        // blank falls: column 10 is written "010", column 17 gets eight zeros before its digits.
        row += std::string(static_cast<std::size_t>(column % 9), '0') + std::to_string(column);
        // The bytes are glued to the number and must be ignored as its tail. If one of them ended
        // the token, the rest would count as a column of its own and push the later values out of
        // place.
        if (column % 2 == 0)
            row += nearBlanks.substr(static_cast<std::size_t>(column % 7));
    }
    Zebris zebris;
    ReadText(zebris, row + "\n");
    ASSERT_EQ(zebris.GetRecordings().size(), 1u);
    ASSERT_EQ(zebris.GetRecordings()[0].size(), 1u);
    const ZebrisFrame& frame = zebris.GetRecordings()[0][0];
    const float firstColumn[ZebrisFrame::PointCount] = {1, 4, 7, 19, 22, 10, 13, 16};
    for (int k = 0; k < ZebrisFrame::PointCount; ++k) {
        SCOPED_TRACE(k);
        ExpectPoint(frame.points[k], firstColumn[k], firstColumn[k] + 1, firstColumn[k] + 2);
    }
    // The last column is the one that shows a shift anywhere before it.
    EXPECT_FLOAT_EQ(frame.values[2], 27);
}

TEST(ZebrisData, RowNumberedZeroOpensTheNextExamineRecord)
{
    Zebris zebris;
    // The second record's first row starts at 5 instead of 1, so that the check of its x below can
    // tell it from the first record's opening row.
    ReadText(zebris, Row("0") + Row("1") + Row("0", 5) + Row("1") + Row("2") + Row("0"));
    const auto& records = zebris.GetRecordings();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].size(), 2u);
    EXPECT_EQ(records[1].size(), 3u);
    EXPECT_EQ(records[2].size(), 1u);
    EXPECT_EQ(records[1][2].number, 2);
    EXPECT_FLOAT_EQ(records[1][0].points[0].x, 5);
}

// Of the five rows written, four become frames, numbered 0, 2, 3 and 3. The row with "NaN" in
// column 1 still has to be consumed to its last column, or the next row would begin at one of its
// 99s.
TEST(ZebrisData, NaNDropsTheRowInColumnOneOnlyAndKeepsTheNumberInColumnZero)
{
    std::string dropped = "1 NaN";
    for (int column = 2; column < 28; ++column)
        dropped += " 99";
    // Column 5 (point 1's y) "NaN" reads as 0; column 0 "NaN" repeats the number before.
    std::string withNaN = "3 1 2 3 4 NaN";
    for (int column = 6; column < 28; ++column)
        withNaN += " 6";
    Zebris zebris;
    ReadText(zebris, Row("0") + dropped + "\n" + Row("2") + withNaN + "\n" + Row("NaN"));
    const auto& records = zebris.GetRecordings();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].size(), 4u);
    // Row 2 directly follows row 0; its x of 1, not 99, shows that nothing of the dropped row
    // remained.
    EXPECT_EQ(records[0][1].number, 2);
    EXPECT_FLOAT_EQ(records[0][1].points[0].x, 1);
    EXPECT_EQ(records[0][2].number, 3);
    EXPECT_FLOAT_EQ(records[0][2].points[1].y, 0);
    EXPECT_FLOAT_EQ(records[0][2].points[1].x, 4);
    EXPECT_EQ(records[0][3].number, 3);
}

TEST(ZebrisData, FileWithoutPersonIsReadAsDataOnly)
{
    Zebris zebris;
    // With no "Person" in the text, "Sex" is not taken as a key. It stands in column 0, where a
    // token without a number counts as 0, and therefore opens a second record.
    ReadText(zebris, Row("0") + Row("Sex"));
    for (int text = 0; text < Zebris::TextCount; ++text)
        EXPECT_TRUE(zebris.GetText(text).empty());
    ASSERT_EQ(zebris.GetRecordings().size(), 2u);
    EXPECT_FALSE(zebris.IsStaticPointStored());
}

// The longest valid number at the start of a token counts and the rest is ignored: "7.5mm" gives
// 7.5, "1,5" stops at the comma and gives 1, "0x10" gives 0. A token with no such start, "inf", or
// a value too large for a float gives 0.
TEST(ZebrisData, NumbersAreReadFromTheTokenStartInEveryLocale)
{
    const struct {
        const char* token;
        float value;
    } cases[] = {
        {"1.5", 1.5f}, {"-2.25", -2.25f}, {"+3", 3.0f},   {".5", 0.5f},     {"1e2", 100.0f},
        {"7.5mm", 7.5f}, {"1,5", 1.0f},   {"abc", 0.0f},  {"NaN", 0.0f},    {"inf", 0.0f},
        {"-", 0.0f},   {"1e999", 0.0f},   {"--1", 0.0f},  {"0x10", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        // The token under test stands in column 2, which is the y of frame point 0. The row has no
        // line break, so its last column is ended by the end of the stream.
        std::string row = "0 0 ";
        row += c.token;
        for (int column = 3; column < 28; ++column)
            row += " 0";
        Zebris zebris;
        ReadText(zebris, row);
        ASSERT_EQ(zebris.GetRecordings().size(), 1u);
        EXPECT_FLOAT_EQ(zebris.GetRecordings()[0][0].points[0].y, c.value);
    }
    // Column 0 is a whole number: a fraction is cut off, 12.9 to 12, and a value beyond the range
    // of int becomes 0.
    const struct {
        const char* token;
        int number;
    } numbers[] = {{"0", 0}, {"12.9", 12}, {"+4", 4}, {"-3", -3}, {"99999999999", 0}, {"x1", 0}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.token);
        Zebris zebris;
        ReadText(zebris, Row("0") + Row(c.token));
        // A token that reads as 0 opens a second record, while the others extend the first, so the
        // frame to check is the last one of the last record.
        const auto& records = zebris.GetRecordings();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().back().number, c.number);
    }
}

// Damaged files: the reader stops at the end of the file in every state with what it has read.
TEST(ZebrisDamagedFiles, ReadingStopsAtTheEndInEveryState)
{
    // Far longer than the 4096 characters that are kept of it, as the expected text in the table
    // shows.
    const std::string longToken(100000, 'A');
    // The columns after the text give what must survive: the Person text, the number of records,
    // the frames in the last record, and the x of the static point, 0 where none was read.
    // Incomplete rows, and rows ahead of the first one numbered 0, make no frames.
    const struct {
        const char* name;
        std::string text;
        std::wstring person;
        int records;
        size_t framesInLast;
        float staticX;
    } cases[] = {
        {"empty", "", L"", 0, 0, 0},
        {"blanks only", " \t\r\n\v\f", L"", 0, 0, 0},
        {"text never closed", "Person a b c", L"abc", 0, 0, 0},
        {"creation never closed", "Person a Sex b Born c Code d HomePhone e Record f Application g Creation", L"a", 0, 0, 0},
        {"point key at the end", kTexts + "Static", L"a", 0, 0, 0},
        {"coordinate letter at the end", kTexts + "Static p X 4 Y", L"a", 0, 0, 4},
        {"calibration cut short", kTexts + "Static p X 4 Calibr 1 2 3", L"a", 0, 0, 4},
        {"header without calibration", kTexts + "Static p X 4 Foo bar", L"a", 0, 0, 4},
        {"second static ignored", kTexts + "Static p X 4 Static p X 8 Calibr", L"a", 0, 0, 4},
        {"row cut short", Row("0") + "1 2 3\n", L"", 1, 1, 0},
        {"rows before the first zero", Row("5") + Row("6") + Row("0") + Row("1"), L"", 1, 2, 0},
        {"no zero row at all", Row("4") + Row("5"), L"", 0, 0, 0},
        {"one huge token", "Person " + longToken + " Sex m", std::wstring(4096, L'A'), 0, 0, 0},
        {"NaN row at the end", Row("0") + "1 NaN 3 4", L"", 1, 1, 0},
        {"control and high bytes", "Person \x01\xff\x80 Sex x", L"\u0001\u00ff\u20ac", 0, 0, 0},
        {"NUL between rows", Row("0") + Row("1") + std::string(1, '\0') + Row("2"), L"", 1, 2, 0},
        {"NUL inside a row", Row("0") + Row("1") + "2 3" + std::string(1, '\0') + "4 5" + Row("3"), L"", 1, 2, 0},
        {"NUL inside a header text", "Person a" + std::string(1, '\0') + "b Sex c", L"a", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zebris zebris;
        ReadText(zebris, c.text);
        EXPECT_EQ(zebris.GetText(Zebris::Person), c.person);
        ASSERT_EQ(zebris.GetRecordings().size(), static_cast<size_t>(c.records));
        // Calling back() on an empty list is undefined, so the cases without a record must not get
        // there.
        if (c.records > 0) {
            EXPECT_EQ(zebris.GetRecordings().back().size(), c.framesInLast);
        }
        EXPECT_FLOAT_EQ(zebris.GetPoint(2).x, c.staticX);
        // The transform runs on whatever was read.
        EXPECT_TRUE(zebris.TranslateSpace());
    }
}

// Calibration K1 (0,0,0), K2 (0,2,0), K3 (0,1,1): the middle M = (0,1,0) and the axes
// v = (0,1,0), u = (0,0,1), w = (1,0,0), so p maps to ((p+M).y, (p+M).z, (p+M).x).
const float kTurnedCalibration[24] = {0, 0, 0, 0, 2, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};

// K1 plus M is (0,1,0), which maps to (1,0,0); "17" is (5,6,7), plus M (5,7,7), which maps to
// (7,7,5). The results go to points 0 to 4, apart from the points that hold the values as read.
TEST(ZebrisTransform, ReferencePointsAndFramesMoveIntoArticulatorSpace)
{
    Zebris zebris;
    ReadText(zebris, kTexts + "17 p X 5 Y 6 Z 7 27 p X -1 Y -1 Z 0 " +
                         Calibration(kTurnedCalibration) + Row("0", 0));
    // Columns 1-3 of the row hold (0, 1, 2): K1 shifted; frame point 0 is that marker.
    ASSERT_TRUE(zebris.TranslateSpace());
    ExpectPoint(zebris.GetPoint(1), 1, 0, 0);   // K1
    ExpectPoint(zebris.GetPoint(0), 3, 0, 0);   // K2
    ExpectPoint(zebris.GetPoint(2), 2, 1, 0);   // K3
    ExpectPoint(zebris.GetPoint(3), 7, 7, 5);   // "17"
    ExpectPoint(zebris.GetPoint(4), 0, 0, -1);  // "27"
    // The calibration points themselves are kept as read.
    ExpectPoint(zebris.GetPoint(7), 0, 2, 0);
    // The fourth calibration triple, in point 13, is not moved either.
    ExpectPoint(zebris.GetPoint(13), 1, 1, 1);
    const ZebrisFrame& frame = zebris.GetRecordings()[0][0];
    ExpectPoint(frame.points[0], 2, 2, 0);      // (0,1,2) + M = (0,2,2)
    ExpectPoint(frame.points[7], 17, 17, 15);   // columns 16-18: (15,16,17) + M = (15,17,17)
}

TEST(ZebrisTransform, FramePointAtK1LandsOnPointOneAndMinusMiddleOnTheOrigin)
{
    // A calibration on no axis: K1 (1,2,3), K2 (4,-1,2), K3 (0,5,-2).
    const float calibration[24] = {1, 2, 3, 4, -1, 2, 0, 5, -2};
    // M = (2.5, 0.5, 2.5); a row whose point 0 is K1 and point 1 is -M.
    std::string row = "0 1 2 3 -2.5 -0.5 -2.5";
    for (int column = 7; column < 28; ++column)
        row += " 0";
    Zebris zebris;
    ReadText(zebris, kTexts + Calibration(calibration) + row);
    // Measured before the transform, which overwrites the frames in place.
    const float distanceBefore = zebris.GetRecordings()[0][0].points[0].Distance(zebris.GetRecordings()[0][0].points[1]);
    zebris.TranslateSpace();
    const ZebrisFrame& frame = zebris.GetRecordings()[0][0];
    // K1 reaches the same place by two ways, once as a calibration point and once as a marker in a
    // row, so frames and reference points must share one transform.
    ExpectPoint(frame.points[0], zebris.GetPoint(1).x, zebris.GetPoint(1).y, zebris.GetPoint(1).z);
    // A rigid motion: distances between the markers are kept.
    EXPECT_NEAR(frame.points[0].Distance(frame.points[1]), distanceBefore, 1e-4);
    // Minus M plus M is zero, and a rotation leaves zero where it is; the tolerance only covers
    // float rounding.
    EXPECT_NEAR(frame.points[1].x, 0, 1e-5);
    EXPECT_NEAR(frame.points[1].y, 0, 1e-5);
    EXPECT_NEAR(frame.points[1].z, 0, 1e-5);

    // The same transform computed independently with numpy.
    QByteArray out;
    // The script builds the axes from the calibration alone: n is the normal of the plane through
    // K1, K2 and K3, u points from the middle to K3, and v is perpendicular to both. As rows of r
    // they turn p + m into the new coordinates.
    const QString script = QStringLiteral(
        "import numpy as np\n"
        "k1,k2,k3=np.array([1.,2,3]),np.array([4.,-1,2]),np.array([0.,5,-2])\n"
        "m=k1+(k2-k1)*0.5\n"
        "n=np.cross(k3-k2,k1-k2);n/=np.linalg.norm(n)\n"
        "u=k3-m;u/=np.linalg.norm(u)\n"
        "v=np.cross(u,n);v/=np.linalg.norm(v)\n"
        "r=np.array([v,u,n])\n"
        "for p in (k1,k2,k3): print(*(r@(p+m)))\n");
    // The test needs a Python with numpy; without it the program fails and the test stops here
    // instead of comparing against empty output.
    ASSERT_EQ(RunProgram(SystemPython(), {QStringLiteral("-c"), script}, &out), 0);
    std::istringstream expected(out.toStdString());
    // The script prints K1, K2, K3, which the transform stores in points 1, 0 and 2; the order of
    // this list has to match the order of printing.
    for (int index : {1, 0, 2}) {
        SCOPED_TRACE(index);
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(expected >> x >> y >> z);
        EXPECT_NEAR(zebris.GetPoint(index).x, x, 1e-4);
        EXPECT_NEAR(zebris.GetPoint(index).y, y, 1e-4);
        EXPECT_NEAR(zebris.GetPoint(index).z, z, 1e-4);
    }
}

// Without calibration points there are no axes to build, so the transform must leave the frames
// alone rather than compute with a triangle of zeros.
TEST(ZebrisTransform, WithoutCalibrationTheFramesKeepTheirCoordinates)
{
    Zebris zebris;
    ReadText(zebris, Row("0"));
    zebris.TranslateSpace();
    const ZebrisFrame& frame = zebris.GetRecordings()[0][0];
    ExpectPoint(frame.points[0], 1, 2, 3);
    ExpectPoint(frame.points[7], 16, 17, 18);
    ExpectPoint(zebris.GetPoint(1), 0, 0, 0);
}

TEST(ZebrisLoadFile, ReadsAndTransformsAFileAndFailsWhenItCannotBeOpened)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recording.txt"));
    WriteFile(path, QByteArray::fromStdString(kTexts + Calibration(kTurnedCalibration)) +
                        QByteArray::fromStdString(Row("0", 0) + Row("1", 0)));
    Zebris zebris;
    ASSERT_TRUE(zebris.LoadFile(path.toStdWString()));
    EXPECT_EQ(zebris.GetText(Zebris::Person), L"a");
    ASSERT_EQ(zebris.GetRecordings().size(), 1u);
    EXPECT_EQ(zebris.GetRecordings()[0].size(), 2u);
    // These are the values of the transform test with the same calibration: LoadFile has already
    // moved the points, and no call of TranslateSpace is needed after it.
    ExpectPoint(zebris.GetPoint(1), 1, 0, 0);
    ExpectPoint(zebris.GetRecordings()[0][1].points[0], 2, 2, 0);

    LogCapture log;
    Zebris missing;
    EXPECT_FALSE(missing.LoadFile(folder.filePath(QStringLiteral("none.txt")).toStdWString()));
    EXPECT_TRUE(missing.GetRecordings().empty());
    EXPECT_TRUE(log.Text().contains(QStringLiteral("Zebris::LoadFile can't open file")));
}

// A folder (its stream fails on the first read), an empty file, a file of zeros and a header
// without any data row hold no recording: each is a failed import with one log line, and none
// may end the program.
TEST(ZebrisLoadFile, AnUnreadableOrFramelessFileIsAFailedImport)
{
    QTemporaryDir folder;
    // The header's texts are 81 bytes long, at offsets 0 to 80, so the first zero after them is at
    // offset 81. A change to kTexts changes that number.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* logged;
    } cases[] = {
        {"folder", QByteArray(), "Zebris::Read read error"},
        {"empty.txt", QByteArray(), "Zebris::Read no recording frame"},
        {"zeros.txt", QByteArray(64 * 1024, '\0'), "Zebris::Read no recording frame before a NUL byte at offset 0"},
        {"header-then-zeros.txt", QByteArray::fromStdString(kTexts) + QByteArray(64 * 1024, '\0'),
         "Zebris::Read no recording frame before a NUL byte at offset 81"},
        {"header.txt", QByteArray::fromStdString(kTexts + Calibration(kTurnedCalibration)), "Zebris::Read no recording frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        if (QByteArray(c.name) == "folder")
            ASSERT_TRUE(QDir().mkdir(path));
        else
            WriteFile(path, c.bytes);
        LogCapture log;
        Zebris zebris;
        EXPECT_FALSE(zebris.LoadFile(path.toStdWString()));
        // Counting the prefix catches a second message for the same failure, for instance one from
        // the caller on top of the one from the reader.
        EXPECT_EQ(log.Text().count(QStringLiteral("Zebris::")), 1) << log.Text().toStdString();
        EXPECT_TRUE(log.Text().contains(QLatin1String(c.logged)));
    }
}

// A recording whose end was overwritten with zeros keeps the frames before the first NUL byte,
// wherever the file's blocks fall, and says once where its text ended.
TEST(ZebrisLoadFile, FramesBeforeTheFirstNulByteAreKept)
{
    QTemporaryDir folder;
    // Just the first row is numbered 0, so however many rows follow, they all belong to one
    // record.
    std::string rows = Row("0");
    // Rows 0 to 9999 take 768890 bytes and the later ones 78 each, so byte 1048576 falls inside
    // row 13585: a row that spans two blocks must come out whole.
    for (int number = 1; rows.size() < (3u << 19); ++number) // past the first 1 MiB block
        rows += Row(std::to_string(number));
    // Each row ends in exactly one line break, so the breaks count the frames.
    const std::size_t frames = static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n'));
    const QString path = folder.filePath(QStringLiteral("padded.txt"));
    // The row behind the zeros is complete and readable. It must still be dropped, or the record
    // would have one frame more than counted above.
    WriteFile(path, QByteArray::fromStdString(rows) + QByteArray(4096, '\0') + QByteArray::fromStdString(Row("7")));
    LogCapture log;
    Zebris zebris;
    ASSERT_TRUE(zebris.LoadFile(path.toStdWString()));
    ASSERT_EQ(zebris.GetRecordings().size(), 1u);
    EXPECT_EQ(zebris.GetRecordings()[0].size(), frames);
    EXPECT_EQ(log.Text().count(QStringLiteral("Zebris::")), 1) << log.Text().toStdString();
    // The first NUL directly follows the rows, so its offset equals their length in bytes.
    EXPECT_TRUE(log.Text().contains(
        QStringLiteral("Zebris::Read the text ends at a NUL byte at offset %1; the rest is dropped").arg(rows.size())))
        << log.Text().toStdString();
}

} // namespace
} // namespace Tovo::Test
