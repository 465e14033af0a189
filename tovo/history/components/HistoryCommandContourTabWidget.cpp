#include "tovo/history/components/HistoryCommandContourTabWidget.h"

#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/studies/Study.h"

namespace Tovo::History::Components {

HistoryCommandContourTabWidget::HistoryCommandContourTabWidget(HistorySet* owner,
                                                               Tovo::Components::ContourTabWidget* tab,
                                                               Tovo::Studies::Study* study)
    : HistoryCommand(owner), tab(tab), study(study), state(tab->GetTabState())
{
}

void HistoryCommandContourTabWidget::Swap()
{
    std::swap(state, tab->GetTabState());
}

void HistoryCommandContourTabWidget::EndUpdate()
{
    tab->ApplyContourEditSpan();
    if (study)
        study->NotifyControls();
}

} // namespace Tovo::History::Components
