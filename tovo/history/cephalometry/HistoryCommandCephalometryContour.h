#pragma once
// Undo of the edits of one soft-tissue contour: a point removed, a point added, a point moved,
// and the contour's placement.

#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/math/GeometryObjectPoint.h"

namespace Tovo::History::Cephalometry {

class HistoryCommandCephalometryContour : public HistoryCommand {
public:
    /// A point was removed: puts it back at its index (then PointAdded).
    static constexpr int PointRemoved = 0;
    /// A point was added: takes it out again (then PointRemoved).
    static constexpr int PointAdded = 1;
    /// A point moved: exchanges the point at the index with the stored one.
    static constexpr int PointMoved = 2;
    /// The contour moved or turned: exchanges the placement and centre.
    static constexpr int PlacementChanged = 3;

    /// Copies the contour's point at index (when valid) and its placement.
    HistoryCommandCephalometryContour(HistorySet* owner, int kind, Tovo::Cephalometry::Cephalometry* cephalometry,
                                      Tovo::Cephalometry::CephalometryContour* contour, int index);

    /// Does nothing.
    void BeginUpdate() override;
    void Swap() override;
    /// UpdateState and UpdateGeometry of the analysis's scene.
    void EndUpdate() override;
    /// Does nothing: the contour belongs to its analysis or to the command that erased it.
    void Release() override;

    int GetKind() const { return kind; }

private:
    int kind;
    Tovo::Cephalometry::Cephalometry* cephalometry;
    Tovo::Cephalometry::CephalometryContour* contour;
    int index;
    Math::GeometryObjectPoint point;
    Tovo::Cephalometry::ContourPlacement placement;
};

} // namespace Tovo::History::Cephalometry
