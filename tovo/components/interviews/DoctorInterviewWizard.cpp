/*
 * Drives a twelve-topic questionnaire from one table, whose rows name the texts, record fields and
 * slots a page is built from. An answer clicked or text typed reaches TopicChanged, which copies
 * the controls into the record, shows or hides what belongs to the second answer and repaints the
 * list. A newly chosen list item reaches ReDrawItem, which stores the old page, deletes it and
 * builds the next. All of them work on m_Interview, which is either the caller's record, shown
 * read-only, or one the wizard owns. Table rows, list items and the numbers in the slots must keep
 * the same order.
 */
#include "tovo/components/interviews/DoctorInterviewWizard.h"

#include "tovo/components/interviews/InterviewToothPicker.h"
#include "tovo/interviews/DoctorInterview.h"
#include "tovo/utils/Log.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace Tovo::Components {

namespace {

using Interviews::DoctorInterview;
using Wizard = DoctorInterviewWizard;

// One question of a topic: its sub-group title (none for most), its choice field and, for a
// described question, its description field and the slots of its buttons and editor.
struct QuestionSpec {
    const char* subTitle;
    // Holds 0 while the question is unanswered, else the one-based position of the chosen answer
    // in the topic's answers.
    int DoctorInterview::*choice;
    // Null for a question without free text: the page then gets no editor, and descriptionSlot is
    // never connected.
    std::wstring DoctorInterview::*description;
    void (Wizard::*groupSlot)(int);
    void (Wizard::*descriptionSlot)();
};

enum class Arrangement { Row, Column };

struct TopicSpec {
    // The list and the page have texts of their own, which may differ, as "3. Inflammations" and
    // "3. Inflammation" do.
    const char* listText;
    const char* title;
    std::vector<const char*> answers;
    Arrangement arrangement;
    std::vector<QuestionSpec> questions;
    // Gives the topic's colour for the current record; UpdateColors takes the topic as completed
    // when it equals FilledColor().
    QColor (DoctorInterview::*color)() const;
};

// The macro only marks the text for the translation tools and leaves the literal as it is. The
// translation is looked up by Translate when a page or list item is made.
const char* const Yes = QT_TRANSLATE_NOOP("Tovo::Components::DoctorInterviewWizard", "YES");
const char* const No = QT_TRANSLATE_NOOP("Tovo::Components::DoctorInterviewWizard", "NO");
const char* const Correct = QT_TRANSLATE_NOOP("Tovo::Components::DoctorInterviewWizard", "Correct");
const char* const Incorrect = QT_TRANSLATE_NOOP("Tovo::Components::DoctorInterviewWizard", "Incorrect");

#define TR(text) QT_TRANSLATE_NOOP("Tovo::Components::DoctorInterviewWizard", text)

// Built once, on the first call. A row's index is also the topic's index in m_Topics, its list
// item's index less one, and the number its slots pass to TopicChanged, so a row inserted or moved
// means changing those numbers too. The loops index the table up to TopicCount without a check, so
// the two sizes must match.
const std::vector<TopicSpec>& Topics()
{
    static const std::vector<TopicSpec> topics = {
        {TR("1. Oral hygiene"), TR("1. Oral hygiene"), {"1", "2", "3", "4", "5"}, Arrangement::Row,
         {{nullptr, &DoctorInterview::oralHygiene, nullptr, &Wizard::OralHygieneGroupClicked, nullptr}},
         &DoctorInterview::OralHygieneColor},
        {TR("2. Necessary medical treatment"), TR("2. Necessary medical treatment"), {Yes, No}, Arrangement::Row,
         {{nullptr, &DoctorInterview::necessaryTreatment, &DoctorInterview::necessaryTreatmentDescription,
           &Wizard::NeseseryTreatmentGroupClicked, &Wizard::NeseseryTreatmentDescriptionChanged}},
         &DoctorInterview::NecessaryTreatmentColor},
        {TR("3. Inflammations"), TR("3. Inflammation"), {Yes, No}, Arrangement::Row,
         {{TR("Gingivitis"), &DoctorInterview::gingivitis, &DoctorInterview::gingivitisDescription,
           &Wizard::GingivitisButtonGroupClicked, &Wizard::GingivitisDescriptionChanged},
          {TR("Periodontitis"), &DoctorInterview::periodontitis, &DoctorInterview::periodontitisDescription,
           &Wizard::PeriodontitisButtonGroupClicked, &Wizard::PeriodontitisDescriptionChanged}},
         &DoctorInterview::InflammationColor},
        {TR("4. Chewing"), TR("4. Chewing"), {Correct, Incorrect}, Arrangement::Row,
         {{nullptr, &DoctorInterview::chewing, &DoctorInterview::chewingDescription, &Wizard::ChewingButtonGroupClicked,
           &Wizard::ChewingDescriptionChanged}},
         &DoctorInterview::ChewingColor},
        {TR("5. Mandible motion range"), TR("5. Mandible motion range"), {TR("In norm"), TR("Limited")}, Arrangement::Row,
         {{nullptr, &DoctorInterview::mandibleMotion, &DoctorInterview::mandibleMotionDescription,
           &Wizard::MandibleMotionButtonGroupClicked, &Wizard::MandibleMotionDescriptionChanged}},
         &DoctorInterview::MandibleMotionColor},
        {TR("6. Speech"), TR("6. Speech"), {Correct, Incorrect}, Arrangement::Column,
         {{nullptr, &DoctorInterview::speech, nullptr, &Wizard::SpeechButtonGroupClicked, nullptr}},
         &DoctorInterview::SpeechColor},
        {TR("7. Face proportion"), TR("7. Face proportion"), {Correct, Incorrect}, Arrangement::Row,
         {{nullptr, &DoctorInterview::faceProportion, &DoctorInterview::faceProportionDescription,
           &Wizard::FaceProportionButtonGroupClicked, &Wizard::FaceProportionDescriptionChanged}},
         &DoctorInterview::FaceProportionColor},
        {TR("8. Gingival smile"), TR("8. Gingival smile"), {Yes, No}, Arrangement::Row,
         {{nullptr, &DoctorInterview::gingivalSmile, nullptr, &Wizard::GingivalSmileButtonGroupClicked, nullptr}},
         &DoctorInterview::GingivalSmileColor},
        {TR("9. During smile"), TR("9. During smile are lip excessively covers the upper incisors?"), {Yes, No},
         Arrangement::Row,
         {{nullptr, &DoctorInterview::duringSmile, nullptr, &Wizard::DuringSmileButtonGroupClicked, nullptr}},
         &DoctorInterview::DuringSmileColor},
        {TR("10. Black corridors"), TR("10. Black corridors"), {Yes, No}, Arrangement::Row,
         {{nullptr, &DoctorInterview::blackSmile, nullptr, &Wizard::BlackSmileButtonGroupClicked, nullptr}},
         &DoctorInterview::BlackSmileColor},
        {TR("11. Proportions of teeth"), TR("11. Proportions of teeth"), {Correct, TR("Inorrect")}, Arrangement::Row,
         {{nullptr, &DoctorInterview::teethProportion, &DoctorInterview::teethProportionDescription,
           &Wizard::TeethProportionButtonGroupClicked, &Wizard::TeethProportionDescriptionChanged}},
         &DoctorInterview::TeethProportionColor},
        {TR("12. Gingiva construction"), TR("12. Gingiva construction"), {Correct, Incorrect}, Arrangement::Row,
         {{nullptr, &DoctorInterview::gingivaConstruction, &DoctorInterview::gingivaConstructionDescription,
           &Wizard::GingivaConstructionButtonGroupClicked, &Wizard::GingivaConstructionDescriptionChanged}},
         &DoctorInterview::GingivaConstructionColor},
    };
    return topics;
}

#undef TR

// The topic whose tooth picker shows under its description.
constexpr int TreatmentTopic = 1;

// The context must be spelled exactly as in the QT_TRANSLATE_NOOP marks above, otherwise the
// lookup finds nothing and the source text is shown.
QString Translate(const char* text) { return QCoreApplication::translate("Tovo::Components::DoctorInterviewWizard", text); }

} // namespace

// A given record is shown read-only and stays the caller's. With null the wizard creates an empty
// record of its own and is editable from the start.
DoctorInterviewWizard::DoctorInterviewWizard(Interviews::DoctorInterview* interview, QWidget* parent)
    : QDialog(parent), m_Interview(interview), m_ReadOnly(interview != nullptr)
{
    if (!m_Interview) {
        m_OwnInterview = std::make_unique<DoctorInterview>();
        m_Interview = m_OwnInterview.get();
    }
    const QRect desktop = QApplication::desktop()->screenGeometry(this);
    // Both dimensions must be large enough: a 1920 by 1080 screen gives 1366 by 768, while 1280 by
    // 1024 is too narrow and gives 800 by 600.
    const QSize size = desktop.width() >= 1366 && desktop.height() >= 768 ? QSize(1366, 768) : QSize(800, 600);
    setMinimumSize(size);
    resize(size);
    setWindowTitle(tr("Doctor interview"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowModality(Qt::ApplicationModal);

    m_Central = new QWidget(this);
    m_List = new QTreeWidget(m_Central);
    m_List->setObjectName("topicList");
    m_Scroll = new QScrollArea(m_Central);
    m_Scroll->setObjectName("topicPage");
    m_Scroll->setWidgetResizable(true);
    m_Scroll->setContentsMargins(5, 5, 5, 5);

    const auto makeButton = [this](const char* name, const char* picture, void (Wizard::*slot)()) {
        auto* button = new QPushButton(QIcon(QString::fromLatin1(picture)), QString(), m_Central);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    m_NextItem = makeButton("nextItem", ":/resources/single_right.png", &Wizard::NextItemClickedSlot);
    m_NextTopic = makeButton("nextTopic", ":/resources/double_right.png", &Wizard::NextTopicClickedSlot);
    m_PrevItem = makeButton("previousItem", ":/resources/single_left.png", &Wizard::PrevItemClickedSlot);
    m_PrevTopic = makeButton("previousTopic", ":/resources/double_left.png", &Wizard::PrevTopicClickedSlot);
    m_Accept = new QPushButton(tr("Accept"), m_Central);
    m_Accept->setObjectName("acceptInterview");
    // Only a starting value; from its first run on, UpdateColors decides whether the button is
    // enabled.
    m_Accept->setEnabled(false);
    m_Cancel = new QPushButton(tr("Cancel"), m_Central);
    connect(m_Accept, &QPushButton::clicked, this, &Wizard::ValidateAndAccept);
    connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_AllowChange = new QPushButton(tr("Allow changes"), m_Central);
    m_AllowChange->setObjectName("allowChanges");
    m_AllowChange->setVisible(m_ReadOnly);
    m_AllowChange->setEnabled(m_ReadOnly);
    connect(m_AllowChange, &QPushButton::clicked, this, &Wizard::allowchange);
    m_ShowColors = new QCheckBox(tr("Show colors"), m_Central);
    m_ShowColors->setObjectName("showColors");
    m_ShowColors->setChecked(true);
    m_OnlyCompleted = new QCheckBox(tr("Show only completed"), m_Central);
    m_OnlyCompleted->setObjectName("showOnlyCompleted");

    auto* navigation = new QWidget(m_Central);
    auto* navigationRow = new QHBoxLayout(navigation);
    for (QPushButton* button : {m_PrevTopic, m_PrevItem, m_NextItem, m_NextTopic})
        navigationRow->addWidget(button);
    auto* options = new QWidget(m_Central);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->addWidget(m_ShowColors);
    optionColumn->addWidget(m_OnlyCompleted);
    auto* buttons = new QWidget(m_Central);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->addWidget(m_AllowChange);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_Accept);
    buttonRow->addWidget(m_Cancel);
    auto* grid = new QGridLayout(m_Central);
    grid->addWidget(m_List, 0, 0, 9, 2);
    grid->addWidget(m_Scroll, 0, 2, 9, 8);
    grid->addWidget(navigation, 9, 0, 1, 2);
    grid->addWidget(buttons, 9, 2, 1, 8);
    grid->addWidget(options, 10, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Central);

    // Item 0 stands for the whole interview, so topic n sits at index n + 1 throughout this class.
    m_Items[0] = new QTreeWidgetItem(m_List, QStringList(tr("Doctor interview")));
    for (int topic = 0; topic < TopicCount; ++topic)
        m_Items[static_cast<std::size_t>(topic + 1)] =
            new QTreeWidgetItem(m_List, QStringList(Translate(Topics()[static_cast<std::size_t>(topic)].listText)));
    m_List->setHeaderLabel(tr("Doctor interview"));
    // Selected before currentItemChanged is connected, so this does not start a page switch; the
    // first page is built directly further down.
    m_List->setCurrentItem(m_Items[0]);
    m_List->expandAll();
    // Needs the list items, both check boxes and the Accept button, so it cannot run earlier in
    // the constructor.
    UpdateColors();
    connect(m_List, &QTreeWidget::currentItemChanged, this, &Wizard::myItemChanged);
    connect(m_List, &QTreeWidget::itemClicked, this, &Wizard::myItemClicked);
    connect(m_ShowColors, &QCheckBox::stateChanged, this, &Wizard::ShowColorClickedSlot);
    connect(m_OnlyCompleted, &QCheckBox::stateChanged, this, &Wizard::ShowOnlyCompletedClickedSlot);
    m_CurrentPage = BuildWholePage(m_Scroll);
    m_ShownItem = m_Items[0];
    m_Scroll->setWidget(m_CurrentPage);
    // Both ways of closing run the same slot, so the page's last values are stored and its widgets
    // removed whether the dialog was accepted or rejected.
    connect(this, &QDialog::accepted, this, &Wizard::onCloseDialog);
    connect(this, &QDialog::rejected, this, &Wizard::onCloseDialog);
}

// Defined here, where DoctorInterview is a complete type, because destroying the unique_ptr needs
// its full definition.
DoctorInterviewWizard::~DoctorInterviewWizard() = default;

// Hands over the wizard's own record and leaves m_OwnInterview empty, so a second call returns
// null. Null also comes back when an existing record was opened and changes were never allowed.
// m_Interview still points at the record afterwards, so the receiver must keep it alive while the
// wizard is in use.
std::unique_ptr<Interviews::DoctorInterview> DoctorInterviewWizard::TakeDoctorInterview()
{
    return std::move(m_OwnInterview);
}

// Makes the widgets for one topic, fills them from the record and notes them in m_Topics for
// StoreTopic and TopicChanged. The values are set before the signals are connected, so filling the
// page does not write back to the record.
QWidget* DoctorInterviewWizard::BuildTopicPage(int topic, QWidget* parent)
{
    const TopicSpec& spec = Topics()[static_cast<std::size_t>(topic)];
    TopicControls& controls = m_Topics[static_cast<std::size_t>(topic)];
    controls = TopicControls();
    auto* page = new QWidget(parent);
    auto* pageLayout = new QVBoxLayout(page);
    auto* box = new QGroupBox(Translate(spec.title), page);
    box->setObjectName(QStringLiteral("topic%1").arg(topic + 1));
    pageLayout->addWidget(box);
    // The large stretch factor lets this empty widget take the spare height, which keeps the box
    // at the top of the page.
    pageLayout->addWidget(new QWidget(page), 5000);
    auto* boxLayout = new QVBoxLayout(box);

    for (const QuestionSpec& question : spec.questions) {
        QWidget* holder = box;
        QVBoxLayout* holderLayout = boxLayout;
        if (question.subTitle) {
            auto* inner = new QGroupBox(Translate(question.subTitle), box);
            holder = inner;
            holderLayout = new QVBoxLayout(inner);
            boxLayout->addWidget(inner);
        }
        // One group for each question, so the two questions of topic 3 are answered independently.
        // StoreTopic relies on the group listing its buttons in the order they are added here.
        auto* group = new QButtonGroup(holder);
        group->setExclusive(true);
        // Created without a parent; addLayout below hands it to the holder's layout.
        QBoxLayout* buttonLayout = spec.arrangement == Arrangement::Row ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                                        : static_cast<QBoxLayout*>(new QVBoxLayout);
        const int choice = m_Interview->*question.choice;
        QRadioButton* previous = nullptr;
        for (std::size_t i = 0; i < spec.answers.size(); ++i) {
            // Topics with two answers have translatable texts. A longer list is shown as written,
            // which suits the digits of the hygiene scale.
            auto* button = new QRadioButton(spec.answers.size() > 2 ? QString::fromLatin1(spec.answers[i])
                                                                    : Translate(spec.answers[i]),
                                            holder);
            // A stored 2 checks the button at index 1; a stored 0 matches none and leaves the
            // question open.
            button->setChecked(choice == static_cast<int>(i) + 1);
            group->addButton(button);
            buttonLayout->addWidget(button);
            if (previous)
                setTabOrder(previous, button);
            previous = button;
        }
        buttonLayout->addStretch(1);
        holderLayout->addLayout(buttonLayout);
        // The buttons were added without ids, so Qt numbers them itself with negative values. The
        // slots therefore ignore the id, and StoreTopic works from the button's position.
        connect(group, &QButtonGroup::idClicked, this, question.groupSlot);
        QuestionControls made{group, nullptr};
        if (question.description) {
            made.editor = new QTextEdit(holder);
            made.editor->setAcceptRichText(false);
            made.editor->setPlainText(QString::fromStdWString(m_Interview->*question.description));
            // The editor exists for each described question but shows only with the second answer.
            // Hiding it keeps its text.
            made.editor->setVisible(choice == 2);
            holderLayout->addWidget(made.editor);
            connect(made.editor, &QTextEdit::textChanged, this, question.descriptionSlot);
        }
        controls.questions.push_back(made);
    }
    if (topic == TreatmentTopic) {
        // The picker receives the record itself, so StoreTopic does not read it. It must not
        // outlive that record, which is why allowchange has the page rebuilt on the copy.
        controls.picker = new InterviewToothPicker(m_Interview, box);
        controls.picker->setVisible(m_Interview->necessaryTreatment == 2);
        boxLayout->addWidget(controls.picker);
    }
    // Disabling the page disables its child widgets too, so in read-only mode the user cannot
    // trigger the answer slots.
    page->setEnabled(!m_ReadOnly);
    return page;
}

// Puts the topics below each other in table order. Every entry of m_Topics is filled afterwards,
// whereas a single topic's page fills just one.
QWidget* DoctorInterviewWizard::BuildWholePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* pageLayout = new QVBoxLayout(page);
    auto* box = new QGroupBox(tr("Doctor interview"), page);
    pageLayout->addWidget(box);
    pageLayout->addWidget(new QWidget(page), 5000);
    auto* boxLayout = new QVBoxLayout(box);
    for (int topic = 0; topic < TopicCount; ++topic)
        boxLayout->addWidget(BuildTopicPage(topic, box));
    return page;
}

// Copies a topic's controls into the record and does nothing in read-only mode. A topic that is
// not on the page has no questions noted, so its fields stay as they are. The controls and the
// table's questions pair up by index, since BuildTopicPage adds them in that order.
void DoctorInterviewWizard::StoreTopic(int topic)
{
    if (m_ReadOnly)
        return;
    const TopicSpec& spec = Topics()[static_cast<std::size_t>(topic)];
    const TopicControls& controls = m_Topics[static_cast<std::size_t>(topic)];
    for (std::size_t q = 0; q < controls.questions.size(); ++q) {
        const QuestionControls& question = controls.questions[q];
        if (!question.group)
            continue;
        const QList<QAbstractButton*> buttons = question.group->buttons();
        // The reverse of the check in BuildTopicPage: the second button has index 1 and is stored
        // as 2. With no button checked indexOf gives -1, which becomes 0, unanswered.
        m_Interview->*spec.questions[q].choice = static_cast<int>(buttons.indexOf(question.group->checkedButton())) + 1;
        // Stored even while the editor is hidden, so the text survives a change to the first
        // answer and back.
        if (question.editor)
            m_Interview->*spec.questions[q].description = question.editor->toPlainText().toStdWString();
    }
}

// Common end of the answer and description slots. Storing comes first because both the visibility
// and the colours below are taken from the record, not from the buttons.
void DoctorInterviewWizard::TopicChanged(int topic)
{
    StoreTopic(topic);
    const TopicSpec& spec = Topics()[static_cast<std::size_t>(topic)];
    TopicControls& controls = m_Topics[static_cast<std::size_t>(topic)];
    for (std::size_t q = 0; q < controls.questions.size(); ++q) {
        const bool second = m_Interview->*spec.questions[q].choice == 2;
        if (controls.questions[q].editor)
            controls.questions[q].editor->setVisible(second);
        // The picker belongs to the topic's first question, so other questions must not change its
        // visibility.
        if (controls.picker && q == 0)
            controls.picker->setVisible(second);
    }
    UpdateColors();
}

// Brings the list and the Accept button in line with the record. It reads the check boxes itself
// and changes no record data, so it can be called after any change.
void DoctorInterviewWizard::UpdateColors()
{
    const QColor filled = DoctorInterview::FilledColor();
    // An empty QVariant clears the item's own colour, so the list's default text colour returns
    // when colours are switched off.
    const auto paint = [this](QTreeWidgetItem* item, const QColor& color) {
        if (m_ShowColors->isChecked())
            item->setForeground(0, color);
        else
            item->setData(0, Qt::ForegroundRole, QVariant());
    };
    paint(m_Items[0], m_Interview->InterviewColor());
    for (int topic = 0; topic < TopicCount; ++topic) {
        QTreeWidgetItem* item = m_Items[static_cast<std::size_t>(topic + 1)];
        const QColor color = (m_Interview->*Topics()[static_cast<std::size_t>(topic)].color)();
        paint(item, color);
        // The current item stays visible even when incomplete, so the topic being edited does not
        // vanish from the list. It is hidden once another item is current and this runs again.
        // Item 0 is outside the loop and is never hidden.
        item->setHidden(m_OnlyCompleted->isChecked() && color != filled && item != m_List->currentItem());
    }
    // Depends on the record alone, so a completed interview opened read-only can be accepted as
    // well.
    m_Accept->setEnabled(m_Interview->InterviewColor() == filled);
}

// Replaces the page in the scroll area by the one for the item. A null item stores and removes the
// page without building another, which is how onCloseDialog uses it.
void DoctorInterviewWizard::ReDrawItem(QTreeWidgetItem* item)
{
    // The flag turns away calls that arrive while a page is being replaced. Without a page there
    // is nothing to switch, so after closing further calls end here.
    if (m_Switching || !m_Scroll->widget())
        return;
    m_Switching = true;
    m_Scroll->setUpdatesEnabled(false);
    // A page that fails to store or to build ends the switch where it failed; the record keeps
    // what was stored before, and the wizard goes on reacting to the user.
    try {
        // The noted controls are children of the page about to be deleted. They are read first and
        // forgotten next, so that no pointer to a deleted widget remains in m_Topics.
        for (int topic = 0; topic < TopicCount; ++topic) {
            if (!m_Topics[static_cast<std::size_t>(topic)].questions.empty())
                StoreTopic(topic);
            m_Topics[static_cast<std::size_t>(topic)] = TopicControls();
        }
        // takeWidget gives up the scroll area's ownership, so the page must be deleted here.
        // Deleting at once is possible because the slots leading here are triggered by the list,
        // the buttons or the dialog, not by widgets on the page.
        delete m_Scroll->takeWidget();
        m_CurrentPage = nullptr;
        m_ShownItem = nullptr;
        if (item == m_Items[0]) {
            m_CurrentPage = BuildWholePage(m_Scroll);
        } else {
            // Item index topic + 1 again: the third list item after the first one, at index 3,
            // builds topic 2.
            for (int topic = 0; topic < TopicCount; ++topic)
                if (item && item == m_Items[static_cast<std::size_t>(topic + 1)])
                    m_CurrentPage = BuildTopicPage(topic, m_Scroll);
        }
        if (m_CurrentPage) {
            m_Scroll->setWidget(m_CurrentPage);
            m_ShownItem = item;
        } else
            qDebug() << "Brak itemu w 2";
        m_Scroll->setUpdatesEnabled(true);
        m_Switching = false;
        UpdateColors();
    } catch (const std::exception& error) {
        // Drawing and the flag must be restored on this path too, or the scroll area would stay
        // frozen and later switches would be refused.
        Tovo::Utils::WriteLog("DoctorInterviewWizard::ReDrawItem page switch failed: %s", error.what());
        m_Scroll->setUpdatesEnabled(true);
        m_Switching = false;
    }
    if (!m_CurrentPage)
        qDebug() << "Active item not set";
}

// Runs for the mouse, the keyboard and Navigate alike, since each of them changes the current
// item.
void DoctorInterviewWizard::myItemChanged(QTreeWidgetItem* itemCurrent, QTreeWidgetItem*) { ReDrawItem(itemCurrent); }

// A click on a new item first changes the current item, which already builds its page; the click
// that follows then finds it shown and only scrolls to the top. This avoids building the page
// twice.
void DoctorInterviewWizard::myItemClicked(QTreeWidgetItem* item, int)
{
    if (item && item == m_ShownItem)
        m_Scroll->verticalScrollBar()->setValue(0);
    else
        ReDrawItem(item);
}

void DoctorInterviewWizard::ShowColorClickedSlot(int) { UpdateColors(); }

void DoctorInterviewWizard::ShowOnlyCompletedClickedSlot(int) { UpdateColors(); }

// Switches from the caller's record to a copy, which leaves the original untouched. From then on
// TakeDoctorInterview returns that copy. The read-only flag has to be cleared before the page is
// rebuilt, because BuildTopicPage enables the page according to it.
void DoctorInterviewWizard::allowchange()
{
    if (!m_ReadOnly)
        return;
    m_OwnInterview = std::make_unique<DoctorInterview>(*m_Interview);
    m_Interview = m_OwnInterview.get();
    m_ReadOnly = false;
    m_AllowChange->setEnabled(false);
    // The disabled page showed the record as it is: nothing of it is stored, the page is built
    // again on the copy.
    for (TopicControls& controls : m_Topics)
        controls = TopicControls();
    // Called directly because the item is already the one shown, for which myItemClicked would
    // merely scroll.
    ReDrawItem(m_List->currentItem());
}

void DoctorInterviewWizard::onCloseDialog() { ReDrawItem(nullptr); }

// Checks nothing itself: the button leading here is enabled by UpdateColors only while the whole
// interview has the filled colour.
void DoctorInterviewWizard::ValidateAndAccept() { accept(); }

// Moves the selection to the nearest visible item in the step's direction and stops at the ends
// without wrapping. With item 3 current, a step of 1 and items 4 and 5 hidden, item 6 is selected.
// The new selection then builds the page through myItemChanged.
void DoctorInterviewWizard::Navigate(int step)
{
    int at = -1;
    for (std::size_t i = 0; i < m_Items.size(); ++i)
        if (m_Items[i] == m_List->currentItem())
            at = static_cast<int>(i);
    // Without a current item at stays -1 and the loop does not run.
    for (int next = at + step; at >= 0 && next >= 0 && next < static_cast<int>(m_Items.size()); next += step) {
        if (!m_Items[static_cast<std::size_t>(next)]->isHidden()) {
            m_List->setCurrentItem(m_Items[static_cast<std::size_t>(next)]);
            break;
        }
    }
    m_List->setFocus(Qt::OtherFocusReason);
}

// Every list item is a topic of its own, so a topic step is an item step.
void DoctorInterviewWizard::NextItemClickedSlot() { Navigate(1); }
void DoctorInterviewWizard::NextTopicClickedSlot() { Navigate(1); }
void DoctorInterviewWizard::PrevItemClickedSlot() { Navigate(-1); }
void DoctorInterviewWizard::PrevTopicClickedSlot() { Navigate(-1); }

// The slots pass the zero-based table row, one less than the number in the topic's title.
void DoctorInterviewWizard::OralHygieneGroupClicked(int) { TopicChanged(0); }
void DoctorInterviewWizard::NeseseryTreatmentGroupClicked(int) { TopicChanged(1); }
// Runs on every edit of the text. TopicChanged only reads the editor's text and never sets it, so
// this does not trigger itself again.
void DoctorInterviewWizard::NeseseryTreatmentDescriptionChanged() { TopicChanged(1); }
void DoctorInterviewWizard::GingivitisButtonGroupClicked(int) { TopicChanged(2); }
void DoctorInterviewWizard::GingivitisDescriptionChanged() { TopicChanged(2); }
// Shares topic 2 with the gingivitis slots, because both questions are on one page and StoreTopic
// saves them together.
void DoctorInterviewWizard::PeriodontitisButtonGroupClicked(int) { TopicChanged(2); }
void DoctorInterviewWizard::PeriodontitisDescriptionChanged() { TopicChanged(2); }
void DoctorInterviewWizard::ChewingButtonGroupClicked(int) { TopicChanged(3); }
void DoctorInterviewWizard::ChewingDescriptionChanged() { TopicChanged(3); }
void DoctorInterviewWizard::MandibleMotionButtonGroupClicked(int) { TopicChanged(4); }
void DoctorInterviewWizard::MandibleMotionDescriptionChanged() { TopicChanged(4); }
void DoctorInterviewWizard::SpeechButtonGroupClicked(int) { TopicChanged(5); }
void DoctorInterviewWizard::FaceProportionButtonGroupClicked(int) { TopicChanged(6); }
void DoctorInterviewWizard::FaceProportionDescriptionChanged() { TopicChanged(6); }
void DoctorInterviewWizard::GingivalSmileButtonGroupClicked(int) { TopicChanged(7); }
void DoctorInterviewWizard::DuringSmileButtonGroupClicked(int) { TopicChanged(8); }
void DoctorInterviewWizard::BlackSmileButtonGroupClicked(int) { TopicChanged(9); }
void DoctorInterviewWizard::TeethProportionButtonGroupClicked(int) { TopicChanged(10); }
void DoctorInterviewWizard::TeethProportionDescriptionChanged() { TopicChanged(10); }
void DoctorInterviewWizard::GingivaConstructionButtonGroupClicked(int) { TopicChanged(11); }
void DoctorInterviewWizard::GingivaConstructionDescriptionChanged() { TopicChanged(11); }

} // namespace Tovo::Components
