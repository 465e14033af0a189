// The scene's tooth measurements: one per kind, created on first use and filled by picking; the
// symmetry pick mode; and the upkeep of bracket-tooth measurement points after a model is read.

#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/PointToLineMeasurement.h"
#include "tovo/measurements/PointToPTPMeasurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

// The measurement a tooth-measurement kind is made of, by its class and projection selector;
// null when it cannot be allocated.
Measurements::Measurement* CreateToothMeasurement(Geometry* scene, int kind)
{
    using namespace Measurements;
    // Kinds listed here have a fixed class and selector. The others fall through to a plain
    // two-point distance whose selector depends on the jaw.
    switch (kind) {
    case 52:
        return new (std::nothrow) PointToPTPMeasurement(scene, 50);
    case 53:
        return new (std::nothrow) PointToPTPMeasurement(scene, 49);
    case 108: case 109: case 110: case 113: case 114: case 117: case 118: case 119:
    case 123: case 124: case 125:
        return new (std::nothrow) PointToPointMeasurement(scene, 3);
    case 111: case 112: case 115: case 116:
        return new (std::nothrow) PointToLineMeasurement(scene, 3);
    case 120: case 121: case 122:
        return new (std::nothrow) PointToPointMeasurement(scene, 2);
    case 126:
        return new (std::nothrow) ReferencePointMeasurement(scene, 2);
    case 127:
        return new (std::nothrow) ReferencePointMeasurement(scene, 3);
    default:
        break;
    }
    // The upper-jaw test comes first; a kind that neither test accepts gets selector 0.
    const int selector = GeometryParameters::IsMaxillaToothMeasurement(kind)    ? 2
                         : GeometryParameters::IsMandibleToothMeasurement(kind) ? 3
                                                                                : 0;
    return new (std::nothrow) PointToPointMeasurement(scene, selector);
}

// The entry of kind in the map, created on first use; a failed creation leaves an empty entry,
// logs logLine once and is never retried.
Measurements::Measurement* FindOrCreateToothMeasurement(Geometry* scene, std::map<int, Measurements::Measurement*>& map,
                                                        int kind, const char* logLine)
{
    // Uses find rather than operator[] to tell a kind never asked for from one whose entry is
    // empty. The second returns null at once, so callers have to handle null.
    const auto found = map.find(kind);
    if (found != map.end())
        return found->second;
    Measurements::Measurement* created = CreateToothMeasurement(scene, kind);
    map[kind] = created;
    if (!created)
        Utils::WriteLog("%s", logLine);
    return created;
}

// Camera rotation about x and z (degrees) and the jaw shown while a tooth-measurement kind is
// picked; false for a kind outside 0-127.
bool ToothMeasurementCamera(int k, float& x, float& z, bool& maxilla)
{
    // One row covers a run of neighbouring kinds that share the x angle and the jaw, while z turns
    // by step degrees from one kind to the next.
    struct Range {
        int first, last;
        float x, z0, step;
        bool maxilla;
    };
    // z = z0 + step (k - first).
    static const Range ranges[] = {
        {0, 7, -30, 180, -15, true},       {8, 15, -30, 180, 15, true},      {16, 23, 210, 180, 15, false},
        {24, 31, 210, 180, -15, false},    {32, 34, -30, 112.5f, 30, true},  {35, 37, -30, 187.5f, 30, true},
        {38, 40, 210, 247.5f, -30, false}, {41, 43, 210, 172.5f, -30, false}, {44, 44, -30, 142.5f, 0, true},
        {45, 45, -30, 217.5f, 0, true},    {46, 46, 210, 217.5f, 0, false},  {47, 47, 210, 142.5f, 0, false},
        {48, 49, 0, 180, 0, true},         {53, 64, 0, 180, 0, true},        {108, 112, 0, 180, 0, true},
        {120, 122, 0, 180, 0, true},       {50, 52, 180, 180, 0, false},     {65, 75, 180, 180, 0, false},
        {115, 119, 180, 180, 0, false},    {123, 125, 180, 180, 0, false},   {76, 83, -70, 180, -15, true},
        {84, 91, -70, 180, 15, true},      {92, 99, 250, 180, 15, false},    {100, 107, 250, 180, -15, false},
        {113, 113, -90, 180, 0, true},     {126, 126, -90, 180, 0, true},    {114, 114, -90, 180, 0, false},
        {127, 127, -90, 180, 0, false},
    };
    // The rows do not overlap and together cover 0 to 127, so their order does not matter. A new
    // row must keep to this, because the first match wins.
    for (const Range& range : ranges) {
        if (k >= range.first && k <= range.last) {
            x = range.x;
            // Kind 3 lies in the row 0-7 and gets z = 180 - 15 * 3 = 135 with x = -30, upper jaw.
            // Kind 20 lies in 16-23 and gets z = 180 + 15 * 4 = 240 with x = 210, lower jaw.
            z = range.z0 + range.step * static_cast<float>(k - range.first);
            maxilla = range.maxilla;
            return true;
        }
    }
    // The outputs are untouched here, so callers set their own starting values.
    return false;
}

// Records the parameter block into set (when there is one).
void RecordPickModeParameters(Geometry& scene, History::HistorySet* set)
{
    // Callers run this before they change the parameters, so that the command can hold the old
    // values. Without a set the change still goes ahead, only unrecorded.
    if (set)
        set->AddCommand(new History::Geometry::HistoryCommandGeometry(
            set, History::Geometry::HistoryCommandGeometry::ParametersChanged, &scene, &scene.GetParameters()));
}

} // namespace

// ----------------------------------------------------------------------------------------------
Measurements::Measurement* Geometry::GetToothMeasurement(int kind)
{
    // Not a plain read: asking for a kind that has no entry adds one to the map.
    return FindOrCreateToothMeasurement(this, m_ToothMeasurements, kind, "Geometry::GetToothMeasurement Memory error");
}

// ----------------------------------------------------------------------------------------------
Measurements::Measurement* Geometry::GetToothMeasurementAt(int kind)
{
    // Same lookup as GetToothMeasurement, including the creation on first use.
    return GetToothMeasurement(kind);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetToothMeasurementMode(bool on)
{
    // Only switches the flag that AddToothMeasurementPoint tests before it copies a point to the
    // bracket tooth. It records no history and refreshes nothing.
    m_BracketMeasurementActive = on;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsBracketMeasurementActive() const
{
    return m_BracketMeasurementActive;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddToothMeasurementPoint(const Math::GeometryObjectPoint& point)
{
    const int kind = m_Parameters.toothMeasurementKind;
    // The kind is the one StartToothMeasurement stored. Its measurement is created with the first
    // picked point if nothing asked for it earlier.
    Measurements::Measurement* measurement = FindOrCreateToothMeasurement(
        this, m_ToothMeasurements, kind, "Geometry::AddToothMeasurementPoint Memory error");
    // This class takes the point without a history set from here, so the push and the refresh at
    // the end of the method are not reached.
    if (auto* ptp = dynamic_cast<Measurements::PointToPTPMeasurement*>(measurement))
        return ptp->AppendPoint(point);
    auto* reference = dynamic_cast<Measurements::ReferencePointMeasurement*>(measurement);
    auto* line = dynamic_cast<Measurements::PointToLineMeasurement*>(measurement);
    auto* distance = dynamic_cast<Measurements::PointToPointMeasurement*>(measurement);
    // The class found must fit the kind: reference points only for 126-127, point-to-line only for
    // 108-119. A null measurement fails all three casts and is refused here as well.
    if ((reference && (kind < 126 || kind > 127)) || (line && (kind < 108 || kind > 119)) ||
        (!reference && !line && !distance))
        return false;
    // Allocated only after the refusals above, so those returns have no set to free.
    auto* set = new (std::nothrow) History::HistorySet;
    if (!set)
        return false;
    bool taken = false;
    if (reference) {
        taken = reference->AppendPointWithHistorySet(point, set);
    } else {
        taken = line ? line->AppendPointWithHistorySet(point, set) : distance->AppendPointWithHistorySet(point, set);
        // Runs after the point is in, because a segment can be computed only once both
        // neighbouring widths have their two points. This pick may have completed the second one.
        CalculateParIndexSegments(set);
        // The bracket tools measure the tooth of the same index on its bracket tooth as well.
        if (distance && m_BracketMeasurementActive) {
            // The kind doubles as the tooth index here, so a kind without a bracket tooth of that
            // number adds nothing.
            if (Brackets::BracketTooth* tooth = GetTooth(kind))
                tooth->AddMeasurementPoint(point);
        }
    }
    // The push and the refresh do not depend on taken, which only tells the caller whether the
    // measurement accepted the point.
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateDrawing();
    return taken;
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartToothMeasurement(int kind, History::HistorySet* set)
{
    SetKindOfTools(2);
    // If this allocation fails, the pick mode still starts, but without history; the return
    // further down then skips the push and the refresh.
    History::HistorySet* working = set ? set : new (std::nothrow) History::HistorySet;
    RecordPickModeParameters(*this, working);
    GeometryParameters& parameters = m_Parameters;
    ClearPicks();
    // 16 selects tooth-measurement picking and is set together with the kind; StartSymmetryPicking
    // uses 17, and AcceptToothContours goes back to 0.
    parameters.pickMode = 16;
    parameters.toothMeasurementKind = kind;
    float x = 0.0f, z = 0.0f;
    bool maxilla = false;
    // Kind 25, for example, gives x = 210 and z = 180 - 15 * 1 = 165 with the lower jaw. A kind
    // outside 0-127 keeps the current camera and passes false for both jaws.
    if (ToothMeasurementCamera(kind, x, z, maxilla)) {
        SetViewCameraFit(Math::Point(0, 0, 0), Math::Point(x, 0, z), 0.6f, working);
        SetViewJaws(maxilla, !maxilla, working);
    } else {
        SetViewJaws(false, false, working);
    }
    // With a caller's set, the push and the refresh are the caller's part.
    if (set || !working)
        return;
    History::HistoryManager::GetInstance()->PushSet(working);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SelectBracketTooth(int tooth)
{
    auto* set = new (std::nothrow) History::HistorySet;
    // Unlike StartToothMeasurement, this gives up without a set, before any parameter has changed.
    if (!set) {
        Utils::WriteLog("Geometry::SelectBracketTooth memory error (1)");
        return;
    }
    RecordPickModeParameters(*this, set);
    // Stored without a range check: an index outside 0-31 is still selected, it only gets no view
    // of its own.
    m_Parameters.selectedBracketTooth = tooth;
    RestoreSectionedObjects(set, true);
    // Tooth indices 0-31 are the kinds of the teeth's width measurements: the same view.
    float x = 0.0f, z = 0.0f;
    bool maxilla = false;
    // The range test is needed because the camera table accepts kinds up to 127; index 40 would
    // otherwise get the view of an unrelated measurement.
    if (tooth >= 0 && tooth < 32 && ToothMeasurementCamera(tooth, x, z, maxilla)) {
        SetViewCameraFit(Math::Point(0, 0, 0), Math::Point(x, 0, z), 0.6f, set);
        SetViewJaws(maxilla, !maxilla, set);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartSymmetryPicking(History::HistorySet* set, bool ownStep)
{
    // Three cases: the caller's set is used, ownStep makes a new one, or there is none and the
    // mode starts unrecorded. Only a set made here is pushed and followed by the refresh.
    History::HistorySet* working = set;
    if (!working && ownStep)
        working = new (std::nothrow) History::HistorySet;
    RecordPickModeParameters(*this, working);
    ClearPicks();
    m_Parameters.pickMode = 17;
    // Without a symmetry object the upper jaw is taken.
    const bool mandible = m_Symetry && m_Symetry->IsMandible();
    SetViewCameraFit(Math::Point(0, 0, 0), mandible ? Math::Point(180, 0, 0) : Math::Point(0, 0, 180), 0.6f, working);
    SetViewJaws(!mandible, mandible, working);
    if (set || !working)
        return;
    History::HistoryManager::GetInstance()->PushSet(working);
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClipLineToBoxXY(Math::Point& a, Math::Point& b) const
{
    const Math::BoundingBox box = GetBoundingBox();
    // This is 2 to the power -52. A smaller step counts as parallel, which keeps the divisions
    // below away from zero.
    const double tolerance = std::ldexp(1.0, -52);
    // The line a + t (b - a) inside each slab of the rectangle.
    const double from[2] = {a.x, a.y};
    // Start and direction are copied as doubles before a and b are overwritten, because the new b
    // is still computed from the old a.
    const double step[2] = {double(b.x) - a.x, double(b.y) - a.y};
    const double low[2] = {box.min.x, box.min.y};
    const double high[2] = {box.max.x, box.max.y};
    // Starts as the whole infinite line, and each axis that is not parallel narrows it. If both
    // are parallel, the limits stay infinite and the points are left as they were.
    double first = -HUGE_VAL;
    double last = HUGE_VAL;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(step[axis]) <= tolerance) {
            // Parallel to this side pair: inside the slab or missing the rectangle.
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return;
            continue;
        }
        double t0 = (low[axis] - from[axis]) / step[axis];
        double t1 = (high[axis] - from[axis]) / step[axis];
        // A negative step meets the high side first, so the two parameters are put in ascending
        // order.
        if (t0 > t1)
            std::swap(t0, t1);
        // The line is inside the rectangle only where it is inside both slabs, hence the latest
        // entry and the earliest exit. From (0,0) to (1,0), with x from -10 to 30 and y = 0 inside
        // the box, first is -10 and last is 30.
        first = std::max(first, t0);
        last = std::min(last, t1);
    }
    // Both points coincide in x and y: no line; or the line misses the rectangle.
    if (!std::isfinite(first) || !std::isfinite(last) || first > last)
        return;
    // The parameters are not limited to 0..1, so the points may move outwards as well as inwards
    // until they lie on the border. As first <= last, the direction from a to b is kept; z is not
    // changed.
    a.x = static_cast<float>(from[0] + first * step[0]);
    a.y = static_cast<float>(from[1] + first * step[1]);
    b.x = static_cast<float>(from[0] + last * step[0]);
    b.y = static_cast<float>(from[1] + last * step[1]);
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateParIndexSegments(History::HistorySet* set)
{
    // With the setting off, no segment entries are created either.
    if (!ApplicationSettings::Settings::Instance().CreateParIndexSegments)
        return;
    // Segment kind and the two tooth-width kinds it joins, upper then lower, in kind order.
    static const int segments[22][3] = {
        {54, 4, 5},   {55, 3, 4},   {56, 2, 3},   {57, 1, 2},   {58, 0, 1},   {59, 8, 0},
        {60, 8, 9},   {61, 9, 10},  {62, 10, 11}, {63, 11, 12}, {64, 12, 13}, {65, 20, 21},
        {66, 19, 20}, {67, 18, 19}, {68, 17, 18}, {69, 16, 17}, {70, 24, 16}, {71, 24, 25},
        {72, 25, 26}, {73, 26, 27}, {74, 27, 28}, {75, 28, 29}};
    // The row starts with the segment, but the call takes it third: {58, 0, 1} joins the widths 0
    // and 1 into segment 58. All rows can be tried after each point, since filled segments and
    // incomplete widths return early.
    for (const auto& segment : segments)
        CalculateParIndexSegmentFromTeethMeasurements(segment[1], segment[2], segment[0], set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::InitToothMeasurementObjects(History::HistorySet* set)
{
    // Kind and the FDI numbers of the teeth its first and second point lie on.
    static const int bindings[][3] = {
        {32, 15, 16}, {33, 13, 14}, {34, 11, 12}, {35, 21, 22}, {36, 23, 24}, {37, 25, 26}, {38, 35, 36},
        {39, 33, 34}, {40, 31, 32}, {41, 41, 42}, {42, 43, 44}, {43, 45, 46}, {44, 13, 15}, {45, 23, 25},
        {46, 33, 35}, {47, 43, 45}, {58, 11, 12}, {57, 12, 13}, {56, 13, 14}, {55, 14, 15}, {54, 15, 16},
        {59, 21, 11}, {60, 21, 22}, {61, 22, 23}, {62, 23, 24}, {63, 24, 25}, {64, 25, 26}, {69, 31, 32},
        {68, 32, 33}, {67, 33, 34}, {66, 34, 35}, {65, 35, 36}, {70, 41, 31}, {71, 41, 42}, {72, 42, 43},
        {73, 43, 44}, {74, 44, 45}, {75, 45, 46}, {49, 14, 24}, {50, 34, 44}, {48, 16, 26}, {51, 36, 46},
        {121, 13, 23}, {122, 16, 26}, {124, 33, 43}, {125, 36, 46}};
    // Upper teeth have the id FDI x 256, lower teeth (256 + FDI) x 256.
    const auto meshId = [](int fdi) { return (fdi < 30 ? fdi : 256 + fdi) * 256; };
    // Holds a set only when the caller gave none, so a set made here is freed on any way out
    // before the push.
    std::unique_ptr<History::HistorySet> own(set ? nullptr : new (std::nothrow) History::HistorySet());
    History::HistorySet* step = set ? set : own.get();
    if (!step) {
        Utils::WriteLog("Geometry::InitToothMeasurementObjects memory error");
        return;
    }
    for (const auto& binding : bindings) {
        // Looks up without creating: kinds nobody has measured stay out of the map.
        const auto found = m_ToothMeasurements.find(binding[0]);
        if (found == m_ToothMeasurements.end())
            continue;
        // The cast skips empty entries and other classes. For {48, 16, 26} the ids are 16 * 256 =
        // 4096 and 26 * 256 = 6656; a lower tooth such as 36 gives (256 + 36) * 256 = 74752.
        if (auto* measurement = dynamic_cast<Measurements::PointToPointMeasurement*>(found->second))
            measurement->SetObjectIds(meshId(binding[1]), meshId(binding[2]), step);
    }
    if (own)
        History::HistoryManager::GetInstance()->PushSet(own.release());
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateParIndexSegmentFromTeethMeasurements(int toothA, int toothB, int segment,
                                                             History::HistorySet* set)
{
    using Measurements::PointToPointMeasurement;
    // The segment's entry is created even if the widths turn out to be missing. A failed creation
    // gives null, which the cast passes on to the test below.
    auto* target = dynamic_cast<PointToPointMeasurement*>(FindOrCreateToothMeasurement(
        this, m_ToothMeasurements, segment, "Geometry::CalculateParIndexSegmentFromTeethMeasurements Memory error"));
    // A segment that holds any point is never recomputed.
    if (!target || !target->HasNoPoints())
        return;
    // The widths are only looked up, so a tooth that was not measured does not get an empty
    // measurement here.
    const auto find = [this](int kind) -> PointToPointMeasurement* {
        const auto found = m_ToothMeasurements.find(kind);
        return found == m_ToothMeasurements.end() ? nullptr : dynamic_cast<PointToPointMeasurement*>(found->second);
    };
    PointToPointMeasurement* a = find(toothA);
    PointToPointMeasurement* b = find(toothB);
    // Both widths need both ends, since the search below reads points 0 and 1 of each.
    if (!a || !b || !a->HasBothPoints() || !b->HasBothPoints())
        return;
    // The nearest pair of end points, the first of equally near ones.
    int bestA = 0, bestB = 0;
    double best = HUGE_VAL;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const Math::Point& p = a->GetState().At(i).point;
            const Math::Point& q = b->GetState().At(j).point;
            const double dx = double(p.x) - q.x, dy = double(p.y) - q.y, dz = double(p.z) - q.z;
            const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The strict comparison keeps the first of equal pairs. With ends at x = 0 and 8 on
            // one tooth and 9 and 16 on the other, the distances are 9, 16, 1 and 8, so the pair 8
            // and 9 wins with bestA = 1 and bestB = 0.
            if (distance < best) {
                best = distance;
                bestA = i;
                bestB = j;
            }
        }
    }
    // The point of toothA goes in first, in the order InitToothMeasurementObjects binds the
    // meshes: segment 59 joins the widths 8 and 0, and its points are bound to teeth 21 and 11.
    // From here on the segment has points and later calls leave it alone.
    target->AppendPointWithHistorySet(a->GetState().At(bestA), set);
    target->AppendPointWithHistorySet(b->GetState().At(bestB), set);
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateToothBracket(int toothIndex, double distance)
{
    // The sign is tested before the cast, which would turn -1 into a very large unsigned index.
    GeometryObject* mesh = toothIndex < 0 ? nullptr : GetObjectOfTooth(static_cast<unsigned>(toothIndex));
    if (!mesh)
        return;
    // A hidden mesh or a tooth without bracket data skips only the bracket update; the refresh and
    // the modified mark below still follow.
    if (mesh->IsVisible()) {
        if (Brackets::BracketTooth* tooth = GetTooth(toothIndex))
            tooth->UpdateBracket(mesh, distance, true, nullptr);
    }
    UpdateState();
    UpdateDrawing();
    StateModified();
}

} // namespace Tovo::Geometry
