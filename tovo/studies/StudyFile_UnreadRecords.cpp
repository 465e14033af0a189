// Records of a study file that their readers could not take in: kept by their scene as stored,
// written back unchanged by the next save, and named to the user once after the load.
//
// A damaged picture, picture note, attached file or cephalometry record is no reason to fail the
// whole study, but dropping it would make the next save lose it for good. The scene keeps the
// chunk byte for byte instead. The kept chunks are written after the scene's pictures, notes and
// attached files and before its analyses, so that a kept cephalometry record never joins an
// analysis it did not belong to.
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/BufferedFileReader.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QStringList>

namespace Tovo::Studies {

namespace {

constexpr std::uint32_t FirstPictureChunk = 0x600;
constexpr std::uint32_t LastPictureChunk = 0x603;
constexpr std::uint32_t PictureNoteChunk = 0x604;
constexpr std::uint32_t FirstCephalometryChunk = 0x1100;
constexpr std::uint32_t LastCephalometryChunk = 0x1560;

// What the user is told a kept record is.
enum class UnreadKind { Picture, PictureNote, AttachedFile, Cephalometry };
constexpr int UnreadKindCount = 4;

UnreadKind KindOf(std::uint32_t id)
{
    if (id >= FirstPictureChunk && id <= LastPictureChunk)
        return UnreadKind::Picture;
    if (id == PictureNoteChunk)
        return UnreadKind::PictureNote;
    if (id >= FirstCephalometryChunk && id <= LastCephalometryChunk)
        return UnreadKind::Cephalometry;
    return UnreadKind::AttachedFile;
}

QString CountText(UnreadKind kind, int n)
{
    switch (kind) {
    case UnreadKind::Picture:
        return QCoreApplication::translate("Study", "%n picture(s)", nullptr, n);
    case UnreadKind::PictureNote:
        return QCoreApplication::translate("Study", "%n picture note(s)", nullptr, n);
    case UnreadKind::AttachedFile:
        return QCoreApplication::translate("Study", "%n attached file(s)", nullptr, n);
    case UnreadKind::Cephalometry:
        break;
    }
    return QCoreApplication::translate("Study", "%n cephalometry record(s)", nullptr, n);
}

} // namespace

bool Study::KeepUnreadRecord()
{
    m_RecordUnread = true;
    return true;
}

bool Study::KeepChunkAsStored(Utils::BufferedFileReader& in, std::uint32_t id, std::uint64_t start,
                              std::uint32_t length)
{
    if (!m_CurrentScene)
        return true;
    Geometry::UnreadRecord record;
    record.id = id;
    in.clear();
    in.seekg(static_cast<std::streamoff>(start));
    StudyChunkReader chunk(in, length);
    if (!in || !chunk.ReadBlock(record.payload, length)) {
        Utils::WriteLog("Study::LoadStudyFile chunk %x could not be kept as stored", id);
        return false;
    }
    Utils::WriteLog("Study::LoadStudyFile chunk %x kept as stored (%u bytes)", id, length);
    m_CurrentScene->GetUnreadRecords().push_back(std::move(record));
    m_UnreadRecordsToTell = true;
    return true;
}

bool Study::SaveUnreadRecords(StudyChunkWriter& out)
{
    for (const Geometry::UnreadRecord& record : m_CurrentScene->GetUnreadRecords()) {
        out.WriteChunkHeader(record.id, static_cast<std::uint32_t>(record.payload.size()));
        out.WriteBytes(record.payload.data(), record.payload.size());
    }
    return out.Good();
}

void Study::TellUnreadRecords()
{
    if (!m_UnreadRecordsToTell)
        return;
    m_UnreadRecordsToTell = false;
    int counts[UnreadKindCount] = {};
    for (const Geometry::Geometry* scene : m_Scenes)
        if (scene)
            for (const Geometry::UnreadRecord& record : scene->GetUnreadRecords())
                ++counts[static_cast<int>(KindOf(record.id))];
    QStringList parts;
    for (int kind = 0; kind < UnreadKindCount; ++kind)
        if (counts[kind] != 0)
            parts << CountText(static_cast<UnreadKind>(kind), counts[kind]);
    if (parts.isEmpty())
        return;
    ShowInformation(QCoreApplication::translate("Study", "Damaged study records"),
                    QCoreApplication::translate("Study", "These records of the study could not be read: %1.\n"
                                                         "They are kept as stored and saved back unchanged "
                                                         "with the study.")
                        .arg(parts.join(QStringLiteral(", "))));
}

} // namespace Tovo::Studies
