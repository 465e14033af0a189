/*
 * Moves an item to its stored transform, or to the identity when id has no entry, and saves the
 * displaced one under the manager's final id.
 */
#include "tovo/namedmatrices/NamedMatricesOwner.h"

#include "tovo/namedmatrices/NamedMatricesManager.h"

namespace Tovo::NamedMatrices {

bool NamedMatricesOwner::ApplyNamedMatrix(std::uint32_t id, History::HistorySet* set)
{
    const std::uint32_t previousFinal = m_Manager ? m_Manager->GetFinalMatrixId() : kNoNamedMatrix;
    Math::Matrix live;
    ExchangeMatrix(live, m_Matrices.GetMatrix(id));
    return m_Matrices.ReplaceMatrix(previousFinal, live, set);
}

} // namespace Tovo::NamedMatrices
