#pragma once
// One rotationally built layer of an implant stack (body, abutment, sleeve, insert ...).

#include "tovo/geometry/Renderable.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"

#include <vector>

namespace Tovo::Implants {

/// A layer in its own frame: the implant axis is z, the top lies at z = −offset and the segments
/// (truncated cones given by radii at their boundaries and heights) follow downwards. Generate
/// builds its triangle mesh into the Renderable arrays.
class ImplantLayer : public Geometry::Renderable {
public:
    /// A layer without segments, 40 sides, solid.
    ImplantLayer() = default;
    ~ImplantLayer() override = default;

    /// The export matrix (the placement used when the layer's mesh is exported).
    Math::Matrix GetWorldMatrix() const override { return m_ExportMatrix; }

    /// Copies the profile (segments, offset, derived flag, tilt, rotation, hollow form); sides,
    /// angle offset, the split flag, the export matrix and the mesh are not copied.
    virtual void CopyFrom(const ImplantLayer& other);

    /// n segments; existing entries kept, new ones 1.0 (n + 1 radii, n heights); 0 empties both.
    void SetSegmentCount(int n);
    /// Replaces the heights; the segment count becomes their number.
    void SetHeights(std::vector<double> heights);
    /// Replaces the radii; the segment count is unchanged.
    void SetRadii(std::vector<double> radii);
    /// Points per ring, clamped to 10..360 and made even (an odd value is lowered by 1).
    void SetSides(int sides);
    /// Degrees added to every ring angle.
    void SetAngleOffset(double degrees) { m_AngleOffset = degrees; }
    /// Makes the layer a tube whose second, straight wall has this radius.
    void SetWallRadius(double radius);
    /// The top of the layer lies at z = −offset.
    void SetOffset(double offset) { m_Offset = offset; }
    /// Tilt of segment 0 towards +x in degrees.
    void SetTopSegmentAngle(double degrees) { m_TopSegmentAngle = degrees; }
    /// Turn about z in degrees applied to every built vertex.
    void SetRotation(double degrees) { m_Rotation = degrees; }
    /// Marks the layer as derived by the program.
    void SetDerived() { m_Derived = true; }

    /// Number of segments.
    int GetSegmentCount() const { return m_SegmentCount; }
    /// Heights of the segments, top first.
    const std::vector<double>& GetHeights() const { return m_Heights; }
    /// Radii at the segment boundaries, top first.
    const std::vector<double>& GetRadii() const { return m_Radii; }
    /// Points per ring.
    int GetSides() const { return m_Sides; }
    /// The top of the layer lies at z = −offset.
    double GetOffset() const { return m_Offset; }
    /// Turn about z in degrees applied to every built vertex.
    double GetRotation() const { return m_Rotation; }
    /// Whether the layer is built as a tube.
    bool IsHollow() const { return m_Hollow; }
    /// Whether the layer is derived by the program.
    bool IsDerived() const { return m_Derived; }
    /// Whether the built mesh closes segment 0 on its own.
    bool IsFirstSegmentSplit() const { return m_SplitFirstSegment; }
    /// Faces of the first closed part when segment 0 is split off.
    int GetFirstPartFaceCount() const { return m_FirstPartFaceCount; }
    /// Sum of the heights (0 when none).
    double GetHeight() const;
    /// Largest radius (0 when none).
    double GetMaxRadius() const;
    /// Box of the built mesh.
    const Math::BoundingBox& GetBoundingBox() const { return m_BoundingBox; }

    /// Whether the segments can be built: enough radii and heights, all finite, and no more rings
    /// than a mesh array can hold.
    bool IsBuildable() const;
    /// Rebuilds the mesh from the segments; false (old arrays kept, one log line) when the
    /// profile is not buildable or the arrays cannot be had.
    bool Generate();
    /// Vertex normals from the face normals (P2 − P1) × (P0 − P1), all normalised.
    void ComputeNormals();
    /// The box of the vertices; the box at the origin without vertices.
    void UpdateBoundingBox();

protected:
    /// Segment 0 is closed by caps of its own (the abutment).
    bool m_SplitFirstSegment = false;
    double m_Rotation = 0.0;

private:
    int m_SegmentCount = 0;
    double m_Offset = 0.0;
    std::vector<double> m_Radii;
    std::vector<double> m_Heights;
    double m_TopSegmentAngle = 0.0;
    double m_AngleOffset = 0.0;
    int m_Sides = 40;
    double m_WallRadius = 0.0;
    bool m_Hollow = false;
    bool m_Derived = false;
    int m_FirstPartFaceCount = 0;
    Math::BoundingBox m_BoundingBox;
    Math::Matrix m_ExportMatrix;
};

} // namespace Tovo::Implants
