#pragma once
// Undo of the airway area gradient bar: its colour stops (kind 0) or its area values (kind 1).
#include "tovo/components/GradientWidget.h"
#include "tovo/history/HistoryCommand.h"

#include <vector>

namespace Tovo::Components {
class AirwayAreaGradientWidget;
}

namespace Tovo::History::Components {

class HistoryCommandAirwayAreaGradientWidget : public HistoryCommand {
public:
    enum Kind { ColourStops = 0, Values = 1 };

    /// Captures the widget's record of that kind.
    HistoryCommandAirwayAreaGradientWidget(HistorySet* owner, int kind, Tovo::Components::AirwayAreaGradientWidget* widget);

    void BeginUpdate() override {}
    /// Exchanges the captured record with the widget's.
    void Swap() override;
    /// Stores the bar's gradient in the settings, tells the study and repaints.
    void EndUpdate() override;
    void Release() override {}

private:
    int kind;
    Tovo::Components::AirwayAreaGradientWidget* widget;
    std::vector<Tovo::Components::GradientStop> colourStops;
    std::vector<int> values;
};

} // namespace Tovo::History::Components
