#pragma once
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"

#include <memory>
#include <vector>

namespace Tovo::Geometry {

class GeometryObject;

/// Placement of a scanned reference object for fusion and separation: turns the dominant face
/// direction of its largest connected part to −z, centres the part in x and y and puts its
/// top at z = 0.
class FusionAlignment
{
public:
    /// Works on object (not owned).
    explicit FusionAlignment(GeometryObject* object);

    /// Writes the placement matrix into out. False (out unchanged) when the largest part has
    /// fewer than two face directions, e.g. a single flat patch. Successive successful calls
    /// alternate the sign of the placed y axis.
    bool ComputeMatrix(Math::Matrix& out);
    /// The part of the object with the most faces; null when the object is a single connected
    /// part (use it whole).
    std::unique_ptr<GeometryObject> ExtractLargestPart();
    /// Mean unit normals of the two direction clusters with the largest face areas, largest
    /// first; fewer than two when the part has fewer clusters.
    static std::vector<Math::Vector> FindMainDirections(const GeometryObject& part);

private:
    GeometryObject* m_Object;
};

/// Half the length of (P1 − P0) × (P2 − P0) for the face's corners, in single precision.
float FaceArea(const Face& face, const Vertex* vertices);

/// The first object with the largest face count (a later one wins only with more faces);
/// null for an empty range.
GeometryObject* MaxByFaceCount(const std::vector<GeometryObject*>& objects);

} // namespace Tovo::Geometry
