#pragma once
// One rotationally built layer of an implant stack (body, abutment, sleeve, insert ...).

#include "tovo/geometry/Renderable.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class GeometryObject;
}
namespace Tovo::OpenGL {
class VertexBuffer;
}

namespace Tovo::Implants {

/// A layer in its own frame: the implant axis is z, the top lies at z = −offset and the segments
/// (truncated cones given by radii at their boundaries and heights) follow downwards. Generate
/// builds its triangle mesh into the Renderable arrays.
class ImplantLayer : public Geometry::Renderable {
public:
    /// A layer without segments, 40 sides, solid.
    ImplantLayer();
    /// Frees the mesh file's bytes and its mesh object.
    ~ImplantLayer() override;

    /// The export matrix (the placement used when the layer's mesh is exported).
    Math::Matrix GetWorldMatrix() const override { return m_ExportMatrix; }

    /// Copies the profile (segments, offset, derived flag, tilt, rotation, hollow form), the mesh
    /// file's name and bytes and the size override; sides, angle offset, the split flag, the
    /// export matrix, the built mesh and its cell index are not copied.
    virtual void CopyFrom(const ImplantLayer& other);

    /// n segments; existing entries kept, new ones 1.0 (n + 1 radii, n heights); 0 empties both.
    void SetSegmentCount(int n);
    /// Replaces the heights; the segment count becomes their number.
    void SetHeights(std::vector<double> heights);
    /// Replaces the radii; the segment count is unchanged.
    void SetRadii(std::vector<double> radii);
    /// Height of segment i; ignored unless i indexes a height.
    void SetSegmentHeight(int i, double value);
    /// Radius at boundary i; ignored unless i indexes a radius.
    void SetSegmentRadius(int i, double value);
    /// Appends a cylinder of the bottom radius below the layer while its bottom stays where it
    /// was (the top moves up by height), then rebuilds the mesh; the result of Generate.
    bool AppendSegment(float height);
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
    /// Name of the layer's mesh file inside the library (empty for a layer built from segments).
    void SetFileName(const std::wstring& name) { m_FileName = name; }
    /// The layer takes over the contents of its mesh file (the raw mesh form).
    void SetMeshData(std::vector<std::uint8_t> data) { m_MeshData = std::move(data); }
    /// A size that replaces the layer's own; stored with the study.
    void SetOverride(double value)
    {
        m_OverrideSet = true;
        m_Override = value;
    }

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
    /// Name of the layer's mesh file inside the library.
    const std::wstring& GetFileName() const { return m_FileName; }
    /// Contents of the layer's mesh file (empty when none).
    const std::vector<std::uint8_t>& GetMeshData() const { return m_MeshData; }
    /// Whether a size override is set.
    bool HasOverride() const { return m_OverrideSet; }
    /// The size override (0 when none is set).
    double GetOverride() const { return m_Override; }
    /// Tilt of segment 0 towards +x in degrees.
    double GetTopSegmentAngle() const { return m_TopSegmentAngle; }
    /// Radius of the second wall of a tube.
    double GetWallRadius() const { return m_WallRadius; }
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
    /// Radius at the top (0 when none).
    double GetTopRadius() const { return m_Radii.empty() ? 0.0 : m_Radii.front(); }
    /// Radius at the bottom (0 when none).
    double GetBottomRadius() const { return m_Radii.empty() ? 0.0 : m_Radii.back(); }
    /// Degrees added to every ring angle.
    double GetAngleOffset() const { return m_AngleOffset; }
    /// Makes the mesh object from the mesh file's bytes once (nothing without bytes or when it
    /// exists); bytes the loader refuses leave an empty object.
    void BuildFileObject();
    /// The mesh object made from the mesh file (null until BuildFileObject made one).
    Geometry::GeometryObject* GetFileObject() const { return m_FileObject.get(); }
    /// Sets the placement used when the layer's mesh is exported.
    void SetExportMatrix(const Math::Matrix& matrix) { m_ExportMatrix = matrix; }
    /// Has the STLX payload of the mesh, placed by the export matrix, written to data and size
    /// (the caller frees data with delete[]); the result of GetStlData.
    bool ExportToBuffer(unsigned char** data, uint32_t* size);
    /// Box of the built mesh.
    const Math::BoundingBox& GetBoundingBox() const { return m_BoundingBox; }

    /// Whether the segments can be built: enough radii and heights, all finite, and no more than
    /// 262,144 vertices (far beyond any implant part; a damaged profile asks for more).
    bool IsBuildable() const;
    /// Rebuilds the mesh from the segments; false (old arrays kept, one log line) when the
    /// profile is not buildable or the arrays cannot be had.
    bool Generate();
    /// Vertex normals from the face normals (P2 − P1) × (P0 − P1), all normalised.
    void ComputeNormals();
    /// The box of the vertices; the box at the origin without vertices.
    void UpdateBoundingBox();
    /// Builds the cell index of the mesh under the layer's box (the box's children and lists):
    /// a grid of cells of 10 over the box grown by 0.001 on every side, then cells of 5, 2.5,
    /// 1.25 and 0.625 inside every cell holding at least 50 vertices and 50 faces. A vertex is
    /// listed in the one cell of its level that takes it, a face in every cell it may touch and
    /// in the parent while it reaches beyond one child. Nothing when the index is up to date.
    void BuildCellTree();
    /// Whether the cell index matches the current mesh (Generate clears it).
    bool IsCellTreeBuilt() const { return m_CellTreeBuilt; }

    /// Makes the vertex buffer of the built mesh (positions and normals, three corners per face,
    /// the face normal for flat faces) and uploads it; nothing when it exists. Needs the current
    /// OpenGL context.
    virtual void CreateVertexBuffer();
    /// Draws the built mesh with positions and normals from its vertex buffer; the caller sets
    /// the colour and the matrices. Needs the current OpenGL context.
    virtual void Draw();
    /// The vertex buffer of the built mesh (null until a Draw after the last Generate).
    const OpenGL::VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer.get(); }

protected:
    /// Splits cell into a grid of cells of size, tagged from tag, and every child further with
    /// half the size and depth − 1; nothing at depth 0, below 50 vertices or 50 faces, or when
    /// the grid has one cell along every axis.
    void SplitCell(Math::BoundingBox& cell, float size, int tag, int depth);

    /// Makes and uploads the vertex buffer, with per-face colours when asked (the abutment's
    /// first part red, the rest coral); nothing when it exists.
    void BuildVertexBuffer(bool withFaceColors);
    /// Renders the vertex buffer with the given arrays (nothing without one).
    void RenderVertexBuffer(int arrays);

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
    bool m_CellTreeBuilt = false;
    bool m_OverrideSet = false;
    double m_Override = 0.0;
    std::wstring m_FileName;
    std::vector<std::uint8_t> m_MeshData;
    Math::BoundingBox m_BoundingBox;
    Math::Matrix m_ExportMatrix;
    std::unique_ptr<Geometry::GeometryObject> m_FileObject;
    std::unique_ptr<OpenGL::VertexBuffer> m_VertexBuffer;
};

} // namespace Tovo::Implants
