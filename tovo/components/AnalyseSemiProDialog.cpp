/*
 * Offers two ways of segmentation and a cancel button, with a message and enabled buttons that
 * depend on the stage passed in. Each button's slot hands its answer to Choose, which stores it
 * and closes the dialog. The stage is read once, in the constructor, so a dialog does not follow
 * later changes of it.
 */
#include "tovo/components/AnalyseSemiProDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

QPushButton* FixedButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

AnalyseSemiProDialog::AnalyseSemiProDialog(int segmentationStage, QWidget* parent) : QDialog(parent)
{
    // Blocks the parent window while the dialog is open, not every window of the application.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Analyse result"));

    m_Message = new QLabel(this);
    m_Message->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_Message->setStyleSheet("font: bold");

    auto* buttons = new QWidget(this);
    m_AutomaticButton = FixedButton(tr("Semi automatic segmentation"), buttons);
    m_ManualButton = FixedButton(tr("Manual segmentation"), buttons);
    m_CancelButton = FixedButton(tr("Cancel"), buttons);
    connect(m_AutomaticButton, &QPushButton::clicked, this, &AnalyseSemiProDialog::AutomaticModePushButtonClickedSlot);
    connect(m_ManualButton, &QPushButton::clicked, this, &AnalyseSemiProDialog::ManualModePushButtonClickedSlot);
    connect(m_CancelButton, &QPushButton::clicked, this, &AnalyseSemiProDialog::CancelPushButtonClickedSlot);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 5, 0, 0);
    for (QPushButton* button : {m_AutomaticButton, m_ManualButton, m_CancelButton})
        row->addWidget(button, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addWidget(m_Message, 0, Qt::AlignCenter);
    column->addWidget(buttons, 0, Qt::AlignTop);

    // Stages 1 and 3 leave both ways open, 0, 2 and 4 only the manual one, and 5 neither, so that
    // just Cancel can be pressed. The buttons start enabled, so a case names only those it closes.
    switch (segmentationStage) {
    case 0:
    case 2:
        m_Message->setText(
            tr("Automatic segmentation is not possible for this model.\nTry manually define teeth contours."));
        m_AutomaticButton->setEnabled(false);
        break;
    case 1:
    case 3:
        m_Message->setText(tr("Choose the mode of segmentation."));
        break;
    case 4:
        m_Message->setText(tr("Teeth are cliped.\n Go to 'Teeth segmentation' to add cones."));
        m_AutomaticButton->setEnabled(false);
        break;
    case 5:
        m_Message->setText(tr("Teeth semgentation is finished!"));
        m_AutomaticButton->setEnabled(false);
        m_ManualButton->setEnabled(false);
        break;
    default:
        break;
    }
    // A fixed size of 500 x 100, grown where the message or the buttons need more with the
    // system's font.
    const QSize size = QSize(500, 100).expandedTo(sizeHint());
    // The size is taken after the switch because the hint depends on the message set there. A hint
    // of 620 x 90 gives 620 x 100, since each side takes the larger number; equal limits then stop
    // the user from resizing.
    setMinimumSize(size);
    setMaximumSize(size);
}

void AnalyseSemiProDialog::AutomaticModePushButtonClickedSlot()
{
    Choose(SemiAutomatic);
}

void AnalyseSemiProDialog::ManualModePushButtonClickedSlot()
{
    Choose(Manual);
}

void AnalyseSemiProDialog::CancelPushButtonClickedSlot()
{
    Choose(Cancelled);
}

void AnalyseSemiProDialog::Choose(int choice)
{
    // Stored before accept(), so that whatever reacts to the closing already finds the answer.
    // Cancel is accepted as well, so the dialog's result code does not tell the buttons apart;
    // GetChoice does. Closing the window in another way leaves the initial Cancelled.
    m_Choice = choice;
    accept();
}

} // namespace Tovo::Components
