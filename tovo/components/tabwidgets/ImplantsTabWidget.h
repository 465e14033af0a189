#pragma once
// The Implants tab: the implants of the active scene and their library.
#include "tovo/components/TabVisibility.h"

class QAction;
class QToolBar;

namespace Tovo::Components {

class ImplantsTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    ImplantsTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Puts the main window's object-operation actions on the tab's own tool bar (after a
    /// separator when the bar already holds actions); null actions are skipped.
    void AddToolBarActions(QAction* rotate, QAction* pan, QAction* pivot);

private:
    QToolBar* m_ToolBar;
};

} // namespace Tovo::Components
