#include "tovo/components/tabwidgets/SurgeryTabWidget.h"

namespace Tovo::Components {

SurgeryTabWidget::SurgeryTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
