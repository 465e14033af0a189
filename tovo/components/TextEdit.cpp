/*
 * Gives QTextEdit a fixed size hint in place of its own.
 */
#include "tovo/components/TextEdit.h"

namespace Tovo::Components {

TextEdit::TextEdit(QWidget* parent) : QTextEdit(parent) {}

QSize TextEdit::sizeHint() const { return QSize(150, 0); }

} // namespace Tovo::Components
