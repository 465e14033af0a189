#pragma once
// One 16-bit slice of the volume.

#include <cstdint>
#include <memory>

namespace Tovo::Layers {

class LayerContainer;

/// A width x height plane of unsigned 16-bit samples, row-major (sample (x, y) at x + y x width),
/// with its bits stored and the smallest and largest sample found by the last rescan.
class Layer {
public:
    /// Empty layer (no samples, 16 bits stored) belonging to owner (null for a free layer).
    explicit Layer(LayerContainer* owner = nullptr);
    ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    /// The most samples a layer holds: its byte count must fit 32 bits, as the stored formats
    /// count in 32-bit sizes.
    static constexpr std::uint64_t MaxSampleCount = UINT32_MAX / sizeof(std::uint16_t);

    /// Stores bits in out and answers true for 8 to 16; false otherwise.
    static bool IsValidBitsStored(std::uint32_t bits, int& out);
    /// Width, height and bits stored are equal.
    static bool HasSameSize(const Layer& a, const Layer& b);
    /// Width and height are equal.
    static bool HasSameGeometry(const Layer& a, const Layer& b);

    /// Sizes the layer (new memory only when the size changes), sets bits stored and zero-fills
    /// (unless the caller writes every sample itself and passes false); false with the layer
    /// unchanged when the memory cannot be had.
    bool Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t bits, bool zeroFill = true);
    /// The sample at (x, y); false outside the layer.
    bool GetValue(std::uint32_t x, std::uint32_t y, std::uint16_t& out) const;
    /// The owner's volume-wide minimum, or this layer's own without an owner.
    std::uint16_t GetMinValue() const;
    /// The owner's volume-wide maximum, or this layer's own without an owner.
    std::uint16_t GetMaxValue() const;
    /// This layer's own minimum of the last rescan.
    std::uint16_t GetLayerMinValue() const { return m_nMinValue; }
    /// This layer's own maximum of the last rescan.
    std::uint16_t GetLayerMaxValue() const { return m_nMaxValue; }
    /// Writes the layer's own minimum and maximum without a rescan.
    void SetMinMax(std::uint16_t minValue, std::uint16_t maxValue);
    /// Sets the owning container (null for a free layer).
    void SetOwner(LayerContainer* owner) { m_pOwner = owner; }
    /// The owning container, or null.
    LayerContainer* GetOwner() const { return m_pOwner; }
    /// Rescans the smallest and largest sample (an empty layer gets 0xFFFF and 0).
    void UpdateMinMax();
    /// Rescans only when bit 0 of flags is set (filters pass -1 to rescan, -2 to keep).
    void UpdateMinMaxIf(int flags);

    /// The samples (null while empty).
    std::uint16_t* GetData() { return m_pData.get(); }
    /// The samples (null while empty).
    const std::uint16_t* GetData() const { return m_pData.get(); }
    /// Number of columns.
    std::uint32_t GetWidth() const { return m_nWidth; }
    /// Number of rows.
    std::uint32_t GetHeight() const { return m_nHeight; }
    /// Bits stored (8 to 16).
    std::uint32_t GetBitsStored() const { return m_nBitsStored; }
    /// Width x height.
    std::size_t GetSampleCount() const { return static_cast<std::size_t>(m_nWidth) * m_nHeight; }

private:
    std::unique_ptr<std::uint16_t[]> m_pData;
    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nHeight = 0;
    std::uint32_t m_nBitsStored = 16;
    std::uint16_t m_nMinValue = 0;
    std::uint16_t m_nMaxValue = 0;
    LayerContainer* m_pOwner;
};

} // namespace Tovo::Layers
