#pragma once
// Checks a version file on the web against the running program's version.

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <array>

class QNetworkAccessManager;
class QNetworkReply;

namespace Tovo::Utils {

/// Fetches a small text file whose first line is a version ("3.3.0") and tells whether it is
/// newer than the running program. It shows nothing: the caller shows NewVersionText() when
/// VersionChecked reports a newer version and the user wants to hear about it.
class Updater : public QObject
{
    Q_OBJECT
public:
    /// Version as major, minor, build, revision.
    using Version = std::array<unsigned, 4>;

    /// Checker for a running program of version major.minor.build.
    Updater(unsigned major, unsigned minor, unsigned build, QObject* parent = nullptr);
    ~Updater() override;

    /// Trusts these certificate authorities in addition to the system's (the peer is always verified).
    void AddCaCertificates(const QList<QSslCertificate>& certificates);

    /// Requests the version file; VersionChecked follows once the reply has ended or timed out.
    void Check(const QUrl& url, int timeoutMs = 30000);

    /// Whether the last check found a newer version on the server.
    bool IsNewerVersionAvailable() const;

    /// The version read from the server's file (all zero before a successful check).
    Version GetServerVersion() const;

    /// Reads the first line of a version file: up to four "."-separated unsigned numbers; a
    /// missing or unparsable part counts 0.
    static Version ParseVersionFile(const QByteArray& contents);

    /// Whether server is newer than running by major, minor, build (the revision does not count).
    static bool IsNewer(const Version& server, unsigned major, unsigned minor, unsigned build);

    /// Title of the note to the user ("New version").
    static QString NewVersionTitle();

    /// Text of the note to the user.
    static QString NewVersionText();

signals:
    /// The check has ended; newerVersionAvailable is false when the file could not be read.
    void VersionChecked(bool newerVersionAvailable);

private slots:
    void onSslErrors(const QList<QSslError>& errors);
    void GetFileVersionFinished();

private:
    unsigned m_Major;
    unsigned m_Minor;
    unsigned m_Build;
    Version m_ServerVersion{};
    bool m_Newer = false;
    QNetworkAccessManager* m_Manager;
    QNetworkReply* m_Reply = nullptr;
    QList<QSslCertificate> m_ExtraCaCertificates;
};

} // namespace Tovo::Utils
