#pragma once
// A one-decimal spin box of the orthodontic card for angles and lengths. It reports a value only
// once the user has committed it (a step of the arrows or keys, a double click, or a finished
// edit), with a hint whether the report is the first of the current focus period, so that a
// receiver opens one undo step per edit. The mouse wheel never changes it.

#include <QDoubleSpinBox>

namespace Tovo::Components {

class RussianDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    /// An angle box holds -360.0 to 360.0, a length box 0 to 400.0.
    RussianDoubleSpinBox(bool angle, QWidget* parent);

    /// Shows the value without reporting it.
    void SetValueNoSignal(double value);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    /// A committed value; bAddHistory is true for the first report since the box gained focus.
    void valueChanged(double val, bool bAddHistory);

public slots:
    void valueChangedSlot(double d);
    void editingFinishedSlot();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void ReportIfMoved();

    bool m_AddHistory = false;
    double m_LastReported = 0.0;
    bool m_DoubleClick = false;
    bool m_Stepping = false;
};

} // namespace Tovo::Components
