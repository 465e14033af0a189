/*
 * Two widgets hold the picture they were given apart from the one they show. A change of a slider
 * or mirror recomputes the shown picture from the held source, so successive changes do not pile
 * up losses. The rotation widget places its children once, in the constructor, while the
 * adjustment widget places them whenever it is resized. Neither stores a result anywhere else: the
 * chosen values are read back through the getters.
 */
#include "tovo/components/pictures/PictureEditWidgets.h"

#include "tovo/components/pictures/ScaledViewPictureWidget.h"
#include "tovo/images/ImageAdjuster.h"
#include "tovo/images/RotatedPicture.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace Tovo::Components {

RotatePictureWidget::RotatePictureWidget(QWidget* parent) : QWidget(parent)
{
    // The children get fixed places from this size and are not moved later, so the parent must
    // have its final size first. For 800 x 600 the view is 770 x 390 and the rows below it start
    // at 400, 435 and 470.
    const int w = parent ? parent->width() : 800;
    const int h = parent ? parent->height() : 600;
    resize(w, h);
    setWindowModality(Qt::ApplicationModal);
    setMouseTracking(true);
    view = new ScaledViewPictureWidget(this, false, true);
    view->setGeometry(0, 2, w - 30, h - 210);
    view->setMinimumSize(w - 30, h - 210);
    view->setMaximumSize(w - 30, h - 210);
    label = new QLabel(tr("Rotate"), this);
    label->setGeometry(0, h - 200, 100, 30);
    angle = new QSlider(Qt::Horizontal, this);
    angle->setRange(-180, 180);
    angle->setValue(0);
    angle->setGeometry(105, h - 200, w - 130, 30);
    const int half = static_cast<int>(w * 0.5);
    mirrorVerticalButton = new QPushButton(tr("Mirror verticaly"), this);
    mirrorVerticalButton->setGeometry(0, h - 165, half - 20, 30);
    mirrorHorizontalButton = new QPushButton(tr("Mirror horizontaly"), this);
    mirrorHorizontalButton->setGeometry(half - 5, h - 165, half - 20, 30);
    rotateLeftButton = new QPushButton(tr("Rotate left"), this);
    rotateLeftButton->setGeometry(0, h - 130, half - 20, 30);
    rotateRightButton = new QPushButton(tr("Rotate right"), this);
    rotateRightButton->setGeometry(half - 5, h - 130, half - 20, 30);
    connect(angle, &QSlider::valueChanged, this, &RotatePictureWidget::ValueSliderChanged);
    connect(mirrorVerticalButton, &QPushButton::clicked, this, &RotatePictureWidget::MirrorVerticalClicked);
    connect(mirrorHorizontalButton, &QPushButton::clicked, this, &RotatePictureWidget::MirrorHorizontalClicked);
    connect(rotateLeftButton, &QPushButton::clicked, this, &RotatePictureWidget::RotateLeft);
    connect(rotateRightButton, &QPushButton::clicked, this, &RotatePictureWidget::RotateRight);
}

void RotatePictureWidget::SetImage(const QImage& picture)
{
    // The preview starts as the picture itself, which matches the starting state of angle 0 and no
    // mirror.
    source = picture;
    preview = picture;
    view->SetImage(preview);
}

int RotatePictureWidget::GetAngle() const
{
    return angle->value();
}

void RotatePictureWidget::ValueSliderChanged(int)
{
    // Starts from source, never from the last preview, so pixels are resampled once however often
    // the slider moves. The angle is read from the slider, not the argument, which lets the mirror
    // slots call this directly.
    preview = Images::RotatedPicture(source.mirrored(mirrorHorizontally, mirrorVertically), angle->value());
    view->SetImage(preview);
    view->update();
}

void RotatePictureWidget::MirrorVerticalClicked()
{
    // A mirror leaves the slider value alone, so no valueChanged would come; the rebuild is called
    // by hand.
    mirrorVertically = !mirrorVertically;
    ValueSliderChanged(angle->value());
}

void RotatePictureWidget::MirrorHorizontalClicked()
{
    mirrorHorizontally = !mirrorHorizontally;
    ValueSliderChanged(angle->value());
}

void RotatePictureWidget::RotateLeft()
{
    // The slider clamps to its range instead of wrapping: from -120 this stops at -180. The
    // preview follows through valueChanged.
    angle->setValue(angle->value() - 90);
}

void RotatePictureWidget::RotateRight()
{
    angle->setValue(angle->value() + 90);
}

// ----------------------------------------------------------------------------------------------
AdjustmentPictureWidget::AdjustmentPictureWidget(QWidget* parent) : QWidget(parent)
{
    // A widget not yet shown gets its resize event when it is shown, so resizeEvent finds the
    // view, labels and sliders already made.
    if (parent)
        resize(parent->size());
    setWindowModality(Qt::ApplicationModal);
    setMouseTracking(true);
    view = new ScaledViewPictureWidget(this, false, false);
    const QString texts[3] = {tr("Contrast"), tr("Brightness"), tr("Gamma")};
    // Columns are minimum, maximum and starting value. The row order is fixed by the getters,
    // which use 0 for contrast, 1 for brightness and 2 for gamma.
    const int ranges[3][3] = {{0, 260, 100}, {-75, 75, 0}, {0, 260, 100}};
    for (int row = 0; row < 3; ++row) {
        labels[row] = new QLabel(texts[row], this);
        sliders[row] = new QSlider(Qt::Horizontal, this);
        sliders[row]->setRange(ranges[row][0], ranges[row][1]);
        sliders[row]->setValue(ranges[row][2]);
        // Connected after setValue, so the starting values do not trigger a recomputation on an
        // empty source.
        connect(sliders[row], &QSlider::valueChanged, this, &AdjustmentPictureWidget::ValueSliderChanged);
    }
}

void AdjustmentPictureWidget::SetImage(const QImage& picture)
{
    source = picture;
    adjusted = picture;
    view->SetImage(adjusted);
}

int AdjustmentPictureWidget::GetBrightness() const
{
    // The fallbacks of the three getters equal the starting values in the constructor's table.
    return sliders[1] ? sliders[1]->value() : 0;
}

int AdjustmentPictureWidget::GetContrast() const
{
    return sliders[0] ? sliders[0]->value() : 100;
}

int AdjustmentPictureWidget::GetGamma() const
{
    return sliders[2] ? sliders[2]->value() : 100;
}

void AdjustmentPictureWidget::ValueSliderChanged(int)
{
    using Images::ImageAdjuster;
    // The innermost call runs first. Reordering them would make the preview differ from the
    // documented order.
    adjusted = ImageAdjuster::Gamma(
        ImageAdjuster::Contrast(ImageAdjuster::Brightness(source, GetBrightness()), GetContrast()), GetGamma());
    view->SetImage(adjusted);
    view->repaint();
}

void AdjustmentPictureWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    view->setGeometry(0, 0, w, h - 120);
    for (int row = 0; row < 3; ++row) {
        // For a height of 600 the rows start at 500, 530 and 560, below a view that ends at 480.
        const int y = h + 30 * row - 100;
        labels[row]->setGeometry(0, y, 100, 30);
        sliders[row]->setGeometry(105, y, w - 140, 30);
    }
}

} // namespace Tovo::Components
