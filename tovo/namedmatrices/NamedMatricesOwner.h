#pragma once
// An item whose transform the named-matrices manager can switch between stored positions.

#include "tovo/math/Matrix.h"
#include "tovo/namedmatrices/NamedMatrixMap.h"

#include <cstdint>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::NamedMatrices {

class NamedMatricesManager;

/// Base of the items that the scene's named matrices place: it keeps the item's transform per
/// named-matrix id and the manager it was made for (null without an owning scene).
class NamedMatricesOwner {
public:
    /// Empty map; item of the given manager (may be null).
    explicit NamedMatricesOwner(NamedMatricesManager* manager) : m_Manager(manager) {}
    virtual ~NamedMatricesOwner() = default;

    NamedMatricesOwner(const NamedMatricesOwner&) = delete;
    NamedMatricesOwner& operator=(const NamedMatricesOwner&) = delete;

    /// Writes the current transform to out and makes in the current one (records no history).
    virtual void ExchangeMatrix(Math::Matrix& out, const Math::Matrix& in) = 0;
    /// Writes the current transform to out.
    virtual void GetCurrentMatrix(Math::Matrix& out) = 0;

    /// Moves the item to its transform for id and stores its live one under the manager's
    /// previous final id, where it has an entry; false when it has none.
    bool ApplyNamedMatrix(std::uint32_t id, History::HistorySet* set);
    /// The manager the item was made for (null without an owning scene).
    NamedMatricesManager* GetNamedMatricesManager() const { return m_Manager; }
    /// The item's transforms per id.
    NamedMatrixMap& GetNamedMatrixMap() { return m_Matrices; }
    /// The item's transforms per id.
    const NamedMatrixMap& GetNamedMatrixMap() const { return m_Matrices; }

private:
    NamedMatrixMap m_Matrices;
    NamedMatricesManager* m_Manager;
};

} // namespace Tovo::NamedMatrices
