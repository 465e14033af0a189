#pragma once
// The data record of the Russian orthodontic medical card of one patient: the 28 numbered items
// of the card, from the patient's name to the orthodontist's journal.

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QImage>

#include <array>
#include <string>

namespace Tovo::Studies {

/// Plain data record of the card, hung off a scene (the study's card is its first scene's).
/// Members are public and read and written directly; the record enforces no invariant.
///
/// Choice codes: a number member that records a choice holds 0 while nothing is chosen and
/// otherwise the option's number, counted from 1 in the order in which the item offers its
/// options (where the card's caption carries a number, that number). Texts are free text.
/// Members are declared item after item in the card's order; a group of flags that belongs to one
/// option list is a std::array in the order of the options.
class RusianCardData {
public:
    /// Number of texts of the dental formula (41 per permanent quadrant, 24 per primary one).
    static constexpr int SurfaceCodeCount = 260;
    /// Number of teeth of the dental formula (four quadrants of 8 permanent and 5 primary teeth).
    static constexpr int FormulaToothCount = 52;

    /// Every member at its default: empty texts, zero numbers and measures, false flags, null
    /// dates and pictures; only the two arch shapes start at -1 (not chosen).
    RusianCardData();

    /// The FDI numbers of the dental formula's teeth in stored order: 11-18, 21-28, 31-38, 41-48,
    /// then 51-55, 61-65, 71-75, 81-85.
    static int FormulaTooth(int index);
    /// How many surfaces (texts of ToothSurfaceCodes) the FDI tooth has: 4, 5 or 6; 0 for a
    /// number that is no tooth of the card.
    static int SurfaceCount(int fdiTooth);
    /// Index in ToothSurfaceCodes of the tooth's first surface; -1 for no tooth of the card.
    static int FirstSurfaceIndex(int fdiTooth);

    // ---- Completeness of the card's tree items ----
    // Each getter answers how completely its item is filled with one of the settings store's
    // colours (filled, not filled, partly filled, not applicable), read at every call. A section
    // combines its children's colours: not-applicable children are not counted; it is filled when
    // every counted child is filled, not filled when every one is not filled, else partly filled
    // (the passport part, 17 and 20.3 deviate; see their definitions).

    /// The settings store's filled colour.
    static QColor FilledColor();
    /// The settings store's not-filled colour.
    static QColor NotFilledColor();

    QColor NameColor() const;                    ///< 1
    QColor SexColor() const;                     ///< 2
    QColor BirthDateColor() const;               ///< 3
    QColor RegistrationColor() const;            ///< 4
    QColor LocalityColor() const;                ///< 5
    QColor MaritalStatusColor() const;           ///< 6
    QColor EducationColor() const;               ///< 7
    QColor EmploymentColor() const;              ///< 8
    QColor WorkplaceColor() const;               ///< 9
    QColor PolicyColor() const;                  ///< 10
    QColor SnilsColor() const;                   ///< 11
    QColor InsuranceCompanyColor() const;        ///< 12
    QColor PassportColor() const;                ///< 13
    QColor PaymentKindColor() const;             ///< 14
    QColor BenefitColor() const;                 ///< 15
    QColor ReferralColor() const;                ///< 16
    QColor ReferralDiagnosisColor() const;       ///< 16.1
    QColor ReferralComplicationsColor() const;   ///< 16.2
    QColor AestheticComplaintsColor() const;     ///< 17.1
    QColor MorphologicalComplaintsColor() const; ///< 17.2
    QColor FunctionalComplaintsColor() const;    ///< 17.3
    QColor ComplaintsColor() const;              ///< 17
    QColor PassportPartColor() const;            ///< the passport part (items 1 to 17)

    QColor MotherHealthColor() const;            ///< 18.1
    QColor BirthTermColor() const;               ///< 18.2
    QColor FeedingColor() const;                 ///< 18.3
    QColor FirstTeethEruptionColor() const;      ///< 18.4
    QColor FrontTeethChangeColor() const;        ///< 18.5
    QColor HarmfulHabitsColor() const;           ///< 18.6
    QColor RelativesColor() const;               ///< 18.7
    QColor PastDiseasesColor() const;            ///< 18.8
    QColor OrthodonticTreatmentColor() const;    ///< 18.9
    QColor TreatmentDurationColor() const;       ///< 18.9.1
    QColor ApplianceKindColor() const;           ///< 18.9.2
    QColor GeneralAnamnesisColor() const;        ///< 18.10
    QColor AnamnesisColor() const;               ///< 18

    QColor FaceWidthColor() const;               ///< 19.1.1
    QColor FaceHeightColor() const;              ///< 19.1.2
    QColor FaceSymmetryColor() const;            ///< 19.1.3
    QColor ChinShiftColor() const;               ///< 19.1.4
    QColor SupramentalFoldColor() const;         ///< 19.1.5
    QColor LipsClosedColor() const;              ///< 19.1.6
    QColor GummySmileColor() const;              ///< 19.1.7
    QColor FrontalFaceColor() const;             ///< 19.1
    QColor ProfileTypeColor() const;             ///< 19.2.1
    QColor UpperLipPositionColor() const;        ///< 19.2.2
    QColor LowerLipPositionColor() const;        ///< 19.2.3
    QColor ChinPositionColor() const;            ///< 19.2.4
    QColor ProfileFaceColor() const;             ///< 19.2
    QColor FaceColor() const;                    ///< 19

    QColor UpperLipFrenumColor() const;          ///< 20.1.1
    QColor LowerLipFrenumColor() const;          ///< 20.1.2
    QColor TongueFrenumColor() const;            ///< 20.1.3
    QColor TongueColor() const;                  ///< 20.1.4
    QColor OralVestibuleColor() const;           ///< 20.1.5
    QColor MucosaColor() const;                  ///< 20.1.6
    QColor SoftTissuesColor() const;             ///< 20.1
    QColor DentitionColor() const;               ///< 20.2.1
    QColor OralHygieneColor() const;             ///< 20.2.2
    QColor ToothAnomaliesColor() const;          ///< 20.2.3
    QColor DentalFormulaColor() const;           ///< 20.2.4 (not counted by 20.2)
    QColor TeethColor() const;                   ///< 20.2
    QColor ArchSizesColor() const;               ///< 20.3.1
    QColor ArchShapeColor() const;               ///< 20.3.2
    QColor UpperDiastemaColor() const;           ///< 20.3.3.1
    QColor LowerDiastemaColor() const;           ///< 20.3.3.2
    QColor TremasColor() const;                  ///< 20.3.3.3
    QColor CrowdingColor() const;                ///< 20.3.3.4
    QColor NeighbourContactsColor() const;       ///< 20.3.3
    QColor ToothSequenceColor() const;           ///< 20.3.4
    QColor ToothSymmetryColor() const;           ///< 20.3.5
    QColor ArchesColor() const;                  ///< 20.3
    QColor MolarOcclusionColor() const;          ///< 20.4.1.1
    QColor CanineOcclusionColor() const;         ///< 20.4.1.2
    QColor IncisorClosureColor() const;          ///< 20.4.1.3
    QColor SagittalColor() const;                ///< 20.4.1
    QColor AnteriorVerticalColor() const;        ///< 20.4.2.1
    QColor LateralVerticalColor() const;         ///< 20.4.2.2
    QColor VerticalColor() const;                ///< 20.4.2
    QColor AnteriorTransversalColor() const;     ///< 20.4.3.1
    QColor LateralTransversalColor() const;      ///< 20.4.3.2
    QColor TransversalColor() const;             ///< 20.4.3
    QColor OcclusionColor() const;               ///< 20.4
    QColor MouthColor() const;                   ///< 20

    QColor JawAsymmetryColor() const;            ///< 21.1.1
    QColor CleftColor() const;                   ///< 21.1.2
    QColor BoneDestructionColor() const;         ///< 21.1.3
    QColor SeptaAtrophyColor() const;            ///< 21.1.4
    QColor PanoramicColor() const;               ///< 21.1
    QColor IncisorsAndMolarsColor() const;       ///< 21.2.1
    QColor JawSizesColor() const;                ///< 21.2.2
    QColor JawInclinationColor() const;          ///< 21.2.3
    QColor JawRelationColor() const;             ///< 21.2.4
    QColor SoftTissueProfileColor() const;       ///< 21.2.5
    QColor JawPositionChoiceColor() const;       ///< 21.2.6
    QColor GrowthPrognosisColor() const;         ///< 21.2.7
    QColor KAnalysisColor() const;               ///< 21.2.8
    QColor OcclusionHarmonyColor() const;        ///< 21.2.9
    QColor CephalogramColor() const;             ///< 21.2
    QColor XRayColor() const;                    ///< 21

    QColor EschlerBittnerColor() const;          ///< 22.1.1
    QColor IlyinaMarkosyanColor() const;         ///< 22.1.2
    QColor LipClosureColor() const;              ///< 22.1.3
    QColor IncisorGapColor() const;              ///< 22.1.4
    QColor ClinicalTestsColor() const;           ///< 22.1
    QColor ElectromyographyColor() const;        ///< 22.2
    QColor MyotonometryColor() const;            ///< 22.3
    QColor PeriotestColor() const;               ///< 22.4
    QColor PosturographyColor() const;           ///< 22.5
    QColor FunctionalTestsColor() const;         ///< 22

    QColor AdditionalExaminationsColor() const;  ///< 23
    QColor DiagnosisColor() const;               ///< 24
    QColor ExaminationPlanColor() const;         ///< 25
    QColor TreatmentPlanColor() const;           ///< 26
    QColor ConsentColor() const;                 ///< 27
    QColor JournalColor() const;                 ///< 28

    // ---- Record header ----
    /// Row, within its branch of the wizard's item tree, of the item the card wizard shows; not
    /// kept in the study file.
    int CurrentItemRow = 0;

    // ---- 1. Name ----
    std::wstring Surname;
    std::wstring FirstName;
    std::wstring Patronymic;
    // ---- 2. Sex: 1 male, 2 female ----
    int Sex = 0;
    // ---- 3. Date of birth ----
    QDate BirthDate;
    // ---- 4. Place of registration ----
    std::wstring RegistrationRegion;
    std::wstring RegistrationDistrict;
    std::wstring RegistrationCity;
    std::wstring RegistrationLocality;
    std::wstring RegistrationStreet;
    std::wstring RegistrationHouse;
    std::wstring RegistrationFlat;
    std::wstring Phone;
    // ---- 5. Locality: 1 urban, 2 rural ----
    int Locality = 0;
    // ---- 6. Marital status: 1 to 4 ----
    int MaritalStatus = 0;
    // ---- 7. Education: 1 to 9 ----
    int Education = 0;
    // ---- 8. Employment: 1 to 7 ----
    int Employment = 0;
    // ---- 9. Place of work ----
    std::wstring Workplace;
    // ---- 10. Compulsory health insurance policy ----
    std::wstring PolicySeries;
    std::wstring PolicyNumber;
    // ---- 11. Insurance account number ----
    std::wstring Snils;
    // ---- 12. Insurance company ----
    std::wstring InsuranceCompany;
    // ---- 13. Passport ----
    std::wstring PassportSeries;
    std::wstring PassportNumber;
    std::wstring PassportIssuedBy;
    // ---- 14. Kind of payment: 1 to 5 ----
    int PaymentKind = 0;
    // ---- 15. Benefit category ----
    std::wstring BenefitCode;
    /// What category 10 ("other") is; meaningful only with BenefitCategory 10.
    std::wstring BenefitOtherText;
    /// 1 to 10.
    int BenefitCategory = 0;
    // ---- 16. Referred by a medical organisation ----
    /// When false, 16.1 and 16.2 do not apply.
    bool IsReferred = false;
    /// 16.1 main diagnosis of the referring organisation.
    std::wstring ReferralMainDiagnosis;
    /// 16.1 index into the card's ICD-10 list (1 to 21), 0 none.
    int ReferralIcdCode = 0;
    /// 16.2 complications of the main diagnosis.
    std::wstring ReferralComplications;

    // ---- 17. Complaints ----
    bool HasAestheticComplaints = false;
    bool HasMorphologicalComplaints = false;
    /// 17.3 functional complaints apply.
    bool HasFunctionalComplaints = false;
    bool LipsNotClosed = false;
    bool MouthBreathing = false;
    bool InfantileSwallowing = false;
    bool Bruxism = false;
    bool SpeechDisorder = false;
    /// Which speech sounds are affected.
    std::wstring SpeechDisorderText;
    bool SluggishChewing = false;
    bool HabitualMandibleShift = false;
    bool MandibleShiftForward = false;
    bool MandibleShiftSideways = false;
    bool TmjDysfunction = false;
    /// "Дополнительно:".
    std::wstring FunctionalComplaintsNote;

    // ---- 18. Anamnesis ----
    /// 18.1: 1 "I", 2 "II", 3 "III", 4 none.
    int MotherHealthTrimester = 0;
    /// 18.2: 1 at term, 2 premature.
    int BirthTerm = 0;
    /// 18.3: 1 natural, 2 artificial, 3 mixed.
    int FeedingKind = 0;
    /// 18.3: the month of life from which feeding was artificial.
    int ArtificialFeedingFrom = 0;
    /// 18.4, 18.5: ages, in the unit the item's page shows.
    int FirstTeethEruptionAge = 0;
    int FrontTeethChangeAge = 0;
    /// 18.6 applies.
    bool HasHarmfulHabits = false;
    /// 18.6: sucking of fingers, upper lip, lower lip, tongue, objects.
    std::array<bool, 5> HarmfulHabits{};
    /// 18.7 applies.
    bool HasRelativesWithAnomalies = false;
    /// 18.7: parents, brothers, sisters, other relatives.
    std::array<bool, 4> RelativesWithAnomalies{};
    /// 18.8 applies.
    bool HasPastDiseases = false;
    /// 18.8 in the card's order; the last one is "other" (OtherPastDiseasesText).
    std::array<bool, 21> PastDiseases{};
    std::wstring OtherPastDiseasesText;
    /// 18.9 applies (earlier orthodontic treatment).
    bool HadOrthodonticTreatment = false;
    /// 18.9.1 in years.
    int TreatmentDuration = 0;
    /// 18.9.2: 1 removable, 2 fixed.
    int ApplianceKind = 0;

    /// 18.10 general medical history: each answer 0 unanswered, 1 yes, 2 no.
    struct GeneralAnamnesis {
        int SeriousDiseases = 0;            ///< question 1
        std::wstring SeriousDiseasesText;
        int Hospitalised = 0;               ///< question 2
        std::wstring HospitalisedText;
        int UnderTreatment = 0;             ///< question 3
        int TakesMedication = 0;            ///< question 4
        std::wstring MedicationText;
        int ListedDiseases = 0;             ///< question 5, then its sub-answers a) to n)
        int Cardiovascular = 0;             ///< a)
        std::wstring CardiovascularText;
        int Hypertension = 0;               ///< b)
        std::wstring HypertensionText;
        int Diabetes = 0;                   ///< c)
        int ViralHepatitis = 0;             ///< d)
        int GastritisOrUlcer = 0;           ///< e)
        int Rheumatic = 0;                  ///< f)
        int KidneyDisease = 0;              ///< g)
        int VisionProblems = 0;             ///< h)
        int BloodDisease = 0;               ///< i)
        int NervousDisorders = 0;           ///< l)
        int Asthma = 0;                     ///< m)
        int OtherDiseases = 0;              ///< n)
        std::wstring OtherDiseasesText;
        int DrugAllergy = 0;                ///< question 6
        std::wstring DrugAllergyText;
        int AnaesthesiaSideEffects = 0;     ///< question 7
        std::wstring AnaesthesiaSideEffectsText;
        int BleedingTendency = 0;           ///< question 8
        int HaematomaTendency = 0;          ///< question 9
        int InfectionSusceptibility = 0;    ///< question 10
        int Smokes = 0;                     ///< question 11
        std::wstring SmokingText;
        int Pregnancy = 0;                  ///< question 12
        int Contraceptives = 0;             ///< question 13
        int LastBloodTest = 0;              ///< question 14
        std::wstring LastBloodTestText;

        /// The answers of questions 1 to 14 in order (without the sub-answers of question 5).
        std::array<int, 14> QuestionAnswers() const;
    };
    GeneralAnamnesis AnamnesisAnswers;

    // ---- 19. Face ----
    /// 19.1 photograph from the front, 32-bit ARGB; null: none.
    QImage FrontalFacePicture;
    /// 19.1.1 zy-zy, mm.
    int FaceWidth = 0;
    /// 19.1.2 n-me, n-sn, sn-me, mm.
    std::array<int, 3> FaceHeights{};
    int FaceSymmetry = 0;      ///< 19.1.3: 1 yes, 2 no
    int ChinShift = 0;         ///< 19.1.4: 1 right, 2 left, 3 no
    int SupramentalFold = 0;   ///< 19.1.5: 1 yes, 2 no
    int LipsClosed = 0;        ///< 19.1.6: 1 yes, 2 no
    int GummySmile = 0;        ///< 19.1.7: 1 yes, 2 no
    /// 19.2 photograph in profile, 32-bit ARGB; null: none.
    QImage ProfileFacePicture;
    int ProfileType = 0;       ///< 19.2.1: 1 straight, 2 convex, 3 concave
    int UpperLipPosition = 0;  ///< 19.2.2: 1 protrudes, 2 retruded, 3 correct
    int LowerLipPosition = 0;  ///< 19.2.3: same codes
    int ChinPosition = 0;      ///< 19.2.4: 1 progenia, 2 retrogenia, 3 correct

    // ---- 20. Mouth ----
    /// 20.1.1: short, wide, attached low, normal.
    std::array<bool, 4> UpperLipFrenum{};
    /// 20.1.2: the same four.
    std::array<bool, 4> LowerLipFrenum{};
    /// 20.1.3: short, wide, normal.
    std::array<bool, 3> TongueFrenum{};
    int Tongue = 0;            ///< 20.1.4: 1 macroglossia, 2 microglossia, 3 normal
    int OralVestibule = 0;     ///< 20.1.5: 1 shallow, 2 normal
    /// 20.1.6: hyperaemic, oedematous, hypertrophied, aphthae, ulcers, angular cheilitis, normal.
    std::array<bool, 7> Mucosa{};
    int Dentition = 0;         ///< 20.2.1: 1 primary, 2 mixed, 3 permanent
    int OralHygiene = 0;       ///< 20.2.2: 1 good, 2 satisfactory, 3 poor

    /// 20.2.3: [jaw: 0 upper, 1 lower][row: colour, structure, shape, position, eruption, number]
    /// [column of the anomaly table]; 0 none.
    using AnomalyTable = std::array<std::array<std::array<int, 16>, 6>, 2>;
    AnomalyTable ToothAnomalies{};
    /// 20.2.4 dental formula: one text per tooth surface, teeth in FormulaTooth order.
    std::array<std::wstring, SurfaceCodeCount> ToothSurfaceCodes;

    /// 20.3.1: upper arch sizes 0 to 5 (Nance, Slabkovskaya, Pont, Korkhaus, projection length,
    /// Haus), lower arch sizes 6 to 11 in the reverse order.
    std::array<float, 12> ArchSizes{};
    /// A flag the study file keeps after the arch sizes.
    bool ArchSizesFlag = false;
    /// 20.3.2: -1 not chosen, 0 normal, 1 to 5 a shape of the arch picture.
    int UpperArchShape = -1;
    int LowerArchShape = -1;
    /// 20.3.2: the "normal" check boxes of the two arches, as the study file keeps them.
    bool UpperArchNormal = false;
    bool LowerArchNormal = false;
    /// 20.3.3 "Правильный".
    bool NeighbourContactsCorrect = false;
    struct Diastema {
        bool Present = false;
        float Width = 0.0f; ///< mm
    };
    Diastema UpperDiastema; ///< 20.3.3.1 between 1.1 and 2.1
    Diastema LowerDiastema; ///< 20.3.3.2 between 3.1 and 4.1
    /// 20.3.3.3: the item's own flag, upper arch, lower arch.
    std::array<bool, 3> Tremas{};
    /// 20.3.3.4: the item's own flag, then the upper arch's left, front and right segments and
    /// the lower arch's.
    std::array<bool, 7> Crowding{};
    /// 20.3.4 sequence of the teeth, 20.3.5 symmetry of their positions.
    struct TeethOrder {
        std::wstring Text; ///< where it is broken
        bool Kept = false;
        bool Broken = false;
    };
    TeethOrder ToothSequence;
    TeethOrder ToothSymmetry;
    /// 20.4.1.1: classes I, II, III right, then I, II, III left; the molar gap right and left, mm.
    struct MolarRelation {
        std::array<bool, 6> Classes{};
        std::array<int, 2> GapMm{};
    };
    MolarRelation MolarOcclusion;
    /// 20.4.1.2: classes I, II, III right, then left.
    std::array<bool, 6> CanineOcclusion{};
    /// 20.4.1.3.
    struct IncisorRelation {
        bool Normal = false;
        bool SagittalGap = false;
        int SagittalGapMm = 0;
        bool Reverse = false;
        bool ReverseGap = false;
        int ReverseGapMm = 0;
    };
    IncisorRelation IncisorClosure;
    /// 20.4.2.1.
    struct AnteriorVerticalRelation {
        bool Normal = false;
        bool Disocclusion = false;  ///< vertical incisor disocclusion
        int GapMm = 0;              ///< vertical gap
        int WithinTeeth = 0;        ///< within ... teeth
        bool Direct = false;        ///< edge-to-edge incisor occlusion
        bool Deep = false;          ///< deep incisor occlusion
        bool OverThird = false;     ///< overlap > 1/3
        bool OverHalf = false;      ///< overlap > 1/2
        bool DeepDisocclusion = false;
        bool Traumatic = false;
    };
    AnteriorVerticalRelation AnteriorVertical;
    /// 20.4.2.2: disocclusion, right, left, normal; the fifth flag is kept as the study file holds it.
    std::array<bool, 5> LateralVertical{};
    /// 20.4.3.1.
    struct MidlineRelation {
        bool Shift = false;   ///< shift of the midline
        bool Normal = false;
        /// upper arch right, upper arch left, lower arch right, lower arch left.
        std::array<bool, 4> Directions{};
        std::array<int, 2> ShiftMm{}; ///< upper, lower
    };
    MidlineRelation AnteriorTransversal;
    /// 20.4.3.2: the item's own flag (cross bite), then the four kinds of the right column and the
    /// four of the left (palatal, lingual, upper vestibular, lower vestibular occlusion).
    std::array<bool, 9> LateralTransversal{};

    // ---- 21. X-ray ----
    QDate PanoramicDate;        ///< 21.1
    int PanoramicAge = 0;
    /// 21.1.1: upper, lower, TMJ, none.
    std::array<bool, 4> JawAsymmetry{};
    /// 21.1.2: palate, alveolar process, right-sided, left-sided, bilateral, none.
    std::array<bool, 6> Cleft{};
    struct BoneFinding {
        bool None = false;
        std::wstring Teeth; ///< the teeth in whose region it is found
    };
    BoneFinding BoneDestruction; ///< 21.1.3
    BoneFinding SeptaAtrophy;    ///< 21.1.4
    QDate CephalogramDate;      ///< 21.2
    int CephalogramAge = 0;
    /// Position of a lip to the aesthetic plane (values 37 and 38): on the line, in front,
    /// behind; then the distances in front and behind, mm.
    struct AestheticLine {
        std::array<bool, 3> Position{};
        float InFrontMm = 0.0f;
        float BehindMm = 0.0f;
    };
    /// 21.2.1 to 21.2.5.
    struct Cephalometry {
        /// Values 1 to 36 (index = number - 1).
        std::array<float, 36> Values{};
        AestheticLine UpperLip; ///< value 37
        AestheticLine LowerLip; ///< value 38
        float NasolabialAngle = 0.0f; ///< value 39
    };
    Cephalometry CephalometricValues;
    /// 21.2.6 and 21.2.7: one of three pictures, left to right.
    std::array<bool, 3> JawPositionChoice{};
    std::array<bool, 3> GrowthPrognosisChoice{};
    /// 21.2.7 to 21.2.9.
    struct CephalometryGrowth {
        /// Values 43, 40, 41, 42, 44, 45 in this order.
        std::array<float, 6> GrowthValues{};
        /// 21.2.8 the "K"-analysis, values 47 to 53.
        std::array<float, 7> KAnalysis{};
        /// 21.2.9 PoNI, PoNM, MNI of the upper arch, then of the lower.
        std::array<float, 6> OcclusionHarmony{};
    };
    CephalometryGrowth MoreCephalometricValues;

    // ---- 22. Functional tests ----
    int EschlerBittnerProfile = 0;  ///< 22.1.1: 1 improved, 2 unchanged, 3 worse, 4 impossible
    int IlyinaMarkosyanShift = 0;   ///< 22.1.2: 1 possible, 2 impossible
    int IlyinaMarkosyanMidline = 0; ///< 22.1.2: 1 aligns, 2 unchanged, 3 shift grows
    int LipClosureTest = 0;         ///< 22.1.3: 1 with strain, 2 without
    float IncisorGapMaxOpening = 0.0f; ///< 22.1.4, mm
    float IncisorGapAtRest = 0.0f;     ///< 22.1.4, mm
    /// 22.2: six tests x four muscles x right/left x before/after, microvolts.
    std::array<std::wstring, 96> Electromyography;
    /// 22.3: three studies x right/left x three readings.
    std::array<std::wstring, 18> Myotonometry;
    /// 22.4: the dates of six rows and twelve values per row.
    std::array<QDate, 6> PeriotestDates;
    std::array<std::wstring, 72> PeriotestValues;
    /// 22.5: the twenty fields of the feet picture.
    std::array<std::wstring, 20> Posturography;

    // ---- 23. to 28. ----
    std::wstring AdditionalExaminations; ///< 23
    std::wstring DiagnosisJustification; ///< 24
    std::wstring MainDiagnosis;
    std::wstring DiagnosisComplications;
    std::wstring ConcomitantDiseases;
    std::wstring ExternalCause;
    /// 24 index into the card's ICD-10 list, 0 none.
    int DiagnosisIcdCode = 0;
    std::wstring ExaminationPlan; ///< 25
    std::wstring TreatmentPlan;   ///< 26
    /// 27 when consent or refusal was obtained.
    QDateTime ConsentDateTime;
    bool ConsentGiven = false;
    bool ConsentRefused = false;
    /// 28 the check marks of the journal picture.
    std::array<bool, 48> JournalMarks{};
};

} // namespace Tovo::Studies
