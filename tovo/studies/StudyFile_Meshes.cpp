// The study-file chunks of mesh objects and groups: one main chunk per object with its mesh
// compressed, the follow-up chunks that attach further state to an object already read, and one
// chunk per group. Readers find follow-up objects by id in the current scene's object list.

#include "tovo/studies/Study.h"

#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"
#include "tovo/utils/ImageDecoding.h"

#include <QByteArray>
#include <QImage>

#include <cstring>
#include <memory>
#include <new>

namespace Tovo::Studies {

namespace {

// Three 32-bit floats x, y, z. The mesh size checks, the blob offsets and the writer share this
// constant, so a changed record layout has to change all of them together.
constexpr std::uint32_t VertexRecordSize = 12;
// Six 32-bit floats, the values[0..5] of one FaceTextureCoordinates entry.
constexpr std::uint32_t TextureRecordSize = 24;
// Four 32-bit floats in the order r, g, b, a.
constexpr std::uint32_t ColorRecordSize = 16;
// zlib never expands more than about 1032 to 1; a larger claimed size is a corrupt file and must
// not make the reader allocate it.
constexpr std::uint64_t MaxInflateRatio = 1100;

// The 64 bytes of slack let tiny blobs through, where the ratio alone says little: 10 compressed
// bytes may claim up to 11064 inflated ones. Callers pass sizes read as 32-bit values, so the
// 64-bit product cannot overflow. Passing this test only permits the allocation; Inflate still
// decides whether the data really have that size.
bool PlausibleInflatedSize(std::uint64_t inflated, std::uint64_t compressed)
{
    return inflated <= compressed * MaxInflateRatio + 64;
}

std::uint32_t GetU32(const std::uint8_t* p)
{
    // Assembling the value byte by byte makes the file little-endian on every host. Each byte is
    // widened to 32 unsigned bits before its shift, because a plain int would have its sign bit
    // hit by p[3] << 24. The bytes 01 02 00 00 give 513.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    // The exact mirror of GetU32, lowest byte first; 513 is stored as 01 02 00 00.
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

float GetF32(const std::uint8_t* p)
{
    // The bits go through memcpy because reading them through a float pointer would break the
    // aliasing rules, and p need not be aligned for a float.
    const std::uint32_t bits = GetU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutF32(std::uint8_t* p, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(p, bits);
}

// Uncompresses exactly size bytes; false when the data do not inflate to that size.
bool Inflate(std::vector<std::uint8_t>& out, std::uint64_t size, const std::vector<std::uint8_t>& compressed)
{
    // The buffer has one byte more than expected so that oversized data show up. With size 24 the
    // buffer holds 25 bytes, and a stream that yields 25 returns length 25 and is refused instead
    // of looking like a perfect fit. The spare byte is cut off again on success; on failure the
    // content of out is not meant to be used.
    out.resize(size + 1);
    std::size_t length = out.size();
    if (!Utils::Uncompress(out.data(), &length, compressed.data(), compressed.size()) || length != size)
        return false;
    out.resize(size);
    return true;
}

// Compresses source[0, size) into compressed (grown to size + margin when needed); the
// compressed size, or false.
bool Deflate(const std::vector<std::uint8_t>& source, std::size_t size, std::vector<std::uint8_t>& compressed,
             std::size_t& compressedSize)
{
    // CompressBound is the worst case, so incompressible data still fit. The vector only grows and
    // is reused from one chunk to the next, which means its size() says nothing about the result:
    // callers must write compressedSize bytes, not the whole vector.
    const std::size_t capacity = Utils::CompressBound(size);
    if (compressed.size() < capacity)
        compressed.resize(capacity);
    // Goes in as the capacity of the buffer and comes back as the number of bytes produced.
    compressedSize = compressed.size();
    return Utils::Compress(compressed.data(), &compressedSize, source.data(), size);
}

// The object a section part stands for (the part itself otherwise).
const Geometry::GeometryObject& WholeObject(const Geometry::GeometryObject& object)
{
    // The save methods go through this so that a part is stored with the id, mesh and parameters
    // of the object it was cut from.
    return object.GetWholeObject() ? *object.GetWholeObject() : object;
}

// Reads the head shared by the per-object record chunks (object id, record count, blob size,
// compressed size) and inflates the blob of count records of recordSize bytes each. 0 when all
// went well, else the chunk's read-error number.
int ReadObjectRecords(StudyChunkReader& chunk, Geometry::Geometry& scene, std::size_t recordSize,
                      Geometry::GeometryObject*& object, std::uint32_t& count, std::vector<std::uint8_t>& blob)
{
    // A field is read only while bytes remain, so a chunk that ends early leaves the later values
    // at their initial zeros and is judged by the checks below. An empty chunk therefore asks for
    // object 0. The caller must pass count already set to 0, since it stays untouched in that
    // case.
    std::int32_t objectId = 0;
    std::uint32_t blobSize = 0;
    std::uint32_t compressedSize = 0;
    if (chunk.Remaining() && !chunk.ReadI32(objectId))
        return 1;
    object = scene.GetGeometryObject(objectId);
    if (!object)
        return 2;
    if (chunk.Remaining() && !chunk.ReadU32(count))
        return 3;
    if (chunk.Remaining() && !chunk.ReadU32(blobSize))
        return 4;
    if (chunk.Remaining() && !chunk.ReadU32(compressedSize))
        return 5;
    // All three sizes come from the file and are checked before anything is allocated. The product
    // is taken in 64 bits so that a huge count cannot wrap round to a matching blobSize. For 100
    // colour records, blobSize must be 1600, and at least 2 compressed bytes are needed to make
    // that plausible, since one byte allows just 1164.
    if (compressedSize > chunk.Remaining() || std::uint64_t(count) * recordSize != blobSize ||
        !PlausibleInflatedSize(blobSize, compressedSize))
        return 6;
    std::vector<std::uint8_t> compressed;
    if (!chunk.ReadBlock(compressed, compressedSize))
        return 7;
    // A count of 0 is valid: the compressed bytes are still consumed, to keep the read position
    // right for what follows, but nothing is inflated and blob stays empty.
    if (blobSize && !Inflate(blob, blobSize, compressed))
        return 8;
    return 0;
}

} // namespace

// How one of the object chunk forms lays out its fields.
struct Study::ObjectChunkForm {
    // The forms are initialised by position, and most fields are bools, so a field added or moved
    // here shifts the values in every initialiser without a compile error. The pointer is kept as
    // it is, so it must outlive the form; string literals do.
    const char* name;          // chunk name in the log lines
    bool legacyName;           // u16 count and 8-bit bytes instead of a study string
    bool verticesFirst;        // blob order
    std::uint32_t faceSize;    // 13 (low flag byte) or 14 (both flag bytes)
    bool nerveData;            // version 2 carries the drawn-nerve fields
    bool segmentationSource;   // the object joins the segmentation-source list
    bool mayskipPreparation;   // the old form honours the skip-preparation flag
};

// ----------------------------------------------------------------------------------------------
bool Study::ReadMatrix(StudyChunkReader& chunk, Math::Matrix& matrix)
{
    // A matrix is 16 doubles, 128 bytes, in the order of the m array. The elements are read in
    // place, so after a failure the matrix may be partly overwritten.
    for (double& value : matrix.m)
        if (!chunk.ReadF64(value))
            return false;
    return true;
}

bool Study::ReadPoint(StudyChunkReader& chunk, Math::Point& point)
{
    // The && chain fixes the file order x, y, z and stops at the first failure. One point takes 12
    // bytes, the number that the nerve point limits divide by.
    return chunk.ReadF32(point.x) && chunk.ReadF32(point.y) && chunk.ReadF32(point.z);
}

bool Study::ReadColor(StudyChunkReader& chunk, Math::Color& color)
{
    // The colour travels as one packed 32-bit value in the layout shared by SetRGBA and ToRGBA;
    // target colour is untouched when the read fails.
    std::uint32_t packed = 0;
    if (!chunk.ReadU32(packed))
        return false;
    color.SetRGBA(packed);
    return true;
}

bool Study::WriteMatrix(StudyChunkWriter& out, const Math::Matrix& matrix)
{
    // The results of the single writes are not looked at; the state of the writer after the last
    // one stands for the whole matrix.
    for (double value : matrix.m)
        out.WriteF64(value);
    return out.Good();
}

bool Study::WritePoint(StudyChunkWriter& out, const Math::Point& point)
{
    return out.WriteF32(point.x) && out.WriteF32(point.y) && out.WriteF32(point.z);
}

// ----------------------------------------------------------------------------------------------
bool Study::ReadGeometryObjectChunk(StudyChunkReader& chunk, const ObjectChunkForm& form)
{
    // Shared reader of the object's main chunk. The form settles the differences between the chunk
    // layouts, while the order of the common fields is fixed here. The object is created first,
    // under id 0 and an empty name, because most fields are read straight into its parameters.
    Geometry::Geometry* scene = m_CurrentScene;
    if (!scene)
        return false;
    Geometry::GeometryObject* object = form.segmentationSource
                                           ? scene->AddGeometryObjectBeforeSegmentation(0, std::wstring())
                                           : scene->AddGeometryObject(0, std::wstring());
    if (!object)
        return false;
    Geometry::GeometryObjectParameters& parameters = *object->GetParameters();
    // Logs the chunk name with the number of the failed step and returns false, so that every
    // error exit is a single return statement.
    const auto fail = [&form](int number) {
        Utils::WriteLog("Study::LoadChunk%s read error(%d)", form.name, number);
        return false;
    };

    std::int32_t id = 0;
    std::wstring name;
    if (!chunk.ReadFlag(parameters.visible))
        return fail(1);
    if (!chunk.ReadI32(id))
        return fail(2);
    if (!ReadColor(chunk, parameters.color))
        return fail(3);
    if (form.legacyName) {
        // The length is a little-endian 16-bit count of bytes, not of characters: 05 00 announces
        // five bytes. It cannot exceed 65535, so the string can be allocated before the bytes are
        // known to be there.
        std::uint8_t count[2];
        if (!chunk.ReadBytes(count, 2))
            return fail(4);
        std::string bytes(count[0] | count[1] << 8, '\0');
        if (!chunk.ReadBytes(bytes.data(), bytes.size()))
            return fail(5);
        name = Utils::StringUtils::FromLocal8Bit(bytes);
    } else if (!chunk.ReadStudyString(name)) {
        return fail(4);
    }
    // From here on the object carries its stored id, which is what the follow-up chunks look it up
    // by.
    object->SetNameAndId(name, id);
    std::uint32_t faceCount = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t blobSize = 0;
    std::uint32_t compressedSize = 0;
    // These three fields share error number 6, so the log line does not tell which of them failed.
    if (!ReadMatrix(chunk, parameters.objectMatrix) || !ReadPoint(chunk, parameters.manipulatorPoints[0]) ||
        !chunk.ReadI32(parameters.groupId))
        return fail(6);
    if (!chunk.ReadU32(faceCount))
        return fail(7);
    if (!chunk.ReadU32(vertexCount))
        return fail(8);
    // The numbers name the field, not the reading order: the blob size reports 10 although the
    // compressed size, read after it, reports 9.
    if (!chunk.ReadU32(blobSize))
        return fail(10);
    if (!chunk.ReadU32(compressedSize))
        return fail(9);

    // The blob must hold exactly the counted records: anything else would make the copies below
    // read past it. Its compressed bytes must lie inside the chunk.
    const std::uint64_t expected = std::uint64_t(faceCount) * form.faceSize + std::uint64_t(vertexCount) * VertexRecordSize;
    // Tested before ReadBlock is asked for that many bytes, so a false size in the file ends as a
    // read error.
    if (compressedSize > chunk.Remaining())
        return fail(11);
    // With 12 faces of 14 bytes and 8 vertices of 12 bytes the blob must be 168 + 96 = 264 bytes;
    // the 13-byte face form needs 252. The sum is formed in 64 bits and cannot wrap. Because of
    // this equality the loops below need no bounds check of their own on the blob.
    if (expected != blobSize || !PlausibleInflatedSize(blobSize, compressedSize)) {
        Utils::WriteLog("Study::LoadChunk%s uncompress error", form.name);
        return false;
    }
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> blob;
    if (!chunk.ReadBlock(compressed, compressedSize))
        return fail(11);
    // This flag lies behind the compressed block in the file, so the block has to be consumed
    // first. Inflating it can wait, as that does not move the read position.
    if (!chunk.ReadFlag(parameters.movesWithArticulator))
        return fail(12);
    // An empty mesh has blobSize 0 and skips inflation; the arrays are then created with zero
    // elements and both copy loops do nothing.
    if (blobSize && !Inflate(blob, blobSize, compressed)) {
        Utils::WriteLog("Study::LoadChunk%s uncompress error", form.name);
        return false;
    }
    if (!object->CreateFaces(faceCount)) {
        Utils::WriteLog("Study::LoadChunk%s create faces error", form.name);
        return false;
    }
    if (!object->CreateVertices(vertexCount)) {
        Utils::WriteLog("Study::LoadChunk%s create vertices error", form.name);
        return false;
    }
    // Offsets, not pointers: an empty mesh has no blob to point into.
    const std::size_t faceStart = form.verticesFirst ? std::size_t(vertexCount) * VertexRecordSize : 0;
    // The two blocks follow each other without a gap, so the start of one is the byte length of
    // the other. With 8 vertices stored first the faces start at 96; with 12 faces of 14 bytes
    // stored first the vertices start at 168.
    const std::size_t vertexStart = form.verticesFirst ? 0 : std::size_t(faceCount) * form.faceSize;
    Geometry::Vertex* vertices = object->GetVertices();
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        const std::uint8_t* p = &blob[vertexStart + std::size_t(i) * VertexRecordSize];
        vertices[i].position = Math::Point(GetF32(p), GetF32(p + 4), GetF32(p + 8));
    }
    Geometry::Face* faces = object->GetFaces();
    for (std::uint32_t i = 0; i < faceCount; ++i) {
        const std::uint8_t* p = &blob[faceStart + std::size_t(i) * form.faceSize];
        for (int corner = 0; corner < 3; ++corner) {
            // Read as unsigned so that one comparison covers both ends: a stored -1 becomes
            // 4294967295 and is rejected like any other index that is too large. With no vertices
            // at all, every face is rejected.
            const std::uint32_t index = GetU32(p + 4 * corner);
            // A corner that names no vertex would make every later mesh operation read out of bounds.
            if (index >= vertexCount) {
                Utils::WriteLog("Study::LoadChunk%s create faces error", form.name);
                return false;
            }
            faces[i].corners[corner] = static_cast<std::int32_t>(index);
        }
        // The short record has just the low flag byte, and the high one becomes 0. p[13] must not
        // be touched in that form: it belongs to the next record, or lies past the end of the blob
        // for the last one when the faces are stored second. In the long form 02 01 gives 0x0102.
        faces[i].flags = static_cast<std::uint16_t>(p[12] | (form.faceSize == 14 ? p[13] << 8 : 0));
    }

    // These fields come after the mesh in the same chunk. Other forms leave the nerve to a
    // separate chunk, read by LoadChunkGEOMETRYOBJECT_NERVEPOINT with the same sequence of flag,
    // diameter, count and points.
    if (form.nerveData) {
        bool userDrawn = false;
        std::uint32_t pointCount = 0;
        if (!chunk.ReadFlag(userDrawn))
            return fail(13);
        object->SetUserCreated(userDrawn);
        if (!chunk.ReadF32(parameters.nerveDiameter))
            return fail(14);
        if (!chunk.ReadU32(pointCount))
            return fail(15);
        // A point takes 12 bytes, so 40 remaining bytes allow 3 points and a count of 4 fails
        // here. Dividing the remainder instead of multiplying the count avoids a 32-bit overflow,
        // and no points are appended for a count that cannot be true.
        if (pointCount > chunk.Remaining() / 12)
            return fail(16);
        for (std::uint32_t i = 0; i < pointCount; ++i) {
            Math::Point point;
            if (!ReadPoint(chunk, point))
                return fail(16);
            parameters.nervePoints.push_back(point);
        }
    }
    // Remembered for the nerve chunk that may follow, which has to reach this very object. The
    // scene is kept with it because an id has meaning just within one scene. It is set after the
    // mesh has been read completely, so a failed chunk is not remembered.
    if (form.segmentationSource) {
        m_LastSegmentationSource = object;
        m_LastSegmentationSourceScene = scene;
    }
    // Both calls work on the finished mesh and so have to come after the vertex and face loops.
    // They are left out only when the form allows it and the study asks for it; for the other
    // forms m_SkipObjectPreparationOnLoad has no effect.
    if (!(form.mayskipPreparation && m_SkipObjectPreparationOnLoad)) {
        object->CalculateNormals();
        object->UpdateBoundingBox();
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_OLD(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // The oldest layout: 8-bit name, faces first, one flag byte per face. It is the one form for
    // which the preparation may be skipped.
    static const ObjectChunkForm form{"GEOMETRYOBJECT_OLD", true, false, 13, false, false, true};
    return ReadGeometryObjectChunk(chunk, form);
}

bool Study::LoadChunkGEOMETRYOBJECT(StudyChunkReader& chunk, std::uint32_t id)
{
    // One method serves several chunk ids. 0x310 is version 0 with 13-byte faces, 0x311 is version
    // 1 with 14-byte faces, and 0x312 is version 2, which adds the nerve fields. 0x1650 is outside
    // that numbering and is read as version 1, which matches what SaveGeometryObject writes for a
    // segmentation source.
    const bool segmentationSource = id == 0x1650;
    const std::uint32_t version = segmentationSource ? 1 : id - 0x310;
    // Not static like the other forms, because its values depend on the id of the chunk at hand.
    const ObjectChunkForm form{"GEOMETRYOBJECT", false, false, version == 0 ? 13u : 14u, version == 2,
                               segmentationSource, false};
    return ReadGeometryObjectChunk(chunk, form);
}

bool Study::LoadChunkGEOMETRYOBJECT_SURGERY(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // Vertices first and 14-byte faces: the same layout that SaveGeometryObject produces for
    // ordinary objects.
    static const ObjectChunkForm form{"GEOMETRYOBJECT_SURGERY", false, true, 14, false, false, false};
    return ReadGeometryObjectChunk(chunk, form);
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_SURGERY_SCALE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_SURGERY_SCALE read error(%d)", number);
        return false;
    };
    // The id is required, whereas the fields after it may be missing from a shorter chunk.
    std::int32_t objectId = 0;
    if (!chunk.ReadI32(objectId))
        return fail(1);
    Geometry::GeometryObject* object = m_CurrentScene->GetGeometryObject(objectId);
    if (!object)
        return false;
    Geometry::GeometryObjectParameters& parameters = *object->GetParameters();
    // The values are collected in locals and assigned together at the end, so a failed read leaves
    // the object as it was. A field missing from the chunk overwrites the parameter with its
    // default: false for the flags, a default-constructed matrix for the placement.
    bool waxUp = false;
    Math::Matrix placement;
    bool locked = false;
    if (chunk.Remaining() && !chunk.ReadFlag(waxUp))
        return fail(2);
    if (chunk.Remaining() && !ReadMatrix(chunk, placement))
        return fail(3);
    if (chunk.Remaining() && !chunk.ReadFlag(locked))
        return fail(4);
    parameters.waxUp = waxUp;
    parameters.placementMatrix = placement;
    parameters.locked = locked;
    // Passes over whatever a longer chunk holds after the known fields, so extra data at the end
    // do not make the load fail.
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_RENDERWITHCOLOR(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_RENDERWITHCOLOR read error(%d)", number);
        return false;
    };
    // Without bytes for the id, the lookup below uses 0, and without the value the setting becomes
    // false.
    std::int32_t objectId = 0;
    std::uint32_t value = 0;
    if (chunk.Remaining() && !chunk.ReadI32(objectId))
        return fail(1);
    Geometry::GeometryObject* object = m_CurrentScene->GetGeometryObject(objectId);
    if (!object)
        return fail(2);
    if (chunk.Remaining() && !chunk.ReadU32(value))
        return fail(3);
    // Just the value 1 switches it on; 0, 2 or any other number switches it off.
    object->SetRenderWithColor(value == 1);
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_NAMEDMATRICES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::int32_t objectId = 0;
    std::uint32_t count = 0;
    if (chunk.Remaining() && !chunk.ReadI32(objectId)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_NAMEDMATRICES read error(1)");
        return false;
    }
    if (chunk.Remaining() && !chunk.ReadU32(count)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_NAMEDMATRICES read error(2)");
        return false;
    }
    Geometry::GeometryObject* object = m_CurrentScene->GetGeometryObject(objectId);
    if (!object)
        return false;
    NamedMatrices::NamedMatrixMap& matrices = object->GetNamedMatrixMap();
    // The count is not checked in advance. Every round has to read a matrix id first, so a count
    // larger than the data ends the loop with an error once the chunk runs out.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t matrixId = 0;
        Math::Matrix matrix;
        if (!chunk.ReadU32(matrixId)) {
            Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_NAMEDMATRICES read matrix error(1)");
            return false;
        }
        if (chunk.Remaining() != 4 && !ReadMatrix(chunk, matrix)) {
            Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_NAMEDMATRICES read matrix error(2)");
            return false;
        }
        // Assignment by key: an id that occurs twice keeps the later matrix, and one already in
        // the object's map is replaced. Entries with other ids stay.
        matrices[matrixId] = matrix;
    }
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_TEXTURES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_TEXTURES read error(%d)", number);
        return false;
    };
    Geometry::GeometryObject* object = nullptr;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> blob;
    // Errors 1 to 8 come from ReadObjectRecords and are logged under this chunk's name; the steps
    // of this method are numbered from 9 on.
    if (const int error = ReadObjectRecords(chunk, *m_CurrentScene, TextureRecordSize, object, count, blob))
        return fail(error);
    if (!object->CreateTextureCooridnates(count))
        return fail(9);
    // Value k of record i lies at i * 24 + 4 * k, so value 3 of record 2 is at byte 60. The size
    // check in ReadObjectRecords guarantees that all of them are inside the blob.
    Geometry::FaceTextureCoordinates* records = object->GetTextureCoordinates();
    for (std::uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 6; ++k)
            records[i].values[k] = GetF32(blob.data() + std::size_t(i) * TextureRecordSize + 4 * k);
    // The picture is optional. A chunk that ends after the coordinates leaves the size at 0, and
    // an empty block is read and passed to the decoder.
    std::uint32_t imageSize = 0;
    if (chunk.Remaining() && !chunk.ReadU32(imageSize))
        return fail(10);
    if (imageSize > chunk.Remaining())
        return fail(13);
    std::vector<std::uint8_t> imageBytes;
    if (!chunk.ReadBlock(imageBytes, imageSize))
        return fail(13);
    // A picture that does not decode is not a load error: the object keeps its coordinates and
    // gets a null image.
    const QImage image = Utils::DecodeImage(imageBytes.data(), imageBytes.size());
    object->SetTextureImage(image);
    // Keeps the picture's bytes as they were stored, so that saving can write them back unchanged
    // instead of encoding the image anew. The key is taken from the image the object holds,
    // because SaveGeometryObjectFollowUps searches with that one. QByteArray makes its own copy,
    // so imageBytes may go out of scope.
    if (!object->GetTextureImage().isNull())
        m_TextureBytes[object->GetTextureImage().cacheKey()] =
            QByteArray(reinterpret_cast<const char*>(imageBytes.data()), static_cast<int>(imageSize));
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_VERTEXCOLOR(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_VERTEXCOLOR read error(%d)", number);
        return false;
    };
    Geometry::GeometryObject* object = nullptr;
    std::uint32_t count = 0;
    std::vector<std::uint8_t> blob;
    if (const int error = ReadObjectRecords(chunk, *m_CurrentScene, ColorRecordSize, object, count, blob))
        return fail(error);
    // Colours are matched to vertices by index alone, so a different count would leave vertices
    // without a colour or write past the array. This also means that the mesh has to be loaded
    // before its colours.
    if (count != static_cast<std::uint32_t>(object->GetVertexCount()))
        return fail(9);
    // An array that already has the right length is reused and overwritten below.
    if (object->GetPrimaryColorCount() != object->GetVertexCount() && !object->CreateVertexPrimaryColors(count))
        return fail(6);
    Math::Color* colors = object->GetPrimaryColors();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = blob.data() + std::size_t(i) * ColorRecordSize;
        colors[i] = Math::Color(GetF32(p), GetF32(p + 4), GetF32(p + 8), GetF32(p + 12));
    }
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_NERVEPOINT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_NERVEPOINT read error(%d)", number);
        return false;
    };
    std::int32_t objectId = 0;
    if (!chunk.ReadI32(objectId))
        return fail(1);
    // The writer puts a segmentation-source object's nerve right after that object; looking it up
    // in the object list instead would fail the load or double another object's points.
    Geometry::GeometryObject* object = m_CurrentScene->GetGeometryObject(objectId);
    // The remembered object wins over the lookup when both scene and id agree. The scene is
    // compared first, since another scene may use the same id for a different object.
    if (m_LastSegmentationSource && m_LastSegmentationSourceScene == m_CurrentScene &&
        m_LastSegmentationSource->GetObjectId() == objectId)
        object = m_LastSegmentationSource;
    // Cleared whether it matched or not, so the remembered object serves one nerve chunk at most
    // and a later one with the same id goes through the object list again.
    m_LastSegmentationSource = nullptr;
    if (!object) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_NERVEPOINT object not found");
        return false;
    }
    bool userDrawn = false;
    if (!chunk.ReadFlag(userDrawn))
        return fail(2);
    object->SetUserCreated(userDrawn);
    Geometry::GeometryObjectParameters& parameters = *object->GetParameters();
    if (!chunk.ReadF32(parameters.nerveDiameter))
        return fail(3);
    std::uint32_t count = 0;
    if (!chunk.ReadU32(count))
        return fail(4);
    // The same limit as in ReadGeometryObjectChunk: 12 bytes per point, tested by division before
    // the loop starts.
    if (count > chunk.Remaining() / 12)
        return fail(5);
    for (std::uint32_t i = 0; i < count; ++i) {
        Math::Point point;
        if (!ReadPoint(chunk, point))
            return fail(5);
        // Points are appended to those the object already has; the list is not cleared first.
        parameters.nervePoints.push_back(point);
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYOBJECT_BEFORETREATMENT(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    std::int32_t objectId = 0;
    if (!chunk.ReadI32(objectId)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_BEFORETREATMENT read error(1)");
        return false;
    }
    Geometry::GeometryObject* object = m_CurrentScene->GetGeometryObject(objectId);
    if (!object) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_BEFORETREATMENT object not found");
        return false;
    }
    Geometry::GeometryObjectParameters& parameters = *object->GetParameters();
    if (!chunk.ReadFlag(parameters.beforeTreatment)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_BEFORETREATMENT read error(2)");
        return false;
    }
    // Chunk id 0xe31 carries a second flag. For any other id afterTreatment is left as it is, and
    // nothing more is read.
    if (id == 0xe31 && !chunk.ReadFlag(parameters.afterTreatment)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYOBJECT_BEFORETREATMENT read error(3)");
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYGROUP_OLD(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    Geometry::GeometryGroup* group = m_CurrentScene->AddGeometryGroup();
    if (!group)
        return false;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYGROUP_OLD read error(%d)", number);
        return false;
    };
    // Works on a copy, which SetGroupParameters hands back at the end. A failed read therefore
    // leaves the new group with its initial parameters, not with half of the stored ones.
    Geometry::GeometryGroupParameters parameters = group->GetGroupParameters();
    if (!chunk.ReadFlag(parameters.item.visible))
        return fail(1);
    if (!ReadColor(chunk, parameters.item.color))
        return fail(3);
    std::uint8_t count[2];
    if (!chunk.ReadBytes(count, 2))
        return fail(4);
    // Same name encoding as in the old object form: a little-endian 16-bit byte count, then 8-bit
    // text.
    std::string bytes(count[0] | count[1] << 8, '\0');
    if (!chunk.ReadBytes(bytes.data(), bytes.size()))
        return fail(5);
    parameters.name = Utils::StringUtils::FromLocal8Bit(bytes);
    // The file holds one manipulator point, and it goes into the slot that is active in the new
    // group. Any activeManipulatorPoint other than 1 selects slot 0, which keeps the index inside
    // the array.
    if (!ReadPoint(chunk, parameters.item.manipulatorPoints[parameters.item.activeManipulatorPoint == 1 ? 1 : 0]) ||
        !chunk.ReadI32(parameters.groupId))
        return fail(6);
    if (!chunk.ReadFlag(parameters.item.movesWithArticulator))
        return fail(7);
    group->SetGroupParameters(parameters);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRYGROUP(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    Geometry::GeometryGroup* group = m_CurrentScene->AddGeometryGroup();
    if (!group)
        return false;
    // 0x320 is version 0, and 0x324, which SaveGeometryGroup writes, is version 4. Versions add
    // fields in the middle of the chunk, so the number decides what the next bytes mean.
    const std::uint32_t version = id - 0x320;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRYGROUP read error(%d)", number);
        return false;
    };
    // A copy again, applied at the end; item refers into it, not into the group.
    Geometry::GeometryGroupParameters parameters = group->GetGroupParameters();
    Geometry::MoveableParameters& item = parameters.item;
    if (chunk.Remaining() && !chunk.ReadFlag(item.visible))
        return fail(1);
    if (chunk.Remaining() && !ReadColor(chunk, item.color))
        return fail(2);
    // The one field without a Remaining() test: a chunk that ends before the name is an error,
    // while one that ends later keeps the defaults for the rest.
    if (!chunk.ReadStudyString(parameters.name))
        return fail(3);
    if (chunk.Remaining() && !ReadPoint(chunk, item.manipulatorPoints[item.activeManipulatorPoint == 1 ? 1 : 0]))
        return fail(4);
    if (chunk.Remaining() && !chunk.ReadI32(parameters.groupId))
        return fail(5);
    if (chunk.Remaining() && !chunk.ReadFlag(item.movesWithArticulator))
        return fail(6);
    if (version >= 1 && chunk.Remaining() && !chunk.ReadFlag(parameters.beforeTreatment))
        return fail(7);
    if (version >= 2 && chunk.Remaining() && !chunk.ReadFlag(parameters.afterTreatment))
        return fail(8);
    // This is the group id inside item, a different field from parameters.groupId read above. Both
    // are stored, and swapping them would still parse without an error.
    if (version >= 3 && chunk.Remaining() && !chunk.ReadI32(item.groupId))
        return fail(9);
    // The last two flags depend on the remaining bytes alone, not on the version, so a chunk that
    // ends before them leaves them at their defaults.
    if (chunk.Remaining() && !chunk.ReadFlag(item.locked))
        return fail(10);
    if (chunk.Remaining() && !chunk.ReadFlag(item.waxUp))
        return fail(11);
    group->SetGroupParameters(parameters);
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometryObject(StudyChunkWriter& out, const Geometry::GeometryObject& entry, bool segmentationSource)
{
    const Geometry::GeometryObject& object = WholeObject(entry);
    const Geometry::GeometryObjectParameters& parameters = *object.GetParameters();
    const std::uint32_t faceCount = static_cast<std::uint32_t>(object.GetFaceCount());
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(object.GetVertexCount());
    // Faces are written with both flag bytes in either form, so the reading form for these chunks
    // has to keep faceSize at 14.
    const std::size_t faceBytes = std::size_t(faceCount) * 14;
    const std::size_t blobSize = faceBytes + std::size_t(vertexCount) * VertexRecordSize;
    // A scratch buffer shared by the save methods. It never shrinks and may hold old data behind
    // the current blob, so blobSize, not its size(), is what counts from here on.
    if (m_SaveSource.size() < blobSize)
        m_SaveSource.resize(blobSize);
    // The current form stores the vertices first; the segmentation-source form the faces first.
    const std::size_t vertexStart = segmentationSource ? faceBytes : 0;
    const std::size_t faceStart = segmentationSource ? 0 : std::size_t(vertexCount) * VertexRecordSize;
    const Geometry::Vertex* vertices = object.GetVertices();
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        std::uint8_t* p = &m_SaveSource[vertexStart + std::size_t(i) * VertexRecordSize];
        PutF32(p, vertices[i].position.x);
        PutF32(p + 4, vertices[i].position.y);
        PutF32(p + 8, vertices[i].position.z);
    }
    const Geometry::Face* faces = object.GetFaces();
    for (std::uint32_t i = 0; i < faceCount; ++i) {
        std::uint8_t* p = &m_SaveSource[faceStart + std::size_t(i) * 14];
        for (int corner = 0; corner < 3; ++corner)
            PutU32(p + 4 * corner, static_cast<std::uint32_t>(faces[i].corners[corner]));
        // Low byte first, matching the reader: flags 0x0102 are stored as 02 01.
        p[12] = std::uint8_t(faces[i].flags);
        p[13] = std::uint8_t(faces[i].flags >> 8);
    }
    std::size_t compressedSize = 0;
    // Compression comes before the header because the header needs the final length, and so a
    // failure here leaves no half-written chunk in the output.
    if (!Deflate(m_SaveSource, blobSize, m_SaveCompressed, compressedSize)) {
        Utils::WriteLog("Study::SaveGeometry compression error");
        return false;
    }
    const std::wstring name = object.GetName();
    Math::Matrix matrix = parameters.objectMatrix;
    if (segmentationSource)
        matrix = object.GetMatrix();
    // The 170 fixed bytes are 1 for visible, 4 for the id, 4 for the colour, 128 for the matrix,
    // 12 for the point, 4 for the group id, 16 for the four sizes and 1 for the last flag. The
    // name and the compressed mesh come on top. Any field added or removed below must change this
    // number too, or the header no longer matches the data.
    out.WriteChunkHeader(segmentationSource ? 0x1650 : 0x331,
                         static_cast<std::uint32_t>(170 + StudyChunkWriter::StudyStringSize(name) + compressedSize));
    out.WriteFlag(parameters.visible);
    out.WriteI32(object.GetObjectId());
    out.WriteU32(parameters.color.ToRGBA());
    out.WriteStudyString(name);
    WriteMatrix(out, matrix);
    WritePoint(out, parameters.manipulatorPoints[0]);
    out.WriteI32(parameters.groupId);
    out.WriteU32(faceCount);
    out.WriteU32(vertexCount);
    out.WriteU32(static_cast<std::uint32_t>(blobSize));
    out.WriteU32(static_cast<std::uint32_t>(compressedSize));
    out.WriteBytes(m_SaveCompressed.data(), compressedSize);
    out.WriteFlag(parameters.movesWithArticulator);
    // The nerve has to follow directly, because the reader remembers the segmentation source just
    // until the next nerve chunk. Ordinary objects get theirs from SaveGeometryObjectFollowUps.
    if (segmentationSource && object.IsUserCreated())
        SaveNervePoints(out, object);
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveNervePoints(StudyChunkWriter& out, const Geometry::GeometryObject& object)
{
    const Geometry::GeometryObjectParameters& parameters = *object.GetParameters();
    const std::uint32_t count = static_cast<std::uint32_t>(parameters.nervePoints.size());
    // 13 bytes are the id (4), the flag (1), the diameter (4) and the count (4), followed by 12
    // per point; three points make 49. An empty list is valid and gives a chunk of 13 bytes.
    out.WriteChunkHeader(0xe20, 13 + 12 * count);
    out.WriteI32(object.GetObjectId());
    out.WriteFlag(object.IsUserCreated());
    out.WriteF32(parameters.nerveDiameter);
    out.WriteU32(count);
    for (const Math::Point& point : parameters.nervePoints)
        WritePoint(out, point);
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometryObjectFollowUps(StudyChunkWriter& out, const Geometry::GeometryObject& entry)
{
    const Geometry::GeometryObject& object = WholeObject(entry);
    const Geometry::GeometryObjectParameters& parameters = *object.GetParameters();
    const std::int32_t id = object.GetObjectId();

    // Written only when there is one colour per vertex, since the reader refuses any other count.
    if (object.GetPrimaryColorCount() == object.GetVertexCount() && object.GetPrimaryColors()) {
        const std::uint32_t count = static_cast<std::uint32_t>(object.GetVertexCount());
        const std::size_t blobSize = std::size_t(count) * ColorRecordSize;
        if (m_SaveSource.size() < blobSize)
            m_SaveSource.resize(blobSize);
        const Math::Color* colors = object.GetPrimaryColors();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint8_t* p = m_SaveSource.data() + std::size_t(i) * ColorRecordSize;
            PutF32(p, colors[i].r);
            PutF32(p + 4, colors[i].g);
            PutF32(p + 8, colors[i].b);
            PutF32(p + 12, colors[i].a);
        }
        std::size_t compressedSize = 0;
        if (!Deflate(m_SaveSource, blobSize, m_SaveCompressed, compressedSize)) {
            Utils::WriteLog("Study::SaveGeometry vertex color compression error");
            return false;
        }
        // 16 is the head of four 32-bit fields that ReadObjectRecords expects: id, count, blob
        // size, compressed size, in this order.
        out.WriteChunkHeader(0x370, static_cast<std::uint32_t>(16 + compressedSize));
        out.WriteI32(id);
        out.WriteU32(count);
        out.WriteU32(static_cast<std::uint32_t>(blobSize));
        out.WriteU32(static_cast<std::uint32_t>(compressedSize));
        out.WriteBytes(m_SaveCompressed.data(), compressedSize);
    }

    // Written for both settings, not just when it is on. The 8 bytes are the id and a 32-bit 0 or
    // 1.
    out.WriteChunkHeader(0x341, 8);
    out.WriteI32(id);
    out.WriteU32(object.GetRenderWithColor() ? 1 : 0);

    // 4 for the id, 1 for waxUp, 128 for the matrix and 1 for locked make 134, in the order in
    // which LoadChunkGEOMETRYOBJECT_SURGERY_SCALE reads them.
    out.WriteChunkHeader(0x340, 134);
    out.WriteI32(id);
    out.WriteFlag(parameters.waxUp);
    WriteMatrix(out, parameters.placementMatrix);
    out.WriteFlag(parameters.locked);

    if (object.IsUserCreated())
        SaveNervePoints(out, object);

    // The id that announces both flags: 4 bytes for the object id and 1 for each flag.
    out.WriteChunkHeader(0xe31, 6);
    out.WriteI32(id);
    out.WriteFlag(parameters.beforeTreatment);
    out.WriteFlag(parameters.afterTreatment);

    const NamedMatrices::NamedMatrixMap& matrices = object.GetNamedMatrixMap();
    // 8 bytes for id and count, then 132 per entry, 4 for the matrix id and 128 for the matrix;
    // two matrices give 272. An empty map still writes its chunk, with count 0.
    out.WriteChunkHeader(0x350, static_cast<std::uint32_t>(8 + 132 * matrices.size()));
    out.WriteI32(id);
    out.WriteU32(static_cast<std::uint32_t>(matrices.size()));
    for (const auto& entryMatrix : matrices) {
        out.WriteU32(entryMatrix.first);
        WriteMatrix(out, entryMatrix.second);
    }

    if (object.GetTextureCoordinateCount() > 0 && object.GetTextureCoordinates()) {
        const std::uint32_t count = static_cast<std::uint32_t>(object.GetTextureCoordinateCount());
        const std::size_t blobSize = std::size_t(count) * TextureRecordSize;
        if (m_SaveSource.size() < blobSize)
            m_SaveSource.resize(blobSize);
        const Geometry::FaceTextureCoordinates* records = object.GetTextureCoordinates();
        for (std::uint32_t i = 0; i < count; ++i)
            for (int k = 0; k < 6; ++k)
                PutF32(m_SaveSource.data() + std::size_t(i) * TextureRecordSize + 4 * k, records[i].values[k]);
        std::size_t compressedSize = 0;
        if (!Deflate(m_SaveSource, blobSize, m_SaveCompressed, compressedSize)) {
            Utils::WriteLog("Study::SaveGeometry texture coords compression error");
            return false;
        }
        // The picture bytes come from one of three sources: none for a null texture, the bytes
        // kept for this image, or a fresh encoding. The null test comes first, so a null texture
        // never takes stored bytes.
        QByteArray image;
        const QImage& texture = object.GetTextureImage();
        const auto stored = m_TextureBytes.find(texture.cacheKey());
        if (texture.isNull()) {
            // Coordinates without a picture: an empty image field.
        } else if (stored != m_TextureBytes.end()) {
            image = stored->second;
        } else {
            // Encoded as a scene picture is: JPEG, scaled into the settings' maximum size.
            const auto picture = std::unique_ptr<Images::InternalImage>(new (std::nothrow) Images::InternalImage(nullptr));
            if (!picture) {
                Utils::WriteLog("Study::SaveGeometry internal image creation error");
                return false;
            }
            auto* copy = new (std::nothrow) QImage(texture);
            if (!copy || !picture->LoadFromQImage(copy, std::wstring(), std::wstring(), true, false)) {
                // On failure the copy still belongs to this method and is deleted here, which also
                // covers a failed allocation because deleting null does nothing. After success it
                // is left to the picture.
                delete copy;
                Utils::WriteLog("Study::SaveGeometry internal image load error");
                return false;
            }
            image = QByteArray(reinterpret_cast<const char*>(picture->GetBytes()), static_cast<int>(picture->GetByteCount()));
            // Kept under the image's key, so the next save of the same image finds these bytes and
            // does not encode it again.
            m_TextureBytes[texture.cacheKey()] = image;
        }
        // 20 is five 32-bit fields: the four of the record head and the picture size, which stands
        // after the compressed coordinates. A null texture writes 0 there with no bytes behind it.
        out.WriteChunkHeader(0x360, static_cast<std::uint32_t>(20 + compressedSize + image.size()));
        out.WriteI32(id);
        out.WriteU32(count);
        out.WriteU32(static_cast<std::uint32_t>(blobSize));
        out.WriteU32(static_cast<std::uint32_t>(compressedSize));
        out.WriteBytes(m_SaveCompressed.data(), compressedSize);
        out.WriteU32(static_cast<std::uint32_t>(image.size()));
        out.WriteBytes(image.constData(), static_cast<std::uint64_t>(image.size()));
    }
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometryGroup(StudyChunkWriter& out, const Geometry::GeometryGroup& group)
{
    const Geometry::GeometryGroupParameters& parameters = group.GetGroupParameters();
    const Geometry::MoveableParameters& item = parameters.item;
    // The fixed 30 bytes are 6 one-byte flags, the colour (4), the point (12) and two group ids (4
    // each). The id 0x324 makes LoadChunkGEOMETRYGROUP expect the fields of every version, so all
    // of them are written, in its order.
    out.WriteChunkHeader(0x324, 30 + StudyChunkWriter::StudyStringSize(parameters.name));
    out.WriteFlag(item.visible);
    out.WriteU32(item.color.ToRGBA());
    out.WriteStudyString(parameters.name);
    // The same slot rule as in the readers. The index of the active point is not stored, so the
    // reader puts the point into whichever slot is active in its new group.
    WritePoint(out, item.manipulatorPoints[item.activeManipulatorPoint == 1 ? 1 : 0]);
    out.WriteI32(parameters.groupId);
    out.WriteFlag(item.movesWithArticulator);
    out.WriteFlag(parameters.beforeTreatment);
    out.WriteFlag(parameters.afterTreatment);
    out.WriteI32(item.groupId);
    out.WriteFlag(item.locked);
    out.WriteFlag(item.waxUp);
    return out.Good();
}

} // namespace Tovo::Studies
