#pragma once
// Undo of the contour tab's state pair: the contour edit span and the second int.
#include "tovo/history/HistoryCommand.h"

#include <utility>

namespace Tovo::Components {
class ContourTabWidget;
}

namespace Tovo::History::Components {

class HistoryCommandContourTabWidget : public HistoryCommand {
public:
    /// Captures the tab's state pair as it is now.
    HistoryCommandContourTabWidget(HistorySet* owner, Tovo::Components::ContourTabWidget* tab);

    void BeginUpdate() override {}
    /// Exchanges the captured pair with the tab's.
    void Swap() override;
    /// Puts the span back into the tab's spin box and the scene.
    void EndUpdate() override;
    void Release() override {}

private:
    Tovo::Components::ContourTabWidget* tab;
    std::pair<int, int> state;
};

} // namespace Tovo::History::Components
