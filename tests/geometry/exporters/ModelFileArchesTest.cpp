// The model file's arch and bracket chunks in files written by the independent writer
// (make_model_file.py); the chunks without a reader named in the log; and the loaded arches and
// brackets carried into a study: saved, read by the independent study reader
// (tests/studies/arch_chunks.py), loaded back and saved again alike.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Tovo::Test {
namespace {

// Chunk lists are built as JSON, turned into model files by a separate writer script, loaded into
// a Geometry and compared with values worked out from the same numbers. The builders compute most
// record fields from the tooth position, so a shifted or swapped record shows up as a wrong
// number. Load carries a chunk list through the file into a scene, and the log tells which chunks
// were dropped or which read failed. The last test goes on from the scene to a saved study, which
// Dump reads with a second script, and then loads and saves that study again. It relies on two
// process-wide objects, the settings and the history manager, so both are tidied there.
QJsonObject ArchChunk(const char* key, const QJsonValue& value)
{
    return QJsonObject{{key, value}};
}

// The tolerance takes up the float rounding of the turn. The checks are not fatal, so a wrong
// point reports each axis that is off.
void ExpectArchPoint(const Math::Point& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

// Packs a jaw and an index into an object id whose low eight bits are zero. Index 11 of jaw 0
// gives 11 * 256 = 2816, and index 41 of jaw 1 gives (256 + 41) * 256 = 76032.
int ObjectId(int jaw, int index)
{
    return ((jaw == 1 ? 256 : 0) + index) << 8;
}

// The lab bracket record of tooth position p: every field set, most from p.
QJsonObject LabBracket(int p)
{
    // Positions 0 to 15 belong to the maxilla and 16 to 31 to the mandible.
    const int jaw = p >= 16 ? 1 : 0;
    QJsonArray measurement;
    // Each slot has its own y and its own object index, so slots cannot be mixed up unnoticed.
    // Slot 2 is the one marked unset. For p = 7, slot 0 is (7, 1, 0) in the file and is expected
    // as (-1, 7, 0) in the scene.
    for (int i = 0; i < 4; ++i)
        measurement.append(QJsonArray{JsonRow({double(p), double(i + 1), 0}), i == 2 ? 0 : 1, jaw, 11 + i});
    return QJsonObject{
        {"measurement", measurement},
        {"words", JsonRow({0.25, 0.5, 3.5})},
        {"angulation", 10 + p},
        {"used", 1},
        {"on_wire", p % 2},
        {"placed", 1},
        {"byte", 200},
        {"word4", 1.25},
        {"point", JsonRow({1, 2, 3})},
        {"list_a", QJsonArray{JsonRow({1, 0, 0}), JsonRow({2, 0, 0}), JsonRow({3, 0, 0}), JsonRow({4, 0, 0})}},
        {"list_b", QJsonArray{JsonRow({0, 1, 0}), JsonRow({0, 2, 0}), JsonRow({0, 3, 0}), JsonRow({0, 4, 0})}},
        {"cone", QJsonArray{JsonRow({1, 0, 0}), JsonRow({1, 0, 2})}},
        {"word5", -7},
        {"flag2", 1},
        {"spare", QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"names", QJsonArray{"Lab", "bracket"}},
        {"word6", 123456},
    };
}

// A record holds no position number: its place in the array is the position, so the order of the
// loop matters.
QJsonArray LabBrackets()
{
    QJsonArray records;
    for (int p = 0; p < 32; ++p)
        records.append(LabBracket(p));
    return records;
}

// Reference records: slot i of position p at (p, 10 + i, 0); slot 1 unset; object 41 of the mandible.
QJsonArray ReferencePoints(int positions = 32)
{
    QJsonArray records;
    // A count below 32 gives a chunk that ends before the last teeth, which the edge-case test
    // uses as a cut one.
    for (int p = 0; p < positions; ++p) {
        QJsonArray record;
        // Slots 4 and 5 come back as the two axis points. For p = 7, slot 5 is (7, 15, 0) in the
        // file and GetStoredAxisPoint(1) is expected to give (-15, 7, 0).
        for (int i = 0; i < 6; ++i)
            record.append(QJsonArray{JsonRow({double(p), 10.0 + i, 0}), i == 1 ? 0 : 1, 1, 41});
        records.append(record);
    }
    return records;
}

QJsonArray AxisRevert()
{
    QJsonArray flags;
    // A step of three does not fit the quadrants of eight, so flags moved by a quadrant or a jaw
    // would not match.
    for (int p = 0; p < 32; ++p)
        flags.append(p % 3 == 0 ? 1 : 0);
    return flags;
}

// Every arch and bracket chunk, with a digest-only chunk among them.
QJsonArray AllChunks()
{
    // The lab brackets stand before the axis flags and reference points, because those two attach
    // to teeth that are already in the scene and are dropped when there are none. The offsets run
    // from 1 to 32 without a repeat, so each one shows where it ended up.
    return QJsonArray{
        ArchChunk("arches", QJsonArray{QJsonArray{99, JsonRow({1, 2, 3}), JsonRow({1, 2, 3}), JsonRow({0, 0, 30}), 1.5, 2.5, -0.75},
                                QJsonArray{0, JsonRow({4, 5, 6}), JsonRow({7, 8, 9}), JsonRow({0, 0, 0}), 0, 0, 0}}),
        ArchChunk("arch_offsets", QJsonArray{JsonRow({1, 2, 3, 4, 5, 6, 7, 8}), JsonRow({9, 10, 11, 12, 13, 14, 15, 16}),
                                      JsonRow({17, 18, 19, 20, 21, 22, 23, 24}),
                                      JsonRow({25, 26, 27, 28, 29, 30, 31, 32})}),
        ArchChunk("fiorelli_upper", QJsonArray{JsonRow({1, 2, 3}), JsonRow({4, 5, 6})}),
        ArchChunk("fiorelli_lower", QJsonArray{JsonRow({7, 8, 9})}),
        ArchChunk("fiorelli_points", QJsonArray{QJsonArray{0, JsonRow({1, 0, 0})}, QJsonArray{7, JsonRow({9, 9, 9})},
                                         QJsonArray{3, JsonRow({0, 1, 0})}, QJsonArray{2, JsonRow({0, 0, 1})}}),
        QJsonObject{{"id", 1000}, {"records", 2}},
        ArchChunk("lab_brackets", LabBrackets()),
        ArchChunk("axis_revert", AxisRevert()),
        ArchChunk("reference_points", ReferencePoints()),
    };
}

// A new fixture is built for each test, so the member scene starts empty. Tests that need a second
// untouched scene declare their own.
class ModelFileArchesTest : public ExportersFixture {
protected:
    // Each call writes to the same m.t3m, replacing the file of the call before. The version
    // matters: a version 1 file has only its mesh read, so the arch and bracket tests keep the
    // default of 4.
    bool Load(Geometry::Geometry& into, const QJsonArray& chunks, int version = 4)
    {
        WriteModelFile("m.t3m", {{"version", version}, {"chunks", chunks}});
        return into.LoadTOVOFile(Path("m.t3m").toStdWString(), nullptr);
    }
    // The independent reader's view of a study file's arch and bracket chunks.
    static QJsonObject Dump(const std::wstring& path)
    {
        QByteArray out;
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/arch_chunks.py");
        EXPECT_EQ(RunProgram(SystemPython(), {script, "dump", QString::fromStdWString(path)}, &out), 0)
            << out.constData();
        // Output that is not JSON parses to an empty object, so a broken dump fails in the value
        // checks of the caller instead of crashing.
        return QJsonDocument::fromJson(out).object();
    }
    int Count(const char* text) const { return Log().count(text); }
    Geometry::Geometry scene;
};

TEST_F(ModelFileArchesTest, EveryArchAndBracketChunkLandsInTheScene)
{
    ASSERT_TRUE(Load(scene, AllChunks())) << Log().constData();
    // The digest-only chunk 1000 is in the list too and must not count as dropped.
    EXPECT_TRUE(scene.GetDroppedModelChunks().empty());

    // Placement: turned about z by 30 degrees, then moved by the turned position (-2, 1, 3):
    // numpy: Rz(30) @ (-2, 1, 3) = (-2.2320508, -0.1339746, 3).
    const Arches::ArchParameters& upper = scene.GetMaxillaArch()->GetParameters();
    // The file gives form 99 for the maxilla, which leaves the arch without a form.
    EXPECT_EQ(upper.form, nullptr);
    ExpectArchPoint(upper.position, -2.2320508f, -0.1339746f, 3.0f);
    ExpectArchPoint(upper.rotation, 0.0f, 0.0f, 30.0f);
    // Scale swaps x and y as a position does but takes no sign: (1, 2, 3) becomes (2, 1, 3), not
    // (-2, 1, 3).
    ExpectArchPoint(upper.scale, 2.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(upper.beginClipping, 1.5f);
    EXPECT_FLOAT_EQ(upper.endClipping, 2.5f);
    EXPECT_FLOAT_EQ(upper.middlePointOffset, -0.75f);
    const Arches::ArchParameters& lower = scene.GetMandibleArch()->GetParameters();
    // This arch has no rotation, so its position is just turned: (4, 5, 6) to (-5, 4, 6).
    ExpectArchPoint(lower.position, -5.0f, 4.0f, 6.0f);
    ExpectArchPoint(lower.scale, 8.0f, 7.0f, 9.0f);
    // The maxilla's second set comes first in the file, then its first; the mandible's first, then its second.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(upper.toothOffsets[8 + i], float(1 + i));
        EXPECT_FLOAT_EQ(upper.toothOffsets[i], float(9 + i));
        EXPECT_FLOAT_EQ(lower.toothOffsets[i], float(17 + i));
        EXPECT_FLOAT_EQ(lower.toothOffsets[8 + i], float(25 + i));
    }

    // Fiorelli points are mirrored in x before the turn: (x, y, z) becomes (-y, -x, z).
    Arches::FiorelliArch& fiorelli = scene.GetFiorelliArch();
    // The size is asserted before the points are indexed, as an index past the end would be
    // undefined.
    ASSERT_EQ(fiorelli.GetCurve(true).size(), 2u);
    ExpectArchPoint(fiorelli.GetCurve(true)[0], -2.0f, -1.0f, 3.0f);
    ASSERT_EQ(fiorelli.GetCurve(false).size(), 1u);
    ExpectArchPoint(fiorelli.GetCurve(false)[0], -8.0f, -7.0f, 9.0f);
    ASSERT_EQ(fiorelli.GetToothPoints(0).size(), 1u);
    ExpectArchPoint(fiorelli.GetToothPoints(0)[0], 0.0f, -1.0f, 0.0f);
    // The file has no entry for tooth 1, and its entry (9, 9, 9) under 7 must not land among the
    // points checked here.
    EXPECT_TRUE(fiorelli.GetToothPoints(1).empty());
    ASSERT_EQ(fiorelli.GetToothPoints(2).size(), 1u);
    ASSERT_EQ(fiorelli.GetToothPoints(3).size(), 1u);
    ExpectArchPoint(fiorelli.GetToothPoints(3)[0], -1.0f, 0.0f, 0.0f);

    auto& teeth = scene.GetBracketTeeth();
    ASSERT_EQ(teeth.size(), 32u);
    // The sample covers both jaws, and 7 and 31 are the last of their quadrants. It has even and
    // odd positions for the on-wire flag, while 0 is the one position with its axis reverted.
    for (int p : {0, 7, 20, 31}) {
        SCOPED_TRACE(p);
        const Brackets::BracketTooth& tooth = *teeth.at(p);
        const Brackets::BracketSettings& s = tooth.GetSettings();
        // The last position of a quadrant carries the tooth before it.
        EXPECT_EQ(tooth.GetToothIndex(), p % 8 == 7 ? p - 1 : p);
        const Math::GeometryObjectPoint m0 = tooth.GetMeasurementPoint(0);
        ExpectArchPoint(m0.point, -1.0f, float(p), 0.0f);
        EXPECT_EQ(m0.objectId, ObjectId(p >= 16 ? 1 : 0, 11));
        EXPECT_TRUE(tooth.IsMeasurementPointSet(0));
        EXPECT_FALSE(tooth.IsMeasurementPointSet(2));
        EXPECT_FLOAT_EQ(s.mesioDistalRatio, 0.25f);
        EXPECT_FLOAT_EQ(s.axisRatio, 0.5f);
        EXPECT_FLOAT_EQ(s.contourPosition, 3.5f);
        EXPECT_FLOAT_EQ(s.angulation, float(10 + p));
        EXPECT_TRUE(s.bracketUsed);
        EXPECT_EQ(s.onWire, p % 2 == 1);
        EXPECT_TRUE(s.placed);
        // 200 does not fit a signed byte, where it would come back as 200 - 256 = -56.
        EXPECT_EQ(s.fileByte, 200);
        EXPECT_FLOAT_EQ(s.distanceToPrevious, 1.25f);
        ExpectArchPoint(s.wirePoint.point, -2.0f, 1.0f, 3.0f);
        // From list_a, whose fourth point (4, 0, 0) turns into (0, 4, 0). The axis pair below
        // comes from list_b, whose second point (0, 2, 0) turns into (-2, 0, 0).
        ExpectArchPoint(s.slotPoints[3].point, 0.0f, 4.0f, 0.0f);
        ExpectArchPoint(tooth.GetAxisPairPoint(1).point, -2.0f, 0.0f, 0.0f);
        // Cone axis (0, 1, 0) -> (0, 1, 2), lengthened: 12 mm beyond point 0, 10 mm behind it.
        ExpectArchPoint(tooth.GetConeAxisPoint(0), 0.0f, 1.0f, 12.0f);
        ExpectArchPoint(tooth.GetConeAxisPoint(1), 0.0f, 1.0f, -10.0f);
        EXPECT_EQ(s.fileInt, -7);
        EXPECT_TRUE(s.fileFlag);
        EXPECT_EQ(s.fileValue, 123456u);
        EXPECT_EQ(s.name1, L"Lab");
        EXPECT_EQ(s.name2, L"bracket");
        EXPECT_EQ(s.axisReverted, p % 3 == 0);
        // Reference and axis points: turned, flags as stored, the axis then computed.
        ExpectArchPoint(tooth.GetStoredReferencePoint(2).point, -12.0f, float(p), 0.0f);
        EXPECT_EQ(tooth.GetStoredReferencePoint(2).objectId, ObjectId(1, 41));
        EXPECT_FALSE(tooth.IsReferencePointSet(1));
        EXPECT_TRUE(tooth.IsReferencePointSet(3));
        ExpectArchPoint(tooth.GetStoredAxisPoint(1).point, -15.0f, float(p), 0.0f);
        EXPECT_TRUE(tooth.IsAxisPointSet(1));
        // The records have no field for this flag, so it shows that the load went on to work out
        // the axis from the stored points.
        EXPECT_TRUE(tooth.IsAxisComputed());
    }
}

TEST_F(ModelFileArchesTest, ChunksWithoutAReaderAreNamedInTheLogAndByTheScene)
{
    // Chunk 4242 comes twice, with different payloads, and 777 has no payload at all. Chunk 1000
    // gives just a record count.
    const QJsonArray chunks{QJsonObject{{"id", 4242}, {"hex", "00"}}, QJsonObject{{"id", 1000}, {"records", 1}},
                            QJsonObject{{"id", 4242}, {"hex", "0102"}}, QJsonObject{{"id", 777}, {"hex", ""}}};
    ASSERT_TRUE(Load(scene, chunks)) << Log().constData();
    // Each id is listed once and in ascending order, although 4242 came twice and ahead of 777.
    EXPECT_EQ(scene.GetDroppedModelChunks(), (std::vector<std::int32_t>{777, 4242}));
    EXPECT_EQ(Count("chunk 4242 has no reader: dropped"), 1);
    EXPECT_TRUE(Log().contains("Geometry::LoadTOVOFile loaded without the chunks 777, 4242")) << Log().constData();
    EXPECT_FALSE(Log().contains("chunk 1000")) << "a digest-only chunk loses nothing";

    // A version 1 file reads only its mesh: its arch chunk is named as dropped.
    Geometry::Geometry old;
    ASSERT_TRUE(Load(old, QJsonArray{AllChunks()[0]}, 1)) << Log().constData();
    // 2301 is the id the writer gives the "arches" chunk.
    EXPECT_EQ(old.GetDroppedModelChunks(), (std::vector<std::int32_t>{2301}));
    // The scale stays at 1. Had the chunk been read, it would be (2, 1, 3).
    ExpectArchPoint(old.GetMaxillaArch()->GetParameters().scale, 1.0f, 1.0f, 1.0f);

    // A file whose every chunk has a reader names none, also after a load that dropped some.
    ASSERT_TRUE(Load(scene, AllChunks())) << Log().constData();
    EXPECT_TRUE(scene.GetDroppedModelChunks().empty());
}

TEST_F(ModelFileArchesTest, BracketChunkEdgeCases)
{
    // A second lab-bracket chunk replaces every tooth, each with a log line.
    QJsonArray second = LabBrackets();
    // toObject returns a copy, so the changed record has to be put back into the array below.
    QJsonObject changed = second[5].toObject();
    changed["angulation"] = -33;
    second[5] = changed;
    ASSERT_TRUE(Load(scene, {ArchChunk("lab_brackets", LabBrackets()), ArchChunk("lab_brackets", second)})) << Log().constData();
    EXPECT_EQ(Count("This bracket is doubled for tooth nTh="), 32);
    // The first chunk gave tooth 5 an angulation of 10 + 5 = 15, so -33 can come from the second
    // chunk alone.
    EXPECT_FLOAT_EQ(scene.GetBracketTeeth().at(5)->GetSettings().angulation, -33.0f);

    // Axis flags and reference points for a scene without bracket teeth: read and dropped.
    Geometry::Geometry bare;
    // Chunk 6020 is the lab-bracket chunk. With an empty payload it holds no records, which is a
    // valid load and not a cut one.
    ASSERT_TRUE(Load(bare, {ArchChunk("axis_revert", AxisRevert()), ArchChunk("reference_points", ReferencePoints()),
                            QJsonObject{{"id", 6020}, {"hex", ""}}}))
        << Log().constData();
    EXPECT_EQ(Count("Geometry::LoadTOVOLabBracketsIsAxisRevert bracket not found"), 32);
    EXPECT_TRUE(bare.GetBracketTeeth().empty());

    // Cut records fail the load with the read that failed, not with garbage in the teeth.
    struct Cut {
        // Loaded after a complete lab-bracket chunk, so that reference points have teeth to go to
        // and the cut chunk is the one that fails.
        QJsonObject chunk;
        const char* line;
    };
    // Two hex digits make a byte. An arch takes 4 + 3 * 12 + 3 * 4 = 52 bytes in seven reads, so
    // 52 bytes hold the first arch and the eighth read fails. The offsets are four sets of 32
    // bytes: 100 bytes end 4 bytes into the fourth set. A curve point takes 12 bytes, so 13 leave
    // one byte for the next point.
    const Cut cuts[] = {
        {ArchChunk("reference_points", ReferencePoints(31)), "Geometry::LoadTOVOLabBracketsReferencePoints read error (1)"},
        {QJsonObject{{"id", 6020}, {"hex", "0000803f"}}, "Geometry::LoadTOVOLabBrackets read error (1)"},
        {QJsonObject{{"id", 2301}, {"hex", QString(52 * 2, '0')}}, "Geometry::LoadTOVOArches read error (8)"},
        {QJsonObject{{"id", 5100}, {"hex", QString(100 * 2, '0')}}, "Geometry::LoadTOVOArchesOffsets read error (4)"},
        {QJsonObject{{"id", 5002}, {"hex", QString(14 * 2, '0')}}, "Geometry::LoadTOVOFiorelliArchPoints read error (2)"},
        {QJsonObject{{"id", 5000}, {"hex", QString(13 * 2, '0')}}, "Geometry::LoadTOVOFiorelliArchUpper read error (1)"},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.line);
        Geometry::Geometry target;
        EXPECT_FALSE(Load(target, {ArchChunk("lab_brackets", LabBrackets()), cut.chunk}));
        // The failed read must be the last message, so nothing may be logged after it.
        EXPECT_EQ(LastLogMessage(), cut.line);
    }
}

TEST_F(ModelFileArchesTest, LoadedArchesAndBracketsTravelThroughAStudyAlike)
{
    // This is a reference into the shared settings, so the assignment below changes the setting
    // itself, while savedFront keeps a copy of the old value. It is turned on before the load
    // because the tooth widths and the 11-41 midline are expected with it on.
    bool& frontMeasurement = ApplicationSettings::Settings::Instance().DoFrontMeasurement;
    const bool savedFront = frontMeasurement;
    frontMeasurement = true;
    // The path and the dump outlive the block, since the study is destroyed before its file is
    // read.
    std::wstring firstPath;
    QJsonObject firstDump;
    {
        Studies::Study study(true);
        Geometry::Geometry& target = *study.GetGeometry(0);
        ASSERT_TRUE(Load(target, AllChunks())) << Log().constData();
        // The model file has no values for the curves and spacings, so a few are set by hand.
        // 0.75, 1.5 and 2.25 are exact in binary, which lets the saved numbers be compared without
        // a tolerance.
        target.GetUpperArchCurve()->GetPoints() = {Math::Point(1, 2, 3), Math::Point(4, 5, 6)};
        target.GetUpperArchCurve()->GetSpacing(1)[7].gap = 0.75f;
        target.GetLowerArchCurve()->GetSpacing(0)[0].firstAddition = 1.5f;
        target.GetFiorelliArch().GetToothSpacing(2)[3].secondAddition = 2.25f;
        study.SetSavePath(Path("first").toStdWString(), nullptr, true);
        ASSERT_TRUE(study.SaveStudyFile()) << Log().constData();
        firstPath = study.GetSavePath();
        // The history is shared by the whole process. Clearing it while the study still exists
        // leaves no steps of this study behind once its geometry is gone.
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    firstDump = Dump(firstPath);
    const QJsonObject first = firstDump["scenes"].toArray().at(0).toObject();
    // The independent reader sees the loaded values.
    const QJsonObject upper = first["630"].toArray().at(0).toObject();
    // An arch without a form is stored as 0, not as the 99 of the model file.
    EXPECT_EQ(upper["form"].toInt(), 0);
    EXPECT_NEAR(upper["position"].toArray().at(0).toDouble(), -2.2320508, 1e-5);
    EXPECT_DOUBLE_EQ(upper["scale"].toArray().at(0).toDouble(), 2.0);
    // The first offset set of the file, 1 to 8, went to the second half of the arch's offsets, and
    // this is its first number.
    EXPECT_DOUBLE_EQ(upper["gaps_b"].toArray().at(0).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(first["d00"].toArray().at(0).toArray().at(0).toArray().at(0).toDouble(), -2.0);
    EXPECT_EQ(first["d20"].toArray().at(0).toArray().size(), 3);
    // The last indices retrace what was set above: row 2, entry 3, third value is secondAddition.
    // The curve spacing further down is row 1, entry 7, second value, the gap.
    EXPECT_DOUBLE_EQ(first["d30"].toArray().at(0).toArray().at(2).toArray().at(3).toArray().at(2).toDouble(), 2.25);
    EXPECT_EQ(first["2000"].toArray().at(0).toObject()["points"].toArray().size(), 2);
    EXPECT_DOUBLE_EQ(
        first["2000"].toArray().at(0).toObject()["spacing"].toArray().at(1).toArray().at(7).toArray().at(1).toDouble(),
        0.75);
    const QJsonArray brackets = first["1021"].toArray();
    ASSERT_EQ(brackets.size(), 32);
    const QJsonObject tooth7 = brackets.at(7).toObject();
    EXPECT_EQ(tooth7["tooth"].toInt(), 7);
    // Position 7 ends its quadrant and so carries tooth 6.
    EXPECT_EQ(tooth7["number"].toInt(), 6);
    // -1 stored as an unsigned 32-bit number is 2^32 - 1. It is read as a double because it is too
    // large for toInt.
    EXPECT_DOUBLE_EQ(tooth7["library"].toDouble(), 4294967295.0) << "no library: -1";
    EXPECT_DOUBLE_EQ(tooth7["angulation"].toDouble(), 17.0);
    EXPECT_EQ(tooth7["second_flag"].toInt(), 1);
    EXPECT_EQ(tooth7["state"].toInt(), 200);
    EXPECT_EQ(tooth7["value1"].toInt(), -7);
    EXPECT_EQ(tooth7["value2"].toInt(), 123456);
    EXPECT_EQ(tooth7["names"].toArray(), (QJsonArray{"Lab", "bracket"})) << "the lab data's names travel along";
    EXPECT_EQ(tooth7["measurement"].toArray().at(0).toArray().at(3).toInt(), ObjectId(0, 11));
    EXPECT_EQ(tooth7["measurement_set"].toArray().at(2).toInt(), 0);
    // The study holds the lengthened cone axis, 12 mm beyond the file's point at z = 0.
    EXPECT_DOUBLE_EQ(tooth7["cone"].toArray().at(0).toArray().at(2).toDouble(), 12.0);
    EXPECT_EQ(tooth7["axis_computed"].toInt(), 1);
    EXPECT_DOUBLE_EQ(tooth7["reference"].toArray().at(2).toArray().at(0).toArray().at(0).toDouble(), -12.0);
    EXPECT_EQ(first["1800"].toArray().size(), 32);
    // Every tooth's width runs between its axis points, file (p, 14, 0) and (p, 15, 0) turned to
    // (-14, p, 0) and (-15, p, 0): 1 mm, kind 76 + p; the midline from tooth 11 (position 0) to
    // tooth 41 (position 24) is 24 mm.
    auto expectPoint = [](const QJsonValue& record, double x, double y) {
        // In a dumped point record, element 0 holds the coordinates, element 1 the object id and
        // element 3 the set flag.
        const QJsonArray point = record.toArray().at(0).toArray();
        EXPECT_DOUBLE_EQ(point.at(0).toDouble(), x);
        EXPECT_DOUBLE_EQ(point.at(1).toDouble(), y);
        EXPECT_DOUBLE_EQ(point.at(2).toDouble(), 0.0);
        EXPECT_EQ(record.toArray().at(1).toInt(), ObjectId(1, 41));
        EXPECT_EQ(record.toArray().at(3).toInt(), 1) << "set";
    };
    const QJsonArray widths = first["440"].toArray();
    ASSERT_EQ(widths.size(), 32);
    for (int p = 0; p < 32; ++p) {
        SCOPED_TRACE(p);
        const QJsonObject width = widths.at(p).toObject();
        EXPECT_EQ(width["kind"].toInt(), 76 + p);
        EXPECT_EQ(width["visible"].toInt(), 1);
        expectPoint(width["points"].toArray().at(0), -14, p);
        expectPoint(width["points"].toArray().at(1), -15, p);
    }
    const QJsonArray free = first["410"].toArray();
    // One free measurement is expected, the midline between the first axis points of positions 0
    // and 24. The model file itself holds no free measurement.
    ASSERT_EQ(free.size(), 1);
    EXPECT_EQ(free.at(0).toObject()["name"].toString(), "11-41");
    expectPoint(free.at(0).toObject()["points"].toArray().at(0), -14, 0);
    expectPoint(free.at(0).toObject()["points"].toArray().at(1), -14, 24);

    // Loaded back and saved again, the chunks come out the same.
    std::wstring secondPath;
    {
        Studies::Study again(false);
        again.SetStudyToLoad(firstPath, nullptr);
        ASSERT_TRUE(again.Load(nullptr)) << Log().constData();
        again.SetSavePath(Path("second").toStdWString(), nullptr, true);
        ASSERT_TRUE(again.SaveStudyFile()) << Log().constData();
        secondPath = again.GetSavePath();
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    // The whole scene is compared, so a change in a dumped chunk that none of the checks above
    // look at is caught as well.
    EXPECT_EQ(Dump(secondPath)["scenes"].toArray().at(0), firstDump["scenes"].toArray().at(0));
    // Put back for the tests that follow in the same process.
    frontMeasurement = savedFront;
}

} // namespace
} // namespace Tovo::Test
