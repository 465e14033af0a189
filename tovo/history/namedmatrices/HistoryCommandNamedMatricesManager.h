#pragma once
// Undo step of a scene's named-matrix names and role ids.

#include "tovo/history/HistoryCommand.h"
#include "tovo/namedmatrices/NamedMatricesManager.h"

namespace Tovo::History::NamedMatrices {

/// Holds a copy of a manager's names and role ids. Swap (kind 0 only) first moves the objects
/// back to the held final matrix when it differs from the live one, then exchanges the records.
class HistoryCommandNamedMatricesManager : public HistoryCommand {
public:
    /// Command of the owner set (may be null) on manager, holding a copy of state.
    HistoryCommandNamedMatricesManager(HistorySet* owner, int kind, Tovo::NamedMatrices::NamedMatricesManager* manager,
                                       const Tovo::NamedMatrices::NamedMatricesRecord* state);

    /// Nothing.
    void BeginUpdate() override;
    /// Kind 0: switches the final matrix back where needed and exchanges the records.
    void Swap() override;
    /// The manager's UpdateGeometry, then UpdateState.
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    Tovo::NamedMatrices::NamedMatricesManager* manager;
    int kind;
    Tovo::NamedMatrices::NamedMatricesRecord state;
};

} // namespace Tovo::History::NamedMatrices
