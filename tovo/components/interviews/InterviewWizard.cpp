/*
 * Builds an interview template in a dialog: questions with their template answers are added,
 * edited, removed and reordered, and the template is named at the end. The template is the single
 * source of the list, which is rebuilt from it after each change, so a list row is also a question
 * index. Selecting a row loads its texts into the editors and offers Save and Remove; after a
 * change the buttons go back to adding. Create stores the name and accepts, after which the caller
 * can fetch the template with TakeTemplate.
 */
#include "tovo/components/interviews/InterviewWizard.h"

#include "tovo/interviews/InterviewTemplate.h"
#include "tovo/utils/Log.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

InterviewWizard::InterviewWizard(const QString& title, QWidget* parent)
    : QDialog(parent), m_Template(std::make_unique<Interviews::InterviewTemplate>())
{
    setMinimumSize(800, 600);
    setWindowTitle(title);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowModality(Qt::ApplicationModal);

    m_NameCaption = new QLabel(tr("Interview name:"), this);
    m_Name = new QLineEdit(this);
    m_Name->setObjectName("templateName");
    m_QuestionCaption = new QLabel(tr("Question:"), this);
    m_AnswerCaption = new QLabel(tr("Template answear"), this);
    m_Question = new QTextEdit(this);
    m_Question->setObjectName("questionEditor");
    // Pasted formatting is dropped, which fits the slots below: they read the editors as plain
    // text only.
    m_Question->setAcceptRichText(false);
    m_Answer = new QTextEdit(this);
    m_Answer->setObjectName("answerEditor");
    m_Answer->setAcceptRichText(false);
    m_Add = new QPushButton(tr("Add question"), this);
    m_Add->setObjectName("addQuestion");
    m_Save = new QPushButton(tr("Save question"), this);
    m_Save->setObjectName("saveQuestion");
    m_List = new QListWidget(this);
    m_List->setObjectName("questionList");
    m_List->setWordWrap(true);
    m_Remove = new QPushButton(tr("Remove question"), this);
    m_Remove->setObjectName("removeQuestion");
    // The move buttons carry the platform's arrows.
    m_Up = new QPushButton(this);
    m_Up->setObjectName("moveQuestionUp");
    m_Up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_Down = new QPushButton(this);
    m_Down->setObjectName("moveQuestionDown");
    m_Down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_Create = new QPushButton(tr("Create"), this);
    m_Create->setObjectName("createTemplate");
    m_Cancel = new QPushButton(tr("Cancel"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_NameCaption);
    top->addWidget(m_Name, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(m_QuestionCaption, 0, 0);
    grid->addWidget(m_Question, 0, 1, 2, 2);
    grid->addWidget(m_AnswerCaption, 2, 0);
    grid->addWidget(m_Answer, 2, 1, 2, 2);
    grid->addWidget(m_Add, 4, 0, 1, 3);
    grid->addWidget(m_Save, 5, 0, 1, 3);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_List, 1);
    listColumn->addWidget(m_Remove);
    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch(1);
    moveColumn->addWidget(m_Up);
    moveColumn->addWidget(m_Down);
    moveColumn->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(grid, 1);
    middle->addLayout(listColumn, 1);
    middle->addLayout(moveColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_Create);
    bottom->addWidget(m_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // This signal also fires when code changes the current row, not just on a click. RebuildList
    // blocks it, and the move slots depend on it to load the moved question.
    connect(m_List, &QListWidget::currentRowChanged, this, &InterviewWizard::SelectQuestionOnClick);
    connect(m_Add, &QPushButton::clicked, this, &InterviewWizard::AddQuestionClickedSlot);
    connect(m_Save, &QPushButton::clicked, this, &InterviewWizard::SaveQuestionClickedSlot);
    connect(m_Remove, &QPushButton::clicked, this, &InterviewWizard::RemoveQuestionClickedSlot);
    connect(m_Up, &QPushButton::clicked, this, &InterviewWizard::MoveQuestionUpClickedSlot);
    connect(m_Down, &QPushButton::clicked, this, &InterviewWizard::MoveQuestionDownClickedSlot);
    connect(m_Create, &QPushButton::clicked, this, &InterviewWizard::CreateClickedSlot);
    connect(m_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where InterviewTemplate is a complete type, as the unique_ptr needs that to delete
// it.
InterviewWizard::~InterviewWizard() = default;

// Leaves m_Template null. The slots use it without a check, so call this only once the dialog has
// finished, and only once per dialog.
std::unique_ptr<Interviews::InterviewTemplate> InterviewWizard::TakeTemplate() { return std::move(m_Template); }

void InterviewWizard::RebuildList()
{
    // Without the blocker, clearing and refilling the list could make a row current and run
    // SelectQuestionOnClick, which would overwrite the editors. The blocker ends with this method,
    // so a caller's later setCurrentRow is signalled again.
    const QSignalBlocker blocker(m_List);
    m_List->clear();
    for (unsigned i = 0; i < m_Template->GetQuestionCount(); ++i)
        m_List->addItem(QString::number(i + 1) + QStringLiteral(") ") +
                        QString::fromStdWString(m_Template->GetQuestion(i)->question));
    m_List->setCurrentRow(-1);
}

// Sets only the buttons; the editors and the current row stay as they are. SelectQuestionOnClick
// is its counterpart and switches Save and Remove back on.
void InterviewWizard::EnterAddState()
{
    m_Add->setText(tr("Add question"));
    m_Remove->setEnabled(false);
    m_Add->setEnabled(true);
    m_Save->setVisible(false);
    m_Save->setEnabled(false);
}

void InterviewWizard::ResetEditors()
{
    // The list is rebuilt from the template, so a change to the template must be made before this
    // method is called.
    RebuildList();
    m_Question->clear();
    m_Answer->clear();
    EnterAddState();
}

void InterviewWizard::SelectQuestionOnClick(int)
{
    // The argument is ignored in favour of the list's own current row. A row of -1 is caught
    // before the cast, which would turn it into a huge unsigned index. With no question to show,
    // editors and buttons are left alone.
    const Interviews::InterviewQuestion* question =
        m_List->currentRow() < 0 ? nullptr : m_Template->GetQuestion(static_cast<unsigned>(m_List->currentRow()));
    if (!question)
        return;
    m_Add->setText(tr("Save question as new"));
    m_Question->setPlainText(QString::fromStdWString(question->question));
    m_Answer->setPlainText(QString::fromStdWString(question->answer));
    m_Remove->setEnabled(true);
    m_Add->setEnabled(true);
    m_Save->setVisible(true);
    m_Save->setEnabled(true);
}

void InterviewWizard::AddQuestionClickedSlot()
{
    if (m_Question->toPlainText().isEmpty()) {
        QMessageBox::critical(this, tr("Adding question error"), tr("Question is empty"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    // Add makes a new question even while a row is selected, so the selected one stays as it was;
    // this is the "Save question as new" case.
    m_Template->AddQuestion(
        std::make_unique<Interviews::InterviewQuestion>(m_Question->toPlainText(), m_Answer->toPlainText()));
    ResetEditors();
}

void InterviewWizard::SaveQuestionClickedSlot()
{
    const int row = m_List->currentRow();
    if (row < 0) {
        Utils::WriteLog("Something wents wrong with add question SaveQuestionClickedSlot");
        return;
    }
    if (m_Question->toPlainText().isEmpty()) {
        QMessageBox::critical(this, tr("Saving question error"), tr("Question is empty"), QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    // The question is changed in place and so keeps its position in the template.
    if (Interviews::InterviewQuestion* question = m_Template->GetQuestion(static_cast<unsigned>(row))) {
        question->question = m_Question->toPlainText().toStdWString();
        question->answer = m_Answer->toPlainText().toStdWString();
    }
    ResetEditors();
}

void InterviewWizard::RemoveQuestionClickedSlot()
{
    const int row = m_List->currentRow();
    if (row < 0)
        return;
    // The removed texts stay in the editors, so that the question can be added again at once.
    if (std::unique_ptr<Interviews::InterviewQuestion> removed = m_Template->RemoveQuestion(static_cast<unsigned>(row))) {
        m_Question->setPlainText(QString::fromStdWString(removed->question));
        m_Answer->setPlainText(QString::fromStdWString(removed->answer));
    }
    // RebuildList and EnterAddState are called directly because ResetEditors would also clear the
    // removed texts just put into the editors.
    RebuildList();
    EnterAddState();
    m_Question->setFocus();
}

void InterviewWizard::MoveQuestionUpClickedSlot()
{
    const int row = m_List->currentRow();
    if (row == 0)
        return;
    // Without a current row nothing moves, but the list is rebuilt and the editor is set to add.
    if (row > 0)
        m_Template->SwapQuestions(static_cast<unsigned>(row), static_cast<unsigned>(row - 1));
    RebuildList();
    // For row 2, questions 2 and 1 are swapped and row 1 becomes current, so the selection follows
    // the question. Selecting it runs SelectQuestionOnClick, which loads its texts and enables
    // Save and Remove; EnterAddState comes after that and sets the buttons back to adding, while
    // the texts stay.
    m_List->setCurrentRow(row - 1);
    EnterAddState();
}

void InterviewWizard::MoveQuestionDownClickedSlot()
{
    const int row = m_List->currentRow();
    // The last row has no successor to swap with, so the slot returns before row + 1 could pass
    // the end.
    if (m_List->count() == 0 || row == m_List->count() - 1)
        return;
    if (row >= 0)
        m_Template->SwapQuestions(static_cast<unsigned>(row), static_cast<unsigned>(row + 1));
    RebuildList();
    // Without a current row this is -1 + 1 = 0: nothing was swapped, but the first question
    // becomes current and its texts replace those in the editors.
    m_List->setCurrentRow(row + 1);
    EnterAddState();
}

void InterviewWizard::CreateClickedSlot()
{
    if (m_Name->text().isEmpty()) {
        QMessageBox::critical(this, tr("Creating error"), tr("Name is empty"), QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // The name reaches the template only here. Text still in the editors that was not added or
    // saved is not part of the result, and a template without questions is accepted too.
    m_Template->name = m_Name->text().toStdWString();
    accept();
}

} // namespace Tovo::Components
