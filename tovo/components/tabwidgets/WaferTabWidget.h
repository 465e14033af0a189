#pragma once
// The Wafer tab: surgical wafers.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class WaferTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    WaferTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
