// The maxilla and mandible mesh loaders: a mesh file replaces the objects of one jaw.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Files.h"

#include <algorithm>

namespace Tovo::Geometry {

namespace {

// The file name of the path without its last extension.
std::wstring FileTitle(const std::wstring& path)
{
    const std::wstring name = Utils::GetFileName(path);
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

} // namespace

bool Geometry::LoadMaxillaFile(const std::wstring& path, const Importers::ImportParameters& options,
                               Utils::Progress* progress)
{
    return LoadJawMeshFile(path, options, progress, false);
}

bool Geometry::LoadMandibleFile(const std::wstring& path, const Importers::ImportParameters& options,
                                Utils::Progress* progress)
{
    return LoadJawMeshFile(path, options, progress, true);
}

bool Geometry::LoadJawMeshFile(const std::wstring& path, const Importers::ImportParameters& options,
                               Utils::Progress* progress, bool mandible)
{
    std::unique_ptr<Importers::GeometryObjectImporter> importer =
        Importers::CreateImporter(path, progress, this, &options);
    if (!importer)
        return false;
    std::vector<GeometryObject*> imported = importer->Import();
    importer.reset();
    // A file that yields no mesh leaves the old jaw in place: the study keeps a usable model.
    if (imported.empty())
        return false;

    using Command = History::Geometry::HistoryCommandGeometryObject;
    History::CommandsSet scope(true);

    // The old objects of this jaw leave the scene; their removal commands keep them for undo.
    const auto belongsToJaw = [mandible](const GeometryObject* object) {
        const int id = object->GetObjectId();
        return object->IsJawObject() &&
               (mandible ? GeometryObjectTypes::IsMandibleId(id) : GeometryObjectTypes::IsMaxillaId(id));
    };
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        GeometryObject* object = *it;
        if (!belongsToJaw(object)) {
            ++it;
            continue;
        }
        object->RemoveAllObservers();
        scope.AddCommand(new Command(&scope, Command::Removed, this, object, object->GetParameters()));
        it = m_Objects.erase(it);
    }

    const Math::Matrix placement = GetImportPlacement(options);
    const int firstId = mandible ? GeometryObjectTypes::GetMandibleFirstObjectId() : 0;
    const std::wstring title = FileTitle(path);

    for (GeometryObject* object : imported) {
        // Mesh ids name one mesh each: the objects of one import take the jaw's first free ids.
        const std::wstring name = object->GetName().empty() ? title : object->GetName();
        object->SetNameAndId(name, GetFreeObjectIdFrom(firstId));
        PrepareImportedObject(object, placement, options.centre);
        scope.AddCommand(new Command(&scope, Command::Added, this, object, object->GetParameters()));
        m_Objects.push_back(object);
    }
    OrderObjects();
    return true;
}

} // namespace Tovo::Geometry
