// The scene's model import: meshes of a mesh file become new objects of the scene.

#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/MissingTexture.h"
#include "tovo/geometry/importers/ImporterFactory.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

bool Geometry::ImportModelFile(const std::wstring& path, const Importers::ImportParameters* options,
                               Utils::Progress* progress, int objectId, const std::wstring& name,
                               History::HistorySet* set)
{
    const Importers::ImportParameters defaults;
    const Importers::ImportParameters& parameters = options ? *options : defaults;
    std::unique_ptr<Importers::GeometryObjectImporter> importer =
        Importers::CreateImporter(path, progress, this, &parameters);
    if (!importer)
        return false;
    std::vector<GeometryObject*> objects = importer->Import();
    if (objects.empty())
        return false;
    // All or nothing: one unusable mesh fails the whole file before the scene is touched.
    for (GeometryObject* object : objects)
        if (object->GetVertexCount() == 0 || object->GetFaceCount() == 0) {
            Importers::GeometryObjectImporter::DeleteObjects(objects);
            return false;
        }

    const Math::Matrix placement = GetImportPlacement(parameters);

    for (size_t i = 0; i < objects.size(); ++i) {
        GeometryObject* object = objects[i];
        // Every mesh gets an id of its own: objects are looked up by id everywhere. A given id
        // goes to the first mesh; an id already in use is replaced as AddGeometryObject does.
        int id = GetNextFreeObjectId();
        if (objectId != -1 && i == 0) {
            id = GetGeometryObject(objectId) ? GetFreeObjectIdFrom(objectId) : objectId;
            if (id != objectId)
                Utils::WriteLog("Geometry::ImportModelFile id already used (%d), given %d", objectId, id);
        }
        std::wstring objectName = object->GetName();
        if (objectId != -1) {
            objectName = L"Tooth: " + std::to_wstring(objectId);
            if (i == 0)
                SetPatternToothPoints(objectId);
        }
        else if (!name.empty())
            objectName = name;
        else if (objectName.empty())
            objectName = Utils::ChangeFileExtension(Utils::GetFileName(path), L"");
        object->SetNameAndId(objectName, id);

        PrepareImportedObject(object, placement, parameters.centre);
        if (set)
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, object,
                                                             object->GetParameters()));
        // Nothing can fail from here on, so joining the list now keeps the next id free.
        m_Objects.push_back(object);
    }
    return true;
}

std::vector<MissingTexture> Geometry::CheckTextureFiles() const
{
    std::vector<MissingTexture> missing;
    for (GeometryObject* object : m_Objects) {
        if (object->GetTextureCoordinateCount() == 0 || !object->GetTextureImage().isNull() ||
            object->IsTexturePictureAsked())
            continue;
        MissingTexture request;
        request.object = object;
        request.title = QCoreApplication::translate("Geometry", "Can't find texture image");
        request.question = QCoreApplication::translate("Geometry",
                                                       "Object %1 has texture coordinates data but there is no actual "
                                                       "texture file associated.\nSelect texture image manually?")
                               .arg(QString::fromStdWString(object->GetName()));
        request.dialogTitle = QCoreApplication::translate("Geometry", "Open texture file");
        request.filter = QCoreApplication::translate("Geometry", "Image files (*.png *.jpg)");
        request.startFolder = ApplicationSettings::Settings::Instance().GetOpenPath();
        missing.push_back(request);
    }
    return missing;
}

bool Geometry::ResolveMissingTexture(GeometryObject* object, const std::wstring& imagePath)
{
    if (!object)
        return false;
    object->SetTexturePictureAsked();
    // Without an answer the coordinates point at nothing: they go. A picture that cannot be read
    // leaves them, and the object is drawn untextured.
    if (imagePath.empty()) {
        object->ClearTextureCoordinates();
        object->InvalidateRenderData(true);
        return false;
    }
    ApplicationSettings::Settings::Instance().SetOpenPath(Utils::GetFolder(imagePath));
    const bool loaded = object->LoadTextureImage(imagePath);
    object->InvalidateRenderData(true);
    return loaded;
}

void Geometry::AppendGeometryObjects(Geometry* other)
{
    if (!other || other == this)
        return;
    auto* set = new History::HistorySet();
    std::vector<GeometryObject*>& source = other->GetObjectList();
    while (!source.empty()) {
        GeometryObject* object = source.front();
        object->RemoveAllObservers();
        object->AddObserver(this);
        object->owner = this;
        m_Objects.push_back(object);
        source.erase(source.begin());
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, object,
                                                         object->GetParameters()));
    }
    if (set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set);
    else
        delete set;
    OrderObjects();
}

Math::Matrix Geometry::GetImportPlacement(const Importers::ImportParameters& options) const
{
    Math::Matrix placement = GetParameters().sceneMatrix;
    if (!placement.Invert())
        placement.SetIdentity();
    placement.RotateX(static_cast<float>(options.rotation[0]));
    placement.RotateY(static_cast<float>(options.rotation[1]));
    placement.RotateZ(static_cast<float>(options.rotation[2]));
    return placement;
}

void Geometry::PrepareImportedObject(GeometryObject* object, const Math::Matrix& placement, bool centre)
{
    std::wstring colorName;
    object->GetParameters()->color.SetRGB(static_cast<uint32_t>(Utils::NextNamedColor(colorName)));
    object->GetParameters()->objectMatrix = placement;
    object->ResetGroupId();
    object->AddObserver(this);
    object->MergeDuplicateVertices();
    // A mesh file carries no shading: every face of the welded surface is smooth, so that each
    // vertex has the normal of the faces around it, which the lighting and the occlusion and
    // contact directions need (a vertex of flat faces only keeps a zero normal).
    Face* faces = object->GetFaces();
    for (int f = 0; f < object->GetFaceCount(); ++f)
        faces[f].flags |= Face::SmoothFlag;
    if (centre)
        object->CenterAtOrigin();
    else
        object->UpdateBoundingBox();
    object->CalculateNormals();
    object->UpdateManipulatorAxes();
}

} // namespace Tovo::Geometry
