#pragma once
// Base of the layouts of six cells in two rows of three, each cell holding a 3D view of the
// study (the six-view layout) or a widget that may stand in for it (the custom layout): the
// views' commands, picks, refreshing and the layout's picture.
#include "tovo/components/BaseViewWidget.h"

#include <array>

class QSplitter;

namespace Tovo::Components {

class SixCellViewWidget : public BaseViewWidget
{
    Q_OBJECT
public:
    static constexpr int CellCount = 6;

    bool CanPickPoint() const override { return false; }
    void SetSliceViewMode(int) override {}
    /// Every view shows the study; the rows and columns are shared out evenly.
    void SetStudy(Tovo::Studies::Study* shown) override;
    void SetActive(bool active) override;
    void RepaintGLViews() override;
    void UpdateViews() override;
    void UpdateSlices() override {}
    void UpdateSlicesIfStudy() override {}
    void UpdateOutline() override;
    void Retranslate() override;
    bool CanShowPlanes() const override { return false; }
    /// The cells drawn where they stand: the 3D views rendered in tiles, other cell widgets as
    /// they show on screen.
    QImage* ScreenShot(int width, int height) override;
    /// The top row's cell widths.
    int GetScreenShotWidth() const override;
    /// The first column's cell heights.
    int GetScreenShotHeight() const override;
    /// The view of cell 0-5; other indexes: nothing.
    void SetView(const Tovo::Math::Point& pan, const Tovo::Math::Vector& angles, float zoom, int viewIndex,
                 Tovo::History::HistorySet* set) override;
    void ResetView(Tovo::History::HistorySet* set) override;
    void SetViewJawsVisible(bool maxilla, bool mandible, int viewIndex, Tovo::History::HistorySet* set) override;
    bool IsViewPointPickingView(GLWidget* asking) const override { return IsViewPointOwner(asking); }

    /// The 3D view of cell 0-5 (row by row); null for another index.
    GLWidget* GetView(int cell) const;
    /// The widget standing in cell 0-5 (the view itself, or what holds it); null for another index.
    QWidget* GetCell(int cell) const;

signals:
    void ViewDoubleClick(Tovo::Components::GLWidget* view);

public slots:
    virtual void ViewDoubleClickSlot(Tovo::Components::GLWidget* view) = 0;

protected:
    /// The layout with its two rows of three empty places; the subclass then fills every cell
    /// with PlaceCell.
    explicit SixCellViewWidget(QWidget* parent);
    /// The view of the cell (cell index as given, zoom 0.7) standing in holder; holder may be
    /// null: the view stands in the cell itself.
    GLWidget* MakeView(int cell, int fixedView, QWidget* holder, int cellIndex);
    /// The widget a cell's widget is made in: its row. A 3D view made elsewhere and moved into
    /// the row afterwards would lose its drawing context.
    QWidget* RowOf(int cell) const;
    /// Puts the widget into its place of the grid as cell 0-5.
    void PlaceCell(int cell, QWidget* widget);
    /// Repaints the views; the focused one hands its jaw flags to the scene.
    void RepaintAll();

private:
    /// The vertical splitter of the two rows, and each row's splitter of its three cells.
    QSplitter* rows;
    std::array<QSplitter*, 2> rowCells{};
    std::array<GLWidget*, CellCount> views{};
    std::array<QWidget*, CellCount> cells{};
};

} // namespace Tovo::Components
