#pragma once
// Asks how the teeth of a jaw model are to be segmented, and tells why a way is not open at the
// scene's segmentation stage.
#include <QDialog>

class QLabel;
class QPushButton;

namespace Tovo::Components {

class AnalyseSemiProDialog : public QDialog
{
    Q_OBJECT
public:
    /// The answers the dialog gives.
    enum Choice { Cancelled = 0, SemiAutomatic = 1, Manual = 2 };

    /// The dialog for a scene at the segmentation stage (0-5; another value offers every way
    /// without a message).
    AnalyseSemiProDialog(int segmentationStage, QWidget* parent);

    /// The button that ended the dialog; Cancelled until one did.
    int GetChoice() const { return m_Choice; }

public slots:
    void AutomaticModePushButtonClickedSlot();
    void ManualModePushButtonClickedSlot();
    void CancelPushButtonClickedSlot();

private:
    // Keeps the choice and ends the dialog accepted.
    void Choose(int choice);

    QLabel* m_Message;
    QPushButton* m_AutomaticButton;
    QPushButton* m_ManualButton;
    QPushButton* m_CancelButton;
    int m_Choice = Cancelled;
};

} // namespace Tovo::Components
