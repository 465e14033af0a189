#pragma once
// An implant definition: names, colour and the stack of layers.

#include "tovo/implants/ImplantLayer.h"
#include "tovo/math/Color.h"

#include <map>
#include <memory>
#include <string>

namespace Tovo::Implants {

/// One implant model as the library keeps it and as every placed implant holds its own copy:
/// model name, colour and the layers by index (0 body, 1 abutment, 2 insert
/// definition, 3-8 derived, 9 guiding sleeve, 10 guiding axis, 11 scan body). The class of a
/// layer is fixed by its index: 1 AbutmentLayer, 9 GuidingLayer, any other ImplantLayer.
class ImplantSettings {
public:
    /// Empty name, white and the twelve default layers.
    ImplantSettings();
    ~ImplantSettings() = default;

    ImplantSettings(const ImplantSettings&) = delete;
    ImplantSettings& operator=(const ImplantSettings&) = delete;

    /// Copies names, colour and bone level and rebuilds the layer map from other's:
    /// for every index of other a new layer of the class its index fixes, copied from other's.
    void CopyFrom(const ImplantSettings& other);
    /// Replaces the layers by the twelve defaults (indices 0 to 11).
    void CreateDefaultLayers();
    /// Deletes every layer.
    void ClearLayers() { m_Layers.clear(); }

    /// The layer stored under index, or null.
    ImplantLayer* GetLayer(int index) const;
    /// Offset of the body (layer 0); 0 without one.
    double GetImplantOffset() const;
    /// Smallest offset among the layers of the definition proper (not derived), 0 when none:
    /// the highest top of the stack.
    double GetMinOffset() const;
    /// Number of layers in the map.
    int GetLayerCount() const { return static_cast<int>(m_Layers.size()); }

    /// Implant model name.
    const std::wstring& GetName() const { return m_Name; }
    /// Sets the model name.
    void SetName(const std::wstring& name) { m_Name = name; }
    /// Maker of the implant.
    const std::wstring& GetProducer() const { return m_Producer; }
    /// Sets the maker.
    void SetProducer(const std::wstring& producer) { m_Producer = producer; }
    /// Product line.
    const std::wstring& GetLine() const { return m_Line; }
    /// Sets the product line.
    void SetLine(const std::wstring& line) { m_Line = line; }
    /// The bone level (it lies at z = −offset).
    double GetBoneLevelOffset() const { return m_BoneLevelOffset; }
    /// Sets the bone level.
    void SetBoneLevelOffset(double offset) { m_BoneLevelOffset = offset; }
    /// Display colour of the implant.
    const Math::Color& GetColor() const { return m_Color; }
    /// Sets the display colour.
    void SetColor(const Math::Color& color) { m_Color = color; }

private:
    // New layer of the class index fixes.
    static std::unique_ptr<ImplantLayer> CreateLayer(int index);

    std::wstring m_Name;
    std::wstring m_Producer;
    std::wstring m_Line;
    double m_BoneLevelOffset = 0.0;
    std::map<int, std::unique_ptr<ImplantLayer>> m_Layers;
    Math::Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Tovo::Implants
