// The pages of the card's section 22, the functional examinations: the clinical tests of 22.1
// and the posturography fields of 22.5; the section page also stacks the instrumental tables.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianFootPicture.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tovo::Components {

// Moves the answers of section 22 between m_Card and the controls, with a Build and a Store method
// for a page. Build lays out the controls and shows the card's values; Store reads the same
// controls back, through members that Build assigned, so a page has to be built before it is
// stored. The pages for 22 and 22.1 have no fields here: they are stacked from Children and stored
// through StoreChildren. Tests with fixed answers go through SetChoice and ChoiceOf, the incisor
// gaps through spin boxes, and the posturography page leaves loading and saving to its picture
// widget.
QWidget* RusianCardWizard::BuildItem22Page(QWidget* parent)
{
    return BuildStackPage(Item22, parent, QString::fromUtf8(u8"22. ФУНКЦИОНАЛЬНЫЕ МЕТОДЫ ОБСЛЕДОВАНИЯ"), Children(Item22));
}

void RusianCardWizard::StoreItem22Page()
{
    StoreChildren(Item22);
}

QWidget* RusianCardWizard::BuildItem22_1Page(QWidget* parent)
{
    return BuildStackPage(Item22_1, parent, QString::fromUtf8(u8"22.1. Клинические функциональные пробы:"), Children(Item22_1));
}

void RusianCardWizard::StoreItem22_1Page()
{
    StoreChildren(Item22_1);
}

QWidget* RusianCardWizard::BuildItem22_1_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(
        Item22_1_1, parent,
        QString::fromUtf8(u8"22.1.1. Проба Эшлера-Битнера (выдвижение нижней челюсти до смыкания моляров по I кл.)"));
    auto* layout = new QHBoxLayout(frame.box);
    layout->addWidget(new QLabel(QString::fromUtf8(u8"Профиль:"), frame.box));
    // The captions are passed without ids and the answer is kept as a number, so treat their order
    // as part of the record: swapping two captions would change what a stored answer means.
    m_EschlerBittnerGroup = AddChoices(layout, frame.box, frame.page,
                                       {u8"улучшился", u8"не изменился", u8"ухудшился", u8"выдвижение невозможно"});
    FinishPage(frame);
    SetChoice(m_EschlerBittnerGroup, m_Card->EschlerBittnerProfile);
    return frame.page;
}

void RusianCardWizard::StoreItem22_1_1Page() { m_Card->EschlerBittnerProfile = ChoiceOf(m_EschlerBittnerGroup); }

QWidget* RusianCardWizard::BuildItem22_1_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item22_1_2, parent, QString::fromUtf8(u8"22.1.2. Пробы Ильиной-Маркосян:"));
    auto* layout = new QVBoxLayout(frame.box);
    // Gives a question its own titled box inside the page's box and returns the button group, so
    // that the two questions can be answered independently. It captures the locals by reference
    // and must not outlive this call.
    auto addRow = [&](const char* title, std::initializer_list<const char*> captions) {
        auto* inner = new RussianGroupBox(QString::fromUtf8(title), frame.box);
        auto* row = new QHBoxLayout(inner);
        layout->addWidget(inner);
        return AddChoices(row, inner, frame.page, captions);
    };
    m_MandibleShiftGroup =
        addRow(u8"сдвиг нижней челюсти кзади до краевого смыкания резцов:", {u8"возможен:", u8"невозможен"});
    m_CentreLineGroup = addRow(u8"при открывании рта линия косметического центра:",
                               {u8"выравнивается", u8"не изменяется", u8"смещение усиливается"});
    FinishPage(frame);
    // Two separate card fields are restored here. The pairing of group and field has to stay the
    // same as in StoreItem22_1_2Page, otherwise the answers change places on the next save.
    SetChoice(m_CentreLineGroup, m_Card->IlyinaMarkosyanMidline);
    SetChoice(m_MandibleShiftGroup, m_Card->IlyinaMarkosyanShift);
    return frame.page;
}

void RusianCardWizard::StoreItem22_1_2Page()
{
    m_Card->IlyinaMarkosyanMidline = ChoiceOf(m_CentreLineGroup);
    m_Card->IlyinaMarkosyanShift = ChoiceOf(m_MandibleShiftGroup);
}

QWidget* RusianCardWizard::BuildItem22_1_3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item22_1_3, parent,
                                      QString::fromUtf8(u8"22.1.3. Проба положения губ при сомкнутых зубных рядах"));
    auto* layout = new QHBoxLayout(frame.box);
    layout->addWidget(new QLabel(QString::fromUtf8(u8"Губы смыкаются:"), frame.box));
    m_LipClosureGroup = AddChoices(layout, frame.box, frame.page, {u8"с напряжением", u8"без напряжения"});
    FinishPage(frame);
    SetChoice(m_LipClosureGroup, m_Card->LipClosureTest);
    return frame.page;
}

void RusianCardWizard::StoreItem22_1_3Page() { m_Card->LipClosureTest = ChoiceOf(m_LipClosureGroup); }

QWidget* RusianCardWizard::BuildItem22_1_4Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item22_1_4, parent,
                                      QString::fromUtf8(u8"22.1.4. Измерение вертикальной щели между резцами: "));
    auto* layout = new QVBoxLayout(frame.box);
    // Makes one line of caption, spin box and unit, and hands back the spin box so that the caller
    // can keep it for loading and storing.
    auto addRow = [&](const char* caption) {
        auto* row = new QHBoxLayout();
        auto* spin = new QDoubleSpinBox(frame.box);
        row->addWidget(new QLabel(QString::fromUtf8(caption), frame.box));
        row->addWidget(spin);
        row->addWidget(new QLabel(QString::fromUtf8(u8"мм"), frame.box));
        layout->addLayout(row);
        return spin;
    };
    m_GapMaxOpeningSpin = addRow(u8"- при максимальном опускании нижней челюсти");
    m_GapRestSpin = addRow(u8"- при относительном физиологическом покое");
    FinishPage(frame);
    // No range or precision is set on the spin boxes here, so Qt's defaults apply: 0 to 99.99 with
    // two decimals. A stored 3.456 is shown as 3.46 and a stored 120 as 99.99, and the next store
    // writes the shown value back.
    m_GapMaxOpeningSpin->setValue(static_cast<double>(m_Card->IncisorGapMaxOpening));
    m_GapRestSpin->setValue(static_cast<double>(m_Card->IncisorGapAtRest));
    return frame.page;
}

void RusianCardWizard::StoreItem22_1_4Page()
{
    m_Card->IncisorGapMaxOpening = static_cast<float>(m_GapMaxOpeningSpin->value());
    m_Card->IncisorGapAtRest = static_cast<float>(m_GapRestSpin->value());
}

QWidget* RusianCardWizard::BuildItem22_5Page(QWidget* parent)
{
    const PageFrame frame =
        StartPage(Item22_5, parent, QString::fromUtf8(u8"22.5. Постурально-стабилометрическое исследование"));
    auto* layout = new QHBoxLayout(frame.box);
    m_FootPicture = new RussianFootPicture(m_Card, frame.box);
    layout->addWidget(m_FootPicture);
    // The picture was given m_Card in its constructor, so no field is copied here; the call fills
    // it from the card before the page is finished.
    m_FootPicture->LoadFromCard();
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem22_5Page() { m_FootPicture->SaveToCard(); }

} // namespace Tovo::Components
