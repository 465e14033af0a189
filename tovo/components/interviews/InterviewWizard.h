#pragma once
// The dialog in which the user writes a new interview template: its name and an ordered list of
// questions, each with the answer that later pre-fills the interview.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace Tovo::Interviews {
class InterviewTemplate;
}

namespace Tovo::Components {

/// Edits a template record of its own (today's date, no name, no questions); the caller takes
/// the record after Create.
class InterviewWizard : public QDialog
{
    Q_OBJECT
public:
    InterviewWizard(const QString& title, QWidget* parent);
    ~InterviewWizard() override;

    /// The record edited (owned by the dialog).
    Interviews::InterviewTemplate& GetTemplate() { return *m_Template; }
    /// Hands the record over to the caller.
    std::unique_ptr<Interviews::InterviewTemplate> TakeTemplate();

public slots:
    void SelectQuestionOnClick(int nIndex);
    void AddQuestionClickedSlot();
    void RemoveQuestionClickedSlot();
    void MoveQuestionUpClickedSlot();
    void MoveQuestionDownClickedSlot();
    void SaveQuestionClickedSlot();
    void CreateClickedSlot();

private:
    // One row per question: "n) question".
    void RebuildList();
    // Add caption, Remove disabled, Save hidden.
    void EnterAddState();
    // Rebuilds the list, empties both editors, no current row, add state.
    void ResetEditors();

    std::unique_ptr<Interviews::InterviewTemplate> m_Template;
    QLabel* m_NameCaption = nullptr;
    QLineEdit* m_Name = nullptr;
    QLabel* m_QuestionCaption = nullptr;
    QLabel* m_AnswerCaption = nullptr;
    QTextEdit* m_Question = nullptr;
    QTextEdit* m_Answer = nullptr;
    QPushButton* m_Add = nullptr;
    QPushButton* m_Save = nullptr;
    QListWidget* m_List = nullptr;
    QPushButton* m_Remove = nullptr;
    QPushButton* m_Up = nullptr;
    QPushButton* m_Down = nullptr;
    QPushButton* m_Create = nullptr;
    QPushButton* m_Cancel = nullptr;
};

} // namespace Tovo::Components
