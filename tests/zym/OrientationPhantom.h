#pragma once
// The orientation phantom of the slice-view tests: one patient with four markers (right-front-top,
// left, back, feet), written by make_orientation_series.py as five series taken in different
// ways, and what a slice view shows of a marker against the letters of its orientation cube.
#include "tests/support/TestSupport.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/math/Point.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace Tovo::Test::OrientationPhantom {

// The grey window of the views: -500 to 4500 in the series' values (stored offset by 32768).
constexpr int kLow = -500, kHigh = 4500;

inline int GreyOf(int value)
{
    return (value - kLow) * 255 / (kHigh - kLow);
}

struct Marker {
    QString name;
    Tovo::Math::Point patient;  // centre in DICOM patient millimetres (x left, y back, z head)
    int value = 0;
    QString letters;  // the cube letters of its directions
};

/// The series folder written by make_orientation_series.py, made once for the process.
class SeriesFolder
{
public:
    static const SeriesFolder* Get()
    {
        static SeriesFolder* made = Make();
        return made;
    }
    QString Path(const QString& relative) const { return dir.filePath(relative); }

    std::vector<Marker> markers;
    QJsonArray series;
    double half = 0.0;

private:
    static SeriesFolder* Make()
    {
        auto* folder = new SeriesFolder;
        if (!folder->dir.isValid() ||
            Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                   {QStringLiteral(VELISTRA_SOURCE_DIR "/tests/zym/make_orientation_series.py"),
                                    folder->dir.path()}) != 0)
            return nullptr;
        QFile file(folder->dir.filePath("manifest.json"));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue& m : manifest["markers"].toArray()) {
            const QJsonArray c = m["centre"].toArray();
            folder->markers.push_back(
                Marker{m["name"].toString(),
                       Tovo::Math::Point(float(c[0].toDouble()), float(c[1].toDouble()), float(c[2].toDouble())),
                       m["value"].toInt(), m["letters"].toString()});
        }
        folder->series = manifest["series"].toArray();
        folder->half = manifest["half"].toDouble();
        return folder;
    }
    QTemporaryDir dir;
};

/// A patient point in volume millimetres: the volume is centred on the series' centre (the
/// patient origin here) with x to the patient's right, y to the back and z to the head.
inline Tovo::Math::Point VolumeOf(const Tovo::Math::Point& patient)
{
    return Tovo::Math::Point(-patient.x, patient.y, patient.z);
}

/// The centre of the pixels of a grey level (within 6 of it, neutral) whose neighbours 3 pixels
/// away match too, which leaves out the blended and sharpened rims of other structures; and
/// their count.
inline QPointF CentreOfGrey(const QImage& image, int grey, int& count)
{
    const auto matches = [&](int x, int y) {
        if (!image.rect().contains(x, y))
            return false;
        const QRgb p = image.pixel(x, y);
        return std::abs(qRed(p) - grey) <= 6 && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
    };
    double sx = 0.0, sy = 0.0;
    count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(x, y) && matches(x - 3, y) && matches(x + 3, y) && matches(x, y - 3) && matches(x, y + 3)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
    return count > 0 ? QPointF(sx / count, sy / count) : QPointF();
}

/// Unit screen directions of the cube letters that stand beside the cube (not on its front face).
inline std::map<QString, QPointF> LetterDirections(const Tovo::Components::DICOMWidget& view)
{
    const QPointF cubeCentre(40.0, view.height() - 40.0);
    std::map<QString, QPointF> directions;
    for (const Tovo::Components::DICOMWidget::CubeFace& face : view.OrientationCubeFaces()) {
        // The letter box is about 6 x 6 pixels with its baseline start 3 left of and 3 below the
        // face's centre; the direction is taken from that centre.
        const QPointF d = face.letterAt + QPointF(3.0, -3.0) - cubeCentre;
        const double length = std::hypot(d.x(), d.y());
        if (length > 15.0)
            directions[face.letter] = d / length;
    }
    return directions;
}

/// Checks that the marker, drawn at `at` in the view, lies on the side of each of its cube letters
/// and away from the opposite ones, measured from where the view draws `reference` (a volume point
/// on the marker's axis lines: the volume's centre, or the section centre); returns how many
/// letters stood beside the cube to be checked.
inline int ExpectOnTheSidesOfItsLetters(const Tovo::Components::DICOMWidget& view, const QPointF& at,
                                        const QPointF& reference, const Marker& marker)
{
    const QPointF offset = at - reference;
    const std::map<QString, QPointF> letters = LetterDirections(view);
    static const std::map<QChar, QChar> opposite = {{'R', 'L'}, {'L', 'R'}, {'A', 'P'},
                                                    {'P', 'A'}, {'H', 'F'}, {'F', 'H'}};
    int checked = 0;
    for (const QChar letter : marker.letters) {
        for (const QChar named : {letter, opposite.at(letter)}) {
            const auto found = letters.find(QString(named));
            if (found == letters.end())
                continue;
            const double along = offset.x() * found->second.x() + offset.y() * found->second.y();
            // 18 to 20 mm off the centre.
            const double expected = 15.0 / view.GetViewState().zoom;
            if (named == letter)
                EXPECT_GT(along, expected) << "not on the side of " << QString(named).toStdString();
            else
                EXPECT_LT(along, -expected) << "on the side of " << QString(named).toStdString();
            ++checked;
        }
    }
    return checked;
}

struct NamedView {
    const char* name;
    Tovo::Components::DICOMWidget* view;
};

/// The slice views of the DICOM layout, axial first.
inline std::vector<NamedView> ViewsOf(const Tovo::Components::DICOMViewWidget& layout)
{
    return {{"axial", layout.GetAxialView()}, {"coronal", layout.GetCoronalView()}, {"sagittal", layout.GetSagittalView()}};
}

} // namespace Tovo::Test::OrientationPhantom
