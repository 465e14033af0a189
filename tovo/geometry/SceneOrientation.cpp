/*
 * Adds up the signed tetrahedra that the faces span with the origin; for a closed mesh the
 * position of the origin cancels out.
 */
#include "tovo/geometry/SceneOrientation.h"

namespace Tovo::Geometry {

double SignedVolume(const Vertex* vertices, const Face* faces, int faceCount)
{
    double volume = 0.0;
    for (int f = 0; f < faceCount; ++f) {
        const int32_t* c = faces[f].corners;
        const Math::Point& a = vertices[c[0]].position;
        const Math::Point& b = vertices[c[1]].position;
        const Math::Point& d = vertices[c[2]].position;
        // Corners (1,0,0), (0,1,0), (0,0,1) add 1, so 1/6 after the division; swapping two of them
        // gives -1/6.
        volume += double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                  double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                  double(a.z) * (double(b.x) * d.y - double(b.y) * d.x);
    }
    return volume / 6.0;
}

} // namespace Tovo::Geometry
