#pragma once
// A double spin box that reports user changes with the history flag and can refuse values.

#include <QDoubleSpinBox>
#include <QValidator>

#include <functional>
#include <vector>

namespace Tovo::Components {

/// Reports stepping and finished edits (never values set by code) through
/// valueChanged(double, bool); the flag is true for the first report after the box gained the
/// focus. Validators refuse steps and typed values they do not accept.
class DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

    /// Records the value as reported and sets it; nothing is reported for it.
    void SetValueNoSignal(double value);
    /// Appends a predicate; a value is accepted when every predicate accepts it.
    void AddValidator(std::function<bool(double)> predicate);
    /// Acceptable when every predicate accepts the value (also with none), else Invalid.
    virtual QValidator::State AcceptsValue(double value) const;

    QValidator::State validate(QString& text, int& pos) const override;

signals:
    void valueChanged(double val, bool bAddHistory);

public slots:
    /// Steps through the base only when the validators accept the stepped value.
    void stepUp();
    void stepDown();

private slots:
    void valueChangedSlot(double d);
    void editingFinishedSlot();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The value an arrow click or double click at the position would step to (the value
    /// itself when it hits no arrow).
    double arrowStepValue(const QPoint& position) const;
    void report();

    bool bAddHistory = false;
    double lastValue = 0.0;
    bool doubleClicked = false;
    bool stepping = false;
    std::vector<std::function<bool(double)>> validators;
};

} // namespace Tovo::Components
