/*
 * Turns button clicks into signed step signals. Two spin boxes hold the step sizes; a click reads
 * the matching one at that moment and emits Rotate, MoveUpDown or MoveLeftRight, the sign giving
 * the direction. Nothing is moved here: that is left to whatever is connected to the signals.
 */
#include "tovo/components/BracketPositionHelper.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QPushButton>

namespace Tovo::Components {

namespace {
// The buttons in their grid order.
enum Button { RotateCW, RotateCCW, Up, Down, Left, Right };
} // namespace

BracketPositionHelper::BracketPositionHelper(QWidget* parent) : QWidget(parent)
{
    setObjectName("bracketPosition");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const auto makeStep = [this](const char* name, double value, double maximum) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setDecimals(2);
        // Set before the value, because the spin box clamps a value to the range in force. The
        // minimum of 0.01 keeps a step above zero, so the direction comes from the slots' sign
        // alone.
        box->setRange(0.01, maximum);
        box->setSingleStep(0.1);
        box->setValue(value);
        return box;
    };
    m_RotationStep = makeStep("rotationStep", 1.0, 45.0);
    m_MoveStep = makeStep("moveStep", 0.1, 5.0);
    // Both arrays are indexed by the Button values and must follow that enum. The grid cells are
    // assigned separately below, where RotateCCW stands before RotateCW.
    const char* names[6] = {"rotateCW", "rotateCCW", "moveUp", "moveDown", "moveLeft", "moveRight"};
    void (BracketPositionHelper::*handlers[6])() = {&BracketPositionHelper::RotateCWClickedSlot,
                                                 &BracketPositionHelper::RotateCCWClickedSlot,
                                                 &BracketPositionHelper::MoveUp,
                                                 &BracketPositionHelper::MoveDown,
                                                 &BracketPositionHelper::MoveLeft,
                                                 &BracketPositionHelper::MoveRight};
    for (int i = 0; i < 6; ++i) {
        m_Buttons[i] = new QPushButton(this);
        m_Buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        connect(m_Buttons[i], &QPushButton::clicked, this, handlers[i]);
    }
    grid->addWidget(m_RotationStep, 0, 0, 1, 2);
    grid->addWidget(m_Buttons[RotateCCW], 0, 2);
    grid->addWidget(m_Buttons[RotateCW], 0, 3);
    grid->addWidget(m_MoveStep, 1, 0, 1, 2);
    grid->addWidget(m_Buttons[Up], 1, 2);
    grid->addWidget(m_Buttons[Down], 1, 3);
    grid->addWidget(m_Buttons[Left], 2, 2);
    grid->addWidget(m_Buttons[Right], 2, 3);
    // Has to come after the spin boxes and all six buttons exist, since it dereferences each of
    // them.
    Retranslate();
}

float BracketPositionHelper::RotationStep() const
{
    return static_cast<float>(m_RotationStep->value());
}

float BracketPositionHelper::MoveStep() const
{
    return static_cast<float>(m_MoveStep->value());
}

// Clockwise is the positive direction: a step of 1.0 emits 1.0 here and -1.0 from the
// counter-clockwise slot.
void BracketPositionHelper::RotateCWClickedSlot()
{
    emit Rotate(RotationStep());
}

void BracketPositionHelper::RotateCCWClickedSlot()
{
    emit Rotate(-RotationStep());
}

void BracketPositionHelper::MoveUp()
{
    emit MoveUpDown(MoveStep());
}

void BracketPositionHelper::MoveDown()
{
    emit MoveUpDown(-MoveStep());
}

// Left is positive, so a step of 0.1 emits 0.1 here and -0.1 for right; a receiver whose axis
// grows to the right must negate it.
void BracketPositionHelper::MoveLeft()
{
    emit MoveLeftRight(MoveStep());
}

void BracketPositionHelper::MoveRight()
{
    emit MoveLeftRight(-MoveStep());
}

void BracketPositionHelper::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void BracketPositionHelper::Retranslate()
{
    // A suffix changes only the display, so a language change keeps the step the user entered.
    m_RotationStep->setSuffix(tr(" deg"));
    m_MoveStep->setSuffix(tr(" mm"));
    m_Buttons[RotateCW]->setText(tr("Turn right"));
    m_Buttons[RotateCCW]->setText(tr("Turn left"));
    m_Buttons[Up]->setText(tr("Up"));
    m_Buttons[Down]->setText(tr("Down"));
    m_Buttons[Left]->setText(tr("Left"));
    m_Buttons[Right]->setText(tr("Right"));
}

} // namespace Tovo::Components
