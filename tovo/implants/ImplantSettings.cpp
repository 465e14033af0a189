/*
 * Builds and copies an implant's stack of layers, with CreateLayer as the one place that ties an
 * index to a class. The constructor and CopyFrom both go through it, so a layer copied under index
 * 9 is again a GuidingLayer. The offset queries read the same map and answer 0 when the layers
 * they look for are absent.
 */
#include "tovo/implants/ImplantSettings.h"

#include "tovo/implants/AbutmentLayer.h"
#include "tovo/implants/GuidingLayer.h"

#include <algorithm>

namespace Tovo::Implants {

namespace {

constexpr int DefaultLayerCount = 12;
constexpr int AbutmentIndex = 1;
constexpr int GuidingIndex = 9;

} // namespace

ImplantSettings::ImplantSettings()
{
    CreateDefaultLayers();
}

std::unique_ptr<ImplantLayer> ImplantSettings::CreateLayer(int index)
{
    if (index == AbutmentIndex)
        return std::make_unique<AbutmentLayer>();
    if (index == GuidingIndex)
        return std::make_unique<GuidingLayer>();
    return std::make_unique<ImplantLayer>();
}

void ImplantSettings::CreateDefaultLayers()
{
    ClearLayers();
    for (int index = 0; index < DefaultLayerCount; ++index)
        m_Layers[index] = CreateLayer(index);
}

void ImplantSettings::CopyFrom(const ImplantSettings& other)
{
    // Without this test a self-copy would clear the very layers it is about to read.
    if (&other == this)
        return;
    m_Name = other.m_Name;
    m_Producer = other.m_Producer;
    m_Line = other.m_Line;
    m_BoneLevelOffset = other.m_BoneLevelOffset;
    m_Color = other.m_Color;
    ClearLayers();
    for (const auto& [index, layer] : other.m_Layers) {
        std::unique_ptr<ImplantLayer> copy = CreateLayer(index);
        copy->CopyFrom(*layer);
        m_Layers[index] = std::move(copy);
    }
}

double ImplantSettings::GetImplantOffset() const
{
    const ImplantLayer* body = GetLayer(0);
    return body ? body->GetOffset() : 0.0;
}

double ImplantSettings::GetMinOffset() const
{
    bool found = false;
    double lowest = 0.0;
    for (const auto& entry : m_Layers) {
        const ImplantLayer& layer = *entry.second;
        if (layer.IsDerived())
            continue;
        // The first layer found sets the value, so the starting 0 never takes part: offsets 2 and
        // 5 give 2, not 0.
        lowest = found ? std::min(lowest, layer.GetOffset()) : layer.GetOffset();
        found = true;
    }
    return lowest;
}

ImplantLayer* ImplantSettings::GetLayer(int index) const
{
    const auto found = m_Layers.find(index);
    return found == m_Layers.end() ? nullptr : found->second.get();
}

} // namespace Tovo::Implants
