#pragma once
// Undo of the hand-entered items of a PAR index analysis.

#include "tovo/history/HistoryCommand.h"
#include "tovo/measurements/PARIndexAnalyse.h"

namespace Tovo::History::Measurements {

/// Keeps the thirteen entries of a PAR index analysis and exchanges them with the live ones.
class HistoryCommandPARIndexAnalyse : public HistoryCommand {
public:
    HistoryCommandPARIndexAnalyse(HistorySet* owner, Tovo::Measurements::PARIndexAnalyse* analyse,
                                  const Tovo::Measurements::PARIndexAnalyse::Entries& entries);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the kept entries with the analysis's.
    void Swap() override;
    /// Lowers the scene's counter, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    void Release() override {}

private:
    Tovo::Measurements::PARIndexAnalyse* analyse;
    Tovo::Measurements::PARIndexAnalyse::Entries entries;
};

} // namespace Tovo::History::Measurements
