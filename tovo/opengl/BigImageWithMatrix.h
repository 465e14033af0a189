#pragma once
// A picture plane placed in the scene by two matrices.

#include "tovo/geometry/FrameManipulator.h"
#include "tovo/geometry/MoveManipulator.h"
#include "tovo/geometry/RotateManipulator.h"
#include "tovo/math/Matrix.h"
#include "tovo/opengl/BigImage.h"

namespace Tovo::OpenGL {

/// A picture on a plane of the scene. Its combined matrix is the placement matrix times the base
/// matrix: the base turns the plane, the placement moves it.
class BigImageWithMatrix : public BigImage {
public:
    /// Identity matrices.
    BigImageWithMatrix() = default;

    /// The matrix that turns the plane.
    Math::Matrix& GetBaseMatrix() { return m_BaseMatrix; }
    /// The matrix that moves the plane.
    Math::Matrix& GetPlacementMatrix() { return m_PlacementMatrix; }
    /// Placement times base, as last recomputed.
    const Math::Matrix& GetMatrix() const { return m_Matrix; }
    /// Recomputes the combined matrix from the placement and the base matrix.
    void UpdateMatrix()
    {
        m_Matrix = m_PlacementMatrix;
        m_Matrix.Multiply(m_BaseMatrix);
    }
    /// Replaces the combined (drawing) matrix; the study reader sets base x placement.
    void SetMatrix(const Math::Matrix& matrix) { m_Matrix = matrix; }
    /// Opacity of the picture (0.6 until set).
    float GetOpacity() const { return m_Opacity; }
    /// Sets the opacity (no history).
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    /// Whether the plane's handles are shown (true until set).
    bool AreHandlesVisible() const { return m_HandlesVisible; }
    /// Shows or hides the plane's handles (no history).
    void SetHandlesVisible(bool visible) { m_HandlesVisible = visible; }
    /// The move handle, pointed at the drawing matrix and the plane's origin.
    Geometry::MoveManipulator& GetMoveManipulator() { return m_MoveManipulator; }
    /// The rotate handle, pointed at the drawing matrix and the plane's origin.
    Geometry::RotateManipulator& GetRotateManipulator() { return m_RotateManipulator; }
    /// The frame handle, pointed at the drawing matrix and the plane's origin.
    Geometry::FrameManipulator& GetFrameManipulator() { return m_FrameManipulator; }

private:
    Math::Matrix m_BaseMatrix;
    Math::Matrix m_PlacementMatrix;
    Math::Matrix m_Matrix;
    float m_Opacity = 0.6f;
    bool m_HandlesVisible = true;
    Math::Point m_Origin;
    Geometry::MoveManipulator m_MoveManipulator{&m_Matrix, &m_Origin};
    Geometry::RotateManipulator m_RotateManipulator{&m_Matrix, &m_Origin};
    Geometry::FrameManipulator m_FrameManipulator{&m_Matrix, &m_Origin};
};

} // namespace Tovo::OpenGL
