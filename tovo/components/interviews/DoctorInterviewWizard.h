#pragma once
// The dialog in which the doctor fills in or reads one doctor interview: a list of the whole
// interview and its twelve topics, coloured by completeness, beside the page of the chosen item.
// Below the list the colours can be switched off and the list cut down to the completed topics;
// a record shown read-only can be opened for changes, which then go to a copy.

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Tovo::Interviews {
class DoctorInterview;
}

namespace Tovo::Components {

class InterviewToothPicker;

/// Opened without a record it makes a new one and writes every answer into it at once; opened on
/// a record it shows it read-only. Accept is enabled only while the whole interview is complete.
class DoctorInterviewWizard : public QDialog
{
    Q_OBJECT
public:
    /// Number of topics.
    static constexpr int TopicCount = 12;

    DoctorInterviewWizard(Interviews::DoctorInterview* interview, QWidget* parent);
    ~DoctorInterviewWizard() override;

    /// The record shown (the new one in editing mode; the caller takes it after Accept).
    Interviews::DoctorInterview* GetDoctorInterview() const { return m_Interview; }
    /// Hands the record the wizard made over to the caller: the new one, or the changed copy of a
    /// record opened read-only and then allowed to change; null when it made none.
    std::unique_ptr<Interviews::DoctorInterview> TakeDoctorInterview();

public slots:
    void NextItemClickedSlot();
    void NextTopicClickedSlot();
    void PrevItemClickedSlot();
    void PrevTopicClickedSlot();
    void myItemChanged(QTreeWidgetItem* itemCurrent, QTreeWidgetItem* itemBefore);
    /// A click on the item whose page is shown brings that page back to its top; on another item
    /// it shows that item's page.
    void myItemClicked(QTreeWidgetItem* item, int nColumn);
    /// Unchecked: the list is shown in its plain text colour.
    void ShowColorClickedSlot(int nState);
    /// Checked: the list holds the whole interview, the completed topics and the current item.
    void ShowOnlyCompletedClickedSlot(int nState);
    /// A record shown read-only becomes changeable: the wizard goes on with a copy of it.
    void allowchange();
    void onCloseDialog();
    void ValidateAndAccept();
    void OralHygieneGroupClicked(int id);
    void NeseseryTreatmentGroupClicked(int id);
    void NeseseryTreatmentDescriptionChanged();
    void GingivitisButtonGroupClicked(int id);
    void GingivitisDescriptionChanged();
    void PeriodontitisButtonGroupClicked(int id);
    void PeriodontitisDescriptionChanged();
    void ChewingButtonGroupClicked(int id);
    void ChewingDescriptionChanged();
    void MandibleMotionButtonGroupClicked(int id);
    void MandibleMotionDescriptionChanged();
    void SpeechButtonGroupClicked(int id);
    void FaceProportionButtonGroupClicked(int id);
    void FaceProportionDescriptionChanged();
    void GingivalSmileButtonGroupClicked(int id);
    void DuringSmileButtonGroupClicked(int id);
    void BlackSmileButtonGroupClicked(int id);
    void TeethProportionButtonGroupClicked(int id);
    void TeethProportionDescriptionChanged();
    void GingivaConstructionButtonGroupClicked(int id);
    void GingivaConstructionDescriptionChanged();

protected:
    void mouseMoveEvent(QMouseEvent*) override {}
    void enterEvent(QEvent*) override {}

private:
    // One question of a topic as its page shows it: its buttons and, when described, its editor.
    struct QuestionControls {
        QButtonGroup* group = nullptr;
        QTextEdit* editor = nullptr;
    };
    // The controls of a topic while a page shows it.
    struct TopicControls {
        std::vector<QuestionControls> questions;
        InterviewToothPicker* picker = nullptr;
    };

    // Replaces the page by the page of item (the whole interview or one topic).
    void ReDrawItem(QTreeWidgetItem* item);
    // Colours the list items and enables Accept when the interview is complete.
    void UpdateColors();
    // Builds topic's page (0-based) as a child of parent.
    QWidget* BuildTopicPage(int topic, QWidget* parent);
    // Builds the page of all twelve topics.
    QWidget* BuildWholePage(QWidget* parent);
    // Copies what the topic's controls show into the record (nothing in read-only mode).
    void StoreTopic(int topic);
    // A topic's button or description changed: store, show the editors of the second answers,
    // recolour.
    void TopicChanged(int topic);
    // Selects the nearest listed item step positions on in the navigation order and gives the
    // list the focus.
    void Navigate(int step);

    Interviews::DoctorInterview* m_Interview = nullptr;
    std::unique_ptr<Interviews::DoctorInterview> m_OwnInterview;
    bool m_ReadOnly = false;
    bool m_Switching = false;
    QWidget* m_CurrentPage = nullptr;
    QTreeWidget* m_List = nullptr;
    QScrollArea* m_Scroll = nullptr;
    QWidget* m_Central = nullptr;
    QPushButton* m_NextItem = nullptr;
    QPushButton* m_NextTopic = nullptr;
    QPushButton* m_PrevItem = nullptr;
    QPushButton* m_PrevTopic = nullptr;
    QPushButton* m_Accept = nullptr;
    QPushButton* m_Cancel = nullptr;
    QCheckBox* m_ShowColors = nullptr;
    QCheckBox* m_OnlyCompleted = nullptr;
    QPushButton* m_AllowChange = nullptr;
    // The list item whose page is shown; null when none.
    QTreeWidgetItem* m_ShownItem = nullptr;
    std::array<QTreeWidgetItem*, TopicCount + 1> m_Items{};
    std::array<TopicControls, TopicCount> m_Topics;
};

} // namespace Tovo::Components
