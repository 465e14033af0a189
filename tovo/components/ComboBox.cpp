#include "tovo/components/ComboBox.h"

#include <QFocusEvent>

namespace Tovo::Components {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ComboBox::currentIndexChangedSlot);
}

void ComboBox::currentIndexChangedSlot(int index)
{
    emit currentIndexChanged(index, bAddHistory);
    bAddHistory = false;
}

void ComboBox::focusInEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason)
        bAddHistory = true;
    QComboBox::focusInEvent(event);
}

} // namespace Tovo::Components
