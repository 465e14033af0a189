/*
 * Undoes a curve edit by holding a copy of its points and two spacing blocks, taken on
 * construction and therefore needed before the edit. With a null curve, or one without an owner,
 * the update calls do nothing.
 */
#include "tovo/history/arches/HistoryCommandArchCurve.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Arches {

HistoryCommandArchCurve::HistoryCommandArchCurve(HistorySet* owner, Tovo::Arches::ArchCurve* curve)
    : HistoryCommand(owner), curve(curve)
{
    if (!curve)
        return;
    points = curve->GetPoints();
    spacing[0] = curve->GetSpacing(0);
    spacing[1] = curve->GetSpacing(1);
}

void HistoryCommandArchCurve::BeginUpdate()
{
    if (curve && curve->GetOwner())
        curve->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandArchCurve::Swap()
{
    if (!curve)
        return;
    // Exchanges the vectors' storage, so no point is copied and the two sides may differ in
    // length.
    points.swap(curve->GetPoints());
    std::swap(spacing[0], curve->GetSpacing(0));
    std::swap(spacing[1], curve->GetSpacing(1));
}

void HistoryCommandArchCurve::EndUpdate()
{
    EndHistoryUpdateAndRefresh(curve ? curve->GetOwner() : nullptr);
}

void HistoryCommandArchCurve::Release()
{
}

} // namespace Tovo::History::Arches
