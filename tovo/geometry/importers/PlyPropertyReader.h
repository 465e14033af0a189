#pragma once
// Property descriptions of a PLY header: value types and the readers built from property lines.

#include <QByteArray>

namespace Tovo::Geometry::Importers::Ply {

/// Value type of a PLY property (codes in header-name order).
enum PropertyType : int {
    Char = 0,
    UChar = 1,
    Short = 2,
    UShort = 3,
    Int = 4,
    UInt = 5,
    Float = 6,
    Double = 7,
    List = 8,
    /// Marker of a face property that is not a list.
    NoList = 9
};

/// The type of a header type name (lower-cased first); throws "Unknown type: " + name.
PropertyType ParsePropertyType(const QByteArray& name);
/// Bytes of one binary value of the type (0 for List and NoList).
int BinarySize(PropertyType type);

/// Where a vertex property goes.
enum class VertexComponent { X, Y, Z, NX, NY, NZ, U, V, Red, Green, Blue, Other };
/// Where a face property goes.
enum class FaceComponent { VertexIndices, TexCoord };
/// Where a multi_texture_vertex property goes.
enum class MTVertexComponent { Tx, U, V };
/// Where a multi_texture_face property goes.
enum class MTFaceComponent { Tx, Tn, TextureVertexIndices };

/// One property of an element: its value type, the file format, where its value goes and, for
/// a list, the type of the list count (NoList otherwise).
template <typename Component>
class PlyPropertyReader
{
public:
    /// A reader of the given types; Initialise names its component.
    PlyPropertyReader(PropertyType valueType, int format, PropertyType countType)
        : valueType(valueType), format(format), countType(countType)
    {
    }
    virtual ~PlyPropertyReader() = default;
    /// The component of a property name (lower-cased first); may throw for unknown names.
    virtual Component ParseComponent(const QByteArray& name) const = 0;
    /// Sets the component from the property name.
    void Initialise(const QByteArray& name) { component = ParseComponent(name.toLower()); }

    PropertyType valueType;
    int format;
    Component component{};
    PropertyType countType;
};

/// Reader of a vertex property; names it does not know are read and dropped.
class VertexPropertyReader : public PlyPropertyReader<VertexComponent>
{
public:
    using PlyPropertyReader::PlyPropertyReader;
    /// x, y, z, nx, ny, nz, texture_u or u, texture_v or v, red, green, blue; else Other.
    VertexComponent ParseComponent(const QByteArray& name) const override;
};

/// Reader of a face property.
class FacePropertyReader : public PlyPropertyReader<FaceComponent>
{
public:
    using PlyPropertyReader::PlyPropertyReader;
    /// vertex_index or vertex_indices, texcoord; throws "Unknown component name: " + name.
    FaceComponent ParseComponent(const QByteArray& name) const override;
};

/// Reader of a multi_texture_vertex property.
class MultiTextureVertexPropertyReader : public PlyPropertyReader<MTVertexComponent>
{
public:
    using PlyPropertyReader::PlyPropertyReader;
    /// tx, u, v; throws "Unknown component name: " + name.
    MTVertexComponent ParseComponent(const QByteArray& name) const override;
};

/// Reader of a multi_texture_face property.
class MultiTextureFacePropertyReader : public PlyPropertyReader<MTFaceComponent>
{
public:
    using PlyPropertyReader::PlyPropertyReader;
    /// tx, tn, texture_vertex_indices; throws "Unknown component name: " + name.
    MTFaceComponent ParseComponent(const QByteArray& name) const override;
};

} // namespace Tovo::Geometry::Importers::Ply
