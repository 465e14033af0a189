#include "tovo/components/tabwidgets/WaferTabWidget.h"

namespace Tovo::Components {

WaferTabWidget::WaferTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
