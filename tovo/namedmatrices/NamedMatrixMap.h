#pragma once
// One mesh object's transform per named-matrix id.

#include "tovo/math/Matrix.h"

#include <cstdint>
#include <map>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::NamedMatrices {

/// The transforms of one object, ascending by named-matrix id. Each changing operation given a
/// history set first puts a copy of the whole map into it; without a set nothing is recorded.
class NamedMatrixMap : public std::map<std::uint32_t, Math::Matrix> {
public:
    /// Inserts or overwrites the entry; true.
    bool SetMatrix(std::uint32_t id, const Math::Matrix& matrix, History::HistorySet* set);
    /// SetMatrix (target, GetMatrix (source)); true.
    bool CopyMatrix(std::uint32_t source, std::uint32_t target, History::HistorySet* set);
    /// A copy of the entry; the identity when the id is absent.
    Math::Matrix GetMatrix(std::uint32_t id) const;
    /// Erases the entry; false (nothing recorded) when absent.
    bool RemoveMatrix(std::uint32_t id, History::HistorySet* set);
    /// Overwrites the entry; false (nothing recorded) when absent.
    bool ReplaceMatrix(std::uint32_t id, const Math::Matrix& matrix, History::HistorySet* set);

private:
    // Puts the map's undo command into the set (when one is given).
    void Record(History::HistorySet* set);
};

} // namespace Tovo::NamedMatrices
