#pragma once
// Three arrows along X, Y and Z drawn over a picture plane for moving it.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

namespace Tovo::Geometry {

/// The move handle of a picture plane. It holds pointers into its owner (drawing matrix and
/// origin) and computes every point afresh when drawn or picked.
class MoveManipulator {
public:
    /// The owner's drawing matrix (not owned; set by the owner).
    Math::Matrix* transform = nullptr;
    /// Origin of the handle in the owner's coordinates (not owned; set by the owner).
    Math::Point* anchor = nullptr;
    /// Drawn only when true; callers pick only visible handles.
    bool visible = false;
    /// Arrow length in scene units.
    float size = 20.0f;
    Math::Vector axisZ{0.0f, 0.0f, 1.0f};
    Math::Vector axisX{1.0f, 0.0f, 0.0f};
    Math::Vector axisY{0.0f, 1.0f, 0.0f};

    /// The arrow under the cursor (normalised view coordinates): 1 X, 2 Y, 3 Z, 0 none; the
    /// first hit in the order X, Y, Z wins. view takes the handle's coordinates to the view.
    int PickAxis(const Math::Matrix& view, const Math::Point& cursor) const;
    /// Whether the cursor lies on the arrow drawn along axis (not normalised, not rotated).
    bool HitsAxis(const Math::Vector& axis, const Math::Point& cursor, const Math::Matrix& view) const;
    /// Draws the three arrows in one GL_LINES batch; nothing when not visible.
    void Paint(float alpha) const;
    /// Emits the wire cone of an arrow head into the caller's line batch.
    void PaintArrowHead(const Math::Vector& offset, const Math::Vector& side) const;
};

} // namespace Tovo::Geometry
