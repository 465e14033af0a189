/*
 * Builds one mesh object per Shape from a stream of tokens, choosing a member function by field
 * name from tables filled in the constructor. Import opens the file, checks the header and scans
 * for Shape nodes; the handlers share the tokenizer through m_Tokenizer, which is set only while
 * Import runs. Faces are stored as soon as their list is met, whereas points are only counted and
 * texture values gathered in members, until FinishShape joins them once the node is complete.
 * Errors are thrown from any depth and end in Import, which logs them, deletes the objects and
 * returns an empty list.
 */
#include "tovo/geometry/importers/VRMLImporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/TextNumbers.h"
#include "tovo/geometry/importers/VRMLTokenizer.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/StringUtils.h"

#include <QFile>

#include <climits>
#include <stdexcept>

namespace Tovo::Geometry::Importers {

namespace {

// Import catches the exception and logs its message. Callers rely on this not returning: the code
// after a failed check uses the value that was checked.
[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Values of a number token: text that is not a number reads as 0.
float ToFloat(std::string_view token)
{
    return ParseFloat(token);
}

// ParseInteger already gives 0 for text that is no integer, so ok is not looked at. Values outside
// 32 unsigned bits become 0 as well: "7" gives 7, "-1" and "4294967296" give 0.
uint32_t ToUnsigned(std::string_view token)
{
    bool ok = false;
    const int64_t value = ParseInteger(token, ok);
    return value >= 0 && value <= static_cast<int64_t>(UINT32_MAX) ? static_cast<uint32_t>(value) : 0;
}

} // namespace

// The keys are views of string literals, which live as long as the program, so the tables need no
// copies of them.
VRMLImporter::VRMLImporter(const std::wstring& path, Utils::Progress* progress, Geometry* scene,
                           const ImportParameters* options)
    : GeometryObjectImporter(path, progress, scene, options)
{
    m_NodeHandlers.emplace("Shape", &VRMLImporter::ReadShape);
    m_ShapeHandlers.emplace("geometry", &VRMLImporter::ReadGeometry);
    m_ShapeHandlers.emplace("appearance", &VRMLImporter::ReadAppearance);
    m_GeometryHandlers.emplace("coord", &VRMLImporter::ReadCoordinate);
    m_GeometryHandlers.emplace("coordIndex", &VRMLImporter::ReadCoordIndex);
    m_GeometryHandlers.emplace("texCoord", &VRMLImporter::ReadTexCoord);
    m_GeometryHandlers.emplace("texCoordIndex", &VRMLImporter::ReadTexCoordIndex);
    // These two fields hold a single value and no block; without an entry here ReadFields would
    // call SkipBlock for them.
    m_GeometryHandlers.emplace("solid", &VRMLImporter::SkipFieldValue);
    m_GeometryHandlers.emplace("creaseAngle", &VRMLImporter::SkipFieldValue);
}

// Objects that Import returned have left m_Objects by then, so they are not deleted here.
VRMLImporter::~VRMLImporter()
{
    DeleteObjects(m_Objects);
}

std::vector<GeometryObject*> VRMLImporter::Import()
{
    try {
        QFile file(QString::fromStdWString(m_Path));
        if (!file.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("Can't open file"));
        // The progress range is an int, so the size is capped; ReportProgress keeps its values
        // within the same bound.
        m_FileSize = static_cast<int>(std::min<qint64>(file.size(), INT_MAX));
        if (m_Progress)
            m_Progress->SetRange(0, m_FileSize);
        m_Folder = Utils::GetFolder(m_Path);
        Tokenizer tokenizer(file);
        // The tokenizer is local to this block, so the pointer must be reset on both ways out.
        m_Tokenizer = &tokenizer;
        CheckHeader();
        ReadNodes();
        m_Tokenizer = nullptr;
        // A reader that found no surface says so: points alone are no mesh.
        if (m_Objects.empty())
            Fail(QStringLiteral("No faces in the file"));
        if (m_Progress)
            m_Progress->SetValue(m_FileSize);
        // The swap passes ownership to the caller and leaves m_Objects empty for the destructor.
        std::vector<GeometryObject*> objects;
        objects.swap(m_Objects);
        return objects;
    } catch (const std::exception& error) {
        m_Tokenizer = nullptr;
        if (m_Progress) {
            // A range of 0 to 1 with the value 1 leaves the progress at its end after a failure
            // too, wherever reading stopped.
            m_Progress->SetRange(0, 1);
            m_Progress->SetValue(1);
        }
        Utils::WriteLog("Exception \"%s\" while reading file: %s", error.what(), Utils::StringUtils::ToUtf8(m_Path).c_str());
        // This includes the object of a half-read Shape, which ReadShape lists before reading its
        // fields.
        DeleteObjects(m_Objects);
        return {};
    }
}

// The first token is dropped unchecked and the second must be "VRML". Comment lines are switched
// on only afterwards, because the header line of a VRML file itself starts with "#".
void VRMLImporter::CheckHeader()
{
    m_Tokenizer->NextToken();
    if (m_Tokenizer->NextToken() != "VRML")
        Fail(QStringLiteral("Wrong file type"));
    m_Tokenizer->SetCommentLines(true);
}

// Braces are not tracked here: any token without a handler is simply passed over, which is how a
// Shape inside other nodes is found.
void VRMLImporter::ReadNodes()
{
    while (m_Tokenizer->HasMoreInput()) {
        const auto handler = m_NodeHandlers.find(m_Tokenizer->NextToken());
        if (handler != m_NodeHandlers.end())
            (this->*handler->second)();
    }
}

// Each handler must consume the whole value of its field, or what is left of it would be taken for
// the next field name.
void VRMLImporter::ReadFields(const Handlers<FieldHandler>& table, GeometryObject* object)
{
    for (;;) {
        const std::string_view token = m_Tokenizer->NextToken();
        // An empty token alone does not end the body; it does so only when the input has run out
        // too.
        if (token == "}" || (token.empty() && !m_Tokenizer->HasMoreInput()))
            return;
        const auto handler = table.find(token);
        if (handler != table.end())
            (this->*handler->second)(object);
        else
            m_Tokenizer->SkipBlock();
    }
}

void VRMLImporter::ReadShape()
{
    GeometryObject* object = NewObject();
    if (!object)
        Fail(QStringLiteral("Memory error"));
    // Listed before anything is read, so that an exception from a handler leaves the object where
    // Import can delete it.
    m_Objects.push_back(object);
    m_Tokenizer->SkipPast('{');
    ReadFields(m_ShapeHandlers, object);
    FinishShape(object);
}

// Runs after all fields of the Shape, and must leave the members that gather points and texture
// values reset, since the next Shape uses the same ones.
void VRMLImporter::FinishShape(GeometryObject* object)
{
    // Fields may come in any order, so the points are read and the indices checked once the
    // Shape is complete.
    const int faceCount = object->GetFaceCount();
    if (m_PointsCounted && faceCount > 0)
        ReadCountedPoints(object);
    // Otherwise a following Shape with faces but no point list would read the points of this one.
    m_PointsCounted = false;
    const Face* faces = object->GetFaces();
    // Comparing as unsigned also catches indices too large for int32_t: 4294967295 is stored as -1
    // and turns back into 4294967295 here, which is beyond the vertex count.
    for (int f = 0; f < faceCount; ++f)
        for (int32_t corner : faces[f].corners)
            if (static_cast<uint32_t>(corner) >= static_cast<uint32_t>(object->GetVertexCount()))
                Fail(QStringLiteral("Coord index out of range"));

    // With only one of the two lists the shape gets no texture coordinates, and that is no error.
    if (!m_TextureIndices.empty() && !m_TextureCoordinates.empty()) {
        // ReadTexCoordIndex adds three indices at a time, so the division is exact. Equal counts
        // also keep the index 3 * f + k below within the list.
        if (m_TextureIndices.size() / 3 != static_cast<size_t>(faceCount))
            Fail(QStringLiteral("Number of texture coordinate indexes doesn't match number of faces"));
        if (!object->CreateTextureCooridnates(static_cast<unsigned>(faceCount)))
            Fail(QStringLiteral("Memory error"));
        for (int f = 0; f < faceCount; ++f) {
            float corners[6];
            for (int k = 0; k < 3; ++k) {
                const uint32_t index = m_TextureIndices[3 * static_cast<size_t>(f) + k];
                if (index >= m_TextureCoordinates.size())
                    Fail(QStringLiteral("Texture coordinate index out of range"));
                corners[2 * k] = m_TextureCoordinates[index].first;
                // The vertical coordinate is flipped: 0.25 in the file becomes 0.75.
                corners[2 * k + 1] = 1.0f - m_TextureCoordinates[index].second;
            }
            object->GetTextureCoordinates()[f] = OrientedTexture(corners);
        }
    }
    // Both readers append, so values left here would come before those of the next Shape and shift
    // its indices.
    m_TextureCoordinates.clear();
    m_TextureIndices.clear();
    // A shape without faces holds no surface.
    if (faceCount == 0) {
        // The object is still the last in m_Objects, as no handler of a Shape field adds another.
        // It leaves the list before it is deleted, so that nothing deletes it twice.
        std::vector<GeometryObject*> empty{object};
        m_Objects.pop_back();
        DeleteObjects(empty);
    }
}

// The node type before the "{" is not looked at. A node without a "coordIndex" field creates no
// faces, and FinishShape then drops the object.
void VRMLImporter::ReadGeometry(GeometryObject* object)
{
    m_Tokenizer->SkipPast('{');
    ReadFields(m_GeometryHandlers, object);
}

void VRMLImporter::ReadAppearance(GeometryObject* object)
{
    m_Tokenizer->SkipPast('{');
    for (;;) {
        const std::string_view token = m_Tokenizer->NextToken();
        if (token == "}" || (token.empty() && !m_Tokenizer->HasMoreInput()))
            return;
        if (token != "texture") {
            m_Tokenizer->SkipBlock();
            continue;
        }
        m_Tokenizer->SkipPast('{');
        if (m_Tokenizer->NextToken() == "url") {
            // A texture that cannot be loaded is no error.
            const std::string_view url = m_Tokenizer->NextToken();
            object->LoadTextureImage(m_Folder +
                                     QString::fromUtf8(url.data(), static_cast<int>(url.size())).toStdWString());
        }
        // After a url this takes the "}" of the texture node; left in the input, it would end the
        // loop as if it closed the appearance.
        m_Tokenizer->NextToken();
    }
}

// Consumes exactly one token, such as the TRUE of "solid TRUE".
void VRMLImporter::SkipFieldValue(GeometryObject*)
{
    m_Tokenizer->NextToken();
}

// Passes over the node type and a name given to it, as in "coord DEF P Coordinate {", so neither
// is checked.
void VRMLImporter::SkipToNodeBody(const char* message)
{
    for (;;) {
        const std::string_view token = m_Tokenizer->NextToken();
        if (token == "{")
            return;
        if (token.empty() && !m_Tokenizer->HasMoreInput())
            Fail(QString::fromLatin1(message));
    }
}

// The callers pass the number of entries read so far, starting at 1, so the first report comes
// after 5000 entries and short lists cause none.
void VRMLImporter::ReportProgress(size_t count)
{
    if (m_Progress && count % 5000 == 0)
        m_Progress->SetValue(static_cast<int>(std::min<qint64>(m_Tokenizer->GetPosition(), m_FileSize)));
}

// "point" must be the first and only field of the node; anything else before the "}" is an error.
void VRMLImporter::ReadCoordinate(GeometryObject* object)
{
    SkipToNodeBody("Malformed coordinate data");
    if (m_Tokenizer->NextToken() != "point")
        Fail(QStringLiteral("Malformed coordinate data"));
    ReadPoints(object);
    if (m_Tokenizer->NextToken() != "}")
        Fail(QStringLiteral("Malformed end of coordinate data"));
}

// Leaves the text just after the "]", so a caller that wants the values must have taken a mark
// before and go back to it. The "]" is recognised only where an entry would start.
std::size_t VRMLImporter::CountEntries(int tokens, const char* message, bool faces)
{
    std::size_t entries = 0;
    // Without the check of each entry's last token, the entries are counted without making
    // their tokens: a point list may be hundreds of megabytes long.
    if (!faces) {
        if (!m_Tokenizer->CountListEntries(tokens, entries))
            Fail(QString::fromLatin1(message));
        return entries;
    }
    for (;;) {
        const std::string_view first = m_Tokenizer->NextToken();
        if (first == "]")
            return entries;
        if (first.empty() && !m_Tokenizer->HasMoreInput())
            Fail(QString::fromLatin1(message));
        // The first and last tokens are read apart, so tokens - 2 lie between them: for a face "0
        // 1 2 -1" the loop drops "1" and "2".
        for (int k = 2; k < tokens; ++k)
            m_Tokenizer->NextToken();
        const std::string_view last = m_Tokenizer->NextToken();
        ++entries;
        // Only triangles pass: in "0 1 2 3 -1" the fourth token is "3", which fails. The last face
        // needs its "-1" too, as "]" in that place fails as well. The message counts entries from
        // 1.
        if (faces && last != "-1")
            Fail(QStringLiteral("Malformed coord index array at position: %1").arg(entries));
    }
}

void VRMLImporter::ReadPoints(GeometryObject*)
{
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != "[")
        Fail(QStringLiteral("Malformed vertex array"));
    // The list is only counted here, and read into the object's own vertices once the Shape
    // turns out to have faces: no growing copy of it is ever held beside them, and the points
    // of a shape without faces (no mesh) are never held at all.
    const Tokenizer::Mark start = m_Tokenizer->GetMark();
    // The mark lies after the "[", so going back to it lands on the first value. A second point
    // list in the same Shape replaces the first, since these members are simply overwritten.
    m_PointCount = CountEntries(3, "Malformed end of vertex array", false);
    m_PointsLine = start.line;
    m_PointsPosition = start.position;
    m_PointsCounted = true;
    m_Tokenizer->SetCommaIsSpace(false);
}

// Called at the end of a Shape: it jumps back to the point list, reads it with commas as spaces
// just as it was counted, then restores both the comma setting and the place in the text, from
// which ReadNodes goes on.
void VRMLImporter::ReadCountedPoints(GeometryObject* object)
{
    // The bound keeps the cast from cutting the count: 4294967297 would become 1, while the loop
    // below would still write every point.
    if (m_PointCount > INT_MAX || !object->CreateVertices(static_cast<unsigned>(m_PointCount)))
        Fail(QStringLiteral("Memory error"));
    const Tokenizer::Mark resume = m_Tokenizer->GetMark();
    m_Tokenizer->SetCommaIsSpace(true);
    Tokenizer::Mark start;
    start.line = m_PointsLine;
    start.position = m_PointsPosition;
    m_Tokenizer->Rewind(start);
    Vertex* vertices = object->GetVertices();
    for (std::size_t i = 0; i < m_PointCount; ++i) {
        // Three statements fix the order of the tokens; as arguments of one call they could be
        // evaluated in any order and swap the axes.
        const float x = ToFloat(m_Tokenizer->NextToken());
        const float y = ToFloat(m_Tokenizer->NextToken());
        const float z = ToFloat(m_Tokenizer->NextToken());
        vertices[i].position = ToScenePoint(x, y, z);
        ReportProgress(i + 1);
    }
    m_Tokenizer->SetCommaIsSpace(false);
    m_Tokenizer->Rewind(resume);
}

// Goes over the list twice, first to count and check the faces, then to store them, so the face
// array is created once at its exact size. Indices are not compared with the points here, because
// "coord" may follow later; FinishShape does that.
void VRMLImporter::ReadCoordIndex(GeometryObject* object)
{
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != "[")
        Fail(QStringLiteral("Malformed coord index array array"));
    const Tokenizer::Mark start = m_Tokenizer->GetMark();
    const std::size_t count = CountEntries(4, "Malformed end of coord index array", true);
    if (count > INT_MAX || !object->CreateFaces(static_cast<unsigned>(count)))
        Fail(QStringLiteral("Memory error"));
    m_Tokenizer->Rewind(start);
    Face* faces = object->GetFaces();
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t a = ToUnsigned(m_Tokenizer->NextToken());
        const uint32_t b = ToUnsigned(m_Tokenizer->NextToken());
        const uint32_t c = ToUnsigned(m_Tokenizer->NextToken());
        faces[i] = OrientedFace(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c));
        // The "-1" that ends the face (the count checked it).
        m_Tokenizer->NextToken();
        ReportProgress(i + 1);
    }
    // Going back to the start put the "]" ahead again; left there, ReadFields would take it for a
    // field name.
    m_Tokenizer->NextToken();
    m_Tokenizer->SetCommaIsSpace(false);
}

void VRMLImporter::ReadTexCoord(GeometryObject*)
{
    SkipToNodeBody("Malformed texture coordinate data");
    if (m_Tokenizer->NextToken() != "point")
        Fail(QStringLiteral("Malformed texture coordinate data"));
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != "[")
        Fail(QStringLiteral("Malformed texture coordinate array"));
    for (;;) {
        const std::string_view first = m_Tokenizer->NextToken();
        if (first == "]")
            break;
        if (first.empty() && !m_Tokenizer->HasMoreInput())
            Fail(QStringLiteral("Malformed end of texture coordinate array"));
        // Converted before the next token is asked for, so u does not depend on how long the view
        // of the first token stays valid.
        const float u = ToFloat(first);
        m_TextureCoordinates.emplace_back(u, ToFloat(m_Tokenizer->NextToken()));
        ReportProgress(m_TextureCoordinates.size());
    }
    m_Tokenizer->SetCommaIsSpace(false);
    if (m_Tokenizer->NextToken() != "}")
        Fail(QStringLiteral("Malformed end of texture coordinate data"));
}

// Stores the three corners of each face and drops the fourth token: "0, 1, 2, -1" adds 0, 1 and 2.
// Whether the indices fit the coordinates and the number of faces is left to FinishShape, as
// either list may still follow.
void VRMLImporter::ReadTexCoordIndex(GeometryObject*)
{
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != "[")
        Fail(QStringLiteral("Malformed texture coordinate index array"));
    for (;;) {
        const std::string_view first = m_Tokenizer->NextToken();
        if (first == "]")
            break;
        if (first.empty() && !m_Tokenizer->HasMoreInput())
            Fail(QStringLiteral("Malformed end of texture coordinate index array"));
        m_TextureIndices.push_back(ToUnsigned(first));
        m_TextureIndices.push_back(ToUnsigned(m_Tokenizer->NextToken()));
        m_TextureIndices.push_back(ToUnsigned(m_Tokenizer->NextToken()));
        // The "-1" separator is not checked here.
        m_Tokenizer->NextToken();
        ReportProgress(m_TextureIndices.size() / 3);
    }
    m_Tokenizer->SetCommaIsSpace(false);
}

} // namespace Tovo::Geometry::Importers
