#pragma once
// The job that prints a scene's medical card into a PDF file.

#include "tovo/geometry/GeometryJob.h"

#include <string>

namespace Tovo::Studies {
class PersonalInformation;
class RusianCardData;
}

namespace Tovo::Geometry {

class GeometryJobGenerateRusianCard : public GeometryJob
{
public:
    /// Job on the scene: no path, no data.
    explicit GeometryJobGenerateRusianCard(Geometry* geometry);

    /// Stores the output path and what the card prints (both records not owned, may be null).
    void SetParameters(const std::wstring& path, Studies::RusianCardData* cardData,
                       Studies::PersonalInformation* personalInformation);
    /// Prints the twelve card pages into the PDF file, which it replaces only once complete, with
    /// one progress step per page; the result is false, with one log line, when there is no card
    /// or the file cannot be written.
    void DoThreadJob() override;

private:
    std::wstring m_Path;
    Studies::RusianCardData* m_CardData = nullptr;
    Studies::PersonalInformation* m_PersonalInformation = nullptr;
};

} // namespace Tovo::Geometry
