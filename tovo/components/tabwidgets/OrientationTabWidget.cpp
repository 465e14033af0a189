#include "tovo/components/tabwidgets/OrientationTabWidget.h"

namespace Tovo::Components {

OrientationTabWidget::OrientationTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
