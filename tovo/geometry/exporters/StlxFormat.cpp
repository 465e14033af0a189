#include "tovo/geometry/exporters/StlxFormat.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Renderable.h"
#include "tovo/math/Point.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/SharedValues.h"

#include <QString>

#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace Tovo::Geometry::Exporters {

namespace {

constexpr const char* kText1 = "Velistra 3D mesh export";

// Appends little-endian fields to a buffer sized beforehand.
class PayloadWriter
{
public:
    explicit PayloadWriter(unsigned char* data)
        : m_Cursor(data)
    {
    }
    void U32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            *m_Cursor++ = static_cast<unsigned char>(value >> (8 * i));
    }
    void F32(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Bytes(const std::string& text)
    {
        std::memcpy(m_Cursor, text.data(), text.size());
        m_Cursor += text.size();
    }

private:
    unsigned char* m_Cursor;
};

} // namespace

bool StlxFormat::Write(const std::vector<StlxMesh>& meshes, std::uint32_t partKind, const std::string& text3,
                       const StlxMessages& messages, unsigned char** data, std::uint32_t* size)
{
    if (*size != 0) {
        delete[] *data;
        *data = nullptr;
        *size = 0;
    }

    const std::string text1 = kText1;
    const std::string text2 = Utils::IdentificationText().substr(0, MaxText2Length);
    const std::string productName =
        QString::fromStdWString(ApplicationSettings::Settings::GetProductName()).toUtf8().toStdString();
    const std::string version = VersionText();

    std::uint64_t vertexCount = 0;
    std::uint64_t faceCount = 0;
    for (const StlxMesh& entry : meshes) {
        vertexCount += static_cast<std::uint64_t>(entry.mesh->GetVertexCount());
        faceCount += static_cast<std::uint64_t>(entry.mesh->GetFaceCount());
    }
    const std::uint64_t blobSize64 = 32 + 12 * vertexCount + 20 * faceCount + text1.size() + text2.size() +
                                     text3.size() + productName.size() + version.size();
    // Sizes and indices are 32-bit fields, and the file adds 8 bytes to the compressed stream.
    const bool fits = Utils::CompressBound(blobSize64) + 8 <= std::numeric_limits<std::uint32_t>::max();
    std::unique_ptr<unsigned char[]> blob(fits ? new (std::nothrow) unsigned char[blobSize64] : nullptr);
    if (!blob) {
        Utils::WriteLog("%s", messages.blobMemory);
        return false;
    }
    const std::size_t blobSize = static_cast<std::size_t>(blobSize64);
    std::size_t compressedSize = Utils::CompressBound(blobSize);
    std::unique_ptr<unsigned char[]> compressed(new (std::nothrow) unsigned char[compressedSize]);
    if (!compressed) {
        Utils::WriteLog("%s", messages.compressedMemory);
        return false;
    }

    PayloadWriter writer(blob.get());
    writer.U32(static_cast<std::uint32_t>(vertexCount));
    writer.U32(static_cast<std::uint32_t>(faceCount));
    for (const StlxMesh& entry : meshes) {
        const Vertex* vertices = entry.mesh->GetVertices();
        for (int v = 0; v < entry.mesh->GetVertexCount(); ++v) {
            const Math::Point p = vertices[v].position.Transform(entry.world);
            writer.F32(p.x);
            writer.F32(p.y);
            writer.F32(p.z);
        }
    }
    std::uint32_t vertexBase = 0;
    for (const StlxMesh& entry : meshes) {
        const Face* faces = entry.mesh->GetFaces();
        for (int f = 0; f < entry.mesh->GetFaceCount(); ++f) {
            for (std::int32_t corner : faces[f].corners)
                writer.U32(static_cast<std::uint32_t>(corner) + vertexBase);
            writer.U32(entry.objectId);
            writer.U32((faces[f].flags & Face::SmoothFlag) ? 1u : 0u);
        }
        vertexBase += static_cast<std::uint32_t>(entry.mesh->GetVertexCount());
    }
    writer.U32(static_cast<std::uint32_t>(text2.size()));
    writer.U32(static_cast<std::uint32_t>(text1.size()));
    writer.Bytes(text1);
    writer.Bytes(text2);
    writer.U32(partKind);
    writer.U32(static_cast<std::uint32_t>(text3.size()));
    writer.Bytes(text3);
    writer.U32(static_cast<std::uint32_t>(productName.size()));
    writer.Bytes(productName);
    writer.U32(static_cast<std::uint32_t>(version.size()));
    writer.Bytes(version);

    if (!Utils::Compress(compressed.get(), &compressedSize, blob.get(), blobSize)) {
        Utils::WriteLog("%s", messages.compression);
        return false;
    }
    blob.reset();

    const std::size_t resultSize = compressedSize + 8;
    unsigned char* result = new (std::nothrow) unsigned char[resultSize];
    if (!result)
        return false;
    std::memcpy(result, Magic, sizeof Magic);
    std::memcpy(result + 4, compressed.get(), compressedSize);
    Scramble(result + 4, compressedSize, ApplicationSettings::Settings::Instance().StlxScrambleKey);
    const std::uint32_t trailer = static_cast<std::uint32_t>(blobSize) ^ SizeMask;
    for (int i = 0; i < 4; ++i)
        result[4 + compressedSize + static_cast<std::size_t>(i)] = static_cast<unsigned char>(trailer >> (8 * i));
    *data = result;
    *size = static_cast<std::uint32_t>(resultSize);
    return true;
}

void StlxFormat::Scramble(unsigned char* bytes, std::size_t count, const std::array<std::uint8_t, 16>& key)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] ^= key[i % key.size()];
}

std::string StlxFormat::VersionText()
{
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    return QString::asprintf("%d.%d.%d.%d", settings.VersionMajor, settings.VersionMinor, settings.VersionRevision,
                             settings.VersionBuild)
        .toStdString();
}

} // namespace Tovo::Geometry::Exporters
