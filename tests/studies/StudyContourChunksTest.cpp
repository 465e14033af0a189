// The tooth contours of the segmentation and its two saved copies, the root-cone size, the
// teeth-on-wires flags, the pivot points of a scene's objects and the lengths measured before the
// set-up: saved, read by the independent reader (tests/studies/contour_chunks.py), loaded back and
// saved alike; files that reader's writer made with repeated, empty and cut chunks.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <vector>

namespace Tovo::Studies::Test {
namespace {

using Contours::ToothContour;
using ContourMap = std::map<int, ToothContour*>;

class StudyContourChunksTest : public StudyFileFixture {
protected:
    static int RunContourScript(const QStringList& arguments, QByteArray* out = nullptr)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/contour_chunks.py");
        return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
    }
    // The independent reader's view of the first scene of a study file.
    static QJsonObject DumpScene(const std::wstring& path)
    {
        QByteArray out;
        EXPECT_EQ(RunContourScript({"dump", QString::fromStdWString(path)}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object()["scenes"].toArray()[0].toObject();
    }
    std::wstring Written(const char* kind)
    {
        const std::wstring path = PathOf(kind);
        EXPECT_EQ(RunContourScript({"write", kind, QString::fromStdWString(path)}), 0);
        return path;
    }
    bool Save(Study& study, const char* name)
    {
        study.SetSavePath(PathOf(name), nullptr, true);
        return study.SaveStudyFile();
    }
};

struct ContourCase {
    int list; // -1 the segmentation's contours, 0 and 1 the saved copies
    int tooth;
    std::vector<Math::GeometryObjectPoint> points;
    bool closed;
};

// Tooth 11 (index 0) and tooth 21 (index 8) of the segmentation, tooth 48 (index 31) with no
// points, and a contour whose point lies on no mesh (object id -1) in the second saved copy.
const std::vector<ContourCase>& ContourCases()
{
    static const std::vector<ContourCase> cases = {
        {-1, 8, {{Math::Point(1.5f, -2.25f, 3.0f), 0xb00, 17}, {Math::Point(4.0f, 5.0f, -6.5f), 0xb00, 0}}, true},
        {-1, 0, {{Math::Point(0.125f, 0.0f, 1e6f), 0x1500, 123456}}, false},
        {0, 31, {}, true},
        {1, 3, {{Math::Point(-7.0f, 8.0f, 9.0f), -1, 2}}, false},
    };
    return cases;
}

ContourMap& ContourListOf(Geometry::Geometry& scene, int list)
{
    return list < 0 ? scene.GetToothContours() : scene.GetSavedToothContours(list);
}

const char* ContourChunkKey(int list)
{
    return list < 0 ? "900" : list == 0 ? "1700" : "1750";
}

void FillContourScene(Geometry::Geometry& scene)
{
    for (const ContourCase& c : ContourCases()) {
        auto* contour = new ToothContour(&scene);
        contour->GetPoints() = c.points;
        contour->SetFinished(c.closed);
        contour->SetNameByToothIndex(c.tooth);
        ContourListOf(scene, c.list)[c.tooth] = contour;
    }
    scene.GetParameters().coneSize = 7;
    // Both away from their defaults, so that a load that skips the chunk shows.
    scene.GetParameters().teethOnWiresShown = true;
    scene.GetParameters().checkCollisionsOnWires = false;
    scene.GetParameters().beforeSetupLengths = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, -8.25f};
    Geometry::GeometryObject* first = scene.AddGeometryObject(0xb00, L"tooth 11");
    Geometry::GeometryObject* second = scene.AddGeometryObject(0x1500, L"tooth 21");
    ASSERT_TRUE(first && second);
    first->GetParameters()->setupPivotPlaced = true;
    first->GetParameters()->manipulatorPoints[0] = Math::Point(1.0f, 2.0f, 3.0f);
    first->GetParameters()->manipulatorPoints[1] = Math::Point(-4.0f, 5.5f, 6.0f);
    second->GetParameters()->manipulatorPoints[0] = Math::Point(0.5f, 0.25f, -0.125f);
    second->GetParameters()->manipulatorPoints[1] = Math::Point(10.0f, 20.0f, 30.0f);
}

void ExpectJsonContourPoint(const QJsonArray& xyz, const Math::Point& p)
{
    ASSERT_EQ(xyz.size(), 3);
    EXPECT_EQ(xyz[0].toDouble(), p.x);
    EXPECT_EQ(xyz[1].toDouble(), p.y);
    EXPECT_EQ(xyz[2].toDouble(), p.z);
}

void ExpectSameContourPoint(const Math::Point& a, const Math::Point& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

// The index of the first chunk with the id in the run; -1 when none.
int ContourRunPlace(const QJsonArray& run, int id)
{
    for (int i = 0; i < run.size(); ++i)
        if (run[i].toInt() == id)
            return i;
    return -1;
}

TEST_F(StudyContourChunksTest, ContoursPivotsConeSizeAndLengthsAreWrittenAndLoadBack)
{
    Study study(true);
    FillContourScene(*study.GetGeometry(0));
    ASSERT_TRUE(Save(study, "first")) << NewLog().constData();

    const QJsonObject scene = DumpScene(study.GetSavePath());
    for (const ContourCase& c : ContourCases()) {
        const QJsonArray chunks = scene["contours"].toObject()[ContourChunkKey(c.list)].toArray();
        QJsonObject found;
        for (const QJsonValue& chunk : chunks)
            if (chunk.toObject()["tooth"].toInt() == c.tooth)
                found = chunk.toObject();
        ASSERT_FALSE(found.isEmpty()) << "tooth " << c.tooth;
        EXPECT_EQ(found["reserved"].toInt(), 3);
        EXPECT_EQ(found["closed"].toInt(), c.closed ? 1 : 0);
        const QJsonArray points = found["points"].toArray();
        ASSERT_EQ(points.size(), static_cast<int>(c.points.size()));
        for (int i = 0; i < points.size(); ++i) {
            const QJsonObject point = points[i].toObject();
            ExpectJsonContourPoint(point["xyz"].toArray(), c.points[i].point);
            EXPECT_EQ(static_cast<std::uint32_t>(point["object"].toDouble()), static_cast<std::uint32_t>(c.points[i].objectId));
            EXPECT_EQ(point["face"].toInt(), c.points[i].index);
        }
    }
    // The segmentation's contours in key order: tooth 0 before tooth 8.
    const QJsonArray segmentation = scene["contours"].toObject()["900"].toArray();
    ASSERT_EQ(segmentation.size(), 2);
    EXPECT_EQ(segmentation[0].toObject()["tooth"].toInt(), 0);
    EXPECT_EQ(scene["cone"].toArray(), QJsonArray{7});
    EXPECT_EQ(scene["wires"].toArray(), (QJsonArray{QJsonArray{0, 1}}));
    const QJsonArray pivots = scene["pivots"].toArray();
    ASSERT_EQ(pivots.size(), 1);
    const QJsonArray records = pivots[0].toArray();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].toObject()["set"].toInt(), 1);
    EXPECT_EQ(records[1].toObject()["set"].toInt(), 0);
    ExpectJsonContourPoint(records[0].toObject()["second"].toArray(), Math::Point(-4.0f, 5.5f, 6.0f));
    ExpectJsonContourPoint(records[1].toObject()["first"].toArray(), Math::Point(0.5f, 0.25f, -0.125f));
    const QJsonArray lengths = scene["lengths"].toArray();
    ASSERT_EQ(lengths.size(), 1);
    EXPECT_EQ(lengths[0].toArray()[7].toDouble(), -8.25);
    EXPECT_EQ(lengths[0].toArray()[0].toDouble(), 1.5);

    // The run's order: the segmentation's contours before MODEL_STATE; the saved copies and the
    // cone size after SEGMENTATION_STEP; then the teeth-on-wires flags, the pivots, the lengths.
    const QJsonArray run = scene["run"].toArray();
    EXPECT_LT(ContourRunPlace(run, 0x900), ContourRunPlace(run, 0x960));
    EXPECT_LT(ContourRunPlace(run, 0x1600), ContourRunPlace(run, 0x1700));
    EXPECT_LT(ContourRunPlace(run, 0x1700), ContourRunPlace(run, 0x1750));
    EXPECT_LT(ContourRunPlace(run, 0x1750), ContourRunPlace(run, 0x1850));
    EXPECT_LT(ContourRunPlace(run, 0x1850), ContourRunPlace(run, 0x1810));
    EXPECT_LT(ContourRunPlace(run, 0x1810), ContourRunPlace(run, 0x1860));
    EXPECT_LT(ContourRunPlace(run, 0x1860), ContourRunPlace(run, 0x1b40));

    Study loaded(false);
    ClearHistoryOnExit clearHistory;
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& back = *loaded.GetGeometry(0);
    for (const ContourCase& c : ContourCases()) {
        const ContourMap& list = ContourListOf(back, c.list);
        const auto found = list.find(c.tooth);
        ASSERT_NE(found, list.end()) << "tooth " << c.tooth;
        const ToothContour& contour = *found->second;
        EXPECT_EQ(contour.GetOwner(), &back);
        EXPECT_EQ(contour.IsFinished(), c.closed);
        EXPECT_EQ(contour.GetName(), ContourListOf(*study.GetGeometry(0), c.list)[c.tooth]->GetName());
        ASSERT_EQ(contour.GetPoints().size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            ExpectSameContourPoint(contour.GetPoints()[i].point, c.points[i].point);
            EXPECT_EQ(contour.GetPoints()[i].objectId, c.points[i].objectId);
            EXPECT_EQ(contour.GetPoints()[i].index, c.points[i].index);
        }
    }
    EXPECT_EQ(back.GetConeSize(), 7);
    EXPECT_TRUE(back.GetParameters().teethOnWiresShown);
    EXPECT_FALSE(back.GetParameters().checkCollisionsOnWires);
    EXPECT_EQ(back.GetParameters().beforeSetupLengths, study.GetGeometry(0)->GetParameters().beforeSetupLengths);
    const Geometry::GeometryObject* tooth = back.GetGeometryObject(0xb00);
    ASSERT_TRUE(tooth);
    EXPECT_TRUE(tooth->GetParameters()->setupPivotPlaced);
    ExpectSameContourPoint(tooth->GetParameters()->manipulatorPoints[1], Math::Point(-4.0f, 5.5f, 6.0f));
    EXPECT_FALSE(back.GetGeometryObject(0x1500)->GetParameters()->setupPivotPlaced);

    // Saved again, the chunks are the same.
    ASSERT_TRUE(Save(loaded, "second"));
    QJsonObject again = DumpScene(loaded.GetSavePath());
    QJsonObject first = scene;
    again.remove("run");
    first.remove("run");
    EXPECT_EQ(again, first);
}

// A contour of no points stays under its index; a second contour of one tooth is dropped; a
// contour of a tooth index past 31 keeps its key and is named "Object"; a pivot chunk of a scene
// without objects reads nothing; a teeth-on-wires byte of 2 reads as false.
TEST_F(StudyContourChunksTest, RepeatedAndEmptyContoursLoadAsTheFirstOfEachTooth)
{
    Study study(false);
    ClearHistoryOnExit clearHistory;
    ASSERT_TRUE(LoadInto(study, Written("edges"))) << NewLog().constData();
    Geometry::Geometry& scene = *study.GetGeometry(0);
    const ContourMap& contours = scene.GetToothContours();
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_TRUE(contours.at(5)->GetPoints().empty());
    EXPECT_FALSE(contours.at(5)->IsFinished());
    EXPECT_EQ(contours.at(5)->GetName(), L"Tooth: 16");
    ASSERT_EQ(contours.at(2)->GetPoints().size(), 1u);
    EXPECT_EQ(contours.at(2)->GetPoints()[0].point.x, 1.0f);
    EXPECT_EQ(contours.at(2)->GetPoints()[0].index, 4);
    EXPECT_TRUE(contours.at(2)->IsFinished());
    EXPECT_TRUE(scene.GetSavedToothContours(0).empty());
    const ContourMap& third = scene.GetSavedToothContours(1);
    ASSERT_EQ(third.count(40), 1u);
    EXPECT_TRUE(third.at(40)->IsFinished());
    EXPECT_EQ(third.at(40)->GetName(), L"Object");
    EXPECT_EQ(third.at(40)->GetPoints()[0].objectId, -1);
    EXPECT_EQ(scene.GetConeSize(), 9);
    EXPECT_FALSE(scene.GetParameters().checkCollisionsOnWires);
    EXPECT_TRUE(scene.GetParameters().teethOnWiresShown);
    EXPECT_EQ(scene.GetParameters().beforeSetupLengths[7], 4.0f);
}

TEST_F(StudyContourChunksTest, AContourCutByItsChunkStopsTheLoad)
{
    Study study(false);
    ClearHistoryOnExit clearHistory;
    EXPECT_FALSE(LoadInto(study, Written("cut")));
    EXPECT_TRUE(NewLog().contains("Study::LoadChunkTOOTH_CONTOUR read error(3)")) << NewLog().constData();
}

// A teeth-on-wires chunk that ends before its first or second byte stops the load with the
// number of the byte.
TEST_F(StudyContourChunksTest, ATeethOnWiresChunkCutShortStopsTheLoad)
{
    const std::pair<const char*, const char*> cases[] = {
        {"wires-empty", "Study::LoadChunkBRACKETSONWIRE read error(1)"},
        {"wires-half", "Study::LoadChunkBRACKETSONWIRE read error(2)"},
    };
    for (const auto& [kind, line] : cases) {
        Study study(false);
        ClearHistoryOnExit clearHistory;
        EXPECT_FALSE(LoadInto(study, Written(kind))) << kind;
        EXPECT_TRUE(NewLog().contains(line)) << kind;
    }
}

} // namespace
} // namespace Tovo::Studies::Test
