#pragma once
// The named transform matrices of a scene.

#include "tovo/math/Matrix.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::NamedMatrices {

class NamedMatricesOwner;

/// The id that stands for "no named matrix".
constexpr std::uint32_t kNoNamedMatrix = 0xFFFFFFFFu;

/// What the manager's undo step captures and the study file stores: the names by id and the two
/// role ids.
struct NamedMatricesRecord {
    std::map<std::uint32_t, std::wstring> names;
    std::uint32_t initialId = kNoNamedMatrix;
    std::uint32_t finalId = kNoNamedMatrix;
};

/// Keeps the scene's named matrices ("Initial position", "Final position" and the set-up's own):
/// their names and which one is the initial (reference) and the final (shown) arrangement. The
/// objects keep their transforms per id; the manager reaches them through its scene.
///
/// Every changing operation takes an optional history set. Given one, it only records into it;
/// without one it records into a set of its own, pushes it, then sends StateModified,
/// UpdateGeometry and UpdateState.
class NamedMatricesManager {
public:
    /// No names, both role ids kNoNamedMatrix.
    NamedMatricesManager() = default;
    virtual ~NamedMatricesManager() = default;

    NamedMatricesManager(const NamedMatricesManager&) = delete;
    NamedMatricesManager& operator=(const NamedMatricesManager&) = delete;

    /// The items the named matrices place, in the scene's order (null for a null entry).
    virtual std::vector<NamedMatricesOwner*> GetNamedMatricesOwners() = 0;
    /// The scene's state changed.
    virtual void UpdateState() = 0;
    /// The scene's items moved.
    virtual void UpdateGeometry() = 0;
    /// The scene changed; the study becomes modified.
    virtual void StateModified() = 0;
    /// Chooses the initial (reference) matrix; no item moves.
    virtual void SetInitialMatrix(std::uint32_t id, History::HistorySet* set);
    /// Moves every item to its transform for id, keeping its live one under the previous final id.
    virtual void SetFinalMatrix(std::uint32_t id, History::HistorySet* set);

    /// Enters a name under a new id (one more than the largest id); the new id.
    std::uint32_t AddNamedMatrix(const std::wstring& name, History::HistorySet* set);
    /// Enters a name under a new id and gives every item a copy of its transform for source; true.
    bool DuplicateNamedMatrix(std::uint32_t source, const std::wstring& name, History::HistorySet* set);
    /// Drops a named matrix and every item's transform for it; false for the last one.
    bool RemoveNamedMatrix(std::uint32_t id, History::HistorySet* set);
    /// Replaces the name under id (an absent id changes nothing); true.
    bool RenameNamedMatrix(std::uint32_t id, const std::wstring& name, History::HistorySet* set);
    /// Stores every item's live transform under the final id where it has an entry (records only the items).
    void StoreFinalMatrices(History::HistorySet* set);
    /// The owner's transform for id; false for a null owner.
    bool SetOwnerMatrix(NamedMatricesOwner* owner, std::uint32_t id, const Math::Matrix& matrix,
                        History::HistorySet* set);
    /// Once per scene: "Initial position" (identity for every item) and "Final position" (the
    /// items' live transforms); not undoable, nothing notified.
    void CreateInitialAndFinalPositions();

    /// The id of the initial matrix (kNoNamedMatrix: none).
    std::uint32_t GetInitialMatrixId() const { return m_Record.initialId; }
    /// The id of the final matrix (kNoNamedMatrix: none).
    std::uint32_t GetFinalMatrixId() const { return m_Record.finalId; }
    /// The names by id.
    const std::map<std::uint32_t, std::wstring>& GetNamedMatrices() const { return m_Record.names; }
    /// Names and role ids together.
    const NamedMatricesRecord& GetNamedMatricesRecord() const { return m_Record; }
    /// Takes names and role ids as they are (loading, undo); no item moves, nothing recorded.
    void SetNamedMatricesRecord(const NamedMatricesRecord& record) { m_Record = record; }

protected:
    // Pushes own (when made here) and sends the three notifications; nothing when the caller gave a set.
    void Finish(History::HistorySet* given, History::HistorySet* own);

private:
    // Puts the manager's undo command into set.
    void RecordNamesStep(History::HistorySet* set);
    // The first id in ascending order other than id (kNoNamedMatrix when none).
    std::uint32_t FirstOtherId(std::uint32_t id) const;
    // One more than the largest id.
    std::uint32_t NewId() const;

    NamedMatricesRecord m_Record;
};

} // namespace Tovo::NamedMatrices
