#include "tovo/components/SixViewWidget.h"

#include "tovo/components/GLWidget.h"

namespace Tovo::Components {

SixViewWidget::SixViewWidget(QWidget* parent) : SixCellViewWidget(parent)
{
    // Cell c shows fixed view c: front, back, left, right, top, bottom.
    for (int cell = 0; cell < CellCount; ++cell)
        PlaceCell(cell, MakeView(cell, cell, nullptr, -1));
    SetFocusedGLWidget(GetView(0));
}

void SixViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
    EndMouseInteraction(view);
}

} // namespace Tovo::Components
