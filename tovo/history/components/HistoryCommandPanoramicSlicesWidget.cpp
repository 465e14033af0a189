/*
 * Exchanges the state of the cross-sections view with a held one, so a second Swap restores what
 * the first replaced. EndUpdate then updates the surrounding layout, if there is one, before it
 * repaints the view.
 */
#include "tovo/history/components/HistoryCommandPanoramicSlicesWidget.h"

#include "tovo/components/BaseViewWidget.h"

namespace Tovo::History::Components {

HistoryCommandPanoramicSlicesWidget::HistoryCommandPanoramicSlicesWidget(HistorySet* owner, int kind, Tovo::Components::PanoramicSlicesWidget* view,
                                                     const Tovo::Components::PanoramicSlicesViewState& state)
    : HistoryCommand(owner), kind(kind), view(view), state(state)
{
}

void HistoryCommandPanoramicSlicesWidget::BeginUpdate() {}

void HistoryCommandPanoramicSlicesWidget::Swap()
{
    if (!Acts())
        return;
    // A copy taken ahead of SetViewState, since state must still hold the values to apply during
    // that call.
    const Tovo::Components::PanoramicSlicesViewState kept = view->GetViewState();
    view->SetViewState(state);
    state = kept;
}

void HistoryCommandPanoramicSlicesWidget::EndUpdate()
{
    // The same condition guards Swap, so a refresh happens just where a state was exchanged.
    if (!Acts())
        return;
    if (Tovo::Components::BaseViewWidget* layout = view->GetLayout())
        layout->UpdateComponents();
    view->UpdateAndRepaint();
}

void HistoryCommandPanoramicSlicesWidget::Release() {}

} // namespace Tovo::History::Components
