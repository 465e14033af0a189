#pragma once
// The study's own arrangement of six cells in two rows of three: each cell shows a model of the
// study from one side, a picture or a region note, as the study's custom view layout record says,
// and the cell's menu changes what it shows.
#include "tovo/components/SixCellViewWidget.h"

#include <array>

class QStackedWidget;

namespace Tovo::Components {

class CustomPictureWidget;
class ScrollTextWidget;

class CustomViewWidget : public SixCellViewWidget
{
    Q_OBJECT
public:
    explicit CustomViewWidget(QWidget* parent = nullptr);

    /// The cells show what the study's record says (nothing but empty views without a study).
    void SetStudy(Tovo::Studies::Study* shown) override;
    /// The record changed: every cell follows it; a cell whose model or side changed turns its
    /// view to that side.
    void ViewHook() override;
    /// The model of cell value was chosen: its view turns to the cell's side, fitted.
    void ViewHookValue(int value) override;
    /// The cells follow the record (a note's text may have changed), then the views repaint.
    void RepaintGLViews() override;
    void UpdateViews() override;
    void UpdateOutline() override;

    CustomPictureWidget* GetPictureCell(int cell) const;
    ScrollTextWidget* GetTextCell(int cell) const;
    /// The widget cell 0-5 shows now (its 3D view, picture or text); null for another index.
    QWidget* GetShownCell(int cell) const;

public slots:
    /// Emits ViewDoubleClick.
    void ViewDoubleClickSlot(Tovo::Components::GLWidget* view) override;

private:
    struct Cell {
        QStackedWidget* stack = nullptr;
        CustomPictureWidget* picture = nullptr;
        ScrollTextWidget* text = nullptr;
        /// The model index and fixed view the cell's 3D view was last turned to (-1: none).
        int model = -1;
        int view = -1;
    };

    /// Every cell shows what the record says.
    void RefreshCells();
    /// Cell c's view turned to the fixed view of its side, fitted.
    void TurnView(int cell);

    std::array<Cell, CellCount> cellParts;
};

} // namespace Tovo::Components
