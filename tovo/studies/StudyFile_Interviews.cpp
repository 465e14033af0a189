// Interview chunks: the study's filled interviews and doctor interviews.
#include "tovo/studies/Study.h"

#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <type_traits>
#include <variant>

namespace Tovo::Studies {

namespace {

// Loads and saves the study's two lists of interviews, one chunk per record. Each loader fills a
// new record and adds it to its list only after the last read, so a damaged chunk leaves the list
// as it was. SaveInterviews writes both lists, summing each chunk's length before its header. For
// doctor interviews, loading and saving walk the same field list from ChoicesAndDescriptions, with
// the tooth flags slipped in at a fixed place.
constexpr std::uint32_t InterviewChunk = 0x1b32;
constexpr std::uint32_t DoctorInterviewChunk = 0x1b50;

using Interviews::DoctorInterview;
using Interviews::InterviewTemplate;

// One stored field of a doctor interview after its title and date: a choice (u32) or a study
// string. The tooth flags stand between the first description and gingivitis.
using DoctorField = std::variant<int*, std::wstring*>;

// The order of this list is the file's order, and the read numbers in the log follow from it;
// moving an entry would make existing files load into the wrong fields. The pointers lead into
// record, so the list may be used only while that record lives.
std::vector<DoctorField> ChoicesAndDescriptions(DoctorInterview& record)
{
    return {&record.oralHygiene,
            &record.necessaryTreatment,
            &record.necessaryTreatmentDescription,
            &record.gingivitis,
            &record.gingivitisDescription,
            &record.periodontitis,
            &record.periodontitisDescription,
            &record.chewing,
            &record.chewingDescription,
            &record.mandibleMotion,
            &record.mandibleMotionDescription,
            &record.speech,
            &record.faceProportion,
            &record.faceProportionDescription,
            &record.gingivalSmile,
            &record.duringSmile,
            &record.blackSmile,
            &record.teethProportion,
            &record.teethProportionDescription,
            &record.gingivaConstruction,
            &record.gingivaConstructionDescription};
}

// Fields stored before the tooth flags (the two of topic 2).
constexpr std::size_t FieldsBeforeTeeth = 3;

// Stored as u32 and cast, so -1 comes back from 0xFFFFFFFF. value is left alone when the read
// fails.
bool ReadInt(StudyChunkReader& chunk, int& value)
{
    std::uint32_t stored = 0;
    if (!chunk.ReadU32(stored))
        return false;
    value = static_cast<int>(stored);
    return true;
}

} // namespace

// Takes ownership and reports the change. LoadInterview appends to the list directly instead,
// without the NotifyModified call; the doctor interviews follow the same pattern.
void Study::AddInterview(std::unique_ptr<Interviews::InterviewTemplate> interview)
{
    m_Interviews.push_back(std::move(interview));
    NotifyModified();
}

void Study::AddDoctorInterview(std::unique_ptr<Interviews::DoctorInterview> interview)
{
    m_DoctorInterviews.push_back(std::move(interview));
    NotifyModified();
}

bool Study::LoadInterview(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    auto record = std::make_unique<InterviewTemplate>();
    if (!chunk.ReadStudyString(record->name)) {
        Utils::WriteLog("Study::LoadInterview read error(1)");
        return false;
    }
    // Day, month and year get read numbers 2, 3 and 4, so a failed year logs read error(4).
    int readNumber = 2;
    for (int* value : {&record->day, &record->month, &record->year}) {
        if (!ReadInt(chunk, *value)) {
            Utils::WriteLog("Study::LoadInterview read error(%d)", readNumber);
            return false;
        }
        ++readNumber;
    }
    std::uint32_t count = 0;
    if (!chunk.ReadU32(count)) {
        Utils::WriteLog("Study::LoadInterview read error(5)");
        return false;
    }
    // The count is not used to reserve memory; one that is too large ends at the first question
    // text that cannot be read, and the whole record is dropped. Questions share numbers 6 and 7,
    // whichever one fails.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto question = std::make_unique<Interviews::InterviewQuestion>();
        if (!chunk.ReadStudyString(question->question)) {
            Utils::WriteLog("Study::LoadInterview read error(6)");
            return false;
        }
        if (!chunk.ReadStudyString(question->answer)) {
            Utils::WriteLog("Study::LoadInterview read error(7)");
            return false;
        }
        record->AddQuestion(std::move(question));
    }
    m_Interviews.push_back(std::move(record));
    return true;
}

bool Study::LoadDoctorInterview(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    auto record = std::make_unique<DoctorInterview>();
    if (!chunk.ReadStudyString(record->name)) {
        Utils::WriteLog("Study::LoadDoctorInterview read error(1)");
        return false;
    }
    int readNumber = 2;
    for (int* value : {&record->day, &record->month, &record->year}) {
        if (!ReadInt(chunk, *value)) {
            Utils::WriteLog("Study::LoadDoctorInterview read error(%d)", readNumber);
            return false;
        }
        ++readNumber;
    }
    const std::vector<DoctorField> fields = ChoicesAndDescriptions(*record);
    // Read numbers: 5..7 for the fields before the teeth, 8 for all 32 teeth, then 9..26.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Runs just before field 3, gingivitis, is read, so the flags are taken once, after the
        // first three fields.
        if (i == FieldsBeforeTeeth) {
            for (int& flag : record->necessaryTreatmentTeeth) {
                if (!ReadInt(chunk, flag)) {
                    Utils::WriteLog("Study::LoadDoctorInterview read error(8)");
                    return false;
                }
            }
        }
        // The step from 5 to 6 leaves number 8 to the teeth: field 2 gives 7, field 3 gives 9, and
        // the last, field 20, gives 26.
        readNumber = static_cast<int>(i) + (i < FieldsBeforeTeeth ? 5 : 6);
        const bool read = std::visit(
            [&chunk](auto* field) {
                // The lambda is compiled for both pointer kinds, so the choice has to be made at
                // compile time; a plain if would also have to compile the call that does not fit
                // the type.
                if constexpr (std::is_same_v<decltype(field), int*>)
                    return ReadInt(chunk, *field);
                else
                    return chunk.ReadStudyString(*field);
            },
            fields[i]);
        if (!read) {
            Utils::WriteLog("Study::LoadDoctorInterview read error(%d)", readNumber);
            return false;
        }
    }
    m_DoctorInterviews.push_back(std::move(record));
    return true;
}

bool Study::SaveInterviews(StudyChunkWriter& out)
{
    for (const auto& interview : m_Interviews) {
        // The 16 bytes are day, month, year and the question count, 4 bytes each.
        std::uint32_t length = StudyChunkWriter::StudyStringSize(interview->name) + 16;
        for (const auto& question : interview->questions)
            length += StudyChunkWriter::StudyStringSize(question->question) +
                      StudyChunkWriter::StudyStringSize(question->answer);
        out.WriteChunkHeader(InterviewChunk, length);
        out.WriteStudyString(interview->name);
        for (int value : {interview->day, interview->month, interview->year})
            out.WriteU32(static_cast<std::uint32_t>(value));
        out.WriteU32(interview->GetQuestionCount());
        for (const auto& question : interview->questions) {
            out.WriteStudyString(question->question);
            out.WriteStudyString(question->answer);
        }
    }
    for (const auto& interview : m_DoctorInterviews) {
        const std::vector<DoctorField> fields = ChoicesAndDescriptions(*interview);
        // The fixed part is 12 bytes of date and 4 per tooth: with 32 teeth, 12 + 128 = 140 bytes.
        // The fields are added below, 4 for a choice and the string's stored size for a
        // description.
        std::uint32_t length = StudyChunkWriter::StudyStringSize(interview->name) + 12 + 4 * DoctorInterview::ToothCount;
        for (const DoctorField& field : fields)
            length += std::holds_alternative<int*>(field) ? 4 : StudyChunkWriter::StudyStringSize(*std::get<std::wstring*>(field));
        out.WriteChunkHeader(DoctorInterviewChunk, length);
        out.WriteStudyString(interview->name);
        for (int value : {interview->day, interview->month, interview->year})
            out.WriteU32(static_cast<std::uint32_t>(value));
        // Mirrors the loop of LoadDoctorInterview, including the place of the tooth flags. The
        // kind of pointer alone decides between u32 and string, as in the length sum, so the
        // length and the bytes written follow the same rule.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i == FieldsBeforeTeeth)
                for (int flag : interview->necessaryTreatmentTeeth)
                    out.WriteU32(static_cast<std::uint32_t>(flag));
            if (std::holds_alternative<int*>(fields[i]))
                out.WriteU32(static_cast<std::uint32_t>(*std::get<int*>(fields[i])));
            else
                out.WriteStudyString(*std::get<std::wstring*>(fields[i]));
        }
    }
    return out.Good();
}

} // namespace Tovo::Studies
