#include "tovo/geometry/AttachedFile.h"

#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Geometry {

bool AttachedFile::Allocate(int length, const std::wstring& name)
{
    m_Data.reset();
    m_Length = 0;
    // The length comes from a model or study file; a negative one would become a huge size_t.
    if (length < 0) {
        Utils::WriteLog("AttachedFile::Allocate negative length (%d)", length);
        return false;
    }
    m_Data.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(length) + (length == 0 ? 1 : 0)]);
    if (!m_Data) {
        Utils::WriteLog("AttachedFile::Allocate memory error (%d)", length);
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
    for (int i = 0; i < m_Length; ++i)
        m_Data[i] = static_cast<std::uint8_t>(~m_Data[i]);
}

} // namespace Tovo::Geometry
