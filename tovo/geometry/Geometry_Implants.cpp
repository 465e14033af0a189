// New implants of the scene from library entries.
#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

bool Geometry::CreateImplant(const Implants::ImplantSettings* libraryEntry, Math::Matrix placement)
{
    if (!libraryEntry)
        return false;
    History::CommandsSet commands(true);
    auto* implant = new (std::nothrow) Implants::Implant(*libraryEntry, this, m_Parameters.sceneMatrix, placement);
    // An implant that has no definition after construction is treated like a failed allocation.
    // Deleting is fine in both cases, as delete accepts null.
    if (!implant || !implant->GetDefinition()) {
        delete implant;
        Utils::WriteLog("Geometry::CreateImplant() memory error (0)");
        return false;
    }
    // Generation comes before any recording, so a failed implant leaves neither a command nor a
    // list entry behind.
    const bool generated = implant->Generate();
    if (generated) {
        commands.AddCommand(new History::Implants::HistoryCommandImplant(
            &commands, History::Implants::HistoryCommandImplant::Added, this, implant));
        // Added before the list and the current index change, so the parameters handed over still
        // hold the former selection at this point.
        commands.AddCommand(new History::Geometry::HistoryCommandGeometry(
            &commands, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
        m_Implants.push_back(implant);
        // The new implant becomes current: with three implants before, it is the fourth and gets
        // index 3. The conflict check follows once it is in the list.
        m_Parameters.currentImplantIndex = static_cast<int>(m_Implants.size()) - 1;
        GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(this, implant);
    } else {
        // Nothing was recorded: the closing scope has no step to push.
        delete implant;
    }
    // The notifications and StateModified also run after a failed generation; only the return
    // value tells the two apart.
    commands.NotifyVolumeAndSceneChanged();
    commands.NotifyStudyChanged();
    StateModified();
    return generated;
}

} // namespace Tovo::Geometry
