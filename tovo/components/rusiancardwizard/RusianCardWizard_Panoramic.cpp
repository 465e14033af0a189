// The pages of the card's item 21.1, the orthopantomogram: its date and the patient's age then,
// jaw asymmetry, congenital cleft, bone destruction and septa atrophy. Each finding's "нет"
// excludes its other answers when the user changes them.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tovo::Components {

// Counts completed years, and answers -1 when either date is invalid or date lies before birth.
// The month and day pair tells whether the birthday has passed: for a birth on 20 May 2010 and a
// date of 19 May 2020 the years differ by 10, (5, 19) is less than (5, 20), and the age is 9. On
// the birthday itself nothing is taken off.
int RusianCardWizard::AgeAt(const QDate& birth, const QDate& date)
{
    if (!birth.isValid() || !date.isValid() || date < birth)
        return -1;
    int years = date.year() - birth.year();
    if (std::make_pair(date.month(), date.day()) < std::make_pair(birth.month(), birth.day()))
        --years;
    // Older ages are held at 99, so a caller gets either -1 or a number from 0 to 99.
    return std::min(years, 99);
}

// The rule works one way: checking trigger clears others and, when it is given, otherBox, while
// unchecking trigger changes nothing. Two answers that exclude each other therefore need one call
// for each direction. stateChanged is also emitted when code calls setChecked, so the rule ignores
// such changes only while m_Busy is set.
void RusianCardWizard::ExcludeWhenChecked(QCheckBox* trigger, std::vector<QCheckBox*> others, RussianGroupBox* otherBox)
{
    // The vector and the pointers are captured by value because the rule runs long after this call
    // has returned.
    auto rule = [this, trigger, others, otherBox] {
        if (m_Busy || !trigger->isChecked())
            return;
        // Clearing the others emits their own stateChanged; with the flag set, the rules hung on
        // them return at once.
        m_Busy = true;
        for (QCheckBox* other : others)
            other->setChecked(false);
        if (otherBox)
            otherBox->SetCheckedAndApply(false);
        m_Busy = false;
    };
    connect(trigger, &QCheckBox::stateChanged, trigger, rule);
}

// This overload listens to clicked, which Qt emits for the user's action but not for setChecked,
// so loading a stored answer into the group box does not run it. Unchecking by click emits it too,
// hence the isChecked test.
void RusianCardWizard::ExcludeWhenChecked(RussianGroupBox* trigger, QCheckBox* other)
{
    connect(trigger, &QGroupBox::clicked, trigger, [this, trigger, other] {
        if (m_Busy || !trigger->isChecked())
            return;
        m_Busy = true;
        other->setChecked(false);
        m_Busy = false;
    });
}

QWidget* RusianCardWizard::BuildItem21Page(QWidget* parent)
{
    return BuildStackPage(Item21, parent, QString::fromUtf8(u8"21. РЕНТГЕНОЛОГИЧЕСКОЕ ИССЛЕДОВАНИЕ "), Children(Item21));
}

void RusianCardWizard::StoreItem21Page()
{
    StoreChildren(Item21);
}

QWidget* RusianCardWizard::BuildItem21_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item21_1, parent, QString::fromUtf8(u8"21.1. Ортопантомография челюстей"));
    auto* layout = new QVBoxLayout(frame.box);
    AddDateAndAge(layout, frame.box, m_Card->PanoramicDate, m_PanoramicDateEdit, m_PanoramicAgeSpin);
    // The findings are built as children of this page's own box, so they stand below the date on
    // the same page.
    for (Entry item : Children(Item21_1))
        layout->addWidget(BuildPage(item, frame.box));
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem21_1Page()
{
    // The date goes into the card first because the age is worked out from the card's two dates,
    // not read from m_PanoramicAgeSpin. The card's BirthDate must be up to date by then. AgeAt's
    // -1 becomes 0, so an unknown age and an age under one year are stored alike.
    m_Card->PanoramicDate = DateOf(m_PanoramicDateEdit);
    m_Card->PanoramicAge = std::max(AgeAt(m_Card->BirthDate, m_Card->PanoramicDate), 0);
    StoreChildren(Item21_1);
}

QWidget* RusianCardWizard::BuildItem21_1_1Page(QWidget* parent)
{
    const PageFrame frame =
        StartPage(Item21_1_1, parent, QString::fromUtf8(u8"21.1.1. Асимметрия развития тел челюстей"));
    auto* layout = new QHBoxLayout(frame.box);
    // The captions follow the order of JawAsymmetry, which is loaded and stored by the same index.
    // Position 3 must stay the "нет" answer, as the rules below pick it by number.
    const char* captions[] = {u8"верхний", u8"нижний", u8"ВНЧС", u8"нет"};
    for (std::size_t index = 0; index < m_AsymmetryBoxes.size(); ++index) {
        m_AsymmetryBoxes[index] = new QCheckBox(QString::fromUtf8(captions[index]), frame.box);
        layout->addWidget(m_AsymmetryBoxes[index]);
    }
    QCheckBox* none = m_AsymmetryBoxes[3];
    // The first three answers may be combined with one another; each of them excludes only "нет".
    for (std::size_t index = 0; index < 3; ++index)
        ExcludeWhenChecked(m_AsymmetryBoxes[index], {none});
    ExcludeWhenChecked(none, {m_AsymmetryBoxes[0], m_AsymmetryBoxes[1], m_AsymmetryBoxes[2]});
    FinishPage(frame);
    // The rules are already connected here. Were m_Busy clear, a card holding both index 0 and
    // index 3 would end up with index 3 alone, because that box is set last and clears the rest.
    for (std::size_t index = 0; index < m_AsymmetryBoxes.size(); ++index)
        m_AsymmetryBoxes[index]->setChecked(m_Card->JawAsymmetry[index]);
    return frame.page;
}

void RusianCardWizard::StoreItem21_1_1Page()
{
    for (std::size_t index = 0; index < m_AsymmetryBoxes.size(); ++index)
        m_Card->JawAsymmetry[index] = m_AsymmetryBoxes[index]->isChecked();
}

QWidget* RusianCardWizard::BuildItem21_1_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item21_1_2, parent, QString::fromUtf8(u8"21.1.2. Врожденная расщелина"));
    auto* layout = new QVBoxLayout(frame.box);
    m_CleftPalateBox = new QCheckBox(QString::fromUtf8(u8"нёба"), frame.box);
    m_CleftProcessBox = new RussianGroupBox(QString::fromUtf8(u8"альвеолярного отростка"), frame.box);
    m_CleftProcessBox->setCheckable(true);
    auto* sides = new QHBoxLayout(m_CleftProcessBox);
    m_CleftSideGroup = AddChoices(sides, m_CleftProcessBox, frame.page,
                                  {u8"правосторонняя", u8"левосторонняя", u8"двусторонняя"});
    m_CleftNoneBox = new QCheckBox(QString::fromUtf8(u8"нет"), frame.box);
    layout->addWidget(m_CleftPalateBox);
    layout->addWidget(m_CleftProcessBox);
    layout->addWidget(m_CleftNoneBox);
    ExcludeWhenChecked(m_CleftPalateBox, {m_CleftNoneBox});
    ExcludeWhenChecked(m_CleftProcessBox, m_CleftNoneBox);
    // "нет" has to clear both a check box and a checkable group box, so the group box goes in as
    // the separate last argument.
    ExcludeWhenChecked(m_CleftNoneBox, {m_CleftPalateBox}, m_CleftProcessBox);
    FinishPage(frame);
    const auto& cleft = m_Card->Cleft; // palate, process, right, left, bilateral, none
    m_CleftNoneBox->setChecked(cleft[5]);
    m_CleftProcessBox->setChecked(cleft[1]);
    m_CleftPalateBox->setChecked(cleft[0]);
    // The sides are matched by position: buttons 0, 1 and 2 belong to cleft[2], cleft[3] and
    // cleft[4]. The captions given to AddChoices must keep that order, here and in
    // StoreItem21_1_2Page.
    const QList<QAbstractButton*> sideBoxes = m_CleftSideGroup->buttons();
    for (int side = 0; side < 3; ++side)
        sideBoxes[side]->setChecked(cleft[static_cast<std::size_t>(2 + side)]);
    return frame.page;
}

void RusianCardWizard::StoreItem21_1_2Page()
{
    auto& cleft = m_Card->Cleft;
    cleft[5] = m_CleftNoneBox->isChecked();
    cleft[1] = m_CleftProcessBox->isChecked();
    cleft[0] = m_CleftPalateBox->isChecked();
    // The sides are stored as their buttons stand, without a look at cleft[1], the answer they
    // refine.
    const QList<QAbstractButton*> sideBoxes = m_CleftSideGroup->buttons();
    for (int side = 0; side < 3; ++side)
        cleft[static_cast<std::size_t>(2 + side)] = sideBoxes[side]->isChecked();
}

// Builds the page for both bone findings. edit and none are references to the wizard's own
// members, which the matching store method reads later, so each caller must pass its own pair.
QWidget* RusianCardWizard::BuildBoneFindingPage(Entry entry, QWidget* parent, const char* caption,
                                                const Studies::RusianCardData::BoneFinding& finding,
                                                QLineEdit*& edit, QCheckBox*& none)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(frame.box);
    auto* row = new QHBoxLayout();
    edit = new QLineEdit(frame.box);
    row->addWidget(edit);
    row->addWidget(new QLabel(QString::fromUtf8(u8"зубов"), frame.box));
    layout->addLayout(row);
    none = new QCheckBox(QString::fromUtf8(u8"нет"), frame.box);
    layout->addWidget(none);
    QLineEdit* area = edit;
    QCheckBox* noneBox = none;
    // Checking "нет" empties and disables the edit; unchecking it enables the edit again, but the
    // teeth typed before do not come back.
    connect(none, &QCheckBox::stateChanged, none, [this, area, noneBox] {
        if (m_Busy)
            return;
        m_Busy = true;
        if (noneBox->isChecked())
            area->clear();
        area->setEnabled(!noneBox->isChecked());
        m_Busy = false;
    });
    FinishPage(frame);
    // A stored "нет" rules the teeth out: its edit shows no teeth and takes none.
    none->setChecked(finding.None);
    // Text and enabled state are set outright, so the page comes out the same whether or not the
    // handler above ran for setChecked. Teeth stored along with "нет" are not shown, and the next
    // store writes them back empty.
    edit->setText(finding.None ? QString() : QString::fromStdWString(finding.Teeth));
    edit->setEnabled(!finding.None);
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem21_1_3Page(QWidget* parent)
{
    return BuildBoneFindingPage(Item21_1_3, parent, u8"21.1.3. Деструкция костной ткани челюсти в области",
                                m_Card->BoneDestruction, m_DestructionEdit, m_DestructionNoneBox);
}

void RusianCardWizard::StoreItem21_1_3Page()
{
    // The braces fill the finding by position: the "нет" flag first, then the teeth.
    m_Card->BoneDestruction = {m_DestructionNoneBox->isChecked(), m_DestructionEdit->text().toStdWString()};
}

QWidget* RusianCardWizard::BuildItem21_1_4Page(QWidget* parent)
{
    return BuildBoneFindingPage(Item21_1_4, parent, u8"21.1.4. Атрофия костных перегородок в области",
                                m_Card->SeptaAtrophy, m_AtrophyEdit, m_AtrophyNoneBox);
}

void RusianCardWizard::StoreItem21_1_4Page()
{
    m_Card->SeptaAtrophy = {m_AtrophyNoneBox->isChecked(), m_AtrophyEdit->text().toStdWString()};
}

} // namespace Tovo::Components
