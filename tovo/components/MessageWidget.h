#pragma once
// The pages of the messages the production service left for the user, shown at start-up one at a
// time, each with its picture and link; the ones the user ticks are not shown again, and Close
// tells the service which were read.

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace Tovo::Components {

class ClickableLabel;

/// One message of the service.
struct ServerMessage
{
    int id = 0;
    QString message; ///< the page's text (may be empty)
    QString href;    ///< opened by a click on the page (may be empty)
    QString url;     ///< the page's picture (may be empty)
};

class MessageWidget : public QDialog {
    Q_OBJECT
public:
    /// The messages in the service's order; those the user chose to skip are left out, the others
    /// noted in the message history.
    MessageWidget(const std::vector<ServerMessage>& messages, QWidget* parent);

    /// 0 at once when no message is left to show; else the dialog runs.
    int exec() override;

    /// The messages still to show and the page shown.
    const std::vector<ServerMessage>& Messages() const { return messages; }
    int CurrentPage() const { return page; }

private:
    void ShowPage();
    void NextPage();
    void PreviousPage();
    void SkipChanged(bool skip);
    void CloseClicked();
    void LabelPressed(QMouseEvent* event);
    void LabelEntered();
    /// Whether the message shown is one the user ticked "Don't show again." on.
    bool IsCurrentSkipped() const;

    QVBoxLayout* layout;
    ClickableLabel* pictureLabel;
    ClickableLabel* textLabel;
    QCheckBox* skipCheckBox;
    QPushButton* closeButton;
    QPushButton* nextButton;
    QPushButton* previousButton;
    int page = 0;
    std::vector<ServerMessage> messages;
};

} // namespace Tovo::Components
