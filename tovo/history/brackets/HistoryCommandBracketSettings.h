#pragma once
// Undo of a change of a bracket tooth's settings: its settings record, refine angles, bracket
// number, torque variant, axis and cone axis.

#include "tovo/brackets/BracketSettings.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"

namespace Tovo::Brackets {
class BracketTooth;
}

namespace Tovo::History::Brackets {

/// Keeps the settings record, the two refine angles, the bracket number, the torque variant, the axis points and the cone-axis points of
/// a bracket tooth as they were and exchanges them with the tooth's on every Swap. Begin and end go through the history counter of the
/// tooth's scene, and the end refreshes it.
class HistoryCommandBracketSettings : public HistoryCommand {
public:
    /// Command keeping the current values of tooth.
    HistoryCommandBracketSettings(HistorySet* owner, Tovo::Brackets::BracketTooth* tooth);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the kept values with the tooth's.
    void Swap() override;
    /// With the teeth shown on the wires, lays them out again (unrecorded); then lowers the
    /// counter and sends UpdateState and UpdateGeometry of the scene.
    void EndUpdate() override;
    /// Nothing: the scene owns the tooth.
    void Release() override;

private:
    Tovo::Brackets::BracketTooth* tooth;
    float refineAngleUpDown;
    float refineAngleLeftRight;
    int bracketNumber;
    int torque;
    Tovo::Brackets::BracketSettings settings;
    Math::GeometryObjectPoint axisPoints[2];
    Math::Point coneAxisPoints[2];
};

} // namespace Tovo::History::Brackets
