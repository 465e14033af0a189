#pragma once
// An FTP client that runs queued commands one after another on the thread it lives on, over
// libcurl: explicit TLS (AUTH TLS) with the server's certificate checked, plain FTP only when
// allowed. Each command returns an id; commandStarted and commandFinished report it.

#include <QObject>
#include <QString>

#include <memory>

class QIODevice;

class FtpClient : public QObject
{
    Q_OBJECT
public:
    /// How the connection is secured.
    struct Security
    {
        /// Plain FTP when the server offers no TLS; off: TLS or nothing.
        bool AllowPlain = false;
        /// PEM file of the certificates the server's must chain to; empty: the system's.
        QString CaFile;
    };

    explicit FtpClient(const Security& security, QObject* parent = nullptr);
    ~FtpClient() override;

    /// Checks that the server's port takes connections (no FTP talk yet).
    int connectToHost(const QString& host, quint16 port);
    /// Greets the server, secures the connection and logs in.
    int login(const QString& user, const QString& password);
    /// Deletes a file in the account's start folder.
    int remove(const QString& file);
    /// Sends the device's bytes (opened for reading when the transfer starts) in binary.
    int put(QIODevice* device, const QString& file);
    /// Gives a file of the start folder a new name.
    int rename(const QString& oldName, const QString& newName);
    /// Ends the session.
    int close();

    /// The reason of the last failed command, for the log (never holds the password).
    QString errorString() const;

signals:
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void dataTransferProgress(qint64 done, qint64 total);

private:
    struct Private;
    std::unique_ptr<Private> d;

    void StartNext();
    void Step();
    void Finish(bool error);
};
