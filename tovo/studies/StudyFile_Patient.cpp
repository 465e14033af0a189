// The patient and study-level chunks: comparison flag, the patient and scan texts of the volume,
// the per-scene model identity (counter, digest, model text, IPA) and the personal-information
// record, which older files carry and every save writes back.

#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <vector>

namespace Tovo::Studies {

namespace {

// Saves write the record under this one id, the layout with both the address and the treatment
// fields. LoadChunkPersonalInformation compares against the same number to decide which fields to
// read, so a new layout means changing both places.
constexpr std::uint32_t PersonalInformationChunk = 0x1882;

// Reads the chunk as text up to its first zero byte, a block at a time, and passes over the
// bytes after that zero: a chunk that claims a long run of zeros costs one block of memory and
// one block of reading, not its whole length.
bool ReadChunkText(StudyChunkReader& chunk, std::string& text, const char* name)
{
    constexpr std::uint64_t BlockSize = 64 * 1024;
    std::string result;
    // An empty chunk skips the loop and counts as a successful read of an empty text.
    bool ok = true;
    while (ok && chunk.Remaining() != 0) {
        const std::size_t at = result.size();
        // The last block may be shorter: a chunk of 150000 bytes without a zero is read as 65536,
        // 65536 and 18928 bytes.
        const std::size_t n = static_cast<std::size_t>(std::min(chunk.Remaining(), BlockSize));
        result.resize(at + n);
        ok = chunk.ReadBytes(result.data() + at, n);
        // The search starts at the new block because the earlier ones have already been found free
        // of zeros. After a failed read the block's content is not looked at.
        const std::size_t zero = ok ? result.find('\0', at) : std::string::npos;
        if (zero != std::string::npos) {
            result.resize(zero);
            ok = chunk.SkipRest();
        }
    }
    if (!ok) {
        Utils::WriteLog("Study::LoadChunk%s read error(1)", name);
        return false;
    }
    // The caller's string is replaced only here, so a failed read leaves it as it was.
    text = std::move(result);
    return true;
}

// The text is stored as bare bytes without a terminator, its length being the chunk length. A zero
// inside the text would end it when ReadChunkText loads it again.
bool WriteChunkText(StudyChunkWriter& out, std::uint32_t id, const std::string& text)
{
    out.WriteChunkHeader(id, static_cast<std::uint32_t>(text.size()));
    return out.WriteBytes(text.data(), text.size());
}

// A date takes 12 bytes, in the order day, month, year, while QDate wants the year first. Only a
// short read fails: numbers that form no real date give an invalid QDate and still return true.
bool ReadDate(StudyChunkReader& chunk, QDate& date)
{
    std::uint32_t day = 0;
    std::uint32_t month = 0;
    std::uint32_t year = 0;
    if (!chunk.ReadU32(day) || !chunk.ReadU32(month) || !chunk.ReadU32(year))
        return false;
    date = QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    return true;
}

// Mirrors ReadDate. An invalid QDate reports 0 for its parts, so an unset date is stored as three
// zeros and loads as an invalid date again.
void WriteDate(StudyChunkWriter& out, const QDate& date)
{
    out.WriteU32(static_cast<std::uint32_t>(date.day()));
    out.WriteU32(static_cast<std::uint32_t>(date.month()));
    out.WriteU32(static_cast<std::uint32_t>(date.year()));
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCOMPARISON(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::uint32_t value = 0;
    if (!chunk.ReadU32(value)) {
        Utils::WriteLog("Study::LoadChunkCOMPARISON read error(1)");
        return false;
    }
    // Only the value 1 sets the flag; any other number reads as false. A missing scene is no error
    // here, unlike in the per-scene loaders below, and a false value leaves the scene's own flag
    // untouched.
    m_Comparison = value == 1;
    if (m_Comparison && m_CurrentScene)
        m_CurrentScene->SetComparisonScene(true);
    return true;
}

bool Study::SaveComparison(StudyChunkWriter& out)
{
    out.WriteChunkHeader(0x202, 4);
    return out.WriteU32(m_Comparison ? 1 : 0);
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkFIRSTNAME(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::string text;
    if (!ReadChunkText(chunk, text, "FIRSTNAME"))
        return false;
    // The text goes into the volume's last name, and LoadChunkLASTNAME fills the first name. The
    // pair is crossed against the handler names, so change both together and check them against
    // the ids in SavePatientTexts.
    m_Volume.SetPatientLastName(text);
    return true;
}

bool Study::LoadChunkLASTNAME(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::string text;
    if (!ReadChunkText(chunk, text, "LASTNAME"))
        return false;
    m_Volume.SetPatientFirstName(text);
    return true;
}

bool Study::LoadChunkBIRTHDATE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::string text;
    if (!ReadChunkText(chunk, text, "BIRTHDATE"))
        return false;
    m_Volume.SetPatientBirthDate(text);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkSCANDATA(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // A field the chunk no longer holds takes the text of the field before it.
    std::string buffer;
    // With only a date and a time in the chunk, the fields 3 and 4 both receive the time text,
    // since buffer keeps its content between rounds. An empty chunk sets all four to empty text.
    // The order must match the array in SavePatientTexts.
    for (int field = 1; field <= 4; ++field) {
        if (chunk.Remaining() && !chunk.ReadByteString(buffer)) {
            Utils::WriteLog("Study::LoadChunkSCANDATA read error(%d)", field);
            return false;
        }
        switch (field) {
        case 1:
            m_Volume.SetDicomInfo(Layers::LayerContainer::InfoStudyDate, buffer);
            break;
        case 2:
            m_Volume.SetDicomInfo(Layers::LayerContainer::InfoStudyTime, buffer);
            break;
        case 3:
            m_Volume.SetDicomInfo(Layers::LayerContainer::InfoDoseAreaProduct, buffer);
            break;
        default:
            SetScanDescription(buffer);
            break;
        }
    }
    // Bytes after the fourth string are passed over, so a longer chunk still loads.
    chunk.SkipRest();
    return true;
}

// Keeps the description and derives the tube voltage and current from it. They are not saved
// separately, so loading the description is what restores them. A value that isn't found is set to
// empty text, which clears the one from an earlier description.
void Study::SetScanDescription(const std::string& text)
{
    m_ScanDescription = text;
    std::string kv;
    std::string ma;
    ParseTubeValues(kv, ma, m_ScanDescription);
    m_Volume.SetDicomInfo(Layers::LayerContainer::InfoTubeVoltage, kv);
    m_Volume.SetDicomInfo(Layers::LayerContainer::InfoTubeCurrent, ma);
}

// Takes the text between an opening bracket and "kV", and the text between "kV" plus one
// whitespace character and "mA". "(120kV 5mA)" gives "120" and "5"; "(120 kV 5 mA)" gives "120 "
// and "5 ", with the trailing blanks kept. The two are searched independently, and one that isn't
// found leaves its output argument unchanged. The result is true only when both are found.
bool Study::ParseTubeValues(std::string& kv, std::string& ma, const std::string& description)
{
    const QString text = QString::fromStdString(description);
    static const QRegularExpression kvPattern(QStringLiteral("(?<=\\()(.*?)(?=kV)"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression maPattern(QStringLiteral("(?<=kV\\s)(.*?)(?=mA)"),
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch kvMatch = kvPattern.match(text);
    const QRegularExpressionMatch maMatch = maPattern.match(text);
    if (kvMatch.hasMatch())
        kv = kvMatch.captured(0).toStdString();
    if (maMatch.hasMatch())
        ma = maMatch.captured(0).toStdString();
    return kvMatch.hasMatch() && maMatch.hasMatch();
}

bool Study::SavePatientTexts(StudyChunkWriter& out)
{
    WriteChunkText(out, 0x203, m_Volume.GetPatientLastName());
    WriteChunkText(out, 0x204, m_Volume.GetPatientFirstName());
    WriteChunkText(out, 0x205, m_Volume.GetPatientBirthDate());
    const std::string texts[4] = {m_Volume.GetStudyDate(), m_Volume.GetStudyTime(), m_Volume.GetDoseAreaProduct(),
                                  m_ScanDescription};
    // The header precedes the data and carries its length, so the sizes of the four strings are
    // added up before any of them is written.
    std::uint32_t length = 0;
    for (const std::string& text : texts)
        length += StudyChunkWriter::ByteStringSize(text);
    out.WriteChunkHeader(0x209, length);
    for (const std::string& text : texts)
        out.WriteByteString(text);
    // The results of the single writes above are dropped; success is judged by the writer's state
    // at the end.
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCHECKSUM(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::uint32_t counter = 0;
    std::uint8_t digest[16];
    if (!chunk.ReadU32(counter)) {
        Utils::WriteLog("Study::LoadChunkCHECKSUM read error(1)");
        return false;
    }
    // The counter is stored before the digest is read, so a chunk that breaks off in between
    // leaves the new counter beside the old digest.
    m_CurrentScene->SetModificationCounter(static_cast<int>(counter));
    if (!chunk.ReadBytes(digest, sizeof digest)) {
        Utils::WriteLog("Study::LoadChunkCHECKSUM read error(2)");
        return false;
    }
    m_CurrentScene->SetModelDigest(digest);
    return true;
}

// Saving changes the scene: the counter goes up by one first and the raised value is written, so a
// scene loaded with 7 is saved with 8. Without a scene nothing is written and the save still
// succeeds, whereas the loader fails in that case.
bool Study::SaveChecksum(StudyChunkWriter& out)
{
    if (!m_CurrentScene)
        return true;
    m_CurrentScene->SetModificationCounter(m_CurrentScene->GetModificationCounter() + 1);
    // 20 bytes are the 4 of the counter and the 16 of the digest.
    out.WriteChunkHeader(0xb00, 20);
    out.WriteU32(static_cast<std::uint32_t>(m_CurrentScene->GetModificationCounter()));
    return out.WriteBytes(m_CurrentScene->GetModelDigest(), 16);
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkMODEL_INFO_TEXT(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::wstring text;
    // The scene is tested first, so without one the chunk is left unread. Neither failure is
    // logged here.
    if (!m_CurrentScene || !chunk.ReadStudyString(text))
        return false;
    m_CurrentScene->SetModelInfoText(text);
    return true;
}

bool Study::SaveModelInfoText(StudyChunkWriter& out)
{
    if (!m_CurrentScene)
        return true;
    const std::wstring& text = m_CurrentScene->GetModelInfoText();
    out.WriteChunkHeader(0xe00, StudyChunkWriter::StudyStringSize(text));
    return out.WriteStudyString(text);
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkIPA(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::uint32_t value = 0;
    if (!chunk.ReadU32(value)) {
        Utils::WriteLog("Study::LoadChunkIPA read error(1)");
        return false;
    }
    // The value passes through an unsigned 32-bit number both ways, so a negative one survives: -1
    // is stored as 0xffffffff and comes back as -1.
    m_CurrentScene->SetIpaValue(static_cast<int>(value));
    return true;
}

bool Study::SaveIPA(StudyChunkWriter& out)
{
    if (!m_CurrentScene)
        return true;
    out.WriteChunkHeader(0xe10, 4);
    return out.WriteU32(static_cast<std::uint32_t>(m_CurrentScene->GetIpaValue()));
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkPersonalInformation(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_PersonalInformation)
        return false;
    PersonalInformation& record = *m_PersonalInformation;
    // The id selects the layout: 0x1882 has address and treatment fields, 0x1881 has treatment but
    // no street, house number or post code, and a lower id has neither group.
    const bool withAddress = id == 0x1882;
    const bool withTreatment = id >= 0x1881;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkPersonalInformation read error(%d)", number);
        return false;
    };
    if (!chunk.ReadStudyString(record.patientId))
        return fail(1);
    if (!chunk.ReadStudyString(record.name))
        return fail(2);
    if (!chunk.ReadStudyString(record.surname) || !chunk.ReadStudyString(record.pesel))
        return fail(3);
    if (!chunk.ReadStudyString(record.placeOfBirth))
        return fail(4);
    // The post code follows the city in the stream, so the address fields can't be read in one go:
    // street and house number come before the city, which all layouts have.
    if (withAddress && (!chunk.ReadStudyString(record.street) || !chunk.ReadStudyString(record.houseNumber)))
        return fail(5);
    if (!chunk.ReadStudyString(record.city))
        return fail(5);
    if (withAddress && !chunk.ReadStudyString(record.postCode))
        return fail(5);
    if (!chunk.ReadStudyString(record.phone))
        return fail(6);
    if (!chunk.ReadStudyString(record.email))
        return fail(7);
    if (!chunk.ReadStudyString(record.note))
        return fail(8);
    std::uint32_t photoPresent = 0;
    if (!ReadDate(chunk, record.birthDate) || !chunk.ReadU32(photoPresent))
        return fail(11);
    // The size and the image bytes exist only when the flag is 1. With another value the next
    // field follows at once and the record's photo is left alone.
    if (photoPresent == 1) {
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;
        if (!chunk.ReadU32(size) || !chunk.ReadBlock(bytes, size)) {
            Utils::WriteLog("Study::LoadChunkPersonalInformation read error (11)");
            return false;
        }
        // QByteArray makes its own copy here, which is needed because bytes is gone at the end of
        // this block.
        record.SetPhotoData(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    }
    if (withTreatment) {
        std::uint32_t completed = 0;
        if (!ReadDate(chunk, record.treatmentStart) || !ReadDate(chunk, record.treatmentEnd) ||
            !chunk.ReadU32(completed))
            return fail(11);
        record.treatmentCompleted = completed == 1;
    }
    return true;
}

bool Study::SavePersonalInformation(StudyChunkWriter& out)
{
    // A missing or empty record writes no chunk at all, and that counts as success.
    if (!m_PersonalInformation || m_PersonalInformation->IsEmpty())
        return true;
    const PersonalInformation& record = *m_PersonalInformation;
    // This order is the file format and must match the reads in LoadChunkPersonalInformation for
    // 0x1882. One array drives both the length sum and the writing, so the two can't drift apart.
    const std::wstring* texts[] = {&record.patientId, &record.name,        &record.surname,  &record.pesel,
                                   &record.placeOfBirth, &record.street,   &record.houseNumber, &record.city,
                                   &record.postCode,  &record.phone,       &record.email,    &record.note};
    const QByteArray& photo = record.GetPhotoData();
    // The fixed part is 44 bytes: birth date, photo flag, treatment start, treatment end and
    // completed flag. A photo of 1000 bytes adds 1004, for its size field and its data. Any field
    // added below must be counted here too, or the header gives a wrong length.
    std::uint32_t length = 12 + 4 + 12 + 12 + 4;
    for (const std::wstring* text : texts)
        length += StudyChunkWriter::StudyStringSize(*text);
    if (!photo.isEmpty())
        length += 4 + static_cast<std::uint32_t>(photo.size());
    out.WriteChunkHeader(PersonalInformationChunk, length);
    for (const std::wstring* text : texts)
        out.WriteStudyString(*text);
    WriteDate(out, record.birthDate);
    out.WriteU32(photo.isEmpty() ? 0 : 1);
    if (!photo.isEmpty()) {
        out.WriteU32(static_cast<std::uint32_t>(photo.size()));
        out.WriteBytes(photo.constData(), static_cast<std::uint64_t>(photo.size()));
    }
    WriteDate(out, record.treatmentStart);
    WriteDate(out, record.treatmentEnd);
    out.WriteU32(record.treatmentCompleted ? 1 : 0);
    return out.Good();
}

} // namespace Tovo::Studies
