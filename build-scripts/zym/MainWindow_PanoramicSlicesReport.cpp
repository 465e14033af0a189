// The panoramic slices report: the print wizard collects the practice and patient data and the
// range of cross-sections; the panoramic layout is pictured at every page of cross-sections in
// that range and the pictures are laid out into a print preview.
#include "MainWindow.h"

#include "tovo/components/PanoramicSlicesDocument.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PrintWizard.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>

void MainWindow::PrintReportActionTriggered()
{
    Tovo::Studies::Study* study = GetStudy();
    if (!study || !HasCrossSectionsToPrint(tr("Panoramic slices report")))
        return;
    Tovo::Components::PanoramicPrintData data;
    {
        Tovo::Components::PrintWizard wizard(study, this);
        if (wizard.exec() != QDialog::Accepted)
            return;
        data = wizard.GetData();
    }
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(tr("Panoramic slices report"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The margins in device pixels: 80 left and right, 90 top and bottom.
    const qreal point = 72.0 / printer.resolution();
    printer.setPageMargins(QMarginsF(80 * point, 90 * point, 80 * point, 90 * point), QPageLayout::Point);
    printer.setFullPage(true);

    // The pictures step through the range a page of cross-sections at a time; the slice changes
    // and the rearranged layout are taken back afterwards.
    InPanoramicLayout([&](Tovo::Components::PanoramicViewWidget* panoramic) {
        Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
        const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
        const int step = std::max(1, p.m_nSlicesColumns * p.m_nSlicesRows);
        {
            Tovo::History::CommandsSet changes(true);
            panoramic->ResetView(&changes);
            for (int slice = data.firstSlice; slice <= data.lastSlice; slice += step) {
                volume.SetCurrentPanoramicSlice(slice, true);
                panoramic->UpdateSlices();
                std::unique_ptr<QImage> picture(panoramic->ScreenShot(panoramic->width(), panoramic->height()));
                if (picture)
                    data.pictures.push_back(*picture);
            }
            changes.Rollback();
        }
        panoramic->UpdateSlices();
    });

    Tovo::Components::PanoramicSlicesDocument document(data);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, &document,
            &Tovo::Components::PanoramicSlicesDocument::PaintRequested);
    preview.resize(900, 600);
    preview.exec();
}
