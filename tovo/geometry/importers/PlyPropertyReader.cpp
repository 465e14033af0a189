/*
 * Turns the words of a PLY header's property lines into enum values: type names into a
 * PropertyType, property names into the component their value goes to. Each reader class overrides
 * ParseComponent, which the base class's Initialise calls with a lower-cased name and whose result
 * it stores. Nothing here keeps state; a word that is not recognised throws, except a vertex
 * property name, which becomes Other.
 */
#include "tovo/geometry/importers/PlyPropertyReader.h"

#include <stdexcept>
#include <string>

namespace Tovo::Geometry::Importers::Ply {

namespace {
// Being noreturn, it can end a ParseComponent without a return value. Through Initialise the
// message shows the lower-cased name.
[[noreturn]] void ThrowUnknownComponent(const QByteArray& name)
{
    throw std::runtime_error("Unknown component name: " + name.toStdString());
}
} // namespace

PropertyType ParsePropertyType(const QByteArray& typeName)
{
    // Only the comparison uses the lower-cased copy, so "Float32" gives Float while an error
    // quotes the header's own spelling.
    const QByteArray name = typeName.toLower();
    if (name == "char" || name == "int8")
        return Char;
    if (name == "uchar" || name == "uint8")
        return UChar;
    if (name == "short" || name == "int16")
        return Short;
    if (name == "ushort" || name == "uint16")
        return UShort;
    if (name == "int" || name == "int32")
        return Int;
    if (name == "uint" || name == "uint32")
        return UInt;
    if (name == "float" || name == "float32")
        return Float;
    if (name == "double" || name == "float64")
        return Double;
    if (name == "list")
        return List;
    throw std::runtime_error("Unknown type: " + typeName.toStdString());
}

int BinarySize(PropertyType type)
{
    // Indexed by the enum's numeric value, so the order must follow PropertyType: Double is 7 and
    // sizes[7] is 8. A new type needs its entry here, or later sizes shift.
    static constexpr int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8, 0, 0};
    return sizes[type];
}

VertexComponent VertexPropertyReader::ParseComponent(const QByteArray& name) const
{
    if (name == "x")
        return VertexComponent::X;
    if (name == "y")
        return VertexComponent::Y;
    if (name == "z")
        return VertexComponent::Z;
    if (name == "nx")
        return VertexComponent::NX;
    if (name == "ny")
        return VertexComponent::NY;
    if (name == "nz")
        return VertexComponent::NZ;
    if (name == "texture_u" || name == "u")
        return VertexComponent::U;
    if (name == "texture_v" || name == "v")
        return VertexComponent::V;
    if (name == "red")
        return VertexComponent::Red;
    if (name == "green")
        return VertexComponent::Green;
    if (name == "blue")
        return VertexComponent::Blue;
    // Not an error, unlike in the other readers: a vertex property such as "alpha" still gets a
    // reader.
    return VertexComponent::Other;
}

FaceComponent FacePropertyReader::ParseComponent(const QByteArray& name) const
{
    if (name == "vertex_index" || name == "vertex_indices")
        return FaceComponent::VertexIndices;
    if (name == "texcoord")
        return FaceComponent::TexCoord;
    // Names must match whole, so "texture_vertex_indices" ends here too.
    ThrowUnknownComponent(name);
}

MTVertexComponent MultiTextureVertexPropertyReader::ParseComponent(const QByteArray& name) const
{
    if (name == "tx")
        return MTVertexComponent::Tx;
    if (name == "u")
        return MTVertexComponent::U;
    if (name == "v")
        return MTVertexComponent::V;
    ThrowUnknownComponent(name);
}

MTFaceComponent MultiTextureFacePropertyReader::ParseComponent(const QByteArray& name) const
{
    if (name == "tx")
        return MTFaceComponent::Tx;
    if (name == "tn")
        return MTFaceComponent::Tn;
    if (name == "texture_vertex_indices")
        return MTFaceComponent::TextureVertexIndices;
    ThrowUnknownComponent(name);
}

} // namespace Tovo::Geometry::Importers::Ply
