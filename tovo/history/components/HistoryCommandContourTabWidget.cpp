#include "tovo/history/components/HistoryCommandContourTabWidget.h"

#include "tovo/components/tabwidgets/ContourTabWidget.h"

namespace Tovo::History::Components {

HistoryCommandContourTabWidget::HistoryCommandContourTabWidget(HistorySet* owner,
                                                               Tovo::Components::ContourTabWidget* tab)
    : HistoryCommand(owner), tab(tab), state(tab->GetTabState())
{
}

void HistoryCommandContourTabWidget::Swap()
{
    std::swap(state, tab->GetTabState());
}

void HistoryCommandContourTabWidget::EndUpdate()
{
    tab->ApplyContourEditSpan();
}

} // namespace Tovo::History::Components
