/*
 * Keeps the list of mask sets and relays change notices to the observers. A set gains this
 * container as observer on insertion and has its observers cleared on removal. The four notices
 * are dropped, not queued, while the history update counter is nonzero.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/layers/LayerContainerObserver.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <algorithm>

namespace Tovo::Layers {

LayerMaskContainer* LayerContainer::GetActiveMask() const
{
    const int index = m_Parameters->m_nActiveMask;
    // Inserting or removing a set leaves the index unchanged, so it can run past the end: index 2
    // with two sets gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_vecMasks.size())
        return nullptr;
    return m_vecMasks[static_cast<std::size_t>(index)];
}

void LayerContainer::InsertMaskSet(std::size_t index, LayerMaskContainer* set)
{
    if (!set)
        return;
    set->AddObserver(this);
    // Clamping keeps the iterator within the vector: index 9 with three sets appends at position
    // 3.
    m_vecMasks.insert(m_vecMasks.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_vecMasks.size())),
                      set);
}

bool LayerContainer::RemoveMaskSet(LayerMaskContainer* set)
{
    const auto it = std::find(m_vecMasks.begin(), m_vecMasks.end(), set);
    if (it == m_vecMasks.end())
        return false;
    set->ClearObservers();
    // Erases only the pointer; the set itself is not deleted here.
    m_vecMasks.erase(it);
    return true;
}

void LayerContainer::NotifyControls()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    for (LayerContainerObserver* observer : m_vecObservers)
        observer->NotifyControls();
}

void LayerContainer::NotifyVolumeImages()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    for (LayerContainerObserver* observer : m_vecObservers)
        observer->NotifyVolumeImages();
}

void LayerContainer::Notify3DView()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    for (LayerContainerObserver* observer : m_vecObservers)
        observer->Notify3DView();
}

void LayerContainer::NotifyModified()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    for (LayerContainerObserver* observer : m_vecObservers)
        observer->NotifyModified();
}

} // namespace Tovo::Layers
