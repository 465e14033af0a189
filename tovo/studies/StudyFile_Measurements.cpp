// The measurement chunks of a scene's run: the point-based free measurements, the polylines and
// the airway measurements. Every measurement point is one 21-byte record (position, object id,
// face index, picked flag); the point kinds end with the visible and cleared flags and the
// colour, the distance and angle kinds with their label anchor.

#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistorySet.h"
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
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/studies/StudyMeasurementChunks.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace Tovo::Studies {

namespace {

// 12 bytes for three floats, 4 for the object id, 4 for the face index and 1 for the picked flag.
// The writers use it for chunk lengths and ReadPolyline uses it to bound a point count.
constexpr std::uint32_t PointRecordSize = 21;
// Three floats for the position and three 32-bit voxel indices: 12 + 12.
constexpr std::uint32_t AirwayPointSize = 24;

// Builds the log line from two parts: "GUIDELINE" and "(7)" give "Study::LoadChunkGUIDELINE read
// error(7)". It returns false so that bool readers can return it directly; readers that hand out a
// pointer add a null after a comma.
bool Fail(const char* chunk, const char* step)
{
    Utils::WriteLog("Study::LoadChunk%s read error%s", chunk, step);
    return false;
}

bool ReadPosition(StudyChunkReader& chunk, Math::Point& position)
{
    // The reads stop at the first failure, so the position may be partly overwritten when this
    // returns false.
    return chunk.ReadF32(position.x) && chunk.ReadF32(position.y) && chunk.ReadF32(position.z);
}

bool ReadRGBA(StudyChunkReader& chunk, Math::Color& color)
{
    // The packed value goes through a local, so a failed read leaves the colour as it was.
    std::uint32_t packed = 0;
    if (!chunk.ReadU32(packed))
        return false;
    color.SetRGBA(packed);
    return true;
}

// Must keep the order x, y, z and the 12 bytes that ReadPosition expects; the anchor tail and the
// point record sizes count on them.
void WritePosition(StudyChunkWriter& out, const Math::Point& position)
{
    out.WriteF32(position.x);
    out.WriteF32(position.y);
    out.WriteF32(position.z);
}

// Reads one point record; the failing step ("(3)" to "(6)") or null.
const char* ReadPointRecord(StudyChunkReader& chunk, Math::GeometryObjectPoint& point, bool& picked)
{
    // The digit in the returned step is more than log text: ReadPolyline uses it as an index into
    // its own words, so the four steps must stay "(3)" to "(6)".
    if (!ReadPosition(chunk, point.point))
        return "(3)";
    std::int32_t value = 0;
    if (!chunk.ReadI32(value))
        return "(4)";
    // The id is stored before the index is read, so a record that fails at "(5)" leaves the point
    // half filled. The callers give up the whole measurement in that case.
    point.objectId = value;
    if (!chunk.ReadI32(value))
        return "(5)";
    point.index = value;
    if (!chunk.ReadFlag(picked))
        return "(6)";
    return nullptr;
}

// Counterpart of ReadPointRecord: the same four parts in the same order, adding up to
// PointRecordSize. A change here needs the same change in the reader and in the constant.
void WritePointRecord(StudyChunkWriter& out, const Math::GeometryObjectPoint& point, bool picked)
{
    WritePosition(out, point.point);
    out.WriteI32(point.objectId);
    out.WriteI32(point.index);
    out.WriteFlag(picked);
}

Math::Point Midpoint(const Math::Point& a, const Math::Point& b)
{
    // Averages each coordinate on its own: (0, 0, 0) and (10, 4, 2) give (5, 2, 1).
    return Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

// The name of a current chunk (wide string) or of an older one (byte-counted local text).
bool ReadName(StudyChunkReader& chunk, bool legacy, std::wstring& name, const char* chunkName)
{
    // Fail returns false, so the expression is true for a name that was read and otherwise logs
    // and yields false. Both halves of the string share one step number because ReadStudyString
    // reads them in one call.
    if (!legacy)
        return chunk.ReadStudyString(name) || Fail(chunkName, "(1-2)");
    std::uint8_t count[2];
    if (!chunk.ReadBytes(count, 2))
        return Fail(chunkName, "(1)");
    // The count is stored low byte first: 0x2c, 0x01 gives 0x2c | 0x100 = 300. Two bytes limit the
    // name to 65535 bytes, and a count of 0 gives an empty name.
    std::string bytes(static_cast<std::size_t>(count[0] | count[1] << 8), '\0');
    if (!chunk.ReadBytes(bytes.data(), bytes.size()))
        return Fail(chunkName, "(2)");
    // The bytes are in a local 8-bit encoding, so they are converted before they become the wide
    // name that the current form stores directly.
    name = Utils::StringUtils::FromLocal8Bit(bytes);
    return true;
}

} // namespace

// Name, the points of a fixed-point kind and the tail (the older forms carry no cleared flag);
// the reader of each kind adds what follows.
template <class Kind>
static bool ReadPointMeasurement(StudyChunkReader& chunk, Kind& measurement, bool legacy, const char* chunkName)
{
    // The state is filled in place, so after a failure it is partly read. The callers hold the
    // measurement in a unique_ptr and drop it then; it must not reach the scene before this
    // returns true.
    typename Kind::State& state = measurement.GetState();
    if (!ReadName(chunk, legacy, state.name, chunkName))
        return false;
    // The number of points comes from the kind, not from the chunk. Changing a kind's Count would
    // shift the bytes that follow and make existing chunks unreadable.
    for (int i = 0; i < state.Count(); ++i) {
        bool picked = false;
        if (const char* step = ReadPointRecord(chunk, state.At(i), picked))
            return Fail(chunkName, step);
        // The picked flag is kept apart from the point itself; WritePointMeasurement gets it back
        // through IsSet.
        state.MarkSet(i, picked);
    }
    if (!chunk.ReadFlag(state.visible))
        return Fail(chunkName, "(7)");
    // For an older chunk the test stops at legacy and reads nothing, so cleared keeps the value
    // the measurement was constructed with.
    if (!legacy && !chunk.ReadFlag(state.cleared))
        return Fail(chunkName, "(7.1)");
    if (!ReadRGBA(chunk, state.color))
        return Fail(chunkName, "(8)");
    return true;
}

// The label anchor when the chunk still holds one, else the midpoint of two of the points.
template <class Kind>
static bool ReadLabelAnchor(StudyChunkReader& chunk, Kind& measurement, int first, const char* chunkName)
{
    // No flag tells whether an anchor follows; the bytes left decide. The points must therefore
    // have been read already, both to reach this position and to supply the midpoint. Chunks
    // inside a measurement program take this path, as they are written without an anchor.
    if (chunk.Remaining() == 0) {
        const auto& state = measurement.GetState();
        // The caller's first picks the pair: 0 averages points 0 and 1 of a distance, 1 averages
        // points 1 and 2 of an angle.
        measurement.SetLabelPosition(Midpoint(state.At(first).point, state.At(first + 1).point), false);
        return true;
    }
    Math::Point anchor;
    // Once bytes remain, a whole anchor is required: a remainder shorter than 12 bytes is an
    // error, not a reason to use the midpoint.
    if (!ReadPosition(chunk, anchor))
        return Fail(chunkName, "(9)");
    measurement.SetLabelPosition(anchor, false);
    return true;
}

// Name, points and tail of a fixed-point kind, after the leading values (the tooth-measurement
// kind and what the kind was made with); tail counts the bytes the caller writes after them.
template <class Kind>
static void WritePointMeasurement(StudyChunkWriter& out, std::uint32_t id, std::uint32_t tail, const Kind& measurement,
                                  std::initializer_list<std::int32_t> leading = {})
{
    // Writes a chunk that ReadPointMeasurement can read back, apart from the leading values, which
    // the loaders read themselves beforehand. The caller must write exactly tail bytes afterwards,
    // since the header has already announced them.
    const typename Kind::State& state = measurement.GetState();
    // The 6 is two one-byte flags and the 4-byte colour. A distance with two points, no leading
    // values and an anchor has its name size + 2 * 21 + 6 + 12, so name size + 60.
    out.WriteChunkHeader(id, static_cast<std::uint32_t>(4 * leading.size()) +
                                 StudyChunkWriter::StudyStringSize(state.name) +
                                 PointRecordSize * static_cast<std::uint32_t>(state.Count()) + 6 + tail);
    // These values stand before the name because the loaders need them to construct the
    // measurement that receives the rest.
    for (std::int32_t value : leading)
        out.WriteI32(value);
    out.WriteStudyString(state.name);
    // IsSet supplies the picked flag that the reader passes to MarkSet, so unset points are
    // written too and the record count stays fixed.
    for (int i = 0; i < state.Count(); ++i)
        WritePointRecord(out, state.At(i), state.IsSet(i));
    out.WriteFlag(state.visible);
    out.WriteFlag(state.cleared);
    out.WriteU32(state.color.ToRGBA());
}

// The distance and angle kinds: name, points, tail and label anchor (older forms: skipped rest).
template <class Kind>
static std::unique_ptr<Measurements::Measurement> ReadAnchoredMeasurement(StudyChunkReader& chunk,
                                                                          std::unique_ptr<Kind> measurement,
                                                                          bool legacy, int anchorFirst,
                                                                          const char* chunkName)
{
    // Points first, anchor second: the fallback in ReadLabelAnchor averages the points that this
    // call fills in.
    if (!ReadPointMeasurement(chunk, *measurement, legacy, chunkName))
        return nullptr;
    // Whatever an older chunk holds after its colour is not taken for an anchor. With the rest
    // skipped, ReadLabelAnchor finds nothing left and uses the midpoint.
    if (legacy)
        chunk.SkipRest();
    if (!ReadLabelAnchor(chunk, *measurement, anchorFirst, chunkName))
        return nullptr;
    return measurement;
}

// The incisor overlap kinds: name, three points and the tail.
template <class Kind>
static std::unique_ptr<Measurements::Measurement> ReadOverlap(StudyChunkReader& chunk, Geometry::Geometry* scene,
                                                              const char* chunkName)
{
    // These kinds have no label anchor, so reading ends with the colour, and the writer passes a
    // tail of 0 for them.
    auto measurement = std::make_unique<Kind>(scene);
    if (!ReadPointMeasurement(chunk, *measurement, false, chunkName))
        return nullptr;
    return measurement;
}

// Builds a measurement without adding it to the scene, so that free measurements and the steps of
// a measurement program can share it. The caller owns the result. A null result means a failed
// read, which has been logged, or an unknown id, which has not.
std::unique_ptr<Measurements::Measurement> ReadPointMeasurementChunk(StudyChunkReader& chunk, Geometry::Geometry* scene,
                                                                     std::uint32_t id)
{
    switch (id) {
    case 0x400:
    case 0x410:
        // The id decides twice: 0x400 selects the older layout and also the name used in the log.
        // Both ids give the same class, and saving writes the current 0x410.
        return ReadAnchoredMeasurement(chunk, std::make_unique<Measurements::PointToPointMeasurement>(scene, 1),
                                       id == 0x400, 0,
                                       id == 0x400 ? "POINT_TO_POINT_MEASUREMENT_OLD" : "POINT_TO_POINT_MEASUREMENT");
    case 0x401:
    case 0x420:
        // The anchor pair starts at 1 here, so a missing label is placed between the second and
        // third points.
        return ReadAnchoredMeasurement(chunk, std::make_unique<Measurements::AngleMeasurement>(scene), id == 0x401, 1,
                                       id == 0x401 ? "ANGLE_MEASUREMENT_OLD" : "ANGLE_MEASUREMENT");
    case 0x460:
        return ReadOverlap<Measurements::OverjetMeasurement>(chunk, scene, "OVERJET_MEASUREMENT");
    case 0x470:
        return ReadOverlap<Measurements::OverbiteMeasurement>(chunk, scene, "OVERBITE_MEASUREMENT");
    default:
        return nullptr;
    }
}

// Finds the kind by casting and returns the id it wrote. A result of 0 means nothing was written,
// which tells SaveMeasurements to try its other kinds.
std::uint32_t WritePointMeasurementChunk(StudyChunkWriter& out, const Measurements::Measurement& measurement,
                                         bool labelAnchor)
{
    // The 12 bytes are three floats. The same labelAnchor that enlarges the length must also guard
    // the WritePosition calls below, or the header and the content would disagree.
    const std::uint32_t anchor = labelAnchor ? 12 : 0;
    if (const auto* distance = dynamic_cast<const Measurements::PointToPointMeasurement*>(&measurement)) {
        WritePointMeasurement(out, 0x410, anchor, *distance);
        if (labelAnchor)
            WritePosition(out, distance->GetLabelPosition());
        return 0x410;
    }
    if (const auto* angle = dynamic_cast<const Measurements::AngleMeasurement*>(&measurement)) {
        WritePointMeasurement(out, 0x420, anchor, *angle);
        if (labelAnchor)
            WritePosition(out, angle->GetLabelPosition());
        return 0x420;
    }
    if (const auto* overjet = dynamic_cast<const Measurements::OverjetMeasurement*>(&measurement)) {
        // The tail is 0 whatever labelAnchor says, because ReadOverlap expects nothing after the
        // colour.
        WritePointMeasurement(out, 0x460, 0, *overjet);
        return 0x460;
    }
    if (const auto* overbite = dynamic_cast<const Measurements::OverbiteMeasurement*>(&measurement)) {
        WritePointMeasurement(out, 0x470, 0, *overbite);
        return 0x470;
    }
    return 0;
}

// Reads a point measurement chunk into the scene's measurement list.
static bool LoadFreeMeasurement(StudyChunkReader& chunk, Geometry::Geometry* scene, std::uint32_t id)
{
    // A measurement belongs to a scene, so without a current one the chunk is refused.
    if (!scene)
        return false;
    std::unique_ptr<Measurements::Measurement> measurement = ReadPointMeasurementChunk(chunk, scene, id);
    if (!measurement)
        return false;
    // The list holds raw pointers, so ownership is given up at this point, after the chunk was
    // read in full. A failed read leaves the list unchanged.
    scene->GetMeasurements().push_back(measurement.release());
    return true;
}

// The id is passed on because it tells the older form, 0x400, from the current one, 0x410.
bool Study::LoadChunkPOINT_TO_POINT_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id)
{
    return LoadFreeMeasurement(chunk, m_CurrentScene, id);
}

// As with the distance, the id must reach the reader: 0x401 is the older form and 0x420 the
// current one.
bool Study::LoadChunkANGLE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id)
{
    return LoadFreeMeasurement(chunk, m_CurrentScene, id);
}

// This kind has a single form, so the id is fixed here instead of being taken from the caller.
bool Study::LoadChunkOVERJET_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return LoadFreeMeasurement(chunk, m_CurrentScene, 0x460);
}

bool Study::LoadChunkOVERBITE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return LoadFreeMeasurement(chunk, m_CurrentScene, 0x470);
}

bool Study::LoadChunkREFERENC_POINT_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    // Read here and not through ReadPointMeasurementChunk, which does not know this kind. That
    // also keeps it out of measurement programs, whose steps go through that function.
    auto measurement = std::make_unique<Measurements::ReferencePointMeasurement>(m_CurrentScene, 0);
    if (!ReadPointMeasurement(chunk, *measurement, false, "REFERENC_POINT_MEASUREMENT"))
        return false;
    m_CurrentScene->GetMeasurements().push_back(measurement.release());
    return true;
}

// The reference plane at a position of the scene's plane list; null for any other index.
static Measurements::CustomPlane* PlaneAt(Geometry::Geometry& scene, std::int32_t index)
{
    // Turns a stored index back into a plane. The -1 that PlaneIndex gives for a plane not in the
    // list comes back as null, and an index past the end does too: with 3 planes, 0 to 2 are
    // accepted.
    const auto& planes = scene.GetCustomPlanes();
    return index >= 0 && index < static_cast<std::int32_t>(planes.size()) ? planes[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// Four coefficients a, b, c, d; the failing step number is first + the coefficient's position.
static bool ReadPlaneCoefficients(StudyChunkReader& chunk, Math::Plane& plane, int first, const char* chunkName)
{
    // The four values are collected first, so the plane is left untouched unless they can be read
    // in full.
    double v[4];
    for (int k = 0; k < 4; ++k) {
        if (!chunk.ReadF64(v[k])) {
            // With first = 9, a failure at the third coefficient, k = 2, is logged as "(11)".
            const std::string step = "(" + std::to_string(first + k) + ")";
            return Fail(chunkName, step.c_str());
        }
    }
    plane.SetCoefficients(v[0], v[1], v[2], v[3]);
    return true;
}

// Four doubles make 32 bytes, which is the 32 in the point-to-plane length and part of the 36 per
// plane in the plane-to-plane length. The order a, b, c, d is the one SetCoefficients is given on
// reading.
static void WritePlaneCoefficients(StudyChunkWriter& out, const Math::Plane& plane)
{
    for (double v : {plane.a, plane.b, plane.c, plane.d})
        out.WriteF64(v);
}

// The plane's position in the scene's plane list, -1 when it is not there.
static std::int32_t PlaneIndex(const Geometry::Geometry& scene, const Measurements::CustomPlane* plane)
{
    // Preset to -1, so a plane that the lookup does not find is written as -1 and read back as
    // null by PlaneAt.
    int index = -1;
    scene.GetCustomPlaneIndex(plane, index);
    return index;
}

bool Study::LoadChunkPOINT_TO_PLANE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    const bool legacy = id == 0x402;
    const char* name = legacy ? "POINT_TO_PLANE_MEASUREMENT_OLD" : "POINT_TO_PLANE_MEASUREMENT";
    // The plane's index stands ahead of the name, because the constructor below takes the plane.
    std::int32_t index = 0;
    if (!chunk.ReadI32(index))
        return Fail(name, "(0)");
    // The index is resolved against the plane list as it is now, so the plane's own chunk has to
    // be read before this one; otherwise the measurement gets null and has just the copy read
    // below.
    auto measurement = std::make_unique<Measurements::PointToPlaneMeasurement>(
        m_CurrentScene, std::wstring(), Math::GeometryObjectPoint(), PlaneAt(*m_CurrentScene, index));
    if (!ReadPointMeasurement(chunk, *measurement, legacy, name))
        return false;
    Math::Plane copy;
    // The steps continue at 9, after the "(8)" that ReadPointMeasurement uses for the colour. The
    // coefficients are read in the older form as well.
    if (!ReadPlaneCoefficients(chunk, copy, 9, name))
        return false;
    // The copy is stored whether or not the index found a plane.
    measurement->SetPlaneCopy(copy);
    m_CurrentScene->GetMeasurements().push_back(measurement.release());
    return true;
}

bool Study::LoadChunkPLANE_TO_PLANE_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const char* name = "PLANE_TO_PLANE_MEASUREMENT";
    auto measurement = std::make_unique<Measurements::PlaneToPlaneMeasurement>(m_CurrentScene);
    // This kind has no points of its own, so ReadPointMeasurement does not fit: name, flags and
    // colour are read by hand, then an index and coefficients for both planes.
    Measurements::PlaneToPlaneMeasurementState& state = measurement->GetState();
    if (!chunk.ReadStudyString(state.name))
        return Fail(name, "(1)");
    if (!chunk.ReadFlag(state.visible))
        return Fail(name, "(2)");
    if (!chunk.ReadFlag(state.cleared))
        return Fail(name, "(3)");
    if (!ReadRGBA(chunk, state.color))
        return Fail(name, "(4)");
    std::int32_t index = 0;
    Math::Plane copy;
    if (!chunk.ReadI32(index))
        return Fail(name, "(5)");
    // Steps 6 to 9 are the coefficients of the first plane. The second plane uses 10 for its index
    // and 11 to 14 for its coefficients.
    if (!ReadPlaneCoefficients(chunk, copy, 6, name))
        return false;
    // Plane A must be set before the next read, because index and copy are reused for plane B.
    measurement->SetPlaneA(PlaneAt(*m_CurrentScene, index), copy);
    if (!chunk.ReadI32(index))
        return Fail(name, "(10)");
    if (!ReadPlaneCoefficients(chunk, copy, 11, name))
        return false;
    measurement->SetPlaneB(PlaneAt(*m_CurrentScene, index), copy);
    m_CurrentScene->GetMeasurements().push_back(measurement.release());
    return true;
}

bool Study::LoadChunkTOOTH_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    // Tooth measurements share one loader. The id picks the class: 0x450 measures to another
    // measurement's line, 0x1b20 to a line, and other ids give a plain distance.
    const char* name = id == 0x450 ? "POINT_TO_PTP_TOOTH_MEASUREMENT" : "TOOTH_MEASUREMENT";
    std::int32_t kind = 0;
    // The kind is the key under which the scene stores the measurement, and the first of the
    // leading values that SaveToothMeasurements writes.
    if (!chunk.ReadI32(kind))
        return Fail(name, "(0)");
    // Reduces the kind to the number the constructors take: 2 for a maxilla kind, 3 for a mandible
    // kind, 0 for neither. LoadChunkPOINT_TO_POINT_MEASUREMENT leads to a 1 in the same place for
    // free distances.
    const int selector = Geometry::GeometryParameters::IsMaxillaToothMeasurement(kind)    ? 2
                         : Geometry::GeometryParameters::IsMandibleToothMeasurement(kind) ? 3
                                                                                          : 0;
    std::unique_ptr<Measurements::Measurement> measurement;
    if (id == 0x450) {
        // The kind of the tooth measurement whose line this one measures to.
        std::int32_t referenceKind = 0;
        // A second leading value exists in this form alone, so it must be read before the name;
        // otherwise the name would start four bytes early.
        if (!chunk.ReadI32(referenceKind))
            return Fail(name, "(0)");
        auto ptp = std::make_unique<Measurements::PointToPTPMeasurement>(m_CurrentScene, referenceKind);
        if (!ReadPointMeasurement(chunk, *ptp, false, name))
            return false;
        measurement = std::move(ptp);
    } else if (id == 0x1b20) {
        auto line = std::make_unique<Measurements::PointToLineMeasurement>(m_CurrentScene, selector);
        if (!ReadPointMeasurement(chunk, *line, false, name))
            return false;
        measurement = std::move(line);
    } else {
        auto distance = std::make_unique<Measurements::PointToPointMeasurement>(m_CurrentScene, selector);
        if (!ReadPointMeasurement(chunk, *distance, false, name))
            return false;
        measurement = std::move(distance);
    }
    // A later chunk of the same kind replaces the entry; the scene holds one measurement per kind.
    Measurements::Measurement*& entry = m_CurrentScene->GetToothMeasurements()[kind];
    // The new measurement has been read in full by now, so a chunk that fails keeps the earlier
    // entry. Deleting null does nothing, so an empty entry needs no test.
    delete entry;
    entry = measurement.release();
    return true;
}

// Both polyline kinds: the list of n point records, the tail, the adding-finished flag and, for
// the segment kind, the label anchor.
template <class Kind>
static Kind* ReadPolyline(StudyChunkReader& chunk, Geometry::Geometry* scene, const char* chunkName)
{
    // The name and point given here are placeholders, replaced by what is read below. Kind
    // supplies the class and, through ClosesOutline, decides whether a label anchor is expected.
    auto measurement = std::make_unique<Kind>(scene, std::wstring(), Math::GeometryObjectPoint(), 1);
    Measurements::SegmentMeasurementState& state = measurement->GetState();
    std::uint32_t count = 0;
    // The comma runs Fail for its log line and then returns null, since this function hands back a
    // pointer and not a bool.
    if (!chunk.ReadStudyString(state.name))
        return Fail(chunkName, "( Name )"), nullptr;
    // The count is checked against the bytes left before memory is taken for it: with 100 bytes
    // left, 100 / 21 = 4, so a count of 5 is refused. Dividing avoids the overflow that
    // multiplying the count by 21 could cause.
    if (!chunk.ReadU32(count) || count > chunk.Remaining() / PointRecordSize)
        return Fail(chunkName, "(SizeOfPoints)"), nullptr;
    // Resizing sets the exact length whatever the constructor put into the list. With a count of 0
    // the list stays as constructed.
    if (count >= 1)
        state.points.resize(count);
    static const char* const words[] = {"( Point xyz)", "( GeometryObject )", "( FaceIndex)", "( Point Picked)"};
    for (std::uint32_t i = 0; i < count; ++i) {
        Measurements::SegmentPoint& entry = state.points[i];
        // Translates the step into this chunk's wording: "(5)" gives '5' - '3' = 2, which is "(
        // FaceIndex)".
        if (const char* step = ReadPointRecord(chunk, entry.point, entry.picked))
            return Fail(chunkName, words[step[1] - '3']), nullptr;
    }
    if (!chunk.ReadFlag(state.visible))
        return Fail(chunkName, "( Visible )"), nullptr;
    if (!chunk.ReadFlag(state.cleared))
        return Fail(chunkName, "( Unavailable )"), nullptr;
    if (!ReadRGBA(chunk, state.color))
        return Fail(chunkName, "( RGBA )"), nullptr;
    if (!chunk.ReadFlag(state.selectionFinished))
        return Fail(chunkName, "( AllFinish )"), nullptr;
    // The kind that closes its outline has no label anchor in its chunk, so bytes after its last
    // flag are not read here.
    if (!Kind::ClosesOutline) {
        if (chunk.Remaining() > 0) {
            Math::Point anchor;
            if (!ReadPosition(chunk, anchor))
                return Fail(chunkName, "(9)"), nullptr;
            measurement->SetLabelPosition(anchor, false);
        } else if (state.points.size() > 1) {
            // Without a stored anchor the label goes to the middle of the last segment: with 4
            // points, between points 3 and 2. A polyline with fewer than two points has no
            // segment, and its label position is left alone.
            const std::size_t last = state.points.size() - 1;
            measurement->SetLabelPosition(Midpoint(state.At(static_cast<int>(last)).point,
                                                   state.At(static_cast<int>(last - 1)).point),
                                          false);
        }
    }
    // Ownership passes to the caller as a raw pointer; on the failing paths the unique_ptr has
    // freed the measurement.
    return measurement.release();
}

bool Study::LoadChunkSEGMENT_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    // The two readers return different pointer types, so one branch is cast to the base class to
    // give the conditional a common type. The id 0x4a0 selects the area, other ids the open
    // polyline.
    Measurements::Measurement* measurement =
        id == 0x4a0 ? static_cast<Measurements::Measurement*>(ReadPolyline<Measurements::SegmentAreaMeasurement>(
                          chunk, m_CurrentScene, "SEGMENT_AREA_MEASUREMENT"))
                    : ReadPolyline<Measurements::SegmentMeasurement>(chunk, m_CurrentScene, "SEGMENT_MEASUREMENT");
    if (!measurement)
        return false;
    m_CurrentScene->GetMeasurements().push_back(measurement);
    return true;
}

bool Study::LoadChunkAIRWAYS_MEASUREMENT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const char* name = "AIRWAYS_MEASUREMENT";
    auto airway = std::make_unique<Measurements::AirwaysMeasurement>(m_CurrentScene);
    Measurements::AirwaysMeasurementState& state = airway->GetState();
    if (!chunk.ReadStudyString(state.name))
        return Fail(name, "( Name )");
    std::uint32_t count = 0;
    // The same bound as for polylines, with 24 bytes a point. It is checked before the loop, so a
    // damaged count does not start one that the chunk cannot feed.
    if (!chunk.ReadU32(count) || count > chunk.Remaining() / AirwayPointSize)
        return Fail(name, "(SizeOfPoints)");
    for (std::uint32_t i = 0; i < count; ++i) {
        Measurements::AirwayPathPoint control;
        Math::Point position;
        if (!ReadPosition(chunk, position))
            return Fail(name, "( Point xyz)");
        // The chunk keeps just the position of a control point, so its object id and index are set
        // to 0.
        control.point = Math::GeometryObjectPoint(position, 0, 0);
        static const char* const words[] = {"( Point x)", "( Point y)", "( Point z)"};
        for (int axis = 0; axis < 3; ++axis) {
            std::int32_t voxel = 0;
            // The voxel indices are read as stored and not computed from the position; the failing
            // axis is named in the log.
            if (!chunk.ReadI32(voxel))
                return Fail(name, words[axis]);
            control.voxel[axis] = voxel;
        }
        state.controlPoints.push_back(control);
    }
    if (!chunk.ReadFlag(state.visible))
        return Fail(name, "( Visible )");
    // No cleared flag stands between the visible flag and the colour here, unlike in the point
    // kinds.
    if (!ReadRGBA(chunk, state.color))
        return Fail(name, "( RGBA )");
    {
        // The airway's lumen lies in a mask set of the volume, part of what is read (no undo
        // step); the mask takes the stored colour.
        History::HistorySet dropped;
        // The colour must be read before this, since the mask is given it. A mask that cannot be
        // created is logged and the airway is still loaded.
        if (airway->CreateMask(this, &dropped))
            airway->SetMaskColor(state.color, &dropped);
        else
            Utils::WriteLog("Study::LoadChunkAIRWAYS_MEASUREMENT no mask for '%ls'", state.name.c_str());
    }
    // Not stored in the chunk: the points just read count as added.
    state.addedPointCount = static_cast<int>(state.controlPoints.size());
    // A path needs two ends, so an airway with fewer control points gets none. The path itself is
    // not stored but calculated from the volume, which therefore has to be loaded before this
    // chunk.
    if (state.controlPoints.size() >= 2)
        airway->CalculatePath(&m_Volume);
    // Analysis results are not part of the chunk, so the airway is marked as still needing its
    // analysis.
    airway->SetAnalysisNeeded(true);
    m_CurrentScene->GetAirwaysMeasurements().push_back(airway.release());
    return true;
}

// The polyline chunks; tail is the size of what the caller writes after them.
static void WritePolyline(StudyChunkWriter& out, std::uint32_t id, std::uint32_t tail,
                          const Measurements::SegmentMeasurementState& state)
{
    const auto count = static_cast<std::uint32_t>(state.points.size());
    // The 4 is the point count and the 7 is three flags and the colour. A segment with 3 points
    // and its 12-byte anchor has name size + 4 + 63 + 7 + 12, so name size + 86.
    out.WriteChunkHeader(id, StudyChunkWriter::StudyStringSize(state.name) + 4 + PointRecordSize * count + 7 + tail);
    out.WriteStudyString(state.name);
    out.WriteU32(count);
    for (const Measurements::SegmentPoint& entry : state.points)
        WritePointRecord(out, entry.point, entry.picked);
    out.WriteFlag(state.visible);
    out.WriteFlag(state.cleared);
    out.WriteU32(state.color.ToRGBA());
    // Comes after the colour, where ReadPolyline looks for it; moving it would shift the flag and
    // the anchor behind it.
    out.WriteFlag(state.selectionFinished);
}

bool Study::SaveMeasurements(StudyChunkWriter& out)
{
    for (const Measurements::Measurement* measurement : m_CurrentScene->GetMeasurements()) {
        // The kinds shared with measurement programs are tried first, here with their label
        // anchors. A result other than 0 means the chunk is complete.
        if (WritePointMeasurementChunk(out, *measurement, true) != 0)
            continue;
        if (const auto* reference = dynamic_cast<const Measurements::ReferencePointMeasurement*>(measurement)) {
            WritePointMeasurement(out, 0x4b0, 0, *reference);
        } else if (const auto* segment = dynamic_cast<const Measurements::SegmentMeasurement*>(measurement)) {
            // The tail of 12 announces the anchor written on the next line. The area below passes
            // 0, matching the reader's ClosesOutline test.
            WritePolyline(out, 0x490, 12, segment->GetState());
            WritePosition(out, segment->GetLabelPosition());
        } else if (const auto* area = dynamic_cast<const Measurements::SegmentAreaMeasurement*>(measurement)) {
            WritePolyline(out, 0x4a0, 0, area->GetState());
        } else if (const auto* toPlane = dynamic_cast<const Measurements::PointToPlaneMeasurement*>(measurement)) {
            const Measurements::PointToPlaneMeasurementState& state = toPlane->GetState();
            // Beyond the name: 4 for the plane index, 21 for the one point, 6 for flags and
            // colour, 32 for four doubles, together 63. The chunk is written by hand because the
            // coefficients follow the colour and the index comes first.
            out.WriteChunkHeader(0x430, StudyChunkWriter::StudyStringSize(state.name) + 4 + PointRecordSize + 6 + 32);
            // A plane is stored as its position in the scene's list, so the planes must be read
            // back in the same order for the index to find the same one.
            out.WriteI32(PlaneIndex(*m_CurrentScene, toPlane->GetCustomPlane()));
            out.WriteStudyString(state.name);
            WritePointRecord(out, state.At(0), state.IsSet(0));
            out.WriteFlag(state.visible);
            out.WriteFlag(state.cleared);
            out.WriteU32(state.color.ToRGBA());
            WritePlaneCoefficients(out, toPlane->GetPlaneCopy());
        } else if (const auto* planes = dynamic_cast<const Measurements::PlaneToPlaneMeasurement*>(measurement)) {
            const Measurements::PlaneToPlaneMeasurementState& state = planes->GetState();
            // 6 bytes for two flags and the colour, then 36 for each of two planes: a 4-byte index
            // and 32 bytes of coefficients.
            out.WriteChunkHeader(0x480, StudyChunkWriter::StudyStringSize(state.name) + 6 + 2 * 36);
            out.WriteStudyString(state.name);
            out.WriteFlag(state.visible);
            out.WriteFlag(state.cleared);
            out.WriteU32(state.color.ToRGBA());
            out.WriteI32(PlaneIndex(*m_CurrentScene, planes->GetPlaneA()));
            // The measurement's own copy is written, not the plane in the list, so the
            // coefficients are stored even where the index is -1.
            WritePlaneCoefficients(out, planes->GetPlaneACopy());
            out.WriteI32(PlaneIndex(*m_CurrentScene, planes->GetPlaneB()));
            WritePlaneCoefficients(out, planes->GetPlaneBCopy());
        }
    }
    return out.Good();
}

bool Study::SaveToothMeasurements(StudyChunkWriter& out)
{
    for (const auto& [kind, measurement] : m_CurrentScene->GetToothMeasurements()) {
        if (const auto* distance = dynamic_cast<const Measurements::PointToPointMeasurement*>(measurement)) {
            // The map key goes first as a leading value; the reader uses it to choose the entry to
            // fill. The tail is 0 because the tooth loader reads no label anchor.
            WritePointMeasurement(out, 0x440, 0, *distance, {kind});
        } else if (const auto* line = dynamic_cast<const Measurements::PointToLineMeasurement*>(measurement)) {
            WritePointMeasurement(out, 0x1b20, 0, *line, {kind});
        } else if (const auto* ptp = dynamic_cast<const Measurements::PointToPTPMeasurement*>(measurement)) {
            // Two leading values add 8 bytes to the length, and their order matters: the
            // measurement's own kind, then the kind it refers to.
            WritePointMeasurement(out, 0x450, 0, *ptp, {kind, ptp->GetReferenceKind()});
        }
    }
    return out.Good();
}

bool Study::SaveAirwaysMeasurements(StudyChunkWriter& out)
{
    for (const Measurements::AirwaysMeasurement* airway : m_CurrentScene->GetAirwaysMeasurements()) {
        const Measurements::AirwaysMeasurementState& state = airway->GetState();
        const auto count = static_cast<std::uint32_t>(state.controlPoints.size());
        // The 9 is the 4-byte point count, the visible flag and the colour. Two control points
        // give name size + 48 + 9, so name size + 57.
        out.WriteChunkHeader(0x4b1, StudyChunkWriter::StudyStringSize(state.name) + AirwayPointSize * count + 9);
        out.WriteStudyString(state.name);
        out.WriteU32(count);
        for (const Measurements::AirwayPathPoint& control : state.controlPoints) {
            // Object id and face index are left out, which is why this record has 24 bytes and
            // does not go through WritePointRecord.
            WritePosition(out, control.point.point);
            for (int voxel : control.voxel)
                out.WriteI32(voxel);
        }
        out.WriteFlag(state.visible);
        // The mask's colour, which the mask list may have changed; the reader gives it to the
        // airway and its mask. An airway without a mask keeps its own.
        out.WriteU32((airway->GetMask() ? airway->GetMaskColor() : state.color).ToRGBA());
    }
    return out.Good();
}

// ==== Reference planes and guide lines ====

// Kind, name, the three defining points, visible flag and colour; the projection choices when
// projections is set (version 1). Appended to the scene's plane list.
static bool ReadCustomPlane(StudyChunkReader& chunk, Geometry::Geometry* scene, bool legacy, bool projections)
{
    const char* chunkName = legacy ? "CUSTOM_PLANE_OLD" : "CUSTOM_PLANE";
    if (!scene)
        return false;
    // Kind and name are read before the plane is made, because its constructor takes both.
    std::int32_t kind = 0;
    if (!chunk.ReadI32(kind))
        return Fail(chunkName, "(0)");
    std::wstring name;
    if (!ReadName(chunk, legacy, name, chunkName))
        return false;
    auto plane = std::make_unique<Measurements::CustomPlane>(scene, name, Math::GeometryObjectPoint(), kind);
    Measurements::CustomPlane::State& state = plane->GetState();
    // The position and its set flag live in two parallel arrays, so one index serves both. The
    // number of points comes from the state, not from the chunk.
    for (std::size_t i = 0; i < state.points.size(); ++i)
        if (const char* step = ReadPointRecord(chunk, state.points[i], state.pointSet[i]))
            return Fail(chunkName, step);
    if (!chunk.ReadFlag(state.visible))
        return Fail(chunkName, "(7)");
    if (!ReadRGBA(chunk, state.color))
        return Fail(chunkName, "(8)");
    // Without these flags in the chunk, the three choices keep the values the constructor gave
    // them.
    if (projections) {
        if (!chunk.ReadFlag(state.projectMeasurements))
            return Fail(chunkName, "(9)");
        if (!chunk.ReadFlag(state.projectMaxillaTeethMeasurements))
            return Fail(chunkName, "(10)");
        if (!chunk.ReadFlag(state.projectMandibleTeethMeasurements))
            return Fail(chunkName, "(11)");
    }
    // The place in this list is what measurement chunks store as a plane index, so appending in
    // reading order matters.
    scene->GetCustomPlanes().push_back(plane.release());
    return true;
}

bool Study::LoadChunkCUSTOM_PLANE_OLD(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadCustomPlane(chunk, m_CurrentScene, true, false);
}

bool Study::LoadChunkCUSTOM_PLANE(StudyChunkReader& chunk, std::uint32_t id)
{
    // 0x511 is the form that ends with the three projection flags, and the one SaveCustomPlanes
    // writes. Another id sent here is read up to the colour.
    return ReadCustomPlane(chunk, m_CurrentScene, false, id == 0x511);
}

bool Study::LoadChunkGUIDELINE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    auto guide = std::make_unique<Measurements::GuideLine>(m_CurrentScene);
    Measurements::GuideLine::State& state = guide->GetState();
    // Passing false selects the wide-string name. A guide line has no kind and no cleared flag, so
    // its points follow the name and the colour ends the chunk.
    if (!ReadName(chunk, false, state.name, "GUIDELINE"))
        return false;
    for (std::size_t i = 0; i < state.points.size(); ++i)
        if (const char* step = ReadPointRecord(chunk, state.points[i], state.pointSet[i]))
            return Fail("GUIDELINE", step);
    if (!chunk.ReadFlag(state.visible))
        return Fail("GUIDELINE", "(7)");
    if (!ReadRGBA(chunk, state.color))
        return Fail("GUIDELINE", "(8)");
    m_CurrentScene->GetGuideLines().push_back(guide.release());
    return true;
}

// Name, the two points (with their mirror images in the current form), visible flag, colour and,
// in the current form, the symmetry-line and symmetric-guide flags. Appended to the 2D guides.
static bool ReadGuideLine2D(StudyChunkReader& chunk, Geometry::Geometry* scene, bool legacy)
{
    const char* chunkName = legacy ? "GUIDELINE2D_OLD" : "GUIDELINE2D";
    if (!scene)
        return false;
    auto guide = std::make_unique<Measurements::GuideLine2D>(scene, L"", Math::Point());
    Measurements::GuideLine2D::State& state = guide->GetState();
    // The name is a wide string in the older form too, so legacy is not passed on; what differs
    // are the mirror points and the closing flags.
    if (!ReadName(chunk, false, state.name, chunkName))
        return false;
    for (std::size_t i = 0; i < state.points.size(); ++i) {
        if (!ReadPosition(chunk, state.points[i]))
            return Fail(chunkName, "(3)");
        // The mirror image stands between the point and its flag, so both must be read in this
        // order. In the older form the mirror points keep their constructed values.
        if (!legacy && !ReadPosition(chunk, state.mirrorPoints[i]))
            return Fail(chunkName, "(4)");
        if (!chunk.ReadFlag(state.pointSet[i]))
            return Fail(chunkName, "(6)");
    }
    if (!chunk.ReadFlag(state.visible))
        return Fail(chunkName, "(7)");
    if (!ReadRGBA(chunk, state.color))
        return Fail(chunkName, "(8)");
    std::vector<Measurements::GuideLine2D*>& list = scene->GetGuideLines2D();
    if (legacy) {
        // The older files kept one guide, the symmetry line.
        state.symmetryLine = list.empty();
        // The older chunk has neither of the closing values, so both are set here; the first guide
        // in the list becomes the symmetry line and later ones do not.
        state.symmetricGuide = false;
    } else {
        // These two are stored as 32-bit integers, not as one-byte flags, and go through locals. A
        // value of 1 means true; other values, such as 2, count as false.
        std::int32_t symmetryLine = 0, symmetricGuide = 0;
        if (!chunk.ReadI32(symmetryLine) || !chunk.ReadI32(symmetricGuide))
            return Fail(chunkName, "(9)");
        state.symmetryLine = symmetryLine == 1;
        state.symmetricGuide = symmetricGuide == 1;
    }
    list.push_back(guide.release());
    return true;
}

bool Study::LoadChunkGUIDELINE2D_OLD(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadGuideLine2D(chunk, m_CurrentScene, true);
}

bool Study::LoadChunkGUIDELINE2D(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return ReadGuideLine2D(chunk, m_CurrentScene, false);
}

bool Study::SaveCustomPlanes(StudyChunkWriter& out)
{
    for (const Measurements::CustomPlane* plane : m_CurrentScene->GetCustomPlanes()) {
        if (!plane)
            continue;
        const Measurements::CustomPlane::State& state = plane->GetState();
        // 4 for the kind, 63 for three point records and 8 for the visible flag, the colour and
        // three projection flags. The loop below takes its count from the state, so that count has
        // to stay 3.
        out.WriteChunkHeader(0x511, StudyChunkWriter::StudyStringSize(state.name) + 4 + 3 * PointRecordSize + 8);
        out.WriteI32(plane->GetKind());
        out.WriteStudyString(state.name);
        for (std::size_t i = 0; i < state.points.size(); ++i)
            WritePointRecord(out, state.points[i], state.pointSet[i]);
        out.WriteFlag(state.visible);
        out.WriteU32(state.color.ToRGBA());
        out.WriteFlag(state.projectMeasurements);
        out.WriteFlag(state.projectMaxillaTeethMeasurements);
        out.WriteFlag(state.projectMandibleTeethMeasurements);
    }
    return out.Good();
}

bool Study::SaveGuideLines(StudyChunkWriter& out)
{
    for (const Measurements::GuideLine* guide : m_CurrentScene->GetGuideLines()) {
        if (!guide)
            continue;
        const Measurements::GuideLine::State& state = guide->GetState();
        // Two point records make 42, and the visible flag with the colour makes 5, so the length
        // is name size + 47.
        out.WriteChunkHeader(0xa20, StudyChunkWriter::StudyStringSize(state.name) + 2 * PointRecordSize + 5);
        out.WriteStudyString(state.name);
        for (std::size_t i = 0; i < state.points.size(); ++i)
            WritePointRecord(out, state.points[i], state.pointSet[i]);
        out.WriteFlag(state.visible);
        out.WriteU32(state.color.ToRGBA());
    }
    return out.Good();
}

bool Study::SaveGuideLines2D(StudyChunkWriter& out)
{
    for (const Measurements::GuideLine2D* guide : m_CurrentScene->GetGuideLines2D()) {
        if (!guide)
            continue;
        const Measurements::GuideLine2D::State& state = guide->GetState();
        // A point takes 25 bytes: two positions of 12 and a flag. The 13 is the visible flag, the
        // colour and two 32-bit values, so the length is name size + 63.
        out.WriteChunkHeader(0xa31, StudyChunkWriter::StudyStringSize(state.name) + 2 * 25 + 13);
        out.WriteStudyString(state.name);
        for (std::size_t i = 0; i < state.points.size(); ++i) {
            WritePosition(out, state.points[i]);
            WritePosition(out, state.mirrorPoints[i]);
            out.WriteFlag(state.pointSet[i]);
        }
        out.WriteFlag(state.visible);
        out.WriteU32(state.color.ToRGBA());
        // Written as 1 or 0 in four bytes, because the reader compares a 32-bit value with 1.
        out.WriteI32(state.symmetryLine ? 1 : 0);
        out.WriteI32(state.symmetricGuide ? 1 : 0);
    }
    return out.Good();
}

} // namespace Tovo::Studies
