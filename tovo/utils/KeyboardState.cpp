/*
 * Keeps three flags in one process-wide object. SetPressed stores what its caller reports and
 * IsPressed gives it back; the keyboard itself is not asked, so a flag stays until the next call
 * for its key.
 */
#include "tovo/utils/KeyboardState.h"

#include <Qt>

namespace Tovo::Utils {

KeyboardState& KeyboardState::GetInstance()
{
    static KeyboardState instance;
    return instance;
}

void KeyboardState::SetPressed(int key, bool pressed)
{
    switch (key)
    {
    case Qt::Key_Shift: m_Shift = pressed; break;
    case Qt::Key_Control: m_Control = pressed; break;
    case Qt::Key_Alt: m_Alt = pressed; break;
    default: break;
    }
}

bool KeyboardState::IsPressed(int key) const
{
    switch (key)
    {
    case Qt::Key_Shift: return m_Shift;
    case Qt::Key_Control: return m_Control;
    case Qt::Key_Alt: return m_Alt;
    default: return false;
    }
}

} // namespace Tovo::Utils
