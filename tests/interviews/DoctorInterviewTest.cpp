// The doctor interview's completeness: each topic's colour after typical answers, the whole
// interview's colour, and the colours following the settings store's choice.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/interviews/DoctorInterview.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>

namespace Tovo::Interviews {
namespace {

using ApplicationSettings::Settings;

// The record takes its colours from the settings store while these are fixed, so the tests need
// the store to hold green, red and orange for filled, empty and partly filled when they start.
const QColor Green(QStringLiteral("green"));
const QColor Red(QStringLiteral("red"));
const QColor Orange(QStringLiteral("orange"));

// Answers every topic with its first answer.
void AnswerAll(DoctorInterview& record)
{
    // Thirteen answers cover twelve topics, because gingivitis and periodontitis together decide
    // the inflammation colour. Answer 1 needs no description, so setting the codes alone fills
    // each topic.
    for (int* choice : {&record.oralHygiene, &record.necessaryTreatment, &record.gingivitis, &record.periodontitis,
                        &record.chewing, &record.mandibleMotion, &record.speech, &record.faceProportion,
                        &record.gingivalSmile, &record.duringSmile, &record.blackSmile, &record.teethProportion,
                        &record.gingivaConstruction})
        *choice = 1;
}

TEST(DoctorInterview, ANewRecordIsDatedTodayAndFilledInNoTopic)
{
    const DoctorInterview record;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QDate(record.year, record.month, record.day), today);
    EXPECT_EQ(QString::fromStdWString(record.name), QStringLiteral("Doctor interview"));
    // Twelve colours, one for each topic; they are checked singly because the colour of the whole
    // interview would not tell which topic started out answered.
    const QColor topics[] = {record.OralHygieneColor(),    record.NecessaryTreatmentColor(),
                             record.InflammationColor(),   record.ChewingColor(),
                             record.MandibleMotionColor(), record.SpeechColor(),
                             record.FaceProportionColor(), record.GingivalSmileColor(),
                             record.DuringSmileColor(),    record.BlackSmileColor(),
                             record.TeethProportionColor(), record.GingivaConstructionColor()};
    for (const QColor& color : topics)
        EXPECT_EQ(color, Red);
    EXPECT_EQ(record.InterviewColor(), Red);
}

TEST(DoctorInterview, TopicColoursFollowChoicesDescriptionsAndTeeth)
{
    using Topic = QColor (DoctorInterview::*)() const;
    // Each case changes a new record, so whatever it does not set is unanswered. Inflammation
    // rests on two questions: one answered alone gives orange, and a NO counts once it has a text,
    // even a single blank. Valid codes differ by topic: 3 leaves face proportion red but turns
    // speech green.
    const struct {
        const char* name;
        std::function<void(DoctorInterview&)> answer;
        Topic topic;
        QColor expected;
    } cases[] = {
        {"treatment NO with text, no tooth",
         [](DoctorInterview& r) { r.necessaryTreatment = 2; r.necessaryTreatmentDescription = L"x"; },
         &DoctorInterview::NecessaryTreatmentColor, Red},
        {"treatment NO with text and one tooth",
         [](DoctorInterview& r) {
             // A NO is filled only with both a text and a marked tooth. The halves differ: the
             // text alone stays red, while the tooth alone gives orange.
             r.necessaryTreatment = 2;
             r.necessaryTreatmentDescription = L"x";
             r.necessaryTreatmentTeeth[9] = 1;
         },
         &DoctorInterview::NecessaryTreatmentColor, Green},
        // Flags as a crafted study file may hold them: their sum is taken whole, never wrapped.
        {"treatment NO with text and every flag at the largest int",
         [](DoctorInterview& r) {
             r.necessaryTreatment = 2;
             r.necessaryTreatmentDescription = L"x";
             // In 32-bit arithmetic two flags of 2147483647 would already add up to -2, and a
             // negative sum could pass for no tooth marked.
             std::fill(std::begin(r.necessaryTreatmentTeeth), std::end(r.necessaryTreatmentTeeth),
                       std::numeric_limits<int>::max());
         },
         &DoctorInterview::NecessaryTreatmentColor, Green},
        {"treatment NO with a tooth, no text",
         [](DoctorInterview& r) { r.necessaryTreatment = 2; r.necessaryTreatmentTeeth[9] = 1; },
         &DoctorInterview::NecessaryTreatmentColor, Orange},
        {"treatment YES", [](DoctorInterview& r) { r.necessaryTreatment = 1; },
         &DoctorInterview::NecessaryTreatmentColor, Green},
        {"gingivitis YES, periodontitis unanswered", [](DoctorInterview& r) { r.gingivitis = 1; },
         &DoctorInterview::InflammationColor, Orange},
        {"both YES", [](DoctorInterview& r) { r.gingivitis = r.periodontitis = 1; },
         &DoctorInterview::InflammationColor, Green},
        {"gingivitis NO without text", [](DoctorInterview& r) { r.gingivitis = 2; },
         &DoctorInterview::InflammationColor, Orange},
        {"gingivitis NO with text, periodontitis YES",
         [](DoctorInterview& r) { r.gingivitis = 2; r.gingivitisDescription = L" "; r.periodontitis = 1; },
         &DoctorInterview::InflammationColor, Green},
        {"chewing first answer with a leftover text",
         [](DoctorInterview& r) { r.chewing = 1; r.chewingDescription = L"left"; },
         &DoctorInterview::ChewingColor, Green},
        {"mandible motion limited without text", [](DoctorInterview& r) { r.mandibleMotion = 2; },
         &DoctorInterview::MandibleMotionColor, Orange},
        {"face proportion code 3", [](DoctorInterview& r) { r.faceProportion = 3; },
         &DoctorInterview::FaceProportionColor, Red},
        {"speech code 3 counts as answered", [](DoctorInterview& r) { r.speech = 3; },
         &DoctorInterview::SpeechColor, Green},
        {"oral hygiene grade 5", [](DoctorInterview& r) { r.oralHygiene = 5; },
         &DoctorInterview::OralHygieneColor, Green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DoctorInterview record;
        c.answer(record);
        // The inner parentheses are needed because a call binds tighter than the .* operator.
        EXPECT_EQ((record.*c.topic)(), c.expected);
    }
}

TEST(DoctorInterview, WholeInterviewIsFilledOnlyWhenEveryTopicIs)
{
    DoctorInterview record;
    AnswerAll(record);
    EXPECT_EQ(record.InterviewColor(), Green);
    EXPECT_EQ(record.InterviewColor(), DoctorInterview::FilledColor());
    // Answer 2 without a description leaves this topic partly filled, and that one topic is enough
    // to turn the whole interview from green to orange.
    record.teethProportion = 2;
    EXPECT_EQ(record.TeethProportionColor(), Orange);
    EXPECT_EQ(record.InterviewColor(), Orange);
    // The colour is worked out again at each call, so supplying the text is enough and nothing has
    // to be refreshed.
    record.teethProportionDescription = L"narrow";
    EXPECT_EQ(record.InterviewColor(), Green);
}

TEST(DoctorInterview, ColoursAreTakenFromTheSettingsAtEveryCall)
{
    // The settings object is shared by the whole process, so the colour to be changed is kept
    // aside and put back; otherwise later tests would expect orange and get green.
    Settings& settings = Settings::Instance();
    const QColor savedPartly = settings.cardPartlyFilledColor;
    DoctorInterview record;
    AnswerAll(record);
    record.chewing = 2;
    EXPECT_EQ(record.InterviewColor(), Orange);
    // With partly filled drawn as filled, the partly filled topic counts as complete.
    settings.cardPartlyFilledColor = settings.cardFilledColor;
    EXPECT_EQ(record.InterviewColor(), Green);
    // EXPECT checks let the test go on after a failure, so this line runs even when a colour above
    // is wrong.
    settings.cardPartlyFilledColor = savedPartly;
}

} // namespace
} // namespace Tovo::Interviews
