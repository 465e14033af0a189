#pragma once
// Undo step of a view layout's focus and display switches.

#include "tovo/components/BaseViewWidget.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::Studies {
class Study;
}

namespace Tovo::History::Components {

/// Holds a copy of a layout's focus and switches, taken at construction, and exchanges it with
/// the layout's on every Swap. Kinds 0 and 1 act alike (1 is the stereo switch); others do
/// nothing. The layout and the study are not owned.
class HistoryCommandBaseViewWidget : public HistoryCommand {
public:
    HistoryCommandBaseViewWidget(HistorySet* owner, int kind, Tovo::Components::BaseViewWidget* layout,
                                 const Tovo::Components::BaseViewWidgetState& state);
    /// With a study that tells its observers that the views changed when stereo flips.
    HistoryCommandBaseViewWidget(HistorySet* owner, Tovo::Studies::Study* study, int kind,
                                 Tovo::Components::BaseViewWidget* layout,
                                 const Tovo::Components::BaseViewWidgetState& state);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges the held state with the layout's.
    void Swap() override;
    /// When stereo changed: the anaglyph colour factors again and the study's views-changed
    /// notification; then the layout refreshes (actions, outline, 3D views).
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    bool Acts() const { return layout && (kind == 0 || kind == 1); }

    int kind;
    Tovo::Components::BaseViewWidget* layout;
    Tovo::Studies::Study* study = nullptr;
    Tovo::Components::BaseViewWidgetState state;
};

} // namespace Tovo::History::Components
