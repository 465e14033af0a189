#include "tovo/geometry/importers/VRMLImporter.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/VRMLTokenizer.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/StringUtils.h"

#include <QFile>
#include <QTextStream>

#include <climits>
#include <stdexcept>

namespace Tovo::Geometry::Importers {

namespace {

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Values of a number token: text that is not a number reads as 0.
float ToFloat(const QString& token)
{
    return token.toFloat();
}

uint32_t ToUnsigned(const QString& token)
{
    return token.toUInt();
}

} // namespace

VRMLImporter::VRMLImporter(const std::wstring& path, Utils::Progress* progress, Geometry* scene,
                           const ImportParameters* options)
    : GeometryObjectImporter(path, progress, scene, options)
{
    m_NodeHandlers.insert(QStringLiteral("Shape"), &VRMLImporter::ReadShape);
    m_ShapeHandlers.insert(QStringLiteral("geometry"), &VRMLImporter::ReadGeometry);
    m_ShapeHandlers.insert(QStringLiteral("appearance"), &VRMLImporter::ReadAppearance);
    m_GeometryHandlers.insert(QStringLiteral("coord"), &VRMLImporter::ReadCoordinate);
    m_GeometryHandlers.insert(QStringLiteral("coordIndex"), &VRMLImporter::ReadCoordIndex);
    m_GeometryHandlers.insert(QStringLiteral("texCoord"), &VRMLImporter::ReadTexCoord);
    m_GeometryHandlers.insert(QStringLiteral("texCoordIndex"), &VRMLImporter::ReadTexCoordIndex);
    m_GeometryHandlers.insert(QStringLiteral("solid"), &VRMLImporter::SkipFieldValue);
    m_GeometryHandlers.insert(QStringLiteral("creaseAngle"), &VRMLImporter::SkipFieldValue);
}

VRMLImporter::~VRMLImporter()
{
    DeleteObjects(m_Objects);
}

std::vector<GeometryObject*> VRMLImporter::Import()
{
    try {
        QFile file(QString::fromStdWString(m_Path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            Fail(QStringLiteral("Can't open file"));
        m_FileSize = static_cast<int>(std::min<qint64>(file.size(), INT_MAX));
        if (m_Progress)
            m_Progress->SetRange(0, m_FileSize);
        m_Folder = Utils::GetFolder(m_Path);
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        Tokenizer tokenizer(stream);
        m_Tokenizer = &tokenizer;
        CheckHeader();
        ReadNodes();
        m_Tokenizer = nullptr;
        if (m_Progress)
            m_Progress->SetValue(m_FileSize);
        std::vector<GeometryObject*> objects;
        objects.swap(m_Objects);
        return objects;
    } catch (const std::exception& error) {
        m_Tokenizer = nullptr;
        if (m_Progress) {
            m_Progress->SetRange(0, 1);
            m_Progress->SetValue(1);
        }
        Utils::WriteLog("Exception \"%s\" while reading file: %s", error.what(), Utils::StringUtils::ToUtf8(m_Path).c_str());
        DeleteObjects(m_Objects);
        return {};
    }
}

void VRMLImporter::CheckHeader()
{
    m_Tokenizer->NextToken();
    if (m_Tokenizer->NextToken() != QLatin1String("VRML"))
        Fail(QStringLiteral("Wrong file type"));
    m_Tokenizer->SetCommentLines(true);
}

void VRMLImporter::ReadNodes()
{
    while (m_Tokenizer->HasMoreInput()) {
        const auto handler = m_NodeHandlers.constFind(m_Tokenizer->NextToken());
        if (handler != m_NodeHandlers.constEnd())
            (this->*handler.value())();
    }
}

void VRMLImporter::ReadFields(const QHash<QString, FieldHandler>& table, GeometryObject* object)
{
    for (;;) {
        const QString token = m_Tokenizer->NextToken();
        if (token == QLatin1String("}") || (token.isEmpty() && !m_Tokenizer->HasMoreInput()))
            return;
        const auto handler = table.constFind(token);
        if (handler != table.constEnd())
            (this->*handler.value())(object);
        else
            m_Tokenizer->SkipBlock();
    }
}

void VRMLImporter::ReadShape()
{
    GeometryObject* object = NewObject();
    if (!object)
        Fail(QStringLiteral("Memory error"));
    m_Objects.push_back(object);
    m_Tokenizer->SkipPast(QLatin1Char('{'));
    ReadFields(m_ShapeHandlers, object);
    FinishShape(object);
}

void VRMLImporter::FinishShape(GeometryObject* object)
{
    // Fields may come in any order, so the indices are checked once the Shape is complete.
    const int faceCount = object->GetFaceCount();
    const Face* faces = object->GetFaces();
    for (int f = 0; f < faceCount; ++f)
        for (int32_t corner : faces[f].corners)
            if (static_cast<uint32_t>(corner) >= static_cast<uint32_t>(object->GetVertexCount()))
                Fail(QStringLiteral("Coord index out of range"));

    if (!m_TextureIndices.empty() && !m_TextureCoordinates.empty()) {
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
                corners[2 * k + 1] = 1.0f - m_TextureCoordinates[index].second;
            }
            object->GetTextureCoordinates()[f] = OrientedTexture(corners);
        }
    }
    m_TextureCoordinates.clear();
    m_TextureIndices.clear();
}

void VRMLImporter::ReadGeometry(GeometryObject* object)
{
    m_Tokenizer->SkipPast(QLatin1Char('{'));
    ReadFields(m_GeometryHandlers, object);
}

void VRMLImporter::ReadAppearance(GeometryObject* object)
{
    m_Tokenizer->SkipPast(QLatin1Char('{'));
    for (;;) {
        const QString token = m_Tokenizer->NextToken();
        if (token == QLatin1String("}") || (token.isEmpty() && !m_Tokenizer->HasMoreInput()))
            return;
        if (token != QLatin1String("texture")) {
            m_Tokenizer->SkipBlock();
            continue;
        }
        m_Tokenizer->SkipPast(QLatin1Char('{'));
        if (m_Tokenizer->NextToken() == QLatin1String("url")) {
            // A texture that cannot be loaded is no error.
            object->LoadTextureImage(m_Folder + m_Tokenizer->NextToken().toStdWString());
        }
        m_Tokenizer->NextToken();
    }
}

void VRMLImporter::SkipFieldValue(GeometryObject*)
{
    m_Tokenizer->NextToken();
}

void VRMLImporter::SkipToNodeBody(const char* message)
{
    for (;;) {
        const QString token = m_Tokenizer->NextToken();
        if (token == QLatin1String("{"))
            return;
        if (token.isEmpty() && !m_Tokenizer->HasMoreInput())
            Fail(QString::fromLatin1(message));
    }
}

void VRMLImporter::ReportProgress(size_t count)
{
    if (m_Progress && count % 5000 == 0)
        m_Progress->SetValue(static_cast<int>(std::min<qint64>(m_Tokenizer->GetPosition(), m_FileSize)));
}

void VRMLImporter::ReadCoordinate(GeometryObject* object)
{
    SkipToNodeBody("Malformed coordinate data");
    if (m_Tokenizer->NextToken() != QLatin1String("point"))
        Fail(QStringLiteral("Malformed coordinate data"));
    ReadPoints(object);
    if (m_Tokenizer->NextToken() != QLatin1String("}"))
        Fail(QStringLiteral("Malformed end of coordinate data"));
}

void VRMLImporter::ReadPoints(GeometryObject* object)
{
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != QLatin1String("["))
        Fail(QStringLiteral("Malformed vertex array"));
    std::vector<Math::Point> points;
    for (;;) {
        const QString x = m_Tokenizer->NextToken();
        if (x == QLatin1String("]"))
            break;
        if (x.isEmpty() && !m_Tokenizer->HasMoreInput())
            Fail(QStringLiteral("Malformed end of vertex array"));
        const float y = ToFloat(m_Tokenizer->NextToken());
        const float z = ToFloat(m_Tokenizer->NextToken());
        points.push_back(ToScenePoint(ToFloat(x), y, z));
        ReportProgress(points.size());
    }
    if (points.size() > INT_MAX || !object->CreateVertices(static_cast<unsigned>(points.size())))
        Fail(QStringLiteral("Memory error"));
    for (size_t i = 0; i < points.size(); ++i)
        object->GetVertices()[i].position = points[i];
    m_Tokenizer->SetCommaIsSpace(false);
}

void VRMLImporter::ReadCoordIndex(GeometryObject* object)
{
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != QLatin1String("["))
        Fail(QStringLiteral("Malformed coord index array array"));
    std::vector<Face> faces;
    for (;;) {
        const QString a = m_Tokenizer->NextToken();
        if (a == QLatin1String("]"))
            break;
        if (a.isEmpty() && !m_Tokenizer->HasMoreInput())
            Fail(QStringLiteral("Malformed end of coord index array"));
        const uint32_t b = ToUnsigned(m_Tokenizer->NextToken());
        const uint32_t c = ToUnsigned(m_Tokenizer->NextToken());
        faces.push_back(OrientedFace(static_cast<int32_t>(ToUnsigned(a)), static_cast<int32_t>(b),
                                     static_cast<int32_t>(c)));
        if (m_Tokenizer->NextToken() != QLatin1String("-1"))
            Fail(QStringLiteral("Malformed coord index array at position: %1").arg(faces.size()));
        ReportProgress(faces.size());
    }
    if (faces.size() > INT_MAX || !object->CreateFaces(static_cast<unsigned>(faces.size())))
        Fail(QStringLiteral("Memory error"));
    std::copy(faces.begin(), faces.end(), object->GetFaces());
    m_Tokenizer->SetCommaIsSpace(false);
}

void VRMLImporter::ReadTexCoord(GeometryObject*)
{
    SkipToNodeBody("Malformed texture coordinate data");
    if (m_Tokenizer->NextToken() != QLatin1String("point"))
        Fail(QStringLiteral("Malformed texture coordinate data"));
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != QLatin1String("["))
        Fail(QStringLiteral("Malformed texture coordinate array"));
    for (;;) {
        const QString u = m_Tokenizer->NextToken();
        if (u == QLatin1String("]"))
            break;
        if (u.isEmpty() && !m_Tokenizer->HasMoreInput())
            Fail(QStringLiteral("Malformed end of texture coordinate array"));
        m_TextureCoordinates.emplace_back(ToFloat(u), ToFloat(m_Tokenizer->NextToken()));
        ReportProgress(m_TextureCoordinates.size());
    }
    m_Tokenizer->SetCommaIsSpace(false);
    if (m_Tokenizer->NextToken() != QLatin1String("}"))
        Fail(QStringLiteral("Malformed end of texture coordinate data"));
}

void VRMLImporter::ReadTexCoordIndex(GeometryObject*)
{
    m_Tokenizer->SetCommaIsSpace(true);
    if (m_Tokenizer->NextToken() != QLatin1String("["))
        Fail(QStringLiteral("Malformed texture coordinate index array"));
    for (;;) {
        const QString a = m_Tokenizer->NextToken();
        if (a == QLatin1String("]"))
            break;
        if (a.isEmpty() && !m_Tokenizer->HasMoreInput())
            Fail(QStringLiteral("Malformed end of texture coordinate index array"));
        m_TextureIndices.push_back(ToUnsigned(a));
        m_TextureIndices.push_back(ToUnsigned(m_Tokenizer->NextToken()));
        m_TextureIndices.push_back(ToUnsigned(m_Tokenizer->NextToken()));
        // The "-1" separator is not checked here.
        m_Tokenizer->NextToken();
        ReportProgress(m_TextureIndices.size() / 3);
    }
    m_Tokenizer->SetCommaIsSpace(false);
}

} // namespace Tovo::Geometry::Importers
