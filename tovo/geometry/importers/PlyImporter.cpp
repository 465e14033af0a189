/*
 * Builds one triangle mesh, with texture and colours where present, from a PLY file. The header is
 * read into a list of elements with a reader and a size for each property, the counts are checked
 * against the bytes left, the body is walked in header order, and the gathered lists are copied
 * into the object last. The header alone describes the body's layout, so values that are not
 * wanted must still be consumed to stay in step. Helpers report trouble by throwing, which Import
 * turns into a log line and an empty result.
 */
#include "tovo/geometry/importers/PlyImporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/PlyDataStream.h"
#include "tovo/geometry/importers/TextNumbers.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/StringUtils.h"

#include <QFile>

#include <climits>
#include <stdexcept>

namespace Tovo::Geometry::Importers {

using namespace Ply;

namespace {

// Header lines longer than this are cut into pieces (each then read as a line of its own).
constexpr qint64 kMaxHeaderLine = 65536;

[[noreturn]] void Fail(const char* message)
{
    throw std::runtime_error(message);
}

// Spaces in a row are not merged: "element  vertex 8" has an empty second part and "vertex" where
// the count is expected. Even an empty line gives one part, which lets ReadHeader look at
// tokens[0] without a test.
std::vector<QByteArray> SplitAtSingleSpaces(const QByteArray& line)
{
    std::vector<QByteArray> tokens;
    for (const QByteArray& part : line.split(' '))
        tokens.push_back(part);
    return tokens;
}

} // namespace

// Import clears m_Object when it succeeds and when it handles a std::exception, so an object is
// left here only if something else ended Import early.
PlyImporter::~PlyImporter()
{
    if (m_Object) {
        std::vector<GeometryObject*> left{m_Object};
        DeleteObjects(left);
    }
}

std::vector<GeometryObject*> PlyImporter::Import()
{
    std::vector<GeometryObject*> result;
    try {
        // The object must exist before the header is read, because textures named or found there
        // are loaded straight into it.
        m_Object = NewObject();
        if (!m_Object)
            Fail("Memory error");
        QFile file(QString::fromStdWString(m_Path));
        if (!file.open(QIODevice::ReadOnly))
            Fail("Can't open file");
        // ReadHeader looks for textures in this folder, so it has to be set first.
        m_Folder = Utils::GetFolder(m_Path);
        // Testing the prefix makes it irrelevant whether the line ends in "\n" or "\r\n".
        if (!file.readLine(kMaxHeaderLine).startsWith("ply"))
            Fail("Wrong file header");
        ReadHeader(file);
        // ReadHeader stops just after the end_header line, so the position is now the first byte
        // of the body and the difference is the body's size.
        PrepareBody(file.size() - file.pos());

        // StepProgress steps once per 256 records, so dividing by 255 gives a maximum the steps
        // cannot pass: 1000 vertices give 3 and make 3 steps, 65280 give 256 and make 255. The
        // SetValue after ReadBody closes the gap.
        qint64 maximum = m_FaceCount / 255 + m_VertexCount / 255;
        // Multi-texture records are skipped without steps when no texture is loaded, so they count
        // only here.
        if (m_TextureLoaded)
            maximum += m_MultiTextureVertexCount / 255 + m_MultiTextureFaceCount / 255;
        // With fewer than 255 vertices and fewer than 255 faces the sum is 0; the range then still
        // gets a length of 1.
        const int progressMaximum = static_cast<int>(std::clamp<qint64>(maximum, 1, INT_MAX));
        if (m_Progress)
            m_Progress->SetRange(0, progressMaximum);
        ReadBody(file);
        if (m_Progress)
            m_Progress->SetValue(progressMaximum);
        // Ownership passes to the caller. The list takes the pointer before m_Object is cleared,
        // so if push_back throws, the handler below still finds the object and deletes it.
        result.push_back(m_Object);
        m_Object = nullptr;
    } catch (const std::exception& error) {
        // The failure may come before or after the real range was set, so a range of its own is
        // set and filled: the display ends complete either way.
        if (m_Progress) {
            m_Progress->SetRange(0, 1);
            m_Progress->SetValue(1);
        }
        Utils::WriteLog("Exception \"%s\" while reading file: %s", error.what(), Utils::StringUtils::ToUtf8(m_Path).c_str());
        if (m_Object) {
            std::vector<GeometryObject*> failed{m_Object};
            DeleteObjects(failed);
            m_Object = nullptr;
        }
    }
    return result;
}

// Lines are handled by their first word, and unknown words such as obj_info are passed over. A
// property line belongs to the element line last read, so m_Elements and the reader lists grow in
// file order, which is the order of the values in the body.
void PlyImporter::ReadHeader(QIODevice& file)
{
    for (;;) {
        if (file.atEnd())
            Fail("Unexpected end of file");
        QByteArray line = file.readLine(kMaxHeaderLine);
        // A "\r\n" ending takes two rounds.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line == "end_header")
            break;
        const std::vector<QByteArray> tokens = SplitAtSingleSpaces(line);
        const QByteArray& keyword = tokens[0];
        if (keyword == "format")
            ReadFormat(tokens);
        else if (keyword == "comment") {
            if (tokens.size() >= 3 && tokens[1] == "TextureFile")
                ReadTextureComment(tokens);
        } else if (keyword == "element") {
            if (tokens.size() < 3)
                Fail("Invalid element description");
            bool ok = false;
            const int64_t count = ParseInteger(std::string_view(tokens[2].constData(), tokens[2].size()), ok);
            // Counts are kept in 32 bits, so 4294967296 is refused here instead of wrapping to 0.
            // Zero passes; PrepareBody refuses it for vertices and faces.
            if (!ok || count < 0 || count > UINT32_MAX)
                Fail("Invalid element description");
            ElementKind kind = ElementKind::Other;
            uint32_t* storedCount = nullptr;
            if (tokens[1] == "vertex") {
                kind = ElementKind::Vertex;
                storedCount = &m_VertexCount;
            } else if (tokens[1] == "face") {
                kind = ElementKind::Face;
                storedCount = &m_FaceCount;
            } else if (tokens[1] == "multi_texture_vertex") {
                kind = ElementKind::MultiTextureVertex;
                storedCount = &m_MultiTextureVertexCount;
            } else if (tokens[1] == "multi_texture_face") {
                kind = ElementKind::MultiTextureFace;
                storedCount = &m_MultiTextureFaceCount;
            }
            // A second element of a known kind would read its records into the first one's arrays.
            for (const Element& element : m_Elements)
                if (kind != ElementKind::Other && element.kind == kind)
                    Fail("Duplicate element");
            if (storedCount)
                *storedCount = static_cast<uint32_t>(count);
            // Elements of other kinds are listed too, because their records lie in the body and
            // have to be skipped there.
            m_Elements.push_back(Element{kind, static_cast<uint32_t>(count), {}});
        } else if (keyword == "property") {
            AddProperty(tokens);
        }
    }
    // This waits for the end of the header, since a texture comment may stand after the element
    // lines.
    if (!m_TextureLoaded)
        FindDefaultTexture();
}

void PlyImporter::ReadFormat(const std::vector<QByteArray>& tokens)
{
    if (tokens.size() < 2)
        Fail("Not enough format tokens");
    // The version number that follows the format's name is not looked at.
    if (tokens[1] == "ascii")
        m_Format = DataStream::Ascii;
    else if (tokens[1] == "binary_little_endian")
        m_Format = DataStream::BinaryLittleEndian;
    else if (tokens[1] == "binary_big_endian")
        m_Format = DataStream::BinaryBigEndian;
    else
        Fail("Unknown file format");
}

void PlyImporter::ReadTextureComment(const std::vector<QByteArray>& tokens)
{
    const std::wstring name = Decode(tokens[2]);
    // The name is appended to the model's folder. A texture that does not load is no failure of
    // the model: the flag is false, and unless a later comment sets it, ReadHeader falls back to
    // the default names.
    m_TextureLoaded = m_Object->LoadTextureImage(m_Folder + name);
    if (!m_TextureLoaded)
        Utils::WriteLog("Could not find texture file \"%s\" while reading model: %s", Utils::StringUtils::ToUtf8(name).c_str(),
                        Utils::StringUtils::ToUtf8(m_Path).c_str());
}

void PlyImporter::AddProperty(const std::vector<QByteArray>& tokens)
{
    // Property lines before the first element line are ignored.
    if (m_Elements.empty())
        return;
    if (tokens.size() < 3)
        Fail("Invalid property description");
    Element& element = m_Elements.back();
    // A plain line reads "property float x", a list line "property list uchar int vertex_indices".
    // In a list line the value type moves from token 1 to 3 and the name from 2 to 4, with the
    // count type at 2.
    const bool isList = tokens[1].toLower() == "list";
    if (isList && tokens.size() < 5)
        Fail("Invalid property description");
    const PropertyType valueType = ParsePropertyType(isList ? tokens[3] : tokens[1]);
    const PropertyType countType = isList ? ParsePropertyType(tokens[2]) : NoList;
    // List marks a kind of property, whereas a count or an item has to be a single value.
    if (valueType == List || countType == List)
        Fail("Unsupported type");
    // This is recorded even for properties that also get a reader: PrepareBody and FaceDataOffset
    // compute sizes from this list, and SkipElement walks it.
    element.skipped.push_back(SkippedProperty{valueType, countType});
    const QByteArray& name = isList ? tokens[4] : tokens[2];

    switch (element.kind) {
    case ElementKind::Vertex: {
        // A list of values has no single place in a vertex.
        if (isList)
            Fail("Unsupported type");
        VertexPropertyReader reader(valueType, m_Format, NoList);
        reader.Initialise(name);
        // One of the two is enough for the array to be made; the other coordinate then stays 0.
        if (reader.component == VertexComponent::U || reader.component == VertexComponent::V)
            m_HasVertexTextureCoordinates = true;
        if (reader.component == VertexComponent::Red || reader.component == VertexComponent::Green ||
            reader.component == VertexComponent::Blue)
            m_HasVertexColors = true;
        // The reader is added whatever its component is, so that ReadVertices consumes the value
        // and stays in step with the file.
        m_VertexReaders.push_back(reader);
        break;
    }
    case ElementKind::Face: {
        // ReadFaces needs the count type to read the count before the items. NoList is let through
        // here and refused when the first face is read.
        FacePropertyReader reader(valueType, m_Format, countType);
        reader.Initialise(name);
        m_FaceReaders.push_back(reader);
        break;
    }
    case ElementKind::MultiTextureVertex: {
        if (isList)
            Fail("Unsupported type");
        MultiTextureVertexPropertyReader reader(valueType, m_Format, NoList);
        reader.Initialise(name);
        m_MultiTextureVertexReaders.push_back(reader);
        break;
    }
    case ElementKind::MultiTextureFace: {
        MultiTextureFacePropertyReader reader(valueType, m_Format, countType);
        reader.Initialise(name);
        m_MultiTextureFaceReaders.push_back(reader);
        break;
    }
    case ElementKind::Other:
        break;
    }
}

void PlyImporter::FindDefaultTexture()
{
    // For head.ply the order is head.jpg, head.png, then texture.jpg and texture.png in the
    // model's folder; the first one that loads is kept.
    const std::wstring candidates[] = {Utils::ChangeFileExtension(m_Path, L".jpg"),
                                       Utils::ChangeFileExtension(m_Path, L".png"), m_Folder + L"texture.jpg",
                                       m_Folder + L"texture.png"};
    for (const std::wstring& candidate : candidates)
        if (m_Object->LoadTextureImage(candidate)) {
            m_TextureLoaded = true;
            return;
        }
    Utils::WriteLog("Could not find any default texture texture file while reading model: %s",
                    Utils::StringUtils::ToUtf8(m_Path).c_str());
}

void PlyImporter::PrepareBody(qint64 bytesLeft)
{
    // Every record takes at least this many bytes (an ASCII value is one character and a
    // separator, the last one of the file may lack its separator), so counts beyond the file's
    // size are refused before anything is allocated for them.
    const bool ascii = m_Format == DataStream::Ascii;
    // A list may be empty, so its count is all that it is sure to take.
    const auto leastBytes = [ascii](const SkippedProperty& property) -> qint64 {
        return ascii ? 2 : BinarySize(property.countType != NoList ? property.countType : property.valueType);
    };
    // The -1 stands for the separator that may be missing at the end. In ASCII, 8 vertices of x, y
    // and z need 3 * 2 * 8 = 48 bytes and 12 faces of one list need 2 * 12 = 24, together 71.
    qint64 needed = ascii ? -1 : 0;
    for (const Element& element : m_Elements) {
        qint64 recordBytes = 0;
        for (const SkippedProperty& property : element.skipped)
            recordBytes += leastBytes(property);
        // A record without properties counts as one byte, so the file's size also limits how many
        // empty records the body loops walk through.
        needed += std::max<qint64>(recordBytes, 1) * element.count;
        if (needed > bytesLeft)
            Fail("Unexpected end of file");
    }
    // Only a mesh is geometry: vertices and faces that name them. A coordinate the vertices do
    // not have is 0.
    bool hasIndices = false;
    for (const FacePropertyReader& reader : m_FaceReaders)
        hasIndices = hasIndices || reader.component == FaceComponent::VertexIndices;
    if (m_VertexCount == 0 || m_FaceCount == 0 || !hasIndices)
        Fail("No mesh in file");
    // A quad becomes two triangles, so INT_MAX / 2 faces still give a triangle count that fits an
    // int. The vertex limit is what lets ReadFaces cast checked indices to int32_t without loss.
    if (m_VertexCount > INT_MAX / 2 || m_FaceCount > INT_MAX / 2)
        Fail("Memory error");
}

// Gives the bytes from the start of the body to the first face, or -1 when that depends on the
// data. With 100 vertices of three floats and three uchars before the faces it is 100 * 15 = 1500;
// with the faces first it is 0, so callers must compare with >= 0.
qint64 PlyImporter::FaceDataOffset() const
{
    // Binary records of fixed size before the faces put them at a known offset.
    if (m_Format == DataStream::Ascii)
        return -1;
    qint64 offset = 0;
    for (const Element& element : m_Elements) {
        if (element.kind == ElementKind::Face)
            return offset;
        qint64 recordBytes = 0;
        for (const SkippedProperty& property : element.skipped) {
            // The length of a list can differ from record to record, so what follows it has no
            // fixed place.
            if (property.countType != NoList)
                return -1;
            recordBytes += BinarySize(property.valueType);
        }
        offset += recordBytes * element.count;
    }
    return -1;
}

void PlyImporter::AllocateVertices()
{
    if (!m_Object->CreateVertices(m_VertexCount))
        Fail("Memory error");
    if (m_HasVertexColors && !m_Object->CreateVertexPrimaryColors(m_VertexCount))
        Fail("Memory error");
    // Each vertex has two floats, u at 2 * i and v at 2 * i + 1.
    if (m_HasVertexTextureCoordinates)
        m_VertexTextureCoordinates.assign(static_cast<size_t>(m_VertexCount) * 2, 0.0f);
}

void PlyImporter::ReadBody(QIODevice& file)
{
    // The faces are read first when they can be found without reading what lies before them:
    // a file whose faces are damaged is refused before its vertex arrays are allocated, and
    // the face arrays only grow with the faces the file really holds.
    const qint64 bodyStart = file.pos();
    const qint64 faceOffset = FaceDataOffset();
    if (faceOffset >= 0) {
        if (!file.seek(bodyStart + faceOffset))
            Fail("Unexpected end of file");
        DataStream faces(file, m_Format);
        ReadFaces(faces, m_FaceCount);
        // The stream above has read ahead by an unknown amount, so the file is put back to the
        // absolute start of the body before a second stream, with an empty buffer of its own,
        // walks it.
        if (!file.seek(bodyStart))
            Fail("Can't open file");
    }
    // ReadVertices writes straight into these arrays, so they must exist before the walk.
    AllocateVertices();
    DataStream stream(file, m_Format);
    for (const Element& element : m_Elements) {
        switch (element.kind) {
        case ElementKind::Vertex:
            ReadVertices(stream, element.count);
            break;
        case ElementKind::Face:
            // Faces read ahead of the walk must still be passed over, or the elements after them
            // would be read from the wrong place.
            if (faceOffset >= 0)
                SkipElement(stream, element);
            else
                ReadFaces(stream, element.count);
            break;
        case ElementKind::MultiTextureVertex:
            if (m_TextureLoaded)
                ReadMultiTextureVertices(stream, element.count);
            else
                SkipElement(stream, element);
            break;
        case ElementKind::MultiTextureFace:
            if (m_TextureLoaded)
                ReadMultiTextureFaces(stream, element.count);
            else
                SkipElement(stream, element);
            break;
        case ElementKind::Other:
            SkipElement(stream, element);
            break;
        }
    }
    // This has to wait for the whole walk: the multi-texture faces name multi-texture vertices by
    // index, and the file may hold these elements in either order.
    FinishMesh();
}

void PlyImporter::StepProgress(uint32_t index)
{
    // The steps fall on index 255, 511, 767 and so on, so fewer than 256 records make none.
    if (m_Progress && index % 256 == 255)
        m_Progress->Step();
}

void PlyImporter::ReadVertices(DataStream& stream, uint32_t count)
{
    const bool ascii = m_Format == DataStream::Ascii;
    Vertex* vertices = m_Object->GetVertices();
    // Colours are taken from binary files only; ASCII files keep white vertices.
    Math::Color* colors = (m_HasVertexColors && !ascii) ? m_Object->GetPrimaryColors() : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        // The coordinates come in the order of the property lines, which need not be x, y, z. They
        // are gathered here and converted together once the record is complete.
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        for (const VertexPropertyReader& reader : m_VertexReaders) {
            const float value = ascii ? stream.ReadAsciiFloat() : ReadFloatValue(stream, reader.valueType);
            switch (reader.component) {
            case VertexComponent::X:
                xyz[0] = value;
                break;
            case VertexComponent::Y:
                xyz[1] = value;
                break;
            case VertexComponent::Z:
                xyz[2] = value;
                break;
            case VertexComponent::U:
                // PrepareBody limits the vertex count to INT_MAX / 2, so 2 * i + 1 stays within 32
                // bits.
                m_VertexTextureCoordinates[2 * i] = value;
                break;
            case VertexComponent::V:
                // v is turned over: 0.25 in the file is stored as 0.75.
                m_VertexTextureCoordinates[2 * i + 1] = 1.0f - value;
                break;
            case VertexComponent::Red:
                // Without a colour array the value has still been consumed above and is dropped
                // here. With one, the file's 0 to 255 becomes 0 to 1.
                if (colors)
                    colors[i].r = value / 255.0f;
                break;
            case VertexComponent::Green:
                if (colors)
                    colors[i].g = value / 255.0f;
                break;
            case VertexComponent::Blue:
                if (colors)
                    colors[i].b = value / 255.0f;
                break;
            default:
                break;
            }
        }
        vertices[i].position = ToScenePoint(xyz[0], xyz[1], xyz[2]);
        StepProgress(i);
    }
}

// Appends one triangle to m_Faces for a face of three indices and two for a face of four. The
// results go into the importer's own lists and not into m_Object, which is why ReadBody can call
// this before AllocateVertices.
void PlyImporter::ReadFaces(DataStream& stream, uint32_t count)
{
    const bool ascii = m_Format == DataStream::Ascii;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t indices[4] = {0, 0, 0, 0};
        uint32_t indexCount = 0;
        float texture[6] = {};
        bool textured = false;
        for (const FacePropertyReader& reader : m_FaceReaders) {
            // The count lies before the items, so it is read before the component is looked at. A
            // property that is no list has no count to read, and both branches below refuse it.
            const uint32_t listCount = reader.countType == NoList  ? 0
                                       : ascii                     ? stream.ReadAsciiUnsigned()
                                                                   : ReadUnsignedValue(stream, reader.countType);
            if (reader.component == FaceComponent::VertexIndices) {
                if (reader.countType == NoList)
                    Fail("Vertex indices of face must be list");
                // This test also keeps the loop below within the four places of indices.
                if (listCount != 3 && listCount != 4)
                    Fail("Unsupported number of face indexes");
                indexCount = listCount;
                for (uint32_t k = 0; k < listCount; ++k)
                    indices[k] = ascii ? stream.ReadAsciiUnsigned() : ReadUnsignedValue(stream, reader.valueType);
            } else {
                if (reader.countType == NoList)
                    Fail("Texture coordinates must be list");
                if (listCount != 6)
                    Fail("Unsupported number of texture coordinates");
                // The values are three (u, v) pairs in corner order, with v at 1, 3 and 5; these
                // are turned over as in ReadVertices.
                for (int k = 0; k < 6; ++k)
                    texture[k] = ascii ? stream.ReadAsciiFloat() : ReadFloatValue(stream, reader.valueType);
                texture[1] = 1.0f - texture[1];
                texture[3] = 1.0f - texture[3];
                texture[5] = 1.0f - texture[5];
                textured = true;
            }
        }
        // The comparison is unsigned, so an index of -1 arrives as 4294967295 and is refused as
        // well. The casts to int32_t below rely on this check.
        for (uint32_t k = 0; k < indexCount; ++k)
            if (indices[k] >= m_VertexCount)
                Fail("Vertex index out of range");
        if (indexCount >= 3) {
            // A quad 4 5 6 7 is cut along its first and third corners: 4 5 6 here and 4 6 7 below.
            m_Faces.push_back(OrientedFace(static_cast<int32_t>(indices[0]), static_cast<int32_t>(indices[1]),
                                           static_cast<int32_t>(indices[2])));
            // All faces of the file have the same properties, so m_FaceTextures ends either empty
            // or with one record per triangle in the order of m_Faces, which is what FinishMesh
            // copies. OrientedTexture goes with OrientedFace so that the pairs follow their
            // corners.
            if (textured)
                m_FaceTextures.push_back(OrientedTexture(texture));
        }
        if (indexCount == 4) {
            m_Faces.push_back(OrientedFace(static_cast<int32_t>(indices[0]), static_cast<int32_t>(indices[2]),
                                           static_cast<int32_t>(indices[3])));
            // The six values cover one triangle: the second one keeps the corners it shares
            // with it (first and third) and (0, 0) for the fourth vertex, so that every face
            // has its record.
            if (textured) {
                const float second[6] = {texture[0], texture[1], texture[4], texture[5], 0.0f, 0.0f};
                m_FaceTextures.push_back(OrientedTexture(second));
            }
        }
        StepProgress(i);
    }
}

void PlyImporter::ReadMultiTextureVertices(DataStream& stream, uint32_t count)
{
    const bool ascii = m_Format == DataStream::Ascii;
    // A coordinate the records do not have stays 0.
    m_MultiTextureVertices.assign(static_cast<size_t>(count) * 2, 0.0f);
    for (uint32_t i = 0; i < count; ++i) {
        for (const MultiTextureVertexPropertyReader& reader : m_MultiTextureVertexReaders) {
            if (reader.component == MTVertexComponent::Tx) {
                // The texture number is read to stay in step; one texture is used.
                if (ascii)
                    stream.ReadAsciiUnsigned();
                else
                    ReadByteValue(stream, reader.valueType);
                continue;
            }
            const float value = ascii ? stream.ReadAsciiFloat() : ReadFloatValue(stream, reader.valueType);
            // Both values are kept as read, without the 1 - v of ReadVertices and ReadFaces.
            m_MultiTextureVertices[2 * i + (reader.component == MTVertexComponent::U ? 0 : 1)] = value;
        }
        StepProgress(i);
    }
}

// Gathers the records without checking their indices: the multi-texture vertices they name may
// come later in the file, so FinishMesh does the checks.
void PlyImporter::ReadMultiTextureFaces(DataStream& stream, uint32_t count)
{
    const bool ascii = m_Format == DataStream::Ascii;
    for (uint32_t i = 0; i < count; ++i) {
        MultiTextureFace record{0, {0, 0, 0}};
        for (const MultiTextureFacePropertyReader& reader : m_MultiTextureFaceReaders) {
            switch (reader.component) {
            case MTFaceComponent::Tx:
                if (ascii)
                    stream.ReadAsciiUnsigned();
                else
                    ReadByteValue(stream, reader.valueType);
                break;
            case MTFaceComponent::Tn:
                // This number, not the order in the file, says which texture record the three
                // corners are written to.
                record.recordIndex = ascii ? stream.ReadAsciiUnsigned() : ReadUnsignedValue(stream, reader.valueType);
                break;
            case MTFaceComponent::TextureVertexIndices: {
                if (reader.countType == NoList)
                    Fail("Texture vertex indices must be list");
                const uint32_t listCount =
                    ascii ? stream.ReadAsciiUnsigned() : ReadUnsignedValue(stream, reader.countType);
                // One index per triangle corner is expected, and record.vertices has room for no
                // more.
                if (listCount != 3)
                    Fail("Unsupported number of texture coordinates");
                // The indices are read as signed numbers, so a negative one is still recognisable
                // in FinishMesh.
                for (int k = 0; k < 3; ++k)
                    record.vertices[k] = ascii ? stream.ReadAsciiInt() : ReadIntValue(stream, reader.valueType);
                break;
            }
            }
        }
        m_MultiTextureFaces.push_back(record);
        StepProgress(i);
    }
}

void PlyImporter::SkipElement(DataStream& stream, const Element& element)
{
    // Records are skipped value by value, since a list has to be counted anew in each of them.
    for (uint32_t i = 0; i < element.count; ++i)
        for (const SkippedProperty& property : element.skipped)
            stream.SkipValue(property.valueType, property.countType);
}

void PlyImporter::FinishMesh()
{
    // Every face read names vertices of the file (checked as it was read).
    if (m_Faces.empty())
        Fail("No mesh in file");
    if (m_Faces.size() > INT_MAX || !m_Object->CreateFaces(static_cast<unsigned>(m_Faces.size())))
        Fail("Memory error");
    // m_Faces stays filled, because the coordinates per vertex are looked up through it further
    // down.
    std::copy(m_Faces.begin(), m_Faces.end(), m_Object->GetFaces());

    // Texture coordinates have three possible sources, taken in turn: multi-texture records,
    // vertices and face lists. Each asks the object for an array of its own size and fills it, so
    // in a file with several sources the face lists have the last word, then the vertices.
    if (m_TextureLoaded) {
        // Unlike the face array, a texture array that cannot be made is no failure: the block is
        // passed over and the mesh is kept.
        if (!m_MultiTextureFaces.empty() && m_Object->CreateTextureCooridnates(m_MultiTextureFaceCount)) {
            const size_t textureVertexCount = m_MultiTextureVertices.size() / 2;
            for (const MultiTextureFace& record : m_MultiTextureFaces) {
                // The array was made with m_MultiTextureFaceCount records, so with 12 of them 11
                // is the last index that may be written.
                if (record.recordIndex >= m_MultiTextureFaceCount)
                    Fail("Texture record index out of range");
                float corners[6];
                for (int k = 0; k < 3; ++k) {
                    const int32_t vertex = record.vertices[k];
                    if (vertex < 0 || static_cast<size_t>(vertex) >= textureVertexCount)
                        Fail("Texture vertex index out of range");
                    // Vertex 5 has its u at 10 and its v at 11; corner k takes them to 2 * k and 2
                    // * k + 1.
                    corners[2 * k] = m_MultiTextureVertices[2 * static_cast<size_t>(vertex)];
                    corners[2 * k + 1] = m_MultiTextureVertices[2 * static_cast<size_t>(vertex) + 1];
                }
                m_Object->GetTextureCoordinates()[record.recordIndex] = OrientedTexture(corners);
            }
        }
        if (m_HasVertexTextureCoordinates && m_Object->CreateTextureCooridnates(static_cast<unsigned>(m_Faces.size()))) {
            FaceTextureCoordinates* records = m_Object->GetTextureCoordinates();
            // The faces are stored in their final corner order already.
            for (size_t f = 0; f < m_Faces.size(); ++f)
                for (int k = 0; k < 3; ++k) {
                    // Triangles that share a vertex get the same pair for it. The index was
                    // checked against the vertex count in ReadFaces, and the coordinate array has
                    // two values for each vertex, so the lookup stays inside it.
                    const size_t vertex = static_cast<size_t>(m_Faces[f].corners[k]);
                    records[f].values[2 * k] = m_VertexTextureCoordinates[2 * vertex];
                    records[f].values[2 * k + 1] = m_VertexTextureCoordinates[2 * vertex + 1];
                }
        }
        if (!m_FaceTextures.empty() && m_Object->CreateTextureCooridnates(static_cast<unsigned>(m_FaceTextures.size())))
            std::copy(m_FaceTextures.begin(), m_FaceTextures.end(), m_Object->GetTextureCoordinates());
    }
    m_Object->SetRenderWithColor(m_HasVertexColors);
}

} // namespace Tovo::Geometry::Importers
