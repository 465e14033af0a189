#pragma once
// Record that a caller fills before it asks scene items for copies of themselves.

#include <vector>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Geometry {

class Item3D;

/// What Moveable::Duplicate needs and fills: the copies' parent group, the next free group id,
/// the mirror flag, the set receiving the object-added commands and the lists of new items.
struct DuplicationContext {
    /// Parent group id given to the copies (a group sets it to its copy's id before its members).
    int parentGroupId = -1;
    /// Next free group id; each group copy takes it and raises it by one.
    int nextGroupId = 0;
    /// 1 mirrors the copies in x.
    int mirror = 0;
    /// Receives the object-added commands (may be null).
    History::HistorySet* set = nullptr;
    /// Receives every new mesh object (the caller owns them).
    std::vector<Item3D*> newObjects;
    /// Receives every new group (the caller owns them).
    std::vector<Item3D*> newGroups;
};

} // namespace Tovo::Geometry
