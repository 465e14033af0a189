// The pages of the card's last items: additional methods (23), the clinical diagnosis (24), the
// examination and treatment plans (25, 26), the informed consent (27) and the orthodontist's
// diary (28).

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/components/russiancard/RussianJurnalPicture.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

// Builds the closing pages of the card from its saved values and copies the edited text, codes and
// dates back into it. Titled text boxes come from AddTextBox and whole-page texts from
// BuildTextPage; both hand back the edit, which the Store methods read later, so building has to
// come first. The diagnosis page keeps its edits in one ordered list shared by its build, its
// store and the code list's handler. The diary differs: it is given the card itself and leaves no
// widget pointer behind in its Build method.
QTextEdit* RusianCardWizard::AddTextBox(QLayout* layout, QWidget* parent, const char* title, const std::wstring& text)
{
    auto* box = new RussianGroupBox(QString::fromUtf8(title), parent);
    auto* boxLayout = new QVBoxLayout(box);
    QTextEdit* edit = MakeTextEdit(box, text);
    boxLayout->addWidget(edit);
    layout->addWidget(box);
    return edit;
}

QWidget* RusianCardWizard::BuildItem23Page(QWidget* parent)
{
    const PageFrame frame =
        StartPage(Item23, parent, QString::fromUtf8(u8"23. ДОПОЛНИТЕЛЬНЫЕ МЕТОДЫ ОБСЛЕДОВАНИЯ"));
    auto* layout = new QVBoxLayout(frame.box);
    m_AdditionalMethodsEdit = AddTextBox(layout, frame.box, "", m_Card->AdditionalExaminations);
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem23Page()
{
    m_Card->AdditionalExaminations = m_AdditionalMethodsEdit->toPlainText().toStdWString();
}

QWidget* RusianCardWizard::BuildItem24Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item24, parent, QString::fromUtf8(u8"24. Клинический диагноз"));
    auto* layout = new QVBoxLayout(frame.box);
    // Drops the pointers of an earlier build; the widgets themselves are not deleted by this.
    // Without it a second build would leave ten entries, and StoreItem24Page would run past its
    // five fields.
    m_DiagnosisEdits.clear();
    m_DiagnosisEdits.push_back(
        AddTextBox(layout, frame.box, u8"Обоснование предварительного диагноза", m_Card->DiagnosisJustification));
    m_DiagnosisEdits.push_back(AddTextBox(layout, frame.box, u8"Основной", m_Card->MainDiagnosis));
    m_DiagnosisEdits.push_back(AddTextBox(layout, frame.box, u8"Осложнения", m_Card->DiagnosisComplications));
    m_DiagnosisEdits.push_back(
        AddTextBox(layout, frame.box, u8"Сопутствующие заболевания", m_Card->ConcomitantDiseases));

    auto* causeBox = new RussianGroupBox(QString::fromUtf8(u8"Внешняя причина (при травмах и отравлениях)"), frame.box);
    auto* causeLayout = new QVBoxLayout(causeBox);
    m_DiagnosisCodeCombo = new QComboBox(causeBox);
    // The list is filled before the signal is connected, so index changes during filling do not
    // reach the handler. At this point the last edit in m_DiagnosisEdits is still the one for
    // concomitant diseases, and a picked code would go there.
    FillCodeComboBox(m_DiagnosisCodeCombo);
    connect(m_DiagnosisCodeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RusianCardWizard::Item24CodeComboBoxChanged);
    auto* codeRow = new QHBoxLayout();
    codeRow->addWidget(new QLabel(QString::fromUtf8(u8"код по МКБ-10:"), causeBox));
    codeRow->addWidget(m_DiagnosisCodeCombo, 5000);
    causeLayout->addLayout(codeRow);
    // This edit must stay the last one added: Item24CodeComboBoxChanged finds it with back().
    m_DiagnosisEdits.push_back(MakeTextEdit(causeBox, m_Card->ExternalCause));
    causeLayout->addWidget(m_DiagnosisEdits.back(), 5000);
    layout->addWidget(causeBox);
    FinishPage(frame);
    const int code = m_Card->DiagnosisIcdCode;
    // A saved position outside the list falls back to the first entry. With 10 entries, 9 is kept,
    // while 10 and -1 both become 0.
    m_DiagnosisCodeCombo->setCurrentIndex(code >= 0 && code < m_DiagnosisCodeCombo->count() ? code : 0);
    return frame.page;
}

void RusianCardWizard::StoreItem24Page()
{
    // The fields stand in the order in which BuildItem24Page adds the edits, so index 0 is the
    // justification and index 4 the external cause. A new edit needs its field at the same place
    // here.
    std::wstring* fields[] = {&m_Card->DiagnosisJustification, &m_Card->MainDiagnosis, &m_Card->DiagnosisComplications,
                              &m_Card->ConcomitantDiseases, &m_Card->ExternalCause};
    for (std::size_t index = 0; index < m_DiagnosisEdits.size(); ++index)
        *fields[index] = m_DiagnosisEdits[index]->toPlainText().toStdWString();
    // The card keeps the position in the list, not the text of the code. Reordering the entries
    // would make saved cards point at other codes.
    m_Card->DiagnosisIcdCode = m_DiagnosisCodeCombo->currentIndex();
}

// The index is ignored because the handler passes on the combo box itself, together with the
// external cause edit.
void RusianCardWizard::Item24CodeComboBoxChanged(int /*index*/)
{
    AppendPickedCode(m_DiagnosisCodeCombo, m_DiagnosisEdits.back());
}

// Fills the page with a single text edit and returns it through the reference, so that the
// caller's member is set for its Store method.
QWidget* RusianCardWizard::BuildTextPage(Entry entry, QWidget* parent, const char* caption, const std::wstring& text,
                                         QTextEdit*& edit)
{
    const PageFrame frame = StartPage(entry, parent, QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(frame.box);
    edit = MakeTextEdit(frame.box, text);
    layout->addWidget(edit);
    return FinishPage(frame);
}

QWidget* RusianCardWizard::BuildItem25Page(QWidget* parent)
{
    return BuildTextPage(Item25, parent, u8"25. План обследования", m_Card->ExaminationPlan, m_ExaminationPlanEdit);
}

// Storing takes plain text, so any formatting pasted into the edit is lost.
void RusianCardWizard::StoreItem25Page() { m_Card->ExaminationPlan = m_ExaminationPlanEdit->toPlainText().toStdWString(); }

QWidget* RusianCardWizard::BuildItem26Page(QWidget* parent)
{
    return BuildTextPage(Item26, parent, u8"26. План лечения", m_Card->TreatmentPlan, m_TreatmentPlanEdit);
}

void RusianCardWizard::StoreItem26Page() { m_Card->TreatmentPlan = m_TreatmentPlanEdit->toPlainText().toStdWString(); }

QWidget* RusianCardWizard::BuildItem27Page(QWidget* parent)
{
    const PageFrame frame =
        StartPage(Item27, parent, QString::fromUtf8(u8"27. Информированное добровольное согласие"));
    auto* layout = new QVBoxLayout(frame.box);
    layout->addWidget(new QLabel(
        QString::fromUtf8(
            u8"пациента на медицинское вмешательство или отказ от медицинского вмешательства получен(о):"),
        frame.box));
    m_ConsentBox = new QCheckBox(QString::fromUtf8(u8"Получено согласие"), frame.box);
    m_RefusalBox = new QCheckBox(QString::fromUtf8(u8"Получен отказ"), frame.box);
    m_ConsentDateEdit = MakeDateEdit(frame.box);
    m_ConsentTimeEdit = new QTimeEdit(frame.box);
    m_ConsentTimeEdit->setCalendarPopup(true);
    // The element type is spelled out because the four pointers have different types, from which
    // the loop could not deduce a common one.
    for (QWidget* control : std::initializer_list<QWidget*>{m_ConsentBox, m_RefusalBox, m_ConsentDateEdit, m_ConsentTimeEdit})
        layout->addWidget(control);
    FinishPage(frame);
    const QDateTime& when = m_Card->ConsentDateTime;
    // Without a valid saved moment the time shows 00:00 and ShowDate gets a null date, so "not
    // set" is passed on as such and not replaced by today.
    m_ConsentTimeEdit->setTime(when.isValid() ? when.time() : QTime(0, 0));
    ShowDate(m_ConsentDateEdit, when.isValid() ? when.date() : QDate());
    m_ConsentBox->setChecked(m_Card->ConsentGiven);
    m_RefusalBox->setChecked(m_Card->ConsentRefused);
    return frame.page;
}

// The date decides whether a moment is stored at all. With no valid date, a time of 14:30 is
// dropped and the card gets an invalid QDateTime, which the next build shows as 00:00 again.
void RusianCardWizard::StoreItem27Page()
{
    const QDate date = DateOf(m_ConsentDateEdit);
    m_Card->ConsentDateTime = date.isValid() ? QDateTime(date, m_ConsentTimeEdit->time()) : QDateTime();
    m_Card->ConsentGiven = m_ConsentBox->isChecked();
    m_Card->ConsentRefused = m_RefusalBox->isChecked();
}

QWidget* RusianCardWizard::BuildItem28Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item28, parent, QString::fromUtf8(u8"28. ДНЕВНИК ВРАЧА-ОРТОДОНТА"));
    auto* layout = new QVBoxLayout(frame.box);
    // The diary writes every click into the record itself.
    layout->addWidget(new RussianJurnalPicture(m_Card, frame.box));
    return FinishPage(frame);
}

} // namespace Tovo::Components
