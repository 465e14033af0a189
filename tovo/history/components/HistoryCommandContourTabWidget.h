#pragma once
// Undo of the contour tab's state pair: the contour edit span and the second int.
#include "tovo/history/HistoryCommand.h"

#include <utility>

namespace Tovo::Components {
class ContourTabWidget;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::History::Components {

class HistoryCommandContourTabWidget : public HistoryCommand {
public:
    /// Captures the tab's state pair as it is now; the study (may be null) hears of every undo
    /// and redo.
    HistoryCommandContourTabWidget(HistorySet* owner, Tovo::Components::ContourTabWidget* tab,
                                   Tovo::Studies::Study* study);

    void BeginUpdate() override {}
    /// Exchanges the captured pair with the tab's.
    void Swap() override;
    /// Puts the span back into the tab's spin box and the scene; then the study's NotifyControls,
    /// so that the window's actions follow.
    void EndUpdate() override;
    void Release() override {}

private:
    Tovo::Components::ContourTabWidget* tab;
    Tovo::Studies::Study* study;
    std::pair<int, int> state;
};

} // namespace Tovo::History::Components
