#pragma once
// The column of picture cells of the Pictures tab: the study's pictures, then the picture files,
// each cell a thumbnail with the picture's name.
#include <QImage>
#include <QItemDelegate>
#include <QWidget>

#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Images {
class ExternalImageList;
class InternalImage;
}
namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class PictureListView;

/// One cell of the list: picture number n of the combined list (study pictures first, then the
/// picture files). A press selects it, a double click selects it and asks for the viewer.
class SinglePictureDelegate : public QWidget
{
    Q_OBJECT
public:
    /// Height of a cell in pixels.
    static constexpr int CellHeight = 200;

    SinglePictureDelegate(int pictureNumber, PictureListView* listView, int cellIndex);

    int GetPictureNumber() const { return pictureNumber; }
    bool IsSelected() const { return selected; }
    void SetSelected(bool on) { selected = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PictureListView* listView;
    int pictureNumber;
    int cellIndex;
    bool selected = false;
    // The picture scaled to the cell, made again when the picture or the cell size changes.
    QImage scaled;
    qint64 scaledKey = 0;
};

class PictureListView : public QWidget
{
    Q_OBJECT
signals:
    /// A cell (or the list outside the cells) was double-clicked.
    void mouseDoubleClicked();

public:
    explicit PictureListView(QWidget* parent);

    void SetStudy(Studies::Study* newStudy) { study = newStudy; }
    Studies::Study* GetStudy() const { return study; }
    void SetExternalImageList(Images::ExternalImageList* list) { externalList = list; }
    Images::ExternalImageList* GetExternalImageList() const { return externalList; }
    void SetOnlyActiveModel(bool on) { onlyActiveModel = on; }
    bool IsOnlyActiveModel() const { return onlyActiveModel; }
    void SetFilter(const QString& text) { filter = text; }
    const QString& GetFilter() const { return filter; }

    /// Appends a cell for a picture number.
    void AppendPicture(int pictureNumber);
    /// Sizes the column to its cells and repaints them.
    void Refresh();
    /// Deletes every cell; the selection goes with them.
    void Clear();
    void RepaintCells();

    int GetCellCount() const { return static_cast<int>(cells.size()); }
    int GetSelectedIndex() const { return selectedIndex; }
    /// The picture number of the selected cell; 0 without a selection.
    int GetSelectedPicture() const;
    bool HasSelection() const;
    /// Selects the cell (nothing for an index past the cells; -1 clears the selection); with
    /// doubleClick then asks for the viewer.
    void Select(int index, bool doubleClick);
    /// The cell's widget (for placing the pointer over it); null past the cells.
    SinglePictureDelegate* GetCell(int index) const;

    /// What a cell shows for a picture number: the picture (null when none or not decodable)
    /// and its name with " (CA)" for a calibrated and " (*)" for the current picture of its
    /// model.
    const QImage* DescribePicture(int pictureNumber, QString& name) const;
    /// A picture's name as the lists show it: " (CA)" added for a calibrated picture, " (*)" for
    /// the current picture of its model.
    static QString PictureName(const Images::InternalImage& picture, bool current);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Studies::Study* study = nullptr;
    Images::ExternalImageList* externalList = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* contentLayout = nullptr;
    int selectedIndex = -1;
    bool onlyActiveModel = false;
    std::vector<SinglePictureDelegate*> cells;
    QString filter;
};

/// Paints the rows of a list view from a scene's pictures: the thumbnail at the bottom of the
/// row, the name above it when an external list is set too.
class PicturesItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    PicturesItemDelegate();

    void SetGeometry(Geometry::Geometry* newScene) { scene = newScene; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Geometry::Geometry* scene = nullptr;
    Images::ExternalImageList* externalList = nullptr;
};

} // namespace Tovo::Components
