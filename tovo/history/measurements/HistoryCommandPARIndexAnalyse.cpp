/*
 * Undoes and redoes hand-entered PAR items by exchanging the kept entries with the live ones,
 * between raising and lowering the owning scene's update counter.
 */
#include "tovo/history/measurements/HistoryCommandPARIndexAnalyse.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"

#include <utility>

namespace Tovo::History::Measurements {

HistoryCommandPARIndexAnalyse::HistoryCommandPARIndexAnalyse(HistorySet* owner,
                                                             Tovo::Measurements::PARIndexAnalyse* analyse,
                                                             const Tovo::Measurements::PARIndexAnalyse::Entries& entries)
    : HistoryCommand(owner), analyse(analyse), entries(entries)
{
}

void HistoryCommandPARIndexAnalyse::BeginUpdate()
{
    if (analyse && analyse->GetOwner())
        analyse->GetOwner()->BeginHistoryUpdate();
}

void HistoryCommandPARIndexAnalyse::Swap()
{
    // After the exchange the command holds the entries just replaced, so the same call serves undo
    // and redo in turn; a null analysis leaves the kept entries untouched.
    if (analyse)
        std::swap(entries, analyse->GetEntries());
}

void HistoryCommandPARIndexAnalyse::EndUpdate()
{
    Tovo::Geometry::Geometry* scene = analyse ? analyse->GetOwner() : nullptr;
    EndHistoryUpdateAndRefresh(scene);
}

} // namespace Tovo::History::Measurements
