#pragma once
// An attachment of the notes tab: bytes kept as they are, with a name and a second text.

#include <QByteArray>

#include <string>

namespace Tovo::Geometry {

/// An attachment listed in the notes tab of a scene; the scene owns it.
class GeometryAttachementFile {
public:
    /// An attachment holding a copy of the bytes with its two texts.
    GeometryAttachementFile(const QByteArray& data, const std::wstring& name, const std::wstring& secondText)
        : m_Data(data), m_Name(name), m_SecondText(secondText)
    {
    }

    /// The bytes as they are.
    const QByteArray& GetData() const { return m_Data; }
    /// The name shown in the attachment list.
    const std::wstring& GetName() const { return m_Name; }
    /// The second text kept with the attachment.
    const std::wstring& GetSecondText() const { return m_SecondText; }

private:
    QByteArray m_Data;
    std::wstring m_Name;
    std::wstring m_SecondText;
};

} // namespace Tovo::Geometry
