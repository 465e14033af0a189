/*
 * Turns one edit of the symmetry analysis back and forth: the settings as a whole, a point's
 * contents, or a point's membership in its list. Kinds 1 to 9 pack list and action into one
 * number, which Swap unpacks and, for removals and additions, rewrites to the opposite action.
 * BeginUpdate and EndUpdate bracket the exchange with the owning scene's update counter.
 */
#include "tovo/history/measurements/HistoryCommandSymetry.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Measurements {

HistoryCommandSymetry::HistoryCommandSymetry(HistorySet* owner, Tovo::Measurements::Symetry* symetry,
                                             const Tovo::Measurements::SymetrySettings& settings)
    : HistoryCommand(owner), symetry(symetry), kind(0), settings(settings)
{
}

HistoryCommandSymetry::HistoryCommandSymetry(HistorySet* owner, int kind, Tovo::Measurements::Symetry* symetry,
                                             Math::GeometryObjectPoint* point)
    : HistoryCommand(owner), symetry(symetry), kind(kind), point(point), copy(point ? *point : Math::GeometryObjectPoint())
{
}

// The removed point must not be null, since its contents are copied here. The initializers read
// the parameter before the last one moves it into the member.
HistoryCommandSymetry::HistoryCommandSymetry(HistorySet* owner, Tovo::Measurements::Symetry::List list,
                                             Tovo::Measurements::Symetry* symetry,
                                             std::unique_ptr<Math::GeometryObjectPoint> removed)
    : HistoryCommand(owner), symetry(symetry), kind(3 * static_cast<int>(list) + 1), point(removed.get()),
      copy(*removed), removed(std::move(removed))
{
}

void HistoryCommandSymetry::BeginUpdate()
{
    if (symetry && symetry->GetOwner())
        symetry->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandSymetry::Swap()
{
    if (!symetry)
        return;
    // The hint belonged to the points as they were; the pairs are checked afresh from here.
    symetry->ClearSideHint();
    if (kind == 0) {
        std::swap(settings, symetry->GetSettings());
        return;
    }
    // Kind 5 gives list 4 / 3 = 1 and action 4 % 3 = 1, an addition to the maxilla list; its Swap
    // leaves kind 3 * 1 + 1 = 4, the matching removal.
    const int list = (kind - 1) / 3;
    const int action = (kind - 1) % 3;
    auto& points = symetry->GetList(static_cast<Tovo::Measurements::Symetry::List>(list));
    if (action == 0) {
        // Removed: back at the end of its list.
        if (removed) {
            points.push_back(std::move(removed));
            kind = 3 * list + 2;
        }
    } else if (action == 1) {
        // Added: taken out again, the last of its list.
        if (!points.empty()) {
            // Only ownership moves; the point keeps its address, so raw pointers to it in other
            // commands still lead to the same object.
            removed = std::move(points.back());
            points.pop_back();
            kind = 3 * list + 1;
        }
    } else if (point) {
        std::swap(copy, *point);
    }
}

void HistoryCommandSymetry::EndUpdate()
{
    Tovo::Geometry::Geometry* scene = symetry ? symetry->GetOwner() : nullptr;
    EndHistoryUpdateAndRefresh(scene);
}

} // namespace Tovo::History::Measurements
