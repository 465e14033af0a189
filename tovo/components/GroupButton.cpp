/*
 * Lets a group have no checked button: a click keeps its own result and clears the others.
 */
#include "tovo/components/GroupButton.h"

#include <QAbstractButton>

namespace Tovo::Components {

GroupButton::GroupButton(QObject* parent) : QButtonGroup(parent)
{
    connect(this, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &GroupButton::myButtonClicked);
    // An exclusive group would not let a second click uncheck the button.
    setExclusive(false);
}

void GroupButton::myButtonClicked(QAbstractButton* button)
{
    for (QAbstractButton* member : buttons())
        if (member != button)
            member->setChecked(false);
}

} // namespace Tovo::Components
