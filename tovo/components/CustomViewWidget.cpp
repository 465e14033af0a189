#include "tovo/components/CustomViewWidget.h"

#include "tovo/components/CustomViewLayout.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/ScrollTextWidget.h"
#include "tovo/studies/Study.h"

#include <QStackedWidget>

namespace Tovo::Components {

namespace {

/// The fixed view (0 front, 1 back, 2 left, 3 right, 4 top, 5 bottom) of a cell's model side
/// (0 front, 1 back, 2 left, 3 right, 4 bottom, 5 top).
int ViewOfSide(int side)
{
    static constexpr int Views[6] = {0, 1, 2, 3, 5, 4};
    return side >= 0 && side < 6 ? Views[side] : 0;
}

} // namespace

CustomViewWidget::CustomViewWidget(QWidget* parent) : SixCellViewWidget(parent)
{
    const CustomViewLayout defaults;
    for (int cell = 0; cell < CellCount; ++cell) {
        Cell& part = cellParts[static_cast<std::size_t>(cell)];
        part.stack = new QStackedWidget(RowOf(cell));
        const int side = defaults.modelSide[static_cast<std::size_t>(CustomViewLayout::EntryOfCell(cell))];
        GLWidget* view = MakeView(cell, ViewOfSide(side), part.stack, cell);
        view->SetCellMenuEnabled(true);
        part.stack->addWidget(view);
        part.picture = new CustomPictureWidget(part.stack, cell, true);
        part.stack->addWidget(part.picture);
        part.text = new ScrollTextWidget(part.stack, cell);
        part.stack->addWidget(part.text);
        PlaceCell(cell, part.stack);
    }
    SetFocusedGLWidget(GetView(1));
}

CustomPictureWidget* CustomViewWidget::GetPictureCell(int cell) const
{
    return GetCell(cell) ? cellParts[static_cast<std::size_t>(cell)].picture : nullptr;
}

ScrollTextWidget* CustomViewWidget::GetTextCell(int cell) const
{
    return GetCell(cell) ? cellParts[static_cast<std::size_t>(cell)].text : nullptr;
}

QWidget* CustomViewWidget::GetShownCell(int cell) const
{
    return GetCell(cell) ? cellParts[static_cast<std::size_t>(cell)].stack->currentWidget() : nullptr;
}

void CustomViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    // The models the cells named belong to the study before.
    for (int cell = 0; cell < CellCount; ++cell)
        GetView(cell)->SetSceneIndex(-1);
    SixCellViewWidget::SetStudy(shown);
    for (Cell& part : cellParts) {
        part.picture->SetStudy(shown);
        part.text->SetStudy(shown);
        part.model = part.view = -1;
    }
    RefreshCells();
}

void CustomViewWidget::TurnView(int cell)
{
    Cell& part = cellParts[static_cast<std::size_t>(cell)];
    const CustomViewLayout& layout = study->GetCustomViewLayout();
    const auto entry = static_cast<std::size_t>(CustomViewLayout::EntryOfCell(cell));
    const std::int32_t model = layout.modelIndex[entry];
    GLWidget* view = GetView(cell);
    // A record naming a model the study does not hold shows the active one.
    view->SetSceneIndex(model >= 0 && static_cast<std::uint32_t>(model) < study->GetGeometryCount() ? model : -1);
    part.model = model;
    part.view = ViewOfSide(layout.modelSide[entry]);
    view->SetDefaultView(part.view);
    view->SetViewDirection(part.view, true);
}

void CustomViewWidget::RefreshCells()
{
    for (int cell = 0; cell < CellCount; ++cell) {
        Cell& part = cellParts[static_cast<std::size_t>(cell)];
        GLWidget* view = GetView(cell);
        if (!study) {
            part.stack->setCurrentWidget(view);
            continue;
        }
        const CustomViewLayout& layout = study->GetCustomViewLayout();
        const auto entry = static_cast<std::size_t>(CustomViewLayout::EntryOfCell(cell));
        switch (layout.contentKind[entry]) {
        case CustomViewLayout::PictureCell:
            part.picture->SetPictureId(layout.pictureId[entry]);
            part.picture->update();
            part.stack->setCurrentWidget(part.picture);
            break;
        case CustomViewLayout::NoteCell: {
            const QString text =
                QString::fromStdWString(study->GetRegionNoteText(layout.noteSelector[entry], layout.modelIndex[entry]));
            if (text != part.text->GetText())
                part.text->SetText(text);
            part.stack->setCurrentWidget(part.text);
            break;
        }
        default:
            if (part.model != layout.modelIndex[entry] || part.view != ViewOfSide(layout.modelSide[entry]))
                TurnView(cell);
            part.stack->setCurrentWidget(view);
            break;
        }
    }
}

void CustomViewWidget::ViewHook()
{
    RefreshCells();
    RepaintAll();
}

void CustomViewWidget::ViewHookValue(int value)
{
    if (study && GetCell(value))
        TurnView(value);
}

void CustomViewWidget::RepaintGLViews()
{
    ViewHook();
}

void CustomViewWidget::UpdateViews()
{
    ViewHook();
}

void CustomViewWidget::UpdateOutline()
{
    ViewHook();
}

void CustomViewWidget::ViewDoubleClickSlot(GLWidget* view)
{
    emit ViewDoubleClick(view);
}

} // namespace Tovo::Components
