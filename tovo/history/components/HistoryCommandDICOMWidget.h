#pragma once
// Undo step of a slice view's view state.

#include "tovo/components/DICOMWidget.h"
#include "tovo/history/components/HistoryCommandViewState.h"

namespace Tovo::History::Components {

using HistoryCommandDICOMWidget = HistoryCommandViewState<Tovo::Components::DICOMWidget>;

} // namespace Tovo::History::Components
