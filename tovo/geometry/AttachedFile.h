#pragma once
// A file attached to a model and saved with it.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovo::Geometry {

/// A file stored with the model: its name and bytes (plain while in memory; the model and study
/// files store every byte inverted).
class AttachedFile {
public:
    /// Empty name, no data, length 0.
    AttachedFile() = default;
    ~AttachedFile() = default;

    AttachedFile(const AttachedFile&) = delete;
    AttachedFile& operator=(const AttachedFile&) = delete;

    /// Frees any old data, then obtains length bytes (not cleared) and stores length and name;
    /// false (no data, length 0) when the buffer cannot be had. The length is the u32 count the
    /// model and study files store.
    bool Allocate(std::uint32_t length, const std::wstring& name);
    /// Replaces every byte by its bitwise NOT (twice gives the bytes back).
    void InvertData();

    /// The file's name as it was attached.
    const std::wstring& GetName() const { return m_Name; }
    /// The bytes (null when there are none).
    std::uint8_t* GetData() { return m_Data.get(); }
    /// The bytes (null when there are none).
    const std::uint8_t* GetData() const { return m_Data.get(); }
    /// The number of bytes.
    std::uint32_t GetLength() const { return m_Length; }

private:
    std::wstring m_Name;
    std::unique_ptr<std::uint8_t[]> m_Data;
    std::uint32_t m_Length = 0;
};

} // namespace Tovo::Geometry
