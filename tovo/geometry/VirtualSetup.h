#pragma once
// Contact record of the virtual set-up of segmented teeth.

#include "tovo/math/Point.h"

#include <map>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

/// The scene's virtual set-up record, held by value in its parameter block (so undo snapshots
/// include it): the set-up option and the contacts between neighbouring teeth.
class VirtualSetup
{
public:
    /// One contact: midpoint between the facing contact points and the gap (<= 0: overlap).
    struct Contact {
        Math::Point point;
        float distance = 0.0f;
    };

    /// Option on, no contacts.
    VirtualSetup() = default;

    /// Set-up calculation option: the set-up matrices leave out angulation and vertical shift.
    bool toothPositionFrom = true;
    /// Contact records.
    std::vector<Contact> contacts;
    /// (first tooth object id, second tooth object id) -> index in contacts.
    std::map<std::pair<int, int>, int> contactIndex;
};

} // namespace Tovo::Geometry
