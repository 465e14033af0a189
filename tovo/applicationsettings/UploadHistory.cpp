/*
 * Keeps a bounded list of content digests in step with an XML file, and can also look for a given
 * content among the files in the upload folder. Instance reloads the list on each call, Add
 * changes it and writes it straight back, and Contains looks only at what is in memory. Identifier
 * produces the digests that the other methods compare, so callers should pass its results to them.
 */
#include "tovo/applicationsettings/UploadHistory.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/XmlStateFile.h"
#include "tovo/math/MD5.h"
#include "tovo/utils/Files.h"

#include <QFile>

#include <memory>
#include <vector>

namespace Tovo::ApplicationSettings {

UploadHistory* UploadHistory::Instance()
{
    // Built once, on the first call; its destructor saves the list again at program exit.
    static const KeptUntilExit<UploadHistory> kept([] {
        const Settings& settings = Settings::Instance();
        auto created = std::make_unique<UploadHistory>(QString::fromStdWString(
            settings.GetApplicationFolder() + Settings::GetApplicationName() + L"Uploads.xml"));
        if (!QFile::exists(created->path))
            created->Save();
        return created;
    }());
    UploadHistory* history = kept.Get();
    // Replaces the list in the shared object, so references to elements obtained through
    // Identifiers() do not survive another call of Instance.
    history->Load();
    return history;
}

UploadHistory::UploadHistory(const QString& path) : path(path) {}

bool UploadHistory::Load()
{
    // Cleared before reading, so a failed load leaves an empty list and not the previous one.
    identifiers.clear();
    QDomDocument document;
    const QDomNode uploads = ReadXmlStateSection(path, QStringLiteral("Uploads"), document);
    if (uploads.isNull())
        return false;
    for (QDomNode node = uploads.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.tagName() != QLatin1String("File") || !element.hasAttribute(QStringLiteral("ID")))
            continue;
        // Appending in file order restores newest first, because Save writes the list from its
        // front.
        const QByteArray identifier = element.attribute(QStringLiteral("ID")).toUtf8();
        if (!identifier.isEmpty())
            identifiers.push_back(identifier);
    }
    return true;
}

bool UploadHistory::Save()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("UploadHistory"));
    document.appendChild(root);
    QDomElement uploads = document.createElement(QStringLiteral("Uploads"));
    root.appendChild(uploads);
    for (const QByteArray& identifier : identifiers) {
        QDomElement file = document.createElement(QStringLiteral("File"));
        file.setAttribute(QStringLiteral("ID"), QString::fromUtf8(identifier));
        uploads.appendChild(file);
    }
    return WriteXmlStateFile(path, document);
}

bool UploadHistory::Add(const QByteArray& identifier)
{
    identifiers.push_front(identifier);
    // A loop, since Load does not limit the count: 103 loaded entries plus the new one make 104,
    // and four are dropped from the old end.
    while (identifiers.size() > MaximumCount)
        identifiers.pop_back();
    return Save();
}

bool UploadHistory::Contains(const QByteArray& identifier) const
{
    for (const QByteArray& listed : identifiers) {
        if (listed == identifier)
            return true;
    }
    return false;
}

bool UploadHistory::IsWaitingForUpload(const QByteArray& identifier)
{
    const std::wstring folder = Settings::Instance().GetUploadFolder();
    std::vector<std::wstring> names;
    Utils::ListFolder(names, folder, L"*.*", true, false);
    for (const std::wstring& name : names) {
        // The length test keeps size() - 5 from wrapping around for short names. The comparison is
        // case-sensitive, so "a.STLX" is passed over.
        if (name.size() < 5 || name.compare(name.size() - 5, 5, L".stlx") != 0)
            continue;
        // Folder and name are joined directly, so the folder has to end with a separator.
        QFile file(QString::fromStdWString(folder + name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (Identifier(file.readAll()) == identifier)
            return true;
    }
    return false;
}

QByteArray UploadHistory::Identifier(const QByteArray& content)
{
    return Math::MD5HexBufferQt(content.constData(), static_cast<std::size_t>(content.size()));
}

} // namespace Tovo::ApplicationSettings
