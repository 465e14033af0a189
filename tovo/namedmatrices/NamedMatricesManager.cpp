/*
 * Edits the scene's matrix names and its two role ids, and passes the matching transform changes
 * on to the items. An edit records the old names and roles before it changes m_Record, and ends in
 * Finish, which pushes and notifies only if the caller gave no history set. Operations can thus
 * nest: a removal that calls SetFinalMatrix with its own set stays one undo step.
 */
#include "tovo/namedmatrices/NamedMatricesManager.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/namedmatrices/HistoryCommandNamedMatricesManager.h"
#include "tovo/namedmatrices/NamedMatricesOwner.h"

#include <QCoreApplication>

#include <memory>
#include <new>

namespace Tovo::NamedMatrices {

// Must run before m_Record is changed, since the command is handed the record as it stands.
// Without a set, which also happens when its allocation failed, nothing is recorded.
void NamedMatricesManager::RecordNamesStep(History::HistorySet* set)
{
    if (set)
        set->AddCommand(new (std::nothrow) History::NamedMatrices::HistoryCommandNamedMatricesManager(
            set, 0, this, &m_Record));
}

void NamedMatricesManager::Finish(History::HistorySet* given, History::HistorySet* own)
{
    if (given)
        return;
    // own is null when its allocation failed; the change then stands without an undo step, but the
    // scene is still notified.
    if (own)
        History::HistoryManager::GetInstance()->PushSet(own);
    StateModified();
    UpdateGeometry();
    UpdateState();
}

std::uint32_t NamedMatricesManager::FirstOtherId(std::uint32_t id) const
{
    for (const auto& entry : m_Record.names)
        if (entry.first != id)
            return entry.first;
    return kNoNamedMatrix;
}

// Gaps are not refilled: ids 1 and 3 give 4. Once 3 is removed the next id is 2, so a removed
// largest id can come back.
std::uint32_t NamedMatricesManager::NewId() const
{
    return m_Record.names.empty() ? 1 : m_Record.names.rbegin()->first + 1;
}

void NamedMatricesManager::SetInitialMatrix(std::uint32_t id, History::HistorySet* set)
{
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    RecordNamesStep(set ? set : own);
    m_Record.initialId = id;
    Finish(set, own);
}

void NamedMatricesManager::SetFinalMatrix(std::uint32_t id, History::HistorySet* set)
{
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    History::HistorySet* target = set ? set : own;
    // The items' live transforms go under the old final id before the role is recorded: undone,
    // the role's step moves the items back from that entry while it still holds them, and only
    // then does the entry get back what it held before (stale when an item moved since, by a
    // stripping say).
    for (NamedMatricesOwner* owner : GetNamedMatricesOwners())
        if (owner)
            owner->ApplyNamedMatrix(id, target);
    RecordNamesStep(target);
    // Changed only after the loop, because ApplyNamedMatrix reads the current final id to know
    // where each item's live transform belongs.
    m_Record.finalId = id;
    Finish(set, own);
}

std::uint32_t NamedMatricesManager::AddNamedMatrix(const std::wstring& name, History::HistorySet* set)
{
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    RecordNamesStep(set ? set : own);
    const std::uint32_t id = NewId();
    m_Record.names[id] = name;
    Finish(set, own);
    return id;
}

bool NamedMatricesManager::DuplicateNamedMatrix(std::uint32_t source, const std::wstring& name,
                                                History::HistorySet* set)
{
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    History::HistorySet* target = set ? set : own;
    RecordNamesStep(target);
    // The stored entries of the final matrix may be stale; the copy takes the live transforms.
    if (source == m_Record.finalId)
        StoreFinalMatrices(target);
    const std::uint32_t id = NewId();
    m_Record.names[id] = name;
    // An item without an entry for source gets the identity, as GetMatrix returns that for an
    // absent id.
    for (NamedMatricesOwner* owner : GetNamedMatricesOwners())
        if (owner)
            owner->GetNamedMatrixMap().CopyMatrix(source, id, target);
    Finish(set, own);
    return true;
}

bool NamedMatricesManager::RemoveNamedMatrix(std::uint32_t id, History::HistorySet* set)
{
    // Two names at least, so that FirstOtherId finds a replacement for either role.
    if (m_Record.names.size() < 2)
        return false;
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    History::HistorySet* target = set ? set : own;
    RecordNamesStep(target);
    if (id == m_Record.initialId)
        m_Record.initialId = FirstOtherId(id);
    // Moves the items while id is still a name and an entry. With ids 1 and 2 and 2 final, they go
    // to their transforms for 1. Recording into target keeps this within the removal's undo step.
    if (id == m_Record.finalId)
        SetFinalMatrix(FirstOtherId(id), target);
    m_Record.names.erase(id);
    // The items must drop their entries too, since NewId can hand out the same id again.
    for (NamedMatricesOwner* owner : GetNamedMatricesOwners())
        if (owner)
            owner->GetNamedMatrixMap().RemoveMatrix(id, target);
    Finish(set, own);
    return true;
}

bool NamedMatricesManager::RenameNamedMatrix(std::uint32_t id, const std::wstring& name, History::HistorySet* set)
{
    History::HistorySet* own = set ? nullptr : new (std::nothrow) History::HistorySet();
    RecordNamesStep(set ? set : own);
    const auto it = m_Record.names.find(id);
    if (it != m_Record.names.end())
        it->second = name;
    Finish(set, own);
    return true;
}

void NamedMatricesManager::StoreFinalMatrices(History::HistorySet* set)
{
    for (NamedMatricesOwner* owner : GetNamedMatricesOwners()) {
        if (!owner)
            continue;
        Math::Matrix live;
        owner->GetCurrentMatrix(live);
        // ReplaceMatrix rather than SetMatrix: an item without an entry for the final id must not
        // gain one here.
        owner->GetNamedMatrixMap().ReplaceMatrix(m_Record.finalId, live, set);
    }
}

bool NamedMatricesManager::SetOwnerMatrix(NamedMatricesOwner* owner, std::uint32_t id, const Math::Matrix& matrix,
                                          History::HistorySet* set)
{
    return owner && owner->GetNamedMatrixMap().SetMatrix(id, matrix, set);
}

void NamedMatricesManager::CreateInitialAndFinalPositions()
{
    if (m_Record.initialId != kNoNamedMatrix || m_Record.finalId != kNoNamedMatrix)
        return;
    // Recorded into a set that is thrown away: the creation is no undo step.
    auto scratch = std::make_unique<History::HistorySet>();
    // A given set makes Finish return at once, so no notification goes out. With no names yet the
    // ids become 1 and 2.
    m_Record.initialId =
        AddNamedMatrix(QCoreApplication::translate("QLabel", "Initial position").toStdWString(), scratch.get());
    m_Record.finalId =
        AddNamedMatrix(QCoreApplication::translate("QLabel", "Final position").toStdWString(), scratch.get());
    for (NamedMatricesOwner* owner : GetNamedMatricesOwners()) {
        if (!owner)
            continue;
        Math::Matrix live;
        owner->GetCurrentMatrix(live);
        owner->GetNamedMatrixMap().SetMatrix(m_Record.initialId, Math::Matrix(), scratch.get());
        owner->GetNamedMatrixMap().SetMatrix(m_Record.finalId, live, scratch.get());
    }
}

} // namespace Tovo::NamedMatrices
