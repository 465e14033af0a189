#include "tovo/geometry/importers/ObjImporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/TextNumbers.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/StringUtils.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace Tovo::Geometry::Importers {

namespace {

// The longest line read (a face of tens of thousands of corners): a longer one is a damaged
// file, never held whole (a large file of zeros would otherwise be one line in memory).
constexpr qint64 kMaxLineLength = 1 << 20;

// Lines are read through one buffer of kMaxLineLength bytes kept for the whole file: the
// readLine that returns a new array allocates its whole limit for every line.
QByteArray LineBuffer()
{
    return QByteArray(static_cast<int>(kMaxLineLength) + 1, Qt::Uninitialized);
}

// The next line, trimmed; false when it is longer than kMaxLineLength.
bool ReadLine(QIODevice& file, QByteArray& buffer, QByteArray& line)
{
    const qint64 length = file.readLine(buffer.data(), buffer.size());
    line = QByteArray(buffer.constData(), static_cast<int>(std::max<qint64>(length, 0)));
    const bool whole = line.endsWith('\n') || file.atEnd();
    line = line.trimmed();
    return whole;
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Parts of the line between spaces; empty parts are dropped unless keepEmpty.
std::vector<QByteArray> SplitAtSpaces(const QByteArray& line, bool keepEmpty)
{
    std::vector<QByteArray> tokens;
    for (const QByteArray& part : line.split(' '))
        if (keepEmpty || !part.isEmpty())
            tokens.push_back(part);
    return tokens;
}

// The integer of a token as the index parts of a face read it: 0 when it is none.
int64_t IndexValue(const QByteArray& token)
{
    bool ok = false;
    return ParseInteger(View(token), ok);
}

// Lines of one object of the file (the lines before the first "o" line, or from one "o"
// line to the next) that the reading pass keeps: vertices, vertex colours and triangles.
struct ObjectLines {
    size_t vertices = 0;
    size_t colors = 0;
    size_t faces = 0;
};

// Counts each object's lines in one quick pass over the file's bytes, so that the reading
// pass sizes its lists once instead of letting them grow (a list that doubles holds up to
// twice its contents, three times while it moves). Faces are counted only once the object
// has a vertex: a file of face lines alone holds no mesh, and must not get memory for one.
// The counts are hints: a line they misjudge only makes a list grow.
std::vector<ObjectLines> CountObjectLines(QIODevice& file)
{
    std::vector<ObjectLines> objects(1);
    QByteArray block(1 << 20, Qt::Uninitialized);
    // The start of the line being scanned, kept across blocks: its first word and the words
    // counted so far.
    QByteArray head;
    bool inLine = false;
    int words = 0;
    bool inWord = false;
    const auto finishLine = [&] {
        ObjectLines& object = objects.back();
        if (head == "v") {
            ++object.vertices;
            if (words >= 7)
                ++object.colors;
        } else if (head == "f" && object.vertices > 0 && words >= 4) {
            object.faces += words == 5 ? 2 : 1;
        } else if (head == "o") {
            objects.emplace_back();
        }
        head.clear();
        inLine = false;
        words = 0;
        inWord = false;
    };
    for (;;) {
        const qint64 length = file.read(block.data(), block.size());
        if (length <= 0)
            break;
        for (qint64 i = 0; i < length; ++i) {
            const char c = block[static_cast<int>(i)];
            if (c == '\n') {
                finishLine();
                continue;
            }
            const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
            if (space) {
                inWord = false;
                continue;
            }
            if (!inWord) {
                inWord = true;
                ++words;
            }
            // The first word, up to two characters ("v", "vt", "f", "o"): longer ones are none of them.
            if (words == 1 && head.size() < 3)
                head += c;
            inLine = true;
        }
    }
    if (inLine)
        finishLine();
    return objects;
}

} // namespace

std::vector<GeometryObject*> ObjImporter::Import()
{
    QFile file(QString::fromStdWString(m_Path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Utils::WriteLog("Can't open file");
        return {};
    }
    m_Folder = Utils::GetFolder(m_Path);
    const int fileSize = static_cast<int>(std::min<qint64>(file.size(), INT_MAX));
    if (m_Progress)
        m_Progress->SetRange(0, fileSize);
    const std::vector<ObjectLines> lines = CountObjectLines(file);
    if (!file.seek(0)) {
        Utils::WriteLog("ObjImporter::Import can't read the file again");
        return {};
    }
    size_t object = 0;
    const auto reserve = [&] {
        if (object >= lines.size())
            return;
        m_Vertices.reserve(lines[object].vertices);
        m_Colors.reserve(lines[object].colors);
        m_Faces.reserve(lines[object].faces);
    };
    reserve();

    int linesSinceProgress = 0;
    QByteArray buffer = LineBuffer(), line;
    while (!file.atEnd()) {
        if (!ReadLine(file, buffer, line)) {
            Utils::WriteLog("ObjImporter::Import line longer than %lld bytes", static_cast<long long>(kMaxLineLength));
            DeleteObjects(m_Objects);
            return {};
        }
        if (line.startsWith('#'))
            continue;
        if (line.startsWith("mtllib "))
            LoadMaterialLibrary(Decode(line.mid(7)));
        else if (line.startsWith("v "))
            ReadVertex(SplitAtSpaces(line, false));
        else if (line.startsWith("vt "))
            ReadTextureCoordinate(SplitAtSpaces(line, false));
        else if (line.startsWith("f ")) {
            if (!m_FacesDamaged)
                ReadFace(SplitAtSpaces(line, false));
        }
        else if (line.startsWith("o ")) {
            FinishObject();
            StartObject(SplitAtSpaces(line, true));
            ++object;
            reserve();
        } else if (line.startsWith("usemtl "))
            UseMaterial(Decode(line.mid(7)));
        if (++linesSinceProgress == 50) {
            linesSinceProgress = 0;
            if (m_Progress)
                m_Progress->SetValue(static_cast<int>(std::min<qint64>(file.pos(), fileSize)));
        }
    }
    FinishObject();
    if (m_Progress)
        m_Progress->SetValue(fileSize);
    std::vector<GeometryObject*> objects;
    objects.swap(m_Objects);
    return objects;
}

void ObjImporter::ReadVertex(const std::vector<QByteArray>& tokens)
{
    // Missing coordinates read as 0, so that the vertex still takes its number.
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    for (size_t i = 1; i <= 3 && i < tokens.size(); ++i)
        xyz[i - 1] = ParseFloat(View(tokens[i]));
    m_Vertices.push_back(ToScenePoint(xyz[0], xyz[1], xyz[2]));
    if (tokens.size() >= 7)
        m_Colors.emplace_back(ParseFloat(View(tokens[4])), ParseFloat(View(tokens[5])), ParseFloat(View(tokens[6])),
                              1.0f);
}

void ObjImporter::ReadTextureCoordinate(const std::vector<QByteArray>& tokens)
{
    if (tokens.size() < 3)
        return;
    m_TextureCoordinates.emplace_back(ParseFloat(View(tokens[1])), ParseFloat(View(tokens[2])));
}

void ObjImporter::ReadCorner(const QByteArray& token, int32_t& vertex, float uv[2], bool& textured) const
{
    const QList<QByteArray> parts = token.split('/');
    int64_t v = IndexValue(parts[0]);
    if (v < 0)
        v += static_cast<int64_t>(m_VerticesHandedOut + m_Vertices.size()) + 1;
    v -= static_cast<int64_t>(m_VerticesHandedOut) + 1;
    // Out of the int range counts as out of the object: FinishObject drops the object.
    vertex = (v >= INT32_MIN && v <= INT32_MAX) ? static_cast<int32_t>(v) : -1;
    uv[0] = uv[1] = 0.0f;
    textured = false;
    if (parts.size() > 1 && !parts[1].isEmpty()) {
        textured = true;
        int64_t t = IndexValue(parts[1]);
        if (t < 0)
            t += static_cast<int64_t>(m_TextureCoordinates.size()) + 1;
        // A texture index that names no "vt" line leaves the corner at (0, 0).
        if (t >= 1 && t <= static_cast<int64_t>(m_TextureCoordinates.size())) {
            uv[0] = m_TextureCoordinates[static_cast<size_t>(t - 1)].first;
            uv[1] = 1.0f - m_TextureCoordinates[static_cast<size_t>(t - 1)].second;
        }
    }
}

void ObjImporter::ReadFace(const std::vector<QByteArray>& tokens)
{
    // Fewer than three corners make no triangle; the faces of an object already found damaged
    // are not kept.
    if (tokens.size() < 4 || m_FacesDamaged)
        return;
    int32_t corners[4] = {0, 0, 0, 0};
    float uv[8] = {};
    bool textured = false;
    const size_t cornerCount = tokens.size() == 5 ? 4 : 3;
    const size_t vertexCount = m_Vertices.size();
    for (size_t j = 0; j < cornerCount; ++j) {
        bool cornerTextured = false;
        ReadCorner(tokens[j + 1], corners[j], uv + 2 * j, cornerTextured);
        textured = textured || cornerTextured;
        // A face names vertices read before it: one that names any other damages its object,
        // which is dropped when it ends; its faces are not held until then.
        if (corners[j] < 0 || static_cast<size_t>(corners[j]) >= vertexCount) {
            m_FacesDamaged = true;
            ReleaseFaces();
            return;
        }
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

void ObjImporter::StartObject(const std::vector<QByteArray>& tokens)
{
    GeometryObject* object = NewObject();
    if (!object) {
        Utils::WriteLog("ObjImporter::StartObject memory error (%d)", static_cast<int>(m_Objects.size()));
        return;
    }
    m_Objects.push_back(object);
    // Without history: the object is not in any scene yet and may still be dropped.
    object->SetName(tokens.size() > 1 ? Decode(tokens[1]) : std::wstring(), false);
}

void ObjImporter::FinishObject()
{
    const bool damaged = m_FacesDamaged;
    m_FacesDamaged = false;
    if (m_Vertices.empty()) {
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
    if (damaged || vertexCount > INT_MAX || m_Faces.size() > INT_MAX ||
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

    // Every face names vertices read before it (ReadFace checks them).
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
    QByteArray buffer = LineBuffer(), line;
    while (!file.atEnd()) {
        if (!ReadLine(file, buffer, line)) {
            Utils::WriteLog("ObjImporter::ReadMaterialFile line longer than %lld bytes", static_cast<long long>(kMaxLineLength));
            return;
        }
        const std::vector<QByteArray> tokens = SplitAtSpaces(line, false);
        if (tokens.empty())
            continue;
        if (tokens[0] == "newmtl")
            m_Materials.push_back(Material{Decode(line.mid(7)), std::wstring()});
        else if (tokens[0] == "map_Kd" && !m_Materials.empty())
            m_Materials.back().textureFile = Decode(line.mid(7));
    }
}

} // namespace Tovo::Geometry::Importers
