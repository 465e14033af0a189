#pragma once
// The floating window of the analysis tools that chooses the bracket measurement drawn on the
// bracket teeth.

#include "tovo/components/BracketMeasurementChoiceWindow.h"

namespace Tovo::Components {

class AnalysisFloatingWindow : public BracketMeasurementChoiceWindow {
    Q_OBJECT
public:
    explicit AnalysisFloatingWindow(QWidget* parent = nullptr);
};

} // namespace Tovo::Components
