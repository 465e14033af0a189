// The model file's object, picture and scene chunks. Each reader takes its chunk's payload whole
// (the chunk walk has checked that it lies inside the file) and reads its records from that copy,
// so no field can reach into the next chunk.
#include "tovo/geometry/Geometry.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/AttachedFile.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Grid.h"
#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/images/InternalImage.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <cstring>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace Tovo::Geometry {

namespace {

// The length of a region record before its face entries.
constexpr std::int32_t RegionHeaderSize = 527;
// With the 12 position bytes before the text and the 4-byte face count after it, this gives the
// fixed part of a record: 12 + 511 + 4 = 527.
constexpr std::int32_t RegionTextSize = 511;
// A face entry is a 4-byte face position followed by the 2-byte object code.
constexpr std::int32_t RegionFaceEntrySize = 6;

// The chunk's payload as a stream of its own; false when the file holds fewer bytes.
bool TakePayload(std::istream& stream, std::int32_t size, std::istringstream& payload)
{
    // A negative size counts as zero, so the cast to an unsigned length cannot turn it into a huge
    // allocation. The payload is then empty, and a reader that needs a field fails at its first
    // one.
    std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    // Success moves the file stream on by the whole chunk at once, however much of the payload the
    // reader later uses.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return false;
    payload.str(bytes);
    return true;
}

bool ReadI32(std::istream& stream, std::int32_t& value)
{
    unsigned char b[4];
    if (!stream.read(reinterpret_cast<char*>(b), 4))
        return false;
    // The first byte is the lowest: 2C 01 00 00 gives 0x12C, or 300. Shifting widened unsigned
    // bytes makes the result independent of the host's byte order and keeps the top byte from
    // being shifted into a sign bit.
    value = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                      std::uint32_t(b[3]) << 24);
    return true;
}

bool ReadF32(std::istream& stream, float& value)
{
    std::int32_t bits = 0;
    if (!ReadI32(stream, bits))
        return false;
    // The bits are copied, not converted: 00 00 80 3F arrives as the integer 0x3F800000 and
    // becomes 1.0f. A plain assignment would turn the integer's value into a float instead.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool ReadFloats(std::istream& stream, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        // Values read before a failure stay overwritten, so on false the array may be half filled
        // and must not be used.
        if (!ReadF32(stream, values[i]))
            return false;
    }
    return true;
}

// A point in file axes, turned a quarter about z into the scene's: (x, y, z) -> (-y, x, z).
bool ReadPoint(std::istream& stream, Math::Point& point)
{
    float p[3] = {};
    if (!ReadFloats(stream, p, 3))
        return false;
    // The file point (1, 2, 3) becomes (-2, 1, 3). The caller's point changes only when all three
    // floats were read.
    point = Math::Point(-p[1], p[0], p[2]);
    return true;
}

// The object id of an object code: the index byte, plus 256 when the jaw byte's low seven bits
// are 1, shifted left by 8.
int ObjectIdOfCode(unsigned char jaw, unsigned char index)
{
    // The jaw byte's top bit is ignored. Jaw 0x81 with index 7 gives (256 + 7) << 8 = 0x10700,
    // while jaw 0 with the same index gives 0x700. The low byte of the id is zero in both ranges.
    return (((jaw & 0x7F) == 1 ? 256 : 0) + index) << 8;
}

// Bytes left in a payload stream.
std::int64_t Left(std::istringstream& payload)
{
    // Valid only while the payload is in a good state: after a failed read tellg gives -1 and the
    // result would be one more than the payload's size. The readers here return on a failed read
    // before asking again.
    return static_cast<std::int64_t>(payload.str().size()) - static_cast<std::int64_t>(payload.tellg());
}

// Reads the two bytes of an object code; logs "<reader> read error (1)" or "(2)".
bool ReadObjectCode(std::istream& stream, const char* reader, int& objectId)
{
    unsigned char code[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Reading byte by byte lets the log tell which half of the code is missing. The caller's
        // id is set only when both were read.
        if (!stream.read(reinterpret_cast<char*>(&code[i]), 1)) {
            Utils::WriteLog("Geometry::%s read error (%d)", reader, i + 1);
            return false;
        }
    }
    objectId = ObjectIdOfCode(code[0], code[1]);
    return true;
}

} // namespace

// The payload holds a counted name, a counted description, a 4-byte length and that many picture
// bytes. The picture joins the scene only after its last byte was read, so a failure leaves the
// picture list as it was.
bool Geometry::LoadTOVOImageData(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    std::wstring name, description;
    if (!TakePayload(stream, size, payload) || !Utils::StringUtils::ReadCountedStringFromStream(payload, name)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read image name error");
        return false;
    }
    if (!Utils::StringUtils::ReadCountedStringFromStream(payload, description)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read image description error");
        return false;
    }
    std::int32_t count = 0;
    if (!ReadI32(payload, count) || count < 0) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read error");
        return false;
    }
    // The length is held against the bytes really present before any buffer is made, so a damaged
    // length cannot ask for memory the chunk could never fill.
    if (count > Left(payload)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read error (3)");
        return false;
    }
    // The nothrow form gives null instead of an exception, which the check below relies on. Until
    // release() the pointer owns the picture, so each early return frees it.
    std::unique_ptr<Images::InternalImage> picture(new (std::nothrow) Images::InternalImage(this, -1));
    if (!picture) {
        Utils::WriteLog("Geometry::LoadTOVOImageData memory error (1)");
        return false;
    }
    if (!picture->CreateData(static_cast<std::uint32_t>(count), name, description)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData memory error (2)");
        return false;
    }
    // A length of zero is accepted: the read is skipped, and the picture is added without bytes.
    if (count != 0 && !payload.read(reinterpret_cast<char*>(picture->GetBytes()), count)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read error (3)");
        return false;
    }
    // Observing starts only once the picture is complete. The list then takes over the raw
    // pointer, and pictures keep the order in which their chunks were read.
    picture->AddObserver(this);
    m_InternalImages.push_back(picture.release());
    return true;
}

// Same pattern as the picture reader, with no description: the file object is owned locally and
// handed to the list only when complete.
bool Geometry::LoadTOVOAttachedFile(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    std::wstring name;
    if (!TakePayload(stream, size, payload) || !Utils::StringUtils::ReadCountedStringFromStream(payload, name)) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (0)");
        return false;
    }
    std::int32_t count = 0;
    if (!ReadI32(payload, count) || count < 0) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (1)");
        return false;
    }
    std::unique_ptr<AttachedFile> file(new (std::nothrow) AttachedFile());
    if (!file) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (2)");
        return false;
    }
    // The order of the two tests matters: Allocate runs only for a length that the payload can
    // supply.
    if (count > Left(payload) || !file->Allocate(static_cast<std::uint32_t>(count), name)) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (3)");
        return false;
    }
    if (count != 0 && !payload.read(reinterpret_cast<char*>(file->GetData()), count)) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (4)");
        return false;
    }
    // This must follow the read, as it works on the bytes just stored, and it comes before the
    // list receives the file.
    file->InvertData();
    Utils::WriteLog("Found file: %ls", name.c_str());
    m_AttachedFiles.push_back(file.release());
    return true;
}

// Records follow each other until the payload is used up. Notes and face marks from earlier
// records stay when a later record fails. The objects and their face orders must already be there:
// an entry whose object or order is not found is skipped without an error.
bool Geometry::LoadTOVORegions(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    if (!TakePayload(stream, size, payload)) {
        Utils::WriteLog("Geometry::LoadTOVORegions read error (1)");
        return false;
    }
    while (Left(payload) > 0) {
        float position[3] = {};
        // A remainder shorter than the fixed part is an error, so stray bytes at the end of the
        // chunk make the read fail instead of being dropped.
        if (Left(payload) < RegionHeaderSize || !payload.read(reinterpret_cast<char*>(position), 12)) {
            Utils::WriteLog("Geometry::LoadTOVORegions read error (1)");
            return false;
        }
        std::string text(RegionTextSize, '\0');
        if (!payload.read(text.data(), RegionTextSize)) {
            Utils::WriteLog("Geometry::LoadTOVORegions read error (2)");
            return false;
        }
        // The text field is padded to a fixed length; this cuts it at the first zero byte. A text
        // that fills all 511 bytes is kept whole, because c_str() adds its own terminator.
        text.resize(std::strlen(text.c_str()));
        std::int32_t faceCount = 0;
        // The product is taken in 64 bits: 400,000,000 entries would need 2,400,000,000 bytes,
        // which does not fit in 32 bits and could slip past the comparison.
        if (!ReadI32(payload, faceCount) || faceCount < 0 ||
            static_cast<std::int64_t>(faceCount) * RegionFaceEntrySize > Left(payload)) {
            Utils::WriteLog("Geometry::LoadTOVORegions read error (3)");
            return false;
        }
        std::uint8_t key = 0;
        // Without a free key, or without memory for the note, the record is still read to its end.
        // Its face entries must be consumed, or the next record would start in the middle of them.
        bool created = GetFreeRegionNoteKey(key);
        if (created) {
            auto* note = new (std::nothrow) Notes::RegionNote(this);
            if (!note) {
                Utils::WriteLog("Geometry::LoadTOVORegions memory region - note skipped");
                created = false;
            } else {
                note->SetStoredPosition(Math::Point(position[0], position[1], position[2]));
                note->SetStoredText(Utils::StringUtils::FromLocal8Bit(text));
                // The map takes the raw pointer, and the same key is what ties the marked faces
                // below to this note.
                m_RegionNotes[key] = note;
            }
        }
        for (std::int32_t i = 0; i < faceCount; ++i) {
            std::int32_t k = 0;
            unsigned char code[2] = {};
            if (!ReadI32(payload, k) || !payload.read(reinterpret_cast<char*>(code), 2)) {
                Utils::WriteLog("Geometry::LoadTOVORegions read error (5)");
                return false;
            }
            const int objectId = ObjectIdOfCode(code[0], code[1]);
            // With no note there is nothing to mark, so the object stays null and the entry is
            // passed over after its six bytes have been read.
            GeometryObject* object = created ? GetGeometryObject(objectId) : nullptr;
            const std::vector<int>* order = object ? GetModelFileFaceOrder(objectId) : nullptr;
            if (!order || k < 0 || static_cast<std::size_t>(k) >= order->size())
                continue;
            // The stored number is a position in the file's face order of that object, not an
            // index into its present faces. With an order of {2, 0, 1}, position 0 means face 2.
            const int face = (*order)[static_cast<std::size_t>(k)];
            // The order may hold a number that is no face of the object, so the mapped index is
            // checked again before it is used.
            if (face < 0 || face >= object->GetFaceCount())
                continue;
            MarkForNote(object->GetFaces()[face], key);
        }
    }
    return true;
}

// Each record is 86 bytes: a 2-byte object code and seven points of 12 bytes. Only the fourth
// point is kept, as the object's toothPoint.
bool Geometry::LoadTOVOToothGeometry(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    if (!TakePayload(stream, size, payload)) {
        Utils::WriteLog("Geometry::LoadTOVOToothGeometry read error (1)");
        return false;
    }
    while (Left(payload) > 0) {
        int objectId = 0;
        if (!ReadObjectCode(payload, "LoadTOVOToothGeometry", objectId))
            return false;
        Math::Point points[7];
        // All seven points are read even though one is used, since this is what brings the stream
        // to the next record.
        for (int i = 0; i < 7; ++i) {
            if (!ReadPoint(payload, points[i])) {
                // Numbers continue after the two of the object code: the first point logs 3 and
                // the seventh logs 9.
                Utils::WriteLog("Geometry::LoadTOVOToothGeometry read error (%d)", i + 3);
                return false;
            }
        }
        // A code that matches no object is not an error; its record has been read and is dropped.
        if (GeometryObject* object = GetGeometryObject(objectId))
            object->GetParameters()->toothPoint = points[3];
    }
    return true;
}

// Each record is 50 bytes: a 2-byte object code, a 32-byte name and four floats of colour. Objects
// named by earlier records keep their new values when a later record fails.
bool Geometry::LoadTOVOObjectNameAndColor(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    if (!TakePayload(stream, size, payload)) {
        Utils::WriteLog("Geometry::LoadTOVOObjectNameAndColor read error (1)");
        return false;
    }
    while (Left(payload) > 0) {
        int objectId = 0;
        if (!ReadObjectCode(payload, "LoadTOVOObjectNameAndColor", objectId))
            return false;
        std::string name(32, '\0');
        if (!payload.read(name.data(), 32)) {
            Utils::WriteLog("Geometry::LoadTOVOObjectNameAndColor read error (3)");
            return false;
        }
        // Cuts the zero padding, which would otherwise become part of the name.
        name.resize(std::strlen(name.c_str()));
        float color[4] = {};
        if (!ReadFloats(payload, color, 4)) {
            Utils::WriteLog("Geometry::LoadTOVOObjectNameAndColor read error (4)");
            return false;
        }
        // The lookup waits until the whole record is read, so an unknown object does not put the
        // following records out of step.
        if (GeometryObject* object = GetGeometryObject(objectId)) {
            object->GetParameters()->name = Utils::StringUtils::FromLocal8Bit(name);
            object->GetParameters()->color = Math::Color(color[0], color[1], color[2], color[3]);
        }
    }
    return true;
}

// Records are 6 bytes: an object code and a 4-byte state.
bool Geometry::LoadTOVOObjectState(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    if (!TakePayload(stream, size, payload)) {
        Utils::WriteLog("Geometry::LoadTOVOObjectState read error (1)");
        return false;
    }
    while (Left(payload) > 0) {
        int objectId = 0;
        if (!ReadObjectCode(payload, "LoadTOVOObjectState", objectId))
            return false;
        std::int32_t state = 0;
        if (!ReadI32(payload, state)) {
            Utils::WriteLog("Geometry::LoadTOVOObjectState read error (3)");
            return false;
        }
        GeometryObject* object = GetGeometryObject(objectId);
        // Only state 1 has an effect. Other values leave the object's visibility as it is; they do
        // not show a hidden object again.
        if (object && state == 1)
            object->GetParameters()->visible = false;
    }
    return true;
}

// The payload holds three rotation angles and then three position floats. Both are read in full
// before the grid is touched, so a failure leaves it unchanged.
bool Geometry::LoadTOVOGrid(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    float rotation[3] = {};
    float position[3] = {};
    if (!TakePayload(stream, size, payload) || !ReadFloats(payload, rotation, 3)) {
        Utils::WriteLog("Geometry::LoadTOVOGrid read error (1)");
        return false;
    }
    if (!ReadFloats(payload, position, 3)) {
        Utils::WriteLog("Geometry::LoadTOVOGrid read error (2)");
        return false;
    }
    // A scene without a grid still accepts the chunk, after its fields have been read.
    if (!m_Grid)
        return true;
    Math::Matrix m;
    // The position gets the same quarter turn as in ReadPoint: a stored (1, 2, 3) is passed as
    // (-2, 1, 3). The rotations that follow do not commute, so their order y, x, z is part of the
    // format's meaning.
    m.Translate(-position[1], position[0], position[2]);
    m.RotateY(rotation[1]);
    m.RotateX(rotation[0]);
    m.RotateZ(rotation[2]);
    m.RotateZ(90.0f);
    // The stored angles cannot be copied to the grid because of the added 90 degrees about z. They
    // are composed into one matrix and taken back out as a single set of angles.
    const Math::Point angles = m.GetRotationAngles();
    GridState& state = m_Grid->GetState();
    state.position = m.GetTranslation();
    // The grid state takes x and y with the opposite sign to the matrix angles, and z unchanged.
    state.rotation[0] = -angles.x;
    state.rotation[1] = -angles.y;
    state.rotation[2] = angles.z;
    return true;
}

namespace {

// Reads an X-ray plane chunk: the picture index and three floats; logs "(1)" to "(4)" by field.
bool ReadXRayPlane(std::istream& stream, std::int32_t size, const char* reader, int& index, float values[3])
{
    std::istringstream payload;
    std::int32_t picture = -1;
    if (!TakePayload(stream, size, payload) || !ReadI32(payload, picture)) {
        Utils::WriteLog("Geometry::%s read error (1)", reader);
        return false;
    }
    // Field numbers in the log go on from the index: the first float logs 2, the last one 4.
    for (int i = 0; i < 3; ++i) {
        if (!ReadF32(payload, values[i])) {
            Utils::WriteLog("Geometry::%s read error (%d)", reader, i + 2);
            return false;
        }
    }
    // The index is handed over only at the end, but the floats may be partly written on failure.
    // Both callers therefore pass local variables and copy them after success.
    index = picture;
    return true;
}

} // namespace

bool Geometry::LoadTOVOXRayImage(std::istream& stream, std::int32_t size)
{
    int index = -1;
    float values[3] = {};
    if (!ReadXRayPlane(stream, size, "LoadTOVOXRayImage", index, values))
        return false;
    // Nothing is assigned before the whole plane was read, so a short chunk keeps the former
    // picture, position and rotation together.
    m_Parameters.currentImageIndex = index;
    m_Parameters.xRayImagePositionY = values[0];
    m_Parameters.xRayImagePositionZ = values[1];
    m_Parameters.xRayImageRotation = values[2];
    return true;
}

bool Geometry::LoadTOVOFrontXRayImage(std::istream& stream, std::int32_t size)
{
    int index = -1;
    float values[3] = {};
    if (!ReadXRayPlane(stream, size, "LoadTOVOFrontXRayImage", index, values))
        return false;
    m_Parameters.currentFrontXRayImageIndex = index;
    m_Parameters.frontXRayImagePositionY = values[0];
    // The second float is the x position here, where the other X-ray plane takes it as z.
    m_Parameters.frontXRayImagePositionX = values[1];
    m_Parameters.frontXRayImageRotation = values[2];
    return true;
}

// The payload is a tooth number, a point count and 16 bytes for each point: three floats and a
// face number. The mesh chunk must come first, since the face numbers refer to it.
bool Geometry::LoadTOVOToothContours(std::istream& stream, std::int32_t size)
{
    // The reading sits in a lambda so that its many early returns all pass through the stage
    // update at the end, failures included.
    const bool read = [&] {
        if (size == 0)
            return true;
        std::unique_ptr<Contours::ToothContour> contour(new (std::nothrow) Contours::ToothContour(this));
        if (!contour) {
            Utils::WriteLog("Geometry::LoadTOVOToothContours memory error");
            return false;
        }
        std::istringstream payload;
        std::int32_t tooth = 0;
        std::int32_t count = 0;
        if (!TakePayload(stream, size, payload) || !ReadI32(payload, tooth)) {
            Utils::WriteLog("Geometry::LoadTOVOToothContours read error (1)");
            return false;
        }
        if (!ReadI32(payload, count) || count < 0) {
            Utils::WriteLog("Geometry::LoadTOVOToothContours read error (2)");
            return false;
        }
        // Again a 64-bit product: 200,000,000 points would need 3,200,000,000 bytes. The check
        // comes before the resize, so the point list cannot grow beyond what the payload holds.
        if (static_cast<std::int64_t>(count) * 16 > Left(payload)) {
            Utils::WriteLog("Geometry::LoadTOVOToothContours read error (3)");
            return false;
        }
        // A contour without points is valid but is not stored, and a contour the tooth already has
        // stays in place.
        if (count == 0)
            return true;
        std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
        points.resize(static_cast<std::size_t>(count));
        for (Math::GeometryObjectPoint& point : points) {
            if (!ReadPoint(payload, point.point)) {
                Utils::WriteLog("Geometry::LoadTOVOToothContours read error (3)");
                return false;
            }
            std::int32_t face = 0;
            if (!ReadI32(payload, face)) {
                Utils::WriteLog("Geometry::LoadTOVOToothContours read error (4)");
                return false;
            }
            // The face number indexes the mesh chunk's faces, which must have been read.
            if (face < 0 || static_cast<std::size_t>(face) >= m_ModelFileFaceIndices.size()) {
                Utils::WriteLog("Geometry::LoadTOVOToothContours face error");
                return false;
            }
            // The two face vectors run in parallel, and the one range check above serves both, so
            // they must be kept the same length. They turn a face number of the whole mesh chunk
            // into an object and a face of that object.
            point.objectId = m_ModelFileFaceObjects[static_cast<std::size_t>(face)];
            point.index = m_ModelFileFaceIndices[static_cast<std::size_t>(face)];
        }
        contour->SetNameByToothIndex(tooth);
        contour->SetFinished(true);
        // A later contour of the same tooth replaces the earlier one.
        Contours::ToothContour*& slot = m_ToothContours[tooth];
        // For a tooth not seen before, the map lookup has just made a null entry, and deleting
        // null does nothing. The new contour is complete by now, so the old one is lost only when
        // there is a replacement.
        delete slot;
        slot = contour.release();
        return true;
    }();
    // The test looks at all contours held, not just the one read here. With at least one, a stage
    // of 3 goes to 1 while 5 stays 5; with none, the stage is left alone.
    if (!m_ToothContours.empty() && m_Parameters.segmentationStage != 5)
        m_Parameters.segmentationStage = 1;
    return read;
}

bool Geometry::LoadTOVOIPA(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    std::int32_t value = 0;
    if (!TakePayload(stream, size, payload) || !ReadI32(payload, value)) {
        Utils::WriteLog("Geometry::LoadTOVOIPA read error (1)");
        return false;
    }
    // Assigned only after a full read, so a short chunk keeps the former value. Bytes after the
    // first four are ignored.
    m_IpaValue = value;
    return true;
}

bool Geometry::LoadTOVOModificationCounter(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    std::int32_t value = 0;
    if (!TakePayload(stream, size, payload) || !ReadI32(payload, value)) {
        Utils::WriteLog("Geometry::LoadTOVOModificationCounter read error");
        return false;
    }
    // The stored count replaces the scene's own and is not added to it.
    m_ModificationCounter = value;
    return true;
}

} // namespace Tovo::Geometry
