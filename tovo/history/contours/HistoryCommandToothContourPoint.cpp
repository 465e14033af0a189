#include "tovo/history/contours/HistoryCommandToothContourPoint.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Contours {

HistoryCommandToothContourPoint::HistoryCommandToothContourPoint(HistorySet* owner, int kind,
                                                                 Tovo::Contours::ToothContour* contour, int index,
                                                                 const Math::GeometryObjectPoint& point)
    : HistoryCommand(owner), contour(contour), kind(kind), index(index), point(point)
{
}

HistoryCommandToothContourPoint::HistoryCommandToothContourPoint(HistorySet* owner,
                                                                 Tovo::Contours::ToothContour* contour, bool closed)
    : HistoryCommand(owner), contour(contour), kind(Closed), index(-1), closed(closed)
{
}

void HistoryCommandToothContourPoint::BeginUpdate()
{
    if (contour && contour->GetOwner())
        contour->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandToothContourPoint::Swap()
{
    if (!contour)
        return;
    std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
    const bool inList = index >= 0 && index < static_cast<int>(points.size());
    switch (kind) {
    case Moved:
        if (inList)
            std::swap(points[static_cast<size_t>(index)], point);
        break;
    case Removed:
        if (index >= 0 && index <= static_cast<int>(points.size())) {
            points.insert(points.begin() + index, point);
            kind = Added;
        }
        break;
    case Added:
        if (inList) {
            point = points[static_cast<size_t>(index)];
            points.erase(points.begin() + index);
            kind = Removed;
        }
        break;
    case Closed: {
        const bool current = contour->IsFinished();
        contour->SetFinished(closed);
        closed = current;
        break;
    }
    default:
        break;
    }
}

void HistoryCommandToothContourPoint::EndUpdate()
{
    EndHistoryUpdateAndRefresh(contour ? contour->GetOwner() : nullptr);
}

void HistoryCommandToothContourPoint::Release()
{
}

} // namespace Tovo::History::Contours
