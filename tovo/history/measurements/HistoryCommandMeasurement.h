#pragma once
// Undo of the items of the measurement model: the state record, removal and addition.

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistoryRefresh.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tovo::History::Measurements {

/// Whether Item has RestoredByHistory(): what the item brings in step with itself once undo or
/// redo has given it back its record.
template <class Item, class = void>
struct HasRestoredByHistory : std::false_type {};
template <class Item>
struct HasRestoredByHistory<Item, std::void_t<decltype(std::declval<Item&>().RestoredByHistory())>> : std::true_type {};

/// One edit of a measurement, reference plane or guide of a scene. Item is the item's class: it
/// names its record type Item::State, hands out its live record with GetState and finds the
/// scene list it lives in with Item::SceneList. A state command copies the record when it is
/// made and exchanges it with the live one at every Swap; removal and addition are one command
/// whose kind flips at every Swap, and while the item is out of the scene the command owns it.
template <class Item>
class HistoryCommandMeasurement : public HistoryCommand {
public:
    /// What a command captures and restores.
    enum Kind : int {
        State = 0,   ///< the item's state record
        Removed = 1, ///< the item was taken out of the scene (owned here meanwhile)
        Added = 2    ///< the item was put into the scene
    };

    /// An added or removed item; index is where a removed item goes back (-1: the end).
    HistoryCommandMeasurement(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene, Item* item, int index)
        : HistoryCommand(owner), scene(scene), item(item), kind(kind), index(index)
    {
    }
    /// A state command holding a copy of record.
    HistoryCommandMeasurement(HistorySet* owner, int kind, Tovo::Geometry::Geometry* scene, Item* item,
                              const typename Item::State& record)
        : HistoryCommand(owner), scene(scene), item(item), kind(kind), index(-1), state(record)
    {
    }
    ~HistoryCommandMeasurement() override { Release(); }

    /// Raises the scene's counter.
    void BeginUpdate() override
    {
        if (scene)
            scene->BeginHistoryUpdate();
    }

    /// Exchanges the record, or puts the item back into or takes it out of its scene list.
    void Swap() override
    {
        if (!item)
            return;
        if (kind == State) {
            std::swap(state, item->GetState());
            return;
        }
        if (!scene)
            return;
        auto& list = Item::SceneList(*scene);
        if (kind == Removed) {
            if (index < 0 || index > static_cast<int>(list.size()))
                list.push_back(item);
            else
                list.insert(list.begin() + index, item);
            kind = Added;
        } else if (kind == Added) {
            list.erase(std::remove(list.begin(), list.end(), item), list.end());
            kind = Removed;
        }
    }

    /// An item in its scene that keeps others in step with it does so first; then lowers the
    /// scene's counter, UpdateState and UpdateGeometry.
    void EndUpdate() override
    {
        if constexpr (HasRestoredByHistory<Item>::value) {
            if (item && kind != Removed)
                item->RestoredByHistory();
        }
        EndHistoryUpdateAndRefresh(scene);
    }

    /// An item out of the scene is deleted.
    void Release() override
    {
        if (kind == Removed)
            delete item;
        item = nullptr;
    }

    /// The current kind (flips for the add and remove kinds).
    int GetKind() const { return kind; }

private:
    Tovo::Geometry::Geometry* scene;
    Item* item;
    int kind;
    int index;
    typename Item::State state;
};

} // namespace Tovo::History::Measurements
