#pragma once
// A group of scene items that move, show and hide together.

#include "tovo/geometry/Moveable.h"
#include "tovo/geometry/MoveableParameters.h"
#include "tovo/history/HistoryUpdateCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Math {
class MD5;
}

namespace Tovo::Geometry {

class GeometryGroupObserver;

/// The undoable state of a group; a group history command captures and restores it whole.
struct GeometryGroupParameters {
    /// The part shared with every scene item (the group starts without articulator motion).
    MoveableParameters item;
    /// The group's name.
    std::wstring name;
    /// The group's own id, unique in its scene.
    int groupId = 0;
    /// The group belongs to the objects before treatment (wafer report).
    bool beforeTreatment = true;
    /// The group belongs to the objects after treatment (wafer report).
    bool afterTreatment = false;
};

/// A scene item made of the scene's meshes and groups whose parent group id is this group's id.
/// The group holds no pointers to its members: membership is each member's parent group id, so
/// every walk over the members asks the owning scene.
/// Reference-counted like the meshes: the scene's list holds one reference and every history
/// command on the group one more, so a command that outlives the scene's Clear never touches
/// freed memory. Each holder calls Release and deletes the group when it was the last.
class GeometryGroup : public History::HistoryUpdateCounter, public Moveable {
public:
    /// A group of the owning scene, visible, white, not yet observed by the scene.
    explicit GeometryGroup(Geometry* owner);
    ~GeometryGroup() override;

    /// Repaint request to the observers, unless a history command applies to the group.
    void UpdateDrawing() override;
    /// Does nothing: a group draws nothing in the slice views.
    void UpdateViews() override;
    /// Geometry change to the observers, unless a history command applies to the group.
    void UpdateGeometry() override;
    /// State change to the observers, unless a history command applies to the group.
    void UpdateState() override;
    /// Modification to the observers, always.
    void StateModified() override;
    /// A snapshot of the parameter block into set, or one undo step of its own without a set.
    void RecordHistory(History::HistorySet* set) override;
    /// Calls function with the group, then with every member's ForEachItem (meshes, then groups).
    void ForEachItem(const std::function<void(Item3D*)>& function) override;
    /// True when a mesh of the group has a tooth id.
    bool IsTooth() override;
    /// 0 unless the scene shows manipulator handles; otherwise the base test.
    int HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings) override;
    /// Places the members' manipulators, then its own axes from their summed axes.
    void PlaceManipulator() override;
    /// The item part of the parameter block.
    MoveableParameters* GetParameters() override;
    /// The item part of the parameter block.
    const MoveableParameters* GetParameters() const override;
    /// A copy of the group and (through their own Duplicate) of its members; null on failure.
    Item3D* Duplicate(DuplicationContext* context) override;

    /// Adds a reference (a new group has one: its creator's).
    void AddRef();
    /// Drops a reference; true when that was the last one (the caller then deletes the group).
    bool Release();

    /// Appends an observer; null is ignored.
    void AddObserver(GeometryGroupObserver* observer);
    /// Empties the observer list.
    void RemoveAllObservers();
    /// The number of observers.
    int GetObserverCount() const;

    /// The whole undoable block.
    const GeometryGroupParameters& GetGroupParameters() const;
    /// Replaces the whole undoable block (history commands and the study reader).
    void SetGroupParameters(const GeometryGroupParameters& parameters);
    /// The group's own id.
    int GetId() const;
    /// Sets the group's own id (no history).
    void SetId(int id);
    /// A copy of the name.
    std::wstring GetName() const;
    /// Renames the group as one undo step; an unchanged name records nothing.
    void SetName(const std::wstring& name);
    /// Sets red, green and blue from a packed 0x00BBGGRR colour as one undo step (alpha kept).
    void SetColor(std::uint32_t packed);
    /// Whether the group follows the articulator's lower-jaw motion.
    bool IsMovingWithArticulator() const;
    /// Sets the articulator flag, recording into set (or its own step, then notifying).
    void SetMovesWithArticulator(bool value, History::HistorySet* set);
    /// Whether the group belongs to the objects before treatment.
    bool IsBeforeTreatment() const;
    /// Sets the before-treatment flag, recording into set (or its own step, then notifying).
    void SetBeforeTreatment(bool value, History::HistorySet* set);
    /// Whether the group belongs to the objects after treatment.
    bool IsAfterTreatment() const;
    /// Sets the after-treatment flag, recording into set (or its own step, then notifying).
    void SetAfterTreatment(bool value, History::HistorySet* set);
    /// Sets the colour's alpha, recording into set when given; no notification.
    void SetAlpha(float alpha, History::HistorySet* set);
    /// Sets the colour's alpha, as its own undo step when record is true, then notifies.
    void SetAlpha(float alpha, bool record);
    /// Feeds the visible and articulator flags (one byte each) and the id (4 bytes, LSB first).
    void AddToDigest(Math::MD5& digest) const;

private:
    // Stores one of the three flags of the block with the history and notifications that the
    // flag setters share.
    void SetFlag(bool& flag, bool value, History::HistorySet* set);

    std::vector<GeometryGroupObserver*> m_Observers;
    GeometryGroupParameters m_Parameters;
    int m_ReferenceCount = 1;
};

} // namespace Tovo::Geometry
