// The model file's measurement chunks (tooth measurements, free measurements, guide lines,
// symmetry points, PAR items) in files written by the independent writer (make_model_file.py)
// from the chunks' record tables; expected values are worked out here from the file's numbers.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PointToPTPMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/studies/Study.h"

#include <QJsonArray>

#include <array>

#include <cmath>

namespace Tovo::Test::ModelFileMeasurements {
namespace {

using Math::Point;

namespace ModelFileMeasurementsTestCases {

using namespace Measurements;

// Measurement records are written as JSON tables, turned into model files by a separate writer,
// loaded, and compared with results worked out from the file's own numbers. Points are given in
// file axes and compared through Turned, object ids through the two constants here. Load puts a
// mesh chunk in front of the chunks under test and fills the fixture's scene. The PAR test goes
// through a Study instead, saving it and loading it again, and the last test cuts payloads short
// to see which read reports the failure.
constexpr int UpperTooth = 11 << 8;          // jaw 0, index 11
// The jaw adds 256 before the shift: (256 + 41) * 256 = 76032. The records below name the same
// tooth as jaw 1, index 41.
constexpr int LowerTooth = (256 + 41) << 8;  // jaw 1, index 41

QJsonArray Xyz(double x, double y, double z)
{
    return QJsonArray{x, y, z};
}

// A point in file axes turned into the scene's: (x, y, z) -> (-y, x, z).
Point Turned(double x, double y, double z)
{
    // The small whole numbers used here are exact as floats, so turned points can be compared with
    // EXPECT_EQ. A y of 0 turns into -0, which still compares equal to 0.
    return Point(float(-y), float(x), float(z));
}

// A one-face mesh, so that the file has the mesh chunk every model file starts with.
QJsonObject Mesh()
{
    return QJsonObject{{"mesh", QJsonObject{{"vertices", QJsonArray{Xyz(0, 0, 0), Xyz(1, 0, 0), Xyz(0, 1, 0)}},
                                             {"faces", QJsonArray{QJsonArray{0, 1, 2, 0, 0}}}}}};
}

// A tooth measurement record: visible, point 0, set 0, jaw 0, index 0, point 1, set 1, jaw 1, index 1.
QJsonArray ToothRecord(int visible, double base, int set0, int set1)
{
    // The six coordinates run from base to base + 5, so swapped axes or swapped points give a
    // different number. The two points also name different jaws, which tells their object ids
    // apart.
    return QJsonArray{visible, Xyz(base, base + 1, base + 2), set0, 0, 11,
                      Xyz(base + 3, base + 4, base + 5), set1, 1, 41};
}

class ModelFileMeasurementsTest : public ExportersFixture {
protected:
    bool Load(const QJsonArray& chunks)
    {
        QJsonArray all{Mesh()};
        // The chunks are appended one by one, because appending the array itself would nest it as
        // a single element.
        for (const QJsonValue& chunk : chunks)
            all.append(chunk);
        WriteModelFile("m.t3m", {{"version", 4}, {"chunks", all}});
        return scene.LoadTOVOFile(Path("m.t3m").toStdWString(), nullptr);
    }
    Geometry::Geometry scene;
};

TEST_F(ModelFileMeasurementsTest, ToothMeasurementsFillTheirKindsWithTheTwoPointToLineKinds)
{
    QJsonArray first, second, axes;
    // The record's index is its kind in this chunk, 0 to 53, and serves as its base as well. The
    // two records of the second chunk become kinds 54 and 55, and those of the axis chunk start at
    // kind 76.
    for (int k = 0; k < 54; ++k)
        first.append(ToothRecord(1, k, 1, 1));
    first[3] = ToothRecord(0, 3, 1, 1);  // both points and not visible: cleared
    first[4] = ToothRecord(1, 4, 1, 0);  // one point only
    for (int k = 0; k < 2; ++k)
        second.append(ToothRecord(1, 100 + k, 1, 1));
    // 40 records from kind 76 on would reach 115, eight more than the last kind, 107.
    for (int k = 0; k < 40; ++k)
        axes.append(ToothRecord(1, 200 + k, 1, 1));
    ASSERT_TRUE(Load({QJsonObject{{"tooth_measurements", QJsonObject{{"id", 2101}, {"records", first}}}},
                      QJsonObject{{"tooth_measurements", QJsonObject{{"id", 2103}, {"records", second}}}},
                      QJsonObject{{"tooth_measurements", QJsonObject{{"id", 2110}, {"records", axes}}}}}))
        << Log().constData();

    auto& map = scene.GetToothMeasurements();
    // The sample takes the ends of each chunk's range and the two altered records, 3 and 4. Base
    // follows the chunk: kind 55 gives 100 + 55 - 54 = 101, and kind 107 gives 200 + 107 - 76 =
    // 231.
    for (int kind : {0, 3, 4, 51, 54, 55, 76, 107}) {
        const double base = kind < 54 ? kind : kind < 76 ? 100 + kind - 54 : 200 + kind - 76;
        auto* m = dynamic_cast<PointToPointMeasurement*>(map[kind]);
        // The cast gives null for a wrong type as well as for a missing measurement, and both must
        // stop the test before the state is read.
        ASSERT_TRUE(m) << kind;
        const TwoPointMeasurementState& s = m->GetState();
        EXPECT_EQ(s.At(0).point, Turned(base, base + 1, base + 2)) << kind;
        EXPECT_EQ(s.At(1).point, Turned(base + 3, base + 4, base + 5)) << kind;
        EXPECT_EQ(s.At(0).objectId, UpperTooth) << kind;
        EXPECT_EQ(s.At(1).objectId, LowerTooth) << kind;
        EXPECT_EQ(s.At(0).index, 0) << kind;
        // Kinds from 76 on are settled first and get 0 without being asked for their jaw. Below
        // that, 2 goes with the maxilla kinds, 3 with the mandible kinds and 0 with the rest.
        const int selector = kind >= 76                                               ? 0
                             : Geometry::GeometryParameters::IsMaxillaToothMeasurement(kind) ? 2
                             : Geometry::GeometryParameters::IsMandibleToothMeasurement(kind) ? 3
                                                                                              : 0;
        EXPECT_EQ(m->GetProjectionPlane(), selector) << kind;
    }
    // Clearing takes away the set flags but not the contents: the loop above found the points and
    // object ids of kind 3 still in place. The measurement also counts as visible, although the
    // record says 0.
    const TwoPointMeasurementState& cleared = dynamic_cast<PointToPointMeasurement*>(map[3])->GetState();
    EXPECT_TRUE(cleared.visible && cleared.cleared && !cleared.IsSet(0) && !cleared.IsSet(1));
    const TwoPointMeasurementState& half = dynamic_cast<PointToPointMeasurement*>(map[4])->GetState();
    // One missing point does not make a measurement cleared.
    EXPECT_TRUE(half.IsSet(0) && !half.IsSet(1) && !half.cleared);

    // Kinds 52 and 53 measure from their point to the line of kinds 50 and 49.
    for (int kind : {52, 53}) {
        auto* segment = dynamic_cast<PointToPTPMeasurement*>(map[kind]);
        ASSERT_TRUE(segment) << kind;
        // The pairs run crosswise: kind 52 refers to 50, and kind 53 to 49.
        EXPECT_EQ(segment->GetReferenceKind(), kind == 52 ? 50 : 49);
        EXPECT_EQ(segment->GetState().At(0).point, Turned(kind, kind + 1, kind + 2));
        EXPECT_EQ(segment->GetState().At(0).objectId, UpperTooth);
        EXPECT_TRUE(segment->GetState().IsSet(0));
    }
    // The axis chunk's last eight records would be kinds 108-115: dropped.
    EXPECT_EQ(map.count(108), 0u);
    EXPECT_TRUE(map.count(107));
}

TEST_F(ModelFileMeasurementsTest, FreeMeasurementsAndGuidesTakeTheirRecordsTurnedIntoSceneAxes)
{
    const QJsonArray rgb{0.25, 0.5, 0.75};
    // These three points span the plane z = y + 1, which the height, overbite and overjet records
    // share. It is tilted, so a point's foot on it differs from the point in both y and z.
    const QJsonArray a = Xyz(0, 0, 1), b = Xyz(1, 0, 1), c = Xyz(0, 1, 2);
    ASSERT_TRUE(Load({
        QJsonObject{{"point_to_point", QJsonArray{QJsonArray{"Width", rgb, 1, Xyz(1, 2, 3), 0, 11, Xyz(4, 5, 6), 1, 41}}}},
        QJsonObject{{"point_to_plane", QJsonArray{QJsonArray{"Height", rgb, 0, Xyz(3, 4, 9), 1, 41, a, b, c}}}},
        QJsonObject{{"angle", QJsonArray{QJsonArray{"Angle", rgb, 1, Xyz(1, 0, 0), 0, 11, Xyz(0, 0, 0), 0, 11,
                                                    Xyz(0, 1, 0), 1, 41}}}},
        QJsonObject{{"overbite", QJsonArray{QJsonArray{"Bite", rgb, 1, Xyz(3, 4, 9), 0, 11, a, b, c}}}},
        QJsonObject{{"overjet", QJsonArray{QJsonArray{"Jet", rgb, 1, Xyz(-2, 7, 5), 1, 41, a, b, c}}}},
        QJsonObject{{"guides", QJsonArray{QJsonArray{Xyz(1, 2, 3), 0, 11, Xyz(7, 8, 9), 1, 41, 0, "Midline"}}}},
    })) << Log().constData();

    auto& list = scene.GetMeasurements();
    // The list keeps the order of the chunks, one measurement from each of the five, and the casts
    // below rely on that.
    ASSERT_EQ(list.size(), 5u);
    auto* distance = dynamic_cast<PointToPointMeasurement*>(list[0]);
    auto* height = dynamic_cast<PointToPlaneMeasurement*>(list[1]);
    auto* angle = dynamic_cast<AngleMeasurement*>(list[2]);
    auto* bite = dynamic_cast<OverbiteMeasurement*>(list[3]);
    auto* jet = dynamic_cast<OverjetMeasurement*>(list[4]);
    ASSERT_TRUE(distance && height && angle && bite && jet);

    EXPECT_EQ(distance->GetState().name, L"Width");
    EXPECT_EQ(distance->GetState().At(0).point, Turned(1, 2, 3));
    EXPECT_EQ(distance->GetState().At(1).point, Turned(4, 5, 6));
    EXPECT_EQ(distance->GetState().At(1).objectId, LowerTooth);
    EXPECT_TRUE(distance->GetState().IsSet(0) && distance->GetState().IsSet(1));
    // Colour from the file; the alpha is the measurement's own.
    EXPECT_FLOAT_EQ(distance->GetState().color.r, 0.25f);
    EXPECT_FLOAT_EQ(distance->GetState().color.b, 0.75f);
    // A newly made measurement supplies the expected alpha, so the test does not depend on its
    // number.
    EXPECT_FLOAT_EQ(distance->GetState().color.a, PointToPointMeasurement(nullptr, 0).GetState().color.a);
    // The points differ by 3 on each axis, and turning keeps lengths: sqrt(9 + 9 + 9).
    EXPECT_NEAR(distance->GetValue(), std::sqrt(27.0), 1e-5);

    // The plane through the turned points (z = y + 1 in file axes): (3, 4, 9) lies 4 / sqrt 2 from it.
    EXPECT_FALSE(height->GetState().visible);
    EXPECT_EQ(height->GetState().At(0).point, Turned(3, 4, 9));
    const Math::Plane plane = height->GetPlaneCopy();
    for (const Point& p : {Turned(0, 0, 1), Turned(1, 0, 1), Turned(0, 1, 2)})
        EXPECT_NEAR(plane.Evaluate(p), 0.0, 1e-9);
    // For (3, 4, 9), y - z + 1 is -4. The value is the distance without that sign, about 2.828.
    EXPECT_NEAR(height->GetValue(), 4.0 / std::sqrt(2.0), 1e-5);

    EXPECT_EQ(angle->GetState().At(2).point, Turned(0, 1, 0));
    EXPECT_EQ(angle->GetState().At(2).objectId, LowerTooth);
    // The right angle lies at slot 1, the origin. With slot 0 or 2 as the vertex the result would
    // be 45.
    EXPECT_NEAR(angle->GetValue(), 90.0, 1e-4);

    // Overbite and overjet: slots 0 and 1 are the foot of slot 2 on the plane z = y + 1 (file
    // axes); all three slots carry the record's object.
    struct {
        const ThreePointMeasurementState& state;
        double x, y, z;
        int id;
    } overlaps[] = {{bite->GetState(), 3, 4, 9, UpperTooth}, {jet->GetState(), -2, 7, 5, LowerTooth}};
    for (const auto& row : overlaps) {
        // Foot of (x, y, z) on y - z + 1 = 0 along the normal (0, 1, -1) / sqrt 2.
        const double t = (row.y - row.z + 1.0) / 2.0;
        EXPECT_EQ(row.state.At(2).point, Turned(row.x, row.y, row.z));
        for (int i = 0; i < 2; ++i) {
            // For the overbite t is (4 - 9 + 1) / 2 = -2, so the foot is (3, 6, 7) in file axes
            // and (-6, 3, 7) in the scene. For the overjet t is 1.5 and the foot is (-2, 5.5,
            // 6.5). Both satisfy z = y + 1.
            const Point foot = Turned(row.x, row.y - t, row.z + t);
            EXPECT_NEAR(row.state.At(i).point.x, foot.x, 1e-5);
            EXPECT_NEAR(row.state.At(i).point.y, foot.y, 1e-5);
            EXPECT_NEAR(row.state.At(i).point.z, foot.z, 1e-5);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(row.state.At(i).objectId, row.id);
            EXPECT_TRUE(row.state.IsSet(i));
        }
    }

    ASSERT_EQ(scene.GetGuideLines().size(), 1u);
    const GuideLineState& guide = scene.GetGuideLines()[0]->GetState();
    EXPECT_EQ(guide.name, L"Midline");
    EXPECT_FALSE(guide.visible);
    EXPECT_EQ(guide.points[0].point, Turned(1, 2, 3));
    EXPECT_EQ(guide.points[1].point, Turned(7, 8, 9));
    EXPECT_EQ(guide.points[1].objectId, LowerTooth);
    // A guide record has no set flags, so both points count as set once they are loaded.
    EXPECT_TRUE(guide.pointSet[0] && guide.pointSet[1]);
}

TEST_F(ModelFileMeasurementsTest, SymmetryPointsAppendTheUsedAxisEntriesAndBothJawLists)
{
    // The second number of an axis entry says whether it is used, and the middle entry is not, so
    // its (9, 9, 9) must not appear. In the jaw lists the number in that place does not filter:
    // entries with 0 and with 5 are both expected.
    const QJsonObject symmetry{
        {"axis", QJsonArray{QJsonArray{Xyz(1, 2, 3), 1, 0, 11}, QJsonArray{Xyz(9, 9, 9), 0, 0, 0},
                            QJsonArray{Xyz(4, 5, 6), 1, 1, 41}}},
        {"upper", QJsonArray{QJsonArray{Xyz(7, 8, 9), 0, 0, 11}, QJsonArray{Xyz(-1, -2, -3), 5, 0, 12}}},
        {"lower", QJsonArray{QJsonArray{Xyz(0, 0, 1), 0, 1, 41}}},
    };
    QJsonArray par;
    for (int i = 0; i < 16; ++i)
        par.append(i);
    ASSERT_TRUE(Load({QJsonObject{{"symmetry", symmetry}}, QJsonObject{{"par_index", par}}})) << Log().constData();

    const Symetry& s = *scene.GetSymetry();
    // Two of the three axis entries remain, and the later one moves up to index 1.
    ASSERT_EQ(s.GetList(Symetry::AxisList).size(), 2u);
    EXPECT_EQ(s.GetList(Symetry::AxisList)[0]->point, Turned(1, 2, 3));
    EXPECT_EQ(s.GetList(Symetry::AxisList)[1]->point, Turned(4, 5, 6));
    // The jaw and index bytes of these entries are not used.
    EXPECT_EQ(s.GetList(Symetry::AxisList)[1]->objectId, 0);
    ASSERT_EQ(s.GetList(Symetry::MaxillaList).size(), 2u);
    EXPECT_EQ(s.GetList(Symetry::MaxillaList)[1]->point, Turned(-1, -2, -3));
    ASSERT_EQ(s.GetList(Symetry::MandibleList).size(), 1u);
    EXPECT_EQ(s.GetList(Symetry::MandibleList)[0]->point, Turned(0, 0, 1));
}

// The sixteen bytes of the PAR chunk set the scene's PAR index items (byte 9 at 0x80 or above
// keeps items 4 and 6, byte 11 from 0x40 to 0x7F holds item 9 with item 7 set); a study saved
// from the loaded model stores them in its PARINDEX chunk, read back by the independent chunk
// walk, and loads them again.
TEST_F(ModelFileMeasurementsTest, ParIndexItemsReachTheScenesAnalysisAndTheStudyFile)
{
    // Counting from 0, bytes 5 to 7 open the items and bytes 12 to 15 close them. The first five
    // bytes reach no item: the 9s of the first case turn up nowhere. Items are signed, so 0x90 in
    // the second case is expected as 144 - 256 = -112.
    const struct {
        const char* name;
        std::array<int, 16> bytes;
        PARIndexAnalyse::Entries items;
    } cases[] = {
        {"all given", {9, 9, 9, 9, 9, 1, 2, 3, 0x05, 4, 0x45, 2, 3, 4, 5, 6}, {1, 2, 3, 0, 4, 5, 1, 2, 5, 3, 4, 5, 6}},
        {"overjet kept, overbite selector", {0, 0, 0, 0, 0, 3, 2, 1, 0x80, 2, 0x90, 1, 0, 1, 2, 3},
         {3, 2, 1, -1, 2, -1, -112, 1, -1, 0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonArray par;
        for (int byte : c.bytes)
            par.append(byte);
        QJsonArray chunks{Mesh(), QJsonObject{{"par_index", par}}};
        Tovo::Test::WriteModelFile(Path("par.json"), Path("par.t3m"), {{"version", 4}, {"chunks", chunks}});
        Studies::Study study(false);
        study.SetFileToOpen(Path("par.t3m").toStdWString(), nullptr);
        ASSERT_TRUE(study.Load(nullptr)) << Log().constData();
        const auto* analysis = FindAnalyse<PARIndexAnalyse>(study.GetActiveGeometry()->GetAnalyses());
        ASSERT_NE(analysis, nullptr);
        // Checked before saving, so a wrong item here points to the model loader and not to the
        // study file.
        EXPECT_EQ(analysis->GetEntries(), c.items);

        study.SetSavePath(Path("par").toStdWString(), nullptr, true);
        ASSERT_TRUE(study.SaveStudyFile()) << Log().constData();
        QByteArray walk;
        const QString saved = QString::fromStdWString(study.GetSavePath());
        ASSERT_EQ(RunProgram(SystemPython(), {SourceDir() + "/tests/studies/study_file.py", "walk", saved}, &walk), 0)
            << walk.constData();
        // The items are viewed as raw bytes, one for each item, and written as hex: -1 gives ff
        // and -112 gives 90.
        const QByteArray stored =
            QByteArray(reinterpret_cast<const char*>(c.items.data()), static_cast<int>(c.items.size())).toHex();
        // The space in front and the line end behind make the match cover the whole payload, so
        // extra bytes would fail it.
        EXPECT_TRUE(walk.contains(" 800 " + stored + "\n")) << walk.constData();
        // A second study reads the saved file, so its items cannot be left over from the first
        // one.
        Studies::Study again(false);
        again.SetStudyToLoad(saved.toStdWString(), nullptr);
        ASSERT_TRUE(again.Load(nullptr)) << Log().constData();
        EXPECT_EQ(FindAnalyse<PARIndexAnalyse>(again.GetActiveGeometry()->GetAnalyses())->GetEntries(), c.items);
    }
}

TEST_F(ModelFileMeasurementsTest, ARecordCutShortFailsWithTheReadThatIsMissing)
{
    const QJsonArray rgb{1, 1, 1};
    const QJsonArray distance{"A", rgb, 1, Xyz(1, 2, 3), 0, 11, Xyz(4, 5, 6), 1, 41};
    const QJsonArray planeRecord{"P", rgb, 1, Xyz(0, 0, 0), 0, 0, Xyz(0, 0, 0), Xyz(1, 0, 0), Xyz(0, 1, 0)};
    const QJsonArray axisEntry{Xyz(1, 2, 3), 1, 0, 0};
    QJsonArray par;
    for (int i = 0; i < 16; ++i)
        par.append(i);
    struct Row {
        QJsonObject chunk;
        // The sums show where a cut falls. A tooth record takes 31 bytes, so 31 + 13 ends after
        // the second record's visible byte and first point, and its third read fails: the numbers
        // start again with each record. Three axis entries of 15 bytes make 45. Two bytes more end
        // inside the upper list's 4-byte count, read 5. Past that count, 13 bytes hold a point and
        // one byte, so read 8 fails. The PAR chunk is read byte by byte, so 11 bytes fail at read
        // 12.
        int keep; // bytes of the chunk's payload kept
        const char* message;
    } rows[] = {
        {QJsonObject{{"tooth_measurements", QJsonObject{{"id", 2101}, {"records", QJsonArray{ToothRecord(1, 0, 1, 1),
                                                                                             ToothRecord(1, 1, 1, 1)}}}}},
         31 + 13, "Geometry::LoadTOVOMeasurements read error (3)"},
        {QJsonObject{{"point_to_point", QJsonArray{distance, distance}}}, 77 + 50,
         "Geometry::LoadTOVOPointToPointMeasurements read error (4)"},
        {QJsonObject{{"point_to_plane", QJsonArray{planeRecord}}}, 60,
         "Geometry::LoadTOVOPointToPlaneMeasurements read error (7)"},
        {QJsonObject{{"angle", QJsonArray{QJsonArray{"A", rgb, 1, Xyz(1, 0, 0), 0, 0, Xyz(0, 0, 0), 0, 0,
                                                     Xyz(0, 1, 0), 0, 0}}}},
         88, "Geometry::LoadTOVOAngleMeasurements read error (13)"},
        {QJsonObject{{"overbite", QJsonArray{planeRecord}}}, 96, "Geometry::LoadTOVOOverbite read error (10)"},
        {QJsonObject{{"guides", QJsonArray{QJsonArray{Xyz(1, 2, 3), 0, 11, Xyz(7, 8, 9), 1, 41, 1, "G"}}}}, 30,
         "Geometry::LoadTOVOGuides read error (8)"},
        {QJsonObject{{"symmetry", QJsonObject{{"axis", QJsonArray{axisEntry, axisEntry, axisEntry}},
                                              {"upper", QJsonArray{QJsonArray{Xyz(1, 2, 3), 0, 0, 0}}},
                                              {"lower", QJsonArray{}}}}},
         45 + 2, "Geometry::LoadTOVOSymetry read error (5)"},
        {QJsonObject{{"symmetry", QJsonObject{{"axis", QJsonArray{axisEntry, axisEntry, axisEntry}},
                                              {"upper", QJsonArray{QJsonArray{Xyz(1, 2, 3), 0, 0, 0}}},
                                              {"lower", QJsonArray{}}}}},
         45 + 4 + 13, "Geometry::LoadTOVOSymetry read error (8)"},
        {QJsonObject{{"par_index", par}}, 11, "Geometry::LoadTOVOPARIndex read error (12)"},
    };
    for (const Row& row : rows) {
        // The whole chunk as the writer lays it out, then its payload cut short as a plain chunk.
        const QJsonObject table =
            WriteModelFile("whole.t3m", {{"version", 4}, {"chunks", QJsonArray{row.chunk}}, {"digest", "none"}});
        // The id comes from the writer's own table, so the rows need not repeat it and the cut
        // chunk reaches the same reader.
        const int id = table["chunks"].toArray()[0].toObject()["id"].toInt();
        QFile whole(Path("whole.t3m"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        // 12 bytes stand before the payload of the first chunk, and the row's chunk is the first
        // one in this file.
        const QByteArray payload = whole.readAll().mid(4 + 8, row.keep);
        // mid returns fewer bytes when the file ends early, and the row would then test a
        // different cut from the one it names.
        ASSERT_EQ(payload.size(), row.keep) << row.message;
        // The kept bytes are written as a new chunk of their own, so the file around them is
        // complete and the failure comes from the record reader.
        WriteModelFile("cut.t3m",
                       {{"version", 4},
                        {"chunks", QJsonArray{Mesh(), QJsonObject{{"id", id}, {"hex", QString(payload.toHex())}}}}});
        // A new scene for each row keeps results of earlier rows out.
        Geometry::Geometry cut;
        EXPECT_FALSE(cut.LoadTOVOFile(Path("cut.t3m").toStdWString(), nullptr)) << row.message;
        EXPECT_EQ(LastLogMessage(), row.message);
    }
}

} // namespace
} // namespace Tovo::Test::ModelFileMeasurements

}  // namespace ModelFileMeasurementsTestCases
