#include "tovo/studies/PersonalInformation.h"
#include "tovo/utils/ImageDecoding.h"

#include <QBuffer>

namespace Tovo::Studies {

PersonalInformation::PersonalInformation()
    : treatmentStart(QDate::currentDate())
    , treatmentEnd(QDate::currentDate().addYears(2))
{
}

PersonalInformation::~PersonalInformation() = default;

void PersonalInformation::SetPhoto(const QImage& image)
{
    m_PhotoData.clear();
    if (image.isNull()) {
        m_Photo.reset();
        return;
    }
    m_Photo = std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32));
    QBuffer buffer(&m_PhotoData);
    buffer.open(QIODevice::WriteOnly);
    m_Photo->save(&buffer, "PNG");
}

bool PersonalInformation::SetPhotoData(const QByteArray& data)
{
    // The bytes are kept even when they do not decode, so that a save writes them back unchanged.
    m_PhotoData = data;
    const QImage image = Utils::DecodeImage(data.constData(), static_cast<std::size_t>(data.size()));
    if (image.isNull()) {
        m_Photo.reset();
        return false;
    }
    m_Photo = std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32));
    return true;
}

bool PersonalInformation::IsEmpty() const
{
    for (const std::wstring* text : {&patientId, &name, &surname, &pesel, &placeOfBirth, &city, &street,
                                     &houseNumber, &postCode, &phone, &email, &note})
        if (!text->empty())
            return false;
    return birthDate.isNull() && m_PhotoData.isEmpty() && !treatmentCompleted;
}

} // namespace Tovo::Studies
