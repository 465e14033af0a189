#include "ViewPictureWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

/// Draws the picture at its own size with the picked points; hands clicks to the viewer.
class ViewPictureWidget::Canvas : public QWidget
{
public:
    explicit Canvas(ViewPictureWidget* viewer) : QWidget(nullptr), viewer(viewer) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, viewer->image);
        painter.setPen(QPen(Qt::red, 2));
        const std::vector<QPoint>& points = viewer->points;
        for (const QPoint& point : points)
            painter.drawEllipse(point, 4, 4);
        if (points.size() == 2)
            painter.drawLine(points[0], points[1]);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (viewer->calibrationMode && event->button() == Qt::LeftButton)
            viewer->PickPoint(event->pos());
        else if (viewer->closeOnClick)
            viewer->HideWithParent();
    }

private:
    ViewPictureWidget* viewer;
};

ViewPictureWidget::ViewPictureWidget(QWidget* parent, bool closeOnClick, bool showCephalometryBox)
    : QWidget(parent), owner(parent), closeOnClick(closeOnClick)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(tr("View picture"));

    calibrateBox = new QGroupBox(tr("Calibrate"));
    auto* grid = new QGridLayout;
    length = new QSpinBox;
    length->setRange(1, 999);
    length->setValue(20);
    length->setFixedWidth(60);
    cephalometryBox = new QCheckBox(tr("Set picture as cephalometry"));
    cephalometryBox->setVisible(showCephalometryBox);
    calibrateButton = new QPushButton(tr("Calibrate"));
    calibrateButton->setEnabled(false);
    okButton = new QPushButton(tr("Ok"));
    okButton->setEnabled(false);
    cancelButton = new QPushButton(tr("Cancel"));
    // The label and its box share the row, not the columns the buttons below size.
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(tr("Length [mm]")));
    lengthRow->addWidget(length);
    grid->addLayout(lengthRow, 0, 0, 1, 2);
    grid->addWidget(cephalometryBox, 1, 0, 1, 2);
    grid->addWidget(calibrateButton, 2, 0, 1, 2);
    grid->addWidget(okButton, 3, 0);
    grid->addWidget(cancelButton, 3, 1);
    auto* calibrateColumn = new QVBoxLayout(calibrateBox);
    calibrateColumn->addLayout(grid);
    calibrateColumn->addStretch(5000);

    adjustmentsBox = new QGroupBox(tr("Adjustments"));
    mirrorVertically = new QPushButton(tr("Mirror vertically"));
    mirrorHorizontally = new QPushButton(tr("Mirror horizontally"));
    auto* adjustmentsColumn = new QVBoxLayout(adjustmentsBox);
    adjustmentsColumn->addWidget(mirrorVertically);
    adjustmentsColumn->addWidget(mirrorHorizontally);
    adjustmentsColumn->addStretch(5000);

    for (QGroupBox* box : {calibrateBox, adjustmentsBox}) {
        box->setFixedWidth(200);
        box->hide();
    }
    auto* panels = new QWidget;
    auto* panelColumn = new QVBoxLayout(panels);
    panelColumn->addWidget(calibrateBox);
    panelColumn->addWidget(adjustmentsBox);

    scrollArea = new QScrollArea;
    canvas = new Canvas(this);
    scrollArea->setWidget(canvas);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(panels);
    main->addWidget(scrollArea, 1);

    connect(calibrateButton, &QPushButton::clicked, this, &ViewPictureWidget::CalibrateClickedSlot);
    connect(okButton, &QPushButton::clicked, this, &ViewPictureWidget::OkClickedSlot);
    connect(cancelButton, &QPushButton::clicked, this, &ViewPictureWidget::CancelClickedSlot);
    connect(mirrorVertically, &QPushButton::clicked, this, &ViewPictureWidget::MirrorVerticallyPushButtonClickedSlot);
    connect(mirrorHorizontally, &QPushButton::clicked, this,
            &ViewPictureWidget::MirrorHorizontallyPushButtonClickedSlot);
}

void ViewPictureWidget::SetImage(const QImage& picture)
{
    image = picture;
    points.clear();
    calibrateButton->setEnabled(false);
    ShowImage();
    const int panel = calibrationMode ? calibrateBox->width() : 0;
    // A low picture still leaves the calibration panel its own height.
    const int panelHeight = calibrationMode ? calibrateBox->sizeHint().height() : 0;
    resize(image.width() + 10 + panel, std::max(image.height() + 10, panelHeight));
}

void ViewPictureWidget::ShowImage()
{
    canvas->resize(image.size());
    canvas->update();
}

void ViewPictureWidget::SetCalibrationMode(bool on)
{
    calibrationMode = on;
    calibrateBox->setVisible(on);
    if (!on)
        points.clear();
    canvas->update();
}

void ViewPictureWidget::SetAdjustmentsVisible(bool on)
{
    adjustmentsBox->setVisible(on);
}

bool ViewPictureWidget::IsCephalometryChecked() const
{
    return cephalometryBox->isChecked();
}

void ViewPictureWidget::PickPoint(const QPoint& point)
{
    if (!calibrationMode)
        return;
    if (points.size() == 2)
        points.clear();
    points.push_back(point);
    // Two coinciding points give no length to scale by.
    calibrateButton->setEnabled(points.size() == 2 && points[0] != points[1]);
    canvas->update();
}

void ViewPictureWidget::CalibrateClickedSlot()
{
    if (points.size() != 2 || points[0] == points[1])
        return;
    const QPoint d = points[1] - points[0];
    const double pixels = std::hypot(d.x(), d.y());
    const double scale = length->value() * CalibratedPixelsPerMillimetre / pixels;
    const QSize size(std::max(1, static_cast<int>(std::lround(image.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(image.height() * scale))));
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    points.clear();
    ShowImage();
    calibrateButton->setEnabled(false);
    okButton->setEnabled(true);
    calibrated = true;
}

void ViewPictureWidget::HideWithParent()
{
    if (owner)
        owner->hide();
    hide();
}

void ViewPictureWidget::OkClickedSlot()
{
    if (owner)
        owner->hide();
    else
        hide();
    if (calibrated)
        emit CalibrationDone();
}

void ViewPictureWidget::CancelClickedSlot()
{
    HideWithParent();
}

void ViewPictureWidget::MirrorVerticallyPushButtonClickedSlot()
{
    image = image.mirrored(false, true);
    ShowImage();
}

void ViewPictureWidget::MirrorHorizontallyPushButtonClickedSlot()
{
    image = image.mirrored(true, false);
    ShowImage();
}

} // namespace Tovo::Components
