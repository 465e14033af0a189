#pragma once
// A stippled rectangle around a picture plane whose four edges can be grabbed.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Geometry {

/// The frame handle of a picture plane. The rectangle lies in the owner's x-z plane around
/// center; edge 1 is P1-P2, 2 P0-P3, 3 P2-P3, 4 P0-P1.
class FrameManipulator {
public:
    /// The owner's drawing matrix (not owned; null stands for the identity).
    Math::Matrix* transform = nullptr;
    /// Centre of the rectangle (not owned; null stands for the zero point).
    Math::Point* center = nullptr;
    /// Drawn only when true; callers pick only visible handles.
    bool visible = false;
    float width = 0.0f;
    float height = 0.0f;

    /// The edge under the cursor (normalised view coordinates): 1-4, 0 none; edges are tested
    /// in the order 1 to 4 and the first hit wins.
    int PickEdge(const Math::Matrix& view, const Math::Point& cursor) const;
    /// Whether the cursor lies on the edge (1-4).
    bool HitsEdge(int edge, const Math::Point& cursor, const Math::Matrix& view) const;
    /// Draws the stippled rectangle in white with alpha; nothing when not visible.
    void Paint(float alpha) const;
    /// Stores the rectangle's width and height.
    void SetSize(float frameWidth, float frameHeight);
    /// The four corners P0-P3 taken through the drawing matrix.
    void GetCorners(Math::Point corners[4]) const;
};

} // namespace Tovo::Geometry
