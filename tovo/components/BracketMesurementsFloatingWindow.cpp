/*
 * Adds only a translated title and an object name; the base class builds and handles the boxes.
 */
#include "tovo/components/BracketMesurementsFloatingWindow.h"

namespace Tovo::Components {

BracketMesurementsFloatingWindow::BracketMesurementsFloatingWindow(QWidget* parent)
    : BracketMeasurementChoiceWindow(tr("Bracket measurements"), parent)
{
    setObjectName(QStringLiteral("BracketMesurementsFloatingWindow"));
}

} // namespace Tovo::Components
