/*
 * Undoes edits of a Fiorelli arch by trading its two curves and four spacing blocks with copies
 * taken before the edit. The arch itself is updated inside Swap, while the scene's refresh waits
 * for EndUpdate.
 */
#include "tovo/history/arches/HistoryCommandFiorelliArch.h"

#include "tovo/arches/FiorelliArch.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

namespace Tovo::History::Arches {

HistoryCommandFiorelliArch::HistoryCommandFiorelliArch(HistorySet* owner, Tovo::Arches::FiorelliArch* arch)
    : HistoryCommand(owner), arch(arch)
{
    if (arch) {
        upperCurve = arch->GetCurve(true);
        lowerCurve = arch->GetCurve(false);
        for (int block = 0; block < 4; ++block)
            spacing[block] = arch->GetToothSpacing(block);
    }
}

void HistoryCommandFiorelliArch::BeginUpdate()
{
    if (arch && arch->GetScene())
        arch->GetScene()->BeginHistoryUpdate();
}

void HistoryCommandFiorelliArch::Swap()
{
    if (!arch)
        return;
    upperCurve.swap(arch->GetCurve(true));
    lowerCurve.swap(arch->GetCurve(false));
    for (int block = 0; block < 4; ++block)
        spacing[block].swap(arch->GetToothSpacing(block));
    // Comes after the exchanges so that the update sees both curves and all four spacing blocks
    // from the same state.
    arch->UpdateCurves();
}

void HistoryCommandFiorelliArch::EndUpdate()
{
    EndHistoryUpdateAndRefresh(arch ? arch->GetScene() : nullptr);
}

void HistoryCommandFiorelliArch::Release()
{
}

} // namespace Tovo::History::Arches
