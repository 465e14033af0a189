#pragma once
// One doctor interview: twelve fixed examination topics answered by choices, descriptions and a
// tooth selection, and how complete each topic is.

#include <QColor>

#include <string>

namespace Tovo::Interviews {

/// The answers of one doctor interview. A choice is 0 while unanswered, else the number of the
/// chosen answer counted from 1 (topic 1: the grade 1 to 5). The wizard and the tooth picker
/// change the fields directly. Completeness is reported with the settings store's filled,
/// partly-filled and not-filled colours, read at every call.
class DoctorInterview {
public:
    /// Number of tooth flags (tooth index 0..31 = FDI 11-18, 21-28, 31-38, 41-48).
    static constexpr int ToothCount = 32;

    /// Today's date, the translated title "Doctor interview", everything unanswered.
    DoctorInterview();

    /// Topic 1: answered or not.
    QColor OralHygieneColor() const;
    /// Topic 2: the first answer, or the second with a description and a marked tooth.
    QColor NecessaryTreatmentColor() const;
    /// Topic 3: both sub-answers complete, both unanswered, or anything in between.
    QColor InflammationColor() const;
    /// Topic 4.
    QColor ChewingColor() const;
    /// Topic 5.
    QColor MandibleMotionColor() const;
    /// Topic 6.
    QColor SpeechColor() const;
    /// Topic 7.
    QColor FaceProportionColor() const;
    /// Topic 8.
    QColor GingivalSmileColor() const;
    /// Topic 9.
    QColor DuringSmileColor() const;
    /// Topic 10.
    QColor BlackSmileColor() const;
    /// Topic 11.
    QColor TeethProportionColor() const;
    /// Topic 12.
    QColor GingivaConstructionColor() const;
    /// The whole interview: filled when all twelve topic colours equal the filled colour,
    /// not filled when none does, else partly filled.
    QColor InterviewColor() const;
    /// The settings store's filled colour.
    static QColor FilledColor();
    /// The settings store's partly-filled colour.
    static QColor PartlyFilledColor();

    int day = 0;
    int month = 0;
    int year = 0;
    std::wstring name;
    int oralHygiene = 0;
    int necessaryTreatment = 0;
    std::wstring necessaryTreatmentDescription;
    int necessaryTreatmentTeeth[ToothCount] = {};
    int gingivitis = 0;
    std::wstring gingivitisDescription;
    int periodontitis = 0;
    std::wstring periodontitisDescription;
    int chewing = 0;
    std::wstring chewingDescription;
    int mandibleMotion = 0;
    std::wstring mandibleMotionDescription;
    int speech = 0;
    int faceProportion = 0;
    std::wstring faceProportionDescription;
    int gingivalSmile = 0;
    int duringSmile = 0;
    int blackSmile = 0;
    int teethProportion = 0;
    std::wstring teethProportionDescription;
    int gingivaConstruction = 0;
    std::wstring gingivaConstructionDescription;
};

} // namespace Tovo::Interviews
