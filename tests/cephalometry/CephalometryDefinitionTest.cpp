// The cephalometry definition file and the values of an analysis: a table of definition files with
// the reader's result and the lines it writes to the day's log; derived points, line segments and
// the eight kinds of measurement against an independent numpy computation
// (tests/cephalometry/cephalometry_reference.py) for a fixture set of landmarks; and definitions
// with references to missing records or points computed from themselves, whose values are
// undefined; and a definition written to a file and read back.

#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/utils/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Tovo::Cephalometry::Test {
namespace {

// Both paths start from the source directory fixed at compile time, so the tests do not depend on
// the directory they are started in.
const QString FixtureDefinition = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml");
const QString Reference = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/cephalometry_reference.py");

/// The free landmarks of the fixture definition (position in the list -> y, z in millimetres):
/// a lateral profile facing +y.
const std::map<int, std::pair<float, float>> Landmarks = {
    {0, {0.0f, 0.0f}},     {1, {68.2f, 14.5f}},  {2, {66.1f, -36.8f}},   {3, {60.4f, -78.9f}},  {4, {-22.3f, -12.6f}},
    {5, {54.7f, -9.8f}},   {6, {55.0f, -113.2f}}, {7, {-5.5f, -79.4f}}, {8, {63.2f, -100.6f}},
};

// Each test gets its own temporary folder, which holds the definition files it writes and also its
// log. The log therefore starts empty for each test, and error lines can be compared as a complete
// list.
class CephalometryDefinitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedPrefix = Utils::GetLogPrefix();
        // The reader reports problems through the program's log, so the log has to be redirected
        // before a test loads its first definition.
        Utils::SetLogPrefix(folder.filePath(QStringLiteral("Log")).toStdWString());
    }
    // The prefix is shared by the whole process; without this, later tests would log into a folder
    // that has been deleted.
    void TearDown() override { Utils::SetLogPrefix(savedPrefix); }

    /// Writes a definition file of the temporary folder; its path.
    std::wstring Write(const QString& name, const QByteArray& xml)
    {
        // Opening for writing truncates, so a name used twice replaces the first file. The content
        // is flushed and closed when the QFile goes out of scope, which happens before the caller
        // can load the returned path.
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return file.fileName().toStdWString();
    }
    /// The lines of the day's log file.
    static QStringList LogLines()
    {
        QFile log(QString::fromStdWString(Utils::GetLogFileName()));
        // A log that does not exist yet simply means that nothing has been logged.
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        // The first nine bytes of each line are dropped so that comparisons see the message alone.
        // The empty piece after the last line break stays in the list as an empty string.
        for (const QByteArray& line : log.readAll().split('\n'))
            lines << QString::fromUtf8(line.mid(9));
        return lines;
    }
    /// The log lines that report an element of a definition file.
    static QStringList ErrorLines()
    {
        // The filter leaves out other messages, such as the one about a file that can not be
        // opened, so tests for that one search LogLines instead.
        return LogLines().filter(QStringLiteral("Error in cephalometry file"));
    }
    /// The request to the reference script: the definition and the landmarks placed.
    static QJsonObject Request(const QString& definition)
    {
        // JSON object keys are strings, so the point's position in the list is written as text.
        QJsonObject landmarks;
        for (const auto& [index, yz] : Landmarks)
            landmarks[QString::number(index)] = QJsonArray{yz.first, yz.second};
        return QJsonObject{{"definition", definition}, {"landmarks", landmarks}};
    }
    static void Place(Cephalometry& analysis)
    {
        // Landmarks covers points 0 to 8 of the fixture's 13; the remaining ones are derived and
        // get their positions by computation.
        for (const auto& [index, yz] : Landmarks)
            analysis.SetPointPosition(index, Math::Point(0.0f, yz.first, yz.second), nullptr, false);
    }

    // The folder is removed when the fixture object is destroyed, which is after TearDown has
    // pointed the log elsewhere.
    QTemporaryDir folder;
    std::wstring savedPrefix;
};

TEST_F(CephalometryDefinitionTest, ReaderKeepsTheFileAsWrittenWithDefaultsForWhatIsMissing)
{
    Cephalometry analysis(nullptr);
    ASSERT_EQ(analysis.Load(FixtureDefinition.toStdWString()), DefinitionStatus::Valid);
    EXPECT_EQ(analysis.GetName(), L"Fixture analysis");
    EXPECT_FALSE(analysis.GetUseR());
    // The counts are asserted, not just expected, because the records are dereferenced below
    // without a null check.
    ASSERT_EQ(analysis.GetPointCount(), 13);
    ASSERT_EQ(analysis.GetLineCount(), 8);
    ASSERT_EQ(analysis.GetFunctionCount(), 16);
    const CephalometryPoint& sella = *analysis.GetPoint(0);
    EXPECT_EQ(sella.name, L"Sella");
    EXPECT_EQ(sella.sign, L"S");
    EXPECT_EQ(sella.description, L"centre of the sella turcica");
    // Kind 0 is a free landmark, and -1 stands for a reference the file does not give.
    EXPECT_EQ(std::tie(sella.pictureX, sella.pictureY, sella.kind, sella.arg1, sella.arg2), std::make_tuple(120, 95, 0, -1, -1));
    EXPECT_EQ(std::tie(sella.red, sella.green, sella.blue), std::make_tuple(0, 255, 0));
    EXPECT_EQ(std::tie(analysis.GetPoint(1)->red, analysis.GetPoint(1)->green), std::make_tuple(255, 128));
    EXPECT_EQ(std::tie(analysis.GetPoint(10)->kind, analysis.GetPoint(10)->arg1, analysis.GetPoint(10)->arg2),
              std::make_tuple(1, 1, 2));
    // Loading defines the points but gives a free one no position.
    EXPECT_FALSE(analysis.IsPointPlaced(0));
    const CephalometryLine& perpendicular = *analysis.GetLine(5);
    EXPECT_EQ(std::tie(perpendicular.p1, perpendicular.p2, perpendicular.kind, perpendicular.blue),
              std::make_tuple(1, 0, 1, 255));
    EXPECT_EQ(std::tie(analysis.GetLine(1)->red, analysis.GetLine(1)->blue), std::make_tuple(255, 0));
    const CephalometryFunction& ratio = *analysis.GetFunction(13);
    EXPECT_EQ(std::tie(ratio.task, ratio.arg1, ratio.arg2, ratio.arg3, ratio.arg4), std::make_tuple(8, 0, 7, 1, 6));
    EXPECT_EQ(ratio.expected, 63.0f);
    EXPECT_TRUE(analysis.GetFunction(6)->angle);
    EXPECT_FALSE(analysis.GetFunction(7)->angle);
    // Three help pictures, whether or not the program's resources are linked in.
    EXPECT_EQ(analysis.GetHelpPictureCount(), 3);
    EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join('\n').toStdString();

    // Reading again replaces the definition and keeps nothing of the one before.
    const std::wstring small =
        Write("small.xml", "<Cephalometry><Points><Point Name=\"Only\"/></Points></Cephalometry>");
    ASSERT_EQ(analysis.Load(small), DefinitionStatus::Valid);
    // small.xml has no Name attribute, and the name loaded before is still there, whereas the
    // points, lines and functions have been replaced.
    EXPECT_EQ(analysis.GetName(), L"Fixture analysis");
    EXPECT_EQ(analysis.GetPointCount(), 1);
    EXPECT_EQ(analysis.GetLineCount(), 0);
    EXPECT_EQ(analysis.GetFunctionCount(), 0);
    // The count is again 3 and not 6: loading a second time does not add to the pictures of the
    // first load.
    EXPECT_EQ(analysis.GetHelpPictureCount(), 3);
}

TEST_F(CephalometryDefinitionTest, InvalidElementsAreReadAndLoggedOneLineEach)
{
    // One row per definition file. The counts include faulty records, because an invalid element
    // is still read; the status and the log lines carry the fault.
    struct Case {
        const char* xml;
        DefinitionStatus status;
        int points, functions;
        bool useR;
        QStringList errors;  // after "... validation errors: " / the element
    };
    const QString head = QStringLiteral("Error in cephalometry file %1: ");
    // Only UseR="1" switches the flag on. The root element's name does not matter. In the fourth
    // row the lower-case element, the comment, the text and the second Points group are skipped,
    // leaving 2 points, and the reported 'Half' shows that the first group was the one read. What
    // a Function must have depends on its Task: 4 also needs ARG3 and Angle, 2 needs Sign, and 1
    // is content with two arguments. Text that is not XML gives an empty, valid definition without
    // an error line.
    const Case cases[] = {
        {"<Cephalometry UseR=\"1\"/>", DefinitionStatus::Valid, 0, 0, true, {}},
        {"<Cephalometry UseR=\"true\"><Points/></Cephalometry>", DefinitionStatus::Valid, 0, 0, false, {}},
        {"<Cephalometry UseR=\"01\"/>", DefinitionStatus::Valid, 0, 0, false, {}},
        {"<C><Points><Point/><Point ID=\"3\" Name=\"Half\" Function=\"2\" Arg1=\"0\"/><point/><!-- c -->text</Points>"
         "<Points><Point/><Point/></Points></C>",
         DefinitionStatus::Invalid, 2, 0, false,
         {"Point with name 'Half' (ID: 3) has following validation errors: missing attribute Arg2"}},
        {"<C><Functions><Function ARG3=\"1\"/></Functions></C>", DefinitionStatus::Invalid, 0, 1, false,
         {"Function with name 'unknown' (ID: unknown) has following validation errors: missing attribute Task"}},
        {"<C><Points><Point/></Points><Functions><Function ID=\"7\" Name=\"Angle\" Task=\"4\" ARG1=\"0\" ARG2=\"0\"/>"
         "<Function Name=\"Dist\" Task=\"2\" ARG1=\"0\" ARG2=\"0\"/>"
         "<Function Name=\"Plain\" Task=\"1\" ARG1=\"0\" ARG2=\"0\"/></Functions></C>",
         DefinitionStatus::Invalid, 1, 3, false,
         {"Function with name 'Angle' (ID: 7) has following validation errors: missing attribute ARG3, missing "
          "attribute Angle",
          "Function with name 'Dist' (ID: unknown) has following validation errors: missing attribute Sign"}},
        {"not xml at all", DefinitionStatus::Valid, 0, 0, false, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::wstring path = Write(QStringLiteral("case%1.xml").arg(n++), c.xml);
        // The cases share one log, so the lines already there are counted first and cut off by
        // mid(before) when this case is compared.
        const int before = ErrorLines().size();
        Cephalometry analysis(nullptr);
        EXPECT_EQ(analysis.Load(path), c.status) << c.xml;
        EXPECT_EQ(analysis.GetPointCount(), c.points) << c.xml;
        EXPECT_EQ(analysis.GetFunctionCount(), c.functions) << c.xml;
        EXPECT_EQ(analysis.GetUseR(), c.useR) << c.xml;
        QStringList expected;
        for (const QString& error : c.errors)
            expected << head.arg(QString::fromStdWString(path)) + error;
        // Comparing the joined text checks number, order and wording of the lines at once; a case
        // without errors compares two empty strings.
        EXPECT_EQ(ErrorLines().mid(before).join('\n').toStdString(), expected.join('\n').toStdString()) << c.xml;
    }
    // A point with Function but without Arg2 is still read, with Arg2 -1; angles only for "1".
    Cephalometry analysis(nullptr);
    // "01" sets ToothPoint but not Angle, and "true" does not set ToothPoint, so the flags do not
    // share one rule for their text.
    analysis.Load(Write("flags.xml", "<C><Points><Point Function=\"2\" Arg1=\"4\"/><Point ToothPoint=\"01\"/>"
                                     "<Point ToothPoint=\"true\"/></Points><Functions>"
                                     "<Function Task=\"5\" ARG1=\"0\" ARG2=\"0\" Angle=\"01\"/></Functions></C>"));
    ASSERT_EQ(analysis.GetPointCount(), 3);
    EXPECT_EQ(std::tie(analysis.GetPoint(0)->kind, analysis.GetPoint(0)->arg1, analysis.GetPoint(0)->arg2),
              std::make_tuple(2, 4, -1));
    EXPECT_TRUE(analysis.GetPoint(1)->isToothPoint);
    EXPECT_FALSE(analysis.GetPoint(2)->isToothPoint);
    EXPECT_FALSE(analysis.GetFunction(0)->angle);
}

TEST_F(CephalometryDefinitionTest, MissingFileGivesAnEmptyDefinitionAndSaysSo)
{
    Cephalometry analysis(nullptr);
    // A full definition is loaded first, so the zeros below show that the failed load cleared it
    // and did not merely start empty.
    ASSERT_EQ(analysis.Load(FixtureDefinition.toStdWString()), DefinitionStatus::Valid);
    EXPECT_EQ(analysis.Load(folder.filePath("missing.xml").toStdWString()), DefinitionStatus::Unopened);
    EXPECT_EQ(analysis.GetPointCount(), 0);
    EXPECT_EQ(analysis.GetLineCount(), 0);
    EXPECT_EQ(analysis.GetFunctionCount(), 0);
    // An opened file gives three help pictures even when it defines little; an unopened one gives
    // none.
    EXPECT_EQ(analysis.GetHelpPictureCount(), 0);
    EXPECT_FALSE(LogLines().filter("Can not open cephalometry file").isEmpty());
}

TEST_F(CephalometryDefinitionTest, PointsLinesAndValuesEqualTheIndependentComputation)
{
    Cephalometry analysis(nullptr);
    ASSERT_EQ(analysis.Load(FixtureDefinition.toStdWString()), DefinitionStatus::Valid);
    Place(analysis);
    // The script takes a list of requests and returns a list of answers in which a single request
    // has a single answer.
    const QJsonArray answers = Tovo::Test::RunPythonReference(Reference, QJsonArray{Request(FixtureDefinition)});
    ASSERT_EQ(answers.size(), 1);
    const QJsonObject reference = answers[0].toObject();

    const QJsonArray points = reference["points"].toArray();
    ASSERT_EQ(points.size(), analysis.GetPointCount());
    for (int i = 0; i < analysis.GetPointCount(); ++i) {
        const Math::Point p = analysis.GetPointPosition(i);
        // The landmarks have x = 0, and the derived points must stay in that plane.
        EXPECT_EQ(p.x, 0.0f) << "point " << i;
        EXPECT_NEAR(p.y, points[i][0].toDouble(), 1e-3) << "point " << i;
        EXPECT_NEAR(p.z, points[i][1].toDouble(), 1e-3) << "point " << i;
    }
    const QJsonArray lines = reference["lines"].toArray();
    ASSERT_EQ(lines.size(), analysis.GetLineCount());
    for (int i = 0; i < analysis.GetLineCount(); ++i) {
        Math::Point a, b;
        ASSERT_TRUE(analysis.GetLineEnds(i, a, b)) << "line " << i;
        // The order is y and z of the first end, then y and z of the second, as in the reference's
        // four numbers per line.
        const float ends[4] = {a.y, a.z, b.y, b.z};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(ends[k], lines[i][k].toDouble(), 1e-3) << "line " << i << " coordinate " << k;
    }
    const QJsonArray values = reference["values"].toArray();
    ASSERT_EQ(values.size(), analysis.GetFunctionCount());
    for (int i = 0; i < analysis.GetFunctionCount(); ++i) {
        ASSERT_TRUE(values[i].isDouble()) << "function " << i;
        const float value = analysis.GetFunctionValue(i);
        // The tolerance is 0.002 for values up to 1 and grows in proportion above that: a value of
        // 120 may differ by 0.24.
        EXPECT_NEAR(value, values[i].toDouble(), 2e-3 * std::max(1.0, std::fabs(values[i].toDouble())))
            << "function " << i << " (task " << analysis.GetFunction(i)->task << ")";
    }
}

TEST_F(CephalometryDefinitionTest, TheShippedSteinerAnalysisMeetsItsNormsOnAnIdealProfile)
{
    const QString steiner = QStringLiteral(VELISTRA_SOURCE_DIR "/tovo/components/resources/cephalometry/Steiner.xml");
    Cephalometry analysis(nullptr);
    ASSERT_EQ(analysis.Load(steiner.toStdWString()), DefinitionStatus::Valid);
    EXPECT_TRUE(ErrorLines().isEmpty()) << ErrorLines().join('\n').toStdString();
    EXPECT_EQ(analysis.GetName(), L"Steiner analysis");
    ASSERT_EQ(analysis.GetPointCount(), 13);
    ASSERT_EQ(analysis.GetFunctionCount(), 11);
    // A profile built by hand (y forward, z up, millimetres) with every Steiner norm: SN rising
    // 7 degrees to the front, SNA 82, SNB 80, SN-GoGn 32, SN-Occ 14, the upper incisor 22 degrees
    // and 4 mm ahead of NA, the lower one 25 degrees and 4 mm ahead of NB.
    const std::map<int, std::pair<float, float>> profile = {
        {0, {0.0f, 0.0f}},    {1, {69.5f, 8.5f}},   {2, {68.5f, -46.5f}},  {3, {64.3f, -89.3f}},
        {4, {67.3f, -101.3f}}, {5, {64.3f, -108.3f}}, {6, {-3.6f, -76.6f}}, {7, {72.4f, -53.5f}},
        {8, {64.2f, -32.1f}},  {9, {69.8f, -61.6f}},  {10, {60.0f, -80.1f}}, {11, {41.3f, -53.9f}}};
    QJsonObject landmarks;
    for (const auto& [index, yz] : profile) {
        // Every free landmark is clicked on the picture and shown on a help picture.
        const CephalometryPoint& point = *analysis.GetPoint(index);
        // Kind 0 confirms that the index is a free landmark; a position set on a derived point
        // would say nothing about the definition.
        EXPECT_EQ(point.kind, 0) << index;
        EXPECT_EQ(point.helpPictureId, 0) << index;
        analysis.SetPointPosition(index, Math::Point(0.0f, yz.first, yz.second), nullptr, false);
        landmarks[QString::number(index)] = QJsonArray{yz.first, yz.second};
    }
    const QJsonArray answers = Tovo::Test::RunPythonReference(
        Reference, QJsonArray{QJsonObject{{"definition", steiner}, {"landmarks", landmarks}}});
    ASSERT_EQ(answers.size(), 1);
    const QJsonArray values = answers[0].toObject()["values"].toArray();
    ASSERT_EQ(values.size(), analysis.GetFunctionCount());
    for (int i = 0; i < analysis.GetFunctionCount(); ++i) {
        const CephalometryFunction& function = *analysis.GetFunction(i);
        ASSERT_TRUE(values[i].isDouble()) << "function " << i;
        const float value = analysis.GetFunctionValue(i);
        // Agreement with the script checks the arithmetic alone, since both use the arguments of
        // the same file. A wrong order of arguments in the file would pass here and is caught by
        // the norm below.
        EXPECT_NEAR(value, values[i].toDouble(), 2e-3 * std::max(1.0, std::fabs(values[i].toDouble()))) << i;
        // Task 7 is a heading within the list and has no norm to meet.
        if (function.task == 7)
            continue;
        // Each measurement is taken the right way round: the ideal profile gives its norm.
        EXPECT_GT(function.deviation, 0.0f) << i;
        // The margin of 0.2 covers landmarks rounded to 0.1 mm. For example, S (0, 0), N (69.5,
        // 8.5) and A (68.5, -46.5) give an SNA of about 81.99 for the norm 82.
        EXPECT_NEAR(value, function.expected, 0.2f) << QString::fromStdWString(function.sign).toStdString();
    }
}

TEST_F(CephalometryDefinitionTest, TheEdgeValuesOfEachKind)
{
    Cephalometry analysis(nullptr);
    analysis.Load(Write("edges.xml", R"(<C><Points>
        <Point/><Point/><Point/><Point/>
        <Point Function="3" Arg1="0" Arg2="1"/>
      </Points><Lines>
        <Line P1="0" P2="1"/><Line P1="2" P2="3"/><Line P1="0" P2="1"/>
      </Lines></C>)"));
    const auto place = [&](int i, float y, float z) {
        analysis.SetPointPosition(i, Math::Point(0.0f, y, z), nullptr, false);
    };
    place(0, 0.0f, 10.0f);
    place(1, 0.0f, 20.0f);
    // This overload takes the task, its four arguments, the Angle flag and the flag for a signed
    // result, so a measurement needs no record in the file. Task 1 is the distance of two points,
    // here from z = 10 to z = 20.
    EXPECT_FLOAT_EQ(analysis.GetFunctionValue(1, 0, 1, 0, 0, false, false), 10.0f);
    // Task 8 gives one distance as a percentage of another; a distance compared with itself is
    // 100.
    EXPECT_FLOAT_EQ(analysis.GetFunctionValue(8, 0, 1, 0, 1, false, false), 100.0f);
    // Two identical lines: 0 degrees with the Angle flag, 180 without.
    EXPECT_FLOAT_EQ(analysis.GetFunctionValue(5, 0, 2, 0, 0, true, false), 0.0f);
    EXPECT_FLOAT_EQ(analysis.GetFunctionValue(5, 0, 2, 0, 0, false, false), 180.0f);
    place(0, 10.0f, 0.0f);
    place(1, 0.0f, 0.0f);
    place(2, 0.0f, 10.0f);
    // The second argument is the vertex: seen from point 1 at the origin, points 0 and 2 lie along
    // +y and +z.
    EXPECT_NEAR(analysis.GetFunctionValue(4, 0, 1, 2, 0, true, false), 90.0f, 1e-4);
    // Without the flag the angle between three points is the rest of the full circle, 360 - 90,
    // whereas for the two lines above it was the rest of the half circle, 180 - 0.
    EXPECT_NEAR(analysis.GetFunctionValue(4, 0, 1, 2, 0, false, false), 270.0f, 1e-4);
    // The crossing of (0,0,0)-(0,10,0) and (0,5,-5)-(0,5,5).
    place(0, 0.0f, 0.0f);
    place(1, 10.0f, 0.0f);
    place(2, 5.0f, -5.0f);
    place(3, 5.0f, 5.0f);
    // Point 4 was not placed; its position follows the four ends that have just been moved.
    EXPECT_EQ(analysis.GetPointPosition(4), Math::Point(0.0f, 5.0f, 0.0f));
    // Signed distance from a line: one side negative, the other positive.
    EXPECT_FLOAT_EQ(analysis.GetFunctionValue(2, 2, 0, 0, 0, false, true),
                    -analysis.GetFunctionValue(2, 3, 0, 0, 0, false, true));
    EXPECT_FLOAT_EQ(analysis.GetFunctionValue(2, 2, 0, 0, 0, false, false), 5.0f);
    // A header and an unknown kind measure nothing.
    EXPECT_EQ(analysis.GetFunctionValue(7, 0, 1, 0, 0, false, false), 0.0f);
    // The result is a plain 0 and not an undefined value, so it cannot be told from a measured
    // zero by the number alone.
    EXPECT_EQ(analysis.GetFunctionValue(9, 0, 1, 0, 0, false, false), 0.0f);
    EXPECT_EQ(GetUnitText(9), "none");
    EXPECT_EQ(GetUnitText(4), "deg");
}

TEST_F(CephalometryDefinitionTest, BadReferencesAndCyclesAreLoggedAndTheirValuesUndefined)
{
    const std::wstring path = Write("bad.xml", R"(<Cephalometry Name="Bad"><Points>
        <Point ID="0" Name="S"/><Point ID="1" Name="N"/>
        <Point ID="2" Name="To nowhere" Function="2" Arg1="0" Arg2="42"/>
        <Point ID="3" Name="First of a circle" Function="2" Arg1="4" Arg2="0"/>
        <Point ID="4" Name="Second of a circle" Function="1" Arg1="1" Arg2="1"/>
        <Point ID="5" Name="Parallel crossing" Function="3" Arg1="0" Arg2="2"/>
        <Point ID="6" Name="Missing line" Function="1" Arg1="9" Arg2="0"/>
      </Points><Lines>
        <Line ID="0" Name="SN" P1="0" P2="1"/>
        <Line ID="1" Name="Through the circle" P1="3" P2="4"/>
        <Line ID="2" Name="SN again" P1="0" P2="1"/>
        <Line ID="3" Name="Dangling" P1="0" P2="17"/>
      </Lines><Functions>
        <Function ID="0" Name="Sound" Task="1" ARG1="0" ARG2="1"/>
        <Function ID="1" Name="To a missing point" Task="1" ARG1="0" ARG2="30"/>
        <Function ID="2" Name="On the circle" Task="1" ARG1="0" ARG2="3"/>
        <Function ID="3" Name="Missing line" Task="5" ARG1="0" ARG2="8" Angle="1"/>
        <Function ID="4" Name="Zero length" Task="8" ARG1="0" ARG2="1" ARG3="0" ARG4="0"/>
        <Function ID="5" Name="Angle at a point on itself" Task="4" ARG1="0" ARG2="0" ARG3="1" Angle="1"/>
        <Function ID="6" Name="Parallel" Task="1" ARG1="0" ARG2="5"/>
      </Functions></Cephalometry>)");
    Cephalometry analysis(nullptr);
    // References out of range leave a definition valid; the two points of the circle, which
    // could never be placed, make it invalid.
    EXPECT_EQ(analysis.Load(path), DefinitionStatus::Invalid);
    const QString head = QStringLiteral("Error in cephalometry file ") + QString::fromStdWString(path) + ": ";
    // The lines come in the order points, lines, functions. Parallel lines and zero lengths depend
    // on where the landmarks are placed, so loading does not report them. Records that merely use
    // a faulty one, such as function 2 on the circle, are not reported either.
    const QStringList expected = {
        head + "Point with name 'To nowhere' (ID: 2) has following validation errors: reference Arg2 42 to a missing point",
        head + "Point with name 'First of a circle' (ID: 3) has following validation errors: computed from itself "
               "through its references",
        head + "Point with name 'Second of a circle' (ID: 4) has following validation errors: computed from itself "
               "through its references",
        head + "Point with name 'Missing line' (ID: 6) has following validation errors: reference Arg1 9 to a missing line",
        head + "Line with name 'Dangling' (ID: 3) has following validation errors: reference P2 17 to a missing point",
        head + "Function with name 'To a missing point' (ID: 1) has following validation errors: reference ARG2 30 to "
               "a missing point",
        head + "Function with name 'Missing line' (ID: 3) has following validation errors: reference ARG2 8 to a "
               "missing line",
    };
    EXPECT_EQ(ErrorLines().join('\n').toStdString(), expected.join('\n').toStdString());

    analysis.SetPointPosition(0, Math::Point(0.0f, 0.0f, 0.0f), nullptr, false);
    analysis.SetPointPosition(1, Math::Point(0.0f, 70.0f, 10.0f), nullptr, false);
    // Function 0 uses the two placed points directly and stays measurable beside the faulty
    // records: the square root of 70² + 10² is about 70.71.
    EXPECT_NEAR(analysis.GetFunctionValue(0), std::hypot(70.0f, 10.0f), 1e-4);
    // Both free points are placed by now, so what is undefined here is due to the definition.
    // Function 6 is undefined through point 5, though neither has an error line.
    for (int i = 1; i < analysis.GetFunctionCount(); ++i)
        EXPECT_FALSE(Cephalometry::IsDefined(analysis.GetFunctionValue(i))) << "function " << i;
    for (int i = 2; i < analysis.GetPointCount(); ++i)
        EXPECT_FALSE(Cephalometry::IsDefined(analysis.GetPointPosition(i))) << "point " << i;
    Math::Point a, b;
    EXPECT_FALSE(analysis.GetLineEnds(1, a, b));
    EXPECT_FALSE(analysis.GetLineEnds(3, a, b));
    EXPECT_FALSE(analysis.GetLineEnds(4, a, b));
}

TEST_F(CephalometryDefinitionTest, OutOfRangeReferencesAloneLeaveTheDefinitionValid)
{
    const std::wstring path = Write("dangling.xml", R"(<Cephalometry><Points>
        <Point ID="0" Name="S"/><Point ID="1" Name="To nowhere" Function="2" Arg1="0" Arg2="42"/>
      </Points><Lines><Line ID="0" Name="Dangling" P1="0" P2="17"/></Lines></Cephalometry>)");
    Cephalometry analysis(nullptr);
    // The same kind of bad reference as in the test before, now without a circle, to show which of
    // the two faults decides the status.
    EXPECT_EQ(analysis.Load(path), DefinitionStatus::Valid);
    // The search for circles ends at a reference to a missing point and does not take it for one.
    EXPECT_FALSE(analysis.ComputedFromItself(1));
}

TEST_F(CephalometryDefinitionTest, EachDerivedPointIsComputedOnceWhereMidpointsShareTheirReferences)
{
    // Point k is the midpoint of points k - 1 and k - 2: walking every reference again would
    // take about 2^(n/2) steps for the last point; the positions tend to (p0 + 2 p1) / 3.
    constexpr int Count = 90;
    std::string xml = R"(<Cephalometry><Points><Point ID="0" Name="A"/><Point ID="1" Name="B"/>)";
    // From point 2 on, each point refers to the two before it, so a point is reached along many
    // paths without there being a circle.
    for (int k = 2; k < Count; ++k)
        xml += "<Point ID=\"" + std::to_string(k) + "\" Function=\"2\" Arg1=\"" + std::to_string(k - 1) +
               "\" Arg2=\"" + std::to_string(k - 2) + "\"/>";
    xml += "</Points></Cephalometry>";
    Cephalometry analysis(nullptr);
    ASSERT_EQ(analysis.Load(Write("chain.xml", xml.c_str())), DefinitionStatus::Valid);
    analysis.SetPointPosition(0, Math::Point(0.0f, 0.0f, 0.0f), nullptr, false);
    analysis.SetPointPosition(1, Math::Point(0.0f, 30.0f, -60.0f), nullptr, false);
    const Math::Point last = analysis.GetPointPosition(Count - 1);
    // The y values go 0, 30, 15, 22.5, 18.75 and so on, halving the step each time. After 90
    // points they have settled at (0 + 2 * 30) / 3 = 20, and z at -40 in the same way.
    EXPECT_NEAR(last.y, 20.0f, 1e-4f);
    EXPECT_NEAR(last.z, -40.0f, 1e-4f);
    // Reaching the same point along two paths must not count as a circle, and this check has to
    // finish on the chain too.
    EXPECT_FALSE(analysis.ComputedFromItself(Count - 1));
}

TEST_F(CephalometryDefinitionTest, WrittenDefinitionIsWellFormedAndReadsBackEqual)
{
    Cephalometry definition(nullptr);
    ASSERT_EQ(definition.Load(FixtureDefinition.toStdWString()), DefinitionStatus::Valid);
    auto* small = new CephalometryFunction();
    // The name holds the characters that XML needs escaped in an attribute; left as they are, the
    // file would not be well formed.
    small->name = L"Small & <odd> \"name\"";
    small->task = 1;
    // The float nearest to 0.01 is 0.00999999978, so writing too many digits would show here.
    small->expected = 0.01f;
    small->deviation = 1.5f;
    // A negative reference other than the default -1 must also survive writing and reading.
    small->arg4 = -3;
    definition.AppendFunction(small);
    auto* large = new CephalometryFunction();
    large->expected = 1.5e6f;
    large->deviation = 2.5e-5f;
    definition.AppendFunction(large);
    // The flag is set on point 1 alone, so the comparison at the end sees both a true and a false
    // value come back.
    definition.GetPoint(1)->isToothPoint = true;
    const QString path = folder.filePath(QStringLiteral("written.xml"));
    ASSERT_TRUE(WriteDefinitionFile(definition, QStringLiteral("Written analysis"), path));

    QByteArray out;
    // xmllint judges the file independently of the program's own reader, which accepts even text
    // that is not XML. It has to be installed for the test to pass.
    EXPECT_EQ(Tovo::Test::RunProgram(QStringLiteral("xmllint"), {"--noout", path}, &out), 0) << out.constData();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cephalometry ")) << text.left(80).constData();
    // Groups are indented by one space and records by two.
    EXPECT_TRUE(text.contains("\n <Points>\n  <Point ")) << text.left(300).constData();
    // Numbers are written in their short form: 82 has no decimals, and very large or small values
    // take an exponent.
    for (const char* real : {"Exp=\"82\"", "Dev=\"1.5\"", "Exp=\"0.01\"", "Exp=\"1.5e+06\"", "Dev=\"2.5e-05\""})
        EXPECT_TRUE(text.contains(real)) << real;
    EXPECT_TRUE(text.contains("Name=\"Small &amp; &lt;odd&gt; &quot;name&quot;\"")) << text.right(600).constData();

    // Every attribute of the fixture file comes back in the written one (read by Python's own
    // XML reader), and the program reads back the same records.
    const char* compare = R"(
import sys, xml.etree.ElementTree as ET
a, b = (ET.parse(p).getroot() for p in sys.argv[1:3])
for group, tag in (('Points', 'Point'), ('Lines', 'Line'), ('Functions', 'Function')):
    for x, y in zip(a.find(group).findall(tag), b.find(group).findall(tag)):
        for key, value in x.attrib.items():
            same = float(value) == float(y.get(key)) if key in ('Exp', 'Dev') else value == y.get(key)
            if not same:
                sys.exit('%s %s: %s is %r, written %r' % (tag, x.get('ID'), key, value, y.get(key)))
)";
    // With -c the two paths become sys.argv[1] and [2], and a difference ends the script with a
    // message and exit code 1. Exp and Dev are compared as numbers because their spelling may
    // change. zip stops at the shorter list, so the two functions added above are left to the
    // comparison below.
    EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), {"-c", compare, FixtureDefinition, path}, &out), 0)
        << out.constData();
    Cephalometry back(nullptr);
    ASSERT_EQ(back.Load(path.toStdWString()), DefinitionStatus::Valid);
    // The name comes from the argument of WriteDefinitionFile, not from the definition, which is
    // still called "Fixture analysis".
    EXPECT_EQ(back.GetName(), L"Written analysis");
    // Equal counts are required first, since the loop takes the records of both definitions in
    // pairs.
    ASSERT_EQ(back.GetPointCount(), definition.GetPointCount());
    for (int i = 0; i < back.GetPointCount(); ++i) {
        const CephalometryPoint &p = *definition.GetPoint(i), &q = *back.GetPoint(i);
        EXPECT_EQ(std::tie(p.id, p.name, p.sign, p.description, p.helpPictureId, p.pictureX, p.pictureY, p.kind, p.arg1,
                           p.arg2, p.red, p.green, p.blue),
                  std::tie(q.id, q.name, q.sign, q.description, q.helpPictureId, q.pictureX, q.pictureY, q.kind, q.arg1,
                           q.arg2, q.red, q.green, q.blue))
            << "point " << i;
        EXPECT_EQ(q.isToothPoint, i == 1) << "point " << i;
    }
    ASSERT_EQ(back.GetLineCount(), definition.GetLineCount());
    for (int i = 0; i < back.GetLineCount(); ++i) {
        const CephalometryLine &l = *definition.GetLine(i), &m = *back.GetLine(i);
        EXPECT_EQ(std::tie(l.id, l.name, l.sign, l.p1, l.p2, l.red, l.green, l.blue, l.kind),
                  std::tie(m.id, m.name, m.sign, m.p1, m.p2, m.red, m.green, m.blue, m.kind))
            << "line " << i;
    }
    ASSERT_EQ(back.GetFunctionCount(), definition.GetFunctionCount());
    for (int i = 0; i < back.GetFunctionCount(); ++i) {
        const CephalometryFunction &f = *definition.GetFunction(i), &g = *back.GetFunction(i);
        // The floats are compared exactly, without a tolerance, so the short form in the file must
        // lead back to the same value, for instance "0.01" to 0.01f.
        EXPECT_EQ(std::tie(f.id, f.name, f.sign, f.task, f.expected, f.deviation, f.arg1, f.arg2, f.arg3, f.arg4, f.angle),
                  std::tie(g.id, g.name, g.sign, g.task, g.expected, g.deviation, g.arg1, g.arg2, g.arg3, g.arg4, g.angle))
            << "function " << i;
    }
    // A folder that cannot be written to gives false and writes nothing.
    EXPECT_FALSE(WriteDefinitionFile(definition, "x", folder.filePath("missing/written.xml")));
}

} // namespace
} // namespace Tovo::Cephalometry::Test
