#pragma once
// Mesh storage shared by every triangle mesh of a scene.

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/math/Color.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Matrix.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tovo::Geometry {

/// Texture coordinates of one face: a (u, v) pair for each corner, in corner order.
struct FaceTextureCoordinates
{
    float values[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

/// Counts and owned arrays of a mesh (vertices, faces, per-face texture coordinates, two
/// per-vertex colours), an optional texture picture with its OpenGL texture, a screen-space face
/// pick and the packed export blob of the mesh.
class Renderable
{
public:
    /// No arrays, counts 0, no texture.
    Renderable() = default;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    /// Builds the compressed, scrambled export blob into the output locations set with
    /// SetStlOutputs; false (outputs null and 0) when a buffer cannot be had.
    virtual bool GetStlData();
    /// 0 here; a mesh object answers 1 for a wafer and 2 for a drill guide.
    virtual int GetPartKind() const;
    /// 0 here; a mesh object answers its id.
    virtual int GetObjectId() const;
    /// The matrix that places the mesh in the world.
    virtual Math::Matrix GetWorldMatrix() const = 0;
    /// Frees the arrays and deletes the OpenGL texture.
    virtual ~Renderable();

    /// Most records of one kind an array of a mesh can hold: its byte size fits 32 bits.
    template <typename Record>
    static constexpr std::uint32_t GetMaxRecordCount()
    {
        return static_cast<std::uint32_t>(UINT32_MAX / sizeof(Record));
    }
    /// Replaces the vertex array by count zero vertices (0: no array); false (old array kept).
    /// With unfilled the vertices are left unwritten, for a builder that writes every one before
    /// the mesh is used.
    bool CreateVertices(unsigned count, bool unfilled = false);
    /// Replaces the face array by count default faces (0: no array); false (old array kept).
    /// With unfilled as CreateVertices.
    bool CreateFaces(unsigned count, bool unfilled = false);
    /// Replaces both arrays by vertexCount zero vertices and faceCount default faces; false (both
    /// old arrays kept, so the old faces never index new vertices) when either cannot be had.
    bool CreateMesh(unsigned vertexCount, unsigned faceCount);
    /// Replaces the texture coordinates by count zero records (0: none); false (old kept).
    bool CreateTextureCooridnates(unsigned count);
    /// Replaces the primary colours by count white colours (0: none); false (old kept).
    bool CreateVertexPrimaryColors(unsigned count);
    /// Replaces the secondary colours by count white colours (0: none); false (old kept).
    bool CreateVertexSecondaryColors(unsigned count);
    /// Frees the texture coordinates; count 0.
    void ClearTextureCoordinates();
    /// Frees the secondary colours; count 0.
    void ClearSecondaryColors();

    /// Number of vertices.
    int GetVertexCount() const { return m_VertexCount; }
    /// The vertex array (null when empty).
    Vertex* GetVertices() { return m_Vertices.get(); }
    /// The vertex array (null when empty).
    const Vertex* GetVertices() const { return m_Vertices.get(); }
    /// Number of faces.
    int GetFaceCount() const { return m_FaceCount; }
    /// The face array (null when empty).
    Face* GetFaces() { return m_Faces.get(); }
    /// The face array (null when empty).
    const Face* GetFaces() const { return m_Faces.get(); }
    /// Edit count of the vertex and face arrays: raised whenever one is replaced and by the
    /// in-place edits of the mesh (GeometryObject::MeshEdited). What is derived from the
    /// vertices, such as the box hierarchy, holds while the count is the one it was made at.
    std::uint64_t GetMeshGeneration() const { return m_MeshGeneration; }
    /// Number of texture-coordinate records (one per face when textured).
    int GetTextureCoordinateCount() const { return m_TextureCoordinateCount; }
    /// Whether the mesh is drawn textured: it has texture coordinates and a texture picture
    /// (coordinates whose picture could not be read are kept, and the mesh drawn in its colour).
    bool IsTextured() const { return m_TextureCoordinateCount != 0 && !m_TextureImage.isNull(); }
    /// The texture coordinates (null when none).
    FaceTextureCoordinates* GetTextureCoordinates() { return m_TextureCoordinates.get(); }
    /// The texture coordinates (null when none).
    const FaceTextureCoordinates* GetTextureCoordinates() const { return m_TextureCoordinates.get(); }
    /// Number of primary colours.
    int GetPrimaryColorCount() const { return m_PrimaryColorCount; }
    /// The primary per-vertex colours (null when none).
    Math::Color* GetPrimaryColors() { return m_PrimaryColors.get(); }
    /// The primary per-vertex colours (null when none).
    const Math::Color* GetPrimaryColors() const { return m_PrimaryColors.get(); }
    /// Number of secondary colours.
    int GetSecondaryColorCount() const { return m_SecondaryColorCount; }
    /// The secondary per-vertex colours (null when none).
    Math::Color* GetSecondaryColors() { return m_SecondaryColors.get(); }
    /// The secondary per-vertex colours (null when none).
    const Math::Color* GetSecondaryColors() const { return m_SecondaryColors.get(); }

    /// Loads a picture file as the texture (converted to RGBA 8888) and uploads it when an
    /// OpenGL context is current; false (old picture kept) when the file cannot be read.
    bool LoadTextureImage(const std::wstring& path);
    /// Keeps the picture (converted to RGBA 8888) as the texture and uploads it when an OpenGL
    /// context is current.
    void SetTextureImage(const QImage& image);
    /// The texture picture (null image when none).
    const QImage& GetTextureImage() const { return m_TextureImage; }
    /// Replaces the OpenGL texture by a new one made from the picture; needs a current context.
    void UploadTexture();
    /// The OpenGL texture name (0 when none).
    uint32_t GetTextureName() const { return m_TextureName; }
    /// True when texture coordinates exist and no OpenGL texture is held yet.
    bool NeedsTextureUpload() const;

    /// Nearest face under (x, y) in normalised screen coordinates with the mesh projected by
    /// view; a hit must be strictly nearer than depth and accepted by filter. On a hit the
    /// result receives the point (object space) and the face index and depth its depth.
    bool PickFace(float x, float y, float& depth, const Math::Matrix& view, Math::GeometryObjectPoint& result,
                  const std::function<bool(const Math::Point&)>& filter) const;

    /// Sets where GetStlData writes the blob (allocated with new[]; the caller frees it with
    /// delete[]) and its size. A non-zero size there means an old blob that GetStlData frees.
    void SetStlOutputs(unsigned char** data, uint32_t* size);

protected:
    // Deletes the OpenGL texture when one is held (drawing part).
    void ReleaseTexture();
    // Uploads the picture when a context is current, else leaves it for the drawing code.
    void UploadTextureIfPossible();

    int m_VertexCount = 0;
    int m_FaceCount = 0;
    int m_TextureCoordinateCount = 0;
    int m_PrimaryColorCount = 0;
    int m_SecondaryColorCount = 0;
    std::uint64_t m_MeshGeneration = 0;
    std::unique_ptr<Vertex[]> m_Vertices;
    std::unique_ptr<Face[]> m_Faces;
    std::unique_ptr<FaceTextureCoordinates[]> m_TextureCoordinates;
    std::unique_ptr<Math::Color[]> m_PrimaryColors;
    std::unique_ptr<Math::Color[]> m_SecondaryColors;
    unsigned char** m_StlDataOut = nullptr;
    uint32_t* m_StlSizeOut = nullptr;
    QImage m_TextureImage;
    uint32_t m_TextureName = 0;
};

} // namespace Tovo::Geometry
