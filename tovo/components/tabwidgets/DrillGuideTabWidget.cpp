#include "tovo/components/tabwidgets/DrillGuideTabWidget.h"

namespace Tovo::Components {

DrillGuideTabWidget::DrillGuideTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
