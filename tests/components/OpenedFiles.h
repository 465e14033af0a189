#pragma once
// Takes the place of the desktop while a test runs: the local files the program asks the desktop
// to open are recorded instead of opened.
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace Tovo::Test {

/// Records the files handed to the desktop to open, from construction to destruction.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toLocalFile(); }
};

} // namespace Tovo::Test
