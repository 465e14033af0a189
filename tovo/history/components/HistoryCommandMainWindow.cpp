/*
 * Trades the held layout with the window's current one, by a route that depends on the kind. Each
 * route ends in one StudyChanged call: kind 1 makes it inside Swap, kind 0 leaves it to EndUpdate.
 */
#include "tovo/history/components/HistoryCommandMainWindow.h"

#include "MainWindow.h"

namespace Tovo::History::Components {

HistoryCommandMainWindow::HistoryCommandMainWindow(HistorySet* owner, int kind, MainWindow* window,
                                                   Tovo::Components::BaseViewWidget* layout)
    : HistoryCommand(owner), kind(kind), window(window), layout(layout)
{
}

void HistoryCommandMainWindow::BeginUpdate() {}

void HistoryCommandMainWindow::Swap()
{
    if (!window)
        return;
    if (kind == 0) {
        layout = window->ExchangeCurrentView(layout);
        return;
    }
    if (kind != 1)
        return;
    // Read before SetCurrentView changes it, so that the next Swap can switch back.
    Tovo::Components::BaseViewWidget* shown = window->CurrentView();
    window->SetCurrentView(layout);
    layout = shown;
    window->StudyChanged();
}

void HistoryCommandMainWindow::EndUpdate()
{
    if (kind == 0 && window)
        window->StudyChanged();
}

void HistoryCommandMainWindow::Release() {}

} // namespace Tovo::History::Components
