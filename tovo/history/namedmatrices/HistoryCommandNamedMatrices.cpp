/*
 * Keeps a copy of a named-matrix map and trades it with the live map on each Swap of kind 0, so
 * undo and redo are the same step.
 */
#include "tovo/history/namedmatrices/HistoryCommandNamedMatrices.h"

#include <utility>

namespace Tovo::History::NamedMatrices {

HistoryCommandNamedMatrices::HistoryCommandNamedMatrices(HistorySet* owner, int kind,
                                                         Tovo::NamedMatrices::NamedMatrixMap* map,
                                                         const Tovo::NamedMatrices::NamedMatrixMap* state)
    : HistoryCommand(owner), map(map), kind(kind)
{
    // With a null state the held map stays default-constructed, and that is what the first Swap
    // hands to the object.
    if (state)
        this->state = *state;
}

void HistoryCommandNamedMatrices::BeginUpdate() {}

void HistoryCommandNamedMatrices::Swap()
{
    if (map && kind == 0)
        std::swap(*map, state);
}

void HistoryCommandNamedMatrices::EndUpdate() {}

void HistoryCommandNamedMatrices::Release() {}

} // namespace Tovo::History::NamedMatrices
