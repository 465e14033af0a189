#pragma once
// The dock tab of interviews: writing interview templates, starting an interview from a template
// or a doctor interview, and opening the interviews kept in the study.

#include "tovo/components/TabVisibility.h"

#include <memory>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTemporaryFile;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

/// Owns no interview: filled interviews and doctor interviews live in the study, templates are
/// XML files in the interview folder. Row i of a list is element i of the study's list.
class InterviewTabWidget : public TabVisibility
{
    Q_OBJECT
public:
    InterviewTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags);
    ~InterviewTabWidget() override;

    /// Shows the study (null: none): lists the template files and the study's interviews.
    void SetStudy(Studies::Study* study);
    /// The questionnaire PDF written for the last interview opened; empty before.
    QString GetQuestionnairePath() const;

public slots:
    void CreateInterviewActionTriggered();
    void StartSelectedInterviewClickedSlot();
    void DoneItemDoubleClicked(QListWidgetItem* item);
    void DoneDoctorItemDoubleClicked(QListWidgetItem* item);
    void DoctorInterViewActionTrigered();

private:
    // "name : yyyy-MM-dd".
    static QString RowText(const std::wstring& name, int year, int month, int day);

    Studies::Study* m_Study = nullptr;
    QComboBox* m_Templates = nullptr;
    QAction* m_CreateAction = nullptr;
    QAction* m_StartAction = nullptr;
    QAction* m_DoctorAction = nullptr;
    QListWidget* m_Interviews = nullptr;
    QListWidget* m_DoctorInterviews = nullptr;
    // The owner-only file the questionnaire of the last opened interview is written to; removed
    // with the tab.
    std::unique_ptr<QTemporaryFile> m_Questionnaire;
};

} // namespace Tovo::Components
