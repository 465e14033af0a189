// A single X-ray picture becomes a thin slab volume once the user has calibrated it.
#include "MainWindow.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainerXRayLoader.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>

#include <new>

using Tovo::ApplicationSettings::Settings;

// Runs the first step only: it sets up the file dialog and returns. The picture is loaded in
// ImportXRayFileActionTriggeredStep2, and the volume is built in ImportXRayFileCalibrationDoneSlot
// once the calibration widget signals that it is done.
void MainWindow::ImportXRayFileActionTriggered()
{
    Settings::Instance().Save();
    if (!AskSaveModifiedStudy())
        return;
    QFileDialog* dialog = FileDialog(importXRayDialog, SLOT(ImportXRayFileActionTriggeredStep2()));
    dialog->setWindowTitle(tr("Import XRay file"));
    dialog->setNameFilter(tr("Image files (*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.bmp;*.tif;*.tiff;)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDirectory(QString::fromStdWString(Settings::Instance().GetOpenPath()));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // open() shows the dialog without waiting for an answer, so nothing may be read from it here;
    // the slot named above takes the selection.
    dialog->open();
}

void MainWindow::ImportXRayFileActionTriggeredStep2()
{
    const QStringList files = importXRayDialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return;
    QImage picture;
    // A picture that cannot be decoded ends the import before the calibration window is replaced.
    if (!picture.load(files.first()) || picture.isNull()) {
        QMessageBox::critical(this, tr("Loading error"), tr("Can not open selected image file") + "\n" + files.first());
        return;
    }
    // reset destroys the scroll area of an earlier import, together with the picture widget inside
    // it.
    xrayCalibrationScrollArea.reset(new QScrollArea);
    xrayCalibrationScrollArea->setFrameShape(QFrame::NoFrame);
    xrayCalibrationWidget = new Tovo::Components::ViewPictureWidget(xrayCalibrationScrollArea.get(), true, false);
    // The scroll area takes ownership of the widget here; xrayCalibrationWidget only points to it
    // and must not be deleted separately.
    xrayCalibrationScrollArea->setWidget(xrayCalibrationWidget);
    connect(xrayCalibrationWidget, &Tovo::Components::ViewPictureWidget::CalibrationDone, this,
            &MainWindow::ImportXRayFileCalibrationDoneSlot);
    xrayCalibrationWidget->SetCalibrationMode(true);
    xrayCalibrationWidget->SetAdjustmentsMode(true);
    xrayCalibrationWidget->SetImage(picture);

    // Width and height are limited independently. With 1920 available pixels, a widget 3000 wide
    // gets a window of 1820, while one 1900 wide keeps its 1900; scrolling reaches whatever does
    // not fit.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = xrayCalibrationWidget->width() > desktop.width() ? desktop.width() - 100
                                                                       : xrayCalibrationWidget->width();
    const int height = xrayCalibrationWidget->height() > desktop.height() ? desktop.height() - 100
                                                                          : xrayCalibrationWidget->height();
    xrayCalibrationScrollArea->resize(width, height);
    // Modality has to be set before show(), because changing it on a visible window has no effect.
    xrayCalibrationScrollArea->setWindowModality(Qt::ApplicationModal);
    xrayCalibrationScrollArea->show();
}

void MainWindow::ImportXRayFileCalibrationDoneSlot()
{
    if (!xrayCalibrationWidget)
        return;
    QImage picture = xrayCalibrationWidget->GetImage();
    // Brings whatever format the widget returns to 32 bits per pixel without alpha, so the buffer
    // below is loaded from one pixel layout.
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    // nothrow makes a failed allocation of the object give null, which the check below relies on.
    // Until the last line the unique_ptr owns the study, so each early return frees it.
    std::unique_ptr<Tovo::Studies::Study> study(new (std::nothrow) Tovo::Studies::Study(true));
    if (!study) {
        QMessageBox::critical(this, tr("Loading error"), tr("Error during memory allocation"));
        return;
    }
    // A picture that gave no volume is not installed as if it had: the current study stays.
    Tovo::Images::ImageBuffer buffer;
    if (!buffer.LoadFromQImage(picture)) {
        Tovo::Utils::WriteLog("MainWindow::ImportXRayFileCalibrationDoneSlot picture not copied %dx%d", picture.width(),
                              picture.height());
        QMessageBox::critical(this, tr("Loading error"),
                              tr("The calibrated picture (%1 x %2 pixels) could not be copied for the volume: "
                                 "there is not enough memory for it.")
                                  .arg(picture.width())
                                  .arg(picture.height()));
        return;
    }
    Tovo::Layers::LayerContainerXRayLoader loader;
    loader.SetPicture(buffer);
    // The loader fills the layers of the new study, which is not installed yet, so a failure here
    // leaves the current one untouched.
    if (!loader.Execute(&study->GetLayerContainer())) {
        // The loader has logged why.
        QMessageBox::critical(this, tr("Loading error"),
                              tr("The X-ray volume (%1 x %2 x %3 samples) could not be built from the calibrated "
                                 "picture: it is too large for the memory.")
                                  .arg(picture.width())
                                  .arg(picture.height())
                                  .arg(loader.m_nSlabSamples));
        return;
    }
    // release() hands over the raw pointer; without it the unique_ptr would delete the study at
    // the end of this method.
    RefreshAfterStudyChange(study.release(), true);
}
