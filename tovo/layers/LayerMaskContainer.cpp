/*
 * Maintains a mask set keyed by layer address, with one clear spare standing in for layers that
 * have no entry. AddLayerMask takes ownership and holds new masks to the size of those already
 * stored. The name and colour setters first record the current properties for undo, then change
 * them, then notify the observers; recording later would capture the new value instead. Observers
 * and the owning volume are plain pointers that are not deleted here.
 */
#include "tovo/layers/LayerMaskContainer.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/layers/HistoryCommandLayerMaskContainer.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainerObserver.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/NamedColors.h"

#include <new>
#include <utility>

namespace Tovo::Layers {

LayerMaskContainer::LayerMaskContainer(LayerContainer* owner) : m_pOwner(owner)
{
    // One palette call supplies both parts: the name through its argument and the packed colour as
    // its result.
    const int packed = Tovo::Utils::NextNamedColor(m_Properties.m_strName);
    m_Properties.m_Color.SetRGB(static_cast<std::uint32_t>(packed));
    m_Properties.m_Color.a = 1.0f;
}

LayerMaskContainer::~LayerMaskContainer() { Clear(); }

bool LayerMaskContainer::AddLayerMask(const Layer* layer, LayerMask* mask)
{
    // A mask handed in stays the caller's when it is refused.
    if (!layer)
        return false;
    // The smart pointer frees a mask created here on every early return. A mask from the caller
    // has to be released on refusal, or it would be deleted while the caller still holds it.
    std::unique_ptr<LayerMask> owned(mask);
    if (!owned) {
        owned.reset(new (std::nothrow) LayerMask());
        if (!owned) {
            Tovo::Utils::WriteLog("LayerMaskContainer::AddLayerMask memory error (1)");
            return false;
        }
        if (!owned->Create(layer->GetWidth(), layer->GetHeight())) {
            Tovo::Utils::WriteLog("LayerMaskContainer::AddLayerMask memory error (2)");
            return false;
        }
    }
    if (!m_mapMasks.empty()) {
        // The first entry serves as the size reference. Even a replacement for the only mask must
        // match it, until Clear empties the map.
        const LayerMask& first = *m_mapMasks.begin()->second;
        if (owned->GetWidth() != first.GetWidth() || owned->GetHeight() != first.GetHeight()) {
            Tovo::Utils::WriteLog("LayerMaskContainer::AddLayerMask new mask have different size");
            if (mask)
                owned.release();
            return false;
        }
    }
    // Assigning over an existing entry deletes that layer's previous mask, so pointers to it
    // obtained earlier become invalid.
    m_mapMasks[layer] = std::move(owned);
    // Failing to get the spare does not fail the call, because GetLayerMask tries again when it
    // needs one.
    if (!m_pEmptyMask) {
        const LayerMask& first = *m_mapMasks.begin()->second;
        std::unique_ptr<LayerMask> spare(new (std::nothrow) LayerMask());
        if (spare && spare->Create(first.GetWidth(), first.GetHeight()))
            m_pEmptyMask = std::move(spare);
    }
    return true;
}

// Check HasLayerMask before writing through the result: a bit set in the spare would appear in
// every layer that has no mask of its own.
LayerMask* LayerMaskContainer::GetLayerMask(const Layer* layer)
{
    if (!layer)
        return nullptr;
    const auto it = m_mapMasks.find(layer);
    if (it != m_mapMasks.end())
        return it->second.get();
    // The spare takes the size of the layer asked for here and is then kept until Clear.
    if (!m_pEmptyMask) {
        std::unique_ptr<LayerMask> spare(new (std::nothrow) LayerMask());
        if (!spare || !spare->Create(layer->GetWidth(), layer->GetHeight()))
            return nullptr;
        m_pEmptyMask = std::move(spare);
    }
    return m_pEmptyMask.get();
}

bool LayerMaskContainer::HasLayerMask(const Layer* layer) const
{
    return layer && m_mapMasks.count(layer) != 0;
}

void LayerMaskContainer::Clear()
{
    m_mapMasks.clear();
    m_pEmptyMask.reset();
}

void LayerMaskContainer::AddObserver(LayerMaskContainerObserver* observer)
{
    if (observer)
        m_vecObservers.push_back(observer);
}

void LayerMaskContainer::ClearObservers() { m_vecObservers.clear(); }

void LayerMaskContainer::SwapProperties(LayerMaskProperties& other) { std::swap(m_Properties, other); }

void LayerMaskContainer::RecordProperties(Tovo::History::HistorySet* set)
{
    // A given set only receives the command; a set created here is pushed to the history once the
    // command has been added.
    Tovo::History::HistorySet* target = set ? set : new (std::nothrow) Tovo::History::HistorySet();
    if (!target)
        return;
    target->AddCommand(new (std::nothrow) Tovo::History::Layers::HistoryCommandLayerMaskContainer(
        target, 0, m_pOwner, this, m_Properties));
    if (!set)
        Tovo::History::HistoryManager::GetInstance()->PushSet(target);
}

void LayerMaskContainer::NotifyPropertyChanged()
{
    using Notify = void (LayerMaskContainerObserver::*)();
    // Each pass reaches all observers before the next begins, so the modified notice goes out
    // before controls refresh, and controls refresh before images are rebuilt.
    for (Notify notify : {&LayerMaskContainerObserver::NotifyModified,
                          &LayerMaskContainerObserver::NotifyControls,
                          &LayerMaskContainerObserver::NotifyVolumeImages}) {
        // The counter is read again before each pass, so a non-zero value stops the remaining
        // passes even if it was raised during an earlier one.
        if (GetHistoryUpdateCounter() != 0)
            return;
        // Observers must not be added or cleared from within a notification, as that can
        // invalidate this loop's iterators.
        for (LayerMaskContainerObserver* observer : m_vecObservers)
            (observer->*notify)();
    }
}

void LayerMaskContainer::SetColor(const Tovo::Math::Color& color, Tovo::History::HistorySet* set)
{
    if (color.ToRGB() == m_Properties.m_Color.ToRGB())
        return;
    RecordProperties(set);
    m_Properties.m_Color = color;
    NotifyPropertyChanged();
}

void LayerMaskContainer::SetName(const std::wstring& name, Tovo::History::HistorySet* set)
{
    if (name == m_Properties.m_strName)
        return;
    RecordProperties(set);
    m_Properties.m_strName = name;
    NotifyPropertyChanged();
}

} // namespace Tovo::Layers
