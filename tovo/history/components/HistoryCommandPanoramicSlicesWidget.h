#pragma once
// Undo step of the cross-sections view's view state.

#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/history/components/HistoryCommandViewState.h"

namespace Tovo::History::Components {

using HistoryCommandPanoramicSlicesWidget = HistoryCommandViewState<Tovo::Components::PanoramicSlicesWidget>;

} // namespace Tovo::History::Components
