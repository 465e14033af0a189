/*
 * Keeps the implant models in memory and in step with an archive that holds one XML document plus
 * the mesh files the layers name. Reading goes from the document through ReadRecord, ReadLayer and
 * ReadVector into ImplantSettings records; SaveToXml and WriteLayer go the other way, and both
 * directions must use the same element and attribute names. Adding, replacing, removing and
 * importing change m_Records first and then save the whole library. Meshes are read only when
 * GetImplant asks for them. Positions are plain indices into m_Records, so adding, removing or
 * importing can make an earlier position stand for another model.
 */
#include "tovo/implants/ImplantsLibrary.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/implants/GenericImplants.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QDomElement>
#include <QString>

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Implants {

namespace {

using ApplicationSettings::Settings;

// Layers the library file describes: body, abutment and insert.
constexpr int StoredLayerCount = 3;

QString Text(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Rounds a 0 to 1 colour part to a byte and clamps it, so that an out-of-range part cannot spill
// into its neighbour when the colour is packed: 0.5 gives 128 and 1.2 gives 255.
int Channel(float value)
{
    return std::clamp(static_cast<int>(std::lround(value * 255.0f)), 0, 255);
}

// Writes one layer as an element with its attributes and two lists, one item per radius and per
// height. An empty list still gets its element, which ReadVector reads as no items.
void WriteLayer(QDomDocument& document, QDomElement& parent, int index, const ImplantLayer& layer)
{
    QDomElement element = document.createElement(QStringLiteral("Layer"));
    element.setAttribute(QStringLiteral("Type"), index);
    // A negative count would turn into a huge number when cast to unsigned, so it is stored as 0.
    element.setAttribute(QStringLiteral("NumberOfSegments"), static_cast<uint>(std::max(layer.GetSegmentCount(), 0)));
    element.setAttribute(QStringLiteral("Offset"), layer.GetOffset());
    element.setAttribute(QStringLiteral("FileName"), Text(layer.GetFileName()));
    element.setAttribute(QStringLiteral("TopSegmentAngle"), layer.GetTopSegmentAngle());
    const auto writeVector = [&](const char* name, const char* itemName, const std::vector<double>& values) {
        QDomElement vector = document.createElement(QLatin1String(name));
        for (double value : values) {
            QDomElement item = document.createElement(QLatin1String(itemName));
            item.setAttribute(QStringLiteral("Value"), value);
            vector.appendChild(item);
        }
        element.appendChild(vector);
    };
    writeVector("RadiusVector", "RadiusVectorItem", layer.GetRadii());
    writeVector("HeightVector", "HeightVectorItem", layer.GetHeights());
    parent.appendChild(element);
}

// Fills the radii or the heights in document order. The position advances only for items that have
// a value, so gaps close up: of three items whose second has none, the third lands at position 1.
void ReadVector(const QDomElement& vector, const QString& itemName, ImplantLayer& layer, bool radii)
{
    int next = 0;
    for (QDomElement item = vector.firstChildElement(itemName); !item.isNull();
         item = item.nextSiblingElement(itemName)) {
        if (!item.hasAttribute(QStringLiteral("Value")))
            continue;
        const double value = item.attribute(QStringLiteral("Value")).toDouble();
        if (radii)
            layer.SetSegmentRadius(next, value);
        else
            layer.SetSegmentHeight(next, value);
        ++next;
    }
}

// Overlays the stored values on a layer the record already has. A missing attribute leaves the
// layer's present value, and an element with no type, or with an index the record lacks, is passed
// over.
void ReadLayer(const QDomElement& element, ImplantSettings& record)
{
    if (!element.hasAttribute(QStringLiteral("Type")))
        return;
    ImplantLayer* layer = record.GetLayer(element.attribute(QStringLiteral("Type")).toInt());
    if (!layer)
        return;
    if (element.hasAttribute(QStringLiteral("Offset")))
        layer->SetOffset(element.attribute(QStringLiteral("Offset")).toDouble());
    // The cap keeps a damaged file from asking for an enormous mesh: 5000 becomes 1000, while 12
    // stays 12. Text that is no unsigned number reads as 0.
    if (element.hasAttribute(QStringLiteral("NumberOfSegments")))
        layer->SetSegmentCount(static_cast<int>(
            std::min(element.attribute(QStringLiteral("NumberOfSegments")).toUInt(), 1000u)));
    if (element.hasAttribute(QStringLiteral("FileName")))
        layer->SetFileName(element.attribute(QStringLiteral("FileName")).toStdWString());
    if (element.hasAttribute(QStringLiteral("TopSegmentAngle")))
        layer->SetTopSegmentAngle(element.attribute(QStringLiteral("TopSegmentAngle")).toDouble());
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("RadiusVector"))
            ReadVector(child, QStringLiteral("RadiusVectorItem"), *layer, true);
        else if (child.tagName() == QLatin1String("HeightVector"))
            ReadVector(child, QStringLiteral("HeightVectorItem"), *layer, false);
    }
}

// Expects a freshly made record, since whatever the element does not state keeps the constructor's
// value, such as white for the colour.
void ReadRecord(const QDomElement& element, ImplantSettings& record)
{
    if (element.hasAttribute(QStringLiteral("Name")))
        record.SetName(element.attribute(QStringLiteral("Name")).toStdWString());
    if (element.hasAttribute(QStringLiteral("Producer")))
        record.SetProducer(element.attribute(QStringLiteral("Producer")).toStdWString());
    if (element.hasAttribute(QStringLiteral("Line")))
        record.SetLine(element.attribute(QStringLiteral("Line")).toStdWString());
    if (element.hasAttribute(QStringLiteral("Color"))) {
        // Red is in the low byte, then green, then blue, as SaveToXml packs them. 33023 is 255 +
        // 128 * 256, so it reads back as full red, green 128 / 255 and no blue. Opacity is not
        // stored and is set to 1.
        const uint color = element.attribute(QStringLiteral("Color")).toUInt();
        record.SetColor(Math::Color((color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                                    ((color >> 16) & 0xFF) / 255.0f, 1.0f));
    }
    // Often absent by design, because SaveToXml writes it only while the setting is on.
    if (element.hasAttribute(QStringLiteral("BoneLevelOffset")))
        record.SetBoneLevelOffset(element.attribute(QStringLiteral("BoneLevelOffset")).toDouble());
    for (QDomElement layer = element.firstChildElement(QStringLiteral("Layer")); !layer.isNull();
         layer = layer.nextSiblingElement(QStringLiteral("Layer")))
        ReadLayer(layer, record);
}

// The three names together identify a model. The comparison is exact, so a difference in case or a
// stray space makes another model.
bool SameModel(const ImplantSettings& a, const std::wstring& producer, const std::wstring& line,
               const std::wstring& name)
{
    return a.GetProducer() == producer && a.GetLine() == line && a.GetName() == name;
}

} // namespace

ImplantsLibrary& ImplantsLibrary::Instance()
{
    // The initialiser runs once, and other threads wait for it, so nobody sees the library before
    // its first models are in. The code inside must work on made and not call Instance, which
    // would re-enter the unfinished initialisation.
    static ImplantsLibrary& library = []() -> ImplantsLibrary& {
        static ImplantsLibrary made(Settings::Instance().GetApplicationFolder());
        // Only a newly created archive is filled with the generic models; an existing library that
        // the user has emptied stays empty.
        if (made.m_Archive.WasCreated()) {
            const std::vector<std::unique_ptr<ImplantSettings>> models = GenericImplants::Models();
            // Plain pointers into models, which has to outlive the AddImplants call; that call
            // makes its own copies.
            std::vector<const ImplantSettings*> taken;
            for (const auto& model : models)
                taken.push_back(model.get());
            made.AddImplants(taken);
        }
        return made;
    }();
    return library;
}

ImplantsLibrary::ImplantsLibrary(const std::wstring& folder)
    : m_Archive(folder, Settings::GetApplicationName() + L"Implants", L".il")
{
    // The constructor has no use for the collected names, as the meshes already lie in this
    // archive.
    std::vector<std::wstring> fileNames;
    const QDomDocument document = m_Archive.Open();
    if (!document.isNull())
        LoadFromXml(document, 0, fileNames);
}

// Merges a document into the records. Mode 0 empties the library first, 1 keeps a model that is
// already there, 2 puts the new one in its place, and any other mode keeps both. The names of the
// mesh files used by the records taken are appended to fileNames for the caller to copy. The three
// counters describe this run only.
bool ImplantsLibrary::LoadFromXml(const QDomDocument& document, int mode, std::vector<std::wstring>& fileNames)
{
    m_Skipped = 0;
    m_Overwritten = 0;
    m_Imported = 0;
    const QDomElement root = document.documentElement();
    // Checked before the records are cleared, so a document of another kind leaves the library as
    // it was.
    if (root.tagName() != QLatin1String("Implants"))
        return false;
    if (mode == 0)
        m_Records.clear();
    for (QDomNode node = root.firstChildElement(QStringLiteral("Implant")); !node.isNull();
         node = node.nextSibling()) {
        std::unique_ptr<ImplantSettings> record(new (std::nothrow) ImplantSettings);
        if (!record) {
            Utils::WriteLog("LoadFromXml() memory error (0)");
            return false;
        }
        ReadRecord(node.toElement(), *record);
        // The search also sees records added earlier in this same run. In mode 0 a file with A, B
        // and a second A therefore ends as B and the later A, with 3 counted as imported and 1 as
        // overwritten.
        const auto existing = std::find_if(m_Records.begin(), m_Records.end(), [&](const auto& other) {
            return SameModel(*other, record->GetProducer(), record->GetLine(), record->GetName());
        });
        if (existing != m_Records.end()) {
            if (mode == 1) {
                ++m_Skipped;
                continue;
            }
            if (mode == 0 || mode == 2) {
                // The erased position is not filled again: the new record goes to the end of the
                // list. The iterator is invalid from here on.
                m_Records.erase(existing);
                ++m_Overwritten;
            }
        }
        // Reached only for records that are taken, so a skipped model does not bring its meshes
        // along.
        for (int index = 0; index < record->GetLayerCount(); ++index) {
            const ImplantLayer* layer = record->GetLayer(index);
            if (layer && !layer->GetFileName().empty())
                fileNames.push_back(layer->GetFileName());
        }
        m_Records.push_back(std::move(record));
        ++m_Imported;
    }
    return true;
}

// Appends the chosen records to buffer as XML, leaving what the buffer already holds. The
// selection goes by position, and records beyond its end count as chosen: with five records and a
// selection of false, true, the last four are written. An empty selection writes them all.
void ImplantsLibrary::SaveToXml(QByteArray& buffer, const std::vector<bool>& selection) const
{
    QDomDocument document(QStringLiteral("Implants"));
    QDomElement root = document.createElement(QStringLiteral("Implants"));
    document.appendChild(root);
    for (size_t i = 0; i < m_Records.size(); ++i) {
        if (i < selection.size() && !selection[i])
            continue;
        const ImplantSettings& record = *m_Records[i];
        QDomElement element = document.createElement(QStringLiteral("Implant"));
        element.setAttribute(QStringLiteral("Name"), Text(record.GetName()));
        element.setAttribute(QStringLiteral("Producer"), Text(record.GetProducer()));
        element.setAttribute(QStringLiteral("Line"), Text(record.GetLine()));
        const Math::Color& color = record.GetColor();
        // Each part takes one byte, red lowest. Full red with half green gives 255 + 128 * 256 =
        // 33023.
        element.setAttribute(QStringLiteral("Color"),
                             static_cast<uint>(Channel(color.r) + Channel(color.g) * 256 + Channel(color.b) * 65536));
        if (Settings::IsBoneLevelOffsetEnabled())
            element.setAttribute(QStringLiteral("BoneLevelOffset"), record.GetBoneLevelOffset());
        // The other layers are not written; after loading they are the defaults the record's
        // constructor made.
        for (int index = 0; index < StoredLayerCount; ++index) {
            if (const ImplantLayer* layer = record.GetLayer(index))
                WriteLayer(document, element, index, *layer);
        }
        root.appendChild(element);
    }
    buffer.append(LibraryArchive::ToXmlBytes(document));
}

bool ImplantsLibrary::Save()
{
    QByteArray xml;
    SaveToXml(xml, {});
    return m_Archive.Save(xml);
}

// Brings in a library from an archive or a bare XML document and saves the result. The backup
// comes before anything is changed. A source that cannot be read ends the import with the records
// untouched.
bool ImplantsLibrary::ImportLibrary(const std::wstring& path, int mode, bool backup)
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
    // A bare XML document carries no meshes. The source archive has to stay open up to this point,
    // since the meshes are read from it only after LoadFromXml has said which ones are needed.
    if (isArchive)
        m_Archive.CopyMeshes(source, fileNames);
    return Save();
}

// Writes the chosen records and their meshes to a new archive, with the same selection rule as
// SaveToXml. The result is all or nothing: if any write fails, the file is deleted and the answer
// is false.
bool ImplantsLibrary::ExportImplants(const std::wstring& path, const std::vector<bool>& selection)
{
    QByteArray xml;
    SaveToXml(xml, selection);
    Studies::ArchiveFile target;
    if (!target.OpenForWrite(path)) {
        Utils::WriteLog("ImplantsLibrary::ExportImplants file not created");
        return false;
    }
    bool written = target.AddFile(m_Archive.GetXmlEntryName(), reinterpret_cast<const std::uint8_t*>(xml.constData()),
                                  static_cast<std::uint32_t>(xml.size()), false);
    for (size_t i = 0; i < m_Records.size(); ++i) {
        if (i < selection.size() && !selection[i])
            continue;
        for (int index = 0; index < StoredLayerCount; ++index) {
            const ImplantLayer* layer = m_Records[i]->GetLayer(index);
            if (!layer || layer->GetFileName().empty())
                continue;
            // A mesh that comes back empty is left out and does not count as a failed write.
            const std::vector<std::uint8_t> mesh = m_Archive.ReadMesh(layer->GetFileName());
            // AddFile stands before the && so that it still runs after an earlier failure, while
            // written can only go from true to false. The Flush below follows the same pattern.
            if (!mesh.empty())
                written = target.AddFile(layer->GetFileName(), mesh.data(), static_cast<std::uint32_t>(mesh.size()),
                                         true) &&
                          written;
        }
    }
    written = target.Flush() && written;
    // Closed before a possible deletion, because an open file may refuse to be deleted.
    target.Close();
    if (!written) {
        Utils::WriteLog("ImplantsLibrary::ExportImplants file not written whole");
        Utils::DeleteFile(path);
    }
    return written;
}

// Copies the archive as a whole, whereas ExportImplants builds a new one from the records.
bool ImplantsLibrary::ExportLibrary(const std::wstring& path)
{
    return m_Archive.SaveCopyAs(path);
}

// Puts the meshes held in memory into the archive under their layers' file names. A layer without
// loaded data is passed over, so a record whose meshes were never read does not overwrite the
// stored ones with nothing.
void ImplantsLibrary::StoreMeshes(const ImplantSettings& record)
{
    for (int index = 0; index < record.GetLayerCount(); ++index) {
        const ImplantLayer* layer = record.GetLayer(index);
        if (layer && !layer->GetMeshData().empty())
            m_Archive.StoreMesh(layer->GetFileName(), layer->GetMeshData());
    }
}

bool ImplantsLibrary::AddImplant(const ImplantSettings& parameters)
{
    return AddImplants({&parameters});
}

// Copies the models into the library, sorts it by name and saves once for the whole batch. The
// pointers must not be null and stay the caller's. Models with the same names are not looked for,
// so a caller that wants no duplicates asks ContainsImplant first.
bool ImplantsLibrary::AddImplants(const std::vector<const ImplantSettings*>& models)
{
    // All copies are made before the library is touched, so when a record cannot be allocated here
    // nothing has been added.
    std::vector<std::unique_ptr<ImplantSettings>> records;
    for (const ImplantSettings* model : models) {
        std::unique_ptr<ImplantSettings> record(new (std::nothrow) ImplantSettings);
        if (!record) {
            Utils::WriteLog("ImplantsLibrary::AddImplants memory error (1)");
            return false;
        }
        record->CopyFrom(*model);
        records.push_back(std::move(record));
    }
    for (std::unique_ptr<ImplantSettings>& record : records) {
        StoreMeshes(*record);
        m_Records.push_back(std::move(record));
    }
    // Stable, so models with equal names keep their order. The records themselves stay where they
    // are in memory and only their owners move, so pointers to them survive, but positions do not.
    std::stable_sort(m_Records.begin(), m_Records.end(),
                     [](const auto& a, const auto& b) { return ImplantNameLess(*a, *b); });
    Save();
    return true;
}

// Overwrites the record in place, without sorting again, so its position and address stay the
// same. Its layers are rebuilt, which ends the life of any layer pointer taken before. Passing the
// record itself is allowed: CopyFrom does nothing then, and the meshes and the library are still
// saved.
bool ImplantsLibrary::ReplaceImplant(int position, const ImplantSettings& parameters)
{
    if (position < 0 || position >= GetCount())
        return false;
    m_Records[static_cast<size_t>(position)]->CopyFrom(parameters);
    StoreMeshes(*m_Records[static_cast<size_t>(position)]);
    Save();
    return true;
}

// Deletes a record together with those of its meshes that no other record names. An invalid
// position does nothing; the records behind the removed one move down by one.
void ImplantsLibrary::RemoveImplant(int position)
{
    if (position < 0 || position >= GetCount())
        return;
    // A reference into the list, so the meshes have to be dealt with before the erase below
    // destroys the record.
    const ImplantSettings& removed = *m_Records[static_cast<size_t>(position)];
    for (int index = 0; index < removed.GetLayerCount(); ++index) {
        const ImplantLayer* layer = removed.GetLayer(index);
        if (!layer || layer->GetFileName().empty())
            continue;
        // Two records may name the same mesh file. Removing the first then keeps the mesh, and
        // removing the second deletes it.
        const bool shared = std::any_of(m_Records.begin(), m_Records.end(), [&](const auto& other) {
            if (other.get() == &removed)
                return false;
            for (int i = 0; i < other->GetLayerCount(); ++i) {
                const ImplantLayer* candidate = other->GetLayer(i);
                if (candidate && candidate->GetFileName() == layer->GetFileName())
                    return true;
            }
            return false;
        });
        if (!shared)
            m_Archive.RemoveMesh(layer->GetFileName());
    }
    m_Records.erase(m_Records.begin() + position);
    Save();
}

// Returns the library's own record, null for an invalid position, and makes sure its meshes are
// loaded. The pointer is good until the record is removed or an import drops it.
ImplantSettings* ImplantsLibrary::GetImplant(int position)
{
    if (position < 0 || position >= GetCount())
        return nullptr;
    ImplantSettings* record = m_Records[static_cast<size_t>(position)].get();
    for (int index = 0; index < record->GetLayerCount(); ++index) {
        ImplantLayer* layer = record->GetLayer(index);
        // Only layers that name a file and hold no data are read, so a second call for the same
        // record does not go to the archive again for meshes it has.
        if (layer && layer->GetMeshData().empty() && !layer->GetFileName().empty())
            layer->SetMeshData(m_Archive.ReadMesh(layer->GetFileName()));
    }
    return record;
}

// The cheap look at a record: unlike GetImplant it loads no meshes, so mesh data may still be
// empty.
const ImplantSettings* ImplantsLibrary::GetRecord(int position) const
{
    return position < 0 || position >= GetCount() ? nullptr : m_Records[static_cast<size_t>(position)].get();
}

// Gives the first match, or GetCount() when there is none, not -1. The other methods treat that
// value as an invalid position.
int ImplantsLibrary::FindImplant(const std::wstring& producer, const std::wstring& line,
                                 const std::wstring& name) const
{
    const auto found = std::find_if(m_Records.begin(), m_Records.end(),
                                    [&](const auto& record) { return SameModel(*record, producer, line, name); });
    return static_cast<int>(found - m_Records.begin());
}

bool ImplantsLibrary::ContainsImplant(const std::wstring& producer, const std::wstring& line,
                                      const std::wstring& name) const
{
    return FindImplant(producer, line, name) < GetCount();
}

bool ImplantsLibrary::ImplantNameLess(const ImplantSettings& a, const ImplantSettings& b)
{
    // QString compares by character code: upper case sorts before lower case, and a name ending in
    // 10 comes before the same name ending in 9.
    return QString::fromStdWString(a.GetName()) < QString::fromStdWString(b.GetName());
}

// Finds the next size within the same producer and line: the nearest greater or smaller value of
// one measure with the other unchanged. Among lengths 8, 10, 11.5 and 13 of one width, a reference
// of 10 gives 11.5 upwards and 8 downwards. Null when the reference has no body or nothing fits.
const ImplantSettings* ImplantsLibrary::GetNeighbour(const ImplantSettings& reference, bool byLength,
                                                     bool greater) const
{
    const ImplantLayer* referenceBody = reference.GetLayer(0);
    if (!referenceBody)
        return nullptr;
    // Puts the measure to be changed first and the one to be kept second, so one loop serves both
    // length and width. Width is taken as the body's largest radius.
    const auto measures = [byLength](const ImplantLayer& body) {
        const double length = body.GetHeight();
        const double width = body.GetMaxRadius();
        return byLength ? std::make_pair(length, width) : std::make_pair(width, length);
    };
    const auto [referenceValue, referenceOther] = measures(*referenceBody);
    const ImplantSettings* best = nullptr;
    double bestValue = 0.0;
    for (const auto& record : m_Records) {
        const ImplantLayer* body = record->GetLayer(0);
        if (!body || record->GetProducer() != reference.GetProducer() || record->GetLine() != reference.GetLine())
            continue;
        const auto [value, other] = measures(*body);
        // The kept measure must be exactly equal, without tolerance. The strict comparison also
        // rules out the reference's own record and others of its size.
        if (other != referenceOther || (greater ? !(value > referenceValue) : !(value < referenceValue)))
            continue;
        // Strict as well, so of several records with the same best value the first in the list is
        // returned.
        if (!best || (greater ? value < bestValue : value > bestValue)) {
            best = record.get();
            bestValue = value;
        }
    }
    return best;
}

const ImplantSettings* ImplantsLibrary::GetLongerImplant(const ImplantSettings& reference) const
{
    return GetNeighbour(reference, true, true);
}

const ImplantSettings* ImplantsLibrary::GetShorterImplant(const ImplantSettings& reference) const
{
    return GetNeighbour(reference, true, false);
}

const ImplantSettings* ImplantsLibrary::GetWiderImplant(const ImplantSettings& reference) const
{
    return GetNeighbour(reference, false, true);
}

const ImplantSettings* ImplantsLibrary::GetNarrowerImplant(const ImplantSettings& reference) const
{
    return GetNeighbour(reference, false, false);
}

} // namespace Tovo::Implants
