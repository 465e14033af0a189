// Drawn nerves: the undoable edits of a nerve's points and diameter, and the closed tube mesh
// built along a smooth curve through the points.
#include "tovo/geometry/GeometryObject.h"

#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Geometry {

namespace {

// Vertices per ring around the centre line.
constexpr int RingSize = 18;
// Upper bound of samples per span: a span that would need more fails the build (empty mesh)
// instead of asking for an absurd allocation.
constexpr double MaxSamplesPerSpan = 1000000.0;
// Most samples of the whole tube: its b·18 + 2 vertices and b·36 faces must fit their arrays.
constexpr size_t MaxSamples =
    std::min((Renderable::GetMaxRecordCount<Vertex>() - 2) / RingSize, Renderable::GetMaxRecordCount<Face>() / (2 * RingSize));

// The handle direction at the middle of three points: T = unit(unit(a + c) × N).
Math::Vector HandleDirection(const Math::Point& before, const Math::Point& at, const Math::Point& after)
{
    Math::Plane plane;
    plane.SetFromPoints(before, at, after);
    const Math::Vector normal(plane.normal);
    // For a direction d in the plane, (d × N) × N is -d, so the result points against the
    // direction of travel. With points (0,0,0), (1,0,0), (1,1,0) it is about (-0.71, -0.71, 0),
    // whichever side N points to.
    const Math::Vector a = Math::Normalized((at - before).Cross(normal));
    const Math::Vector c = Math::Normalized((after - at).Cross(normal));
    return Math::Normalized(Math::Normalized(a + c).Cross(normal));
}

} // namespace

// Carries the ring's side vector on to the next direction. The new side lies in the plane of the
// old side and the previous direction and is square to next, so neighbouring rings stay aligned.
void GeometryObject::PropagateSideVector(Math::Vector& side, const Math::Vector& previous, const Math::Vector& next)
{
    const Math::Vector s = Math::Normalized(side);
    const Math::Vector p = Math::Normalized(previous);
    const Math::Vector n = Math::Normalized(next);
    Math::Plane plane;
    plane.SetFromPoints(s, Math::Point(), p);
    // The plane runs through the origin, so the projected point can be used directly as a
    // direction.
    const Math::Vector w = Math::Normalized(Math::Vector(plane.ProjectPoint(n)));
    side = w.Cross(Math::Vector(plane.normal));
}

// Works in three stages: count the samples of each span, sample the curve, then sweep a ring along
// the samples. Each ring's position in the arrays follows from the order of writing, so the counts
// must be fixed before the arrays are created.
void GeometryObject::BuildNerveTube()
{
    if (!m_UserCreated)
        return;
    // Early exits below go through here, so a tube that cannot be built does not leave the
    // previous one standing for points that have changed.
    auto emptyMesh = [this]() {
        CreateVertices(0);
        CreateFaces(0);
        m_MeshChanged = true;
    };
    const std::vector<Math::Point>& points = m_Parameters.nervePoints;
    const float s = m_Parameters.nerveDiameter;
    const size_t n = points.size();
    if (n < 2) {
        emptyMesh();
        return;
    }

    std::vector<int> spanSamples(n - 1);
    size_t b = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double length = points[i].Distance(points[i + 1]);
        // A diameter that is not positive gives no step length: one sample per span.
        const double quotient = s > 0.0f ? length / s + 0.5 : 1.0;
        // Written as a negated "less than" so that a quotient that is not a number fails too,
        // before the cast to int.
        if (!(quotient < MaxSamplesPerSpan)) {
            Utils::WriteLog("GeometryObject::BuildNerveTube too many samples (%d)", static_cast<int>(i));
            emptyMesh();
            return;
        }
        // The 0.5 added above makes the cast round to nearest: length 9 with s 4 gives 2.75 and so
        // 2 samples, length 10 gives 3.
        int count = std::max(1, static_cast<int>(quotient));
        // The sweep needs two samples to get a direction. With three or more points, one sample
        // per span is already enough.
        if (n == 2 && count < 2)
            count = 2;
        spanSamples[i] = count;
        b += static_cast<size_t>(count);
        if (b > MaxSamples) {
            Utils::WriteLog("GeometryObject::BuildNerveTube too many samples in total (%d)", static_cast<int>(i));
            emptyMesh();
            return;
        }
    }
    // There are b rings and two end points. The b - 1 bands take 36 faces each and the two fans 18
    // each: b = 5 gives 92 vertices and 4 · 36 + 36 = 180 faces.
    const size_t vertexCount = b * RingSize + 2;
    const size_t faceCount = b * 2 * RingSize;
    if (!CreateVertices(static_cast<unsigned>(vertexCount)) || !CreateFaces(static_cast<unsigned>(faceCount))) {
        emptyMesh();
        return;
    }
    m_Vertices[0] = Vertex(points[0]);
    m_Vertices[vertexCount - 1] = Vertex(points[n - 1]);

    std::vector<Math::Point> samples;
    samples.reserve(b);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Math::Point& p0 = points[i];
        const Math::Point& p1 = points[i + 1];
        const float length = p0.Distance(p1);
        Math::Vector startHandle;
        Math::Vector endHandle;
        // HandleDirection points backwards, so the minus sign sends the start handle forward into
        // the span, while the end handle keeps its sign and reaches back from p1. At the nerve's
        // two ends the handle stays zero and the control point falls on the end point.
        if (i > 0)
            startHandle = HandleDirection(points[i - 1], p0, p1) * (-0.4f * length);
        if (i + 2 < n)
            endHandle = HandleDirection(p0, p1, points[i + 2]) * (0.4f * length);
        const Math::Point c1 = p0 + startHandle;
        const Math::Point c2 = p1 + endHandle;
        const int count = spanSamples[i];
        for (int k = 0; k < count; ++k) {
            // t stops short of 1 because the span's end is the first sample of the next span; the
            // nerve's last point gets its ring separately.
            const float t = static_cast<float>(k) / static_cast<float>(count);
            const float u = 1.0f - t;
            const float w0 = u * u * u, w1 = 3.0f * t * u * u, w2 = 3.0f * t * t * u, w3 = t * t * t;
            samples.emplace_back(p0.x * w0 + c1.x * w1 + c2.x * w2 + p1.x * w3,
                                 p0.y * w0 + c1.y * w1 + c2.y * w2 + p1.y * w3,
                                 p0.z * w0 + c1.z * w1 + c2.z * w2 + p1.z * w3);
        }
    }

    int nextVertex = 1;
    int nextFace = 0;
    int previousRing = -1;
    // Writes one ring around centre into the next vertices and the band to the previous ring.
    auto addRing = [&](const Math::Point& centre, const Math::Vector& side, const Math::Vector& forward) {
        // Both axes are scaled by s, so every ring vertex lies at distance s from the centre.
        const Math::Vector d = Math::Normalized(side) * s;
        const Math::Vector w = Math::Normalized(forward.Cross(side)) * s;
        const int ring = nextVertex;
        for (int j = 0; j < RingSize; ++j) {
            // 18 steps of 20 degrees close the circle; vertex 0 lies on the side vector.
            const float theta = static_cast<float>(20 * j) * 3.1415f / 180.0f;
            m_Vertices[nextVertex++] = Vertex(centre + w * std::sin(theta) + d * std::cos(theta));
        }
        if (previousRing >= 0) {
            for (int j = 0; j < RingSize; ++j) {
                const int j1 = (j + 1) % RingSize;
                Face& first = m_Faces[nextFace++];
                first = Face(previousRing + j, ring + j, previousRing + j1);
                // CalculateNormals adds only smooth faces to the vertex normals, so the band needs
                // this flag to shade as a round surface.
                first.flags = Face::SmoothFlag;
                Face& second = m_Faces[nextFace++];
                second = Face(previousRing + j1, ring + j, ring + j1);
                second.flags = Face::SmoothFlag;
            }
        }
        previousRing = ring;
    };

    Math::Vector side;
    Math::Vector forward;
    // A ring goes on each sample but the last, which only supplies the direction of the ring
    // before it.
    for (size_t m = 1; m < samples.size(); ++m) {
        const Math::Point& centre = samples[m - 1];
        const Math::Vector next = Math::Normalized(samples[m] - centre);
        if (m == 1) {
            const Math::Vector reference = (next.z > next.x && next.z > next.y) ? Math::Vector(Math::Point(1, 0, 0))
                                                                                 : Math::Vector(Math::Point(0, 0, 1));
            Math::Plane plane;
            plane.SetFromPointAndNormal(centre, next);
            side = Math::Normalized(plane.ProjectPoint(centre + reference) - centre);
        } else {
            // forward still holds the previous ring's direction here and may be replaced only
            // after this call.
            PropagateSideVector(side, forward, next);
        }
        forward = next;
        addRing(centre, side, forward);
    }
    const int firstRing = 1;
    // The closing ring takes the place of the last sample's and reuses the last side and forward,
    // so it is parallel to the ring before it. This brings the number of rings to b.
    addRing(points[n - 1], side, forward);
    const int lastRing = previousRing;

    // The end fan runs against the last ring's band edges (as the start fan does against the
    // first ring's), so that every edge is used once in each direction.
    const int last = static_cast<int>(vertexCount) - 1;
    for (int j = 0; j < RingSize; ++j) {
        const int j1 = (j + 1) % RingSize;
        m_Faces[nextFace++] = Face(0, firstRing + j, firstRing + j1);
        m_Faces[nextFace++] = Face(last, lastRing + j1, lastRing + j);
    }
    // After b rings nextVertex must have reached the end point's index, which was filled at the
    // start.
    if (nextVertex != last || nextFace != static_cast<int>(faceCount)) {
        Utils::WriteLog("GeometryObject::BuildNerveTube count mismatch (%d)", nextFace);
        emptyMesh();
        return;
    }

    m_BoundingBox = Math::BoundingBox();
    m_BoundBoxCalculated = false;
    CalculateNormals();
    UpdateBoundingBox();
    MeshEdited();
}

// Callers run this before they touch m_Parameters, so the command is created while the old points
// and diameter are still in place.
void GeometryObject::RecordNerveCommand()
{
    RecordCommand(nullptr, History::Geometry::HistoryCommandGeometryObject::ControlPoints);
}

// The tube is rebuilt first so that observers find the new mesh when told. StateModified reaches
// them even while the history counter mutes the other notifications.
void GeometryObject::FinishNerveEdit()
{
    BuildNerveTube();
    StateModified();
    UpdateDrawing();
    UpdateViews();
    UpdateState();
}

// Sends UpdateGeometry where the other edits send UpdateDrawing and UpdateViews. The first point
// still gives an empty mesh; the tube appears with the second.
void GeometryObject::AddNervePoint(const Math::Point& point)
{
    if (!m_UserCreated)
        return;
    RecordNerveCommand();
    m_Parameters.nervePoints.push_back(point);
    BuildNerveTube();
    StateModified();
    UpdateGeometry();
    UpdateState();
}

void GeometryObject::SetNervePoint(unsigned index, const Math::Point& point, bool record)
{
    // Checked before recording, so a rejected index leaves no command behind.
    if (!m_UserCreated || index >= m_Parameters.nervePoints.size())
        return;
    if (record)
        RecordNerveCommand();
    m_Parameters.nervePoints[index] = point;
    FinishNerveEdit();
}

void GeometryObject::MoveNervePoint(unsigned index, const Math::Vector& delta, bool record)
{
    if (!m_UserCreated || index >= m_Parameters.nervePoints.size())
        return;
    if (record)
        RecordNerveCommand();
    // delta adds to the current position, so repeated calls accumulate.
    m_Parameters.nervePoints[index] += delta;
    FinishNerveEdit();
}

// Operation 0 removes the point, 1 inserts one before it and 2 one after it. Removing down to a
// single point empties the mesh.
void GeometryObject::EditNervePoints(unsigned index, int operation)
{
    std::vector<Math::Point>& points = m_Parameters.nervePoints;
    if (!m_UserCreated || index >= points.size())
        return;
    RecordNerveCommand();
    auto midpoint = [](const Math::Point& a, const Math::Point& b) {
        return Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    };
    if (operation == 0) {
        points.erase(points.begin() + index);
    } else if (operation == 1) {
        // Before the first point there is no neighbour to average with, so the point is doubled:
        // A, B becomes A, A, B. At index 1 the result is A, midpoint, B.
        const Math::Point inserted = index == 0 ? points[0] : midpoint(points[index - 1], points[index]);
        points.insert(points.begin() + index, inserted);
    } else if (operation == 2) {
        const Math::Point inserted =
            index + 1 == points.size() ? points[index] : midpoint(points[index], points[index + 1]);
        points.insert(points.begin() + index + 1, inserted);
    }
    FinishNerveEdit();
}

void GeometryObject::SetNerveDiameter(float diameter)
{
    if (!m_UserCreated)
        return;
    RecordNerveCommand();
    // Stored as given; BuildNerveTube deals with values that are not positive or that ask for too
    // many samples.
    m_Parameters.nerveDiameter = diameter;
    FinishNerveEdit();
}

} // namespace Tovo::Geometry
