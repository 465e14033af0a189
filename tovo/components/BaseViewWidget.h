#pragma once
// Base of the view layouts the main window stacks (one layout shown at a time). The main
// window drives a layout only through these operations.
#include "tovo/components/SpaceMouse.h"

#include <QWidget>

namespace Tovo::Components {

class BaseViewWidget : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// Tells the layout whether it is the shown one; it passes the flag on to its 3D views.
    virtual void SetActive(bool active) = 0;
    /// Activation of a layout that has just been made current.
    virtual void Activate() = 0;
    /// Sets every visible text of the layout again after a language change.
    virtual void Retranslate() = 0;
    /// Moves or rotates the selected object or implant of the focused 3D view (movement 0-15).
    virtual void KeyboardMove(int movement) = 0;
    /// Hands one 3D-mouse motion to the layout's focused 3D view; false when it has none.
    virtual bool Apply3DMouseMotion(const SpaceMouse::ViewMotion& motion) = 0;
};

} // namespace Tovo::Components
