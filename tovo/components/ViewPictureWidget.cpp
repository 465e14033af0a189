#include "ViewPictureWidget.h"

#include "tovo/components/pictures/PictureWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Tovo::Components {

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
    pictureWidget = new PictureWidget(nullptr);
    scrollArea->setWidget(pictureWidget);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(panels);
    main->addWidget(scrollArea, 1);

    connect(pictureWidget, &PictureWidget::CalibratePointsCleared, this, &ViewPictureWidget::CalibratePointsClearedSlot);
    connect(pictureWidget, &PictureWidget::CalibratePointsReady, this, &ViewPictureWidget::CalibratePointsReadySlot);
    connect(pictureWidget, &PictureWidget::Clicked, this, &ViewPictureWidget::ClickedSlot);
    connect(calibrateButton, &QPushButton::clicked, this, &ViewPictureWidget::CalibrateClickedSlot);
    connect(okButton, &QPushButton::clicked, this, &ViewPictureWidget::OkClickedSlot);
    connect(cancelButton, &QPushButton::clicked, this, &ViewPictureWidget::CancelClickedSlot);
    connect(mirrorVertically, &QPushButton::clicked, this, &ViewPictureWidget::MirrorVerticallyPushButtonClickedSlot);
    connect(mirrorHorizontally, &QPushButton::clicked, this,
            &ViewPictureWidget::MirrorHorizontallyPushButtonClickedSlot);
}

void ViewPictureWidget::SetImage(const QImage& picture)
{
    pictureWidget->SetImage(picture);
    calibrateButton->setEnabled(false);
    const int panel = calibrationMode ? calibrateBox->width() : 0;
    // A low picture still leaves the calibration panel its own height.
    const int panelHeight = calibrationMode ? calibrateBox->sizeHint().height() : 0;
    resize(picture.width() + 10 + panel, std::max(picture.height() + 10, panelHeight));
}

QImage ViewPictureWidget::GetImage() const
{
    return pictureWidget->GetImage();
}

void ViewPictureWidget::SetCalibrationMode(bool on)
{
    calibrationMode = on;
    pictureWidget->SetCalibrationMode(on);
    calibrateBox->setVisible(on);
}

void ViewPictureWidget::SetAdjustmentsMode(bool on)
{
    pictureWidget->SetOrientationLabelsVisible(on);
    adjustmentsBox->setVisible(on);
}

bool ViewPictureWidget::IsCephalometryChecked() const
{
    return cephalometryBox->isChecked();
}

void ViewPictureWidget::CalibratePointsClearedSlot()
{
    calibrateButton->setEnabled(false);
}

void ViewPictureWidget::CalibratePointsReadySlot()
{
    // Two clicks on one pixel give no length to calibrate by.
    calibrateButton->setEnabled(pictureWidget->GetPickedDistance() > 0.0f);
}

void ViewPictureWidget::ClickedSlot()
{
    if (closeOnClick)
        HideWithParent();
}

void ViewPictureWidget::CalibrateClickedSlot()
{
    if (!pictureWidget->Calibrate(static_cast<unsigned int>(length->value())))
        return;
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
    pictureWidget->Mirror(false, true);
}

void ViewPictureWidget::MirrorHorizontallyPushButtonClickedSlot()
{
    pictureWidget->Mirror(true, false);
}

} // namespace Tovo::Components
