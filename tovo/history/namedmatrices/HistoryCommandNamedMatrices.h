#pragma once
// Undo step of one object's named-matrix map.

#include "tovo/history/HistoryCommand.h"
#include "tovo/namedmatrices/NamedMatrixMap.h"

namespace Tovo::History::NamedMatrices {

/// Holds a copy of an object's named-matrix map and exchanges it with the live map on every Swap
/// (kind 0 only); it sends no notification.
class HistoryCommandNamedMatrices : public HistoryCommand {
public:
    /// Command of the owner set (may be null) on map, holding a copy of state.
    HistoryCommandNamedMatrices(HistorySet* owner, int kind, Tovo::NamedMatrices::NamedMatrixMap* map,
                                const Tovo::NamedMatrices::NamedMatrixMap* state);

    /// Nothing.
    void BeginUpdate() override;
    /// Kind 0: exchanges the held map with the live one.
    void Swap() override;
    /// Nothing.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    Tovo::NamedMatrices::NamedMatrixMap* map;
    int kind;
    Tovo::NamedMatrices::NamedMatrixMap state;
};

} // namespace Tovo::History::NamedMatrices
