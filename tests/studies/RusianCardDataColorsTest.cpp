// How completely the card's items are filled: one case per rule and state (filled, partly filled,
// not filled, not applicable), the sections' deviations, and colours read from the settings.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/studies/RusianCardData.h"

#include <gtest/gtest.h>

#include <functional>

namespace Tovo::Studies::Test {
namespace RusianCardDataColorsTestCases {

using ApplicationSettings::Settings;
using Card = RusianCardData;
using Getter = QColor (Card::*)() const;

// The expected colours for filled, not filled, partly filled and not applicable, in this order.
// They must equal the colours the settings hold when the tests run, and they must stay above the
// table, which copies them while it is being initialised.
const QColor F(QStringLiteral("green"));
const QColor N(QStringLiteral("red"));
const QColor P(QStringLiteral("orange"));
const QColor X(QStringLiteral("cyan"));

// One row of the table: fill changes a newly made card, getter is the member function that rates
// one item, and expected is the colour it must return. The name is what a failure prints.
struct Case {
    const char* name;
    std::function<void(Card&)> fill;
    Getter getter;
    QColor expected;
};

// For rows that rate a new card as it is.
void Nothing(Card&) {}

// Item 17.1 on: the complaints section counts as filled.
void Complaints(Card& c)
{
    // One flag is enough for the whole section: without 17.2 and 17.3 switched on, those two are
    // not applicable and do not hold it back.
    c.HasAestheticComplaints = true;
}

// Every passport item 1 to 15 filled.
void PassportHead(Card& c)
{
    c.Surname = L"Петров";
    c.FirstName = L"Иван";
    c.Patronymic = L"Сергеевич";
    c.Sex = 1;
    // Any real date will do except 1 January 2000, which the date rule takes as not filled.
    c.BirthDate = QDate(2011, 6, 15);
    // RegistrationRegion is left empty on purpose: item 4 does not look at the region, so it still
    // counts as filled.
    c.RegistrationDistrict = c.RegistrationCity = c.RegistrationLocality = c.RegistrationStreet = L"x";
    c.RegistrationHouse = c.RegistrationFlat = c.Phone = L"1";
    c.Locality = 1;
    c.MaritalStatus = 3;
    c.Education = 9;
    c.Employment = 7;
    c.Workplace = L"школа";
    c.PolicySeries = c.PolicyNumber = L"12";
    c.Snils = L"123";
    c.InsuranceCompany = L"СК";
    c.PassportSeries = c.PassportNumber = c.PassportIssuedBy = L"4";
    c.PaymentKind = 2;
    c.BenefitCode = L"01";
    // Category 3 needs no further text. Category 10 would leave item 15 partly filled until
    // BenefitOtherText is given too.
    c.BenefitCategory = 3;
}

// Every child of 20.3 but 20.3.3 not filled; 20.3.3 partly filled (one diastema only).
void ArchesWithPartlyContacts(Card& c)
{
    // The width is what counts; the Present flag alone leaves the diastema not filled.
    c.UpperDiastema.Width = 1.5f;
}

// Each row starts from its own card, so the order carries no state and a row can be added or moved
// freely. The names begin with the number of the item on the card. Many rows come in pairs that
// differ in one value, and that value marks the edge of the rule.
const Case cases[] = {
    // A new record.
    {"new: birth date null", Nothing, &Card::BirthDateColor, N},
    {"new: consent null", Nothing, &Card::ConsentColor, N},
    {"new: referral", Nothing, &Card::ReferralColor, X},
    {"new: referral 16.1", Nothing, &Card::ReferralDiagnosisColor, X},
    {"new: referral 16.2", Nothing, &Card::ReferralComplicationsColor, X},
    {"new: 17.1", Nothing, &Card::AestheticComplaintsColor, X},
    {"new: 17.2", Nothing, &Card::MorphologicalComplaintsColor, X},
    {"new: 17.3", Nothing, &Card::FunctionalComplaintsColor, X},
    {"new: 17", Nothing, &Card::ComplaintsColor, X},
    {"new: 18.6", Nothing, &Card::HarmfulHabitsColor, X},
    {"new: 18.7", Nothing, &Card::RelativesColor, X},
    {"new: 18.8", Nothing, &Card::PastDiseasesColor, X},
    {"new: 18.9", Nothing, &Card::OrthodonticTreatmentColor, X},
    {"new: 18.9.1", Nothing, &Card::TreatmentDurationColor, X},
    {"new: 18.9.2", Nothing, &Card::ApplianceKindColor, X},
    {"new: 18", Nothing, &Card::AnamnesisColor, N},
    {"new: 20.3.2 arch shapes", Nothing, &Card::ArchShapeColor, N},
    {"new: passport part", Nothing, &Card::PassportPartColor, N},
    {"new: 20", Nothing, &Card::MouthColor, N},
    // Chosen.
    {"2 chosen", [](Card& c) { c.Sex = 2; }, &Card::SexColor, F},
    {"2 not chosen", Nothing, &Card::SexColor, N},
    {"6 chosen", [](Card& c) { c.MaritalStatus = 4; }, &Card::MaritalStatusColor, F},
    // Dates: the editor's start date is "not filled".
    {"3 the editor's date", [](Card& c) { c.BirthDate = QDate(2000, 1, 1); }, &Card::BirthDateColor, N},
    {"3 a date", [](Card& c) { c.BirthDate = QDate(2000, 1, 2); }, &Card::BirthDateColor, F},
    {"27 the editor's date-time", [](Card& c) { c.ConsentDateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0)); },
     &Card::ConsentColor, N},
    {"27 same day, later", [](Card& c) { c.ConsentDateTime = QDateTime(QDate(2000, 1, 1), QTime(0, 1)); },
     &Card::ConsentColor, F},
    // All or none.
    {"1 all", [](Card& c) { c.Surname = c.FirstName = c.Patronymic = L"А"; }, &Card::NameColor, F},
    {"1 some", [](Card& c) { c.Surname = L"А"; }, &Card::NameColor, P},
    {"1 none", Nothing, &Card::NameColor, N},
    {"4 region alone is not considered", [](Card& c) { c.RegistrationRegion = L"обл."; }, &Card::RegistrationColor, N},
    {"4 phone alone", [](Card& c) { c.Phone = L"1"; }, &Card::RegistrationColor, P},
    {"13 all", [](Card& c) { c.PassportSeries = c.PassportNumber = c.PassportIssuedBy = L"1"; }, &Card::PassportColor, F},
    {"24 justification not considered", [](Card& c) { c.DiagnosisJustification = L"x"; }, &Card::DiagnosisColor, N},
    {"23 half", [](Card& c) { c.DiagnosisJustification = L"x"; }, &Card::AdditionalExaminationsColor, P},
    // 15.
    {"15 code and category 3", [](Card& c) { c.BenefitCode = L"1"; c.BenefitCategory = 3; }, &Card::BenefitColor, F},
    {"15 category 10 without text", [](Card& c) { c.BenefitCode = L"1"; c.BenefitCategory = 10; },
     &Card::BenefitColor, P},
    {"15 category 10 with text",
     [](Card& c) { c.BenefitCode = L"1"; c.BenefitCategory = 10; c.BenefitOtherText = L"x"; }, &Card::BenefitColor, F},
    {"15 code only", [](Card& c) { c.BenefitCode = L"1"; }, &Card::BenefitColor, P},
    {"15 category only", [](Card& c) { c.BenefitCategory = 2; }, &Card::BenefitColor, P},
    {"15 nothing", Nothing, &Card::BenefitColor, N},
    // 16.
    {"16 referred, nothing", [](Card& c) { c.IsReferred = true; }, &Card::ReferralColor, N},
    {"16 referred, all",
     [](Card& c) {
         // IsReferred brings item 16 into play. Both texts and a nonzero ICD code are then needed
         // for filled; the code alone gives partly filled, and nothing at all gives not filled.
         c.IsReferred = true;
         c.ReferralMainDiagnosis = c.ReferralComplications = L"x";
         c.ReferralIcdCode = 21;
     },
     &Card::ReferralColor, F},
    {"16 referred, code only", [](Card& c) { c.IsReferred = true; c.ReferralIcdCode = 1; }, &Card::ReferralColor, P},
    {"16 not referred, all",
     [](Card& c) {
         // The same fields are filled but IsReferred stays false, so the item is not applicable
         // whatever they contain.
         c.ReferralMainDiagnosis = c.ReferralComplications = L"x";
         c.ReferralIcdCode = 2;
     },
     &Card::ReferralColor, X},
    {"16.1 referred with diagnosis", [](Card& c) { c.IsReferred = true; c.ReferralMainDiagnosis = L"x"; },
     &Card::ReferralDiagnosisColor, F},
    {"16.2 referred without", [](Card& c) { c.IsReferred = true; }, &Card::ReferralComplicationsColor, N},
    // 17.
    {"17.1 set", [](Card& c) { c.HasAestheticComplaints = true; }, &Card::AestheticComplaintsColor, F},
    {"17.3 on, nothing", [](Card& c) { c.HasFunctionalComplaints = true; }, &Card::FunctionalComplaintsColor, N},
    {"17.3 on, direction only",
     [](Card& c) { c.HasFunctionalComplaints = true; c.MandibleShiftForward = true; c.SpeechDisorderText = L"р"; },
     &Card::FunctionalComplaintsColor, N},
    {"17.3 on, TMJ", [](Card& c) { c.HasFunctionalComplaints = true; c.TmjDysfunction = true; },
     &Card::FunctionalComplaintsColor, F},
    {"17.3 on, note", [](Card& c) { c.HasFunctionalComplaints = true; c.FunctionalComplaintsNote = L"x"; },
     &Card::FunctionalComplaintsColor, F},
    {"17 with 17.3 not filled", [](Card& c) { c.HasAestheticComplaints = c.HasFunctionalComplaints = true; },
     &Card::ComplaintsColor, P},
    {"17 with 17.2 only", [](Card& c) { c.HasMorphologicalComplaints = true; }, &Card::ComplaintsColor, F},
    // 18.
    {"18.6 on, a habit", [](Card& c) { c.HasHarmfulHabits = true; c.HarmfulHabits[4] = true; },
     &Card::HarmfulHabitsColor, F},
    {"18.6 on, none", [](Card& c) { c.HasHarmfulHabits = true; }, &Card::HarmfulHabitsColor, N},
    {"18.8 other without text beside another",
     [](Card& c) { c.HasPastDiseases = true; c.PastDiseases[0] = c.PastDiseases[20] = true; },
     &Card::PastDiseasesColor, N},
    {"18.8 other with text",
     [](Card& c) { c.HasPastDiseases = true; c.PastDiseases[20] = true; c.OtherPastDiseasesText = L"x"; },
     &Card::PastDiseasesColor, F},
    {"18.8 one of the first twenty", [](Card& c) { c.HasPastDiseases = true; c.PastDiseases[19] = true; },
     &Card::PastDiseasesColor, F},
    {"18.9 duration only", [](Card& c) { c.HadOrthodonticTreatment = true; c.TreatmentDuration = 2; },
     &Card::OrthodonticTreatmentColor, P},
    {"18.9 both", [](Card& c) { c.HadOrthodonticTreatment = true; c.TreatmentDuration = 2; c.ApplianceKind = 1; },
     &Card::OrthodonticTreatmentColor, F},
    {"18.9.2 on, not chosen", [](Card& c) { c.HadOrthodonticTreatment = true; }, &Card::ApplianceKindColor, N},
    {"18.10 one answer", [](Card& c) { c.AnamnesisAnswers.Smokes = 2; }, &Card::GeneralAnamnesisColor, P},
    {"18.10 sub-answers are not counted", [](Card& c) { c.AnamnesisAnswers.Asthma = 1; },
     &Card::GeneralAnamnesisColor, N},
    {"18.10 answer 3 is no answer",
     [](Card& c) {
         auto& a = c.AnamnesisAnswers;
         // Sets 13 of the 14 main answers through pointers to the fields. The fourteenth,
         // LastBloodTest, is left out of the list so that it alone decides the result.
         for (int* answer : {&a.SeriousDiseases, &a.Hospitalised, &a.UnderTreatment, &a.TakesMedication,
                             &a.ListedDiseases, &a.DrugAllergy, &a.AnaesthesiaSideEffects, &a.BleedingTendency,
                             &a.HaematomaTendency, &a.InfectionSusceptibility, &a.Smokes, &a.Pregnancy,
                             &a.Contraceptives})
             *answer = 1;
         // If 3 counted as an answer all 14 would be given and the item would be filled; since it
         // does not, 13 of 14 make it partly filled.
         a.LastBloodTest = 3;
     },
     &Card::GeneralAnamnesisColor, P},
    {"18 everything",
     [](Card& c) {
         // Section 18 needs its five single choices and item 18.10. Items 18.6 to 18.9 keep their
         // flags off, are therefore not applicable, and do not stop the section from being filled.
         c.MotherHealthTrimester = 4;
         c.BirthTerm = c.FeedingKind = c.FirstTeethEruptionAge = c.FrontTeethChangeAge = 1;
         auto& a = c.AnamnesisAnswers;
         // All 14 answers are given here, with the value 2, which counts as an answer just as 1
         // does.
         for (int* answer : {&a.SeriousDiseases, &a.Hospitalised, &a.UnderTreatment, &a.TakesMedication,
                             &a.ListedDiseases, &a.DrugAllergy, &a.AnaesthesiaSideEffects, &a.BleedingTendency,
                             &a.HaematomaTendency, &a.InfectionSusceptibility, &a.Smokes, &a.Pregnancy,
                             &a.Contraceptives, &a.LastBloodTest})
             *answer = 2;
     },
     &Card::AnamnesisColor, F},
    {"18 one chosen", [](Card& c) { c.BirthTerm = 2; }, &Card::AnamnesisColor, P},
    // 19.
    {"19.1.2 two heights", [](Card& c) { c.FaceHeights = {120, 50, 0}; }, &Card::FaceHeightColor, N},
    {"19.1.2 three heights", [](Card& c) { c.FaceHeights = {120, 50, 70}; }, &Card::FaceHeightColor, F},
    {"19.2 all four",
     [](Card& c) { c.ProfileType = c.UpperLipPosition = c.LowerLipPosition = c.ChinPosition = 3; },
     &Card::ProfileFaceColor, F},
    {"19 with 19.2 filled only",
     [](Card& c) { c.ProfileType = c.UpperLipPosition = c.LowerLipPosition = c.ChinPosition = 3; },
     &Card::FaceColor, P},
    // 20.
    {"20.1.3 normal", [](Card& c) { c.TongueFrenum[2] = true; }, &Card::TongueFrenumColor, F},
    {"20.2.3 one cell", [](Card& c) { c.ToothAnomalies[1][5][15] = 2; }, &Card::ToothAnomaliesColor, F},
    {"20.2.4 one surface", [](Card& c) { c.ToothSurfaceCodes[259] = L"C"; }, &Card::DentalFormulaColor, F},
    {"20.2 ignores 20.2.4",
     [](Card& c) {
         // The two choices and one cell of the anomaly table complete section 20.2.
         // ToothSurfaceCodes, the data of 20.2.4, stays empty and still the section is filled.
         c.Dentition = c.OralHygiene = 1;
         c.ToothAnomalies[0][0][0] = 1;
     },
     &Card::TeethColor, F},
    {"20.3.1 one size", [](Card& c) { c.ArchSizes[11] = 31.5f; }, &Card::ArchSizesColor, F},
    {"20.3.2 upper normal only", [](Card& c) { c.UpperArchShape = 0; }, &Card::ArchShapeColor, N},
    {"20.3.2 both chosen", [](Card& c) { c.UpperArchShape = 0; c.LowerArchShape = 5; }, &Card::ArchShapeColor, F},
    {"20.3.3.1 flag without width", [](Card& c) { c.UpperDiastema.Present = true; }, &Card::UpperDiastemaColor, N},
    {"20.3.3.3 own flag only", [](Card& c) { c.Tremas[0] = true; }, &Card::TremasColor, N},
    {"20.3.3.3 lower arch", [](Card& c) { c.Tremas[2] = true; }, &Card::TremasColor, F},
    {"20.3.3.4 own flag only", [](Card& c) { c.Crowding[0] = true; }, &Card::CrowdingColor, N},
    {"20.3.3 partly", ArchesWithPartlyContacts, &Card::NeighbourContactsColor, P},
    {"20.3 not filled with 20.3.3 partly", ArchesWithPartlyContacts, &Card::ArchesColor, N},
    {"20.3 one filled child",
     [](Card& c) {
         // The partly filled 20.3.3 alone leaves section 20.3 not filled, as the row before this
         // one shows. It takes one child that is completely filled to raise the section to partly
         // filled.
         ArchesWithPartlyContacts(c);
         // Fills a single child of the section; the remaining ones stay empty, so the result
         // cannot be more than partly filled.
         c.ToothSymmetry.Kept = true;
     },
     &Card::ArchesColor, P},
    {"20.3.4 broken", [](Card& c) { c.ToothSequence.Broken = true; }, &Card::ToothSequenceColor, F},
    {"20.4.1.1 gap mm", [](Card& c) { c.MolarOcclusion.GapMm[1] = 2; }, &Card::MolarOcclusionColor, F},
    {"20.4.1.1 negative gap", [](Card& c) { c.MolarOcclusion.GapMm[0] = -2; }, &Card::MolarOcclusionColor, N},
    {"20.4.1.3 reverse gap size", [](Card& c) { c.IncisorClosure.ReverseGapMm = 3; }, &Card::IncisorClosureColor, F},
    {"20.4.2.1 overlap alone", [](Card& c) { c.AnteriorVertical.OverHalf = true; }, &Card::AnteriorVerticalColor, N},
    {"20.4.2.1 deep disocclusion", [](Card& c) { c.AnteriorVertical.DeepDisocclusion = true; },
     &Card::AnteriorVerticalColor, F},
    {"20.4.2.2 left alone", [](Card& c) { c.LateralVertical[2] = true; }, &Card::LateralVerticalColor, N},
    {"20.4.2.2 normal", [](Card& c) { c.LateralVertical[3] = true; }, &Card::LateralVerticalColor, F},
    {"20.4.3.1 normal", [](Card& c) { c.AnteriorTransversal.Normal = true; }, &Card::AnteriorTransversalColor, F},
    {"20.4.3.1 direction without the shift flag", [](Card& c) { c.AnteriorTransversal.Directions[2] = true; },
     &Card::AnteriorTransversalColor, N},
    {"20.4.3.1 shift flag alone", [](Card& c) { c.AnteriorTransversal.Shift = true; },
     &Card::AnteriorTransversalColor, N},
    {"20.4.3.1 shift in mm", [](Card& c) { c.AnteriorTransversal.Shift = true; c.AnteriorTransversal.ShiftMm[0] = -1; },
     &Card::AnteriorTransversalColor, F},
    {"20.4.3.2 own flag alone", [](Card& c) { c.LateralTransversal[0] = true; }, &Card::LateralTransversalColor, N},
    {"20.4.3.2 an option", [](Card& c) { c.LateralTransversal[8] = true; }, &Card::LateralTransversalColor, F},
    // 21.
    {"21.1.2 alveolar only", [](Card& c) { c.Cleft[1] = true; }, &Card::CleftColor, N},
    {"21.1.2 none", [](Card& c) { c.Cleft[5] = true; }, &Card::CleftColor, F},
    {"21.1.3 teeth", [](Card& c) { c.BoneDestruction.Teeth = L"36"; }, &Card::BoneDestructionColor, F},
    {"21.1.4 none", [](Card& c) { c.SeptaAtrophy.None = true; }, &Card::SeptaAtrophyColor, F},
    {"21.2.1 all six", [](Card& c) { for (int i = 0; i < 6; ++i) c.CephalometricValues.Values[i] = 1.0f; },
     &Card::IncisorsAndMolarsColor, F},
    {"21.2.2 one of eleven", [](Card& c) { c.CephalometricValues.Values[16] = 40.0f; }, &Card::JawSizesColor, P},
    {"21.2.4 value 24 belongs to 21.2.3", [](Card& c) { c.CephalometricValues.Values[23] = 20.0f; },
     &Card::JawRelationColor, N},
    {"21.2.5 values and both lips",
     [](Card& c) {
         auto& v = c.CephalometricValues;
         // Values counts from 0 while the item numbers count from 1, so these are values 34 to 36.
         // Together with the nasolabial angle they are the four numbers this item needs.
         v.Values[33] = v.Values[34] = v.Values[35] = v.NasolabialAngle = 100.0f;
         // One position flag for each lip is enough, whichever it is. With a flag on only one lip
         // and no numbers the item is partly filled, and the InFrontMm distance does not count at
         // all.
         v.UpperLip.Position[1] = v.LowerLip.Position[0] = true;
     },
     &Card::SoftTissueProfileColor, F},
    {"21.2.5 distances are not considered", [](Card& c) { c.CephalometricValues.UpperLip.InFrontMm = 2.0f; },
     &Card::SoftTissueProfileColor, N},
    {"21.2.5 one lip", [](Card& c) { c.CephalometricValues.LowerLip.Position[2] = true; },
     &Card::SoftTissueProfileColor, P},
    {"21.2.9 the first four", [](Card& c) { c.MoreCephalometricValues.OcclusionHarmony = {1, 2, 3, 4, 0, 0}; },
     &Card::OcclusionHarmonyColor, F},
    {"21.2.9 the last two only", [](Card& c) { c.MoreCephalometricValues.OcclusionHarmony = {0, 0, 0, 0, 5, 6}; },
     &Card::OcclusionHarmonyColor, N},
    {"21.2.8 some", [](Card& c) { c.MoreCephalometricValues.KAnalysis[6] = 1.0f; }, &Card::KAnalysisColor, P},
    // 22 and the rest.
    {"22.1.2 one of two", [](Card& c) { c.IlyinaMarkosyanShift = 1; }, &Card::IlyinaMarkosyanColor, N},
    {"22.1.4 both", [](Card& c) { c.IncisorGapMaxOpening = 40.0f; c.IncisorGapAtRest = 2.0f; },
     &Card::IncisorGapColor, F},
    {"22.4 dates only", [](Card& c) { c.PeriotestDates[0] = QDate(2020, 1, 1); }, &Card::PeriotestColor, N},
    {"22.5 a field", [](Card& c) { c.Posturography[19] = L"5"; }, &Card::PosturographyColor, F},
    {"22 one test filled", [](Card& c) { c.Myotonometry[0] = L"1"; }, &Card::FunctionalTestsColor, P},
    {"28 a mark", [](Card& c) { c.JournalMarks[47] = true; }, &Card::JournalColor, F},
    // The passport part.
    {"passport part: items 1-15 filled, 16 and 17 not applicable", PassportHead, &Card::PassportPartColor, F},
    {"passport part: 16 partly filled",
     [](Card& c) {
         // Comes first in the rows that use it, because it sets all the items that the lines after
         // it then change.
         PassportHead(c);
         c.IsReferred = true;
         // The code alone makes item 16 partly filled, yet the passport part is still filled: a
         // partly filled referral does not pull the part down, unlike one that is not filled.
         c.ReferralIcdCode = 3;
     },
     &Card::PassportPartColor, F},
    {"passport part: 16 not filled",
     [](Card& c) {
         PassportHead(c);
         // Being referred with no diagnosis, complication or code makes item 16 not filled instead
         // of not applicable, and this one section turns the part from filled to partly filled.
         c.IsReferred = true;
     },
     &Card::PassportPartColor, P},
    {"passport part: 3 not filled",
     [](Card& c) {
         PassportHead(c);
         // Makes item 17 filled instead of not applicable, so the birth date is the only thing
         // missing.
         Complaints(c);
         // Must come after PassportHead, which sets a real birth date. The editor's start date
         // undoes that and makes item 3 not filled.
         c.BirthDate = QDate(2000, 1, 1);
     },
     &Card::PassportPartColor, P},
    {"passport part: nothing but the dates",
     [](Card& c) {
         c.BirthDate = QDate(2000, 1, 1);
         // Switches 17.3 on without any content. Neither this flag nor the start date counts as
         // something filled in, so the part stays not filled instead of becoming partly filled.
         c.HasFunctionalComplaints = true;
     },
     &Card::PassportPartColor, N},
};

TEST(RusianCardDataColorsTest, EachRuleGivesItsState)
{
    for (const Case& c : cases) {
        // A new card for each row keeps one row's values out of the next.
        Card card;
        c.fill(card);
        // EXPECT and not ASSERT, so the remaining rows are still checked after a failure. The
        // inner parentheses are required, since a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ((card.*c.getter)(), c.expected) << c.name;
    }
}

TEST(RusianCardDataColorsTest, ColoursAreReadFromTheSettingsAtEveryCall)
{
    Settings& settings = Settings::Instance();
    // Kept because the settings are shared with the other tests, which expect filled to be green.
    const QColor savedFilled = settings.cardFilledColor;
    Card card;
    card.MaritalStatus = 1;
    ArchesWithPartlyContacts(card);
    // The starting point with the usual colours: a chosen marital status is filled, and 20.3 with
    // only a partly filled child is not filled.
    EXPECT_EQ(card.MaritalStatusColor(), F);
    EXPECT_EQ(card.ArchesColor(), N);
    // With filled drawn as partly filled, the partly filled 20.3.3 counts as a filled child.
    settings.cardFilledColor = settings.cardPartlyFilledColor;
    EXPECT_EQ(Card::FilledColor(), P);
    EXPECT_EQ(card.MaritalStatusColor(), P);
    // The section rates its children by comparing their colours with the settings, not by a
    // separate state. 20.3.3 returns orange, which now equals the filled colour, so one child
    // counts as filled and the others do not, which gives partly filled.
    EXPECT_EQ(card.ArchesColor(), P);
    // The checks above are EXPECTs, so this line is reached even when one of them fails; an ASSERT
    // would return early and leave the changed colour to later tests.
    settings.cardFilledColor = savedFilled;
    // The same card gives its first answer again, so no colour was kept from the calls made in
    // between.
    EXPECT_EQ(card.ArchesColor(), N);
    EXPECT_EQ(Card::NotFilledColor(), N);
}

} // namespace RusianCardDataColorsTestCases
} // namespace Tovo::Studies::Test
