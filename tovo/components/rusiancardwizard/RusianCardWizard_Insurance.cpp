// The pages of the card's items 10 to 16: insurance policy, SNILS, insurer, passport, kind of
// payment, benefit category and the referral by a medical organisation with its diagnosis.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// Fills small forms from m_Card and writes them back, one Build and one Store method to an item,
// with the controls kept in members between the two calls. AddSingleCardEdit serves the boxes that
// hold a single line edit and gives such a box its layout. Item 16 nests the pages of 16.1 and
// 16.2 in its own box and stores them through StoreChildren. Picking a code in 16.1 appends its
// text to the diagnosis, with m_Busy holding off the change signal that the following reset
// causes; Group16Click empties the nested fields when the referral is unticked.
QLineEdit* AddSingleCardEdit(QWidget* box)
{
    auto* layout = new QVBoxLayout(box);
    auto* edit = new QLineEdit(box);
    layout->addWidget(edit);
    return edit;
}

} // namespace

QWidget* RusianCardWizard::BuildItem10Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item10, parent, QString::fromUtf8(u8"10. Полис ОМС:"));
    // The edits are addressed by the position of their label: 0 is the series, 1 the number.
    // Loading and storing both rely on that order.
    m_PolicyEdits = AddLabelledEdits(frame.box, {u8"серия:", u8"№:"});
    FinishPage(frame);
    m_PolicyEdits[0]->setText(QString::fromStdWString(m_Card->PolicySeries));
    m_PolicyEdits[1]->setText(QString::fromStdWString(m_Card->PolicyNumber));
    return frame.page;
}

void RusianCardWizard::StoreItem10Page()
{
    m_Card->PolicySeries = m_PolicyEdits[0]->text().toStdWString();
    m_Card->PolicyNumber = m_PolicyEdits[1]->text().toStdWString();
}

QWidget* RusianCardWizard::BuildItem11Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item11, parent, QString::fromUtf8(u8"11. СНИЛС"));
    m_SnilsEdit = AddSingleCardEdit(frame.box);
    FinishPage(frame);
    m_SnilsEdit->setText(QString::fromStdWString(m_Card->Snils));
    return frame.page;
}

// The number is kept as text, so leading zeros and separators stay as they were entered.
void RusianCardWizard::StoreItem11Page() { m_Card->Snils = m_SnilsEdit->text().toStdWString(); }

QWidget* RusianCardWizard::BuildItem12Page(QWidget* parent)
{
    const PageFrame frame =
        StartPage(Item12, parent, QString::fromUtf8(u8"12. Наименование страховой медицинской организации"));
    m_InsurerEdit = AddSingleCardEdit(frame.box);
    FinishPage(frame);
    m_InsurerEdit->setText(QString::fromStdWString(m_Card->InsuranceCompany));
    return frame.page;
}

void RusianCardWizard::StoreItem12Page() { m_Card->InsuranceCompany = m_InsurerEdit->text().toStdWString(); }

QWidget* RusianCardWizard::BuildItem13Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item13, parent, QString::fromUtf8(u8"13. Паспорт:"));
    // Positions 0, 1 and 2 are the series, the number and the issuing office. StoreItem13Page
    // reads by the same positions, so a label added in between would shift the fields in both
    // methods.
    m_PassportEdits = AddLabelledEdits(frame.box, {u8"серия", u8"№", u8"выдан"});
    FinishPage(frame);
    m_PassportEdits[0]->setText(QString::fromStdWString(m_Card->PassportSeries));
    m_PassportEdits[1]->setText(QString::fromStdWString(m_Card->PassportNumber));
    m_PassportEdits[2]->setText(QString::fromStdWString(m_Card->PassportIssuedBy));
    return frame.page;
}

void RusianCardWizard::StoreItem13Page()
{
    m_Card->PassportNumber = m_PassportEdits[1]->text().toStdWString();
    m_Card->PassportSeries = m_PassportEdits[0]->text().toStdWString();
    m_Card->PassportIssuedBy = m_PassportEdits[2]->text().toStdWString();
}

QWidget* RusianCardWizard::BuildItem14Page(QWidget* parent)
{
    // The stored value and the group member go into one call, so no SetChoice follows here.
    // StoreItem14Page later reads the answer from that same m_PaymentGroup.
    return BuildChoicePage(Item14, parent, u8"14. Вид оплаты:",
                           {u8"ОМС – 1", u8"бюджет – 2", u8"платные услуги – 3", u8"в т.ч. ДМС – 4", u8"другое – 5"},
                           m_Card->PaymentKind, m_PaymentGroup, Qt::Vertical);
}

void RusianCardWizard::StoreItem14Page() { m_Card->PaymentKind = ChoiceOf(m_PaymentGroup); }

QWidget* RusianCardWizard::BuildItem15Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item15, parent, QString::fromUtf8(u8"15. Код категории льготы"));
    auto* layout = new QVBoxLayout(frame.box);
    auto* codeBox = new RussianGroupBox(QString::fromUtf8(u8"Код:"), frame.box);
    // AddSingleCardEdit installs a layout, and a Qt widget accepts just one, so it suits a box
    // that has none yet. The category box below holds several controls and gets its layout
    // explicitly.
    m_BenefitCodeEdit = AddSingleCardEdit(codeBox);
    auto* categoryBox = new RussianGroupBox(QString::fromUtf8(u8"Категории льготности:"), frame.box);
    auto* categoryLayout = new QVBoxLayout(categoryBox);
    m_BenefitGroup = AddChoices(categoryLayout, categoryBox, frame.page,
                                {u8"инвалид ВОВ – 1", u8"участник ВОВ – 2", u8"воин-интернационалист – 3",
                                 u8"лицо, подвергшееся радиационному облучению – 4", u8"в т.ч. в Чернобыле – 5",
                                 u8"инв. II гр. – 6", u8"инв. III гр. – 7", u8"ребенок-инвалид – 8",
                                 u8"инвалид с детства – 9", u8"прочие – 10 (указать)"});
    // Added after the choices so that it stands directly below the last one, "other", which asks
    // for details.
    m_BenefitOtherEdit = new QLineEdit(categoryBox);
    categoryLayout->addWidget(m_BenefitOtherEdit);
    layout->addWidget(codeBox);
    layout->addWidget(categoryBox);
    FinishPage(frame);
    SetChoice(m_BenefitGroup, m_Card->BenefitCategory);
    m_BenefitCodeEdit->setText(QString::fromStdWString(m_Card->BenefitCode));
    m_BenefitOtherEdit->setText(QString::fromStdWString(m_Card->BenefitOtherText));
    return frame.page;
}

// The three fields are stored independently: the free text is written whichever category is
// chosen, and is not emptied when the choice moves away from "other".
void RusianCardWizard::StoreItem15Page()
{
    m_Card->BenefitCategory = ChoiceOf(m_BenefitGroup);
    m_Card->BenefitCode = m_BenefitCodeEdit->text().toStdWString();
    m_Card->BenefitOtherText = m_BenefitOtherEdit->text().toStdWString();
}

QWidget* RusianCardWizard::BuildItem16Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item16, parent, QString::fromUtf8(u8"16. Направлен мед. организацией"));
    // The box is kept in a member because the frame is local to this method, while StoreItem16Page
    // needs the tick later.
    m_ReferralBox = frame.box;
    auto* layout = new QVBoxLayout(frame.box);
    frame.box->setCheckable(true);
    layout->addWidget(new QLabel(QString::fromUtf8(u8"Диагноз направившей мед. организации:"), frame.box));
    // The nested pages are built here with the box as their parent, so building item 16 also
    // creates and fills the controls of 16.1 and 16.2. The tick is applied after that.
    layout->addWidget(BuildItem16_1Page(frame.box));
    layout->addWidget(BuildItem16_2Page(frame.box));
    FinishPage(frame);
    m_ReferralBox->setChecked(m_Card->IsReferred);
    return frame.page;
}

void RusianCardWizard::StoreItem16Page()
{
    m_Card->IsReferred = m_ReferralBox->isChecked();
    // The nested pages are stored whether or not the box is ticked. IsReferred records the tick
    // alone; emptying the fields is the work of Group16Click.
    StoreChildren(Item16);
}

QWidget* RusianCardWizard::BuildItem16_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item16_1, parent, QString::fromUtf8(u8"16.1. основной:"));
    auto* layout = new QVBoxLayout(frame.box);
    m_ReferralCodeCombo = new QComboBox(frame.box);
    FillCodeComboBox(m_ReferralCodeCombo);
    // Connected after the list is filled: the first item added to an empty combo box moves its
    // index from -1 to 0 and emits this signal. Connected earlier, the slot would run while the
    // diagnosis edit does not exist yet.
    connect(m_ReferralCodeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RusianCardWizard::Item16FromMedicalOrganizationCodeComboBoxChanged);
    m_ReferralDiagnosisEdit = MakeTextEdit(frame.box, m_Card->ReferralMainDiagnosis);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QString::fromUtf8(u8"код по МКБ-10"), frame.box));
    // The large stretch factor gives the spare width to the combo box, since the label beside it
    // has a stretch of 0.
    row->addWidget(m_ReferralCodeCombo, 5000);
    layout->addLayout(row);
    layout->addWidget(m_ReferralDiagnosisEdit, 5000);
    FinishPage(frame);
    // An index outside the list falls back to the placeholder at 0. With the 22 entries of
    // FillCodeComboBox, 21 is accepted, while -1 and 22 become 0.
    m_ReferralCodeCombo->setCurrentIndex(m_Card->ReferralIcdCode >= 0 && m_Card->ReferralIcdCode < m_ReferralCodeCombo->count()
                                             ? m_Card->ReferralIcdCode
                                             : 0);
    return frame.page;
}

void RusianCardWizard::StoreItem16_1Page()
{
    m_Card->ReferralMainDiagnosis = m_ReferralDiagnosisEdit->toPlainText().toStdWString();
    // What is stored is a position in the list, not the code's text. AppendPickedCode puts the
    // combo box back to 0 after a pick, so the picked code itself is kept in the diagnosis text.
    m_Card->ReferralIcdCode = m_ReferralCodeCombo->currentIndex();
}

QWidget* RusianCardWizard::BuildItem16_2Page(QWidget* parent)
{
    return BuildTextPage(Item16_2, parent, u8"16.2. осложнения основного:", m_Card->ReferralComplications,
                         m_ReferralComplicationsEdit);
}

void RusianCardWizard::StoreItem16_2Page()
{
    m_Card->ReferralComplications = m_ReferralComplicationsEdit->toPlainText().toStdWString();
}

// Acts on unticking alone; ticking the box again does not bring the removed texts back.
void RusianCardWizard::Group16Click(bool checked)
{
    if (checked)
        return;
    // The controls belong to the nested pages, so each page is checked for before its members are
    // used.
    if (PageExists(Item16_1)) {
        // The index is reset before the text is cleared. A change of index can run
        // AppendPickedCode, and a line added by it is then removed by the clear; the other way
        // round it would remain.
        m_ReferralCodeCombo->setCurrentIndex(0);
        m_ReferralDiagnosisEdit->clear();
    }
    if (PageExists(Item16_2))
        m_ReferralComplicationsEdit->clear();
}

// The index is ignored because AppendPickedCode takes the entry's text from the combo box itself.
void RusianCardWizard::Item16FromMedicalOrganizationCodeComboBoxChanged(int /*index*/)
{
    AppendPickedCode(m_ReferralCodeCombo, m_ReferralDiagnosisEdit);
}

// Turns the combo box into a picker: the chosen entry is added to the text as a new line and the
// box returns to its placeholder, so the same code can be picked again.
void RusianCardWizard::AppendPickedCode(QComboBox* combo, QTextEdit* text)
{
    // The reset below changes the index and so calls the slot a second time. Without this check,
    // picking "K00.1" would add that line and then another with the placeholder's text.
    if (m_Busy)
        return;
    m_Busy = true;
    // The whole text is set anew, which also resets the edit's undo history. The line break is
    // added to an empty field too, so a first pick lands on the second line.
    text->setPlainText(text->toPlainText() + QLatin1Char('\n') + combo->currentText());
    combo->setCurrentIndex(0);
    m_Busy = false;
}

void RusianCardWizard::FillCodeComboBox(QComboBox* combo)
{
    combo->clear();
    // The card stores positions in this list, so new entries belong at the end. The placeholder
    // must stay at 0, the index that the resets and the range fallback use. Positions don't follow
    // the code numbers: K07.8 comes right after K07.6, at index 20.
    for (const char* entry :
         {u8"Выбрать", u8"K00.0 Адентия", u8"K00.1 Сверхкомплектные зубы", u8"K00.2 Аномалии размеров и формы зубов",
          u8"K00.3 Крапчатые зубы", u8"K00.4 Нарушения формирования зубов",
          u8"K00.5 Наследственные нарушения структуры зуба, не классифицированные в других рубриках",
          u8"K00.6 Нарушения прорезывания зубов", u8"K00.7 Синдром прорезывания зубов",
          u8"K00.8 Другие нарушения развития зубов", u8"K00.9 Нарушение развития зубов неуточненное",
          u8"K01.0 Ретенированные зубы", u8"K01.1 Импактные зубы", u8"K07.0 Основные аномалии размеров челюстей",
          u8"K07.1 Аномалии челюстно-черепных соотношений", u8"K07.2 Аномалии соотношений зубных дуг",
          u8"K07.3 Аномалии положения зубов", u8"K07.4 Аномалия прикуса неуточненная",
          u8"K07.5 Челюстно-лицевые аномалии функционального происхождения",
          u8"K07.6 Болезни височно-нижнечелюстного сустава", u8"K07.8 Другие челюстно-лицевые аномалии",
          u8"K07.9 Челюстно-лицевая аномалия неуточненная"})
        combo->addItem(QIcon(), QString::fromUtf8(entry));
}

} // namespace Tovo::Components
