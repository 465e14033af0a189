/*
 * Sets the inherited display state from the two arguments and hides the planes in any case.
 */
#include "tovo/components/PrinterViewWidget.h"

namespace Tovo::Components {

PrinterViewWidget::PrinterViewWidget(bool show3DObjects, bool showVolume, QWidget* parent) : BaseViewWidget(parent)
{
    state.show3DObjects = show3DObjects;
    state.showVolume = showVolume;
    state.showPlanes = false;
}

} // namespace Tovo::Components
