// The card wizard played as a user: the item tree, the navigation buttons and switches, the page
// exchange that writes a page back into the card record, and the passport part's pages, each
// filled from a full record and stored back field by field.

#include "tests/components/FailingTranslator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/russiancard/RusianCheckBox.h"
#include "tovo/components/russiancard/RusianTooth.h"
#include "tovo/components/russiancard/RussianArcPicture.h"
#include "tovo/components/russiancard/RussianToothPicture.h"
#include "tovo/components/russiancard/RussianJurnalPicture.h"
#include "tovo/components/rusiancardwizard/RusianCardWizard.h"
#include "tovo/studies/RusianCardData.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace RusianCardWizardTestCases {

using Tovo::Components::RusianCardWizard;
using Tovo::Studies::RusianCardData;
using Entry = RusianCardWizard::Entry;

QString U(const char* text) { return QString::fromUtf8(text); }

/// Every field of the items that have pages set, with texts that a rich-text reading would change.
RusianCardData FullCard()
{
    RusianCardData c;
    c.Surname = L"Петров";
    c.FirstName = L"Иван";
    c.Patronymic = L"Сергеевич";
    c.Sex = 1;
    c.BirthDate = QDate(2011, 6, 15);
    c.RegistrationRegion = L"Московская область";
    c.RegistrationDistrict = L"Одинцовский";
    c.RegistrationCity = L"Одинцово";
    c.RegistrationLocality = L"Баковка";
    c.RegistrationStreet = L"Садовая";
    c.RegistrationHouse = L"12а";
    c.RegistrationFlat = L"7";
    c.Phone = L"+7 495 000-00-00";
    c.Locality = 2;
    c.MaritalStatus = 3;
    c.Education = 6;
    c.Employment = 7;
    c.Workplace = L"школа № 5";
    c.PolicySeries = L"ААА";
    c.PolicyNumber = L"1234567890";
    c.Snils = L"112-233-445 95";
    c.InsuranceCompany = L"СОГАЗ-Мед";
    c.PassportSeries = L"4510";
    c.PassportNumber = L"123456";
    c.PassportIssuedBy = L"ОВД <района> & Co";
    c.PaymentKind = 4;
    c.BenefitCode = L"081";
    c.BenefitOtherText = L"многодетная семья";
    c.BenefitCategory = 10;
    c.IsReferred = true;
    c.ReferralMainDiagnosis = L"a<b>c</b>\n<img src=\"file:/etc/passwd\">";
    c.ReferralIcdCode = 5;
    c.ReferralComplications = L"первая строка\nвторая  строка ";
    c.HasAestheticComplaints = true;
    c.HasMorphologicalComplaints = true;
    c.HasFunctionalComplaints = true;
    c.LipsNotClosed = true;
    c.MouthBreathing = false;
    c.InfantileSwallowing = true;
    c.Bruxism = true;
    c.SpeechDisorder = true;
    c.SpeechDisorderText = L"[р], [л]";
    c.SluggishChewing = true;
    c.HabitualMandibleShift = true;
    c.MandibleShiftForward = true;
    c.MandibleShiftSideways = true;
    c.TmjDysfunction = true;
    c.FunctionalComplaintsNote = L"храп";
    c.MotherHealthTrimester = 2;
    c.BirthTerm = 2;
    c.FeedingKind = 2;
    c.ArtificialFeedingFrom = 4;
    c.FirstTeethEruptionAge = 7;
    c.FrontTeethChangeAge = 6;
    c.HasHarmfulHabits = true;
    c.HarmfulHabits = {true, false, true, false, true};
    // Relatives ticked in a box that is not: shown and kept as they are.
    c.HasRelativesWithAnomalies = false;
    c.RelativesWithAnomalies = {false, true, false, true};
    c.HasPastDiseases = true;
    for (std::size_t index = 0; index < c.PastDiseases.size(); index += 3)
        c.PastDiseases[index] = true;
    c.PastDiseases[20] = true;
    c.OtherPastDiseasesText = L"<i>бронхит</i>";
    c.HadOrthodonticTreatment = true;
    c.TreatmentDuration = 3;
    c.ApplianceKind = 2;
    auto& a = c.AnamnesisAnswers;
    int answer = 0;
    for (int* field : {&a.SeriousDiseases, &a.Hospitalised, &a.UnderTreatment, &a.TakesMedication, &a.ListedDiseases,
                       &a.Cardiovascular, &a.Hypertension, &a.Diabetes, &a.ViralHepatitis, &a.GastritisOrUlcer,
                       &a.Rheumatic, &a.KidneyDisease, &a.VisionProblems, &a.BloodDisease, &a.NervousDisorders,
                       &a.Asthma, &a.OtherDiseases, &a.DrugAllergy, &a.AnaesthesiaSideEffects, &a.BleedingTendency,
                       &a.HaematomaTendency, &a.InfectionSusceptibility, &a.Smokes, &a.Pregnancy,
                       &a.Contraceptives, &a.LastBloodTest})
        *field = answer++ % 3;
    int text = 0;
    for (std::wstring* field : {&a.SeriousDiseasesText, &a.HospitalisedText, &a.MedicationText,
                                &a.CardiovascularText, &a.HypertensionText, &a.OtherDiseasesText, &a.DrugAllergyText,
                                &a.AnaesthesiaSideEffectsText, &a.SmokingText, &a.LastBloodTestText})
        *field = L"ответ " + std::to_wstring(++text);
    c.UpperLipFrenum = {true, true, false, true};
    c.LowerLipFrenum = {false, false, true, false};
    c.TongueFrenum = {true, false, false};
    c.Tongue = 2;
    c.OralVestibule = 1;
    c.Mucosa = {true, false, true, false, false, false, true};
    c.Dentition = 3;
    c.OralHygiene = 2;
    c.ToothAnomalies[0][0][3] = 1;
    c.ToothAnomalies[0][3][8] = 10;
    c.ToothAnomalies[1][5][15] = 3;
    c.ToothSurfaceCodes[0] = L"К";
    c.ToothSurfaceCodes[259] = L"П";
    c.FrontalFacePicture = QImage(4, 3, QImage::Format_ARGB32);
    c.FrontalFacePicture.fill(QColor(10, 20, 30));
    c.FaceHeights = {120, 55, 66};
    c.FaceSymmetry = 2;
    c.ChinShift = 3;
    c.SupramentalFold = 1;
    c.LipsClosed = 2;
    c.GummySmile = 1;
    c.ProfileType = 3;
    c.UpperLipPosition = 2;
    c.LowerLipPosition = 1;
    c.ChinPosition = 3;
    c.ArchSizes = {35.5f, 34.25f, 45.0f, 16.75f, 30.0f, 41.5f, 39.0f, 27.25f, 14.0f, 43.5f, 26.0f, 33.75f};
    c.ArchSizesFlag = true;
    c.UpperArchShape = 0;
    c.UpperArchNormal = true;
    c.LowerArchShape = 4;
    // Findings beside "Правильный" and beside each other: shown and kept as stored.
    c.NeighbourContactsCorrect = true;
    c.UpperDiastema = {true, 2.5f};
    c.LowerDiastema = {false, 1.25f};
    c.Tremas = {true, false, true};
    c.Crowding = {true, true, false, true, false, true, false};
    c.ToothSequence = {L"<b>15</b> 14", true, true};
    c.ToothSymmetry = {L"13 23", false, true};
    c.MolarOcclusion = {{true, false, false, false, true, true}, {3, 2}};
    c.CanineOcclusion = {false, true, false, true, false, false};
    c.IncisorClosure = {true, true, 4, false, true, 2};
    c.AnteriorVertical = {false, true, 3, 4, true, true, true, false, false, true};
    c.LateralVertical = {true, true, false, true, true};
    c.AnteriorTransversal = {true, false, {false, true, true, false}, {2, 5}};
    c.LateralTransversal = {true, true, false, true, false, true, false, false, true};
    c.PanoramicDate = QDate(2020, 1, 10);
    c.PanoramicAge = 8; // born 15.06.2011
    // Findings beside their "нет": shown and kept as stored.
    c.JawAsymmetry = {true, false, true, true};
    c.Cleft = {true, true, false, true, false, true};
    c.BoneDestruction = {false, L"11, 12"};
    c.SeptaAtrophy = {true, L""};
    c.CephalogramDate = QDate(2021, 2, 3);
    c.CephalogramAge = 9;
    auto& ceph = c.CephalometricValues;
    for (std::size_t index = 0; index < ceph.Values.size(); ++index)
        ceph.Values[index] = 1.5f * static_cast<float>(index + 1);
    ceph.Values[25] = -4.5f; // value 26, the Wits number
    ceph.UpperLip = {{false, true, false}, 3.25f, 0.0f};
    ceph.LowerLip = {{false, false, true}, 0.0f, -1.75f};
    ceph.NasolabialAngle = 102.5f;
    c.JawPositionChoice = {false, true, false};
    c.GrowthPrognosisChoice = {false, false, true};
    c.MoreCephalometricValues.GrowthValues = {65.5f, 123.5f, 72.0f, 88.5f, 25.5f, 60.0f};
    c.MoreCephalometricValues.KAnalysis = {1.25f, 2.5f, 3.75f, 4.0f, 5.5f, 6.25f, 7.0f};
    c.MoreCephalometricValues.OcclusionHarmony = {110.5f, 95.0f, 80.5f, 120.0f, 100.5f, 75.0f};
    c.EschlerBittnerProfile = 3;
    c.IlyinaMarkosyanShift = 2;
    c.IlyinaMarkosyanMidline = 3;
    c.LipClosureTest = 1;
    c.IncisorGapMaxOpening = 42.25f;
    c.IncisorGapAtRest = 2.5f;
    for (std::size_t index = 0; index < c.Electromyography.size(); index += 5)
        c.Electromyography[index] = std::to_wstring(index) + L",5 ";
    for (std::size_t index = 0; index < c.Myotonometry.size(); ++index)
        c.Myotonometry[index] = L"м" + std::to_wstring(index);
    c.PeriotestDates[0] = QDate(2020, 1, 31);
    c.PeriotestDates[4] = QDate(2021, 12, 1);
    for (std::size_t index = 0; index < c.PeriotestValues.size(); index += 4)
        c.PeriotestValues[index] = L"-" + std::to_wstring(index % 9);
    for (std::size_t index = 0; index < c.Posturography.size(); ++index)
        c.Posturography[index] = std::to_wstring(index * 7) + L" мм";
    c.AdditionalExaminations = L"КТ <b>";
    c.DiagnosisJustification = L"жалобы";
    c.MainDiagnosis = L"K07.2";
    c.DiagnosisComplications = L"нет";
    c.ConcomitantDiseases = L"гастрит";
    c.ExternalCause = L"травма\n";
    c.DiagnosisIcdCode = 3;
    c.ExaminationPlan = L"ОПТГ, ТРГ";
    c.TreatmentPlan = L"брекеты";
    c.ConsentDateTime = QDateTime(QDate(2021, 3, 15), QTime(10, 30));
    c.ConsentGiven = true;
    c.ConsentRefused = true;
    c.JournalMarks[0] = c.JournalMarks[43] = c.JournalMarks[47] = true;
    c.FaceWidth = 131;
    return c;
}

#define EXPECT_FIELD(field) EXPECT_EQ(actual.field, expected.field) << #field
void ExpectCardEqual(const RusianCardData& actual, const RusianCardData& expected)
{
    EXPECT_FIELD(Surname);
    EXPECT_FIELD(FirstName);
    EXPECT_FIELD(Patronymic);
    EXPECT_FIELD(Sex);
    EXPECT_FIELD(BirthDate);
    EXPECT_FIELD(RegistrationRegion);
    EXPECT_FIELD(RegistrationDistrict);
    EXPECT_FIELD(RegistrationCity);
    EXPECT_FIELD(RegistrationLocality);
    EXPECT_FIELD(RegistrationStreet);
    EXPECT_FIELD(RegistrationHouse);
    EXPECT_FIELD(RegistrationFlat);
    EXPECT_FIELD(Phone);
    EXPECT_FIELD(Locality);
    EXPECT_FIELD(MaritalStatus);
    EXPECT_FIELD(Education);
    EXPECT_FIELD(Employment);
    EXPECT_FIELD(Workplace);
    EXPECT_FIELD(PolicySeries);
    EXPECT_FIELD(PolicyNumber);
    EXPECT_FIELD(Snils);
    EXPECT_FIELD(InsuranceCompany);
    EXPECT_FIELD(PassportSeries);
    EXPECT_FIELD(PassportNumber);
    EXPECT_FIELD(PassportIssuedBy);
    EXPECT_FIELD(PaymentKind);
    EXPECT_FIELD(BenefitCode);
    EXPECT_FIELD(BenefitOtherText);
    EXPECT_FIELD(BenefitCategory);
    EXPECT_FIELD(IsReferred);
    EXPECT_FIELD(ReferralMainDiagnosis);
    EXPECT_FIELD(ReferralIcdCode);
    EXPECT_FIELD(ReferralComplications);
    EXPECT_FIELD(HasAestheticComplaints);
    EXPECT_FIELD(HasMorphologicalComplaints);
    EXPECT_FIELD(HasFunctionalComplaints);
    EXPECT_FIELD(LipsNotClosed);
    EXPECT_FIELD(MouthBreathing);
    EXPECT_FIELD(InfantileSwallowing);
    EXPECT_FIELD(Bruxism);
    EXPECT_FIELD(SpeechDisorder);
    EXPECT_FIELD(SpeechDisorderText);
    EXPECT_FIELD(SluggishChewing);
    EXPECT_FIELD(HabitualMandibleShift);
    EXPECT_FIELD(MandibleShiftForward);
    EXPECT_FIELD(MandibleShiftSideways);
    EXPECT_FIELD(TmjDysfunction);
    EXPECT_FIELD(FunctionalComplaintsNote);
    EXPECT_FIELD(MotherHealthTrimester);
    EXPECT_FIELD(BirthTerm);
    EXPECT_FIELD(FeedingKind);
    EXPECT_FIELD(ArtificialFeedingFrom);
    EXPECT_FIELD(FirstTeethEruptionAge);
    EXPECT_FIELD(FrontTeethChangeAge);
    EXPECT_FIELD(HasHarmfulHabits);
    EXPECT_FIELD(HarmfulHabits);
    EXPECT_FIELD(HasRelativesWithAnomalies);
    EXPECT_FIELD(RelativesWithAnomalies);
    EXPECT_FIELD(HasPastDiseases);
    EXPECT_FIELD(PastDiseases);
    EXPECT_FIELD(OtherPastDiseasesText);
    EXPECT_FIELD(HadOrthodonticTreatment);
    EXPECT_FIELD(TreatmentDuration);
    EXPECT_FIELD(ApplianceKind);
    EXPECT_FIELD(AnamnesisAnswers.QuestionAnswers());
    EXPECT_FIELD(AnamnesisAnswers.Cardiovascular);
    EXPECT_FIELD(AnamnesisAnswers.Hypertension);
    EXPECT_FIELD(AnamnesisAnswers.Diabetes);
    EXPECT_FIELD(AnamnesisAnswers.ViralHepatitis);
    EXPECT_FIELD(AnamnesisAnswers.GastritisOrUlcer);
    EXPECT_FIELD(AnamnesisAnswers.Rheumatic);
    EXPECT_FIELD(AnamnesisAnswers.KidneyDisease);
    EXPECT_FIELD(AnamnesisAnswers.VisionProblems);
    EXPECT_FIELD(AnamnesisAnswers.BloodDisease);
    EXPECT_FIELD(AnamnesisAnswers.NervousDisorders);
    EXPECT_FIELD(AnamnesisAnswers.Asthma);
    EXPECT_FIELD(AnamnesisAnswers.OtherDiseases);
    EXPECT_FIELD(AnamnesisAnswers.SeriousDiseasesText);
    EXPECT_FIELD(AnamnesisAnswers.HospitalisedText);
    EXPECT_FIELD(AnamnesisAnswers.MedicationText);
    EXPECT_FIELD(AnamnesisAnswers.CardiovascularText);
    EXPECT_FIELD(AnamnesisAnswers.HypertensionText);
    EXPECT_FIELD(AnamnesisAnswers.OtherDiseasesText);
    EXPECT_FIELD(AnamnesisAnswers.DrugAllergyText);
    EXPECT_FIELD(AnamnesisAnswers.AnaesthesiaSideEffectsText);
    EXPECT_FIELD(AnamnesisAnswers.SmokingText);
    EXPECT_FIELD(AnamnesisAnswers.LastBloodTestText);
    EXPECT_FIELD(UpperLipFrenum);
    EXPECT_FIELD(LowerLipFrenum);
    EXPECT_FIELD(TongueFrenum);
    EXPECT_FIELD(Tongue);
    EXPECT_FIELD(OralVestibule);
    EXPECT_FIELD(Mucosa);
    EXPECT_FIELD(Dentition);
    EXPECT_FIELD(OralHygiene);
    EXPECT_FIELD(ToothAnomalies);
    EXPECT_FIELD(ToothSurfaceCodes);
    EXPECT_FIELD(FrontalFacePicture);
    EXPECT_FIELD(FaceHeights);
    EXPECT_FIELD(FaceSymmetry);
    EXPECT_FIELD(ChinShift);
    EXPECT_FIELD(SupramentalFold);
    EXPECT_FIELD(LipsClosed);
    EXPECT_FIELD(GummySmile);
    EXPECT_FIELD(ProfileFacePicture);
    EXPECT_FIELD(ProfileType);
    EXPECT_FIELD(UpperLipPosition);
    EXPECT_FIELD(LowerLipPosition);
    EXPECT_FIELD(ChinPosition);
    EXPECT_FIELD(ArchSizes);
    EXPECT_FIELD(ArchSizesFlag);
    EXPECT_FIELD(UpperArchShape);
    EXPECT_FIELD(LowerArchShape);
    EXPECT_FIELD(UpperArchNormal);
    EXPECT_FIELD(LowerArchNormal);
    EXPECT_FIELD(NeighbourContactsCorrect);
    EXPECT_FIELD(UpperDiastema.Present);
    EXPECT_FIELD(UpperDiastema.Width);
    EXPECT_FIELD(LowerDiastema.Present);
    EXPECT_FIELD(LowerDiastema.Width);
    EXPECT_FIELD(Tremas);
    EXPECT_FIELD(Crowding);
    EXPECT_FIELD(ToothSequence.Text);
    EXPECT_FIELD(ToothSequence.Kept);
    EXPECT_FIELD(ToothSequence.Broken);
    EXPECT_FIELD(ToothSymmetry.Text);
    EXPECT_FIELD(ToothSymmetry.Kept);
    EXPECT_FIELD(ToothSymmetry.Broken);
    EXPECT_FIELD(MolarOcclusion.Classes);
    EXPECT_FIELD(MolarOcclusion.GapMm);
    EXPECT_FIELD(CanineOcclusion);
    EXPECT_FIELD(IncisorClosure.Normal);
    EXPECT_FIELD(IncisorClosure.SagittalGap);
    EXPECT_FIELD(IncisorClosure.SagittalGapMm);
    EXPECT_FIELD(IncisorClosure.Reverse);
    EXPECT_FIELD(IncisorClosure.ReverseGap);
    EXPECT_FIELD(IncisorClosure.ReverseGapMm);
    EXPECT_FIELD(AnteriorVertical.Normal);
    EXPECT_FIELD(AnteriorVertical.Disocclusion);
    EXPECT_FIELD(AnteriorVertical.GapMm);
    EXPECT_FIELD(AnteriorVertical.WithinTeeth);
    EXPECT_FIELD(AnteriorVertical.Direct);
    EXPECT_FIELD(AnteriorVertical.Deep);
    EXPECT_FIELD(AnteriorVertical.OverThird);
    EXPECT_FIELD(AnteriorVertical.OverHalf);
    EXPECT_FIELD(AnteriorVertical.DeepDisocclusion);
    EXPECT_FIELD(AnteriorVertical.Traumatic);
    EXPECT_FIELD(LateralVertical);
    EXPECT_FIELD(AnteriorTransversal.Shift);
    EXPECT_FIELD(AnteriorTransversal.Normal);
    EXPECT_FIELD(AnteriorTransversal.Directions);
    EXPECT_FIELD(AnteriorTransversal.ShiftMm);
    EXPECT_FIELD(LateralTransversal);
    EXPECT_FIELD(CephalogramDate);
    EXPECT_FIELD(CephalogramAge);
    EXPECT_FIELD(CephalometricValues.Values);
    for (auto lip : {&RusianCardData::Cephalometry::UpperLip, &RusianCardData::Cephalometry::LowerLip}) {
        const auto& shown = actual.CephalometricValues.*lip;
        const auto& stored = expected.CephalometricValues.*lip;
        EXPECT_EQ(shown.Position, stored.Position);
        EXPECT_EQ(shown.InFrontMm, stored.InFrontMm);
        EXPECT_EQ(shown.BehindMm, stored.BehindMm);
    }
    EXPECT_FIELD(CephalometricValues.NasolabialAngle);
    EXPECT_FIELD(JawPositionChoice);
    EXPECT_FIELD(GrowthPrognosisChoice);
    EXPECT_FIELD(MoreCephalometricValues.GrowthValues);
    EXPECT_FIELD(MoreCephalometricValues.KAnalysis);
    EXPECT_FIELD(MoreCephalometricValues.OcclusionHarmony);
    EXPECT_FIELD(PanoramicDate);
    EXPECT_FIELD(PanoramicAge);
    EXPECT_FIELD(JawAsymmetry);
    EXPECT_FIELD(Cleft);
    EXPECT_FIELD(BoneDestruction.None);
    EXPECT_FIELD(BoneDestruction.Teeth);
    EXPECT_FIELD(SeptaAtrophy.None);
    EXPECT_FIELD(SeptaAtrophy.Teeth);
    EXPECT_FIELD(EschlerBittnerProfile);
    EXPECT_FIELD(IlyinaMarkosyanShift);
    EXPECT_FIELD(IlyinaMarkosyanMidline);
    EXPECT_FIELD(LipClosureTest);
    EXPECT_FIELD(IncisorGapMaxOpening);
    EXPECT_FIELD(IncisorGapAtRest);
    EXPECT_FIELD(Electromyography);
    EXPECT_FIELD(Myotonometry);
    EXPECT_FIELD(PeriotestDates);
    EXPECT_FIELD(PeriotestValues);
    EXPECT_FIELD(Posturography);
    EXPECT_FIELD(AdditionalExaminations);
    EXPECT_FIELD(DiagnosisJustification);
    EXPECT_FIELD(MainDiagnosis);
    EXPECT_FIELD(DiagnosisComplications);
    EXPECT_FIELD(ConcomitantDiseases);
    EXPECT_FIELD(ExternalCause);
    EXPECT_FIELD(DiagnosisIcdCode);
    EXPECT_FIELD(ExaminationPlan);
    EXPECT_FIELD(TreatmentPlan);
    EXPECT_FIELD(ConsentDateTime);
    EXPECT_FIELD(ConsentGiven);
    EXPECT_FIELD(ConsentRefused);
    EXPECT_FIELD(JournalMarks);
    EXPECT_FIELD(FaceWidth);
}
#undef EXPECT_FIELD

/// The wizard on show, with Cyrillic drawn by a DejaVu font.
struct Wizard {
    explicit Wizard(RusianCardData* card, const QString& title = U(u8"МЕДИЦИНСКАЯ КАРТА"))
        : dialog(nullptr, card, title)
    {
        dialog.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    QTreeWidget* Tree() const { return dialog.ItemTree(); }
    QWidget* Page() const { return dialog.CurrentPage(); }
    /// Chooses the entry with the mouse, as a user does.
    void Choose(Entry entry)
    {
        QTreeWidgetItem* item = dialog.TreeEntry(entry);
        Tree()->scrollToItem(item);
        const QRect rect = Tree()->visualItemRect(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        EXPECT_EQ(Tree()->currentItem(), item) << item->text(0).toStdString();
    }
    QCheckBox* Check(const char* caption) const
    {
        for (QCheckBox* box : Page()->findChildren<QCheckBox*>())
            if (box->text() == U(caption))
                return box;
        ADD_FAILURE() << "no check box " << caption;
        return nullptr;
    }
    QGroupBox* Box(const char* title) const
    {
        for (QGroupBox* box : Page()->findChildren<QGroupBox*>())
            if (box->title() == U(title))
                return box;
        ADD_FAILURE() << "no group box " << title;
        return nullptr;
    }
    /// The page's own line edits (not those inside spin boxes), in the order they were made.
    std::vector<QLineEdit*> Edits() const
    {
        std::vector<QLineEdit*> edits;
        for (QLineEdit* edit : Page()->findChildren<QLineEdit*>())
            if (!qobject_cast<QAbstractSpinBox*>(edit->parent()))
                edits.push_back(edit);
        return edits;
    }
    /// The check box of a group box's title, toggled with the keyboard.
    static void ToggleTitle(QGroupBox* box)
    {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
    }
    void Click(QAbstractButton* button) const { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2)); }
    void Type(QWidget* edit, const QString& text) const
    {
        edit->setFocus(Qt::MouseFocusReason);
        TypeKeys(edit, text);
    }
    /// Key presses that carry the characters (QTest's own key clicks know ASCII only).
    static void TypeKeys(QWidget* widget, const QString& text)
    {
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }
    void Screenshot(const QString& name)
    {
        const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/RussianCardWizardTest-screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    RusianCardWizard dialog;
};

// ---- The frame ---------------------------------------------------------------------------------

TEST(RusianCardWizard, TreeHoldsTheCardItemsWithTheirExactTexts)
{
    RusianCardData card;
    Wizard wizard(&card);
    QTreeWidget* tree = wizard.Tree();
    EXPECT_EQ(tree->topLevelItemCount(), 13);
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    EXPECT_EQ(count, 117);
    EXPECT_EQ(tree->headerItem()->text(0).at(0).unicode(), 0x0050u); // a Latin P
    EXPECT_EQ(tree->headerItem()->text(0).mid(1), U(u8"азделы медицинской карты"));

    // Entry, text (with the signs that are easily lost), parent, whether it has a tool tip.
    struct Row {
        Entry entry;
        const char16_t* text;
        Entry parent;
        bool toolTip;
    };
    const Row rows[] = {
        {RusianCardWizard::WholeCard, u"Медицинская карта полностью", RusianCardWizard::EntryCount, false},
        {RusianCardWizard::Item1, u"1. Фамилия, имя, отчество", RusianCardWizard::PassportPart, false},
        {RusianCardWizard::Item12, u"12. Наименование страховой медицинской организации", RusianCardWizard::PassportPart, true},
        {RusianCardWizard::Item17, u"17. ЖАЛОБЫ", RusianCardWizard::PassportPart, false},
        {RusianCardWizard::Item17_3, u"17.3. функциональные ", RusianCardWizard::Item17, false},
        {RusianCardWizard::Item18_9_1, u"18.9.1 Длительность лечения", RusianCardWizard::Item18_9, false},
        {RusianCardWizard::Item18_10, u"18.10 ОБЩИЙ МЕДИЦИНСКИЙ АНАМНЕЗ", RusianCardWizard::Item18, false},
        {RusianCardWizard::Item19_1_7, u"19.1.7. Симптом \u00abдесневой улыбки", RusianCardWizard::Item19_1, false},
        {RusianCardWizard::Item20_3_4, u"20.3.4. Нарушение последовательность рас\u00acпо\u00acло\u00acжения зубов", RusianCardWizard::Item20_3, true},
        {RusianCardWizard::Item20_3_3_4, u"20.3.3.4. Скученное положение", RusianCardWizard::Item20_3_3, false},
        {RusianCardWizard::Item21_2_9, u"21.2.9.  Оценка гармоничности окклюзии", RusianCardWizard::Item21_2, false},
        {RusianCardWizard::Item22, u"22. ФУНКЦИОНАЛЬНЫЕ МЕТОДЫ ОБСЛЕДОВАНИЯ (Приложение 6)", RusianCardWizard::EntryCount, true},
        {RusianCardWizard::Item28, u"28. Дневник врача-ортодонта", RusianCardWizard::EntryCount, false},
    };
    for (const Row& row : rows) {
        QTreeWidgetItem* item = wizard.dialog.TreeEntry(row.entry);
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(item->text(0), text);
        EXPECT_EQ(item->toolTip(0), row.toolTip ? text : QString()) << text.toStdString();
        EXPECT_EQ(item->parent(), row.parent == RusianCardWizard::EntryCount ? nullptr : wizard.dialog.TreeEntry(row.parent))
            << text.toStdString();
    }
    // The last entry in the order of the expanded tree.
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        last = *it;
    EXPECT_EQ(last, wizard.dialog.TreeEntry(RusianCardWizard::Item28));
}

TEST(RusianCardWizard, OpensOnTheWholeCardWithColoursAndAllEntriesShown)
{
    RusianCardData card = FullCard();
    Wizard wizard(&card, QStringLiteral("Card"));
    EXPECT_EQ(wizard.Tree()->currentItem(), wizard.dialog.TreeEntry(RusianCardWizard::WholeCard));
    ASSERT_NE(wizard.Page(), nullptr);
    EXPECT_EQ(wizard.Page()->findChild<QGroupBox*>()->title(), U(u8"Медицинская карта"));
    EXPECT_EQ(wizard.dialog.windowTitle(), U(u8"Card - Петров Иван Сергеевич"));
    auto switches = wizard.dialog.findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
    QCheckBox* colours = nullptr;
    QCheckBox* unfilled = nullptr;
    for (QCheckBox* box : wizard.dialog.findChildren<QCheckBox*>()) {
        if (box->text() == U(u8"Показать разделы разным цветом"))
            colours = box;
        if (box->text() == U(u8"Показать только незаполненные"))
            unfilled = box;
    }
    ASSERT_TRUE(colours && unfilled);
    EXPECT_TRUE(colours->isChecked());
    EXPECT_FALSE(unfilled->isChecked());
    for (QTreeWidgetItemIterator it(wizard.Tree()); *it; ++it)
        EXPECT_TRUE(!(*it)->childCount() || (*it)->isExpanded()) << (*it)->text(0).toStdString();

    // Colours follow the record's completeness; the whole-card entry keeps the standard colour.
    const QBrush standard = QTreeWidgetItem().foreground(0);
    EXPECT_EQ(wizard.dialog.TreeEntry(RusianCardWizard::WholeCard)->foreground(0), standard);
    EXPECT_EQ(wizard.dialog.TreeEntry(RusianCardWizard::Item1)->foreground(0).color(), card.NameColor());
    EXPECT_EQ(wizard.dialog.TreeEntry(RusianCardWizard::Item18)->foreground(0).color(), card.AnamnesisColor());
    EXPECT_EQ(wizard.dialog.TreeEntry(RusianCardWizard::PassportPart)->foreground(0).color(), card.PassportPartColor());
    wizard.Click(colours);
    EXPECT_FALSE(colours->isChecked());
    for (QTreeWidgetItemIterator it(wizard.Tree()); *it; ++it)
        EXPECT_EQ((*it)->foreground(0), standard);
    wizard.Click(colours);
    EXPECT_EQ(wizard.dialog.TreeEntry(RusianCardWizard::Item2)->foreground(0).color(), card.SexColor());

    // Unfilled only: filled items go, the whole card and the passport part stay.
    wizard.Click(unfilled);
    EXPECT_TRUE(unfilled->isChecked());
    EXPECT_TRUE(wizard.dialog.TreeEntry(RusianCardWizard::Item1)->isHidden());
    EXPECT_TRUE(wizard.dialog.TreeEntry(RusianCardWizard::Item17_3)->isHidden());
    EXPECT_FALSE(wizard.dialog.TreeEntry(RusianCardWizard::Item18)->isHidden());
    EXPECT_FALSE(wizard.dialog.TreeEntry(RusianCardWizard::WholeCard)->isHidden());
    EXPECT_FALSE(wizard.dialog.TreeEntry(RusianCardWizard::PassportPart)->isHidden());
    ASSERT_NE(wizard.Page(), nullptr); // the page on show was stored and built again
    wizard.Click(unfilled);
    EXPECT_FALSE(wizard.dialog.TreeEntry(RusianCardWizard::Item1)->isHidden());
    wizard.Screenshot(QStringLiteral("whole_card"));
}

TEST(RusianCardWizard, SizeFollowsTheDesktop)
{
    const std::pair<QSize, QSize> cases[] = {
        {{1366, 768}, {1366, 768}}, {{1920, 1080}, {1366, 768}}, {{1365, 1024}, {800, 600}},
        {{1920, 767}, {800, 600}},  {{0, 0}, {800, 600}},
    };
    for (const auto& [desktop, size] : cases)
        EXPECT_EQ(RusianCardWizard::SizeForDesktop(desktop), size) << desktop.width() << "x" << desktop.height();
}

TEST(RusianCardWizard, NavigationButtonsWalkTheItemsThatHavePages)
{
    RusianCardData card;
    Wizard wizard(&card);
    QPushButton* buttons[4] = {}; // previous topic, previous item, next item, next topic, left to right
    // The buttons of the dialog itself, not those of a page.
    auto row = wizard.dialog.findChildren<QPushButton*>();
    const QScrollArea* pages = wizard.dialog.findChild<QScrollArea*>();
    row.erase(std::remove_if(row.begin(), row.end(), [pages](QPushButton* b) { return pages->isAncestorOf(b); }), row.end());
    std::sort(row.begin(), row.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    ASSERT_EQ(row.size(), 4);
    std::copy(row.begin(), row.end(), buttons);
    for (QPushButton* button : buttons) {
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_FALSE(button->icon().isNull());
    }
    enum Button { PrevTopic, PrevItem, NextItem, NextTopic };
    struct Case {
        Entry start;
        Button button;
        Entry expected;
    };
    const Case cases[] = {
        {RusianCardWizard::WholeCard, PrevItem, RusianCardWizard::WholeCard},
        {RusianCardWizard::WholeCard, PrevTopic, RusianCardWizard::WholeCard},
        {RusianCardWizard::WholeCard, NextItem, RusianCardWizard::PassportPart},
        {RusianCardWizard::WholeCard, NextTopic, RusianCardWizard::PassportPart},
        {RusianCardWizard::Item16_2, NextItem, RusianCardWizard::Item17},
        {RusianCardWizard::Item16_1, PrevItem, RusianCardWizard::Item16},
        {RusianCardWizard::Item3, PrevTopic, RusianCardWizard::PassportPart},
        {RusianCardWizard::PassportPart, PrevTopic, RusianCardWizard::WholeCard},
        {RusianCardWizard::Item17_3, NextItem, RusianCardWizard::Item18},
        {RusianCardWizard::Item5, NextTopic, RusianCardWizard::Item18},
        {RusianCardWizard::Item18_3, PrevTopic, RusianCardWizard::Item18},
        {RusianCardWizard::Item18, PrevTopic, RusianCardWizard::PassportPart},
        {RusianCardWizard::Item18_9_2, NextItem, RusianCardWizard::Item18_10},
        {RusianCardWizard::Item18_10, NextItem, RusianCardWizard::Item19},
        {RusianCardWizard::Item18_10, NextTopic, RusianCardWizard::Item19},
        {RusianCardWizard::Item19_1_7, NextItem, RusianCardWizard::Item19_2},
        {RusianCardWizard::Item19_2_4, NextItem, RusianCardWizard::Item20},
        {RusianCardWizard::Item19_2_2, PrevTopic, RusianCardWizard::Item19},
        {RusianCardWizard::Item20_2_4, NextItem, RusianCardWizard::Item20_3},
        {RusianCardWizard::Item20_3_5, NextItem, RusianCardWizard::Item20_4},
        {RusianCardWizard::Item20_4_3_2, NextItem, RusianCardWizard::Item21},
        {RusianCardWizard::Item20_4_1_3, NextTopic, RusianCardWizard::Item21},
        {RusianCardWizard::Item21_1_4, NextItem, RusianCardWizard::Item21_2},
        {RusianCardWizard::Item21_2_9, NextItem, RusianCardWizard::Item22},
        {RusianCardWizard::Item22, PrevItem, RusianCardWizard::Item21_2_9},
        {RusianCardWizard::Item22, PrevTopic, RusianCardWizard::Item21},
        {RusianCardWizard::Item21, PrevTopic, RusianCardWizard::Item20},
        {RusianCardWizard::Item20, PrevTopic, RusianCardWizard::Item19},
        {RusianCardWizard::Item19, PrevTopic, RusianCardWizard::Item18},
        {RusianCardWizard::Item22_4, PrevTopic, RusianCardWizard::Item22},
        {RusianCardWizard::Item22_5, NextTopic, RusianCardWizard::Item23},
        {RusianCardWizard::Item23, PrevItem, RusianCardWizard::Item22_5},
        {RusianCardWizard::Item27, NextItem, RusianCardWizard::Item28},
        {RusianCardWizard::Item28, NextItem, RusianCardWizard::Item28},
        {RusianCardWizard::Item28, NextTopic, RusianCardWizard::Item28},
        {RusianCardWizard::Item28, PrevTopic, RusianCardWizard::Item27},
    };
    for (const Case& step : cases) {
        wizard.Choose(step.start);
        QLineEdit elsewhere(&wizard.dialog);
        elsewhere.show();
        elsewhere.setFocus();
        wizard.Click(buttons[step.button]);
        EXPECT_EQ(wizard.Tree()->currentItem(), wizard.dialog.TreeEntry(step.expected))
            << wizard.dialog.TreeEntry(step.start)->text(0).toStdString() << " button " << step.button;
        EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.Tree()->hasFocus(); }));
        EXPECT_EQ(wizard.Page()->parentWidget(), wizard.dialog.findChild<QScrollArea*>()->viewport());
    }
    // Every item of the card has its page and can be chosen.
    for (int index = 0; index < RusianCardWizard::EntryCount; ++index) {
        EXPECT_TRUE(RusianCardWizard::HasPage(static_cast<Entry>(index))) << index;
        EXPECT_TRUE(wizard.dialog.TreeEntry(static_cast<Entry>(index))->flags() & Qt::ItemIsEnabled) << index;
    }
}

// ---- Round trips -------------------------------------------------------------------------------

// Every page built from the full record and left again gives the record back, field by field;
// nothing is changed by opening, by leaving a page or by closing.
TEST(RusianCardWizard, EveryPageStoresBackWhatItShowed)
{
    // The full record holds findings that contradict each other; the first page on opening
    // settles them (see FirstPageSettlesWhatTheRecordHoldsAtOnce). From then on every page shows
    // and stores back exactly what the record holds.
    RusianCardData expected = FullCard();
    {
        Wizard wizard(&expected);
        wizard.dialog.accept();
    }
    for (int index = 0; index < RusianCardWizard::EntryCount; ++index) {
        const auto entry = static_cast<Entry>(index);
        if (!RusianCardWizard::HasPage(entry))
            continue;
        RusianCardData card = expected;
        {
            Wizard wizard(&card);
            const std::string name = wizard.dialog.TreeEntry(entry)->text(0).toStdString();
            SCOPED_TRACE(name);
            // Opening built the whole card; choosing the entry stores it and builds the entry's page.
            if (entry != RusianCardWizard::WholeCard)
                wizard.Choose(entry);
            ASSERT_NE(wizard.Page(), nullptr);
            wizard.Screenshot(QStringLiteral("page_%1").arg(index));
            wizard.dialog.accept();
            EXPECT_EQ(wizard.Page(), nullptr);
        }
        ExpectCardEqual(card, expected);
    }
}

// The page the wizard opens on is filled while the wizard is idle, so the rules of its controls
// run on the stored values: of a finding and its "normal" box the one filled last wins, and a code
// stored in a picker is written into its text. The record reads so once the page is left.
TEST(RusianCardWizard, FirstPageSettlesWhatTheRecordHoldsAtOnce)
{
    RusianCardData card;
    card.UpperLipFrenum = {true, true, false, true};                // short, wide and normal
    card.Mucosa = {true, false, true, false, false, false, true};   // two findings and normal
    card.ReferralMainDiagnosis = L"диагноз";
    card.ReferralIcdCode = 5;
    card.ExternalCause = L"";
    card.DiagnosisIcdCode = 3;
    card.NeighbourContactsCorrect = true;
    card.Tremas = {true, true, false};
    card.JawAsymmetry = {true, false, true, true};                  // upper, TMJ and none
    {
        Wizard wizard(&card);
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.UpperLipFrenum, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_EQ(card.Mucosa, (std::array<bool, 7>{false, false, false, false, false, false, true}));
    EXPECT_EQ(QString::fromStdWString(card.ReferralMainDiagnosis),
              U(u8"диагноз\nK00.4 Нарушения формирования зубов"));
    EXPECT_EQ(card.ReferralIcdCode, 0);
    EXPECT_EQ(QString::fromStdWString(card.ExternalCause), U(u8"\nK00.2 Аномалии размеров и формы зубов"));
    EXPECT_EQ(card.DiagnosisIcdCode, 0);
    // "Правильный" unchecks the tremas' box; the arches ticked inside it are kept.
    EXPECT_TRUE(card.NeighbourContactsCorrect);
    EXPECT_EQ(card.Tremas, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(card.JawAsymmetry, (std::array<bool, 4>{false, false, false, true}));

    // Opened again, the settled record stays as it is; a page chosen later is filled with the
    // wizard busy and shows what the record holds.
    const RusianCardData settled = card;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item16_1);
        EXPECT_EQ(wizard.Page()->findChild<QComboBox*>()->currentIndex(), 0);
        wizard.dialog.accept();
    }
    ExpectCardEqual(card, settled);
}

TEST(RusianCardWizard, AFreshRecordStaysEmptyAndMissingDatesStayMissing)
{
    RusianCardData card;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item3);
        auto* date = wizard.Page()->findChild<QDateEdit*>();
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->displayFormat(), QStringLiteral("dd.MM.yyyy"));
        EXPECT_TRUE(date->calendarPopup());
        EXPECT_EQ(date->text(), U(u8"не указана"));
        wizard.Choose(RusianCardWizard::Item16);
        EXPECT_FALSE(wizard.Box(u8"16. Направлен мед. организацией")->isChecked());
        EXPECT_FALSE(wizard.Page()->findChild<QTextEdit*>()->isEnabled());
        EXPECT_EQ(wizard.Page()->findChild<QComboBox*>()->currentText(), U(u8"Выбрать"));
        wizard.dialog.reject();
    }
    ExpectCardEqual(card, RusianCardData());
    EXPECT_FALSE(card.BirthDate.isValid());
    EXPECT_FALSE(card.ConsentDateTime.isValid());
    EXPECT_EQ(card.ConsentColor(), RusianCardData::NotFilledColor());
    EXPECT_EQ(card.BirthDateColor(), RusianCardData::NotFilledColor());
}

TEST(RusianCardWizard, DatesOfTheEditorRangeRoundTrip)
{
    // The editors' earliest date and those before it are real dates too when a card holds them.
    for (const QDate& date :
         {QDate(2000, 1, 1), QDate(1900, 1, 2), QDate(2024, 2, 29), QDate(1900, 1, 1), QDate(1850, 7, 4)}) {
        RusianCardData card;
        card.BirthDate = date;
        {
            Wizard wizard(&card);
            wizard.Choose(RusianCardWizard::Item3);
            EXPECT_EQ(wizard.Page()->findChild<QDateEdit*>()->text(), date.toString(QStringLiteral("dd.MM.yyyy")));
            wizard.dialog.accept();
        }
        EXPECT_EQ(card.BirthDate, date);
    }
}

// Codes that no box stands for show no box checked and are stored as 0.
TEST(RusianCardWizard, UnknownChoiceCodesShowNothingAndStoreZero)
{
    struct Case {
        Entry entry;
        int RusianCardData::*field;
        int stored;
    };
    const Case cases[] = {
        {RusianCardWizard::Item2, &RusianCardData::Sex, 3},
        {RusianCardWizard::Item2, &RusianCardData::Sex, -1},
        {RusianCardWizard::Item5, &RusianCardData::Locality, 3},
        {RusianCardWizard::Item6, &RusianCardData::MaritalStatus, 5},
        {RusianCardWizard::Item7, &RusianCardData::Education, 10},
        {RusianCardWizard::Item8, &RusianCardData::Employment, 8},
        {RusianCardWizard::Item14, &RusianCardData::PaymentKind, 6},
        {RusianCardWizard::Item15, &RusianCardData::BenefitCategory, 11},
        {RusianCardWizard::Item18_1, &RusianCardData::MotherHealthTrimester, 5},
        {RusianCardWizard::Item18_1, &RusianCardData::MotherHealthTrimester, -1},
        {RusianCardWizard::Item18_2, &RusianCardData::BirthTerm, 3},
        {RusianCardWizard::Item18_3, &RusianCardData::FeedingKind, 4},
        {RusianCardWizard::Item18_9_2, &RusianCardData::ApplianceKind, 3},
        {RusianCardWizard::Item19_1_3, &RusianCardData::FaceSymmetry, 3},
        {RusianCardWizard::Item19_1_4, &RusianCardData::ChinShift, 4},
        {RusianCardWizard::Item19_2_4, &RusianCardData::ChinPosition, -2},
        {RusianCardWizard::Item22_1_1, &RusianCardData::EschlerBittnerProfile, 5},
        {RusianCardWizard::Item22_1_2, &RusianCardData::IlyinaMarkosyanMidline, 4},
        {RusianCardWizard::Item22_1_2, &RusianCardData::IlyinaMarkosyanShift, 3},
        {RusianCardWizard::Item22_1_3, &RusianCardData::LipClosureTest, 3},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        card.*test.field = test.stored;
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            for (QCheckBox* box : wizard.Page()->findChildren<QCheckBox*>())
                EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
            wizard.dialog.accept();
        }
        EXPECT_EQ(card.*test.field, 0) << test.stored;
    }
}

// ---- Edits as a user makes them ----------------------------------------------------------------

// Clicks on the check boxes of a choice, the code stored when the page is left.
TEST(RusianCardWizard, ChoiceClicksStoreTheCodeOfTheOneCheckedBox)
{
    struct Case {
        Entry entry;
        int RusianCardData::*field;
        int stored;
        std::vector<const char*> clicks;
        int expected;
    };
    const Case cases[] = {
        {RusianCardWizard::Item2, &RusianCardData::Sex, 0, {u8"жен. - 2"}, 2},
        {RusianCardWizard::Item5, &RusianCardData::Locality, 1, {u8"сельская - 2"}, 2},
        {RusianCardWizard::Item5, &RusianCardData::Locality, 1, {u8"городская - 1"}, 0},
        {RusianCardWizard::Item6, &RusianCardData::MaritalStatus, 0, {u8"не состоит в браке – 3", u8"неизвестно – 4"}, 4},
        // One choice across the two inner boxes of items 7 and 8.
        {RusianCardWizard::Item7, &RusianCardData::Education, 1, {u8"основное – 6"}, 6},
        {RusianCardWizard::Item7, &RusianCardData::Education, 0, {u8"нcачальное – 7"}, 7},
        {RusianCardWizard::Item8, &RusianCardData::Employment, 2, {u8"студенты и учащиеся – 7"}, 7},
        {RusianCardWizard::Item14, &RusianCardData::PaymentKind, 3, {u8"другое – 5"}, 5},
        {RusianCardWizard::Item14, &RusianCardData::PaymentKind, 3, {u8"другое – 5", u8"другое – 5"}, 0},
        {RusianCardWizard::Item15, &RusianCardData::BenefitCategory, 10, {u8"инв. II гр. – 6"}, 6},
        {RusianCardWizard::Item18_1, &RusianCardData::MotherHealthTrimester, 1, {"II"}, 2},
        {RusianCardWizard::Item18_1, &RusianCardData::MotherHealthTrimester, 0, {"II", "II"}, 0},
        {RusianCardWizard::Item18_1, &RusianCardData::MotherHealthTrimester, 0, {u8"нет"}, 4},
        {RusianCardWizard::Item18_2, &RusianCardData::BirthTerm, 1, {u8"недоношен"}, 2},
        {RusianCardWizard::Item18_3, &RusianCardData::FeedingKind, 2, {u8"смешанное"}, 3},
        {RusianCardWizard::Item18_3, &RusianCardData::FeedingKind, 3, {u8"искусственное c"}, 2},
        {RusianCardWizard::Item19_1_3, &RusianCardData::FaceSymmetry, 1, {u8"да"}, 0},
        {RusianCardWizard::Item19_1_4, &RusianCardData::ChinShift, 1, {u8"нет"}, 3},
        {RusianCardWizard::Item19_2_1, &RusianCardData::ProfileType, 0, {u8"выпуклый(б)"}, 2},
        {RusianCardWizard::Item19_2_3, &RusianCardData::LowerLipPosition, 3, {u8"западает", u8"выступает"}, 1},
        {RusianCardWizard::Item20_1_4, &RusianCardData::Tongue, 1, {u8"в норме"}, 3},
        {RusianCardWizard::Item20_1_5, &RusianCardData::OralVestibule, 2, {u8"мелкое", u8"мелкое"}, 0},
        {RusianCardWizard::Item20_2_1, &RusianCardData::Dentition, 0, {u8"смена зубов"}, 2},
        {RusianCardWizard::Item20_2_2, &RusianCardData::OralHygiene, 1, {u8"плохая"}, 3},
        {RusianCardWizard::Item15, &RusianCardData::BenefitCategory, 0, {u8"прочие – 10 (указать)"}, 10},
        {RusianCardWizard::Item22_1_1, &RusianCardData::EschlerBittnerProfile, 0, {u8"выдвижение невозможно"}, 4},
        {RusianCardWizard::Item22_1_1, &RusianCardData::EschlerBittnerProfile, 3, {u8"не изменился"}, 2},
        {RusianCardWizard::Item22_1_1, &RusianCardData::EschlerBittnerProfile, 3, {u8"не изменился", u8"не изменился"}, 0},
        {RusianCardWizard::Item22_1_2, &RusianCardData::IlyinaMarkosyanShift, 0, {u8"возможен:"}, 1},
        {RusianCardWizard::Item22_1_2, &RusianCardData::IlyinaMarkosyanMidline, 1, {u8"смещение усиливается"}, 3},
        {RusianCardWizard::Item22_1_3, &RusianCardData::LipClosureTest, 1, {u8"без напряжения"}, 2},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        card.*test.field = test.stored;
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            for (const char* caption : test.clicks)
                wizard.Click(wizard.Check(caption));
            int checked = 0;
            for (QCheckBox* box : wizard.Page()->findChildren<QCheckBox*>())
                checked += box->isChecked();
            EXPECT_EQ(checked, test.expected ? 1 : 0);
            wizard.Choose(RusianCardWizard::WholeCard);
            wizard.dialog.accept();
        }
        EXPECT_EQ(card.*test.field, test.expected) << test.clicks.front();
    }
}

TEST(RusianCardWizard, TypedNamesReachTheRecordAndTheTitle)
{
    RusianCardData card;
    card.Surname = L"Петров";
    Wizard wizard(&card, QStringLiteral("Card"));
    EXPECT_EQ(wizard.dialog.windowTitle(), U(u8"Card - Петров  "));
    wizard.Choose(RusianCardWizard::Item1);
    const auto edits = wizard.Edits();
    ASSERT_EQ(edits.size(), 3u);
    wizard.Type(edits[0], U(u8"-Водкин"));
    // Tab walks surname, first name, patronymic.
    QTest::keyClick(edits[0], Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edits[1]->hasFocus(); }));
    Wizard::TypeKeys(edits[1], U(u8"Кузьма"));
    QTest::keyClick(edits[1], Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edits[2]->hasFocus(); }));
    Wizard::TypeKeys(edits[2], U(u8"Сергеевич"));
    wizard.Choose(RusianCardWizard::Item2);
    EXPECT_EQ(card.Surname, L"Петров-Водкин");
    EXPECT_EQ(card.FirstName, L"Кузьма");
    EXPECT_EQ(card.Patronymic, L"Сергеевич");
    // Leaving item 1 names the card itself, the first name before the surname.
    EXPECT_EQ(wizard.dialog.windowTitle(), U(u8"МЕДИЦИНСКАЯ КАРТА - Кузьма Петров-Водкин Сергеевич"));
    EXPECT_EQ(card.CurrentItemRow, 1); // item 2 is the second entry of the passport part
}

TEST(RusianCardWizard, LeavingItemOneWithEmptyNamesKeepsTheBlanksOfTheTitle)
{
    RusianCardData card;
    Wizard wizard(&card, QStringLiteral("Card"));
    EXPECT_EQ(wizard.dialog.windowTitle(), QStringLiteral("Card -   "));
    wizard.Choose(RusianCardWizard::Item1);
    wizard.Choose(RusianCardWizard::Item2);
    EXPECT_EQ(wizard.dialog.windowTitle(), U(u8"МЕДИЦИНСКАЯ КАРТА -   "));
}

TEST(RusianCardWizard, ClosingWritesThePageOnShow)
{
    for (bool accept : {true, false}) {
        RusianCardData card;
        {
            Wizard wizard(&card);
            wizard.Choose(RusianCardWizard::Item4);
            const auto edits = wizard.Edits();
            ASSERT_EQ(edits.size(), 8u);
            wizard.Type(edits[1], U(u8"Центральный"));
            wizard.Type(edits[7], QStringLiteral("112"));
            if (accept)
                wizard.dialog.accept();
            else
                QTest::keyClick(&wizard.dialog, Qt::Key_Escape);
            EXPECT_FALSE(wizard.dialog.isVisible());
        }
        EXPECT_EQ(card.RegistrationDistrict, L"Центральный") << accept;
        EXPECT_EQ(card.Phone, L"112") << accept;
        EXPECT_EQ(card.RegistrationRegion, L"") << accept;
    }
}

// The item-click slot, connected to nothing, exchanges the page as a change of the current item
// does: the page on show is stored and the clicked item's page comes, the one a user's choice of
// that item shows; a null item leaves no page.
TEST(RusianCardWizard, TheItemClickSlotExchangesThePageAsAChangeOfTheCurrentItemDoes)
{
    const auto captions = [](const QWidget* page) {
        QStringList texts;
        for (const QGroupBox* box : page->findChildren<QGroupBox*>())
            texts << box->title();
        for (const QCheckBox* box : page->findChildren<QCheckBox*>())
            texts << box->text();
        for (const QLabel* label : page->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    QStringList chosen;
    {
        RusianCardData card;
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item5);
        chosen = captions(wizard.Page());
    }
    ASSERT_FALSE(chosen.isEmpty());

    RusianCardData card;
    Wizard wizard(&card);
    wizard.Choose(RusianCardWizard::Item4);
    const auto edits = wizard.Edits();
    ASSERT_EQ(edits.size(), 8u);
    wizard.Type(edits[7], QStringLiteral("112"));
    wizard.dialog.myItemClicked(wizard.dialog.TreeEntry(RusianCardWizard::Item5), 0);
    EXPECT_EQ(card.Phone, L"112") << "stored as the page was left";
    ASSERT_NE(wizard.Page(), nullptr);
    EXPECT_EQ(captions(wizard.Page()), chosen);
    wizard.dialog.myItemClicked(nullptr, 0);
    EXPECT_EQ(wizard.Page(), nullptr);
}

// A page that fails to build ends the exchange where it failed: the page left is stored, no page
// is shown, and one log line says why; nothing escapes the exchange.
TEST(RusianCardWizard, APageThatFailsToBuildEndsTheExchangeWithThePageLeftStored)
{
    Tovo::Test::LogCapture log;
    RusianCardData card;
    Wizard wizard(&card);
    wizard.Choose(RusianCardWizard::Item4);
    const auto edits = wizard.Edits();
    ASSERT_EQ(edits.size(), 8u);
    wizard.Type(edits[7], QStringLiteral("112"));
    {
        Tovo::Test::FailingTranslator failing("Pick photo from model pictures");
        EXPECT_NO_THROW(wizard.dialog.myItemClicked(wizard.dialog.TreeEntry(RusianCardWizard::Item19_2), 0));
    }
    EXPECT_EQ(card.Phone, L"112");
    EXPECT_EQ(wizard.Page(), nullptr);
    EXPECT_EQ(log.Count(QStringLiteral("RusianCardWizard::ReDrawItem page exchange failed: no translation")), 1)
        << log.Printed();
}

TEST(RusianCardWizard, CodePickerAppendsEntriesToTheDiagnosis)
{
    RusianCardData card;
    card.IsReferred = true;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item16_1);
        auto* combo = wizard.Page()->findChild<QComboBox*>();
        auto* text = wizard.Page()->findChild<QTextEdit*>();
        ASSERT_TRUE(combo && text);
        EXPECT_EQ(combo->count(), 22);
        EXPECT_EQ(combo->itemText(21), U(u8"K07.9 Челюстно-лицевая аномалия неуточненная"));
        EXPECT_EQ(combo->itemText(16).at(0).unicode(), u'K'); // a Latin K
        // Chosen from the list, then with the arrow key: each choice is appended as a new line and
        // the picker shows "Выбрать" again.
        combo->setCurrentIndex(15);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(text->toPlainText(), U(u8"\nK07.2 Аномалии соотношений зубных дуг"));
        combo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentText(), U(u8"Выбрать"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(QString::fromStdWString(card.ReferralMainDiagnosis),
              U(u8"\nK07.2 Аномалии соотношений зубных дуг\nK00.0 Адентия"));
    EXPECT_EQ(card.ReferralIcdCode, 0);
}

TEST(RusianCardWizard, UncheckingTheReferralClearsItsDiagnosis)
{
    RusianCardData card = FullCard();
    card.ReferralIcdCode = 0;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item16);
        QGroupBox* box = wizard.Box(u8"16. Направлен мед. организацией");
        wizard.ToggleTitle(box);
        EXPECT_FALSE(box->isChecked());
        for (QTextEdit* text : wizard.Page()->findChildren<QTextEdit*>()) {
            EXPECT_TRUE(text->toPlainText().isEmpty());
            EXPECT_FALSE(text->isEnabled());
        }
        wizard.ToggleTitle(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(wizard.Page()->findChild<QTextEdit*>()->isEnabled());
        wizard.Type(wizard.Page()->findChild<QTextEdit*>(), QStringLiteral("<b>"));
        wizard.Screenshot(QStringLiteral("referral_rechecked"));
        wizard.dialog.accept();
    }
    EXPECT_TRUE(card.IsReferred);
    EXPECT_EQ(card.ReferralMainDiagnosis, L"<b>");
    EXPECT_EQ(card.ReferralComplications, L"");
}

// The referral's clearing: false empties what the page on show holds of 16.1 and 16.2 (the code
// back to the list's first entry), true changes nothing; pages not on show keep their values. (A
// stored code other than the first is written into the diagnosis when its page is shown.)
TEST(RusianCardWizard, ReferralClearingEmptiesWhatThePageShows)
{
    struct Case {
        Entry entry;
        bool checked;
        std::wstring diagnosis;
        std::wstring complications;
    };
    const Case cases[] = {
        {RusianCardWizard::Item16, false, L"", L""},
        {RusianCardWizard::Item16, true, L"J34", L"отёк"},
        {RusianCardWizard::Item16_2, false, L"J34", L""},
        {RusianCardWizard::Item16_1, false, L"", L"отёк"},
        {RusianCardWizard::Item17, false, L"J34", L"отёк"},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        card.IsReferred = true;
        card.ReferralMainDiagnosis = L"J34";
        card.ReferralComplications = L"отёк";
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            wizard.dialog.Group16Click(test.checked);
            wizard.dialog.accept();
        }
        SCOPED_TRACE(testing::Message() << test.entry << " " << test.checked);
        EXPECT_EQ(card.ReferralMainDiagnosis, test.diagnosis);
        EXPECT_EQ(card.ReferralIcdCode, 0);
        EXPECT_EQ(card.ReferralComplications, test.complications);
        EXPECT_TRUE(card.IsReferred);
    }
}

TEST(RusianCardWizard, ReferralSubPagesAloneStayEditable)
{
    RusianCardData card;
    card.IsReferred = false;
    for (Entry entry : {RusianCardWizard::Item16_1, RusianCardWizard::Item16_2}) {
        Wizard wizard(&card);
        wizard.Choose(entry);
        EXPECT_TRUE(wizard.Page()->findChild<QTextEdit*>()->isEnabled());
        wizard.Type(wizard.Page()->findChild<QTextEdit*>(), QStringLiteral("x"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.ReferralMainDiagnosis, L"x");
    EXPECT_EQ(card.ReferralComplications, L"x");
    EXPECT_FALSE(card.IsReferred);
}

TEST(RusianCardWizard, UncheckingFunctionalComplaintsClearsTheBoxButNotTheNote)
{
    RusianCardData card = FullCard();
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item17_3);
        QGroupBox* box = wizard.Box(u8"17.3. •функциональные (со слов родителей):");
        wizard.ToggleTitle(box);
        const auto edits = wizard.Edits();
        ASSERT_EQ(edits.size(), 2u);
        EXPECT_TRUE(edits[1]->isEnabled());
        wizard.Type(edits[1], QStringLiteral("!"));
        wizard.Screenshot(QStringLiteral("functional_unchecked"));
        wizard.dialog.accept();
    }
    EXPECT_FALSE(card.HasFunctionalComplaints);
    EXPECT_FALSE(card.LipsNotClosed || card.InfantileSwallowing || card.Bruxism || card.SluggishChewing ||
                 card.TmjDysfunction);
    EXPECT_FALSE(card.SpeechDisorder);
    EXPECT_EQ(card.SpeechDisorderText, L"");
    EXPECT_FALSE(card.HabitualMandibleShift || card.MandibleShiftForward || card.MandibleShiftSideways);
    EXPECT_EQ(card.FunctionalComplaintsNote, L"храп!");
    // The complaints of 17.1 and 17.2 are not part of the box.
    EXPECT_TRUE(card.HasAestheticComplaints && card.HasMorphologicalComplaints);
}

TEST(RusianCardWizard, WizardWithoutRecordEditsOneOfItsOwn)
{
    RusianCardWizard wizard(nullptr, nullptr, QStringLiteral("T"));
    ASSERT_NE(wizard.Card(), nullptr);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("T -   "));
    wizard.reject();
    EXPECT_FALSE(wizard.Card()->BirthDate.isValid());
}

// The record made for a null card is the caller's to keep: it stays readable after the wizard is
// deleted, and is neither freed twice nor leaked (the sanitizers check both at exit).
TEST(RusianCardWizard, TheRecordMadeForNoCardOutlivesTheWizard)
{
    auto wizard = std::make_unique<RusianCardWizard>(nullptr, nullptr, QStringLiteral("T"));
    RusianCardData* edited = wizard->Card();
    wizard->reject();
    std::unique_ptr<RusianCardData> card = wizard->TakeNewCard();
    ASSERT_EQ(card.get(), edited);
    EXPECT_EQ(wizard->TakeNewCard(), nullptr) << "handed over once";
    wizard.reset();
    EXPECT_FALSE(card->BirthDate.isValid());
    card->FunctionalComplaintsNote = L"kept";
    EXPECT_EQ(card->FunctionalComplaintsNote, L"kept");

    RusianCardData given;
    RusianCardWizard other(nullptr, &given, QStringLiteral("T"));
    EXPECT_EQ(other.TakeNewCard(), nullptr) << "a record the caller gave stays the caller's";
    EXPECT_EQ(other.Card(), &given);
}

// Each question's two boxes: "ДА" gives 1, "НЕТ" 2, a second click on the checked box none.
TEST(RusianCardWizard, QuestionnaireAnswersAreStoredPerQuestion)
{
    RusianCardData card;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item18_10);
        const auto boxes = wizard.Page()->findChildren<Tovo::Components::RusianCheckBox*>();
        ASSERT_EQ(boxes.size(), 52);
        // Question k: k % 3 == 0 yes, 1 yes then no, 2 no twice (no answer).
        for (int question = 0; question < 26; ++question) {
            QAbstractButton* yes = boxes[2 * question];
            QAbstractButton* no = boxes[2 * question + 1];
            wizard.dialog.findChild<QScrollArea*>()->ensureWidgetVisible(yes);
            switch (question % 3) {
            case 0: wizard.Click(yes); break;
            case 1: wizard.Click(yes), wizard.Click(no); break;
            default: wizard.Click(no), wizard.Click(no); break;
            }
            EXPECT_FALSE(yes->isChecked() && no->isChecked()) << question;
        }
        const auto edits = wizard.Edits();
        ASSERT_EQ(edits.size(), 10u);
        wizard.Type(edits[8], QStringLiteral("10-15"));
        wizard.Screenshot(QStringLiteral("questionnaire"));
        wizard.dialog.accept();
    }
    const auto& a = card.AnamnesisAnswers;
    const int answers[26] = {a.SeriousDiseases, a.Hospitalised, a.UnderTreatment, a.TakesMedication, a.ListedDiseases,
                             a.Cardiovascular, a.Hypertension, a.Diabetes, a.ViralHepatitis, a.GastritisOrUlcer,
                             a.Rheumatic, a.KidneyDisease, a.VisionProblems, a.BloodDisease, a.NervousDisorders,
                             a.Asthma, a.OtherDiseases, a.DrugAllergy, a.AnaesthesiaSideEffects, a.BleedingTendency,
                             a.HaematomaTendency, a.InfectionSusceptibility, a.Smokes, a.Pregnancy, a.Contraceptives,
                             a.LastBloodTest};
    for (int question = 0; question < 26; ++question)
        EXPECT_EQ(answers[question], (question % 3 == 0) ? 1 : (question % 3 == 1) ? 2 : 0) << question;
    EXPECT_EQ(a.SmokingText, L"10-15");
}

// The anamnesis page and the whole card stack items 18.1 to 18.10 in their order, the questionnaire
// last; answers given on the questionnaire's own page show there, and those changed there are kept.
TEST(RusianCardWizard, AnamnesisPagesStackTheQuestionnaireLast)
{
    const QRegularExpression item(QStringLiteral("^18\\.(\\d+)\\. "));
    for (Entry entry : {RusianCardWizard::Item18, RusianCardWizard::WholeCard}) {
        RusianCardData card;
        {
            Wizard wizard(&card);
            wizard.Choose(RusianCardWizard::Item18_10);
            auto boxes = wizard.Page()->findChildren<Tovo::Components::RusianCheckBox*>();
            ASSERT_EQ(boxes.size(), 52);
            wizard.dialog.findChild<QScrollArea*>()->ensureWidgetVisible(boxes[45]);
            wizard.Click(boxes[45]); // the smoking question, "НЕТ"
            wizard.Type(wizard.Edits()[8], QStringLiteral("5"));
            wizard.Choose(entry);

            // The sub-items from top to bottom.
            std::vector<std::pair<int, int>> shown; // (top on the page, item number)
            for (QGroupBox* box : wizard.Page()->findChildren<QGroupBox*>()) {
                const QRegularExpressionMatch match = item.match(box->title());
                if (match.hasMatch())
                    shown.emplace_back(box->mapTo(wizard.Page(), QPoint()).y(), match.captured(1).toInt());
            }
            std::sort(shown.begin(), shown.end());
            std::vector<int> order;
            for (const auto& each : shown)
                order.push_back(each.second);
            EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << entry;

            boxes = wizard.Page()->findChildren<Tovo::Components::RusianCheckBox*>();
            ASSERT_EQ(boxes.size(), 52);
            EXPECT_TRUE(boxes[45]->isChecked());
            wizard.dialog.findChild<QScrollArea*>()->ensureWidgetVisible(boxes[44]);
            wizard.Click(boxes[44]); // the smoking question, now "ДА"
            QCheckBox* second = wizard.Check("II");
            wizard.dialog.findChild<QScrollArea*>()->ensureWidgetVisible(second);
            wizard.Click(second);
            wizard.dialog.accept();
        }
        EXPECT_EQ(card.MotherHealthTrimester, 2) << entry;
        EXPECT_EQ(card.AnamnesisAnswers.Smokes, 1) << entry;
        EXPECT_EQ(card.AnamnesisAnswers.SmokingText, L"5") << entry;
    }
}

// The crowding boxes stand right above (upper arch) and below (lower arch) their segment's label;
// each arch keeps them as left, front and right segment, whatever order they stand in on the page.
TEST(RusianCardWizard, CrowdingBoxesAreStoredBySegment)
{
    const char* segments[] = {u8"боковой слева", u8"передний отдел", u8"боковой справа"};
    for (int segment = 0; segment < 3; ++segment) {
        for (const bool upper : {true, false}) {
            RusianCardData card;
            {
                Wizard wizard(&card);
                wizard.Choose(RusianCardWizard::Item20_3_3_4);
                wizard.ToggleTitle(wizard.Box(u8"20.3.3.4. Скученное положение"));
                wizard.Screenshot(QStringLiteral("crowding"));
                QLabel* label = nullptr;
                for (QLabel* candidate : wizard.Page()->findChildren<QLabel*>())
                    if (candidate->text() == U(segments[segment]))
                        label = candidate;
                ASSERT_NE(label, nullptr);
                const QPoint under = label->mapTo(wizard.Page(), label->rect().center());
                // The box nearest the label's column, above it for the upper arch, below for the lower.
                QCheckBox* chosen = nullptr;
                int nearest = 0;
                for (QCheckBox* box : wizard.Page()->findChildren<QCheckBox*>()) {
                    const QPoint at = box->mapTo(wizard.Page(), box->rect().center());
                    const int distance = std::abs(at.x() - under.x());
                    if (box->text().isEmpty() && (at.y() < under.y()) == upper && (!chosen || distance < nearest))
                        chosen = box, nearest = distance;
                }
                ASSERT_NE(chosen, nullptr);
                EXPECT_LE(nearest, 3) << "the box stands beside its label, not above or below it";
                wizard.Click(chosen);
                wizard.dialog.accept();
            }
            std::array<bool, 7> expected{};
            expected[0] = true;
            expected[static_cast<std::size_t>((upper ? 1 : 4) + segment)] = true;
            EXPECT_EQ(card.Crowding, expected) << segment << " " << upper;
        }
    }
}

TEST(RusianCardWizard, EarlierTreatmentBoxEnablesDurationAndAppliance)
{
    RusianCardData card;
    card.TreatmentDuration = 4;
    card.ApplianceKind = 1;
    for (Entry entry : {RusianCardWizard::Item18_9_1, RusianCardWizard::Item18_9_2}) {
        Wizard wizard(&card);
        wizard.Choose(entry);
        EXPECT_FALSE(wizard.Page()->findChild<QGroupBox*>()->isEnabled());
    }
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item18_9);
        QGroupBox* box = wizard.Box(u8"18.9. Проводилось ранее ортодонтическое лечение ");
        QGroupBox* duration = wizard.Box(u8"18.9.1 Длительность лечения");
        QGroupBox* appliance = wizard.Box(u8"18.9.2. Вид аппаратуры ");
        EXPECT_FALSE(duration->isEnabled());
        wizard.ToggleTitle(box);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(duration->isEnabled() && appliance->isEnabled());
        EXPECT_TRUE(wizard.Check(u8"съемная")->isEnabled());
        wizard.ToggleTitle(box);
        EXPECT_FALSE(wizard.Check(u8"съемная")->isChecked());
        wizard.dialog.accept();
    }
    EXPECT_FALSE(card.HadOrthodonticTreatment);
    EXPECT_EQ(card.TreatmentDuration, 0);
    EXPECT_EQ(card.ApplianceKind, 0);
}

// Counts outside the spin boxes' 0 to 99 are shown clamped and stored as shown.
TEST(RusianCardWizard, CountsAreClampedToTheirBoxes)
{
    const std::pair<int, int> cases[] = {{150, 99}, {-3, 0}, {99, 99}, {0, 0}};
    for (const auto& [stored, shown] : cases) {
        RusianCardData card;
        card.FirstTeethEruptionAge = stored;
        card.FrontTeethChangeAge = stored;
        {
            Wizard wizard(&card);
            wizard.Choose(RusianCardWizard::Item18);
            wizard.dialog.accept();
        }
        EXPECT_EQ(card.FirstTeethEruptionAge, shown) << stored;
        EXPECT_EQ(card.FrontTeethChangeAge, shown) << stored;
    }
}

TEST(RusianCardWizard, UncheckingPastDiseasesClearsTheListAndTheOthers)
{
    RusianCardData card = FullCard();
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item18_8);
        wizard.Screenshot(QStringLiteral("past_diseases"));
        QGroupBox* box = wizard.Box(u8"18.8. Перенесенные и сопутствующие заболевания");
        wizard.ToggleTitle(box);
        wizard.ToggleTitle(box);
        EXPECT_TRUE(box->isChecked());
        wizard.Click(wizard.Check(u8"Корь"));
        wizard.dialog.accept();
    }
    EXPECT_TRUE(card.HasPastDiseases);
    std::array<bool, 21> expected{};
    expected[6] = true;
    EXPECT_EQ(card.PastDiseases, expected);
    EXPECT_EQ(card.OtherPastDiseasesText, L"");
}

TEST(RusianCardWizard, DiagnosisCodePickerAppendsToTheExternalCause)
{
    RusianCardData card;
    card.ExternalCause = L"падение";
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item24);
        auto* combo = wizard.Page()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(16);
        EXPECT_EQ(combo->currentText(), U(u8"Выбрать"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(QString::fromStdWString(card.ExternalCause), U(u8"падение\nK07.3 Аномалии положения зубов"));
    EXPECT_EQ(card.DiagnosisIcdCode, 0);
}

TEST(RusianCardWizard, ConsentAndDiaryTakeTheUsersInput)
{
    RusianCardData card;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item27);
        wizard.Click(wizard.Check(u8"Получен отказ"));
        auto* date = wizard.Page()->findChild<QDateEdit*>();
        date->setFocus(Qt::MouseFocusReason);
        date->setDate(QDate(2021, 3, 15));
        auto* time = wizard.Page()->findChildren<QTimeEdit*>().back();
        time->setTime(QTime(10, 30));
        wizard.Choose(RusianCardWizard::Item28);
        auto* diary = wizard.Page()->findChild<Tovo::Components::RussianJurnalPicture*>();
        ASSERT_NE(diary, nullptr);
        // The first square of the first row, a square of the row at y 233-244 (stored as 43), and
        // one square clicked twice; a click between squares changes nothing.
        QTest::mouseClick(diary, Qt::LeftButton, Qt::NoModifier, QPoint(436, 54));
        QTest::mouseClick(diary, Qt::LeftButton, Qt::NoModifier, QPoint(593, 238));
        QTest::mouseClick(diary, Qt::LeftButton, Qt::NoModifier, QPoint(750, 300));
        QTest::mouseClick(diary, Qt::LeftButton, Qt::NoModifier, QPoint(750, 300));
        QTest::mouseClick(diary, Qt::LeftButton, Qt::NoModifier, QPoint(500, 54));
        wizard.Screenshot(QStringLiteral("diary"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.ConsentDateTime, QDateTime(QDate(2021, 3, 15), QTime(10, 30)));
    EXPECT_TRUE(card.ConsentRefused);
    EXPECT_FALSE(card.ConsentGiven);
    std::array<bool, 48> marks{};
    marks[0] = marks[43] = true;
    EXPECT_EQ(card.JournalMarks, marks);
}

// Cells typed at their places on screen land in the elements the record keeps them in.
TEST(RusianCardWizard, InstrumentalTableCellsMapToTheirRecordElements)
{
    struct Case {
        Entry entry;
        int row;
        int column;
        std::wstring (*element)(const RusianCardData&);
    };
    const Case cases[] = {
        // Electromyography: test 6, last muscle, left side after.
        {RusianCardWizard::Item22_2, 27, 15, [](const RusianCardData& c) { return c.Electromyography[95]; }},
        // Test 1, temporal muscle, right side before.
        {RusianCardWizard::Item22_2, 4, 9, [](const RusianCardData& c) { return c.Electromyography[0]; }},
        // Myotonometry: the right half is stored first.
        {RusianCardWizard::Item22_3, 2, 4, [](const RusianCardData& c) { return c.Myotonometry[0]; }},
        {RusianCardWizard::Item22_3, 2, 1, [](const RusianCardData& c) { return c.Myotonometry[3]; }},
        {RusianCardWizard::Item22_3, 4, 6, [](const RusianCardData& c) { return c.Myotonometry[14]; }},
        // Periotestometry: tooth 11 first date, tooth 41 second, tooth 46 third, tooth 26 first.
        {RusianCardWizard::Item22_4, 1, 7, [](const RusianCardData& c) { return c.PeriotestValues[0]; }},
        {RusianCardWizard::Item22_4, 7, 7, [](const RusianCardData& c) { return c.PeriotestValues[55]; }},
        {RusianCardWizard::Item22_4, 8, 2, [](const RusianCardData& c) { return c.PeriotestValues[71]; }},
        {RusianCardWizard::Item22_4, 1, 13, [](const RusianCardData& c) { return c.PeriotestValues[33]; }},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            auto* grid = wizard.Page()->findChild<QGridLayout*>();
            ASSERT_NE(grid, nullptr);
            auto* edit = qobject_cast<QLineEdit*>(grid->itemAtPosition(test.row, test.column)->widget());
            ASSERT_NE(edit, nullptr) << test.row << "," << test.column;
            wizard.Type(edit, QStringLiteral("7,5 "));
            wizard.Choose(RusianCardWizard::WholeCard);
            wizard.dialog.accept();
        }
        EXPECT_EQ(test.element(card), L"7,5 ") << test.row << "," << test.column;
    }
}

// On the myotonometry and periotestometry tables only the headings over the columns stand centred;
// every other label fills its cells.
TEST(RusianCardWizard, InstrumentalTablesCentreOnlyTheirColumnHeadings)
{
    struct Case {
        Entry entry;
        std::set<QString> centred;
        int labels;
    };
    // 22.3: two side headings, six state names, "Исследование" and three numbers; 22.4: two
    // headings, two jaw names and 24 tooth numbers.
    const Case cases[] = {
        {RusianCardWizard::Item22_3, {U(u8"Слева"), U(u8"Справа")}, 12},
        {RusianCardWizard::Item22_4, {U(u8"Значение")}, 28},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        Wizard wizard(&card);
        wizard.Choose(test.entry);
        auto* grid = wizard.Page()->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        int labels = 0;
        for (int index = 0; index < grid->count(); ++index) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(index)->widget());
            if (!label)
                continue;
            ++labels;
            const Qt::Alignment expected = test.centred.count(label->text()) ? Qt::AlignCenter : Qt::Alignment();
            EXPECT_EQ(grid->itemAt(index)->alignment(), expected) << label->text().toStdString();
        }
        EXPECT_EQ(labels, test.labels);
        wizard.Screenshot(test.entry == RusianCardWizard::Item22_3 ? QStringLiteral("myotonometry")
                                                                   : QStringLiteral("periotestometry"));
        wizard.dialog.accept();
    }
}

TEST(RusianCardWizard, IncisorGapsAreShownWithTwoDecimals)
{
    RusianCardData card;
    card.IncisorGapMaxOpening = 1.234f;
    card.IncisorGapAtRest = 120.0f;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item22_1_4);
        wizard.Screenshot(QStringLiteral("incisor_gaps"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.IncisorGapMaxOpening, 1.23f);
    EXPECT_EQ(card.IncisorGapAtRest, 99.99f);
}

TEST(RusianCardWizard, AgeIsCountedInWholeYears)
{
    struct Case {
        QDate birth;
        QDate date;
        int age;
    };
    const Case cases[] = {
        {QDate(2010, 6, 15), QDate(2020, 1, 10), 9},   {QDate(2010, 6, 15), QDate(2020, 6, 15), 10},
        {QDate(2010, 6, 15), QDate(2020, 6, 14), 9},   {QDate(2012, 2, 29), QDate(2013, 2, 28), 0},
        {QDate(2012, 2, 29), QDate(2013, 3, 1), 1},    {QDate(1900, 1, 2), QDate(2024, 1, 2), 99},
        {QDate(2010, 6, 15), QDate(2009, 1, 1), -1},   {QDate(), QDate(2020, 1, 1), -1},
        {QDate(2010, 6, 15), QDate(), -1},
    };
    for (const Case& test : cases)
        EXPECT_EQ(RusianCardWizard::AgeAt(test.birth, test.date), test.age)
            << test.birth.toString(Qt::ISODate).toStdString() << " " << test.date.toString(Qt::ISODate).toStdString();

    // On the page the age follows the picture's date at once and is stored with it.
    RusianCardData card;
    card.BirthDate = QDate(2010, 6, 15);
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item21_1);
        auto* age = wizard.Page()->findChild<QSpinBox*>();
        ASSERT_NE(age, nullptr);
        EXPECT_EQ(age->text(), QStringLiteral(" "));
        wizard.Page()->findChild<QDateEdit*>()->setDate(QDate(2020, 1, 10));
        EXPECT_EQ(age->text(), QStringLiteral("9"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.PanoramicDate, QDate(2020, 1, 10));
    EXPECT_EQ(card.PanoramicAge, 9);
}

// A finding and its "нет" clear each other when the user clicks, as a table of click sequences.
TEST(RusianCardWizard, PanoramicNoneExcludesTheFindings)
{
    using Flags4 = std::array<bool, 4>;
    using Flags6 = std::array<bool, 6>;
    struct Case {
        Entry entry;
        Flags4 asymmetry;
        Flags6 cleft;
        std::vector<const char*> clicks; // a check box caption, or "*" for the alveolar box's title
        Flags4 expectedAsymmetry;
        Flags6 expectedCleft;
    };
    const Case cases[] = {
        {RusianCardWizard::Item21_1_1, {true, true, true, false}, {}, {u8"нет"}, {false, false, false, true}, {}},
        {RusianCardWizard::Item21_1_1, {false, false, false, true}, {}, {u8"ВНЧС"}, {false, false, true, false}, {}},
        {RusianCardWizard::Item21_1_1, {true, true, false, false}, {}, {u8"нижний"}, {true, false, false, false}, {}},
        // palate, alveolar process, right, left, bilateral, none
        {RusianCardWizard::Item21_1_2, {}, {true, true, false, true, false, false}, {u8"нет"}, {},
         {false, false, false, false, false, true}},
        {RusianCardWizard::Item21_1_2, {}, {false, false, false, false, false, true}, {u8"нёба"}, {},
         {true, false, false, false, false, false}},
        {RusianCardWizard::Item21_1_2, {}, {false, false, false, false, false, true}, {"*", u8"двусторонняя"}, {},
         {false, true, false, false, true, false}},
        {RusianCardWizard::Item21_1_2, {}, {false, true, true, false, false, false}, {u8"левосторонняя"}, {},
         {false, true, false, true, false, false}},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        card.JawAsymmetry = test.asymmetry;
        card.Cleft = test.cleft;
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            for (const char* caption : test.clicks) {
                if (std::string(caption) == "*")
                    wizard.ToggleTitle(wizard.Box(u8"альвеолярного отростка"));
                else
                    wizard.Click(wizard.Check(caption));
            }
            wizard.dialog.accept();
        }
        EXPECT_EQ(card.JawAsymmetry, test.expectedAsymmetry) << test.clicks.back();
        EXPECT_EQ(card.Cleft, test.expectedCleft) << test.clicks.back();
    }
}

TEST(RusianCardWizard, NoBoneFindingEmptiesAndDisablesTheTeeth)
{
    RusianCardData card;
    card.BoneDestruction = {false, L"11"};
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item21_1_3);
        QLineEdit* teeth = wizard.Edits().front();
        wizard.Click(wizard.Check(u8"нет"));
        EXPECT_TRUE(teeth->text().isEmpty());
        EXPECT_FALSE(teeth->isEnabled());
        wizard.Click(wizard.Check(u8"нет"));
        EXPECT_TRUE(teeth->isEnabled());
        wizard.Click(wizard.Check(u8"нет"));
        wizard.Screenshot(QStringLiteral("bone_destruction_none"));
        wizard.dialog.accept();
    }
    EXPECT_TRUE(card.BoneDestruction.None);
    EXPECT_EQ(card.BoneDestruction.Teeth, L"");
}

// A stored "нет" beside stored teeth shows the teeth edit empty and disabled, on the item's own
// page and on the whole-card page alike; leaving the page stores no teeth.
TEST(RusianCardWizard, StoredNoBoneFindingHidesStoredTeeth)
{
    for (const bool ownPage : {true, false}) {
        RusianCardData card;
        card.SeptaAtrophy = {true, L"36"};
        card.BoneDestruction = {false, L"11"};
        {
            Wizard wizard(&card);
            if (ownPage)
                wizard.Choose(RusianCardWizard::Item21_1_4);
            auto* teeth = wizard.Box(u8"21.1.4. Атрофия костных перегородок в области")->findChild<QLineEdit*>();
            ASSERT_TRUE(teeth);
            EXPECT_FALSE(teeth->isEnabled()) << ownPage;
            EXPECT_TRUE(teeth->text().isEmpty()) << ownPage;
            wizard.dialog.accept();
        }
        EXPECT_TRUE(card.SeptaAtrophy.None) << ownPage;
        EXPECT_EQ(card.SeptaAtrophy.Teeth, L"") << ownPage;
        EXPECT_EQ(card.BoneDestruction.Teeth, L"11") << ownPage;
    }
}

// "в норме" and the findings beside it clear each other when the user clicks.
TEST(RusianCardWizard, NormalAndFindingsExcludeEachOther)
{
    using Flags = std::vector<bool>;
    struct Case {
        Entry entry;
        Flags stored;
        std::vector<const char*> clicks;
        Flags expected;
    };
    const Case cases[] = {
        {RusianCardWizard::Item20_1_1, {true, true, false, false}, {u8"в норме"}, {false, false, false, true}},
        {RusianCardWizard::Item20_1_1, {false, false, false, true}, {u8"короткая"}, {true, false, false, false}},
        {RusianCardWizard::Item20_1_1, {true, false, false, false}, {u8"короткая"}, {false, false, false, false}},
        {RusianCardWizard::Item20_1_3, {true, true, false}, {u8"в норме"}, {false, false, true}},
        {RusianCardWizard::Item20_1_6, {false, false, false, false, false, false, true}, {u8"гиперемирована"},
         {true, false, false, false, false, false, false}},
        {RusianCardWizard::Item20_1_6, {true, true, false, false, false, true, false}, {u8"в норме"},
         {false, false, false, false, false, false, true}},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        auto flags = [&card, &test]() -> bool* {
            switch (test.entry) {
            case RusianCardWizard::Item20_1_1: return card.UpperLipFrenum.data();
            case RusianCardWizard::Item20_1_3: return card.TongueFrenum.data();
            default: return card.Mucosa.data();
            }
        };
        std::copy(test.stored.begin(), test.stored.end(), flags());
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            for (const char* caption : test.clicks)
                wizard.Click(wizard.Check(caption));
            wizard.dialog.accept();
        }
        EXPECT_EQ(Flags(flags(), flags() + test.expected.size()), test.expected) << test.clicks.front();
    }
}

// A code typed on a surface in the editor is kept when the page is left, as one chosen from its
// menu would be.
TEST(RusianCardWizard, DentalFormulaKeepsTypedCodes)
{
    RusianCardData card;
    card.ToothSurfaceCodes[4] = L"С"; // tooth 12, surface 1
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item20_2_4);
        auto* chart = wizard.Page()->findChild<Tovo::Components::RussianToothPicture*>();
        auto* editor = wizard.Page()->findChild<Tovo::Components::RusianTooth*>();
        ASSERT_TRUE(chart && editor);
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(394, 25)); // tooth 11
        EXPECT_EQ(editor->GetCurrentTooth(), 11);
        QKeyEvent press(QEvent::KeyPress, 0x41A, Qt::NoModifier, U(u8"К"));
        QApplication::sendEvent(editor, &press);
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, QPoint(336, 25)); // tooth 12
        EXPECT_EQ(editor->GetCurrentTooth(), 12);
        EXPECT_EQ(editor->GetSurfaceCodes()[0], L"С");
        EXPECT_EQ(card.ToothSurfaceCodes[0], L"К"); // stored when tooth 12 was chosen
        QKeyEvent second(QEvent::KeyPress, 0x424, Qt::NoModifier, U(u8"Ф"));
        QApplication::sendEvent(editor, &second);
        wizard.Screenshot(QStringLiteral("dental_formula"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.ToothSurfaceCodes[0], L"К");
    EXPECT_EQ(card.ToothSurfaceCodes[4], L"Ф");
}

} // namespace RusianCardWizardTestCases

namespace RusianCardWizardTestCases {

/// The value box in the row of the caption on a grid of the page (the n-th such row).
QDoubleSpinBox* ValueBox(QWidget* page, const char* caption, int occurrence = 0)
{
    for (QGridLayout* grid : page->findChildren<QGridLayout*>()) {
        for (int index = 0; index < grid->count(); ++index) {
            auto* label = qobject_cast<QLabel*>(grid->itemAt(index)->widget());
            if (!label || label->text() != U(caption) || occurrence-- > 0)
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            return qobject_cast<QDoubleSpinBox*>(grid->itemAtPosition(row, 6)->widget());
        }
    }
    ADD_FAILURE() << "no value row " << caption;
    return nullptr;
}

// "Правильный" of the neighbour contacts is filled after the findings below it and unchecks them
// on every page that shows it: a finding checked on its own page since is unchecked again.
TEST(RusianCardWizard, CorrectContactUnchecksAFindingStoredSince)
{
    RusianCardData card;
    card.NeighbourContactsCorrect = true;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item20_3_3_3);
        wizard.ToggleTitle(wizard.Box(u8"20.3.3.3. Тремы"));
        EXPECT_TRUE(wizard.Box(u8"20.3.3.3. Тремы")->isChecked());
        wizard.Choose(RusianCardWizard::Item20_3_4);
        EXPECT_TRUE(card.Tremas[0]);
        EXPECT_TRUE(card.NeighbourContactsCorrect);
        wizard.Choose(RusianCardWizard::Item20_3_3);
        EXPECT_TRUE(wizard.Check(u8"Правильный")->isChecked());
        EXPECT_FALSE(wizard.Box(u8"20.3.3.3. Тремы")->isChecked());
        wizard.dialog.accept();
    }
    EXPECT_TRUE(card.NeighbourContactsCorrect);
    EXPECT_FALSE(card.Tremas[0]);
}

// The findings of one item that exclude each other clear the others when the user checks one;
// "#n" clicks the n-th check box of the page, "*title" toggles a group box's title.
TEST(RusianCardWizard, ExclusiveFindingsOfTheArchesAndTheOcclusionClearEachOther)
{
    struct Case {
        Entry entry;
        std::function<void(RusianCardData&)> stored;
        std::vector<const char*> clicks;
        std::function<void(const RusianCardData&)> check;
    };
    const Case cases[] = {
        {RusianCardWizard::Item20_4_1_3, [](RusianCardData& c) { c.IncisorClosure.ReverseGap = true; c.IncisorClosure.ReverseGapMm = 3; },
         {u8"в норме"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.IncisorClosure.Normal);
             EXPECT_FALSE(c.IncisorClosure.ReverseGap);
             EXPECT_EQ(c.IncisorClosure.ReverseGapMm, 0);
         }},
        {RusianCardWizard::Item20_4_1_3, [](RusianCardData& c) { c.IncisorClosure.Normal = true; }, {u8"*сагиттальная щель"},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.IncisorClosure.Normal);
             EXPECT_TRUE(c.IncisorClosure.SagittalGap);
         }},
        {RusianCardWizard::Item20_4_2_1,
         [](RusianCardData& c) { c.AnteriorVertical.Deep = c.AnteriorVertical.OverHalf = true; },
         {u8"прямая резцовая окклюзия"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.AnteriorVertical.Direct);
             EXPECT_FALSE(c.AnteriorVertical.Deep);
             EXPECT_FALSE(c.AnteriorVertical.OverHalf);
         }},
        {RusianCardWizard::Item20_4_2_1, [](RusianCardData& c) { c.AnteriorVertical.Normal = true; },
         {u8"*глубокая резцовая окклюзия", u8">1/3", u8">1/2"},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.AnteriorVertical.Normal);
             EXPECT_TRUE(c.AnteriorVertical.Deep);
             EXPECT_FALSE(c.AnteriorVertical.OverThird);
             EXPECT_TRUE(c.AnteriorVertical.OverHalf);
         }},
        {RusianCardWizard::Item20_4_2_2, [](RusianCardData& c) { c.LateralVertical = {true, true, true, false, false}; },
         {u8"в норме"},
         [](const RusianCardData& c) { EXPECT_EQ(c.LateralVertical, (std::array<bool, 5>{false, false, false, true, false})); }},
        // Cross bite: "в норме" first, then palatal occlusion on the right and lingual occlusion on
        // the left (boxes 1 to 4 right, 5 to 8 left): each side keeps its own kind.
        {RusianCardWizard::Item20_4_3_2,
         [](RusianCardData& c) { c.LateralTransversal = {true, false, true, false, false, false, false, false, true}; },
         {u8"в норме", "#1", "#6"},
         [](const RusianCardData& c) {
             EXPECT_EQ(c.LateralTransversal, (std::array<bool, 9>{true, true, false, false, false, false, true, false, false}));
         }},
        {RusianCardWizard::Item20_4_3_1, [](RusianCardData& c) { c.AnteriorTransversal.Normal = true; },
         {u8"*Cмещение косметического центра ", "#0"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.AnteriorTransversal.Shift);
             EXPECT_FALSE(c.AnteriorTransversal.Normal);
             EXPECT_EQ(c.AnteriorTransversal.Directions, (std::array<bool, 4>{true, false, false, false}));
         }},
        // "Правильный" unchecks the findings of contact without clearing what they hold.
        {RusianCardWizard::Item20_3_3, [](RusianCardData& c) { c.Tremas = {true, true, false}; c.UpperDiastema = {true, 1.5f}; },
         {u8"Правильный"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.NeighbourContactsCorrect);
             EXPECT_EQ(c.Tremas, (std::array<bool, 3>{false, true, false}));
             EXPECT_FALSE(c.UpperDiastema.Present);
             EXPECT_EQ(c.UpperDiastema.Width, 1.5f);
         }},
        {RusianCardWizard::Item20_3_3, [](RusianCardData& c) { c.NeighbourContactsCorrect = true; }, {u8"*20.3.3.4. Скученное положение"},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.NeighbourContactsCorrect);
             EXPECT_TRUE(c.Crowding[0]);
         }},
        {RusianCardWizard::Item20_3_4, [](RusianCardData& c) { c.ToothSequence = {L"13 12", false, true}; }, {u8"сохранена"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.ToothSequence.Kept);
             EXPECT_FALSE(c.ToothSequence.Broken);
             EXPECT_EQ(c.ToothSequence.Text, L"");
         }},
        {RusianCardWizard::Item20_3_5, [](RusianCardData& c) { c.ToothSymmetry.Kept = true; }, {u8"*нарушена "},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.ToothSymmetry.Kept);
             EXPECT_TRUE(c.ToothSymmetry.Broken);
         }},
        // "сохранена" of the sequence clears only a checked "нарушена "; that of the symmetry
        // clears it in any case, its text too.
        {RusianCardWizard::Item20_3_4, [](RusianCardData& c) { c.ToothSequence = {L"13 12", false, false}; }, {u8"сохранена"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.ToothSequence.Kept);
             EXPECT_FALSE(c.ToothSequence.Broken);
             EXPECT_EQ(c.ToothSequence.Text, L"13 12");
         }},
        {RusianCardWizard::Item20_3_5, [](RusianCardData& c) { c.ToothSymmetry = {L"13 23", false, false}; }, {u8"сохранена"},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.ToothSymmetry.Kept);
             EXPECT_FALSE(c.ToothSymmetry.Broken);
             EXPECT_EQ(c.ToothSymmetry.Text, L"");
         }},
        // Both stored: unchecking "сохранена" of the sequence clears "нарушена " all the same;
        // that of the symmetry leaves it.
        {RusianCardWizard::Item20_3_4, [](RusianCardData& c) { c.ToothSequence = {L"13 12", true, true}; }, {u8"сохранена"},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.ToothSequence.Kept);
             EXPECT_FALSE(c.ToothSequence.Broken);
             EXPECT_EQ(c.ToothSequence.Text, L"");
         }},
        {RusianCardWizard::Item20_3_5, [](RusianCardData& c) { c.ToothSymmetry = {L"13 23", true, true}; }, {u8"сохранена"},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.ToothSymmetry.Kept);
             EXPECT_TRUE(c.ToothSymmetry.Broken);
             EXPECT_EQ(c.ToothSymmetry.Text, L"13 23");
         }},
        // Both stored: a click that unchecks "нарушена " of the sequence unchecks "сохранена" as
        // well; that of the symmetry leaves it.
        {RusianCardWizard::Item20_3_4, [](RusianCardData& c) { c.ToothSequence = {L"13 12", true, true}; }, {u8"*нарушена "},
         [](const RusianCardData& c) {
             EXPECT_FALSE(c.ToothSequence.Kept);
             EXPECT_FALSE(c.ToothSequence.Broken);
             EXPECT_EQ(c.ToothSequence.Text, L"");
         }},
        {RusianCardWizard::Item20_3_5, [](RusianCardData& c) { c.ToothSymmetry = {L"13 23", true, true}; }, {u8"*нарушена "},
         [](const RusianCardData& c) {
             EXPECT_TRUE(c.ToothSymmetry.Kept);
             EXPECT_FALSE(c.ToothSymmetry.Broken);
         }},
    };
    for (const Case& test : cases) {
        RusianCardData card;
        test.stored(card);
        {
            Wizard wizard(&card);
            wizard.Choose(test.entry);
            SCOPED_TRACE(wizard.dialog.TreeEntry(test.entry)->text(0).toStdString());
            for (const std::string click : test.clicks) {
                if (click[0] == '*')
                    wizard.ToggleTitle(wizard.Box(click.c_str() + 1));
                else if (click[0] == '#')
                    wizard.Click(wizard.Page()->findChildren<QCheckBox*>()[std::stoi(click.substr(1))]);
                else
                    wizard.Click(wizard.Check(click.c_str()));
            }
            wizard.dialog.accept();
        }
        test.check(card);
    }
}

// The arch picture marks one shape per arch at the click; a checked "normal" makes its arch normal.
TEST(RusianCardWizard, ArchShapesFollowThePictureAndTheNormalBoxes)
{
    RusianCardData card;
    card.LowerArchShape = 1;
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item20_3_2);
        QCheckBox* upperNormal = wizard.Check(u8"Форма верхнего зубного ряда в норме");
        wizard.Click(upperNormal);
        EXPECT_EQ(card.UpperArchShape, 0);
        auto* picture = wizard.Page()->findChild<Tovo::Components::RussianArcPicture*>();
        ASSERT_NE(picture, nullptr);
        QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(400, 118)); // upper box of shape 2
        EXPECT_EQ(card.UpperArchShape, 2);
        EXPECT_FALSE(upperNormal->isChecked());
        QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(260, 396)); // lower box of shape 4
        EXPECT_EQ(card.LowerArchShape, 4);
        wizard.Screenshot(QStringLiteral("arch_shapes"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.UpperArchShape, 2);
    EXPECT_EQ(card.LowerArchShape, 4);
    EXPECT_FALSE(card.UpperArchNormal);
}

// A value shown on two pages of the cephalogram is one number; the lips' distances are given in
// the direction chosen.
TEST(RusianCardWizard, CephalogramRepeatsAreOneValueAndLipDistancesFollowTheirChoice)
{
    RusianCardData card;
    card.CephalometricValues.UpperLip = {{true, false, false}, 0.0f, 0.0f};
    {
        Wizard wizard(&card);
        wizard.Choose(RusianCardWizard::Item21_2);
        QDoubleSpinBox* first = ValueBox(wizard.Page(), "18. < S/N/A", 0);
        QDoubleSpinBox* repeat = ValueBox(wizard.Page(), "18. < S/N/A", 1);
        ASSERT_TRUE(first && repeat);
        first->setFocus(Qt::MouseFocusReason);
        first->selectAll();
        Wizard::TypeKeys(first, QStringLiteral("85"));
        first->interpretText();
        EXPECT_EQ(repeat->value(), 85.0);
        QDoubleSpinBox* wits = ValueBox(wizard.Page(), "26. Wits-число");
        wits->setValue(-4.5);

        const auto boxes = wizard.Page()->findChildren<QCheckBox*>();
        auto box = [&boxes](const char* caption) {
            return *std::find_if(boxes.begin(), boxes.end(), [caption](QCheckBox* b) { return b->text() == U(caption); });
        };
        QCheckBox* inFront = box(u8"кпереди на");
        QCheckBox* behind = box(u8"кзади на ");
        wizard.Click(inFront);
        auto* row = qobject_cast<QGridLayout*>(inFront->parentWidget()->layout());
        ASSERT_NE(row, nullptr);
        int r = 0, c = 0, rs = 0, cs = 0;
        row->getItemPosition(row->indexOf(inFront), &r, &c, &rs, &cs);
        auto* front = qobject_cast<QDoubleSpinBox*>(row->itemAtPosition(r, 4)->widget());
        auto* back = qobject_cast<QDoubleSpinBox*>(row->itemAtPosition(r, 7)->widget());
        EXPECT_TRUE(front->isEnabled());
        EXPECT_FALSE(back->isEnabled());
        front->setValue(2.25);
        wizard.Click(behind);
        EXPECT_FALSE(inFront->isChecked());
        EXPECT_EQ(front->value(), 0.0);
        EXPECT_TRUE(back->isEnabled());
        back->setValue(-3.5);
        wizard.Screenshot(QStringLiteral("cephalogram"));
        wizard.dialog.accept();
    }
    EXPECT_EQ(card.CephalometricValues.Values[17], 85.0f);
    EXPECT_EQ(card.CephalometricValues.Values[25], -4.5f);
    EXPECT_EQ(card.CephalometricValues.UpperLip.Position, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(card.CephalometricValues.UpperLip.InFrontMm, 0.0f);
    EXPECT_EQ(card.CephalometricValues.UpperLip.BehindMm, -3.5f);
}

} // namespace RusianCardWizardTestCases
