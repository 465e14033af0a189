#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"

namespace Tovo::Components {

MeasurementsTabWidget::MeasurementsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
