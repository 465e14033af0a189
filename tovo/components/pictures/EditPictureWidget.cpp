/*
 * Lets the user erase parts of a picture with a round brush, with undo and redo. The workspace
 * turns left-button moves into segments that lower the alpha of source pixels, and notes each
 * pixel's earlier alpha in changed. On release it emits lineFinished, and the outer widget stores
 * the stroke as one history command and empties the notes for the next. Undo and redo call Swap on
 * a command and move it between the two lists, then refresh current from the workspace. The spin
 * box and the wheel set the brush size while the eraser is on.
 */
#include "tovo/components/pictures/EditPictureWidget.h"

#include "tovo/applicationsettings/Settings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace Tovo::Components {

namespace {

// The squared distance from the point to the segment from q to p.
float SquaredDistanceToSegment(float x, float y, const QPointF& q, const QPointF& p)
{
    const float dx = static_cast<float>(p.x() - q.x()), dy = static_cast<float>(p.y() - q.y());
    const float length = dx * dx + dy * dy;
    // t is the place of the nearest point along the segment, held to its ends; equal ends give t =
    // 0 and the distance to q. For q (0, 0), p (10, 0) and the point (13, 4), t = 1.3 becomes 1
    // and the result is 9 + 16 = 25.
    float t = length > 0 ? ((x - static_cast<float>(q.x())) * dx + (y - static_cast<float>(q.y())) * dy) / length : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float cx = static_cast<float>(q.x()) + t * dx - x, cy = static_cast<float>(q.y()) + t * dy - y;
    return cx * cx + cy * cy;
}

} // namespace

EditPictureWorkspaceWidget::EditPictureWorkspaceWidget(EditPictureWidget* parent, bool hideOnClick, bool drawBackground)
    : ScaledViewPictureWidget(parent, hideOnClick, drawBackground)
{
    SetPanEnabled(true);
    SetZoomEnabled(true);
}

void EditPictureWorkspaceWidget::SetBrushSize(int size)
{
    // A brush of no size would divide by zero: the smallest brush is one pixel.
    brushSize = std::max(1, size);
    // The outline in paintEvent depends on the brush size, so it has to be redrawn.
    update();
}

std::unique_ptr<History::Components::HistoryCommandEditPicture> EditPictureWorkspaceWidget::CreateHistoryCommand()
{
    // The command gets the address of source, so it belongs to this workspace's picture and must
    // not be used once the workspace is gone.
    return std::make_unique<History::Components::HistoryCommandEditPicture>(nullptr, 0, &source, changed);
}

// EraseSegment reads rows as QRgb, four bytes per pixel, so narrower formats would be overrun.
// Premultiplied pixels are converted too, because only alpha is rewritten and the colours stay as
// they are.
void EditPictureWorkspaceWidget::OnImageChanged()
{
    // The eraser writes straight alpha into 32-bit pixels.
    if (source.format() != QImage::Format_ARGB32)
        source = source.convertToFormat(QImage::Format_ARGB32);
}

void EditPictureWorkspaceWidget::DrawBackground(QPainter& painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // The integer division comes first, so this always adds one tile: a height of 645 gives 64,
    // then 64.5, rounded to 65 rows that cover 650 pixels.
    const long rows = std::lround(height() / 10 + 0.5), columns = std::lround(width() / 10 + 0.5);
    for (long row = 0; row < rows; ++row)
        for (long column = 0; column < columns; ++column) {
            painter.setBrush((row + column) % 2 == 0 ? Qt::gray : Qt::lightGray);
            painter.drawRect(static_cast<int>(column * 10), static_cast<int>(row * 10), 10, 10);
        }
    painter.restore();
}

void EditPictureWorkspaceWidget::paintEvent(QPaintEvent* event)
{
    // The base class paints first so that the brush outline lies on top of the picture.
    ScaledViewPictureWidget::paintEvent(event);
    if (!mouseInside || !eraserOn)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 155), 2));
    // The brush size is a radius in pixels of the shown picture, so zoom scales it on screen: 20
    // at zoom 1.5 is drawn with radius 30.
    const double radius = brushSize * GetZoom();
    painter.drawEllipse(QPointF(cursor), radius, radius);
}

// Takes both ends in widget coordinates, maps them to the shown picture and then to source pixels,
// and fades every pixel within the brush radius of the segment between them.
void EditPictureWorkspaceWidget::EraseSegment(const QPoint& from, const QPoint& to)
{
    const QImage& shown = GetShownImage();
    if (shown.isNull() || source.isNull())
        return;
    const QTransform toPicture = GetPictureTransform().inverted();
    const QPointF p = toPicture.map(QPointF(to));
    QPointF q = toPicture.map(QPointF(from));
    // A press without movement gives equal ends; the small shift keeps the segment from having no
    // length.
    if (std::abs(p.x() - q.x()) <= std::numeric_limits<float>::epsilon() &&
        std::abs(p.y() - q.y()) <= std::numeric_limits<float>::epsilon())
        q = QPointF(p.x() - 0.001, p.y());
    // A segment ending left of or above the picture is dropped. Past the right or bottom edge, the
    // clamped box below still covers whatever part of the brush reaches the picture.
    if (p.x() < 0 || p.y() < 0)
        return;
    // The shown picture may differ in size from source: 2000 source pixels shown as 500 give sx =
    // 4, and a brush of 20 becomes a radius of 80 here. The minimum of 1 keeps g2 from being zero
    // as a divisor.
    const double sx = static_cast<double>(source.width()) / shown.width();
    const double sy = static_cast<double>(source.height()) / shown.height();
    const QPointF P(p.x() * sx, p.y() * sy), Q(q.x() * sx, q.y() * sy);
    const int g = std::max(1, static_cast<int>(brushSize * sx));
    const int g2 = g * g;
    // The box is cut to the picture so that scanLine and line[x] stay in range; a stroke wholly
    // outside leaves it empty and the loops do not run.
    const int left = std::max(0, static_cast<int>(std::min(P.x(), Q.x()) - g));
    const int top = std::max(0, static_cast<int>(std::min(P.y(), Q.y()) - g));
    const int right = std::min(source.width() - 1, static_cast<int>(std::max(P.x(), Q.x()) + g));
    const int bottom = std::min(source.height() - 1, static_cast<int>(std::max(P.y(), Q.y()) + g));
    // Hardness 1 gives strength 0, which clears everything under the brush; hardness 0 gives 255,
    // a fade from clear at the centre to unchanged at the rim.
    const int strength = 255 - static_cast<int>(hardness * 255);
    for (int y = top; y <= bottom; ++y) {
        // The non-const scanLine detaches source from other QImage objects sharing its pixels, so
        // they keep the old contents.
        QRgb* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = left; x <= right; ++x) {
            const float d2 = SquaredDistanceToSegment(static_cast<float>(x), static_cast<float>(y), Q, P);
            // Pixels just past the radius are still let through: with g = 10, a d2 of 100.5
            // passes. Their factor can exceed 1, which is why it is capped below.
            if (static_cast<float>(g2) - d2 <= -1.0f)
                continue;
            const float factor = std::trunc(d2 / static_cast<float>(g2) * static_cast<float>(strength)) / 255.0f;
            const int alpha = qAlpha(line[x]);
            // emplace does not replace an existing entry, so a pixel crossed several times in a
            // stroke keeps the alpha it had before the stroke, which undo needs.
            changed.emplace(std::make_pair(x, y), static_cast<std::uint8_t>(alpha));
            // The factor multiplies the present alpha, so repeated passes fade further. At
            // hardness 0 and half the radius it is 63/255, taking alpha 200 to 49 and then to 12.
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), static_cast<int>(alpha * std::min(1.0f, factor)));
        }
    }
}

void EditPictureWorkspaceWidget::mousePressEvent(QMouseEvent* event)
{
    // Zoom is off while a button is down, and panning is allowed only if the middle button is
    // held, so a left drag erases without moving the picture.
    SetZoomEnabled(false);
    SetPanEnabled(event->buttons() & Qt::MiddleButton);
    // A stroke starts where the button goes down, wherever the pointer was seen before.
    cursor = event->pos();
    // Running the move handler with cursor already at the press point makes a plain click erase
    // one dot.
    mouseMoveEvent(event);
    ScaledViewPictureWidget::mousePressEvent(event);
}

void EditPictureWorkspaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Erasing from the last position to this one leaves no gaps in fast strokes. cursor must be
    // updated afterwards, or each segment would shrink to a dot.
    if ((event->buttons() & Qt::LeftButton) && eraserOn)
        EraseSegment(cursor, event->pos());
    cursor = event->pos();
    ScaledViewPictureWidget::mouseMoveEvent(event);
    update();
}

void EditPictureWorkspaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    SetZoomEnabled(true);
    if (eraserOn)
        emit lineFinished();
    QWidget::mouseReleaseEvent(event);
}

void EditPictureWorkspaceWidget::wheelEvent(QWheelEvent* event)
{
    ScaledViewPictureWidget::wheelEvent(event);
    // With Ctrl held the event goes to the base class alone; otherwise the direction is also
    // reported, to resize the brush.
    if (!(event->modifiers() & Qt::ControlModifier))
        emit wheelMoved(event->angleDelta().y() < 0 ? -1 : 1);
}

void EditPictureWorkspaceWidget::enterEvent(QEvent*)
{
    mouseInside = true;
}

void EditPictureWorkspaceWidget::leaveEvent(QEvent*)
{
    mouseInside = false;
    // Repaints to remove the brush outline; on entering, the next mouse move brings it back.
    update();
}

// ----------------------------------------------------------------------------------------------
EditPictureWidget::EditPictureWidget(QWidget* parent) : QWidget(parent)
{
    if (parent)
        resize(parent->width() / 2, parent->height() / 2);
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const auto icon = [&settings](const wchar_t* name) {
        return QIcon(QString::fromStdWString(settings.GetLayoutPath(name)));
    };
    auto* main = new QHBoxLayout(this);
    toolBox = new QGroupBox(this);
    auto* tools = new QVBoxLayout(toolBox);
    eraserButton = new QToolButton(toolBox);
    eraserButton->setIcon(icon(L"toolbar/eraser.png"));
    eraserButton->setToolTip(tr("Eraser"));
    eraserButton->setCheckable(true);
    eraserButton->setAutoRaise(false);
    eraserButton->setFocusPolicy(Qt::NoFocus);
    undoButton = new QToolButton(toolBox);
    undoButton->setIcon(icon(L"toolbar/undo.png"));
    undoButton->setShortcut(QKeySequence::Undo);
    redoButton = new QToolButton(toolBox);
    redoButton->setIcon(icon(L"toolbar/redo.png"));
    redoButton->setShortcut(QKeySequence::Redo);
    auto* sizeRow = new QHBoxLayout;
    sizeLabel = new QLabel(tr("Size"), toolBox);
    sizeBox = new QSpinBox(toolBox);
    // Disabled until the eraser is on, because sizeValueChanged ignores values before that.
    sizeBox->setEnabled(false);
    sizeRow->addWidget(sizeLabel, 64);
    sizeRow->addWidget(sizeBox, 64);
    for (QToolButton* button : {eraserButton, undoButton, redoButton})
        tools->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignTop);
    tools->addLayout(sizeRow);
    // Index 3 is the place after the three buttons, so the stretch pushes the size row to the
    // bottom.
    tools->insertStretch(3, INT_MAX);
    workspace = new EditPictureWorkspaceWidget(this, false, true);
    sizeBox->setValue(workspace->GetBrushSize());
    main->addWidget(toolBox, 0);
    main->addWidget(workspace, 9999999);
    main->setContentsMargins(0, 0, 0, 0);
    setWindowModality(Qt::ApplicationModal);
    setMouseTracking(true);
    for (QToolButton* button : {eraserButton, undoButton, redoButton})
        button->setIconSize(button->size());
    connect(eraserButton, &QToolButton::clicked, this, &EditPictureWidget::eraserButtonClicked);
    connect(undoButton, &QToolButton::clicked, this, &EditPictureWidget::historyBackButtonClicked);
    connect(redoButton, &QToolButton::clicked, this, &EditPictureWidget::historyForwardButtonClicked);
    connect(sizeBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditPictureWidget::sizeValueChanged);
    connect(workspace, &EditPictureWorkspaceWidget::lineFinished, this, &EditPictureWidget::imageChanged);
    connect(workspace, &EditPictureWorkspaceWidget::wheelMoved, this, &EditPictureWidget::onWorkspaceWheelMoved);
    UpdateButtons();
}

EditPictureWidget::~EditPictureWidget() = default;

int EditPictureWidget::GetLayoutMargin() const
{
    return layout() ? layout()->contentsMargins().top() : 0;
}

int EditPictureWidget::GetLayoutSpacing() const
{
    return layout() ? layout()->spacing() : 0;
}

QSize EditPictureWidget::GetToolBoxSize() const
{
    return toolBox ? toolBox->sizeHint() : QSize();
}

void EditPictureWidget::SetImage(const QImage& picture)
{
    workspace->SetImage(picture);
    // Read back from the workspace, which may hold the picture in another format than the one
    // passed in.
    current = workspace->GetImage();
}

void EditPictureWidget::UpdateButtons()
{
    undoButton->setEnabled(!undoList.empty());
    redoButton->setEnabled(!redoList.empty());
}

void EditPictureWidget::imageChanged()
{
    // Undone strokes hold alpha values from before this new stroke, so redoing them on top of it
    // would not fit.
    redoList.clear();
    undoList.push_back(workspace->CreateHistoryCommand());
    // The notes may be emptied only after the command was made from them; otherwise the stroke
    // could not be undone.
    workspace->ClearChangedPixels();
    UpdateButtons();
    current = workspace->GetImage();
}

void EditPictureWidget::eraserButtonClicked()
{
    if (eraserButton->isChecked())
        workspace->SetEraserOn();
    else
        workspace->SetEraserOff();
    sizeBox->setEnabled(eraserButton->isChecked());
    update();
}

void EditPictureWidget::sizeValueChanged(int value)
{
    if (eraserButton->isChecked())
        workspace->SetBrushSize(value);
}

void EditPictureWidget::historyBackButtonClicked()
{
    if (undoList.empty())
        return;
    // The same command serves both directions: Swap takes the stroke back here, and the next Swap,
    // from redoList, restores it.
    undoList.back()->Swap();
    redoList.push_back(std::move(undoList.back()));
    undoList.pop_back();
    UpdateButtons();
    current = workspace->GetImage();
    workspace->update();
}

void EditPictureWidget::historyForwardButtonClicked()
{
    if (redoList.empty())
        return;
    redoList.back()->Swap();
    undoList.push_back(std::move(redoList.back()));
    redoList.pop_back();
    UpdateButtons();
    current = workspace->GetImage();
    workspace->update();
}

void EditPictureWidget::onWorkspaceWheelMoved(int direction)
{
    const int size = sizeBox->value();
    if (!eraserButton->isChecked() || (size == 0 && direction < 0) || (size == INT_MAX && direction > 0))
        return;
    // Steps by about a tenth, cut to whole numbers: 20 goes up to 22 or down to 18. Going up from
    // a size below 10 the cut returns the same number, so one is added instead: 5 becomes 6.
    int next = direction > 0 ? static_cast<int>(size * 1.1) : static_cast<int>(size * 0.90909094);
    if (next == size)
        next = size + direction;
    // Changing the box emits valueChanged, and sizeValueChanged then hands the new size to the
    // workspace.
    sizeBox->setValue(next);
}

} // namespace Tovo::Components
