#pragma once
// The Objects 3D tab: the meshes and groups of the active scene.
#include "tovo/components/TabVisibility.h"

class QAction;
class QToolBar;

namespace Tovo::Components {

class Objects3DTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    Objects3DTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Puts the main window's object-operation actions on the tab's own tool bar (after a
    /// separator when the bar already holds actions); null actions are skipped.
    void AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot, QAction* scale);

private:
    QToolBar* m_ToolBar;
};

} // namespace Tovo::Components
