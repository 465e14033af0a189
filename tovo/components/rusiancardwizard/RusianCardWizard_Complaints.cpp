// The pages of the card's item 17, the complaints: aesthetic, morphological and functional.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

// Shows the complaints saved in the card as check boxes and text fields, and writes the edited
// state back. Each Build method fills its widgets from m_Card and keeps pointers to them in
// members; the matching Store method reads those members, so a page must be built before it is
// stored. The top page stacks its children and hands storing to StoreChildren. The two simple
// complaints share BuildCheckPage, while the functional ones lay out their own nested boxes.
QWidget* RusianCardWizard::BuildItem17Page(QWidget* parent)
{
    return BuildStackPage(Item17, parent, QString::fromUtf8(u8"17. ЖАЛОБЫ"), Children(Item17));
}

void RusianCardWizard::StoreItem17Page()
{
    StoreChildren(Item17);
}

// The new check box is returned through the reference, which is the caller's member pointer, so
// the Store method later reads the very widget made here. The caption must be UTF-8, since it is
// decoded with fromUtf8.
QWidget* RusianCardWizard::BuildCheckPage(Entry entry, QWidget* parent, const char* caption, bool checked,
                                          QCheckBox*& box)
{
    // The page gets no title because the check box carries the item's number and caption itself.
    // The box therefore goes straight into the page's layout and not into a group box.
    const PageFrame frame = StartPage(entry, parent, QString());
    box = new QCheckBox(QString::fromUtf8(caption), frame.page);
    frame.layout->addWidget(box);
    FinishPage(frame);
    box->setChecked(checked);
    return frame.page;
}

QWidget* RusianCardWizard::BuildItem17_1Page(QWidget* parent)
{
    return BuildCheckPage(Item17_1, parent, u8"17.1. эстетические", m_Card->HasAestheticComplaints, m_AestheticBox);
}

void RusianCardWizard::StoreItem17_1Page() { m_Card->HasAestheticComplaints = m_AestheticBox->isChecked(); }

QWidget* RusianCardWizard::BuildItem17_2Page(QWidget* parent)
{
    return BuildCheckPage(Item17_2, parent, u8"17.2. морфологические", m_Card->HasMorphologicalComplaints,
                          m_MorphologicalBox);
}

void RusianCardWizard::StoreItem17_2Page()
{
    m_Card->HasMorphologicalComplaints = m_MorphologicalBox->isChecked();
}

// Three checkable group boxes are nested here: the outer one for the whole item, and one each for
// speech and jaw shift inside it. Clearing a group box disables what it holds but leaves the inner
// check marks and text as they are.
QWidget* RusianCardWizard::BuildItem17_3Page(QWidget* parent)
{
    const PageFrame frame =
        StartPage(Item17_3, parent, QString::fromUtf8(u8"17.3. •функциональные (со слов родителей):"));
    m_FunctionalBox = frame.box;
    // A checkable group box starts out checked, so the card's value has to be set explicitly
    // further down, even when it is false.
    m_FunctionalBox->setCheckable(true);
    auto* layout = new QVBoxLayout(frame.box);
    // The order is a contract: 0 is lips, 1 mouth breathing, 2 swallowing, 3 bruxism. The loading
    // code below and StoreItem17_3Page use the same indices, and the array needs a caption for
    // each element of m_FunctionalFindings.
    const char* findings[] = {u8"несмыкание губ", u8"ротовое дыхание", u8"инфантильное глотание", u8"бруксизм"};
    for (std::size_t index = 0; index < m_FunctionalFindings.size(); ++index) {
        m_FunctionalFindings[index] = new QCheckBox(QString::fromUtf8(findings[index]), frame.box);
        layout->addWidget(m_FunctionalFindings[index]);
    }

    m_SpeechBox = new RussianGroupBox(QString::fromUtf8(u8"нарушения произношения звуков речи"), frame.box);
    m_SpeechBox->setCheckable(true);
    auto* speechLayout = new QHBoxLayout(m_SpeechBox);
    m_SpeechEdit = new QLineEdit(m_SpeechBox);
    speechLayout->addWidget(m_SpeechEdit, 5000);
    layout->addWidget(m_SpeechBox);

    m_SluggishChewingBox = new QCheckBox(QString::fromUtf8(u8"вялое жевание"), frame.box);
    layout->addWidget(m_SluggishChewingBox);

    m_ShiftBox = new RussianGroupBox(QString::fromUtf8(u8"привычное смещение н/ч "), frame.box);
    m_ShiftBox->setCheckable(true);
    auto* shiftLayout = new QHBoxLayout(m_ShiftBox);
    m_ShiftForwardBox = new QCheckBox(QString::fromUtf8(u8"вперед"), m_ShiftBox);
    m_ShiftSidewaysBox = new QCheckBox(QString::fromUtf8(u8"в сторону"), m_ShiftBox);
    shiftLayout->addWidget(m_ShiftForwardBox, 0);
    // The large stretch gives all spare width to the second box, which keeps the two choices side
    // by side at the left.
    shiftLayout->addWidget(m_ShiftSidewaysBox, 5000);
    layout->addWidget(m_ShiftBox);

    m_TmjBox = new QCheckBox(QString::fromUtf8(u8"нарушения функции ВНЧС"), frame.box);
    layout->addWidget(m_TmjBox);

    // The additional complaints stand below the box and stay editable whatever the box says.
    frame.layout->addWidget(frame.box, 0);
    auto* noteRow = new QHBoxLayout();
    noteRow->addWidget(new QLabel(QString::fromUtf8(u8"Дополнительно:"), frame.page));
    m_FunctionalNoteEdit = new QLineEdit(frame.page);
    noteRow->addWidget(m_FunctionalNoteEdit);
    frame.layout->addLayout(noteRow);
    // An empty widget takes the spare height, so the box and the note row stay at the top.
    frame.layout->addWidget(new QWidget(), 5000);

    const Studies::RusianCardData& card = *m_Card;
    m_FunctionalBox->setChecked(card.HasFunctionalComplaints);
    m_FunctionalFindings[0]->setChecked(card.LipsNotClosed);
    m_FunctionalFindings[1]->setChecked(card.MouthBreathing);
    m_FunctionalFindings[2]->setChecked(card.InfantileSwallowing);
    m_FunctionalFindings[3]->setChecked(card.Bruxism);
    m_SpeechBox->setChecked(card.SpeechDisorder);
    m_SpeechEdit->setText(QString::fromStdWString(card.SpeechDisorderText));
    m_SluggishChewingBox->setChecked(card.SluggishChewing);
    m_ShiftBox->setChecked(card.HabitualMandibleShift);
    m_ShiftForwardBox->setChecked(card.MandibleShiftForward);
    m_ShiftSidewaysBox->setChecked(card.MandibleShiftSideways);
    m_TmjBox->setChecked(card.TmjDysfunction);
    m_FunctionalNoteEdit->setText(QString::fromStdWString(card.FunctionalComplaintsNote));
    return frame.page;
}

// Details are stored even when their group box is cleared. With the shift box off and "вперед"
// still ticked, the card gets HabitualMandibleShift false and MandibleShiftForward true, and the
// next build shows the same tick, greyed out. Code that reads the card has to check the group's
// flag first.
void RusianCardWizard::StoreItem17_3Page()
{
    Studies::RusianCardData& card = *m_Card;
    card.HasFunctionalComplaints = m_FunctionalBox->isChecked();
    card.LipsNotClosed = m_FunctionalFindings[0]->isChecked();
    card.MouthBreathing = m_FunctionalFindings[1]->isChecked();
    card.InfantileSwallowing = m_FunctionalFindings[2]->isChecked();
    card.Bruxism = m_FunctionalFindings[3]->isChecked();
    card.SpeechDisorder = m_SpeechBox->isChecked();
    card.SpeechDisorderText = m_SpeechEdit->text().toStdWString();
    card.SluggishChewing = m_SluggishChewingBox->isChecked();
    card.HabitualMandibleShift = m_ShiftBox->isChecked();
    card.MandibleShiftForward = m_ShiftForwardBox->isChecked();
    card.MandibleShiftSideways = m_ShiftSidewaysBox->isChecked();
    card.TmjDysfunction = m_TmjBox->isChecked();
    card.FunctionalComplaintsNote = m_FunctionalNoteEdit->text().toStdWString();
}

} // namespace Tovo::Components
