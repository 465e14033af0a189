/*
 * Paints a picture fitted to the widget, with zooming, panning and text boxes on top. Every paint
 * scales source to the current widget size and draws the result through two transforms: view,
 * which gathers wheel scaling and pans, and then centring, which Centre works out from zoom. The
 * scale inside view has to stay equal to zoom, or the centring offset no longer matches what is
 * drawn. Zooming and panning do nothing until they are enabled.
 */
#include "tovo/components/pictures/ScaledViewPictureWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>

namespace Tovo::Components {

namespace {

// The zoom stays within these bounds however far the wheel turns.
constexpr float MinimumZoom = 0.05f;
constexpr float MaximumZoom = 50.0f;

} // namespace

ScaledViewPictureWidget::ScaledViewPictureWidget(QWidget* parent, bool hideOnClick, bool drawBackground)
    : QWidget(parent), hideOnClick(hideOnClick), drawBackground(drawBackground), owner(parent)
{
    setMouseTracking(true);
    connect(this, &ScaledViewPictureWidget::Clicked, this, &ScaledViewPictureWidget::ClickedSlot);
}

void ScaledViewPictureWidget::SetImage(const QImage& picture)
{
    if (picture == source)
        return;
    source = picture;
    OnImageChanged();
    UpdateScaledImage();
    update();
}

void ScaledViewPictureWidget::Centre()
{
    centring.reset();
    // For a square picture in an 800 x 600 widget, shown is 600 x 600 and the offset is (100, 0).
    // At zoom 2 it becomes (-200, -300), which keeps the picture's middle in the widget's middle.
    centring.translate((width() - zoom * shown.width()) / 2.0, (height() - zoom * shown.height()) / 2.0);
}

void ScaledViewPictureWidget::UpdateScaledImage()
{
    // A null image is what tells paintEvent to erase the widget instead of drawing.
    shown = source.isNull() || width() <= 0 || height() <= 0
                ? QImage()
                : source.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Centre();
}

void ScaledViewPictureWidget::AddTextBox(const QRect& rectangle, const QString& title, const QString& text,
                                         const QLinearGradient& gradient)
{
    boxes.push_back({gradient, text, title, rectangle});
}

void ScaledViewPictureWidget::ClickedSlot()
{
    if (!hideOnClick)
        return;
    hide();
    // Closed rather than hidden: a window made for one showing deletes itself on closing.
    if (owner)
        owner->close();
}

void ScaledViewPictureWidget::mousePressEvent(QMouseEvent* event)
{
    lastX = event->x();
    lastY = event->y();
    emit Clicked();
    event->accept();
}

void ScaledViewPictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The translation is applied before the scale in view, hence the division: at zoom 2 a move of
    // 10 pixels is stored as 5 and drawn as 10.
    if ((event->buttons() & Qt::MiddleButton) && panEnabled)
        view.translate((event->x() - lastX) / zoom, (event->y() - lastY) / zoom);
    lastX = event->x();
    lastY = event->y();
}

void ScaledViewPictureWidget::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return;
    if (zoomEnabled) {
        // A wheel delta of 120 takes zoom from 1 to 1.12. The view is scaled by the ratio of the
        // clamped values, not by the raw factor, so it still matches zoom when a bound is reached.
        // The lower bound also keeps zoom above 0 for the divisions here and in mouseMoveEvent.
        const float old = zoom;
        zoom = std::clamp((1.0f + 0.001f * static_cast<float>(event->angleDelta().y())) * zoom, MinimumZoom,
                          MaximumZoom);
        view.scale(zoom / old, zoom / old);
    }
    Centre();
    update();
}

void ScaledViewPictureWidget::paintEvent(QPaintEvent*)
{
    UpdateScaledImage();
    QPainter painter(this);
    if (drawBackground)
        DrawBackground(painter);
    if (!shown.isNull()) {
        // In Qt the left transform of a product acts first. It stays set after the picture is
        // drawn, so the rectangles of the text boxes are in pixels of the shown picture and zoom
        // with it; without a picture they are in widget pixels.
        painter.setTransform(view * centring);
        painter.drawImage(0, 0, shown);
    } else {
        painter.eraseRect(rect());
    }
    // Boxes are drawn in the order they were queued, later ones on top. Each is copied because
    // pop_front destroys the original.
    while (!boxes.empty()) {
        const TextBox box = boxes.front();
        boxes.pop_front();
        DrawTextBox(painter, box.rectangle, box.title, box.text, box.gradient);
    }
}

void ScaledViewPictureWidget::DrawBackground(QPainter& painter)
{
    painter.save();
    painter.setPen(QPen(Qt::gray, 1));
    const double stepX = width() / 25.0, stepY = height() / 25.0;
    // The lines run outwards from the middle, so one always passes through it. With a width of 0
    // the second loop would stay at x = 0 and never end.
    if (stepX > 0) {
        for (double x = width() / 2; x < width(); x += stepX)
            painter.drawLine(static_cast<int>(x), 0, static_cast<int>(x), height());
        for (double x = width() / 2 - stepX; x >= 0; x -= stepX)
            painter.drawLine(static_cast<int>(x), 0, static_cast<int>(x), height());
    }
    if (stepY > 0) {
        for (double y = height() / 2; y < height(); y += stepY)
            painter.drawLine(0, static_cast<int>(y), width(), static_cast<int>(y));
        for (double y = height() / 2 - stepY; y >= 0; y -= stepY)
            painter.drawLine(0, static_cast<int>(y), width(), static_cast<int>(y));
    }
    painter.restore();
}

void ScaledViewPictureWidget::DrawTextBox(QPainter& painter, const QRect& rectangle, const QString& title,
                                          const QString& text, const QLinearGradient& gradient)
{
    painter.save();
    painter.setPen(Qt::white);
    painter.setBrush(QBrush(gradient));
    painter.drawRect(rectangle);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(painter.font());
    // Escaping comes first so that characters such as < show literally; done after the
    // replacement, it would turn the line breaks into visible text.
    QString body = text.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    document.setHtml(QStringLiteral("<div style=\"margin:0;padding:0;color:rgb(240,240,240);\"><b>%1</b></div>"
                                    "<div style=\"margin:0;padding:0;color:white;\">%2</div>")
                         .arg(title.toHtmlEscaped(), body));
    // A box of 200 x 100 leaves 190 x 90 for the text. The drawing area is 5 larger each way, so
    // it reaches the box's right and bottom edges but not past them.
    const QRect inner = rectangle.adjusted(5, 5, -5, -5);
    document.setTextWidth(inner.width());
    painter.translate(inner.topLeft());
    document.drawContents(&painter, QRectF(0, 0, inner.width() + 5, inner.height() + 5));
    painter.restore();
}

} // namespace Tovo::Components
