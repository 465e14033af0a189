// The crown contour of a bracket tooth and the bracket placed on it: the tooth's mesh is cut
// through the middle of the crown, the cut is chained into one contour, its two ends found, and
// the walk from the start end to the contour position gives the bracket point, the bracket
// frame, the slot and the bracket distance. Everything is in the tooth object's coordinates.

#include "tovo/brackets/BracketTooth.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/math/Plane.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <iterator>

namespace Tovo::Brackets {

using Math::Plane;
using Math::Point;
using Math::Vector;

namespace {

// A contour shorter than this (mm) is built again from the far measurement point.
constexpr float ShortContour = 2.0f;
// The start search of the chain stops at a segment this near (mm) to its measurement point:
// the farthest-point search without axis, the nearest-point search with axis.
constexpr float FarSearchStop = 3.0f;
constexpr float NearSearchStop = 2.0f;
constexpr float NearSearchStart = 1000.0f;
// The faces of the cut lie within this many times the spread of the measurement points.
constexpr float CutRadiusFactor = 2.5f;
// The arms of the bracket frame, the slot's half length and its height over the crown (mm).
constexpr float FrameArm = 10.0f;
constexpr float SlotHalfLength = 3.0f;
constexpr float SlotHeight = 3.0f;

const Vector Up(0.0f, 0.0f, 1.0f);

Point Flat(Point p)
{
    p.z = 0.0f;
    return p;
}

float FromOrigin(const Point& p)
{
    return (Flat(p) - Point()).Length();
}

Plane ThroughPoints(const Point& a, const Point& b, const Point& c)
{
    Plane plane;
    plane.SetFromPoints(a, b, c);
    return plane;
}

Plane ThroughPointWithNormal(const Point& p, const Vector& normal)
{
    Plane plane;
    plane.SetFromPointAndNormal(p, normal);
    return plane;
}

bool InFront(const Plane& plane, const Point& p)
{
    return plane.IsInFront(p, DBL_EPSILON);
}

Point Midpoint(const Point& a, const Point& b)
{
    return Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

} // namespace

// ----------------------------------------------------------------------------------------------
void BracketTooth::BuildContour(Geometry::GeometryObject* tooth, bool force, bool useFarPoint)
{
    BuildCrownContour(tooth, force, useFarPoint, false);
}

void BracketTooth::BuildContourOnAxis(Geometry::GeometryObject* tooth, bool force)
{
    BuildCrownContour(tooth, force, false, true);
}

void BracketTooth::PlaceAtContourPosition(Geometry::GeometryObject* tooth)
{
    if (HasAxis())
        BuildContourOnAxis(tooth, true);
    else
        BuildContour(tooth, true, false);
}

float BracketTooth::GetContourLength() const
{
    float length = 0.0f;
    for (const Segment& segment : m_ContourSegments)
        length += (m_ContourPoints[segment.second] - m_ContourPoints[segment.first]).Length();
    return length;
}

// ----------------------------------------------------------------------------------------------
int BracketTooth::AddContourEdgePoint(const Plane& section, const Point& a, const Point& b, int vertexA, int vertexB)
{
    int& index = m_EdgePoints[std::min(vertexA, vertexB)].try_emplace(std::max(vertexA, vertexB), -1).first->second;
    if (index < 0) {
        index = static_cast<int>(m_ContourPoints.size());
        m_ContourPoints.push_back(section.IntersectLine(a, b));
    }
    return index;
}

void BracketTooth::ChainSegments(std::list<Segment>& pending, bool atFront)
{
    for (;;) {
        const int end = atFront ? m_ContourSegments.front().first : m_ContourSegments.back().second;
        const auto touching = std::find_if(pending.begin(), pending.end(), [end](const Segment& s) {
            return s.first == end || s.second == end;
        });
        if (touching == pending.end())
            return;
        Segment s = *touching;
        pending.erase(touching);
        // Turned so that it runs on from the contour's end.
        if ((s.first == end) == atFront)
            s = Segment(s.second, s.first);
        if (atFront)
            m_ContourSegments.push_front(s);
        else
            m_ContourSegments.push_back(s);
    }
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::BuildCrownContour(Geometry::GeometryObject* tooth, bool force, bool useFarPoint, bool onAxis)
{
    if (!HasMeasurementPoints() || !tooth) {
        m_EdgePoints.clear();
        m_ContourPoints.clear();
        m_ContourSegments.clear();
        m_WalkStart = -1;
        return;
    }
    if (m_ContourBuilt && !force)
        return;
    m_WalkStart = -1;
    m_BracketDistance = 0.0f;
    m_ContourBuilt = true;
    m_EdgePoints.clear();
    m_ContourPoints.clear();
    m_ContourSegments.clear();
    m_SegmentsSpare.clear();

    // The contact points (m0, m1) and the crown's sides (m2, m3); a and b the contact points on
    // the horizontal plane, in the jaw's order.
    const Point m0 = m_MeasurementPoints[0].point, m1 = m_MeasurementPoints[1].point;
    Point m2 = m_MeasurementPoints[2].point, m3 = m_MeasurementPoints[3].point;
    if (!onAxis && FromOrigin(m2) > FromOrigin(m3))
        std::swap(m2, m3);
    Point a = Flat(m0), b = Flat(m1);
    if (SwapsContactOrder(m0, m1, m2, m3, m_ToothIndex < 16))
        std::swap(a, b);
    const Vector across = b - a;
    const float ratio = m_Settings.mesioDistalRatio;
    const Point reference1 = m_ReferencePoints[1].point;

    // The section plane, the side plane one unit behind it and the cone axis.
    const Plane section =
        onAxis ? ThroughPoints(m3, reference1, m2) : ThroughPointWithNormal(Midpoint(a, b), (a - b) * 0.5f);
    const Vector n(section.normal);
    Plane side = ThroughPoints(m3, m2, m2 + n);
    const Vector back = -Vector(side.normal);
    side = ThroughPoints(m3 + back, m2 + back, m2 + n + back);
    if (onAxis) {
        m_ConeAxisPoints[0].point = m_AxisPoints[0].point;
        m_ConeAxisPoints[1].point = m_AxisPoints[1].point;
    } else {
        const Point c0 = m2 + (m3 - m2) * m_Settings.axisRatio;
        const Point c1 = m0 + across * ratio;
        m_ConeAxisPoints[0].point = c0;
        m_ConeAxisPoints[1].point = c0 + (c1 - c0) * 2.0f;
    }

    // The faces near the crown and in front of the side plane, cut by the section plane.
    const Point centre((m0.x + m1.x + m2.x + m3.x) / 4.0f, (m0.y + m1.y + m2.y + m3.y) / 4.0f,
                       (m0.z + m1.z + m2.z + m3.z) / 4.0f);
    float spread = 0.0f;
    for (const Point& m : {m0, m1, m2, m3})
        spread = std::max(spread, (m - centre).Length());
    const float radius = CutRadiusFactor * spread;
    const Geometry::Vertex* vertices = tooth->GetVertices();
    const Geometry::Face* faces = tooth->GetFaces();
    std::list<Segment> pending;
    for (int f = 0; vertices && faces && f < tooth->GetFaceCount(); ++f) {
        const int* v = faces[f].corners;
        const Point p[3] = {vertices[v[0]].position, vertices[v[1]].position, vertices[v[2]].position};
        const bool near = (p[0] - centre).Length() < radius || (p[1] - centre).Length() < radius ||
                          (p[2] - centre).Length() < radius;
        if (!near || !InFront(side, p[0]) || !InFront(side, p[1]) || !InFront(side, p[2]))
            continue;
        m_SegmentsSpare.push_back(f);
        const bool s[3] = {InFront(section, p[0]), InFront(section, p[1]), InFront(section, p[2])};
        if (s[0] == s[1] && s[1] == s[2])
            continue;
        // The corner alone on its side is shared by the two cut edges, which run towards it.
        int alone = 2, first = 1, second = 0;
        if (s[1] == s[2]) {
            alone = 0;
            first = 2;
            second = 1;
        } else if (s[0] == s[2]) {
            alone = 1;
            first = 0;
            second = 2;
        }
        const int i = AddContourEdgePoint(section, p[first], p[alone], v[first], v[alone]);
        const int j = AddContourEdgePoint(section, p[second], p[alone], v[second], v[alone]);
        pending.emplace_back(i, j);
    }

    // The chain's start: without axis the first segment within 3 mm of the measurement point,
    // else the farthest; with axis the first within 2 mm of measurement point 3, else the nearest.
    const Point start = onAxis || useFarPoint ? m3 : m2;
    auto chosen = pending.end();
    float best = onAxis ? NearSearchStart : -1.0f;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        for (int end : {it->second, it->first}) {
            const float distance = (start - m_ContourPoints[end]).Length();
            if (onAxis ? distance < best : distance > best) {
                best = distance;
                chosen = it;
            }
        }
        if (onAxis ? best <= NearSearchStop : best <= FarSearchStop)
            break;
    }
    if (chosen != pending.end()) {
        m_ContourSegments.push_back(*chosen);
        pending.erase(chosen);
        ChainSegments(pending, true);
        ChainSegments(pending, false);
    }
    if (!onAxis && GetContourLength() < ShortContour && !useFarPoint) {
        BuildCrownContour(tooth, true, true, false);
        return;
    }
    m_ContourEnds[0] = m_ContourEnds[1] = Point();
    if (m_ContourSegments.empty())
        return;

    // The contour's ends: the first points of the segments farthest across the crown from the
    // chain's two ends, on either side of the plane across the crown.
    const std::vector<Segment> chain(m_ContourSegments.begin(), m_ContourSegments.end());
    const int chainFront = chain.front().first, chainBack = chain.back().second;
    const Plane crossing =
        ThroughPoints(m2 + (m3 - m2) * std::clamp(m_Settings.axisRatio, 0.01f, 0.99f), m0, m1);
    const Point frontOnCrossing = crossing.ProjectPoint(m_ContourPoints[chainFront]);
    const Point backOnCrossing = crossing.ProjectPoint(m_ContourPoints[chainBack]);
    const bool frontSide = InFront(crossing, m_ContourPoints[chainFront]);
    int endIndex[2] = {-1, -1};
    float endDistance[2] = {-1.0f, -1.0f};
    for (const Segment& segment : chain) {
        const Point& p = m_ContourPoints[segment.first];
        const Point onCrossing = crossing.ProjectPoint(p);
        const int e = InFront(crossing, p) == frontSide ? 0 : 1;
        const float distance = (onCrossing - (e == 0 ? frontOnCrossing : backOnCrossing)).Length();
        if (distance > endDistance[e]) {
            endDistance[e] = distance;
            endIndex[e] = segment.first;
        }
    }
    if (onAxis) {
        const Point target[2] = {reference1,
                                 IsIncisorOrCanine() ? reference1 : m_ReferencePoints[2].point};
        for (int e = 0; e < 2; ++e) {
            float nearest = NearSearchStart;
            for (const Segment& segment : chain) {
                const float distance = (m_ContourPoints[segment.first] - target[e]).Length();
                if (distance <= nearest) {
                    nearest = distance;
                    endIndex[e] = segment.first;
                }
            }
        }
    }
    for (int e = 0; e < 2; ++e)
        if (endIndex[e] >= 0)
            m_ContourEnds[e] = m_ContourPoints[endIndex[e]];

    // The walk from the start end to the contour position, in the direction away from the
    // tooth's far side; the plane at the mesio-distal ratio holds the bracket point.
    const bool backward = !(FromOrigin(m_ContourPoints[chainBack]) > FromOrigin(m_ContourPoints[chainFront]));
    m_ContourStartIndex = onAxis || backward ? 0 : 1;
    const Plane atRatio = onAxis ? ThroughPointWithNormal(m3 + across * (ratio - 0.5f), n)
                                 : ThroughPointWithNormal(a + across * ratio, -(across * ratio));
    m_WalkStart = endIndex[m_ContourStartIndex];
    m_WalkBackward = backward;
    m_CrossingNormal = Vector(crossing.normal);
    const float position = m_Settings.contourPosition;
    bool found = false;
    float walked = 0.0f;
    WalkContour([&](const Point& from, const Point& to) {
        const float length = (to - from).Length();
        if (!found && walked <= position && position <= walked + length) {
            const Vector direction = Math::Normalized(to - from);
            const Point point = atRatio.ProjectPoint(from + direction * (position - walked));
            m_BracketPoint = point;
            m_Settings.SetBracketFramePoint(0, point);
            m_Settings.SetBracketFramePoint(2, point - direction * FrameArm);
            m_Settings.SetBracketFramePoint(1, point + Vector(atRatio.normal) * FrameArm);
            found = true;
        }
        walked += length;
        return true;
    });
    m_ContourWalkLength = walked;
    if (!found)
        return;

    // The slot over the bracket point, turned by the angulation.
    const Point f0 = m_Settings.GetBracketFramePoint(0), f1 = m_Settings.GetBracketFramePoint(1),
                f2 = m_Settings.GetBracketFramePoint(2);
    const Vector u = -Math::Normalized(f2 - f0);
    const Vector w = Math::Normalized(f1 - f0);
    const Vector up(ThroughPoints(f0, f2, f1).normal);
    const Point slotCentre = f0 + up * SlotHeight;
    const float angle = -m_Settings.GetAngulation() * DegreesToRadians;
    const Vector along = Math::Normalized(u * std::cos(angle) + w * std::sin(angle));
    const Vector half = Math::Normalized(along.Cross(up * SlotHeight)) * SlotHalfLength;
    m_Settings.SetSlotPoint(3, slotCentre + along);
    m_Settings.SetSlotPoint(1, slotCentre);
    m_Settings.SetSlotPoint(2, slotCentre - half);
    m_Settings.SetSlotPoint(0, slotCentre + half);

    // The bracket's distance from the start end.
    const Point startEnd = m_ContourEnds[m_ContourStartIndex];
    const Point reference = onAxis ? startEnd : atRatio.ProjectPoint(startEnd);
    m_BracketDistance = (m_BracketPoint - reference).Length();
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::WalkContour(const std::function<bool(const Point&, const Point&)>& visit) const
{
    if (m_WalkStart < 0)
        return;
    const std::vector<Segment> chain(m_ContourSegments.begin(), m_ContourSegments.end());
    bool started = false;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const Segment& segment = m_WalkBackward ? chain[chain.size() - 1 - k] : chain[k];
        const int from = m_WalkBackward ? segment.second : segment.first;
        const int to = m_WalkBackward ? segment.first : segment.second;
        started = started || from == m_WalkStart;
        if (started && !visit(m_ContourPoints[from], m_ContourPoints[to]))
            return;
    }
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::PlaceAtDistance(float distance)
{
    PlaceAtCrossingDistance(distance, false);
}

void BracketTooth::PlaceAtDistanceOnAxis(float distance)
{
    PlaceAtCrossingDistance(distance, true);
}

void BracketTooth::PlaceAtCrossingDistance(float distance, bool onAxis)
{
    const Point startEnd = m_ContourEnds[m_ContourStartIndex];
    float walked = 0.0f;
    WalkContour([&](const Point& from, const Point& to) {
        const auto d0 = static_cast<float>(ThroughPointWithNormal(from, m_CrossingNormal).Distance(startEnd));
        const auto d1 = static_cast<float>(ThroughPointWithNormal(to, m_CrossingNormal).Distance(startEnd));
        const float length = (to - from).Length();
        if (distance < std::min(d0, d1) || distance > std::max(d0, d1)) {
            walked += length;
            return true;
        }
        const float fraction = d1 != d0 ? (distance - d0) / (d1 - d0) : 0.0f;
        m_BracketPoint = from + (to - from) * fraction;
        const float position = walked + length * fraction;
        m_Settings.SetContourPosition(position);
        if (onAxis)
            m_Settings.axisContourPosition = position;
        m_BracketDistance =
            static_cast<float>(ThroughPointWithNormal(m_BracketPoint, m_CrossingNormal).Distance(startEnd));
        return false;
    });
}

// ----------------------------------------------------------------------------------------------
void BracketTooth::PlaceBracket(Geometry::GeometryObject* tooth, double distance, bool record,
                                History::HistorySet* set)
{
    if (!HasMeasurementPoints())
        return;
    if (record && set)
        RecordSettings(set);
    else if (record)
        RecordSettingsStep();
    m_Settings.afterMode = false;
    m_Settings.showSagittalRing = m_Settings.showAxialRing = false;
    m_Settings.showXAxis = m_Settings.showYAxis = m_Settings.showZAxis = true;
    m_Settings.onWire = false;
    m_Settings.placed = true;
    if (HasAxis()) {
        BuildContourOnAxis(tooth, true);
        PlaceAtDistanceOnAxis(static_cast<float>(distance));
    } else {
        BuildContour(tooth, true, false);
        PlaceAtDistance(static_cast<float>(distance));
    }
    ComputeMeasurements();
}

void BracketTooth::PlaceAtDefaultPosition(Geometry::GeometryObject* tooth)
{
    m_Settings.SetMesioDistalRatio(0.5f);
    m_Settings.angulation = 0.0f;
    PlaceBracket(tooth, DefaultBracketDistance, false, nullptr);
}

void BracketTooth::UpdateBracket(Geometry::GeometryObject* tooth, double distance, bool record,
                                 History::HistorySet* set)
{
    if (!HasMeasurementPoints() || !tooth)
        return;
    PlaceBracket(tooth, distance, record, set);
    ComputeMeasurements();
}

} // namespace Tovo::Brackets
