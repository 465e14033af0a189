// The arch, arch-curve, Fiorelli arch and bracket chunks: odd and older forms written by the
// independent writer (tests/studies/arch_chunks.py) read by the program, and a filled scene saved,
// read by the independent reader and loaded back alike.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tovo::Studies::Test {
namespace {

// Checks the arch and bracket chunks in both directions against a Python script that reads and
// writes study files on its own. One test lets the script write a study of odd records and checks
// what LoadInto makes of them; the other fills a scene, saves it, checks the script's JSON dump,
// loads the file and saves it again. RunScript is the way to the script for both tests, and
// SceneDump turns its output into the first scene's JSON object.
class StudyArchChunksTest : public StudyFileFixture {
protected:
    // The script's path goes in front of the arguments, so the first of them is the script's
    // command, "write" or "dump". The exit code comes back for the caller to compare with 0.
    static int RunScript(const QStringList& arguments, QByteArray* out = nullptr)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/arch_chunks.py");
        return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
    }
    static QJsonObject SceneDump(const std::wstring& path)
    {
        QByteArray out;
        // EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        // After a failed run the lookups below yield an empty object, and the failure is already
        // recorded.
        EXPECT_EQ(RunScript({"dump", QString::fromStdWString(path)}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object()["scenes"].toArray().at(0).toObject();
    }
};

void ExpectArchPoint(const Math::Point& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

TEST_F(StudyArchChunksTest, OddAndOlderChunksReadAsTheirFormsSay)
{
    const std::wstring path = PathOf("edge.t3s");
    ASSERT_EQ(RunScript({"write", "edge-cases", QString::fromStdWString(path)}), 0);
    Study study(false);
    // Declared after the study and so destroyed before it, while the study still exists.
    ClearHistoryOnExit clear;
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    Geometry::Geometry& scene = *study.GetGeometry(0);

    // Form index 99 keeps the form; flag bytes of 2 read as false; the other fields load.
    const Arches::ArchParameters& arch = scene.GetMaxillaArch()->GetParameters();
    EXPECT_EQ(arch.form, nullptr);
    EXPECT_FALSE(arch.locked);
    EXPECT_FALSE(arch.showBolton);
    EXPECT_FLOAT_EQ(arch.endClipping, 2.0f);
    ExpectArchPoint(arch.rotation, 7.0f, 8.0f, 9.0f);
    EXPECT_EQ(arch.boltonMode, 1);
    EXPECT_FLOAT_EQ(arch.toothOffsets[15], 15.0f);

    // A short curve chunk: three points, the missing ones at zero, spacing unchanged.
    const Arches::ArchCurve& upper = *scene.GetUpperArchCurve();
    // Fatal, since the lines below index up to point 2.
    ASSERT_EQ(upper.GetPoints().size(), 3u);
    ExpectArchPoint(upper.GetPoints()[0], 1.0f, 2.0f, 3.0f);
    ExpectArchPoint(upper.GetPoints()[2], 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(upper.GetSpacing(0)[0].gap, 0.0f);
    // A long one: its rest skipped.
    const Arches::ArchCurve& lower = *scene.GetLowerArchCurve();
    ASSERT_EQ(lower.GetPoints().size(), 1u);
    EXPECT_FLOAT_EQ(lower.GetSpacing(1)[7].secondAddition, 1.5f);

    // List 7 is dropped; the following record loads.
    Arches::FiorelliArch& fiorelli = scene.GetFiorelliArch();
    EXPECT_TRUE(fiorelli.GetToothPoints(0).empty());
    ASSERT_EQ(fiorelli.GetToothPoints(1).size(), 1u);
    EXPECT_TRUE(fiorelli.GetCurve(true).empty());

    auto& teeth = scene.GetBracketTeeth();
    // The teeth are keyed by tooth number. The second record for tooth 3 adds no entry, so the
    // keys 3 and 5 make two.
    ASSERT_EQ(teeth.size(), 2u);
    // Version 0x958, the first of two for tooth 3: no after mode, no refining, axis from the
    // construction points' midpoints, names dropped.
    const Brackets::BracketTooth& first = *teeth.at(3);
    const Brackets::BracketSettings& s = first.GetSettings();
    EXPECT_EQ(s.library, 2);
    EXPECT_EQ(first.GetBracketNumber(), 5);
    EXPECT_EQ(first.GetTorque(), 1);
    EXPECT_FALSE(s.afterMode);
    EXPECT_FLOAT_EQ(s.valueAroundSagittal, 0.0f);
    EXPECT_FLOAT_EQ(s.extraValue, 0.0f);
    EXPECT_FALSE(first.IsAxisComputed());
    ExpectArchPoint(first.GetStoredAxisPoint(0).point, 2.0f, 0.0f, 0.0f);
    ExpectArchPoint(first.GetStoredAxisPoint(1).point, 15.0f, 0.0f, 0.0f);
    // A byte of 2 is true here but false for the arch flags above, so the two chunks cannot share
    // one rule for turning a byte into a bool.
    EXPECT_TRUE(first.IsMeasurementPointSet(1)) << "a set byte of 2 counts";
    EXPECT_EQ(first.GetMeasurementPoint(3).objectId, 0x1100);
    // Not accepted, not in after mode: the handles are shown, the rings are not.
    EXPECT_TRUE(s.showXAxis && s.showYAxis && s.showZAxis);
    EXPECT_FALSE(s.showSagittalRing || s.showAxialRing);
    EXPECT_EQ(s.fileByte, 7);
    EXPECT_EQ(s.fileInt, -3);
    EXPECT_EQ(s.placementValueA, 11u);
    EXPECT_EQ(s.placementValueB, 12u);

    // Version 0x959 in after mode with a zero measurement point: all four reset and unset.
    const Brackets::BracketTooth& fifth = *teeth.at(5);
    EXPECT_TRUE(fifth.GetSettings().afterMode);
    EXPECT_FLOAT_EQ(fifth.GetSettings().valueAroundSagittal, 7.0f);
    EXPECT_FLOAT_EQ(fifth.GetSettings().offset, 0.5f);
    // In after mode and not accepted: the rings and the angulation ring are shown.
    EXPECT_TRUE(fifth.GetSettings().showSagittalRing && fifth.GetSettings().showAxialRing &&
                fifth.GetSettings().showZAxis);
    // One zero point is enough to clear the whole set, so all four are checked and not just the
    // zero one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(fifth.IsMeasurementPointSet(i));
        ExpectArchPoint(fifth.GetMeasurementPoint(i).point, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(StudyArchChunksTest, FilledSceneSavesReadsBackAndSavesAgainAlike)
{
    QJsonObject firstDump;
    std::wstring firstPath;
    std::wstring secondPath;
    {
        // The block ends the first study before the file is loaded again; the dump and the paths
        // are declared outside because they outlive it.
        Study study(true);
        ClearHistoryOnExit clear;
        Geometry::Geometry& scene = *study.GetGeometry(0);
        Arches::ArchParameters& arch = scene.GetMandibleArch()->GetParameters();
        arch.locked = true;
        arch.position = Math::Point(1.0f, -2.0f, 3.0f);
        arch.boltonMode = 2;
        arch.toothOffsets[3] = 4.5f;
        // Just one of the two Fiorelli curves is filled. The dump shows it under d10 with two
        // points and the other under d00 with none.
        scene.GetFiorelliArch().GetCurve(false) = {Math::Point(1, 1, 1), Math::Point(2, 2, 2)};
        scene.GetFiorelliArch().GetToothPoints(2).push_back(Math::Point(3, 3, 3));
        // The upper curve gets no point, so the point count alone tells below which curve was
        // written first.
        scene.GetLowerArchCurve()->GetPoints().push_back(Math::Point(5, 6, 7));
        auto* tooth = new Brackets::BracketTooth(&scene, 12, 0);
        tooth->GetSettings().afterMode = true;
        tooth->GetSettings().afterModeAngulation = 12.5f;
        tooth->GetSettings().name1 = L"Lab";
        tooth->GetSettings().name2 = L"Zahn 12 \u00e4";
        tooth->GetSettings().ringPoints[1] = Math::GeometryObjectPoint(Math::Point(1, 2, 3), 0x1100, 4);
        tooth->SetStoredConeAxisPoint(1, Math::GeometryObjectPoint(Math::Point(0, 0, 5), 0x1200, 9));
        tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Math::Point(4, 4, 4), 0));
        tooth->SetAxisPointSet(0, true);
        tooth->SetAxisComputed(true);
        // The key repeats the tooth number given to the constructor, 12.
        scene.GetBracketTeeth()[12] = tooth;
        study.SetSavePath(PathOf("first"), nullptr, true);
        ASSERT_TRUE(study.SaveStudyFile()) << NewLog().constData();
        // The path is asked of the study after the save, since the name given to it had no
        // extension.
        firstPath = study.GetSavePath();
    }
    firstDump = SceneDump(firstPath);
    const QJsonObject lower = firstDump["640"].toArray().at(0).toObject();
    EXPECT_EQ(lower["locked"].toInt(), 1);
    EXPECT_DOUBLE_EQ(lower["position"].toArray().at(1).toDouble(), -2.0);
    EXPECT_EQ(lower["bolton_mode"].toInt(), 2);
    // 4.5, like the other fractions used here, is exact in binary, so a stored float widens to the
    // same double.
    EXPECT_DOUBLE_EQ(lower["gaps_a"].toArray().at(3).toDouble(), 4.5);
    EXPECT_EQ(firstDump["d10"].toArray().at(0).toArray().size(), 2);
    EXPECT_EQ(firstDump["d00"].toArray().at(0).toArray().size(), 0) << "an empty curve is still written";
    // The list filled was number 2, and its number is stored with it. It is the first entry, so
    // the empty lists 0 and 1 take no place before it.
    EXPECT_EQ(firstDump["d20"].toArray().at(0).toArray().at(0).toArray().at(0).toInt(), 2);
    // The lower curve first, then the upper one.
    EXPECT_EQ(firstDump["2100"].toArray().at(0).toObject()["points"].toArray().size(), 1);
    const QJsonObject bracket = firstDump["1021"].toArray().at(0).toObject();
    EXPECT_EQ(bracket["tooth"].toInt(), 12);
    EXPECT_EQ(bracket["after_mode"].toInt(), 1);
    EXPECT_DOUBLE_EQ(bracket["refine_angulation"].toDouble(), 12.5);
    // Ring point 1 was made with object 0x1100 and index 4; the index is at place 4 of the stored
    // point. In the cone point below, the object id is at place 3.
    EXPECT_EQ(bracket["placement2"].toArray().at(1).toArray().at(4).toInt(), 4);
    EXPECT_EQ(bracket["cone"].toArray().at(1).toArray().at(3).toInt(), 0x1200);
    EXPECT_DOUBLE_EQ(bracket["wire_position"].toDouble(), -1.0) << "no distance to the previous bracket";
    EXPECT_EQ(bracket["axis"].toArray().at(0).toArray().at(1).toInt(), 1);
    EXPECT_EQ(bracket["names"].toArray(), (QJsonArray{"Lab", QString::fromWCharArray(L"Zahn 12 \u00e4")}));

    {
        Study again(false);
        ClearHistoryOnExit clear;
        ASSERT_TRUE(LoadInto(again, firstPath)) << NewLog().constData();
        const Brackets::BracketTooth* read = again.GetGeometry(0)->GetBracketTeeth().at(12);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetSettings().name1, L"Lab");
        EXPECT_EQ(read->GetSettings().name2, L"Zahn 12 \u00e4");
        again.SetSavePath(PathOf("second"), nullptr, true);
        ASSERT_TRUE(again.SaveStudyFile()) << NewLog().constData();
        secondPath = again.GetSavePath();
    }
    // The decoded scenes are compared, not the bytes of the files, so a difference outside the
    // scene's dump does not fail the test.
    EXPECT_EQ(SceneDump(secondPath), firstDump);
}

} // namespace
} // namespace Tovo::Studies::Test
