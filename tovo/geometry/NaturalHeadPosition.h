#pragma once
// The natural head position: the rotation of the view in which the user sees the head as it
// should stand becomes the scene's orientation.

namespace Tovo::Math {
struct Matrix;
}

namespace Tovo::Geometry {

class Geometry;

class NaturalHeadPosition
{
public:
    /// Re-bases the scene (SetCoordinateSystemMatrix, one undo step that also ends picking) on
    /// the view's rotation, turned by yAngle degrees about z (0 seen from the front, 90 from the
    /// left, -90 from the right); the scene keeps its origin.
    static void Apply(Geometry& scene, const Math::Matrix& viewRotation, float yAngle);
};

} // namespace Tovo::Geometry
