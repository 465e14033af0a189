/*
 * Narrows the base class's value changes down to committed ones. The event filter notes whether a
 * mouse press, double click or stepping key is in progress, valueChangedSlot reports only then,
 * and editingFinishedSlot picks up typed values. Both slots end in ReportIfMoved, which compares
 * with m_LastReported, so finishing an edit after a step does not report the same value again.
 */
#include "tovo/components/russiancard/RussianDoubleSpinBox.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

namespace {

bool IsSteppingKey(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

RussianDoubleSpinBox::RussianDoubleSpinBox(bool angle, QWidget* parent) : QDoubleSpinBox(parent)
{
    connect(this, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &RussianDoubleSpinBox::valueChangedSlot);
    connect(this, &QDoubleSpinBox::editingFinished, this, &RussianDoubleSpinBox::editingFinishedSlot);
    // The box filters its own events, so the flags are set before the base class handles the press
    // or key and changes the value.
    installEventFilter(this);
    // Has to come before setRange, which rounds the limits to the current decimals: 359.99 becomes
    // 360.0.
    setDecimals(1);
    if (angle)
        setRange(-359.99, 359.99);
    else
        setRange(0.0, 400.0);
    setFocusPolicy(Qt::StrongFocus);
    m_LastReported = value();
}

void RussianDoubleSpinBox::SetValueNoSignal(double value)
{
    // The value the box will show: rounded to its decimals and held in its range, so that a
    // later step compares against what the user sees.
    const double shown = std::clamp(QString::number(value, 'f', decimals()).toDouble(), minimum(), maximum());
    // Set before setValue, whose change signal can reach ReportIfMoved and must find no difference
    // there. For 12.34 both hold 12.3.
    m_LastReported = shown;
    setValue(shown);
}

bool RussianDoubleSpinBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QDoubleSpinBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_Stepping = true;
        break;
    case QEvent::MouseButtonRelease:
        m_Stepping = false;
        break;
    case QEvent::MouseButtonDblClick:
        // Qt delivers the second press of a quick pair as a double click, after the release has
        // cleared m_Stepping, so that step needs its own flag.
        m_DoubleClick = true;
        break;
    case QEvent::KeyPress:
        if (IsSteppingKey(event))
            m_Stepping = true;
        break;
    case QEvent::KeyRelease:
        if (IsSteppingKey(event))
            m_Stepping = false;
        break;
    case QEvent::Wheel:
    case QEvent::GraphicsSceneWheel:
        // Ignored and filtered out: the wheel scrolls the page around the box.
        event->ignore();
        return true;
    default:
        m_DoubleClick = false;
        break;
    }
    return false;
}

void RussianDoubleSpinBox::focusInEvent(QFocusEvent* event)
{
    m_AddHistory = true;
    // A value set by code while the box had no focus becomes the new baseline and is not reported
    // as an edit.
    m_LastReported = value();
    QDoubleSpinBox::focusInEvent(event);
}

void RussianDoubleSpinBox::valueChangedSlot(double)
{
    // A value being typed is reported when the edit is finished.
    if (!m_DoubleClick && !m_Stepping)
        return;
    ReportIfMoved();
    m_DoubleClick = false;
}

void RussianDoubleSpinBox::editingFinishedSlot()
{
    ReportIfMoved();
}

void RussianDoubleSpinBox::ReportIfMoved()
{
    const double current = value();
    if (std::abs(m_LastReported - current) <= 1e-5)
        return;
    const bool addHistory = m_AddHistory;
    // Updated before the signal, so a receiver that leads back here with the same value causes no
    // second report.
    m_LastReported = current;
    emit valueChanged(current, addHistory);
    m_AddHistory = false;
}

} // namespace Tovo::Components
