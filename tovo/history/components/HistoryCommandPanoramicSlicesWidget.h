#pragma once
// Undo step of the cross-sections view's view state.

#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Components {

/// Holds a copy of the cross-sections view's view state, taken at construction, and exchanges it with the
/// view's on every Swap. Only kind 0 acts. The view is not owned.
class HistoryCommandPanoramicSlicesWidget : public HistoryCommand {
public:
    HistoryCommandPanoramicSlicesWidget(HistorySet* owner, int kind, Tovo::Components::PanoramicSlicesWidget* view,
                              const Tovo::Components::PanoramicSlicesViewState& state);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the held view state with the view's.
    void Swap() override;
    /// The view's layout refreshes its actions; the view rebuilds and repaints.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    bool Acts() const { return view && kind == 0; }

    int kind;
    Tovo::Components::PanoramicSlicesWidget* view;
    Tovo::Components::PanoramicSlicesViewState state;
};

} // namespace Tovo::History::Components
