#pragma once
// Undo step of a 2D view's view state: the slice views, the panoramic image and the
// cross-sections each keep their state in one block that this step copies and swaps whole.

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/HistoryCommand.h"

#include <type_traits>
#include <utility>

namespace Tovo::History::Components {

/// Holds a copy of a view's state block, taken at construction, and exchanges it with the view's
/// on every Swap. Only kind 0 acts. The view is not owned. View gives GetViewState, SetViewState,
/// GetLayout and UpdateAndRepaint.
template <class View>
class HistoryCommandViewState : public HistoryCommand {
public:
    using State = std::decay_t<decltype(std::declval<View&>().GetViewState())>;

    HistoryCommandViewState(HistorySet* owner, int kind, View* view, const State& state)
        : HistoryCommand(owner), kind(kind), view(view), state(state)
    {
    }

    /// Nothing.
    void BeginUpdate() override {}
    /// Exchanges the held view state with the view's.
    void Swap() override
    {
        if (!Acts())
            return;
        const State kept = view->GetViewState();
        view->SetViewState(state);
        state = kept;
    }
    /// The view's layout refreshes its actions; the view rebuilds and repaints.
    void EndUpdate() override
    {
        if (!Acts())
            return;
        if (Tovo::Components::BaseViewWidget* layout = view->GetLayout())
            layout->UpdateComponents();
        view->UpdateAndRepaint();
    }
    /// Nothing.
    void Release() override {}

private:
    bool Acts() const { return view && kind == 0; }

    int kind;
    View* view;
    State state;
};

} // namespace Tovo::History::Components
