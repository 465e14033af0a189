// The study's filled interviews and doctor interviews: saved with the study, read by the
// independent reader (tests/studies/interview_chunks.py) and loaded back equal; files written by
// that reader's writer load in file order, and records cut by their chunk's end fail the load.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace Tovo::Studies::Test {
namespace {

using Interviews::DoctorInterview;
using Interviews::InterviewQuestion;
using Interviews::InterviewTemplate;

// Fills interview records, moves them through a study file and compares the fields, with a Python
// script on the other side of the format. In one direction the program saves, and both Dump and
// LoadInto read the result; in the other, Write has the script produce a file of a given kind and
// the program loads it. MakeInterview and MakeAnsweredDoctorInterview supply records, and the two
// ExpectEqual overloads compare them. The log outlives a single load, so the failure test moves
// m_LogStart before it counts messages.
class StudyInterviewChunksTest : public StudyFileFixture {
protected:
    static int RunScript(const QStringList& arguments, QByteArray* out)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/interview_chunks.py");
        return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
    }
    static QJsonObject Dump(const std::wstring& path)
    {
        QByteArray out;
        // An expectation and not an assertion, because the ASSERT macros return without a value
        // and cannot be used in a function that returns an object. After a run without valid JSON
        // the object is empty, and the size checks in the test stop it.
        EXPECT_EQ(RunScript({"dump", QString::fromStdWString(path)}, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object();
    }
    std::wstring Write(const char* kind)
    {
        // kind is both the file name and the writer's choice of content, so it has to be one the
        // script knows, and different kinds do not overwrite each other. The path is returned even
        // when the run failed, with that failure already recorded.
        const std::wstring path = PathOf(kind);
        QByteArray out;
        EXPECT_EQ(RunScript({"write", kind, QString::fromStdWString(path)}, &out), 0) << out.constData();
        return path;
    }
};

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

std::unique_ptr<InterviewTemplate> MakeInterview(const wchar_t* name, int day, int month, int year,
                                                 std::initializer_list<std::pair<QString, QString>> items)
{
    auto interview = std::make_unique<InterviewTemplate>();
    interview->name = name;
    interview->day = day;
    interview->month = month;
    interview->year = year;
    // Questions keep the order of the list, and the interview takes ownership of each. An empty
    // list gives an interview without questions. The note of a question is not set here.
    for (const auto& [question, answer] : items)
        interview->AddQuestion(std::make_unique<InterviewQuestion>(question, answer));
    return interview;
}

// Every field set to a value of its own, so that a field read into its neighbour shows.
std::unique_ptr<DoctorInterview> MakeAnsweredDoctorInterview()
{
    auto record = std::make_unique<DoctorInterview>();
    record->name = L"Kontrola \u0119\u0105 \u0416";
    record->day = 7;
    record->month = 12;
    record->year = 2019;
    record->oralHygiene = 3;
    record->necessaryTreatment = 2;
    record->necessaryTreatmentDescription = L"Leczenie kana\u0142owe";
    // Sets teeth 0, 3, 6 and so on up to 30, eleven in all. The spacing makes a shift by one or
    // two places visible, which equal values would hide.
    for (int i = 0; i < DoctorInterview::ToothCount; ++i)
        record->necessaryTreatmentTeeth[i] = i % 3 == 0 ? 1 : 0;
    record->gingivitis = 2;
    record->gingivitisDescription = L"gingivitis text";
    record->periodontitis = 1;
    // The other descriptions go with a choice of 2 and this one with 1, so text that is dropped
    // because of the choice shows up as a difference.
    record->periodontitisDescription = L"left over";
    record->chewing = 2;
    record->chewingDescription = L"chewing text";
    record->mandibleMotion = 2;
    record->mandibleMotionDescription = L"limited to 30 mm";
    record->speech = 1;
    record->faceProportion = 2;
    record->faceProportionDescription = L"face text";
    record->gingivalSmile = 1;
    record->duringSmile = 2;
    record->blackSmile = 1;
    record->teethProportion = 2;
    record->teethProportionDescription = L"teeth text";
    record->gingivaConstruction = 2;
    record->gingivaConstructionDescription = L"gingiva text\nsecond line";
    return record;
}

// Goes field by field so that a failure names the field. A field added to DoctorInterview has to
// be added here and in MakeAnsweredDoctorInterview, or its loss in the file goes unnoticed.
void ExpectEqual(const DoctorInterview& a, const DoctorInterview& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.oralHygiene, b.oralHygiene);
    EXPECT_EQ(a.necessaryTreatment, b.necessaryTreatment);
    EXPECT_EQ(a.necessaryTreatmentDescription, b.necessaryTreatmentDescription);
    for (int i = 0; i < DoctorInterview::ToothCount; ++i)
        EXPECT_EQ(a.necessaryTreatmentTeeth[i], b.necessaryTreatmentTeeth[i]) << "tooth " << i;
    EXPECT_EQ(a.gingivitis, b.gingivitis);
    EXPECT_EQ(a.gingivitisDescription, b.gingivitisDescription);
    EXPECT_EQ(a.periodontitis, b.periodontitis);
    EXPECT_EQ(a.periodontitisDescription, b.periodontitisDescription);
    EXPECT_EQ(a.chewing, b.chewing);
    EXPECT_EQ(a.chewingDescription, b.chewingDescription);
    EXPECT_EQ(a.mandibleMotion, b.mandibleMotion);
    EXPECT_EQ(a.mandibleMotionDescription, b.mandibleMotionDescription);
    EXPECT_EQ(a.speech, b.speech);
    EXPECT_EQ(a.faceProportion, b.faceProportion);
    EXPECT_EQ(a.faceProportionDescription, b.faceProportionDescription);
    EXPECT_EQ(a.gingivalSmile, b.gingivalSmile);
    EXPECT_EQ(a.duringSmile, b.duringSmile);
    EXPECT_EQ(a.blackSmile, b.blackSmile);
    EXPECT_EQ(a.teethProportion, b.teethProportion);
    EXPECT_EQ(a.teethProportionDescription, b.teethProportionDescription);
    EXPECT_EQ(a.gingivaConstruction, b.gingivaConstruction);
    EXPECT_EQ(a.gingivaConstructionDescription, b.gingivaConstructionDescription);
}

void ExpectEqual(const InterviewTemplate& a, const InterviewTemplate& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.year, b.year);
    // ASSERT leaves this helper but not the calling test. It has to precede the loop: with counts
    // of 2 and 1, index 1 would ask b for a question it does not have. Notes are not part of the
    // comparison.
    ASSERT_EQ(a.GetQuestionCount(), b.GetQuestionCount());
    for (unsigned i = 0; i < a.GetQuestionCount(); ++i) {
        EXPECT_EQ(a.GetQuestion(i)->question, b.GetQuestion(i)->question) << i;
        EXPECT_EQ(a.GetQuestion(i)->answer, b.GetQuestion(i)->answer) << i;
    }
}

TEST_F(StudyInterviewChunksTest, InterviewsOfASavedStudyAreInTheFileAndLoadBackEqual)
{
    Study study(true);
    study.AddInterview(MakeInterview(L"Wywiad \u017c\u00f3\u0142\u0107", 5, 3, 2019,
                                     {{QStringLiteral("Bóle głowy?"), QStringLiteral("Tak, często\nrano")},
                                      {QStringLiteral("Алергии на лекарства?"), QString()}}));
    // An interview without questions, and the default doctor interview below, cover the empty end:
    // each must still be written, so that both lists keep two records.
    study.AddInterview(MakeInterview(L"Empty", 31, 12, 2020, {}));
    study.AddDoctorInterview(MakeAnsweredDoctorInterview());
    study.AddDoctorInterview(std::make_unique<DoctorInterview>());
    study.SetSavePath(PathOf("interviews"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());

    const QJsonObject dump = Dump(study.GetSavePath());
    const QJsonArray interviews = dump["interviews"].toArray();
    ASSERT_EQ(interviews.size(), 2);
    const QJsonObject first = interviews[0].toObject();
    EXPECT_EQ(first["name"].toString(), QStringLiteral("Wywiad żółć"));
    EXPECT_EQ(first["date"].toArray(), (QJsonArray{5, 3, 2019}));
    // The second question has an empty answer and must stay a pair; leaving the empty text out
    // would break the pairing of questions and answers.
    EXPECT_EQ(first["items"].toArray(),
              (QJsonArray{QJsonArray{"Bóle głowy?", "Tak, często\nrano"}, QJsonArray{"Алергии на лекарства?", ""}}));
    EXPECT_EQ(interviews[1].toObject()["items"].toArray().size(), 0);
    const QJsonArray doctors = dump["doctor_interviews"].toArray();
    ASSERT_EQ(doctors.size(), 2);
    const QJsonObject answered = doctors[0].toObject();
    EXPECT_EQ(answered["name"].toString(), QStringLiteral("Kontrola ęą Ж"));
    EXPECT_EQ(answered["date"].toArray(), (QJsonArray{7, 12, 2019}));
    // The script uses key names of its own: black_corridors stands for blackSmile and treatment
    // for necessaryTreatment. No expected value is 0, because toInt gives 0 for a missing key and
    // a lost field would then pass.
    const std::pair<const char*, int> choices[] = {
        {"oral_hygiene", 3}, {"treatment", 2},       {"gingivitis", 2},      {"periodontitis", 1},
        {"chewing", 2},      {"mandible_motion", 2}, {"speech", 1},          {"face_proportion", 2},
        {"gingival_smile", 1}, {"during_smile", 2},  {"black_corridors", 1}, {"teeth_proportion", 2},
        {"gingiva_construction", 2}};
    for (const auto& [field, value] : choices)
        EXPECT_EQ(answered[field].toInt(), value) << field;
    EXPECT_EQ(answered["treatment_description"].toString(), QStringLiteral("Leczenie kanałowe"));
    EXPECT_EQ(answered["mandible_motion_description"].toString(), QStringLiteral("limited to 30 mm"));
    EXPECT_EQ(answered["gingiva_construction_description"].toString(), QStringLiteral("gingiva text\nsecond line"));
    const QJsonArray teeth = answered["teeth"].toArray();
    // The literal 32, used instead of ToothCount, fixes the number of teeth in the file, so a
    // change of the constant fails here.
    ASSERT_EQ(teeth.size(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(teeth[i].toInt(), i % 3 == 0 ? 1 : 0) << i;
    // The test never sets this name; it comes with a default-constructed DoctorInterview.
    EXPECT_EQ(doctors[1].toObject()["name"].toString(), QStringLiteral("Doctor interview"));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath()));
    ASSERT_EQ(loaded.GetInterviews().size(), 2u);
    // The expected side is the study that was saved, still in memory, so comparing by index also
    // checks that the order was kept.
    for (std::size_t i = 0; i < 2; ++i)
        ExpectEqual(*loaded.GetInterviews()[i], *study.GetInterviews()[i]);
    ASSERT_EQ(loaded.GetDoctorInterviews().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        ExpectEqual(*loaded.GetDoctorInterviews()[i], *study.GetDoctorInterviews()[i]);

    // Saved again, the loaded study writes the same interview chunks.
    loaded.SetSavePath(PathOf("again"), nullptr, true);
    ASSERT_TRUE(loaded.SaveStudyFile());
    // Compares the complete dump, so a change made by loading that the checks above pass over can
    // still show once the study is saved again.
    EXPECT_EQ(Dump(loaded.GetSavePath()), dump);
}

TEST_F(StudyInterviewChunksTest, ChunksWrittenElsewhereLoadInFileOrder)
{
    Study study(false);
    ASSERT_TRUE(LoadInto(study, Write("lists")));
    const auto& interviews = study.GetInterviews();
    ASSERT_EQ(interviews.size(), 3u);
    // 0x1b30 and 0x1b32 with the same bytes give the same interview.
    ExpectEqual(*interviews[0], *interviews[1]);
    EXPECT_EQ(Q(interviews[0]->name), QStringLiteral("Wywiad ogólny"));
    EXPECT_EQ(interviews[0]->day, 5);
    EXPECT_EQ(interviews[0]->year, 2019);
    ASSERT_EQ(interviews[0]->GetQuestionCount(), 2u);
    EXPECT_EQ(Q(interviews[0]->GetQuestion(1)->question), QStringLiteral("Алергии?"));
    EXPECT_EQ(Q(interviews[0]->GetQuestion(0)->answer), QStringLiteral("Tak, często\nrano"));
    EXPECT_TRUE(interviews[0]->GetQuestion(0)->note.empty());
    EXPECT_EQ(Q(interviews[2]->name), QStringLiteral("Bez pytań"));
    EXPECT_EQ(interviews[2]->GetQuestionCount(), 0u);

    ASSERT_EQ(study.GetDoctorInterviews().size(), 1u);
    const DoctorInterview& doctor = *study.GetDoctorInterviews()[0];
    EXPECT_EQ(Q(doctor.name), QStringLiteral("Doctor interview"));
    EXPECT_EQ(doctor.month, 3);
    EXPECT_EQ(doctor.oralHygiene, 4);
    EXPECT_EQ(doctor.necessaryTreatment, 2);
    EXPECT_EQ(doctor.necessaryTreatmentTeeth[0], 1);
    // A value of 2 shows that a tooth holds more than a yes or no. Together with 1 at the first
    // place and 0 at the last, it would reveal an array that is shifted by one.
    EXPECT_EQ(doctor.necessaryTreatmentTeeth[30], 2);
    EXPECT_EQ(doctor.necessaryTreatmentTeeth[31], 0);
    EXPECT_EQ(doctor.gingivitis, 1);
    EXPECT_EQ(doctor.periodontitis, 2);
    EXPECT_EQ(doctor.chewing, 2);
    EXPECT_EQ(doctor.speech, 1);
    EXPECT_EQ(doctor.blackSmile, 2);
    EXPECT_EQ(doctor.gingivaConstruction, 1);
    EXPECT_TRUE(doctor.necessaryTreatmentDescription.empty());
    EXPECT_TRUE(doctor.gingivaConstructionDescription.empty());
}

TEST_F(StudyInterviewChunksTest, RecordsCutByTheirChunkFailTheLoadWithOneLogLine)
{
    // The number in parentheses is part of the match, so a load that fails with another number
    // does not pass. A failed load does not have to leave the study empty: cut-interview expects
    // one interview in it.
    const struct {
        const char* kind;
        const char* line;
        std::size_t interviewsKept;
    } cases[] = {
        {"cut-interview", "Study::LoadInterview read error(6)", 1},
        {"cut-doctor", "Study::LoadDoctorInterview read error(25)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::wstring path = Write(c.kind);
        // Has to come after Write and before the load: NewLog then begins at the current end of
        // the log, and the count below covers this case alone.
        m_LogStart = QFile(QString::fromStdWString(Utils::GetLogFileName())).size();
        Study study(false);
        EXPECT_FALSE(LoadInto(study, path));
        // An exact count, because a second line for the same cut record would also be an error.
        EXPECT_EQ(NewLog().count(c.line), 1) << NewLog().constData();
        EXPECT_EQ(study.GetInterviews().size(), c.interviewsKept);
        EXPECT_TRUE(study.GetDoctorInterviews().empty());
    }
}

} // namespace
} // namespace Tovo::Studies::Test
