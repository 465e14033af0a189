#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"

namespace Tovo::Components {

VirtualArticulatorTabWidget::VirtualArticulatorTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
