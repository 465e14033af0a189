#pragma once
// Undo of an edit of an arch curve.

#include "tovo/arches/ArchCurve.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Arches {

/// Keeps the control points and the tooth spacing of an arch curve as they were and exchanges
/// them with the curve's on every Swap. Begin and end go through the history counter of the
/// curve's scene, and the end refreshes it.
class HistoryCommandArchCurve : public HistoryCommand {
public:
    /// Command keeping the current points and spacing of curve.
    HistoryCommandArchCurve(HistorySet* owner, Tovo::Arches::ArchCurve* curve);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the kept points and spacing with the curve's.
    void Swap() override;
    /// Lowers the counter, then UpdateState and UpdateGeometry of the scene.
    void EndUpdate() override;
    /// Nothing: the scene owns the curve.
    void Release() override;

private:
    Tovo::Arches::ArchCurve* curve;
    std::vector<Math::Point> points;
    Tovo::Arches::ToothSpacingSet spacing[2];
};

} // namespace Tovo::History::Arches
