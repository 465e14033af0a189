#include "tovo/components/tabwidgets/WaxUpTabWidget.h"

namespace Tovo::Components {

WaxUpTabWidget::WaxUpTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
