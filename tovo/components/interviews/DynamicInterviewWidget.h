#pragma once
// The dialog in which one interview made from a template is answered or read: its date and, per
// question, the numbered question and its answer.

#include <QDialog>

#include <vector>

class QDateEdit;
class QLabel;
class QPushButton;
class QTextEdit;

namespace Tovo::Interviews {
class InterviewTemplate;
}

namespace Tovo::Components {

/// Built from the interview given (may be null: then only the buttons act). OK writes the answers
/// and the date into the interview unless the dialog is read-only; Cancel leaves it untouched.
class DynamicInterviewWidget : public QDialog
{
    Q_OBJECT
public:
    DynamicInterviewWidget(Interviews::InterviewTemplate* interview, QWidget* parent, bool readOnly);

public slots:
    void OkButtonClickedSlot();

private:
    QDateEdit* m_Date = nullptr;
    QLabel* m_DateCaption = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
    std::vector<QTextEdit*> m_Answers;
    bool m_ReadOnly = false;
    Interviews::InterviewTemplate* m_Interview = nullptr;
};

} // namespace Tovo::Components
