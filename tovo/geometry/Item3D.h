#pragma once
// Root interface of every 3D item of a scene (mesh object, group, implant).

#include <functional>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Geometry {

/// Interface without data shared by every scene item; Moveable refines it with a transform and a
/// manipulator. Its slots come first in the item's virtual interface.
class Item3D
{
public:
    virtual ~Item3D() = default;

    /// Asks the item's observers to repaint.
    virtual void UpdateDrawing() = 0;
    /// Asks the item's observers to refresh their views.
    virtual void UpdateViews() = 0;
    /// Tells the item's observers that its geometry changed.
    virtual void UpdateGeometry() = 0;
    /// Tells the item's observers that its state changed.
    virtual void UpdateState() = 0;
    /// Tells the item's observers that the document was modified.
    virtual void StateModified() = 0;
    /// Adds a snapshot command of the item to set, or one undo step of its own when set is null.
    virtual void RecordHistory(History::HistorySet* set) = 0;
    /// The id of the group holding the item (-1 when ungrouped), writable.
    virtual int& GetGroupId() = 0;
    /// The id of the group holding the item (-1 when ungrouped).
    virtual const int& GetGroupId() const = 0;
    /// Calls function once with this item; a group calls it for each of its members instead.
    virtual void ForEachItem(const std::function<void(Item3D*)>& function);
};

} // namespace Tovo::Geometry
