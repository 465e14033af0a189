#pragma once
// The Measurements tab: measurements, planes and guide lines.
#include "tovo/components/TabVisibility.h"

namespace Tovo::Components {

class MeasurementsTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    MeasurementsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
};

} // namespace Tovo::Components
