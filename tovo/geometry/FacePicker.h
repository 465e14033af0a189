#pragma once
// The face pick under the cursor in normalised screen space: the test of one face and the walk
// of a mesh's box hierarchy that finds the nearest face without testing every face.

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"

#include <functional>

namespace Tovo::Geometry {

/// Finds the nearest face under (x, y) with the mesh projected by a view matrix. A face is hit
/// where the line (x, y, z) meets its projected plane inside its projected triangle (an edge or
/// a corner counts as inside; a face with no area, as stored or once projected, never does),
/// strictly nearer than the depth given, and where the filter accepts the hit. Of equally near hits the lowest face index wins,
/// whatever order the faces are tested in.
class FacePicker
{
public:
    FacePicker(float x, float y, const Math::Matrix& view, const std::function<bool(const Math::Point&)>& filter,
               float depth);

    /// Tests face f with corners a, b, c already projected by the view.
    void TestFace(int f, const Math::Point& a, const Math::Point& b, const Math::Point& c);
    /// Tests every face of the mesh, projecting each vertex once.
    void TestAllFaces(const Vertex* vertices, int vertexCount, const Face* faces, int faceCount);
    /// Tests the faces of the box hierarchy under root (built over these arrays by
    /// GeometryObject::CalculateBoundBox) nearest box first, until the next box lies behind the
    /// best hit; the answer equals TestAllFaces. A view that is not affine tests every face.
    void TestHierarchy(const Math::BoundingBox& root, const Vertex* vertices, int vertexCount, const Face* faces,
                       int faceCount);

    /// On a hit: the point (carried back by the inverse view) and the face index into result,
    /// the hit's depth into depth; true. Both left alone without a hit.
    bool Answer(float& depth, Math::GeometryObjectPoint& result) const;

private:
    // The screen-space box of a hierarchy box (widened by the rounding of the projections):
    // false when (x, y) lies outside it, else its nearest depth.
    bool ProjectBox(const Math::BoundingBox& box, double& nearest) const;

    float m_X;
    float m_Y;
    const Math::Matrix& m_View;
    const std::function<bool(const Math::Point&)>& m_Filter;
    float m_Depth;
    int m_Face = -1;
    Math::Point m_Hit;
};

} // namespace Tovo::Geometry
