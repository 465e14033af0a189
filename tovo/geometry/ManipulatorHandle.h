#pragma once
// What the manipulator handles share: their origin, the colours of their axes and the two
// drawing passes.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <functional>

namespace Tovo::Geometry {

/// Helpers shared by MoveManipulator, RotateManipulator, FrameManipulator and the moveable's
/// manipulator.
class ManipulatorHandle {
public:
    /// Axis numbers of the handles' parts: X 1, Y 2, Z 3.
    enum Axis { AxisX = 1, AxisY = 2, AxisZ = 3 };

    /// The handle's origin: anchor taken through transform (a null transform is the identity, a
    /// null anchor the zero point).
    static Math::Point Origin(const Math::Matrix* transform, const Math::Point* anchor);
    /// Degrees to radians with the value of pi the handles have always used (3.1415).
    static float Radians(float degrees);
    /// Sets the GL colour of an axis with alpha: X red (sagittal), Y blue (coronal), Z yellow (axial).
    static void SetAxisColor(Axis axis, float alpha);
    /// Calls paint twice: with alpha 1 under depth test GL_LESS (the parts in front), then with
    /// alpha 0.5 under GL_GREATER (the hidden parts, faintly); the depth test is left GL_GREATER.
    static void PaintFrontThenHidden(const std::function<void(float alpha)>& paint);
};

} // namespace Tovo::Geometry
