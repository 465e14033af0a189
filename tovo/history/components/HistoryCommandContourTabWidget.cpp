/*
 * Trades the captured pair with the tab's own, then has the tab apply it and the study announce
 * it. Without a tab all steps do nothing; without a study just the announcement is dropped.
 */
#include "tovo/history/components/HistoryCommandContourTabWidget.h"

#include "tovo/components/tabwidgets/ContourTabWidget.h"
#include "tovo/studies/Study.h"

namespace Tovo::History::Components {

HistoryCommandContourTabWidget::HistoryCommandContourTabWidget(HistorySet* owner,
                                                               Tovo::Components::ContourTabWidget* tab,
                                                               Tovo::Studies::Study* study)
    : HistoryCommand(owner), tab(tab), study(study), state(tab ? tab->GetTabState() : std::pair<int, int>())
{
}

void HistoryCommandContourTabWidget::Swap()
{
    if (!tab)
        return;
    // Swaps in place through the tab's reference, which changes the stored pair alone;
    // ApplyContourEditSpan in EndUpdate makes it take effect.
    std::swap(state, tab->GetTabState());
}

void HistoryCommandContourTabWidget::EndUpdate()
{
    if (!tab)
        return;
    tab->ApplyContourEditSpan();
    if (study)
        study->NotifyControls();
}

} // namespace Tovo::History::Components
