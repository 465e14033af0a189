// The Russian card chunk of a scene's run: one fixed sequence of the card record's values.
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/ImageDecoding.h"
#include "tovo/utils/Log.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace Tovo::Studies {

namespace {

// The id decides whether the growth values are in the chunk: reading expects them from this id on,
// and writing uses this id alone and includes them.
constexpr std::uint32_t SecondVersion = 0x1b11;

// Largest encoded photograph accepted before its buffer is allocated.
constexpr std::uint32_t MaxPictureBytes = 256u << 20;

// The log places of a photograph: its buffer and its bytes.
struct PicturePlace {
    // Logged when the stored size exceeds the accepted maximum.
    int memory;
    // Logged when either the size field or the bytes themselves cannot be read.
    int read;
};
// The two numbers lie outside the running count of WalkCard, which is set to 129 after this
// picture and to 141 after the profile picture.
constexpr PicturePlace FrontPicturePlace = {127, 128};
constexpr PicturePlace ProfilePicturePlace = {139, 140};

// Walks the card's values in the chunk's order, handing each to the visitor with its read number
// (the number its read-error line names). The reader and the writer share this walk, so both keep
// the one stored order. Gate flags that the chunk does not hold (past diseases, crowding, midline
// shift, cross bite) are not visited; the reader derives them from their options.
template <class Card, class Visitor>
void WalkCard(Card& card, Visitor& v, bool secondVersion)
{
    // The numbers serve the log only; the order of the calls is the format. Moving a call breaks
    // stored cards, while a changed number alters no more than an error line.
    int n = 1;
    for (auto* text : {&card.Surname, &card.FirstName, &card.Patronymic})
        v.Text(*text, n++);
    v.Number(card.Sex, n++);
    v.Date(card.BirthDate, n);
    // Date takes n by value and uses n, n + 1 and n + 2 for day, month and year, so the caller
    // moves on by three. The birth date has 5 to 7 and n becomes 8.
    n += 3;
    // The number is fixed and n is not advanced, so region and district both report 8. The seven
    // texts that follow take 8 to 14, and Locality gets 15.
    v.Text(card.RegistrationRegion, 8);
    for (auto* text : {&card.RegistrationDistrict, &card.RegistrationCity, &card.RegistrationLocality,
                       &card.RegistrationStreet, &card.RegistrationHouse, &card.RegistrationFlat, &card.Phone})
        v.Text(*text, n++);
    for (auto* number : {&card.Locality, &card.MaritalStatus, &card.Education, &card.Employment})
        v.Number(*number, n++);
    for (auto* text : {&card.Workplace, &card.PolicySeries, &card.PolicyNumber, &card.Snils, &card.InsuranceCompany,
                       &card.PassportSeries, &card.PassportNumber, &card.PassportIssuedBy})
        v.Text(*text, n++);
    v.Number(card.PaymentKind, n++);
    v.Text(card.BenefitCode, n++);
    v.Text(card.BenefitOtherText, n++);
    v.Number(card.BenefitCategory, n++);
    v.Flag(card.IsReferred, n++);
    v.Text(card.ReferralMainDiagnosis, n++);
    v.Text(card.ReferralComplications, n++);
    v.Number(card.ReferralIcdCode, n++);
    // 17.
    for (auto* flag : {&card.HasAestheticComplaints, &card.HasMorphologicalComplaints, &card.HasFunctionalComplaints,
                       &card.LipsNotClosed, &card.MouthBreathing, &card.InfantileSwallowing, &card.Bruxism,
                       &card.SpeechDisorder, &card.SluggishChewing, &card.HabitualMandibleShift,
                       &card.MandibleShiftForward, &card.MandibleShiftSideways, &card.TmjDysfunction})
        v.Flag(*flag, n++);
    v.Text(card.SpeechDisorderText, n++);
    v.Text(card.FunctionalComplaintsNote, n++);
    // 18.
    for (auto* number : {&card.MotherHealthTrimester, &card.BirthTerm, &card.FeedingKind, &card.ArtificialFeedingFrom,
                         &card.FirstTeethEruptionAge, &card.FrontTeethChangeAge})
        v.Number(*number, n++);
    v.Flag(card.HasHarmfulHabits, n++);
    // The arrays are walked over their full length, so their sizes are part of the stored format.
    // One more element would shift each value after it.
    for (auto& flag : card.HarmfulHabits)
        v.Flag(flag, n++);
    v.Flag(card.HasRelativesWithAnomalies, n++);
    for (auto& flag : card.RelativesWithAnomalies)
        v.Flag(flag, n++);
    for (auto& flag : card.PastDiseases)
        v.Flag(flag, n++);
    // The fixed 92 leaves n alone, so the treatment flag takes the number following the last past
    // disease.
    v.Text(card.OtherPastDiseasesText, 92);
    v.Flag(card.HadOrthodonticTreatment, n++);
    v.Number(card.TreatmentDuration, n++);
    v.Number(card.ApplianceKind, n++);
    // 18.10: the last text shares its read number with the text of question 11.
    auto& a = card.AnamnesisAnswers;
    v.Number(a.SeriousDiseases, n++);
    v.Text(a.SeriousDiseasesText, n++);
    v.Number(a.Hospitalised, n++);
    v.Text(a.HospitalisedText, n++);
    v.Number(a.UnderTreatment, n++);
    v.Number(a.TakesMedication, n++);
    v.Text(a.MedicationText, n++);
    v.Number(a.ListedDiseases, n++);
    v.Number(a.Cardiovascular, n++);
    v.Text(a.CardiovascularText, n++);
    v.Number(a.Hypertension, n++);
    v.Text(a.HypertensionText, n++);
    for (auto* number : {&a.Diabetes, &a.ViralHepatitis, &a.GastritisOrUlcer, &a.Rheumatic, &a.KidneyDisease,
                         &a.VisionProblems, &a.BloodDisease, &a.NervousDisorders, &a.Asthma, &a.OtherDiseases})
        v.Number(*number, n++);
    v.Text(a.OtherDiseasesText, n++);
    v.Number(a.DrugAllergy, n++);
    v.Text(a.DrugAllergyText, n++);
    v.Number(a.AnaesthesiaSideEffects, n++);
    v.Text(a.AnaesthesiaSideEffectsText, n++);
    for (auto* number : {&a.BleedingTendency, &a.HaematomaTendency, &a.InfectionSusceptibility, &a.Smokes})
        v.Number(*number, n++);
    const int smokingText = n++;
    v.Text(a.SmokingText, smokingText);
    for (auto* number : {&a.Pregnancy, &a.Contraceptives, &a.LastBloodTest})
        v.Number(*number, n++);
    v.Text(a.LastBloodTestText, smokingText);
    // 19.
    v.Picture(card.FrontalFacePicture, FrontPicturePlace);
    // Pictures bring their own numbers, so the running count is set again by hand after each of
    // them.
    n = 129;
    v.Number(card.FaceWidth, n++);
    for (auto& number : card.FaceHeights)
        v.Number(number, n++);
    for (auto* number : {&card.FaceSymmetry, &card.ChinShift, &card.SupramentalFold, &card.LipsClosed, &card.GummySmile})
        v.Number(*number, n++);
    v.Picture(card.ProfileFacePicture, ProfilePicturePlace);
    n = 141;
    for (auto* number : {&card.ProfileType, &card.UpperLipPosition, &card.LowerLipPosition, &card.ChinPosition})
        v.Number(*number, n++);
    // 20.1, 20.2.
    for (auto* frenum : {&card.UpperLipFrenum, &card.LowerLipFrenum}) {
        // All flags of one frenum share a number, and n moves on once per group: 145 for the upper
        // lip, 146 for the lower lip, 147 for the tongue.
        for (auto& flag : *frenum)
            v.Flag(flag, n);
        ++n;
    }
    for (auto& flag : card.TongueFrenum)
        v.Flag(flag, n);
    ++n;
    for (auto* number : {&card.Tongue, &card.OralVestibule})
        v.Number(*number, n++);
    for (auto& flag : card.Mucosa)
        v.Flag(flag, n++);
    for (auto* number : {&card.Dentition, &card.OralHygiene})
        v.Number(*number, n++);
    // 20.2.3: column by column, the twelve rows (upper jaw first) of each.
    for (int column = 0; column < 16; ++column)
        for (int row = 0; row < 12; ++row)
            v.Number(card.ToothAnomalies[row / 6][row % 6][column], 159 + row);
    // The values of 21.1, 21.2, 21.2.6 and 21.2.7 stored once early; read again at their place.
    v.Date(card.PanoramicDate, 171);
    // This value is walked twice, as are the two dates, the other age and the two choices below.
    // The writer puts out the same field at both places; when reading, the later copy overwrites
    // this one. Both visits must stay, or the values between and after them would shift.
    v.Number(card.PanoramicAge, 174);
    v.Date(card.CephalogramDate, 175);
    v.Number(card.CephalogramAge, 174);
    // The flags start again at 175, a number the cephalogram date above also uses, so an error
    // line with it can mean either.
    n = 175;
    for (auto* choice : {&card.JawPositionChoice, &card.GrowthPrognosisChoice})
        for (auto& flag : *choice)
            v.Flag(flag, n++);
    // 20.2.4: one group per tooth.
    for (int tooth = 0, cell = 0; tooth < RusianCardData::FormulaToothCount; ++tooth) {
        // The number of codes depends on the tooth, while cell runs on through one flat array. If
        // the first tooth has five surfaces, cell 5 is the first code of the second tooth and is
        // logged as 180.2. SurfaceCount therefore fixes the stored layout too.
        const int count = RusianCardData::SurfaceCount(RusianCardData::FormulaTooth(tooth));
        for (int i = 0; i < count; ++i)
            v.SurfaceCode(card.ToothSurfaceCodes[cell++], tooth + 1);
    }
    // 20.3.
    n = 181;
    for (auto& value : card.ArchSizes)
        v.Measure(value, n++);
    v.Flag(card.ArchSizesFlag, n++);
    v.Number(card.UpperArchShape, n++);
    v.Number(card.LowerArchShape, n++);
    v.Flag(card.UpperArchNormal, n++);
    v.Flag(card.LowerArchNormal, n++);
    for (auto* diastema : {&card.UpperDiastema, &card.LowerDiastema}) {
        // The width comes before the flag and is stored even when the flag is off.
        v.Measure(diastema->Width, n++);
        v.Flag(diastema->Present, n++);
    }
    for (auto& flag : card.Tremas)
        v.Flag(flag, n++);
    // Starts at 1 because element 0 is the gate, which is not in the chunk. DeriveGates fills it
    // after reading.
    for (std::size_t i = 1; i < card.Crowding.size(); ++i)
        v.Flag(card.Crowding[i], n++);
    v.Flag(card.ToothSequence.Kept, n++);
    v.Flag(card.ToothSequence.Broken, n++);
    v.Text(card.ToothSequence.Text, n++);
    v.Flag(card.ToothSymmetry.Kept, n++);
    v.Flag(card.ToothSymmetry.Broken, n++);
    v.Text(card.ToothSymmetry.Text, n++);
    // 20.4.
    for (auto& flag : card.MolarOcclusion.Classes)
        v.Flag(flag, n++);
    for (auto& number : card.MolarOcclusion.GapMm)
        v.Number(number, n++);
    for (auto& flag : card.CanineOcclusion)
        v.Flag(flag, n++);
    auto& incisor = card.IncisorClosure;
    v.Flag(incisor.SagittalGap, n++);
    v.Number(incisor.SagittalGapMm, n++);
    v.Flag(incisor.Reverse, n++);
    v.Flag(incisor.ReverseGap, n++);
    v.Number(incisor.ReverseGapMm, n++);
    v.Flag(incisor.Normal, n++);
    auto& vertical = card.AnteriorVertical;
    v.Flag(vertical.Disocclusion, n++);
    v.Number(vertical.GapMm, n++);
    v.Number(vertical.WithinTeeth, n++);
    for (auto* flag : {&vertical.Normal, &vertical.Direct, &vertical.Deep, &vertical.OverThird, &vertical.OverHalf,
                       &vertical.DeepDisocclusion, &vertical.Traumatic})
        v.Flag(*flag, n++);
    for (auto& flag : card.LateralVertical)
        v.Flag(flag, n++);
    // Shift is left out of the walk here; it follows from the directions and the two distances.
    v.Flag(card.AnteriorTransversal.Normal, n++);
    for (auto& flag : card.AnteriorTransversal.Directions)
        v.Flag(flag, n++);
    for (auto& number : card.AnteriorTransversal.ShiftMm)
        v.Number(number, n++);
    // Element 0 is again a derived gate and is skipped in the same way as for crowding.
    for (std::size_t i = 1; i < card.LateralTransversal.size(); ++i)
        v.Flag(card.LateralTransversal[i], n++);
    // 21.1.
    v.Date(card.PanoramicDate, n);
    n += 3;
    // This second reading replaces the early copy, so if a chunk held 12 there and 13 here, the
    // card would end with 13.
    v.Number(card.PanoramicAge, n++);
    for (auto& flag : card.JawAsymmetry)
        v.Flag(flag, n++);
    for (auto& flag : card.Cleft)
        v.Flag(flag, n++);
    for (auto* finding : {&card.BoneDestruction, &card.SeptaAtrophy}) {
        v.Flag(finding->None, n++);
        v.Text(finding->Teeth, n++);
    }
    // 21.2.
    v.Date(card.CephalogramDate, n);
    n += 3;
    v.Number(card.CephalogramAge, n++);
    auto& ceph = card.CephalometricValues;
    for (auto& value : ceph.Values)
        v.Measure(value, n++);
    for (auto* lip : {&ceph.UpperLip, &ceph.LowerLip}) {
        for (auto& flag : lip->Position)
            v.Flag(flag, n++);
        v.Measure(lip->InFrontMm, n++);
        v.Measure(lip->BehindMm, n++);
    }
    v.Measure(ceph.NasolabialAngle, n++);
    for (auto* choice : {&card.JawPositionChoice, &card.GrowthPrognosisChoice})
        for (auto& flag : *choice)
            v.Flag(flag, n++);
    auto& growth = card.MoreCephalometricValues;
    // Records of the first version go straight on to the next values, and the growth values keep
    // what the new card was created with. n is not advanced here, so later numbers are the same
    // for both versions.
    if (secondVersion)
        for (auto& value : growth.GrowthValues)
            v.WholeMeasure(value, n);
    for (auto& value : growth.KAnalysis)
        v.Measure(value, n++);
    for (auto& value : growth.OcclusionHarmony)
        v.Measure(value, n++);
    // 22.1.
    for (auto* number :
         {&card.EschlerBittnerProfile, &card.IlyinaMarkosyanShift, &card.IlyinaMarkosyanMidline, &card.LipClosureTest})
        v.Number(*number, n++);
    v.Measure(card.IncisorGapMaxOpening, n++);
    v.Measure(card.IncisorGapAtRest, n++);
    // 22.2 to 22.4.
    for (auto& text : card.Electromyography)
        v.Text(text, 370);
    // The electromyography texts above share one fixed number, so the count has to be set anew for
    // the texts that follow.
    n = 387;
    for (auto& text : card.Myotonometry)
        v.Text(text, n++);
    for (auto& date : card.PeriotestDates) {
        // One date uses three numbers: with n at 400 its day is 400, its month 401 and its year
        // 402, and the next date starts at 403.
        v.Date(date, n);
        n += 3;
    }
    for (auto& text : card.PeriotestValues)
        v.Text(text, n++);
    // 23 to 28.
    for (auto* text : {&card.AdditionalExaminations, &card.DiagnosisJustification, &card.MainDiagnosis,
                       &card.DiagnosisComplications, &card.ConcomitantDiseases, &card.ExternalCause})
        v.Text(*text, n++);
    v.Number(card.DiagnosisIcdCode, n++);
    v.Text(card.ExaminationPlan, n++);
    v.Text(card.TreatmentPlan, n++);
    v.DateTime(card.ConsentDateTime, n);
    // DateTime uses six numbers, n to n + 5, yet n moves on by five. The seconds and both consent
    // flags thus report the same number: with n at 500 all three are 505.
    n += 5;
    v.Flag(card.ConsentGiven, n);
    v.Flag(card.ConsentRefused, n++);
    for (auto& flag : card.JournalMarks)
        v.Flag(flag, n++);
    // 22.5 comes last.
    for (auto& text : card.Posturography)
        v.Text(text, 284);
}

// Reads the walked values; after the first failure (logged once) every further value is left as is.
class CardReader {
public:
    // Keeps a reference to the chunk, which must outlive the reader.
    explicit CardReader(StudyChunkReader& chunk) : m_Chunk(chunk) {}
    bool Failed() const { return m_Failed; }

    void Text(std::wstring& text, int n)
    {
        // Text reads name their number without a closing bracket.
        if (!m_Failed && !m_Chunk.ReadStudyString(text))
            Fail("Study::LoadRusianData read error(%d", n);
    }
    // Same as Text, but the log names the tooth's group under 180 instead of a running number.
    void SurfaceCode(std::wstring& text, int group)
    {
        if (!m_Failed && !m_Chunk.ReadStudyString(text))
            Fail("Study::LoadRusianData read error(180.%d", group);
    }
    void Number(int& value, int n)
    {
        std::uint32_t stored = 0;
        // The value goes through a local, and Read returns false from the first failure on, so the
        // card's value is replaced only while all reads so far succeeded. Negative numbers survive
        // the unsigned form: -1 is stored as 4294967295 and comes back as -1.
        if (Read(m_Chunk.ReadU32(stored), n))
            value = static_cast<int>(stored);
    }
    // For measures stored as whole numbers. The writer rounds, so 12.6 goes out as 13 and comes
    // back as 13.0, whereas Measure keeps the fraction.
    void WholeMeasure(float& value, int n)
    {
        int whole = 0;
        Number(whole, n);
        if (!m_Failed)
            value = static_cast<float>(whole);
    }
    void Measure(float& value, int n) { Read(m_Chunk.ReadF32(value), n); }
    void Flag(bool& value, int n) { Read(m_Chunk.ReadFlag(value), n); }
    void Date(QDate& date, int n)
    {
        int day = 0, month = 0, year = 0;
        // Stored as day, month, year, the reverse of what the QDate constructor takes. Values that
        // form no real date, such as 31, 2, 2020 or three zeros, give an invalid QDate and do not
        // count as a read failure.
        Number(day, n);
        Number(month, n + 1);
        Number(year, n + 2);
        if (!m_Failed)
            date = QDate(year, month, day);
    }
    void DateTime(QDateTime& dateTime, int n)
    {
        QDate date;
        // These must start at zero, as must the parts in Date: after a failure Number leaves them
        // untouched. The date-time is assigned only at the end, so a failure in any part keeps the
        // old one.
        int hour = 0, minute = 0, second = 0;
        Date(date, n);
        Number(hour, n + 3);
        Number(minute, n + 4);
        Number(second, n + 5);
        // Zeros (what a record without a consent date writes) read back as no date-time.
        if (!m_Failed)
            dateTime = date.isValid() ? QDateTime(date, QTime(hour, minute, second)) : QDateTime();
    }
    void Picture(QImage& picture, PicturePlace place)
    {
        if (m_Failed)
            return;
        std::uint32_t size = 0;
        if (!m_Chunk.ReadU32(size))
            return Fail("Study::LoadRusianData read error (%d)", place.read);
        // Refused before the buffer is allocated. The limit is 256 times 1048576, or 268435456
        // bytes, and a size of exactly that is still accepted.
        if (size > MaxPictureBytes)
            return Fail("Study::LoadRusianData memory error (%d)", place.memory);
        std::vector<std::uint8_t> bytes;
        if (!m_Chunk.ReadBlock(bytes, size))
            return Fail("Study::LoadRusianData read error (%d)", place.read);
        // A size of 0 means no photograph. Bytes that do not decode also give an empty image, and
        // neither case is a failure, so the walk goes on with the next value. Decoded pictures are
        // brought to one pixel format.
        const QImage decoded = size != 0 ? Utils::DecodeImage(bytes.data(), bytes.size()) : QImage();
        picture = decoded.isNull() ? QImage() : decoded.convertToFormat(QImage::Format_ARGB32);
    }

private:
    bool Read(bool ok, int n)
    {
        // Logs only the first failure, and the result tells whether the whole walk has succeeded
        // so far, not just this one read.
        if (!m_Failed && !ok)
            Fail("Study::LoadRusianData read error(%d)", n);
        return !m_Failed;
    }
    // The format must hold exactly one %d for the number. Setting m_Failed here is what stops
    // later text and picture reads.
    void Fail(const char* format, int n)
    {
        m_Failed = true;
        Utils::WriteLog(format, n);
    }

    StudyChunkReader& m_Chunk;
    bool m_Failed = false;
};

// Has the same visitor methods as CardReader but ignores the numbers. The card it walks is const,
// so values come by value or const reference. A new kind of value needs a method in both classes,
// with the same stored size and order.
class CardWriter {
public:
    explicit CardWriter(StudyChunkWriter& out) : m_Out(out) {}

    void Text(const std::wstring& text, int) { m_Out.WriteStudyString(text); }
    void SurfaceCode(const std::wstring& text, int) { m_Out.WriteStudyString(text); }
    void Number(int value, int) { m_Out.WriteU32(static_cast<std::uint32_t>(value)); }
    // lround takes halves away from zero, so 2.5 is stored as 3. The growth values use this, and a
    // fraction is lost with the first save.
    void WholeMeasure(float value, int) { m_Out.WriteU32(static_cast<std::uint32_t>(std::lround(value))); }
    void Measure(float value, int) { m_Out.WriteF32(value); }
    void Flag(bool value, int) { m_Out.WriteFlag(value); }
    void Date(const QDate& date, int)
    {
        // A null date is stored as zeros, which read back as a null date.
        for (int value : {date.day(), date.month(), date.year()})
            m_Out.WriteU32(static_cast<std::uint32_t>(date.isValid() ? value : 0));
    }
    void DateTime(const QDateTime& dateTime, int n)
    {
        // The date goes first, then hour, minute and second: six values even when there is no
        // date-time, so the chunk's layout does not depend on the content.
        Date(dateTime.date(), n);
        const QTime time = dateTime.time();
        for (int value : {time.hour(), time.minute(), time.second()})
            m_Out.WriteU32(static_cast<std::uint32_t>(time.isValid() ? value : 0));
    }
    void Picture(const QImage& picture, PicturePlace)
    {
        // The picture is encoded into memory first, because its size is stored ahead of its bytes.
        // A null picture leaves the array empty and is stored as a size of 0 with nothing after
        // it.
        QByteArray bytes;
        if (!picture.isNull()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // PNG is lossless, so repeated loading and saving does not wear the photograph down.
            picture.save(&buffer, "PNG");
        }
        m_Out.WriteU32(static_cast<std::uint32_t>(bytes.size()));
        m_Out.WriteBytes(bytes.constData(), static_cast<std::uint64_t>(bytes.size()));
    }

private:
    StudyChunkWriter& m_Out;
};

bool AnyOf(const bool* first, const bool* last)
{
    // The range is half open, and an empty one gives false, since find then returns last.
    return std::find(first, last, true) != last;
}

// The gate flags the chunk does not hold: set when any of their options is.
void DeriveGates(RusianCardData& card)
{
    card.HasPastDiseases = AnyOf(card.PastDiseases.data(), card.PastDiseases.data() + card.PastDiseases.size());
    // The search begins behind element 0, because that element is the result. For options false,
    // true, false the gate becomes true.
    card.Crowding[0] = AnyOf(card.Crowding.data() + 1, card.Crowding.data() + card.Crowding.size());
    card.LateralTransversal[0] =
        AnyOf(card.LateralTransversal.data() + 1, card.LateralTransversal.data() + card.LateralTransversal.size());
    auto& midline = card.AnteriorTransversal;
    // A distance alone is enough: with no direction set and distances of 0 and 2 the shift is
    // still true.
    midline.Shift = AnyOf(midline.Directions.data(), midline.Directions.data() + midline.Directions.size()) ||
                    midline.ShiftMm[0] != 0 || midline.ShiftMm[1] != 0;
}

} // namespace

bool Study::LoadRusianData(StudyChunkReader& chunk, std::uint32_t id)
{
    if (m_CurrentScene == nullptr)
        return false;
    // The new record replaces the scene's card before the first value is read, so that a cut
    // chunk leaves the scene with what it held.
    auto* card = new RusianCardData();
    // The scene holds the card from here on. This method goes on filling it through the same
    // pointer and does not delete it, even when the read fails.
    m_CurrentScene->SetRusianCardData(card);
    CardReader reader(chunk);
    WalkCard(*card, reader, id >= SecondVersion);
    // Runs after a failed walk as well, so the gates agree with whatever options the card holds at
    // that point.
    DeriveGates(*card);
    return !reader.Failed();
}

bool Study::SaveRusianData(StudyChunkWriter& out)
{
    const RusianCardData* card = m_CurrentScene->GetRusianCardData();
    // A scene without a card gets no chunk, and this counts as success.
    if (card == nullptr)
        return true;
    // The card is written to memory first, because the header needs the length and the texts and
    // pictures make it vary. It also means that a failure while collecting leaves out untouched.
    std::ostringstream payload;
    StudyChunkWriter payloadOut(payload);
    CardWriter writer(payloadOut);
    // The true asks for the growth values and belongs with the SecondVersion id in the header
    // below. Changing one without the other would make the reader misplace everything after the
    // second choice flags.
    WalkCard(*card, writer, true);
    const std::string bytes = payload.str();
    // The length field has 32 bits, so a larger payload is refused before the header is written.
    if (!payloadOut.Good() || bytes.size() > UINT32_MAX)
        return false;
    out.WriteChunkHeader(SecondVersion, static_cast<std::uint32_t>(bytes.size()));
    out.WriteBytes(bytes.data(), bytes.size());
    return out.Good();
}

} // namespace Tovo::Studies
