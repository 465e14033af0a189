#pragma once
// Reader of VRML text files: one mesh object per Shape node.

#include "tovo/geometry/importers/GeometryObjectImporter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Tovo::Geometry::Importers {

/// Reads a VRML file into one mesh object per Shape node, found at any depth: the triangles of
/// its indexed face set, its points, texture coordinates with their indices and one texture
/// named by an ImageTexture url. Transforms, DEF/USE, colours, normals and materials have no
/// effect.
class VRMLImporter : public GeometryObjectImporter
{
public:
    class Tokenizer;

    /// Keeps the arguments and fills the handler tables.
    VRMLImporter(const std::wstring& path, Utils::Progress* progress, Geometry* scene,
                 const ImportParameters* options);
    ~VRMLImporter() override;

    /// The objects in file order, or an empty list after an error (logged with its cause).
    std::vector<GeometryObject*> Import() override;

private:
    using NodeHandler = void (VRMLImporter::*)();
    using FieldHandler = void (VRMLImporter::*)(GeometryObject*);

    void CheckHeader();
    void ReadNodes();
    void ReadShape();
    void ReadGeometry(GeometryObject* object);
    void ReadAppearance(GeometryObject* object);
    void SkipFieldValue(GeometryObject* object);
    void ReadCoordinate(GeometryObject* object);
    void ReadPoints(GeometryObject* object);
    void ReadCoordIndex(GeometryObject* object);
    void ReadTexCoord(GeometryObject* object);
    void ReadTexCoordIndex(GeometryObject* object);
    // Reads tokens up to and including a "{"; throws message when the input ends first.
    void SkipToNodeBody(const char* message);
    // Reads the fields of a node body with the handlers of table until "}" or the end of input;
    // any other token is followed by a skipped block.
    template <typename Handler> using Handlers = std::unordered_map<std::string_view, Handler>;
    void ReadFields(const Handlers<FieldHandler>& table, GeometryObject* object);
    // Counts the entries of tokens tokens each up to the "]" that closes a list; throws message
    // when the input ends first and, for faces, at an entry that "-1" does not end.
    std::size_t CountEntries(int tokens, const char* message, bool faces);
    // Finishes a Shape: reads its points when it has faces, checks its indices and stores its
    // texture coordinates.
    void FinishShape(GeometryObject* object);
    // Reads the points ReadPoints counted into the object's vertices, and goes on from where
    // the text was.
    void ReadCountedPoints(GeometryObject* object);
    // Every 5000 values: the progress value becomes the position in the file.
    void ReportProgress(size_t count);

    std::vector<GeometryObject*> m_Objects;
    std::vector<std::pair<float, float>> m_TextureCoordinates;
    std::vector<uint32_t> m_TextureIndices;
    std::wstring m_Folder;
    Handlers<NodeHandler> m_NodeHandlers;
    Handlers<FieldHandler> m_ShapeHandlers;
    Handlers<FieldHandler> m_GeometryHandlers;
    Tokenizer* m_Tokenizer = nullptr;
    // The point list of the Shape being read: where its first value starts in the file (line
    // and place in the line) and its number of points; counted, not read yet.
    qint64 m_PointsLine = 0;
    std::size_t m_PointsPosition = 0;
    std::size_t m_PointCount = 0;
    bool m_PointsCounted = false;
    int m_FileSize = 0;
};

} // namespace Tovo::Geometry::Importers
