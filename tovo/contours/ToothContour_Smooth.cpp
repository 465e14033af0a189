// Smoothing a contour's point list, freely or over the surface, with the measurement points as
// anchors that hold the line; and the root-cone axis the finished contour gives its tooth.
#include "tovo/contours/ToothContour.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Tovo::Contours {

namespace {

using Math::GeometryObjectPoint;
using Math::VectorD;

constexpr int SmoothingPasses = 2;
// Free smoothing: the point's own share and each neighbour's.
constexpr float FreeSelf = 0.3f;
// With FreeSelf the shares add up to 1 (0.3 + 2 * 0.35), so Mix gives an average; another sum
// would shift the whole contour relative to the origin.
constexpr float FreeSide = 0.35f;
// A smoothed point keeps its height when the smoothing would move it this much or more.
constexpr float HeightLimit = 0.1f;
// Surface smoothing: shares, and how alike the neighbours' faces must face.
constexpr float SurfaceSelf = 0.2f;
constexpr float SurfaceSide = 0.4f;
// Compared with the dot product of two face normals; for unit normals 0.4 is an angle of about 66
// degrees.
constexpr double SameSideLimit = 0.4;
// Anchored weights: how far (in points) an anchor holds its neighbourhood.
constexpr int AnchorReach = 7;
constexpr double AnchorStart = 10000.0;

// The contour is closed, so the ends of the list are neighbours: with n = 10, Previous of 0 is 9
// and Next of 9 is 0.
int Previous(int i, int n) { return i == 0 ? n - 1 : i - 1; }
int Next(int i, int n) { return i + 1 == n ? 0 : i + 1; }

// The index of the point nearest to target (the first on a tie).
int NearestPoint(const std::vector<GeometryObjectPoint>& points, const Math::Point& target)
{
    // Index 0 is also the answer for an empty list, or when every point is AnchorStart or farther
    // from the target.
    int best = 0;
    double bestDistance = AnchorStart;
    for (size_t i = 0; i < points.size(); ++i) {
        const double distance = VectorD(points[i].point - target).Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// The two anchor indices: the points nearest to the third and the fourth anchor.
std::array<int, 2> AnchorIndices(const std::vector<GeometryObjectPoint>& points,
                                 const std::vector<GeometryObjectPoint>& anchors)
{
    if (anchors.size() < 4)
        return {-1, -1};
    return {NearestPoint(points, anchors[2].point), NearestPoint(points, anchors[3].point)};
}

// Weighted mix of three points.
Math::Point Mix(const Math::Point& self, const Math::Point& previous, const Math::Point& next,
                const std::array<float, 3>& w)
{
    return Math::Point(w[0] * self.x + w[1] * previous.x + w[2] * next.x, w[0] * self.y + w[1] * previous.y + w[2] * next.y,
                       w[0] * self.z + w[1] * previous.z + w[2] * next.z);
}

// Two passes over the list, each computing every point from the pass's start positions; a point
// that would rise or sink by the height limit or more keeps its height.
template <class Weights>
void SmoothList(std::vector<GeometryObjectPoint>& points, Weights weights)
{
    if (points.size() < 2) {
        points.clear();
        return;
    }
    const int n = static_cast<int>(points.size());
    const int objectId = points.front().objectId;
    for (int pass = 0; pass < SmoothingPasses; ++pass) {
        // Results go to a separate list so that each point is mixed from neighbours not yet moved
        // in this pass; writing in place would make the outcome depend on where the loop starts.
        std::vector<Math::Point> smoothed(points.size());
        for (int i = 0; i < n; ++i)
            smoothed[i] = Mix(points[i].point, points[Previous(i, n)].point, points[Next(i, n)].point, weights(i));
        for (int i = 0; i < n; ++i) {
            Math::Point& p = points[i].point;
            const float z = p.z;
            p = smoothed[i];
            // Only the height falls back; x and y take the smoothed values. From z = 2.0 a
            // smoothed 2.05 is kept, while 2.15 becomes 2.0 again. The negated test also restores
            // the height when the smoothed one is NaN.
            if (!(std::fabs(p.z - z) < HeightLimit))
                p.z = z;
            points[i].objectId = objectId;
        }
    }
}

} // namespace

// Returns the shares {self, previous, next}, which add up to 1. The point's own share grows toward
// an anchor, and the rest goes mainly to the neighbour nearer to it. Beyond the reach the shares
// are a plain 0.4, 0.3, 0.3.
std::array<float, 3> ToothContour::GetSmoothingWeights(int count, int index, const std::array<int, 2>& anchors)
{
    // Steps to the nearer anchor, the short way round the contour: with 20 points, point 1 and
    // anchor 18 are 17 apart in the list but 3 across its end.
    auto distance = [count, &anchors](int j) {
        int d = count;
        for (int a : anchors) {
            const int apart = std::abs(j - a);
            d = std::min(d, std::min(apart, count - apart));
        }
        return d;
    };
    const int self = distance(index);
    const int previous = distance(Previous(index, count));
    const int next = distance(Next(index, count));
    double wSelf = 0.4;
    double wSide = 0.3;
    if (self <= AnchorReach) {
        // At 7 steps this gives 0.4 and 0.3, so the plain shares follow without a jump. At 3 steps
        // wSelf is 4 * 0.5 / 7 + 0.4 = 0.686 and wSide is 0.3 - 4 * 0.25 / 7 = 0.157, again 1 in
        // total.
        wSelf = (AnchorReach - self) * 0.5 / AnchorReach + 0.4;
        wSide = 0.3 - (AnchorReach - self) * 0.25 / AnchorReach;
    }
    double wPrevious = wSide;
    double wNext = wSide;
    if (self == 0) {
        wSelf = 0.9;
        wPrevious = wNext = 0.05;
    } else if (previous < next && previous < AnchorReach) {
        // f splits the two side shares, whose sum stays 2 * wSide. Right beside an anchor
        // (previous == 0) f is 1, so next gets nothing and cannot pull the point away from the
        // anchor.
        const double f = (AnchorReach - previous) * 0.5 / AnchorReach + 0.5;
        wPrevious = 2.0 * wSide * f;
        wNext = 2.0 * wSide * (1.0 - f);
    } else if (previous >= next && next < AnchorReach) {
        const double f = (AnchorReach - next) * 0.5 / AnchorReach + 0.5;
        wNext = 2.0 * wSide * f;
        wPrevious = 2.0 * wSide * (1.0 - f);
    }
    return {static_cast<float>(wSelf), static_cast<float>(wPrevious), static_cast<float>(wNext)};
}

void ToothContour::SmoothPoints(std::vector<GeometryObjectPoint>& points)
{
    SmoothList(points, [](int) { return std::array<float, 3>{FreeSelf, FreeSide, FreeSide}; });
}

void ToothContour::SmoothPointsAnchored(std::vector<GeometryObjectPoint>& points,
                                       const std::vector<GeometryObjectPoint>& anchors)
{
    // Found once, before any point moves, so both passes weigh by the same anchor indices.
    const std::array<int, 2> anchorIndices = AnchorIndices(points, anchors);
    const int n = static_cast<int>(points.size());
    SmoothList(points, [&](int i) { return GetSmoothingWeights(n, i, anchorIndices); });
}

void ToothContour::SmoothOnSurface(std::vector<GeometryObjectPoint>& points) const
{
    SmoothListOnSurface(points,
                        [](int) { return std::array<float, 3>{SurfaceSelf, SurfaceSide, SurfaceSide}; });
}

void ToothContour::SmoothOnSurfaceAnchored(std::vector<GeometryObjectPoint>& points,
                                           const std::vector<GeometryObjectPoint>& anchors) const
{
    const std::array<int, 2> anchorIndices = AnchorIndices(points, anchors);
    const int n = static_cast<int>(points.size());
    SmoothListOnSurface(points, [&](int i) { return GetSmoothingWeights(n, i, anchorIndices); });
}

// Counterpart of SmoothList that walks each point over the mesh toward its mixed position. Points
// change in place, so later points in a pass are mixed from a previous neighbour that may already
// have moved.
void ToothContour::SmoothListOnSurface(std::vector<GeometryObjectPoint>& points,
                                       const std::function<std::array<float, 3>(int)>& weights) const
{
    if (!m_Owner || points.empty())
        return;
    const Geometry::GeometryObject* object = m_Owner->GetGeometryObject(points.front().objectId);
    if (!object || object->GetVertexCount() <= 0 || object->GetFaceCount() <= 0)
        return;
    const int n = static_cast<int>(points.size());
    auto faceNormal = [object](const GeometryObjectPoint& p, VectorD& normal) {
        if (p.index < 0 || p.index >= object->GetFaceCount())
            return false;
        normal = VectorD(object->GetFaces()[p.index].normal);
        return true;
    };
    for (int pass = 0; pass < SmoothingPasses; ++pass) {
        for (int i = 0; i < n; ++i) {
            const GeometryObjectPoint& previous = points[Previous(i, n)];
            const GeometryObjectPoint& next = points[Next(i, n)];
            VectorD previousNormal, nextNormal;
            // Points without a face of the mesh stay where they are.
            if (!faceNormal(previous, previousNormal) || !faceNormal(next, nextNormal) ||
                nextNormal.Dot(previousNormal) < SameSideLimit)
                continue;
            const Math::Point target = Mix(points[i].point, previous.point, next.point, weights(i));
            // The result can be ignored: a failed walk leaves the point where it was.
            MovePointOnSurface(points[i], VectorD(target));
        }
    }
}

// A tooth without an axis gets one from the contour's centre and face normals. A tooth that has
// one gets it laid anew through its measurement points, and the normals play no part. False means
// the axis was not touched.
bool ToothContour::PlaceConeAxis(Brackets::BracketTooth* tooth) const
{
    if (!tooth || m_Points.empty() || !m_Owner)
        return false;
    const Geometry::GeometryObject* object = m_Owner->GetGeometryObject(m_Points.front().objectId);
    if (!object || object->GetFaceCount() <= 0)
        return false;
    // The face normals are subtracted, so the sum points against them: into the mesh, if its
    // normals face outward.
    VectorD normal;
    for (const GeometryObjectPoint& point : m_Points) {
        if (point.index >= 0 && point.index < object->GetFaceCount())
            normal -= VectorD(object->GetFaces()[point.index].normal);
    }
    normal.Normalize();
    const int objectId = m_Points.front().objectId;
    if (!tooth->HasAxis()) {
        const Math::Point centre = GetCenter();
        const Math::Point along(static_cast<float>(centre.x + normal.x), static_cast<float>(centre.y + normal.y),
                                static_cast<float>(centre.z + normal.z));
        tooth->SetStoredConeAxisPoint(0, GeometryObjectPoint(centre, objectId));
        tooth->SetStoredConeAxisPoint(1, GeometryObjectPoint(along, objectId));
        tooth->ExtendConeAxis();
        return true;
    }
    Math::Point m[4];
    for (int i = 0; i < 4; ++i)
        m[i] = tooth->GetMeasurementPoint(i).point;
    auto middle = [](const Math::Point& a, const Math::Point& b) {
        return Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    };
    // Axis point 1 comes from the inner measurement points and point 0 from the outer ones. An
    // incisor or canine uses three of them, so m[1] stands alone and m[3] is not used.
    if (tooth->IsIncisorOrCanine()) {
        tooth->SetConeAxisPoint(1, m[1]);
        tooth->SetConeAxisPoint(0, middle(m[0], m[2]));
    } else {
        tooth->SetConeAxisPoint(1, middle(m[1], m[2]));
        tooth->SetConeAxisPoint(0, middle(m[0], m[3]));
    }
    return true;
}

} // namespace Tovo::Contours
