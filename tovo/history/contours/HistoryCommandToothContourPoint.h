#pragma once
// Undo of an edit of one point of a tooth contour.

#include "tovo/history/HistoryCommand.h"
#include "tovo/math/GeometryObjectPoint.h"

namespace Tovo::Contours {
class ToothContour;
}

namespace Tovo::History::Contours {

/// Kind Moved exchanges the contour's point at the index with the kept copy on every Swap. Kinds
/// Removed and Added put the kept point back at the index and take it out again, swapping into
/// each other. Kind Closed exchanges the contour's closed flag with the kept one. Begin and end
/// go through the history counter of the contour's scene, and the end refreshes it.
class HistoryCommandToothContourPoint : public HistoryCommand {
public:
    static constexpr int Moved = 0;
    static constexpr int Removed = 1;
    static constexpr int Added = 2;
    static constexpr int Closed = 3;

    /// Command of kind on the point at index of contour, keeping point.
    HistoryCommandToothContourPoint(HistorySet* owner, int kind, Tovo::Contours::ToothContour* contour, int index,
                                    const Math::GeometryObjectPoint& point);
    /// Command of kind Closed on contour, keeping closed.
    HistoryCommandToothContourPoint(HistorySet* owner, Tovo::Contours::ToothContour* contour, bool closed);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Applies the kind as described above; an index outside the list changes nothing.
    void Swap() override;
    /// Lowers the counter, then UpdateState and UpdateGeometry of the scene.
    void EndUpdate() override;
    /// Nothing: the scene owns the contour.
    void Release() override;

private:
    Tovo::Contours::ToothContour* contour;
    int kind;
    int index;
    Math::GeometryObjectPoint point;
    bool closed = false;
};

} // namespace Tovo::History::Contours
