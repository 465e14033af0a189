/*
 * Copies the mesh of one scene object and runs one boolean per visible implant on the copy, each
 * starting from the previous one's output. DoThreadJob fixes the layer and the operation, while
 * the static ChangeByImplantLayers does the work for whatever layer and operation it is given.
 * SetObjectToCut has to come before DoThreadJob, and TakeResult after it. The source object is
 * only read, and the copy belongs to the job until it is taken.
 */
#include "tovo/geometry/GeometryJobCutObjectByImplants.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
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
    // A result left from an earlier run is freed first, so the job can run repeatedly.
    delete m_Result;
    m_Result = nullptr;
    // Cleared here too, because the early return below never reaches ChangeByImplantLayers.
    m_UnchangedImplants.clear();
    if (!m_pGeometry || !m_ObjectToCut)
        return;
    m_Result = ChangeByImplantLayers(m_pGeometry, m_ObjectToCut, ChannelLayer, GeometryJobBoolean::Difference,
                                     m_pProgress, "GeometryJobCutObjectByImplants", m_UnchangedImplants);
    // A copy with some or even all implants failed still counts as success; m_UnchangedImplants
    // tells the difference.
    SetResult(m_Result != nullptr);
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByImplants::TakeResult()
{
    // Ownership moves to the caller, so a second call returns null and the destructor has nothing
    // to delete.
    GeometryObject* result = m_Result;
    m_Result = nullptr;
    return result;
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByImplants::ChangeByImplantLayers(Geometry* scene, GeometryObject* object,
                                                                      int layerKey, int operation,
                                                                      Utils::Progress* progress, const char* jobName,
                                                                      std::vector<int>& unchangedImplants)
{
    unchangedImplants.clear();
    std::vector<Implants::Implant*>& implants = scene->GetImplants();
    // Uses the same test as the loop below, so the steps add up to the range's end.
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
    // Runs over the full list, so reported indices count hidden and null entries: if entry 0 is
    // hidden and entry 2 fails, 2 is stored.
    for (size_t index = 0; index < implants.size(); ++index) {
        Implants::Implant* implant = implants[index];
        if (!implant || !implant->IsVisible())
            continue;
        const Implants::ImplantLayer* layer =
            implant->GetDefinition() ? implant->GetDefinition()->GetLayer(layerKey) : nullptr;
        // A layer without a mesh is as good as none: nothing to cut or add.
        if (layer && layer->GetFaceCount() > 0 && layer->GetVertexCount() > 0) {
            // The scene matrix put into the vertices here is offset by the inverse scene matrix
            // that CreateLayerObject sets as the tool's object matrix.
            Math::Matrix placement = sceneMatrix;
            placement.Multiply(implant->GetMatrix());
            const std::unique_ptr<GeometryObject> tool(
                GeometryJobCreateDrillGuide::CreateLayerObject(scene, *layer, placement));
            GeometryObject* changed = nullptr;
            if (tool) {
                GeometryJobBoolean job(scene, Tolerance);
                job.SetOperands(result.get(), tool.get(), operation);
                job.DoThreadJob();
                changed = job.TakeResult();
            }
            // A failed step leaves the object as the implants before this one made it.
            if (changed) {
                // Frees the previous operand, which is possible only now that the boolean job
                // using it has gone out of scope. With three implants and the second failing, the
                // result holds the first and third changes.
                result.reset(changed);
                ++changes;
            } else {
                // Also reached when the tool object could not be created.
                Utils::WriteLog("%s::DoThreadJob boolean operation problem (%d)", jobName, static_cast<int>(index));
                unchangedImplants.push_back(static_cast<int>(index));
            }
        }
        // Visible implants without a usable layer are stepped as well.
        if (progress)
            progress->Step();
    }

    // The booleans work in the scene's world frame: a changed result is placed by the scene's
    // display transform alone. A copy that no boolean replaced is still in the object's own
    // frame and keeps its matrices.
    result->SetParameters(*object->GetParameters());
    if (changes > 0) {
        Math::Matrix inverseScene = sceneMatrix;
        inverseScene.Invert();
        result->GetParameters()->objectMatrix = inverseScene;
        result->GetParameters()->placementMatrix = Math::Matrix();
    }
    result->SetObjectId(object->GetObjectId());
    return result.release();
}

} // namespace Tovo::Geometry
