/*
 * Copies an arch's parameter block on construction, so the command must be created before the
 * edit. Swap trades that copy with the live block, which makes one stored copy enough for both
 * undo and redo.
 */
#include "tovo/history/arches/HistoryCommandArch.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Arches {

HistoryCommandArch::HistoryCommandArch(HistorySet* owner, Tovo::Arches::Arch* arch)
    : HistoryCommand(owner), arch(arch)
{
    if (arch)
        parameters = arch->GetParameters();
}

void HistoryCommandArch::BeginUpdate()
{
    if (arch && arch->GetOwner())
        arch->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandArch::Swap()
{
    if (arch)
        std::swap(parameters, arch->GetParameters());
}

void HistoryCommandArch::EndUpdate()
{
    EndHistoryUpdateAndRefresh(arch ? arch->GetOwner() : nullptr);
}

void HistoryCommandArch::Release()
{
}

} // namespace Tovo::History::Arches
