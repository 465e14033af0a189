/*
 * Moves, turns and measures the section planes, and edits the panoramic curves and their tooth
 * marks. The state sits in m_Parameters, where useCurve picks the curve section or the main one.
 * Editing methods check their input, record the parameters, and only then change them, so that
 * undo has the earlier state. Several take a history set: the TransformSection and
 * RemoveAllPanoramicPoints refresh is then left to the caller, while the RecordAndSet methods
 * notify through the set itself.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Plane.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Layers {

using Tovo::History::CommandsSet;
using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

namespace {

// The study and volume notifications of a given set.
void NotifySet(HistorySet* set)
{
    // The RecordAndSet methods may pass null; the change is still made, but no notification goes
    // out from here.
    if (!set)
        return;
    set->NotifyStudyChanged();
    set->NotifyVolumeChanged();
}

// The views' refresh after a section or curve change.
void NotifyControlsAndImages(LayerContainer& volume)
{
    volume.NotifyControls();
    volume.NotifyVolumeImages();
}

Point Midpoint(const Point& a, const Point& b)
{
    return Point((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f);
}

} // namespace

Point LayerContainer::GetSectionCenter(float scale, bool useCurve) const
{
    const Point& c = m_Parameters->GetSection(useCurve).m_Center;
    // Scale must not be zero. A centre at x = 30 with scale 0.5 comes out as 60.
    return Point(c.x / scale, c.y / scale, c.z / scale);
}

Matrix LayerContainer::GetSectionMatrix(const Vector& axisA, const Vector& axisB, bool useCurve) const
{
    // ComputeMatrix works on these copies, so the caller's axes stay as they are.
    Vector a = axisA, b = axisB;
    return m_Parameters->GetSection(useCurve).ComputeMatrix(a, b);
}

double LayerContainer::GetSectionExtent(int x, int y, const Vector& axisA, const Vector& axisB,
                                        bool useCurve) const
{
    // -1 marks a volume without layers, which has no first layer to take a size from.
    if (m_lstLayers.empty())
        return -1.0;
    const Layer* first = m_lstLayers.front().get();
    // Width and height come from the first layer alone, depth from the layer count. 512 columns of
    // 0.5 give a size of 256 in x.
    const Vector size(static_cast<float>(first->GetWidth()) * m_fVoxelSizeX,
                      static_cast<float>(first->GetHeight()) * m_fVoxelSizeY,
                      static_cast<float>(m_lstLayers.size()) * m_fVoxelSizeZ);
    return m_Parameters->GetSection(useCurve).GetExtent(x, y, axisA, axisB, size);
}

Point LayerContainer::SectionCenterToView(const Vector& axisA, const Vector& axisB, float scale,
                                          bool useCurve) const
{
    if (m_lstLayers.empty())
        return Point();
    return m_Parameters->GetSection(useCurve).CenterToView(axisA, axisB, scale);
}

Point LayerContainer::ViewToSection(const Vector& axisA, const Vector& axisB, int column, int row,
                                    float scale, bool useCurve) const
{
    if (m_lstLayers.empty())
        return Point();
    return m_Parameters->GetSection(useCurve).ViewToPoint(axisA, axisB, column, row, scale);
}

Point LayerContainer::ViewOffsetToVolume(const Point& base, const Vector& axisA, const Vector& axisB,
                                         int column, int row, float scale) const
{
    if (m_lstLayers.empty())
        return Point();
    // Column and row are offsets from base, not from the view's corner: at scale 0.5, column 10
    // moves 5 times axisA.
    return base + axisA * (scale * static_cast<float>(column)) + axisB * (scale * static_cast<float>(row));
}

double LayerContainer::GetCurveSectionExtent(int x, int y) const
{
    const PanoramicCurves& curves = m_Parameters->m_Curves;
    // Fewer than two points make no curve, and -1 says so just as it does for an empty volume.
    if (curves.GetActivePoints().size() < 2)
        return -1.0;
    // Measured on the main section, with the first axis the active curve was started with and the
    // normal of the curve's plane.
    return GetSectionExtent(x, y, curves.m_StartAxisU[curves.GetActiveIndex()], curves.GetPlaneNormal(),
                            false);
}

float LayerContainer::GetActiveCurveLength() const { return m_Parameters->m_Curves.GetLength(); }

float LayerContainer::GetPanoramicSlicesScale(std::uint32_t width, std::uint32_t height) const
{
    const LayerContainerParameters& p = *m_Parameters;
    // A slice size of about zero would give a scale of zero, which callers could not divide by.
    if (std::fabs(p.m_fSliceSize) < 0.0001f)
        return 1.0f;
    // An empty grid or a widget narrower than one pixel per cell has no scale; 1 keeps the
    // views finite instead of dividing by zero.
    if (p.m_nSlicesColumns <= 0 || p.m_nSlicesRows <= 0)
        return 1.0f;
    const std::uint32_t cellWidth = width / static_cast<std::uint32_t>(p.m_nSlicesColumns);
    const std::uint32_t cellHeight = height / static_cast<std::uint32_t>(p.m_nSlicesRows);
    if (cellWidth == 0 || cellHeight == 0)
        return 1.0f;
    const float sx = p.m_fSliceSize / static_cast<float>(cellWidth);
    const float sy = p.m_fSliceSize / static_cast<float>(cellHeight);
    // The larger value makes a slice fit its cell both ways. For 600 x 300 pixels, 3 columns, 2
    // rows and slice size 30, the cells are 200 x 150, the scales 0.15 and 0.2, and 0.2 is
    // returned.
    return std::max(sx, sy);
}

void LayerContainer::TransformSection(const Vector& axisA, const Vector& axisB, const Vector& delta,
                                      bool record, HistorySet* set, bool useCurve)
{
    // Without record, set is not written to; it then only holds back the image refresh below.
    if (record) {
        RecordParameters(set);
        if (!set)
            NotifyControls();
    }
    m_Parameters->GetSection(useCurve).RotateInView(axisA, axisB, delta);
    if (!set)
        NotifyVolumeImages();
}

std::uint32_t LayerContainer::MoveSection(const Vector& axisA, const Vector& axisB, int steps,
                                          float distance, bool record, bool useCurve)
{
    if (m_lstLayers.empty())
        return 0;
    // Stays 0 when nothing is recorded; otherwise the caller gets the id of the recorded step.
    std::uint32_t id = 0;
    if (record) {
        id = RecordParameters(nullptr);
        NotifyControls();
    }
    if (useCurve) {
        // A curve section in the main section's view plane drags the main section along.
        Tovo::Math::Plane plane;
        plane.SetFromPoints(Point(), Point(axisA), Point(axisB));
        // Both distances are taken before either section moves, since moving one first would spoil
        // the comparison.
        const double d1 = plane.SignedDistance(m_Parameters->GetSection(true).m_Center);
        const double d2 = plane.SignedDistance(m_Parameters->GetSection(false).m_Center);
        // Depths of 12.00 and 12.05 count as the same plane and both sections move; at 12.00 and
        // 12.50 only the curve section does.
        if (std::fabs(d1 - d2) < static_cast<double>(0.1f))
            m_Parameters->GetSection(false).MoveAlongNormal(axisA, axisB, steps, distance, m_fVoxelSizeX,
                                                            m_fVoxelSizeY, m_fVoxelSizeZ);
    }
    m_Parameters->GetSection(useCurve).MoveAlongNormal(axisA, axisB, steps, distance, m_fVoxelSizeX,
                                                       m_fVoxelSizeY, m_fVoxelSizeZ);
    NotifyVolumeImages();
    return id;
}

void LayerContainer::InitCurveSection(int index)
{
    // Only the two curve entries may take the copy.
    if (index != 0 && index != 1)
        return;
    CommandsSet scope(true);
    RecordParameters(&scope);
    // Overwrites the whole entry, not just centre and angles, hence the recording just above.
    m_Parameters->m_Sections[index] = m_Parameters->m_Sections[2];
}

void LayerContainer::AppendPanoramicPoint(const Point& point, const Vector& axisU, const Vector& axisV)
{
    PanoramicCurves& curves = m_Parameters->m_Curves;
    // A curve holds at most five points; a further one is ignored without an undo step.
    if (curves.GetActivePoints().size() >= 5)
        return;
    RecordParameters(nullptr);
    curves.GetActivePoints().push_back(point);
    // Marks belong to the old shape of the curve, so they are dropped before Update works on the
    // new one.
    curves.GetActiveMarks().clear();
    curves.Update();
    const int c = curves.GetActiveIndex();
    curves.m_StartAxisU[c] = axisU;
    curves.m_StartAxisV[c] = axisV;
    // Taken after the point is in and the curve updated, so the middle slice is that of the new
    // curve: last slice 40 selects 20.
    m_Parameters->m_nCurrentSlice = GetLastPanoramicSlice() / 2;
    NotifyControlsAndImages(*this);
}

int LayerContainer::InsertPointAfterPanoramicPoint(int index)
{
    return InsertPanoramicPoint(index, index + 1);
}

int LayerContainer::InsertPointBeforePanoramicPoint(int index)
{
    return InsertPanoramicPoint(index, index);
}

// Shared by the two inserts above: index is the chosen point, at the place the new one takes.
// Returns the resulting number of points, which is unchanged if the index is out of range or the
// curve is full.
int LayerContainer::InsertPanoramicPoint(int index, int at)
{
    PanoramicCurves& curves = m_Parameters->m_Curves;
    std::vector<Point>& points = curves.GetActivePoints();
    const int n = static_cast<int>(points.size());
    if (index < 0 || index >= n || n >= 5)
        return n;
    RecordParameters(nullptr);
    // With three points, inserting after point 2 gives at = 3 and doubles the end point, while
    // inserting after point 0 gives at = 1 and takes the middle of points 0 and 1.
    if (at == 0 || at == n) {
        // Copied first: inserting may move the storage the reference points into.
        const Point end = points[index];
        points.insert(points.begin() + at, end);
        // The curve grows at its back only: there the tooth marks are fitted again, while a copy
        // at the front keeps them where they are.
        if (at == n) {
            curves.GetActiveMarks().clear();
            curves.Update();
        }
    } else {
        // Here at lies between 1 and n - 1, so both neighbours exist.
        const Point middle = Midpoint(points[at - 1], points[at]);
        points.insert(points.begin() + at, middle);
    }
    m_Parameters->m_nCurrentSlice = GetLastPanoramicSlice() / 2;
    NotifyControlsAndImages(*this);
    return static_cast<int>(points.size());
}

void LayerContainer::RemoveAllPanoramicPoints(HistorySet* set)
{
    // Only the active curve is emptied; the other keeps its points and marks.
    RecordParameters(set);
    m_Parameters->m_nCurrentSlice = 0;
    m_Parameters->m_Curves.GetActivePoints().clear();
    m_Parameters->m_Curves.GetActiveMarks().clear();
    if (!set)
        NotifyControlsAndImages(*this);
}

void LayerContainer::MovePanoramicPoint(int index, const Vector& delta, bool record)
{
    PanoramicCurves& curves = m_Parameters->m_Curves;
    std::vector<Point>& points = curves.GetActivePoints();
    // The sign is tested first, as a negative index would turn into a huge value in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return;
    if (record)
        RecordParameters(nullptr);
    points[static_cast<std::size_t>(index)] += delta;
    curves.Update();
    NotifyControlsAndImages(*this);
}

// Shifts the points of the active curve sideways by one unit; only the sign of direction matters,
// not its size. Returns the id of the first recorded command, or 0 if nothing was recorded, which
// includes a failed allocation of the set.
std::uint32_t LayerContainer::OffsetPanoramicCurve(int direction, bool record)
{
    PanoramicCurves& curves = m_Parameters->m_Curves;
    std::vector<Point>& p = curves.GetActivePoints();
    if (p.size() <= 1)
        return 0;
    const int c = curves.GetActiveIndex();
    // The normal of the view the curve was drawn in: +1 moves to the right of the way back to
    // the curve's start as that view shows it.
    const Vector up = curves.m_StartAxisU[c].Cross(curves.m_StartAxisV[c]);
    HistorySet* set = record ? new (std::nothrow) HistorySet() : nullptr;
    if (set)
        RecordParameters(set);
    // An end point stands in for its own missing neighbour, so the difference on that side is
    // zero.
    Point prev = p[0];
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Point here = p[k];
        const Point next = k + 1 < p.size() ? p[k + 1] : here;
        // t points back towards the start, averaged over both adjoining segments. For points at x
        // = 0, 10, 20 and up = (0, 0, 1), the middle one has t = (-1, 0, 0) and moves to (10, -1,
        // 0); direction -1 takes it to (10, 1, 0).
        const Vector t = Math::Normalized(Math::Normalized(prev - here) + Math::Normalized(here - next)) * static_cast<float>(direction);
        p[k] = here + Math::Normalized(up.Cross(Math::Normalized(t)));
        // Keeps the unmoved position, because p[k] has already been shifted when the next point
        // needs it as its neighbour.
        prev = here;
    }
    curves.Update();
    std::uint32_t id = 0;
    if (set) {
        // Read before the set is handed to the history manager; it is not touched afterwards.
        id = set->GetFirstCommandId();
        HistoryManager::GetInstance()->PushSet(set);
    }
    NotifyControlsAndImages(*this);
    return id;
}

float LayerContainer::GetSectionDepth(bool useCurve) const
{
    const Point& centre = m_Parameters->GetSection(useCurve).m_Center;
    // The projection of the centre on the plane normal: with normal (0, 0, 1), a centre of (5, 6,
    // 7) has depth 7.
    return Vector(centre.x, centre.y, centre.z).Dot(m_Parameters->m_Curves.GetPlaneNormal());
}

void LayerContainer::RecordAndSetSectionCenter(HistorySet* set, const Point& centre, bool useCurve)
{
    // Recording has to come before the assignment, or undo would bring back the new centre. The
    // methods below keep the same order.
    RecordParameters(set);
    m_Parameters->GetSection(useCurve).m_Center = centre;
    NotifySet(set);
}

void LayerContainer::RecordAndSetSectionFromView(HistorySet* set, const Vector& axisA, const Vector& axisB,
                                                 int column, int row, float scale, bool useCurve)
{
    RecordParameters(set);
    m_Parameters->GetSection(useCurve).SetCenterFromView(axisA, axisB, column, row, scale);
    NotifySet(set);
}

void LayerContainer::RecordAndSetSectionAngles(HistorySet* set, const Vector& angles, bool useCurve)
{
    RecordParameters(set);
    m_Parameters->GetSection(useCurve).SetAngles(angles);
    NotifySet(set);
}

void LayerContainer::RecordAndSetCurveEditing(bool on)
{
    CommandsSet scope(true);
    RecordParameters(&scope);
    PanoramicCurves& curves = m_Parameters->m_Curves;
    curves.m_bEditing = on;
    // Leaving the editing mode clears the selection on both curves, not just the active one.
    if (!on)
        for (auto& list : curves.m_vecToothMarks)
            for (ToothMark& mark : list)
                mark.m_bSelected = false;
    NotifySet(&scope);
}

void LayerContainer::RecordAndSelectToothMarks(HistorySet* set, int key, bool toggle)
{
    RecordParameters(set);
    m_Parameters->m_Curves.SelectToothMarks(key, toggle);
    NotifySet(set);
}

void LayerContainer::RecordAndSetActiveCurve(HistorySet* set, int index, const Vector& axisU,
                                             const Vector& axisV, int width, int height, float scale,
                                             Point centre)
{
    // The curve lists hold two entries; any other index would write past them.
    if (index != 0 && index != 1)
        return;
    RecordParameters(set);
    PanoramicCurves& curves = m_Parameters->m_Curves;
    curves.m_nActiveCurve = index;
    // 1 - index is the other curve: its marks lose their selection, so none stay selected on a
    // curve that is no longer active.
    for (ToothMark& mark : curves.m_vecToothMarks[1 - index])
        mark.m_bSelected = false;
    // The start axes are kept for later steps such as OffsetPanoramicCurve, which builds its
    // normal from them; the current axes begin equal to them.
    curves.m_StartAxisU[index] = axisU;
    curves.m_StartAxisV[index] = axisV;
    curves.m_AxisU[index] = axisU;
    curves.m_AxisV[index] = axisV;
    // The given z is replaced by the depth of the curve section, read once the active curve and
    // its axes are set. The centre is passed by value, so the caller's point does not change.
    centre.z = GetSectionDepth(true);
    curves.CreateDefaultCurve(width, height, scale, centre, axisU, axisV);
    NotifySet(set);
}

} // namespace Tovo::Layers
