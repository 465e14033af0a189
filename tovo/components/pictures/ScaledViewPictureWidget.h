#pragma once
// The picture canvas of the picture dialogs: a picture fitted into the widget, zoomed with Ctrl
// and the wheel, panned with the middle button, with text boxes drawn over it.
#include <QImage>
#include <QLinearGradient>
#include <QTransform>
#include <QWidget>

#include <deque>

namespace Tovo::Components {

class ScaledViewPictureWidget : public QWidget
{
    Q_OBJECT
signals:
    /// Every mouse press.
    void Clicked();

public:
    /// hideOnClick: a click hides the widget and its parent; drawBackground: a grey grid under
    /// the picture.
    ScaledViewPictureWidget(QWidget* parent, bool hideOnClick, bool drawBackground);

    /// A new picture (an equal one changes nothing).
    void SetImage(const QImage& picture);
    /// The picture given last.
    const QImage& GetSourceImage() const { return source; }
    /// The picture as it is drawn (fitted to the widget).
    const QImage& GetShownImage() const { return shown; }
    /// Fits the picture to the widget again and centres it.
    void UpdateScaledImage();
    /// A box drawn at the next paint only (the owner queues it again before every repaint).
    void AddTextBox(const QRect& rectangle, const QString& title, const QString& text, const QLinearGradient& gradient);
    /// Drops the boxes not drawn yet.
    void ClearTextBoxes() { boxes.clear(); }
    void SetPanEnabled(bool on) { panEnabled = on; }
    void SetZoomEnabled(bool on) { zoomEnabled = on; }
    float GetZoom() const { return zoom; }
    /// The centring translation (widget pixels) of the zoomed picture.
    const QTransform& GetCentringTransform() const { return centring; }
    /// Widget pixels of a point of the shown picture: the wheel zoom and panning, then the
    /// centring.
    QTransform GetPictureTransform() const { return view * centring; }

public slots:
    void ClickedSlot();

protected:
    virtual void DrawBackground(QPainter& painter);
    virtual void DrawTextBox(QPainter& painter, const QRect& rectangle, const QString& title, const QString& text,
                             const QLinearGradient& gradient);
    virtual void OnImageChanged() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QImage source;

private:
    struct TextBox {
        QLinearGradient gradient;
        QString text;
        QString title;
        QRect rectangle;
    };
    void Centre();

    bool hideOnClick;
    bool drawBackground;
    std::deque<TextBox> boxes;
    QImage shown;
    float zoom = 1.0f;
    QTransform centring;
    QTransform view;
    int lastX = 0;
    int lastY = 0;
    bool panEnabled = false;
    bool zoomEnabled = false;
    QWidget* owner;
};

} // namespace Tovo::Components
