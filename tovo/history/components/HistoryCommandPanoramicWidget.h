#pragma once
// Undo step of the panoramic view's view state.

#include "tovo/components/PanoramicWidget.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Components {

/// Holds a copy of the panoramic view's view state, taken at construction, and exchanges it with the
/// view's on every Swap. Only kind 0 acts. The view is not owned.
class HistoryCommandPanoramicWidget : public HistoryCommand {
public:
    HistoryCommandPanoramicWidget(HistorySet* owner, int kind, Tovo::Components::PanoramicWidget* view,
                              const Tovo::Components::PanoramicViewState& state);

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
    Tovo::Components::PanoramicWidget* view;
    Tovo::Components::PanoramicViewState state;
};

} // namespace Tovo::History::Components
