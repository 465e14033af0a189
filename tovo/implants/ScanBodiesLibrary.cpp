/*
 * Holds the list of scan bodies in memory and keeps it in step with its archive file. The
 * constructor fills the list from the archive's XML, and imports run through the same LoadFromXml,
 * which merges by mode and collects mesh file names. Save turns the whole list back into XML and
 * hands it to the archive. Meshes are not held here; GetFile reads them from the archive on
 * request.
 */
#include "tovo/implants/ScanBodiesLibrary.h"

#include "tovo/applicationsettings/Settings.h"

#include <QDomElement>
#include <QString>

#include <algorithm>

namespace Tovo::Implants {

namespace {

// The five attributes in the order they are written.
const char* const AttributeNames[] = {"Supplier", "Type", "Name", "Description", "FileName"};

// Index i must follow the order of AttributeNames, as loading and saving both pair the two: 4 is
// FileName and fileName. Valid values are 0 to 4, and the pointer lives only as long as entry.
std::wstring* Fields(ScanBody& entry, int i)
{
    std::wstring* fields[] = {&entry.supplier, &entry.type, &entry.name, &entry.description, &entry.fileName};
    return fields[i];
}

} // namespace

ScanBodiesLibrary& ScanBodiesLibrary::Instance()
{
    static ScanBodiesLibrary library(ApplicationSettings::Settings::Instance().GetApplicationFolder());
    return library;
}

ScanBodiesLibrary::ScanBodiesLibrary(const std::wstring& folder)
    : m_Archive(folder, ApplicationSettings::Settings::GetApplicationName() + L"ScanBodies", L".sb")
{
    std::vector<std::wstring> fileNames;
    const QDomDocument document = m_Archive.Open();
    // The collected names are dropped, because these meshes already lie in this archive.
    if (!document.isNull())
        LoadFromXml(document, 0, fileNames);
}

bool ScanBodiesLibrary::LoadFromXml(const QDomDocument& document, int mode, std::vector<std::wstring>& fileNames)
{
    m_Skipped = 0;
    m_Overwritten = 0;
    m_Imported = 0;
    const QDomElement root = document.documentElement();
    // A null document has an empty root tag and fails here too, before mode 0 clears the list. The
    // counters are already zero by then.
    if (root.tagName() != QLatin1String("ScanBodies"))
        return false;
    if (mode == 0)
        m_Records.clear();
    for (QDomNode node = root.firstChildElement(QStringLiteral("ScanBody")); !node.isNull();
         node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        ScanBody entry;
        for (int i = 0; i < 5; ++i)
            *Fields(entry, i) = element.attribute(QLatin1String(AttributeNames[i])).toStdWString();
        const auto equal = std::find_if(m_Records.begin(), m_Records.end(),
                                        [&entry](const ScanBody& other) { return other.IsSameAs(entry); });
        // In mode 0 the list started empty, so a match is a duplicate within the document and the
        // later one wins: A, B, A leaves B, A with 3 imported and 1 overwritten. Mode 1 would keep
        // A, B and count 1 skipped.
        if (equal != m_Records.end()) {
            if (mode == 1) {
                ++m_Skipped;
                continue;
            }
            if (mode == 0 || mode == 2) {
                m_Records.erase(equal);
                ++m_Overwritten;
            }
        }
        // The name is taken before entry is moved from.
        fileNames.push_back(entry.fileName);
        m_Records.push_back(std::move(entry));
        ++m_Imported;
    }
    return true;
}

void ScanBodiesLibrary::SaveToXml(QByteArray& buffer, const std::vector<bool>& selection) const
{
    QDomDocument document(QStringLiteral("ScanBodies"));
    QDomElement root = document.createElement(QStringLiteral("ScanBodies"));
    document.appendChild(root);
    // Records beyond the end of selection are left out: three records with flags {true, false}
    // write only the first. Save therefore passes a full set of flags.
    for (size_t i = 0; i < m_Records.size() && i < selection.size(); ++i) {
        if (!selection[i])
            continue;
        // A copy, because Fields needs a non-const record and this method is const.
        ScanBody entry = m_Records[i];
        QDomElement element = document.createElement(QStringLiteral("ScanBody"));
        for (int k = 0; k < 5; ++k)
            element.setAttribute(QLatin1String(AttributeNames[k]), QString::fromStdWString(*Fields(entry, k)));
        root.appendChild(element);
    }
    buffer.append(LibraryArchive::ToXmlBytes(document));
}

bool ScanBodiesLibrary::Save()
{
    QByteArray xml;
    SaveToXml(xml, std::vector<bool>(m_Records.size(), true));
    return m_Archive.Save(xml);
}

bool ScanBodiesLibrary::ImportLibrary(const std::wstring& path, int mode, bool backup)
{
    if (backup)
        m_Archive.Backup();
    Studies::ArchiveFile source;
    QDomDocument document;
    bool isArchive = false;
    if (!m_Archive.ReadSource(path, source, document, isArchive))
        return false;
    std::vector<std::wstring> fileNames;
    if (!LoadFromXml(document, mode, fileNames))
        return false;
    // Meshes go in before Save, which closes and reopens the archive. A plain XML source has none
    // to copy.
    if (isArchive)
        m_Archive.CopyMeshes(source, fileNames);
    return Save();
}

std::vector<std::uint8_t> ScanBodiesLibrary::GetFile(const std::wstring& fileName)
{
    // An empty name is answered here, which spares ReadMesh a lookup and a log line.
    return fileName.empty() ? std::vector<std::uint8_t>() : m_Archive.ReadMesh(fileName);
}

} // namespace Tovo::Implants
