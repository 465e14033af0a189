/*
 * Turns the stored answers of an interview into completeness colours. Plain choices go through
 * ChoiceColor, most choices with a free text through DescribedChoiceColor, and the two-part
 * inflammation topic through JudgeDescribedChoice; InterviewColor then calls the topic methods and
 * condenses their results into one colour. Nothing is cached: colours come from the shared
 * Settings instance and answers from the public fields at the time of the call, so a view has to
 * ask again after either changes.
 */
#include "tovo/interviews/DoctorInterview.h"

#include "tovo/applicationsettings/Settings.h"

#include <QCoreApplication>
#include <QDate>

namespace Tovo::Interviews {

namespace {

using ApplicationSettings::Settings;

QColor NotFilledColor() { return Settings::Instance().cardNotFilledColor; }

// Answered (any code but 0) is filled; there is no partly-filled state.
QColor ChoiceColor(int choice) { return choice != 0 ? DoctorInterview::FilledColor() : NotFilledColor(); }

// The first answer is filled; the second needs its description; anything else is not filled.
QColor DescribedChoiceColor(int choice, const std::wstring& description)
{
    if (choice == 1)
        return DoctorInterview::FilledColor();
    // Choice 2 without a text is the one partly-filled case. Codes such as 0, 3 or -1 fall through
    // to not filled, whereas ChoiceColor takes any non-zero code as answered.
    if (choice == 2)
        return description.empty() ? DoctorInterview::PartlyFilledColor() : DoctorInterview::FilledColor();
    return NotFilledColor();
}

// The same three-way result as DescribedChoiceColor but free of colours, so that InflammationColor
// can combine two sub-answers before it picks one.
enum class Answer { Complete, InBetween, Unanswered };

Answer JudgeDescribedChoice(int choice, const std::wstring& description)
{
    if (choice == 1 || (choice == 2 && !description.empty()))
        return Answer::Complete;
    return choice == 2 ? Answer::InBetween : Answer::Unanswered;
}

} // namespace

// The title is translated once, here, so a translator has to be installed before construction, and
// a later language change leaves name as it is.
DoctorInterview::DoctorInterview()
    : name(QCoreApplication::translate("QLabel", "Doctor interview").toStdWString())
{
    const QDate today = QDate::currentDate();
    day = today.day();
    month = today.month();
    year = today.year();
}

QColor DoctorInterview::FilledColor() { return Settings::Instance().cardFilledColor; }

QColor DoctorInterview::PartlyFilledColor() { return Settings::Instance().cardPartlyFilledColor; }

QColor DoctorInterview::OralHygieneColor() const { return ChoiceColor(oralHygiene); }

QColor DoctorInterview::NecessaryTreatmentColor() const
{
    // Summed wide: the flags come from the study file unchecked, and 32 ints cannot overflow it.
    long long marked = 0;
    for (int flag : necessaryTreatmentTeeth)
        marked += flag;
    if (necessaryTreatment == 1)
        return FilledColor();
    if (necessaryTreatment == 2) {
        if (necessaryTreatmentDescription.empty())
            return PartlyFilledColor();
        return marked > 0 ? FilledColor() : NotFilledColor();
    }
    return NotFilledColor();
}

QColor DoctorInterview::InflammationColor() const
{
    const Answer first = JudgeDescribedChoice(gingivitis, gingivitisDescription);
    const Answer second = JudgeDescribedChoice(periodontitis, periodontitisDescription);
    if (first == Answer::Complete && second == Answer::Complete)
        return FilledColor();
    // Mixed pairs pass both tests: gingivitis 1 with periodontitis 0 is Complete plus Unanswered
    // and ends as partly filled, as does a 2 without text beside any other sub-answer.
    if (first == Answer::Unanswered && second == Answer::Unanswered)
        return NotFilledColor();
    return PartlyFilledColor();
}

QColor DoctorInterview::ChewingColor() const { return DescribedChoiceColor(chewing, chewingDescription); }

QColor DoctorInterview::MandibleMotionColor() const
{
    return DescribedChoiceColor(mandibleMotion, mandibleMotionDescription);
}

QColor DoctorInterview::SpeechColor() const { return ChoiceColor(speech); }

QColor DoctorInterview::FaceProportionColor() const
{
    return DescribedChoiceColor(faceProportion, faceProportionDescription);
}

QColor DoctorInterview::GingivalSmileColor() const { return ChoiceColor(gingivalSmile); }

QColor DoctorInterview::DuringSmileColor() const { return ChoiceColor(duringSmile); }

QColor DoctorInterview::BlackSmileColor() const { return ChoiceColor(blackSmile); }

QColor DoctorInterview::TeethProportionColor() const
{
    return DescribedChoiceColor(teethProportion, teethProportionDescription);
}

QColor DoctorInterview::GingivaConstructionColor() const
{
    return DescribedChoiceColor(gingivaConstruction, gingivaConstructionDescription);
}

QColor DoctorInterview::InterviewColor() const
{
    // A new topic only needs an entry here, because the full count below is taken from the array's
    // size.
    const QColor topics[] = {OralHygieneColor(),    NecessaryTreatmentColor(), InflammationColor(),
                             ChewingColor(),        MandibleMotionColor(),     SpeechColor(),
                             FaceProportionColor(), GingivalSmileColor(),      DuringSmileColor(),
                             BlackSmileColor(),     TeethProportionColor(),    GingivaConstructionColor()};
    const QColor filled = FilledColor();
    int count = 0;
    // Only topics equal to the filled colour count. With three distinct colours, 5 filled topics
    // of 12 give partly filled, while 12 partly filled ones leave the count at 0 and give not
    // filled.
    for (const QColor& color : topics)
        count += color == filled ? 1 : 0;
    if (count == 0)
        return NotFilledColor();
    return count == static_cast<int>(std::size(topics)) ? filled : PartlyFilledColor();
}

} // namespace Tovo::Interviews
