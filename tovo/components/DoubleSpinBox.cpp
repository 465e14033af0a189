/*
 * Tells the user's changes of a spin box apart from values set by code and passes them on with a
 * history flag. The box filters its own events: eventFilter marks a running step or double click
 * and stops refused steps, then the base class changes the value and its signal reaches
 * valueChangedSlot, which reports only while a mark is set. Typed text goes through validate and
 * is reported at editingFinished. Both ways end in report(), which compares with lastValue.
 */
#include "tovo/components/DoubleSpinBox.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <cmath>

namespace Tovo::Components {

namespace {

constexpr double kReportThreshold = 1e-5;

bool IsStepKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

} // namespace

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &DoubleSpinBox::valueChangedSlot);
    connect(this, &QDoubleSpinBox::editingFinished, this, &DoubleSpinBox::editingFinishedSlot);
    installEventFilter(this);
}

void DoubleSpinBox::SetValueNoSignal(double value)
{
    // Recorded before setValue, because setValue runs valueChangedSlot at once; if a step is under
    // way, report() then finds no difference.
    lastValue = value;
    setValue(value);
}

void DoubleSpinBox::AddValidator(std::function<bool(double)> predicate)
{
    validators.push_back(std::move(predicate));
}

QValidator::State DoubleSpinBox::AcceptsValue(double value) const
{
    // Steps are checked here, while validate runs the predicates itself, so an override of this
    // method changes steps but not typing.
    for (const auto& predicate : validators)
        if (!predicate(value))
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

QValidator::State DoubleSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    if (state != QValidator::Acceptable)
        return state;
    // The number alone: a box with a unit suffix would otherwise never accept a typed value.
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    number = number.trimmed();
    bool parsed = false;
    // Read in the default locale first, then in the C locale with a decimal point.
    double value = QLocale().toDouble(number, &parsed);
    if (!parsed)
        value = number.toDouble(&parsed);
    if (!parsed)
        return QValidator::Intermediate;
    // Intermediate rather than Invalid lets the user type on: if a predicate wants at least 10,
    // the 1 of 12 must be able to stand for a moment.
    for (const auto& predicate : validators)
        if (!predicate(value))
            return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void DoubleSpinBox::stepUp()
{
    // The base stepUp is not virtual, and arrows and keys call stepBy instead, so this check
    // serves direct calls; eventFilter checks the others.
    if (AcceptsValue(value() + singleStep()) == QValidator::Acceptable)
        QDoubleSpinBox::stepUp();
}

void DoubleSpinBox::stepDown()
{
    if (AcceptsValue(value() - singleStep()) == QValidator::Acceptable)
        QDoubleSpinBox::stepDown();
}

void DoubleSpinBox::report()
{
    if (std::fabs(value() - lastValue) > kReportThreshold) {
        // After focus at 2.0, steps to 2.5 and 3.0 emit (2.5, true) and (3.0, false). value() is
        // read again after the emit, so a value set by a connected slot counts as reported.
        emit valueChanged(value(), bAddHistory);
        lastValue = value();
        bAddHistory = false;
    }
}

void DoubleSpinBox::valueChangedSlot(double)
{
    if (!doubleClicked && !stepping)
        return;
    report();
    doubleClicked = false;
}

void DoubleSpinBox::editingFinishedSlot() { report(); }

void DoubleSpinBox::focusInEvent(QFocusEvent* event)
{
    bAddHistory = true;
    // Changes made while the box had no focus count as known, so leaving it unedited reports
    // nothing.
    lastValue = value();
    QDoubleSpinBox::focusInEvent(event);
}

double DoubleSpinBox::arrowStepValue(const QPoint& position) const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    if (up.contains(position))
        return value() + singleStep();
    const QRect down =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this);
    if (down.contains(position))
        return value() - singleStep();
    return value();
}

bool DoubleSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QDoubleSpinBox::eventFilter(watched, event);
    double prospective = value();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        stepping = true;
        prospective = arrowStepValue(static_cast<QMouseEvent*>(event)->pos());
        break;
    case QEvent::MouseButtonDblClick:
        doubleClicked = true;
        prospective = arrowStepValue(static_cast<QMouseEvent*>(event)->pos());
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (IsStepKey(key))
            stepping = true;
        // The whole step is judged: at 5 with a single step of 1 and a validator limit of 12, Page
        // Up asks for 15 and is refused, leaving 5.
        if (key == Qt::Key_Up)
            prospective = value() + singleStep();
        else if (key == Qt::Key_Down)
            prospective = value() - singleStep();
        else if (key == Qt::Key_PageUp)
            prospective = value() + 10 * singleStep();
        else if (key == Qt::Key_PageDown)
            prospective = value() - 10 * singleStep();
        break;
    }
    case QEvent::KeyRelease:
        if (IsStepKey(static_cast<QKeyEvent*>(event)->key()))
            stepping = false;
        break;
    case QEvent::MouseButtonRelease:
        stepping = false;
        break;
    default:
        doubleClicked = false;
        break;
    }
    // Only steps towards a refused value are stopped; events that step nothing always pass.
    if (prospective != value() && AcceptsValue(prospective) != QValidator::Acceptable)
        return true;
    return QDoubleSpinBox::eventFilter(watched, event);
}

} // namespace Tovo::Components
