// Point editing on the slice view: the points and label of the current measurement, the points
// of the current custom plane and of the active panoramic curve, the pick tool's placements, and
// the airway section read-out under the mouse. The measurement and plane points go through the
// scene's measurement drag (the press grabs and records the drag's one undo step), the curve
// points through the volume's curve edits.
#include "tovo/components/DICOMWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/math/VolumePoint.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

/// Pixels per unit of the measurement pick view: the scene's pick distance of 0.01 is 4 pixels.
constexpr float kPickPixels = 400.0f;
/// A point lies on the slice when it is at most this far from the slice plane (mm).
constexpr double kPointOnSliceDistance = 0.1;
/// Grab radius of a panoramic curve point (pixels).
constexpr float kCurvePointRadius = 3.5f;
/// Grab radius of a measurement, plane or airway point (pixels).
constexpr float kPointRadius = 4.0f;

// Depth is set to zero, so that a distance taken to another point of depth zero is a plain pixel
// distance on the screen.
Point ScreenOf(const QPoint& p)
{
    return Point(static_cast<float>(p.x()), static_cast<float>(p.y()), 0.0f);
}

// An index outside the list, such as -1, gives null. The list can hold null entries as well, so
// callers test the result either way.
template <class T>
T* ElementAt(const std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

// The matrix is stored by columns: elements 0, 4 and 8 make screen x, elements 1, 5 and 9 make
// screen y, and 12 to 14 hold the shift. With the origin drawn at pixel (200, 100) the shift is
// (0.5, 0.25), and a point drawn 4 pixels further right lands at 0.51, which is the pick distance
// of 0.01 away. Mouse positions must be divided by the same kPickPixels before they are compared.
Matrix DICOMWidget::MeasurementPickView() const
{
    // The slice projection is affine: its images of the origin and the three unit vectors give
    // the matrix, scaled so that the scene's pick distance is this view's 4 pixels.
    SliceContext frame;
    GetSliceFrame(frame);
    const Point origin = SceneToScreenPoint(Point(), frame);
    const Point axes[3] = {SceneToScreenPoint(Point(1, 0, 0), frame), SceneToScreenPoint(Point(0, 1, 0), frame),
                           SceneToScreenPoint(Point(0, 0, 1), frame)};
    Matrix view;
    for (int column = 0; column < 3; ++column) {
        view.m[column * 4 + 0] = (axes[column].x - origin.x) / kPickPixels;
        view.m[column * 4 + 1] = (axes[column].y - origin.y) / kPickPixels;
        // The depth row stays zero, so a point's distance from the slice does not enter its picked
        // position.
        view.m[column * 4 + 2] = 0.0;
    }
    view.m[12] = origin.x / kPickPixels;
    view.m[13] = origin.y / kPickPixels;
    view.m[14] = 0.0;
    return view;
}

// One point more than kPointOnSliceDistance from the plane rules out the whole measurement, so a
// line that merely crosses the slice cannot be grabbed. Points without a world position are passed
// over, and a measurement that has no points yet is returned as it is.
Tovo::Measurements::Measurement* DICOMWidget::CurrentMeasurementOnSlice() const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return nullptr;
    Tovo::Measurements::Measurement* measurement =
        ElementAt(scene->GetMeasurements(), scene->GetParameters().currentMeasurementIndex);
    if (!measurement || !measurement->IsVisible())
        return nullptr;
    SliceContext frame;
    GetSliceFrame(frame);
    for (int i = 0; i < measurement->GetPointCount(); ++i)
        if (Point p; measurement->GetWorldPoint(i, p) && frame.plane.Distance(p) > kPointOnSliceDistance)
            return nullptr;
    return measurement;
}

// Returns the mouse mode a press at pos would start: 9 for a point of the measurement, 25 for its
// label, 14 for a point of the custom plane, 0 for nothing. The order of the tests is the priority
// where handles overlap. The index is written for modes 9 and 14 only, so a caller must not read
// it for a label.
int DICOMWidget::MeasurementModeAt(const QPoint& pos, int* index) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !scene->IsMeasurementsTabActive() || !sliceImage)
        return 0;
    const Matrix view = MeasurementPickView();
    // The mouse goes into the units of the pick view: pixel 200 becomes 0.5.
    const float x = static_cast<float>(pos.x()) / kPickPixels, y = static_cast<float>(pos.y()) / kPickPixels;
    if (Tovo::Measurements::Measurement* measurement = CurrentMeasurementOnSlice()) {
        const int point = measurement->PickPoint(x, y, view, false);
        if (point >= 0) {
            if (index)
                *index = point;
            return 9;
        }
        SliceContext frame;
        GetSliceFrame(frame);
        // Only the size of the stored rectangle counts, as it is centred anew on the label's
        // projected position. This keeps the hit area on the label when the slice is panned or
        // zoomed.
        QRectF label = measurement->GetLabelRect();
        const Point anchor = SceneToScreenPoint(measurement->GetLabelPosition(), frame);
        label.moveCenter(QPointF(anchor.x, anchor.y));
        if (!label.isEmpty() && label.contains(QPointF(pos)))
            return 25;
    }
    Tovo::Measurements::CustomPlane* plane =
        ElementAt(scene->GetCustomPlanes(), scene->GetParameters().currentPlaneIndex);
    if (plane) {
        const int point = plane->PickPoint(x, y, view, false);
        if (point >= 0) {
            if (index)
                *index = point;
            return 14;
        }
    }
    return 0;
}

// Returns an index into curvePointMarks, or -1. The first mark inside the radius wins, even if a
// later one is nearer. An offset of 3 and 1 pixels (3.16) is a hit, one of 3 and 2 pixels (3.61)
// is a miss.
int DICOMWidget::CurvePointAt(const QPoint& pos) const
{
    const Point q = ScreenOf(pos);
    for (std::size_t i = 0; i < curvePointMarks.size(); ++i)
        if ((q - curvePointMarks[i]).Length() < kCurvePointRadius)
            return static_cast<int>(i);
    return -1;
}

// Starts a drag and returns true, or returns false with mouseMode unchanged. MeasurementModeAt
// makes the choice first, then the scene has to agree by grabbing a handle of the same kind.
bool DICOMWidget::PressMeasurementHandle(const QPoint& pos)
{
    int index = -1;
    const int mode = MeasurementModeAt(pos, &index);
    if (mode == 0)
        return false;
    // A mode other than 0 is found only with a study and an active geometry, so neither needs
    // another test.
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    // The label is not grabbed through the scene. Its moves are written by MeasurementDragStep,
    // which passes firstMove along with the new position.
    if (mode == 25) {
        mouseMode = 25;
        return true;
    }
    // The scene grabs the point and records the drag's undo step.
    const Matrix view = MeasurementPickView();
    const float x = static_cast<float>(pos.x()) / kPickPixels, y = static_cast<float>(pos.y()) / kPickPixels;
    // The scene must report action 1 for a measurement point and 2 for a plane point. If it
    // grabbed nothing, or a handle of another kind, the drag is ended at once, so that the scene
    // does not stay in a drag this view does not follow.
    const int expected = mode == 9 ? 1 : 2;
    if (!scene->PickMeasurementHandle(x, y, 1.0f, view, true) || scene->GetMouseActionCode() != expected) {
        scene->MouseDragPickedPointEnd();
        return false;
    }
    // Only the index that belongs to the mode is replaced; MeasurementDragStep reads the same one
    // back.
    mouseMode = mode;
    (mode == 9 ? measurementPointIndex : planePointIndex) = index;
    return true;
}

// Carries on the drag that PressMeasurementHandle began and needs the study to be set. The current
// measurement and plane are looked up again at each step, so a drag whose object has gone or been
// hidden moves nothing instead of using an old pointer.
void DICOMWidget::MeasurementDragStep(const QPoint& pos)
{
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene)
        return;
    // The displacement is added to the point's present position, not to the position it had at the
    // press.
    const Vector delta = MouseDisplacement(pos);
    const Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    if (mouseMode == 9) {
        Tovo::Measurements::Measurement* measurement =
            ElementAt(scene->GetMeasurements(), parameters.currentMeasurementIndex);
        if (Point p; measurement && measurement->IsVisible() && measurement->GetWorldPoint(measurementPointIndex, p))
            scene->MouseDragPickedPointTo(p + delta);
    } else if (mouseMode == 14) {
        // The plane point is written to the plane directly, while the measurement point above goes
        // through the scene's picked point.
        Tovo::Measurements::CustomPlane* plane = ElementAt(scene->GetCustomPlanes(), parameters.currentPlaneIndex);
        if (Point p; plane && plane->IsVisible() && plane->GetPlanePoint(planePointIndex, p))
            plane->SetPoint(planePointIndex, Tovo::Math::GeometryObjectPoint(p + delta, -1));
    } else if (mouseMode == 25) {
        Tovo::Measurements::Measurement* measurement =
            ElementAt(scene->GetMeasurements(), parameters.currentMeasurementIndex);
        if (measurement && measurement->IsVisible()) {
            // firstMove is true for the first step of the drag only, which lets the receiver tell
            // the start of a drag from its continuation.
            measurement->SetLabelPosition(measurement->GetLabelPosition() + delta, firstMove);
            study->UpdateGeometry();
        }
    }
    // Cleared after the branches because the label branch still has to pass on the old value. It
    // is cleared even when nothing was moved.
    firstMove = false;
}

// Tells, without changing anything, whether PressPickTool would give the press to the scene. The
// conditions match its first two placements and have to change together with them.
bool DICOMWidget::PickToolPlacesScenePoint(bool movedFocus) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    return state.operationMode == 6 && scene && !movedFocus &&
           (scene->IsMeasurementPickMode() || scene->IsAirwayPickMode());
}

// Returns true when the press has been used up. At most one action runs per press, in the order
// measurement point, airway point, curve point, mask paint; a press that moved the focus places
// nothing.
bool DICOMWidget::PressPickTool(const QPoint& pos, bool movedFocus)
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (state.operationMode != 6 || !scene || movedFocus)
        return false;
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    const Point under = WidgetToVolume(pos.x(), pos.y());
    // The point the scene's pick mode waits for comes first, also on the slice of the curve.
    if (scene->IsMeasurementPickMode()) {
        scene->AddVolumePoint(Tovo::Math::VolumePoint(under));
        // Clearing leftPressed finishes the press with this one placement. The mask branch at the
        // end leaves it set, as painting goes on in mode 13.
        leftPressed = false;
        UpdateAndRepaint();
        return true;
    }
    if (scene->IsAirwayPickMode()) {
        // The scene gets the airway point both as a position and as the voxel that holds it.
        int voxel[3];
        Tovo::Measurements::AirwaysMeasurement::VoxelOf(volume, under, voxel);
        scene->AddAirwaysPoint(under, voxel[0], voxel[1], voxel[2], study);
        leftPressed = false;
        UpdateAndRepaint();
        return true;
    }
    if (state.curveMode) {
        volume.AppendPanoramicPoint(under, state.axisU, state.axisV);
        leftPressed = false;
        UpdateAndRepaint();
        return true;
    }
    // Painting is the last choice, so a mask edit mode left on does not get in the way of a
    // waiting pick or of curve mode.
    if (volume.GetMaskEditMode() != 0) {
        volume.PaintMask(WidgetToVolume(pos.x(), pos.y()));
        UpdateAndRepaint();
        mouseMode = 13;
        return true;
    }
    return false;
}

// Gives the visible airways on the active mask in the scene's order, never null entries. Without a
// study, a geometry or an active mask the list is empty, so callers can loop over it without tests
// of their own.
std::vector<Tovo::Measurements::AirwaysMeasurement*> DICOMWidget::ActiveMaskAirways() const
{
    std::vector<Tovo::Measurements::AirwaysMeasurement*> found;
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    Tovo::Layers::LayerMaskContainer* active = study ? study->GetLayerContainer().GetActiveMask() : nullptr;
    if (!scene || !active)
        return found;
    for (Tovo::Measurements::AirwaysMeasurement* airway : scene->GetAirwaysMeasurements())
        if (airway && airway->IsVisible() && airway->GetMask() == active)
            found.push_back(airway);
    return found;
}

// Returns the index of a control point but not the airway it belongs to. AirwayDragStep
// accordingly moves the point of that index in every airway of ActiveMaskAirways.
int DICOMWidget::AirwayPointAt(const QPoint& pos) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene || !scene->IsAirwaysTabActive())
        return -1;
    SliceContext frame;
    GetSliceFrame(frame);
    const Point q = ScreenOf(pos);
    for (const Tovo::Measurements::AirwaysMeasurement* airway : ActiveMaskAirways()) {
        std::vector<Point> points(static_cast<std::size_t>(airway->GetPointCount()));
        for (std::size_t i = 0; i < points.size(); ++i)
            airway->GetWorldPoint(static_cast<int>(i), points[i]);
        // An airway takes part only if all its points lie on the slice; a single one further off
        // skips it and the search goes on with the next airway.
        const bool onSlice = std::all_of(points.begin(), points.end(), [&frame](const Point& p) {
            return frame.plane.Distance(p) <= kPointOnSliceDistance;
        });
        for (std::size_t i = 0; onSlice && i < points.size(); ++i) {
            Point screen = SceneToScreenPoint(points[i], frame);
            // The depth is dropped, since the grab radius is meant in pixels on the screen.
            screen.z = 0.0f;
            if ((q - screen).Length() < kPointRadius)
                return static_cast<int>(i);
        }
    }
    return -1;
}

// The label's rectangle is in widget pixels. An empty one contains no point, so it is never hit.
bool DICOMWidget::AirwayLabelAt(const QPoint& pos) const
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    return scene && scene->IsAirwaysTabActive() && minimumSectionLabel.contains(QPointF(pos));
}

// Moves the point measurementPointIndex in each visible airway of the active mask; airways without
// a point of that index are left alone.
void DICOMWidget::AirwayDragStep(const QPoint& pos)
{
    const Vector delta = MouseDisplacement(pos);
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    for (Tovo::Measurements::AirwaysMeasurement* airway : ActiveMaskAirways()) {
        Point p;
        if (!airway->GetPoint(measurementPointIndex, p))
            continue;
        p += delta;
        int voxel[3];
        // The voxel has to be worked out again from the moved position, because SetControlPoint
        // takes both and they must agree.
        Tovo::Measurements::AirwaysMeasurement::VoxelOf(volume, p, voxel);
        // The control point keeps the object it was placed on.
        Tovo::Math::GeometryObjectPoint moved =
            airway->GetState().controlPoints[static_cast<std::size_t>(measurementPointIndex)].point;
        moved.point = p;
        // firstMove is passed on but not cleared here, unlike in MeasurementDragStep. All airways
        // of one step therefore see the same value.
        airway->SetControlPoint(measurementPointIndex, moved, voxel[0], voxel[1], voxel[2], firstMove, study);
    }
}

// Analyses again just the stretch around the moved point, for the first airway on the active mask,
// whether visible or not.
void DICOMWidget::RerunAirwayAnalysis()
{
    Tovo::Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    const Tovo::Layers::LayerMaskContainer* active = study ? study->GetLayerContainer().GetActiveMask() : nullptr;
    if (!scene || !active)
        return;
    const std::vector<Tovo::Measurements::AirwaysMeasurement*>& airways = scene->GetAirwaysMeasurements();
    const auto found = std::find_if(airways.begin(), airways.end(), [active](const auto* airway) {
        return airway && airway->GetMask() == active;
    });
    if (found == airways.end())
        return;
    Tovo::Measurements::AirwaysMeasurement* airway = *found;
    const int n = airway->GetPointCount();
    const int i = measurementPointIndex;
    // The range runs from the point before to the point after, cut off at the ends of the path.
    // With 5 points, index 2 gives 1 to 3, index 0 gives 0 to 1 and index 4 gives 3 to 4.
    airway->RunAnalysisRange(std::max(i - 1, 0), i + 1 < n - 1 ? i + 1 : n - 1, study);
}

// Finds the first airway whose mask covers the sample's voxel on this layer and which yields a
// section there. The plane and area hold a result only when true is returned.
bool DICOMWidget::AirwaySectionAt(const std::vector<Tovo::Measurements::AirwaysMeasurement*>& airways,
                                  const Tovo::Layers::Layer* layer, const Tovo::Measurements::AirwayPathPoint& sample,
                                  Tovo::Math::Plane& plane, float& area)
{
    // A later airway does not take back what an earlier one found.
    for (const Tovo::Measurements::AirwaysMeasurement* airway : airways) {
        Tovo::Layers::LayerMaskContainer* mask = airway->GetMask();
        // The mask bit is checked before the section is asked for, so a mouse position outside the
        // mask costs no section search. The voxel indices are cast to unsigned and must not be
        // negative; UpdateAirwayReadout sees to that.
        const Tovo::Layers::LayerMask* bits = mask && mask->HasLayerMask(layer) ? mask->GetLayerMask(layer) : nullptr;
        if (!bits || bits->IsEmpty() ||
            !bits->GetBit(static_cast<std::uint32_t>(sample.voxel[0]), static_cast<std::uint32_t>(sample.voxel[1])))
            continue;
        if (airway->GetSectionAtPoint(sample, plane, area))
            return true;
    }
    return false;
}

void DICOMWidget::UpdateAirwayReadout(const QPoint& pos)
{
    // The old state is kept so that the view is also repainted once when the read-out disappears,
    // and not on moves that show nothing before or after.
    const bool before = areaShown;
    areaShown = false;
    const Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    Vector n = state.axisU.Cross(state.axisV);
    n.Normalize();
    // The read-out works only on slices whose normal points mostly along x. A normal of (0.8, 0.6,
    // 0) qualifies, (0.6, 0.8, 0) does not, and a tie counts as x.
    const bool acrossX = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z);
    if (acrossX && volume.GetLayerCount() > 0) {
        const Point under = WidgetToVolume(pos.x(), pos.y());
        Tovo::Measurements::AirwayPathPoint sample;
        Tovo::Measurements::AirwaysMeasurement::VoxelOf(volume, under, sample.voxel);
        sample.point = Tovo::Math::GeometryObjectPoint(under, -1);
        const Tovo::Layers::Layer* first = volume.GetLayer(0);
        // Index 0 is left out on each axis and the upper bounds are exclusive: with 512 columns, 1
        // to 511 pass.
        const bool inside = sample.voxel[0] >= 1 && sample.voxel[1] >= 1 && sample.voxel[2] >= 1 &&
                            sample.voxel[0] < static_cast<int>(first->GetWidth()) &&
                            sample.voxel[1] < static_cast<int>(first->GetHeight()) &&
                            sample.voxel[2] < static_cast<int>(volume.GetLayerCount());
        // The layer is fetched only when inside is true, as the right side of && is otherwise not
        // evaluated. Without that order a mouse beyond the volume would ask for a layer that does
        // not exist.
        areaShown = inside && AirwaySectionAt(ActiveMaskAirways(),
                                              volume.GetLayer(static_cast<std::size_t>(sample.voxel[2])), sample,
                                              areaPlane, areaValue);
        if (areaShown)
            areaPoint = under;
    }
    if (areaShown || before)
        UpdateAndRepaint();
}

void DICOMWidget::SetMinimumSectionShown(bool shown)
{
    minimumSectionShown = shown;
    UpdateAndRepaint();
}

} // namespace Tovo::Components
