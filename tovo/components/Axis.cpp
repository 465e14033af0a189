/*
 * Keeps one descriptor for each slice orientation and builds its label from name and letter. The
 * names are translated when a descriptor is first used, so a later language change needs
 * RetranslateAll.
 */
#include "tovo/components/Axis.h"

#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Components {

Axis::Axis(Tovo::Math::Color colour, const QString& name, const char* letter)
    : colour(colour), letter(QString::fromLatin1(letter))
{
    // Needs letter, which the initializer list has already set; "Axial" with "Y" gives "Axial
    // (Y)".
    SetName(name);
}

void Axis::SetName(const QString& newName)
{
    name = newName;
    label = name + QStringLiteral(" (") + letter + QStringLiteral(")");
}

Axis& Axis::Axial()
{
    static Axis axis({1, 1, 0, 1}, tr("Axial"), "Y");
    return axis;
}

Axis& Axis::Coronal()
{
    static Axis axis({0, 0, 1, 1}, tr("Coronal"), "Z");
    return axis;
}

Axis& Axis::Sagittal()
{
    static Axis axis({1, 0, 0, 1}, tr("Sagittal"), "X");
    return axis;
}

void Axis::RetranslateAll()
{
    Axial().SetName(tr("Axial"));
    Coronal().SetName(tr("Coronal"));
    Sagittal().SetName(tr("Sagittal"));
}

std::unique_ptr<Axis> MakeAxisEntry(const Tovo::Math::Color& colour, const QString& name, const char* letter)
{
    std::unique_ptr<Axis> axis(new (std::nothrow) Axis(colour, name, letter));
    if (!axis)
        Utils::WriteLog("MakeAxisEntry memory error");
    return axis;
}

} // namespace Tovo::Components
