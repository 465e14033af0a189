#pragma once
// The modifier keys held down, as the 3D view last saw them (GUI thread only).

namespace Tovo::Utils {

class KeyboardState
{
public:
    /// The process-wide instance.
    static KeyboardState& GetInstance();

    /// Stores the state of Shift, Control or Alt; other keys are ignored.
    void SetPressed(int key, bool pressed);

    /// The stored state of Shift, Control or Alt; false for other keys.
    bool IsPressed(int key) const;

private:
    KeyboardState() = default;

    bool m_Shift = false;
    bool m_Control = false;
    bool m_Alt = false;
};

} // namespace Tovo::Utils
