// The measurement chunks of a model file: tooth measurements by kind, free measurements, 3D guide
// lines, the symmetry points and the PAR index items. Points are stored in file axes and turned
// a quarter about z into the scene's; an object code (jaw byte, index byte) names an object id.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ModelFileFields.h"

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
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace Tovo::Geometry {

namespace {

// Kinds 76 to 107 make 32 tooth axes.
constexpr int LastToothAxisKind = 107;
// The file holds all three entries even when some are not in use; their flag tells which to keep.
constexpr int SymmetryAxisEntries = 3;
// The projection selector of the file's free point-to-point measurements: none.
constexpr int NoProjection = 0;

// A picked point slot: its file point and the object id of its object code.
bool ReadSlot(ModelFileFields& fields, Math::GeometryObjectPoint& slot)
{
    // The point is left in file axes. Callers turn it themselves, once per slot; a second turn
    // would put it in the wrong place.
    return fields.FilePoint(slot.point) && fields.ObjectCode(slot.objectId);
}

// The plane through three points read in file axes (turned first when turn is set).
bool ReadPlane(ModelFileFields& fields, Math::Plane& plane, bool turn)
{
    // The turn argument has to match the point the plane is used with: ReadIncisorOverlap projects
    // a point still in file axes and passes false, while the point-to-plane reader keeps the plane
    // for the scene and passes true.
    Math::Point p[3];
    for (Math::Point& point : p) {
        if (!fields.FilePoint(point))
            return false;
        if (turn)
            point = Turned(point);
    }
    plane.SetFromPoints(p[0], p[1], p[2]);
    return true;
}

// The common head of a free measurement record: name, colour and visible flag.
template <class State>
bool ReadHead(ModelFileFields& fields, State& state)
{
    // Works for any state type with these three members. && keeps the file order and stops at the
    // first failure.
    return fields.Name(state.name) && fields.Color(state.color) && fields.Flag(state.visible);
}

// Reads and drops the four-byte word that closes a free measurement record. Without it the next
// record would start four bytes too early.
bool SkipSpareWord(ModelFileFields& fields)
{
    std::int32_t spare = 0;
    return fields.Int(spare);
}

// Appends each record of a free measurement chunk to the measurement list: a Kind of the scene
// (made with the extra constructor arguments) that fill reads one record into.
template <class Kind, class Fill, class... Arguments>
bool ReadFreeMeasurements(Geometry& scene, std::istream& stream, std::int32_t size, const char* reader, Fill fill,
                          Arguments... arguments)
{
    // The chunk size alone decides how many records are read, so fill must consume exactly one
    // whole record per call.
    ModelFileFields fields(stream, size, reader);
    while (fields.HasMore()) {
        fields.Number(1);
        // The nothrow form returns null when memory runs out, which the check below turns into a
        // logged failure instead of an exception.
        std::unique_ptr<Kind> measurement(new (std::nothrow) Kind(&scene, arguments...));
        if (!measurement) {
            Utils::WriteLog("Geometry::%s memory error", reader);
            return false;
        }
        // A measurement that fill could not complete is freed by the unique_ptr and does not reach
        // the list; those from earlier records stay there.
        if (!fill(fields, *measurement))
            return false;
        // From here the scene's list holds the raw pointer and the unique_ptr no longer frees it.
        scene.GetMeasurements().push_back(measurement.release());
    }
    return true;
}

// The overbite and overjet record: one picked point, and the plane the first two slots project
// it onto (in file axes, before the slots are turned).
template <class Kind>
bool ReadIncisorOverlap(ModelFileFields& fields, Kind& measurement)
{
    auto& state = measurement.GetState();
    Math::Point point;
    int objectId = 0;
    Math::Plane plane;
    if (!ReadHead(fields, state) || !fields.FilePoint(point) || !fields.ObjectCode(objectId) ||
        !ReadPlane(fields, plane, false) || !SkipSpareWord(fields))
        return false;
    // Point and plane are both still in file axes here. Turning one of them before the projection
    // would give a wrong foot.
    const Math::Point foot = plane.ProjectPoint(point);
    // Slots 0 and 1 both get the foot and slot 2 the picked point. With the plane z = 0 and the
    // point (2, 5, 3) the foot is (2, 5, 0), so slots 0 and 1 become (-5, 2, 0) and slot 2 becomes
    // (-5, 2, 3). All three share the one object id of the record.
    for (int i = 0; i < 3; ++i) {
        state.At(i).point = Turned(i == 2 ? point : foot);
        state.At(i).objectId = objectId;
        state.MarkSet(i, true);
    }
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOMeasurements(std::istream& stream, std::int32_t size, int firstKind)
{
    ModelFileFields fields(stream, size, "LoadTOVOMeasurements");
    // Tooth axes (first kind 76) take selector 0 and end at kind 107; the other chunks choose the
    // selector by the kind's jaw and hold point-to-PTP measurements under kinds 52 and 53.
    const bool axes = firstKind == 76;
    // The kind is not in the file. It is counted up from firstKind, one per record, so a record
    // that is dropped must still be read and counted.
    for (int kind = firstKind; fields.HasMore(); ++kind) {
        fields.Number(1);
        const int selector = axes                                                  ? 0
                             : GeometryParameters::IsMaxillaToothMeasurement(kind) ? 2
                             : GeometryParameters::IsMandibleToothMeasurement(kind) ? 3
                                                                                    : 0;
        // Made for each record, whatever its kind, because its state is what the record is read
        // into. If another object is stored or the record is dropped, the unique_ptr frees it.
        std::unique_ptr<Measurements::PointToPointMeasurement> distance(
            new (std::nothrow) Measurements::PointToPointMeasurement(this, selector));
        if (!distance) {
            Utils::WriteLog("Geometry::LoadTOVOMeasurements memory error");
            return false;
        }
        Measurements::TwoPointMeasurementState& state = distance->GetState();
        bool set[2] = {false, false};
        // One visible byte and two slots of 12 + 1 + 2 bytes make a record of 31 bytes.
        if (!fields.Flag(state.visible) || !fields.FilePoint(state.At(0).point) || !fields.Flag(set[0]) ||
            !fields.ObjectCode(state.At(0).objectId) || !fields.FilePoint(state.At(1).point) || !fields.Flag(set[1]) ||
            !fields.ObjectCode(state.At(1).objectId))
            return false;
        state.MarkSet(0, set[0]);
        state.MarkSet(1, set[1]);
        // A measurement cleared by the user is stored with both points and no visible flag.
        if (set[0] && set[1] && !state.visible) {
            state.MarkSet(0, false);
            state.MarkSet(1, false);
            state.visible = true;
            state.cleared = true;
        }
        // This applies to both points, set or not, and comes before the first one is copied into a
        // point-to-PTP measurement below.
        state.At(0).point = Turned(state.At(0).point);
        state.At(1).point = Turned(state.At(1).point);

        Measurements::Measurement* stored = nullptr;
        // Kind 53 is built with 49 and kind 52 with 50. The test for axes keeps a tooth axis chunk
        // out of this branch.
        if (!axes && (kind == 52 || kind == 53)) {
            std::unique_ptr<Measurements::PointToPTPMeasurement> segment(
                new (std::nothrow) Measurements::PointToPTPMeasurement(this, kind == 53 ? 49 : 50));
            if (!segment) {
                Utils::WriteLog("Geometry::LoadTOVOMeasurements memory error (%d)", kind == 53 ? 2 : 3);
                return false;
            }
            Measurements::OnePointMeasurementState& one = segment->GetState();
            one.visible = state.visible;
            // Taken from the state and not from set[0], so a record cleared above gives a segment
            // without a set point. The second point of the record is not used.
            one.MarkSet(0, state.IsSet(0));
            one.At(0) = state.At(0);
            stored = segment.release();
        } else if (axes && kind > LastToothAxisKind) {
            // Records past the last axis kind are read and dropped; going on, rather than
            // returning, consumes the rest of the chunk.
            continue;
        } else {
            stored = distance.release();
        }
        // The table owns its measurements. One loaded or created earlier under this kind is
        // deleted first, and deleting a null entry does nothing.
        Measurements::Measurement*& entry = m_ToothMeasurements[kind];
        delete entry;
        entry = stored;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOTeethMeasurements(std::istream& stream, std::int32_t size)
{
    // Starting at 76 puts the shared reader into its tooth axis mode: selector 0, no point-to-PTP
    // measurements, and nothing stored beyond kind 107.
    return LoadTOVOMeasurements(stream, size, 76);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOPointToPointMeasurements(std::istream& stream, std::int32_t size)
{
    using Kind = Measurements::PointToPointMeasurement;
    // The lambda reads one record, and its false result makes ReadFreeMeasurements drop the
    // measurement and stop. NoProjection is passed on to the constructor behind the scene.
    return ReadFreeMeasurements<Kind>(*this, stream, size, "LoadTOVOPointToPointMeasurements",
                                      [](ModelFileFields& fields, Kind& measurement) {
                                          auto& state = measurement.GetState();
                                          if (!ReadHead(fields, state) || !ReadSlot(fields, state.At(0)) ||
                                              !ReadSlot(fields, state.At(1)) || !SkipSpareWord(fields))
                                              return false;
                                          // These records have no set flags: a stored measurement
                                          // is complete, so both points are marked set.
                                          for (int i = 0; i < 2; ++i) {
                                              state.At(i).point = Turned(state.At(i).point);
                                              state.MarkSet(i, true);
                                          }
                                          return true;
                                      },
                                      NoProjection);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOPointToPlaneMeasurements(std::istream& stream, std::int32_t size)
{
    using Kind = Measurements::PointToPlaneMeasurement;
    return ReadFreeMeasurements<Kind>(*this, stream, size, "LoadTOVOPointToPlaneMeasurements",
                                      [](ModelFileFields& fields, Kind& measurement) {
                                          auto& state = measurement.GetState();
                                          Math::Plane plane;
                                          // The plane is turned while it is read and the slot
                                          // afterwards, so both end up in scene axes before the
                                          // measurement is used.
                                          if (!ReadHead(fields, state) || !ReadSlot(fields, state.At(0)) ||
                                              !ReadPlane(fields, plane, true) || !SkipSpareWord(fields))
                                              return false;
                                          state.At(0).point = Turned(state.At(0).point);
                                          state.MarkSet(0, true);
                                          measurement.SetPlaneCopy(plane);
                                          return true;
                                      });
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOAngleMeasurements(std::istream& stream, std::int32_t size)
{
    using Kind = Measurements::AngleMeasurement;
    return ReadFreeMeasurements<Kind>(*this, stream, size, "LoadTOVOAngleMeasurements",
                                      [](ModelFileFields& fields, Kind& measurement) {
                                          auto& state = measurement.GetState();
                                          if (!ReadHead(fields, state))
                                              return false;
                                          // The three slots lie one behind the other, so each is
                                          // turned and marked as soon as it is read. A failure on
                                          // a later slot discards the whole measurement.
                                          for (int i = 0; i < 3; ++i) {
                                              if (!ReadSlot(fields, state.At(i)))
                                                  return false;
                                              state.At(i).point = Turned(state.At(i).point);
                                              state.MarkSet(i, true);
                                          }
                                          // The closing word is part of the record, so its read
                                          // decides whether the measurement is kept.
                                          return SkipSpareWord(fields);
                                      });
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOOverbite(std::istream& stream, std::int32_t size)
{
    // The function template takes the place of the lambda used by the other readers: overbite and
    // overjet records have the same layout and differ only in the measurement class.
    return ReadFreeMeasurements<Measurements::OverbiteMeasurement>(
        *this, stream, size, "LoadTOVOOverbite", ReadIncisorOverlap<Measurements::OverbiteMeasurement>);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOOverjet(std::istream& stream, std::int32_t size)
{
    return ReadFreeMeasurements<Measurements::OverjetMeasurement>(
        *this, stream, size, "LoadTOVOOverjet", ReadIncisorOverlap<Measurements::OverjetMeasurement>);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOGuides(std::istream& stream, std::int32_t size)
{
    // Guide lines have their own loop: the record starts with the two slots, has the visible flag
    // before the name, holds no colour or spare word, and the result goes to m_GuideLines instead
    // of the measurement list.
    ModelFileFields fields(stream, size, "LoadTOVOGuides");
    while (fields.HasMore()) {
        fields.Number(1);
        std::unique_ptr<Measurements::GuideLine> guide(new (std::nothrow) Measurements::GuideLine(this));
        if (!guide) {
            Utils::WriteLog("Geometry::LoadTOVOGuides memory error");
            return false;
        }
        Measurements::GuideLineState& state = guide->GetState();
        if (!ReadSlot(fields, state.points[0]) || !ReadSlot(fields, state.points[1]) || !fields.Flag(state.visible) ||
            !fields.Name(state.name))
            return false;
        // The record has no set flags, so both points count as set once it has been read
        // completely.
        for (int i = 0; i < 2; ++i) {
            state.points[static_cast<std::size_t>(i)].point = Turned(state.points[static_cast<std::size_t>(i)].point);
            state.pointSet[static_cast<std::size_t>(i)] = true;
        }
        // The list takes over the raw pointer. Guides read before a later failure stay in it.
        m_GuideLines.push_back(guide.release());
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOSymetry(std::istream& stream, std::int32_t size)
{
    ModelFileFields fields(stream, size, "LoadTOVOSymetry");
    // Entries: point, a byte ("use" for axis entries), jaw and index bytes (read, not used).
    const auto readEntry = [&fields](Math::Point& point, bool& use) {
        std::uint8_t code[2];
        return fields.FilePoint(point) && fields.Flag(use) && fields.Byte(code[0]) && fields.Byte(code[1]);
    };
    // Turns the point and stores a copy in the given list. Without a symmetry object it reports
    // success, so the chunk is still read to its end. The number just tells the log messages
    // apart: 1 for the axis, 2 for the maxilla, 3 for the mandible.
    const auto keep = [this](Measurements::Symetry::List list, const Math::Point& point, int number) {
        if (!m_Symetry)
            return true;
        std::unique_ptr<Math::GeometryObjectPoint> stored(
            new (std::nothrow) Math::GeometryObjectPoint(Turned(point), 0, 0));
        if (!stored) {
            Utils::WriteLog("Geometry::LoadTOVOSymetry memory error (%d)", number);
            return false;
        }
        m_Symetry->GetList(list).push_back(std::move(stored));
        return true;
    };
    for (int i = 0; i < SymmetryAxisEntries; ++i) {
        fields.Number(1);
        Math::Point point;
        bool use = false;
        // An entry not in use is read and skipped. Because of the &&, keep is called, and can
        // fail, only for entries in use.
        if (!readEntry(point, use) || (use && !keep(Measurements::Symetry::AxisList, point, 1)))
            return false;
    }
    const Measurements::Symetry::List jaws[2] = {Measurements::Symetry::MaxillaList,
                                                 Measurements::Symetry::MandibleList};
    for (int jaw = 0; jaw < 2; ++jaw) {
        fields.Number(jaw == 0 ? 5 : 10);
        std::int32_t count = 0;
        if (!fields.Int(count))
            return false;
        // A count of zero or less gives an empty list and no error. A count larger than the data
        // ends in a failed read, with the points kept so far still in the list.
        for (std::int32_t i = 0; i < count; ++i) {
            fields.Number(jaw == 0 ? 6 : 11);
            Math::Point point;
            bool unused = false;
            // Here the flag has no effect: every counted entry is kept, unlike the axis entries
            // above.
            if (!readEntry(point, unused) || !keep(jaws[jaw], point, jaw + 2))
                return false;
        }
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::LoadTOVOPARIndex(std::istream& stream, std::int32_t size)
{
    ModelFileFields fields(stream, size, "LoadTOVOPARIndex");
    // All 16 bytes are read before the analysis is looked up, so a short chunk fails whether or
    // not there is an analysis to fill.
    std::uint8_t bytes[16] = {};
    for (std::uint8_t& byte : bytes) {
        if (!fields.Byte(byte))
            return false;
    }
    auto* analysis = Measurements::FindAnalyse<Measurements::PARIndexAnalyse>(m_Analyses);
    // Without a PAR index analysis the values are dropped, which is not an error.
    if (!analysis)
        return true;
    // Bytes 1-5 are not used; items are numbered from 1, entries from 0.
    Measurements::PARIndexAnalyse::Entries& items = analysis->GetEntries();
    // Returns a reference, so the lines below can assign through it; item(1) is entry 0.
    const auto item = [&items](int number) -> std::int8_t& { return items[static_cast<std::size_t>(number - 1)]; };
    // Numbered from 1 like the items, and signed: a stored 255 reads as -1.
    const auto byte = [&bytes](int number) { return static_cast<std::int8_t>(bytes[number - 1]); };
    item(1) = byte(6);
    item(2) = byte(7);
    item(3) = byte(8);
    // This is byte 9, tested unsigned. A value of 3 sets item 4 to 0 and item 6 to 3; from 0x80
    // on, both items keep the values they had.
    if (bytes[8] < 0x80) {
        item(4) = 0;
        item(6) = byte(9);
    }
    item(5) = byte(10);
    // One byte carries two items. 66 is at least 64, so item 7 becomes 1 and item 9 becomes 66 -
    // 64 = 2; 5 gives item 7 = 5 and item 9 = -1. The test is signed, so stored values from 0x80
    // on are negative and take the second branch.
    if (byte(11) >= 0x40) {
        item(7) = 1;
        item(9) = static_cast<std::int8_t>(byte(11) - 64);
    } else {
        item(7) = byte(11);
        item(9) = static_cast<std::int8_t>(255);
    }
    item(8) = byte(12);
    // Items 10 to 13 come from bytes 13 to 16, the last of the chunk's 16.
    for (int number = 10; number <= 13; ++number)
        item(number) = byte(number + 3);
    return true;
}

} // namespace Tovo::Geometry
