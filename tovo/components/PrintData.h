#pragma once
// What the print wizards hand to the printed reports of the panoramic layout: the patient and
// scan data, the range of cross-sections to print and, for the panoramic slices report, the
// practice data and the pictures taken of the layout.
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

struct PrintData {
    Studies::Study* study = nullptr;
    QString patientName;
    QDate birthDate;
    QDateTime scanTime;
    QString examType;
    double dosage = 0.0;
    double tubeVoltage = 0.0;
    double tubeCurrent = 0.0;
    /// Zero-based cross-section indices; the range may be inverted.
    int firstSlice = 0;
    int lastSlice = 0;
    bool allSlices = false;
    /// Filled by the report that prints them.
    std::vector<QImage> pictures;
};

struct PanoramicPrintData : PrintData {
    QString logoPath;
    QString practiceName;
    QString practiceAddress;
    QString additionalInformation;
};

} // namespace Tovo::Components
