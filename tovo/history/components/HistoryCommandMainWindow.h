#pragma once
// Undo step of the main window's layout switch.

#include "tovo/history/HistoryCommand.h"

class MainWindow;

namespace Tovo::Components {
class BaseViewWidget;
}

namespace Tovo::History::Components {

/// Holds the layout that was shown before a switch. Kind 1 (the switch) exchanges it with the
/// window's current layout on every Swap, shows the restored layout and refreshes the window's
/// actions; other kinds do nothing. The window and the layout are not owned.
class HistoryCommandMainWindow : public HistoryCommand {
public:
    HistoryCommandMainWindow(HistorySet* owner, int kind, MainWindow* window, Tovo::Components::BaseViewWidget* layout);

    /// Nothing.
    void BeginUpdate() override;
    /// Shows the held layout and keeps the one shown until now.
    void Swap() override;
    /// Nothing (the switch refreshed the window already).
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    int kind;
    MainWindow* window;
    Tovo::Components::BaseViewWidget* layout;
};

} // namespace Tovo::History::Components
