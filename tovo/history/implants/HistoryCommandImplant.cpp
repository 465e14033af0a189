/*
 * Undoes and redoes implant edits by trading what the command holds with what the scene or implant
 * has: a state record, a definition, or the implant's place in the scene's list. Since Swap leaves
 * the opposite side in the command, one object serves both directions. The kind also decides
 * ownership: Release, which the destructor runs too, deletes the implant only while the kind is
 * Removed.
 */
#include "tovo/history/implants/HistoryCommandImplant.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/history/HistoryRefresh.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tovo::History::Implants {

HistoryCommandImplant::HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                             Tovo::Implants::Implant* implant)
    : HistoryCommand(owner)
    , scene(scene)
    , implant(implant)
    , kind(kind)
{
    // The snapshot shows the implant as it is now, so a State command has to be built before the
    // edit it is to undo.
    if (kind == State && implant)
        state = implant->GetImplantParameters();
}

HistoryCommandImplant::HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                             Tovo::Implants::Implant* implant, int index)
    : HistoryCommandImplant(owner, kind, scene, implant)
{
    this->index = index;
}

HistoryCommandImplant::HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                                             Tovo::Implants::Implant* implant,
                                             std::shared_ptr<Tovo::Implants::ImplantSettings> previous)
    : HistoryCommandImplant(owner, kind, scene, implant)
{
    definition = std::move(previous);
}

HistoryCommandImplant::~HistoryCommandImplant()
{
    // Release clears the pointers it frees, so running it again here after an earlier call does
    // nothing.
    Release();
}

void HistoryCommandImplant::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandImplant::Swap()
{
    if (!implant)
        return;
    switch (kind) {
    case State:
        std::swap(state, implant->GetImplantParameters());
        break;
    case Removed:
        if (scene) {
            std::vector<Tovo::Implants::Implant*>& list = scene->GetImplants();
            // With three implants listed, index 3 still inserts at the end, while -1 or 4 would be
            // out of range for insert and appends instead.
            if (index < 0 || index > static_cast<int>(list.size()))
                list.push_back(implant);
            else
                list.insert(list.begin() + index, implant);
        }
        kind = Added;
        break;
    case Added:
        if (scene) {
            std::vector<Tovo::Implants::Implant*>& list = scene->GetImplants();
            list.erase(std::remove(list.begin(), list.end(), implant), list.end());
        }
        kind = Removed;
        break;
    case Definition:
        // Each definition keeps its built layers; the implant's boxes follow the one it gets.
        definition = implant->ExchangeDefinition(std::move(definition));
        implant->UpdateBoundingBoxes();
        break;
    default:
        break;
    }
}

void HistoryCommandImplant::EndUpdate()
{
    if (!scene)
        return;
    // The safety-zone marks follow the restored implant.
    if (implant)
        Tovo::Geometry::GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(scene, implant);
    // Comes last, so the marks above are updated while the scene's counter is still raised.
    EndHistoryUpdateAndRefresh(scene);
}

void HistoryCommandImplant::Release()
{
    if (kind == Removed)
        delete implant;
    implant = nullptr;
    // Gives up this command's share only; the settings live on while another shared_ptr holds
    // them.
    definition.reset();
}

} // namespace Tovo::History::Implants
