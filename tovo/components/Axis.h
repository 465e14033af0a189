#pragma once
// The three slice orientations: colour, translated name, letter and the label made of both.
#include "tovo/math/Color.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace Tovo::Components {

class Axis
{
    Q_DECLARE_TR_FUNCTIONS(Axis)
public:
    /// label = name + " (" + letter + ")".
    Axis(Tovo::Math::Color colour, const QString& name, const char* letter);

    /// The process-wide descriptors, made on first use in static storage (no allocation that could
    /// fail) and kept until the program ends.
    static Axis& Axial();
    static Axis& Coronal();
    static Axis& Sagittal();
    /// Sets the three names to their translations again and rebuilds the labels.
    static void RetranslateAll();

    const Tovo::Math::Color& GetColor() const { return colour; }
    const QString& GetName() const { return name; }
    const QString& GetLabel() const { return label; }
    const QString& GetLetter() const { return letter; }

private:
    void SetName(const QString& newName);

    Tovo::Math::Color colour;
    QString name;
    QString label;
    QString letter;
};

/// A new descriptor of colour, translated name and letter (8-bit text); null, with one log line,
/// when it cannot be allocated.
std::unique_ptr<Axis> MakeAxisEntry(const Tovo::Math::Color& colour, const QString& name, const char* letter);

} // namespace Tovo::Components
