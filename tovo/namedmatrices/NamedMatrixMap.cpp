/*
 * Keeps one transform per id and records the whole map before a change, so that undo can put it
 * back. SetMatrix creates an absent entry; ReplaceMatrix and RemoveMatrix do nothing for one and
 * record nothing, and the manager relies on that difference.
 */
#include "tovo/namedmatrices/NamedMatrixMap.h"

#include "tovo/history/HistorySet.h"
#include "tovo/history/namedmatrices/HistoryCommandNamedMatrices.h"

#include <new>

namespace Tovo::NamedMatrices {

bool NamedMatrixMap::SetMatrix(std::uint32_t id, const Math::Matrix& matrix, History::HistorySet* set)
{
    Record(set);
    (*this)[id] = matrix;
    return true;
}

bool NamedMatrixMap::CopyMatrix(std::uint32_t source, std::uint32_t target, History::HistorySet* set)
{
    // GetMatrix returns a copy, so the insertion cannot disturb the source, even when both ids are
    // equal.
    return SetMatrix(target, GetMatrix(source), set);
}

Math::Matrix NamedMatrixMap::GetMatrix(std::uint32_t id) const
{
    const auto it = find(id);
    return it == end() ? Math::Matrix() : it->second;
}

bool NamedMatrixMap::RemoveMatrix(std::uint32_t id, History::HistorySet* set)
{
    const auto it = find(id);
    if (it == end())
        return false;
    Record(set);
    erase(it);
    return true;
}

bool NamedMatrixMap::ReplaceMatrix(std::uint32_t id, const Math::Matrix& matrix, History::HistorySet* set)
{
    const auto it = find(id);
    if (it == end())
        return false;
    Record(set);
    it->second = matrix;
    return true;
}

void NamedMatrixMap::Record(History::HistorySet* set)
{
    if (set)
        set->AddCommand(new (std::nothrow) History::NamedMatrices::HistoryCommandNamedMatrices(set, 0, this, this));
}

} // namespace Tovo::NamedMatrices
