/*
 * Turns a key press into shortcut text such as "Ctrl+Left" instead of typing it. The modifiers go
 * first to the owner's check boxes and are read back from there to build the prefix, so the boxes
 * and the text agree. The base class handler is not called, so keys do not edit the text in the
 * usual way.
 */
#include "tovo/components/LineEdit.h"

#include "tovo/components/ShortcutsDialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>

namespace Tovo::Components {

namespace {

/// The shifted digit row and its neighbours turned back into their unshifted keys.
QString UnshiftedKeyText(QString text)
{
    static const QString shifted = QStringLiteral("!@#$%^&*()_+");
    static const QString plain = QStringLiteral("1234567890-=");
    // Only single characters are looked up, which leaves names such as "Left" alone. "(" is at
    // index 8 and becomes "9", so Shift with that key reads "Shift+9" and not "Shift+(".
    const int index = text.size() == 1 ? shifted.indexOf(text[0]) : -1;
    if (index >= 0)
        text = plain.mid(index, 1);
    return text;
}

bool IsArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

LineEdit::LineEdit(ShortcutsDialog* owner) : QLineEdit(nullptr), owner(owner) {}

void LineEdit::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys produce no text and need the exception; a modifier pressed alone also has none
    // and leaves the field as it was.
    if (!IsArrowKey(event->key()) && event->text().isEmpty())
        return;
    QString prefix;
    // Without an owner the prefix stays empty and the key name stands alone.
    if (owner) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // Set without their click slots: the dialog's own handlers react to user clicks only.
        owner->GetShiftCheckBox()->setChecked(modifiers & Qt::ShiftModifier);
        owner->GetCtrlCheckBox()->setChecked(modifiers & Qt::ControlModifier);
        owner->GetAltCheckBox()->setChecked(modifiers & Qt::AltModifier);
        if (owner->GetShiftCheckBox()->isChecked())
            prefix += QStringLiteral("Shift+");
        if (owner->GetCtrlCheckBox()->isChecked())
            prefix += QStringLiteral("Ctrl+");
        if (owner->GetAltCheckBox()->isChecked())
            prefix += QStringLiteral("Alt+");
    }
    const QString keyText =
        UnshiftedKeyText(QKeySequence(event->key()).toString(QKeySequence::PortableText));
    setText(prefix + keyText);
}

} // namespace Tovo::Components
