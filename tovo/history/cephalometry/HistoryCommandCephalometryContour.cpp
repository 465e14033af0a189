/*
 * Steps one contour edit back and forth by trading stored data with the live contour. Add and
 * remove are mirror images, so each Swap turns one kind into the other, while a move or placement
 * change is a plain exchange that undoes itself when repeated. EndUpdate then notifies the
 * analysis, even when there is no contour.
 */
#include "tovo/history/cephalometry/HistoryCommandCephalometryContour.h"

#include "tovo/cephalometry/Cephalometry.h"

#include <utility>

namespace Tovo::History::Cephalometry {

HistoryCommandCephalometryContour::HistoryCommandCephalometryContour(HistorySet* owner, int kind,
                                                                     Tovo::Cephalometry::Cephalometry* cephalometry,
                                                                     Tovo::Cephalometry::CephalometryContour* contour,
                                                                     int index)
    : HistoryCommand(owner), kind(kind), cephalometry(cephalometry), contour(contour), index(index)
{
    // For a removal or a move, construction has to come before the edit: built after point 2 was
    // removed, the command would copy the old point 3.
    if (!contour)
        return;
    if (index >= 0 && index < contour->GetPointCount())
        point = contour->GetPoints()[static_cast<size_t>(index)];
    placement = contour->GetPlacement();
}

void HistoryCommandCephalometryContour::BeginUpdate() {}

void HistoryCommandCephalometryContour::Swap()
{
    if (!contour)
        return;
    std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
    const bool valid = index >= 0 && index < static_cast<int>(points.size());
    switch (kind) {
    case PointRemoved:
        // The index may equal the size here, unlike in valid: removing point 4 of 5 leaves 4
        // points, and inserting at 4 appends it again.
        if (index >= 0 && index <= static_cast<int>(points.size()))
            points.insert(points.begin() + index, point);
        kind = PointAdded;
        break;
    case PointAdded:
        if (valid) {
            // Saved before the erase, since the next Swap inserts this copy.
            point = points[static_cast<size_t>(index)];
            points.erase(points.begin() + index);
        }
        kind = PointRemoved;
        break;
    case PointMoved:
        if (valid)
            std::swap(points[static_cast<size_t>(index)], point);
        break;
    case PlacementChanged:
        std::swap(contour->GetPlacement(), placement);
        break;
    default:
        break;
    }
}

void HistoryCommandCephalometryContour::EndUpdate()
{
    if (!cephalometry)
        return;
    cephalometry->NotifyUpdateState();
    cephalometry->NotifyUpdateGeometry();
}

void HistoryCommandCephalometryContour::Release() {}

} // namespace Tovo::History::Cephalometry
