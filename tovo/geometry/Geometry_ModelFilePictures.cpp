// The model file's picture, attached-file and regions chunks. Each reader takes its chunk's
// payload whole (the chunk walk has checked that it lies inside the file) and reads the record
// from that copy, so no field can reach into the next chunk.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/AttachedFile.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/GeometryObject.h"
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
constexpr std::int32_t RegionTextSize = 511;
constexpr std::int32_t RegionFaceEntrySize = 6;

// The chunk's payload as a stream of its own; false when the file holds fewer bytes.
bool TakePayload(std::istream& stream, std::int32_t size, std::istringstream& payload)
{
    std::string bytes(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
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
    value = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                                      std::uint32_t(b[3]) << 24);
    return true;
}

// Bytes left in a payload stream.
std::int64_t Left(std::istringstream& payload)
{
    return static_cast<std::int64_t>(payload.str().size()) - static_cast<std::int64_t>(payload.tellg());
}

} // namespace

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
    if (count > Left(payload)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read error (3)");
        return false;
    }
    std::unique_ptr<Images::InternalImage> picture(new (std::nothrow) Images::InternalImage(this, -1));
    if (!picture) {
        Utils::WriteLog("Geometry::LoadTOVOImageData memory error (1)");
        return false;
    }
    if (!picture->CreateData(static_cast<std::uint32_t>(count), name, description)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData memory error (2)");
        return false;
    }
    if (count != 0 && !payload.read(reinterpret_cast<char*>(picture->GetBytes()), count)) {
        Utils::WriteLog("Geometry::LoadTOVOImageData read error (3)");
        return false;
    }
    picture->AddObserver(this);
    m_InternalImages.push_back(picture.release());
    return true;
}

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
    if (count > Left(payload) || !file->Allocate(static_cast<std::uint32_t>(count), name)) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (3)");
        return false;
    }
    if (count != 0 && !payload.read(reinterpret_cast<char*>(file->GetData()), count)) {
        Utils::WriteLog("Geometry::LoadTOVOAttachedFile read error (4)");
        return false;
    }
    file->InvertData();
    Utils::WriteLog("Found file: %ls", name.c_str());
    m_AttachedFiles.push_back(file.release());
    return true;
}

bool Geometry::LoadTOVORegions(std::istream& stream, std::int32_t size)
{
    std::istringstream payload;
    if (!TakePayload(stream, size, payload)) {
        Utils::WriteLog("Geometry::LoadTOVORegions read error (1)");
        return false;
    }
    while (Left(payload) > 0) {
        float position[3] = {};
        if (Left(payload) < RegionHeaderSize || !payload.read(reinterpret_cast<char*>(position), 12)) {
            Utils::WriteLog("Geometry::LoadTOVORegions read error (1)");
            return false;
        }
        std::string text(RegionTextSize, '\0');
        if (!payload.read(text.data(), RegionTextSize)) {
            Utils::WriteLog("Geometry::LoadTOVORegions read error (2)");
            return false;
        }
        text.resize(std::strlen(text.c_str()));
        std::int32_t faceCount = 0;
        if (!ReadI32(payload, faceCount) || faceCount < 0 ||
            static_cast<std::int64_t>(faceCount) * RegionFaceEntrySize > Left(payload)) {
            Utils::WriteLog("Geometry::LoadTOVORegions read error (3)");
            return false;
        }
        std::uint8_t key = 0;
        bool created = GetFreeRegionNoteKey(key);
        if (created) {
            auto* note = new (std::nothrow) Notes::RegionNote(this);
            if (!note) {
                Utils::WriteLog("Geometry::LoadTOVORegions memory region - note skipped");
                created = false;
            } else {
                note->SetStoredPosition(Math::Point(position[0], position[1], position[2]));
                note->SetStoredText(Utils::StringUtils::FromLocal8Bit(text));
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
            const int objectId = ((code[0] == 1 ? 256 : 0) + code[1]) << 8;
            GeometryObject* object = created ? GetGeometryObject(objectId) : nullptr;
            const std::vector<int>* order = object ? GetModelFileFaceOrder(objectId) : nullptr;
            if (!order || k < 0 || static_cast<std::size_t>(k) >= order->size())
                continue;
            const int face = (*order)[static_cast<std::size_t>(k)];
            if (face < 0 || face >= object->GetFaceCount())
                continue;
            std::uint16_t& flags = object->GetFaces()[face].flags;
            flags = static_cast<std::uint16_t>((flags & 0x00FF) | Face::SegmentFlag | (key << 8));
        }
    }
    return true;
}

} // namespace Tovo::Geometry
