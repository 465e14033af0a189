/*
 * Passes the check state of a group box on to everything inside it: unchecking resets the
 * controls, checking enables them. User clicks arrive through the clicked signal, code goes
 * through SetCheckedAndApply, and both lead to ApplyToContents. Reset values are not remembered,
 * so checking the box again does not bring them back.
 */
#include "tovo/components/russiancard/RussianGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <deque>

namespace Tovo::Components {

RussianGroupBox::RussianGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    connect(this, &QGroupBox::clicked, this, &RussianGroupBox::Clicked);
}

RussianGroupBox::RussianGroupBox(QWidget* parent) : QGroupBox(parent)
{
    connect(this, &QGroupBox::clicked, this, &RussianGroupBox::Clicked);
}

void RussianGroupBox::SetCheckedAndApply(bool state)
{
    // setChecked does not emit clicked, so the contents have to be updated by a separate call.
    setChecked(state);
    ApplyToContents(state);
}

void RussianGroupBox::Clicked(bool bClicked)
{
    ApplyToContents(bClicked);
}

void RussianGroupBox::ApplyToContents(bool checked)
{
    // Every descendant once, level by level. The text field inside a spin box or a combo box
    // belongs to that control and is left to it: emptying it would show nothing over a value
    // the control still holds.
    std::deque<QObject*> work(children().begin(), children().end());
    // The queue holds plain pointers, so slots that react to a reset must not delete widgets
    // inside this box.
    while (!work.empty()) {
        QObject* entry = work.front();
        work.pop_front();
        QWidget* control = nullptr;
        if (auto* box = qobject_cast<QCheckBox*>(entry)) {
            control = box;
            if (!checked)
                box->setChecked(false);
        } else if (auto* line = qobject_cast<QLineEdit*>(entry)) {
            control = line;
            if (!checked)
                line->setText(QString());
        } else if (auto* spin = qobject_cast<QSpinBox*>(entry)) {
            control = spin;
            // If the range of the spin box excludes 0, setValue stops at the nearest limit.
            if (!checked)
                spin->setValue(0);
        } else if (auto* text = qobject_cast<QTextEdit*>(entry)) {
            control = text;
            if (!checked)
                text->setPlainText(QString());
        } else if (auto* combo = qobject_cast<QComboBox*>(entry)) {
            control = combo;
            if (!checked)
                combo->setCurrentIndex(0);
        } else if (auto* group = qobject_cast<QGroupBox*>(entry)) {
            control = group;
            // No clicked signal follows from this, but the walk continues below the nested group
            // and resets its contents as well.
            if (!checked && group->isCheckable())
                group->setChecked(false);
        }
        if (control && checked)
            control->setEnabled(true);
        // QAbstractSpinBox also covers QDoubleSpinBox, whose inner line edit would otherwise be
        // emptied by the QLineEdit case.
        if (qobject_cast<QAbstractSpinBox*>(entry) || qobject_cast<QComboBox*>(entry))
            continue;
        const QObjectList& below = entry->children();
        work.insert(work.end(), below.begin(), below.end());
    }
}

} // namespace Tovo::Components
