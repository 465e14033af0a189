#include "tovo/history/components/HistoryCommandPanoramicWidget.h"

#include "tovo/components/BaseViewWidget.h"

namespace Tovo::History::Components {

HistoryCommandPanoramicWidget::HistoryCommandPanoramicWidget(HistorySet* owner, int kind, Tovo::Components::PanoramicWidget* view,
                                                     const Tovo::Components::PanoramicViewState& state)
    : HistoryCommand(owner), kind(kind), view(view), state(state)
{
}

void HistoryCommandPanoramicWidget::BeginUpdate() {}

void HistoryCommandPanoramicWidget::Swap()
{
    if (!Acts())
        return;
    const Tovo::Components::PanoramicViewState kept = view->GetViewState();
    view->SetViewState(state);
    state = kept;
}

void HistoryCommandPanoramicWidget::EndUpdate()
{
    if (!Acts())
        return;
    if (Tovo::Components::BaseViewWidget* layout = view->GetLayout())
        layout->UpdateComponents();
    view->UpdateAndRepaint();
}

void HistoryCommandPanoramicWidget::Release() {}

} // namespace Tovo::History::Components
