/*
 * Trades a whole help line with a stored copy, so the same Swap serves undo and redo and the copy
 * holds whichever version is not in use. EndUpdate passes the change on to the analysis.
 */
#include "tovo/history/cephalometry/HistoryCommandCephalometryHelpLine.h"

#include "tovo/cephalometry/Cephalometry.h"

#include <utility>

namespace Tovo::History::Cephalometry {

// Without a line the copy is built from the analysis just to be initialised; Swap then leaves it
// alone.
HistoryCommandCephalometryHelpLine::HistoryCommandCephalometryHelpLine(
    HistorySet* owner, int kind, Tovo::Cephalometry::Cephalometry* cephalometry,
    Tovo::Cephalometry::CephalometryHelpLine* line)
    : HistoryCommand(owner), kind(kind), cephalometry(cephalometry), line(line),
      copy(line ? *line : Tovo::Cephalometry::CephalometryHelpLine(cephalometry))
{
}

void HistoryCommandCephalometryHelpLine::BeginUpdate() {}

void HistoryCommandCephalometryHelpLine::Swap()
{
    if (line && kind == HelpLineChanged)
        std::swap(*line, copy);
}

void HistoryCommandCephalometryHelpLine::EndUpdate()
{
    if (!cephalometry)
        return;
    cephalometry->NotifyUpdateState();
    cephalometry->NotifyUpdateGeometry();
}

void HistoryCommandCephalometryHelpLine::Release() {}

} // namespace Tovo::History::Cephalometry
