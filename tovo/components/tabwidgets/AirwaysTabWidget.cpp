#include "tovo/components/tabwidgets/AirwaysTabWidget.h"

namespace Tovo::Components {

AirwaysTabWidget::AirwaysTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
