#pragma once
// The Frankfort plane of a scene's four orientation points, and the scene re-based on it.

namespace Tovo::Geometry {

class Geometry;

class FrankfortPlane
{
public:
    /// With exactly four orientation points: re-bases the scene (SetCoordinateSystem, one undo
    /// step) on the frame whose horizontal plane runs through the first three points and whose
    /// origin is where the axis from the third point to the second (both porions) or to the
    /// first (both orbitales) meets the plane through the fourth point normal to it; nothing
    /// otherwise.
    static void Orient(Geometry& scene, bool porions);
};

} // namespace Tovo::Geometry
