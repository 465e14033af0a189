/*
 * Builds a grid of two rows by three cells from nested splitters and hands study, camera, repaint
 * and picture calls on to the views in it. A subclass makes each view with MakeView and then puts
 * the cell's widget in place with PlaceCell. All six cells must be filled before the first study,
 * repaint or picture call, because the loops use the stored pointers without a null test. Cells
 * count row by row: cell 4 lies in row 4 / 3 = 1, column 4 % 3 = 1.
 */
#include "tovo/components/SixCellViewWidget.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/LayoutPicture.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>

#include <memory>

namespace Tovo::Components {

SixCellViewWidget::SixCellViewWidget(QWidget* parent) : BaseViewWidget(parent), rows(new QSplitter(Qt::Vertical, this))
{
    state.showVolume = false;
    state.showPlanes = false;
    rows->setHandleWidth(1);
    // The loop variable is a reference to the pointer, so each new splitter is stored in rowCells
    // and not just in a local copy.
    for (QSplitter*& row : rowCells) {
        row = new QSplitter(Qt::Horizontal, rows);
        row->setHandleWidth(1);
        rows->addWidget(row);
    }
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(rows);
    setLayout(box);
}

GLWidget* SixCellViewWidget::MakeView(int cell, int fixedView, QWidget* holder, int cellIndex)
{
    auto* view = new GLWidget(holder ? holder : RowOf(cell), this, fixedView, 0.7f, cellIndex);
    view->setMinimumSize(120, 120);
    view->SetCuttingPolylineShown(true);
    view->SetExtraPickHintsShown(true);
    view->SetOrientationPointsShown(true);
    connect(view, &GLWidget::FocusIn, this, &BaseViewWidget::FocusInGLWidgetSlot);
    ConnectPickSignals(view);
    connect(view, &GLWidget::DoubleClick, this, &SixCellViewWidget::ViewDoubleClickSlot);
    Tovo::OpenGL::GLExtensions::Instance().AddWidget(view);
    // Only the 3D view is recorded here. The widget that fills the cell, which may be a holder
    // around the view, is recorded by PlaceCell.
    views[static_cast<std::size_t>(cell)] = view;
    return view;
}

QWidget* SixCellViewWidget::RowOf(int cell) const
{
    return rowCells[static_cast<std::size_t>(cell / 3)];
}

void SixCellViewWidget::PlaceCell(int cell, QWidget* widget)
{
    cells[static_cast<std::size_t>(cell)] = widget;
    // addWidget appends to the row, so the column follows from the order of the calls: within a
    // row the cells must be placed from left to right.
    rowCells[static_cast<std::size_t>(cell / 3)]->addWidget(widget);
}

GLWidget* SixCellViewWidget::GetView(int cell) const
{
    return cell >= 0 && cell < CellCount ? views[static_cast<std::size_t>(cell)] : nullptr;
}

QWidget* SixCellViewWidget::GetCell(int cell) const
{
    return cell >= 0 && cell < CellCount ? cells[static_cast<std::size_t>(cell)] : nullptr;
}

void SixCellViewWidget::SetStudy(Tovo::Studies::Study* shown)
{
    BaseViewWidget::SetStudy(shown);
    const int w = width(), h = height();
    // The last row and the last column take the remainder of the division: a height of 801 gives
    // 400 and 401, a width of 1000 gives 333, 333 and 334.
    rows->setSizes({h / 2, h - h / 2});
    for (QSplitter* row : rowCells)
        row->setSizes({w / 3, w / 3, w - 2 * (w / 3)});
    for (GLWidget* view : views)
        view->SetStudy(shown, -1);
}

void SixCellViewWidget::SetActive(bool active)
{
    for (GLWidget* view : views)
        view->SetActive(active);
}

void SixCellViewWidget::RepaintAll()
{
    for (GLWidget* view : views)
        view->update();
    if (GLWidget* focused = GetFocusedGLWidget())
        focused->ApplySceneViewFlags();
}

void SixCellViewWidget::RepaintGLViews()
{
    RepaintAll();
}

void SixCellViewWidget::UpdateViews()
{
    RepaintAll();
}

void SixCellViewWidget::UpdateOutline()
{
    RepaintAll();
}

void SixCellViewWidget::Retranslate()
{
    for (GLWidget* view : views)
        view->Retranslate();
}

int SixCellViewWidget::GetScreenShotWidth() const
{
    return cells[0]->width() + cells[1]->width() + cells[2]->width();
}

int SixCellViewWidget::GetScreenShotHeight() const
{
    return cells[0]->height() + cells[3]->height();
}

QImage* SixCellViewWidget::ScreenShot(int width, int height)
{
    const int layoutWidth = GetScreenShotWidth(), layoutHeight = GetScreenShotHeight();
    // The picture stays owned here until release, so both early returns below free it. The painter
    // is declared after it and is therefore destroyed first.
    std::unique_ptr<QImage> picture(LayoutPicture::Create("SixCellViewWidget", width, height));
    if (!picture)
        return nullptr;
    QPainter painter(picture.get());
    if (!painter.isActive()) {
        Utils::WriteLog("SixCellViewWidget::ScreenShot Memory error (2)");
        return nullptr;
    }
    unsigned y = 0;
    for (int row = 0; row < 2; ++row) {
        unsigned x = 0;
        int rowHeight = 0;
        for (int column = 0; column < 3; ++column) {
            const auto index = static_cast<std::size_t>(row * 3 + column);
            QWidget* cell = cells[index];
            const QRect rect =
                LayoutPicture::ViewRect(x, y, cell->width(), cell->height(), width, height, layoutWidth, layoutHeight);
            // isVisibleTo asks whether the view would show if this layout did, so the answer also
            // holds while the layout itself is hidden. A view hidden inside its cell gives false,
            // and the cell's widget is grabbed instead.
            if (views[index]->isVisibleTo(this))
                LayoutPicture::DrawTiled(painter, views[index], rect);
            else
                painter.drawImage(rect, cell->grab().toImage());
            // The offsets add up the sizes already used in the picture, not the sizes on screen,
            // so each cell starts where the one before it ended.
            x += static_cast<unsigned>(rect.width());
            rowHeight = rect.height();
        }
        y += static_cast<unsigned>(rowHeight);
    }
    // The painter has to let go of the image before Finish takes it over.
    painter.end();
    return LayoutPicture::Finish(picture.release());
}

void SixCellViewWidget::SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom,
                                int viewIndex, Tovo::History::HistorySet* set)
{
    // GetView checks the range, so an index outside 0 to 5 ends here without effect.
    if (GLWidget* view = GetView(viewIndex))
        view->SetView(pan, angles.x, angles.y, angles.z, zoom, set);
}

void SixCellViewWidget::ResetView(Tovo::History::HistorySet* set)
{
    for (GLWidget* view : views)
        view->ResetView(set);
}

void SixCellViewWidget::SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set)
{
    if (GLWidget* view = GetView(viewIndex))
        view->SetJawsVisible(maxilla, mandible, set);
}

} // namespace Tovo::Components
