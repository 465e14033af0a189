// Handle picking at a press in the 3D view: the scene finds the handle under the cursor and
// keeps it as the drag target that the following moves edit. The point handles, region notes,
// arches, tooth axes, the current tooth's bracket, the drill-guide outline and the cephalometry
// come first, then the direct item drags and the handles of the shown picture planes (arrows,
// rings, frame edges).
// Cursor positions are normalised view-plane points; points kept in world space are seen
// through the view matrix itself.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/CurrentToothBracket.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/BigImageWithMatrix.h"

namespace Tovo::Geometry {

namespace {

// Length of the three arms of the handle of a plane or articulator point (mm).
constexpr float PointHandleArm = 21.5f;
// Length of the arms of the handle of a cone-axis or tooth-axis point (mm).
constexpr float AxisHandleArm = 7.0f;
// A cursor this near (view plane) to an arm's line hits it.
constexpr float ArmHitDistance = 0.03f;
// A cursor this near to a projected point hits it.
constexpr float PointHitRadius = 0.01f;
// Start depth of the face search of direct item drags and bracket handles, and the depth limit of
// each mesh's face pick there.
constexpr float FaceSearchDepth = 100000.0f;
constexpr float FacePickLimit = 10000.0f;
// Set-up step that shows the final tooth positions (direct drags only there).
constexpr int FinalSetupStep = 100;
// Ids of the second study's objects.
constexpr int SecondStudyFirstId = 0x20201;
constexpr int SecondStudyLastId = 0x20400;
// The contour stage in which the cone axes of the teeth are edited.
constexpr int ConeAxisStage = 3;
// Pick modes of the cephalometry: its own handles (33), soft-tissue editing (34, 35).
constexpr int CephalometryHandleMode = 33;
constexpr int SoftTissueMode = 34;
constexpr int SoftTissueSelectMode = 35;
// A landmark or soft-tissue point this near (mm) to the picture point under the cursor is hit.
constexpr float CephalometryHitRadius = 1.0f;

Math::Point ProjectToViewPlane(const Math::Point& p, const Math::Matrix& view)
{
    Math::Point q = p.Transform(view);
    q.z = 0.0f;
    return q;
}

// 1, 2 or 4 for the first arm (x, y, z) of the handle at p with arms of length arm under
// (x, y); 0 for none.
int HitTestPointHandle(const Math::Point& p, float x, float y, const Math::Matrix& view,
                       float arm = PointHandleArm)
{
    const Math::Vector arms[3] = {Math::Vector(-arm, 0, 0), Math::Vector(0, -arm, 0), Math::Vector(0, 0, arm)};
    const Math::Point cursor(x, y, 0.0f);
    const Math::Point a = ProjectToViewPlane(p, view);
    for (int i = 0; i < 3; ++i) {
        const Math::Point b = ProjectToViewPlane(p + arms[i], view);
        const Math::Vector projected = b - a;
        const float length = projected.Length();
        if (length <= 0.0f)
            continue;
        const float distance = (cursor - a).Cross(projected).Length() / length;
        if (distance < ArmHitDistance && (cursor - a).Length() < length && (cursor - b).Length() < length)
            return 1 << i;
    }
    return 0;
}

// A handle of a picture plane: kind 17 (move arrow), 18 (rotation ring) or 19 (frame edge), 0
// for none; the plane's slot; the axis or ring bit (1, 2, 4) or the frame edge (1-4).
struct PlaneHandle {
    int kind = 0;
    int plane = 0;
    int part = 0;
    int edge = 0;
};

// The first visible handle under (x, y) of the shown picture planes, each plane asking its
// arrows, its rings and its frame in this order; the planes lie in scene space.
PlaneHandle PicturePlaneHandleUnderCursor(Geometry& scene, float x, float y, const Math::Matrix& view)
{
    Math::Matrix planeView = view;
    planeView.Multiply(scene.GetParameters().sceneMatrix);
    const Math::Point cursor(x, y, 0.0f);
    const auto bit = [](int axis) { return 1 << (axis - 1); };
    for (int i = 0; i < Geometry::PicturePlaneCount; ++i) {
        OpenGL::BigImageWithMatrix* plane = scene.GetPicturePlane(i);
        if (!plane || scene.GetParameters().xRayPlaneImageIndices[i] == -1 || !plane->AreHandlesVisible())
            continue;
        const MoveManipulator& arrows = plane->GetMoveManipulator();
        const RotateManipulator& rings = plane->GetRotateManipulator();
        const FrameManipulator& frame = plane->GetFrameManipulator();
        if (arrows.visible)
            if (const int axis = arrows.PickAxis(planeView, cursor))
                return {17, i, bit(axis), 0};
        if (rings.visible)
            if (const int ring = rings.PickRing(planeView, cursor))
                return {18, i, bit(ring), 0};
        if (frame.visible)
            if (const int edge = frame.PickEdge(planeView, cursor))
                return {19, i, 0, edge};
    }
    return {};
}

bool IsHandleUnderCursor(const Math::Point& p, float x, float y, const Math::Matrix& view)
{
    return (ProjectToViewPlane(p, view) - Math::Point(x, y, 0.0f)).Length() < PointHitRadius;
}

// The index of the first point on an object of firstId .. lastId whose handle lies under the
// cursor, at the place the scene puts its object; -1 when none does.
int PointHandleUnderCursor(const Geometry& scene, const std::vector<Math::GeometryObjectPoint>& points, float x,
                           float y, const Math::Matrix& view, int firstId, int lastId)
{
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const Math::GeometryObjectPoint& point = points[i];
        if (point.objectId < firstId || point.objectId > lastId)
            continue;
        Math::Matrix placed;
        scene.GetObjectMatrix(placed, point.objectId);
        if (IsHandleUnderCursor(point.point.Transform(placed), x, y, view))
            return i;
    }
    return -1;
}

// A handle found by one of the pickers below: its drag kind (0 none), index and part.
struct Handle {
    int kind = 0;
    int index = 0;
    int part = 0;
};

// The region note under the normalised cursor, the last one of the scene's note order first;
// its index in that order.
Handle RegionNoteUnderCursor(Geometry& scene, float x, float y, int width, int height)
{
    const std::map<std::uint8_t, Notes::RegionNote*>& notes = scene.GetRegionNotes();
    int index = static_cast<int>(notes.size());
    for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
        --index;
        if (it->second && it->second->HitTest(x, y, width, height))
            return {3, index, 0};
    }
    return {};
}

// The part a hit on an arch gets: 0 for the arch line, 2 for one of its points or teeth.
int ArchPart(int index)
{
    return index == Arches::Arch::WholeArch ? 0 : 2;
}

// What a press takes of a jaw's arches: a point of its Fiorelli curves, a control point of its
// arch curve, or a tooth or the line of its arch. The value is the drag kind of the upper jaw;
// the lower jaw's is the next one.
enum class ArchTarget { FiorelliPoint = 15, CurvePoint = 23, Arch = 4 };

// The target of a jaw's arches under the cursor, the upper jaw first, each jaw only while shown;
// each jaw's curves are seen where they are drawn.
Handle ArchPointUnderCursor(Geometry& scene, float x, float y, const Math::Matrix& pick, ArchTarget target)
{
    const bool shown[2] = {scene.IsMaxillaVisible(), scene.IsMandibleVisible()};
    for (int jaw = 0; jaw < 2; ++jaw) {
        if (!shown[jaw])
            continue;
        const bool upper = jaw == 0;
        Math::Matrix matrix = pick;
        scene.GetArchJawMatrix(upper, matrix);
        int index = -1;
        if (target == ArchTarget::FiorelliPoint) {
            index = scene.GetFiorelliArch().PickPoint(upper, x, y, matrix);
        } else if (target == ArchTarget::CurvePoint) {
            if (const Arches::ArchCurve* curve = upper ? scene.GetUpperArchCurve() : scene.GetLowerArchCurve())
                index = curve->PickPoint(x, y, matrix);
        } else if (Arches::Arch* arch = upper ? static_cast<Arches::Arch*>(scene.GetMaxillaArch())
                                              : scene.GetMandibleArch()) {
            index = arch->HitTest(x, y, matrix);
        }
        if (index >= 0)
            return {static_cast<int>(target) + jaw, index, ArchPart(index)};
    }
    return {};
}

// The cone-axis point of the current tooth under the cursor (contour stage 3, with its
// contour and bracket tooth), placed as the tooth's contour lies.
Handle ConeAxisPointUnderCursor(Geometry& scene, float x, float y, const Math::Matrix& view)
{
    const GeometryParameters& parameters = scene.GetParameters();
    const int tooth = parameters.currentToothIndex;
    const Contours::ToothContour* contour = scene.GetToothContour(tooth);
    const Brackets::BracketTooth* bracket = scene.GetTooth(tooth);
    if (parameters.segmentationStage != ConeAxisStage || !contour || contour->GetPoints().empty() || !bracket)
        return {};
    Math::Matrix world;
    scene.GetObjectMatrix(world, contour->GetPoints().front().objectId);
    for (int i = 0; i < 2; ++i)
        if (const int arm =
                HitTestPointHandle(bracket->GetConeAxisPoint(i).Transform(world), x, y, view, AxisHandleArm))
            return {6, i, arm};
    return {};
}

// The object whose bracket-tooth axis is edited: the current tooth's object while bracket
// points are measured, else the current object in the contour tab; null for none.
GeometryObject* AxisToothObject(const Geometry& scene)
{
    const GeometryParameters& parameters = scene.GetParameters();
    if (scene.IsBracketMeasurementActive())
        return parameters.currentToothIndex >= 0
                   ? scene.GetObjectOfTooth(static_cast<unsigned>(parameters.currentToothIndex))
                   : nullptr;
    return parameters.currentItemIsObject ? scene.GetGeometryObject(parameters.currentObjectId) : nullptr;
}

// The axis point of the tooth object's bracket tooth under the cursor, while the axis is shown
// (Shift held at the tooth's selection) and the object is visible.
Handle ToothAxisPointUnderCursor(Geometry& scene, float x, float y, const Math::Matrix& view)
{
    GeometryObject* object = AxisToothObject(scene);
    if (!object || !scene.GetShowModifier() || !object->IsVisible())
        return {};
    const Brackets::BracketTooth* tooth = scene.GetToothOfObject(object->GetObjectId());
    if (!tooth || !tooth->HasAxis())
        return {};
    Math::Matrix world;
    scene.GetObjectMatrix(world, object->GetObjectId());
    for (int i = 0; i < 2; ++i)
        if (const int arm = HitTestPointHandle(tooth->GetAxisPoint(i, world), x, y, view, AxisHandleArm))
            return {14, i, arm};
    return {};
}

// What the cursor grabs of the current picture's cephalometry where its line meets the picture:
// in the help-line mode (33) the nearest end point of a help line (kind 20, the help line and its
// end); in the soft-tissue modes (34, 35) the nearest soft-tissue point (kept by the cephalometry
// as its grabbed point), in mode 33 the same as the cephalometry's own handle (kind 11); else
// the first placed landmark near it.
Handle CephalometryHandleUnderCursor(Geometry& scene, Cephalometry::Cephalometry& cephalometry, int pickMode,
                                     float x, float y, const Math::Matrix& view)
{
    // Only a cursor on the picture itself finds its points.
    Math::GeometryObjectPoint onPicture;
    if (!scene.ProjectToPicture(x, y, view, onPicture, true))
        return {};
    const Math::Point hit = onPicture.point;
    if (pickMode == CephalometryHandleMode) {
        int line = -1, end = -1;
        if (cephalometry.FindNearestHelpLinePoint(hit, CephalometryHitRadius, line, end))
            return {20, line, end};
    }
    if (pickMode == SoftTissueMode || pickMode == SoftTissueSelectMode || pickMode == CephalometryHandleMode) {
        int contour = -1, index = -1;
        if (!cephalometry.FindNearestSoftTissuePoint(hit, CephalometryHitRadius, contour, index))
            return {};
        cephalometry.SetCurrentSoftTissuePoint(contour, index);
        return {pickMode == CephalometryHandleMode ? 11 : 9, index, 0};
    }
    for (int i = 0; i < cephalometry.GetPointCount(); ++i) {
        const Cephalometry::CephalometryPoint* point = cephalometry.GetPoint(i);
        if (point && point->placed && (point->position - hit).Length() < CephalometryHitRadius)
            return {9, i, 0};
    }
    return {};
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetHeldKeys(bool shift, bool control, bool alt)
{
    m_ShiftKey = shift;
    m_ControlKey = control;
    m_AltKey = alt;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickDragHandle(float x, float y, const Math::Matrix& view, int width, int height, bool testOnly)
{
    m_Drag.kind = 0;
    m_Drag.part = 0;
    const auto grab = [&](int kind, int index, int part) {
        m_Drag.part = part;
        if (!testOnly) {
            m_Drag.kind = kind;
            m_Drag.index = index;
        }
        return true;
    };
    if (m_Parameters.planePoints.size() >= 3)
        for (int i = 0; i < 3; ++i)
            if (const int arm = HitTestPointHandle(m_Parameters.planePoints[i], x, y, view))
                return grab(1, i, arm);
    if (m_ArticulatorActive) {
        // The incisal point moves only with a jaw-motion recording.
        const Math::Point* points[3] = {&m_Parameters.rightCondylePoint, &m_Parameters.leftCondylePoint,
                                        &m_Parameters.incisalPoint};
        const int count = m_Zebris ? 3 : 2;
        for (int i = 0; i < count; ++i)
            if (const int arm = HitTestPointHandle(*points[i], x, y, view))
                return grab(2, i, arm);
    }
    const auto grabHandle = [&](const Handle& handle) { return grab(handle.kind, handle.index, handle.part); };
    if (m_NotesTabActive)
        if (const Handle note = RegionNoteUnderCursor(*this, x, y, width, height); note.kind)
            return grabHandle(note);
    Math::Matrix pick = view;
    pick.Multiply(m_Parameters.sceneMatrix);
    if (AreToothContourCurvesVisible() && (IsMaxillaVisible() || IsMandibleVisible()) && !m_FiorelliArch.IsComplete())
        if (const Handle point = ArchPointUnderCursor(*this, x, y, pick, ArchTarget::FiorelliPoint); point.kind)
            return grabHandle(point);
    if (m_ArchesTabShown || (m_ArchEditing && m_OrthodonticEditing))
        if (const Handle point = ArchPointUnderCursor(*this, x, y, pick, ArchTarget::Arch); point.kind)
            return grabHandle(point);
    // The set-up's arch handles: a contact's label (drag kind 21) or a tooth's sphere (22).
    if (const auto [index, kind] = HitTestArchHandle(x, y, view); kind != 0)
        return grab(20 + kind, index, 0);
    // The control points of the arch curves, wherever the curves are drawn (drag kinds 23, 24).
    if ((m_ArchesTabShown || m_Parameters.showArches) && !m_FiorelliArch.IsComplete())
        if (const Handle point = ArchPointUnderCursor(*this, x, y, pick, ArchTarget::CurvePoint); point.kind)
            return grabHandle(point);
    if (IsContourTabActive())
        if (const Handle point = ConeAxisPointUnderCursor(*this, x, y, view); point.kind)
            return grabHandle(point);
    if (m_BracketMeasurementActive || (IsContourTabActive() && m_Parameters.currentItemIsObject))
        if (const Handle point = ToothAxisPointUnderCursor(*this, x, y, view); point.kind)
            return grabHandle(point);
    if ((m_BracketMeasurementActive && !m_ArchesTabShown) || (m_Parameters.showBrackets && m_OrthodonticEditing)) {
        // The current tooth's bracket, taken only where no mesh lies in front of the handle.
        const CurrentToothBracket current = CurrentToothBracket::Of(*this);
        if (current.IsComplete()) {
            float handleDepth = FaceSearchDepth;
            const int handle =
                current.bracket->HitTestHandles(current.Placed(view), Math::Point(x, y, 0.0f), handleDepth);
            float meshDepth = FacePickLimit;
            if (handle != 0 && !PickNearestMesh(x, y, view, meshDepth))
                meshDepth = FaceSearchDepth;
            if (handle != 0 && handleDepth <= meshDepth)
                return grab(7, m_Drag.index, handle);
        }
    }
    if (m_DrillGuideTabShown) {
        const int index = m_Parameters.drillGuideRegion.FindOutlinePoint(x, y, view);
        if (index >= 0)
            return grab(8, index, 0);
    }
    if (Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
        m_CephalometryTabActive && !m_CephalometryCalibrating && cephalometry) {
        const Handle handle = CephalometryHandleUnderCursor(*this, *cephalometry, m_Parameters.pickMode, x, y, view);
        if (handle.kind) {
            // Kept at a hover too.
            m_Drag.kind = handle.kind;
            m_Drag.index = handle.index;
            m_Drag.part = handle.part;
            return true;
        }
    }
    const auto picturePlaneHandle = [&] {
        const PlaneHandle handle = PicturePlaneHandleUnderCursor(*this, x, y, view);
        if (handle.kind == 0)
            return false;
        // Stored at a hover too: the view colours its cursor by the part.
        m_Drag.kind = handle.kind;
        m_Drag.index = handle.plane;
        m_Drag.part = handle.part;
        if (handle.kind == 19)
            m_Drag.frameEdge = handle.edge;
        return true;
    };
    if (m_Parameters.setupStep != FinalSetupStep || !(m_ShiftKey || m_ControlKey) ||
        m_Parameters.teethOnWiresShown || m_BracketMeasurementActive || m_ArchesTabShown)
        return picturePlaneHandle();

    // Direct drag: the nearest visible, unlocked mesh or implant under the cursor, taken only
    // when it is the current item (or belongs to it) or the current implant.
    // What the clip planes cut away cannot be grabbed.
    const std::function<bool(const Math::Point&)> drawn = MakeClipPointFilter(view);
    float depth = FaceSearchDepth;
    int kind = 0;
    int index = 0;
    if (m_Parameters.planePoints.size() < 3) {
        const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag |
                                                       ArticulatorTransform::RegistrationFlag);
        for (GeometryObject* object : m_Objects) {
            Moveable* outermost = GetOutermostGroup(object);
            if (!outermost || object->IsLocked() || !outermost->IsVisible() || outermost->IsLocked())
                continue;
            Math::Matrix placed = view;
            placed.Multiply(transform.GetObjectMatrix(object));
            placed.Multiply(m_Parameters.sceneMatrix);
            Math::GeometryObjectPoint hit;
            if (!object->PickFace(x, y, depth, placed, hit, drawn))
                continue;
            const bool current = m_Parameters.currentItemIsObject
                                     ? object->GetObjectId() == m_Parameters.currentObjectId
                                     : outermost != object && outermost == GetCurrentGroup();
            kind = current ? 10 : 0;
            index = object->GetObjectId();
        }
    }
    Math::Matrix implantView = view;
    implantView.Multiply(m_Parameters.sceneMatrix);
    for (int i = 0; i < static_cast<int>(m_Implants.size()); ++i) {
        Implants::Implant* implant = m_Implants[i];
        Implants::ImplantHit hit;
        if (implant->IsLocked() ||
            !implant->Pick(x, y, depth, implantView, hit, drawn))
            continue;
        kind = i == m_Parameters.currentImplantIndex ? 13 : 0;
        index = i;
    }
    m_Drag.kind = kind;
    m_Drag.index = index;
    m_Drag.part = kind != 0 && m_ControlKey ? 2 : 0;
    UpdateDrawing();
    return kind != 0 || picturePlaneHandle();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickModelPoint(float x, float y, const Math::Matrix& view, int firstId, int lastId, bool grab)
{
    const int index = PointHandleUnderCursor(*this, m_Parameters.orientationPoints, x, y, view, firstId, lastId);
    m_Drag.referencePoint = grab && index >= 0;
    if (m_Drag.referencePoint) {
        RecordParameters(nullptr, nullptr);
        m_Drag.pointIndex = index;
        UpdateState();
    }
    return index >= 0;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickComparisonPoint(float x, float y, const Math::Matrix& view, int firstId, int lastId, bool grab)
{
    const int index = PointHandleUnderCursor(*this, m_Parameters.comparisonPoints, x, y, view, firstId, lastId);
    m_Drag.registrationPoint = grab && index >= 0;
    if (m_Drag.registrationPoint) {
        RecordParameters(nullptr, nullptr);
        m_Drag.pointIndex = index;
        UpdateState();
    }
    if (index >= 0)
        return true;
    return m_ComparisonScene && firstId <= SecondStudyFirstId && lastId >= SecondStudyLastId &&
           PickBasePoint(x, y, view, grab);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PickBasePoint(float x, float y, const Math::Matrix& view, bool grab)
{
    m_Drag.registrationVolumePoint = false;
    const std::vector<Math::VolumePoint>& points = m_Parameters.basePoints;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (!IsHandleUnderCursor(points[i].point, x, y, view))
            continue;
        if (grab) {
            RecordParameters(nullptr, nullptr);
            m_Drag.registrationVolumePoint = true;
            m_Drag.pointIndex = i;
            UpdateState();
        }
        return true;
    }
    return false;
}

} // namespace Tovo::Geometry
