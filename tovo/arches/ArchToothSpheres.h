#pragma once
// The spheres that mark the bracket teeth of a jaw on its arch, and picking them.

#include "tovo/math/Matrix.h"

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Arches {

/// The bracket teeth of one jaw as its arch shows them: a small sphere in the middle of each
/// tooth's sorted measurement points 2 and 3, for every bracket tooth whose own mesh is shown, in
/// world coordinates (the mesh's articulator, scene and own matrix). The teeth are walked from the
/// jaw's first start tooth index to the end of its quadrant, then from the second one.
class ArchToothSpheres {
public:
    /// Sphere radius (mm).
    static constexpr double Radius = 0.25;
    /// The distance in view coordinates within which the cursor picks a sphere.
    static constexpr float PickDistance = 0.02f;

    /// The spheres of the jaw that starts at the two tooth indices (8 and 0 upper, 16 and 24
    /// lower).
    ArchToothSpheres(Geometry::Geometry* scene, int firstStartTooth, int secondStartTooth)
        : m_Scene(scene), m_StartTeeth{firstStartTooth, secondStartTooth} {}

    /// Draws the spheres lit in blue in the current GL frame, which is the world's (the meshes'):
    /// once through the meshes with alpha 0.4, then depth-tested and opaque. The GL state is
    /// left as found.
    void Paint() const;
    /// The mesh id of the first tooth whose sphere, taken through view (world to view coordinates)
    /// with its depth dropped, lies within PickDistance of (x, y); -1 when none.
    int FindToothAt(float x, float y, const Math::Matrix& view) const;

private:
    // Calls visit(mesh id, sphere centre) for each sphere in walking order until it returns false.
    template <typename Visit>
    void ForEachSphere(Visit visit) const;
    void PaintWithAlpha(float alpha) const;

    Geometry::Geometry* m_Scene;
    int m_StartTeeth[2];
};

} // namespace Tovo::Arches
