// The model-analysis export of a scene: a worked example validated by xmllint against the
// schema of the file (tests/geometry/model_analysis.xsd) and read back for its values; the empty
// scene; a file name that is no XML name; the comma number format.

#include "tests/geometry/SceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobXmlExport.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <map>

namespace Tovo::Test {
namespace {

/// The logged lines that hold text.
int XmlExportLogLines(const LogCapture& log, const char* text)
{
    // A line adds one however often it holds the text, so an expected count of 1 also fails when
    // the same message is logged twice.
    int count = 0;
    for (const QString& line : log.Lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

using Math::GeometryObjectPoint;
using Math::Point;

// Gives each test a scene from SceneFixture and a folder of its own. A test fills the scene with
// Measure, writes it with Export, checks the file with Validate, then loads it with Read and walks
// down to single elements with At.
class GeometryJobXmlExportTest : public SceneFixture {
protected:
    // The default locale is shared by the whole process. Without this reset, the German format set
    // by one test would reach later ones, which expect "8.50" and not "8,50". It also runs after a
    // failed assertion.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        SceneFixture::TearDown();
    }

    // The tooth measurement of kind with the length (on the maxilla model).
    void Measure(int kind, double length)
    {
        // A fatal assertion leaves only this helper. The calling test goes on and shows the
        // missing measurement later as a wrong value.
        Measurements::Measurement* measurement = scene->GetToothMeasurement(kind);
        ASSERT_NE(measurement, nullptr);
        // One point at the origin and the other on the x axis make the distance equal to the
        // length. Lower teeth are put on the maxilla model too, as only the distance matters here.
        measurement->SetPoint(0, GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 0));
        measurement->SetPoint(1, GeometryObjectPoint(Point(static_cast<float>(length), 0, 0), MaxillaModelId, 0));
    }

    // Exports the scene to name in the temporary folder; the path.
    QString Export(const char* name)
    {
        const QString path = folder.filePath(QString::fromUtf8(name));
        Geometry::GeometryJobXmlExport job(scene.get());
        job.SetFilePath(path.toStdWString());
        // The job's result is not passed on, so callers judge by the file. They read it straight
        // after this call, which means the writing must be finished when Run returns.
        job.Run(nullptr, L"Generating XML...");
        return path;
    }

    // Waits for xmllint and returns its exit code, 0 for a valid file. If the program cannot be
    // started or crashes, QProcess gives a negative code, so a machine without xmllint fails the
    // check and does not skip it.
    static int Validate(const QString& path)
    {
        return QProcess::execute(QStringLiteral("xmllint"),
                                 {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                  QStringLiteral(VELISTRA_SOURCE_DIR "/tests/geometry/model_analysis.xsd"), path});
    }

    static QDomElement Read(const QString& path, QByteArray* text = nullptr)
    {
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (text)
            *text = bytes;
        // Static so that the document outlives the call and the returned element stays usable. The
        // next call loads its file into the same document, so finish with the elements of one file
        // before reading another.
        static QDomDocument document;
        EXPECT_TRUE(document.setContent(bytes));
        return document.documentElement();
    }

    // The element at a path of child names under root.
    static QDomElement At(QDomElement element, std::initializer_list<const char*> names)
    {
        // A name that is not found gives a null element, whose children are null as well and whose
        // attributes read as empty. A wrong path therefore ends in a failed comparison, not a
        // crash. Among equal names the first child is taken.
        for (const char* name : names)
            element = element.firstChildElement(QLatin1String(name));
        return element;
    }

    // Deleted with its contents when the fixture goes. Since gtest builds a new fixture for each
    // test, files of one test cannot be met by another.
    QTemporaryDir folder;
};

TEST_F(GeometryJobXmlExportTest, WorkedExampleValidatesAndHoldsItsValues)
{
    // Typical widths: upper 8.5, 6.5, 7.5, 7, 6.5, 10 and lower 5, 5.5, 6.5, 7, 7, 11 (teeth 1-6).
    const double upper[] = {8.5, 6.5, 7.5, 7.0, 6.5, 10.0};
    // The sums behind the expected values: one upper side adds up to 46 and one lower side to 42,
    // giving 92 and 84 for both sides. The first three teeth give 45 and 34, the first two 30 and
    // 21.
    const double lower[] = {5.0, 5.5, 6.5, 7.0, 7.0, 11.0};
    // A quadrant starts eight kinds after the one before, and i is the tooth's number less one: i
    // = 2 sets kinds 2, 10, 18 and 26, teeth 13, 23, 33 and 43. Teeth 7 and 8 get no width.
    for (int i = 0; i < 6; ++i) {
        Measure(i, upper[i]);      // 11-16
        Measure(8 + i, upper[i]);  // 21-26
        Measure(16 + i, lower[i]); // 31-36
        Measure(24 + i, lower[i]); // 41-46
    }
    Measure(76 + 0, 10.25); // height of tooth 11
    // Kind 83. The width of this tooth, kind 7, stays unset, so its element must appear with
    // height attributes but no Value.
    Measure(76 + 7, 6.0);   // height of tooth 18 alone
    Measure(49, 36.0);      // 14 to 24
    // Deliberately not the 16.5 that the widths of teeth 15 and 16 add up to, so the exported
    // 17.00 can only come from the segment's own measurement.
    Measure(32, 17.0);      // segment 15-16
    auto* free = new Measurements::PointToPointMeasurement(scene.get(), L"Free", 1);
    free->SetPoint(0, GeometryObjectPoint(Point(0, 0, 0), MaxillaModelId, 0));
    // Sides of 3 and 4 give a distance of exactly 5, whereas a length taken from one axis would
    // show as 3 or 4.
    free->SetPoint(1, GeometryObjectPoint(Point(3, 4, 0), MaxillaModelId, 0));
    scene->GetMeasurements().push_back(free);
    // The ampersand, angle brackets and, in the step below, quotes have a meaning in XML. Written
    // unescaped into an attribute, they would break the file or change the name.
    scene->GetMacroPrograms()->AppendProgram(L"Case & <program>");
    scene->GetMacroPrograms()->AppendItem(L"Step \"1\"", 0);

    const QString path = Export("worked.xml");
    EXPECT_EQ(Validate(path), 0);
    QByteArray text;
    const QDomElement root = Read(path, &text);
    // Compared as bytes, because the declaration's exact text and the line break after it can't be
    // checked through the parsed elements.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE worked.xml>"));
    EXPECT_EQ(root.tagName(), QStringLiteral("Measurements"));
    EXPECT_EQ(At(root, {"Model"}).attribute(QStringLiteral("File")), QStringLiteral("worked.xml"));

    // Teeth: complete ones only, heights beside them; segments and arch measurements after them.
    const QDomElement maxilla = At(root, {"Model", "Maxilla"});
    // Keyed by tag and name, as in "Tooth:11". Elements sharing both would count once.
    std::map<QString, QDomElement> teeth;
    for (QDomElement e = maxilla.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        teeth[e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("Name"))] = e;
    // The size is checked before the lookups below, since operator[] adds a null element for a key
    // that is missing and would change the count.
    EXPECT_EQ(teeth.size(), 12u + 1u + 2u); // 12 teeth, tooth 18 by its height, one segment and 14-24
    EXPECT_EQ(teeth[QStringLiteral("Tooth:11")].attribute(QStringLiteral("Value")), QStringLiteral("8.50"));
    EXPECT_EQ(teeth[QStringLiteral("Tooth:11")].attribute(QStringLiteral("Unit")), QStringLiteral("mm"));
    EXPECT_EQ(teeth[QStringLiteral("Tooth:11")].attribute(QStringLiteral("HeightValue")), QStringLiteral("10.25"));
    EXPECT_FALSE(teeth[QStringLiteral("Tooth:18")].hasAttribute(QStringLiteral("Value")));
    EXPECT_EQ(teeth[QStringLiteral("Tooth:18")].attribute(QStringLiteral("HeightUnit")), QStringLiteral("mm"));
    EXPECT_EQ(teeth[QStringLiteral("Segment:15_16")].attribute(QStringLiteral("Value")), QStringLiteral("17.00"));
    EXPECT_EQ(teeth[QStringLiteral("Measurement:14_TO_24")].attribute(QStringLiteral("Value")), QStringLiteral("36.00"));
    // The map sorts by key and loses the file's order, so the order is checked on the parent
    // element itself.
    EXPECT_EQ(maxilla.lastChildElement().attribute(QStringLiteral("Name")), QStringLiteral("14_TO_24"));

    // Analyses: Bolton 84 / 92 and 34 / 45, Tonn 21 / 30, Pont and Korkhaus from 30 mm of upper
    // incisors, Popovich from 21 mm of lower incisors; the PAR index without contact points.
    const QDomElement analysis = At(root, {"Model", "Analysis"});
    // A deviation is the measured value less the expected one: 75.56 - 77.20 = -1.64. Pont's
    // anterior width uses the 36 mm from 14 to 24, so 36 - 35.29 = 0.71. The posterior width is
    // not measured and counts as 0, which leaves the whole -46.15.
    const struct {
        std::initializer_list<const char*> path;
        const char* attribute;
        const char* value;
    } values[] = {
        {{"Bolton", "EntireIndex"}, "Value", "91.30"},
        {{"Bolton", "EntireIndex"}, "Expected", "91.30"},
        {{"Bolton", "EntireIndex"}, "Deviation", "0.00"},
        {{"Bolton", "PartialIndex"}, "Value", "75.56"},
        {{"Bolton", "PartialIndex"}, "Expected", "77.20"},
        {{"Bolton", "PartialIndex"}, "Deviation", "-1.64"},
        {{"Lundstrom", "Maxilla"}, "S1", "0.00"}, // stops: the segments are not all measured
        {{"Tonn"}, "Value", "70.00"},
        {{"Tonn"}, "Expected", "74.00"},
        {{"Tonn", "Maxilla"}, "Measured", "30.00"},
        {{"Tonn", "Maxilla"}, "Expected", "28.38"},
        {{"Tonn", "Maxilla"}, "Deviation", "1.62"},
        {{"Tonn", "Mandible"}, "Expected", "22.20"},
        {{"Tonn", "Mandible"}, "Deviation", "-1.20"},
        {{"Popovith", "Maxilla"}, "Expected", "21.50"},
        {{"Popovith", "Mandible", "RightSide"}, "Deviation", "-20.50"},
        {{"Pont"}, "UpperIncisorsSum", "30.00"},
        {{"Pont", "AnteriorWidth"}, "Expected", "35.29"},
        {{"Pont", "PosteriorWidth"}, "Expected", "46.15"},
        {{"Pont", "Maxilla", "AnteriorWidth"}, "Deviation", "0.71"},
        {{"Pont", "Maxilla", "PosteriorWidth"}, "Deviation", "-46.15"},
        {{"Korkhaus"}, "Measured", "30.00"},
        {{"Korkhaus", "Maxilla"}, "Expected", "17.65"},
        {{"Korkhaus", "Mandible"}, "Expected", "15.65"},
        {{"Anterio"}, "Ratio", "0.00"}, // stops: the spaces are not measured
    };
    for (const auto& v : values) {
        const QDomElement element = At(analysis, v.path);
        EXPECT_EQ(element.attribute(QLatin1String(v.attribute)), QLatin1String(v.value))
            << *v.path.begin() << " " << v.attribute;
    }
    // No contact point measured: each of the 22 scores 5; no component chosen counts 0.
    const QDomElement par = At(analysis, {"PARIndex"});
    // Item1 holds three contact points, 3 * 5 = 15. Item8 is written as -1, yet the sum is 22 * 5
    // = 110 and not 109, so that marker must stay out of the addition.
    EXPECT_EQ(par.childNodes().size(), 11);
    EXPECT_EQ(At(par, {"Item1"}).attribute(QStringLiteral("Value")), QStringLiteral("15"));
    EXPECT_EQ(At(par, {"Item8"}).attribute(QStringLiteral("Value")), QStringLiteral("-1"));
    EXPECT_EQ(par.attribute(QStringLiteral("Sum")), QStringLiteral("110"));

    const QDomElement freeElement = At(root, {"Model", "FreeMeasurements", "Measurement"});
    EXPECT_EQ(freeElement.attribute(QStringLiteral("Value")), QStringLiteral("5.00"));
    EXPECT_EQ(freeElement.attribute(QStringLiteral("Name")), QStringLiteral("Free"));
    const QDomElement program = At(root, {"Model", "MeasurementsProgram"});
    // The parser has already turned the escapes back into characters, so equality shows that the
    // name survives both writing and reading.
    EXPECT_EQ(program.attribute(QStringLiteral("Name")), QStringLiteral("Case & <program>"));
    EXPECT_EQ(At(program, {"Measurement"}).attribute(QStringLiteral("Name")), QStringLiteral("Step \"1\""));
    EXPECT_EQ(At(program, {"Measurement"}).attribute(QStringLiteral("Value")), QStringLiteral("0.00"));
}

TEST_F(GeometryJobXmlExportTest, AnEmptySceneAndAnyFileNameGiveAValidFile)
{
    // German numbers have a decimal comma, so the zeros below show that the export follows the
    // default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The first name could stand in a DOCTYPE as it is. The others have spaces, brackets or a
    // leading digit, which an XML name does not allow there, while the File attribute must still
    // keep them unchanged.
    for (const char* name : {"empty.xml", "model analysis (2).xml", "2024 Müller.xml"}) {
        SCOPED_TRACE(name);
        const QString path = Export(name);
        EXPECT_EQ(Validate(path), 0);
        const QDomElement root = Read(path);
        EXPECT_EQ(At(root, {"Model"}).attribute(QStringLiteral("File")), QString::fromUtf8(name));
        EXPECT_FALSE(At(root, {"Model", "Maxilla"}).hasChildNodes());
        EXPECT_TRUE(At(root, {"Model", "MeasurementsProgram"}).isNull());
        // Every analysis is there but Pont's values: zeros in the comma format.
        EXPECT_EQ(At(root, {"Model", "Analysis", "Bolton", "EntireIndex"}).attribute(QStringLiteral("Value")),
                  QStringLiteral("0,00"));
        // 74 is there without any measurement, so it is a fixed norm and not worked out from the
        // teeth.
        EXPECT_EQ(At(root, {"Model", "Analysis", "Tonn"}).attribute(QStringLiteral("Expected")), QStringLiteral("74,00"));
    }
    // Nothing is written where the file cannot be made.
    EXPECT_FALSE(QFile::exists(Export("no-folder/x.xml")));
}

TEST_F(GeometryJobXmlExportTest, AFileThatCannotBeWrittenFailsTheJobWithOneLogLine)
{
    // A folder of the same name blocks the file for every user, whereas write permissions would
    // not stop an administrator.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.xml")));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing folder", folder.filePath(QStringLiteral("no-folder/x.xml"))},
        {"a folder in the way", folder.filePath(QStringLiteral("taken.xml"))},
        {"no path", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one covers this job's lines alone.
        LogCapture log;
        Geometry::GeometryJobXmlExport job(scene.get());
        job.SetFilePath(c.path.toStdWString());
        job.Run(nullptr, L"Generating XML...");
        EXPECT_FALSE(job.GetResult());
        EXPECT_EQ(XmlExportLogLines(log, "GeometryJobXmlExport::DoThreadJob cannot write"), 1);
    }
    // The failed job must not have removed or replaced what stood in its way.
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("taken.xml"))).isDir());

    // A written file is a success and logs nothing.
    LogCapture log;
    Geometry::GeometryJobXmlExport job(scene.get());
    job.SetFilePath(folder.filePath(QStringLiteral("written.xml")).toStdWString());
    job.Run(nullptr, L"Generating XML...");
    EXPECT_TRUE(job.GetResult());
    // The class name alone is searched for, so any line that mentions the job would count, not
    // just the message about writing.
    EXPECT_EQ(XmlExportLogLines(log, "GeometryJobXmlExport"), 0);
    EXPECT_EQ(Validate(folder.filePath(QStringLiteral("written.xml"))), 0);

    // Without a scene there is nothing to export.
    Geometry::GeometryJobXmlExport orphan(nullptr);
    // This path could be written, which leaves the null scene as the only reason for the failure.
    // The job must not leave an empty file behind either.
    orphan.SetFilePath(folder.filePath(QStringLiteral("orphan.xml")).toStdWString());
    orphan.Run(nullptr, L"Generating XML...");
    EXPECT_FALSE(orphan.GetResult());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("orphan.xml"))));
}

} // namespace
} // namespace Tovo::Test
