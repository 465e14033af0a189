#pragma once
// Undo of the edits of one help line of a cephalometric analysis: its end points and its name.

#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/history/HistoryCommand.h"

namespace Tovo::History::Cephalometry {

class HistoryCommandCephalometryHelpLine : public HistoryCommand {
public:
    /// The help line changed: exchanges it with the copy.
    static constexpr int HelpLineChanged = 0;

    /// Copies the help line as it is now.
    HistoryCommandCephalometryHelpLine(HistorySet* owner, int kind, Tovo::Cephalometry::Cephalometry* cephalometry,
                                       Tovo::Cephalometry::CephalometryHelpLine* line);

    /// Does nothing.
    void BeginUpdate() override;
    void Swap() override;
    /// UpdateState and UpdateGeometry of the analysis's scene.
    void EndUpdate() override;
    /// Does nothing: the help line belongs to its analysis or to the command that removed it.
    void Release() override;

private:
    int kind;
    Tovo::Cephalometry::Cephalometry* cephalometry;
    Tovo::Cephalometry::CephalometryHelpLine* line;
    Tovo::Cephalometry::CephalometryHelpLine copy;
};

} // namespace Tovo::History::Cephalometry
