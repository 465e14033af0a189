// Pictures kept in the study with their notes, files attached to the model, region notes of the
// scene and the attachments of the notes tab: their chunks, readers and writers.
//
// A damaged picture, picture-note or attached-file record never costs the rest of the study: a
// record cut by its chunk's end is dropped with one log line, the scene keeps its chunk as stored
// for the next save (StudyFile_UnreadRecords.cpp) and the load goes on with the next chunk; a
// picture whose bytes do not decode is kept as stored and reported.
#include "tovo/studies/Study.h"

#include "tovo/geometry/AttachedFile.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryAttachementFile.h"
#include "tovo/images/InternalImage.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <QByteArray>

#include <limits>
#include <memory>
#include <new>

namespace Tovo::Studies {

namespace {

// Ids are compared by value in the readers, so their numeric order is part of the format: from
// 0x601 a picture record holds a stored number, from 0x602 a calibration flag and from 0x603 a
// cephalometry flag. The writer uses 0x603 alone for pictures, so the two lower ids matter only
// when loading.
constexpr std::uint32_t InternalImageChunk = 0x603;
constexpr std::uint32_t InternalImageWithIdChunk = 0x601;
constexpr std::uint32_t InternalImageCalibratedChunk = 0x602;
constexpr std::uint32_t InternalImageNoteChunk = 0x604;
constexpr std::uint32_t AttachedFilesChunk = 0x610;
constexpr std::uint32_t RegionNoteChunk = 0x623;
constexpr std::uint32_t RegionNoteDateChunk = 0x621;
constexpr std::uint32_t RegionNoteTimeChunk = 0x622;
constexpr std::uint32_t AttachementFilesChunk = 0x1900;

// A chunk length from its parts; false when they do not fit the u32 the file stores.
bool ChunkLength(std::uint64_t length, std::uint32_t& out, const char* what)
{
    // Callers add their parts in 64 bits, so an oversized sum arrives here whole. For example
    // 4294967290 picture bytes plus 10 fixed bytes give 4294967300, which is refused; cut to 32
    // bits it would read as 4, and a reader would look for the next chunk inside the picture.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        Utils::WriteLog("Study::Save %s too large for its chunk", what);
        return false;
    }
    out = static_cast<std::uint32_t>(length);
    return true;
}

// Reads x, y and z as 4 bytes each and stops at the first that fails, so the point can be left
// partly filled. The caller must discard it when this returns false.
bool OptionalPoint(StudyChunkReader& chunk, Math::Point& point)
{
    return chunk.OptionalBytes(&point.x, 4) && chunk.OptionalBytes(&point.y, 4) && chunk.OptionalBytes(&point.z, 4);
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkINTERNALIMAGE(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    // Shared exit for a cut record: the number names the field in stored order, and the loader
    // returns whatever KeepUnreadRecord returns.
    const auto readError = [this](int field) {
        Utils::WriteLog("Study::LoadChunkINTERNALIMAGE read error(%d)", field);
        return KeepUnreadRecord();
    };
    std::wstring name, description;
    std::int32_t storedId = -1;
    std::uint32_t size = 0;
    if (!chunk.OptionalStudyString(name))
        return readError(1);
    if (!chunk.OptionalStudyString(description))
        return readError(2);
    // Ids below 0x601 have no stored number, so the size follows the description directly. The
    // number is read only to move past it; the picture is built with -1 whatever the file held.
    if ((id >= InternalImageWithIdChunk && !chunk.OptionalI32(storedId)) || !chunk.OptionalU32(size))
        return readError(3);
    // The size comes from the file and is compared with what the chunk still holds before a buffer
    // is requested. A cut record claiming 3000000000 bytes thus ends here and not in a huge
    // allocation.
    if (size > chunk.Remaining())
        return readError(4);
    // The unique_ptr owns the picture through the early returns below, so a failure halfway frees
    // it and the scene's list stays unchanged.
    std::unique_ptr<Images::InternalImage> picture(new (std::nothrow) Images::InternalImage(m_CurrentScene, -1));
    if (!picture) {
        Utils::WriteLog("Study::LoadChunkINTERNALIMAGEa memory error (1)");
        return KeepUnreadRecord();
    }
    // The buffer has to exist before the bytes are read, because ReadBytes fills the picture's own
    // storage directly without a temporary copy.
    if (!picture->CreateData(size, name, description)) {
        Utils::WriteLog("Study::LoadChunkINTERNALIMAGE memory error (2)");
        return KeepUnreadRecord();
    }
    if (size != 0 && !chunk.ReadBytes(picture->GetBytes(), size))
        return readError(4);
    // Both flags start at 0, which is what older records get: 0x601 reads neither, 0x602 reads the
    // calibration only, 0x603 reads both. Here any nonzero byte counts as set.
    std::uint8_t calibrated = 0, cephalometry = 0;
    if (id >= InternalImageCalibratedChunk && !chunk.OptionalBytes(&calibrated, 1))
        return readError(5);
    if (id >= InternalImageChunk && !chunk.OptionalBytes(&cephalometry, 1))
        return readError(6);
    picture->SetCalibrated(calibrated != 0);
    picture->SetCephalometryPicture(cephalometry != 0);
    // The stored bytes stay exactly as they are; a picture that does not decode is kept and
    // reported, so that no patient photo is lost to one decoder.
    if (!picture->GetImage())
        Utils::WriteLog("Study::LoadChunkINTERNALIMAGE picture '%ls' does not decode; kept as stored", name.c_str());
    // The scene is registered as observer and the picture listed only once the record has been
    // read in full. The release hands ownership to the scene's list, whose order is what the
    // picture-note chunks refer to.
    picture->AddObserver(m_CurrentScene);
    m_CurrentScene->GetInternalImages().push_back(picture.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkINTERNALIMAGE_NOTE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::uint32_t pictureIndex = 0, noteIndex = 0, colour = 0;
    std::wstring title, text;
    std::int32_t when[6] = {};
    Math::Point position;
    std::uint8_t visible = 0;
    // Counts the values read so far, so one log line can name the first failure as field + 1. The
    // && ++field links only count: the result is at least 1 and never breaks the chain.
    int field = 0;
    bool read = chunk.OptionalU32(pictureIndex) && ++field && chunk.OptionalU32(noteIndex) && ++field &&
                chunk.OptionalStudyString(title) && ++field && chunk.OptionalStudyString(text) && ++field;
    // After a failure the loop still runs to its end, but the test of read comes first, so nothing
    // more is taken from the chunk and field stays at the failing place.
    for (std::int32_t& value : when)
        read = read && chunk.OptionalI32(value) && ++field;
    // Before the colour field is 10, so a failed colour logs 11. A failed point logs 12 whichever
    // coordinate was missing, since the three are counted together, and a failed visible byte logs
    // 15.
    read = read && chunk.OptionalU32(colour) && ++field && OptionalPoint(chunk, position) && (field += 3) &&
           chunk.OptionalBytes(&visible, 1);
    if (!read) {
        Utils::WriteLog("Study::LoadChunkINTERNALIMAGE read error(%d)", field + 1);
        return KeepUnreadRecord();
    }
    std::vector<Images::InternalImage*>& pictures = m_CurrentScene->GetInternalImages();
    // The index points into the pictures loaded so far, so a note chunk has to come after the
    // chunk of its picture. With two pictures loaded, index 2 is refused.
    if (pictureIndex >= pictures.size()) {
        Utils::WriteLog("Study::LoadChunkINTERNALIMAGE_NOTE error (1)");
        return KeepUnreadRecord();
    }
    // Built without a scene and as a local value, since a picture holds its notes by value. The
    // scene's own notes are separate heap objects held by pointer.
    Notes::RegionNote note(nullptr);
    note.SetStoredText(text);
    note.SetTitle(title);
    note.SetStoredDate(when[0], when[1], when[2]);
    note.SetStoredTime(when[3], when[4], when[5]);
    // Picture notes store their colour through ToRGB and scene notes through ToRGBA, so the two
    // readers must keep to SetRGB and SetRGBA respectively.
    Math::Color color(0.0f, 0.0f, 0.0f, 1.0f);
    color.SetRGB(colour);
    note.SetStoredColor(color);
    note.SetStoredPosition(position);
    // Only the value 1 makes the note visible; a stored 2 reads as hidden, unlike the picture
    // flags, where any nonzero byte is true.
    note.SetStoredVisible(visible == 1);
    // The chunk names the note's place in the picture's list: the notes come back in their order.
    pictures[pictureIndex]->InsertRegionNote(note, noteIndex);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkATTACHEDFILES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::wstring name;
    std::uint32_t size = 0;
    if (!chunk.ReadStudyString(name)) {
        Utils::WriteLog("Study::LoadChunkATTACHEDFILES read error(1)");
        return KeepUnreadRecord();
    }
    if (!chunk.ReadU32(size)) {
        Utils::WriteLog("Study::LoadChunkATTACHEDFILES read error(2)");
        return KeepUnreadRecord();
    }
    // Checked before Allocate for the same reason as with pictures: the size is taken from the
    // file and must not decide an allocation the chunk could not fill.
    if (size > chunk.Remaining()) {
        Utils::WriteLog("Study::LoadChunkATTACHEDFILES read error (4)");
        return KeepUnreadRecord();
    }
    std::unique_ptr<Geometry::AttachedFile> file(new (std::nothrow) Geometry::AttachedFile());
    if (!file) {
        Utils::WriteLog("Study::LoadChunkATTACHEDFILES memory error (3)");
        return KeepUnreadRecord();
    }
    if (!file->Allocate(size, name)) {
        Utils::WriteLog("Study::LoadChunkATTACHEDFILES memory error (4)");
        return KeepUnreadRecord();
    }
    if (!chunk.ReadBytes(file->GetData(), size)) {
        Utils::WriteLog("Study::LoadChunkATTACHEDFILES read error (4)");
        return KeepUnreadRecord();
    }
    // The bytes are stored inverted, so they are turned back once, after the whole block has been
    // read. Calling this twice or not at all would leave the scene with inverted content, which
    // the next save would then write the wrong way round.
    file->InvertData();
    Utils::WriteLog("Found file: %ls", name.c_str());
    // Ownership passes to the scene's list here; until then each early return frees the file
    // together with its buffer.
    m_CurrentScene->GetAttachedFiles().push_back(file.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkREGIONNOTES(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    std::uint8_t key = 0;
    // The key is a single byte, so the scene can hold at most 256 notes from these chunks.
    // Failures in this reader return false directly and do not go through KeepUnreadRecord.
    if (!chunk.ReadBytes(&key, 1)) {
        Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(1)");
        return false;
    }
    std::uint32_t colour = 0;
    if (!chunk.ReadU32(colour)) {
        Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(3)");
        return false;
    }
    std::unique_ptr<Notes::RegionNote> note(new (std::nothrow) Notes::RegionNote(m_CurrentScene));
    if (!note)
        return false;
    Math::Color color;
    color.SetRGBA(colour);
    note->SetStoredColor(color);
    std::wstring text;
    if (!chunk.ReadStudyString(text)) {
        Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(4)");
        return false;
    }
    note->SetStoredText(text);
    std::uint8_t visible = 0;
    if (!chunk.ReadBytes(&visible, 1)) {
        Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(5)");
        return false;
    }
    note->SetStoredVisible(visible == 1);
    Math::Point position;
    if (!ReadPoint(chunk, position)) {
        Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(6)");
        return false;
    }
    note->SetStoredPosition(position);
    // Starts from the date and time the new note already has, so that values an older record does
    // not hold keep them instead of becoming zeros.
    std::int32_t when[6] = {};
    note->GetDate(when[0], when[1], when[2]);
    note->GetTime(when[3], when[4], when[5]);
    // Id 0x621 holds three date values, 0x622 and 0x623 hold date and time, and lower ids hold
    // neither. The test goes from the higher id down, because 0x622 would also pass the date test.
    const int fields = id >= RegionNoteTimeChunk ? 6 : id >= RegionNoteDateChunk ? 3 : 0;
    for (int i = 0; i < fields; ++i) {
        if (!chunk.ReadI32(when[i])) {
            Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(%d)", 7 + i);
            return false;
        }
    }
    note->SetStoredDate(when[0], when[1], when[2]);
    note->SetStoredTime(when[3], when[4], when[5]);
    std::wstring title;
    // Only 0x623 stores a title, and it comes after the date and time. For lower ids the title
    // stays empty and is set as such.
    if (id >= RegionNoteChunk && !chunk.ReadStudyString(title)) {
        Utils::WriteLog("Study::LoadChunkREGIONNOTES read error(13)");
        return false;
    }
    note->SetTitle(title);
    // The reference lets one lookup serve both the delete and the store. A new key starts as a
    // null pointer, which delete ignores; for a key stored twice the earlier note is freed and the
    // later one wins.
    Notes::RegionNote*& entry = m_CurrentScene->GetRegionNotes()[key];
    delete entry;
    entry = note.release();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGeometryAttachementFiles(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::wstring name, secondText;
    std::uint32_t size = 0;
    QByteArray data;
    // The checks run in stored order, and size is compared only after it has been read. The int
    // limit is there because the size is cast to int for the resize below: 2147483648 would turn
    // negative.
    if (!chunk.ReadStudyString(name) || !chunk.ReadStudyString(secondText) || !chunk.ReadU32(size) ||
        size > chunk.Remaining() || size > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        Utils::WriteLog("Study::LoadChunkGeometryAttachementFiles read error");
        return KeepUnreadRecord();
    }
    data.resize(static_cast<int>(size));
    if (!chunk.ReadBytes(data.data(), size)) {
        Utils::WriteLog("Study::LoadChunkGeometryAttachementFiles read error");
        return KeepUnreadRecord();
    }
    // The scene's list takes over the raw pointer. Nothing is allocated for the entry before the
    // bytes are complete, so the failures above have nothing to free.
    m_CurrentScene->GetAttachementFiles().push_back(new Geometry::GeometryAttachementFile(data, name, secondText));
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometryImages(StudyChunkWriter& out)
{
    const std::vector<Images::InternalImage*>& pictures = m_CurrentScene->GetInternalImages();
    for (const Images::InternalImage* picture : pictures) {
        std::uint32_t length = 0;
        // The 10 fixed bytes are the picture number (4), the byte count (4) and two one-byte
        // flags. With strings taking 12 and 8 bytes and a picture of 1000 bytes the length is
        // 1030. The first part is cast to 64 bits so that the whole sum is formed without
        // wrapping.
        if (!ChunkLength(std::uint64_t(StudyChunkWriter::StudyStringSize(picture->GetName())) +
                             StudyChunkWriter::StudyStringSize(picture->GetDescription()) + picture->GetByteCount() +
                             10,
                         length, "picture"))
            return false;
        // The header goes out only after the length is known to fit, and the fields follow in the
        // order the reader takes them. A change to one side needs the same change to the other and
        // to the length.
        out.WriteChunkHeader(InternalImageChunk, length);
        out.WriteStudyString(picture->GetName());
        out.WriteStudyString(picture->GetDescription());
        // The file keeps no picture number: the study numbers its pictures anew after a load.
        out.WriteI32(-1);
        out.WriteU32(picture->GetByteCount());
        out.WriteBytes(picture->GetData().bytes.data(), picture->GetByteCount());
        out.WriteFlag(picture->IsCalibrated());
        out.WriteFlag(picture->IsCephalometryPicture());
    }
    // A second pass over the pictures, so that all picture chunks precede the first note chunk.
    // Notes written inside the loop above would work only for pictures already stored before them.
    for (std::size_t p = 0; p < pictures.size(); ++p) {
        const std::vector<Notes::RegionNote>& notes = pictures[p]->GetRegionNotes();
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const Notes::RegionNote& note = notes[n];
            int when[6] = {};
            note.GetDate(when[0], when[1], when[2]);
            note.GetTime(when[3], when[4], when[5]);
            // The 49 fixed bytes are two indices (8), six date and time values (24), the colour
            // (4), the position (12) and the visible flag (1).
            out.WriteChunkHeader(InternalImageNoteChunk, StudyChunkWriter::StudyStringSize(note.GetTitle()) +
                                                             StudyChunkWriter::StudyStringSize(note.GetText()) + 49);
            out.WriteU32(static_cast<std::uint32_t>(p));
            out.WriteU32(static_cast<std::uint32_t>(n));
            out.WriteStudyString(note.GetTitle());
            out.WriteStudyString(note.GetText());
            for (int value : when)
                out.WriteI32(value);
            out.WriteU32(note.GetColor().ToRGB());
            WritePoint(out, note.GetPosition());
            out.WriteFlag(note.IsVisible());
        }
    }
    // Single writes are not checked; the writer's state is asked once at the end and stands for
    // all of them.
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometryAttachedFiles(StudyChunkWriter& out)
{
    // The pointer is not const because saving changes the file's bytes for a moment.
    for (Geometry::AttachedFile* file : m_CurrentScene->GetAttachedFiles()) {
        std::uint32_t length = 0;
        // The 4 is the byte count stored between the name and the data.
        if (!ChunkLength(std::uint64_t(StudyChunkWriter::StudyStringSize(file->GetName())) + file->GetLength() + 4,
                         length, "attached file"))
            return false;
        out.WriteChunkHeader(AttachedFilesChunk, length);
        out.WriteStudyString(file->GetName());
        out.WriteU32(file->GetLength());
        // Stored inverted; the file in memory keeps its plain bytes.
        file->InvertData();
        out.WriteBytes(file->GetData(), file->GetLength());
        // Relies on the inversion being its own reverse. Nothing may return between the two calls,
        // or the file in memory would stay inverted.
        file->InvertData();
    }
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveRegionNotes(StudyChunkWriter& out)
{
    for (const auto& [key, note] : m_CurrentScene->GetRegionNotes()) {
        // The map can hold a key without a note; such an entry gets no chunk.
        if (!note)
            continue;
        int when[6] = {};
        note->GetDate(when[0], when[1], when[2]);
        note->GetTime(when[3], when[4], when[5]);
        // The 42 fixed bytes are the key (1), the colour (4), the visible flag (1), the position
        // (12) and six date and time values (24). The newest id is used throughout, so a note
        // loaded from an older record is saved with date, time and title.
        out.WriteChunkHeader(RegionNoteChunk, StudyChunkWriter::StudyStringSize(note->GetText()) +
                                                  StudyChunkWriter::StudyStringSize(note->GetTitle()) + 42);
        out.WriteBytes(&key, 1);
        out.WriteU32(note->GetColor().ToRGBA());
        out.WriteStudyString(note->GetText());
        out.WriteFlag(note->IsVisible());
        WritePoint(out, note->GetPosition());
        for (int value : when)
            out.WriteI32(value);
        out.WriteStudyString(note->GetTitle());
    }
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometryAttachementFiles(StudyChunkWriter& out)
{
    for (const Geometry::GeometryAttachementFile* file : m_CurrentScene->GetAttachementFiles()) {
        const auto size = static_cast<std::uint32_t>(file->GetData().size());
        std::uint32_t length = 0;
        // As with the other records, the sum is formed in 64 bits; the 4 is the size field, which
        // stands after both strings.
        if (!ChunkLength(std::uint64_t(StudyChunkWriter::StudyStringSize(file->GetName())) +
                             StudyChunkWriter::StudyStringSize(file->GetSecondText()) + size + 4,
                         length, "attachment"))
            return false;
        out.WriteChunkHeader(AttachementFilesChunk, length);
        out.WriteStudyString(file->GetName());
        out.WriteStudyString(file->GetSecondText());
        out.WriteU32(size);
        out.WriteBytes(file->GetData().constData(), size);
    }
    return out.Good();
}

} // namespace Tovo::Studies
