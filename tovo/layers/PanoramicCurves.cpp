/*
 * Models two jaw curves as smooth paths through control points and keeps tooth marks spaced along
 * them by arc length. One sampler walks the active curve as short chords; length, mark placement
 * and projection of a point all add up these same chords, so their positions agree. Update derives
 * each mark's point and normal from its arc position, and has to run after control points or
 * positions change. Loading stored data goes axes, then points, then marks, because appending
 * points clears the marks and computes with the axes.
 */
#include "tovo/layers/PanoramicCurves.h"

#include "tovo/utils/SliceProjection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tovo::Layers {

using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// Default half-widths (mm) of teeth 1 to 8 of a quadrant, upper and lower jaw.
constexpr float kHalfWidths[2][8] = {{3.9f, 3.9f, 3.9f, 3.9f, 3.9f, 5.2f, 5.2f, 5.2f},
                                     {2.8f, 3.0f, 3.4f, 4.0f, 4.0f, 5.6f, 5.6f, 5.6f}};

// The study file's form of the marks from the volume's frame and back: x and z negated, a half
// turn about y that is its own inverse and keeps every value's bits but the sign.
void TurnHalfAboutY(std::vector<ToothMark>& marks)
{
    for (ToothMark& mark : marks) {
        Tovo::Utils::FlipXZ(mark.m_Point);
        Tovo::Utils::FlipXZ(mark.m_Normal);
    }
}

} // namespace

// The cross product keeps whatever length the two axes give it, so callers normalise where they
// need a unit vector.
Vector PanoramicCurves::GetUpDirection() const
{
    const int c = GetActiveIndex();
    const Vector up = m_AxisU[c].Cross(m_AxisV[c]);
    // Towards the head (+z) whichever way the view's axes ran.
    return up.z < 0.0f ? up * -1.0f : up;
}

// Works from the axes of the view the points were placed in, whereas GetUpDirection takes the
// jaw's axes; SetStoredAxes makes both pairs equal.
Vector PanoramicCurves::GetPlaneNormal() const
{
    const int c = GetActiveIndex();
    const Vector n = Math::Normalized(m_StartAxisU[c].Cross(m_StartAxisV[c]));
    return n.z < 0.0f ? n * -1.0f : n;
}

// Step 0 of a segment falls on the same control point as the last sample of the segment before, so
// visitors that add up length skip it without losing any.
void PanoramicCurves::ForEachCurvePoint(const PointVisitor& visitor) const
{
    const std::vector<Point>& p = GetActivePoints();
    const std::size_t n = p.size();
    if (n < 2)
        return;
    Point samples[2] = {p[0], p[0]};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point& prev = p[i == 0 ? 0 : i - 1];
        const Point& cur = p[i];
        const Point& next = p[i + 1];
        const Point& after = i + 2 < n ? p[i + 2] : next;
        Vector h0, h1;
        // An inner point gets a handle along the mean of its incoming and outgoing directions, 0.7
        // x d0 x d1 / (d0 + d1) long: distances of 10 and 30 give 5.25. The curve's first point
        // gets none.
        if (i != 0) {
            const float d0 = (prev - cur).Length(), d1 = (cur - next).Length();
            if (d0 + d1 > 0.0f)
                h0 = Math::Normalized(Math::Normalized(prev - cur) + Math::Normalized(cur - next)) * ((1.0f - d0 / (d0 + d1)) * d0 * -0.7f);
        }
        // The same handle length, laid backwards from the segment's end. Both segments meeting at
        // a point thus have opposite handles of equal length there, and the curve passes through
        // without a kink.
        if (i + 2 != n) {
            const float e0 = (next - cur).Length(), e1 = (after - next).Length();
            if (e0 + e1 > 0.0f)
                h1 = Math::Normalized(Math::Normalized(next - cur) + Math::Normalized(after - next)) * ((1.0f - e1 / (e0 + e1)) * e1 * -0.7f);
        }
        // One sample per 5 mm, at least 10; points from a damaged file must not turn into an
        // endless span (or a float that does not fit an int). No real segment reaches the cap
        // of 1000 samples (5 m).
        const float span = (cur - next).Length();
        const int m = std::isfinite(span) ? static_cast<int>(std::clamp(span / 5.0f, 10.0f, 1000.0f)) : 10;
        const Point c1 = cur + h0;
        const Point c2 = next + h1;
        for (int k = 0; k < m; ++k) {
            // m is at least 10, so the divisor is not zero, and t covers both ends: a 60 mm span
            // gives 12 samples in steps of 1/11.
            const float t = static_cast<float>(k) / static_cast<float>(m - 1);
            const float s = 1.0f - t;
            const float b0 = s * s * s, b1 = 3.0f * t * s * s, b2 = 3.0f * t * t * s, b3 = t * t * t;
            samples[0] = Point(cur.x * b0 + c1.x * b1 + c2.x * b2 + next.x * b3,
                               cur.y * b0 + c1.y * b1 + c2.y * b2 + next.y * b3,
                               cur.z * b0 + c1.z * b1 + c2.z * b2 + next.z * b3);
            visitor(k, samples);
            samples[1] = samples[0];
        }
    }
}

float PanoramicCurves::GetLength() const
{
    float length = 0.0f;
    ForEachCurvePoint([&](int step, const Point* s) {
        if (step > 0)
            length += s[0].Distance(s[1]);
    });
    return length;
}

float PanoramicCurves::GetTotalHalfWidth() const
{
    float total = 0.0f;
    for (const ToothMark& mark : m_vecToothMarks[GetActiveIndex()])
        total += mark.m_fHalfWidth;
    return total;
}

// The list runs by arc position: keys 18 to 11 then 21 to 28 on the upper curve, 48 to 41 then 31
// to 38 on the lower. On an upper curve of 200 mm the middle is at 100, so key 11 sits at 96.1 and
// key 21 at 103.9.
void PanoramicCurves::CreateDefaultToothMarks()
{
    const int c = GetActiveIndex();
    const float* q = kHalfWidths[c];
    const float length = GetLength();
    const float h = length / 2.0f;
    m_fHalfLength[c] = h;
    float total = 0.0f;
    for (int j = 0; j < 8; ++j)
        total += q[j];
    // A curve of zero length lays the marks out at their nominal widths.
    const float r = h > 0.0f ? std::min(1.0f, h / (2.0f * total)) : 1.0f;
    std::vector<ToothMark>& marks = m_vecToothMarks[c];
    marks.clear();
    const int base1 = c == 0 ? 10 : 40;
    const int base2 = c == 0 ? 20 : 30;
    // On a curve too short for the nominal widths r is below 1 and the layout is centred further
    // out: an upper curve of 70.2 mm has h 35.1 and r 0.5, so the centre is 70.2. Update then
    // packs the marks back inside through FitToothMarks with scaled widths.
    float x = h / r;
    for (int j = 1; j <= 8; ++j) {
        ToothMark mark;
        mark.m_nKey = base1 + j;
        mark.m_fHalfWidth = q[j - 1];
        mark.m_fPosition = x - q[j - 1];
        // Inserting at the front keeps positions ascending, the order FitToothMarks and
        // PushNeighbourMarks work along.
        marks.insert(marks.begin(), mark);
        x -= 2.0f * q[j - 1];
    }
    x = length / 2.0f / r;
    for (int j = 1; j <= 8; ++j) {
        ToothMark mark;
        mark.m_nKey = base2 + j;
        mark.m_fHalfWidth = q[j - 1];
        mark.m_fPosition = x + q[j - 1];
        marks.push_back(mark);
        x += 2.0f * q[j - 1];
    }
}

void PanoramicCurves::FitToothMarks()
{
    const int c = GetActiveIndex();
    const float f = m_fWidthScale[c];
    std::vector<ToothMark>& marks = m_vecToothMarks[c];
    float edge = 0.0f;
    for (ToothMark& mark : marks) {
        if (!(edge > mark.m_fPosition - mark.m_fHalfWidth * f))
            break;
        mark.m_fPosition = edge + mark.m_fHalfWidth * f;
        edge = mark.m_fPosition + mark.m_fHalfWidth * f;
    }
    edge = GetLength();
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
        if (!(it->m_fPosition + it->m_fHalfWidth * f > edge))
            break;
        it->m_fPosition = edge - it->m_fHalfWidth * f;
        edge = it->m_fPosition - it->m_fHalfWidth * f;
    }
}

// The order matters: the scale decides whether marks shift, fitting needs the scale, and points
// and normals are taken from the fitted positions.
void PanoramicCurves::Update()
{
    const int c = GetActiveIndex();
    if (m_vecPoints[c].size() < 2)
        return;
    std::vector<ToothMark>& marks = m_vecToothMarks[c];
    const float h = GetLength() / 2.0f;
    if (marks.empty()) {
        CreateDefaultToothMarks();
        const float total = GetTotalHalfWidth();
        m_fWidthScale[c] = total > 0.0f ? std::min(1.0f, h / total) : 1.0f;
    } else {
        const float total = GetTotalHalfWidth();
        m_fWidthScale[c] = total > 0.0f ? h / total : 1.0f;
        // With room to spare, marks keep their distance from the curve's middle: growth from 200
        // to 210 mm moves each by 5. m_fHalfLength must still hold the old half here, so it is
        // overwritten afterwards.
        if (m_fWidthScale[c] >= 1.0f) {
            m_fWidthScale[c] = 1.0f;
            for (ToothMark& mark : marks)
                mark.m_fPosition += h - m_fHalfLength[c];
        }
    }
    m_fHalfLength[c] = h;
    FitToothMarks();

    const Vector up = Math::Normalized(GetUpDirection());
    float run = 0.0f;
    ForEachCurvePoint([&](int step, const Point* s) {
        if (step == 0)
            return;
        const Point& current = s[0];
        const Point& previous = s[1];
        const float len = (previous - current).Length();
        for (ToothMark& mark : marks) {
            const float p = mark.m_fPosition;
            // The half-open range gives a mark lying on a shared sample to one chord, and a chord
            // of zero length matches nothing.
            if (run <= p && p < run + len) {
                mark.m_Point = previous + Math::Normalized(current - previous) * (p - run);
                mark.m_Normal = up.Cross(Math::Normalized(previous - current));
            }
        }
        run += len;
    });
}

void PanoramicCurves::CreateDefaultCurve(int columns, int rows, float voxelSize, const Point& centre,
                                         const Vector& axisU, const Vector& axisV)
{
    const int c = GetActiveIndex();
    if (!m_vecPoints[c].empty())
        return;
    // The arch is sized by the shorter side: 400 x 400 voxels of 0.25 mm give r = 40, with points
    // at (-20, 20), (-20, -20), (0, -40), (20, -20) and (20, 20) along u and v. The axes are
    // stored before Update because the mark normals depend on them.
    const float r = static_cast<float>(std::min(columns, rows)) * 0.4f * voxelSize;
    m_AxisV[c] = axisV;
    m_AxisU[c] = axisU;
    const Vector u = Math::Normalized(axisU) * r;
    const Vector v = Math::Normalized(axisV) * r;
    const Vector offsets[5] = {(v - u) * 0.5f, (u + v) * -0.5f, -v, (u - v) * 0.5f, (u + v) * 0.5f};
    for (const Vector& offset : offsets)
        m_vecPoints[c].push_back(centre + offset);
    Update();
}

// Picks the nearest chord whose two ends enclose the foot of the perpendicular from the point.
// When none within 10000 qualifies, the mark keeps its position.
void PanoramicCurves::ProjectOntoCurve(ToothMark& mark, const Point& point) const
{
    const Vector up = GetUpDirection();
    float best = 10000.0f;
    float run = 0.0f;
    const double tolerance = std::ldexp(1.0, -52);
    ForEachCurvePoint([&](int step, const Point* s) {
        if (step == 0)
            return;
        const Point& current = s[0];
        const Point& previous = s[1];
        const Vector seg = previous - current;
        const double front = seg.Dot(point - current);
        const double back = seg.Dot(point - previous);
        // For a chord from (0, 0, 0) to (5, 0, 0) and the point (2, 7, 0), front is 15 and back is
        // -10, so the foot lies between the ends and the position becomes run + 2.
        if (front >= -tolerance && back <= 0.0) {
            Vector normal = seg.Cross(up);
            normal.Normalize();
            // The normal is perpendicular to both chord and up direction, so an offset of the
            // point along up does not count as distance.
            const float distance = std::fabs(normal.Dot(point - current));
            if (distance < best) {
                best = distance;
                mark.m_fPosition = run + std::fabs(Math::Normalized(seg).Dot(point - previous));
            }
        }
        run += seg.Length();
    });
}

// The mark at index stays put, and overlaps are pushed outwards from it on both sides. This can
// drive marks past the curve's ends, which is why MoveToothMark calls FitToothMarks next.
void PanoramicCurves::PushNeighbourMarks(std::size_t index)
{
    std::vector<ToothMark>& marks = GetActiveMarks();
    if (index >= marks.size())
        return;
    for (std::size_t i = index + 1; i < marks.size(); ++i) {
        const float rightEdge = marks[i - 1].m_fPosition + marks[i - 1].m_fHalfWidth;
        if (marks[i].m_fPosition - marks[i].m_fHalfWidth < rightEdge)
            marks[i].m_fPosition = rightEdge + marks[i].m_fHalfWidth;
    }
    // Decrementing inside the condition lets the unsigned index visit 0 and stop there without
    // wrapping.
    for (std::size_t i = index; i-- > 0;) {
        const float leftEdge = marks[i + 1].m_fPosition - marks[i + 1].m_fHalfWidth;
        if (marks[i].m_fPosition + marks[i].m_fHalfWidth > leftEdge)
            marks[i].m_fPosition = leftEdge - marks[i].m_fHalfWidth;
    }
}

void PanoramicCurves::MoveToothMark(int key, const Point& point)
{
    std::vector<ToothMark>& marks = GetActiveMarks();
    const auto it = std::find_if(marks.begin(), marks.end(),
                                 [key](const ToothMark& m) { return m.m_nKey == key; });
    if (it == marks.end())
        return;
    ProjectOntoCurve(*it, point);
    PushNeighbourMarks(static_cast<std::size_t>(it - marks.begin()));
    FitToothMarks();
    Update();
}

ToothMark PanoramicCurves::FindToothMark(int key) const
{
    for (const auto& list : m_vecToothMarks)
        for (const ToothMark& mark : list)
            if (mark.m_nKey == key)
                return mark;
    return ToothMark();
}

// Without toggle, a key that no mark has clears the whole selection.
void PanoramicCurves::SelectToothMarks(int key, bool toggle)
{
    for (auto& list : m_vecToothMarks) {
        for (ToothMark& mark : list) {
            if (!toggle)
                mark.m_bSelected = mark.m_nKey == key;
            else if (mark.m_nKey == key)
                mark.m_bSelected = !mark.m_bSelected;
        }
    }
}

// Covers both curves, so the number can exceed the size of the list from GetSelectedToothMarks,
// which looks at the active curve.
int PanoramicCurves::CountSelectedImplantMarks() const
{
    int count = 0;
    for (const auto& list : m_vecToothMarks)
        for (const ToothMark& mark : list)
            count += mark.m_bSelected ? 1 : 0;
    return count;
}

std::vector<ToothMark> PanoramicCurves::GetSelectedToothMarks() const
{
    std::vector<ToothMark> selected;
    for (const ToothMark& mark : m_vecToothMarks[GetActiveIndex()])
        if (mark.m_bSelected)
            selected.push_back(mark);
    return selected;
}

// Works on a copy, so the curve keeps the volume's frame. An index other than 1 means the upper
// curve.
std::vector<Point> PanoramicCurves::GetStoredPoints(int curve) const
{
    std::vector<Point> points = m_vecPoints[curve == 1 ? 1 : 0];
    for (Point& point : points)
        Tovo::Utils::FlipXZ(point);
    return points;
}

std::vector<ToothMark> PanoramicCurves::GetStoredMarks(int curve) const
{
    std::vector<ToothMark> marks = m_vecToothMarks[curve == 1 ? 1 : 0];
    TurnHalfAboutY(marks);
    return marks;
}

void PanoramicCurves::GetStoredAxes(int curve, Vector& axisU, Vector& axisV) const
{
    const int c = curve == 1 ? 1 : 0;
    axisU = Vector(Tovo::Utils::FlippedXZ(m_StartAxisU[c]));
    axisV = Vector(Tovo::Utils::FlippedXZ(m_StartAxisV[c]));
}

// Call this before AppendStoredPoints, whose Update computes the mark normals from these axes.
void PanoramicCurves::SetStoredAxes(int curve, const Vector& axisU, const Vector& axisV)
{
    const int c = curve == 1 ? 1 : 0;
    m_StartAxisU[c] = m_AxisU[c] = Vector(Tovo::Utils::FlippedXZ(axisU));
    m_StartAxisV[c] = m_AxisV[c] = Vector(Tovo::Utils::FlippedXZ(axisV));
}

void PanoramicCurves::AppendStoredPoints(const std::vector<Point>& points)
{
    std::vector<Point>& active = GetActivePoints();
    active.reserve(active.size() + points.size());
    for (const Point& point : points)
        active.push_back(Tovo::Utils::FlippedXZ(point));
    // Emptying the marks sends Update into its default layout, so stored marks have to be set
    // after this call or they are lost. An empty list of points leaves the marks alone.
    if (!points.empty()) {
        GetActiveMarks().clear();
        Update();
    }
}

// Positions, points and normals are taken over as read, without an Update; the width scale and
// half length stay those of the last Update.
void PanoramicCurves::SetStoredMarks(std::vector<ToothMark> marks)
{
    TurnHalfAboutY(marks);
    GetActiveMarks() = std::move(marks);
}

// Does not call Update; with the marks emptied, the next Update of each curve lays out default
// marks once it has two points.
void PanoramicCurves::AppendStoredPointToBothCurves(const Point& point)
{
    for (int c = 0; c < 2; ++c) {
        m_vecPoints[c].push_back(Tovo::Utils::FlippedXZ(point));
        m_vecToothMarks[c].clear();
    }
}

} // namespace Tovo::Layers
