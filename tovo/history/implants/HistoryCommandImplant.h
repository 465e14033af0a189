#pragma once
// Undo of implant edits: the state snapshot, removal and addition.

#include "tovo/history/HistoryCommand.h"
#include "tovo/implants/ImplantParameters.h"

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Implants {
class Implant;
}

namespace Tovo::History::Implants {

/// One edit of an implant of a scene. Removal and addition are one command whose kind flips at
/// every Swap; while the implant is out of the scene the command owns it.
class HistoryCommandImplant : public HistoryCommand {
public:
    /// What a command captures and restores.
    enum Kind : int {
        State = 0,   ///< the implant's state record
        Removed = 1, ///< the implant was taken out of the scene (owned here meanwhile)
        Added = 2    ///< the implant was put into the scene
    };

    /// Command of a kind on an implant of scene (may be null); a state command snapshots the
    /// implant's state now.
    HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                          Tovo::Implants::Implant* implant);
    /// A removed implant that goes back to index of the implant list (-1: the end).
    HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                          Tovo::Implants::Implant* implant, int index);
    ~HistoryCommandImplant() override;

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the captured state or the implant's presence with the live one.
    void Swap() override;
    /// Lowers the scene's counter and notifies once.
    void EndUpdate() override;
    /// An implant out of the scene is deleted.
    void Release() override;

    /// The current kind (flips for the add and remove kinds).
    int GetKind() const { return kind; }

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Implants::Implant* implant;
    int kind;
    int index = -1;
    Tovo::Implants::ImplantParameters state;
};

} // namespace Tovo::History::Implants
