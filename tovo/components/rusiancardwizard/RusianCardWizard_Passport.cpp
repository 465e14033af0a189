// The pages of the card's first nine items: name, sex, birth date, place of registration,
// locality, marital status, education, employment and workplace.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// The fields of item 4 in the order of its rows.
std::array<std::wstring*, 8> RegistrationFields(Studies::RusianCardData& card)
{
    // The pointers lead into the card itself, so the one list serves both loading and storing, and
    // it may be used only while the card lives. Its order must match the captions in
    // BuildItem4Page: position 5, for instance, is RegistrationHouse here and "дом" there.
    return {&card.RegistrationRegion, &card.RegistrationDistrict, &card.RegistrationCity,
            &card.RegistrationLocality, &card.RegistrationStreet, &card.RegistrationHouse,
            &card.RegistrationFlat, &card.Phone};
}

} // namespace

QWidget* RusianCardWizard::BuildItem1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item1, parent, QString::fromUtf8(u8"1. Фамилия, имя, отчество"));
    const std::vector<QLineEdit*> edits = AddLabelledEdits(frame.box, {u8"Фамилия", u8"Имя", u8"Отчество"});
    // The edits are taken by the position of their captions, so reordering the captions means
    // changing these three indexes as well.
    m_SurnameEdit = edits[0];
    m_FirstNameEdit = edits[1];
    m_PatronymicEdit = edits[2];
    // The chain makes the Tab key go from surname to first name to patronymic, the order in which
    // the rows are shown.
    QWidget::setTabOrder(m_SurnameEdit, m_FirstNameEdit);
    QWidget::setTabOrder(m_FirstNameEdit, m_PatronymicEdit);
    FinishPage(frame);
    m_SurnameEdit->setText(QString::fromStdWString(m_Card->Surname));
    m_FirstNameEdit->setText(QString::fromStdWString(m_Card->FirstName));
    m_PatronymicEdit->setText(QString::fromStdWString(m_Card->Patronymic));
    return frame.page;
}

void RusianCardWizard::StoreItem1Page()
{
    // The card takes the texts as typed, with no trimming and no check for an empty name. The
    // title below is put together from the same edits, and an empty part still leaves its
    // separating space there.
    m_Card->FirstName = m_FirstNameEdit->text().toStdWString();
    m_Card->Surname = m_SurnameEdit->text().toStdWString();
    m_Card->Patronymic = m_PatronymicEdit->text().toStdWString();
    // From now on the title is the card's own name with the first name before the surname,
    // whatever title the dialog was opened with.
    setWindowTitle(QString::fromUtf8(u8"МЕДИЦИНСКАЯ КАРТА - ") + m_FirstNameEdit->text() + QLatin1Char(' ') +
                   m_SurnameEdit->text() + QLatin1Char(' ') + m_PatronymicEdit->text());
}

QWidget* RusianCardWizard::BuildItem2Page(QWidget* parent)
{
    // m_SexGroup links the two halves of the item: the page is built around it with the card's
    // present value, and StoreItem2Page reads the answer back from it. Items 5 and 6 work the same
    // way with their own groups, so a store method needs its page to have been built first.
    return BuildChoicePage(Item2, parent, u8"2. Пол:", {u8"муж. - 1", u8"жен. - 2"}, m_Card->Sex, m_SexGroup,
                           Qt::Vertical);
}

void RusianCardWizard::StoreItem2Page() { m_Card->Sex = ChoiceOf(m_SexGroup); }

QWidget* RusianCardWizard::BuildItem3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item3, parent, QString::fromUtf8(u8"3. Дата рождения:"));
    auto* layout = new QVBoxLayout(frame.box);
    m_BirthDateEdit = MakeDateEdit(frame.box);
    layout->addWidget(m_BirthDateEdit);
    FinishPage(frame);
    ShowDate(m_BirthDateEdit, m_Card->BirthDate);
    return frame.page;
}

// This date is also the base of the age that StoreItem21_1Page computes, so a changed birth date
// has to be stored before that page is.
void RusianCardWizard::StoreItem3Page() { m_Card->BirthDate = DateOf(m_BirthDateEdit); }

QWidget* RusianCardWizard::BuildItem4Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item4, parent, QString::fromUtf8(u8"4. Место регистрации:"));
    // Eight captions for eight card fields: a new row needs an entry at the same position in
    // RegistrationFields.
    m_RegistrationEdits = AddLabelledEdits(frame.box, {u8"республика, край, область", u8"район", u8"город",
                                                       u8"населенный пункт", u8"улица", u8"дом", u8"квартира",
                                                       u8"тел"});
    FinishPage(frame);
    const auto fields = RegistrationFields(*m_Card);
    // The loop runs over the edits, not the fields, so there must never be more edits than the
    // eight pointers or the index leaves the array.
    for (std::size_t row = 0; row < m_RegistrationEdits.size(); ++row)
        m_RegistrationEdits[row]->setText(QString::fromStdWString(*fields[row]));
    return frame.page;
}

void RusianCardWizard::StoreItem4Page()
{
    const auto fields = RegistrationFields(*m_Card);
    // Writes through the pointers, so the card's own strings change although only the local array
    // is named.
    for (std::size_t row = 0; row < m_RegistrationEdits.size(); ++row)
        *fields[row] = m_RegistrationEdits[row]->text().toStdWString();
}

QWidget* RusianCardWizard::BuildItem5Page(QWidget* parent)
{
    return BuildChoicePage(Item5, parent, u8"5. Местность:", {u8"городская - 1", u8"сельская - 2"}, m_Card->Locality,
                           m_LocalityGroup, Qt::Vertical);
}

void RusianCardWizard::StoreItem5Page() { m_Card->Locality = ChoiceOf(m_LocalityGroup); }

QWidget* RusianCardWizard::BuildItem6Page(QWidget* parent)
{
    // The number closing each caption is part of the printed form's text; the answer itself
    // travels through m_MaritalStatusGroup.
    return BuildChoicePage(Item6, parent, u8"6. Семейное положение:",
                           {u8"состоит в зарегистрированном браке – 1", u8"состоит в незарегистрированном браке – 2",
                            u8"не состоит в браке – 3", u8"неизвестно – 4"},
                           m_Card->MaritalStatus, m_MaritalStatusGroup, Qt::Vertical);
}

void RusianCardWizard::StoreItem6Page() { m_Card->MaritalStatus = ChoiceOf(m_MaritalStatusGroup); }

namespace {

// Items 7 and 8: two inner group boxes whose check boxes together form one choice.
GroupButton* AddTwoPartChoice(QWidget* box, QObject* groupOwner, const char* firstTitle,
                              std::initializer_list<const char*> first, const char* secondTitle,
                              std::initializer_list<const char*> second)
{
    auto* layout = new QVBoxLayout(box);
    // One group takes the check boxes of both parts, which is what makes them a single choice.
    // They join it in caption order, the first part before the second: in item 7 the fifth box
    // added is "среднее (полное) – 5", the first one of the second part.
    auto* group = new GroupButton(groupOwner);
    // Copying an initializer_list copies no captions, only a view of the caller's array. That
    // array lives until the caller's full expression ends, so the lists may be read here but must
    // not be kept for a later slot.
    for (const auto& [title, captions] : {std::pair{firstTitle, first}, std::pair{secondTitle, second}}) {
        auto* inner = new RussianGroupBox(QString::fromUtf8(title), box);
        auto* innerLayout = new QVBoxLayout(inner);
        for (const char* caption : captions) {
            // Each check box belongs to its inner box for layout and display, while the group
            // merely ties them together across the two boxes.
            auto* check = new QCheckBox(QString::fromUtf8(caption), inner);
            group->addButton(check);
            innerLayout->addWidget(check);
        }
        layout->addWidget(inner);
    }
    return group;
}

} // namespace

QWidget* RusianCardWizard::BuildItem7Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item7, parent, QString::fromUtf8(u8"7. Образование:"));
    // The numbering runs on across the two parts: 1 to 4 are the professional levels and 5 to 9
    // the general ones, so moving a caption from one part to the other shifts the position of
    // those between.
    m_EducationGroup = AddTwoPartChoice(
        frame.box, frame.page, u8"профессиональное:",
        {u8"высшее – 1", u8"неполное высшее – 2", u8"среднее – 3", u8"начальное – 4"}, u8"общее:",
        {u8"среднее (полное) – 5", u8"основное – 6", u8"нcачальное – 7", u8"не имеет начального образования – 8",
         u8"неизвестно – 9"});
    SetChoice(m_EducationGroup, m_Card->Education);
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem7Page() { m_Card->Education = ChoiceOf(m_EducationGroup); }

QWidget* RusianCardWizard::BuildItem8Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item8, parent, QString::fromUtf8(u8"8. Занятость:"));
    // Here the first part holds 1 to 5 and the second 6 and 7. As in item 7, the whole answer is
    // one value, and which part it came from is not stored separately.
    m_EmploymentGroup = AddTwoPartChoice(
        frame.box, frame.page, u8"занят(а) в экономике:",
        {u8"руководители и специалисты высшего уровня квалификации – 1", u8"прочие специалисты – 2",
         u8"квалифицированные рабочие – 3", u8"неквалифицированные рабочие – 4", u8"занятые на военной службе – 5"},
        u8"не занят(а) в экономике:", {u8"пенсионеры – 6", u8"студенты и учащиеся – 7"});
    SetChoice(m_EmploymentGroup, m_Card->Employment);
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem8Page() { m_Card->Employment = ChoiceOf(m_EmploymentGroup); }

QWidget* RusianCardWizard::BuildItem9Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item9, parent, QString::fromUtf8(u8"9. Место работы:"));
    auto* layout = new QVBoxLayout(frame.box);
    m_WorkplaceEdit = new QLineEdit(frame.box);
    layout->addWidget(m_WorkplaceEdit);
    FinishPage(frame);
    // The text is free: whatever stands in the edit is stored by StoreItem9Page unchanged, an
    // empty line included.
    m_WorkplaceEdit->setText(QString::fromStdWString(m_Card->Workplace));
    return frame.page;
}

void RusianCardWizard::StoreItem9Page() { m_Card->Workplace = m_WorkplaceEdit->text().toStdWString(); }

} // namespace Tovo::Components
