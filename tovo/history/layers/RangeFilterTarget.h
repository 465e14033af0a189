#pragma once
// What the range-filter command needs of the control that shows a value range.

namespace Tovo::History::Components {

/// A control holding a selected value range (the threshold range of the airway tab). The
/// command keeps it without owning it; the widget layer implements it.
class RangeFilterTarget {
public:
    virtual ~RangeFilterTarget() = default;

    virtual unsigned short GetRangeStart() const = 0;
    virtual unsigned short GetRangeStop() const = 0;
    /// Stores the pair, reports the change and repaints.
    virtual void SetRange(unsigned short start, unsigned short stop) = 0;
    /// Repaints the control.
    virtual void RepaintRange() = 0;
};

} // namespace Tovo::History::Components
