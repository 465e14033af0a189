// The Russian card chunk of a scene's run: files written by the independent writer
// (tests/studies/card_chunk.py) load into the scene's card value by value, a card saved by the
// study reads back through the independent reader with the same values, and a chunk cut at any
// value fails the load with that value's log line and leaves the scene the values read before it.

#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/StudyChunkReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <set>
#include <sstream>

namespace Tovo::Studies::Test {
namespace StudyRusianCardChunkTestCases {

// Each test makes a study file, either through the Python script or by saving a study, and checks
// that the loader, the saver and the script agree on its values. Write and Cards run the script to
// produce a file and to dump its cards as JSON. Rows pairs names in that JSON with members of the
// record and ExpectRows compares the two, so those expected values come from the dump and not from
// constants. CardOf reaches a loaded record through its scene. A file has to exist before Cards or
// a load can read it, and its path is what joins the steps.
class StudyRusianCardChunkTest : public StudyFileFixture {
protected:
    // Puts the script path in front of the arguments and returns what the run printed. A non-zero
    // exit is reported but does not stop the test, since a function that returns a value can use
    // EXPECT but not ASSERT; the caller then gets whatever was printed, which may be no JSON at
    // all.
    static QByteArray RunScript(const QStringList& arguments)
    {
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/card_chunk.py");
        QByteArray out;
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, &out), 0)
            << out.constData();
        return out;
    }
    // Gives one entry per card chunk in the file, also for a card that a later one in the same
    // scene replaces. Output that is not JSON parses to an empty document and so to an empty
    // array, which is why several tests check the size before they index.
    static QJsonArray Cards(const std::wstring& path)
    {
        return QJsonDocument::fromJson(RunScript({"dump", QString::fromStdWString(path)})).object()["cards"].toArray();
    }
    // The kind is both the name the script knows the content by and the file name, so a test can
    // find the file again with PathOf and the same kind, as the early-differs and replaced cases
    // do.
    std::wstring Write(const char* kind)
    {
        const std::wstring path = PathOf(kind);
        RunScript({"write", kind, QString::fromStdWString(path)});
        return path;
    }
};

// Day comes first, as in the dump: 28 February 2011 becomes [28, 2, 2011]. A null date gives [0,
// 0, 0], because QDate returns 0 for the parts of an invalid date.
QJsonArray DateOf(const QDate& date) { return {date.day(), date.month(), date.year()}; }

// One stored value: the reader's field name, the index within the field (-1: a single value) and
// the record member it belongs to.
struct Row {
    const char* field;
    int index;
    // Returns a JSON value rather than a typed one, so that texts, numbers, flags and dates can
    // sit in one table and be compared with one operator.
    std::function<QJsonValue(const RusianCardData&)> member;
};

QJsonValue Text(const std::wstring& text) { return QString::fromStdWString(text); }
// The dump holds flags as numbers, and a JSON true does not equal a JSON 1 because their types
// differ, so the flag is turned into a number first.
QJsonValue Flag(bool flag) { return flag ? 1 : 0; }

// A sample of every item, with the places where the stored order differs from the record's.
const std::vector<Row>& Rows()
{
    using C = RusianCardData;
    // Built once, on the first call. The index is the position in the file, which may differ from
    // the position in the record: harmful_habits 5 is HarmfulHabits[4], crowding 0 is Crowding[1]
    // and lateral_transversal 7 is LateralTransversal[8]. For the anomalies, 12 * 15 + 11 = 191 is
    // row 11 of column 15, and row 11 is the sixth row of the second group of six, hence
    // [1][5][15].
    static const std::vector<Row> rows = {
        {"surname", -1, [](const C& c) { return Text(c.Surname); }},
        {"patronymic", -1, [](const C& c) { return Text(c.Patronymic); }},
        {"sex", -1, [](const C& c) { return c.Sex; }},
        {"birth_date", -1, [](const C& c) { return DateOf(c.BirthDate); }},
        {"registration", 0, [](const C& c) { return Text(c.RegistrationRegion); }},
        {"registration", 7, [](const C& c) { return Text(c.Phone); }},
        {"locality_marital_education_employment", 3, [](const C& c) { return c.Employment; }},
        {"passport", 2, [](const C& c) { return Text(c.PassportIssuedBy); }},
        {"benefit_code_and_other", 1, [](const C& c) { return Text(c.BenefitOtherText); }},
        {"benefit_category", -1, [](const C& c) { return c.BenefitCategory; }},
        {"referral_complications", -1, [](const C& c) { return Text(c.ReferralComplications); }},
        {"referral_icd", -1, [](const C& c) { return c.ReferralIcdCode; }},
        {"functional_flags", 0, [](const C& c) { return Flag(c.HasFunctionalComplaints); }},
        {"functional_flags", 10, [](const C& c) { return Flag(c.TmjDysfunction); }},
        {"speech_text", -1, [](const C& c) { return Text(c.SpeechDisorderText); }},
        {"anamnesis_numbers", 3, [](const C& c) { return c.ArtificialFeedingFrom; }},
        {"harmful_habits", 5, [](const C& c) { return Flag(c.HarmfulHabits[4]); }},
        {"relatives", 0, [](const C& c) { return Flag(c.HasRelativesWithAnomalies); }},
        {"past_diseases", 20, [](const C& c) { return Flag(c.PastDiseases[20]); }},
        {"other_diseases_text", -1, [](const C& c) { return Text(c.OtherPastDiseasesText); }},
        {"treatment_duration_appliance", 1, [](const C& c) { return c.ApplianceKind; }},
        {"general_00", -1, [](const C& c) { return c.AnamnesisAnswers.SeriousDiseases; }},
        {"general_08", -1, [](const C& c) { return c.AnamnesisAnswers.Cardiovascular; }},
        {"general_09", -1, [](const C& c) { return Text(c.AnamnesisAnswers.CardiovascularText); }},
        {"general_22", -1, [](const C& c) { return Text(c.AnamnesisAnswers.OtherDiseasesText); }},
        {"general_35", -1, [](const C& c) { return Text(c.AnamnesisAnswers.LastBloodTestText); }},
        {"face_heights", 2, [](const C& c) { return c.FaceHeights[2]; }},
        {"face_choices", 4, [](const C& c) { return c.GummySmile; }},
        {"profile_choices", 3, [](const C& c) { return c.ChinPosition; }},
        {"lower_lip_frenum", 3, [](const C& c) { return Flag(c.LowerLipFrenum[3]); }},
        {"mucosa", 6, [](const C& c) { return Flag(c.Mucosa[6]); }},
        {"hygiene", -1, [](const C& c) { return c.OralHygiene; }},
        // Column by column: the value after the twelve rows of column 0 is row 0 of column 1.
        {"anomalies_by_column", 12, [](const C& c) { return c.ToothAnomalies[0][0][1]; }},
        {"anomalies_by_column", 12 * 15 + 11, [](const C& c) { return c.ToothAnomalies[1][5][15]; }},
        {"formula_01", 0, [](const C& c) { return Text(c.ToothSurfaceCodes[0]); }},
        {"formula_08", 5, [](const C& c) { return Text(c.ToothSurfaceCodes[40]); }},
        {"formula_52", 5, [](const C& c) { return Text(c.ToothSurfaceCodes[259]); }},
        {"arch_sizes", 11, [](const C& c) { return double(c.ArchSizes[11]); }},
        {"arch_sizes_flag", -1, [](const C& c) { return Flag(c.ArchSizesFlag); }},
        {"arch_shapes", 1, [](const C& c) { return c.LowerArchShape; }},
        {"arch_normal", 0, [](const C& c) { return Flag(c.UpperArchNormal); }},
        {"lower_diastema_width", -1, [](const C& c) { return double(c.LowerDiastema.Width); }},
        {"lower_diastema", -1, [](const C& c) { return Flag(c.LowerDiastema.Present); }},
        {"crowding", 0, [](const C& c) { return Flag(c.Crowding[1]); }},
        {"sequence_text", -1, [](const C& c) { return Text(c.ToothSequence.Text); }},
        {"symmetry_flags", 1, [](const C& c) { return Flag(c.ToothSymmetry.Broken); }},
        {"molar_mm", 1, [](const C& c) { return c.MolarOcclusion.GapMm[1]; }},
        {"incisor_sagittal_mm", -1, [](const C& c) { return c.IncisorClosure.SagittalGapMm; }},
        {"incisor_reverse", 1, [](const C& c) { return Flag(c.IncisorClosure.ReverseGap); }},
        {"incisor_normal", -1, [](const C& c) { return Flag(c.IncisorClosure.Normal); }},
        {"vertical_numbers", 1, [](const C& c) { return c.AnteriorVertical.WithinTeeth; }},
        {"vertical_flags", 0, [](const C& c) { return Flag(c.AnteriorVertical.Normal); }},
        {"vertical_flags", 6, [](const C& c) { return Flag(c.AnteriorVertical.Traumatic); }},
        {"lateral_vertical", 4, [](const C& c) { return Flag(c.LateralVertical[4]); }},
        {"midline_flags", 0, [](const C& c) { return Flag(c.AnteriorTransversal.Normal); }},
        {"midline_flags", 4, [](const C& c) { return Flag(c.AnteriorTransversal.Directions[3]); }},
        {"midline_mm", 1, [](const C& c) { return c.AnteriorTransversal.ShiftMm[1]; }},
        {"lateral_transversal", 7, [](const C& c) { return Flag(c.LateralTransversal[8]); }},
        {"panoramic_date", -1, [](const C& c) { return DateOf(c.PanoramicDate); }},
        {"panoramic_age", -1, [](const C& c) { return c.PanoramicAge; }},
        {"cleft", 5, [](const C& c) { return Flag(c.Cleft[5]); }},
        {"septa_atrophy_teeth", -1, [](const C& c) { return Text(c.SeptaAtrophy.Teeth); }},
        {"cephalogram_age", -1, [](const C& c) { return c.CephalogramAge; }},
        {"ceph_values_1_36", 35, [](const C& c) { return double(c.CephalometricValues.Values[35]); }},
        {"lower_lip_line", 2, [](const C& c) { return Flag(c.CephalometricValues.LowerLip.Position[2]); }},
        {"lower_lip_line_mm", 1, [](const C& c) { return double(c.CephalometricValues.LowerLip.BehindMm); }},
        {"nasolabial_angle", -1, [](const C& c) { return double(c.CephalometricValues.NasolabialAngle); }},
        {"growth_choice", 2, [](const C& c) { return Flag(c.GrowthPrognosisChoice[2]); }},
        {"growth_values", 5, [](const C& c) { return double(c.MoreCephalometricValues.GrowthValues[5]); }},
        {"k_analysis", 0, [](const C& c) { return double(c.MoreCephalometricValues.KAnalysis[0]); }},
        {"occlusion_harmony", 5, [](const C& c) { return double(c.MoreCephalometricValues.OcclusionHarmony[5]); }},
        {"clinical_tests", 3, [](const C& c) { return c.LipClosureTest; }},
        {"incisor_gaps", 1, [](const C& c) { return double(c.IncisorGapAtRest); }},
        {"electromyography", 95, [](const C& c) { return Text(c.Electromyography[95]); }},
        {"myotonometry", 17, [](const C& c) { return Text(c.Myotonometry[17]); }},
        {"periotest_date_5", -1, [](const C& c) { return DateOf(c.PeriotestDates[5]); }},
        {"periotest_values", 71, [](const C& c) { return Text(c.PeriotestValues[71]); }},
        {"additional_and_justification", 1, [](const C& c) { return Text(c.DiagnosisJustification); }},
        {"diagnosis_texts", 3, [](const C& c) { return Text(c.ExternalCause); }},
        {"diagnosis_icd", -1, [](const C& c) { return c.DiagnosisIcdCode; }},
        {"treatment_plan", -1, [](const C& c) { return Text(c.TreatmentPlan); }},
        {"consent_date_time", -1,
         [](const C& c) {
             const QDate d = c.ConsentDateTime.date();
             const QTime t = c.ConsentDateTime.time();
             // Six numbers from day to second, so whole seconds are the finest part compared.
             return QJsonArray{d.day(), d.month(), d.year(), t.hour(), t.minute(), t.second()};
         }},
        {"consent_flags", 1, [](const C& c) { return Flag(c.ConsentRefused); }},
        {"journal", 47, [](const C& c) { return Flag(c.JournalMarks[47]); }},
        {"posturography", 19, [](const C& c) { return Text(c.Posturography[19]); }},
    };
    return rows;
}

// An index of -1 takes the field as it stands, so a date is compared as a whole array; otherwise
// one element is taken. A single-value name that the dump lacks yields an undefined value, which
// equals nothing a member returns, so a misspelt name shows up as a failed row.
QJsonValue Stored(const QJsonObject& fields, const Row& row)
{
    const QJsonValue value = fields[row.field];
    return row.index < 0 ? value : value.toArray()[row.index];
}

// Uses EXPECT, so one run names each sampled field that differs, with its index, instead of
// stopping at the first.
void ExpectRows(const RusianCardData& card, const QJsonObject& fields)
{
    for (const Row& row : Rows())
        EXPECT_EQ(row.member(card), Stored(fields, row)) << row.field << "[" << row.index << "]";
}

// Null means either that the scene does not exist or that it has no card, so a test checks the
// result before it reads through it.
const RusianCardData* CardOf(const Study& study, std::size_t scene)
{
    const Geometry::Geometry* geometry = study.GetGeometry(static_cast<int>(scene));
    return geometry ? geometry->GetRusianCardData() : nullptr;
}

TEST_F(StudyRusianCardChunkTest, CardWrittenElsewhereLoadsValueByValueAndSavesTheSameValues)
{
    const std::wstring path = Write("full");
    const QJsonArray cards = Cards(path);
    ASSERT_EQ(cards.size(), 1);
    const QJsonObject fields = cards[0].toObject()["fields"].toObject();

    // In these tests a study that will load a file is built with false, and one whose first scene
    // the test fills itself is built with true.
    Study study(false);
    ASSERT_TRUE(LoadInto(study, path));
    const RusianCardData* card = CardOf(study, 0);
    ASSERT_NE(card, nullptr);
    ExpectRows(*card, fields);
    // Not kept in the file: the wizard's row.
    EXPECT_EQ(card->CurrentItemRow, 0);
    // The photographs are decoded into 32-bit ARGB pictures of the stored size.
    EXPECT_EQ(card->FrontalFacePicture.format(), QImage::Format_ARGB32);
    EXPECT_FALSE(card->ProfileFacePicture.isNull());

    // A new name leaves the script's file as it was. The path is asked back from the study below,
    // so the test does not rely on the name being used unchanged.
    study.SetSavePath(PathOf("again"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    const QJsonArray again = Cards(study.GetSavePath());
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].toObject()["id"].toInt(), 0x1b11);
    QJsonObject saved = again[0].toObject()["fields"].toObject();
    QJsonObject original = fields;
    // The photographs are written re-encoded; everything else byte for byte.
    for (const char* picture : {"front_picture", "profile_picture"}) {
        EXPECT_GT(saved[picture].toObject()["size"].toInt(), 0) << picture;
        saved.remove(picture);
        original.remove(picture);
    }
    // Compares the whole field objects, so it also covers the values that Rows does not sample.
    EXPECT_EQ(saved, original);
}

TEST_F(StudyRusianCardChunkTest, FirstVersionIs24BytesShorterAndLoadsTheSameLaterValues)
{
    const std::wstring first = Write("first");
    const std::wstring second = Write("full");
    // Six four-byte floats make 24 bytes, and Rows reads growth_values up to index 5. That fits
    // the zeros expected at the end of this test for the first version.
    EXPECT_EQ(ReadFile(second).size() - ReadFile(first).size(), 24);
    Study a(false);
    Study b(false);
    ASSERT_TRUE(LoadInto(a, first));
    ASSERT_TRUE(LoadInto(b, second));
    const RusianCardData* older = CardOf(a, 0);
    const RusianCardData* newer = CardOf(b, 0);
    ASSERT_TRUE(older && newer);
    // If the loader took 24 bytes for the growth values in the first version too, the values after
    // them would be read from the wrong offset and these comparisons would fail.
    EXPECT_EQ(older->MoreCephalometricValues.KAnalysis, newer->MoreCephalometricValues.KAnalysis);
    EXPECT_EQ(older->Posturography, newer->Posturography);
    for (float value : older->MoreCephalometricValues.GrowthValues)
        EXPECT_EQ(value, 0.0f);
}

TEST_F(StudyRusianCardChunkTest, LaterValuesWinOverTheEarlyBlockAndAFlagByteTwoIsFalse)
{
    Study early(false);
    ASSERT_TRUE(LoadInto(early, Write("early-differs")));
    const QJsonObject fields = Cards(PathOf("early-differs"))[0].toObject()["fields"].toObject();
    // A precondition on the script's file: with equal dates in the early block and later on, the
    // date check below would pass whichever copy the loader kept.
    ASSERT_NE(fields["early.panoramic_date"], fields["panoramic_date"]);
    const RusianCardData* card = CardOf(early, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(QJsonValue(DateOf(card->PanoramicDate)), fields["panoramic_date"]);
    EXPECT_EQ(QJsonValue(DateOf(card->CephalogramDate)), fields["cephalogram_date"]);
    EXPECT_EQ(card->CephalogramAge, fields["cephalogram_age"].toInt());
    EXPECT_EQ(Flag(card->JawPositionChoice[1]), fields["jaw_position_choice"].toArray()[1]);

    Study two(false);
    ASSERT_TRUE(LoadInto(two, Write("flag-two")));
    ASSERT_NE(CardOf(two, 0), nullptr);
    // A stored byte of 2 has to read as false, so the loader cannot simply take a non-zero byte as
    // set.
    EXPECT_FALSE(CardOf(two, 0)->IsReferred);
}

TEST_F(StudyRusianCardChunkTest, SecondCardOfASceneReplacesTheFirstAndEachSceneKeepsItsOwn)
{
    Study replaced(false);
    ASSERT_TRUE(LoadInto(replaced, Write("replaced")));
    const QJsonArray cards = Cards(PathOf("replaced"));
    ASSERT_EQ(cards.size(), 2);
    ASSERT_NE(CardOf(replaced, 0), nullptr);
    // The dump lists both chunks in file order and the scene must hold the second, so the
    // comparison is with cards[1].
    ExpectRows(*CardOf(replaced, 0), cards[1].toObject()["fields"].toObject());

    Study two(false);
    ASSERT_TRUE(LoadInto(two, Write("two-scenes")));
    ASSERT_EQ(two.GetGeometryCount(), 2u);
    // The first scene has no card and must not be given the second scene's. After the save, the
    // one card chunk must again belong to scene 1, counted from zero.
    EXPECT_EQ(CardOf(two, 0), nullptr);
    ASSERT_NE(CardOf(two, 1), nullptr);
    two.SetSavePath(PathOf("two-again"), nullptr, true);
    ASSERT_TRUE(two.SaveStudyFile());
    const QJsonArray saved = Cards(two.GetSavePath());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].toObject()["scene"].toInt(), 1);
}

TEST_F(StudyRusianCardChunkTest, CardFilledHereSavesAndLoadsBackWithItsPicturesAndGates)
{
    Study study(true);
    // The scene is given this pointer below, and the test reads through it again after the save to
    // compare with the loaded copy, so the study has to stay in scope until then.
    auto* card = new RusianCardData();
    card->Surname = L"Иванова";
    card->BirthDate = QDate(2011, 2, 28);
    card->HasPastDiseases = true;
    card->PastDiseases[2] = true;
    // Element 0 is the gate and is not stored, since the file's crowding field starts at element
    // 1. Element 3 is the option that must bring the gate back on after loading.
    card->Crowding = {true, false, false, true, false, false, false};
    card->AnteriorTransversal.Shift = true;
    card->AnteriorTransversal.ShiftMm[1] = 2;
    card->LateralTransversal[0] = true;
    card->LateralTransversal[4] = true;
    card->UpperArchShape = 0;
    card->MoreCephalometricValues.GrowthValues[3] = 72.0f;
    card->ConsentDateTime = QDateTime(QDate(2024, 5, 6), QTime(13, 45, 10));
    QImage photo(3, 2, QImage::Format_ARGB32);
    // Each pixel gets its own colour, so swapped rows, columns or channels would show: x = 2, y =
    // 1 gives red 170, green 120, blue 200.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            photo.setPixel(x, y, qRgba(10 + 80 * x, 20 + 100 * y, 200, 255));
    card->ProfileFacePicture = photo;
    study.GetGeometry(0)->SetRusianCardData(card);
    study.SetSavePath(PathOf("card"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());

    const QJsonObject fields = Cards(study.GetSavePath())[0].toObject()["fields"].toObject();
    EXPECT_EQ(fields["surname"].toString(), QStringLiteral("Иванова"));
    // UpperArchShape was set to 0, while the untouched LowerArchShape is -1. The dump shows the
    // stored 32 bits as an unsigned number, so -1 appears as 4294967295.
    EXPECT_EQ(fields["arch_shapes"].toArray(), (QJsonArray{0, -1 & 0xffffffffLL}));
    EXPECT_EQ(fields["front_picture"].toObject()["size"].toInt(), 0);
    EXPECT_EQ(fields["growth_values"].toArray()[3].toInt(), 72);

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath()));
    const RusianCardData* back = CardOf(loaded, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Surname, card->Surname);
    EXPECT_EQ(back->BirthDate, card->BirthDate);
    // The stored form ends at the second, so this equality needs a time without milliseconds, as
    // set above.
    EXPECT_EQ(back->ConsentDateTime, card->ConsentDateTime);
    EXPECT_EQ(back->UpperArchShape, 0);
    EXPECT_EQ(back->LowerArchShape, -1);
    EXPECT_TRUE(back->PeriotestDates[0].isNull());
    EXPECT_TRUE(back->FrontalFacePicture.isNull());
    // QImage counts pictures of different formats as unequal, so the loaded one is converted
    // first. The match is exact to the pixel, so the picture has to be stored without loss.
    EXPECT_EQ(back->ProfileFacePicture.convertToFormat(QImage::Format_ARGB32), photo);
    // The gate flags the file does not hold follow their options.
    EXPECT_TRUE(back->HasPastDiseases);
    EXPECT_TRUE(back->Crowding[0]);
    EXPECT_TRUE(back->AnteriorTransversal.Shift);
    EXPECT_TRUE(back->LateralTransversal[0] && back->LateralTransversal[4]);

    // A record without a consent date-time or any option keeps them null and off.
    Study empty(true);
    empty.GetGeometry(0)->SetRusianCardData(new RusianCardData());
    empty.SetSavePath(PathOf("empty"), nullptr, true);
    ASSERT_TRUE(empty.SaveStudyFile());
    Study emptyBack(false);
    ASSERT_TRUE(LoadInto(emptyBack, empty.GetSavePath()));
    ASSERT_NE(CardOf(emptyBack, 0), nullptr);
    // Unset dates have to come back null and not as some made-up date. The gates checked last must
    // stay off, which shows that the loader does not just switch them on.
    EXPECT_TRUE(CardOf(emptyBack, 0)->ConsentDateTime.isNull());
    EXPECT_TRUE(CardOf(emptyBack, 0)->BirthDate.isNull());
    EXPECT_FALSE(CardOf(emptyBack, 0)->HasPastDiseases || CardOf(emptyBack, 0)->AnteriorTransversal.Shift);
}

TEST_F(StudyRusianCardChunkTest, ChunkCutAtAnyValueFailsWithThatValuesLineAndKeepsWhatWasRead)
{
    const std::wstring full = PathOf("cuts");
    // The script writes the file and also reports its layout: chunk_at is where the card chunk's
    // header starts, and each cut holds a value's offset in the payload and the log line expected
    // when the data ends there.
    const QJsonObject layout = QJsonDocument::fromJson(RunScript({"cuts", QString::fromStdWString(full)})).object();
    const QByteArray bytes = ReadFile(full);
    const int chunkAt = layout["chunk_at"].toInt();
    const QJsonArray cuts = layout["cuts"].toArray();
    ASSERT_GT(cuts.size(), 1000);
    // The surname is the first value: complete from the offset of the second one on.
    const QString surname = Cards(full)[0].toObject()["fields"].toObject()["surname"].toString();
    ASSERT_FALSE(surname.isEmpty());
    const int afterSurname = cuts[1].toArray()[0].toInt();
    // Every distinct line once (at the first value that logs it), and now and then a cut inside
    // a value that is longer than one byte.
    std::set<QString> seen;
    // The last entry is not cut itself; it supplies the end of the value before it. Skipping lines
    // already seen limits the work to one or two cuts per distinct line.
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        const int at = cuts[i].toArray()[0].toInt();
        const int next = cuts[i + 1].toArray()[0].toInt();
        const QString line = cuts[i].toArray()[1].toString();
        if (!seen.insert(line).second)
            continue;
        for (int cut : {at, at + 1}) {
            // The cut one byte into a value runs when seen holds a multiple of eight lines, such
            // as the 8th or 16th, and the value has at least two bytes. In a one-byte value, at +
            // 1 is already the next value's offset, and the load would stop with that value's line
            // instead.
            if (cut == at + 1 && (next - at < 2 || seen.size() % 8 != 0))
                continue;
            // The header takes 8 bytes, id then length, so a cut of 10 leaves chunkAt + 18 bytes
            // and a length of 10. The length is patched to match, so that the load fails at the
            // missing value and not because the chunk claims more than the file holds.
            QByteArray file = bytes.left(chunkAt + 8 + cut);
            const quint32 length = static_cast<quint32>(cut);
            file.replace(chunkAt + 4, 4, reinterpret_cast<const char*>(&length), 4);
            const std::wstring path = WriteFile("cut.t3s", file);
            // The log grows with each round, so the start mark moves to its current end; otherwise
            // lines from earlier loads could be counted again.
            m_LogStart = QFile(QString::fromStdWString(Utils::GetLogFileName())).size();
            Study study(false);
            EXPECT_FALSE(LoadInto(study, path)) << cut;
            // The newline is part of the match, so a longer line that begins with the same text
            // does not count.
            EXPECT_EQ(NewLog().count((line + "\n").toUtf8()), 1) << cut << " " << line.toStdString();
            // Read into a scene that holds a card: the card made for the chunk replaces it and
            // stays with the scene, holding what was read before the cut.
            Study direct(true);
            auto* old = new RusianCardData();
            old->Surname = L"old";
            direct.GetGeometry(0)->SetRusianCardData(old);
            // The same cut goes straight to the scene's loader, without a file around it. The
            // chunk reader works on this stream, so the stream is declared first and outlives it.
            std::istringstream payload(bytes.mid(chunkAt + 8, cut).toStdString());
            StudyChunkReader chunk(payload, static_cast<std::uint64_t>(cut));
            EXPECT_FALSE(direct.LoadRusianData(chunk, 0x1b11)) << cut;
            const RusianCardData* partial = CardOf(direct, 0);
            ASSERT_NE(partial, nullptr) << cut;
            // With a cut of 0 the payload is empty and the surname must be empty too, not "old";
            // from afterSurname on it must be complete.
            EXPECT_EQ(QString::fromStdWString(partial->Surname), cut >= afterSurname ? surname : QString()) << cut;
        }
    }
}

} // namespace StudyRusianCardChunkTestCases
} // namespace Tovo::Studies::Test
