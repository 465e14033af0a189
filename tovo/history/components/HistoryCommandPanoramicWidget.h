#pragma once
// Undo step of the panoramic view's view state.

#include "tovo/components/PanoramicWidget.h"
#include "tovo/history/components/HistoryCommandViewState.h"

namespace Tovo::History::Components {

using HistoryCommandPanoramicWidget = HistoryCommandViewState<Tovo::Components::PanoramicWidget>;

} // namespace Tovo::History::Components
