#pragma once
// A named, coloured selection over the whole volume: at most one mask per layer.

#include "tovo/history/HistoryUpdateCounter.h"
#include "tovo/layers/LayerMaskProperties.h"

#include <map>
#include <memory>
#include <vector>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Layers {

class Layer;
class LayerContainer;
class LayerMask;
class LayerMaskContainerObserver;

/// A mask set. It owns its masks; layers without a mask of their own share one all-clear spare.
class LayerMaskContainer : public Tovo::History::HistoryUpdateCounter {
public:
    /// Empty set of a volume, named and coloured after the next palette entry.
    explicit LayerMaskContainer(LayerContainer* owner);
    /// Deletes every mask.
    ~LayerMaskContainer();

    LayerMaskContainer(const LayerMaskContainer&) = delete;
    LayerMaskContainer& operator=(const LayerMaskContainer&) = delete;

    /// Makes mask (owned from now on; null creates one) the mask of layer; false on failure.
    bool AddLayerMask(const Layer* layer, LayerMask* mask);
    /// The layer's mask or the shared spare; null for a null layer or without memory.
    LayerMask* GetLayerMask(const Layer* layer);
    /// Whether the layer has a mask of its own.
    bool HasLayerMask(const Layer* layer) const;
    /// Deletes every mask and the spare.
    void Clear();
    /// Appends a non-null observer.
    void AddObserver(LayerMaskContainerObserver* observer);
    /// Forgets every observer.
    void ClearObservers();
    /// The observers, in registration order.
    const std::vector<LayerMaskContainerObserver*>& GetObservers() const { return m_vecObservers; }
    /// Changes the colour with undo (into the set, or as its own step); nothing when the packed
    /// RGB is unchanged.
    void SetColor(const Tovo::Math::Color& color, Tovo::History::HistorySet* set);
    /// Changes the name with undo (into the set, or as its own step); nothing when unchanged.
    void SetName(const std::wstring& name, Tovo::History::HistorySet* set);
    /// The overlay colour.
    const Tovo::Math::Color& GetColor() const { return m_Properties.m_Color; }
    /// The name.
    const std::wstring& GetName() const { return m_Properties.m_strName; }
    /// 0 the volume's own sets, 1 the set of an airway measurement.
    int GetKind() const { return m_Properties.m_nKind; }
    /// Sets the kind (the airway measurement sets 1).
    void SetKind(int kind) { m_Properties.m_nKind = kind; }
    /// Exchanges the properties with another block (the property command's Swap).
    void SwapProperties(LayerMaskProperties& other);
    /// The properties.
    const LayerMaskProperties& GetProperties() const { return m_Properties; }
    /// The volume it belongs to.
    LayerContainer* GetOwner() const { return m_pOwner; }
    /// The masks by layer.
    const std::map<const Layer*, std::unique_ptr<LayerMask>>& GetMasks() const { return m_mapMasks; }

private:
    // Records the properties as they are (set, or a new set pushed as its own step).
    void RecordProperties(Tovo::History::HistorySet* set);
    // The three notification passes after a property change.
    void NotifyPropertyChanged();

    std::map<const Layer*, std::unique_ptr<LayerMask>> m_mapMasks;
    std::unique_ptr<LayerMask> m_pEmptyMask;
    LayerMaskProperties m_Properties;
    LayerContainer* m_pOwner;
    std::vector<LayerMaskContainerObserver*> m_vecObservers;
};

} // namespace Tovo::Layers
