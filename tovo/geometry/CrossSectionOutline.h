#pragma once
// The line where the meshes of a study's active scene cut the mid-sagittal plane x = 0.

#include "tovo/math/Color.h"
#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Geometry {

class Geometry;

/// Drawn by the 3D view over the lateral picture while the cephalometry tab is active.
class CrossSectionOutline
{
public:
    /// One piece of the outline in world space and the colour of its mesh.
    struct Segment {
        Math::Point from;
        Math::Point to;
        Math::Color color;
    };

    CrossSectionOutline() = default;
    virtual ~CrossSectionOutline() = default;

    /// The pieces of the visible meshes of scene (in list order, meshes of hidden groups left
    /// out), each face cut by the plane giving one piece, in the mesh's or its group's colour.
    static std::vector<Segment> CollectSegments(const Geometry& scene);
    /// Draws the outline of the study's active scene as lines in plain glColor3f colours;
    /// nothing without a study or scene. Line width and depth state are the caller's.
    void Paint() const;

    /// The study whose active scene is outlined; set by the owning view, not owned.
    Studies::Study* study = nullptr;
};

} // namespace Tovo::Geometry
