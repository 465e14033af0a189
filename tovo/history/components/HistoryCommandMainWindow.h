#pragma once
// Undo step of the main window's current layout.

#include "tovo/history/HistoryCommand.h"

class MainWindow;

namespace Tovo::Components {
class BaseViewWidget;
}

namespace Tovo::History::Components {

/// Holds a layout of the main window and exchanges it with the window's current one on every
/// Swap. Kind 1 (a layout switch) shows the restored layout and refreshes the window's actions
/// at once; kind 0 only exchanges the record and refreshes the actions in EndUpdate. Other kinds
/// do nothing. The window and the layout are not owned.
class HistoryCommandMainWindow : public HistoryCommand {
public:
    HistoryCommandMainWindow(HistorySet* owner, int kind, MainWindow* window, Tovo::Components::BaseViewWidget* layout);

    /// Nothing.
    void BeginUpdate() override;
    /// Kind 1: shows the held layout and keeps the one shown until now; kind 0: exchanges the
    /// held layout with the window's current-layout record without showing it.
    void Swap() override;
    /// Kind 0: the window's StudyChanged; otherwise nothing (the switch refreshed the window).
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    int kind;
    MainWindow* window;
    Tovo::Components::BaseViewWidget* layout;
};

} // namespace Tovo::History::Components
