#pragma once
// Answers the modal windows a call opens, one action per window, in order; a window that opens
// when no action is left is noted and rejected, so that a test never waits on it.
#include "tests/support/FileDialogs.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace Tovo::Test {

class ModalAnswers {
public:
    explicit ModalAnswers(std::deque<std::function<void(QWidget*)>> actions) : m_actions(std::move(actions))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            m_titles.push_back(modal->windowTitle());
            if (m_actions.empty()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                return;
            }
            const auto action = m_actions.front();
            m_actions.pop_front();
            action(modal);
        });
        m_timer.start(5);
    }
    bool AllUsed() const { return m_actions.empty(); }
    /// The titles of the windows that opened, in order (also those no action was left for).
    const QStringList& Titles() const { return m_titles; }

private:
    std::deque<std::function<void(QWidget*)>> m_actions;
    QTimer m_timer;
    // Guarded: a window opened after the last one closed may reuse its address.
    QPointer<QWidget> m_last;
    QStringList m_titles;
};

/// The visible push button of the window with this text; null when there is none.
inline QPushButton* ButtonText(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

/// Clicks a standard button of a message box; the box's text is put into text when given.
inline std::function<void(QWidget*)> Click(QMessageBox::StandardButton which, QString* text = nullptr)
{
    return [which, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        if (text)
            *text = box->text();
        ASSERT_NE(box->button(which), nullptr);
        box->button(which)->click();
    };
}

/// Clicks the button with this text; the text of a message box is put into text when given.
inline std::function<void(QWidget*)> ClickText(const QString& button, QString* text = nullptr)
{
    return [button, text](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && text)
            *text = box->text();
        QPushButton* found = ButtonText(window, button);
        ASSERT_NE(found, nullptr) << button.toStdString();
        found->click();
    };
}

/// Types the text into an input dialog and confirms.
inline std::function<void(QWidget*)> EnterText(const QString& text)
{
    return [text](QWidget* window) {
        auto* dialog = qobject_cast<QInputDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(text);
        dialog->accept();
    };
}

/// Chooses the path in a file dialog.
inline std::function<void(QWidget*)> ChooseFile(const QString& path)
{
    return [path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        AcceptPath(*dialog, path);
    };
}

/// Picks the colour in the colour dialog and confirms.
inline std::function<void(QWidget*)> PickColour(const QColor& colour)
{
    return [colour](QWidget* window) {
        auto* dialog = qobject_cast<QColorDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(colour);
        dialog->accept();
    };
}

} // namespace Tovo::Test
