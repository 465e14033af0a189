/*
 * Keeps a patient's photo in two forms, a decoded ARGB32 picture and its encoded bytes, beside the
 * other record fields. Setting a picture produces the bytes and setting bytes produces the
 * picture, but bytes that fail to decode stay without one. The emptiness test looks at the bytes,
 * not the picture.
 */
#include "tovo/studies/PersonalInformation.h"
#include "tovo/utils/ImageDecoding.h"

#include <QBuffer>

#include <utility>

namespace Tovo::Studies {

PersonalInformation::PersonalInformation()
    : treatmentStart(QDate::currentDate())
    , treatmentEnd(QDate::currentDate().addYears(2))
{
}

PersonalInformation::~PersonalInformation() = default;

void PersonalInformation::SetPhoto(const QImage& image)
{
    // Clearing first means a null image removes both forms; otherwise the old bytes would outlive
    // the picture.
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
    // The treatment dates are not tested because the constructor fills them, so a fresh record
    // still counts as empty. Photo bytes that did not decode count as content.
    return birthDate.isNull() && m_PhotoData.isEmpty() && !treatmentCompleted;
}

// Works member by member, so a field added to the class needs a line here or it would stay behind
// with the wrong record.
void PersonalInformation::Swap(PersonalInformation& other) noexcept
{
    using std::swap;
    swap(patientId, other.patientId);
    swap(name, other.name);
    swap(surname, other.surname);
    swap(pesel, other.pesel);
    swap(birthDate, other.birthDate);
    swap(placeOfBirth, other.placeOfBirth);
    swap(city, other.city);
    swap(street, other.street);
    swap(houseNumber, other.houseNumber);
    swap(postCode, other.postCode);
    swap(phone, other.phone);
    swap(email, other.email);
    swap(note, other.note);
    swap(treatmentStart, other.treatmentStart);
    swap(treatmentEnd, other.treatmentEnd);
    swap(treatmentCompleted, other.treatmentCompleted);
    swap(questionnaireFilled, other.questionnaireFilled);
    swap(questionnaireDate, other.questionnaireDate);
    swap(selectionCode, other.selectionCode);
    swap(m_Photo, other.m_Photo);
    swap(m_PhotoData, other.m_PhotoData);
}

} // namespace Tovo::Studies
