/*
 * Keeps the stack of layers, answers size and sample queries on it, converts between millimetre
 * points and voxels, and flips the volume. The size and coordinate functions depend on
 * GetNormalizedSize, which gives zeros unless all layers match the first, so points then map as if
 * the volume had no extent. The flips change layers in place and only mark the textures stale;
 * rebuilding is left to the texture code. The window drag ends in SetImageRange, which does the
 * recording.
 */
#include "tovo/layers/LayerContainer.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/layers/LayerContainerObserver.h"
#include "tovo/layers/LayerFilterSwap.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tovo::Layers {

bool LayerContainer::m_bGoodVolumeQuality = false;
bool LayerContainer::m_bMIPVolumeQuality = false;
std::uint32_t LayerContainer::m_nTextureSizeLimit = 0;

LayerContainer::LayerContainer() : m_Parameters(std::make_unique<LayerContainerParameters>())
{
    // The switch is static, so each new container resets it to the stored setting for every open
    // volume.
    m_bMIPVolumeQuality = Tovo::ApplicationSettings::Settings::Instance().mpiVisualizationEnabled;
    OGLInit();
}

LayerContainer::~LayerContainer()
{
    // The GL textures go with the volume (only possible while a context is current).
    ReleaseTextures();
    Clear();
    // Sets removed by an undoable edit are not listed here: their command owns them.
    for (LayerMaskContainer* set : m_vecMasks)
        delete set;
}

Layer* LayerContainer::AddLayer()
{
    // Held by a unique_ptr before push_back, so the layer is freed if the list cannot grow. The
    // returned pointer survives later growth, since the list moves only the owning pointers, and
    // ends with Clear or RemoveLayersFrom.
    std::unique_ptr<Layer> layer(new (std::nothrow) Layer(this));
    if (!layer)
        return nullptr;
    m_lstLayers.push_back(std::move(layer));
    return m_lstLayers.back().get();
}

void LayerContainer::AddFileName(const std::wstring& path) { m_lstFileNames.push_back(path); }

// Observers are not owned, and a pointer added twice is listed twice.
void LayerContainer::AddObserver(LayerContainerObserver* observer)
{
    if (observer)
        m_vecObservers.push_back(observer);
}

void LayerContainer::Clear()
{
    m_lstLayers.clear();
    m_lstFileNames.clear();
}

void LayerContainer::RemoveLayersFrom(std::uint32_t first)
{
    // An index at or past the end removes nothing; begin() + first would otherwise be an invalid
    // iterator. With 5 layers, first = 3 keeps layers 0 to 2.
    if (first < m_lstLayers.size())
        m_lstLayers.erase(m_lstLayers.begin() + first, m_lstLayers.end());
}

Layer* LayerContainer::GetLayer(std::size_t index) const
{
    return index < m_lstLayers.size() ? m_lstLayers[index].get() : nullptr;
}

void LayerContainer::SetVoxelSizes(float x, float y, float z)
{
    m_fVoxelSizeX = x;
    m_fVoxelSizeY = y;
    m_fVoxelSizeZ = z;
}

void LayerContainer::GetVoxelSizes(int orientation, float& a, float& b, float& c) const
{
    switch (orientation) {
    case 1:
        a = m_fVoxelSizeX, b = m_fVoxelSizeZ, c = m_fVoxelSizeY;
        break;
    case 2:
        a = m_fVoxelSizeY, b = m_fVoxelSizeZ, c = m_fVoxelSizeX;
        break;
    default:
        a = m_fVoxelSizeX, b = m_fVoxelSizeY, c = m_fVoxelSizeZ;
        break;
    }
}

// Must permute the axes exactly as GetVoxelSizes does, so that sizes and counts pair up. A volume
// of 400 x 300 x 200 gives (400, 200, 300) for orientation 1 and (300, 200, 400) for 2. An empty
// volume counts as normalized, so it returns true with zeros.
bool LayerContainer::GetVolumeDimensions(int orientation, std::uint32_t& a, std::uint32_t& b,
                                         std::uint32_t& c) const
{
    a = b = c = 0;
    if (!IsNormalized())
        return false;
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    switch (orientation) {
    case 1:
        a = w, b = n, c = h;
        break;
    case 2:
        a = h, b = n, c = w;
        break;
    default:
        a = w, b = h, c = n;
        break;
    }
    return true;
}

// Walks the layers on each call and stops at the first mismatch. PointToVoxel and VoxelToPoint
// reach it through GetNormalizedSize, so converting many points repeats the scan.
bool LayerContainer::IsNormalized() const
{
    if (m_lstLayers.empty())
        return true;
    const Layer& first = *m_lstLayers.front();
    for (const auto& layer : m_lstLayers) {
        if (!Layer::HasSameSize(first, *layer)) {
            Tovo::Utils::WriteLog("LayerContainer::IsNormalized One of the layer is not normalized!");
            return false;
        }
    }
    return true;
}

void LayerContainer::GetNormalizedSize(std::uint32_t& w, std::uint32_t& h, std::uint32_t& n) const
{
    w = h = n = 0;
    // The empty test is needed besides IsNormalized, which accepts an empty list, because front()
    // needs a layer.
    if (m_lstLayers.empty() || !IsNormalized())
        return;
    w = m_lstLayers.front()->GetWidth();
    h = m_lstLayers.front()->GetHeight();
    n = GetLayerCount();
}

bool LayerContainer::GetVoxelValue(std::uint32_t x, std::uint32_t y, std::size_t layer,
                                   std::uint16_t& out) const
{
    const Layer* l = GetLayer(layer);
    return l && l->GetValue(x, y, out);
}

bool LayerContainer::GetVoxelValueInVolumeRange(std::uint32_t x, std::uint32_t y, std::size_t layer,
                                                std::uint16_t& out) const
{
    if (!GetVoxelValue(x, y, layer, out))
        return false;
    // Both window ends are inclusive. A sample outside the window has already been read into out
    // when this returns false.
    return out >= m_Parameters->m_nVolumeRangeLow && out <= m_Parameters->m_nVolumeRangeHigh;
}

Tovo::Math::Point LayerContainer::PointToVoxel(const Tovo::Math::Point& point) const
{
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    // x and z run against the column and layer order, y runs with the rows. With W = 400 and vx =
    // 0.3, x = 30 gives column 200 - 100 = 100; VoxelToPoint must stay the exact inverse and turns
    // 100 back into 30.
    return Tovo::Math::Point(w * 0.5f - point.x / m_fVoxelSizeX, point.y / m_fVoxelSizeY + h * 0.5f,
                             n * 0.5f - point.z / m_fVoxelSizeZ);
}

Tovo::Math::Point LayerContainer::VoxelToPoint(const Tovo::Math::Point& voxel) const
{
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    return Tovo::Math::Point((w * 0.5f - voxel.x) * m_fVoxelSizeX, (voxel.y - h * 0.5f) * m_fVoxelSizeY,
                             (n * 0.5f - voxel.z) * m_fVoxelSizeZ);
}

void LayerContainer::GetVoxelIndices(const Tovo::Math::Point& point, int& column, int& row,
                                     int& layer) const
{
    // Floor, not truncation: a point half a voxel outside the box must not land in voxel 0.
    const Tovo::Math::Point v = PointToVoxel(point);
    column = static_cast<int>(std::floor(v.x));
    row = static_cast<int>(std::floor(v.y));
    layer = static_cast<int>(std::floor(v.z));
}

Tovo::Math::BoundingBox& LayerContainer::GetBoundingBox(Tovo::Math::BoundingBox& box,
                                                        const Tovo::Math::Matrix& matrix) const
{
    std::uint32_t w = 0, h = 0, n = 0;
    GetNormalizedSize(w, h, n);
    const double ex = w * 0.5 * m_fVoxelSizeX;
    const double ey = h * 0.5 * m_fVoxelSizeY;
    const double ez = n * 0.5 * m_fVoxelSizeZ;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the sign per axis: i = 5 is (+ex, -ey, +ez).
        const Tovo::Math::Point corner(static_cast<float>(i & 1 ? ex : -ex),
                                       static_cast<float>(i & 2 ? ey : -ey),
                                       static_cast<float>(i & 4 ? ez : -ez));
        const Tovo::Math::Point p = corner.Transform(matrix);
        // The first corner replaces whatever the caller's box held; the others only enlarge it.
        if (i == 0)
            box.Reset(p);
        else
            box.IncludePoint(p);
    }
    return box;
}

bool LayerContainer::SwapFrontWithBack()
{
    LayerFilterSwap filter;
    filter.SetMode(false);
    bool result = false;
    for (const auto& layer : m_lstLayers)
        result = filter.Apply(*layer);
    m_bTexturesCreated = false;
    return result;
}

bool LayerContainer::SwapRightLeftPixels()
{
    LayerFilterSwap filter;
    filter.SetMode(true);
    bool result = false;
    for (const auto& layer : m_lstLayers)
        result = filter.Apply(*layer);
    m_bTexturesCreated = false;
    return result;
}

void LayerContainer::ReverseLayers()
{
    // Only the owning pointers move, so Layer pointers stay valid while their indices change.
    std::reverse(m_lstLayers.begin(), m_lstLayers.end());
    m_bTexturesCreated = false;
}

void LayerContainer::SwapClipBox(Tovo::Math::BoundingBox& box, bool& saved)
{
    std::swap(m_ClipBox, box);
    std::swap(m_bClipBoxSaved, saved);
}

void LayerContainer::ShiftImageRange(int widen, int shift, bool reset)
{
    int lo = m_Parameters->m_nImageRangeLow + shift;
    int hi = m_Parameters->m_nImageRangeHigh + shift;
    if (lo < 0) {
        // Moves the upper end by the overshoot too, so sliding into a limit keeps the width:
        // 100..1100 shifted by -300 gives -200..800, then 0..1000.
        hi -= lo;
        lo = 0;
    }
    if (hi > 65535) {
        lo -= hi - 65535;
        hi = 65535;
    }
    // Widening comes after the slide and moves only the upper end. Narrowing 0..1000 by 2000 gives
    // hi = -1000, which ends as 0..1; the cap of 65534 on lo leaves room for that lo + 1.
    hi += widen;
    // Both ends stay inside 0..65535: a widened window is cut at the top, a narrowed one is
    // kept one value wide.
    lo = std::clamp(lo, 0, 65534);
    hi = std::min(hi, 65535);
    if (lo >= hi)
        hi = lo + 1;
    // Zero stands for no command, so the earlier drag's id must be dropped before SetImageRange
    // runs.
    if (reset)
        m_nImageRangeCommandId = 0;
    SetImageRange(static_cast<std::uint16_t>(lo), static_cast<std::uint16_t>(hi));
}

} // namespace Tovo::Layers
