#pragma once
// Undo step of the superimposition layout's "Show objects 3D" switch.

#include "tovo/history/HistoryCommand.h"

namespace Tovo::Components {
class SuperimpositionViewWidget;
}

namespace Tovo::History::Components {

/// Holds a checked state of the layout's "Show objects 3D" action and exchanges it with the
/// action's on every Swap. The layout is not owned.
class HistoryCommandSuperimpositionViewWidget : public HistoryCommand {
public:
    HistoryCommandSuperimpositionViewWidget(HistorySet* owner, Tovo::Components::SuperimpositionViewWidget* layout,
                                            bool objectsShown);

    void BeginUpdate() override {}
    /// Exchanges the held state with the action's checked state.
    void Swap() override;
    /// The layout's actions, outline and 3D views are refreshed.
    void EndUpdate() override;
    void Release() override {}

private:
    Tovo::Components::SuperimpositionViewWidget* layout;
    bool objectsShown;
};

} // namespace Tovo::History::Components
