/*
 * A scrolling column of cells shows pictures by number, and an item delegate paints the same kind
 * of entry for Qt item views. A cell keeps a number instead of a picture and asks its list view
 * for image and name when it paints. Mouse events travel the other way: the cell hands its index
 * to Select, which holds the single selection and emits the double-click signal. To rebuild the
 * list, call Clear, then AppendPicture per picture, then Refresh.
 */
#include "tovo/components/pictures/PictureListView.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/Study.h"

#include <QGesture>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// The name of a study picture with its calibrated and current-picture marks.
// Whether the picture is the current picture of its model.
bool IsCurrentOfItsModel(const Studies::Study& study, const Images::InternalImage& picture)
{
    // A picture whose model has no scene is never current.
    const Geometry::Geometry* scene = study.GetGeometry(picture.GetModelIndex());
    return scene && scene->GetParameters().currentImageIndex == picture.GetListIndex();
}

} // namespace

// ----------------------------------------------------------------------------------------------
SinglePictureDelegate::SinglePictureDelegate(int pictureNumber, PictureListView* listView, int cellIndex)
    : QWidget(listView), listView(listView), pictureNumber(pictureNumber), cellIndex(cellIndex)
{
    // Refresh multiplies the number of cells by this same height, so the two must agree.
    setFixedHeight(CellHeight);
}

void SinglePictureDelegate::paintEvent(QPaintEvent*)
{
    // A negative number marks a cell that paints nothing; the check also keeps negative numbers
    // away from DescribePicture.
    if (pictureNumber < 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(selected ? QPalette::Highlight : QPalette::Window));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(font());
    QString name;
    // Looked up again at each paint, so the cell holds no pointer to a picture that may have been
    // replaced.
    const QImage* picture = listView->DescribePicture(pictureNumber, name);
    const int fontHeight = painter.fontMetrics().height();
    if (picture && !picture->isNull()) {
        const QSize box(width(), height() - fontHeight);
        // The key mixes the image's cache key with the box size, width shifted by 40 bits and
        // height by 20. A different image or a resized cell changes it and causes a new scaling;
        // otherwise repaints reuse the scaled copy.
        const qint64 key = picture->cacheKey() ^ (static_cast<qint64>(box.width()) << 40) ^
                           (static_cast<qint64>(box.height()) << 20);
        if (scaled.isNull() || key != scaledKey) {
            scaled = picture->scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
            scaledKey = key;
        }
        painter.drawImage(static_cast<int>((width() - scaled.width()) * 0.5),
                          static_cast<int>((height() - scaled.height()) * 0.5 + fontHeight), scaled);
    }
    if (!name.isEmpty()) {
        const int textWidth = painter.fontMetrics().horizontalAdvance(name);
        // drawText takes the baseline, hence one font height below the top. Drawn after the
        // picture, the name stays on top where they meet.
        painter.drawText((rect().right() - rect().left() - textWidth) / 2, rect().top() + fontHeight, name);
    }
}

void SinglePictureDelegate::mousePressEvent(QMouseEvent* event)
{
    listView->Select(cellIndex, false);
    event->accept();
}

void SinglePictureDelegate::mouseDoubleClickEvent(QMouseEvent* event)
{
    listView->Select(cellIndex, true);
    // Accepting keeps the event from reaching the list view, whose own handler would emit
    // mouseDoubleClicked a second time.
    event->accept();
}

// ----------------------------------------------------------------------------------------------
QString PictureListView::PictureName(const Images::InternalImage& picture, bool current)
{
    // A calibrated current picture named "Smile" is shown as "Smile (CA) (*)".
    QString name = QString::fromStdWString(picture.GetName());
    if (picture.IsCalibrated())
        name += QStringLiteral(" (CA)");
    if (current)
        name += QStringLiteral(" (*)");
    return name;
}

PictureListView::PictureListView(QWidget* parent) : QWidget(parent)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setWidgetResizable(true);
    content = new QWidget(scrollArea);
    contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    scrollArea->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scrollArea);
    for (Qt::GestureType gesture : {Qt::TapGesture, Qt::TapAndHoldGesture, Qt::PanGesture, Qt::PinchGesture,
                                    Qt::SwipeGesture, Qt::CustomGesture})
        scrollArea->grabGesture(gesture);
}

void PictureListView::AppendPicture(int pictureNumber)
{
    // The index is the cell's position before it is added, so the first cell gets 0. Select uses
    // it to find the cell, so cells must stay in the order they were appended.
    auto* cell = new SinglePictureDelegate(pictureNumber, this, static_cast<int>(cells.size()));
    // The constructor makes the list view the parent; moving the cell to the content widget lets
    // it scroll with the others.
    cell->setParent(content);
    cells.push_back(cell);
    contentLayout->addWidget(cell);
}

void PictureListView::Refresh()
{
    content->unsetLayoutDirection();
    // Equal minimum and maximum heights stop the resizable scroll area from stretching the
    // content. An empty list gets height 0.
    const int height = static_cast<int>(cells.size()) * SinglePictureDelegate::CellHeight;
    content->setMinimumHeight(height);
    content->setMaximumHeight(height);
    RepaintCells();
}

void PictureListView::Clear()
{
    for (SinglePictureDelegate* cell : cells) {
        contentLayout->removeWidget(cell);
        // The cells are deleted at once, and mouseDoubleClicked can be emitted while a cell is
        // still handling its event, so a directly connected slot must not call Clear.
        delete cell;
    }
    cells.clear();
    // Cell numbers name other pictures after a rebuild: the owner selects again by picture.
    selectedIndex = -1;
}

void PictureListView::RepaintCells()
{
    for (SinglePictureDelegate* cell : cells)
        cell->update();
}

int PictureListView::GetSelectedPicture() const
{
    // Without a selection this gives 0, which is also a valid picture number; HasSelection tells
    // the two apart.
    return HasSelection() ? cells[static_cast<std::size_t>(selectedIndex)]->GetPictureNumber() : 0;
}

bool PictureListView::HasSelection() const
{
    return selectedIndex >= 0 && selectedIndex < static_cast<int>(cells.size());
}

void PictureListView::Select(int index, bool doubleClick)
{
    // An index past the end leaves the selection as it was, and a negative one clears it.
    if (index < static_cast<int>(cells.size())) {
        for (SinglePictureDelegate* cell : cells) {
            if (cell->IsSelected()) {
                cell->SetSelected(false);
                cell->update();
            }
        }
        if (index >= 0) {
            cells[static_cast<std::size_t>(index)]->SetSelected(true);
            cells[static_cast<std::size_t>(index)]->update();
            scrollArea->ensureWidgetVisible(cells[static_cast<std::size_t>(index)]);
        }
        // Set before the signal below, so a connected slot already reads the new selection. The
        // signal is emitted for a double click even when the index was out of range.
        selectedIndex = index < 0 ? -1 : index;
    }
    if (doubleClick)
        emit mouseDoubleClicked();
}

SinglePictureDelegate* PictureListView::GetCell(int index) const
{
    return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(index)] : nullptr;
}

const QImage* PictureListView::DescribePicture(int pictureNumber, QString& name) const
{
    // Cleared first, so the returns without a picture also leave no old name behind.
    name.clear();
    // The list is built anew per call, so a changed filter or active model shows at the next
    // paint.
    const std::vector<Images::InternalImage*> internal =
        Images::PictureListCreator::GetInternalImageList(study, onlyActiveModel, filter.toStdWString());
    const int count = static_cast<int>(internal.size());
    if (study && externalList) {
        if (pictureNumber < count) {
            Images::InternalImage* picture = internal[static_cast<std::size_t>(pictureNumber)];
            name = PictureListView::PictureName(*picture, IsCurrentOfItsModel(*study, *picture));
            return picture->GetImage();
        }
    }
    // With both a study and an external list, study pictures come first: with 3 of them, number 4
    // is external picture 1. With the external list alone, the number is used directly. Without an
    // external list nothing is described.
    const int external = study && externalList ? pictureNumber - count : pictureNumber;
    if (!externalList || external < 0 || external >= static_cast<int>(externalList->GetImages().size()))
        return nullptr;
    Images::ExternalImage& picture = *externalList->GetImages()[static_cast<std::size_t>(external)];
    name = QString::fromStdWString(picture.GetName());
    return picture.GetSmallImageVersion();
}

void PictureListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Cells accept their own double clicks, so this serves clicks that reach the list itself.
    emit mouseDoubleClicked();
    event->accept();
}

// ----------------------------------------------------------------------------------------------
PicturesItemDelegate::PicturesItemDelegate() : QItemDelegate(nullptr) {}

void PicturesItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    // The pen and font set below would otherwise carry over to whatever the view paints next with
    // this painter.
    painter->save();
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Window));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const int fontHeight = option.fontMetrics.height();
    // A missing scene counts as 0 pictures, so the first branch below never touches a null scene.
    // With 3 scene pictures, row 4 is external picture 1.
    const int count = scene ? static_cast<int>(scene->GetInternalImages().size()) : 0;
    const int externalCount = externalList ? static_cast<int>(externalList->GetImages().size()) : 0;
    QString name;
    const QImage* picture = nullptr;
    if (row < count) {
        Images::InternalImage* internal = scene->GetInternalImages()[static_cast<std::size_t>(row)];
        // Scene pictures are named when there is an external list to tell them from; otherwise the
        // thumbnail stands alone.
        if (externalList)
            name = PictureListView::PictureName(*internal, row == scene->GetParameters().currentImageIndex);
        picture = internal->GetSmallImageVersion();
    } else if (row - count >= 0 && row - count < externalCount) {
        Images::ExternalImage& external = *externalList->GetImages()[static_cast<std::size_t>(row - count)];
        name = QString::fromStdWString(external.GetName());
        picture = external.GetSmallImageVersion();
    }
    if (!name.isEmpty()) {
        const int textWidth = option.fontMetrics.horizontalAdvance(name);
        painter->drawText((option.rect.right() - option.rect.left() - textWidth) / 2, option.rect.top() + fontHeight,
                          name);
    }
    // Placed against the bottom edge, which leaves the extra height from sizeHint for the name
    // above.
    if (picture)
        painter->drawImage((option.rect.right() - option.rect.left() - picture->width()) / 2,
                           option.rect.bottom() - picture->height(), *picture);
    painter->restore();
}

QSize PicturesItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    const int fontHeight = QFontMetrics(option.font).height();
    // Room for a thumbnail and one and a half text lines: a font height of 16 adds 24. The width
    // stays as the base class computed it.
    size.setHeight(Images::InternalImage::ThumbnailHeight + fontHeight + fontHeight / 2);
    return size;
}

QWidget* PicturesItemDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Without an editor widget, the view has nothing to open for editing in place.
    return nullptr;
}

} // namespace Tovo::Components
