#pragma once
// Undo of an edit of the Fiorelli arch's curves.

#include "tovo/arches/ArchToothSpacing.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/math/Point.h"

#include <vector>

namespace Tovo::Arches {
class FiorelliArch;
}

namespace Tovo::History::Arches {

/// Keeps both curves and the per-tooth spacing of a Fiorelli arch as they were and exchanges them
/// with the arch's on every Swap, then lays the teeth out again. Begin and end go through the
/// history counter of the arch's scene, and the end refreshes it.
class HistoryCommandFiorelliArch : public HistoryCommand {
public:
    /// Command keeping the current curves and spacing of arch.
    HistoryCommandFiorelliArch(HistorySet* owner, Tovo::Arches::FiorelliArch* arch);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the kept curves and spacing with the arch's; UpdateCurves.
    void Swap() override;
    /// Lowers the counter, then UpdateState and UpdateGeometry of the scene.
    void EndUpdate() override;
    /// Nothing: the scene holds the arch.
    void Release() override;

private:
    Tovo::Arches::FiorelliArch* arch;
    std::vector<Math::Point> upperCurve;
    std::vector<Math::Point> lowerCurve;
    Tovo::Arches::ToothSpacingSet spacing[4];
};

} // namespace Tovo::History::Arches
