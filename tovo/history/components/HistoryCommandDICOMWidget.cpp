/*
 * Exchanges a slice view's state with a held one, then refreshes the layout around the view and
 * the view itself. Both steps depend on Acts(), so a command that does not act leaves the view
 * untouched.
 */
#include "tovo/history/components/HistoryCommandDICOMWidget.h"

#include "tovo/components/BaseViewWidget.h"

namespace Tovo::History::Components {

HistoryCommandDICOMWidget::HistoryCommandDICOMWidget(HistorySet* owner, int kind, Tovo::Components::DICOMWidget* view,
                                                     const Tovo::Components::DICOMWidgetState& state)
    : HistoryCommand(owner), kind(kind), view(view), state(state)
{
}

void HistoryCommandDICOMWidget::BeginUpdate() {}

void HistoryCommandDICOMWidget::Swap()
{
    if (!Acts())
        return;
    // Has to be copied before SetViewState replaces it, or the opposite step would have nothing to
    // return to.
    const Tovo::Components::DICOMWidgetState kept = view->GetViewState();
    view->SetViewState(state);
    state = kept;
}

void HistoryCommandDICOMWidget::EndUpdate()
{
    if (!Acts())
        return;
    // A view may have no layout; it is still repainted below.
    if (Tovo::Components::BaseViewWidget* layout = view->GetLayout())
        layout->UpdateComponents();
    view->UpdateAndRepaint();
}

void HistoryCommandDICOMWidget::Release() {}

} // namespace Tovo::History::Components
