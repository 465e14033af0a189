// The plane on which a surgical wafer is built between the jaws: three points estimated from
// the jaw meshes when the user picked fewer, and the rectangle on the plane that covers the
// jaw vertices near it.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/math/Plane.h"

#include <cfloat>
#include <cstdint>

namespace Tovo::Geometry {

namespace {

// Mean of means of blocks of vertices: every full block of 1000 and every partial block closed
// at the end of an object adds its mean once, so dense and sparse meshes weigh alike per block.
class BlockMeans
{
public:
    // Sums vertices into the open block and moves its mean into m_Means once the block is full.
    // Call CloseObject after the last vertex of an object, or the remainder stays out of Mean and
    // runs into the next object's block.
    void Add(const Math::Point& p)
    {
        m_Block = m_Block + Math::Vector(p);
        if (++m_BlockCount == BlockSize) {
            // The factor is 1 / BlockSize written out, so the two have to change together.
            m_Means = m_Means + m_Block * 0.001f;
            ++m_MeanCount;
            m_Block = Math::Vector();
            m_BlockCount = 0;
        }
    }
    void CloseObject()
    {
        // The count is zero for an object without vertices or with an exact multiple of 1000.
        // Going on would divide by zero. With 2500 vertices the last 500 are closed here, and each
        // of the three means then weighs a third.
        if (m_BlockCount == 0)
            return;
        m_Means = m_Means + m_Block * (1.0f / static_cast<float>(m_BlockCount));
        ++m_MeanCount;
        m_Block = Math::Vector();
        m_BlockCount = 0;
    }
    bool IsEmpty() const { return m_MeanCount == 0; }
    // Needs at least one finished block, since a zero m_MeanCount would be a division by zero;
    // callers ask IsEmpty first.
    Math::Point Mean() const
    {
        const Math::Vector mean = m_Means * (1.0f / static_cast<float>(m_MeanCount));
        return Math::Point(mean.x, mean.y, mean.z);
    }

private:
    static constexpr int BlockSize = 1000;
    Math::Vector m_Block;
    int m_BlockCount = 0;
    Math::Vector m_Means;
    int m_MeanCount = 0;
};

Math::Point PointBetween(const Math::Point& a, const Math::Point& b)
{
    return Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

// Distance from the plane, negative when p is not in front of it.
float SignedPlaneDistance(const Math::Plane& plane, const Math::Point& p)
{
    const float distance = static_cast<float>(plane.Distance(p));
    // The side comes from IsInFront alone, so the value negated here has to be a plain magnitude.
    return plane.IsInFront(p, DBL_EPSILON) ? distance : -distance;
}

} // namespace

// ----------------------------------------------------------------------------------------------
std::vector<std::pair<GeometryObject*, bool>> Geometry::GetWaferPlaneObjects() const
{
    // Compared as unsigned so that a negative id is left out too: -1 becomes 4294967295, far above
    // an ordinary base id.
    const uint32_t lastId = static_cast<uint32_t>(GeometryObjectTypes::GetAdditionalObjectBaseId());
    const auto takesPart = [&](GeometryObject* object) {
        return object && static_cast<uint32_t>(object->GetObjectId()) <= lastId && object->IsVisible();
    };
    // Whether a jaw shows teeth must be known before any of its objects is chosen, because a jaw
    // object may come before its teeth in m_Objects. Hence the two passes.
    bool upperTeethShown = false;
    bool lowerTeethShown = false;
    for (GeometryObject* object : m_Objects) {
        if (!takesPart(object) || !GeometryObjectTypes::IsToothId(object->GetObjectId()))
            continue;
        upperTeethShown = upperTeethShown || GeometryObjectTypes::IsMaxillaId(object->GetObjectId());
        lowerTeethShown = lowerTeethShown || GeometryObjectTypes::IsMandibleId(object->GetObjectId());
    }
    // The flag of each pair is true for the upper jaw; callers also use it as an array index.
    std::vector<std::pair<GeometryObject*, bool>> counted;
    for (GeometryObject* object : m_Objects) {
        if (!takesPart(object))
            continue;
        const int id = object->GetObjectId();
        const bool tooth = GeometryObjectTypes::IsToothId(id);
        if (GeometryObjectTypes::IsMaxillaId(id)) {
            // One visible upper tooth is enough to leave out all upper objects that are not teeth;
            // without one, every visible upper object counts. The lower jaw is handled the same
            // way, independently of this one.
            if (!upperTeethShown || tooth)
                counted.emplace_back(object, true);
        } else if (GeometryObjectTypes::IsMandibleId(id)) {
            if (!lowerTeethShown || tooth)
                counted.emplace_back(object, false);
        } else {
            // Objects of neither jaw go with the lower one, whether or not lower teeth are shown.
            counted.emplace_back(object, false);
        }
    }
    return counted;
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateWaferPlanePoints()
{
    const std::vector<std::pair<GeometryObject*, bool>> objects = GetWaferPlaneObjects();
    BlockMeans jaws[2]; // 0 lower, 1 upper
    for (const auto& [object, upper] : objects) {
        const Math::Matrix world = object->GetWorldMatrix();
        const Vertex* vertices = object->GetVertices();
        for (int v = 0; v < object->GetVertexCount(); ++v)
            jaws[upper].Add(vertices[v].position.Transform(world));
        jaws[upper].CloseObject();
    }

    std::vector<Math::Point>& points = m_Parameters.planePoints;
    // Cleared before the test below, so when either jaw has no vertices the old points are gone
    // and the list stays empty.
    points.clear();
    if (jaws[0].IsEmpty() || jaws[1].IsEmpty())
        return;
    const Math::Point up = jaws[1].Mean();
    const Math::Point down = jaws[0].Mean();
    Math::Plane sagittal;
    // This plane holds both jaw means and a fixed far point, and so parts the two sides of the
    // jaws. Swapping down and up would flip its normal, and with it the regions chosen below.
    sagittal.SetFromPoints(down, up, Math::Point(0.0f, -1000.0f, 0.0f));
    const Math::Vector vertical = down - up;
    // Perpendicular to the line between the jaw means and lying in the sagittal plane, so the
    // frontal plane cuts across the jaws at the lower mean.
    const Math::Vector forward = Math::Vector(sagittal.normal).Cross(vertical);
    Math::Plane frontal;
    frontal.SetFromPointAndNormal(down, forward);

    // First index is the region, second the jaw as in jaws. The vertices are read a second time
    // because the planes depend on the means of the first pass.
    BlockMeans regions[3][2];
    for (const auto& [object, upper] : objects) {
        const Math::Matrix world = object->GetWorldMatrix();
        const Vertex* vertices = object->GetVertices();
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            const Math::Point p = vertices[v].position.Transform(world);
            // The half in front of the frontal plane stays whole as region 0; only the rest is
            // split by the sagittal plane into 1 and 2.
            const int region = frontal.IsInFront(p, DBL_EPSILON) ? 0 : sagittal.IsInFront(p, DBL_EPSILON) ? 1 : 2;
            regions[region][upper].Add(p);
        }
        // One object can spread over all three regions, so each is closed after it; regions it did
        // not touch are left as they are.
        for (BlockMeans (&region)[2] : regions)
            region[upper].CloseObject();
    }
    for (const BlockMeans (&region)[2] : regions) {
        // Both jaws weigh the same however many vertices they have: means at z 10 and z 4 give a
        // point at z 7. A region with one jaw takes that mean, and an empty region adds no point,
        // so fewer than three may result.
        if (!region[1].IsEmpty() && !region[0].IsEmpty())
            points.push_back(PointBetween(region[1].Mean(), region[0].Mean()));
        else if (!region[1].IsEmpty())
            points.push_back(region[1].Mean());
        else if (!region[0].IsEmpty())
            points.push_back(region[0].Mean());
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateWaferPlaneOutline()
{
    std::vector<Math::Point>& points = m_Parameters.planePoints;
    if (points.size() < 3)
        return;
    Math::Plane plane;
    plane.SetFromPoints(points[0], points[1], points[2]);
    const Math::Vector sum = Math::Vector(points[0]) + Math::Vector(points[1]) + Math::Vector(points[2]);
    const Math::Vector centroid = sum * 0.33333334f;
    const Math::Point h(centroid.x, centroid.y, centroid.z);
    Math::Plane across;
    // Containing the plane's normal at h makes this plane perpendicular to the wafer plane, so its
    // own normal lies within the wafer plane and can serve as the first rectangle axis. The cross
    // product below gives the second.
    across.SetFromPoints(h, h + Math::Vector(plane.normal), plane.ProjectPoint(Math::Point(0.0f, -1000.0f, 0.0f)));
    const Math::Vector along = Math::Vector(across.normal).Cross(Math::Vector(plane.normal));
    Math::Plane side;
    side.SetFromPointAndNormal(h, along);

    // The first vertex near the plane sets all four limits; starting from the zeros would always
    // pull h into the rectangle. If no vertex is near, the zeros remain and the outline is a 2 by
    // 2 square around h.
    bool found = false;
    float minE = 0.0f, maxE = 0.0f, minF = 0.0f, maxF = 0.0f;
    for (const auto& [object, upper] : GetWaferPlaneObjects()) {
        const double width = upper ? m_Parameters.waferMaxillaHeight : m_Parameters.waferMandibleHeight;
        const Math::Matrix world = object->GetWorldMatrix();
        const Vertex* vertices = object->GetVertices();
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            const Math::Point p = vertices[v].position.Transform(world);
            if (plane.Distance(p) > width)
                continue;
            const float e = SignedPlaneDistance(across, p);
            const float f = SignedPlaneDistance(side, p);
            if (!found) {
                minE = maxE = e;
                minF = maxF = f;
                found = true;
                continue;
            }
            minE = std::min(minE, e);
            maxE = std::max(maxE, e);
            minF = std::min(minF, f);
            maxF = std::max(maxF, f);
        }
    }

    // Drops the corners of an earlier run, so the list always ends as three plane points followed
    // by four corners.
    points.resize(3);
    const Math::Vector normalE(across.normal);
    const Math::Vector normalF(side.normal);
    // The corners go round the rectangle, one unit outside the limits: e from -30 to 28 gives -31
    // and 29.
    const float corners[4][2] = {
        {minE - 1.0f, minF - 1.0f}, {maxE + 1.0f, minF - 1.0f}, {maxE + 1.0f, maxF + 1.0f}, {minE - 1.0f, maxF + 1.0f}};
    for (const auto& corner : corners)
        points.push_back(h + normalE * corner[0] + normalF * corner[1]);
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearWaferPlanePoints()
{
    if (m_Parameters.planePoints.size() < 3)
        return;
    // Has to run before the clear, while m_Parameters still holds the points.
    RecordParameters(nullptr, nullptr);
    m_Parameters.planePoints.clear();
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
