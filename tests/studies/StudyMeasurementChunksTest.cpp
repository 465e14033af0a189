// The measurement chunks: every kind saved, loaded back with the same state, and saved again
// byte for byte; labels without a stored anchor; the polyline point count; cut chunks.

#include "tests/studies/StudyTestSupport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/AngleMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PlaneToPlaneMeasurement.h"
#include "tovo/measurements/PointToLineMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/PointToPTPMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/SegmentAreaMeasurement.h"
#include "tovo/measurements/SegmentMeasurement.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/MacroProgramList.h"

#include <cstring>
#include <set>
#include <string>

namespace Tovo::Studies::Test {
namespace {

using Math::GeometryObjectPoint;
using Math::Point;

namespace StudyMeasurementChunksTestCases {

using namespace Measurements;

// Shorthand for a picked point: a position, the id of the object it lies on and the face index on
// that object.
GeometryObjectPoint At(float x, float y, float z, int id, int face)
{
    return GeometryObjectPoint(Point(x, y, z), id, face);
}

// A template, because each measurement kind is compared through its own state type; both arguments
// must have the same one. The count is asserted before the loop so that no index runs past the
// shorter state. A failed assertion leaves this helper but not the calling test.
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
    // Colours are compared in the packed 32-bit form, which is also what the chunks store, so
    // float rounding on the way through the file does not matter.
    EXPECT_EQ(a.color.ToRGBA(), b.color.ToRGBA());
}

// The bytes of one chunk.
QByteArray Chunk(std::uint32_t id, const QByteArray& payload)
{
    // Id and length are written as little-endian 32-bit values. Id 0x410, for example, becomes the
    // bytes 10 04 00 00.
    QByteArray bytes;
    for (std::uint32_t v : {id, std::uint32_t(payload.size())})
        for (int k = 0; k < 4; ++k)
            bytes.append(char((v >> (8 * k)) & 0xFF));
    // The length counts the payload without the 8 header bytes, so a reader steps from one chunk
    // to the next by 8 + length.
    return bytes + payload;
}

// Least significant byte first: 0x12100 becomes 00 21 01 00. The other field helpers build on this
// one, so the byte order is decided here whatever the host's order is.
QByteArray U32(std::uint32_t v)
{
    QByteArray bytes;
    for (int k = 0; k < 4; ++k)
        bytes.append(char((v >> (8 * k)) & 0xFF));
    return bytes;
}

// Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and gives the bytes
// 00 00 80 3F.
QByteArray F32(float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    return U32(v);
}

// One point takes 21 bytes: 12 for the position, 4 for the object id, 4 for the face index and 1
// for the picked flag. The face index is fixed at 0, so bytes expected for a point on another face
// have to be spelled out by the caller.
QByteArray PointRecord(float x, float y, float z, std::int32_t id, bool picked)
{
    return F32(x) + F32(y) + F32(z) + U32(std::uint32_t(id)) + U32(0) + QByteArray(1, picked ? 1 : 0);
}

// A string is a 32-bit character count followed by 4 bytes per character, without a terminator:
// "D" takes 8 bytes and "Case" 20. The text must be plain ASCII, as each char is widened on its
// own and not decoded.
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
    // The set decides what the byte-for-byte comparisons cover. Symmetry (0x700 to 0x720),
    // programs (0xc00), planes and guides are not in it and are compared in their own tests.
    static const std::set<std::uint32_t> ids = {0x410, 0x420, 0x490, 0x4a0, 0x4b0, 0x4b1,
                                                0x430, 0x480, 0x440, 0x1b20, 0x450, 0x460, 0x470};
    QByteArray chunks;
    // The walk starts behind the 4-byte tag and version and stops when fewer than 8 bytes remain
    // for a header. It moves along the top level, so a measurement nested in a program chunk is
    // skipped together with that chunk.
    for (int at = 4; at + 8 <= file.size();) {
        std::uint32_t id, length;
        // The bytes are copied in host order, so this matches the little-endian file on a
        // little-endian machine.
        std::memcpy(&id, file.constData() + at, 4);
        std::memcpy(&length, file.constData() + at + 4, 4);
        if (ids.count(id))
            chunks += file.mid(at, 8 + int(length));
        at += 8 + int(length);
    }
    return chunks;
}

// Adds saving and hand-made chunk files to the file fixture. Tests either save a study, load the
// result into a second one and compare, or append chunks to an empty saved study to reach forms
// and cuts that a save would not give them.
class StudyMeasurementChunksTest : public StudyFileFixture {
protected:
    void TearDown() override
    {
        // The history is reached through a process-wide instance, so entries left by one test
        // would still be there in the next. It is emptied before the base fixture takes down its
        // own part.
        History::HistoryManager::GetInstance()->ClearHistory();
        StudyFileFixture::TearDown();
    }

    // The path stays with the study afterwards; callers fetch it again through GetSavePath to read
    // or load the file.
    bool Save(Study& study, const char* name)
    {
        study.SetSavePath(PathOf(name), nullptr, true);
        return study.SaveStudyFile();
    }
    // A saved one-scene study followed by the given chunks, which its scene reads.
    QByteArray StudyOf(const QByteArray& chunks)
    {
        // EXPECT is used because this function returns a value, and a fatal ASSERT compiles only
        // in functions returning void.
        Study empty(true);
        EXPECT_TRUE(Save(empty, "empty"));
        // The chunks go straight behind the last saved one. The file header is just tag and
        // version, with no total length or chunk count to correct.
        return ReadFile(empty.GetSavePath()) + chunks;
    }
};

// The originals stay alive in the first study while the loaded copies are compared with them, so
// the first study has to outlive the comparisons. Different names, object ids, flags and point
// counts keep the kinds from passing by matching each other's data.
TEST_F(StudyMeasurementChunksTest, EveryKindLoadsBackAlikeAndSavesAgainByteForByte)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    // The name holds a character outside ASCII, which a reader or writer that kept one byte per
    // character could mangle.
    auto* distance = new PointToPointMeasurement(&scene, L"Width \u00e9", At(1, 2, 3, 0x100, 4), 1);
    distance->AppendPoint(At(-4.5f, 6, 0.25f, 0x10000, 9));
    distance->GetState().color = Math::Color(0.2f, 0.4f, 0.6f, 1.0f);
    // A label position set by hand. It has to come back as (11, 12, 13) and not as the midpoint of
    // the two points.
    distance->SetLabelPosition(Point(11, 12, 13), false);
    auto* angle = new AngleMeasurement(&scene, L"Angle", At(1, 0, 0, 0, 1));
    angle->AppendPoint(At(0, 0, 0, 0, 2));
    // The hidden angle and the cleared distance below give the visible and cleared states a value
    // other than the one the remaining measurements have.
    angle->SetVisible(false, nullptr);
    auto* cleared = new PointToPointMeasurement(&scene, L"Missing 17", At(1, 1, 1, 0, 0), 1);
    cleared->Clear();
    // Object id -1 checks that a negative id survives being stored as an unsigned 32-bit value.
    auto* reference = new ReferencePointMeasurement(&scene, L"Nasion", At(7, 8, 9, -1, 0), 0);
    auto* segment = new SegmentMeasurement(&scene, L"Arch", At(0, 0, 0, 0, 5), 1);
    segment->AppendPoint(At(1, 0, 0, 0, 6));
    segment->AppendPoint(At(1, 2, 0, 0x10000, 7));
    // The finished flag is stored apart from the points, and the loaded segment is asked for it
    // below.
    segment->SetSelectionFinished(true);
    auto* area = new SegmentAreaMeasurement(&scene, L"Patch", At(0, 0, 0, 0, 0), 1);
    // Adds (1, 1), (2, 4), (3, 9) and (4, 16) at height 0.5 to the starting point, five points in
    // all.
    for (int i = 1; i < 5; ++i)
        area->AppendPoint(At(float(i), float(i * i), 0.5f, 0, i));
    // The order of this list is the order in the file, and so fixes which index each cast below
    // has to use.
    for (Measurement* m : std::vector<Measurement*>{distance, angle, cleared, reference, segment, area})
        scene.GetMeasurements().push_back(m);
    auto* airway = new AirwaysMeasurement(&scene);
    airway->GetState().name = L"Airway";
    // The values follow the index so that a swapped point shows: the last one, i = 2, is (1, 12,
    // -40) with voxel (2, 12, 98), the very numbers checked after loading.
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
    // Asserted first, because the casts below index the list up to 5.
    ASSERT_EQ(back.GetMeasurements().size(), 6u);
    auto* distance2 = dynamic_cast<PointToPointMeasurement*>(back.GetMeasurements()[0]);
    auto* angle2 = dynamic_cast<AngleMeasurement*>(back.GetMeasurements()[1]);
    auto* cleared2 = dynamic_cast<PointToPointMeasurement*>(back.GetMeasurements()[2]);
    auto* reference2 = dynamic_cast<ReferencePointMeasurement*>(back.GetMeasurements()[3]);
    auto* segment2 = dynamic_cast<SegmentMeasurement*>(back.GetMeasurements()[4]);
    auto* area2 = dynamic_cast<SegmentAreaMeasurement*>(back.GetMeasurements()[5]);
    // A cast gives null when a chunk came back as another kind. Stopping here keeps the
    // comparisons from following a null pointer.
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
    // No label position was set for the segment, so the loaded one is compared with whatever the
    // original worked out for itself.
    EXPECT_EQ(segment2->GetLabelPosition(), segment->GetLabelPosition());
    EXPECT_EQ(distance2->GetText(), distance->GetText());
    ASSERT_EQ(back.GetAirwaysMeasurements().size(), 1u);
    const AirwaysMeasurementState& airway2 = back.GetAirwaysMeasurements()[0]->GetState();
    EXPECT_EQ(airway2.name, L"Airway");
    ASSERT_EQ(airway2.controlPoints.size(), 3u);
    EXPECT_EQ(airway2.controlPoints[2].point.point, Point(1.0f, 12.0f, -40.0f));
    EXPECT_EQ(airway2.controlPoints[2].voxel[2], 98);
    EXPECT_EQ(airway2.color.ToRGBA(), airway->GetState().color.ToRGBA());
    // The airway has its mask in the volume, in the stored colour.
    const Layers::LayerMaskContainer* mask = back.GetAirwaysMeasurements()[0]->GetMask();
    ASSERT_NE(mask, nullptr);
    // The airway's mask is also registered with the volume, as the last mask set, and both places
    // hold the same object.
    EXPECT_EQ(loaded.GetLayerContainer().GetMaskSets().back(), mask);
    EXPECT_EQ(mask->GetColor().ToRGBA(), airway->GetState().color.ToRGBA());
    // A loaded airway reports that its analysis still has to be run.
    EXPECT_TRUE(back.GetAirwaysMeasurements()[0]->IsAnalysisNeeded());

    // A second save of the loaded study writes the same measurement chunks.
    ASSERT_TRUE(Save(loaded, "second"));
    // The first file is measured as well as compared, so that two equally wrong saves cannot pass.
    // Of the 60 bytes for the distance, two points take 42, two flags and a colour 6, and the
    // label position 12.
    const QByteArray first = MeasurementChunks(ReadFile(study.GetSavePath()));
    // Headers and payloads: distance 8 + 32 + 60, angle 8 + 24 + 81, cleared 8 + 44 + 60,
    // reference 8 + 28 + 27, segment 8 + 20 + 3 x 21 + 23, area 8 + 24 + 5 x 21 + 11, airway
    // 8 + 28 + 3 x 24 + 9.
    EXPECT_EQ(first.size(), 767);
    EXPECT_EQ(MeasurementChunks(ReadFile(loaded.GetSavePath())), first);

    // Saving and loading again keeps the polygon's five points.
    Study again(false);
    ASSERT_TRUE(LoadInto(again, loaded.GetSavePath()));
    // Index 5 is the polygon, the last entry of the measurement list. It has been through two
    // saves by now, so a closing point added or dropped on the way would change the count.
    EXPECT_EQ(again.GetGeometry(0)->GetMeasurements()[5]->GetPointCount(), 5);
}

// The airway's chunk holds the colour of its mask: a mask given another colour (as the filter
// tab does) brings that colour back to the mask and the airway on the next load.
TEST_F(StudyMeasurementChunksTest, AnAirwayComesBackInTheColourItsMaskWasGiven)
{
    Study study(true);
    auto* airway = new AirwaysMeasurement(study.GetGeometry(0));
    airway->GetState().name = L"Airway";
    // Orange is the starting colour, picked to differ from the blue given to the mask later.
    airway->GetState().color = Math::Color(1.0f, 0.5f, 0.0f, 1.0f);
    study.GetGeometry(0)->GetAirwaysMeasurements().push_back(airway);
    study.CreateInitialAndFinalPositions();
    ASSERT_TRUE(Save(study, "orange"));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    ASSERT_EQ(loaded.GetGeometry(0)->GetAirwaysMeasurements().size(), 1u);
    // The mask is taken from the loaded study, where the airway already has one connected to it.
    Layers::LayerMaskContainer* mask = loaded.GetGeometry(0)->GetAirwaysMeasurements()[0]->GetMask();
    ASSERT_NE(mask, nullptr);
    const Math::Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    // The test recolours the mask alone and leaves the airway's own state untouched, so a save
    // that took the colour from that state could bring orange back.
    mask->SetColor(blue, nullptr);
    ASSERT_TRUE(Save(loaded, "blue"));

    Study again(false);
    ASSERT_TRUE(LoadInto(again, loaded.GetSavePath())) << NewLog().constData();
    ASSERT_EQ(again.GetGeometry(0)->GetAirwaysMeasurements().size(), 1u);
    const AirwaysMeasurement& back = *again.GetGeometry(0)->GetAirwaysMeasurements()[0];
    // One stored colour feeds two places, the airway's state and its mask, and both have to be
    // blue after the load.
    EXPECT_EQ(back.GetState().color.ToRGBA(), blue.ToRGBA());
    ASSERT_NE(back.GetMask(), nullptr);
    EXPECT_EQ(back.GetMask()->GetColor().ToRGBA(), blue.ToRGBA());
}

TEST_F(StudyMeasurementChunksTest, LabelAnchorsMissingFromTheFileAreMidpoints)
{
    // Two flag bytes and a packed colour, 6 bytes in all. A chunk with a stored label position
    // carries 12 more bytes, and leaving them out is what makes the reader work out the anchor.
    const QByteArray tail = QByteArray(1, 1) + QByteArray(1, 0) + U32(0xFFFFFFFF);
    const QByteArray distance = StudyString("D") + PointRecord(0, 0, 0, 0, true) + PointRecord(2, 4, 6, 0, true) + tail;
    const QByteArray angle = StudyString("A") + PointRecord(9, 9, 9, 0, true) + PointRecord(0, 0, 0, 0, true) +
                             PointRecord(4, 2, 0, 0, true) + tail;
    const QByteArray segment = StudyString("S") + U32(1) + PointRecord(3, 3, 3, 0, true) + tail + QByteArray(1, 0);
    // The segment's payload ends in one more byte, its finished flag, which follows the tail even
    // when no label position is stored.
    Study study(false);
    const std::wstring path =
        WriteFile("anchors", StudyOf(Chunk(0x410, distance) + Chunk(0x420, angle) + Chunk(0x490, segment)));
    ASSERT_TRUE(LoadInto(study, path)) << NewLog().constData();
    const auto& list = study.GetGeometry(0)->GetMeasurements();
    ASSERT_EQ(list.size(), 3u);
    // Halfway between (0, 0, 0) and (2, 4, 6).
    EXPECT_EQ(list[0]->GetLabelPosition(), Point(1, 2, 3));
    // For an angle the anchor lies between the second and third points, (0, 0, 0) and (4, 2, 0).
    // The first point, (9, 9, 9), has no part in it.
    EXPECT_EQ(list[1]->GetLabelPosition(), Point(2, 1, 0));
    // With a single point there is no pair to halve, and the label stays at the origin even though
    // the point is at (3, 3, 3).
    EXPECT_EQ(list[2]->GetLabelPosition(), Point(0, 0, 0));
    EXPECT_EQ(list[2]->GetPointCount(), 1);
}

TEST_F(StudyMeasurementChunksTest, ACutChunkFailsWithTheStepThatIsMissing)
{
    const QByteArray distance = StudyString("D") + PointRecord(0, 0, 0, 0, true) + PointRecord(2, 4, 6, 0, true) +
                                QByteArray(1, 1);
    // The payload ends after the first tail flag, so name and points can be read and the next
    // field is the missing one. The number in the log names that step.
    Study study(false);
    EXPECT_FALSE(LoadInto(study, WriteFile("cut", StudyOf(Chunk(0x410, distance)))));
    EXPECT_TRUE(NewLog().contains("Study::LoadChunkPOINT_TO_POINT_MEASUREMENT read error(7.1)"));

    // A point count larger than the chunk is refused before anything is allocated.
    const QByteArray area = StudyString("P") + U32(0x7FFFFFFF) + PointRecord(0, 0, 0, 0, true);
    // The count claims 0x7FFFFFFF points while a single 21-byte record follows. The log must name
    // the count itself, not a point that could not be read.
    Study other(false);
    EXPECT_FALSE(LoadInto(other, WriteFile("count", StudyOf(Chunk(0x4a0, area)))));
    EXPECT_TRUE(NewLog().contains("Study::LoadChunkSEGMENT_AREA_MEASUREMENT read error(SizeOfPoints)"))
        << NewLog().constData();
}

// Low half first, which keeps the whole value little-endian: 1.0 is 0x3FF0000000000000 and gives
// U32(0) followed by U32(0x3FF00000).
QByteArray F64(double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    return U32(std::uint32_t(v)) + U32(std::uint32_t(v >> 32));
}

// The first chunk with this id in a study file (header included), or empty.
QByteArray FirstChunk(const QByteArray& file, std::uint32_t wanted)
{
    // The same walk as in MeasurementChunks, stopped at the first match. Ids nested inside another
    // chunk's payload are not found.
    for (int at = 4; at + 8 <= file.size();) {
        std::uint32_t id, length;
        std::memcpy(&id, file.constData() + at, 4);
        std::memcpy(&length, file.constData() + at + 4, 4);
        if (id == wanted)
            return file.mid(at, 8 + int(length));
        at += 8 + int(length);
    }
    // An empty result means the id is absent. A chunk with an empty payload still returns its 8
    // header bytes, so the two cases stay apart.
    return QByteArray();
}

// Covers the kinds that refer to something else: planes by index with a copy of their
// coefficients, and tooth measurements by the kind they are filed under.
TEST_F(StudyMeasurementChunksTest, PlaneKindsAndToothMeasurementsLoadBackAndSaveAgainByteForByte)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    // Planes that are not in the scene's list: the chunks carry index -1 and the copies.
    CustomPlane floor(&scene, L"Floor", At(0, 0, 1.5f, -1, 0), CustomPlane::Custom);
    // With its first point these two span the horizontal plane z = 1.5, so a point at z = 9.5 is 8
    // away.
    floor.AppendPoint(At(0, 1, 1.5f, -1, 0), nullptr);
    floor.AppendPoint(At(1, 0, 1.5f, -1, 0), nullptr);
    CustomPlane wall(&scene, L"Wall", At(0, 0, 0, -1, 0), CustomPlane::Custom);
    // The three wall points span the upright plane x = y, which stands at 90 degrees to the floor.
    wall.AppendPoint(At(0, 0, 1, -1, 0), nullptr);
    wall.AppendPoint(At(1, 1, 0, -1, 0), nullptr);
    auto* toPlane = new PointToPlaneMeasurement(&scene, L"Height", At(3, 4, 9.5f, 0x100, 2), &floor);
    toPlane->GetState().color = Math::Color(0.2f, 0.4f, 0.6f, 1.0f);
    auto* planes = new PlaneToPlaneMeasurement(&scene, L"Planes", &floor, &wall);
    planes->SetVisible(false, nullptr);
    auto* overjet = new OverjetMeasurement(&scene, L"Overjet", At(0, 0, 0, 0, 1));
    // For these points the value is 3, the y distance from the second to the third (5 - 2). The
    // third point's z of 1 does not enter.
    overjet->AppendPoint(At(0, 2, 0, 0, 2));
    overjet->AppendPoint(At(0, 5, 1, 0x10000, 3));
    auto* overbite = new OverbiteMeasurement(&scene, L"Overbite", At(0, 0, 0, 0, 1));
    // A cleared measurement is still written with its three point records, which is why its chunk
    // is as long as the overjet's apart from the name.
    overbite->Clear();
    for (Measurement* m : std::vector<Measurement*>{toPlane, planes, overjet, overbite})
        scene.GetMeasurements().push_back(m);
    // The values are kept so that the loaded measurements can be compared with them exactly: the
    // plane coefficients are stored as doubles and lose nothing in the file.
    const float height = toPlane->GetValue();
    const float angle = planes->GetValue();
    EXPECT_FLOAT_EQ(height, 8.0f);
    EXPECT_NEAR(angle, 90.0f, 1e-4f);

    // Tooth measurements: a maxilla kind, a mandible kind, a kind of neither jaw, a point-to-line.
    auto& teeth = scene.GetToothMeasurements();
    // The last argument is the projection selector: 2 for this maxilla kind, 3 for the mandible
    // kinds and 0 for the kind of neither jaw. The map key is the measurement kind.
    auto* upper = new PointToPointMeasurement(&scene, 2);
    upper->AppendPoint(At(1, 0, 0, 0, 1));
    upper->AppendPoint(At(1, 6, 0, 0, 2));
    teeth[3] = upper;
    auto* lower = new PointToPointMeasurement(&scene, 3);
    // This one holds one of its two points and kind 100 holds none, so half-finished measurements
    // go through the file too.
    lower->AppendPoint(At(0, 0, -1, 0x10000, 1));
    teeth[20] = lower;
    teeth[100] = new PointToPointMeasurement(&scene, 0);
    auto* line = new PointToLineMeasurement(&scene, 3);
    // The line runs along the x axis from 0 to 10 and the third point sits at (5, 2, 0), which
    // makes the distance 2.
    line->AppendPoint(At(0, 0, 0, 0x10000, 4));
    line->AppendPoint(At(10, 0, 0, 0x10000, 5));
    line->AppendPoint(At(5, 2, 0, 0x10000, 6));
    line->SetName(L"Curve of Spee");
    teeth[40] = line;
    study.CreateInitialAndFinalPositions();
    ASSERT_TRUE(Save(study, "planes"));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& back = *loaded.GetGeometry(0);
    ASSERT_EQ(back.GetMeasurements().size(), 4u);
    auto* overjet2 = dynamic_cast<OverjetMeasurement*>(back.GetMeasurements()[2]);
    auto* overbite2 = dynamic_cast<OverbiteMeasurement*>(back.GetMeasurements()[3]);
    ASSERT_TRUE(overjet2 && overbite2);
    ExpectSameState(overjet->GetState(), overjet2->GetState());
    ExpectSameState(overbite->GetState(), overbite2->GetState());
    EXPECT_FLOAT_EQ(overjet2->GetValue(), 3.0f);
    EXPECT_TRUE(overbite2->IsCleared());
    auto* toPlane2 = dynamic_cast<PointToPlaneMeasurement*>(back.GetMeasurements()[0]);
    auto* planes2 = dynamic_cast<PlaneToPlaneMeasurement*>(back.GetMeasurements()[1]);
    ASSERT_TRUE(toPlane2 && planes2);
    ExpectSameState(toPlane->GetState(), toPlane2->GetState());
    ExpectSameState(planes->GetState(), planes2->GetState());
    // The planes were outside the scene's list, so the stored index is -1 and no plane can be
    // found for it. The values checked next have to come from the stored coefficients.
    EXPECT_EQ(toPlane2->GetCustomPlane(), nullptr);
    EXPECT_EQ(planes2->GetPlaneA(), nullptr);
    // The kept copies measure as before.
    EXPECT_EQ(toPlane2->GetValue(), height);
    EXPECT_EQ(planes2->GetValue(), angle);

    const auto& teeth2 = back.GetToothMeasurements();
    ASSERT_EQ(teeth2.size(), 4u);
    // The tooth chunks have no room for the selector: kind, empty name, two points and tail
    // already fill the 4 + 4 + 42 + 6 bytes. The reader therefore has to derive it from the kind,
    // and the table gives the expected pairs.
    const struct {
        int kind;
        int selector;
    } rows[] = {{3, 2}, {20, 3}, {100, 0}, {40, 3}};
    for (const auto& row : rows) {
        ASSERT_TRUE(teeth2.count(row.kind)) << row.kind;
        EXPECT_EQ(teeth2.at(row.kind)->GetProjectionPlane(), row.selector) << row.kind;
    }
    auto* upper2 = dynamic_cast<PointToPointMeasurement*>(teeth2.at(3));
    auto* line2 = dynamic_cast<PointToLineMeasurement*>(teeth2.at(40));
    ASSERT_TRUE(upper2 && line2);
    ExpectSameState(upper->GetState(), upper2->GetState());
    ExpectSameState(line->GetState(), line2->GetState());
    EXPECT_FLOAT_EQ(line2->GetValue(), 2.0f);

    ASSERT_TRUE(Save(loaded, "planes-again"));
    // The measurement chunks of both files are compared as a whole, so their order counts as well
    // as their contents.
    const QByteArray first = MeasurementChunks(ReadFile(study.GetSavePath()));
    // Point to plane 8 + 28 + 63, plane to plane 8 + 28 + 78, overjet 8 + 32 + 69, overbite
    // 8 + 36 + 69; tooth measurements 3 x (8 + 4 + 52) and 8 + 56 + 73.
    EXPECT_EQ(first.size(), 99 + 114 + 109 + 113 + 3 * 64 + 137);
    EXPECT_EQ(MeasurementChunks(ReadFile(loaded.GetSavePath())), first);
}

// This kind measures a point against another tooth measurement, named by its kind, so the chunk
// carries two kinds where the other tooth chunks carry one.
TEST_F(StudyMeasurementChunksTest, PointToToothLineChunkHoldsItsKindAndReferenceKind)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    auto& teeth = scene.GetToothMeasurements();
    auto* reference = new PointToPointMeasurement(&scene, 3);
    reference->AppendPoint(At(0, 0, 0, -1, 0));
    reference->AppendPoint(At(4, 0, 0, -1, 0));
    // The reference is filed under kind 50 before the dependent measurement is asked for its
    // value. It gives a line along the x axis.
    teeth[50] = reference;
    auto* segment = new PointToPTPMeasurement(&scene, 50);
    // The face index is 9, which PointRecord cannot express since it writes 0. The expected bytes
    // below therefore list the point field by field.
    segment->AppendPoint(At(1.5f, 3, 4, -1, 9));
    segment->SetName(L"Ant");
    segment->GetState().color = Math::Color(0.0f, 1.0f, 0.0f, 1.0f);
    teeth[52] = segment;
    // The distance of (1.5, 3, 4) from the x axis: the square root of 9 + 16. The x coordinate
    // does not matter.
    EXPECT_FLOAT_EQ(segment->GetValue(), 5.0f);
    study.CreateInitialAndFinalPositions();
    ASSERT_TRUE(Save(study, "ptp"));

    // The chunk after the kind 50 measurement: kind, the kind it measures to, name, one point
    // record and the tail; length name + 35.
    const QByteArray expected =
        Chunk(0x450, U32(52) + U32(50) + StudyString("Ant") + F32(1.5f) + F32(3) + F32(4) + U32(std::uint32_t(-1)) +
                         U32(9) + QByteArray(1, 1) + QByteArray(1, 1) + QByteArray(1, 0) + U32(0xFF00FF00));
    // 8 bytes of header, 4 + 3 x 4 for the name, then 35 for two kinds (8), the point (21) and the
    // tail (6).
    EXPECT_EQ(expected.size(), 8 + 16 + 35);
    const QByteArray chunks = MeasurementChunks(ReadFile(study.GetSavePath()));
    // The chunk has to be the last of the measurement chunks. The reference's chunk comes earlier,
    // so it has been read by the time this one needs it.
    EXPECT_TRUE(chunks.endsWith(expected)) << chunks.toHex().constData();

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    const auto& teeth2 = loaded.GetGeometry(0)->GetToothMeasurements();
    ASSERT_EQ(teeth2.size(), 2u);
    auto* segment2 = dynamic_cast<PointToPTPMeasurement*>(teeth2.at(52));
    ASSERT_NE(segment2, nullptr);
    // The reference comes back as a kind number. The value of 5 below shows that it leads to the
    // loaded kind 50 measurement.
    EXPECT_EQ(segment2->GetReferenceKind(), 50);
    EXPECT_EQ(segment2->GetProjectionPlane(), 0);
    ExpectSameState(segment->GetState(), segment2->GetState());
    EXPECT_FLOAT_EQ(segment2->GetValue(), 5.0f);
    ASSERT_TRUE(Save(loaded, "ptp-again"));
    EXPECT_EQ(MeasurementChunks(ReadFile(loaded.GetSavePath())), chunks);
}

// A study whose teeth are segmented binds its tooth measurements to the teeth's meshes when it
// loads (teeth 33 and 43: the lower tooth ids (256 + FDI) x 256); one not yet segmented keeps
// them on the scan.
TEST_F(StudyMeasurementChunksTest, SegmentedStudyLoadsWithItsToothMeasurementsOnTheTeeth)
{
    // Stage 5 stands for a segmented study and stage 3 for one that is not there yet. The same two
    // points go through both, so the stage alone accounts for different ids.
    for (int stage : {5, 3}) {
        SCOPED_TRACE(stage);
        Study study(true);
        Geometry::Geometry& scene = *study.GetGeometry(0);
        auto* canines = new PointToPointMeasurement(&scene, 3);
        canines->AppendPoint(At(-10, 5, 0, 0x10000, 4));
        canines->AppendPoint(At(10, 5, 0, 0x10000, 6));
        scene.GetToothMeasurements()[124] = canines;
        scene.SetSegmentationStage(stage, nullptr);
        // The stage is part of the file name, so the two rounds write separate files.
        const std::string name = "segmented-" + std::to_string(stage);
        ASSERT_TRUE(Save(study, name.c_str()));

        Study loaded(false);
        ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
        const auto& teeth = loaded.GetGeometry(0)->GetToothMeasurements();
        ASSERT_EQ(teeth.count(124), 1u);
        // The cast is to a reference and throws if the measurement came back as another kind, so
        // no null check follows.
        const auto& points = dynamic_cast<const PointToPointMeasurement&>(*teeth.at(124)).GetState().points;
        // Tooth 33 is 0x21: 256 + 33 = 0x121, and times 256 this is 0x12100. Tooth 43 is 0x2B and
        // gives 0x12B00 in the same way.
        EXPECT_EQ(points[0].objectId, stage == 5 ? 0x12100 : 0x10000);
        EXPECT_EQ(points[1].objectId, stage == 5 ? 0x12B00 : 0x10000);
        // The face index belonged to the scan's mesh, so it goes back to 0 when the point moves to
        // a tooth. The position itself stays as it was.
        EXPECT_EQ(points[1].index, stage == 5 ? 0 : 6);
        EXPECT_EQ(points[1].point, Point(10, 5, 0));
        // The fixture clears the history once after the test, while this loop builds new studies
        // in each round, so each round clears its own entries.
        History::HistoryManager::GetInstance()->ClearHistory();
    }
}

TEST_F(StudyMeasurementChunksTest, PlaneIndicesNameThePlanesOfTheScene)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    auto* first = new CustomPlane(&scene, L"First", At(0, 0, 0, -1, 0), CustomPlane::Horizontal);
    auto* second = new CustomPlane(&scene, L"Second", At(0, 0, 2, -1, 0), CustomPlane::Horizontal);
    // The position in this list is the index the chunks store: 0 for the first plane and 1 for the
    // second.
    scene.GetCustomPlanes() = {first, second};
    scene.GetMeasurements().push_back(new PointToPlaneMeasurement(&scene, L"P", At(0, 0, 5, -1, 0), second));
    // The planes are passed in reverse order, second before first, so indices written in list
    // order would be noticed.
    scene.GetMeasurements().push_back(new PlaneToPlaneMeasurement(&scene, L"PP", second, first));
    study.CreateInitialAndFinalPositions();
    ASSERT_TRUE(Save(study, "indices"));
    const QByteArray file = ReadFile(study.GetSavePath());
    const QByteArray toPlane = FirstChunk(file, 0x430);
    // Header 8, name "P" 8, and 63 for the index (4), the point (21), the tail (6) and four
    // doubles (32).
    ASSERT_EQ(toPlane.size(), 8 + 8 + 63);
    // In this chunk the index opens the payload, ahead of the name.
    EXPECT_EQ(toPlane.mid(8, 4), U32(1));
    const Math::Plane copy = second->GetPlane();
    // The coefficients close the chunk and are written even though the index names a plane of the
    // scene.
    EXPECT_EQ(toPlane.right(32), F64(copy.a) + F64(copy.b) + F64(copy.c) + F64(copy.d));
    const QByteArray planes = FirstChunk(file, 0x480);
    ASSERT_EQ(planes.size(), 8 + 12 + 78);
    // In the two-plane chunk the name (12) and the tail (6) come first. Each plane then takes 36
    // bytes, its index and four doubles, so the second index lies 36 bytes after the first.
    EXPECT_EQ(planes.mid(8 + 12 + 6, 4), U32(1));
    EXPECT_EQ(planes.mid(8 + 12 + 6 + 36, 4), U32(0));

    // The reader resolves an index against the planes read so far; -1 and indices past the end
    // give no plane, and the stored coefficients remain.
    const QByteArray coefficients = F64(0) + F64(0) + F64(2) + F64(-4); // z = 2
    const QByteArray tail = QByteArray(1, 1) + QByteArray(1, 0) + U32(0xFFFFFFFF);
    const QByteArray point = PointRecord(1, 1, 7, -1, true);
    // The scene has no planes when these chunks are read, so index 5 lies past the end just as -1
    // lies before the start.
    Study read(false);
    const std::wstring path = WriteFile(
        "indices-read", StudyOf(Chunk(0x430, U32(std::uint32_t(-1)) + StudyString("A") + point + tail + coefficients) +
                                Chunk(0x430, U32(5) + StudyString("B") + point + tail + coefficients)));
    ASSERT_TRUE(LoadInto(read, path)) << NewLog().constData();
    const auto& list = read.GetGeometry(0)->GetMeasurements();
    ASSERT_EQ(list.size(), 2u);
    for (const Measurement* m : list) {
        const auto* p = dynamic_cast<const PointToPlaneMeasurement*>(m);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetCustomPlane(), nullptr);
        // The coefficients (0, 0, 2, -4) are not of unit length. At z = 7 they give 2 x 7 - 4 =
        // 10, and dividing by the normal's length of 2 gives 5; without the division the result
        // would be 10.
        EXPECT_FLOAT_EQ(p->GetValue(), 5.0f);
    }
}

TEST_F(StudyMeasurementChunksTest, OlderPointToPlaneFormAndCutPlaneChunksAreReportedByStep)
{
    // 0x402: plane index, byte-counted name, one point, visible, colour, coefficients.
    const QByteArray coefficients = F64(1) + F64(0) + F64(0) + F64(-1); // x = 1
    const QByteArray old = U32(std::uint32_t(-1)) + QByteArray("\x03\x00Old", 5) + PointRecord(4, 0, 0, -1, true) +
                           QByteArray(1, 1) + U32(0xFF0000FF) + coefficients;
    // The old name is a 2-byte length, 3, followed by one byte per character. Its array is built
    // with an explicit size of 5, because the zero in the length would otherwise end the literal.
    Study study(false);
    ASSERT_TRUE(LoadInto(study, WriteFile("old-plane", StudyOf(Chunk(0x402, old))))) << NewLog().constData();
    const auto& list = study.GetGeometry(0)->GetMeasurements();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->GetName(), L"Old");
    // The plane is x = 1 and the point has x = 4, so the distance is 3.
    EXPECT_FLOAT_EQ(list[0]->GetValue(), 3.0f);

    // Each payload stops inside or just before one field, and the message names the step at which
    // the reader runs out. The numbers count in each reader's own way, so the same number can mean
    // different fields in different chunks.
    const struct {
        std::uint32_t id;
        QByteArray payload;
        const char* message;
    } rows[] = {
        {0x430, U32(0) + StudyString("P") + PointRecord(0, 0, 0, 0, true) + QByteArray(6, 1) + F64(1),
         "Study::LoadChunkPOINT_TO_PLANE_MEASUREMENT read error(10)"},
        {0x402, QByteArray(2, 0), "Study::LoadChunkPOINT_TO_PLANE_MEASUREMENT_OLD read error(0)"},
        {0x480, StudyString("PP") + QByteArray(6, 1) + U32(0) + F64(1) + F64(0) + F64(0) + F64(0) + U32(1) + F64(1),
         "Study::LoadChunkPLANE_TO_PLANE_MEASUREMENT read error(12)"},
        {0x480, StudyString("PP") + QByteArray(2, 1), "Study::LoadChunkPLANE_TO_PLANE_MEASUREMENT read error(4)"},
        {0x440, QByteArray(3, 0), "Study::LoadChunkTOOTH_MEASUREMENT read error(0)"},
        {0x460, StudyString("J") + PointRecord(0, 0, 0, 0, true), "Study::LoadChunkOVERJET_MEASUREMENT read error(3)"},
        {0x470, StudyString("B") + PointRecord(0, 0, 0, 0, true).repeated(3) + QByteArray(2, 1),
         "Study::LoadChunkOVERBITE_MEASUREMENT read error(8)"},
        {0x1b20, U32(7) + StudyString("L") + PointRecord(0, 0, 0, 0, true) + PointRecord(0, 0, 0, 0, true),
         "Study::LoadChunkTOOTH_MEASUREMENT read error(3)"},
        {0x450, U32(52) + QByteArray(2, 0), "Study::LoadChunkPOINT_TO_PTP_TOOTH_MEASUREMENT read error(0)"},
        {0x450, U32(52) + U32(50) + StudyString("T") + PointRecord(0, 0, 0, 0, true).left(16),
         "Study::LoadChunkPOINT_TO_PTP_TOOTH_MEASUREMENT read error(5)"},
        {0x450, U32(52) + U32(50) + StudyString("T") + PointRecord(0, 0, 0, 0, true) + QByteArray(2, 1),
         "Study::LoadChunkPOINT_TO_PTP_TOOTH_MEASUREMENT read error(8)"},
    };
    for (const auto& row : rows) {
        Study cut(false);
        // Chunk writes the length of the shortened payload, so the file itself is well formed and
        // it is the reader of that chunk that has to notice the missing bytes.
        EXPECT_FALSE(LoadInto(cut, WriteFile("cut-plane", StudyOf(Chunk(row.id, row.payload))))) << row.message;
        EXPECT_TRUE(NewLog().contains(row.message)) << row.message;
    }
}

// A symmetry point record: position, object id, face index.
QByteArray SymmetryPoint(float x, float y, float z, std::int32_t id, std::int32_t face)
{
    // Five 4-byte fields, 20 bytes. Unlike PointRecord it takes the face index as an argument and
    // has no picked flag.
    return F32(x) + F32(y) + F32(z) + U32(std::uint32_t(id)) + U32(std::uint32_t(face));
}

TEST_F(StudyMeasurementChunksTest, SymmetryPointsAreThreeChunksOfTwentyByteRecordsThatLoadBack)
{
    Study study(true);
    Symetry& symetry = *study.GetGeometry(0)->GetSymetry();
    // Kept as plain values beside the study, so that both the expected bytes and the loaded points
    // can be checked against them.
    const GeometryObjectPoint axis[] = {At(1, 2, 3, 0x100, 4), At(-1, 2.5f, 0, 0, 5), At(0, 9, -7, 0x10000, 6)};
    // The lists own their points through unique pointers, so each entry gets its own copy of the
    // value.
    for (const GeometryObjectPoint& p : axis)
        symetry.GetList(Symetry::AxisList).push_back(std::make_unique<GeometryObjectPoint>(p));
    symetry.GetList(Symetry::MaxillaList).push_back(std::make_unique<GeometryObjectPoint>(At(4, 5, 6, 0x200, 7)));
    ASSERT_TRUE(Save(study, "symmetry"));

    // The three chunks follow one another in id order, the empty mandible list as length 0.
    const QByteArray file = ReadFile(study.GetSavePath());
    // An empty list still gets its chunk, 8 bytes with length 0, so the three ids are present
    // whatever the lists hold.
    const QByteArray expected =
        Chunk(0x700, SymmetryPoint(1, 2, 3, 0x100, 4) + SymmetryPoint(-1, 2.5f, 0, 0, 5) +
                         SymmetryPoint(0, 9, -7, 0x10000, 6)) +
        Chunk(0x710, SymmetryPoint(4, 5, 6, 0x200, 7)) + Chunk(0x720, QByteArray());
    EXPECT_EQ(FirstChunk(file, 0x700) + FirstChunk(file, 0x710) + FirstChunk(file, 0x720), expected);
    // The line above finds each chunk separately. This one also requires them to stand next to
    // each other with nothing in between.
    EXPECT_TRUE(file.contains(expected));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    const Symetry& back = *loaded.GetGeometry(0)->GetSymetry();
    ASSERT_EQ(back.GetList(Symetry::AxisList).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const GeometryObjectPoint& p = *back.GetList(Symetry::AxisList)[size_t(i)];
        EXPECT_EQ(p.point, axis[i].point) << i;
        EXPECT_EQ(p.objectId, axis[i].objectId) << i;
        EXPECT_EQ(p.index, axis[i].index) << i;
    }
    ASSERT_EQ(back.GetList(Symetry::MaxillaList).size(), 1u);
    EXPECT_EQ(back.GetList(Symetry::MaxillaList)[0]->objectId, 0x200);
    EXPECT_TRUE(back.GetList(Symetry::MandibleList).empty());

    // A second save writes the same bytes.
    ASSERT_TRUE(Save(loaded, "symmetry-again"));
    EXPECT_TRUE(ReadFile(loaded.GetSavePath()).contains(expected));
}

TEST_F(StudyMeasurementChunksTest, SymmetryChunksAppendAndACutRecordFailsAtItsField)
{
    const QByteArray one = SymmetryPoint(1, 2, 3, 0x100, 4);
    // The three counts are the expected list sizes after a load that succeeds. They are not looked
    // at for rows with a message.
    struct Row {
        std::uint32_t id;
        QByteArray payload;
        bool loads;
        const char* message; // the log line of a failed load
        size_t axis, maxilla, mandible;
    } rows[] = {
        // Chunks append to what the list holds; an empty chunk changes nothing.
        {0x700, one + one, true, nullptr, 3, 0, 0},
        {0x710, QByteArray(), true, nullptr, 1, 0, 0},
        {0x720, one, true, nullptr, 1, 0, 1},
        // A length that is not a multiple of 20 fails at the field it cuts.
        {0x700, one + one.left(8), false, "Study::LoadChunkSYMETRY_AXIS_POINTS read error(1)", 0, 0, 0},
        {0x710, one.left(14), false, "Study::LoadChunkSYMETRY_UPPERJAW_POINTS read error(2)", 0, 0, 0},
        {0x720, one.left(17), false, "Study::LoadChunkSYMETRY_LOWERJAW_POINTS read error(3)", 0, 0, 0},
    };
    // For the first row the axis ends up with 1 + 2 = 3 points. The cut rows stop in the z
    // coordinate (8 of 20 bytes), the object id (14) and the face index (17), which are steps 1, 2
    // and 3.
    for (const Row& row : rows) {
        // Every file first gives the axis one point, then the row's chunk.
        Study study(false);
        const bool loaded = LoadInto(study, WriteFile("symmetry-rows", StudyOf(Chunk(0x700, one) + Chunk(row.id, row.payload))));
        EXPECT_EQ(loaded, row.loads) << std::hex << row.id;
        if (row.message) {
            // A failed load keeps no scene.
            EXPECT_TRUE(NewLog().contains(row.message)) << row.message;
            // There is no scene to ask for its lists after a failure, so the rest of the round
            // must be skipped.
            continue;
        }
        const Symetry& symetry = *study.GetGeometry(0)->GetSymetry();
        EXPECT_EQ(symetry.GetList(Symetry::AxisList).size(), row.axis) << std::hex << row.id;
        EXPECT_EQ(symetry.GetList(Symetry::MaxillaList).size(), row.maxilla) << std::hex << row.id;
        EXPECT_EQ(symetry.GetList(Symetry::MandibleList).size(), row.mandible) << std::hex << row.id;
    }
}

// The 30 bytes of a program step after its measurement: rotation, translation, scale, jaws.
QByteArray StepView(const MacroProgramView& view)
{
    // Seven floats and two one-byte flags: 28 + 2 = 30. Rotation comes before translation here,
    // and the flags are maxilla, then mandible.
    return F32(view.rotation.x) + F32(view.rotation.y) + F32(view.rotation.z) + F32(view.translation.x) +
           F32(view.translation.y) + F32(view.translation.z) + F32(view.scale) +
           QByteArray(1, view.maxillaShown ? 1 : 0) + QByteArray(1, view.mandibleShown ? 1 : 0);
}

TEST_F(StudyMeasurementChunksTest, MeasurementProgramsAreOneChunkEachThatLoadsBack)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    MacroProgramList& list = *scene.GetMacroPrograms();
    auto* program = new MacroProgram(&list, L"Case");
    // The face indices are 0 because the expected bytes below are built with PointRecord, which
    // writes 0 there.
    auto* distance = new PointToPointMeasurement(&scene, L"16-26", At(1, 2, 3, 0x100, 0), 1);
    distance->AppendPoint(At(-4.5f, 6, 0.25f, 0x10000, 0));
    auto* first = new MacroProgramItem(program, distance);
    // The view lists translation first and rotation second, the reverse of the file. The two hold
    // different numbers, so a swap would fail the checks after loading.
    first->GetView() = {Point(1, -2, 3), Point(10, 20, 30), 1.5f, true, false};
    // A step whose measurement has no points yet. Its chunk still carries three point records, so
    // its length does not depend on what was picked.
    auto* second = new MacroProgramItem(program, new OverbiteMeasurement(&scene, L"Bite"));
    program->GetItems() = {first, second};
    list.GetPrograms() = {program, new MacroProgram(&list, L"Empty")};
    ASSERT_TRUE(Save(study, "programs"));

    // Name, then per step the nested chunk without a label anchor and the step's view.
    const QByteArray nested =
        Chunk(0x410, StudyString("16-26") + PointRecord(1, 2, 3, 0x100, true) + PointRecord(-4.5f, 6, 0.25f, 0x10000, true) +
                         QByteArray(1, 1) + QByteArray(1, 0) + U32(distance->GetState().color.ToRGBA()));
    // The nested chunk has a header of its own, so a step is 8 bytes, the measurement's payload
    // and the 30 view bytes: for the first step 80 + 30.
    const QByteArray file = ReadFile(study.GetSavePath());
    const QByteArray chunk = FirstChunk(file, 0xc00);
    ASSERT_FALSE(chunk.isEmpty());
    // The second step: its 8-byte header, "Bite" (20 bytes) with three points and the tail (69).
    const int length = 20 + nested.size() + 30 + 8 + 20 + 69 + 30;
    // The comparison runs as far as the second step's name, 166 bytes. The rest, empty points,
    // tail and view, is covered by the size alone: 20 + 80 + 30 + 8 + 20 + 69 + 30 = 257, plus the
    // header.
    const QByteArray prefix = U32(0xc00) + U32(std::uint32_t(length)) + StudyString("Case") + nested +
                              StepView(first->GetView()) + U32(0x470) + U32(20 + 69) + StudyString("Bite");
    EXPECT_EQ(chunk.left(prefix.size()), prefix);
    EXPECT_EQ(chunk.size(), 8 + length);
    // A program without steps is a chunk that holds just its name.
    EXPECT_TRUE(file.contains(Chunk(0xc00, StudyString("Empty"))));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& back = *loaded.GetGeometry(0);
    EXPECT_TRUE(back.GetMeasurements().empty()); // the steps' measurements stay in their steps
    const auto& programs = back.GetMacroPrograms()->GetPrograms();
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0]->GetName(), L"Case");
    EXPECT_EQ(programs[1]->GetName(), L"Empty");
    EXPECT_TRUE(programs[1]->GetItems().empty());
    ASSERT_EQ(programs[0]->GetItems().size(), 2u);
    const MacroProgramItem& step = *programs[0]->GetItems()[0];
    ExpectSameState(dynamic_cast<PointToPointMeasurement&>(*step.GetMeasurement()).GetState(), distance->GetState());
    EXPECT_EQ(step.GetView().translation, Point(1, -2, 3));
    EXPECT_EQ(step.GetView().rotation, Point(10, 20, 30));
    EXPECT_EQ(step.GetView().scale, 1.5f);
    EXPECT_TRUE(step.GetView().maxillaShown);
    EXPECT_FALSE(step.GetView().mandibleShown);
    // Type 3 is the answer for an overbite, so the second step kept its kind as well as its name.
    EXPECT_EQ(MacroProgramList::GetMeasurementType(programs[0]->GetItems()[1]->GetMeasurement()), 3);
    EXPECT_EQ(programs[0]->GetItems()[1]->GetMeasurement()->GetName(), L"Bite");

    ASSERT_TRUE(Save(loaded, "programs-again"));
    // FirstChunk returns the first program, so the check also shows that the programs kept their
    // order.
    EXPECT_EQ(FirstChunk(ReadFile(loaded.GetSavePath()), 0xc00), chunk);
}

TEST_F(StudyMeasurementChunksTest, CutOrForeignProgramChunksFailAtTheirField)
{
    const QByteArray nested = Chunk(0x410, StudyString("d") + PointRecord(0, 0, 0, 0, true) + PointRecord(1, 0, 0, 0, true) +
                                               QByteArray(1, 1) + QByteArray(1, 0) + U32(0xff0000ff));
    // A default view is enough, as these rows depend on how many bytes are present and not on
    // their values.
    const QByteArray view = StepView(MacroProgramView());
    // The rows go from the shortest valid program to cuts in the nested header, the view and the
    // nested measurement. A nested measurement that is itself too short is reported by its own
    // reader, so that message does not name the program.
    const struct {
        const char* what;
        QByteArray chunks;
        const char* message; // the log line of a failed load, or null
        size_t programs;
    } rows[] = {
        {"name only", Chunk(0xc00, StudyString("P")), nullptr, 1},
        {"one step", Chunk(0xc00, StudyString("P") + nested + view), nullptr, 1},
        {"PAR entries beside the programs", Chunk(0x800, QByteArray(13, 1)), nullptr, 0},
        {"a nested chunk of another kind", Chunk(0xc00, StudyString("P") + Chunk(0x490, nested.mid(8)) + view),
         "Study::LoadChunkMACROPROGRAM unknown measurement type", 0},
        {"a nested length past the chunk", Chunk(0xc00, StudyString("P") + nested.left(4) + U32(500) + nested.mid(8)),
         "Study::LoadChunkMACROPROGRAM read error(3)", 0},
        {"a cut rotation", Chunk(0xc00, StudyString("P") + nested + view.left(10)), "Study::LoadChunkMACROPROGRAM read error(4)", 0},
        {"no mandible flag", Chunk(0xc00, StudyString("P") + nested + view.left(29)), "Study::LoadChunkMACROPROGRAM read error(8)", 0},
        {"a cut nested measurement", Chunk(0xc00, StudyString("P") + nested.left(8 + 10).replace(4, 4, U32(10))),
         "Study::LoadChunkPOINT_TO_POINT_MEASUREMENT read error", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Study study(false);
        // In the last row the nested length is rewritten to the 10 bytes that are left, 8 for the
        // name and 2 of the first point. The nested header is thus consistent and the fault lies
        // within the measurement.
        const bool loaded = LoadInto(study, WriteFile("program-rows", StudyOf(row.chunks)));
        // A null message marks a row that is expected to load.
        EXPECT_EQ(loaded, row.message == nullptr);
        if (row.message) {
            EXPECT_TRUE(NewLog().contains(row.message)) << NewLog().constData();
            continue;
        }
        // A scene has to be there before its programs are counted. The 0x800 row loads as well but
        // adds no program.
        ASSERT_NE(study.GetGeometry(0), nullptr);
        EXPECT_EQ(study.GetGeometry(0)->GetMacroPrograms()->GetPrograms().size(), row.programs);
    }
}

// ---- Reference planes and guide lines ----

QByteArray Flag(bool value)
{
    // One byte per flag. The two line flags of a newer 2D guide are written with U32 instead and
    // take 4 bytes each.
    return QByteArray(1, value ? 1 : 0);
}

QByteArray Position(const Point& p)
{
    // 12 bytes without object id, face or picked flag, as used for the points of 2D guides.
    return F32(p.x) + F32(p.y) + F32(p.z);
}

TEST_F(StudyMeasurementChunksTest, PlanesAndGuidesAreChunksOfTheirOwnThatLoadBack)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    auto* plane = new CustomPlane(&scene, L"Occlusal", At(1, 2, 3, 0x100, 0), CustomPlane::Custom);
    // Points are written straight into the state, so the matching pointSet entry has to be set by
    // hand. The third point stays unset and must come back that way.
    plane->GetState().points[1] = At(4, 5, 6, 0x100, 0);
    plane->GetState().pointSet[1] = true;
    plane->GetState().color = Math::Color(1.0f, 0.0f, 0.5f, 1.0f);
    plane->GetState().projectMaxillaTeethMeasurements = true;
    auto* sagittal = new CustomPlane(&scene, L"Sagittal", At(0, 0, 9, -1, 0), CustomPlane::Sagittal);
    sagittal->GetState().visible = false;
    scene.GetCustomPlanes() = {plane, sagittal};
    auto* guide = new GuideLine(&scene, L"Guide", At(7, 8, 9, 0x200, 0));
    guide->GetState().points[1] = At(-7, 8, 9, 0x200, 0);
    guide->GetState().pointSet[1] = true;
    scene.GetGuideLines() = {guide};
    auto* axis = new GuideLine2D(&scene, L"Axis", Point(0, -0.5f, 0));
    axis->GetState().points[1] = Point(0, 0.5f, 0);
    axis->GetState().pointSet[1] = true;
    axis->GetState().symmetryLine = true;
    auto* mirrored = new GuideLine2D(&scene, L"Mirrored", Point(0.2f, 0.1f, 0));
    // The mirror image is its own stored field, here the point with x negated. The loaded value is
    // compared with it directly.
    mirrored->GetState().mirrorPoints[0] = Point(-0.2f, 0.1f, 0);
    mirrored->GetState().symmetricGuide = true;
    scene.GetGuideLines2D() = {axis, mirrored};
    // Refers to the sagittal plane at index 1, so a reader that settled for the first plane would
    // be caught.
    scene.GetMeasurements().push_back(new PointToPlaneMeasurement(&scene, L"To sagittal", At(3, 0, 0, -1, 0), sagittal));
    ASSERT_TRUE(Save(study, "planes"));

    // The bytes as laid out field by field: kind, name, point records, visible, colour and the
    // three projection choices of a plane; a 2D guide's positions, mirror images and flags.
    const auto planeChunk = [](const CustomPlane& p) {
        // Built from the live state and not from constants, so defaults such as the colour follow
        // the program. The name is chosen between two literals because StudyString takes plain
        // chars while the plane's name is wide.
        const CustomPlane::State& s = p.GetState();
        QByteArray payload = U32(std::uint32_t(p.GetKind())) + StudyString(p.GetName() == L"Occlusal" ? "Occlusal" : "Sagittal");
        for (int i = 0; i < 3; ++i)
            payload += PointRecord(s.points[i].point.x, s.points[i].point.y, s.points[i].point.z, s.points[i].objectId,
                                   s.pointSet[i]);
        return Chunk(0x511, payload + Flag(s.visible) + U32(s.color.ToRGBA()) + Flag(s.projectMeasurements) +
                                Flag(s.projectMaxillaTeethMeasurements) + Flag(s.projectMandibleTeethMeasurements));
    };
    const GuideLine::State& g = guide->GetState();
    const QByteArray guideChunk =
        Chunk(0xa20, StudyString("Guide") + PointRecord(7, 8, 9, 0x200, true) + PointRecord(-7, 8, 9, 0x200, true) +
                         Flag(true) + U32(g.color.ToRGBA()));
    const auto guide2DChunk = [](const GuideLine2D& guide2D, const char* name) {
        // Each of the two points takes 25 bytes: position, mirror image and set flag. Visible and
        // colour follow, then the two line flags as 32-bit values.
        const GuideLine2D::State& s = guide2D.GetState();
        QByteArray payload = StudyString(name);
        for (int i = 0; i < 2; ++i)
            payload += Position(s.points[i]) + Position(s.mirrorPoints[i]) + Flag(s.pointSet[i]);
        return Chunk(0xa31, payload + Flag(s.visible) + U32(s.color.ToRGBA()) + U32(s.symmetryLine ? 1 : 0) +
                                U32(s.symmetricGuide ? 1 : 0));
    };
    // Joined in list order, so the search in the file also requires the two plane chunks to be
    // neighbours. The guides are joined in the same way, 3D guide first.
    const QByteArray planes = planeChunk(*plane) + planeChunk(*sagittal);
    const QByteArray guides = guideChunk + guide2DChunk(*axis, "Axis") + guide2DChunk(*mirrored, "Mirrored");
    const QByteArray file = ReadFile(study.GetSavePath());
    EXPECT_EQ(FirstChunk(file, 0x511), planeChunk(*plane));
    EXPECT_TRUE(file.contains(planes));
    EXPECT_TRUE(file.contains(guides));
    // Planes are written before the measurements (which name them by index), guides later.
    EXPECT_LT(file.indexOf(planes), file.indexOf(guides));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    Geometry::Geometry& back = *loaded.GetGeometry(0);
    ASSERT_EQ(back.GetCustomPlanes().size(), 2u);
    const CustomPlane& p0 = *back.GetCustomPlanes()[0];
    EXPECT_EQ(p0.GetKind(), CustomPlane::Custom);
    EXPECT_EQ(p0.GetName(), L"Occlusal");
    EXPECT_EQ(p0.GetState().points[1].point, Point(4, 5, 6));
    // The third point was saved as not set, which is kept apart from a point that was picked at
    // the origin.
    EXPECT_EQ(p0.GetState().pointSet, (std::array<bool, 3>{true, true, false}));
    EXPECT_TRUE(p0.GetState().projectMaxillaTeethMeasurements);
    EXPECT_FALSE(p0.GetState().projectMeasurements);
    EXPECT_EQ(p0.GetState().color.ToRGBA(), plane->GetState().color.ToRGBA());
    EXPECT_EQ(back.GetCustomPlanes()[1]->GetKind(), CustomPlane::Sagittal);
    EXPECT_FALSE(back.GetCustomPlanes()[1]->IsVisible());
    ASSERT_EQ(back.GetGuideLines().size(), 1u);
    EXPECT_EQ(back.GetGuideLines()[0]->GetState().points[1].point, Point(-7, 8, 9));
    EXPECT_EQ(back.GetGuideLines()[0]->GetState().points[1].objectId, 0x200);
    ASSERT_EQ(back.GetGuideLines2D().size(), 2u);
    EXPECT_TRUE(back.GetGuideLines2D()[0]->GetState().symmetryLine);
    EXPECT_TRUE(back.GetGuideLines2D()[1]->GetState().symmetricGuide);
    EXPECT_EQ(back.GetGuideLines2D()[1]->GetState().mirrorPoints[0], Point(-0.2f, 0.1f, 0));
    // The measurement finds its plane again.
    ASSERT_EQ(back.GetMeasurements().size(), 1u);
    const auto* toPlane = dynamic_cast<const PointToPlaneMeasurement*>(back.GetMeasurements()[0]);
    ASSERT_NE(toPlane, nullptr);
    // The same object as in the loaded scene's list, not an equal copy: the stored index 1 was
    // resolved against the planes read before the measurement.
    EXPECT_EQ(toPlane->GetCustomPlane(), back.GetCustomPlanes()[1]);

    // A second save writes the same bytes.
    ASSERT_TRUE(Save(loaded, "planes-again"));
    const QByteArray again = ReadFile(loaded.GetSavePath());
    EXPECT_TRUE(again.contains(planes));
    EXPECT_TRUE(again.contains(guides));
}

TEST_F(StudyMeasurementChunksTest, OlderPlaneAndGuideFormsLoadAndCutChunksFailAtTheirField)
{
    const QByteArray points = PointRecord(1, 2, 3, 5, true) + PointRecord(4, 5, 6, 5, true) + PointRecord(0, 0, 0, 0, false);
    // A 2-byte length and one byte per character, the form the 0x500 chunk uses. The 0x510 and
    // 0x511 chunks hold 4-byte characters as StudyString writes them.
    const QByteArray legacyName = QByteArray("\x03\x00Old", 5);
    const QByteArray red = U32(Math::Color(1.0f, 0.0f, 0.0f, 1.0f).ToRGBA());
    // The older 2D form has no mirror images and no line flags: each point is a position and a set
    // flag, followed by visible and colour.
    const QByteArray old2D = StudyString("Old") + Position(Point(0, -1, 0)) + Flag(true) + Position(Point(0, 1, 0)) +
                             Flag(true) + Flag(true) + red;
    struct Row {
        const char* what;
        QByteArray chunks;
        const char* message; // the log line of a failed load
        std::size_t planes, guides2D;
    } rows[] = {
        {"version 0 plane", Chunk(0x510, U32(2) + StudyString("P") + points + Flag(true) + red), nullptr, 1, 0},
        {"legacy plane", Chunk(0x500, U32(1) + legacyName + points + Flag(true) + red), nullptr, 1, 0},
        {"two old 2D guides", Chunk(0xa30, old2D) + Chunk(0xa30, old2D), nullptr, 0, 2},
        {"plane without kind", Chunk(0x511, U32(2).left(3)), "Study::LoadChunkCUSTOM_PLANE read error(0)", 0, 0},
        {"plane cut in a point", Chunk(0x511, U32(2) + StudyString("P") + points.left(35)),
         "Study::LoadChunkCUSTOM_PLANE read error(4)", 0, 0},
        {"plane without colour", Chunk(0x510, U32(2) + StudyString("P") + points + Flag(true)),
         "Study::LoadChunkCUSTOM_PLANE read error(8)", 0, 0},
        {"2D guide without its last flag",
         Chunk(0xa31, StudyString("G") + Position(Point()) + Position(Point()) + Flag(true) + Position(Point()) +
                          Position(Point()) + Flag(true) + Flag(true) + red + U32(1)),
         "Study::LoadChunkGUIDELINE2D read error(9)", 0, 0},
        {"2D guide cut in a mirror image", Chunk(0xa31, StudyString("G") + Position(Point()) + F32(0)),
         "Study::LoadChunkGUIDELINE2D read error(4)", 0, 0},
        {"cut guide line", Chunk(0xa20, StudyString("G") + PointRecord(1, 2, 3, 5, true) + QByteArray(3, 0)),
         "Study::LoadChunkGUIDELINE read error(3)", 0, 0},
    };
    // The cuts fall in different places: 35 bytes of points are one full record of 21 and 14 of
    // the second, and the cut mirror image has one float of its three.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Study study(false);
        const bool loaded = LoadInto(study, WriteFile("plane-rows", StudyOf(row.chunks)));
        EXPECT_EQ(loaded, row.message == nullptr);
        if (row.message) {
            EXPECT_TRUE(NewLog().contains(row.message)) << NewLog().constData();
            continue;
        }
        Geometry::Geometry& scene = *study.GetGeometry(0);
        ASSERT_EQ(scene.GetCustomPlanes().size(), row.planes);
        ASSERT_EQ(scene.GetGuideLines2D().size(), row.guides2D);
        if (row.planes) {
            const CustomPlane::State& s = scene.GetCustomPlanes()[0]->GetState();
            // The second point is checked because its place depends on the name and the first
            // record having been read with the right lengths for that form.
            EXPECT_EQ(s.points[1].point, Point(4, 5, 6));
            // The older plane chunks end with the colour and hold no projection choices, so the
            // three have to be false after loading.
            EXPECT_FALSE(s.projectMeasurements || s.projectMaxillaTeethMeasurements || s.projectMandibleTeethMeasurements);
        }
        if (row.guides2D) {
            // The first older 2D guide becomes the symmetry line, the second does not.
            EXPECT_TRUE(scene.GetGuideLines2D()[0]->GetState().symmetryLine);
            EXPECT_FALSE(scene.GetGuideLines2D()[1]->GetState().symmetryLine);
            EXPECT_EQ(scene.GetGuideLines2D()[1]->GetState().points[1], Point(0, 1, 0));
        }
    }
}

} // namespace
} // namespace Tovo::Studies::Test

}  // namespace StudyMeasurementChunksTestCases
