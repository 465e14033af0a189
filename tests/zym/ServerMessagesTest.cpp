// The messages the production service leaves for the user: a sample reply becomes pages shown in
// its order, Close only on the last one, a click on a page opens its link only when it is a web
// page; a malformed reply gives one log line and no page.
#include "ServerMessages.h"
#include "tests/components/OpenedFiles.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/applicationsettings/MessageHistory.h"
#include "tovo/components/ClickableLabel.h"
#include "tovo/utils/Log.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// The text of today's log file.
QString LogText()
{
    QFile file(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// The text shown on the dialog's page.
QString PageText(const QDialog& pages)
{
    for (const auto* label : pages.findChildren<Tovo::Components::ClickableLabel*>()) {
        if (!label->text().isEmpty())
            return label->text();
    }
    return QString();
}

using ServerMessagesPages = Tovo::Test::ShellFixture;

TEST_F(ServerMessagesPages, ASampleReplyIsShownPageByPageInItsOrder)
{
    // Ids of this run: a message skipped in an earlier run is never shown again.
    const int base = static_cast<int>(QDateTime::currentSecsSinceEpoch() % 1000000) * 10;
    const QByteArray reply = QString(R"([{"id": %1, "message": "New implant library"},
                                         {"id": %2, "message": "Service window on Sunday", "href": "https://example.org"},
                                         {"id": %3, "message": "Version 2.5 is out"}])")
                                 .arg(base + 1)
                                 .arg(base + 2)
                                 .arg(base + 3)
                                 .toUtf8();
    const std::vector<Tovo::Components::ServerMessage> messages = ServerMessages::Parse(reply);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].href, "https://example.org");

    Tovo::Components::MessageWidget pages(messages, nullptr);
    EXPECT_EQ(pages.windowTitle(), QStringLiteral("Messages"));
    QPushButton* next = Tovo::Test::Button(pages, "Next");
    QPushButton* close = Tovo::Test::Button(pages, "Close");
    ASSERT_TRUE(next && close);
    QStringList shown;
    shown << PageText(pages);
    EXPECT_FALSE(close->isEnabled());
    next->click();
    shown << PageText(pages);
    EXPECT_FALSE(close->isEnabled()) << "Close waits for the last page";
    next->click();
    shown << PageText(pages);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(shown, QStringList({"New implant library", "Service window on Sunday", "Version 2.5 is out"}));
    const std::vector<int> read = Tovo::ApplicationSettings::MessageHistory::Instance()->GetReadMessages();
    for (int id : {base + 1, base + 2, base + 3})
        EXPECT_NE(std::find(read.begin(), read.end(), id), read.end()) << id;
}

// A click on a page hands its link to the desktop only when it is an http or https link: a
// local file, a mail form, an FTP folder or another program's scheme named by the service stays
// closed, with a log line.
TEST_F(ServerMessagesPages, AClickOpensOnlyAWebLink)
{
    const int base = static_cast<int>(QDateTime::currentSecsSinceEpoch() % 1000000) * 10 + 5;
    const QStringList links = {"https://example.org/news", "file:///etc/passwd", "HTTP://example.org/Offer",
                               "mailto:service@example.org", "ftp://example.org/setup.exe", "vnc://example.org"};
    std::vector<Tovo::Components::ServerMessage> messages;
    for (int i = 0; i < links.size(); ++i)
        messages.push_back({base + i, QString("Page %1").arg(i), links[i], QString()});
    Tovo::Test::OpenedFiles desktop({"http", "https", "file", "mailto", "ftp", "vnc"});
    const int refusedBefore = LogText().count("is no web page, not opened");

    Tovo::Components::MessageWidget pages(messages, nullptr);
    pages.show();
    QPushButton* next = Tovo::Test::Button(pages, "Next");
    for (int i = 0; i < links.size(); ++i) {
        ASSERT_EQ(PageText(pages), QString("Page %1").arg(i));
        for (auto* label : pages.findChildren<Tovo::Components::ClickableLabel*>())
            if (!label->text().isEmpty())
                QTest::mouseClick(label, Qt::LeftButton);
        next->click();
    }
    EXPECT_EQ(desktop.links, QList<QUrl>({QUrl("https://example.org/news"), QUrl("http://example.org/Offer")}));
    EXPECT_EQ(LogText().count("is no web page, not opened"), refusedBefore + 4);
}

// Pages of different sizes: after each page change the dialog stands centred on its parent.
TEST_F(ServerMessagesPages, EveryPageStandsCentredOnTheParent)
{
    const int base = static_cast<int>(QDateTime::currentSecsSinceEpoch() % 1000000) * 10 + 7;
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QString("Line %1 of the announcement").arg(i);
    const std::vector<Tovo::Components::ServerMessage> messages = {
        {base, "Short", QString(), QString()}, {base + 1, lines.join("<br>"), QString(), QString()}};
    QWidget parent;
    parent.setGeometry(40, 30, 720, 540);
    parent.show();
    Tovo::Components::MessageWidget pages(messages, &parent);
    pages.show();
    const auto centred = [&] {
        const QPoint middle = parent.geometry().center();
        const QPoint shown = pages.geometry().center();
        EXPECT_LE(std::abs(shown.x() - middle.x()), 2) << shown.x() << " " << middle.x();
        EXPECT_LE(std::abs(shown.y() - middle.y()), 2) << shown.y() << " " << middle.y();
    };
    centred();
    const QSize first = pages.size();
    Tovo::Test::Button(pages, "Next")->click();
    ASSERT_NE(pages.size(), first) << "the pages differ in size";
    centred();
    Tovo::Test::Button(pages, "Previous")->click();
    EXPECT_EQ(pages.size(), first);
    centred();
}

TEST_F(ServerMessagesPages, AMalformedReplyGivesOneLogLineAndNoPage)
{
    const int before = LogText().count("Ivalid JSON array");
    EXPECT_TRUE(ServerMessages::Parse(R"({"id": 1, "message": "not a list")").empty());
    EXPECT_EQ(LogText().count("Ivalid JSON array"), before + 1);
    EXPECT_TRUE(ServerMessages::Parse(QByteArray()).empty());
    EXPECT_EQ(LogText().count("Ivalid JSON array"), before + 1) << "nothing pending is no fault";
    Tovo::Components::MessageWidget pages({}, nullptr);
    EXPECT_EQ(pages.exec(), 0);
    EXPECT_FALSE(pages.isVisible());
}

} // namespace
