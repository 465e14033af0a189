/*
 * Owns the arrays of a triangle mesh and replaces them as a whole, with the rule that a failed
 * allocation leaves the old array and its count in place. The allocation helpers build new records
 * on the side and log a failure; the Create methods then move them in and, for vertices and faces,
 * raise the mesh generation so that derived data can tell it is stale. The texture picture, the
 * face pick and the export blob work on the same stored state, the last two by handing it to
 * FacePicker and StlxFormat.
 */
#include "tovo/geometry/Renderable.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/FacePicker.h"
#include "tovo/geometry/exporters/StlxFormat.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/ImageDecoding.h"
#include "tovo/utils/LargeArray.h"

#include <QString>

#include <cstring>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Identification text 3 of the export blob: the writer's class.
constexpr const char* BlobText3 = "Tovo::Geometry::Renderable";

// New array of count records, default-made, or left unwritten when unfilled; null on failure,
// also when the byte size does not fit 32 bits.
template <typename Record>
std::unique_ptr<Record[]> AllocateRecords(unsigned count, bool unfilled)
{
    // Checked before allocating, since count comes from the caller and the limit depends on the
    // record's size: with 24-byte records, for example, it would be 178,956,970.
    if (count > Renderable::GetMaxRecordCount<Record>())
        return nullptr;
    return unfilled ? Utils::NewUnfilledArray<Record>(count) : Utils::NewLargeArray<Record>(count);
}

// Into records: count records, default-constructed unless unfilled, or none for count 0; false
// with the log line when they cannot be had. Default records are made by the allocation itself:
// no second pass over arrays of millions of records.
template <typename Record>
bool AllocateOrLog(std::unique_ptr<Record[]>& records, unsigned count, const char* logFormat, bool unfilled)
{
    // Count 0 is a success with a null array, so callers tell failure by the result and not by the
    // pointer.
    records.reset();
    if (count == 0)
        return true;
    records = AllocateRecords<Record>(count, unfilled);
    if (!records) {
        Utils::WriteLog(logFormat, static_cast<int>(count));
        return false;
    }
    return true;
}

// Replaces array and count by count records, default-constructed unless unfilled; logs and
// keeps both on failure.
template <typename Record>
bool ReplaceArray(std::unique_ptr<Record[]>& array, int& arrayCount, unsigned count, const char* logFormat,
                  bool unfilled = false)
{
    // The old array stays alive until the new one is complete, so for a moment memory must hold
    // both.
    std::unique_ptr<Record[]> records;
    if (!AllocateOrLog(records, count, logFormat, unfilled))
        return false;
    array = std::move(records);
    arrayCount = static_cast<int>(count);
    return true;
}

// Replaces array and count by count records filled with value; logs and keeps both on failure.
template <typename Record>
bool ReplaceArray(std::unique_ptr<Record[]>& array, int& arrayCount, unsigned count, const Record& value,
                  const char* logFormat)
{
    // With four arguments this picks the overload above, which makes default records; the loop
    // then overwrites them with value.
    if (!ReplaceArray(array, arrayCount, count, logFormat))
        return false;
    for (unsigned i = 0; i < count; ++i)
        array[i] = value;
    return true;
}

} // namespace

Renderable::~Renderable()
{
    // The arrays free themselves through their unique_ptr members; the OpenGL name is a plain
    // number and needs this call. ReleaseTexture deletes the texture when a context is current and
    // otherwise just forgets the name.
    ReleaseTexture();
}

int Renderable::GetPartKind() const
{
    return 0;
}

int Renderable::GetObjectId() const
{
    return 0;
}

bool Renderable::CreateVertices(unsigned count, bool unfilled)
{
    // A failure returns before the generation is raised: the old vertices are still there, so what
    // was derived from them still holds.
    if (!ReplaceArray(m_Vertices, m_VertexCount, count, "Renderable::CreateVertices memory error [%d]", unfilled))
        return false;
    ++m_MeshGeneration;
    return true;
}

bool Renderable::CreateFaces(unsigned count, bool unfilled)
{
    if (!ReplaceArray(m_Faces, m_FaceCount, count, "Renderable::CreateFaces memory error [%d]", unfilled))
        return false;
    ++m_MeshGeneration;
    return true;
}

bool Renderable::CreateMesh(unsigned vertexCount, unsigned faceCount)
{
    std::unique_ptr<Vertex[]> vertices;
    std::unique_ptr<Face[]> faces;
    // Both allocations come before the first move. If the faces cannot be had, the new vertices
    // are dropped on return and the mesh keeps its old pair. A success raises the generation once
    // for both arrays.
    if (!AllocateOrLog(vertices, vertexCount, "Renderable::CreateVertices memory error [%d]", false) ||
        !AllocateOrLog(faces, faceCount, "Renderable::CreateFaces memory error [%d]", false))
        return false;
    m_Vertices = std::move(vertices);
    m_VertexCount = static_cast<int>(vertexCount);
    m_Faces = std::move(faces);
    m_FaceCount = static_cast<int>(faceCount);
    ++m_MeshGeneration;
    return true;
}

bool Renderable::CreateTextureCooridnates(unsigned count)
{
    // The mesh generation is left alone here and for the colours, as neither vertices nor faces
    // change.
    return ReplaceArray(m_TextureCoordinates, m_TextureCoordinateCount, count, FaceTextureCoordinates(),
                        "Renderable::CreateTextureCooridnates memory error [%d]");
}

bool Renderable::CreateVertexPrimaryColors(unsigned count)
{
    return ReplaceArray(m_PrimaryColors, m_PrimaryColorCount, count, Math::Color(1.0f, 1.0f, 1.0f, 1.0f),
                        "Renderable::CreateVertexPrimaryColors memory error [%d]");
}

bool Renderable::CreateVertexSecondaryColors(unsigned count)
{
    return ReplaceArray(m_SecondaryColors, m_SecondaryColorCount, count, Math::Color(1.0f, 1.0f, 1.0f, 1.0f),
                        "Renderable::CreateVertexSecondaryColors memory error [%d]");
}

void Renderable::ClearTextureCoordinates()
{
    m_TextureCoordinates.reset();
    m_TextureCoordinateCount = 0;
}

void Renderable::ClearSecondaryColors()
{
    m_SecondaryColors.reset();
    m_SecondaryColorCount = 0;
}

bool Renderable::LoadTextureImage(const std::wstring& path)
{
    const QImage image = Utils::DecodeImageFile(QString::fromStdWString(path));
    if (image.isNull())
        return false;
    SetTextureImage(image);
    return true;
}

void Renderable::SetTextureImage(const QImage& image)
{
    // UploadTexture passes the pixels as GL_RGBA with GL_UNSIGNED_BYTE, which matches the byte
    // order of this format. Its four bytes per pixel also keep rows on OpenGL's default alignment
    // of four.
    m_TextureImage = image.convertToFormat(QImage::Format_RGBA8888);
    UploadTextureIfPossible();
}

bool Renderable::NeedsTextureUpload() const
{
    // Asks about coordinates and the texture name, not about the picture; IsTextured is the test
    // that includes the picture.
    return m_TextureCoordinateCount != 0 && m_TextureName == 0;
}

bool Renderable::PickFace(float x, float y, float& depth, const Math::Matrix& view, Math::GeometryObjectPoint& result,
                          const std::function<bool(const Math::Point&)>& filter) const
{
    // Calling an empty std::function throws, so a missing filter is turned into a logged miss
    // here.
    if (!filter) {
        Utils::WriteLog("Renderable::PickFace no face filter");
        return false;
    }
    FacePicker picker(x, y, view, filter, depth);
    picker.TestAllFaces(m_Vertices.get(), m_VertexCount, m_Faces.get(), m_FaceCount);
    return picker.Answer(depth, result);
}

void Renderable::SetStlOutputs(unsigned char** data, uint32_t* size)
{
    // Just the two addresses are kept, so both locations must outlive the later GetStlData call.
    m_StlDataOut = data;
    m_StlSizeOut = size;
}

bool Renderable::GetStlData()
{
    if (!m_StlDataOut || !m_StlSizeOut) {
        Utils::WriteLog("Renderable::GetStlData no output locations");
        return false;
    }
    // The matrix, id and part kind come from virtual methods, so a derived mesh puts its own
    // values into the blob.
    const Exporters::StlxMesh mesh{this, GetWorldMatrix(), static_cast<uint32_t>(GetObjectId())};
    const Exporters::StlxMessages messages{"Renderable::ExportToSTL error (1)", "Renderable::ExportToSTL error (2)",
                                           "Renderable::GetStlData compression error"};
    return Exporters::StlxFormat::Write({mesh}, static_cast<uint32_t>(GetPartKind()), BlobText3, messages,
                                        m_StlDataOut, m_StlSizeOut);
}

} // namespace Tovo::Geometry
