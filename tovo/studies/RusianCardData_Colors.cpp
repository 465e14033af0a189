// How completely each item of the card's tree is filled, as the settings store's colours.
#include "tovo/studies/RusianCardData.h"

#include "tovo/applicationsettings/Settings.h"

#include <algorithm>
#include <initializer_list>

namespace Tovo::Studies {

namespace {

using ApplicationSettings::Settings;

// These four colours double as state codes: Composite, ComplaintsColor, ArchesColor and
// PassportPartColor compare results with them by ==. The rules work only while the four settings
// differ from one another; two equal colours would merge two states.
QColor Filled() { return Settings::Instance().cardFilledColor; }
QColor NotFilled() { return Settings::Instance().cardNotFilledColor; }
QColor Partly() { return Settings::Instance().cardPartlyFilledColor; }
QColor NotApplicable() { return Settings::Instance().cardNotApplicableColor; }

// A two-state rule: an item judged through it is never partly filled, however many of its fields
// are missing.
QColor FilledWhen(bool filled) { return filled ? Filled() : NotFilled(); }

// Chosen: any code but 0.
QColor Chosen(int code) { return FilledWhen(code != 0); }

// Filled when all hold, not filled when none does, else partly filled.
QColor AllOrNone(std::initializer_list<bool> present)
{
    // Counts the conditions that hold: of three, 3 give filled, 1 or 2 partly filled, 0 not
    // filled. The list must not be empty, since 0 of 0 would count as filled.
    const auto count = std::count(present.begin(), present.end(), true);
    if (count == static_cast<std::ptrdiff_t>(present.size()))
        return Filled();
    return count == 0 ? NotFilled() : Partly();
}

// The same three-way rule for the numbers at indices first to first + count - 1. The caller must
// keep that span inside the range, as nothing checks it here. A negative number counts as entered;
// zero means missing.
template <class Range>
QColor AllOrNoneNonZero(const Range& values, std::size_t first, std::size_t count)
{
    std::size_t set = 0;
    for (std::size_t i = first; i < first + count; ++i)
        set += values[i] != 0 ? 1 : 0;
    if (set == count)
        return Filled();
    return set == 0 ? NotFilled() : Partly();
}

// The parameter first lets callers skip leading flags: in Tremas, Crowding and LateralTransversal
// index 0 is the item's own flag, which must not pass for an answer.
template <class Range>
bool AnySet(const Range& flags, std::size_t first = 0)
{
    return std::any_of(std::begin(flags) + static_cast<std::ptrdiff_t>(first), std::end(flags),
                       [](bool flag) { return flag; });
}

template <class Range>
bool AnyText(const Range& texts)
{
    return std::any_of(std::begin(texts), std::end(texts), [](const std::wstring& text) { return !text.empty(); });
}

// The composite rule: not-applicable children are not counted; filled when every counted child
// is filled, not filled when every one is not filled, else partly filled.
QColor Composite(std::initializer_list<QColor> children)
{
    // Fetched once before the loop, so that all children are compared with the same values.
    const QColor filled = Filled();
    const QColor notFilled = NotFilled();
    const QColor notApplicable = NotApplicable();
    bool allFilled = true;
    bool allNotFilled = true;
    for (const QColor& child : children) {
        // The skip has to come before the two tests below: a not-applicable child equals neither
        // colour and would clear both flags.
        if (child == notApplicable)
            continue;
        allFilled = allFilled && child == filled;
        allNotFilled = allNotFilled && child == notFilled;
    }
    // {filled, not applicable, filled} gives filled, {not filled, not applicable} not filled,
    // {filled, not filled} partly filled. A partly filled child clears both flags and so makes its
    // parent partly filled too. With no counted child both flags stay true and this first test
    // answers filled; the sections below each have at least one child that always counts.
    if (allFilled)
        return filled;
    return allNotFilled ? notFilled : Partly();
}

// The rule's colour is an argument and so is computed before the call, even when the item does not
// apply and the result is dropped. Rules passed here must therefore work on unfilled data.
QColor Gated(bool applies, const QColor& rule) { return applies ? rule : NotApplicable(); }

} // namespace

QColor RusianCardData::FilledColor() { return Filled(); }
QColor RusianCardData::NotFilledColor() { return NotFilled(); }

// ---- Passport part ----
QColor RusianCardData::NameColor() const
{
    return AllOrNone({!Surname.empty(), !FirstName.empty(), !Patronymic.empty()});
}
QColor RusianCardData::SexColor() const { return Chosen(Sex); }
// No date, or 1 January 2000 (what a new date editor shows), is a date never set.
QColor RusianCardData::BirthDateColor() const
{
    // The validity test rejects the null date that a fresh record holds.
    return FilledWhen(BirthDate.isValid() && BirthDate != QDate(2000, 1, 1));
}
QColor RusianCardData::RegistrationColor() const
{
    // Seven texts decide, the phone among them; RegistrationRegion has no influence on the colour.
    return AllOrNone({!RegistrationDistrict.empty(), !RegistrationCity.empty(), !RegistrationLocality.empty(),
                      !RegistrationStreet.empty(), !RegistrationHouse.empty(), !RegistrationFlat.empty(),
                      !Phone.empty()});
}
QColor RusianCardData::LocalityColor() const { return Chosen(Locality); }
QColor RusianCardData::MaritalStatusColor() const { return Chosen(MaritalStatus); }
QColor RusianCardData::EducationColor() const { return Chosen(Education); }
QColor RusianCardData::EmploymentColor() const { return Chosen(Employment); }
QColor RusianCardData::WorkplaceColor() const { return FilledWhen(!Workplace.empty()); }
QColor RusianCardData::PolicyColor() const { return AllOrNone({!PolicySeries.empty(), !PolicyNumber.empty()}); }
QColor RusianCardData::SnilsColor() const { return FilledWhen(!Snils.empty()); }
QColor RusianCardData::InsuranceCompanyColor() const { return FilledWhen(!InsuranceCompany.empty()); }
QColor RusianCardData::PassportColor() const
{
    return AllOrNone({!PassportSeries.empty(), !PassportNumber.empty(), !PassportIssuedBy.empty()});
}
QColor RusianCardData::PaymentKindColor() const { return Chosen(PaymentKind); }
QColor RusianCardData::BenefitColor() const
{
    constexpr int OtherCategory = 10;
    // BenefitOtherText alone does not start the item: with no code and category 0 it stays not
    // filled.
    if (BenefitCode.empty() && BenefitCategory == 0)
        return NotFilled();
    // A code with category 3 is complete. A code with category 10 is partly filled until
    // BenefitOtherText is given, and so is a category without a code.
    const bool complete = !BenefitCode.empty() && BenefitCategory != 0 &&
                          (BenefitCategory != OtherCategory || !BenefitOtherText.empty());
    return complete ? Filled() : Partly();
}
QColor RusianCardData::ReferralColor() const
{
    // Judged from the fields and not from the colours of 16.1 and 16.2, because the ICD code
    // counts only here: with both texts present and ReferralIcdCode 0, the two sub-items are
    // filled but item 16 is partly filled.
    return Gated(IsReferred,
                 AllOrNone({!ReferralMainDiagnosis.empty(), ReferralIcdCode > 0, !ReferralComplications.empty()}));
}
QColor RusianCardData::ReferralDiagnosisColor() const
{
    return Gated(IsReferred, FilledWhen(!ReferralMainDiagnosis.empty()));
}
QColor RusianCardData::ReferralComplicationsColor() const
{
    return Gated(IsReferred, FilledWhen(!ReferralComplications.empty()));
}
QColor RusianCardData::AestheticComplaintsColor() const
{
    // The flag is the whole content of the item, so there is no not-filled state: it is either
    // filled or does not apply.
    return HasAestheticComplaints ? Filled() : NotApplicable();
}
QColor RusianCardData::MorphologicalComplaintsColor() const
{
    return HasMorphologicalComplaints ? Filled() : NotApplicable();
}
QColor RusianCardData::FunctionalComplaintsColor() const
{
    // The shift's direction flags and the speech text are not considered.
    const bool any = LipsNotClosed || MouthBreathing || InfantileSwallowing || Bruxism || SpeechDisorder ||
                     SluggishChewing || HabitualMandibleShift || TmjDysfunction || !FunctionalComplaintsNote.empty();
    // Once the item applies, one listed complaint or a note is enough.
    return Gated(HasFunctionalComplaints, FilledWhen(any));
}
QColor RusianCardData::ComplaintsColor() const
{
    // Item 17 does not apply only when none of its three parts does; one part that applies is
    // enough to go on.
    const QColor notApplicable = NotApplicable();
    if (AestheticComplaintsColor() == notApplicable && MorphologicalComplaintsColor() == notApplicable &&
        FunctionalComplaintsColor() == notApplicable)
        return notApplicable;
    // Only the functional part can be not filled, namely when it applies but names no complaint.
    // That makes the whole item partly filled, even if the other two parts do not apply, so this
    // method never answers not filled.
    return FunctionalComplaintsColor() == NotFilled() ? Partly() : Filled();
}
QColor RusianCardData::PassportPartColor() const
{
    // Items 16 and 17 match either state when they are partly filled or not applicable.
    const QColor items[] = {NameColor(), SexColor(), BirthDateColor(), RegistrationColor(), LocalityColor(),
                            MaritalStatusColor(), EducationColor(), EmploymentColor(), WorkplaceColor(),
                            PolicyColor(), SnilsColor(), InsuranceCompanyColor(), PassportColor(),
                            PaymentKindColor(), BenefitColor()};
    // Kept apart from the fifteen items above because these two may legitimately not apply, which
    // must not keep the whole part from being filled.
    const QColor tail[] = {ReferralColor(), ComplaintsColor()};
    // The first fifteen items must match the state exactly, the last two may also be partly filled
    // or not applicable. With the fifteen filled, a partly filled referral still gives a filled
    // part, while a referral that applies but is empty gives partly filled. With the fifteen
    // empty, a filled item 16 or 17 gives partly filled.
    const auto allAre = [&](const QColor& state) {
        const bool head = std::all_of(std::begin(items), std::end(items), [&](const QColor& c) { return c == state; });
        return head && std::all_of(std::begin(tail), std::end(tail), [&](const QColor& c) {
                   return c == state || c == Partly() || c == NotApplicable();
               });
    };
    if (allAre(NotFilled()))
        return NotFilled();
    return allAre(Filled()) ? Filled() : Partly();
}

// ---- 18. Anamnesis ----
QColor RusianCardData::MotherHealthColor() const { return Chosen(MotherHealthTrimester); }
QColor RusianCardData::BirthTermColor() const { return Chosen(BirthTerm); }
// The kind alone decides; ArtificialFeedingFrom is not read, so a missing month does not show in
// the colour.
QColor RusianCardData::FeedingColor() const { return Chosen(FeedingKind); }
// An age of 0 stands for not entered, here and in the next item.
QColor RusianCardData::FirstTeethEruptionColor() const { return Chosen(FirstTeethEruptionAge); }
QColor RusianCardData::FrontTeethChangeColor() const { return Chosen(FrontTeethChangeAge); }
// The gate flag says that there are habits; at least one of the five must then be named, or the
// item is not filled.
QColor RusianCardData::HarmfulHabitsColor() const { return Gated(HasHarmfulHabits, FilledWhen(AnySet(HarmfulHabits))); }
QColor RusianCardData::RelativesColor() const
{
    return Gated(HasRelativesWithAnomalies, FilledWhen(AnySet(RelativesWithAnomalies)));
}
QColor RusianCardData::PastDiseasesColor() const
{
    // "Other" needs its text, whatever else is set.
    const bool other = PastDiseases.back();
    // With the last flag and another disease set but no text, the item is not filled. The text is
    // ignored while the last flag is off.
    const bool filled = other ? !OtherPastDiseasesText.empty() : AnySet(PastDiseases);
    return Gated(HasPastDiseases, FilledWhen(filled));
}
QColor RusianCardData::OrthodonticTreatmentColor() const
{
    // Duration without appliance kind, or the reverse, is partly filled. The two sub-items below
    // show which of them is missing.
    return Gated(HadOrthodonticTreatment, AllOrNone({TreatmentDuration != 0, ApplianceKind != 0}));
}
QColor RusianCardData::TreatmentDurationColor() const { return Gated(HadOrthodonticTreatment, Chosen(TreatmentDuration)); }
QColor RusianCardData::ApplianceKindColor() const { return Gated(HadOrthodonticTreatment, Chosen(ApplianceKind)); }
QColor RusianCardData::GeneralAnamnesisColor() const
{
    const auto answers = AnamnesisAnswers.QuestionAnswers();
    // Only the codes 1 and 2 count as answers, so a code outside the range is treated like an
    // unanswered question. With 13 of the 14 answered the item is partly filled. The sub-answers
    // of question 5 are not in the array and have no effect.
    const auto answered = std::count_if(answers.begin(), answers.end(), [](int a) { return a == 1 || a == 2; });
    if (answered == static_cast<std::ptrdiff_t>(answers.size()))
        return Filled();
    return answered == 0 ? NotFilled() : Partly();
}
QColor RusianCardData::AnamnesisColor() const
{
    // Item 18.9 stands for its two sub-items here, so they are not listed as well. Five of the ten
    // children can drop out as not applicable: no, habits, relatives, past diseases and earlier
    // treatment are the ones behind a gate flag.
    return Composite({MotherHealthColor(), BirthTermColor(), FeedingColor(), FirstTeethEruptionColor(),
                      FrontTeethChangeColor(), HarmfulHabitsColor(), RelativesColor(), PastDiseasesColor(),
                      OrthodonticTreatmentColor(), GeneralAnamnesisColor()});
}

// ---- 19. Face ----
QColor RusianCardData::FaceWidthColor() const { return Chosen(FaceWidth); }
QColor RusianCardData::FaceHeightColor() const
{
    // All three heights are needed, and two of them still give not filled, because this rule has
    // no partly filled state.
    return FilledWhen(std::all_of(FaceHeights.begin(), FaceHeights.end(), [](int h) { return h != 0; }));
}
QColor RusianCardData::FaceSymmetryColor() const { return Chosen(FaceSymmetry); }
QColor RusianCardData::ChinShiftColor() const { return Chosen(ChinShift); }
QColor RusianCardData::SupramentalFoldColor() const { return Chosen(SupramentalFold); }
QColor RusianCardData::LipsClosedColor() const { return Chosen(LipsClosed); }
QColor RusianCardData::GummySmileColor() const { return Chosen(GummySmile); }
QColor RusianCardData::FrontalFaceColor() const
{
    // The seven findings decide; the photograph is not counted. The same holds for the profile
    // section.
    return Composite({FaceWidthColor(), FaceHeightColor(), FaceSymmetryColor(), ChinShiftColor(),
                      SupramentalFoldColor(), LipsClosedColor(), GummySmileColor()});
}
QColor RusianCardData::ProfileTypeColor() const { return Chosen(ProfileType); }
QColor RusianCardData::UpperLipPositionColor() const { return Chosen(UpperLipPosition); }
QColor RusianCardData::LowerLipPositionColor() const { return Chosen(LowerLipPosition); }
QColor RusianCardData::ChinPositionColor() const { return Chosen(ChinPosition); }
QColor RusianCardData::ProfileFaceColor() const
{
    return Composite({ProfileTypeColor(), UpperLipPositionColor(), LowerLipPositionColor(), ChinPositionColor()});
}
// Both children are sections themselves: one finding entered in the profile makes ProfileFaceColor
// partly filled, and that carries up to here.
QColor RusianCardData::FaceColor() const { return Composite({FrontalFaceColor(), ProfileFaceColor()}); }

// ---- 20. Mouth ----
QColor RusianCardData::UpperLipFrenumColor() const { return FilledWhen(AnySet(UpperLipFrenum)); }
QColor RusianCardData::LowerLipFrenumColor() const { return FilledWhen(AnySet(LowerLipFrenum)); }
QColor RusianCardData::TongueFrenumColor() const { return FilledWhen(AnySet(TongueFrenum)); }
QColor RusianCardData::TongueColor() const { return Chosen(Tongue); }
QColor RusianCardData::OralVestibuleColor() const { return Chosen(OralVestibule); }
QColor RusianCardData::MucosaColor() const { return FilledWhen(AnySet(Mucosa)); }
QColor RusianCardData::SoftTissuesColor() const
{
    return Composite({UpperLipFrenumColor(), LowerLipFrenumColor(), TongueFrenumColor(), TongueColor(),
                      OralVestibuleColor(), MucosaColor()});
}
QColor RusianCardData::DentitionColor() const { return Chosen(Dentition); }
QColor RusianCardData::OralHygieneColor() const { return Chosen(OralHygiene); }
QColor RusianCardData::ToothAnomaliesColor() const
{
    // One non-zero code in either jaw is enough, and the return leaves both loops at once.
    for (const auto& jaw : ToothAnomalies)
        for (const auto& row : jaw)
            if (std::any_of(row.begin(), row.end(), [](int code) { return code != 0; }))
                return Filled();
    return NotFilled();
}
QColor RusianCardData::DentalFormulaColor() const { return FilledWhen(AnyText(ToothSurfaceCodes)); }
QColor RusianCardData::TeethColor() const
{
    return Composite({DentitionColor(), OralHygieneColor(), ToothAnomaliesColor()});
}
QColor RusianCardData::ArchSizesColor() const
{
    // One of the twelve sizes is enough; the item is never partly filled.
    return FilledWhen(std::any_of(ArchSizes.begin(), ArchSizes.end(), [](float size) { return size != 0.0f; }));
}
// Chosen would not do here: 0 is the normal shape and -1 means not chosen. Both arches need a
// shape, so 0 and -1 together give not filled.
QColor RusianCardData::ArchShapeColor() const { return FilledWhen(UpperArchShape >= 0 && LowerArchShape >= 0); }
// The width decides, not the Present flag: a diastema marked present with width 0 is not filled.
QColor RusianCardData::UpperDiastemaColor() const { return FilledWhen(UpperDiastema.Width != 0.0f); }
QColor RusianCardData::LowerDiastemaColor() const { return FilledWhen(LowerDiastema.Width != 0.0f); }
// Starts at 1, past the item's own flag: {true, false, false} is not filled, as neither arch is
// named.
QColor RusianCardData::TremasColor() const { return FilledWhen(AnySet(Tremas, 1)); }
QColor RusianCardData::CrowdingColor() const { return FilledWhen(AnySet(Crowding, 1)); }
QColor RusianCardData::NeighbourContactsColor() const
{
    return Composite({UpperDiastemaColor(), LowerDiastemaColor(), TremasColor(), CrowdingColor()});
}
// Either mark answers the question; the text about where the order is broken is not required.
QColor RusianCardData::ToothSequenceColor() const { return FilledWhen(ToothSequence.Kept || ToothSequence.Broken); }
QColor RusianCardData::ToothSymmetryColor() const { return FilledWhen(ToothSymmetry.Kept || ToothSymmetry.Broken); }
QColor RusianCardData::ArchesColor() const
{
    const QColor children[] = {ArchSizesColor(), ArchShapeColor(), NeighbourContactsColor(), ToothSequenceColor(),
                               ToothSymmetryColor()};
    const QColor filled = Filled();
    // Stricter than Composite alone: until one child is completely filled, the section counts as
    // not filled. A single diastema width makes NeighbourContactsColor partly filled, which
    // Composite would pass on, but here the answer remains not filled.
    if (std::none_of(std::begin(children), std::end(children), [&](const QColor& c) { return c == filled; }))
        return NotFilled();
    // At least one child is filled at this point, so the result is filled or partly filled. The
    // elements are spelled out because an initializer list cannot be made from an array.
    return Composite({children[0], children[1], children[2], children[3], children[4]});
}
QColor RusianCardData::MolarOcclusionColor() const
{
    // A class on one side or a positive gap on one side is enough; the other side may stay empty.
    return FilledWhen(AnySet(MolarOcclusion.Classes) || MolarOcclusion.GapMm[0] > 0 || MolarOcclusion.GapMm[1] > 0);
}
QColor RusianCardData::CanineOcclusionColor() const { return FilledWhen(AnySet(CanineOcclusion)); }
QColor RusianCardData::IncisorClosureColor() const
{
    const IncisorRelation& c = IncisorClosure;
    return FilledWhen(c.Normal || c.SagittalGap || c.Reverse || c.ReverseGap || c.SagittalGapMm > 0 ||
                      c.ReverseGapMm > 0);
}
QColor RusianCardData::SagittalColor() const
{
    return Composite({MolarOcclusionColor(), CanineOcclusionColor(), IncisorClosureColor()});
}
QColor RusianCardData::AnteriorVerticalColor() const
{
    const AnteriorVerticalRelation& v = AnteriorVertical;
    // Only the main findings count. The gap, the number of teeth, the overlap flags and Traumatic
    // are details and do not fill the item by themselves.
    return FilledWhen(v.Normal || v.Disocclusion || v.Direct || v.Deep || v.DeepDisocclusion);
}
QColor RusianCardData::LateralVerticalColor() const
{
    // Disocclusion, right or normal; "left" is not considered.
    return FilledWhen(LateralVertical[0] || LateralVertical[1] || LateralVertical[3]);
}
QColor RusianCardData::VerticalColor() const { return Composite({AnteriorVerticalColor(), LateralVerticalColor()}); }
QColor RusianCardData::AnteriorTransversalColor() const
{
    const MidlineRelation& m = AnteriorTransversal;
    // Normal settles the item before the shift is looked at, so its details are then irrelevant.
    if (m.Normal)
        return Filled();
    // Without the shift flag, directions and millimetres left in the record are ignored.
    if (!m.Shift)
        return NotFilled();
    // A shift needs one detail: {0, 2} mm without a direction is filled, the bare flag is not.
    return FilledWhen(AnySet(m.Directions) || m.ShiftMm[0] != 0 || m.ShiftMm[1] != 0);
}
// Index 0 is the cross-bite flag itself; one of the eight kinds after it must be set.
QColor RusianCardData::LateralTransversalColor() const { return FilledWhen(AnySet(LateralTransversal, 1)); }
QColor RusianCardData::TransversalColor() const
{
    return Composite({AnteriorTransversalColor(), LateralTransversalColor()});
}
QColor RusianCardData::OcclusionColor() const { return Composite({SagittalColor(), VerticalColor(), TransversalColor()}); }
QColor RusianCardData::MouthColor() const
{
    // States rise level by level: a canine class alone makes the sagittal section partly filled,
    // then the occlusion, then the mouth. ArchesColor breaks this chain by its stricter rule, so a
    // lone diastema width leaves the whole mouth not filled.
    return Composite({SoftTissuesColor(), TeethColor(), ArchesColor(), OcclusionColor()});
}

// ---- 21. X-ray ----
QColor RusianCardData::JawAsymmetryColor() const { return FilledWhen(AnySet(JawAsymmetry)); }
QColor RusianCardData::CleftColor() const
{
    // The alveolar process (the second flag) is not considered.
    return FilledWhen(Cleft[0] || AnySet(Cleft, 2));
}
QColor RusianCardData::BoneDestructionColor() const
{
    // Stating that there is no destruction is an answer, just as naming the teeth is.
    return FilledWhen(BoneDestruction.None || !BoneDestruction.Teeth.empty());
}
QColor RusianCardData::SeptaAtrophyColor() const { return FilledWhen(SeptaAtrophy.None || !SeptaAtrophy.Teeth.empty()); }
QColor RusianCardData::PanoramicColor() const
{
    // The date of the image and the patient's age are not counted.
    return Composite({JawAsymmetryColor(), CleftColor(), BoneDestructionColor(), SeptaAtrophyColor()});
}
// The spans of these four items follow one another without a gap: indices 0 to 5, 6 to 16, 17 to
// 23 and 24 to 32, which are values 1 to 33. Index 33 onwards belongs to the soft-tissue profile
// below. Moving one boundary means adjusting its neighbour.
QColor RusianCardData::IncisorsAndMolarsColor() const { return AllOrNoneNonZero(CephalometricValues.Values, 0, 6); }
QColor RusianCardData::JawSizesColor() const { return AllOrNoneNonZero(CephalometricValues.Values, 6, 11); }
QColor RusianCardData::JawInclinationColor() const { return AllOrNoneNonZero(CephalometricValues.Values, 17, 7); }
QColor RusianCardData::JawRelationColor() const { return AllOrNoneNonZero(CephalometricValues.Values, 24, 9); }
QColor RusianCardData::SoftTissueProfileColor() const
{
    // Values 34, 35, 36 and 39 and the position flags of 37 and 38; their distances are not considered.
    const Cephalometry& c = CephalometricValues;
    const float values[] = {c.Values[33], c.Values[34], c.Values[35], c.NasolabialAngle};
    // Both tests are needed, because allValues and noValue are both false when some of the four
    // numbers are entered.
    const bool allValues = std::all_of(std::begin(values), std::end(values), [](float v) { return v != 0.0f; });
    const bool noValue = std::none_of(std::begin(values), std::end(values), [](float v) { return v != 0.0f; });
    const bool upper = AnySet(c.UpperLip.Position);
    const bool lower = AnySet(c.LowerLip.Position);
    if (!upper && !lower && noValue)
        return NotFilled();
    // Filled needs a position for both lips and all four numbers; four numbers with only the upper
    // lip placed give partly filled.
    return upper && lower && allValues ? Filled() : Partly();
}
QColor RusianCardData::JawPositionChoiceColor() const { return FilledWhen(AnySet(JawPositionChoice)); }
// The chosen picture decides; GrowthValues are not read.
QColor RusianCardData::GrowthPrognosisColor() const { return FilledWhen(AnySet(GrowthPrognosisChoice)); }
QColor RusianCardData::KAnalysisColor() const { return AllOrNoneNonZero(MoreCephalometricValues.KAnalysis, 0, 7); }
QColor RusianCardData::OcclusionHarmonyColor() const
{
    return AllOrNoneNonZero(MoreCephalometricValues.OcclusionHarmony, 0, 4);
}
QColor RusianCardData::CephalogramColor() const
{
    return Composite({IncisorsAndMolarsColor(), JawSizesColor(), JawInclinationColor(), JawRelationColor(),
                      SoftTissueProfileColor(), JawPositionChoiceColor(), GrowthPrognosisColor(), KAnalysisColor(),
                      OcclusionHarmonyColor()});
}
QColor RusianCardData::XRayColor() const { return Composite({PanoramicColor(), CephalogramColor()}); }

// ---- 22. Functional tests ----
QColor RusianCardData::EschlerBittnerColor() const { return Chosen(EschlerBittnerProfile); }
QColor RusianCardData::IlyinaMarkosyanColor() const
{
    // Both answers are needed, and one alone counts as not filled.
    return FilledWhen(IlyinaMarkosyanShift != 0 && IlyinaMarkosyanMidline != 0);
}
QColor RusianCardData::LipClosureColor() const { return Chosen(LipClosureTest); }
QColor RusianCardData::IncisorGapColor() const
{
    // Zero means not measured, so an opening of 45 mm with a gap of 0 at rest is not filled.
    return FilledWhen(IncisorGapMaxOpening != 0.0f && IncisorGapAtRest != 0.0f);
}
QColor RusianCardData::ClinicalTestsColor() const
{
    return Composite({EschlerBittnerColor(), IlyinaMarkosyanColor(), LipClosureColor(), IncisorGapColor()});
}
// A single text among the 96 fields is enough, so filled does not mean that the table is complete.
// The next three items work the same way.
QColor RusianCardData::ElectromyographyColor() const { return FilledWhen(AnyText(Electromyography)); }
QColor RusianCardData::MyotonometryColor() const { return FilledWhen(AnyText(Myotonometry)); }
// The dates of the rows are not read; a date without a value leaves the item not filled.
QColor RusianCardData::PeriotestColor() const { return FilledWhen(AnyText(PeriotestValues)); }
QColor RusianCardData::PosturographyColor() const { return FilledWhen(AnyText(Posturography)); }
QColor RusianCardData::FunctionalTestsColor() const
{
    return Composite({ClinicalTestsColor(), ElectromyographyColor(), MyotonometryColor(), PeriotestColor(),
                      PosturographyColor()});
}

// ---- 23. to 28. ----
QColor RusianCardData::AdditionalExaminationsColor() const
{
    // DiagnosisJustification counts towards this item and is not read by DiagnosisColor.
    return AllOrNone({!AdditionalExaminations.empty(), !DiagnosisJustification.empty()});
}
QColor RusianCardData::DiagnosisColor() const
{
    return AllOrNone({!MainDiagnosis.empty(), !DiagnosisComplications.empty(), !ConcomitantDiseases.empty(),
                      !ExternalCause.empty()});
}
QColor RusianCardData::ExaminationPlanColor() const { return FilledWhen(!ExaminationPlan.empty()); }
QColor RusianCardData::TreatmentPlanColor() const { return FilledWhen(!TreatmentPlan.empty()); }
QColor RusianCardData::ConsentColor() const
{
    // No date, or 1 January 2000, 00:00 (what a new date editor shows), is a date never set.
    return FilledWhen(ConsentDateTime.isValid() && ConsentDateTime != QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
}
// One mark among the 48 is enough.
QColor RusianCardData::JournalColor() const { return FilledWhen(AnySet(JournalMarks)); }

} // namespace Tovo::Studies
