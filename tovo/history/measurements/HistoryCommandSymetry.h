#pragma once
// Undo of the symmetry analysis: its settings, and the points added to or moved in its lists.

#include "tovo/history/HistoryCommand.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/measurements/Symetry.h"

#include <memory>

namespace Tovo::History::Measurements {

/// One edit of a scene's symmetry analysis. Kind 0 keeps the settings; for the axis, maxilla
/// and mandible lists (0, 1, 2) the kinds 1 + 3 list (a point removed: the command owns it),
/// 2 + 3 list (a point added at the end) and 3 + 3 list (a point moved: a copy of its old
/// contents). Every Swap turns removal and addition into each other.
class HistoryCommandSymetry : public HistoryCommand {
public:
    /// Kind 0 with a copy of the settings.
    HistoryCommandSymetry(HistorySet* owner, Tovo::Measurements::Symetry* symetry,
                          const Tovo::Measurements::SymetrySettings& settings);
    /// A point kind (1-9) for point, which is the last of its list for kinds 2, 5 and 8.
    HistoryCommandSymetry(HistorySet* owner, int kind, Tovo::Measurements::Symetry* symetry,
                          Math::GeometryObjectPoint* point);
    /// The removal (kind 1 + 3 list) of a point already taken out of its list; the command owns it.
    HistoryCommandSymetry(HistorySet* owner, Tovo::Measurements::Symetry::List list,
                          Tovo::Measurements::Symetry* symetry, std::unique_ptr<Math::GeometryObjectPoint> removed);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the settings or the point, or takes the point out of or back into its list.
    void Swap() override;
    /// Lowers the scene's counter, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    /// Frees a removed point this command still owns.
    void Release() override { removed.reset(); }

    /// The kind (it changes at every Swap of a removal or addition).
    int GetKind() const { return kind; }

private:
    Tovo::Measurements::Symetry* symetry;
    int kind;
    Tovo::Measurements::SymetrySettings settings;
    Math::GeometryObjectPoint* point = nullptr;
    Math::GeometryObjectPoint copy;
    std::unique_ptr<Math::GeometryObjectPoint> removed;
};

} // namespace Tovo::History::Measurements
