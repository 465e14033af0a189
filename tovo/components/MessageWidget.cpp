/*
 * Pages through a list of messages in a modal dialog, one message per page. The constructor drops
 * the messages already marked as skipped, and ShowPage rebuilds every widget from messages[page],
 * so each change of page or list has to end in a call to it. The skip and read marks live in the
 * shared MessageHistory, not in the dialog: ticking the box only writes the mark, and the message
 * leaves the list when the user pages on. Close reports the read messages to the service before
 * the dialog ends.
 */
#include "tovo/components/MessageWidget.h"

#include "tovo/applicationsettings/MessageHistory.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ClickableLabel.h"
#include "tovo/components/WebServiceClient.h"
#include "tovo/utils/ImageDownloader.h"
#include "tovo/utils/Log.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace Tovo::Components {

using Tovo::ApplicationSettings::MessageHistory;

namespace {

/// The link a message names when it is a web page (http or https); else an empty link: the
/// service's text never opens a local file or another program's scheme.
QUrl WebLink(const QString& href)
{
    // QUrl lowercases the scheme, so HTTP in capitals passes too. Text without a scheme, such as a
    // bare host name, has an empty one and gives the empty link.
    const QUrl link(href, QUrl::TolerantMode);
    return link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https") ? link : QUrl();
}

} // namespace

// The window flags leave out the close box, so the title bar offers only minimise and maximise.
// The first page is already built here, before exec() runs, which also marks its message as read
// and downloads its picture.
MessageWidget::MessageWidget(const std::vector<ServerMessage>& list, QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      layout(new QVBoxLayout(this)), pictureLabel(new ClickableLabel(this)), textLabel(new ClickableLabel(this)),
      skipCheckBox(new QCheckBox(QLabel::tr("Don't show again."), this)),
      closeButton(new QPushButton(QDialog::tr("Close"), this)), nextButton(new QPushButton(QDialog::tr("Next"), this)),
      previousButton(new QPushButton(QDialog::tr("Previous"), this))
{
    setWindowTitle(QDialog::tr("Messages"));
    setModal(true);
    layout->setAlignment(Qt::AlignLeft);
    pictureLabel->setAlignment(Qt::AlignHCenter);
    textLabel->setAlignment(Qt::AlignHCenter);
    textLabel->setWordWrap(true);
    pictureLabel->setMouseTracking(true);
    textLabel->setMouseTracking(true);
    layout->addWidget(pictureLabel);
    layout->addWidget(textLabel);
    layout->addWidget(skipCheckBox);
    auto* buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignRight);
    for (QPushButton* button : {previousButton, nextButton, closeButton}) {
        button->setMinimumWidth(button->sizeHint().width());
        button->setMaximumWidth(button->sizeHint().width());
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(previousButton, &QPushButton::clicked, this, &MessageWidget::PreviousPage);
    connect(nextButton, &QPushButton::clicked, this, &MessageWidget::NextPage);
    connect(closeButton, &QPushButton::clicked, this, &MessageWidget::CloseClicked);
    for (ClickableLabel* label : {pictureLabel, textLabel}) {
        connect(label, &ClickableLabel::mousePressed, this, &MessageWidget::LabelPressed);
        connect(label, &ClickableLabel::mouseEntered, this, &MessageWidget::LabelEntered);
        connect(label, &ClickableLabel::mouseLeft, this, [this] { unsetCursor(); });
    }
    // clicked comes only from the user; toggled would also fire when ShowPage resets the box and
    // would then clear a stored mark.
    connect(skipCheckBox, &QCheckBox::clicked, this, &MessageWidget::SkipChanged);

    MessageHistory* history = MessageHistory::Instance();
    for (const ServerMessage& message : list) {
        if (history->IsSkipped(message.id))
            continue;
        history->Add(message.id, false);
        messages.push_back(message);
    }
    ShowPage();
}

int MessageWidget::exec()
{
    // The empty list is caught here and not in show(), so callers should start the dialog through
    // exec(). A dialog ended by close() gives 0 as well, so the result does not tell the two
    // apart.
    return messages.empty() ? 0 : QDialog::exec();
}

bool MessageWidget::IsCurrentSkipped() const
{
    // Asks the history and not the check box, so it holds whatever ShowPage last did to the box.
    // The range check covers an empty list, where page stays 0.
    return page < static_cast<int>(messages.size()) && MessageHistory::Instance()->IsSkipped(messages[page].id);
}

void MessageWidget::ShowPage()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int maxWidth = static_cast<int>(0.8f * static_cast<float>(screen.width()));
    const int maxHeight = static_cast<int>(0.8f * static_cast<float>(screen.height()));
    setMaximumSize(static_cast<int>(0.9 * screen.width()), static_cast<int>(0.9 * screen.height()));
    const int count = static_cast<int>(messages.size());
    // Reached when no message is left; the buttons and the box keep their state.
    if (page >= count) {
        pictureLabel->clear();
        textLabel->clear();
        return;
    }
    const ServerMessage& message = messages[page];
    // Showing a page is what counts as reading it, whether or not its picture can be fetched.
    MessageHistory::Instance()->MarkRead(message.id);
    QPixmap picture;
    if (!message.url.isEmpty()) {
        QImage image;
        if (Tovo::Utils::ImageDownloader::Download(message.url, &image))
            picture = QPixmap::fromImage(image);
    }
    textLabel->setText(message.message);
    textLabel->adjustSize();
    // Leaving a ticked page takes its message off the list, so a page the user comes back to
    // starts unticked.
    skipCheckBox->setChecked(false);
    skipCheckBox->setFixedWidth(256);
    pictureLabel->setVisible(!message.url.isEmpty());
    textLabel->setVisible(!message.message.isEmpty());
    previousButton->setVisible(count > 1);
    nextButton->setVisible(count > 1);
    previousButton->setEnabled(page > 0);
    nextButton->setEnabled(page < count - 1);
    // Close opens up only on the last page; with a single message that is at once, and the paging
    // buttons are hidden.
    closeButton->setEnabled(page == count - 1);
    if (!message.url.isEmpty()) {
        // At most 80% of the screen high, then at most 80% wide, keeping the proportions.
        int width = picture.width();
        int height = picture.height();
        // A failed download leaves a null picture of 0 by 0: ratio becomes 0, the label shrinks to
        // nothing and the text is still shown.
        const float ratio = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
        if (height > maxHeight) {
            height = maxHeight;
            width = static_cast<int>(static_cast<float>(maxHeight) * ratio);
        }
        // On a 1920 by 1080 screen the limits are 1536 and 864. A 4000 by 2000 picture is first
        // cut to 1728 by 864, then to 1536 by 768. The ratio test avoids a division by zero.
        if (width > maxWidth && ratio != 0.0f) {
            width = maxWidth;
            height = static_cast<int>(static_cast<float>(maxWidth) / ratio);
        }
        pictureLabel->setFixedSize(width, height);
        pictureLabel->setPixmap(picture.isNull() ? picture
                                                 : picture.scaled(width, height, Qt::IgnoreAspectRatio,
                                                                  Qt::FastTransformation));
    }
    adjustSize();
    // Each page has its own size: the shown dialog stays centred on its parent (or the screen);
    // its first showing centres it by itself.
    if (isVisible())
        adjustPosition(parentWidget());
}

void MessageWidget::NextPage()
{
    // Erasing moves the following message into the current index, so page must not advance as
    // well: with A, B, C on page 0 and A ticked, the list becomes B, C and page 0 shows B.
    if (IsCurrentSkipped())
        messages.erase(messages.begin() + page);
    else if (page < static_cast<int>(messages.size()) - 1)
        ++page;
    ShowPage();
}

void MessageWidget::PreviousPage()
{
    if (IsCurrentSkipped())
        messages.erase(messages.begin() + page);
    // Going back still steps after an erase, because the earlier messages keep their index: with
    // A, B, C on page 1 and B ticked, the list becomes A, C and page 0 shows A.
    if (page > 0)
        --page;
    ShowPage();
}

void MessageWidget::SkipChanged(bool skip)
{
    if (messages.empty() || page >= static_cast<int>(messages.size()))
        return;
    MessageHistory* history = MessageHistory::Instance();
    // Writes only a real change. The message stays in the list until the page is left, so the user
    // can still untick it.
    if (history->IsSkipped(messages[page].id) != skip)
        history->SetSkipped(messages[page].id, skip);
}

void MessageWidget::CloseClicked()
{
    // Further clicks are ignored from here on, while the report is made.
    setEnabled(false);
    // What the service hears back does not change the pages.
    WebServiceClient client(ApplicationSettings::Settings::Instance());
    client.ReportMessagesRead(MessageHistory::Instance()->GetReadMessages());
    close();
}

void MessageWidget::LabelPressed(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || page >= static_cast<int>(messages.size()) || messages[page].href.isEmpty())
        return;
    const QUrl link = WebLink(messages[page].href);
    if (link.isEmpty()) {
        Tovo::Utils::WriteLog("MessageWidget: the link of message %d is no web page, not opened", messages[page].id);
        return;
    }
    QDesktopServices::openUrl(link);
}

void MessageWidget::LabelEntered()
{
    // Applies the same test as LabelPressed, so the hand appears only over a page whose link would
    // open.
    if (page < static_cast<int>(messages.size()) && !WebLink(messages[page].href).isEmpty())
        setCursor(Qt::PointingHandCursor);
}

} // namespace Tovo::Components
