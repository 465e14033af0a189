/*
 * Exchanges the study's custom view layout with a held copy and then notifies the study, so
 * repeated Swaps alternate between two layouts. Without a study both steps do nothing.
 */
#include "tovo/history/components/HistoryCommandCustomViewWidget.h"

#include "tovo/studies/Study.h"

#include <utility>

namespace Tovo::History::Components {

HistoryCommandCustomViewWidget::HistoryCommandCustomViewWidget(HistorySet* owner,
                                                               const Tovo::Components::CustomViewLayout* record,
                                                               Tovo::Studies::Study* study)
    : HistoryCommand(owner), study(study), layout(record ? *record : Tovo::Components::CustomViewLayout())
{
}

void HistoryCommandCustomViewWidget::Swap()
{
    // Writes straight into the study's record with no notification, which is why EndUpdate has to
    // follow.
    if (study)
        std::swap(layout, study->GetCustomViewLayout());
}

void HistoryCommandCustomViewWidget::EndUpdate()
{
    // A command without a study has nothing to tell.
    if (!study)
        return;
    study->UpdateGeometry();
    study->NotifyViewHook();
}

} // namespace Tovo::History::Components
