// The artificial root of a clipped crown: a short closed cylinder on the tooth's root axis below
// the crown, joined to the crown's border by a band that narrows from the crown to the cylinder.
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"

#include <cmath>
#include <vector>

namespace Tovo::Contours {

namespace {

using Geometry::WorkFace;
using Geometry::WorkVertex;
using Math::MeshEdge;
using Math::PlaneD;
using Math::VectorD;

// This is the machine epsilon of double, so the side test against the centre plane has next to no
// slack.
constexpr double ConeSideTolerance = 2.220446049250313e-16;
// RingVertices times RingStepDegrees must stay 360, otherwise the wrap from the last ring vertex
// to the first would span a gap or an overlap.
constexpr int RingVertices = 36;
constexpr int RingStepDegrees = 10;
// The band from the crown toward the cylinder: layers of this share of the way each.
constexpr int BandLayers = 4;
constexpr double BandShare = 0.2;

const VectorD& ConePosition(const std::vector<WorkVertex>& vertices, int v)
{
    return vertices[static_cast<size_t>(v)].position;
}

// On a closed chain the sum includes the edge back to the first vertex, so it is the full
// perimeter that shares of length are measured against.
double ChainLength(const std::vector<WorkVertex>& vertices, const std::vector<MeshEdge>& chain)
{
    double length = 0.0;
    for (const MeshEdge& edge : chain)
        length += (ConePosition(vertices, edge.secondVertex) - ConePosition(vertices, edge.firstVertex)).Length();
    return length;
}

// Stores in each source vertex's second vector the way to the point of the target chain at the
// same share of its length, the target walked backward from the vertex nearest (across the axis
// plane) to the source's first vertex.
void MatchChains(std::vector<WorkVertex>& vertices, const std::vector<MeshEdge>& source,
                 const std::vector<MeshEdge>& target, const PlaneD& axisPlane)
{
    const size_t n = target.size();
    auto y = [&](size_t g) -> const VectorD& { return ConePosition(vertices, target[g % n].firstVertex); };
    const VectorD s0 = ConePosition(vertices, source.front().firstVertex);
    size_t start = 0;
    double best = 100000.0;
    for (size_t g = 0; g < n; ++g) {
        // Only the target point is projected. If s0 lies off the plane, every candidate gains the
        // same offset along the axis, which leaves their ranking unchanged.
        const double distance = (axisPlane.ProjectPoint(y(g)) - s0).Length();
        if (distance < best) {
            best = distance;
            start = g;
        }
    }
    vertices[static_cast<size_t>(source.front().firstVertex)].normal = y(start) - s0;
    const double targetLength = ChainLength(vertices, target);
    // A target without length offers no shares to match, so only the first source vertex gets a
    // displacement.
    if (!(targetLength > 0.0))
        return;
    // Source length per unit of target length. With a source of 20 and a target of 10 the ratio is
    // 2, and a source vertex at 5 belongs at 2.5 on the target.
    const double ratio = ChainLength(vertices, source) / targetLength;

    size_t walked = 0;
    size_t g = start;
    double covered = 0.0;
    double along = 0.0;
    for (size_t i = 1; i < source.size(); ++i) {
        const int s = source[i].firstVertex;
        along += (ConePosition(vertices, s) - ConePosition(vertices, source[i - 1].firstVertex)).Length();
        const size_t previous = (g + n - 1) % n;
        double segment = (y(previous) - y(g)).Length();
        // Both lengths only grow, so the target position carries over from one source vertex to
        // the next and is never searched again. The walked limit stops it before a full lap, even
        // if rounding pushes along slightly past the end.
        while (along > ratio * (covered + segment) && walked + 1 < n) {
            covered += segment;
            g = (g + n - 1) % n;
            ++walked;
            segment = (y((g + n - 1) % n) - y(g)).Length();
        }
        const VectorD& from = y(g);
        const VectorD& to = y((g + n - 1) % n);
        // The remainder is interpolated inside the current target segment. With ratio 2, along 5,
        // covered 2 and segment 2 the share is (5 - 4) / 4 = 0.25, which is 2.5 along the target.
        // A segment of no length uses its start point.
        const double share = segment > 0.0 ? (along - ratio * covered) / (ratio * segment) : 0.0;
        vertices[static_cast<size_t>(s)].normal = from + (to - from).Scale(share) - ConePosition(vertices, s);
    }
}

} // namespace

// The factor multiplies the sum of the crown's two widths, not one width. The table repeats every
// eight indices except at remainder 0, where 0 and 8 get 0.13 but 16 and 24 get 0.115. Widths 10
// and 7 at index 12 (remainder 4) give a radius of 17 * 0.175 = 2.975.
float ToothContour::ConeRadiusFactor(int toothIndex)
{
    switch (toothIndex % 8) {
    case 4:
    case 5:
    case 6:
        return 0.175f;
    case 3:
        return 0.1625f;
    case 0:
        return toothIndex == 0 || toothIndex == 8 ? 0.13f : 0.115f;
    default:
        return 0.115f;
    }
}

// Cuts the polyline with the plane through c across n and returns the vector from the first
// crossing to the last, skipping crossings in between. A single crossing or none gives the zero
// vector. The points are taken as an open chain, so no segment from the last back to the first is
// tested.
Math::Vector ToothContour::ContourChord(const std::vector<Math::GeometryObjectPoint>& points, const Math::Point& c,
                                        const Math::Vector& n)
{
    Math::Plane plane;
    plane.SetFromPointAndNormal(c, n);
    bool found = false;
    Math::Point first, last;
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
        const Math::Point& p0 = points[j].point;
        const Math::Point& p1 = points[j + 1].point;
        // Only a strict change of side counts, which also guarantees that the line meets the plane
        // at one point.
        if (plane.SignedDistance(p0) * plane.SignedDistance(p1) >= 0.0)
            continue;
        last = plane.IntersectLine(p0, p1);
        if (!found)
            first = last;
        found = true;
    }
    return found ? last - first : Math::Vector(0.0f, 0.0f, 0.0f);
}

bool ToothContour::CreateRootCone(std::vector<Geometry::WorkFace>& faces, std::vector<Geometry::WorkVertex>& vertices,
                                  std::vector<Math::MeshEdge>& coneEdges, const Brackets::BracketTooth* tooth,
                                  int toothIndex)
{
    // coneEdges serves twice: here it receives the crown's border, and at the end it is refilled
    // with the cylinder's top ring. The empty check also protects the division for the centre.
    if (!tooth || !FindLongestBorderLoop(faces, vertices, coneEdges, false) || coneEdges.empty())
        return false;
    VectorD centre;
    for (const MeshEdge& edge : coneEdges)
        centre += ConePosition(vertices, edge.firstVertex);
    centre = centre.Scale(1.0 / static_cast<double>(coneEdges.size()));

    // The crown's two widths: across its measurement points, else the contour's longest chord
    // through the centre and the chord across it.
    double w1 = 0.0;
    double w2 = 0.0;
    if (tooth->HasMeasurementPoints()) {
        w1 = VectorD(tooth->GetMeasurementPoint(0).point - tooth->GetMeasurementPoint(1).point).Length();
        w2 = VectorD(tooth->GetMeasurementPoint(2).point - tooth->GetMeasurementPoint(3).point).Length();
    } else {
        const Math::Point c = Math::Point::FromVectorD(centre);
        Math::Vector longest(0.0f, 0.0f, 0.0f);
        // Each contour point supplies a cutting direction, and the longest resulting chord becomes
        // the first width. Using that chord as the next plane's normal makes the second width
        // perpendicular to it.
        for (const Math::GeometryObjectPoint& p : m_Points) {
            const Math::Vector chord = ContourChord(m_Points, c, p.point - c);
            if (chord.Length() > longest.Length())
                longest = chord;
        }
        w1 = longest.Length();
        w2 = ContourChord(m_Points, c, longest).Length();
    }
    const double r = (w1 + w2) * ConeRadiusFactor(toothIndex);

    VectorD axis(tooth->GetConeAxisDirection());
    PlaneD centrePlane;
    centrePlane.SetFromPointAndNormal(centre, axis);
    // The deepest border vertex on the far side of the centre plane sets the extra drop, so the
    // base clears an uneven border. With a cone size of 3 and a depth of 1.5 the base lies 4.5
    // from the centre.
    double depth = 0.0;
    for (const MeshEdge& edge : coneEdges) {
        const VectorD& p = ConePosition(vertices, edge.firstVertex);
        if (!centrePlane.IsInFront(p, ConeSideTolerance))
            depth = std::max(depth, centrePlane.Distance(p));
    }
    // The axis must have unit length from here on, because the base offset and the cylinder's
    // height of 1 are measured along it.
    axis.Normalize();
    const int coneSize = m_Owner ? m_Owner->GetConeSize() : 3;
    const VectorD base = centre - axis.Scale(coneSize + depth);

    PlaneD basePlane;
    basePlane.SetFromPointAndNormal(base, axis);
    const VectorD towards =
        m_Points.empty() ? ConePosition(vertices, coneEdges.front().firstVertex) : VectorD(m_Points.front().point);
    // Projecting into the base plane makes u perpendicular to the axis, so u and v span the ring's
    // circle. Angle zero faces the first contour point, or the first border vertex if there are no
    // points.
    VectorD u = basePlane.ProjectPoint(towards) - base;
    u.Normalize();
    VectorD v = u.Cross(axis);
    v.Normalize();

    // These indices rely on the order of the loop below, which appends the tip ring first and the
    // base ring second.
    const int lower = static_cast<int>(vertices.size());
    const int upper = lower + RingVertices;
    const VectorD tip = base - axis;
    for (const VectorD& ringCentre : {tip, base}) {
        for (int j = 0; j < RingVertices; ++j) {
            const auto angle = static_cast<float>(j * RingStepDegrees * M_PI / 180.0);
            vertices.emplace_back(ringCentre + u.Scale(r * std::cos(angle)) + v.Scale(r * std::sin(angle)), VectorD());
        }
    }
    const int tipVertex = static_cast<int>(vertices.size());
    vertices.emplace_back(tip, VectorD());
    auto ring = [](int first, int j) { return first + j % RingVertices; };
    for (int j = 0; j < RingVertices; ++j) {
        AddWorkFace(faces, vertices, tipVertex, ring(lower, j + 1), ring(lower, j), true);
        faces.back().flags = 0;
    }
    // Each side quad is split into two triangles, wound so that they run along the lower ring
    // against the bottom fan's direction. This keeps the orientation consistent across the shared
    // edges.
    for (int j = 0; j < RingVertices; ++j) {
        AddWorkFace(faces, vertices, ring(upper, j), ring(lower, j), ring(upper, j + 1), true);
        AddWorkFace(faces, vertices, ring(upper, j + 1), ring(lower, j), ring(lower, j + 1), true);
    }
    // The top ring stays open for the band. Its edges run against the side faces, which is the
    // direction the adjoining strip faces need.
    coneEdges.clear();
    for (int j = 0; j < RingVertices; ++j)
        coneEdges.emplace_back(ring(upper, j), ring(upper, j + 1));
    return true;
}

bool ToothContour::MergeToothAndCone(std::vector<Geometry::WorkFace>& faces,
                                     std::vector<Geometry::WorkVertex>& vertices, const Brackets::BracketTooth* tooth,
                                     int toothIndex)
{
    std::vector<MeshEdge> crown;
    // The crown's border is taken before the cylinder exists, since afterwards the cylinder's open
    // ring would be a border loop too.
    if (!tooth || !FindLongestBorderLoop(faces, vertices, crown, false))
        return false;
    std::vector<MeshEdge> cone;
    if (!CreateRootCone(faces, vertices, cone, tooth, toothIndex))
        return false;
    if (crown.size() < 2 || cone.size() < 2) {
        Utils::WriteLog("ToothContour::MergeToothAndCone found cone and crown edges size is to small (%d, %d)",
                        static_cast<int>(crown.size()), static_cast<int>(cone.size()));
        return false;
    }

    PlaneD axisPlane;
    axisPlane.SetFromPointAndNormal(ConePosition(vertices, crown.front().firstVertex),
                                    VectorD(tooth->GetConeAxisDirection()));
    // Matching has to follow CreateRootCone, whose faces are added with normals, because it reuses
    // the same vector of each vertex for displacements.
    MatchChains(vertices, cone, crown, axisPlane);
    MatchChains(vertices, crown, cone, axisPlane);

    // The band: each layer copies the crown border a share of the way toward its matches.
    for (WorkVertex& vertex : vertices)
        vertex.link = 0;
    // A link of -1 means not copied yet, and copyOf later replaces it with the index of the copy.
    for (const std::vector<MeshEdge>* chain : {&crown, &cone}) {
        for (const MeshEdge& edge : *chain) {
            vertices[static_cast<size_t>(edge.firstVertex)].link = -1;
            vertices[static_cast<size_t>(edge.secondVertex)].link = -1;
        }
    }
    // Edges that meet at a vertex share one copy, so the layer has no cracks. The copy keeps the
    // full displacement and a link of -1, which lets the next layer move it by an equal step. It
    // is built before push_back, which may reallocate and invalidate the reference to the
    // original.
    auto copyOf = [&vertices](int p) {
        if (vertices[static_cast<size_t>(p)].link == -1) {
            const WorkVertex& original = vertices[static_cast<size_t>(p)];
            WorkVertex copy(original.position + original.normal.Scale(BandShare), original.normal);
            copy.link = -1;
            vertices.push_back(copy);
            vertices[static_cast<size_t>(p)].link = static_cast<int>(vertices.size()) - 1;
        }
        return vertices[static_cast<size_t>(p)].link;
    };
    for (int layer = 0; layer < BandLayers; ++layer) {
        for (MeshEdge& edge : crown) {
            const int p = edge.firstVertex;
            const int q = edge.secondVertex;
            const int cp = copyOf(p);
            const int cq = copyOf(q);
            // No normals: the corners' second vectors hold the displacements the next layer uses.
            AddWorkFace(faces, vertices, cq, p, q, false);
            AddWorkFace(faces, vertices, p, cq, cp, false);
            // The edge now names the copies, so after each pass crown holds the newest ring and
            // the next layer starts from there.
            edge = MeshEdge(cp, cq);
        }
    }

    // The closing strip between the band's last ring and the cylinder's top ring, by arc length.
    const size_t k = crown.size();
    const size_t t = cone.size();
    auto kv = [&crown, k](size_t i) { return crown[i % k].firstVertex; };
    auto tv = [&cone, t](size_t i) { return cone[i % t].firstVertex; };
    size_t tStart = 0;
    double best = 0.0;
    for (size_t i = 0; i < t; ++i) {
        const double distance = (ConePosition(vertices, tv(i)) - ConePosition(vertices, kv(0))).Length();
        if (i == 0 || distance < best) {
            best = distance;
            tStart = i;
        }
    }
    const double crownLength = ChainLength(vertices, crown);
    const double coneLength = ChainLength(vertices, cone);
    double lk = 0.0;
    double lt = 0.0;
    size_t ki = 0;
    size_t ti = 0;
    // Each triangle advances one side by one edge, so k + t triangles close the strip exactly once
    // around.
    for (size_t made = 0; made < k + t; ++made) {
        // The cylinder ring is walked backward to run alongside the crown. Adding t first keeps
        // the unsigned subtraction from wrapping: start 2, t 36 and ti 5 give 33.
        const size_t current = (tStart + t - ti % t) % t;
        const size_t previous = (current + t - 1) % t;
        const double crownEdge = (ConePosition(vertices, kv(ki + 1)) - ConePosition(vertices, kv(ki))).Length();
        const double coneEdge = (ConePosition(vertices, tv(previous)) - ConePosition(vertices, tv(current))).Length();
        const double crownNext = crownLength > 0.0 ? (lk + crownEdge) / crownLength : 1.0;
        const double coneNext = coneLength > 0.0 ? (lt + coneEdge) / coneLength : 1.0;
        // The side whose next vertex comes at the smaller share of its perimeter advances, and a
        // tie goes to the crown. If the crown's next share is 0.25 and the ring's are 0.1, 0.2 and
        // 0.3, the ring steps twice before the crown does. A side that has finished its lap leaves
        // the rest to the other.
        if (ti < t && (ki >= k || crownNext > coneNext)) {
            // The strip can be added with normals because no later step reads the displacements.
            AddWorkFace(faces, vertices, tv(current), kv(ki), tv(previous), true);
            lt += coneEdge;
            ++ti;
        } else {
            AddWorkFace(faces, vertices, tv(current), kv(ki), kv(ki + 1), true);
            lk += crownEdge;
            ++ki;
        }
    }
    return true;
}

} // namespace Tovo::Contours
