/*
 * Checks what dock tabs share through TabVisibility: hiding and restoring, a stored visible flag,
 * the dock area and the menu that moves a tab; it also checks the window's actions on the object
 * tabs' tool bars. The tabs are created with a plain QMainWindow as parent, which owns and deletes
 * them. The hiding and menu tests show the window first, since a child of a hidden window does not
 * count as visible. The others read stored state, dock areas or action lists and need no window on
 * screen.
 */
#include "tovo/components/tabwidgets/FilterTabWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using Tovo::Components::FilterTabWidget;
using Tovo::Components::ImplantsTabWidget;
using Tovo::Components::Objects3DTabWidget;
using Tovo::Components::TabVisibility;

TEST(TabVisibility, HideAndRestoreBringsBackOnlyTheTabsThatWereVisible)
{
    QMainWindow window;
    auto* shown = new FilterTabWidget("Filters", &window, Qt::WindowFlags());
    auto* hidden = new FilterTabWidget("Hidden", &window, Qt::WindowFlags());
    window.addDockWidget(Qt::LeftDockWidgetArea, shown);
    window.addDockWidget(Qt::LeftDockWidgetArea, hidden);
    window.show();
    hidden->hide();

    // Hiding has to note for each tab whether it was visible, because the restoring call below is
    // the same for both and still must leave the second one hidden.
    for (TabVisibility* tab : {static_cast<TabVisibility*>(shown), static_cast<TabVisibility*>(hidden)})
        tab->ShowHideTab(false);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    for (TabVisibility* tab : {static_cast<TabVisibility*>(shown), static_cast<TabVisibility*>(hidden)})
        tab->ShowHideTab(true);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}

TEST(TabVisibility, KeepsTheFlagItIsGivenAndTheLastDockArea)
{
    QMainWindow window;
    auto* tab = new FilterTabWidget("Filters", &window, Qt::WindowFlags());
    EXPECT_FALSE(tab->IsTabVisible());
    // The window is not shown in this test, so the flag is stored apart from what Qt reports as
    // visible.
    tab->SetTabVisible(true);
    EXPECT_TRUE(tab->IsTabVisible());
    window.addDockWidget(Qt::RightDockWidgetArea, tab);
    EXPECT_EQ(tab->DockArea(), Qt::RightDockWidgetArea);
    window.addDockWidget(Qt::LeftDockWidgetArea, tab);
    EXPECT_EQ(tab->DockArea(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(TabVisibility::ContentsMargins(), QMargins(5, 3, 5, 3));
    EXPECT_EQ(TabVisibility::ContentsSpacing(), 2);
}

TEST(TabVisibility, ContextMenuOffersMoveUpThenMoveDownEachTime)
{
    QMainWindow window;
    auto* tab = new FilterTabWidget("Filters", &window, Qt::WindowFlags());
    window.addDockWidget(Qt::LeftDockWidgetArea, tab);
    tab->setContextMenuPolicy(Qt::CustomContextMenu);
    window.show();
    int actions = 0;
    for (int click = 0; click < 2; ++click) {
        QStringList entries;
        // The menu blocks inside the emit below until it closes. The timer is queued beforehand
        // and fires while the menu is open, reads the entries and closes it. The reference to
        // entries stays valid because the emit returns only afterwards.
        QTimer::singleShot(0, [&entries] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    entries << action->text();
                menu->close();
            }
        });
        emit tab->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(entries, QStringList({"Move tab up", "Move tab down"}));
        // Earlier menus' entries do not pile up on the tab.
        const int now = tab->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size();
        // The first pass merely sets the number to compare with, since opening a menu may leave
        // actions on the tab once.
        if (click > 0) {
            EXPECT_EQ(now, actions);
        }
        actions = now;
    }
}

TEST(TabVisibility, WithoutTheMainWindowMovingDoesNothing)
{
    QMainWindow window; // a plain main window, not the program's
    auto* tab = new FilterTabWidget("Filters", &window, Qt::WindowFlags());
    window.addDockWidget(Qt::LeftDockWidgetArea, tab);
    tab->MoveTabUp();
    tab->MoveTabDown();
    EXPECT_EQ(window.dockWidgetArea(tab), Qt::LeftDockWidgetArea);
}

TEST(TabVisibility, ObjectTabsShowTheWindowsObjectActionsOnTheirOwnToolBar)
{
    QMainWindow window;
    QAction rotate("Rotate object");
    QAction pan("Pan object");
    QAction pivot("Pan pivot");
    QAction scale("Scale object");
    QAction extra("Extra");
    auto* objects = new Objects3DTabWidget("Objects 3D", &window, Qt::WindowFlags());
    auto* implants = new ImplantsTabWidget("Implants", &window, Qt::WindowFlags());
    // The same actions go on both tabs' bars, as Qt lets one action sit in several widgets. A null
    // argument is skipped and leaves no gap.
    objects->AddToolBarActions(&rotate, &pan, &pivot, &scale);
    implants->AddToolBarActions(&rotate, nullptr, &pivot);
    objects->AddToolBarActions(&extra, nullptr, nullptr, nullptr);

    // The Objects 3D tab's bar holds its own actions, then each group after a separator.
    const QList<QAction*> objectEntries = objects->findChild<QToolBar*>()->actions();
    ASSERT_GE(objectEntries.size(), 7);
    // The last seven entries are a separator, four actions, a separator and the extra action.
    // Counting from the end keeps the test independent of how many actions the tab has itself.
    const QList<QAction*> added = objectEntries.mid(objectEntries.size() - 7);
    EXPECT_TRUE(added[0]->isSeparator());
    EXPECT_EQ(added.mid(1, 4), QList<QAction*>({&rotate, &pan, &pivot, &scale}));
    EXPECT_TRUE(added[5]->isSeparator()); // the second group follows a separator
    EXPECT_EQ(added[6], &extra);
    // The implants tab's bar holds its own actions; the window's follow after a separator.
    const QList<QAction*> implantEntries = implants->findChild<QToolBar*>()->actions();
    ASSERT_GE(implantEntries.size(), 3);
    EXPECT_EQ(implantEntries.mid(implantEntries.size() - 3).mid(1), QList<QAction*>({&rotate, &pivot}));
    EXPECT_TRUE(implantEntries[implantEntries.size() - 3]->isSeparator());
    // The window is not shown, so the bar is asked whether it would be visible once its tab is.
    EXPECT_TRUE(implants->findChild<QToolBar*>()->isVisibleTo(implants));
}

} // namespace
