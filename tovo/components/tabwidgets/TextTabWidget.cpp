#include "tovo/components/tabwidgets/TextTabWidget.h"

namespace Tovo::Components {

TextTabWidget::TextTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
