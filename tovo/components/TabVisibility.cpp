#include "tovo/components/TabVisibility.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tovo::Components {

TabVisibility::TabVisibility(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    // The main window class lives in the program; it is recognised by its class name and
    // reached through its MoveTabUp/MoveTabDown slots.
    if (parent && parent->inherits("MainWindow"))
        m_MainWindow = parent;
    connect(this, SIGNAL(dockLocationChanged(Qt::DockWidgetArea)), this,
            SLOT(dockLocationChanged(Qt::DockWidgetArea)));
    connect(this, &QWidget::customContextMenuRequested, this, &TabVisibility::ContextTabMenuRequestedSlot);
}

void TabVisibility::SetTabVisible(bool visible)
{
    m_TabVisible = visible;
}

void TabVisibility::ShowHideTab(bool show)
{
    if (!show) {
        m_RememberedVisibility = isVisible();
        hide();
    } else {
        setVisible(m_RememberedVisibility);
    }
}

void TabVisibility::CreateContentsNowOrOnFirstUse()
{
    m_ContentsWaiting = true;
    if (!m_MainWindow)
        EnsureContents();
}

void TabVisibility::EnsureContents()
{
    // Giving the dock its widgets lays the window out again, which may ask once more, and may
    // refresh the tabs: the tab counts as waiting until its widgets are complete.
    if (!m_ContentsWaiting || m_MakingContents)
        return;
    m_MakingContents = true;
    CreateContents();
    m_MakingContents = false;
    m_ContentsWaiting = false;
    if (m_MainWindow)
        emit ContentsCreated();
}

bool TabVisibility::event(QEvent* event)
{
    if (m_ContentsWaiting) {
        const QEvent::Type type = event->type();
        if (type == QEvent::LanguageChange)
            return true;
        // A tab behind another of its group is visible but kept in negative space; it comes
        // into view by a move, before the layout tells it that it is visible.
        const bool inView = geometry().right() >= 0 && geometry().bottom() >= 0;
        if ((type == QEvent::Show || ((type == QEvent::Move || type == QEvent::Resize) && isVisible())) && inView) {
            EnsureContents();
            // Children given to a shown parent would otherwise show only on the next turn of
            // the event loop.
            if (QWidget* contents = widget(); contents && HasContents() && isVisible())
                contents->show();
        }
    }
    return QDockWidget::event(event);
}

QToolBar* TabVisibility::CreateContentsWithToolBar()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());
    auto* toolBar = new QToolBar(contents);
    toolBar->setIconSize(QSize(32, 32));
    layout->addWidget(toolBar);
    layout->addStretch(1);
    setWidget(contents);
    return toolBar;
}

void TabVisibility::AddToolBarGroup(QToolBar* toolBar, const QList<QAction*>& actions)
{
    QList<QAction*> found;
    for (QAction* action : actions) {
        if (action)
            found.append(action);
    }
    if (found.isEmpty())
        return;
    if (!toolBar->actions().isEmpty())
        toolBar->addSeparator();
    toolBar->addActions(found);
}

void TabVisibility::dockLocationChanged(Qt::DockWidgetArea area)
{
    m_DockArea = area;
}

void TabVisibility::ContextTabMenuRequestedSlot(const QPoint& pos)
{
    // The entries of an earlier menu are replaced, so repeated right-clicks do not pile them up.
    delete m_MoveUpAction;
    delete m_MoveDownAction;
    m_MoveUpAction = new QAction(QCoreApplication::translate("Tovo::Components::TabVisibility", "Move tab up"), this);
    connect(m_MoveUpAction, &QAction::triggered, this, &TabVisibility::MoveTabUp);
    m_MoveDownAction =
        new QAction(QCoreApplication::translate("Tovo::Components::TabVisibility", "Move tab down"), this);
    connect(m_MoveDownAction, &QAction::triggered, this, &TabVisibility::MoveTabDown);
    QMenu menu(this);
    menu.addAction(m_MoveUpAction);
    menu.addAction(m_MoveDownAction);
    menu.exec(mapToGlobal(pos));
}

void TabVisibility::MoveTab(const char* operation)
{
    if (m_MainWindow)
        QMetaObject::invokeMethod(m_MainWindow, operation, Q_ARG(QDockWidget*, this));
}

void TabVisibility::MoveTabUp() { MoveTab("MoveDockTabUp"); }
void TabVisibility::MoveTabDown() { MoveTab("MoveDockTabDown"); }

} // namespace Tovo::Components
