#pragma once
// Takes the place of the desktop while a test runs: the local files and links the program asks
// the desktop to open are recorded instead of opened.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace Tovo::Test {

/// Records the links of the schemes handed to the desktop to open, from construction to
/// destruction.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    explicit OpenedFiles(QStringList schemes = {QStringLiteral("file")}) : schemes(std::move(schemes))
    {
        for (const QString& scheme : this->schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~OpenedFiles() override
    {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    /// The local files of the links.
    QStringList opened;
    QList<QUrl> links;
public slots:
    void Open(const QUrl& url)
    {
        opened << url.toLocalFile();
        links << url;
    }

private:
    QStringList schemes;
};

} // namespace Tovo::Test
