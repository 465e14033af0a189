#include "tovo/components/tabwidgets/CephalometryTabWidget.h"

namespace Tovo::Components {

CephalometryTabWidget::CephalometryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
