#pragma once
// A picture plane: a big picture placed in the scene by its own matrices, with handles that
// move, turn and resize it.

#include "tovo/geometry/FrameManipulator.h"
#include "tovo/geometry/MoveManipulator.h"
#include "tovo/geometry/RotateManipulator.h"
#include "tovo/math/Matrix.h"
#include "tovo/opengl/BigImage.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::OpenGL {

/// A picture on a plane of the scene. Its combined (drawing) matrix is the placement matrix
/// times the base matrix: the base turns and sizes the plane, the placement moves it. The
/// picture lies in its local x-z plane around the centre, 0.25 units per pixel. Its three
/// handles point at the combined matrix and the centre; only the frame is visible at first.
/// Every drag, opacity and handle change can be recorded as an undo step.
class BigImageWithMatrix : public BigImage {
public:
    /// Identity matrices, opacity 0.6, handles shown, the frame handle visible.
    BigImageWithMatrix();

    /// Draws the translucent picture through the combined matrix (the scene passes zeros), then,
    /// when handles are shown, the three handles in front at full and behind at half alpha.
    void Draw(float x, float y, float z, float angle, bool smooth) override;

    /// Whether the cursor ray (normalised device point through view) meets the picture's
    /// rectangle; the edges at corner 0 count, the opposite two do not. hit is in the
    /// coordinates view takes to the screen. False when nothing is loaded.
    bool Pick(const Math::Matrix& view, const Math::Point& cursor, Math::Point& hit) const;
    /// Moves the plane by (x, y, z) in scene axes; with record the state is first recorded in a
    /// recording scope (one undo step, or part of the caller's open step).
    void Translate(float x, float y, float z, bool record, Geometry::Geometry* scene);
    /// Turns the plane about its centre by the rotation ring's drag to the cursor; record marks
    /// the start of a drag (angles reset, state recorded as one undo step). Returns the cursor's
    /// angle on the ring (degrees, 0 to 360); 0 and no change when no ring is enabled.
    float RotateByHandle(const Math::Matrix& view, const Math::Point& cursor, bool record, Geometry::Geometry* scene);
    /// Resizes the plane uniformly by dragging frame edge (1-4) to the cursor, keeping the
    /// opposite edge in place; with record the state is first recorded as one undo step. Another
    /// edge number changes and records nothing.
    void ResizeByHandle(const Math::Matrix& view, int edge, const Math::Point& cursor, bool record,
                        Geometry::Geometry* scene);
    /// Sets the opacity; with record the state is first recorded as one undo step.
    void SetOpacity(float opacity, bool record = false, Geometry::Geometry* scene = nullptr);
    /// Shows or hides the handles; with record the state is first recorded as one undo step.
    void SetHandlesVisible(bool visible, bool record = false, Geometry::Geometry* scene = nullptr);
    /// placement = placement x Rz(degrees), then the combined matrix is recomputed.
    void RotatePlacementZ(float degrees);
    /// The picture's corners P0..P3 (P0 at the centre's -x,-z side, counter-clockwise in x-z)
    /// taken through the combined matrix.
    void GetCorners(Math::Point corners[4]) const;

    /// The matrix that turns and sizes the plane.
    Math::Matrix& GetBaseMatrix() { return m_Base; }
    /// The matrix that moves the plane.
    Math::Matrix& GetPlacementMatrix() { return m_Placement; }
    /// Placement times base, as last recomputed.
    const Math::Matrix& GetMatrix() const { return m_Combined; }
    /// Recomputes the combined matrix from the placement and the base matrix.
    void UpdateMatrix();
    /// The picture's local centre.
    const Math::Point& GetCenter() const { return m_Center; }
    /// Opacity of the picture (0.6 until set).
    float GetOpacity() const { return m_fOpacity; }
    /// Whether the plane's handles are shown (true until set).
    bool AreHandlesVisible() const { return m_bHandlesVisible; }
    /// The cursor's angle on the ring at the start of the current rotation drag.
    float GetStartAngle() const { return m_fStartAngle; }
    /// Whether the picture has been drawn since its textures were loaded.
    bool IsShownOnce() const { return m_bShownOnce; }
    /// The move handle, pointed at the drawing matrix and the plane's centre.
    Geometry::MoveManipulator& GetMoveManipulator() { return m_MoveHandle; }
    /// The rotate handle, pointed at the drawing matrix and the plane's centre.
    Geometry::RotateManipulator& GetRotateManipulator() { return m_RotateHandle; }
    /// The frame handle, pointed at the drawing matrix and the plane's centre.
    Geometry::FrameManipulator& GetFrameManipulator() { return m_FrameHandle; }

private:
    // Records the plane's state: as its own undo step, or into a recording scope.
    void Record(bool ownStep, Geometry::Geometry* scene);

    Math::Matrix m_Placement;
    Math::Matrix m_Base;
    Math::Matrix m_Combined;
    Math::Point m_Center;
    Geometry::MoveManipulator m_MoveHandle{&m_Combined, &m_Center};
    Geometry::RotateManipulator m_RotateHandle{&m_Combined, &m_Center};
    Geometry::FrameManipulator m_FrameHandle{&m_Combined, &m_Center};
    float m_fStartAngle = 0.0f;
    float m_fCurrentAngle = 0.0f;
    float m_fAppliedAngle = 0.0f;
    bool m_bShownOnce = false;
    bool m_bHandlesVisible = true;
    float m_fOpacity = 0.6f;
};

} // namespace Tovo::OpenGL
