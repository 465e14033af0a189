/*
 * Undoes a range choice by trading the held pair with the control's own, then repainting in
 * EndUpdate.
 */
#include "tovo/history/layers/HistoryCommandRangeFilter.h"

#include "tovo/history/layers/RangeFilterTarget.h"

namespace Tovo::History::Components {

HistoryCommandRangeFilter::HistoryCommandRangeFilter(HistorySet* owner, RangeFilterTarget* widget)
    : HistoryCommand(owner), widget(widget), low(widget ? widget->GetRangeStart() : 0),
      high(widget ? widget->GetRangeStop() : 0)
{
}

void HistoryCommandRangeFilter::BeginUpdate() {}

void HistoryCommandRangeFilter::Swap()
{
    if (!widget)
        return;
    // Both bounds are read before SetRange overwrites them. Held 100 to 200 against a live 150 to
    // 300 leaves the control at 100 to 200 and the command holding 150 to 300.
    const unsigned short keptLow = widget->GetRangeStart();
    const unsigned short keptHigh = widget->GetRangeStop();
    widget->SetRange(low, high);
    low = keptLow;
    high = keptHigh;
}

void HistoryCommandRangeFilter::EndUpdate()
{
    if (widget)
        widget->RepaintRange();
}

void HistoryCommandRangeFilter::Release() {}

} // namespace Tovo::History::Components
