#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include <QToolBar>

namespace Tovo::Components {

Objects3DTabWidget::Objects3DTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    m_ToolBar = CreateContentsWithToolBar();
}

void Objects3DTabWidget::AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot, QAction* scale)
{
    AddToolBarGroup(m_ToolBar, {rotate, pan, pivot, scale});
}

} // namespace Tovo::Components
