#pragma once
// Contact record of the virtual set-up of segmented teeth.

#include "tovo/math/Point.h"

#include <map>
#include <utility>
#include <vector>

namespace Tovo::Geometry {

class Geometry;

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

    /// Rebuilds the contacts of neighbouring teeth of the scene: each jaw is walked from the
    /// back of its left side over the middle to the back of its right side (28 to 21, 11 to 18;
    /// 48 to 41, 31 to 38) and each tooth with an object meets the next one: where both have a
    /// bracket tooth, the gap between the plane through A's second contact point facing away
    /// from its first and the plane through B's first facing away from its second, the smaller
    /// of the two signed distances (<= 0: overlap), at the middle of those two points. Teeth are
    /// placed by their articulator matrix times their own matrix.
    void CalculateTeethDistances(Geometry& scene);
    /// Empties the contacts.
    void Clear();
    /// The distance of the first contact (in key order) whose first tooth has objectId; 0 when
    /// none.
    float GetContactDistance(int objectId) const;

    /// Set-up calculation option: the set-up matrices leave out angulation and vertical shift.
    bool toothPositionFrom = true;
    /// Contact records.
    std::vector<Contact> contacts;
    /// (first tooth object id, second tooth object id) -> index in contacts.
    std::map<std::pair<int, int>, int> contactIndex;
};

} // namespace Tovo::Geometry
