#include "tovo/geometry/GeometryJobGenerateRusianCard.h"

#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryJobGenerateRusianCard::GeometryJobGenerateRusianCard(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
void GeometryJobGenerateRusianCard::SetParameters(const std::wstring& path, Studies::RusianCardData* cardData,
                                                  Studies::PersonalInformation* personalInformation)
{
    m_Path = path;
    m_CardData = cardData;
    m_PersonalInformation = personalInformation;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobGenerateRusianCard::DoThreadJob()
{
    // The card pages are the card area's printing work, not part of this build yet.
    SetResult(false);
    Utils::WriteLog("GeometryJobGenerateRusianCard::DoThreadJob not available (1)");
}

} // namespace Tovo::Geometry
