#pragma once
// The patient's personal-information record of a study.

#include <QByteArray>
#include <QDate>
#include <QImage>

#include <memory>
#include <string>

namespace Tovo::Studies {

/// The patient's personal data: identification, name, birth, address, contact, a note, a photo
/// and the treatment dates. Older study files carry it; this edition writes it back from what it
/// holds so that a save never drops it.
class PersonalInformation {
public:
    /// An empty record: treatment from today to today plus two years, not completed.
    PersonalInformation();
    ~PersonalInformation();
    PersonalInformation(const PersonalInformation&) = delete;
    PersonalInformation& operator=(const PersonalInformation&) = delete;

    std::wstring patientId;
    std::wstring name;
    std::wstring surname;
    std::wstring pesel;
    QDate birthDate;
    std::wstring placeOfBirth;
    std::wstring city;
    std::wstring street;
    std::wstring houseNumber;
    std::wstring postCode;
    std::wstring phone;
    std::wstring email;
    std::wstring note;
    QDate treatmentStart;
    QDate treatmentEnd;
    bool treatmentCompleted = false;
    bool questionnaireFilled = false;
    QDate questionnaireDate;
    /// Choice 0 to 11 of the dialog's button group; another value checks none.
    int selectionCode = 0;

    /// The photo (32-bit ARGB), or null.
    const QImage* GetPhoto() const { return m_Photo.get(); }
    /// The photo's stored bytes (as read from the file, or encoded when the photo was set).
    const QByteArray& GetPhotoData() const { return m_PhotoData; }
    /// Replaces the photo by a 32-bit ARGB copy of the image (a null image removes it); its
    /// stored bytes become the PNG encoding.
    void SetPhoto(const QImage& image);
    /// Keeps the bytes as read and the photo decoded from them; false (no photo, bytes kept) when
    /// they do not decode.
    bool SetPhotoData(const QByteArray& data);
    /// Whether the record holds no patient data (no text, birth date, photo or completion).
    bool IsEmpty() const;
    /// Exchanges every field, the photo included, with the other record.
    void Swap(PersonalInformation& other) noexcept;

private:
    std::unique_ptr<QImage> m_Photo;
    QByteArray m_PhotoData;
};

} // namespace Tovo::Studies
