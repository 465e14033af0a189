#pragma once
// Undo of the threshold range chosen on a range control.

#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Components {

class RangeFilterTarget;

/// Exchanges the control's range with the held pair; the pair is read at construction.
class HistoryCommandRangeFilter : public HistoryCommand {
public:
    HistoryCommandRangeFilter(HistorySet* owner, RangeFilterTarget* widget);

    /// Nothing.
    void BeginUpdate() override;
    /// Gives the held pair to the control and keeps the pair it had.
    void Swap() override;
    /// Repaints the control.
    void EndUpdate() override;
    /// Nothing to free early.
    void Release() override;

private:
    RangeFilterTarget* widget;
    unsigned short low;
    unsigned short high;
};

} // namespace Tovo::History::Components
