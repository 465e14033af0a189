#pragma once
// One oblique cutting plane through the volume and how the slice views see it.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

namespace Tovo::Layers {

/// The three thicknesses and view angles: the views whose normal is the x, y or z axis.
/// axisA and axisB of every operation are the view's unit horizontal and vertical directions in
/// volume coordinates; their absolute cross product chooses which component a view uses.
class SectionParameters {
public:
    /// Slab thickness (mm, 0 .. 20) of the x-, y- and z-normal views.
    Tovo::Math::Point m_Thickness;
    /// The volume point the section passes through (mm).
    Tovo::Math::Point m_Center;
    /// The section's rotation in degrees about x, y and z.
    Tovo::Math::Point m_Angles;
    /// The in-plane turn (degrees) accumulated by the x-, y- and z-normal views.
    Tovo::Math::Point m_ViewAngles;

    /// All four points zero.
    void Reset();
    /// Angles = v, view angles = -v (the slice views look against the axes of their normals).
    void SetAngles(const Tovo::Math::Vector& v);
    /// Thickness = v with each component limited to 0 .. 20.
    void SetThickness(const Tovo::Math::Vector& v);
    /// The section's matrix for this view; replaces the axes by the section's in-plane directions.
    Tovo::Math::Matrix ComputeMatrix(Tovo::Math::Vector& axisA, Tovo::Math::Vector& axisB) const;
    /// Frame u, v, slab vector, unit normal of this view, and the centre's offset along the normal.
    void GetViewFrame(Tovo::Math::Point& offset, const Tovo::Math::Vector& axisA,
                      const Tovo::Math::Vector& axisB, Tovo::Math::Vector frame[4]) const;
    /// Millimetres per pixel that fit the whole volume box of size (sx, sy, sz) into the view.
    float GetExtent(int width, int height, const Tovo::Math::Vector& axisA,
                    const Tovo::Math::Vector& axisB, const Tovo::Math::Vector& size) const;
    /// The centre's position in the view, in pixels of the given scale.
    Tovo::Math::Point CenterToView(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                                   float scale) const;
    /// The volume point shown at a view position (column, row in pixels of the scale).
    Tovo::Math::Point ViewToPoint(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                                  int column, int row, float scale) const;
    /// Centre := ViewToPoint of the arguments.
    void SetCenterFromView(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                           int column, int row, float scale);
    /// Moves the centre by steps voxels along the view's normal.
    void MoveAlongNormal(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB, int steps,
                         float distance, float vx, float vy, float vz);
    /// Turns the section about its normal as seen in this view by the view's component of d.
    void RotateInView(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                      const Tovo::Math::Vector& d);

private:
    // Index 0, 1 or 2 of the component that a view with these axes uses; -1 for none.
    static int ViewComponent(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB);
    // Fi · Rx(angle) · F · Rz · Ry · Rx for the view of these axes.
    Tovo::Math::Matrix ViewRotation(const Tovo::Math::Vector& axisA, const Tovo::Math::Vector& axisB,
                                    float angle) const;
};

} // namespace Tovo::Layers
