// The moves and the release of a drag in the 3D view: the handle grabbed at the press moves
// with the cursor, and the first move of a drag records its one undo step.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/CurrentToothBracket.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/implants/Implant.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/BigImageWithMatrix.h"

#include <iterator>
#include <limits>
#include <new>
#include <set>

namespace Tovo::Geometry {

namespace {

// The object an object drag falls back on when its own has gone (the mandible gingiva).
constexpr int FallbackDragObjectId = 0x10700;
// Object drag transforms chosen by the modifier keys.
constexpr int TranslateMode = 1;
constexpr int RotateMode = 2;
constexpr int ScaleMode = 3;
// Scale change per unit of scene-space cursor motion.
constexpr float ScalePerDistance = 0.1f;
// Pick modes in which a cephalometry drag moves a soft-tissue point (34) or nothing (35).
constexpr int SoftTissuePointMode = 34;
constexpr int SoftTissuePassMode = 35;
// A landmark is not moved onto a picture point this near the origin (no picture there).
constexpr float LandmarkOriginDistance = 0.001f;

// Adds the component of delta on axis (1 x, 2 y, 4 z) to the same coordinate of p.
Math::Point StepAlongAxis(Math::Point p, int axis, const Math::Vector& delta)
{
    if (axis == 1)
        p.x += delta.x;
    else if (axis == 2)
        p.y += delta.y;
    else if (axis == 4)
        p.z += delta.z;
    return p;
}

// (view x scene)^-1 applied to current and previous: the cursor motion in scene space.
Math::Vector SceneDelta(const Math::Matrix& viewScene, const Math::Point& previous, const Math::Point& current)
{
    Math::Matrix inverse = viewScene;
    inverse.Invert();
    return current.Transform(inverse) - previous.Transform(inverse);
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDrag(const Math::Matrix& view, const Math::Point& previous, const Math::Point& current, bool first)
{
    const Math::Matrix& scene = m_Parameters.sceneMatrix;
    Math::Matrix sceneInverse = scene;
    sceneInverse.Invert();
    Math::Matrix viewScene = view;
    viewScene.Multiply(scene);
    const Math::Vector d = SceneDelta(viewScene, previous, current);
    // An axis step of a world point taken in scene space, by the scene delta (millimetres).
    const auto stepWorldPoint = [&](Math::Point& p) {
        p = StepAlongAxis(p.Transform(sceneInverse), m_Drag.part, d).Transform(scene);
    };

    switch (m_Drag.kind) {
    case 8: {
        if (first)
            RecordParameters(nullptr, nullptr);
        Math::Point point;
        if (PickViewPoint(current.x, current.y, view, point))
            m_Parameters.drillGuideRegion.MoveOutlinePoint(m_Drag.index, point);
        if (first) {
            UpdateGeometry();
            UpdateState();
        }
        break;
    }
    case 1:
        if (m_Drag.index < 0 || m_Drag.index >= static_cast<int>(m_Parameters.planePoints.size()))
            return;
        if (first)
            RecordParameters(nullptr, nullptr);
        stepWorldPoint(m_Parameters.planePoints[m_Drag.index]);
        // The outline corners lie on the plane of the three points: they follow it.
        CalculateWaferPlaneOutline();
        break;
    case 2: {
        Math::Point* points[3] = {&m_Parameters.rightCondylePoint, &m_Parameters.leftCondylePoint,
                                  &m_Parameters.incisalPoint};
        if (m_Drag.index < 0 || m_Drag.index > 2)
            return;
        if (first) {
            m_Drag.distanceShown = true;
            m_Drag.distance = 0.0f;
            RecordParameters(nullptr, nullptr);
        }
        stepWorldPoint(*points[m_Drag.index]);
        if (m_Drag.part == 1)
            m_Drag.distance -= d.x;
        else if (m_Drag.part == 2)
            m_Drag.distance -= d.y;
        else if (m_Drag.part == 4)
            m_Drag.distance += d.z;
        break;
    }
    case 3: {
        if (m_Drag.index < 0 || m_Drag.index >= static_cast<int>(m_RegionNotes.size()))
            return;
        Notes::RegionNote* note = std::next(m_RegionNotes.begin(), m_Drag.index)->second;
        if (!note)
            return;
        Math::Point position = note->GetPosition() + (current - previous);
        position.z = 0.0f;
        note->SetPosition(position, first);
        break;
    }
    case 4:
    case 5:
    case 15:
    case 16:
    case 23:
    case 24: {
        // Arch points move in the space their jaw's arches are drawn in.
        const bool upper = m_Drag.kind == 4 || m_Drag.kind == 15 || m_Drag.kind == 23;
        if (!(upper ? IsMaxillaVisible() : IsMandibleVisible()))
            return;
        const Math::Vector jawDelta = JawDelta(upper, view, previous, current);
        if (m_Drag.kind == 4 || m_Drag.kind == 5) {
            Arches::Arch* arch = upper ? static_cast<Arches::Arch*>(m_MaxillaArch) : m_MandibleArch;
            if (arch)
                arch->Move(m_Drag.index, jawDelta, first);
        } else if (m_Drag.kind == 23 || m_Drag.kind == 24) {
            // A control point of the arch curve; the first move records the curve.
            if (Arches::ArchCurve* curve = upper ? m_UpperArchCurve : m_LowerArchCurve)
                curve->MovePoint(m_Drag.index, jawDelta, first);
        } else if (AreToothContourCurvesVisible()) {
            m_FiorelliArch.MovePoint(upper, m_Drag.index, jawDelta, first);
        }
        return;
    }
    case 21:
    case 22:
        // A set-up contact's label (21) or a bracket tooth's sphere on its arch (22).
        MoveArchHandle(first, m_Drag.kind - 20, m_Drag.index, view, previous, current);
        return;
    case 6: {
        // The cone-axis points are kept on the tooth's mesh; the step is taken in scene space.
        const Contours::ToothContour* contour = GetToothContour(m_Parameters.currentToothIndex);
        Brackets::BracketTooth* tooth = GetTooth(m_Parameters.currentToothIndex);
        if (!contour || contour->GetPoints().empty() || !tooth || m_Drag.index < 0 || m_Drag.index > 1)
            return;
        Math::Matrix world;
        GetObjectMatrix(world, contour->GetPoints().front().objectId);
        Math::Matrix unworld = world;
        if (!unworld.Invert())
            return;
        if (first)
            tooth->RecordSettingsStep();
        Math::Point p = tooth->GetConeAxisPoint(m_Drag.index).Transform(world);
        stepWorldPoint(p);
        tooth->SetConeAxisPoint(m_Drag.index, p.Transform(unworld));
        break;
    }
    case 14: {
        // The axis points are kept on the tooth's mesh: the step is the cursor's motion there.
        const int toothIndex = m_Parameters.currentToothIndex;
        GeometryObject* object = !m_BracketMeasurementActive ? GetGeometryObject(m_Parameters.currentObjectId)
                                 : toothIndex >= 0      ? GetObjectOfTooth(static_cast<unsigned>(toothIndex))
                                                        : nullptr;
        Brackets::BracketTooth* tooth = object ? GetToothOfObject(object->GetObjectId()) : nullptr;
        if (!tooth || !tooth->HasAxis() || m_Drag.index < 0 || m_Drag.index > 1)
            return;
        Math::Matrix onScreen = view;
        Math::Matrix world;
        GetObjectMatrix(world, object->GetObjectId());
        onScreen.Multiply(world);
        if (first)
            tooth->RecordSettingsStep();
        Math::GeometryObjectPoint point = tooth->GetStoredAxisPoint(m_Drag.index);
        point.point = StepAlongAxis(point.point, m_Drag.part, SceneDelta(onScreen, previous, current));
        tooth->SetAxisPoint(m_Drag.index, point);
        break;
    }
    case 7: {
        // The current tooth's bracket, seen through the view as its tooth lies.
        const CurrentToothBracket bracket = CurrentToothBracket::Of(*this);
        if (!bracket.IsComplete() || bracket.bracket->GetDragHandle() == Brackets::BracketTooth::NoHandle)
            return;
        bracket.bracket->DragBracket(bracket.tooth, bracket.Placed(view), previous, current, first);
        break;
    }
    case 9:
    case 11: {
        Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
        if (!cephalometry)
            return;
        const int mode = m_Parameters.pickMode;
        if (m_Drag.kind == 11 || mode == SoftTissuePointMode) {
            // The soft-tissue point grabbed at the press follows the cursor on the picture.
            CephalometryMovePoint(view, previous, current, first);
            if (m_Drag.kind == 9)
                cephalometry->SetCurrentContourIndex(cephalometry->GetSoftTissueContour());
        } else if (mode != SoftTissuePassMode) {
            Math::Point at;
            const bool onPicture = cephalometry->ProjectToPicture(view, current, at) &&
                                   Math::Vector(at).Length() >= LandmarkOriginDistance;
            // A refused first move still makes the drag's undo step, leaving the landmark in place.
            const Cephalometry::CephalometryPoint* landmark = cephalometry->GetPoint(m_Drag.index);
            if (landmark && (onPicture || first))
                cephalometry->SetPointPosition(m_Drag.index, onPicture ? at : landmark->position, nullptr, first);
        }
        break;
    }
    case 20: {
        // The grabbed end of a help line follows the cursor on the picture.
        Cephalometry::Cephalometry* cephalometry = GetCurrentImageCephalometry();
        const Cephalometry::CephalometryHelpLine* line =
            cephalometry ? cephalometry->GetHelpLine(m_Drag.index) : nullptr;
        if (!line)
            return;
        Math::Point at;
        const bool onPicture = cephalometry->ProjectToPicture(view, current, at);
        // A first move off the picture still makes the drag's undo step, leaving the end in place.
        if (onPicture || first)
            cephalometry->MoveHelpLinePoint(onPicture ? at : line->GetEnd(m_Drag.part), m_Drag.index, m_Drag.part,
                                            first);
        break;
    }
    case 10: {
        GeometryObject* object = GetGeometryObject(m_Drag.index);
        if (!object)
            object = GetGeometryObject(FallbackDragObjectId);
        if (!object)
            return;
        m_Parameters.currentObjectId = object->GetObjectId();
        Moveable* moved = object->GetGroupId() != -1 ? GetOutermostGroup(object) : object;
        if (!moved)
            moved = object;
        History::HistorySet* set = nullptr;
        if (first) {
            GetObjectTransform(moved, moved->dragStartAngles, moved->dragStartTranslation);
            set = new (std::nothrow) History::HistorySet;
            RecordDistanceMapUpdate(set);
            m_Drag.occlusionRefreshPending = true;
            // The meshes the moved one meets now: their contacts change as it leaves them.
            m_CollidingObjects = GetOverlappingJawObjects(object->GetObjectId());
        }
        int& mode = m_Drag.transformMode;
        if ((m_ShiftKey && (m_ControlKey || m_AltKey)) || mode == ScaleMode) {
            mode = ScaleMode;
            if (moved->IsWaxUp()) {
                const Math::Point pivot = moved->GetPivot().Transform(viewScene);
                float s = ScalePerDistance * d.Length();
                const Math::Point centre(pivot.x, pivot.y, 0.0f);
                if ((Math::Point(previous.x, previous.y, 0.0f) - centre).Length() >
                    (Math::Point(current.x, current.y, 0.0f) - centre).Length())
                    s = -s;
                moved->Scale(Math::Vector(s, s, -s), first, set);
            }
        } else if (m_ShiftKey || mode == RotateMode) {
            mode = RotateMode;
            moved->ringDragging = true;
            moved->RotateInViewPlane(viewScene, current, first, set);
        } else if (m_ControlKey || mode == TranslateMode) {
            mode = TranslateMode;
            moved->dragging = true;
            moved->Translate(d, first, set);
        }
        if (set) {
            RecordParameters(set, set);
            if (m_Parameters.distanceMapShown && m_Parameters.distanceMapKind == 1 && !m_LiveOcclusion) {
                m_Parameters.distanceMapShown = false;
                m_Parameters.distanceMapKind = 0;
            }
            m_Parameters.virtualSetup.contacts.clear();
            History::HistoryManager::GetInstance()->PushSet(set);
        }
        break;
    }
    case 13: {
        if (m_Drag.index < 0 || m_Drag.index >= static_cast<int>(m_Implants.size()))
            return;
        Implants::Implant* implant = m_Implants[m_Drag.index];
        History::HistorySet* set = nullptr;
        if (first) {
            GetObjectTransform(implant, implant->dragStartAngles, implant->dragStartTranslation);
            set = new (std::nothrow) History::HistorySet;
        }
        int& mode = m_Drag.transformMode;
        if (m_ControlKey || mode == TranslateMode) {
            mode = TranslateMode;
            implant->dragging = true;
            implant->Translate(d, first, set);
        } else if (m_ShiftKey || mode == RotateMode) {
            mode = RotateMode;
            implant->ringDragging = true;
            implant->RotateInViewPlane(viewScene, current, first, set);
        }
        if (set)
            History::HistoryManager::GetInstance()->PushSet(set);
        break;
    }
    case 17:
    case 18:
    case 19: {
        if (m_Drag.index < 0 || m_Drag.index >= PicturePlaneCount)
            return;
        OpenGL::BigImageWithMatrix& plane = m_PicturePlanes[m_Drag.index];
        if (m_Drag.kind == 17) {
            const Math::Point step = StepAlongAxis(Math::Point(0.0f, 0.0f, 0.0f), m_Drag.part, d);
            plane.Translate(step.x, step.y, step.z, first, this);
        } else if (m_Drag.kind == 18) {
            plane.GetRotateManipulator().sectorShown = true;
            plane.RotateByHandle(viewScene, current, first, this);
        } else {
            plane.ResizeByHandle(viewScene, m_Drag.frameEdge, current, first, this);
        }
        break;
    }
    default:
        return;
    }
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
Math::Vector Geometry::JawDelta(bool upper, const Math::Matrix& view, const Math::Point& previous,
                                const Math::Point& current) const
{
    Math::Matrix jaw = view;
    jaw.Multiply(m_Parameters.sceneMatrix);
    GetArchJawMatrix(upper, jaw);
    return SceneDelta(jaw, previous, current);
}

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDragEnd()
{
    m_Drag.distanceShown = false;
    const auto clearReadOut = [](Moveable* item) {
        item->dragStartAngles = Math::Point();
        item->dragStartTranslation = Math::Point();
        item->dragging = false;
        item->ringDragging = false;
    };
    switch (m_Drag.kind) {
    case 4:
    case 5:
    case 21:
    case 22:
        // The teeth on the wires may have followed the arch, or the set-up's teeth their arch: a
        // shown occlusion map is redone at once, without a progress dialog.
        RecalculateOcclusionIfShown();
        UpdateState();
        break;
    case 7: {
        // A bracket that moved or turned is placed again on its crown; the teeth may have
        // changed under a live occlusion map.
        const CurrentToothBracket bracket = CurrentToothBracket::Of(*this);
        if (bracket.bracket) {
            const bool moved = bracket.bracket->IsMoved();
            bracket.bracket->EndDrag();
            if (moved && bracket.tooth)
                bracket.bracket->PlaceAtContourPosition(bracket.tooth);
        }
        UpdateGeometry();
        UpdateState();
        RecalculateOcclusionIfShown();
        break;
    }
    case 8:
        UpdateState();
        break;
    case 10: {
        GeometryObject* object = GetGeometryObject(m_Drag.index);
        if (!object)
            object = GetGeometryObject(FallbackDragObjectId);
        if (object) {
            Moveable* moved = object->GetGroupId() != -1 ? GetOutermostGroup(object) : object;
            clearReadOut(moved ? moved : object);
        }
        if (m_Drag.occlusionRefreshPending) {
            m_Drag.occlusionRefreshPending = false;
            // A live occlusion map follows the moved jaw: the meshes it met before and those it
            // meets now are computed again.
            if (IsOcclusionMapShown() && m_LiveOcclusion) {
                const std::set<int> meeting = GetOverlappingJawObjects(m_Parameters.currentObjectId);
                m_CollidingObjects.insert(meeting.begin(), meeting.end());
                RunOcclusionJob(m_CollidingObjects);
            }
        }
        break;
    }
    case 13:
        if (m_Drag.index >= 0 && m_Drag.index < static_cast<int>(m_Implants.size()))
            clearReadOut(m_Implants[m_Drag.index]);
        break;
    case 18:
        // The swept sector shows only while the ring is dragged.
        if (m_Drag.index >= 0 && m_Drag.index < PicturePlaneCount)
            m_PicturePlanes[m_Drag.index].GetRotateManipulator().sectorShown = false;
        break;
    default:
        break;
    }
    m_Drag.kind = 0;
    m_Drag.transformMode = 0;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MouseDragReferencePoint(float x, float y, const Math::Matrix& view, int minObjectId, int maxObjectId)
{
    Math::GeometryObjectPoint hit;
    if (!m_Drag.referencePoint || m_Drag.pointIndex < 0 ||
        m_Drag.pointIndex >= static_cast<int>(m_Parameters.orientationPoints.size()) ||
        !ProjectToSurface(x, y, view, hit, static_cast<std::uint32_t>(minObjectId),
                          static_cast<std::uint32_t>(maxObjectId)))
        return false;
    m_Parameters.orientationPoints[m_Drag.pointIndex] = hit;
    UpdateDrawing();
    return false;
}

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDragReferencePointEnd()
{
    m_Drag.referencePoint = false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MouseDragRegistrationPoint(float x, float y, const Math::Matrix& view, int minObjectId,
                                          int maxObjectId)
{
    Math::GeometryObjectPoint hit;
    if (!ProjectToSurface(x, y, view, hit, static_cast<std::uint32_t>(minObjectId),
                          static_cast<std::uint32_t>(maxObjectId)))
        return false;
    if (m_Drag.registrationVolumePoint) {
        Math::Point world;
        if (m_Drag.pointIndex < static_cast<int>(m_Parameters.basePoints.size()) && GetPickedPoint(hit, world)) {
            m_Parameters.basePoints[m_Drag.pointIndex].point = world;
            UpdateDrawing();
        }
        return false;
    }
    std::vector<Math::GeometryObjectPoint>& points = m_Parameters.comparisonPoints;
    if (!m_Drag.registrationPoint || m_Drag.pointIndex < 0 || m_Drag.pointIndex >= static_cast<int>(points.size()))
        return false;
    const int storedId = points[m_Drag.pointIndex].objectId;
    if (m_Parameters.superimposeSeparately) {
        GeometryObject* stored = GetGeometryObject(storedId);
        GeometryObject* picked = GetGeometryObject(hit.objectId);
        bool sameItem = storedId == hit.objectId;
        if (stored && picked && stored->GetGroupId() != -1)
            sameItem = GetOutermostGroup(stored) == GetOutermostGroup(picked);
        else if (GeometryObjectTypes::IsMaxillaId(storedId))
            sameItem = GeometryObjectTypes::IsMaxillaId(hit.objectId);
        else if (GeometryObjectTypes::IsMandibleId(storedId))
            sameItem = GeometryObjectTypes::IsMandibleId(hit.objectId);
        if (!sameItem)
            return false;
    }
    points[m_Drag.pointIndex] = hit;
    UpdateDrawing();
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MouseDragRegistrationVolumePoint(const Math::Point& point)
{
    if (m_Drag.registrationVolumePoint && m_Drag.pointIndex >= 0 &&
        m_Drag.pointIndex < static_cast<int>(m_Parameters.basePoints.size())) {
        m_Parameters.basePoints[m_Drag.pointIndex].point = point;
        UpdateGeometry();
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDragRegistrationPointEnd()
{
    m_Drag.registrationPoint = false;
    m_Drag.registrationVolumePoint = false;
}

} // namespace Tovo::Geometry
