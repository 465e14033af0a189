#include "tovo/components/tabwidgets/FilterTabWidget.h"

namespace Tovo::Components {

FilterTabWidget::FilterTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
