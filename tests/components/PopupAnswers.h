#pragma once
// Answers to the popup menus and modal windows a call opens while it runs: the first that
// appears is handed to the test's action; menus are read by their entries' texts.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace Tovo::Test {

/// Runs act on the first popup or modal window that appears (polled from the event loop), so
/// that a test can answer a menu or a dialog the view runs with exec().
inline QTimer* WhenShown(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        QWidget* shown = QApplication::activePopupWidget();
        if (!shown)
            shown = QApplication::activeModalWidget();
        if (!shown || !shown->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(shown);
    });
    timer->start(10);
    return timer;
}

/// The texts of a menu's entries, submenus by their titles.
inline QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

inline QAction* FindAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace Tovo::Test
