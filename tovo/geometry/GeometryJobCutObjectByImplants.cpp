#include "tovo/geometry/GeometryJobCutObjectByImplants.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryJobCutObjectByImplants::GeometryJobCutObjectByImplants(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
GeometryJobCutObjectByImplants::~GeometryJobCutObjectByImplants()
{
    delete m_Result;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCutObjectByImplants::SetObjectToCut(GeometryObject* object)
{
    m_ObjectToCut = object;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCutObjectByImplants::DoThreadJob()
{
    delete m_Result;
    m_Result = nullptr;
    if (!m_pGeometry || !m_ObjectToCut)
        return;
    m_Result = ChangeByImplantLayers(m_pGeometry, m_ObjectToCut, ChannelLayer, GeometryJobBoolean::Difference,
                                     m_pProgress, "GeometryJobCutObjectByImplants");
    SetResult(m_Result != nullptr);
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByImplants::TakeResult()
{
    GeometryObject* result = m_Result;
    m_Result = nullptr;
    return result;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByImplants::ChangeByImplantLayers(Geometry* scene, GeometryObject* object,
                                                                      int layerKey, int operation,
                                                                      Utils::Progress* progress, const char* jobName)
{
    std::vector<Implants::Implant*>& implants = scene->GetImplants();
    const int visible = static_cast<int>(
        std::count_if(implants.begin(), implants.end(), [](Implants::Implant* i) { return i && i->IsVisible(); }));
    const Utils::ProgressScope scope(progress, visible);
    if (progress) {
        progress->SetRange(0, visible);
        progress->SetValue(0);
    }

    std::unique_ptr<GeometryObject> result(new (std::nothrow) GeometryObject(scene, false));
    if (!result || !result->CopyMesh(object, 0)) {
        Utils::WriteLog("%s::DoThreadJob memory error", jobName);
        return nullptr;
    }
    result->GetParameters()->objectMatrix = object->GetMatrix();

    const Math::Matrix sceneMatrix = scene->GetParameters().sceneMatrix;
    int changes = 0;
    for (Implants::Implant* implant : implants) {
        if (!implant || !implant->IsVisible() || !implant->GetDefinition())
            continue;
        const Implants::ImplantLayer* layer = implant->GetDefinition()->GetLayer(layerKey);
        if (!layer)
            continue;
        Math::Matrix placement = sceneMatrix;
        placement.Multiply(implant->GetMatrix());
        const std::unique_ptr<GeometryObject> tool(GeometryJobCreateDrillGuide::CreateLayerObject(scene, *layer, placement));
        if (!tool)
            continue;
        GeometryJobBoolean job(scene, Tolerance);
        job.SetOperands(result.get(), tool.get(), operation);
        job.DoThreadJob();
        GeometryObject* changed = job.TakeResult();
        if (!changed) {
            Utils::WriteLog("%s::DoThreadJob boolean operation problem (%d)", jobName, changes);
            return nullptr;
        }
        result.reset(changed);
        ++changes;
        if (progress)
            progress->Step();
    }
    if (changes == 0) {
        Utils::WriteLog("%s::DoThreadJob no visible implant with layer %d", jobName, layerKey);
        return nullptr;
    }

    // The booleans work in the scene's world frame; the result keeps the object's parameters
    // and id and is placed by the scene's display transform alone.
    result->SetParameters(*object->GetParameters());
    Math::Matrix inverseScene = sceneMatrix;
    inverseScene.Invert();
    result->GetParameters()->objectMatrix = inverseScene;
    result->GetParameters()->placementMatrix = Math::Matrix();
    result->SetObjectId(object->GetObjectId());
    return result.release();
}

} // namespace Tovo::Geometry
