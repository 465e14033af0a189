#pragma once
// A slider that reports every change with the history flag.

#include <QSlider>

namespace Tovo::Components {

/// Reports every value change (also by code) through valueChanged(int, bool); the flag is true
/// for the first report after the slider gained the focus.
class Slider : public QSlider {
    Q_OBJECT
public:
    Slider(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void valueChanged(int nVal, bool bAddHistory);

public slots:
    void valueChangedSlot(int value);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool bAddHistory = false;
};

} // namespace Tovo::Components
