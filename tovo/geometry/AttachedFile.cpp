/*
 * Keeps one byte buffer whose length is set only once its memory exists, which bounds the in-place
 * inversion.
 */
#include "tovo/geometry/AttachedFile.h"

#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

bool AttachedFile::Allocate(std::uint32_t length, const std::wstring& name)
{
    // On failure the old bytes are gone, while the old name stays.
    m_Data.reset();
    m_Length = 0;
    // Length 0 still takes one byte, so an empty file's data is not null.
    m_Data.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(length) + (length == 0 ? 1 : 0)]);
    if (!m_Data) {
        Utils::WriteLog("AttachedFile::Allocate memory error (%u)", length);
        return false;
    }
    m_Length = length;
    m_Name = name;
    return true;
}

void AttachedFile::InvertData()
{
    if (!m_Data)
        return;
    for (std::uint32_t i = 0; i < m_Length; ++i)
        m_Data[i] = static_cast<std::uint8_t>(~m_Data[i]);
}

} // namespace Tovo::Geometry
