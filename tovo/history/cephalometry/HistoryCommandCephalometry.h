#pragma once
// Undo of the edits of a picture's cephalometric analysis: the landmark to place next, one
// landmark, the whole landmark list, the analysis attached to the picture, a contour added or
// erased, the current help line with the move-along flag, a help line added or removed, and the
// scene's comparison analysis.

#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/history/HistoryCommand.h"

#include <vector>

namespace Tovo::Cephalometry {
class Cephalometry;
class CephalometryContour;
class CephalometryHelpLine;
} // namespace Tovo::Cephalometry
namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Images {
class InternalImage;
}

namespace Tovo::History::Cephalometry {

/// Bound to the picture that holds the analysis, not to the analysis: every kind but
/// ComparedChanged finds its target through the picture when applied, so it survives the
/// replacement of the analysis object. What the command alone keeps alive (a detached analysis,
/// a landmark list, an erased contour) is destroyed by Release.
class HistoryCommandCephalometry : public HistoryCommand {
public:
    /// The landmark to place next: exchanges the current landmark index.
    static constexpr int CurrentPointChanged = 0;
    /// One landmark: exchanges the landmark record at its position.
    static constexpr int PointChanged = 1;
    /// The whole landmark list: exchanges it with the command's copies.
    static constexpr int PointsChanged = 2;
    /// The analysis attached to the picture: exchanges it with the held one.
    static constexpr int AttachedChanged = 3;
    /// A contour erased: puts it back at its position (then ContourAdded).
    static constexpr int ContourRemoved = 4;
    /// A contour added: takes it out again (then ContourRemoved).
    static constexpr int ContourAdded = 5;
    /// The current help line and the move-along-help-line flag: exchanges both.
    static constexpr int HelpLineStateChanged = 6;
    /// A help line removed: puts it back at its position (then HelpLineAdded).
    static constexpr int HelpLineRemoved = 7;
    /// A help line added: takes it out again (then HelpLineRemoved).
    static constexpr int HelpLineAdded = 8;
    /// The scene's comparison analysis: exchanges the scene's pointer with the held one.
    static constexpr int ComparedChanged = 9;

    /// Kinds CurrentPointChanged (index: the current landmark), AttachedChanged (keeps the
    /// picture's analysis, which ends its picking), ContourRemoved and ContourAdded (index: the
    /// contour's position, whose contour it takes), HelpLineRemoved and HelpLineAdded (index: the
    /// help line's position, whose help line it takes).
    HistoryCommandCephalometry(HistorySet* owner, int kind, Tovo::Images::InternalImage* picture, int index);
    /// Kind PointChanged: a copy of the landmark at index.
    HistoryCommandCephalometry(HistorySet* owner, Tovo::Images::InternalImage* picture,
                               const Tovo::Cephalometry::CephalometryPoint& point, int index);
    /// Kind PointsChanged: copies of every landmark of the list.
    HistoryCommandCephalometry(HistorySet* owner, Tovo::Images::InternalImage* picture,
                               const std::vector<Tovo::Cephalometry::CephalometryPoint*>& points);
    /// Kind HelpLineStateChanged: the analysis's current help line and move-along flag now.
    HistoryCommandCephalometry(HistorySet* owner, Tovo::Images::InternalImage* picture, int currentHelpLine,
                               bool moveAlong);
    /// Kind ComparedChanged: the scene's comparison analysis before the change.
    HistoryCommandCephalometry(HistorySet* owner, Tovo::Cephalometry::Cephalometry* compared,
                               Tovo::Geometry::Geometry* scene);

    /// Does nothing.
    void BeginUpdate() override;
    /// Exchanges the held state with the analysis (or the scene).
    void Swap() override;
    /// UpdateState and UpdateGeometry of the scene that owns the picture.
    void EndUpdate() override;
    /// Destroys what only the command holds.
    void Release() override;

    /// The current kind (ContourRemoved and ContourAdded flip on every Swap).
    int GetKind() const { return kind; }

private:
    Tovo::Cephalometry::Cephalometry* Target() const;

    int kind;
    Tovo::Images::InternalImage* picture = nullptr;
    Tovo::Geometry::Geometry* scene = nullptr;
    int index = -1;
    Tovo::Cephalometry::CephalometryPoint point;
    std::vector<Tovo::Cephalometry::CephalometryPoint*> points;
    Tovo::Cephalometry::Cephalometry* held = nullptr;
    Tovo::Cephalometry::CephalometryContour* contour = nullptr;
    bool moveAlong = false;
    Tovo::Cephalometry::CephalometryHelpLine* helpLine = nullptr;
};

} // namespace Tovo::History::Cephalometry
