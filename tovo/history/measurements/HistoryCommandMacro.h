#pragma once
// Undo of the edits of a scene's measurement programs.

#include "tovo/history/HistoryCommand.h"
#include "tovo/measurements/MacroProgramItem.h"

#include <string>

namespace Tovo::Measurements {
class MacroProgram;
class MacroProgramList;
class Measurement;
}

namespace Tovo::History::Measurements {

/// One edit of a measurement-program list. Kind 0 keeps the current program and item indices;
/// 1 and 2 a program removed from and added to the list at an index, 3 and 4 the same for a step
/// of a program (every Swap turns a removal and an addition into each other; the command owns a
/// removed program or step); 5 a program's name; 6 a step's view and measurement.
class HistoryCommandMacro : public HistoryCommand {
public:
    enum Kind { Selection = 0, ProgramRemoved, ProgramAdded, ItemRemoved, ItemAdded, ProgramName, ItemView };

    /// Kind 0.
    HistoryCommandMacro(HistorySet* owner, Tovo::Measurements::MacroProgramList* list);
    /// Kinds 1 and 2 (index -1: at the end), and 5 (index unused).
    HistoryCommandMacro(HistorySet* owner, Kind kind, Tovo::Measurements::MacroProgramList* list,
                        Tovo::Measurements::MacroProgram* program, int index);
    /// Kinds 3 and 4.
    HistoryCommandMacro(HistorySet* owner, Kind kind, Tovo::Measurements::MacroProgramList* list,
                        Tovo::Measurements::MacroProgram* program, Tovo::Measurements::MacroProgramItem* item,
                        int index);
    /// Kind 6 with a copy of the step's view and its measurement; replaced tells that the edit
    /// puts another measurement in the step, so that the command owns the one it keeps.
    HistoryCommandMacro(HistorySet* owner, Tovo::Measurements::MacroProgramList* list,
                        Tovo::Measurements::MacroProgramItem* item, bool replaced);
    ~HistoryCommandMacro() override { Release(); }

    /// Raises the scene's counter.
    void BeginUpdate() override;
    void Swap() override;
    /// Lowers the scene's counter, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    /// Frees the program, step or measurement the command owns.
    void Release() override;

    Kind GetKind() const { return kind; }

private:
    Tovo::Measurements::MacroProgramList* list;
    Kind kind;
    Tovo::Measurements::MacroProgram* program = nullptr;
    Tovo::Measurements::MacroProgramItem* item = nullptr;
    int index = -1;
    int currentProgram = 0;
    int currentItem = 0;
    std::wstring name;
    Tovo::Measurements::MacroProgramView view;
    Tovo::Measurements::Measurement* measurement = nullptr;
    bool ownsMeasurement = false;
};

} // namespace Tovo::History::Measurements
