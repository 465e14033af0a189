// The pages of the card's items 20.1 and 20.2, the oral examination: soft tissues (frenula,
// tongue, vestibule, mucosa) and teeth (occlusion period, hygiene, anomaly tables and the dental
// formula). A "в норме" and the findings beside it exclude each other when the user changes them.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RusianTable.h"
#include "tovo/components/russiancard/RusianTooth.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/components/russiancard/RussianToothPicture.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tovo::Components {

// Shows the pages of the item's children as one stack. Nothing of the card is read here, and
// StoreItem20Page in turn hands the saving to StoreChildren for the same entry, so both must keep
// naming Item20.
QWidget* RusianCardWizard::BuildItem20Page(QWidget* parent)
{
    return BuildStackPage(Item20, parent, QString::fromUtf8(u8"20. ОСМОТР ПОЛОСТИ РТА"), Children(Item20));
}

void RusianCardWizard::StoreItem20Page()
{
    StoreChildren(Item20);
}

QWidget* RusianCardWizard::BuildItem20_1Page(QWidget* parent)
{
    return BuildStackPage(Item20_1, parent, QString::fromUtf8(u8"20.1. Мягкие ткани полости рта:"), Children(Item20_1));
}

void RusianCardWizard::StoreItem20_1Page()
{
    StoreChildren(Item20_1);
}

// Builds one row of check boxes, one for each finding and a last one for "в норме". Box i shows
// values[i], so `values` must hold one flag more than there are findings: three findings need four
// flags, with "в норме" at index 3. `boxes` hands the same order back to the caller, and
// StoreFlags depends on it when it writes the flags.
QWidget* RusianCardWizard::BuildNormalFindingsPage(Entry entry, QWidget* parent, const char* caption,
                                                   std::initializer_list<const char*> findings, bool* values,
                                                   std::vector<QCheckBox*>& boxes)
{
    std::vector<const char*> captions(findings);
    captions.push_back(u8"в норме");
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    auto* layout = new QHBoxLayout(frame.box);
    // Drops the pointers of an earlier build; the widgets themselves belong to their parent box.
    // Without this, a second build with three findings would end with eight pointers, and the fill
    // loop below would read past the four flags.
    boxes.clear();
    for (const char* text : captions) {
        boxes.push_back(new QCheckBox(QString::fromUtf8(text), frame.box));
        layout->addWidget(boxes.back());
    }
    // "в норме" was pushed last, so end() - 1 leaves exactly the findings. Each finding excludes
    // only "в норме", so several findings can stay checked together, while "в норме" excludes them
    // all.
    std::vector<QCheckBox*> found(boxes.begin(), boxes.end() - 1);
    for (QCheckBox* finding : found)
        ExcludeWhenChecked(finding, {boxes.back()});
    ExcludeWhenChecked(boxes.back(), found);
    FinishPage(frame);
    for (std::size_t index = 0; index < boxes.size(); ++index)
        boxes[index]->setChecked(values[index]);
    return frame.page;
}

// Writes flag i from box i, the reverse of the fill in BuildNormalFindingsPage, so `values` must
// be at least as long as `boxes`. Before the page is built `boxes` is empty and the card is left
// as it was.
void RusianCardWizard::StoreFlags(const std::vector<QCheckBox*>& boxes, bool* values)
{
    for (std::size_t index = 0; index < boxes.size(); ++index)
        values[index] = boxes[index]->isChecked();
}

QWidget* RusianCardWizard::BuildItem20_1_1Page(QWidget* parent)
{
    // The flags are 0 короткая, 1 широкая, 2 прикреплена низко and 3 в норме. data() passes no
    // length, so another caption here also needs another entry in UpperLipFrenum.
    return BuildNormalFindingsPage(Item20_1_1, parent, u8"20.1.1. Уздечка верхней губы:",
                                   {u8"короткая", u8"широкая", u8"прикреплена низко"},
                                   m_Card->UpperLipFrenum.data(), m_UpperFrenumBoxes);
}

void RusianCardWizard::StoreItem20_1_1Page() { StoreFlags(m_UpperFrenumBoxes, m_Card->UpperLipFrenum.data()); }

QWidget* RusianCardWizard::BuildItem20_1_2Page(QWidget* parent)
{
    return BuildNormalFindingsPage(Item20_1_2, parent, u8"20.1.2. Уздечка нижней губы: ",
                                   {u8"короткая", u8"широкая", u8"прикреплена низко"},
                                   m_Card->LowerLipFrenum.data(), m_LowerFrenumBoxes);
}

void RusianCardWizard::StoreItem20_1_2Page() { StoreFlags(m_LowerFrenumBoxes, m_Card->LowerLipFrenum.data()); }

QWidget* RusianCardWizard::BuildItem20_1_3Page(QWidget* parent)
{
    // With only two findings, "в норме" is flag 2 here, not 3 as for the lips.
    return BuildNormalFindingsPage(Item20_1_3, parent, u8"20.1.3. Уздечка языка:", {u8"короткая", u8"широкая"},
                                   m_Card->TongueFrenum.data(), m_TongueFrenumBoxes);
}

void RusianCardWizard::StoreItem20_1_3Page() { StoreFlags(m_TongueFrenumBoxes, m_Card->TongueFrenum.data()); }

QWidget* RusianCardWizard::BuildItem20_1_4Page(QWidget* parent)
{
    // The record keeps one value for the whole group, not a flag for each caption;
    // StoreItem20_1_4Page reads it back from the same group through ChoiceOf.
    return BuildChoicePage(Item20_1_4, parent, u8"20.1.4. Язык:", {u8"макроглоссия", u8"микроглоссия", u8"в норме"},
                           m_Card->Tongue, m_TongueGroup);
}

void RusianCardWizard::StoreItem20_1_4Page() { m_Card->Tongue = ChoiceOf(m_TongueGroup); }

QWidget* RusianCardWizard::BuildItem20_1_5Page(QWidget* parent)
{
    return BuildChoicePage(Item20_1_5, parent, u8"20.1.5. Преддверие полости рта:", {u8"мелкое", u8"в норме"},
                           m_Card->OralVestibule, m_VestibuleGroup);
}

void RusianCardWizard::StoreItem20_1_5Page() { m_Card->OralVestibule = ChoiceOf(m_VestibuleGroup); }

QWidget* RusianCardWizard::BuildItem20_1_6Page(QWidget* parent)
{
    // Six findings take flags 0 to 5 and "в норме" takes flag 6, so Mucosa must hold seven.
    return BuildNormalFindingsPage(Item20_1_6, parent, u8"20.1.6. Слизистая оболочка:",
                                   {u8"гиперемирована", u8"отечна", u8"гипертрофирована", u8"афты", u8"язвы", u8"заеды"},
                                   m_Card->Mucosa.data(), m_MucosaBoxes);
}

void RusianCardWizard::StoreItem20_1_6Page() { StoreFlags(m_MucosaBoxes, m_Card->Mucosa.data()); }

QWidget* RusianCardWizard::BuildItem20_2Page(QWidget* parent)
{
    return BuildStackPage(Item20_2, parent, QString::fromUtf8(u8"20.2. Зубы:"), Children(Item20_2));
}

void RusianCardWizard::StoreItem20_2Page()
{
    StoreChildren(Item20_2);
}

QWidget* RusianCardWizard::BuildItem20_2_1Page(QWidget* parent)
{
    return BuildChoicePage(Item20_2_1, parent, u8"20.2.1. Окклюзия:",
                           {u8"молочных зубов", u8"смена зубов", u8"постоянных зубов"}, m_Card->Dentition,
                           m_DentitionGroup);
}

void RusianCardWizard::StoreItem20_2_1Page() { m_Card->Dentition = ChoiceOf(m_DentitionGroup); }

QWidget* RusianCardWizard::BuildItem20_2_2Page(QWidget* parent)
{
    return BuildChoicePage(Item20_2_2, parent, u8"20.2.2. Гигиена полости рта:",
                           {u8"хорошая", u8"удовлетворительная", u8"плохая"}, m_Card->OralHygiene, m_HygieneGroup);
}

void RusianCardWizard::StoreItem20_2_2Page() { m_Card->OralHygiene = ChoiceOf(m_HygieneGroup); }

QWidget* RusianCardWizard::BuildItem20_2_3Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_2_3, parent, QString::fromUtf8(u8"20.2.3. Аномалии зубов:"));
    auto* layout = new QVBoxLayout(frame.box);
    m_UpperAnomalyTable = new RusianTable(true, frame.box);
    m_LowerAnomalyTable = new RusianTable(false, frame.box);
    layout->addWidget(m_UpperAnomalyTable);
    layout->addWidget(m_LowerAnomalyTable);
    m_UpperAnomalyTable->LoadFromCard(m_Card);
    m_LowerAnomalyTable->LoadFromCard(m_Card);
    frame.layout->addWidget(frame.box, 0);
    return frame.page;
}

// Needs the tables made by BuildItem20_2_3Page; each one writes its own part back into the card it
// was loaded from.
void RusianCardWizard::StoreItem20_2_3Page()
{
    m_UpperAnomalyTable->SaveToCard(m_Card);
    m_LowerAnomalyTable->SaveToCard(m_Card);
}

QWidget* RusianCardWizard::BuildItem20_2_4Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item20_2_4, parent, QString::fromUtf8(u8"20.2.4. Зубная формула"));
    auto* layout = new QVBoxLayout(frame.box);
    m_ToothPicture = new RussianToothPicture(m_Card, frame.box);
    // The editor starts on tooth -1, before a choice is made, and takes the picture in its
    // constructor. The picture therefore has to exist first and learns of its editor afterwards,
    // through SetToothEditor.
    m_ToothEditor = new RusianTooth(-1, m_ToothPicture, frame.box);
    layout->addWidget(m_ToothPicture);
    layout->addWidget(m_ToothEditor);
    // A tooth can be changed from the picture or from the editor; both signals end in the same
    // slot, so the codes being left are stored either way.
    connect(m_ToothPicture, &RussianToothPicture::ChangeTooth, this, &RusianCardWizard::ChangeTooth);
    connect(m_ToothEditor, &RusianTooth::ChangeTooth, this, &RusianCardWizard::ChangeTooth);
    m_ToothPicture->SetToothEditor(m_ToothEditor);
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem20_2_4Page()
{
    // A code typed into the editor is kept as well, not only one chosen from its menu.
    StoreToothCodes(m_ToothEditor->GetCurrentTooth());
}

// Copies the editor's codes into the tooth's stretch of the card's flat array: with a first index
// of 10 and five surfaces, entries 10 to 14 are written. A negative first index means there is no
// place for the tooth, and the loop does not run.
void RusianCardWizard::StoreToothCodes(int tooth)
{
    const int first = Studies::RusianCardData::FirstSurfaceIndex(tooth);
    for (int surface = 0; first >= 0 && surface < Studies::RusianCardData::SurfaceCount(tooth); ++surface)
        m_Card->ToothSurfaceCodes[static_cast<std::size_t>(first + surface)] =
            m_ToothEditor->GetSurfaceCodes()[static_cast<std::size_t>(surface)];
}

// Moves the editor to another tooth. The order matters: after SetTooth the tooth being left is
// known as the previous one, and its codes are still read from the editor, so they must reach the
// card before SetSurfaceCodes replaces them.
void RusianCardWizard::ChangeTooth(int tooth)
{
    m_ToothEditor->SetTooth(tooth);
    StoreToothCodes(m_ToothEditor->GetPreviousTooth());
    const int first = Studies::RusianCardData::FirstSurfaceIndex(tooth);
    if (first >= 0) {
        RusianTooth::SurfaceCodes codes;
        for (int surface = 0; surface < Studies::RusianCardData::SurfaceCount(tooth); ++surface)
            codes[static_cast<std::size_t>(surface)] = m_Card->ToothSurfaceCodes[static_cast<std::size_t>(first + surface)];
        m_ToothEditor->SetSurfaceCodes(codes);
    }
    // update() only schedules a repaint, so both widgets are painted after the card and the editor
    // have their new codes.
    m_ToothPicture->update();
    m_ToothEditor->update();
}

} // namespace Tovo::Components
