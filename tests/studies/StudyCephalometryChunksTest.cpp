// Cephalometric analyses in the study file: an analysis saved, read by the independent reader
// (tests/studies/cephalometry_chunks.py), loaded back equal and saved again byte for byte; an
// older study's analysis in the first chunk versions; and damaged records, which lose only
// themselves.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/cephalometry/CephalometryResults.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>

namespace Tovo::Studies::Test {
namespace {

using Cephalometry::CephalometryContour;
using Cephalometry::CephalometryFunction;
using Cephalometry::CephalometryHelpLine;
using Cephalometry::CephalometryLine;
using Cephalometry::CephalometryPoint;
using Images::InternalImage;

// Checks that cephalometric analyses survive the study file, using a Python script as a second
// reader and writer. MadeAnalysis builds a filled analysis on a lateral picture, Save writes it,
// Analyses returns what the script finds in the file, and ExpectSameAnalysis compares the loaded
// analysis with the one in memory. Other tests load older and damaged files written by the script,
// check which records are kept, reported and saved back, and follow a function argument that the
// study does not store but takes from a definition file.
class StudyCephalometryChunksTest : public StudyFileFixture {
protected:
    // As the first argument the script takes its command: "dump" with a study path, or "write"
    // with the kind of file, the study path and a picture file to put into it.
    static int RunScript(const QStringList& arguments, QByteArray* out = nullptr)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/cephalometry_chunks.py");
        return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
    }
    // Gives the analyses of the first scene as the script lists them. The script's output is shown
    // when it exits with anything but 0.
    static QJsonArray Analyses(const std::wstring& path)
    {
        QByteArray out;
        EXPECT_EQ(RunScript({"dump", QString::fromStdWString(path)}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object()["scenes"].toArray()[0].toObject()["analyses"].toArray();
    }
    // Returns the result instead of asserting, so that a failed save is reported at the line of
    // the test that asked for it. Tests take the path of the written file from GetSavePath
    // afterwards.
    bool Save(Study& study, const char* name)
    {
        study.SetSavePath(PathOf(name), nullptr, true);
        return study.SaveStudyFile();
    }
    // A small PNG picture file.
    std::wstring PictureFile()
    {
        // The size 12 by 8 is expected again by the tests whose script stores this file as a help
        // picture, so a change here must be made there too.
        QImage image(12, 8, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(QColor(40, 90, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A buffer has no file name to take the format from, so the format is named.
        image.save(&buffer, "PNG");
        return WriteFile("lateral.png", bytes);
    }
};

// Each call makes a separate picture, even from the same file, and returns it so that the caller
// can attach an analysis. EXPECT is used because a fatal assertion cannot stand in a function that
// returns a value.
InternalImage* AddLateralPicture(Geometry::Geometry& scene, const std::wstring& file)
{
    auto* picture = new InternalImage(&scene);
    EXPECT_TRUE(picture->LoadFromFile(file, L"lateral", L""));
    scene.AddInternalImage(picture, nullptr, false);
    return picture;
}

// An analysis with every stored field set to a value that differs from its default.
Cephalometry::Cephalometry* MadeAnalysis(Geometry::Geometry& scene)
{
    auto* analysis = new Cephalometry::Cephalometry(&scene);
    // The last letter, U+0141, lies outside Latin-1, so a name stored with one Latin-1 byte per
    // letter would not come back equal.
    analysis->SetName(L"Steiner \u0141");
    analysis->SetUseR(true);
    // Set while the analysis has no points yet. The value 2 is found in the file later, so it
    // holds although the points it counts are appended after it.
    analysis->SetCurrentPointIndex(2);
    // The numbers follow from i so that mixed-up points or fields show. For i = 2 the id is 12,
    // the picture place (102, -7) and the position (0, 3, -4.5), which the test looks for in the
    // dump.
    for (int i = 0; i < 3; ++i) {
        auto* point = new CephalometryPoint();
        point->id = 10 + i;
        point->name = L"Point " + std::to_wstring(i);
        point->sign = L"P" + std::to_wstring(i);
        // The middle point covers the other side of two fields: an empty description here and,
        // below, a point not yet placed.
        point->description = i == 1 ? L"" : L"where it lies " + std::to_wstring(i);
        point->helpPictureId = i;
        point->pictureX = 100 + i;
        point->pictureY = -5 - i;
        point->position = Math::Point(0.0f, 1.5f * i, -2.25f * i);
        point->placed = i != 1;
        // The last point is derived from points 0 and 1. The other two have kind 0 and no
        // arguments, written as -1.
        point->kind = i == 2 ? 2 : 0;
        point->arg1 = i == 2 ? 0 : -1;
        point->arg2 = i == 2 ? 1 : -1;
        analysis->AppendPoint(point);
    }
    auto* line = new CephalometryLine();
    line->id = 4;
    line->name = L"Sella-Nasion";
    line->sign = L"SN";
    // These are places in the point list, not ids: the points' ids are 10 to 12.
    line->p1 = 0;
    line->p2 = 1;
    analysis->AppendLine(line);
    auto* function = new CephalometryFunction();
    function->id = 6;
    function->name = L"SNA";
    function->sign = L"SNA";
    function->task = 4;
    function->expected = 82.0f;
    function->deviation = 3.5f;
    function->arg1 = 0;
    function->arg2 = 1;
    function->arg3 = 2;
    function->angle = true;
    analysis->AppendFunction(function);
    // A picture made in memory is stored as JPEG, which does not keep pixels exactly, so the tests
    // compare its size of 6 by 4.
    auto* help = new QImage(6, 4, QImage::Format_ARGB32);
    help->fill(QColor(255, 255, 255));
    analysis->AppendHelpPicture(help);
    auto* contour = new CephalometryContour(analysis);
    // The arguments are the point, the object id and the index. The second point has 7 and 9 for
    // the last two, so an exchange of them on saving or loading shows.
    contour->GetPoints() = {Math::GeometryObjectPoint(Math::Point(0.0f, 1.0f, 2.0f), -1, 3),
                            Math::GeometryObjectPoint(Math::Point(0.0f, 4.0f, 5.5f), 7, 9)};
    contour->GetPlacement().centre = Math::Point(0.0f, 2.0f, 3.0f);
    contour->GetPlacement().matrix.Translate(0.0f, 3.0f, -1.0f);
    analysis->GetContours().push_back(contour);
    auto* helpLine = new CephalometryHelpLine(analysis);
    // Just the first end is set, so that the file holds one set and one unset end.
    helpLine->SetEnd(0, Math::Point(0.0f, 1.0f, 1.0f), true);
    helpLine->SetName(L"Occlusal plane");
    analysis->AppendHelpLine(helpLine);
    return analysis;
}

// Compares list by list and in order. The counts are checked first because the loops index both
// analyses by the count of the first. A fatal failure leaves this function but not the test that
// called it.
void ExpectSameAnalysis(const Cephalometry::Cephalometry& a, const Cephalometry::Cephalometry& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetUseR(), b.GetUseR());
    EXPECT_EQ(a.GetCurrentPointIndex(), b.GetCurrentPointIndex());
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    for (int i = 0; i < a.GetPointCount(); ++i) {
        const CephalometryPoint &p = *a.GetPoint(i), &q = *b.GetPoint(i);
        // The tied fields are compared in one step, so a failure names the point but not the
        // field. A field added to the stored point belongs in both ties.
        EXPECT_EQ(std::tie(p.id, p.name, p.sign, p.description, p.helpPictureId, p.pictureX, p.pictureY, p.placed,
                           p.kind, p.arg1, p.arg2),
                  std::tie(q.id, q.name, q.sign, q.description, q.helpPictureId, q.pictureX, q.pictureY, q.placed,
                           q.kind, q.arg1, q.arg2))
            << "point " << i;
        // Exact equality is right here: the file must give back the same floats, with no rounding
        // on the way.
        EXPECT_EQ(p.position, q.position) << "point " << i;
    }
    ASSERT_EQ(a.GetLineCount(), b.GetLineCount());
    for (int i = 0; i < a.GetLineCount(); ++i) {
        const CephalometryLine &l = *a.GetLine(i), &m = *b.GetLine(i);
        EXPECT_EQ(std::tie(l.id, l.name, l.sign, l.p1, l.p2), std::tie(m.id, m.name, m.sign, m.p1, m.p2));
    }
    ASSERT_EQ(a.GetFunctionCount(), b.GetFunctionCount());
    for (int i = 0; i < a.GetFunctionCount(); ++i) {
        const CephalometryFunction &f = *a.GetFunction(i), &g = *b.GetFunction(i);
        EXPECT_EQ(std::tie(f.id, f.name, f.sign, f.task, f.expected, f.deviation, f.arg1, f.arg2, f.arg3, f.angle),
                  std::tie(g.id, g.name, g.sign, g.task, g.expected, g.deviation, g.arg1, g.arg2, g.arg3, g.angle));
    }
    ASSERT_EQ(a.GetHelpPictureCount(), b.GetHelpPictureCount());
    for (int i = 0; i < a.GetHelpPictureCount(); ++i)
        EXPECT_EQ(a.GetHelpPicture(i)->size(), b.GetHelpPicture(i)->size());
    ASSERT_EQ(a.GetContourCount(), b.GetContourCount());
    for (int i = 0; i < a.GetContourCount(); ++i) {
        const CephalometryContour &c = *a.GetContour(i), &d = *b.GetContour(i);
        // Checked again inside the loop, since contours may differ in length even when there are
        // equally many.
        ASSERT_EQ(c.GetPointCount(), d.GetPointCount());
        for (int k = 0; k < c.GetPointCount(); ++k) {
            EXPECT_EQ(c.GetPoints()[k].point, d.GetPoints()[k].point);
            EXPECT_EQ(c.GetPoints()[k].objectId, d.GetPoints()[k].objectId);
            EXPECT_EQ(c.GetPoints()[k].index, d.GetPoints()[k].index);
        }
        EXPECT_EQ(c.GetPlacement().centre, d.GetPlacement().centre);
        EXPECT_TRUE(std::equal(c.GetPlacement().matrix.m, c.GetPlacement().matrix.m + 16, d.GetPlacement().matrix.m));
    }
    ASSERT_EQ(a.GetHelpLineCount(), b.GetHelpLineCount());
    for (int i = 0; i < a.GetHelpLineCount(); ++i) {
        const CephalometryHelpLine &h = *a.GetHelpLine(i), &k = *b.GetHelpLine(i);
        EXPECT_EQ(h.GetName(), k.GetName());
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(h.IsEndSet(end), k.IsEndSet(end));
            // An unset end is compared too, so its coordinates must also come back unchanged.
            EXPECT_EQ(h.GetEnd(end), k.GetEnd(end));
        }
    }
}

// The file with the count of its saves (the first field of the CHECKSUM chunk) set to 0.
QByteArray WithoutSaveCount(QByteArray file)
{
    // The walk begins after the four bytes at the head of the file. Each chunk is a four-byte id,
    // a four-byte length and then its data; the loop stops when fewer than eight bytes are left
    // for the next id and length.
    for (int at = 4; at + 8 <= file.size();) {
        std::uint32_t id = 0, length = 0;
        // Copied with memcpy because a chunk may start at an offset that is not aligned for a
        // 32-bit read.
        std::memcpy(&id, file.constData() + at, 4);
        std::memcpy(&length, file.constData() + at + 4, 4);
        // A chunk shorter than four bytes has no room for the count, and writing zeros there would
        // reach into the next chunk.
        if (id == 0xb00 && length >= 4)
            file.replace(at + 8, 4, QByteArray(4, '\0'));
        // The length does not include the eight bytes of id and length. A chunk at 4 with 10 bytes
        // of data is followed by one at 4 + 8 + 10 = 22.
        at += 8 + static_cast<int>(length);
    }
    return file;
}

// Builds the expected JSON array from doubles. The values given to it are whole numbers or end in
// a half, so they are the same as float and as double and can be compared exactly.
QJsonArray StoredFloats(std::initializer_list<double> values)
{
    QJsonArray out;
    for (double v : values)
        out.append(v);
    return out;
}

TEST_F(StudyCephalometryChunksTest, AnalysisIsSavedReadByTheIndependentReaderAndLoadsBackEqual)
{
    const std::wstring file = PictureFile();
    Study study(true);
    ClearHistoryOnExit clear;
    Geometry::Geometry& scene = *study.GetGeometry(0);
    AddLateralPicture(scene, file);
    // The analysis goes on the second of two equal pictures, so that its stored picture number is
    // 1 and cannot be mistaken for a field left at 0.
    InternalImage* lateral = AddLateralPicture(scene, file);
    Cephalometry::Cephalometry* analysis = MadeAnalysis(scene);
    lateral->SetCephalometry(analysis);
    // Points at the picture without the analysis. After loading, the current picture is expected
    // to be 1, so that value must come from the analysis and not from this index.
    scene.GetParameters().currentImageIndex = 0;
    ASSERT_TRUE(Save(study, "first.t3s"));

    // What the file holds, read without the program.
    const QJsonArray analyses = Analyses(study.GetSavePath());
    // Fatal, because the next line takes the first analysis.
    ASSERT_EQ(analyses.size(), 1);
    const QJsonObject stored = analyses[0].toObject();
    EXPECT_EQ(stored["version"].toInt(), 0x1101);
    EXPECT_EQ(stored["picture"].toInt(), 1);
    EXPECT_EQ(stored["name"].toString(), QString::fromWCharArray(L"Steiner \u0141"));
    EXPECT_EQ(stored["current"].toInt(), 2);
    EXPECT_EQ(stored["useR"].toInt(), 1);
    const QJsonArray points = stored["points"].toArray();
    ASSERT_EQ(points.size(), 3);
    // The derived point has values for the kind and both arguments; the script lists the kind
    // under "function".
    const QJsonObject derived = points[2].toObject();
    EXPECT_EQ(derived["version"].toInt(), 0x1201);
    EXPECT_EQ(derived["id"].toInt(), 12);
    EXPECT_EQ(derived["sign"].toString(), "P2");
    EXPECT_EQ(derived["description"].toString(), "where it lies 2");
    EXPECT_EQ(derived["help"].toInt(), 2);
    EXPECT_EQ(derived["x"].toInt(), 102);
    EXPECT_EQ(derived["y"].toInt(), -7);
    EXPECT_EQ(derived["position"].toArray(), StoredFloats({0.0, 3.0, -4.5}));
    EXPECT_EQ(derived["placed"].toInt(), 1);
    EXPECT_EQ(derived["args"].toArray(), (QJsonArray{0, 1}));
    EXPECT_EQ(derived["function"].toInt(), 2);
    EXPECT_EQ(points[1].toObject()["placed"].toInt(), 0);
    const QJsonObject line = stored["lines"].toArray()[0].toObject();
    EXPECT_EQ(line["name"].toString(), "Sella-Nasion");
    EXPECT_EQ(line["p1"].toInt(), 0);
    EXPECT_EQ(line["p2"].toInt(), 1);
    const QJsonObject function = stored["functions"].toArray()[0].toObject();
    EXPECT_EQ(function["task"].toInt(), 4);
    EXPECT_EQ(function["exp"].toDouble(), 82.0);
    EXPECT_EQ(function["dev"].toDouble(), 3.5);
    EXPECT_EQ(function["args"].toArray(), (QJsonArray{0, 1, 2}));
    EXPECT_EQ(function["angle"].toInt(), 1);
    // The help picture is a JPEG the reader's own decoder reads at its size.
    const QJsonArray images = stored["images"].toArray();
    ASSERT_EQ(images.size(), 1);
    // The script gives picture bytes as Base64 text, since JSON has no type for raw bytes.
    const QByteArray jpeg = QByteArray::fromBase64(images[0].toString().toLatin1());
    EXPECT_TRUE(jpeg.startsWith("\xff\xd8\xff"));
    EXPECT_EQ(QImage::fromData(jpeg, "JPG").size(), QSize(6, 4));
    const QJsonObject contour = stored["contours"].toArray()[0].toObject();
    EXPECT_EQ(contour["version"].toInt(), 0x1551);
    // The file has the index before the object id, the reverse of the constructor's order: the
    // point made with 7 and 9 is stored as 9, 7 and then its coordinates.
    EXPECT_EQ(contour["points"].toArray()[1].toArray(), StoredFloats({9, 7, 0.0, 4.0, 5.5}));
    EXPECT_EQ(contour["centre"].toArray(), StoredFloats({0.0, 2.0, 3.0}));
    const QJsonArray matrix = contour["matrix"].toArray();
    ASSERT_EQ(matrix.size(), 16);
    // The translation by (0, 3, -1) lies in elements 12 to 14 of the matrix, so its y is at 13 and
    // its z at 14.
    EXPECT_EQ(matrix[13].toDouble(), 3.0);
    EXPECT_EQ(matrix[14].toDouble(), -1.0);
    const QJsonObject helpLine = stored["helplines"].toArray()[0].toObject();
    EXPECT_EQ(helpLine["name"].toString(), "Occlusal plane");
    // A stored end is its set flag followed by the three coordinates.
    EXPECT_EQ(helpLine["first"].toArray(), StoredFloats({1, 0.0, 1.0, 1.0}));
    EXPECT_EQ(helpLine["second"].toArray()[0].toInt(), 0);

    // Loaded back, the analysis is on its picture with every stored field equal; saved again its
    // chunks hold the same bytes, and a study loaded and saved once more is the same file.
    Study loaded(false);
    ClearHistoryOnExit clearLoaded;
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    const std::vector<InternalImage*>& pictures = loaded.GetGeometry(0)->GetInternalImages();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->GetCephalometry(), nullptr);
    ASSERT_NE(pictures[1]->GetCephalometry(), nullptr);
    EXPECT_EQ(pictures[1]->GetCephalometry()->GetOwner(), loaded.GetGeometry(0));
    // The analysed picture is the scene's current picture.
    EXPECT_EQ(loaded.GetGeometry(0)->GetParameters().currentImageIndex, 1);
    ExpectSameAnalysis(*analysis, *pictures[1]->GetCephalometry());
    ASSERT_TRUE(Save(loaded, "second.t3s"));
    // The dump includes the bytes of the help picture, so this also requires that loading and
    // saving leave its JPEG unchanged.
    EXPECT_EQ(Analyses(loaded.GetSavePath()), analyses);
    Study again(false);
    ClearHistoryOnExit clearAgain;
    ASSERT_TRUE(LoadInto(again, loaded.GetSavePath())) << NewLog().constData();
    ASSERT_TRUE(Save(again, "third.t3s"));
    // Both files come from a loaded study, so they should differ in nothing but the count of
    // saves, which is set to 0 in both before comparing.
    EXPECT_EQ(WithoutSaveCount(ReadFile(again.GetSavePath())), WithoutSaveCount(ReadFile(loaded.GetSavePath())));
}

TEST_F(StudyCephalometryChunksTest, OlderStudysAnalysisLoadsAndIsSavedInTheCurrentChunks)
{
    const std::wstring file = PictureFile();
    const std::wstring path = PathOf("older.t3s");
    // The script puts the picture file into the study, and its bytes are expected back unchanged
    // at the end of the test.
    ASSERT_EQ(RunScript({"write", "older", QString::fromStdWString(path), QString::fromStdWString(file)}), 0);
    Study study(false);
    ClearHistoryOnExit clear;
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    const std::vector<InternalImage*>& pictures = study.GetGeometry(0)->GetInternalImages();
    ASSERT_EQ(pictures.size(), 2u);
    const Cephalometry::Cephalometry* analysis = pictures[1]->GetCephalometry();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->GetName(), L"Older analysis");
    EXPECT_FALSE(analysis->GetUseR());
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 1);
    ASSERT_EQ(analysis->GetPointCount(), 2);
    const CephalometryPoint& sella = *analysis->GetPoint(0);
    EXPECT_EQ(sella.name, L"Sella");
    EXPECT_EQ(sella.position, Math::Point(0.0f, 10.5f, 20.25f));
    EXPECT_TRUE(sella.placed);
    EXPECT_EQ(sella.kind, 0);
    EXPECT_EQ(sella.description, L"");
    EXPECT_EQ(std::tie(sella.red, sella.green, sella.blue), std::make_tuple(0, 255, 0));
    EXPECT_EQ(analysis->GetPoint(1)->helpPictureId, 2);
    EXPECT_FALSE(analysis->GetPoint(1)->placed);
    ASSERT_EQ(analysis->GetLineCount(), 1);
    EXPECT_EQ(std::tie(analysis->GetLine(0)->blue, analysis->GetLine(0)->kind), std::make_tuple(255, 0));
    ASSERT_EQ(analysis->GetFunctionCount(), 1);
    EXPECT_EQ(analysis->GetFunction(0)->expected, 82.0f);
    EXPECT_TRUE(analysis->GetFunction(0)->angle);
    ASSERT_EQ(analysis->GetHelpPictureCount(), 1);
    EXPECT_EQ(analysis->GetHelpPicture(0)->size(), QSize(12, 8));
    // The file was made from an RGB32 image, so the format is changed when the help picture is
    // loaded.
    EXPECT_EQ(analysis->GetHelpPicture(0)->format(), QImage::Format_ARGB32);
    // The first contour version keeps the placement of a new contour.
    ASSERT_EQ(analysis->GetContourCount(), 1);
    const CephalometryContour& contour = *analysis->GetContour(0);
    ASSERT_EQ(contour.GetPointCount(), 2);
    EXPECT_EQ(contour.GetPoint(1), Math::Point(0.0f, 3.0f, 4.5f));
    // All 16 elements must equal those of a newly made matrix, since this contour version brings
    // no placement of its own.
    EXPECT_TRUE(std::equal(contour.GetPlacement().matrix.m, contour.GetPlacement().matrix.m + 16, Math::Matrix().m));
    ASSERT_EQ(analysis->GetHelpLineCount(), 1);
    EXPECT_EQ(analysis->GetHelpLine(0)->GetName(), L"Vertical");
    EXPECT_TRUE(analysis->GetHelpLine(0)->IsEndSet(0));
    EXPECT_FALSE(analysis->GetHelpLine(0)->IsEndSet(1));

    // Saved, the analysis goes into the current chunk versions with the defaults of the old ones.
    ASSERT_TRUE(Save(study, "resaved.t3s"));
    const QJsonArray analyses = Analyses(study.GetSavePath());
    ASSERT_EQ(analyses.size(), 1);
    const QJsonObject stored = analyses[0].toObject();
    EXPECT_EQ(stored["version"].toInt(), 0x1101);
    EXPECT_EQ(stored["useR"].toInt(), 0);
    EXPECT_EQ(stored["points"].toArray()[0].toObject()["function"].toInt(), 0);
    EXPECT_EQ(stored["contours"].toArray()[0].toObject()["matrix"].toArray()[0].toDouble(), 1.0);
    // The help picture keeps the bytes the older study stored.
    EXPECT_EQ(QByteArray::fromBase64(stored["images"].toArray()[0].toString().toLatin1()), ReadFile(file));
}

// A study keeps no fourth argument of a function: on load it comes from the one definition file
// of the analysis's name whose functions are the stored ones; without such a file the Proportion
// that needs it shows "-".
TEST_F(StudyCephalometryChunksTest, AProportionTakesItsFourthArgumentFromItsDefinitionOnLoad)
{
    QFile fixture(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture under a name no other file of the shared cephalometry folder has.
    const QByteArray definition =
        fixture.readAll().replace("Name=\"Fixture analysis\"", "Name=\"Proportion on reopening\"");
    // The same analysis name, but one function measures from point 2 instead of point 0. Such a
    // file must not count as the definition of the saved analysis.
    const QByteArray otherFunctions =
        QByteArray(definition).replace("Dev=\"2\" ARG1=\"0\" ARG2=\"7\"", "Dev=\"2\" ARG1=\"2\" ARG2=\"7\"");
    // A replace that finds nothing changes nothing. The two definitions would then be equal, and
    // the case of the differing second file would test the wrong thing.
    ASSERT_NE(otherFunctions, definition);
    const QDir folder(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetCephalometryFolder()));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString first = folder.filePath("Proportion on reopening.xml");
    const QString second = folder.filePath("Proportion on reopening, copy.xml");
    // Truncate drops the earlier contents, as the second file is written twice. The file is closed
    // when the lambda returns, so the next load finds all its bytes.
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    // A fatal assertion returns from the test early, and the destructor still removes both files
    // from the shared folder. Removing a file that a case has already deleted just returns false.
    struct RemoveOnExit {
        QStringList paths;
        ~RemoveOnExit()
        {
            for (const QString& path : paths)
                QFile::remove(path);
        }
    } removeOnExit{{first, second}};
    ASSERT_TRUE(put(first, definition));

    // Function 13 (task 8) is |Go - S| / |Me - N| x 100: 50 mm over 80 mm is 62.5 %.
    const std::wstring file = PictureFile();
    Study study(true);
    ClearHistoryOnExit clear;
    Geometry::Geometry& scene = *study.GetGeometry(0);
    InternalImage* lateral = AddLateralPicture(scene, file);
    auto* analysis = new Cephalometry::Cephalometry(&scene);
    lateral->SetCephalometry(analysis);
    ASSERT_NE(analysis->Load(first.toStdWString()), Cephalometry::DefinitionStatus::Unopened);
    // Guards the fixed number 13 used below: if the fixture's functions were reordered, the test
    // would stop here and not at a puzzling value.
    ASSERT_EQ(analysis->GetFunction(13)->task, 8);
    // Points 0 and 7 are sqrt(30 x 30 + 40 x 40) = 50 apart, points 1 and 6 are 80 apart, and 50 /
    // 80 x 100 = 62.5. Points 0 and 1 are 60 apart, which serves the length checked at the end.
    const std::pair<int, Math::Point> placed[] = {{0, Math::Point(0.0f, 0.0f, 0.0f)},
                                                  {7, Math::Point(0.0f, 30.0f, -40.0f)},
                                                  {1, Math::Point(0.0f, 60.0f, 0.0f)},
                                                  {6, Math::Point(0.0f, 60.0f, -80.0f)}};
    for (const auto& [index, position] : placed) {
        analysis->GetPoint(index)->position = position;
        analysis->GetPoint(index)->placed = true;
    }
    // Confirms the value while the fourth argument is still in memory, so that a later dash can be
    // put down to saving and loading.
    ASSERT_NEAR(analysis->GetFunctionValue(13), 62.5f, 1e-4f);
    ASSERT_TRUE(Save(study, "proportion.t3s"));

    // The unit cell is part of the text, so a dash in the row of a function with another unit is
    // not taken for the Proportion's.
    const std::wstring noValue = L"<td>%</td><td>-</td>";
    struct Case {
        const char* what;
        std::function<bool()> prepare;
        bool restored;
    };
    // The order matters, because each case works on the files the one before it left: the first
    // file alone, two that match, one that matches beside one that does not, the one that does
    // not, and none. Two matching files leave the argument open just as no file does.
    const Case cases[] = {
        {"its definition", [] { return true; }, true},
        {"a second file of the name and functions", [&] { return put(second, definition); }, false},
        {"the second file measuring something else", [&] { return put(second, otherFunctions); }, true},
        {"only a file of other functions", [&] { return QFile::remove(first); }, false},
        {"no definition", [&] { return QFile::remove(second); }, false},
    };
    for (const Case& c : cases) {
        // Run here and not when the table is built, so that the folder is changed just before the
        // load that reads it.
        ASSERT_TRUE(c.prepare()) << c.what;
        // A new study for each case, as the definition is looked up on loading; the saved file
        // itself stays the same throughout.
        Study loaded(false);
        ClearHistoryOnExit clearLoaded;
        ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
        const Cephalometry::Cephalometry* back = loaded.GetGeometry(0)->GetInternalImages()[0]->GetCephalometry();
        ASSERT_NE(back, nullptr) << c.what;
        const std::wstring table = Cephalometry::ResultsTable(*back, true);
        if (c.restored) {
            // Point 6 is the far end of the second distance, the one argument the study file does
            // not hold.
            EXPECT_EQ(back->GetFunction(13)->arg4, 6) << c.what;
            EXPECT_NEAR(back->GetFunctionValue(13), 62.5f, 1e-4f) << c.what;
            EXPECT_EQ(table.find(noValue), std::wstring::npos) << c.what;
        } else {
            EXPECT_NE(table.find(noValue), std::wstring::npos) << c.what;
        }
        // A length, which needs no fourth argument, keeps its value: |N - S| is 60 mm.
        EXPECT_NEAR(back->GetFunctionValue(1), 60.0f, 1e-4f) << c.what;
    }
}

TEST_F(StudyCephalometryChunksTest, DamagedRecordsLoseOnlyThemselves)
{
    const std::wstring file = PictureFile();
    const std::wstring path = PathOf("damaged.t3s");
    ASSERT_EQ(RunScript({"write", "damaged", QString::fromStdWString(path), QString::fromStdWString(file)}), 0);
    Study study(false);
    ClearHistoryOnExit clear;
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    // The message of the assertion above is evaluated on failure alone, so after a good load the
    // log has not been fetched yet.
    const QByteArray log = NewLog();
    const std::vector<InternalImage*>& pictures = study.GetGeometry(0)->GetInternalImages();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->GetCephalometry(), nullptr);
    const Cephalometry::Cephalometry* analysis = pictures[1]->GetCephalometry();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->GetName(), L"Sound");
    EXPECT_TRUE(analysis->GetUseR());
    // The cut landmark is dropped, the one after it kept; the help picture that does not decode
    // is an empty picture and the one after it decodes.
    ASSERT_EQ(analysis->GetPointCount(), 1);
    EXPECT_EQ(analysis->GetPoint(0)->name, L"Kept");
    EXPECT_EQ(analysis->GetPoint(0)->description, L"after the cut");
    ASSERT_EQ(analysis->GetHelpPictureCount(), 2);
    // The picture that does not decode keeps its place as a null image, so the one after it is
    // still at index 1.
    EXPECT_TRUE(analysis->GetHelpPicture(0)->isNull());
    EXPECT_EQ(analysis->GetHelpPicture(1)->size(), QSize(12, 8));
    // The line in this file follows the skipped analysis of picture 9. It must not end up in the
    // sound analysis that comes after it.
    EXPECT_EQ(analysis->GetLineCount(), 0);
    // The log must name each loss. The line's message also shows that a skipped analysis leaves
    // none open for the records behind it. The texts are looked up one by one, so their order in
    // the log does not matter.
    for (const char* line : {"Study::LoadChunkCEPHALOMETRY_POINT no cephalometry open; record skipped",
                             "Study::LoadChunkCEPHALOMETRY picture 9 missing; analysis skipped",
                             "Study::LoadChunkCEPHALOMETRY_LINE no cephalometry open; record skipped",
                             "Study::LoadChunkCEFALOMETRYPOINT read error(6)",
                             "Study::LoadChunkCEPHALOMETRY_IMAGE help picture 0 does not decode"})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.constData();
}


// The records of the damaged file that no analysis takes in (a landmark and a line with no
// analysis open, the analysis of a missing picture, a landmark cut short) are named to the user
// and saved back byte for byte; loaded again they join no analysis, and the sound analysis is as
// it was.
TEST_F(StudyCephalometryChunksTest, UnreadRecordsAreToldAndSavedBackAsStored)
{
    const std::wstring file = PictureFile();
    const std::wstring path = PathOf("damaged.t3s");
    ASSERT_EQ(RunScript({"write", "damaged", QString::fromStdWString(path), QString::fromStdWString(file)}), 0);
    // The script's order: scene start, two pictures, orphan landmark, analysis of picture 9,
    // orphan line, the sound analysis, the cut landmark, a landmark, two help pictures.
    const std::vector<StoredChunk> original = WalkChunks(path);
    // The indices below rely on this exact order, with 0 for the scene start and 10 for the last
    // help picture, so another number of chunks ends the test.
    ASSERT_EQ(original.size(), 11u);
    // The orphan landmark, the analysis of picture 9, the orphan line and the cut landmark. The
    // help picture that does not decode is not among them, because the analysis takes it in as an
    // empty picture.
    const std::vector<StoredChunk> unread = {original[3], original[4], original[5], original[7]};
    Study study(false);
    ClearHistoryOnExit clear;
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    const QString told = ToldUnreadRecords(study);
    EXPECT_TRUE(told.contains("4 cephalometry record(s)")) << told.toStdString();

    study.SetSavePath(PathOf("resaved.t3s"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    // Each record must be in the new file exactly once: neither lost nor written a second time.
    ExpectEachStoredOnce(unread, study.GetSavePath());

    Study again(false);
    ASSERT_TRUE(LoadInto(again, study.GetSavePath())) << NewLog().constData();
    const std::vector<InternalImage*>& pictures = again.GetGeometry(0)->GetInternalImages();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->GetCephalometry(), nullptr);
    const Cephalometry::Cephalometry* analysis = pictures[1]->GetCephalometry();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->GetName(), L"Sound");
    // Still one landmark: the orphan and the cut one were written back, but reading them again
    // must not add them to the sound analysis.
    ASSERT_EQ(analysis->GetPointCount(), 1);
    EXPECT_EQ(analysis->GetPoint(0)->name, L"Kept");
    EXPECT_EQ(analysis->GetLineCount(), 0);
    EXPECT_EQ(analysis->GetHelpPictureCount(), 2);
    // The four records are again held as unread after the second load, so a further save has them
    // to write once more.
    EXPECT_EQ(again.GetGeometry(0)->GetUnreadRecords().size(), 4u);
}

} // namespace
} // namespace Tovo::Studies::Test
