#pragma once
// Reader of Wavefront OBJ files with their MTL material libraries.

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Renderable.h"
#include "tovo/geometry/importers/GeometryObjectImporter.h"
#include "tovo/math/Color.h"
#include "tovo/math/Point.h"

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace Tovo::Geometry::Importers {

/// Reads an OBJ file into one mesh object per "o" line (and one for the vertices before the
/// first): positions with optional vertex colours, texture coordinates, triangles and quads,
/// object names and one diffuse texture per object from the MTL files.
class ObjImporter : public GeometryObjectImporter
{
public:
    /// A material of an MTL file: its name and its diffuse texture file ("map_Kd").
    struct Material
    {
        std::wstring name;
        std::wstring textureFile;
    };

    using GeometryObjectImporter::GeometryObjectImporter;

    /// The objects in file order; empty when the file cannot be opened or holds no mesh, or
    /// when memory runs out while it is read.
    std::vector<GeometryObject*> Import() override;

private:
    // Import's reading; lets std::bad_alloc of the lists out.
    std::vector<GeometryObject*> ReadObjects();
    // The line's parts between spaces, the prefix word included; valid until the next call.
    const std::vector<std::string_view>& SplitAtSpaces(std::string_view line);
    // Line handlers; tokens are the line's parts, the prefix word included.
    void ReadVertex(const std::vector<std::string_view>& tokens);
    void ReadTextureCoordinate(const std::vector<std::string_view>& tokens);
    void ReadFace(const std::vector<std::string_view>& tokens);
    void StartObject(std::string_view name);
    void FinishObject();
    // Empties the face lists and gives their memory back.
    void ReleaseFaces();
    // Counts the current object's vertices as handed out, empties the vertex and colour lists
    // and gives their memory back.
    void ReleaseVertices();
    void UseMaterial(const std::wstring& name);
    void LoadMaterialLibrary(const std::wstring& name);
    void ReadMaterialFile(QIODevice& file);
    const Material* FindMaterial(const std::wstring& name) const;
    // One face corner "v", "v/t", "v/t/n" or "v//n": the object-relative vertex index and the
    // (u, v) pair; textured tells whether the corner named texture coordinates.
    void ReadCorner(std::string_view token, int32_t& vertex, float uv[2], bool& textured) const;

    std::wstring m_Folder;
    // The current object's vertices and vertex colours; the file numbers its vertices on from
    // the m_VerticesHandedOut of the objects before it.
    std::vector<Math::Point> m_Vertices;
    std::vector<Math::Color> m_Colors;
    size_t m_VerticesHandedOut = 0;
    std::vector<Face> m_Faces;
    std::vector<std::pair<float, float>> m_TextureCoordinates;
    // From the object's first textured face on, one record per face of the current object
    // (zeros for faces without texture coordinates), so that the records stay aligned with the
    // faces; empty while no face is textured.
    std::vector<FaceTextureCoordinates> m_FaceTextures;
    bool m_AnyFaceTextured = false;
    // A face of the current object named a vertex before the object's first: the object is
    // dropped when it ends.
    bool m_FacesDamaged = false;
    // The largest vertex index the current object's faces name; the object is dropped when it
    // ends with no more vertices than that.
    int32_t m_LargestCorner = -1;
    std::vector<Material> m_Materials;
    Material m_CurrentMaterial;
    std::vector<GeometryObject*> m_Objects;
    // The parts of the line being read.
    std::vector<std::string_view> m_Tokens;
};

} // namespace Tovo::Geometry::Importers
