#include "tovo/components/Axis.h"

namespace Tovo::Components {

Axis::Axis(Tovo::Math::Color colour, const QString& name, const char* letter)
    : colour(colour), letter(QString::fromLatin1(letter))
{
    SetName(name);
}

void Axis::SetName(const QString& newName)
{
    name = newName;
    label = name + QStringLiteral(" (") + letter + QStringLiteral(")");
}

Axis& Axis::Axial()
{
    static auto* axis = new Axis({1, 1, 0, 1}, tr("Axial"), "Y");
    return *axis;
}

Axis& Axis::Coronal()
{
    static auto* axis = new Axis({0, 0, 1, 1}, tr("Coronal"), "Z");
    return *axis;
}

Axis& Axis::Sagittal()
{
    static auto* axis = new Axis({1, 0, 0, 1}, tr("Sagittal"), "X");
    return *axis;
}

void Axis::RetranslateAll()
{
    Axial().SetName(tr("Axial"));
    Coronal().SetName(tr("Coronal"));
    Sagittal().SetName(tr("Sagittal"));
}

} // namespace Tovo::Components
