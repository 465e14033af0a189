/*
 * Gives the inherited bracket measurement chooser a translated title and a fixed object name.
 */
#include "tovo/components/AnalysisFloatingWindow.h"

namespace Tovo::Components {

AnalysisFloatingWindow::AnalysisFloatingWindow(QWidget* parent)
    : BracketMeasurementChoiceWindow(tr("Analysis measurements"), parent)
{
    setObjectName(QStringLiteral("AnalysisFloatingWindow"));
}

} // namespace Tovo::Components
