// The surgical wafer: the tips of the visible teeth are cut out of a slab around the wafer plane,
// each cut is closed with a cap inside an arch-shaped or rectangular outline, and in the solid
// form the room between the upper and the lower imprint becomes one closed mesh through two
// depth images. The wafer is added to the scene, everything else hidden, as one undo step.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/ClipVertex.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/geometry/WorkFace.h"
#include "tovo/geometry/geometryjob/ZBuffer.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/math/ClippingPlane.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Tovo::Geometry {

namespace {

constexpr int32_t WaferSide = WorkFace::FrontSide;

// Working data of one side of the wafer: the vertices and faces collected from the cut teeth,
// the outline and the caps.
struct WaferSideData
{
    std::vector<ClipVertex> vertices;
    std::vector<WorkFace> faces;

    int Add(const Math::Point& p)
    {
        vertices.emplace_back(p);
        return static_cast<int>(vertices.size()) - 1;
    }
};

Math::Point Midpoint(const Math::Point& a, const Math::Point& b)
{
    return a + (b - a) * 0.5f;
}

// Turns a closed loop of outline points so that the cap builder takes it as an outer outline of
// the plane: clockwise seen against the plane normal.
void OrientAsOuter(std::vector<Math::Point>& loop, const Math::Vector& planeNormal)
{
    Math::Vector area;
    for (size_t i = 0; i < loop.size(); ++i)
        area = area + Math::Vector(loop[i] - loop[0]).Cross(loop[(i + 1) % loop.size()] - loop[0]);
    if (area.Dot(planeNormal) > 0.0f)
        std::reverse(loop.begin(), loop.end());
}

// Appends the loop as vertices of side and as section edges of plane, closing it.
std::vector<int> AddOutlineLoop(const std::vector<Math::Point>& loop, WaferSideData& side, Math::ClippingPlane& plane)
{
    std::vector<int> indices;
    for (const Math::Point& p : loop)
        indices.push_back(side.Add(p));
    for (size_t i = 0; i < indices.size(); ++i)
        plane.AddEdge(Math::MeshEdge(indices[i], indices[(i + 1) % indices.size()]));
    return indices;
}

// Side walls between two outline loops of the same length in one face list.
void AddSideWalls(const std::vector<int>& upper, const std::vector<int>& lower, WaferSideData& side)
{
    const size_t n = std::min(upper.size(), lower.size());
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        side.faces.emplace_back(upper[i], upper[j], lower[j], WaferSide);
        side.faces.emplace_back(upper[i], lower[j], lower[i], WaferSide);
    }
}

// The lower loop runs the other way round than the upper one; the same point k of both is
// lower[n - 1 - k].
std::vector<int> Reversed(std::vector<int> loop)
{
    std::reverse(loop.begin(), loop.end());
    return loop;
}

// Closed outline loops of the arch form on one plane: outer points along the arch, inner points
// back; empty when fewer than three directions met teeth.
std::vector<Math::Point> ArchLoop(const std::vector<Math::Point>& corners, const Math::Plane& outlinePlane,
                                  const Math::Plane& target, const std::vector<const std::vector<ClipVertex>*>& sides)
{
    const Math::Point c6 = outlinePlane.ProjectPoint(corners[6]);
    const Math::Point c5 = outlinePlane.ProjectPoint(corners[5]);
    const Math::Point c4 = outlinePlane.ProjectPoint(corners[4]);
    const Math::Point centre = Midpoint(c6, c5);
    const Math::Vector u = Math::Normalized(c5 - c6);
    const Math::Vector v = Math::Normalized(c4 - c5);
    std::vector<Math::Point> inner, outer;
    for (int degrees = 0; degrees <= 180; degrees += 2) {
        const double angle = degrees * M_PI / 180.0;
        const Math::Vector d = u * static_cast<float>(std::cos(angle)) + v * static_cast<float>(std::sin(angle));
        Math::Plane radial;
        radial.SetFromPoints(centre, centre + d * 50.0f, centre + Math::Vector(outlinePlane.normal));
        bool found = false;
        float rmin = 0.0f, rmax = 0.0f;
        for (const std::vector<ClipVertex>* vertices : sides)
            for (const ClipVertex& vertex : *vertices) {
                if (radial.Distance(vertex.vertex.position) >= 2.0)
                    continue;
                const float r = (outlinePlane.ProjectPoint(vertex.vertex.position) - centre).Length();
                rmin = found ? std::min(rmin, r) : r;
                rmax = found ? std::max(rmax, r) : r;
                found = true;
            }
        if (!found)
            continue;
        if (rmax - rmin < 5.0f) {
            const float widen = (5.0f - (rmax - rmin)) * 0.5f;
            rmin -= widen;
            rmax += widen;
        }
        inner.push_back(target.ProjectPoint(centre + d * (rmin - 0.25f)));
        outer.push_back(target.ProjectPoint(centre + d * (rmax + 0.25f)));
    }
    if (outer.size() < 3)
        return {};
    std::vector<Math::Point> loop = outer;
    loop.insert(loop.end(), inner.rbegin(), inner.rend());
    return loop;
}

// The frame rectangle (corners 3 to 6) on the plane, 19 points per side.
std::vector<Math::Point> RectangleLoop(const std::vector<Math::Point>& corners, const Math::Plane& target)
{
    std::vector<Math::Point> loop;
    for (int side = 0; side < 4; ++side) {
        const Math::Point from = target.ProjectPoint(corners[3 + side]);
        const Math::Point to = target.ProjectPoint(corners[3 + (side + 1) % 4]);
        for (int step = 0; step < 19; ++step)
            loop.push_back(from + (to - from) * (0.05f * static_cast<float>(step)));
    }
    return loop;
}

// Whether every edge joins exactly two faces that run along it in opposite directions.
bool IsClosedSurface(const GeometryObject& mesh)
{
    std::unordered_map<uint64_t, int> directed;
    const auto key = [](int a, int b) { return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b); };
    const Face* faces = mesh.GetFaces();
    for (int f = 0; f < mesh.GetFaceCount(); ++f)
        for (int k = 0; k < 3; ++k)
            ++directed[key(faces[f].corners[k], faces[f].corners[(k + 1) % 3])];
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find((edge << 32) | (edge >> 32));
        if (count != 1 || back == directed.end() || back->second != 1)
            return false;
    }
    return true;
}

void Advance(Utils::Progress* progress, int& value, int steps = 1)
{
    value += steps;
    if (progress)
        progress->SetValue(value);
}

// Rotation into the frame of the wafer plane: rows a, b, c (depth along c).
struct FrameRotation
{
    Math::Vector a, b, c;

    Math::Point Apply(const Math::Vector& v) const { return Math::Point(a.Dot(v), b.Dot(v), c.Dot(v)); }
    Math::Vector Inverse(const Math::Point& p) const { return a * p.x + b * p.y + c * p.z; }
};

// The solid between the two bodies through a top and a bottom depth image of 0.1 mm cells, in
// world coordinates; null when an image cannot be had or the solid cannot be built.
GeometryObject* BuildSolidWafer(GeometryObject& upper, GeometryObject& lower, const std::vector<Math::Point>& corners,
                                const Math::Plane& waferPlane, Geometry* owner)
{
    const Math::Point q0 = waferPlane.ProjectPoint(corners[6]);
    const Math::Point q1 = waferPlane.ProjectPoint(corners[5]);
    const Math::Point q2 = waferPlane.ProjectPoint(corners[4]);
    const Math::Point q3 = waferPlane.ProjectPoint(corners[3]);
    const Math::Vector x0 = Math::Normalized(q1 - q0);
    const Math::Vector y0 = Math::Normalized(q1 - q2);
    const Math::Vector centre = (Math::Vector(q0) + Math::Vector(q1) + Math::Vector(q2) + Math::Vector(q3)) * 0.25f;
    FrameRotation rotation;
    rotation.a = Math::Normalized(y0.Cross(y0.Cross(x0)));
    rotation.b = y0;
    rotation.c = Math::Normalized(y0.Cross(x0));

    Math::BoundingBox box;
    bool first = true;
    for (GeometryObject* body : {&upper, &lower}) {
        Vertex* vertices = body->GetVertices();
        for (int v = 0; v < body->GetVertexCount(); ++v) {
            Math::Point& p = vertices[v].position;
            p = rotation.Apply(Math::Vector(p) - centre);
            if (first)
                box.Reset(p);
            else
                box.IncludePoint(p);
            first = false;
        }
    }
    const Math::Vector minimum(box.min);
    for (GeometryObject* body : {&upper, &lower}) {
        Vertex* vertices = body->GetVertices();
        for (int v = 0; v < body->GetVertexCount(); ++v)
            vertices[v].position -= minimum;
        body->CalculateNormals();
    }
    const int width = static_cast<int>((box.max.x - box.min.x) * 10.0f);
    const int height = static_cast<int>((box.max.y - box.min.y) * 10.0f);

    ZBuffer top, bottom;
    if (!top.Allocate(width, height, false)) {
        Utils::WriteLog("Memory error during creation of ZBuffer");
        return nullptr;
    }
    top.Clear(10000.0f, -10000.0f);
    const auto draw = [](ZBuffer& buffer, const GeometryObject& body, bool keepLowest) {
        const Vertex* vertices = body.GetVertices();
        const Face* faces = body.GetFaces();
        for (int f = 0; f < body.GetFaceCount(); ++f)
            buffer.DrawTriangle(vertices[faces[f].corners[0]].position, vertices[faces[f].corners[1]].position,
                                vertices[faces[f].corners[2]].position, keepLowest, 10.0f);
    };
    draw(top, upper, true);
    if (!bottom.Allocate(width, height, false)) {
        Utils::WriteLog("Memory error during creation of ZBuffer 2");
        return nullptr;
    }
    bottom.Clear(-10000.0f, 10000.0f);
    draw(bottom, lower, false);

    // Cells drawn in one image only get the nearest level of the other side's extreme.
    float lowestBottom = 10000.0f, highestTop = -10000.0f;
    for (size_t i = 0; i < top.depth.size(); ++i) {
        if (bottom.depth[i] > -9999.0f)
            lowestBottom = std::min(lowestBottom, bottom.depth[i]);
        if (top.depth[i] < 9999.0f)
            highestTop = std::max(highestTop, top.depth[i]);
    }
    for (size_t i = 0; i < top.depth.size(); ++i) {
        float& t = top.depth[i];
        float& b = bottom.depth[i];
        if (b > -9999.0f && t > 9999.0f)
            t = highestTop;
        else if (t < 9999.0f && b < -9999.0f)
            b = lowestBottom;
    }

    GeometryObject* solid = GeometryObject::CreateObjectFromZTopAndBottomZBuffers(top, bottom, 0.1f, 0.1f, 0.1f, owner);
    if (!solid)
        return nullptr;
    Vertex* vertices = solid->GetVertices();
    for (int v = 0; v < solid->GetVertexCount(); ++v) {
        const Math::Point shifted = vertices[v].position + minimum;
        const Math::Vector world = rotation.Inverse(shifted) + centre;
        vertices[v].position = Math::Point(world.x, world.y, world.z);
    }
    solid->CalculateNormals();
    solid->ResetBoundBox();
    return solid;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateWafer()
{
    using History::Geometry::HistoryCommandGeometry;
    using History::Geometry::HistoryCommandGeometryGroup;
    using History::Geometry::HistoryCommandGeometryObject;

    const std::vector<Math::Point> corners = m_Parameters.planePoints;
    if (corners.size() < 3)
        return false;
    const bool archOutline = m_WaferOptions.optionA;
    const bool solidForm = m_WaferOptions.optionB;
    const bool withFrame = corners.size() >= 7;
    if (!withFrame && (solidForm || !archOutline)) {
        Utils::WriteLog("Geometry::CalculateWafer no wafer frame (%d)", static_cast<int>(corners.size()));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    Utils::Progress* progress = m_Progress;
    const int total = static_cast<int>(m_Objects.size()) + (solidForm ? 27 : 5);
    Utils::ProgressScope scope(progress, total);
    if (progress)
        progress->SetRange(0, total);
    int step = 0;

    // The slab of the wafer between two planes that face the wafer plane; n is the normal of
    // the plane through the wafer points as every plane of the scene takes it from three points.
    Math::Plane waferPlane;
    waferPlane.SetFromPoints(corners[0], corners[1], corners[2]);
    const Math::Vector n(waferPlane.normal);
    if (!(n.Length() > 0.5f)) {
        Utils::WriteLog("Geometry::CalculateWafer wafer points on one line (1)");
        return false;
    }
    const Math::Vector down = n * -m_Parameters.waferMandibleHeight;
    const Math::Vector up = n * m_Parameters.waferMaxillaHeight;
    Math::ClippingPlane lowerPlane, upperPlane;
    lowerPlane.SetPlane(corners[0] + down, corners[1] + down, corners[2] + down);
    upperPlane.SetPlane(corners[2] + up, corners[1] + up, corners[0] + up);

    // The tips of the visible teeth inside the slab.
    WaferSideData upperSide, lowerSide;
    WaferSideData& lowerTarget = solidForm ? lowerSide : upperSide;
    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag | ArticulatorTransform::RegistrationFlag);
    const bool segmented = IsSegmentationFinished();
    for (GeometryObject* object : m_Objects) {
        Advance(progress, step);
        const int id = object->GetObjectId();
        Moveable* outermost = GetOutermostGroup(object);
        if (!object->IsVisible() || !outermost || !outermost->IsVisible() || !GeometryObjectTypes::IsJawObjectId(id) ||
            (segmented && !GeometryObjectTypes::IsToothId(id)))
            continue;
        const bool maxilla = GeometryObjectTypes::IsMaxillaId(id);
        Math::ClippingPlane& plane = maxilla ? upperPlane : lowerPlane;
        WaferSideData& side = maxilla ? upperSide : lowerTarget;
        plane.SetIndexOffset(static_cast<int>(side.vertices.size()));
        std::unique_ptr<GeometryObject> part(object->ClipInsideByPlane(m_Parameters.sceneMatrix,
                                                                       transform.GetObjectMatrix(object), plane, false));
        if (!part)
            continue;
        const int offset = static_cast<int>(side.vertices.size());
        const Vertex* vertices = part->GetVertices();
        for (int v = 0; v < part->GetVertexCount(); ++v)
            side.Add(vertices[v].position);
        // The tooth's surface bounds the wafer from outside the tooth: its faces are turned
        // over so that they join the caps, which face into the wafer, with one winding.
        const Face* faces = part->GetFaces();
        for (int f = 0; f < part->GetFaceCount(); ++f)
            side.faces.emplace_back(faces[f].corners[2] + offset, faces[f].corners[1] + offset,
                                    faces[f].corners[0] + offset, WaferSide);
    }
    upperPlane.ReverseEdges();
    lowerPlane.ReverseEdges();
    upperPlane.SetIndexOffset(0);
    lowerPlane.SetIndexOffset(0);

    // The outline of both caps, and without the solid form the side walls between them.
    std::vector<Math::Point> upperLoop, lowerLoop;
    if (archOutline) {
        const std::vector<const std::vector<ClipVertex>*> collected = {&upperSide.vertices, &lowerSide.vertices};
        if (withFrame) {
            upperLoop = ArchLoop(corners, upperPlane.GetPlane(), upperPlane.GetPlane(), collected);
            lowerLoop = ArchLoop(corners, upperPlane.GetPlane(), lowerPlane.GetPlane(), collected);
        }
    } else {
        upperLoop = RectangleLoop(corners, upperPlane.GetPlane());
        lowerLoop = RectangleLoop(corners, lowerPlane.GetPlane());
    }
    if (!upperLoop.empty()) {
        OrientAsOuter(upperLoop, Math::Vector(upperPlane.GetPlane().normal));
        OrientAsOuter(lowerLoop, Math::Vector(lowerPlane.GetPlane().normal));
        const std::vector<int> upperIndices = AddOutlineLoop(upperLoop, upperSide, upperPlane);
        const std::vector<int> lowerIndices = AddOutlineLoop(lowerLoop, lowerTarget, lowerPlane);
        if (!solidForm)
            AddSideWalls(upperIndices, Reversed(lowerIndices), upperSide);
    }

    // Caps: the teeth sections become holes of the outline.
    const auto cap = [](Math::ClippingPlane& plane, WaferSideData& side) {
        bool closed = plane.BuildShapes(side.vertices);
        closed = plane.MergeShapes(side.vertices) && closed;
        closed = plane.FillShapes(side.vertices, side.faces) && closed;
        if (!closed)
            Utils::WriteLog("Geometry::CalculateWafer cap left open (1)");
    };
    cap(upperPlane, upperSide);
    Advance(progress, step);
    cap(lowerPlane, lowerTarget);
    Advance(progress, step);

    GeometryObjectParameters parameters;
    parameters.objectMatrix = m_Parameters.sceneMatrix;
    parameters.objectMatrix.Invert();
    parameters.name = m_WaferName;
    const std::vector<Math::MeshEdge> noEdges;
    std::unique_ptr<GeometryObject> upperBody(
        GeometryObject::CreateObjectFromFaces(upperSide.faces, upperSide.vertices, WaferSide, parameters, noEdges, this, true));
    if (!upperBody) {
        Utils::WriteLog("Geometry::CalculateWafer no upper body (1)");
        return false;
    }
    std::unique_ptr<GeometryObject> wafer;
    if (solidForm) {
        std::unique_ptr<GeometryObject> lowerBody(GeometryObject::CreateObjectFromFaces(
            lowerSide.faces, lowerSide.vertices, WaferSide, parameters, noEdges, this, true));
        if (!lowerBody) {
            Utils::WriteLog("Geometry::CalculateWafer no lower body (1)");
            return false;
        }
        Advance(progress, step);
        wafer.reset(BuildSolidWafer(*upperBody, *lowerBody, corners, waferPlane, this));
        if (!wafer)
            return false;
        wafer->SetParameters(parameters);
        // The thinned solid replaces the built one only when it is still closed.
        std::unique_ptr<GeometryObject> thinned(new (std::nothrow) GeometryObject(this, false));
        if (thinned && thinned->CopyMesh(wafer.get(), 0)) {
            thinned->SetParameters(parameters);
            thinned->OptimizeTriangles(0.15f, 3.0f, progress);
            if (IsClosedSurface(*thinned))
                wafer = std::move(thinned);
            else
                Utils::WriteLog("Geometry::CalculateWafer thinning opened the wafer, kept as built (1)");
        }
        Advance(progress, step, 22);
    } else {
        Advance(progress, step);
        wafer = std::move(upperBody);
    }
    // Closed scene meshes are wound with their normals into the body.
    if (!HasSceneOrientation(wafer->GetSignedVolume()))
        wafer->ReverseFaces();

    wafer->SetObjectId(GetNextFreeWaferId());
    auto* set = new History::HistorySet();
    for (GeometryObject* object : m_Objects) {
        if (object->GetGroupId() != -1)
            continue;
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this, object,
                                                         object->GetParameters()));
        object->GetParameters()->visible = false;
    }
    for (GeometryGroup* group : m_Groups) {
        set->AddCommand(new HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::State, this, group,
                                                        &group->GetGroupParameters()));
        group->GetParameters()->visible = false;
    }
    GeometryObject* added = wafer.release();
    added->RemoveAllObservers();
    added->AddObserver(this);
    m_Objects.push_back(added);
    set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, added,
                                                     added->GetParameters()));
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    m_Parameters.planePoints.clear();
    History::HistoryManager::GetInstance()->PushSet(set);
    Advance(progress, step);
    Utils::WriteLog("Wafer created in %d ms", static_cast<int>(timer.elapsed()));
    StateModified();
    return true;
}

} // namespace Tovo::Geometry
