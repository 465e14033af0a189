#pragma once
// Base of every dock tab of the main window: the tab-visible flag that the window consults
// before refreshing a tab, the "Move tab up/down" menu, the last dock area, hide-and-restore,
// the margins and spacing of the tabs' layouts, and the contents that a tab of the program's
// main window makes on its first use.
#include <QDockWidget>
#include <QList>
#include <QMargins>
#include <QString>

class QAction;
class QToolBar;

namespace Tovo::Components {

class TabVisibility : public QDockWidget
{
    Q_OBJECT
public:
    /// The main window member is the parent when that is the program's main window, else null.
    TabVisibility(const QString& title, QWidget* parent, Qt::WindowFlags flags);

    /// Stores the flag; a tab that refreshes its content when it becomes visible extends it.
    virtual void SetTabVisible(bool visible);
    bool IsTabVisible() const { return m_TabVisible; }

    /// false: remembers whether the tab is visible now and hides it; true: restores that.
    void ShowHideTab(bool show);

    /// Makes the tab's widgets when they wait for their first use; nothing once they exist.
    void EnsureContents();
    /// False while the widgets of a tab of the main window wait for the tab's first show.
    bool HasContents() const { return !m_ContentsWaiting; }

    /// The dock area the tab was last moved to.
    Qt::DockWidgetArea DockArea() const { return m_DockArea; }

    static QMargins ContentsMargins() { return QMargins(5, 3, 5, 3); }
    static int ContentsSpacing() { return 2; }
    /// A button's word as the tabs show it: one blank on each side.
    static QString PaddedText(const QString& text) { return QLatin1Char(' ') + text + QLatin1Char(' '); }

signals:
    /// The widgets were made after the tab was built: the owner brings them up to date.
    void ContentsCreated();

public slots:
    void dockLocationChanged(Qt::DockWidgetArea area);
    void ContextTabMenuRequestedSlot(const QPoint& pos);
    void MoveTabUp();
    void MoveTabDown();

protected:
    /// Ends a tab's constructor: the widgets are made now, or, in the program's main window,
    /// when the tab is first shown or EnsureContents asks for them.
    void CreateContentsNowOrOnFirstUse();
    /// Makes the tab's widgets; called once.
    virtual void CreateContents() {}
    /// A waiting tab makes its widgets as it is shown; it has no texts to translate yet.
    bool event(QEvent* event) override;
    /// Gives the tab a contents widget (tab margins and spacing) with a tool bar at its top;
    /// returns the tool bar.
    QToolBar* CreateContentsWithToolBar();
    /// Puts the non-null actions on the tab's tool bar as one group, after a separator when the
    /// bar already holds actions.
    static void AddToolBarGroup(QToolBar* toolBar, const QList<QAction*>& actions);

    bool m_TabVisible = false;

private:
    /// Asks the main window to move this tab inside its tabified group.
    void MoveTab(const char* operation);

    QWidget* m_MainWindow = nullptr;
    bool m_RememberedVisibility = false;
    bool m_ContentsWaiting = false;
    bool m_MakingContents = false;
    Qt::DockWidgetArea m_DockArea = Qt::NoDockWidgetArea;
    QAction* m_MoveUpAction = nullptr;
    QAction* m_MoveDownAction = nullptr;
};

} // namespace Tovo::Components
