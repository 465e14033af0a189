#pragma once
// A check box that can be made read-only for the mouse.

#include <QCheckBox>

namespace Tovo::Components {

/// While read-only, mouse presses and releases are swallowed; the keyboard still toggles it.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

    void SetReadOnly(bool readOnly);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool readOnly = false;
};

} // namespace Tovo::Components
