#pragma once
// The floating window of the bracket tools that chooses the bracket measurement drawn on the
// bracket teeth.

#include "tovo/components/BracketMeasurementChoiceWindow.h"

namespace Tovo::Components {

class BracketMesurementsFloatingWindow : public BracketMeasurementChoiceWindow {
    Q_OBJECT
public:
    explicit BracketMesurementsFloatingWindow(QWidget* parent = nullptr);
};

} // namespace Tovo::Components
