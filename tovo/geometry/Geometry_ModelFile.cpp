// The model file reader: header, chunk walk, the mesh chunk and the integrity digest pass.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/MD5.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/BufferedFileReader.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/utils/StringUtils.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <string>

namespace Tovo::Geometry {

namespace {

constexpr std::int32_t MeshChunkId = 256;
// The digest chunk's payload must be exactly 16 bytes, the length of an MD5 digest; the integrity
// pass fails the load on another size.
constexpr std::int32_t DigestChunkId = 10000;
// The file's faces carry this bit in the jaw byte for faces drawn smooth.
constexpr std::uint8_t SmoothJawBit = 0x80;
// Object codes are below 512: the index byte plus 256 for the mandible.
constexpr int ObjectCodeCount = 512;
// deflate cannot inflate more than this many bytes per compressed byte.
constexpr std::int64_t MaxInflateRatio = 1032;

// Digest layouts of the digested chunk kinds: (field kind, count) pairs ended by kind 0.
constexpr int ToothGeometryLayout[] = {3, 2, 1, 21, 0};
// A layout's field widths must add up to the record size given for its kind in DigestedKinds. Here
// that is one single byte plus 21 four-byte floats, 1 + 84 = 85.
constexpr int Chunk1000Layout[] = {3, 1, 1, 21, 0};
constexpr int Chunk1100Layout[] = {3, 3, 0};
constexpr int ObjectStateLayout[] = {3, 2, 2, 1, 0};
constexpr int Chunk1410Layout[] = {3, 1, 2, 1, 0};
constexpr int Chunk2000Layout[] = {1, 9, 0};

// One digested chunk kind: its id (also the value fed before its size), record size and layout;
// a single-record kind holds exactly one record whatever its size says.
struct DigestedKind {
    // The id does two jobs: it is matched against the chunk in the file, and it is hashed before
    // the chunk's size, so changing it changes the digest.
    std::int32_t id;
    // Divides the chunk size to get the number of records hashed, so it must not be 0.
    std::int32_t recordSize;
    const int* layout;
    bool singleRecord;
};

// Kinds 770 and 1400 also have a reader and are therefore read twice, once to fill the scene and
// once for the digest; the others here are read for the digest alone.
constexpr DigestedKind DigestedKinds[] = {
    {770, 86, ToothGeometryLayout, false}, {1000, 85, Chunk1000Layout, false},
    {1100, 3, Chunk1100Layout, false},     {1400, 6, ObjectStateLayout, false},
    {1410, 5, Chunk1410Layout, false},     {2000, 36, Chunk2000Layout, true},
};

const DigestedKind* FindDigestedKind(std::int32_t id)
{
    for (const DigestedKind& kind : DigestedKinds) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

// Assembles the value from little-endian bytes, so the result does not depend on the host's byte
// order. With fewer than four bytes left it returns false, leaves value as it was and leaves the
// stream in a failed state, which the caller must clear before seeking.
bool ReadInt32(std::istream& stream, std::int32_t& value)
{
    unsigned char bytes[4];
    if (!stream.read(reinterpret_cast<char*>(bytes), 4))
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                      static_cast<std::uint32_t>(bytes[2]) << 16 |
                                      static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

// Works byte by byte because the mesh records are 13 or 14 bytes long, so most of their integers
// do not lie on a four-byte boundary.
std::uint32_t LoadU32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float LoadF32(const unsigned char* bytes)
{
    // The bits are copied into the float rather than read through a cast pointer, which would
    // break the aliasing and alignment rules.
    const std::uint32_t bits = LoadU32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::wstring Translated(const char* text)
{
    return QCoreApplication::translate("Geometry", text).toStdWString();
}

// The name of the object that holds the faces of an object code.
std::wstring ObjectCodeName(int code)
{
    // Codes for the mandible are those for the maxilla plus 256, so 256, 264 and 263 mirror 0, 8
    // and 7.
    if (code == 0 || code == 8 || code == 7)
        return Translated("Maxilla");
    if (code == 256 || code == 264 || code == 263)
        return Translated("Mandible");
    if (code == 6)
        return Translated("Upper cliped teeth");
    if (code == 262)
        return Translated("Lower cliped teeth");
    // The index byte of a tooth is its two-digit number: code 11 gives quadrant 1, number 1. In
    // the mandible 256 comes on top, so tooth 31 has code 256 + 31 = 287, and 287 - 286 = 1 gives
    // its second digit.
    const auto tooth = [](int quadrant, int number) {
        return Translated("Tooth:") + L" " + std::to_wstring(quadrant) + std::to_wstring(number);
    };
    if (code >= 11 && code <= 18)
        return tooth(1, code - 10);
    if (code >= 21 && code <= 28)
        return tooth(2, code - 20);
    if (code >= 287 && code <= 294)
        return tooth(3, code - 286);
    if (code >= 297 && code <= 304)
        return tooth(4, code - 296);
    return Translated("Object");
}

// Gives the object of an object code the colour of its kind; other kinds keep the default.
void ApplyObjectCodeColor(GeometryObject& object, int code)
{
    // A reference into the object's own parameters, so the assignments below take effect at once.
    // The second colour passes the present alpha through, while the first sets it to 1.
    Math::Color& color = object.GetParameters()->color;
    if (code == 6 || code == 262)
        color = Math::Color(1.0f, 1.0f, 102.0f / 255.0f, 1.0f);
    else if (code == 7 || code == 263)
        color = Math::Color(233.0f / 255.0f, 188.0f / 255.0f, 182.0f / 255.0f, color.a);
}

// The chunk kinds only the integrity pass reads: passing them over in the first pass loses nothing.
bool IsDigestOnlyChunk(std::int32_t id)
{
    return id == 1000 || id == 1100 || id == 1410 || id == 2000 || id == DigestChunkId;
}

// Notes a chunk the first pass passes over unread: logged at its first sight, kept once in
// ascending order.
void NoteDroppedChunk(std::vector<std::int32_t>& dropped, std::int32_t id)
{
    if (IsDigestOnlyChunk(id))
        return;
    // The sorted list lets one binary search both detect a repeat and give the place to insert, so
    // a file with thousands of chunks of one unread kind logs a single line.
    const auto at = std::lower_bound(dropped.begin(), dropped.end(), id);
    if (at != dropped.end() && *at == id)
        return;
    Utils::WriteLog("Geometry::LoadTOVOFile chunk %d has no reader: dropped", id);
    dropped.insert(at, id);
}

// Progress values are ints; a file offset beyond that range shows as the largest one.
int ProgressValue(std::int64_t value)
{
    // The comparison is made in 64 bits, before the narrowing cast; casting first could turn an
    // offset past 2 GB negative.
    return static_cast<int>(std::min<std::int64_t>(value, INT_MAX));
}

} // namespace

// Walks the (kind, count) pairs and hashes one record. Kind 1 is a float handed to UpdateFloat,
// kind 2 is four raw bytes, and another kind is one raw byte. On a short read it returns false
// with the fields before it already hashed, so the digest is then of no use.
bool Geometry::UpdateMD5FromStream(std::istream& stream, Math::MD5& digest, const int* layout)
{
    for (const int* field = layout; field[0] != 0; field += 2) {
        for (int i = 0; i < field[1]; ++i) {
            unsigned char bytes[4];
            const std::streamsize width = field[0] == 1 || field[0] == 2 ? 4 : 1;
            if (!stream.read(reinterpret_cast<char*>(bytes), width))
                return false;
            if (field[0] == 1)
                digest.UpdateFloat(LoadF32(bytes));
            else
                digest.Update(bytes, static_cast<std::size_t>(width));
        }
    }
    return true;
}

// Entry f belongs to face f of the file and gives that face's position in its object's face array,
// after the sort by distance. It has to be read together with GetModelFileFaceObjects, which names
// the object. The table is filled by the mesh chunk and emptied when the load ends, so it serves
// the chunk readers that run in between.
const std::vector<int>& Geometry::GetModelFileFaceIndices() const
{
    return m_ModelFileFaceIndices;
}

const std::vector<int>& Geometry::GetModelFileFaceObjects() const
{
    return m_ModelFileFaceObjects;
}

// For one object, maps a face's place in file order to its place after the sort. Null means that
// the mesh chunk stored no order for that id. The pointer must not be kept past the load, because
// FreeModelFileTables clears the map.
const std::vector<int>* Geometry::GetModelFileFaceOrder(int objectId) const
{
    const auto found = m_ModelFileFaceOrders.find(objectId);
    return found == m_ModelFileFaceOrders.end() ? nullptr : &found->second;
}

const std::wstring& Geometry::GetModelFileName() const
{
    return m_ModelFileName;
}

void Geometry::FreeModelFileTables()
{
    // Assigning a new vector gives the memory back, which clear() would not do; these tables hold
    // one entry for each face of the file.
    m_ModelFileFaceIndices = std::vector<int>();
    m_ModelFileFaceObjects = std::vector<int>();
    m_ModelFileFaceOrders.clear();
    // Resets the guard that admits one mesh chunk per file. Without this the next load would be
    // refused at its mesh.
    m_ModelFileMeshRead = false;
}

// Makes two passes over the file: the first gives each chunk to its reader, the second hashes the
// digested chunks. Failures up to and including the header test leave the scene untouched; later
// ones return false with the old scene already cleared and whatever had been read by then still in
// it.
bool Geometry::LoadTOVOFile(const std::wstring& path, Utils::Progress* progress)
{
    const std::int64_t fileSizeForProgress = Utils::GetFileSize(path);
    if (fileSizeForProgress == 0) {
        Utils::ProgressScope scope(progress, 0);
        if (progress) {
            progress->SetRange(0, 1);
            progress->Step();
        }
        return false;
    }
    Utils::ProgressScope scope(progress, ProgressValue(fileSizeForProgress));
    if (progress)
        progress->SetRange(0, ProgressValue(fileSizeForProgress));

    Utils::BufferedFileReader file(path);
    if (!file) {
        Utils::WriteLog("Can not open file '%s' for reading", QString::fromStdWString(path).toUtf8().constData());
        return false;
    }
    const std::int64_t fileSize = file.Size();
    Utils::WriteLog("Loading Tovo model from '%ls'", path.c_str());

    unsigned char header[4];
    if (!file.read(reinterpret_cast<char*>(header), 4) || std::memcmp(header, "T3M", 3) != 0 ||
        (header[3] != 1 && header[3] != 3 && header[3] != 4)) {
        Utils::WriteLog("Unknown Tovo model file");
        return false;
    }
    // A fourth header byte of 1 has two effects: face records are 13 bytes instead of 14, and
    // chunks other than the mesh are not given to a reader.
    const bool oldFaceLayout = header[3] == 1;

    Clear();
    FreeModelFileTables();

    // First pass: every chunk through its reader. Each chunk must lie inside the file, and the
    // read position is put at the chunk's end after its reader, so no chunk can make the walk
    // loop, run past the file or misread the chunks after it.
    // Chunks without a reader that lie wholly in the bytes read ahead (the runs of empty chunks
    // of a damaged or sparse file) are passed over there, without a stream call for each.
    // The digested chunks' offsets are noted for the integrity pass, which then seeks to them
    // instead of walking the file a second time.
    m_DroppedModelChunks.clear();
    // Chunks the digest needs must not be skipped in the read-ahead bytes, even when they have no
    // reader: the loop below has to see them to note their offsets.
    const auto digested = [](std::int32_t id) { return FindDigestedKind(id) != nullptr || id == DigestChunkId; };
    // Besides answering, this records the chunk as dropped. It may be asked more than once about
    // one chunk or kind, which is harmless because NoteDroppedChunk keeps each id once.
    const auto unread = [this, oldFaceLayout](std::uint32_t chunk) {
        const auto id = static_cast<std::int32_t>(chunk);
        const bool skipped = id != MeshChunkId && (oldFaceLayout || !FindModelChunkReader(id));
        if (skipped)
            NoteDroppedChunk(m_DroppedModelChunks, id);
        return skipped;
    };
    // The order of the two tests matters: a digested chunk is turned away before unread runs, and
    // unread is then asked about it in the loop.
    const auto passedOver = [&](std::uint32_t chunk) { return !digested(static_cast<std::int32_t>(chunk)) && unread(chunk); };
    std::vector<std::int64_t> digestedOffsets;
    std::int64_t offset = 4;
    std::int32_t id = 0;
    for (;;) {
        // The result is the number of bytes walked over, headers included. The offset is kept by
        // hand and must advance by the same amount, as the size check and the later seeks rely on
        // it. The loop starts again, since more chunks may be skippable.
        if (const std::size_t walked = file.SkipChunksAhead(passedOver)) {
            offset += static_cast<std::int64_t>(walked);
            if (progress)
                progress->SetValue(ProgressValue(offset));
            continue;
        }
        // Running out of bytes here is the normal end of the walk, so it is no error; fewer than
        // four stray bytes at the end of the file are ignored as well.
        if (!ReadInt32(file, id))
            break;
        std::int32_t size = 0;
        if (!ReadInt32(file, size)) {
            Utils::WriteLog("Geometry::LoadTOVOFile read error (1)");
            FreeModelFileTables();
            return false;
        }
        // The sum is done in 64 bits, so a large size cannot wrap. In a file of 100 bytes, a chunk
        // at offset 80 has 8 bytes of header and may hold at most 12 more.
        if (size < 0 || offset + 8 + size > fileSize) {
            Utils::WriteLog("Geometry::LoadTOVOFile chunk size error (%d)", size < 0 ? 1 : 2);
            FreeModelFileTables();
            return false;
        }
        // The offset is that of the chunk's header, not of its data, since the integrity pass
        // reads the id and size again from there.
        if (digested(id))
            digestedOffsets.push_back(offset);
        bool read = true;
        if (id == MeshChunkId)
            read = LoadCompressedTOVOData(file, size, offset, progress, oldFaceLayout);
        else if (!unread(static_cast<std::uint32_t>(id)))
            read = LoadTOVOChunk(file, id, size);
        if (!read) {
            FreeModelFileTables();
            return false;
        }
        offset += 8 + static_cast<std::int64_t>(size);
        // A reader may have stopped short or hit the end of the file; the error state has to go
        // first, or the seek would fail and the walk would end early.
        file.clear();
        file.seekg(offset, std::ios::beg);
        if (progress)
            progress->SetValue(ProgressValue(offset));
    }

    // Integrity pass: the digested chunks in file order, each as its kind value, its size and
    // its whole records.
    Math::MD5 md5;
    unsigned char expected[16] = {};
    unsigned char computed[16] = {};
    // The first pass ends on a failed read, so the stream must be cleared before it can seek
    // again.
    file.clear();
    if (!file.seekg(0, std::ios::beg)) {
        Utils::WriteLog("Error during file seek");
        FreeModelFileTables();
        return false;
    }
    for (const std::int64_t at : digestedOffsets) {
        // A failed seek or header read ends the pass without failing the load; the digest then
        // covers only the chunks hashed so far.
        if (!file.seekg(at, std::ios::beg) || !ReadInt32(file, id))
            break;
        std::int32_t size = 0;
        if (!ReadInt32(file, size))
            break;
        bool fed = true;
        if (const DigestedKind* kind = FindDigestedKind(id)) {
            md5.UpdateInt(kind->id);
            md5.UpdateInt(size);
            // The division drops an incomplete last record: a 770 chunk of 174 bytes hashes 174 /
            // 86 = 2 records and leaves 2 bytes out, though the size hashed before them is still
            // 174.
            const std::int32_t records = kind->singleRecord ? 1 : size / kind->recordSize;
            // For a single-record kind a wrong size fails the load, even though the chunk passed
            // the first pass.
            if (kind->singleRecord && size != kind->recordSize)
                fed = false;
            for (std::int32_t r = 0; fed && r < records; ++r)
                fed = UpdateMD5FromStream(file, md5, kind->layout);
        } else {
            fed = size == 16 && file.read(reinterpret_cast<char*>(expected), 16);
        }
        if (!fed) {
            FreeModelFileTables();
            return false;
        }
        file.clear();
    }
    md5.Final(computed);
    file.Close();

    CheckCurrentItem(nullptr);
    CheckToothMeasurementPoints();
    {
        // The PAR segments are filled, but the commands collected are not kept as an undo step.
        std::unique_ptr<History::HistorySet> segments(new (std::nothrow) History::HistorySet());
        CalculateParIndexSegments(segments.get());
    }
    // A digest that differs does not fail the load; the model stays loaded and KeepModelDigest is
    // just not called.
    if (std::memcmp(computed, expected, sizeof computed) == 0)
        KeepModelDigest();
    FreeModelFileTables();
    if (!m_DroppedModelChunks.empty()) {
        std::string ids;
        for (std::int32_t dropped : m_DroppedModelChunks)
            ids += (ids.empty() ? "" : ", ") + std::to_string(dropped);
        Utils::WriteLog("Geometry::LoadTOVOFile loaded without the chunks %s", ids.c_str());
    }
    // Path and name are set last, so a failed load does not put its own file's name here.
    m_ModelFilePath = path;
    m_ModelFileName = Utils::GetFileName(path);
    return true;
}

// An id without a reader counts as success, so such chunks never stop a load. The reader may leave
// the stream anywhere, because the caller seeks to the chunk's end afterwards.
bool Geometry::LoadTOVOChunk(std::istream& stream, std::int32_t id, std::int32_t size)
{
    const ModelChunkReader read = FindModelChunkReader(id);
    return !read || read(*this, stream, size);
}

Geometry::ModelChunkReader Geometry::FindModelChunkReader(std::int32_t id)
{
    using S = std::istream;
    using N = std::int32_t;
    // Lambdas without captures convert to plain function pointers, which gives the member readers,
    // and those needing an extra argument such as 2101 and 2103, one common signature. The mesh
    // chunk is absent because its reader also needs the chunk's offset, the progress and the face
    // layout.
    static const struct {
        N id;
        ModelChunkReader read;
    } readers[] = {
        {770, [](Geometry& g, S& s, N n) { return g.LoadTOVOToothGeometry(s, n); }},
        {801, [](Geometry& g, S& s, N n) { return g.LoadTOVOObjectNameAndColor(s, n); }},
        {1236, [](Geometry& g, S& s, N n) { return g.LoadTOVOLabBracketsReferencePoints(s, n); }},
        {1400, [](Geometry& g, S& s, N n) { return g.LoadTOVOObjectState(s, n); }},
        {2020, [](Geometry& g, S& s, N n) { return g.LoadTOVOXRayImage(s, n); }},
        {2021, [](Geometry& g, S& s, N n) { return g.LoadTOVOFrontXRayImage(s, n); }},
        {2101, [](Geometry& g, S& s, N n) { return g.LoadTOVOMeasurements(s, n, 0); }},
        {2103, [](Geometry& g, S& s, N n) { return g.LoadTOVOMeasurements(s, n, 54); }},
        {2110, [](Geometry& g, S& s, N n) { return g.LoadTOVOTeethMeasurements(s, n); }},
        {2200, [](Geometry& g, S& s, N n) { return g.LoadTOVOSymetry(s, n); }},
        {2301, [](Geometry& g, S& s, N n) { return g.LoadTOVOArches(s, n); }},
        {2410, [](Geometry& g, S& s, N n) { return g.LoadTOVOPointToPointMeasurements(s, n); }},
        {2411, [](Geometry& g, S& s, N n) { return g.LoadTOVOPointToPlaneMeasurements(s, n); }},
        {2412, [](Geometry& g, S& s, N n) { return g.LoadTOVOAngleMeasurements(s, n); }},
        {2413, [](Geometry& g, S& s, N n) { return g.LoadTOVOOverbite(s, n); }},
        {2414, [](Geometry& g, S& s, N n) { return g.LoadTOVOOverjet(s, n); }},
        {3101, [](Geometry& g, S& s, N n) { return g.LoadTOVOGuides(s, n); }},
        {4001, [](Geometry& g, S& s, N n) { return g.LoadTOVOPARIndex(s, n); }},
        {5000, [](Geometry& g, S& s, N n) { return g.LoadTOVOFiorelliArchUpper(s, n); }},
        {5001, [](Geometry& g, S& s, N n) { return g.LoadTOVOFiorelliArchLower(s, n); }},
        {5002, [](Geometry& g, S& s, N n) { return g.LoadTOVOFiorelliArchPoints(s, n); }},
        {5100, [](Geometry& g, S& s, N n) { return g.LoadTOVOArchesOffsets(s, n); }},
        {5200, [](Geometry& g, S& s, N n) { return g.LoadTOVORegions(s, n); }},
        {5300, [](Geometry& g, S& s, N n) { return g.LoadTOVOGrid(s, n); }},
        {6020, [](Geometry& g, S& s, N n) { return g.LoadTOVOLabBrackets(s, n); }},
        {6022, [](Geometry& g, S& s, N n) { return g.LoadTOVOLabBracketsIsAxisRevert(s, n); }},
        {6054, [](Geometry& g, S& s, N n) { return g.LoadTOVOToothContours(s, n); }},
        {6100, [](Geometry& g, S& s, N n) { return g.LoadTOVOImageData(s, n); }},
        {6200, [](Geometry& g, S& s, N n) {
             // The cast cannot turn a negative size into a huge one, as the chunk walk has already
             // refused sizes below 0.
             return Utils::StringUtils::ReadStringFromStream(s, static_cast<std::uint64_t>(n), g.m_ModelInfoText);
         }},
        {6400, [](Geometry& g, S& s, N n) { return g.LoadTOVOAttachedFile(s, n); }},
        {9990, [](Geometry& g, S& s, N n) {
             return Utils::StringUtils::ReadStringFromStream(s, static_cast<std::uint64_t>(n), g.m_SecondModelText);
         }},
        {9991, [](Geometry& g, S& s, N n) { return g.LoadTOVOIPA(s, n); }},
        {9998, [](Geometry& g, S& s, N n) { return g.LoadTOVOModificationCounter(s, n); }},
    };
    for (const auto& reader : readers) {
        if (reader.id == id)
            return reader.read;
    }
    return nullptr;
}

// Checks the sizes, inflates the block and checks every face before it adds an object to the
// scene. Then it sorts the faces into one object per code, gives each object its own compact
// vertex array, and orders its faces by distance. The face tables it leaves behind are corrected
// for that ordering at the end.
bool Geometry::LoadCompressedTOVOData(std::istream& stream, std::int32_t size, std::int64_t chunkOffset,
                                      Utils::Progress* progress, bool oldFaceLayout)
{
    // The counts and sizes are read from the payload only: a field the payload does not hold
    // is a read error, never a read from the next chunk.
    std::int64_t remaining = size;
    std::int32_t header[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (remaining < 4 || !ReadInt32(stream, header[i])) {
            Utils::WriteLog("Geometry::LoadCompressedTOVOData read error (%d)", i + 1);
            return false;
        }
        remaining -= 4;
    }
    const std::int64_t vertexCount = header[0];
    const std::int64_t faceCount = header[1];
    const std::int64_t uncompressedSize = header[2];
    const std::int64_t compressedSize = header[3];
    const std::int64_t recordSize = oldFaceLayout ? 13 : 14;
    // A second mesh chunk fails the load, because its faces would overwrite the tables that
    // describe the first one's.
    if (m_ModelFileMeshRead) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData read error (8)");
        return false;
    }
    // The block must hold at least both tables; extra bytes after them are accepted. Ten vertices
    // and four 14-byte faces need 120 + 56 = 176 bytes. The products are 64-bit and cannot
    // overflow with counts read from 32-bit fields.
    if (vertexCount < 0 || faceCount < 0 || uncompressedSize < 12 * vertexCount + recordSize * faceCount ||
        compressedSize < 0) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData read error (6)");
        return false;
    }
    if (compressedSize > remaining) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData read error (5)");
        return false;
    }
    // No zlib stream of C bytes inflates to more than 1032 C bytes (plus its header bytes);
    // testing this first keeps a forged size from claiming memory for a block that cannot come.
    if (uncompressedSize > MaxInflateRatio * compressedSize + 64) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData uncompress error (2)");
        return false;
    }

    std::unique_ptr<unsigned char[]> compressed(new (std::nothrow)
                                                    unsigned char[static_cast<std::size_t>(compressedSize) + 1]);
    if (!compressed) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData memory error (1)");
        return false;
    }
    std::unique_ptr<unsigned char[]> block(new (std::nothrow)
                                               unsigned char[static_cast<std::size_t>(uncompressedSize) + 1]);
    if (!block) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData memory error (2)");
        return false;
    }
    if (!stream.read(reinterpret_cast<char*>(compressed.get()), static_cast<std::streamsize>(compressedSize))) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData read error (5)");
        return false;
    }
    // Goes in as the room in the block and comes back as the number of bytes written. A shorter
    // result is refused below, since the rest of the block would be uninitialised memory.
    std::size_t inflated = static_cast<std::size_t>(uncompressedSize);
    if (!Utils::Uncompress(block.get(), &inflated, compressed.get(), static_cast<std::size_t>(compressedSize))) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData uncompress error ");
        return false;
    }
    // Frees the compressed copy before the objects are built, which lowers the peak memory use of
    // a large model.
    compressed.reset();
    if (inflated != static_cast<std::size_t>(uncompressedSize)) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData uncompress error (2)");
        return false;
    }

    const std::int64_t step = size / 5;
    const auto report = [&](int part) {
        if (progress)
            progress->SetValue(ProgressValue(chunkOffset + part * step));
    };
    report(1);

    const unsigned char* vertexBytes = block.get();
    // The faces follow straight after the vertices, each vertex being three floats of 4 bytes:
    // with 100 vertices the first face starts at byte 1200. A face has its three corners in bytes
    // 0 to 11, the jaw byte at 12 and, in the newer layout, the index byte at 13.
    const unsigned char* faceBytes = block.get() + 12 * vertexCount;
    const auto faceRecord = [&](std::int64_t f) { return faceBytes + f * recordSize; };
    const auto faceCode = [&](const unsigned char* record) {
        // The smooth bit is masked off before the comparison. A jaw byte of 0x81 with index 31
        // gives 256 + 31 = 287; the largest possible code is 256 + 255 = 511, which stays inside
        // the arrays of ObjectCodeCount entries.
        const int jaw = (record[12] & 0x7F) == 1 ? 256 : 0;
        return oldFaceLayout ? jaw : jaw + record[13];
    };

    // Count the faces of each object code; every corner must name a vertex of the chunk.
    std::array<std::int64_t, ObjectCodeCount> codeFaces{};
    for (std::int64_t f = 0; f < faceCount; ++f) {
        const unsigned char* record = faceRecord(f);
        for (int c = 0; c < 3; ++c) {
            // The corner is compared as unsigned, so a negative index shows up as a huge one and
            // fails the same test. The later loops index vertexMap with corners unchecked and
            // depend on this.
            if (LoadU32(record + 4 * c) >= static_cast<std::uint64_t>(vertexCount)) {
                Utils::WriteLog("Geometry::LoadCompressedTOVOData read error (7)");
                return false;
            }
        }
        ++codeFaces[static_cast<std::size_t>(faceCode(record))];
    }
    report(2);
    // Set once the chunk has been accepted and just before the scene is changed; failures after
    // this point can leave objects behind.
    m_ModelFileMeshRead = true;

    // One object per code, in ascending code order.
    std::array<GeometryObject*, ObjectCodeCount> codeObjects{};
    bool toothCode = false;
    for (int code = 0; code < ObjectCodeCount; ++code) {
        if (codeFaces[static_cast<std::size_t>(code)] == 0)
            continue;
        // The code sits above the low eight bits of the object id: code 287 becomes 287 * 256 =
        // 73472.
        const int objectId = code << 8;
        GeometryObject* object = AddGeometryObject(objectId, ObjectCodeName(code), Math::Matrix());
        if (!object)
            return false;
        ApplyObjectCodeColor(*object, code);
        if (GeometryObjectTypes::IsMandibleId(objectId))
            object->GetParameters()->movesWithArticulator = true;
        // The array gets exactly the number of faces counted for this code, which is why the slots
        // handed out below cannot run past its end.
        if (!object->CreateFaces(static_cast<unsigned>(codeFaces[static_cast<std::size_t>(code)])))
            return false;
        codeObjects[static_cast<std::size_t>(code)] = object;
        toothCode = toothCode || GeometryObjectTypes::IsToothId(objectId);
    }
    if (toothCode)
        m_Parameters.segmentationStage = 5;
    report(3);

    // Faces into their objects' slots in file order, remembering where each one went.
    try {
        m_ModelFileFaceIndices.assign(static_cast<std::size_t>(faceCount), 0);
        m_ModelFileFaceObjects.assign(static_cast<std::size_t>(faceCount), 0);
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData memory error (4)");
        return false;
    }
    std::array<int, ObjectCodeCount> nextSlot{};
    for (std::int64_t f = 0; f < faceCount; ++f) {
        const unsigned char* record = faceRecord(f);
        const std::size_t code = static_cast<std::size_t>(faceCode(record));
        GeometryObject* object = codeObjects[code];
        // Each code has its own counter, so faces keep their file order inside their object
        // however the codes are mixed in the file.
        const int slot = nextSlot[code]++;
        Face& face = object->GetFaces()[slot];
        for (int c = 0; c < 3; ++c)
            face.corners[c] = static_cast<std::int32_t>(LoadU32(record + 4 * c));
        face.flags = (record[12] & SmoothJawBit) ? Face::SmoothFlag : 0;
        m_ModelFileFaceIndices[static_cast<std::size_t>(f)] = slot;
        m_ModelFileFaceObjects[static_cast<std::size_t>(f)] = object->GetObjectId();
    }
    report(4);

    // Each object gets the inverse of the scene matrix as its own matrix, or the identity when the
    // scene matrix has no inverse.
    Math::Matrix inverseScene = m_Parameters.sceneMatrix;
    if (!inverseScene.Invert())
        inverseScene.SetIdentity();
    std::vector<int> vertexMap;
    try {
        vertexMap.resize(static_cast<std::size_t>(vertexCount));
    } catch (const std::bad_alloc&) {
        Utils::WriteLog("Geometry::LoadCompressedTOVOData memory error (3)");
        return false;
    }
    std::vector<float> distances;
    std::vector<int> order;
    std::vector<Face> sortedFaces;
    for (GeometryObject* object : codeObjects) {
        if (!object)
            continue;
        Face* faces = object->GetFaces();
        const int objectFaces = object->GetFaceCount();
        // The map is shared by all objects and must be reset for each. It holds -1 for a vertex
        // this object does not use, 0 for one it uses, and later the vertex's new number. A vertex
        // used by two objects is copied into both.
        std::fill(vertexMap.begin(), vertexMap.end(), -1);
        for (int f = 0; f < objectFaces; ++f) {
            for (std::int32_t corner : faces[f].corners)
                vertexMap[static_cast<std::size_t>(corner)] = 0;
        }
        const auto used = static_cast<unsigned>(std::count(vertexMap.begin(), vertexMap.end(), 0));
        if (!object->CreateVertices(used))
            return false;
        Vertex* vertices = object->GetVertices();
        int next = 0;
        // Used vertices are numbered in file order: if an object uses file vertices 2, 5 and 9,
        // they become 0, 1 and 2. The new number 0 cannot be mistaken for the mark 0, as the loop
        // visits each entry once.
        for (std::int64_t v = 0; v < vertexCount; ++v) {
            if (vertexMap[static_cast<std::size_t>(v)] != 0)
                continue;
            const unsigned char* p = vertexBytes + 12 * v;
            // File axes are a quarter turn about z from the scene's: (x, y, z) -> (-y, x, z).
            vertices[next].position = Math::Point(-LoadF32(p + 4), LoadF32(p), LoadF32(p + 8));
            vertexMap[static_cast<std::size_t>(v)] = next++;
        }
        for (int f = 0; f < objectFaces; ++f) {
            for (std::int32_t& corner : faces[f].corners)
                corner = vertexMap[static_cast<std::size_t>(corner)];
        }
        object->GetParameters()->objectMatrix = inverseScene;

        // Faces nearest the object's origin first (by their centroids).
        std::vector<int>* fileOrder = nullptr;
        try {
            distances.resize(static_cast<std::size_t>(objectFaces));
            order.resize(static_cast<std::size_t>(objectFaces));
            // The faces are copied because the array is rewritten in place below; reading from it
            // directly would pick up faces already replaced.
            sortedFaces.assign(faces, faces + objectFaces);
            fileOrder = &m_ModelFileFaceOrders[object->GetObjectId()];
            fileOrder->assign(static_cast<std::size_t>(objectFaces), 0);
        } catch (const std::bad_alloc&) {
            Utils::WriteLog("Geometry::LoadCompressedTOVOData memory error (5)");
            return false;
        }
        for (int f = 0; f < objectFaces; ++f) {
            const Math::Point& a = vertices[faces[f].corners[0]].position;
            const Math::Point& b = vertices[faces[f].corners[1]].position;
            const Math::Point& c = vertices[faces[f].corners[2]].position;
            const float x = (a.x + b.x + c.x) / 3.0f;
            const float y = (a.y + b.y + c.y) / 3.0f;
            const float z = (a.z + b.z + c.z) / 3.0f;
            // The squared distance gives the same order as the distance itself and saves the
            // square root.
            distances[static_cast<std::size_t>(f)] = x * x + y * y + z * z;
        }
        // After the sort, order[t] is the old slot of the face that goes to place t. Squared
        // distances 9, 1, 4 give the order 1, 2, 0, and fileOrder, its inverse, becomes 2, 0, 1:
        // old slot 0 now sits at place 2. Equal distances keep their file order.
        std::iota(order.begin(), order.end(), 0);
        // The sort works in place when it gets no buffer.
        std::stable_sort(order.begin(), order.end(), [&](int l, int r) {
            return distances[static_cast<std::size_t>(l)] < distances[static_cast<std::size_t>(r)];
        });
        for (int t = 0; t < objectFaces; ++t) {
            faces[t] = sortedFaces[static_cast<std::size_t>(order[static_cast<std::size_t>(t)])];
            (*fileOrder)[static_cast<std::size_t>(order[static_cast<std::size_t>(t)])] = t;
        }

        // These need the final positions and the renumbered corners, so they come after both.
        object->CalculateNormals();
        object->UpdateBoundingBox();
        object->UpdateManipulatorAxes();
    }

    // The face index table follows the sort: slot k of an object now sits at its file-order entry k.
    for (std::int64_t f = 0; f < faceCount; ++f) {
        const std::vector<int>& fileOrder = m_ModelFileFaceOrders[m_ModelFileFaceObjects[static_cast<std::size_t>(f)]];
        int& index = m_ModelFileFaceIndices[static_cast<std::size_t>(f)];
        // Until here the entry is the slot from the filling loop; with the order 2, 0, 1 a face
        // stored in slot 0 is now found at 2. This must run once only, since a second pass would
        // map places that are already final.
        index = fileOrder[static_cast<std::size_t>(index)];
    }

    OrderObjects();
    for (GeometryObject* object : m_Objects)
        object->SaveVisible();
    report(5);
    return true;
}

} // namespace Tovo::Geometry
