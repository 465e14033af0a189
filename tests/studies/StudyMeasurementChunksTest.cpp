// The measurement chunks: every kind saved, loaded back with the same state, and saved again
// byte for byte; labels without a stored anchor; the polyline point count; cut chunks.

#include "tests/studies/StudyTestSupport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentAreaMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"

#include <cstring>
#include <set>

namespace Tovo::Studies::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;
using namespace Measurements;

GeometryObjectPoint At(float x, float y, float z, int id, int face)
{
    return GeometryObjectPoint(Point(x, y, z), id, face);
}

template <class State>
void ExpectSameState(const State& a, const State& b)
{
    EXPECT_EQ(a.name, b.name);
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.IsSet(i), b.IsSet(i)) << i;
        EXPECT_EQ(a.At(i).point, b.At(i).point) << i;
        EXPECT_EQ(a.At(i).objectId, b.At(i).objectId) << i;
        EXPECT_EQ(a.At(i).index, b.At(i).index) << i;
    }
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.cleared, b.cleared);
    EXPECT_EQ(a.color.ToRGBA(), b.color.ToRGBA());
}

// The bytes of one chunk.
QByteArray Chunk(std::uint32_t id, const QByteArray& payload)
{
    QByteArray bytes;
    for (std::uint32_t v : {id, std::uint32_t(payload.size())})
        for (int k = 0; k < 4; ++k)
            bytes.append(char((v >> (8 * k)) & 0xFF));
    return bytes + payload;
}

QByteArray U32(std::uint32_t v)
{
    QByteArray bytes;
    for (int k = 0; k < 4; ++k)
        bytes.append(char((v >> (8 * k)) & 0xFF));
    return bytes;
}

QByteArray F32(float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return U32(v);
}

QByteArray PointRecord(float x, float y, float z, std::int32_t id, bool picked)
{
    return F32(x) + F32(y) + F32(z) + U32(std::uint32_t(id)) + U32(0) + QByteArray(1, picked ? 1 : 0);
}

QByteArray StudyString(const char* text)
{
    QByteArray bytes = U32(std::uint32_t(std::strlen(text)));
    for (const char* c = text; *c; ++c)
        bytes += U32(std::uint32_t(*c));
    return bytes;
}


// The measurement chunks of a study file, in file order.
QByteArray MeasurementChunks(const QByteArray& file)
{
    static const std::set<std::uint32_t> ids = {0x410, 0x420, 0x490, 0x4a0, 0x4b0, 0x4b1};
    QByteArray chunks;
    for (int at = 4; at + 8 <= file.size();) {
        std::uint32_t id, length;
        std::memcpy(&id, file.constData() + at, 4);
        std::memcpy(&length, file.constData() + at + 4, 4);
        if (ids.count(id))
            chunks += file.mid(at, 8 + int(length));
        at += 8 + int(length);
    }
    return chunks;
}

class StudyMeasurementChunksTest : public StudyFileFixture {
protected:
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    bool Save(Study& study, const char* name)
    {
        study.SetSavePath(PathOf(name), nullptr, true);
        return study.SaveStudyFile();
    }
    // A saved one-scene study followed by the given chunks, which its scene reads.
    QByteArray StudyOf(const QByteArray& chunks)
    {
        Study empty(true);
        EXPECT_TRUE(Save(empty, "empty"));
        return ReadFile(empty.GetSavePath()) + chunks;
    }
};

TEST_F(StudyMeasurementChunksTest, EveryKindLoadsBackAlikeAndSavesAgainByteForByte)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    auto* distance = new PointToPointMeasurement(&scene, L"Width \u00e9", At(1, 2, 3, 0x100, 4), 1);
    distance->AppendPoint(At(-4.5f, 6, 0.25f, 0x10000, 9));
    distance->GetState().color = Math::Color(0.2f, 0.4f, 0.6f, 1.0f);
    distance->SetLabelPosition(Point(11, 12, 13), false);
    auto* angle = new AngleMeasurement(&scene, L"Angle", At(1, 0, 0, 0, 1));
    angle->AppendPoint(At(0, 0, 0, 0, 2));
    angle->SetVisible(false, nullptr);
    auto* cleared = new PointToPointMeasurement(&scene, L"Missing 17", At(1, 1, 1, 0, 0), 1);
    cleared->Clear();
    auto* reference = new ReferencePointMeasurement(&scene, L"Nasion", At(7, 8, 9, -1, 0), 0);
    auto* segment = new SegmentMeasurement(&scene, L"Arch", At(0, 0, 0, 0, 5), 1);
    segment->AppendPoint(At(1, 0, 0, 0, 6));
    segment->AppendPoint(At(1, 2, 0, 0x10000, 7));
    segment->SetSelectionFinished(true);
    auto* area = new SegmentAreaMeasurement(&scene, L"Patch", At(0, 0, 0, 0, 0), 1);
    for (int i = 1; i < 5; ++i)
        area->AppendPoint(At(float(i), float(i * i), 0.5f, 0, i));
    for (Measurement* m : std::vector<Measurement*>{distance, angle, cleared, reference, segment, area})
        scene.GetMeasurements().push_back(m);
    auto* airway = new AirwaysMeasurement(&scene);
    airway->GetState().name = L"Airway";
    for (int i = 0; i < 3; ++i) {
        AirwayPathPoint control;
        control.point = GeometryObjectPoint(Point(0.5f * i, 10.0f + i, -20.0f * i), 0, 0);
        control.voxel[0] = i;
        control.voxel[1] = 10 + i;
        control.voxel[2] = 100 - i;
        airway->GetState().controlPoints.push_back(control);
    }
    airway->GetState().color = Math::Color(1.0f, 0.5f, 0.0f, 1.0f);
    scene.GetAirwaysMeasurements().push_back(airway);
    study.CreateInitialAndFinalPositions();
    ASSERT_TRUE(Save(study, "first"));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& back = *loaded.GetGeometry(0);
    ASSERT_EQ(back.GetMeasurements().size(), 6u);
    auto* distance2 = dynamic_cast<PointToPointMeasurement*>(back.GetMeasurements()[0]);
    auto* angle2 = dynamic_cast<AngleMeasurement*>(back.GetMeasurements()[1]);
    auto* cleared2 = dynamic_cast<PointToPointMeasurement*>(back.GetMeasurements()[2]);
    auto* reference2 = dynamic_cast<ReferencePointMeasurement*>(back.GetMeasurements()[3]);
    auto* segment2 = dynamic_cast<SegmentMeasurement*>(back.GetMeasurements()[4]);
    auto* area2 = dynamic_cast<SegmentAreaMeasurement*>(back.GetMeasurements()[5]);
    ASSERT_TRUE(distance2 && angle2 && cleared2 && reference2 && segment2 && area2);
    ExpectSameState(distance->GetState(), distance2->GetState());
    ExpectSameState(angle->GetState(), angle2->GetState());
    ExpectSameState(cleared->GetState(), cleared2->GetState());
    ExpectSameState(reference->GetState(), reference2->GetState());
    ExpectSameState(segment->GetState(), segment2->GetState());
    ExpectSameState(area->GetState(), area2->GetState());
    EXPECT_TRUE(segment2->IsSelectionFinished());
    EXPECT_EQ(distance2->GetProjectionPlane(), 1);
    EXPECT_EQ(segment2->GetProjectionPlane(), 1);
    EXPECT_EQ(distance2->GetLabelPosition(), Point(11, 12, 13));
    EXPECT_EQ(segment2->GetLabelPosition(), segment->GetLabelPosition());
    EXPECT_EQ(distance2->GetText(), distance->GetText());
    ASSERT_EQ(back.GetAirwaysMeasurements().size(), 1u);
    const AirwaysMeasurementState& airway2 = back.GetAirwaysMeasurements()[0]->GetState();
    EXPECT_EQ(airway2.name, L"Airway");
    ASSERT_EQ(airway2.controlPoints.size(), 3u);
    EXPECT_EQ(airway2.controlPoints[2].point.point, Point(1.0f, 12.0f, -40.0f));
    EXPECT_EQ(airway2.controlPoints[2].voxel[2], 98);
    EXPECT_EQ(airway2.color.ToRGBA(), airway->GetState().color.ToRGBA());
    EXPECT_TRUE(back.GetAirwaysMeasurements()[0]->IsAnalysisNeeded());

    // A second save of the loaded study writes the same measurement chunks.
    ASSERT_TRUE(Save(loaded, "second"));
    const QByteArray first = MeasurementChunks(ReadFile(study.GetSavePath()));
    // Headers and payloads: distance 8 + 32 + 60, angle 8 + 24 + 81, cleared 8 + 44 + 60,
    // reference 8 + 28 + 27, segment 8 + 20 + 3 x 21 + 23, area 8 + 24 + 5 x 21 + 11, airway
    // 8 + 28 + 3 x 24 + 9.
    EXPECT_EQ(first.size(), 767);
    EXPECT_EQ(MeasurementChunks(ReadFile(loaded.GetSavePath())), first);

    // Saving and loading again keeps the polygon's five points.
    Study again(false);
    ASSERT_TRUE(LoadInto(again, loaded.GetSavePath()));
    EXPECT_EQ(again.GetGeometry(0)->GetMeasurements()[5]->GetPointCount(), 5);
}

TEST_F(StudyMeasurementChunksTest, LabelAnchorsMissingFromTheFileAreMidpoints)
{
    const QByteArray tail = QByteArray(1, 1) + QByteArray(1, 0) + U32(0xFFFFFFFF);
    const QByteArray distance = StudyString("D") + PointRecord(0, 0, 0, 0, true) + PointRecord(2, 4, 6, 0, true) + tail;
    const QByteArray angle = StudyString("A") + PointRecord(9, 9, 9, 0, true) + PointRecord(0, 0, 0, 0, true) +
                             PointRecord(4, 2, 0, 0, true) + tail;
    const QByteArray segment = StudyString("S") + U32(1) + PointRecord(3, 3, 3, 0, true) + tail + QByteArray(1, 0);
    Study study(false);
    const std::wstring path =
        WriteFile("anchors", StudyOf(Chunk(0x410, distance) + Chunk(0x420, angle) + Chunk(0x490, segment)));
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    const auto& list = study.GetGeometry(0)->GetMeasurements();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetLabelPosition(), Point(1, 2, 3));
    EXPECT_EQ(list[1]->GetLabelPosition(), Point(2, 1, 0));
    EXPECT_EQ(list[2]->GetLabelPosition(), Point(0, 0, 0));
    EXPECT_EQ(list[2]->GetPointCount(), 1);
}

TEST_F(StudyMeasurementChunksTest, ACutChunkFailsWithTheStepThatIsMissing)
{
    const QByteArray distance = StudyString("D") + PointRecord(0, 0, 0, 0, true) + PointRecord(2, 4, 6, 0, true) +
                                QByteArray(1, 1);
    Study study(false);
    EXPECT_FALSE(LoadInto(study, WriteFile("cut", StudyOf(Chunk(0x410, distance)))));
    EXPECT_TRUE(NewLog().contains("Study::LoadChunkPOINT_TO_POINT_MEASUREMENT read error(7.1)"));

    // A point count larger than the chunk is refused before anything is allocated.
    const QByteArray area = StudyString("P") + U32(0x7FFFFFFF) + PointRecord(0, 0, 0, 0, true);
    Study other(false);
    EXPECT_FALSE(LoadInto(other, WriteFile("count", StudyOf(Chunk(0x4a0, area)))));
    EXPECT_TRUE(NewLog().contains("Study::LoadChunkSEGMENT_AREA_MEASUREMENT read error(SizeOfPoints)"))
        << NewLog().constData();
}

} // namespace
} // namespace Tovo::Studies::Test
