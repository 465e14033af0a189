#include "tovo/components/tabwidgets/ImplantsTabWidget.h"

#include <QToolBar>

namespace Tovo::Components {

ImplantsTabWidget::ImplantsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    m_ToolBar = CreateContentsWithToolBar();
}

void ImplantsTabWidget::AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot)
{
    AddToolBarGroup(m_ToolBar, {rotate, pan, pivot});
}

} // namespace Tovo::Components
