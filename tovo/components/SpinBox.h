#pragma once
// An integer spin box that reports user changes with the history flag.

#include <QSpinBox>

namespace Tovo::Components {

/// Reports stepping (keys, arrows held by the mouse) and finished edits through
/// valueChanged(int, bool), never values set by code; the flag is true for the first report
/// after the box gained the focus.
class SpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinBox(QWidget* parent = nullptr);

signals:
    void valueChanged(int val, bool bAddHistory);

public slots:
    void valueChangedSlot(int n);
    void editingFinishedSlot();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report();

    bool bAddHistory = false;
    int lastValue = 0;
    bool stepping = false;
    bool mouseHeld = false;
};

} // namespace Tovo::Components
