// Printed reports and prints: the print previews of the current layout, of the model at true size
// from five sides and of the occlusion, the measurements report, and the six-view PDF.
#include "MainWindow.h"
#include "ModelPicture.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/PatientCaseDialog.h"
#include "tovo/components/PdfFile.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Color.h"
#include "tovo/opengl/PictureFlags.h"
#include "tovo/studies/MeasurementsReport.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <array>
#include <memory>

namespace {

// Draws printed documents in two ways. The print actions hand RunPrintPreview a document name and
// a pointer to a paint method; the preview dialog calls that method whenever it wants the pages,
// so a paint method must draw its whole document anew on every call. The six-view PDF goes without
// a preview: GeneratePDFwithSixViews collects the texts and the path, and WriteSixViewPdf renders
// the views and draws the page. The model pictures come from ModelPicture::Render, chosen by view
// number, and the PDF shares its numbers with the single prints and the occlusion print.
const QString kPdfSuffix = QStringLiteral(".pdf");
/// The framebuffer's view number of the model seen from the front.
constexpr int kFrontView = 0;

/// The model from the view at true size in the middle of the page.
void PaintModelPage(QPrinter* printer, Tovo::Studies::Study* study, const QWidget& window, int view)
{
    if (!printer || !study)
        return;
    const ModelPicture picture = ModelPicture::Render(study, window, view);
    if (!picture.image)
        return;
    const QSizeF size = picture.TrueSize(*printer);
    // The whole paper is measured, not the area inside the margins, which fits the full-page mode
    // set in RunPrintPreview. On paper 800 wide a picture 600 wide starts at x = 100; one wider
    // than the paper starts at a negative x and loses the same amount on both sides.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    // The front view prints without alpha: where partly transparent objects leave the picture
    // partly transparent, it shows on the picture's white rather than on the paper.
    const QImage image = view == kFrontView ? picture.image->convertToFormat(QImage::Format_RGB32) : *picture.image;
    QPainter painter(printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((paper.width() - size.width()) / 2, (paper.height() - size.height()) / 2), size),
                      image);
}

} // namespace

// The printer, the dialog and what the lambda captures by reference live on this stack frame,
// which holds because exec() blocks until the preview is closed.
void MainWindow::RunPrintPreview(const QString& documentName, void (MainWindow::*paint)(QPrinter*))
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(documentName);
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer);
    preview.resize(900, 600);
    // A PDF export is written under a temporary name beside the chosen one and moved into place
    // when complete.
    QString unwritten;
    // The dialog asks for the pages when it opens, again when the page settings change and once
    // more for the print itself, so this can run several times; unwritten keeps the result of the
    // last run.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        bool whole = true;
        unwritten = Tovo::Components::PdfFile::PrintRequest(
            *target, QPrinter::ScreenResolution,
            [&](QPrinter& pages) {
                (this->*paint)(&pages);
                return true;
            },
            whole);
    });
    preview.exec();
    if (!unwritten.isEmpty())
        QMessageBox::warning(this, documentName, tr("The PDF could not be written:\n%1").arg(unwritten));
}

void MainWindow::PrintViewActionTriggered()
{
    RunPrintPreview(QString::fromStdWString(Tovo::ApplicationSettings::Settings::GetProductName()) + " " + tr("view"),
                    &MainWindow::paintRequestedPrintView);
}

void MainWindow::PrintViewWhiteActionTriggered()
{
    RunPrintPreview(QString::fromStdWString(Tovo::ApplicationSettings::Settings::GetProductName()) + " " + tr("view"),
                    &MainWindow::paintRequestedPrintViewWhite);
}

void MainWindow::Print1To1FrontActionTriggered()
{
    // The five 1:1 actions share one document name and differ in the paint method, which fixes the
    // view number.
    RunPrintPreview(tr("Model 1:1"), &MainWindow::paintRequestedPrint1To1Front);
}

void MainWindow::Print1To1LeftActionTriggered()
{
    RunPrintPreview(tr("Model 1:1"), &MainWindow::paintRequestedPrint1To1Left);
}

void MainWindow::Print1To1RightActionTriggered()
{
    RunPrintPreview(tr("Model 1:1"), &MainWindow::paintRequestedPrint1To1Right);
}

void MainWindow::Print1To1TopActionTriggered()
{
    RunPrintPreview(tr("Model 1:1"), &MainWindow::paintRequestedPrint1To1Top);
}

void MainWindow::Print1To1BottomActionTriggered()
{
    RunPrintPreview(tr("Model 1:1"), &MainWindow::paintRequestedPrint1To1Bottom);
}

void MainWindow::PrintOcclusionActionTriggered()
{
    // Without a study no preview opens. The view and 1:1 actions have no such test and rely on
    // their painting code to return early.
    if (currentStudy)
        RunPrintPreview(tr("Model occlusion"), &MainWindow::paintRequestedPrintOcclusion);
}

void MainWindow::PrintMeasurementsActionTriggered()
{
    if (currentStudy)
        RunPrintPreview(tr("Model measurements"), &MainWindow::paintRequestedPrintMeasurements);
}

// Fits the picture to the page's width and lets the height follow. On a page 800 by 1100 a view of
// 1600 by 900 gives scale 0.5 and height 450, drawn from y = (1100 - 450) / 2 = 325. The view is
// rendered at that size, not enlarged afterwards.
void MainWindow::PaintViewPage(QPrinter* printer, bool whiteBackground)
{
    // The test on the width also keeps the scale below from dividing by zero.
    if (!printer || !currentStudy || !currentView || currentView->GetScreenShotWidth() <= 0)
        return;
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    const float scale = static_cast<float>(page.width()) / static_cast<float>(currentView->GetScreenShotWidth());
    const auto height = static_cast<int>(static_cast<float>(currentView->GetScreenShotHeight()) * scale);
    // The flag is global, so it is set just around the shot and cleared before the null test;
    // otherwise a failed shot would leave it on for later drawing.
    Tovo::OpenGL::WhiteBackground = whiteBackground;
    const std::unique_ptr<QImage> picture(currentView->ScreenShot(page.width(), height));
    Tovo::OpenGL::WhiteBackground = false;
    if (!picture)
        return;
    QPainter painter(printer);
    painter.drawImage(0, (page.height() - height) / 2, *picture);
}

void MainWindow::paintRequestedPrintView(QPrinter* printer)
{
    PaintViewPage(printer, false);
}

void MainWindow::paintRequestedPrintViewWhite(QPrinter* printer)
{
    PaintViewPage(printer, true);
}

void MainWindow::paintRequestedPrint1To1Front(QPrinter* printer)
{
    PaintModelPage(printer, currentStudy.get(), *this, kFrontView);
}

void MainWindow::paintRequestedPrint1To1Left(QPrinter* printer)
{
    // View 2 is the left side, 3 the right, 4 the bottom and 5 the top. WriteSixViewPdf uses the
    // same numbers, so a renumbering has to cover both.
    PaintModelPage(printer, currentStudy.get(), *this, 2);
}

void MainWindow::paintRequestedPrint1To1Right(QPrinter* printer)
{
    PaintModelPage(printer, currentStudy.get(), *this, 3);
}

void MainWindow::paintRequestedPrint1To1Top(QPrinter* printer)
{
    PaintModelPage(printer, currentStudy.get(), *this, 5);
}

void MainWindow::paintRequestedPrint1To1Bottom(QPrinter* printer)
{
    PaintModelPage(printer, currentStudy.get(), *this, 4);
}

void MainWindow::paintRequestedPrintOcclusion(QPrinter* printer)
{
    if (!printer || !currentStudy)
        return;
    // The upper jaw (view 5) ends at the middle of the paper and the lower jaw (view 4) starts
    // there, both at true size, coloured by the occlusion map.
    Tovo::Geometry::Geometry* scene = currentStudy->GetActiveGeometry();
    // The map has to be on before both pictures are rendered and taken back before the early
    // return below, or the scene would keep the colouring meant for printing.
    if (scene)
        scene->ShowOcclusionMapForPrinting();
    const ModelPicture upper = ModelPicture::Render(currentStudy.get(), *this, 5);
    const ModelPicture lower = ModelPicture::Render(currentStudy.get(), *this, 4);
    if (scene)
        scene->RestoreDistanceMapAfterPrinting();
    if (!upper.image && !lower.image)
        return;
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    QPainter painter(printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (upper.image) {
        // On paper 1000 high an upper picture 300 high spans 200 to 500 and the lower one starts
        // at 500, so they meet without overlapping. If one picture is missing, the other keeps its
        // place.
        const QSizeF size = upper.TrueSize(*printer);
        painter.drawImage(QRectF(QPointF((paper.width() - size.width()) / 2, paper.height() / 2 - size.height()), size),
                          *upper.image);
    }
    if (lower.image) {
        const QSizeF size = lower.TrueSize(*printer);
        painter.drawImage(QRectF(QPointF((paper.width() - size.width()) / 2, paper.height() / 2), size), *lower.image);
    }
}

void MainWindow::paintRequestedPrintMeasurements(QPrinter* printer)
{
    if (!printer || !currentStudy || !currentStudy->GetActiveGeometry())
        return;
    QTextDocument document;
    // The time is read on each paint request, so the printed report can carry a later time than
    // the preview.
    document.setPlainText(Tovo::Studies::MeasurementsReport::Text(*currentStudy, QDateTime::currentDateTime()));
    document.print(printer);
}

void MainWindow::GeneratePDFwithSixViews()
{
    using Tovo::ApplicationSettings::Settings;
    Tovo::Components::PatientCaseDialog form;
    if (form.exec() != QDialog::Accepted || !currentStudy)
        return;
    Tovo::Geometry::Geometry* scene = currentStudy->GetActiveGeometry();
    if (!scene)
        return;
    // The proposal joins the last used folder with the study's file name under the new extension:
    // a study saved as "case1.abc" is offered as "case1.pdf".
    const QString proposed = QDir(QString::fromStdWString(Settings::Instance().GetOpenPath()))
                                 .filePath(QString::fromStdWString(Tovo::Utils::ChangeFileExtension(
                                     Tovo::Utils::GetFileName(currentStudy->GetSavePath()), L".pdf")));
    QString path = QFileDialog::getSaveFileName(this, tr("Save PDF as"), proposed, tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // The pictures go into a folder named like the PDF without its ".pdf": a name typed without
    // it gets it, so that the folder and the PDF never take the same name.
    if (!path.endsWith(kPdfSuffix, Qt::CaseInsensitive))
        path += kPdfSuffix;
    Settings::Instance().SetOpenPath(Tovo::Utils::GetFolder(path.toStdWString()));
    const auto patient = form.PatientFields();
    const auto caseData = form.CaseFields();
    QString error;
    if (!WriteSixViewPdf(path, QStringList(patient.begin(), patient.end()), QStringList(caseData.begin(), caseData.end()),
                         error))
        QMessageBox::warning(this, tr("Generate PDF with six views"), tr("The PDF could not be written:\n%1").arg(error));
}

// Returns false with a text in error when the PDF could not be made; where no better text exists,
// error is the path itself. A picture that cannot be rendered or saved does not fail the PDF.
bool MainWindow::WriteSixViewPdf(const QString& path, const QStringList& patient, const QStringList& caseData,
                                 QString& error)
{
    Tovo::Geometry::Geometry* scene = currentStudy ? currentStudy->GetActiveGeometry() : nullptr;
    if (!scene) {
        error = path;
        return false;
    }
    const QFileInfo target(path);
    Tovo::Components::PdfFile pdf(path, QPrinter::ScreenResolution);
    if (!pdf.IsOpen()) {
        error = pdf.ErrorText();
        return false;
    }
    QPrinter& printer = pdf.Printer();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The resolution must be set before painting begins, because a printer does not change it
    // while a painter is active, and before the grid below is taken from the printer's size in
    // pixels.
    printer.setResolution(600);
    // Declared after pdf, so on each return the painter is destroyed before the printer it paints
    // on.
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = path;
        return false;
    }
    // The layout grid is 32 columns of r by 70 rows of S. A printable area of 3200 by 7000 pixels
    // gives r = 100 and S = 100; the integer division can leave a few pixels over at the right and
    // bottom.
    const int r = printer.width() / 32, S = printer.height() / 70;

    // The views in the model's report colour; the set puts the colours back afterwards.
    Tovo::History::HistorySet colours;
    // From here to colours.Execute() the scene wears the report colour, so no return may be added
    // in between without putting the colours back.
    scene->SetAllObjectsColor(Tovo::Math::Color(0.9254f, 0.749f, 0.5254f, 1.0f), &colours);
    // The pictures beside the PDF, in a folder named like it.
    const QString name = target.fileName();
    // The 4 in chopped(4) is the length of kPdfSuffix. "Report.PDF" gives the folder "Report/",
    // since the case of the suffix does not matter.
    const QString pictures = target.absolutePath() + '/' +
                             (name.endsWith(kPdfSuffix, Qt::CaseInsensitive) ? name.chopped(4) : name) + '/';
    QDir().mkpath(pictures);
    struct View
    {
        int view;
        // Null means that the view is drawn in the PDF but not saved as a picture.
        const char* file;
        // Centred uses the whole cell, Corner just its top-left point, hence the zero sizes in the
        // table, and NotDrawn ignores it: such a view is saved to the folder and left off the
        // page.
        enum { Centred, Corner, NotDrawn } place;
        QRect cell;
    };
    // The order is also the painting order: where pictures overlap, a later row covers an earlier
    // one.
    const View views[] = {
        {1, "RearView.jpg", View::Centred, QRect(16 * r, 12 * S, 16 * r, 17 * S)},
        {4, "LowerJaw.jpg", View::Centred, QRect(0, 48 * S, 16 * r, 22 * S)},
        {5, "UpperJaw.jpg", View::Centred, QRect(16 * r, 48 * S, 16 * r, 22 * S)},
        {2, nullptr, View::Corner, QRect(r, 25 * S, 0, 0)},
        {0, "FrontView.jpg", View::Centred, QRect(0, 12 * S, 16 * r, 17 * S)},
        {3, "RightView.jpg", View::Corner, QRect(18 * r, 28 * S, 0, 0)},
        {7, "RightBuccalView.jpg", View::NotDrawn, QRect()},
        {8, "LeftBuccalView.jpg", View::NotDrawn, QRect()},
        {9, "LeftView.jpg", View::NotDrawn, QRect()},
    };
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const View& view : views) {
        const ModelPicture picture = ModelPicture::Render(currentStudy.get(), *this, view.view);
        if (!picture.image)
            continue;
        // A failed save, for instance because the folder could not be created, is logged and the
        // view still goes into the PDF.
        if (view.file && !picture.image->save(pictures + view.file, "JPG")) {
            Tovo::Utils::WriteLog("MainWindow::GeneratePDFwithSixViews cannot write %s", qUtf8Printable(pictures + view.file));
        }
        if (view.place == View::NotDrawn)
            continue;
        const QSizeF size = picture.TrueSize(printer);
        // Centring also works for a picture larger than its cell, which then overhangs equally on
        // both sides. With r = 100, a picture 1000 wide in the cell from 1600 to 3200 starts at
        // 1600 - (1000 - 1600) / 2 = 1900.
        const QPointF corner = view.place == View::Corner
                                   ? QPointF(view.cell.topLeft())
                                   : QPointF(view.cell.x() - (size.width() - view.cell.width()) / 2,
                                             view.cell.y() - (size.height() - view.cell.height()) / 2);
        painter.drawImage(QRectF(corner, size), *picture.image);
    }
    // Runs after the last Render, as the pictures need the report colour. The objects' render data
    // is invalidated once the colours are back, so that it is built again from them.
    colours.Execute();
    for (Tovo::Geometry::GeometryObject* object : scene->GetObjects())
        object->InvalidateRenderData(true);

    // Baselines run from row 5 downwards and the frame starts at row 12, so up to seven fields fit
    // above it. value(i) gives an empty text where the list is shorter than the count.
    for (int i = 0; i < Tovo::Components::PatientCaseDialog::PatientFieldCount; ++i) {
        const int y = (5 + i) * S;
        painter.drawText(r, y, QString::fromLatin1(Tovo::Components::PatientCaseDialog::PatientLabels()[i]));
        painter.drawText(static_cast<int>(3.5 * r), y, patient.value(i));
    }
    for (int i = 0; i < Tovo::Components::PatientCaseDialog::CaseFieldCount; ++i) {
        const int y = (5 + i) * S;
        painter.drawText(16 * r, y, QString::fromLatin1(Tovo::Components::PatientCaseDialog::CaseLabels()[i]));
        painter.drawText(19 * r, y, caseData.value(i));
    }
    // Set after the field texts, so the coloured pen applies to the headings, their rules and the
    // frames alone.
    painter.setPen(QPen(QColor(112, 144, 169), 3));
    painter.drawText(r, 4 * S, QStringLiteral("PATIENT"));
    painter.drawText(16 * r, 4 * S, QStringLiteral("CASE"));
    painter.drawLine(r, 4 * S + 10, 15 * r, 4 * S + 10);
    painter.drawLine(16 * r, 4 * S + 10, 31 * r, 4 * S + 10);
    // The four rectangles share edges and form a table of two columns and three rows: the columns
    // part at 16 r, the rows at 29 S and 48 S.
    painter.drawRect(0, 12 * S, 32 * r, 58 * S);
    painter.drawRect(0, 12 * S, 16 * r, 58 * S);
    painter.drawRect(0, 12 * S, 32 * r, 17 * S);
    painter.drawRect(0, 12 * S, 32 * r, 36 * S);
    // Painting has to end before the file is committed, and a failed end() skips Commit(). The
    // pictures already saved in the folder stay there either way.
    if (!painter.end() || !pdf.Commit()) {
        error = pdf.ErrorText().isEmpty() ? path : pdf.ErrorText();
        return false;
    }
    return true;
}
