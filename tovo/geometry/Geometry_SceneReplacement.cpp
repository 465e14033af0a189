// Edits of many items at once: the jaw meshes taken from a newly read model file, the current
// implant's library model, one colour for every mesh, the implants' layer alignment, the bite
// wafer heights and the switch between the items' first and second (tooth-axis) pivots.

#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Color.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryObject;

// ----------------------------------------------------------------------------------------------
void Geometry::ResetJawObjects(Geometry* source)
{
    // Passing this scene as its own source would strip its jaws in the first loop and leave the
    // second with none to take in, so that call is turned away.
    if (!source || source == this)
        return;
    // Without a set the exchange still goes ahead, only with no undo step; that is why both loops
    // test set before adding a command.
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set)
        Utils::WriteLog("Geometry::ResetJawObjects memory error");
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        GeometryObject* object = *it;
        if (!GeometryObjectTypes::IsJawObjectId(object->GetObjectId())) {
            ++it;
            continue;
        }
        object->RemoveAllObservers();
        // erase hands back the next position, so the iterator moves on by itself here and by ++it
        // only for objects that stay. The object itself lives on until the command takes it or
        // Release reports the last reference gone.
        it = m_Objects.erase(it);
        // The removal command owns the old jaw mesh while the replacement is in effect.
        if (set)
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Removed, this, object,
                                                             object->GetParameters()));
        else if (object->Release())
            delete object;
    }
    // The new jaws stand at rest in this scene: their world placement is the identity.
    Math::Matrix atRest = m_Parameters.sceneMatrix;
    // With scene matrix S the new object matrix is the inverse of S, so S times it gives the
    // identity. A scene matrix that has no inverse leaves the jaws with a plain identity object
    // matrix, and they then follow the scene matrix.
    if (!atRest.Invert())
        atRest.SetIdentity();
    std::vector<GeometryObject*>& incoming = source->GetObjectList();
    for (auto it = incoming.begin(); it != incoming.end();) {
        GeometryObject* object = *it;
        if (!GeometryObjectTypes::IsJawObjectId(object->GetObjectId())) {
            ++it;
            continue;
        }
        // The observers of the source scene go before this scene is added as one, so the mesh no
        // longer reports to the scene it leaves.
        object->RemoveAllObservers();
        object->AddObserver(this);
        object->GetParameters()->objectMatrix = atRest;
        m_Objects.push_back(object);
        object->owner = this;
        // Taking the mesh out of the source list completes the handover: owner already points
        // here, and the source no longer lists a mesh that belongs to this scene. The Added
        // command follows the matrix change, so it is built from the rest placement.
        it = incoming.erase(it);
        if (set)
            set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Added, this, object,
                                                             object->GetParameters()));
    }
    // The current item may have been one of the removed jaws. It is checked after both loops, when
    // the list is final, and before the push, so that what it records joins the same undo step.
    CheckCurrentItem(set);
    // The set is empty when neither scene held a jaw; it is then deleted instead of leaving an
    // undo step that does nothing. Deleting a null set has no effect.
    if (set && set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set);
    else
        delete set;
    // The new jaws were appended behind the objects that stayed, so the list is put in order again
    // once the exchange is complete.
    OrderObjects();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ResetSelectedImplantModel(const Implants::ImplantSettings* model)
{
    History::CommandsSet scope(true);
    Implants::Implant* implant = GetCurrentImplant();
    if (!implant)
        return;
    // The old definition has to be read before SetParameters brings in the new model, because the
    // name test compares the implant with the model it had until now.
    const Implants::ImplantSettings* old = implant->GetDefinition();
    // A name the user gave the implant stays; one that was still the model's follows the model.
    const bool ownName = !old || implant->GetName() != old->GetName();
    if (!ownName && model)
        implant->SetName(model->GetName(), &scope);
    // A null model changes neither name nor parameters; only the notifications below still go out.
    if (model)
        implant->SetParameters(*model, &scope);
    scope.NotifyVolumeAndSceneChanged();
    scope.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetAllObjectsColor(const Math::Color& color, History::HistorySet* set)
{
    for (GeometryObject* object : m_Objects)
        object->SetColor(color, set);
    // A second pass, so the render data is dropped only after the last mesh has its new colour.
    for (GeometryObject* object : m_Objects)
        object->InvalidateRenderData(true);
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetLayersAlignedToAbutments()
{
    History::CommandsSet scope(true);
    for (Implants::Implant* implant : m_Implants) {
        // The alignment is copied from the implant's own abutment flag, so it is also switched off
        // where no abutment is selected: flags of true and false give alignments of true and
        // false, whatever they were before.
        implant->ModifyState(&scope, [](Implants::ImplantParameters& state) {
            state.alignedToAbutment = state.abutmentSelected;
        });
    }
    scope.NotifyAllViewsChanged();
    scope.NotifyStudyChanged();
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateBiteWaferHeights(float maxilla, float mandible)
{
    if (auto* set = new (std::nothrow) History::HistorySet()) {
        // The parameters are recorded while they still hold the old heights; recording after the
        // assignments would make undo return to the new ones.
        RecordParameters(set, set);
        History::HistoryManager::GetInstance()->PushSet(set);
    } else {
        Utils::WriteLog("Geometry::UpdateBiteWaferHeights memory error");
    }
    m_Parameters.waferMaxillaHeight = maxilla;
    m_Parameters.waferMandibleHeight = mandible;
    // The outline follows both assignments, so it is never worked out from one new and one old
    // height.
    CalculateWaferPlaneOutline();
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsSecondPivotPointUsed() const
{
    // One object on point 1 is enough for a yes, and an empty scene answers no.
    return std::any_of(m_Objects.begin(), m_Objects.end(), [](const GeometryObject* object) {
        return object->GetParameters()->activeManipulatorPoint == 1;
    });
}

// ----------------------------------------------------------------------------------------------
void Geometry::ToggleSecondPivotPoint(bool on)
{
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::ToggleSecondPivotPoint memory error");
        return;
    }
    // New second pivots summed per outermost group, for the groups' own second pivots.
    std::map<int, std::pair<Math::Vector, int>> sums;
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    for (GeometryObject* object : m_Objects) {
        // Recorded before the first write to the parameters, also for objects where only the
        // active point changes.
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this, object,
                                                         object->GetParameters()));
        GeometryObjectParameters& parameters = *object->GetParameters();
        parameters.activeManipulatorPoint = on ? 1 : 0;
        // Switching off only changes the index and keeps the stored second point. A point placed
        // once is likewise not computed again, so switching back on returns to it.
        if (!on || parameters.setupPivotPlaced)
            continue;
        parameters.setupPivotPlaced = true;
        const unsigned tooth = GetToothIndexOfObjectId(static_cast<unsigned>(object->GetObjectId()));
        // An index of ToothCount or more means the object is no tooth, and GetTooth is not asked.
        const Brackets::BracketTooth* record = tooth < ToothCount ? GetTooth(static_cast<int>(tooth)) : nullptr;
        if (!record || !record->HasAxis())
            continue;
        // The pivot lies on the tooth axis, the tooth's pivot measurement from axis point 0
        // towards axis point 1.
        const Math::Matrix world = object->GetWorldMatrix();
        const Math::Point p0 = record->GetAxisPoint(0, world);
        const Math::Point p1 = record->GetAxisPoint(1, world);
        // d points from axis point 1 to point 0, so subtracting it moves towards point 1. With p0
        // at (0, 0, 0), p1 at (0, 0, 10) and a measurement of 4, d becomes (0, 0, -4) and the
        // pivot (0, 0, 4).
        Math::Vector d = Math::Vector(p0) - Math::Vector(p1);
        d.Normalize();
        d = d * static_cast<float>(settings.GetPivotMeasurement(static_cast<int>(tooth)));
        const Math::Vector pivot = Math::Vector(p0) - d;
        parameters.manipulatorPoints[1] = Math::Point(pivot.x, pivot.y, pivot.z);
        Moveable* outermost = GetOutermostItem(object);
        // The cast relies on an outermost item other than the object itself being a group. Nested
        // objects thus count for the outermost group, not the one directly around them.
        const int key = outermost != object ? static_cast<GeometryGroup*>(outermost)->GetId() : object->GetGroupId();
        std::pair<Math::Vector, int>& sum = sums[key];
        sum.first = sum.first + pivot;
        ++sum.second;
    }
    for (GeometryGroup* group : m_Groups) {
        MoveableParameters& parameters = *group->GetParameters();
        parameters.activeManipulatorPoint = on ? 1 : 0;
        const auto found = sums.find(group->GetId());
        // Groups without a newly placed pivot keep the point they have.
        if (found == sums.end())
            continue;
        const float count = static_cast<float>(found->second.second);
        const Math::Vector& sum = found->second.first;
        // Sums exist only when switching on, so the index here is 1 and the first pivot is
        // untouched. The point is the mean of the new pivots: a sum of (2, 0, 6) from two teeth
        // gives (1, 0, 3).
        parameters.manipulatorPoints[parameters.activeManipulatorPoint] =
            Math::Point(sum.x / count, sum.y / count, sum.z / count);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
