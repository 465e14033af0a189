#include "tovo/components/tabwidgets/PictureTabWidget.h"

namespace Tovo::Components {

PictureTabWidget::PictureTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
}

} // namespace Tovo::Components
