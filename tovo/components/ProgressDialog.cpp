/*
 * Filters events ahead of QProgressDialog so that closing the dialog stays with the program.
 */
#include "tovo/components/ProgressDialog.h"

#include <QCloseEvent>

namespace Tovo::Components {

ProgressDialog::ProgressDialog(QWidget* parent, Qt::WindowFlags flags) : QProgressDialog(parent, flags) {}

void ProgressDialog::open()
{
    setWindowModality(Qt::ApplicationModal);
    show();
}

bool ProgressDialog::event(QEvent* event)
{
    // Accepting ShortcutOverride claims the key as ordinary input, so it triggers no shortcut; the
    // key press that follows is dropped here too.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Show)
        setCancelButton(nullptr);
    return QProgressDialog::event(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event) { event->ignore(); }

} // namespace Tovo::Components
