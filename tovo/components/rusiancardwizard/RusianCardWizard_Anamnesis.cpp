// The pages of the card's section 18, the anamnesis: the mother's health, birth, feeding, the
// first teeth, harmful habits, anomalies among relatives and earlier orthodontic treatment.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Tovo::Components {

// The section's own page holds no fields. Building hands the list from Children(Item18) to
// BuildStackPage and storing names the same entry to StoreChildren, so a value of this section is
// read and written in the pair of methods that belongs to its own sub-item.
QWidget* RusianCardWizard::BuildItem18Page(QWidget* parent)
{
    return BuildStackPage(Item18, parent, QString::fromUtf8(u8"18. АНАМНЕЗ"), Children(Item18));
}

void RusianCardWizard::StoreItem18Page()
{
    StoreChildren(Item18);
}

// Shared by the pages that offer alternatives. The group comes back through a reference to the
// caller's member, because the matching store method later passes that same member to ChoiceOf;
// the page therefore has to be built before it can be stored.
QWidget* RusianCardWizard::BuildChoicePage(Entry entry, QWidget* parent, const char* caption,
                                           std::initializer_list<const char*> captions, int code, GroupButton*& group,
                                           Qt::Orientation direction)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    // The two layouts are sibling classes, so one branch is cast to QBoxLayout for the other to
    // convert to it.
    QBoxLayout* layout = direction == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(frame.box))
                                                     : new QVBoxLayout(frame.box);
    group = AddChoices(layout, frame.box, frame.page, captions);
    FinishPage(frame);
    // The stored code is applied after the buttons exist and the group is assigned; earlier there
    // would be nothing to select.
    SetChoice(group, code);
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem18_1Page(QWidget* parent)
{
    return BuildChoicePage(Item18_1, parent, u8"18.1. Нарушение здоровья матери - триместр беременности:",
                           {"I", "II", "III", u8"нет"}, m_Card->MotherHealthTrimester, m_TrimesterGroup);
}

void RusianCardWizard::StoreItem18_1Page() { m_Card->MotherHealthTrimester = ChoiceOf(m_TrimesterGroup); }

QWidget* RusianCardWizard::BuildItem18_2Page(QWidget* parent)
{
    return BuildChoicePage(Item18_2, parent, u8"18.2. Рожден:", {u8"в срок", u8"недоношен"}, m_Card->BirthTerm,
                           m_BirthTermGroup);
}

void RusianCardWizard::StoreItem18_2Page() { m_Card->BirthTerm = ChoiceOf(m_BirthTermGroup); }

// Put together by hand instead of through BuildChoicePage, because a spin box and its unit stand
// between the second and the third alternative.
QWidget* RusianCardWizard::BuildItem18_3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item18_3, parent, QString::fromUtf8(u8"18.3. Вид вскармливания:"));
    auto* layout = new QHBoxLayout(frame.box);
    // The month spin box follows "искусственное c" and reads as the month it began.
    m_FeedingGroup = AddChoices(layout, frame.box, frame.page, {u8"естественное", u8"искусственное c"});
    m_ArtificialFeedingSpin = new QSpinBox(frame.box);
    layout->addWidget(m_ArtificialFeedingSpin);
    layout->addWidget(new QLabel(QString::fromUtf8(u8"мес"), frame.box));
    auto* mixed = new QCheckBox(QString::fromUtf8(u8"смешанное"), frame.box);
    // The third alternative is created outside AddChoices, so it has to join the group here,
    // before SetChoice runs; otherwise the group would not know it when the page is stored.
    m_FeedingGroup->addButton(mixed);
    layout->addWidget(mixed);
    FinishPage(frame);
    SetChoice(m_FeedingGroup, m_Card->FeedingKind);
    // The box keeps Qt's default range of 0 to 99, and setValue clamps to it.
    m_ArtificialFeedingSpin->setValue(m_Card->ArtificialFeedingFrom);
    return frame.page;
}

// The month is written whichever kind of feeding is chosen; picking another kind does not reset it
// here.
void RusianCardWizard::StoreItem18_3Page()
{
    m_Card->FeedingKind = ChoiceOf(m_FeedingGroup);
    m_Card->ArtificialFeedingFrom = m_ArtificialFeedingSpin->value();
}

// Shared by the pages that hold one whole number. The unit is just a label and takes no part in a
// conversion: months and years alike reach the card as the bare number in the box. The spin box
// comes back through a reference so that the store method can read it.
QWidget* RusianCardWizard::BuildCountPage(Entry entry, QWidget* parent, const char* caption, const char* unit,
                                          int value, QSpinBox*& spin)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    auto* layout = new QHBoxLayout(frame.box);
    spin = new QSpinBox(frame.box);
    layout->addWidget(spin, 0);
    // The large stretch gives the spare width to the label, which keeps the number and its unit
    // side by side at the left.
    layout->addWidget(new QLabel(QString::fromUtf8(unit), frame.box), 5000);
    FinishPage(frame);
    spin->setValue(value);
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem18_4Page(QWidget* parent)
{
    return BuildCountPage(Item18_4, parent, u8"18.4. Начало прорез. первых временных зубов:", u8"мес",
                          m_Card->FirstTeethEruptionAge, m_FirstTeethSpin);
}

void RusianCardWizard::StoreItem18_4Page() { m_Card->FirstTeethEruptionAge = m_FirstTeethSpin->value(); }

QWidget* RusianCardWizard::BuildItem18_5Page(QWidget* parent)
{
    return BuildCountPage(Item18_5, parent, u8"18.5. Начало смены передних зубов:", u8"лет",
                          m_Card->FrontTeethChangeAge, m_FrontTeethSpin);
}

void RusianCardWizard::StoreItem18_5Page() { m_Card->FrontTeethChangeAge = m_FrontTeethSpin->value(); }

// Creates the check boxes in the order of the captions but leaves them unfilled: the callers set
// them from the card afterwards, by index. The position of a caption is thus the position of its
// flag in the card, and reordering captions would change what stored flags mean.
QWidget* RusianCardWizard::BuildFlagsPage(Entry entry, QWidget* parent, const char* caption, bool checkable,
                                          std::initializer_list<const char*> captions, std::vector<QCheckBox*>& boxes)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    frame.box->setCheckable(checkable);
    auto* layout = new QHBoxLayout(frame.box);
    // The vector is a member that outlives a page. Without the clearing, a second build of the
    // five habits would leave ten entries, the first five pointing to the previous page's boxes.
    boxes.clear();
    for (const char* text : captions) {
        boxes.push_back(new QCheckBox(QString::fromUtf8(text), frame.box));
        layout->addWidget(boxes.back());
    }
    return FinishPage(frame);
}

QWidget* RusianCardWizard::BuildItem18_6Page(QWidget* parent)
{
    QWidget* page = BuildFlagsPage(Item18_6, parent, u8"18.6. Наличие вредных привычек ", true,
                                   {u8"сосание пальцев", u8"в/губы", u8"н/губы", u8"языка", u8"предметов "},
                                   m_HabitBoxes);
    // BuildFlagsPage returns just the page, so its group box is found by type. Another
    // RussianGroupBox placed inside this page could make the lookup ambiguous.
    m_HabitsBox = page->findChild<RussianGroupBox*>();
    m_HabitsBox->setChecked(m_Card->HasHarmfulHabits);
    // The box count sets the loop's bound, so the card's array needs at least as many flags as
    // there are captions: index 0 is finger sucking, index 4 is objects.
    for (std::size_t index = 0; index < m_HabitBoxes.size(); ++index)
        m_HabitBoxes[index]->setChecked(m_Card->HarmfulHabits[index]);
    return page;
}

// The heading's check and the single habits are stored independently; habits stay in the card as
// checked even when the heading is off.
void RusianCardWizard::StoreItem18_6Page()
{
    m_Card->HasHarmfulHabits = m_HabitsBox->isChecked();
    for (std::size_t index = 0; index < m_HabitBoxes.size(); ++index)
        m_Card->HarmfulHabits[index] = m_HabitBoxes[index]->isChecked();
}

// Works as the habits page does, with four flags: index 0 stands for parents and index 3 for other
// relatives.
QWidget* RusianCardWizard::BuildItem18_7Page(QWidget* parent)
{
    QWidget* page = BuildFlagsPage(
        Item18_7, parent, u8"18.7. Наличие врожденных аномалий развития челюстно-лицевой области: у родственников", true,
        {u8"родителей", u8"братьев", u8"сестер", u8"др. родственников."}, m_RelativeBoxes);
    m_RelativesBox = page->findChild<RussianGroupBox*>();
    m_RelativesBox->setChecked(m_Card->HasRelativesWithAnomalies);
    for (std::size_t index = 0; index < m_RelativeBoxes.size(); ++index)
        m_RelativeBoxes[index]->setChecked(m_Card->RelativesWithAnomalies[index]);
    return page;
}

void RusianCardWizard::StoreItem18_7Page()
{
    m_Card->HasRelativesWithAnomalies = m_RelativesBox->isChecked();
    for (std::size_t index = 0; index < m_RelativeBoxes.size(); ++index)
        m_Card->RelativesWithAnomalies[index] = m_RelativeBoxes[index]->isChecked();
}

QWidget* RusianCardWizard::BuildItem18_9Page(QWidget* parent)
{
    // The group box is returned through the last argument. A lookup by type, as on the flag pages,
    // could meet the group boxes of the sub-items instead.
    QWidget* page = BuildStackPage(Item18_9, parent,
                                   QString::fromUtf8(u8"18.9. Проводилось ранее ортодонтическое лечение "), Children(Item18_9), &m_TreatmentBox);
    // Qt leaves a box checked when it becomes checkable, so the stored answer has to be applied
    // after this call.
    m_TreatmentBox->setCheckable(true);
    m_TreatmentBox->setChecked(m_Card->HadOrthodonticTreatment);
    return page;
}

// The sub-items are stored even when the answer is "no", so their earlier values are not cleared
// here.
void RusianCardWizard::StoreItem18_9Page()
{
    m_Card->HadOrthodonticTreatment = m_TreatmentBox->isChecked();
    StoreChildren(Item18_9);
}

QWidget* RusianCardWizard::BuildItem18_9_1Page(QWidget* parent)
{
    QWidget* page = BuildCountPage(Item18_9_1, parent, u8"18.9.1 Длительность лечения", u8"лет",
                                   m_Card->TreatmentDuration, m_TreatmentDurationSpin);
    // The enabled state comes from the card, not from the check box of 18.9, and is set once while
    // building. A changed answer has to be stored before this page is built for it to count.
    // Disabling does not alter the number, which is still stored.
    page->findChild<RussianGroupBox*>()->setEnabled(m_Card->HadOrthodonticTreatment);
    return page;
}

void RusianCardWizard::StoreItem18_9_1Page() { m_Card->TreatmentDuration = m_TreatmentDurationSpin->value(); }

QWidget* RusianCardWizard::BuildItem18_9_2Page(QWidget* parent)
{
    QWidget* page = BuildChoicePage(Item18_9_2, parent, u8"18.9.2. Вид аппаратуры ", {u8"съемная", u8"несъемная"},
                                    m_Card->ApplianceKind, m_ApplianceGroup);
    // Follows the card's answer at build time, as the page of the treatment's duration does.
    page->findChild<RussianGroupBox*>()->setEnabled(m_Card->HadOrthodonticTreatment);
    return page;
}

void RusianCardWizard::StoreItem18_9_2Page() { m_Card->ApplianceKind = ChoiceOf(m_ApplianceGroup); }

} // namespace Tovo::Components
