/*
 * Adds a list of notes below the picture and draws the checked ones as labels on it. SetNotes
 * fills the list and the parallel positions; paintEvent turns them into text boxes on the canvas,
 * and the mouse handlers test against the same rectangles. The dialog changes no note itself:
 * drags, buttons, menu and check boxes end in signals that name a row, and the labels take their
 * places from what SetNotes last received.
 */
#include "tovo/components/pictures/ViewPictureWidgetWithNotes.h"

#include "tovo/components/RegionNoteListItem.h"
#include "tovo/components/pictures/ScaledViewPictureWidget.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace Tovo::Components {

namespace {

// Width in pixels beyond which a line no longer widens its label; LabelInPicture measures longer
// lines as wrapped.
constexpr int LabelLineLimit = 300;

// The widest of the lines in the font, each capped.
int WidestLine(const QString& text, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, std::min(LabelLineLimit, metrics.horizontalAdvance(line)));
    return widest;
}

} // namespace

// The base constructor has already created description and canvas as children of the dialog; here
// they move into the splitter.
ViewPictureWidgetWithNotes::ViewPictureWidgetWithNotes(bool notesEnabled, QWidget* parent)
    : ViewPictureWidgetWithDescription(parent), notesEnabled(notesEnabled)
{
    addAction = new QAction(tr("Add"), this);
    removeAction = new QAction(tr("Remove"), this);
    editAction = new QAction(tr("Edit"), this);
    resetAction = new QAction(tr("Reset position"), this);
    connect(addAction, &QAction::triggered, this, &ViewPictureWidgetWithNotes::addNoteClickedSlot);
    connect(removeAction, &QAction::triggered, this, &ViewPictureWidgetWithNotes::removeNoteClickedSlot);
    connect(editAction, &QAction::triggered, this, &ViewPictureWidgetWithNotes::editNoteClickedSlot);
    connect(resetAction, &QAction::triggered, this, &ViewPictureWidgetWithNotes::resetNotePositionClickedSlot);

    splitter = new QSplitter(Qt::Vertical, this);
    // The list and the panel belong to the dialog also when no notes are shown and the layout
    // that would hold them is dropped.
    noteList = new QListWidget(this);
    noteList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(noteList, &QListWidget::customContextMenuRequested, this,
            &ViewPictureWidgetWithNotes::listCustomContextRequested);
    buttonPanel = new QWidget(this);
    buttonPanel->setFixedSize(90, 95);
    addButton = new QPushButton(tr("Add"), buttonPanel);
    removeButton = new QPushButton(tr("Remove"), buttonPanel);
    editButton = new QPushButton(tr("Edit"), buttonPanel);
    addButton->setGeometry(0, 0, 90, 29);
    removeButton->setGeometry(0, 33, 90, 29);
    editButton->setGeometry(0, 66, 90, 29);
    // No row is current yet; listIndexChanged enables both buttons once there is one.
    removeButton->setEnabled(false);
    editButton->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(noteList);
    row->addWidget(buttonPanel, 0, Qt::AlignTop);
    description->setFixedHeight(100);
    noteList->setMinimumHeight(95);
    auto* column = new QVBoxLayout;
    column->addWidget(description);
    if (notesEnabled) {
        column->addLayout(row, INT_MAX);
    } else {
        // Deleting the layout leaves its widgets alive. As plain children of the dialog they would
        // otherwise appear over its corner, so they are hidden.
        delete row;
        noteList->hide();
        buttonPanel->hide();
        splitter->setEnabled(false);
    }
    // Needs no parent here, since the splitter takes ownership in addWidget.
    lower = new QWidget;
    lower->setLayout(column);
    splitter->addWidget(canvas);
    splitter->addWidget(lower);
    if (notesEnabled) {
        connect(noteList, &QListWidget::itemDoubleClicked, this, &ViewPictureWidgetWithNotes::listDoubleClickedSlot);
        connect(noteList, &QListWidget::itemChanged, this, &ViewPictureWidgetWithNotes::itemChangedSlot);
        connect(noteList, &QListWidget::currentRowChanged, this, &ViewPictureWidgetWithNotes::listIndexChanged);
        connect(addButton, &QPushButton::clicked, this, &ViewPictureWidgetWithNotes::addNoteClickedSlot);
        connect(editButton, &QPushButton::clicked, this, &ViewPictureWidgetWithNotes::editNoteClickedSlot);
        connect(removeButton, &QPushButton::clicked, this, &ViewPictureWidgetWithNotes::removeNoteClickedSlot);
    }
    // The dialog takes the mouse over the picture: it drags the labels.
    canvas->setEnabled(false);
    // Without tracking, a widget gets mouse moves only while a button is held, but mouseMoveEvent
    // also needs the others to show the pointing hand over a label.
    splitter->setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
}

// Replaces the base version without calling it, and also opens the dialog if it is hidden.
void ViewPictureWidgetWithNotes::SetImage(const QImage& picture)
{
    if (!isVisible())
        show();
    canvas->SetImage(picture);
    const QRect desktop = QApplication::primaryScreen()->availableGeometry();
    const double W = desktop.width(), H = desktop.height();
    const QMargins own = contentsMargins(), split = splitter->contentsMargins();
    const int lowerMargins = lower->layout() ? 2 * lower->layout()->contentsMargins().top() + lower->layout()->spacing() : 0;
    const int maxW = static_cast<int>(0.8 * W);
    // The height left for the picture within 80 % of the screen, after the margins, the splitter
    // handle, the description and the button panel.
    const int maxH = static_cast<int>(0.8 * H - own.top() - own.bottom() - split.top() - split.bottom() -
                                      splitter->handleWidth() - lowerMargins - description->height() -
                                      buttonPanel->height());
    int newWidth = 0, newHeight = 0;
    // An empty picture gets a fixed size, as the branches below divide by its width or height.
    if (picture.width() <= 0 || picture.height() <= 0) {
        newWidth = 400;
        // The side that fills more of its share of the screen leads, and the other follows from
        // the proportion. With 1600 by 1000 free and 220 needed below the picture, maxH is 580; a
        // picture of 2000 by 800 compares as 1.56 to 1.0, so the width leads with 1280, the height
        // becomes 512 and the window is 732 high.
        newHeight = 400;
    } else if (static_cast<float>(picture.width()) / static_cast<float>(0.8 * W) >
               static_cast<float>(picture.height()) / static_cast<float>(0.8 * H)) {
        newWidth = std::max(400, std::min(picture.width(), maxW));
        newHeight = static_cast<int>(static_cast<double>(newWidth) / picture.width() * picture.height());
    } else {
        newHeight = std::max(400, std::min(picture.height(), maxH));
        newWidth = static_cast<int>(static_cast<double>(newHeight) / picture.height() * picture.width());
    }
    // 0.8 * H - maxH is the height taken off above, added back for the parts around the picture.
    resize(newWidth, newHeight + static_cast<int>(0.8 * H - maxH));
    move(static_cast<int>((W - width()) / 2), static_cast<int>((H - height()) / 2));
    // Extra height goes to the picture when the window grows, not to the list.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
}

void ViewPictureWidgetWithNotes::SetNotes(const std::vector<Notes::RegionNote>& notes)
{
    if (notesEnabled) {
        // Keeps the rebuilding from reaching the slots, so it cannot be reported as a change by
        // the user. The button states therefore have to be refreshed by hand at the end.
        const QSignalBlocker blocker(noteList);
        noteList->clear();
        positions.clear();
        for (const Notes::RegionNote& note : notes) {
            noteList->addItem(new RegionNoteListItem(note));
            // Row i of the list belongs to positions[i]; both must be filled together and in the
            // same order.
            positions.push_back(note.GetPosition());
        }
        listIndexChanged(noteList->currentRow());
    }
    splitter->setGeometry(rect());
    update();
}

// The label's rectangle in pixels of the shown picture, or an empty one when notes are off, the
// index is out of range or the note is unchecked. Callers take an empty rectangle as "no label".
// The title and text pointers may be null.
QRect ViewPictureWidgetWithNotes::LabelInPicture(int index, QString* title, QString* text) const
{
    if (!notesEnabled || index < 0 || index >= noteList->count() || index >= static_cast<int>(positions.size()))
        return QRect();
    auto* item = static_cast<RegionNoteListItem*>(noteList->item(index));
    if (item->checkState() != Qt::Checked)
        return QRect();
    const QString header = item->GetTitle() + QLatin1Char(' ') + item->GetDateText();
    const QString body = item->GetText();
    QFont bold = QApplication::font();
    bold.setWeight(75);
    const QFontMetrics boldMetrics(bold), plainMetrics(QApplication::font());
    // With a header 180 pixels wide and a text line of 420, the line counts as 300, so m is 300
    // and the label 310 wide. Both heights are measured with wrapping at m.
    const int m = std::max(WidestLine(header, boldMetrics), WidestLine(body, plainMetrics));
    const int height = boldMetrics.boundingRect(QRect(0, 0, m, 10000), Qt::TextWordWrap, header).height() +
                       plainMetrics.boundingRect(QRect(0, 0, m, 10000), Qt::TextWordWrap, body).height();
    if (title)
        *title = header;
    if (text)
        *text = body;
    const QImage& shown = canvas->GetShownImage();
    // Positions are fractions of the picture, so labels keep their place at any window size:
    // (0.25, 0.5) on a shown picture of 800 by 600 is pixel (200, 300).
    const Math::Point& at = positions[static_cast<std::size_t>(index)];
    return QRect(static_cast<int>(shown.width() * at.x), static_cast<int>(shown.height() * at.y), m + 10, height + 10);
}

QRect ViewPictureWidgetWithNotes::GetLabelRect(int index) const
{
    const QRect inPicture = LabelInPicture(index, nullptr, nullptr);
    if (inPicture.isEmpty())
        return QRect();
    // From the picture to the canvas by the centring transform, then to the dialog by the canvas
    // offset, because mouse events arrive in dialog coordinates.
    return canvas->GetCentringTransform().mapRect(inPicture).translated(canvas->mapTo(this, QPoint(0, 0)));
}

// The first label in the search order that contains the position, or -1. The order matters only
// where labels overlap.
int ViewPictureWidgetWithNotes::HitNote(const QPoint& position, bool fromLast) const
{
    const int count = noteList->count();
    for (int step = 0; step < count; ++step) {
        const int index = fromLast ? count - 1 - step : step;
        const QRect label = GetLabelRect(index);
        if (!label.isEmpty() && label.contains(position))
            return index;
    }
    return -1;
}

void ViewPictureWidgetWithNotes::paintEvent(QPaintEvent* event)
{
    // The boxes are rebuilt from the list at each paint, so a changed check mark or position needs
    // no other bookkeeping. Without the clearing they would pile up.
    canvas->ClearTextBoxes();
    if (notesEnabled) {
        // Runs backwards so that row 0 is added last; mousePressEvent searches from row 0 and so
        // prefers the box added last.
        for (int index = noteList->count() - 1; index >= 0; --index) {
            QString title, text;
            const QRect label = LabelInPicture(index, &title, &text);
            if (label.isEmpty())
                continue;
            // The label takes its colour from the corner pixel of the item's icon, fading from
            // about 90 % opaque at the top to 30 % at the bottom.
            const QColor colour = noteList->item(index)->icon().pixmap(16, 16).toImage().pixelColor(0, 0);
            QLinearGradient gradient(label.topLeft(), label.bottomLeft());
            QColor top = colour, bottom = colour;
            top.setAlpha(229);
            bottom.setAlpha(76);
            gradient.setColorAt(0, top);
            gradient.setColorAt(1, bottom);
            canvas->AddTextBox(label, title, text, gradient);
        }
        canvas->update();
    }
    ViewPictureWidgetWithDescription::paintEvent(event);
}

void ViewPictureWidgetWithNotes::mousePressEvent(QMouseEvent* event)
{
    lastX = event->x();
    lastY = event->y();
    if (!notesEnabled || event->buttons() != Qt::LeftButton)
        return;
    // Remembers the row until the release, so the drag stays with this note even when the mouse
    // crosses another label.
    draggedNote = HitNote(event->pos(), false);
    if (draggedNote >= 0)
        setCursor(Qt::ClosedHandCursor);
}

void ViewPictureWidgetWithNotes::mouseMoveEvent(QMouseEvent* event)
{
    if (!notesEnabled)
        return;
    setCursor(Qt::ArrowCursor);
    const QImage& shown = canvas->GetShownImage();
    if (event->buttons() == Qt::NoButton) {
        // Only whether a label is hit counts here, so the search order makes no difference.
        if (HitNote(event->pos(), true) >= 0)
            setCursor(Qt::PointingHandCursor);
    } else if (event->buttons() == Qt::LeftButton && draggedNote >= 0 && shown.width() > 0 && shown.height() > 0) {
        setCursor(Qt::ClosedHandCursor);
        // Sends the step since the last event as a fraction of the shown picture, not the whole
        // distance: 8 pixels to the right on a width of 800 is 0.01. A receiver has to add up the
        // steps.
        emit noteMoved(draggedNote, Math::Vector(static_cast<float>(event->x() - lastX) / shown.width(),
                                                 static_cast<float>(event->y() - lastY) / shown.height(), 0.0f));
    }
    lastX = event->x();
    lastY = event->y();
}

void ViewPictureWidgetWithNotes::mouseReleaseEvent(QMouseEvent*)
{
    draggedNote = -1;
    setCursor(Qt::ArrowCursor);
}

void ViewPictureWidgetWithNotes::resizeEvent(QResizeEvent* event)
{
    // Skips the direct base class on purpose: its handler sets the geometry of canvas and
    // description in dialog coordinates, while here the splitter places them.
    QDialog::resizeEvent(event);
    splitter->setGeometry(rect());
}

void ViewPictureWidgetWithNotes::listDoubleClickedSlot(QListWidgetItem* item)
{
    if (item)
        emit noteChangeRequested(noteList->row(item));
}

// The signal carries the row but not the new check state, which a receiver has to find out itself.
void ViewPictureWidgetWithNotes::itemChangedSlot(QListWidgetItem* item)
{
    if (item)
        emit noteEnabledChangeRequested(noteList->row(item));
}

void ViewPictureWidgetWithNotes::addNoteClickedSlot()
{
    emit addNoteRequested();
}

void ViewPictureWidgetWithNotes::removeNoteClickedSlot()
{
    if (noteList->currentRow() >= 0)
        emit removeNoteRequested(noteList->currentRow());
}

void ViewPictureWidgetWithNotes::editNoteClickedSlot()
{
    if (noteList->currentRow() >= 0)
        emit editNoteRequested(noteList->currentRow());
}

// Reached through the context menu only, as there is no button for it.
void ViewPictureWidgetWithNotes::resetNotePositionClickedSlot()
{
    if (noteList->currentRow() >= 0)
        emit resetNotePositionRequested(noteList->currentRow());
}

void ViewPictureWidgetWithNotes::listIndexChanged(int row)
{
    removeButton->setEnabled(row >= 0);
    editButton->setEnabled(row >= 0);
}

// The entries act on the current row, as the slots do, so without one only "Add" is offered. The
// actions belong to the dialog and outlive this local menu.
void ViewPictureWidgetWithNotes::listCustomContextRequested(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(addAction);
    if (noteList->currentRow() >= 0) {
        menu.addAction(editAction);
        menu.addAction(resetAction);
        menu.addSeparator();
        menu.addAction(removeAction);
    }
    menu.exec(noteList->mapToGlobal(pos));
}

} // namespace Tovo::Components
