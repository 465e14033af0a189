// The pages of the card's items 18.8, past and accompanying diseases, and 18.10, the general
// medical questionnaire of yes/no questions with their follow-up texts.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RusianCheckBox.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

using GeneralAnswers = Studies::RusianCardData::GeneralAnamnesis;

// Serves as a count and as an index: PastDiseases keeps the listed diseases at 0 to 19 and the
// flag for "other" at 20.
constexpr int kListedPastDiseases = 20;

/// One question of the questionnaire: its label (sub-questions are indented), its answer, and
/// the label and field of its follow-up text when it has one.
struct AnamnesisQuestion {
    const char* text;
    bool sub;
    // A pointer to member lets one loop load or store any answer of the questionnaire; the table
    // decides which field of the record a row uses.
    int GeneralAnswers::*answer;
    const char* followUp;
    // Must be set exactly when followUp is set. The page creates an edit where there is a caption,
    // whereas loading and storing step to the next edit where there is a text field; a row with
    // just one of them would shift the texts of later questions.
    std::wstring GeneralAnswers::*followUpText;
};

const char* const kWhichFollowUp = u8"если да, то какие?";

// Building, loading and storing all walk this table in order, and a row's index is also its index
// in m_AnswerGroups. A new question therefore needs a row here and its fields in the record, but
// no change to the loops. Of the 26 rows, 10 have a follow-up. The order affects the screen and
// the pairing with the controls, not the record, which is addressed by field.
const AnamnesisQuestion kAnamnesisQuestions[] = {
    {u8"1. Болели ли в последние годы серьезными заболеваниями?", false, &GeneralAnswers::SeriousDiseases, kWhichFollowUp,
     &GeneralAnswers::SeriousDiseasesText},
    {u8"2. Были ли вы когда-нибудь госпитализированны?", false, &GeneralAnswers::Hospitalised,
     u8"если да, то по какой причине?", &GeneralAnswers::HospitalisedText},
    {u8"3. На данный момент находитесь на лечение или учете врача?", false, &GeneralAnswers::UnderTreatment, nullptr,
     nullptr},
    {u8"4. На данный момент принимаете фармпрепараты?", false, &GeneralAnswers::TakesMedication, kWhichFollowUp,
     &GeneralAnswers::MedicationText},
    {u8"5. Страдали или страдаете следующими заболеваниями", false, &GeneralAnswers::ListedDiseases, nullptr, nullptr},
    {u8"a) Сердечно-сосудистыми заболеваниями?", true, &GeneralAnswers::Cardiovascular, kWhichFollowUp,
     &GeneralAnswers::CardiovascularText},
    {u8"b) Гипертония?", true, &GeneralAnswers::Hypertension, kWhichFollowUp, &GeneralAnswers::HypertensionText},
    {u8"c) Сахарный диабет?", true, &GeneralAnswers::Diabetes, nullptr, nullptr},
    {u8"d) Вирусный гепатит?", true, &GeneralAnswers::ViralHepatitis, nullptr, nullptr},
    {u8"e) Гастрит или язва двенадцатиперстной кишки?", true, &GeneralAnswers::GastritisOrUlcer, nullptr, nullptr},
    {u8"f) Ревматические заболевания?", true, &GeneralAnswers::Rheumatic, nullptr, nullptr},
    {u8"g) Заболевание почек?", true, &GeneralAnswers::KidneyDisease, nullptr, nullptr},
    {u8"h) Проблемы со зрением?", true, &GeneralAnswers::VisionProblems, nullptr, nullptr},
    {u8"i) Заболевание крови?", true, &GeneralAnswers::BloodDisease, nullptr, nullptr},
    {u8"l) Нервные расстройства?", true, &GeneralAnswers::NervousDisorders, nullptr, nullptr},
    {u8"m) Астма?", true, &GeneralAnswers::Asthma, nullptr, nullptr},
    {u8"n) Другие заболевания?", true, &GeneralAnswers::OtherDiseases, kWhichFollowUp, &GeneralAnswers::OtherDiseasesText},
    {u8"6. Были ли у Вас аллергические реакции после применения анестетиков,", false, &GeneralAnswers::DrugAllergy,
     kWhichFollowUp, &GeneralAnswers::DrugAllergyText},
    {u8"7. Были ли у Вас особые побочные эффекты после местной анестезии?", false,
     &GeneralAnswers::AnaesthesiaSideEffects, kWhichFollowUp, &GeneralAnswers::AnaesthesiaSideEffectsText},
    {u8"8. Склонны ли вы к кровотечениям?", false, &GeneralAnswers::BleedingTendency, nullptr, nullptr},
    {u8"9. Склонны ли вы к гематомам или отекам?", false, &GeneralAnswers::HaematomaTendency, nullptr, nullptr},
    {u8"10. Легко ли восприимчивы к инфекциям?", false, &GeneralAnswers::InfectionSusceptibility, nullptr, nullptr},
    {u8"11. Курите?", false, &GeneralAnswers::Smokes, u8"если да, то сколько сигарет в день?", &GeneralAnswers::SmokingText},
    {u8"12. Наличие беременности?", false, &GeneralAnswers::Pregnancy, nullptr, nullptr},
    {u8"13. Применяете противозачаточные средства?", false, &GeneralAnswers::Contraceptives, nullptr, nullptr},
    {u8"14. Когда были сделаны последние анализы крови?", false, &GeneralAnswers::LastBloodTest, kWhichFollowUp,
     &GeneralAnswers::LastBloodTestText},
};

/// The second line of question 6.
const char* const kQuestion6SecondLine = u8"антибиотиков или других лекарственных препаратов?";

} // namespace

QWidget* RusianCardWizard::BuildItem18_8Page(QWidget* parent)
{
    // The position of a caption is the index of its flag in PastDiseases, so reordering the names
    // would give stored flags another meaning.
    static const char* const diseases[kListedPastDiseases] = {
        u8"Диспепсия", u8"Рахит", u8"Ветряная оспа", u8"Гепатит", u8"Дифтерия", u8"Инф. паротит", u8"Корь",
        u8"Краснуха", u8"Скарлатина", u8"Травма", u8"Заболевания ЛОР органов", u8"Заболевания опорно-дв. аппарата",
        u8"Аллергия", u8"Эндокринные заболевания", u8"Болезни ЖКТ, печени, почек", u8"Болезни сердца",
        u8"Заболевания нервной системы", u8"Иммунодефицит", u8"Множественный кариес", u8"Пародонтопатия"};
    const PageFrame frame =
        StartPage(Item18_8, parent, QString::fromUtf8(u8"18.8. Перенесенные и сопутствующие заболевания"));
    m_PastDiseasesBox = frame.box;
    m_PastDiseasesBox->setCheckable(true);
    auto* grid = new QGridLayout(frame.box);
    // The check boxes are appended, so pointers from an earlier build must go first; otherwise
    // indexes 0 to 19 would still mean the old boxes.
    m_DiseaseBoxes.clear();
    for (int index = 0; index < kListedPastDiseases; ++index) {
        m_DiseaseBoxes.push_back(new QCheckBox(QString::fromUtf8(diseases[index]), frame.box));
        // Fills the grid column by column, eight to a column: disease 10 goes to row 2 of column
        // 1. The last four take rows 0 to 3 of column 2.
        grid->addWidget(m_DiseaseBoxes.back(), index % 8, index / 8);
    }
    m_OtherDiseasesBox = new RussianGroupBox(QString::fromUtf8(u8"Прочие"), frame.box);
    m_OtherDiseasesBox->setCheckable(true);
    auto* otherLayout = new QVBoxLayout(m_OtherDiseasesBox);
    m_OtherDiseasesEdit = new QTextEdit(m_OtherDiseasesBox);
    // Storing takes plain text, so pasted formatting is refused at once instead of being lost on
    // saving.
    m_OtherDiseasesEdit->setAcceptRichText(false);
    otherLayout->addWidget(m_OtherDiseasesEdit);
    // Uses the space the check boxes leave free, rows 4 to 7 of column 2. A longer list of
    // diseases would run into this box.
    grid->addWidget(m_OtherDiseasesBox, 4, 2, 4, 1);
    FinishPage(frame);

    m_PastDiseasesBox->setChecked(m_Card->HasPastDiseases);
    // The single flags are loaded whatever HasPastDiseases says, so the outer tick and the list
    // stay separate values.
    for (int index = 0; index < kListedPastDiseases; ++index)
        m_DiseaseBoxes[static_cast<std::size_t>(index)]->setChecked(m_Card->PastDiseases[static_cast<std::size_t>(index)]);
    m_OtherDiseasesBox->setChecked(m_Card->PastDiseases[kListedPastDiseases]);
    m_OtherDiseasesEdit->setPlainText(QString::fromStdWString(m_Card->OtherPastDiseasesText));
    return frame.page;
}

void RusianCardWizard::StoreItem18_8Page()
{
    m_Card->HasPastDiseases = m_PastDiseasesBox->isChecked();
    // The same indexes as in the build method. Flags and text are written even when the outer box
    // is unticked, so unticking it does not by itself erase them from the card.
    for (int index = 0; index < kListedPastDiseases; ++index)
        m_Card->PastDiseases[static_cast<std::size_t>(index)] = m_DiseaseBoxes[static_cast<std::size_t>(index)]->isChecked();
    m_Card->PastDiseases[kListedPastDiseases] = m_OtherDiseasesBox->isChecked();
    m_Card->OtherPastDiseasesText = m_OtherDiseasesEdit->toPlainText().toStdWString();
}

QWidget* RusianCardWizard::BuildItem18_10Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item18_10, parent, QString::fromUtf8(u8"18.10. ОБЩИЙ МЕДИЦИНСКИЙ АНАМНЕЗ"));
    auto* grid = new QGridLayout(frame.box);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"ДА"), frame.box), 0, 9);
    grid->addWidget(new QLabel(QString::fromUtf8(u8"НЕТ"), frame.box), 0, 10);
    // Both vectors are filled by appending and later matched with the table by order, so they have
    // to start empty.
    m_AnswerGroups.clear();
    m_FollowUpEdits.clear();
    // Counted by hand because a question takes one to three grid rows. Question 6 takes three: its
    // text, its second line and its follow-up.
    int row = 1;
    for (const AnamnesisQuestion& question : kAnamnesisQuestions) {
        const int indent = question.sub ? 1 : 0;
        auto* label = new QLabel(QString::fromUtf8(question.text), frame.box);
        // The text ends at column 8 in both cases: a main question spans 0 to 8, a sub-question 1
        // to 8. Columns 9 and 10 stay free for the answers.
        grid->addWidget(label, row, indent, 1, 9 - indent);
        auto* group = new GroupButton(frame.page);
        // Yes is added first and no second, under the headings of columns 9 and 10. The stored
        // answer comes from this group, so the order in which the buttons are added matters as
        // well as their column.
        for (int column : {9, 10}) {
            auto* answer = new RusianCheckBox(label, frame.box);
            group->addButton(answer);
            grid->addWidget(answer, row, column);
        }
        m_AnswerGroups.push_back(group);
        ++row;
        // The question is recognised by its answer field and not by its index, so the extra line
        // stays with it when rows are moved in the table. The row counter advances here, which
        // puts the follow-up below the second line.
        if (question.answer == &GeneralAnswers::DrugAllergy)
            grid->addWidget(new QLabel(QString::fromUtf8(kQuestion6SecondLine), frame.box), row++, 0, 1, 9);
        if (question.followUp) {
            // The caption ends at column 4 for both kinds: columns 1 to 4 for a main question, 2
            // to 4 for a sub-question. The edit then covers 5 to 9.
            grid->addWidget(new QLabel(QString::fromUtf8(question.followUp), frame.box), row, 1 + indent, 1, 4 - indent);
            m_FollowUpEdits.push_back(new QLineEdit(frame.box));
            grid->addWidget(m_FollowUpEdits.back(), row, 5, 1, 5);
            ++row;
        }
    }
    FinishPage(frame);

    const GeneralAnswers& answers = m_Card->AnamnesisAnswers;
    // Edits exist just for questions with a follow-up, so the question's index can't address them.
    // The iterator moves on at such questions alone: question 4 has index 3 in the table but uses
    // the third edit, at index 2.
    auto followUp = m_FollowUpEdits.begin();
    for (std::size_t index = 0; index < std::size(kAnamnesisQuestions); ++index) {
        const AnamnesisQuestion& question = kAnamnesisQuestions[index];
        SetChoice(m_AnswerGroups[index], answers.*question.answer);
        if (question.followUpText)
            (*followUp++)->setText(QString::fromStdWString(answers.*question.followUpText));
    }
    return frame.page;
}

void RusianCardWizard::StoreItem18_10Page()
{
    // A reference, so that the assignments below reach the card and not a copy.
    GeneralAnswers& answers = m_Card->AnamnesisAnswers;
    auto followUp = m_FollowUpEdits.begin();
    for (std::size_t index = 0; index < std::size(kAnamnesisQuestions); ++index) {
        const AnamnesisQuestion& question = kAnamnesisQuestions[index];
        // Reads the group at the question's index and writes the field named by the row, the
        // reverse of the loading loop in BuildItem18_10Page.
        answers.*question.answer = ChoiceOf(m_AnswerGroups[index]);
        // Has to use the same test as the loading loop to stay in step with the edits. The text is
        // stored whatever the answer is, so a "no" does not empty it.
        if (question.followUpText)
            answers.*question.followUpText = (*followUp++)->text().toStdWString();
    }
}

} // namespace Tovo::Components
