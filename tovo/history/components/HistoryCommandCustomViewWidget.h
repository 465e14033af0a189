#pragma once
// Undo step of the study's custom view layout.

#include "tovo/components/CustomViewLayout.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::Studies {
class Study;
}

namespace Tovo::History::Components {

/// Holds a copy of the study's custom view layout, taken at construction, and exchanges it with
/// the study's on every Swap. The study is not owned.
class HistoryCommandCustomViewWidget : public HistoryCommand {
public:
    /// Keeps a copy of record (the constructor defaults when record is null).
    HistoryCommandCustomViewWidget(HistorySet* owner, const Tovo::Components::CustomViewLayout* record,
                                   Tovo::Studies::Study* study);

    /// Nothing.
    void BeginUpdate() override {}
    /// Exchanges the held layout with the study's.
    void Swap() override;
    /// The study's UpdateGeometry, then its NotifyViewHook.
    void EndUpdate() override;
    /// Nothing.
    void Release() override {}

private:
    Tovo::Studies::Study* study;
    Tovo::Components::CustomViewLayout layout;
};

} // namespace Tovo::History::Components
