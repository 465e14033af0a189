#pragma once
// Undo of implant edits: the state snapshot, removal and addition.

#include "tovo/history/HistoryCommand.h"
#include "tovo/implants/ImplantParameters.h"

#include <memory>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Implants {
class Implant;
class ImplantSettings;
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
        Added = 2,   ///< the implant was put into the scene
        Definition = 3 ///< the implant's definition was replaced (the other one held here)
    };

    /// Command of a kind on an implant of scene (may be null); a state command snapshots the
    /// implant's state now.
    HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                          Tovo::Implants::Implant* implant);
    /// A removed implant that goes back to index of the implant list (-1: the end).
    HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                          Tovo::Implants::Implant* implant, int index);
    /// The definition the implant had before it was replaced (kind Definition).
    HistoryCommandImplant(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene,
                          Tovo::Implants::Implant* implant,
                          std::shared_ptr<Tovo::Implants::ImplantSettings> previous);
    ~HistoryCommandImplant() override;

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the captured state or the implant's presence with the live one.
    void Swap() override;
    /// Lowers the scene's counter and notifies once.
    void EndUpdate() override;
    /// An implant out of the scene is deleted; a held definition is dropped.
    void Release() override;

    /// The current kind (flips for the add and remove kinds).
    int GetKind() const { return kind; }

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Implants::Implant* implant;
    int kind;
    int index = -1;
    Tovo::Implants::ImplantParameters state;
    std::shared_ptr<Tovo::Implants::ImplantSettings> definition;
};

} // namespace Tovo::History::Implants
