#pragma once
// What the program handed to the uploader: the MD5 digests of the STLX files it wrote into the
// upload folder, newest first, kept across runs in a small XML file in the data folder.
#include <QByteArray>
#include <QString>

#include <list>

namespace Tovo::ApplicationSettings {

class UploadHistory
{
public:
    /// The process-wide history (file: application folder + application name + "Uploads.xml"),
    /// read again from its file on every call; the first call creates a missing file.
    static UploadHistory* Instance();

    /// A history kept in the file at path; nothing is read yet.
    explicit UploadHistory(const QString& path);

    /// Reads the file; false (empty history) when it cannot be opened or has no "Uploads".
    bool Load();
    /// Writes the whole file atomically; false (the file as it was) when it cannot be written.
    bool Save();
    /// Puts the identifier first, keeps the 100 newest and saves; false when the save failed.
    bool Add(const QByteArray& identifier);
    /// Whether the identifier is listed (case-sensitive).
    bool Contains(const QByteArray& identifier) const;
    /// Whether an ".stlx" file of the upload folder has this content digest.
    static bool IsWaitingForUpload(const QByteArray& identifier);
    /// The content digest the history lists a file under (upper-case MD5 hex).
    static QByteArray Identifier(const QByteArray& content);

    /// The identifiers, newest first.
    const std::list<QByteArray>& Identifiers() const { return identifiers; }

    /// At most this many identifiers are kept.
    static constexpr std::size_t MaximumCount = 100;

private:
    QString path;
    std::list<QByteArray> identifiers;
};

} // namespace Tovo::ApplicationSettings
