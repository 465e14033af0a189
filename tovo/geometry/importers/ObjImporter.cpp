#include "tovo/geometry/importers/ObjImporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/ObjLineCounts.h"
#include "tovo/geometry/importers/TextLines.h"
#include "tovo/geometry/importers/TextNumbers.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/StringUtils.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <new>
#include <string>

namespace Tovo::Geometry::Importers {

namespace {

// The longest line read (a face of tens of thousands of corners): a longer one is a damaged
// file, never held whole.
constexpr qint64 kMaxLineLength = 1 << 20;

// The integer of a token as the index parts of a face read it: 0 when it is none.
int64_t IndexValue(std::string_view token)
{
    bool ok = false;
    return ParseInteger(token, ok);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// What follows the first count characters of text; empty when it has no more.
std::string_view After(std::string_view text, std::size_t count)
{
    return text.size() > count ? text.substr(count) : std::string_view();
}

} // namespace

std::vector<GeometryObject*> ObjImporter::Import()
{
    // The lists grow with the file; a file larger than the memory left ends the import, not the
    // program.
    try {
        return ReadObjects();
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("ObjImporter::Import memory error");
        DeleteObjects(m_Objects);
        ReleaseVertices();
        ReleaseFaces();
        return {};
    }
}

std::vector<GeometryObject*> ObjImporter::ReadObjects()
{
    QFile file(QString::fromStdWString(m_Path));
    if (!file.open(QIODevice::ReadOnly)) {
        Utils::WriteLog("Can't open file");
        return {};
    }
    m_Folder = Utils::GetFolder(m_Path);
    const int fileSize = static_cast<int>(std::min<qint64>(file.size(), INT_MAX));
    if (m_Progress)
        m_Progress->SetRange(0, fileSize);
    // Each object's lines are counted in one quick pass over the file, so that the reading pass
    // sizes its lists once instead of letting them grow (a list that doubles holds up to twice
    // its contents, three times while it moves). The counts are hints: a line they misjudge
    // only makes a list grow.
    ObjLineCounts counts;
    if (!counts.Count(file, kMaxLineLength)) {
        Utils::WriteLog("ObjImporter::Import line longer than %lld bytes", static_cast<long long>(kMaxLineLength));
        return {};
    }
    // A file without a triangle holds no mesh: it is not read again.
    if (!counts.MayHoldFaces()) {
        Utils::WriteLog("ObjImporter::Import no face");
        return {};
    }
    if (!file.seek(0)) {
        Utils::WriteLog("ObjImporter::Import can't read the file again");
        return {};
    }
    size_t object = 0;
    const auto reserve = [&] {
        if (object >= counts.Objects().size())
            return;
        const ObjLineCounts::Object& lines = counts.Objects()[object];
        m_Vertices.reserve(lines.vertices);
        m_Colors.reserve(lines.colors);
        m_Faces.reserve(lines.faces);
    };
    reserve();

    int linesSinceProgress = 0;
    TextLines lines(file, kMaxLineLength);
    std::string_view line;
    while (lines.Next(line)) {
        line = Trimmed(line);
        if (StartsWith(line, "#"))
            continue;
        if (StartsWith(line, "mtllib "))
            LoadMaterialLibrary(Decode(After(line, 7)));
        else if (StartsWith(line, "v "))
            ReadVertex(SplitAtSpaces(line));
        else if (StartsWith(line, "vt "))
            ReadTextureCoordinate(SplitAtSpaces(line));
        else if (StartsWith(line, "f ")) {
            if (!m_FacesDamaged)
                ReadFace(SplitAtSpaces(line));
        } else if (StartsWith(line, "o ")) {
            FinishObject();
            // The name is what stands between the first and the second space.
            const std::string_view rest = line.substr(2);
            StartObject(rest.substr(0, rest.find(' ')));
            ++object;
            reserve();
        } else if (StartsWith(line, "usemtl "))
            UseMaterial(Decode(After(line, 7)));
        if (++linesSinceProgress == 4096) {
            linesSinceProgress = 0;
            if (m_Progress)
                m_Progress->SetValue(static_cast<int>(std::min<qint64>(lines.Position(), fileSize)));
        }
    }
    if (lines.TooLong()) {
        Utils::WriteLog("ObjImporter::Import line longer than %lld bytes", static_cast<long long>(kMaxLineLength));
        DeleteObjects(m_Objects);
        return {};
    }
    FinishObject();
    if (m_Progress)
        m_Progress->SetValue(fileSize);
    std::vector<GeometryObject*> objects;
    objects.swap(m_Objects);
    return objects;
}

const std::vector<std::string_view>& ObjImporter::SplitAtSpaces(std::string_view line)
{
    Split(line, ' ', false, m_Tokens);
    return m_Tokens;
}

void ObjImporter::ReadVertex(const std::vector<std::string_view>& tokens)
{
    // Missing coordinates read as 0, so that the vertex still takes its number.
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 1; i <= 3 && i < tokens.size(); ++i)
        xyz[i - 1] = ParseFloat(tokens[i]);
    m_Vertices.push_back(ToScenePoint(xyz[0], xyz[1], xyz[2]));
    if (tokens.size() >= 7)
        m_Colors.emplace_back(ParseFloat(tokens[4]), ParseFloat(tokens[5]), ParseFloat(tokens[6]),
                              1.0f);
}

void ObjImporter::ReadTextureCoordinate(const std::vector<std::string_view>& tokens)
{
    if (tokens.size() < 3)
        return;
    m_TextureCoordinates.emplace_back(ParseFloat(tokens[1]), ParseFloat(tokens[2]));
}

void ObjImporter::ReadCorner(std::string_view token, int32_t& vertex, float uv[2], bool& textured) const
{
    const std::size_t slash = token.find('/');
    int64_t v = IndexValue(token.substr(0, slash));
    if (v < 0)
        v += static_cast<int64_t>(m_VerticesHandedOut + m_Vertices.size()) + 1;
    v -= static_cast<int64_t>(m_VerticesHandedOut) + 1;
    // Out of the int range counts as out of the object: FinishObject drops the object.
    vertex = (v >= INT32_MIN && v <= INT32_MAX) ? static_cast<int32_t>(v) : -1;
    uv[0] = uv[1] = 0.0f;
    textured = false;
    // The texture index stands between the first and the second slash.
    std::string_view texture;
    if (slash != std::string_view::npos) {
        texture = token.substr(slash + 1);
        texture = texture.substr(0, texture.find('/'));
    }
    if (!texture.empty()) {
        textured = true;
        int64_t t = IndexValue(texture);
        if (t < 0)
            t += static_cast<int64_t>(m_TextureCoordinates.size()) + 1;
        // A texture index that names no "vt" line leaves the corner at (0, 0).
        if (t >= 1 && t <= static_cast<int64_t>(m_TextureCoordinates.size())) {
            uv[0] = m_TextureCoordinates[static_cast<size_t>(t - 1)].first;
            uv[1] = 1.0f - m_TextureCoordinates[static_cast<size_t>(t - 1)].second;
        }
    }
}

void ObjImporter::ReadFace(const std::vector<std::string_view>& tokens)
{
    // Fewer than three corners make no triangle; the faces of an object already found damaged
    // are not kept.
    if (tokens.size() < 4 || m_FacesDamaged)
        return;
    int32_t corners[4] = {0, 0, 0, 0};
    float uv[8] = {};
    bool textured = false;
    const size_t cornerCount = tokens.size() == 5 ? 4 : 3;
    for (size_t j = 0; j < cornerCount; ++j) {
        bool cornerTextured = false;
        ReadCorner(tokens[j + 1], corners[j], uv + 2 * j, cornerTextured);
        textured = textured || cornerTextured;
        // A face names vertices of its own object, read before or after it: one that names a
        // vertex before the object's first damages the object, which is dropped when it ends;
        // its faces are not held until then. Indices past the vertices read so far are checked
        // when the object ends.
        if (corners[j] < 0) {
            m_FacesDamaged = true;
            ReleaseFaces();
            return;
        }
        m_LargestCorner = std::max(m_LargestCorner, corners[j]);
    }
    // Texture records are kept from the first textured face on, zeros for the faces before it.
    if (textured && !m_AnyFaceTextured)
        m_FaceTextures.assign(m_Faces.size(), FaceTextureCoordinates());
    m_AnyFaceTextured = m_AnyFaceTextured || textured;
    auto append = [&](int i0, int i1, int i2) {
        m_Faces.push_back(OrientedFace(corners[i0], corners[i1], corners[i2]));
        const float fileOrder[6] = {uv[2 * i0], uv[2 * i0 + 1], uv[2 * i1], uv[2 * i1 + 1], uv[2 * i2], uv[2 * i2 + 1]};
        if (m_AnyFaceTextured)
            m_FaceTextures.push_back(OrientedTexture(fileOrder));
    };
    append(0, 1, 2);
    if (cornerCount == 4)
        append(0, 2, 3);
}

void ObjImporter::ReleaseFaces()
{
    std::vector<Face>().swap(m_Faces);
    std::vector<FaceTextureCoordinates>().swap(m_FaceTextures);
    m_AnyFaceTextured = false;
}

void ObjImporter::ReleaseVertices()
{
    m_VerticesHandedOut += m_Vertices.size();
    std::vector<Math::Point>().swap(m_Vertices);
    std::vector<Math::Color>().swap(m_Colors);
}

void ObjImporter::StartObject(std::string_view name)
{
    GeometryObject* object = NewObject();
    if (!object) {
        Utils::WriteLog("ObjImporter::StartObject memory error (%d)", static_cast<int>(m_Objects.size()));
        return;
    }
    m_Objects.push_back(object);
    // Without history: the object is not in any scene yet and may still be dropped.
    object->SetName(Decode(name), false);
}

void ObjImporter::FinishObject()
{
    const bool damaged = m_FacesDamaged;
    const int32_t largestCorner = m_LargestCorner;
    m_FacesDamaged = false;
    m_LargestCorner = -1;
    if (m_Vertices.empty()) {
        // Its faces name no vertex of it.
        ReleaseFaces();
        if (!m_Objects.empty()) {
            std::vector<GeometryObject*> last{m_Objects.back()};
            m_Objects.pop_back();
            DeleteObjects(last);
        }
        return;
    }
    if (m_Objects.empty()) {
        GeometryObject* object = NewObject();
        if (!object) {
            Utils::WriteLog("ObjImporter::FinishObject memory error (%d)", 0);
            return;
        }
        m_Objects.push_back(object);
    }
    GeometryObject* object = m_Objects.back();

    auto dropObject = [this]() {
        std::vector<GeometryObject*> last{m_Objects.back()};
        m_Objects.pop_back();
        DeleteObjects(last);
        ReleaseFaces();
        m_CurrentMaterial = Material();
    };

    const size_t vertexCount = m_Vertices.size();
    const size_t colorCount = m_Colors.size();
    if (damaged || static_cast<int64_t>(largestCorner) >= static_cast<int64_t>(vertexCount) ||
        vertexCount > INT_MAX || m_Faces.size() > INT_MAX ||
        !object->CreateVertices(static_cast<unsigned>(vertexCount))) {
        ReleaseVertices();
        dropObject();
        return;
    }
    for (size_t i = 0; i < vertexCount; ++i)
        object->GetVertices()[i].position = m_Vertices[i];
    if (colorCount > 0 && object->CreateVertexPrimaryColors(static_cast<unsigned>(colorCount)))
        std::copy(m_Colors.begin(), m_Colors.end(), object->GetPrimaryColors());
    ReleaseVertices();

    // Every face names a vertex of the object (checked above).
    if (!object->CreateFaces(static_cast<unsigned>(m_Faces.size()))) {
        dropObject();
        return;
    }
    std::copy(m_Faces.begin(), m_Faces.end(), object->GetFaces());

    if (!m_CurrentMaterial.textureFile.empty())
        object->LoadTextureImage(m_Folder + m_CurrentMaterial.textureFile);
    if (m_AnyFaceTextured && object->CreateTextureCooridnates(static_cast<unsigned>(m_FaceTextures.size())))
        std::copy(m_FaceTextures.begin(), m_FaceTextures.end(), object->GetTextureCoordinates());
    ReleaseFaces();
    m_CurrentMaterial = Material();
}

void ObjImporter::UseMaterial(const std::wstring& name)
{
    if (const Material* material = FindMaterial(name))
        m_CurrentMaterial = *material;
    else
        Utils::WriteLog("Material not found in mtl file");
}

const ObjImporter::Material* ObjImporter::FindMaterial(const std::wstring& name) const
{
    for (const Material& material : m_Materials)
        if (material.name == name)
            return &material;
    return nullptr;
}

void ObjImporter::LoadMaterialLibrary(const std::wstring& name)
{
    QFile file(QString::fromStdWString(m_Folder + name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Utils::WriteLog("Can't open material file");
        return;
    }
    ReadMaterialFile(file);
}

void ObjImporter::ReadMaterialFile(QIODevice& file)
{
    TextLines lines(file, kMaxLineLength);
    std::string_view line;
    while (lines.Next(line)) {
        line = Trimmed(line);
        const std::vector<std::string_view>& tokens = SplitAtSpaces(line);
        if (tokens.empty())
            continue;
        if (tokens[0] == "newmtl")
            m_Materials.push_back(Material{Decode(After(line, 7)), std::wstring()});
        else if (tokens[0] == "map_Kd" && !m_Materials.empty())
            m_Materials.back().textureFile = Decode(After(line, 7));
    }
    if (lines.TooLong())
        Utils::WriteLog("ObjImporter::ReadMaterialFile line longer than %lld bytes", static_cast<long long>(kMaxLineLength));
}

} // namespace Tovo::Geometry::Importers
