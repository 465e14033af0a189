#pragma once
// Undo of an edit of an arch's block.

#include "tovo/arches/Arch.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Arches {

/// Keeps the whole block of an arch (the form in use among it) as it was and exchanges it with
/// the arch's on every Swap. Begin and end go through the history counter of the arch's scene,
/// and the end refreshes it.
class HistoryCommandArch : public HistoryCommand {
public:
    /// Command keeping the current block of arch.
    HistoryCommandArch(HistorySet* owner, Tovo::Arches::Arch* arch);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the kept block with the arch's.
    void Swap() override;
    /// Lowers the counter, then UpdateState and UpdateGeometry of the scene.
    void EndUpdate() override;
    /// Nothing: the scene owns the arch.
    void Release() override;

private:
    Tovo::Arches::Arch* arch;
    Tovo::Arches::ArchParameters parameters;
};

} // namespace Tovo::History::Arches
