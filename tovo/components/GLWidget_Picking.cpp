// Picking and editing input of the 3D view: a press grabs a handle of the scene or picks a point,
// the moves drag what was grabbed, the release ends it. The scene does the editing and records
// its undo steps; the view only turns the cursor into normalised points and a view matrix.
#include "tovo/components/GLWidget.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Point;

namespace {

constexpr std::uint32_t AllObjects = 0xFFFFFFFEu;

// The scene's mouse-action codes the view moves itself: a grabbed 2D guide point (drawn in the
// plane of the screen), an open region-note stroke and an open face-brush stroke; every other
// code is a grabbed point that the scene moves over the meshes or the volume.
constexpr int GuideLine2DAction = 11;
constexpr int RegionStrokeAction = 8;
constexpr int FaceBrushAction = 10;

/// A layout's object id as the scene's point pickers take it: ids above the largest int (the
/// layout's "all objects" bound) stay at the top of the range instead of turning negative.
int SceneId(std::uint32_t id)
{
    return static_cast<int>(std::min<std::uint32_t>(id, std::numeric_limits<int>::max()));
}

/// Width over height of a view: the plane of the 2D guides spans -aspect..aspect across.
float Aspect(const QWidget& view)
{
    return view.height() > 0 ? static_cast<float>(view.width()) / static_cast<float>(view.height()) : 1.0f;
}

} // namespace

void GLWidget::PickNearerPoint(float x, float y, const Matrix& m, bool& objectHit,
                               Tovo::Math::GeometryObjectPoint& objectPoint, Point& objectWorld, bool& volumeHit,
                               Tovo::Math::VolumePoint& volumePoint)
{
    objectHit = (!owner || owner->Are3DObjectsShown(this)) && PickObjectPoint(x, y, m, objectPoint);
    volumeHit = PickVolumePoint(x, y, m, volumePoint);
    if (objectHit) {
        Matrix world;
        GetScene()->GetObjectMatrix(world, objectPoint.objectId);
        objectWorld = objectPoint.point.Transform(world);
    }
    if (!objectHit || !volumeHit)
        return;
    // The deeper hit goes; at equal depth the volume's stays.
    if (objectWorld.Transform(m).z >= volumePoint.point.Transform(m).z)
        objectHit = false;
    else
        volumeHit = false;
}

void GLWidget::PassKeysToScene()
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return;
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    scene->SetHeldKeys(modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier, modifiers & Qt::AltModifier);
}

bool GLWidget::GrabSceneHandle(float x, float y, const Matrix& m)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return false;
    const bool objectsShown = !owner || owner->Are3DObjectsShown(this);
    const int lowest = SceneId(owner ? owner->GetLowestObjectId(this) : 0);
    const int highest = SceneId(owner ? owner->GetHighestObjectId(this) : AllObjects);
    if (scene->PickMeasurementHandle(x, y, Aspect(*this), m, true))
        return true;
    if (superimpositionPointsEditable) {
        if (objectsShown && scene->PickComparisonPoint(x, y, m, lowest, highest, true))
            return true;
        if (superimpositionVolumeView && scene->PickBasePoint(x, y, m, true))
            return true;
    }
    if (objectsShown && scene->PickModelPoint(x, y, m, lowest, highest, true))
        return true;
    Point nearPoint, farPoint;
    return scene->IsCutPickMode() && objectsShown && GetPickRay(x, y, m, nearPoint, farPoint) &&
           scene->PickCutPolylineHandle(m, nearPoint, farPoint - nearPoint, true);
}

bool GLWidget::GrabFrameHandle(float x, float y, const Matrix& m)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    frameHandleDrag = study && scene && scene->IsEditingToolActive() &&
                      scene->PickDragHandle(x, y, m, width(), height(), false);
    return frameHandleDrag;
}

void GLWidget::PickScenePoint(float x, float y, const Matrix& m)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return;
    // The cutting polyline takes points, on the meshes or as rays, only from the view its layout
    // lets pick them.
    if (scene->IsCutPickMode() && owner && !owner->IsViewPointPickingView(this))
        return;
    const bool objectsShown = !owner || owner->Are3DObjectsShown(this);
    const bool volumeShown = owner && owner->IsVolumeShown(this);
    bool objectHit = false, volumeHit = false;
    Tovo::Math::GeometryObjectPoint objectPoint;
    Tovo::Math::VolumePoint volumePoint;
    Point objectWorld;
    PickNearerPoint(x, y, m, objectHit, objectPoint, objectWorld, volumeHit, volumePoint);
    if ((superimpositionPointsEditable || scene->IsPickingAllowed()) && objectsShown && objectHit) {
        objectPointPicked = true;
        emit GeometryObjectPointPicked(this, objectPoint);
    } else if ((superimpositionPointsEditable || scene->IsVolumePickMode()) && volumeShown && volumeHit) {
        volumePointPicked = true;
        emit VolumePointPicked(this, volumePoint);
    } else if (scene->IsCutPickMode() && objectsShown) {
        Point nearPoint, farPoint;
        if (GetPickRay(x, y, m, nearPoint, farPoint))
            emit ViewPointPicked(this, nearPoint, farPoint - nearPoint);
    } else if (scene->IsPointPickingEnabled()) {
        Point viewPoint;
        if (scene->PickViewPoint(x, y, m, viewPoint))
            emit AdditionalPointPicked(this, viewPoint);
    } else if (scene->Is2DPointPickMode()) {
        scene->SetPoint2DShift(QApplication::keyboardModifiers() & Qt::ShiftModifier);
        Point viewPoint;
        NormalizedToView(x, y, viewPoint);
        emit Point2DPicked(this, viewPoint);
    } else if (Tovo::Math::GeometryObjectPoint tooth;
               scene->IsSegmentationFinished() && PickObjectPoint(x, y, m, tooth) &&
               Tovo::Geometry::GeometryObjectTypes::IsToothId(tooth.objectId)) {
        // A segmented tooth under the cursor becomes the current item.
        scene->SetShiftModifier(QApplication::keyboardModifiers() & Qt::ShiftModifier);
        scene->SelectItemById(tooth.objectId);
    } else {
        scene->SetShiftModifier(false);
        if (scene->IsToothPointPicking() && objectsShown) {
            Tovo::Math::GeometryObjectPoint toothPoint;
            scene->PickToothPoint(x, y, m, toothPoint);
        }
    }
}

bool GLWidget::CanPickPoint() const
{
    const Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !owner || !scene)
        return false;
    // The layout asks about a view, not about a change to it.
    auto* asking = const_cast<GLWidget*>(this);
    const bool objectsShown = owner->Are3DObjectsShown(asking);
    // The cutting polyline is picked in the view its layout lets pick it, and in no other.
    if (scene->IsCutPickMode())
        return owner->IsViewPointPickingView(asking) && objectsShown;
    if ((superimpositionPointsEditable || scene->IsPickingAllowed()) && objectsShown)
        return true;
    if ((superimpositionPointsEditable || scene->IsVolumePickMode()) && owner->IsVolumeShown(asking))
        return true;
    return scene->IsPointPickingEnabled() || scene->Is2DPointPickMode();
}

bool GLWidget::DragSceneHandle(const QPoint& position)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return false;
    float x = 0.0f, y = 0.0f;
    ScreenToNormalized(position.x(), position.y(), x, y);
    Matrix m;
    GetViewMatrix(m, true, true, true);
    const bool objectsShown = !owner || owner->Are3DObjectsShown(this);
    const int lowest = SceneId(owner ? owner->GetLowestObjectId(this) : 0);
    const int highest = SceneId(owner ? owner->GetHighestObjectId(this) : AllObjects);
    if (scene->IsReferencePointDragged()) {
        if (objectsShown)
            scene->MouseDragReferencePoint(x, y, m, lowest, highest);
    } else if (scene->IsRegistrationPointDragged()) {
        if (objectsShown)
            scene->MouseDragRegistrationPoint(x, y, m, lowest, highest);
    } else if (scene->IsRegistrationVolumePointDragged()) {
        bool objectHit = false, volumeHit = false;
        Tovo::Math::GeometryObjectPoint objectPoint;
        Tovo::Math::VolumePoint volumePoint;
        Point objectWorld;
        PickNearerPoint(x, y, m, objectHit, objectPoint, objectWorld, volumeHit, volumePoint);
        if (volumeHit)
            scene->MouseDragRegistrationVolumePoint(volumePoint.point);
        else if (objectHit)
            scene->MouseDragRegistrationVolumePoint(objectWorld);
    } else if (scene->GetMouseActionCode() == GuideLine2DAction) {
        scene->ManipulateGuideLine2D(Point(x * Aspect(*this), y, 0.0f));
    } else if (scene->GetMouseActionCode() == RegionStrokeAction) {
        Tovo::Math::GeometryObjectPoint hit;
        if (objectsShown && PickObjectPoint(x, y, m, hit))
            scene->PaintRegionFaces(hit);
    } else if (scene->GetMouseActionCode() == FaceBrushAction) {
        Tovo::Math::GeometryObjectPoint hit;
        if (objectsShown && PickObjectPoint(x, y, m, hit))
            scene->AddGeometryObjectPoint(hit);
    } else if (scene->GetMouseActionCode() != 0) {
        // The point goes onto the nearer of the mesh and the volume under the cursor (the volume
        // at equal depth).
        bool objectHit = false, volumeHit = false;
        Tovo::Math::GeometryObjectPoint objectPoint;
        Tovo::Math::VolumePoint volumePoint;
        Point objectWorld;
        PickNearerPoint(x, y, m, objectHit, objectPoint, objectWorld, volumeHit, volumePoint);
        if (objectHit)
            scene->MouseDragPickedPoint(x, y, m, lowest, highest);
        else if (volumeHit)
            scene->MouseDragPickedPointTo(volumePoint.point);
    } else if (scene->IsCutPolylineGrabbed() && objectsShown) {
        Point nearPoint, farPoint;
        if (GetPickRay(x, y, m, nearPoint, farPoint))
            scene->MouseDragCutShape(m, nearPoint, farPoint - nearPoint);
    } else if (frameHandleDrag && leftPressed) {
        // Both cursors at the depth of the world's origin.
        const float depth = Point(0.0f, 0.0f, 0.0f).Transform(m).z;
        scene->MouseDrag(m, ScreenToNormalized(lastCursor.x(), lastCursor.y(), depth),
                         ScreenToNormalized(position.x(), position.y(), depth), firstMovePending);
        firstMovePending = false;
        lastCursor = position;
    } else {
        return false;
    }
    updateGL();
    return true;
}

void GLWidget::EndSceneInteraction()
{
    if (!study || !UpdatesEnabled())
        return;
    if (volumePointPicked) {
        volumePointPicked = false;
        emit FinishVolumePointPicked(this);
    }
    if (objectPointPicked) {
        objectPointPicked = false;
        emit FinishGeometryObjectPointPicked(this);
    }
    if (Tovo::Geometry::Geometry* scene = GetScene()) {
        scene->MouseDragEnd();
        scene->MouseDragCutShapeEnd();
        scene->MouseDragReferencePointEnd();
        scene->MouseDragRegistrationPointEnd();
        scene->CommitFaceSelection();
        scene->MouseDragPickedPointEnd();
        scene->EndRegionStroke();
    }
}

} // namespace Tovo::Components
