#pragma once
// One bit per sample of one layer.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tovo::Layers {

/// A bit plane of width x height: bit i (i = x + y x width) is bit i mod 8 of byte i / 8, least
/// significant bit first; width x height / 8 + 1 bytes.
class LayerMask {
public:
    LayerMask() = default;

    LayerMask(const LayerMask&) = delete;
    LayerMask& operator=(const LayerMask&) = delete;

    /// Sizes the mask (new memory only when the size changes) and clears it; false with the mask
    /// unchanged when the memory cannot be had.
    bool Create(std::uint32_t width, std::uint32_t height);
    /// Clears every byte.
    void Clear();
    /// True without bytes or when every byte is 0.
    bool IsEmpty() const;
    /// Whether bit x + y x width is set (false outside).
    bool GetBit(std::uint32_t x, std::uint32_t y) const;
    /// Sets or clears bit x + y x width (nothing outside).
    void SetBit(std::uint32_t x, std::uint32_t y, bool on);
    /// The bytes (null while empty).
    std::uint8_t* GetData() { return m_pData.get(); }
    /// The bytes (null while empty).
    const std::uint8_t* GetData() const { return m_pData.get(); }
    /// Number of bytes: width x height / 8 + 1, 0 while empty.
    std::size_t GetByteCount() const;
    /// Number of columns.
    std::uint32_t GetWidth() const { return m_nWidth; }
    /// Number of rows.
    std::uint32_t GetHeight() const { return m_nHeight; }

private:
    std::unique_ptr<std::uint8_t[]> m_pData;
    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nHeight = 0;
};

} // namespace Tovo::Layers
