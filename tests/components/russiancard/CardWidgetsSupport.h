#pragma once
// What the card widget tests share: a menu entry chosen as a user does while the menu runs
// modally, and screenshots written under the build folder.

#include "tests/support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace Tovo::Test {

/// Clicks the entry with this text in the next popup menu that opens; Entries() gives the texts
/// that menu showed. Without a text the menu is closed with Escape.
class MenuChoice {
public:
    explicit MenuChoice(QString entry) : m_Entry(std::move(entry))
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || m_Done)
                return;
            m_Done = true;
            m_Timer.stop();
            for (QAction* action : menu->actions())
                m_Entries << action->text();
            m_Position = menu->pos();
            for (QAction* action : menu->actions()) {
                if (action->text() == m_Entry) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    return;
                }
            }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        m_Timer.start(5);
    }
    bool Opened() const { return m_Done; }
    const QStringList& Entries() const { return m_Entries; }
    QPoint Position() const { return m_Position; }

private:
    QString m_Entry;
    QTimer m_Timer;
    bool m_Done = false;
    QStringList m_Entries;
    QPoint m_Position;
};

/// Writes a widget's picture as PNG into the test's screenshot folder.
inline bool Screenshot(QWidget* widget, const QString& name)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/RussianCardWidgetsTest-screenshots");
    QDir().mkpath(folder);
    return widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

/// Whether the pixel is mostly red (what the widgets outline with).
inline bool IsRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
}

} // namespace Tovo::Test
