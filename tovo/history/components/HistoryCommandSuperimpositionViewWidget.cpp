#include "tovo/history/components/HistoryCommandSuperimpositionViewWidget.h"

#include "tovo/components/SuperimpositionViewWidget.h"

namespace Tovo::History::Components {

HistoryCommandSuperimpositionViewWidget::HistoryCommandSuperimpositionViewWidget(
    HistorySet* owner, Tovo::Components::SuperimpositionViewWidget* layout, bool objectsShown)
    : HistoryCommand(owner), layout(layout), objectsShown(objectsShown)
{
}

void HistoryCommandSuperimpositionViewWidget::Swap()
{
    if (!layout)
        return;
    const bool current = layout->AreLowerViewObjectsShown();
    layout->SetLowerViewObjectsShown(objectsShown);
    objectsShown = current;
}

void HistoryCommandSuperimpositionViewWidget::EndUpdate()
{
    if (!layout)
        return;
    layout->UpdateActions();
    layout->UpdateOutline();
    layout->RepaintGLViews();
}

} // namespace Tovo::History::Components
