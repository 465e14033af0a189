#pragma once
// What the three picture-plane handles share: their origin and the colours of their axes.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

/// Helpers shared by MoveManipulator, RotateManipulator and FrameManipulator.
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
};

} // namespace Tovo::Geometry
