// The points the views report while a pick mode is on: each report is routed by the pick mode
// to the tool that takes it, the end of a face-brush stroke, and the predicates the views ask
// before they report a click.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchMaxilla.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/Selection.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/measurements/HistoryCommandAirwaysMeasurement.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/ItemState.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/PointToPlaneMeasurement.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <QCoreApplication>

#include <algorithm>
#include <cfloat>
#include <new>

namespace Tovo::Geometry {

namespace {

// Model points closer than this to one another (mm) are refused.
constexpr float ModelPointMinimumDistance = 2.0f;
// At most this many model points are kept.
constexpr std::size_t ModelPointCount = 4;
// The cutting polyline starts this far (mm) in front of the nearest model vertex and its depth
// reaches as far behind the farthest one.
constexpr float CutDepthMargin = 5.0f;
// Start values of the depth range of the models.
constexpr float DepthRangeStart = 999999.0f;
// Ids of the objects of the first comparison model.
constexpr int FirstComparisonObjectId = 0x20001;
// Both ends belong to the range, which gives 512 ids; AddComparisonPoint sorts picks between the
// two models by it.
constexpr int LastComparisonObjectId = 0x20200;
// The face-selection brush's pick mode, and its mouse-action code while a stroke goes on: the
// view hands every point the cursor crosses back to AddGeometryObjectPoint, and the release
// commits the stroke (CommitFaceSelection) as one undo step.
constexpr int FaceBrushPickMode = 32;
constexpr int FaceBrushMouseAction = 10;

bool IsMeasurementMode(int mode)
{
    // Modes 7 to 15 and 26 count. AddClickedSlicePoint relies on this exact set: it has cases for
    // 7 to 11 and 26, and its default sends the rest, 12 to 15, to the custom planes. A mode added
    // here would land there as well.
    return (mode >= 7 && mode <= 15) || mode == 26;
}

std::wstring PickedItemName(const char* text)
{
    // The text is looked up when the item is made, so the name follows the language active at that
    // moment. QCoreApplication returns the source text when it finds no translation.
    return QCoreApplication::translate("QLabel", text).toStdWString();
}

// A new history set with the item's "added" command and a snapshot of the parameter block,
// taken before the item's list and the current index change.
template <class Item>
History::HistorySet* NewPickedItemStep(Geometry& scene, Item* item)
{
    auto* set = new History::HistorySet;
    using Command = History::Measurements::HistoryCommandMeasurement<Item>;
    set->AddCommand(new Command(set, Command::Added, &scene, item, -1));
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, &scene, &scene.GetParameters()));
    // The set is handed back unpushed, so that a caller can add to the step first, as AddBitePoint
    // does with the first point. The caller has to push it.
    return set;
}

// Appends a measurement made by a pick, makes it current and notifies.
void AppendPickedMeasurement(Geometry& scene, Measurements::Measurement* measurement)
{
    std::vector<Measurements::Measurement*>& list = scene.GetMeasurements();
    list.push_back(measurement);
    // The new entry is the last one: a list of three that grows to four gives index 3. Callers
    // make their history step before this call, because its snapshot has to hold the previous
    // index.
    scene.GetParameters().currentMeasurementIndex = static_cast<int>(list.size()) - 1;
    scene.UpdateDrawing();
    scene.StateModified();
    scene.UpdateState();
}

// Pick mode 11: the point goes to a point-to-plane measurement that takes it, or starts a new
// "Point to plane" measurement on the current plane; refused without a current plane.
bool AppendPointToPlanePoint(Geometry& scene, const Math::GeometryObjectPoint& point)
{
    using Kind = Measurements::PointToPlaneMeasurement;
    // Each point-to-plane measurement is offered the point in list order and the first that
    // accepts it ends the search. Entries of other kinds fail the cast and are skipped.
    for (Measurements::Measurement* measurement : scene.GetMeasurements())
        if (auto* open = dynamic_cast<Kind*>(measurement); open && open->AppendPoint(point))
            return true;
    Measurements::CustomPlane* plane = scene.GetCurrentCustomPlane();
    // The refusal comes before the measurement is created, so it leaves neither an object nor an
    // undo step.
    if (!plane)
        return false;
    auto* measurement = new Kind(&scene, PickedItemName("Point to plane"), point, plane);
    History::HistoryManager::GetInstance()->PushSet(NewPickedItemStep(scene, measurement));
    AppendPickedMeasurement(scene, measurement);
    return true;
}

// Pick modes 18 and 19: the overbite or overjet measurement being picked (the scene's current
// bite measurement, while the measurement list still holds it) takes the point; one of the other
// kind refuses it; without one a new measurement of the mode's kind becomes the current one and
// takes the point as its first, all one undo step.
template <class Kind>
bool AddBitePoint(Geometry& scene, const Math::GeometryObjectPoint& point, const char* name)
{
    const std::vector<Measurements::Measurement*>& list = scene.GetMeasurements();
    // This is a reference to the pointer inside the parameter block, not a copy, so it follows the
    // assignment made further down.
    Measurements::Measurement*& current = scene.GetParameters().currentBiteMeasurement;
    // The pointer is only compared with the list entries until it is found there. One whose
    // measurement has left the list is thus never dereferenced; it is replaced by a new
    // measurement.
    if (current && std::find(list.begin(), list.end(), current) != list.end()) {
        // A current measurement of the other kind turns into null here, and the point is refused
        // rather than starting a second measurement.
        auto* open = dynamic_cast<Kind*>(current);
        return open && open->AppendPoint(point);
    }
    auto* measurement = new Kind(&scene, PickedItemName(name));
    History::HistorySet* set = NewPickedItemStep(scene, measurement);
    // NewPickedItemStep has taken its snapshot by now, so undo brings back the earlier current
    // bite measurement. Assigning before that call would record the new pointer as the old state.
    scene.GetParameters().currentBiteMeasurement = measurement;
    // The first point is written into the same set before it is pushed, so one undo takes back the
    // point and the measurement together.
    measurement->AppendPointWithHistorySet(point, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    AppendPickedMeasurement(scene, measurement);
    return true;
}

// Pick mode 23: the point completes the first 3D guide without both points, or starts a new
// "Guide".
bool AddGuideLinePoint(Geometry& scene, const Math::GeometryObjectPoint& point)
{
    // Null entries and complete guides are passed over, and an open guide that refuses the point
    // does not stop the search. A new guide is made only when none took it.
    for (Measurements::GuideLine* guide : scene.GetGuideLines())
        if (guide && !guide->IsComplete() && guide->AppendPoint(point))
            return true;
    auto* guide = new Measurements::GuideLine(&scene, PickedItemName("Guide"), point);
    History::HistoryManager::GetInstance()->PushSet(NewPickedItemStep(scene, guide));
    scene.GetGuideLines().push_back(guide);
    scene.UpdateDrawing();
    scene.StateModified();
    scene.UpdateState();
    return true;
}

// A new 2D guide made by a pick, appended with its "added" step.
void AppendPickedGuide2D(Geometry& scene, Measurements::GuideLine2D* guide)
{
    History::HistoryManager::GetInstance()->PushSet(NewPickedItemStep(scene, guide));
    scene.GetGuideLines2D().push_back(guide);
    scene.UpdateDrawing();
    scene.StateModified();
    scene.UpdateState();
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::ClearPicks()
{
    // This records nothing and notifies nobody: callers take their snapshot beforehand and refresh
    // the views afterwards. Comparison points, base points and condyle points are not touched, so
    // those survive a change of mode.
    m_Parameters.planePoints.clear();
    m_Parameters.cutPolylinePoints.clear();
    m_Parameters.orientationPoints.clear();
    m_Parameters.drillGuideRegion.Clear();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GetPickedPoint(const Math::GeometryObjectPoint& point, Math::Point& world) const
{
    // An unknown object leaves the output point unchanged. AddComparisonPoint depends on that, as
    // it fills the point with a fallback and ignores the result.
    if (!GetGeometryObject(point.objectId))
        return false;
    Math::Matrix matrix;
    GetObjectMatrix(matrix, point.objectId);
    world = point.point.Transform(matrix);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddGeometryObjectPoint(const Math::GeometryObjectPoint& point, const Math::Matrix& view)
{
    // The mode alone is not enough: for many modes the tab that owns the tool must be active too,
    // so a mode left on behind another tab takes no clicks.
    if (!IsPickingAllowed())
        return false;
    switch (m_Parameters.pickMode) {
    case 1: {
        Math::Point origin;
        // The stored cut direction is the depth vector of the first corner, so the ray through the
        // clicked point runs parallel to the one that started the polyline.
        return GetPickedPoint(point, origin) && AddViewPoint(origin, Math::Vector(m_Parameters.cutDirection));
    }
    case 2:
        return AddModelPoint(point);
    case 3:
    case 4: {
        Math::Point world;
        // Condyle points are kept in world coordinates, so the click is transformed first.
        // AddModelPoint, in contrast, gets the point as picked and keeps it with its object id.
        return GetPickedPoint(point, world) && AddArticulatorPoint(world);
    }
    case 6:
        SplitObject(point);
        return true;
    case 7:
        return AppendPointToPointPoint(point);
    case 8:
        return AppendSegmentPoint(point);
    case 9:
        return AppendSegmentAreaPoint(point);
    case 10:
        return AddAngleMeasurementPoint(point);
    case 11:
        return AppendPointToPlanePoint(*this, point);
    case 12:
    case 13:
    case 14:
    case 15:
        return AddCustomPlanePoint(point);
    case 16:
        return AddToothMeasurementPoint(point);
    case 17:
        return m_Symetry && m_Symetry->AddPoint(point);
    case 18:
        return AddBitePoint<Measurements::OverbiteMeasurement>(*this, point, "Overbite");
    case 19:
        return AddBitePoint<Measurements::OverjetMeasurement>(*this, point, "Overjet");
    case 22:
        return PaintRegionFaces(point);
    case 23:
        return AddGuideLinePoint(*this, point);
    case 24:
        return AddToothContourPoint(point);
    case 25:
        return m_MacroPrograms && m_MacroPrograms->AppendPointToCurrentItem(point);
    case 26:
        return AddReferencePointMeasurement(point, true);
    case 27:
        // The tool's own answer is dropped: the click counts as taken even when the region already
        // has three points. Modes 6 and 31 report true in the same way.
        AddDrillGuidePlanePoint(point);
        return true;
    case 31:
        AddNewGeometryObjectPoint(point);
        return true;
    case FaceBrushPickMode:
        if (!m_Selection)
            return false;
        // The code is set whatever the brush returns for this point. CommitFaceSelection tests it
        // on release to tell a stroke from a camera turn.
        m_MouseActionCode = FaceBrushMouseAction;
        return m_Selection->SelectFacesNear(point, false);
    case 37:
        return AddTextAtPoint(point, view);
    case 38:
        return AddReferencePointMeasurement(point, false);
    default:
        return false;
    }
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddVolumePoint(const Math::VolumePoint& point)
{
    // A volume point lies on no model, so it carries object id -1. In this form the tools written
    // for object points can take it too.
    const Math::GeometryObjectPoint volumePoint(point.point, -1, 0);
    // These cases are the same modes that IsVolumePickMode reports, and IsPickingAllowed is not
    // asked here. A mode added to one of the two places needs the other as well, or the views
    // would offer a pick that is refused.
    switch (m_Parameters.pickMode) {
    case 2:
        return AddModelPoint(volumePoint);
    case 3:
    case 4:
        return AddArticulatorPoint(point.point);
    case 7:
        return AppendPointToPointPoint(volumePoint);
    case 8:
        return AppendSegmentPoint(volumePoint);
    case 9:
        return AppendSegmentAreaPoint(volumePoint);
    case 10:
        return AddAngleMeasurementPoint(volumePoint);
    case 12:
    case 13:
    case 14:
    case 15:
        return AddCustomPlanePoint(volumePoint);
    case 26:
        return AddReferencePointMeasurement(volumePoint, true);
    case 38:
        return AddReferencePointMeasurement(volumePoint, false);
    default:
        return false;
    }
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddViewPoint(const Math::Point& origin, const Math::Vector& direction)
{
    // The grab ends even when the point is refused below, because this line stands before the
    // tests.
    m_CutPolylineGrabbed = false;
    if (m_Parameters.pickMode != 1 || m_Parameters.planePoints.size() >= 3)
        return false;
    std::vector<Math::Point>& corners = m_Parameters.cutPolylinePoints;
    Math::Point corner;
    Math::Vector depth(m_Parameters.cutDirection);
    // The first corner fixes the geometry of the whole cut. Its plane passes through the clicked
    // point across the view direction, and every vertex of every object is measured against it in
    // world coordinates. Later corners skip this loop.
    if (corners.empty()) {
        Math::Plane viewPlane;
        viewPlane.SetFromPointAndNormal(origin, direction);
        // The two values start crossed over, so the first vertex measured replaces both.
        float nearest = DepthRangeStart;
        float farthest = -DepthRangeStart;
        for (const GeometryObject* object : m_Objects) {
            Math::Matrix matrix;
            GetObjectMatrix(matrix, object->GetObjectId());
            const Vertex* vertices = object->GetVertices();
            for (int i = 0; i < object->GetVertexCount(); ++i) {
                const Math::Point p = vertices[i].position.Transform(matrix);
                float distance = static_cast<float>(viewPlane.Distance(p));
                // Vertices not in front of the plane count as negative, which turns the distance
                // into a signed depth along the view direction.
                if (!viewPlane.IsInFront(p, DBL_EPSILON))
                    distance = -distance;
                nearest = std::min(nearest, distance);
                farthest = std::max(farthest, distance);
            }
        }
        // With a nearest depth of -30 and a farthest of 50, the near end becomes -35 and the far
        // end 55. The corner then lies 35 mm back from the clicked point against the view
        // direction, and the depth vector is 90 mm long.
        const float nearDepth = nearest - CutDepthMargin;
        const float farDepth = farthest + CutDepthMargin;
        const Math::Vector unit = Math::Normalized(direction);
        corner = origin + unit * nearDepth;
        depth = unit * (farDepth - nearDepth);
    } else {
        Math::Plane cutPlane;
        cutPlane.SetFromPointAndNormal(corners.front(), depth);
        // Later corners are where the view ray meets the plane through the first corner,
        // perpendicular to the depth. All corners therefore lie in one plane, whatever depth was
        // clicked.
        corner = cutPlane.IntersectLine(origin, origin + direction);
    }
    const std::size_t n = corners.size();
    // With three corners stored, the new edge from corner 2 is tested against edge 0-1 and the
    // closing edge to corner 0 against edge 1-2. Neighbouring edges share a corner and are left
    // out. Fewer than three corners leave no edge that could be crossed.
    if (n >= 3) {
        // The new edge against every edge but the last; the closing edge against every edge
        // from corner 1 on, so that the polygon seen along the depth stays simple.
        for (std::size_t k = 0; k + 2 < n; ++k)
            if (DrillGuideRegion::SegmentCrosses(corners[n - 1], corner, depth, corners[k], corners[k + 1]))
                return false;
        for (std::size_t k = 1; k + 1 < n; ++k)
            if (DrillGuideRegion::SegmentCrosses(corners.front(), corner, depth, corners[k], corners[k + 1]))
                return false;
    }
    // The snapshot waits until the corner has passed the crossing tests, so a refused corner
    // leaves no undo step.
    RecordParameters(nullptr, nullptr);
    // The test must precede push_back, since the list is never empty after it. Only the first
    // corner sets the direction, and because the snapshot is already taken, undo restores the
    // former one.
    if (corners.empty())
        m_Parameters.cutDirection = depth;
    corners.push_back(corner);
    UpdateDrawing();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddModelPoint(const Math::GeometryObjectPoint& point)
{
    Math::Matrix matrix;
    GetObjectMatrix(matrix, point.objectId);
    const Math::Point world = point.point.Transform(matrix);
    // Each stored point is kept relative to its own object, so both are brought into world
    // coordinates before they are compared. A distance of 1.5 mm is refused, one of exactly 2 mm
    // passes.
    for (const Math::GeometryObjectPoint& stored : m_Parameters.orientationPoints) {
        GetObjectMatrix(matrix, stored.objectId);
        if ((stored.point.Transform(matrix) - world).Length() < ModelPointMinimumDistance)
            return false;
    }
    // A fifth point counts as taken but is not stored and makes no undo step. The distance test
    // runs first, so a point too close to a stored one still returns false.
    if (m_Parameters.orientationPoints.size() >= ModelPointCount)
        return true;
    RecordParameters(nullptr, nullptr);
    m_Parameters.orientationPoints.push_back(point);
    UpdateGeometry();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddArticulatorPoint(const Math::Point& point)
{
    const int mode = m_Parameters.pickMode;
    if (mode != 3 && mode != 4)
        return false;
    if (auto* set = new (std::nothrow) History::HistorySet) {
        // The distance map and the parameter block are recorded in one set before either changes,
        // so a single undo brings back the map and the condyle point.
        RecordDistanceMapUpdate(set);
        RecordParameters(set, set);
        History::HistoryManager::GetInstance()->PushSet(set);
    }
    if (m_Parameters.distanceMapShown) {
        m_Parameters.distanceMapShown = false;
        m_Parameters.distanceMapKind = 0;
    }
    // The modes alternate, so picking never ends by itself: the first point is the right condyle,
    // the second the left, and a third replaces the right one.
    if (mode == 3) {
        m_Parameters.rightCondylePoint = point;
        m_Parameters.pickMode = 4;
    } else {
        m_Parameters.leftCondylePoint = point;
        m_Parameters.pickMode = 3;
    }
    m_ArticulatorActive = true;
    StateModified();
    UpdateGeometry();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddDrillGuidePlanePoint(const Math::GeometryObjectPoint& point)
{
    Math::Point world;
    // Only the first three points are taken here; the size test comes first and spares the object
    // lookup. The region keeps world coordinates, so the click is transformed before it is stored.
    if (m_Parameters.drillGuideRegion.points.size() > 2 || !GetPickedPoint(point, world))
        return false;
    RecordParameters(nullptr, nullptr);
    m_Parameters.drillGuideRegion.points.push_back(world);
    UpdateGeometry();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddAdditionalPoint(const Math::Point& point)
{
    // AddDrillGuidePlanePoint supplies the first three points of the region. From the third on,
    // mode 27 by itself satisfies IsPointPickingEnabled, and further points arrive through this
    // method.
    if (!IsPointPickingEnabled() || !m_DrillGuideTabShown || m_Parameters.pickMode != 27)
        return false;
    // Whether the region accepts the point is known only after AppendPoint has run, yet the
    // snapshot must show the state before it. The command is therefore held back: added to the
    // history on success, deleted otherwise.
    auto* before = new (std::nothrow) History::Geometry::HistoryCommandGeometry(
        nullptr, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters);
    if (m_Parameters.drillGuideRegion.AppendPoint(point)) {
        if (before)
            History::HistoryManager::GetInstance()->AddCommand(before);
    } else {
        delete before;
    }
    UpdateState();
    UpdateDrawing();
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddGuideLine2D(const Math::Point& picked)
{
    const int mode = m_Parameters.pickMode;
    if (mode != 39 && mode != 40)
        return false;
    Measurements::GuideLine2D* open = nullptr;
    Measurements::GuideLine2D* symmetryLine = nullptr;
    // An incomplete guide is the open one even if it is marked as the symmetry line; the mark
    // counts only on a complete guide. If several match, the last in the list is used.
    for (Measurements::GuideLine2D* guide : m_GuideLines2D) {
        if (!guide->IsComplete())
            open = guide;
        else if (guide->IsSymmetryLine())
            symmetryLine = guide;
    }
    Math::Point point = picked;
    if (open && m_GuideAxisSnap) {
        // Onto the horizontal or the vertical through the first point, whichever is nearer.
        const Math::Point a = open->GetState().points[0];
        const Math::Point horizontal(picked.x, a.y, a.z), vertical(a.x, picked.y, a.z);
        // With the first point at (10, 20) and a pick at (13, 40) in the same depth, the vertical
        // is 3 away and the horizontal 20, so the point becomes (10, 40). A tie goes to the
        // horizontal.
        point = vertical.Distance(picked) < horizontal.Distance(picked) ? vertical : horizontal;
    }
    if (mode == 39) {
        if (open)
            return open->AppendPoint(point, true);
        auto* guide = new Measurements::GuideLine2D(this, PickedItemName("Guide 2D"), point);
        // The first 2D guide of a scene is its symmetry line.
        guide->GetState().symmetryLine = m_GuideLines2D.empty();
        AppendPickedGuide2D(*this, guide);
        return true;
    }
    if (!symmetryLine)
        return false;
    // MakeSymmetric writes into this local set, which is never pushed. Undo rests on the item
    // state recorded for an open guide, or on the "added" step of a new one.
    History::HistorySet scratch;
    if (open) {
        auto* set = new History::HistorySet;
        Measurements::RecordItemState(*open, set);
        History::HistoryManager::GetInstance()->PushSet(set);
        // The guide is mirrored only after it has taken the point. Its state was recorded and
        // pushed before both changes, so they are undone together.
        const bool taken = open->AppendPoint(point, false) && open->MakeSymmetric(symmetryLine, &scratch);
        UpdateDrawing();
        StateModified();
        UpdateState();
        return taken;
    }
    auto* guide = new Measurements::GuideLine2D(this, PickedItemName("Symmetric guide 2D"), point);
    // A new guide is mirrored from its first point on, before it enters the list and the history.
    guide->MakeSymmetric(symmetryLine, &scratch);
    AppendPickedGuide2D(*this, guide);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddClickedSlicePoint(const Math::Point& point)
{
    const int mode = m_Parameters.pickMode;
    if (m_MeasurementsTabActive && IsMeasurementMode(mode)) {
        const Math::GeometryObjectPoint slicePoint(point, -1, 0);
        switch (mode) {
        case 7:
            return AppendPointToPointPoint(slicePoint);
        case 8:
            return AppendSegmentPoint(slicePoint);
        case 9:
            return AppendSegmentAreaPoint(slicePoint);
        case 10:
            return AddAngleMeasurementPoint(slicePoint);
        case 26:
            return AddReferencePointMeasurement(slicePoint, true);
        case 11:
            return AppendPointToPlanePoint(*this, slicePoint);
        default:
            // Modes 12 to 15 end up here, as the other measurement modes have their own case
            // above.
            return AddCustomPlanePoint(slicePoint);
        }
    }
    // A click outside the measurement modes is of use only to a new object being drawn in mode 28;
    // it becomes a nerve point of that object.
    if (!IsNewGeometryObjectBeingDrawn())
        return false;
    GetCurrentGeometryObject()->AddNervePoint(point);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddAirwaysPoint(const Math::Point& point, int column, int row, int layer, Studies::Study* study)
{
    if (m_Parameters.pickMode != 41 || !study)
        return false;
    const Layers::LayerMaskContainer* active = study->GetLayerContainer().GetActiveMask();
    const auto found = std::find_if(m_AirwaysMeasurements.begin(), m_AirwaysMeasurements.end(),
                                    [active](const Measurements::AirwaysMeasurement* airway) {
                                        // The test for an active mask keeps a measurement without
                                        // a mask from matching a study without an active one,
                                        // where both pointers would be null.
                                        return active && airway && airway->GetMask() == active;
                                    });
    if (found == m_AirwaysMeasurements.end())
        return false;
    Measurements::AirwaysMeasurement* airway = *found;
    // The command is added before the control point, while the measurement still has its earlier
    // state.
    History::HistoryManager::GetInstance()->AddCommand(
        new History::Measurements::HistoryCommandAirwaysMeasurement(nullptr, this, airway, study));
    Measurements::AirwayPathPoint record;
    record.voxel[0] = column;
    record.voxel[1] = row;
    record.voxel[2] = layer;
    record.point = Math::GeometryObjectPoint(point, -1);
    airway->AddControlPoint(record, study);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddComparisonPoint(const Math::GeometryObjectPoint& point)
{
    if (m_ComparisonScene) {
        RecordParameters(nullptr, nullptr);
        // The object id decides which model was clicked: 0x20001 and 0x20200 still belong to the
        // comparison, 0x20000 goes to the base points. The outcome is kept in a member and so
        // outlasts the call.
        m_LastPickComparison = point.objectId >= FirstComparisonObjectId && point.objectId <= LastComparisonObjectId;
        if (m_LastPickComparison) {
            m_Parameters.comparisonPoints.push_back(point);
        } else {
            // The point starts with its raw coordinates, which remain if GetPickedPoint finds no
            // object. Base points are thus stored in world coordinates, comparison points with
            // their object id.
            Math::Point world = point.point;
            GetPickedPoint(point, world);
            m_Parameters.basePoints.emplace_back(world);
        }
        UpdateDrawing();
        UpdateState();
        return true;
    }
    std::vector<Math::GeometryObjectPoint>& points = m_Parameters.comparisonPoints;
    // When items are superimposed separately, a point must lie on the same item as the first one.
    // An empty list accepts any point, which then sets the item for those that follow.
    if (!points.empty() && m_Parameters.superimposeSeparately) {
        const int first = points.front().objectId;
        GeometryObject* firstObject = GetGeometryObject(first);
        GeometryObject* object = GetGeometryObject(point.objectId);
        bool sameItem = false;
        // If the first object is in a group, the outermost groups are compared, so two parts of
        // one assembly count as the same item. Otherwise any two mandible ids match, as do any two
        // maxilla ids, and other objects must have the same id.
        if (firstObject && object && firstObject->GetGroupId() != -1)
            sameItem = GetOutermostGroup(firstObject) == GetOutermostGroup(object);
        else if (GeometryObjectTypes::IsMandibleId(first))
            sameItem = GeometryObjectTypes::IsMandibleId(point.objectId);
        else if (GeometryObjectTypes::IsMaxillaId(first))
            sameItem = GeometryObjectTypes::IsMaxillaId(point.objectId);
        else
            sameItem = first == point.objectId;
        if (!sameItem)
            return false;
    }
    RecordParameters(nullptr, nullptr);
    points.push_back(point);
    UpdateDrawing();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddComparisonVolumePoint(const Math::VolumePoint& point)
{
    RecordParameters(nullptr, nullptr);
    // Volume points join the base points, next to the world points AddComparisonPoint stores
    // there. No mode is tested and no point is refused.
    m_Parameters.basePoints.push_back(point);
    UpdateGeometry();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddNewGeometryObjectPoint(const Math::GeometryObjectPoint& point)
{
    GeometryObject* object = GetCurrentGeometryObject();
    if (!object)
        return false;
    History::HistoryManager::GetInstance()->AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        nullptr, History::Geometry::HistoryCommandGeometryObject::Parameters, this, object,
        object->GetParameters()));
    std::vector<Math::GeometryObjectPoint>& picked = object->GetParameters()->pickedPoints;
    // The object keeps one to three picks: a fourth clears the list and becomes the first of a new
    // round. The command was added before this, while the earlier picks were still in place.
    if (picked.size() == 3)
        picked.clear();
    picked.push_back(point);
    // The tube is rebuilt before the notifications, so views that redraw on them find the new
    // shape.
    object->BuildNerveTube();
    object->StateModified();
    object->UpdateGeometry();
    object->UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* Geometry::AddNewGeometryObject(const std::wstring& name)
{
    // The new object gets the inverse of the scene matrix, so the two cancel each other when they
    // are combined.
    Math::Matrix inverseScene = m_Parameters.sceneMatrix;
    inverseScene.Invert();
    GeometryObject* object = AddGeometryObject(GetNextFreeObjectId(), name, inverseScene);
    if (!object)
        return nullptr;
    object->SetUserCreated(true);
    std::wstring colorName;
    object->GetParameters()->color.SetRGB(static_cast<std::uint32_t>(Utils::NextNamedColor(colorName)));
    OrderObjects();
    History::CommandsSet scope(true);
    scope.AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        &scope, History::Geometry::HistoryCommandGeometryObject::Added, this, object, object->GetParameters()));
    // The snapshot shares the scope with the "added" command and must precede the lines below,
    // which replace the current object, the picks and the mode.
    RecordParameters(&scope, &scope);
    m_Parameters.currentItemIsObject = true;
    m_Parameters.currentObjectId = object->GetObjectId();
    // Mode 28 together with equal current and new ids is what IsNewGeometryObjectPickMode looks
    // for. Making another object current breaks the match, and clicks no longer go to this one.
    m_Parameters.newObjectId = object->GetObjectId();
    ClearPicks();
    m_Parameters.pickMode = 28;
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
    return object;
}

// ----------------------------------------------------------------------------------------------
void Geometry::CommitFaceSelection()
{
    // Only a stroke that painted: a release after turning the camera records nothing.
    if (m_Parameters.pickMode != FaceBrushPickMode || !m_Selection || m_MouseActionCode != FaceBrushMouseAction)
        return;
    m_Selection->CommitChanges();
    // The stroke has ended: a second call for the same release records nothing.
    m_MouseActionCode = 0;
}

// ----------------------------------------------------------------------------------------------
void Geometry::CancelPickMode()
{
    // With no mode on and these three lists empty, the method returns before a scope exists, so
    // repeated cancelling does not fill the undo list.
    if (m_Parameters.orientationPoints.empty() && m_Parameters.cutPolylinePoints.empty() &&
        m_Parameters.planePoints.empty() && m_Parameters.pickMode == 0)
        return;
    History::CommandsSet scope(true);
    RecordParameters(&scope, &scope);
    ClearPicks();
    m_Parameters.newObjectId = m_Parameters.currentObjectId;
    m_Parameters.pickMode = 0;
    StateModified();
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::LeavePickMode()
{
    // Unlike CancelPickMode this does not look whether a mode is on, so it records a step even
    // from mode 0. Through SetPickingMode it also switches the articulator flag off.
    SetPickingMode(0, nullptr);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetOcclusalSection(bool on)
{
    // Setting the state it already has makes no undo step and no redraw.
    if (m_Parameters.occlusalSection == on)
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.occlusalSection = on;
    UpdateState();
    UpdateGeometry();
}

// ==== Predicates ===============================================================================

bool Geometry::IsPickingAllowed() const
{
    const int mode = m_Parameters.pickMode;
    // The first group of modes works on any tab. The cases after it need their tab or some
    // collected data, and the default leaves the measurement modes to the measurements tab and
    // refuses the rest.
    switch (mode) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 31:
    case 32:
    case 37:
    case 38:
        return true;
    case 25:
        return m_MeasurementProgramsTabActive;
    case 23:
        return m_MeasurementsTabActive || m_MeasurementProgramsTabActive;
    case 18:
    case 19:
        return m_MeasurementsTabActive || m_AnalysisTabActive;
    case 16:
        // The symmetry analysis picks its points in mode 17, every other analysis tooth by tooth.
        return m_AnalysisTabActive && m_Parameters.currentAnalysis &&
               !dynamic_cast<const Measurements::SymetryAnalyse*>(m_Parameters.currentAnalysis);
    case 17:
        // A null analysis gives a null cast, so mode 17 is refused without a separate test. Mode
        // 16 negates the cast and must therefore test the pointer itself, or having no analysis
        // would count as permission.
        return m_AnalysisTabActive && dynamic_cast<const Measurements::SymetryAnalyse*>(m_Parameters.currentAnalysis);
    case 1:
        // A click on a model brings no view direction of its own; AddGeometryObjectPoint uses the
        // stored cut direction, which exists once the first corner is set.
        return !m_Parameters.cutPolylinePoints.empty();
    case 20:
    case 24:
        return IsContourTabActive();
    case 22:
        return m_NotesTabActive;
    case 27:
        // This covers the first three region points; from the third on IsPointPickingEnabled takes
        // over mode 27.
        return m_DrillGuideTabShown && m_Parameters.drillGuideRegion.points.size() < 3;
    default:
        return IsMeasurementMode(mode) && m_MeasurementsTabActive;
    }
}

bool Geometry::IsPointPickingEnabled() const
{
    const int mode = m_Parameters.pickMode;
    // The cephalometry tab and the bracket measurement enable point picking in every mode; the
    // drill guide does so only in mode 27 with its three plane points set.
    return (m_DrillGuideTabShown && mode == 27 && m_Parameters.drillGuideRegion.points.size() >= 3) ||
           mode == 34 || mode == 35 || mode == 36 || m_CephalometryTabActive || m_BracketMeasurementActive;
}

bool Geometry::IsMeasurementPickMode() const
{
    // The two halves mirror the two branches of AddClickedSlicePoint: a measurement mode on its
    // tab, or a new object being drawn.
    return (m_MeasurementsTabActive && IsMeasurementMode(m_Parameters.pickMode)) || IsNewGeometryObjectBeingDrawn();
}

bool Geometry::IsVolumePickMode() const
{
    const int mode = m_Parameters.pickMode;
    // Mode 11 is missing from the range because AddVolumePoint has no case for it; point-to-plane
    // points come from models and slices.
    return mode == 2 || mode == 3 || mode == 4 || (mode >= 7 && mode <= 10) || (mode >= 12 && mode <= 15) ||
           mode == 26 || mode == 38;
}

bool Geometry::IsCephalometryPickMode() const
{
    return m_Parameters.pickMode == 34;
}

bool Geometry::IsAirwayPickMode() const
{
    return m_Parameters.pickMode == 41;
}

bool Geometry::IsCutPickMode() const
{
    return m_Parameters.pickMode == 1;
}

bool Geometry::Is2DPointPickMode() const
{
    return m_Parameters.pickMode == 39 || m_Parameters.pickMode == 40;
}

bool Geometry::IsNewGeometryObjectPickMode() const
{
    // This compares only the mode and the ids. IsNewGeometryObjectBeingDrawn also wants the object
    // to exist, to be user-created and the implants not to be locked, so this one can be true
    // while a click is refused.
    return m_Parameters.pickMode == 28 && m_Parameters.currentItemIsObject &&
           m_Parameters.newObjectId == m_Parameters.currentObjectId;
}

bool Geometry::IsNewGeometryObjectBeingDrawn() const
{
    if (!m_Parameters.currentItemIsObject || m_Parameters.pickMode != 28)
        return false;
    const GeometryObject* object = GetGeometryObject(m_Parameters.currentObjectId);
    // The object test comes first, so an id that is no longer in the scene gives false instead of
    // a null access.
    return object && object->IsUserCreated() && m_Parameters.newObjectId == object->GetObjectId() && !IsImplantsLocked();
}

bool Geometry::IsCurrentObjectNotUserCreated() const
{
    // Having no current object counts as not user-created, so callers get true for an empty
    // selection.
    const GeometryObject* object = GetCurrentGeometryObject();
    return !object || !object->IsUserCreated();
}

bool Geometry::CanAddViewPoint() const
{
    // AddViewPoint applies the same limit but also requires mode 1, so true here does not yet mean
    // that a point will be taken.
    return m_Parameters.planePoints.size() < 3;
}

bool Geometry::HasThreePlanePoints() const
{
    return m_Parameters.planePoints.size() > 2;
}

bool Geometry::IsAnyPickingTabActive() const
{
    // The face brush counts without a tab, just as IsPickingAllowed accepts its mode on any tab.
    return m_MeasurementsTabActive || m_MeasurementProgramsTabActive || m_AnalysisTabActive || IsContourTabActive() ||
           m_NotesTabActive || m_DrillGuideTabShown || m_Parameters.pickMode == 32;
}

bool Geometry::IsEditingToolActive() const
{
    // Editing the accepted contours (stage 3) drags their cone axes and tooth axes.
    const bool contourEditing = IsContourTabActive() && m_Parameters.segmentationStage == 3 &&
                                GetToothContour(m_Parameters.contourEditTooth) != nullptr;
    // One of these conditions is enough, and none of them looks at the pick mode: a tool can count
    // as active in mode 0, for instance while three plane points are still stored.
    return m_Parameters.planePoints.size() >= 3 || m_ArticulatorActive || m_NotesTabActive || m_ArchesTabShown ||
           m_StudyToolFlag || m_DrillGuideTabShown || m_CephalometryTabActive || m_ObjectRangeFlag || contourEditing ||
           m_Parameters.showArches;
}

void Geometry::SetObjectToolActive(bool active)
{
    // The flag lies outside the parameter block and no undo step is made for it; only the drawing
    // is refreshed.
    m_ObjectToolActive = active;
    UpdateDrawing();
}

bool Geometry::IsPickMode33() const
{
    return m_Parameters.pickMode == 33;
}

bool Geometry::IsDrillGuideRegionReady() const
{
    return m_Parameters.drillGuideRegion.IsOutlineClosable();
}

bool Geometry::IsMaxillaArchCurrent() const
{
    // The first test matters when the scene has no maxilla arch: two null pointers would otherwise
    // compare as equal.
    return m_Parameters.currentArch && m_Parameters.currentArch == m_MaxillaArch;
}

} // namespace Tovo::Geometry
