#pragma once
// Reader of PLY files (ASCII, binary little-endian and big-endian).

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Renderable.h"
#include "tovo/geometry/importers/GeometryObjectImporter.h"
#include "tovo/geometry/importers/PlyPropertyReader.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

class QIODevice;

namespace Tovo::Geometry::Importers {

namespace Ply {
class DataStream;
}

/// Reads a PLY file into one mesh object: positions, vertex colours, texture coordinates per
/// vertex, per face or through multi-texture elements, and one texture image named in a header
/// comment or found beside the model.
class PlyImporter : public GeometryObjectImporter
{
public:
    using GeometryObjectImporter::GeometryObjectImporter;
    ~PlyImporter() override;

    /// One object, or an empty list after an error (logged with its cause).
    std::vector<GeometryObject*> Import() override;

private:
    // Element kinds of the header, in the order their data follows.
    enum class ElementKind { Vertex, Face, MultiTextureVertex, MultiTextureFace, Other };
    // A property of an element the importer does not read; kept to skip its data.
    struct SkippedProperty
    {
        Ply::PropertyType valueType;
        Ply::PropertyType countType;
    };
    struct Element
    {
        ElementKind kind;
        uint32_t count;
        std::vector<SkippedProperty> skipped;
    };
    // A multi-texture face record as read: the record to fill and three texture vertices.
    struct MultiTextureFace
    {
        uint32_t recordIndex;
        int32_t vertices[3];
    };

    void ReadHeader(QIODevice& file);
    void ReadFormat(const std::vector<QByteArray>& tokens);
    void ReadTextureComment(const std::vector<QByteArray>& tokens);
    void AddProperty(const std::vector<QByteArray>& tokens);
    void FindDefaultTexture();
    // Checks that the header describes a mesh and that the element counts fit the data left.
    void PrepareBody(qint64 bytesLeft);
    // The byte offset of the face data from the start of the data, when it follows from the
    // header alone (binary records of fixed size before it); -1 otherwise.
    qint64 FaceDataOffset() const;
    void AllocateVertices();
    void ReadBody(QIODevice& file);
    void ReadVertices(Ply::DataStream& stream, uint32_t count);
    void ReadFaces(Ply::DataStream& stream, uint32_t count);
    void ReadMultiTextureVertices(Ply::DataStream& stream, uint32_t count);
    void ReadMultiTextureFaces(Ply::DataStream& stream, uint32_t count);
    void SkipElement(Ply::DataStream& stream, const Element& element);
    void FinishMesh();
    void StepProgress(uint32_t index);

    GeometryObject* m_Object = nullptr;
    bool m_HasVertexTextureCoordinates = false;
    bool m_HasVertexColors = false;
    bool m_TextureLoaded = false;
    std::wstring m_Folder;
    int m_Format = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_FaceCount = 0;
    uint32_t m_MultiTextureVertexCount = 0;
    uint32_t m_MultiTextureFaceCount = 0;
    std::vector<Face> m_Faces;
    std::vector<FaceTextureCoordinates> m_FaceTextures;
    std::vector<Ply::VertexPropertyReader> m_VertexReaders;
    std::vector<Ply::FacePropertyReader> m_FaceReaders;
    std::vector<Ply::MultiTextureVertexPropertyReader> m_MultiTextureVertexReaders;
    std::vector<Ply::MultiTextureFacePropertyReader> m_MultiTextureFaceReaders;
    // Elements in header order; the data follows in that order.
    std::vector<Element> m_Elements;
    // Per-vertex (u, v), with v already turned into 1 - v.
    std::vector<float> m_VertexTextureCoordinates;
    // Multi-texture vertices (u, v) as read.
    std::vector<float> m_MultiTextureVertices;
    std::vector<MultiTextureFace> m_MultiTextureFaces;
};

} // namespace Tovo::Geometry::Importers
