// The prints of the window on a real X display with the sample study open (the CT series with
// its jaw scan as the mandible): each page painter prints to a PDF that poppler reads back
// (pdfinfo, pdftotext, pdftoppm), the model prints at true size measured on the rendered page
// against the mesh, the measurements report lists the values the scene holds, and a PDF written
// where it cannot be leaves no file.
#include "MainWindow.h"
#include "ModelPicture.h"
#include "tests/components/WidgetEvents.h"
#include "tests/support/Poppler.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TitleBar.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ReportFolder.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DicomReport.h"
#include "tovo/components/DrillGuideDialog.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/PatientCaseDialog.h"
#include "tovo/components/PdfFile.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/components/PrintWizard.h"
#include "tovo/components/PrinterViewWidget.h"
#include "tovo/components/SurgicalGuideDialog.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/math/Color.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPointer>
#include <QChildEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QWheelEvent>
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Tovo::Math::GeometryObjectPoint;
using Tovo::OpenGL::GLExtensions;
using Tovo::Math::Point;

/// Where the pages are kept for a look.
QString ShotPath(const char* name)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + '/' + QString::fromUtf8(name);
}

/// What a poppler tool prints for the file.
QString Poppler(const QString& tool, QStringList arguments)
{
    QByteArray out;
    EXPECT_EQ(Tovo::Test::RunProgram(tool, arguments, &out), 0) << tool.toStdString();
    return QString::fromUtf8(out);
}

QString PdfText(const QString& pdf)
{
    return Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int PdfPages(const QString& pdf)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler(QStringLiteral("pdfinfo"), {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

/// The first page rendered in grey at the resolution.
QImage PdfPage(const QString& pdf, int dpi, const QTemporaryDir& scratch)
{
    const QString stem = scratch.filePath(QStringLiteral("page"));
    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + ".png");
}

/// The box of the pixels darker than paper white; empty on a blank page.
QRect Ink(const QImage& page)
{
    QRect ink;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

/// Paints one document with the window's page painter into a PDF the way the previews' printers
/// are set up (screen resolution, full page).
QString PrintToPdf(MainWindow& window, void (MainWindow::*paint)(QPrinter*), const QString& path)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setFullPage(true);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    (window.*paint)(&printer);
    return path;
}

class MainWindowPrints : public Tovo::Test::ShellSampleFixture
{
protected:
    /// The sample study open in the shown window, the jaw scan imported as the mandible.
    void OpenSample(MainWindow& window)
    {
        OpenSampleWithJaw(window);
        if (HasFatalFailure())
            return;
        // The prints render with the context of the shown 3D views, made when they first paint.
        ASSERT_TRUE(Tovo::Test::WaitUntil([&window] {
            for (auto* view : window.findChildren<Tovo::Components::GLWidget*>()) {
                view->makeCurrent();
                if (view->isVisible() && view->context() &&
                    QOpenGLContext::currentContext() == view->context()->contextHandle())
                    return true;
            }
            return GLExtensions::Instance().GetGLContext() != nullptr;
        }));
    }
};

// The front view prints the jaw as wide on the paper as the mesh is wide (left to right of the
// patient), within a tenth of a millimetre, in the middle of the page.
TEST_F(MainWindowPrints, TheFrontViewPrintsTheModelAtTrueSize)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    const Tovo::Math::BoundingBox box = window.GetStudy()->GetActiveGeometry()->GetObjectsBoundingBox();
    const double meshWidth = box.max.x - box.min.x;
    ASSERT_GT(meshWidth, 10.0);

    const QString pdf = PrintToPdf(window, &MainWindow::paintRequestedPrint1To1Front, scratch.filePath("front.pdf"));
    EXPECT_EQ(PdfPages(pdf), 1);
    constexpr int dpi = 600;
    const QImage page = PdfPage(pdf, dpi, scratch);
    ASSERT_FALSE(page.isNull());
    page.save(ShotPath("print-front-1to1.png"));
    const QRect ink = Ink(page);
    ASSERT_FALSE(ink.isEmpty()) << "the model is on the page";
    const double printedWidth = ink.width() * 25.4 / dpi;
    EXPECT_NEAR(printedWidth, meshWidth, 0.1);
    EXPECT_NEAR(ink.center().x(), page.width() / 2.0, page.width() * 0.01) << "centred across";
}

/// The darkest grey of the image's pixels.
int DarkestGrey(const QImage& image)
{
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A half-transparent jaw leaves the front view's picture partly transparent; the front view
// prints it without its alpha, as dark as the picture is, where the picture drawn with its alpha
// would show lighter on the paper. The true-size pictures stand on opaque white.
TEST_F(MainWindowPrints, TheFrontViewPrintsItsPictureWithoutAlpha)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    window.GetStudy()->GetActiveGeometry()->GetObjects().front()->GetParameters()->color.a = 0.5f;
    const ModelPicture picture = ModelPicture::Render(window.GetStudy(), window, 0);
    ASSERT_TRUE(picture.image);
    EXPECT_EQ(picture.image->pixelColor(0, 0), QColor(Qt::white));
    int leastAlpha = 255;
    for (int y = 0; y < picture.image->height(); ++y)
        for (int x = 0; x < picture.image->width(); ++x)
            leastAlpha = std::min(leastAlpha, qAlpha(picture.image->pixel(x, y)));
    ASSERT_LT(leastAlpha, 200) << "the half-transparent jaw leaves alpha in the picture";
    const int pictured = DarkestGrey(picture.image->convertToFormat(QImage::Format_RGB32));

    const QString pdf = PrintToPdf(window, &MainWindow::paintRequestedPrint1To1Front, scratch.filePath("front.pdf"));
    const QImage page = PdfPage(pdf, 300, scratch);
    ASSERT_FALSE(page.isNull());
    page.save(ShotPath("print-front-half-transparent.png"));
    EXPECT_NEAR(DarkestGrey(page), pictured, 12);
}

// The wafer protocol's pictures, drawn over one another, stand on white of alpha 0; the model
// in them is opaque.
TEST_F(MainWindowPrints, TheWaferPicturesStandOnTransparentWhite)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    for (int view : {2, 0, 3}) {
        SCOPED_TRACE(view);
        const ModelPicture picture =
            ModelPicture::Render(window.GetStudy(), window, view, ModelPicture::Background::TransparentWhite);
        ASSERT_TRUE(picture.image);
        const QImage image = picture.image->convertToFormat(QImage::Format_ARGB32);
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
        int mostAlpha = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                mostAlpha = std::max(mostAlpha, qAlpha(image.pixel(x, y)));
        EXPECT_EQ(mostAlpha, 255) << "the model is drawn opaque";
    }
    const ModelPicture opaque = ModelPicture::Render(window.GetStudy(), window, 0);
    ASSERT_TRUE(opaque.image);
    EXPECT_EQ(qAlpha(opaque.image->pixel(0, 0)), 255) << "the true-size pictures keep their white";
}

// The wafer protocol draws its pictures off screen for a layout of its own: one hidden child of
// the window that lives as long as the print and goes with it; the pages and pictures are there.
TEST_F(MainWindowPrints, TheWaferProtocolDrawsForALayoutOfItsOwnThatGoesWithThePrint)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    struct AddedChildren : QObject
    {
        std::vector<QPointer<QObject>> added;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildAdded)
                added.emplace_back(static_cast<QChildEvent*>(event)->child());
            return false;
        }
    } children;
    window.installEventFilter(&children);
    const QString pdf =
        PrintToPdf(window, &MainWindow::paintRequestedPrintSurgicalGuide, scratch.filePath("wafer-layout.pdf"));
    window.removeEventFilter(&children);
    EXPECT_GE(PdfPages(pdf), 5);
    ASSERT_EQ(children.added.size(), 1u) << "the print's layout";
    EXPECT_TRUE(children.added.front().isNull()) << "it goes with the print";
    EXPECT_TRUE(window.findChildren<Tovo::Components::PrinterViewWidget*>().isEmpty());
    const QImage plan = Tovo::Test::PdfPage(pdf, 2, 40);
    EXPECT_GT(Ink(plan).width(), 0) << "the plan's pictures are drawn";
}

// The occlusion print puts the upper jaw (the sample has none: only the outline of the hidden lower
// jaw shows) above the middle of the page and the lower jaw below it at its true width; nothing
// crosses the middle.
TEST_F(MainWindowPrints, TheOcclusionPrintPutsTheLowerJawBelowTheMiddleOfThePage)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    const Tovo::Math::BoundingBox box = window.GetStudy()->GetActiveGeometry()->GetObjectsBoundingBox();
    const QString pdf =
        PrintToPdf(window, &MainWindow::paintRequestedPrintOcclusion, scratch.filePath("occlusion.pdf"));
    EXPECT_EQ(PdfPages(pdf), 1);
    constexpr int dpi = 300;
    const QImage page = PdfPage(pdf, dpi, scratch);
    ASSERT_FALSE(page.isNull());
    page.save(ShotPath("print-occlusion.png"));
    const int middle = page.height() / 2;
    const QRect upper = Ink(page.copy(0, 0, page.width(), middle - 1));
    const QRect lower = Ink(page.copy(0, middle + 1, page.width(), page.height() - middle - 1));
    ASSERT_FALSE(upper.isEmpty());
    ASSERT_FALSE(lower.isEmpty());
    EXPECT_LT(upper.bottom(), middle - 2) << "the upper picture ends at the middle";
    EXPECT_GT(lower.top(), 1) << "the lower picture starts at the middle";
    EXPECT_NEAR(lower.width() * 25.4 / dpi, box.max.x - box.min.x, 0.2);
    EXPECT_NEAR(lower.center().x(), page.width() / 2.0, page.width() * 0.01);
}

// The view prints take the current layout across the page width; without a study the page
// stays empty.
TEST_F(MainWindowPrints, TheViewPrintFillsThePageWidthAndIsEmptyWithoutAStudy)
{
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString empty = PrintToPdf(window, &MainWindow::paintRequestedPrintView, scratch.filePath("empty.pdf"));
    EXPECT_FALSE(QFile::exists(empty)) << "nothing is painted without a study";

    OpenSample(window);
    if (HasFatalFailure())
        return;
    for (auto paint : {&MainWindow::paintRequestedPrintView, &MainWindow::paintRequestedPrintViewWhite}) {
        const QString pdf = PrintToPdf(window, paint, scratch.filePath("view.pdf"));
        const QImage page = PdfPage(pdf, 50, scratch);
        ASSERT_FALSE(page.isNull());
        page.save(ShotPath(paint == &MainWindow::paintRequestedPrintView ? "print-view.png" : "print-view-white.png"));
        const QRect ink = Ink(page);
        ASSERT_FALSE(ink.isEmpty());
        if (paint == &MainWindow::paintRequestedPrintView) {
            EXPECT_LE(ink.left(), 1);
            EXPECT_GE(ink.right(), page.width() - 2) << "the layout's background spans the page width";
            EXPECT_NEAR(ink.center().y(), page.height() / 2.0, 2.0) << "centred down the page";
        }
    }
}

/// Prints the document of the next print preview to the PDF as its print button does for a PDF
/// printer, and closes the preview.
void PrintPreviewTo(const QString& pdf, QWidget& window)
{
    Tovo::Test::WhenShown<QPrintPreviewDialog>(window, [pdf](QPrintPreviewDialog* preview) {
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->accept();
    });
}

// "Print measurements" opens the preview; printed from it to a PDF the report holds the file
// name, the measured tooth width and the free measurement with their values, the analyses, and
// no line for a tooth measured only half.
TEST_F(MainWindowPrints, TheMeasurementsReportListsEveryMeasuredValue)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    Tovo::Measurements::Measurement* tooth11 = scene->GetToothMeasurement(0);
    ASSERT_TRUE(tooth11);
    tooth11->AppendPoint(GeometryObjectPoint(Point(0.0f, 0.0f, 0.0f), -1));
    tooth11->AppendPoint(GeometryObjectPoint(Point(6.0f, 8.0f, 0.0f), -1));
    scene->GetToothMeasurement(1)->AppendPoint(GeometryObjectPoint(Point(1.0f, 0.0f, 0.0f), -1));
    auto* free = new Tovo::Measurements::PointToPointMeasurement(scene, L"incisal gap", 0);
    free->AppendPoint(GeometryObjectPoint(Point(-3.0f, 1.0f, 0.0f), -1));
    free->AppendPoint(GeometryObjectPoint(Point(4.0f, -2.0f, 0.0f), -1));
    scene->GetMeasurements().push_back(free);

    const QString pdf = scratch.filePath("measurements.pdf");
    PrintPreviewTo(pdf, window);
    window.GetAction("Print measurements")->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromStdWString(window.GetStudy()->GetSavePath()).section('/', -1)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\d{4}\\.\\d\\d\\.\\d\\d\\s+\\d\\d:\\d\\d:\\d\\d"))));
    EXPECT_TRUE(text.contains("Mesio-distal teeth widths:"));
    EXPECT_TRUE(text.contains("Mesio-distal teeth heights:"));
    // 6-8-10 triangle and a 7-3 offset: sqrt(58) = 7.6158 mm.
    const QRegularExpressionMatch width =
        QRegularExpression(QStringLiteral("Tooth 11: ([0-9]+\\.[0-9]+) mm")).match(text);
    ASSERT_TRUE(width.hasMatch()) << text.toStdString();
    EXPECT_NEAR(width.captured(1).toDouble(), 10.0, 0.01);
    EXPECT_FALSE(text.contains("Tooth 12:")) << "a half-measured tooth has no line";
    const QRegularExpressionMatch gap =
        QRegularExpression(QStringLiteral("([0-9]+\\.[0-9]+) mm\\S* incisal gap")).match(text);
    ASSERT_TRUE(gap.hasMatch()) << text.toStdString();
    EXPECT_NEAR(gap.captured(1).toDouble(), std::sqrt(58.0), 0.01);
    EXPECT_TRUE(text.contains("Bolton entire index: 0 %, expected: "));
    EXPECT_TRUE(text.contains("Tonn: 0 %, expected: 74 %")) << "the published norm of an unmeasured Tonn analysis";
    EXPECT_TRUE(text.contains("Anterio ratio: 0 %"));
}

/// Fills the six-view form as a user does: patient name and case operator, then OK.
void FillPatientCase(Tovo::Components::PatientCaseDialog* form)
{
    const QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 12);
    // The patient's fields come first (ID, SSN, name, ...), then the case's (ID, operator, ...).
    QTest::keyClicks(edits[2], QStringLiteral("Ada Novak"));
    QTest::keyClicks(edits[8], QStringLiteral("Dr Kis"));
    form->grab().save(ShotPath("patient-case-dialog.png"));
    QTest::mouseClick(Tovo::Test::Button(*form, QStringLiteral("OK")), Qt::LeftButton);
}

// "Generate PDF with six views": the form's texts and the views on one A4 page, the pictures
// beside it in a folder named like the PDF, and the scene's colours as they were.
TEST_F(MainWindowPrints, TheSixViewPdfHoldsTheFormAndTheViewsOnOneA4Page)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Geometry::GeometryObject* jaw = window.GetStudy()->GetActiveGeometry()->GetObjects().front();
    const auto colourBefore = jaw->GetParameters()->color.ToRGB();

    Tovo::Test::WhenShown<Tovo::Components::PatientCaseDialog>(window, &FillPatientCase);
    const QString pdf = scratch.filePath("case.pdf");
    Tovo::Test::FileDialogAnswerer files(window, {pdf});
    window.GetAction("Generate PDF with six views")->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(files.titles, QStringList{"Save PDF as"});
    const QString info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
    const QString text = PdfText(pdf);
    for (const char* expected : {"PATIENT", "CASE", "SSN:", "Name:", "Clinic ID:", "Operator:", "Scan date:",
                                 "Ada Novak", "Dr Kis"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    QStringList jpegs = QDir(scratch.filePath("case")).entryList({"*.jpg"}, QDir::Files);
    jpegs.sort();
    EXPECT_EQ(jpegs, (QStringList{"FrontView.jpg", "LeftBuccalView.jpg", "LeftView.jpg", "LowerJaw.jpg",
                                  "RearView.jpg", "RightBuccalView.jpg", "RightView.jpg", "UpperJaw.jpg"}));

    // The upper band holds the front view (left half) and the rear view (right half); the lower
    // band the lower jaw from above in its left half.
    constexpr int dpi = 100;
    const QImage page = PdfPage(pdf, dpi, scratch);
    ASSERT_FALSE(page.isNull());
    page.save(ShotPath("six-view-pdf.png"));
    const int W = page.width(), H = page.height();
    const auto inkIn = [&page](int left, int top, int right, int bottom) {
        return !Ink(page.copy(QRect(QPoint(left + 3, top + 3), QPoint(right - 3, bottom - 3)))).isEmpty();
    };
    EXPECT_TRUE(inkIn(0, H * 12 / 70, W / 2, H * 29 / 70)) << "front view";
    EXPECT_TRUE(inkIn(W / 2, H * 12 / 70, W, H * 25 / 70)) << "rear view";
    EXPECT_TRUE(inkIn(0, H * 48 / 70, W / 2, H)) << "lower jaw";

    EXPECT_EQ(jaw->GetParameters()->color.ToRGB(), colourBefore) << "the report colour is gone again";
}

// A name typed without ".pdf", even one shorter than it, gets the suffix: the PDF and the folder
// of its pictures stand side by side under the typed name.
TEST_F(MainWindowPrints, ASixViewPdfNamedWithoutItsSuffixGetsItAndItsPicturesFolderTheTypedName)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Test::WhenShown<Tovo::Components::PatientCaseDialog>(window, &FillPatientCase);
    Tovo::Test::FileDialogAnswerer files(window, {scratch.filePath("ab")});
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Generate PDF with six views")->trigger();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(scratch.filePath("ab.pdf")).isFile());
    EXPECT_EQ(QDir(scratch.filePath("ab")).entryList({"*.jpg"}, QDir::Files).size(), 8);
}

// A six-view PDF asked for in a folder that is not there says so and leaves nothing behind;
// a cancelled form asks for no file.
TEST_F(MainWindowPrints, ASixViewPdfThatCannotBeWrittenSaysSoAndLeavesNoFile)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Test::WhenShown<Tovo::Components::PatientCaseDialog>(window, &FillPatientCase);
    const QString pdf = scratch.filePath("gone/case.pdf");
    Tovo::Test::FileDialogAnswerer files(window, {pdf});
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Generate PDF with six views")->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().contains("could not be written")) << boxes.texts.front().toStdString();
    EXPECT_TRUE(boxes.texts.front().contains("gone/case.pdf")) << boxes.texts.front().toStdString();

    Tovo::Test::WhenShown<Tovo::Components::PatientCaseDialog>(
        window, [](Tovo::Components::PatientCaseDialog* form) { form->reject(); });
    window.GetAction("Generate PDF with six views")->trigger();
    EXPECT_EQ(files.titles.size(), 1) << "no file asked for";
}

// A PDF written into a folder that does not exist, or over a folder, fails, says where, and
// leaves no file (not even its temporary one); a complete one appears under its name only.
TEST_F(MainWindowPrints, APdfIsMovedIntoPlaceWholeOrNotAtAll)
{
    const auto paintPage = [](Tovo::Components::PdfFile& file) {
        QPainter painter;
        if (!painter.begin(&file.Printer()))
            return false;
        painter.drawText(100, 100, QStringLiteral("whole page"));
        return painter.end();
    };
    {
        Tovo::Components::PdfFile missing(scratch.filePath("no such folder/report.pdf"), QPrinter::ScreenResolution);
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_FALSE(missing.Commit());
        EXPECT_TRUE(missing.ErrorText().contains("report.pdf"));
    }
    ASSERT_TRUE(QDir(scratch.path()).mkdir("taken.pdf"));
    {
        Tovo::Components::PdfFile overFolder(scratch.filePath("taken.pdf"), QPrinter::ScreenResolution);
        ASSERT_TRUE(overFolder.IsOpen());
        ASSERT_TRUE(paintPage(overFolder));
        EXPECT_FALSE(overFolder.Commit());
        EXPECT_TRUE(overFolder.ErrorText().contains("taken.pdf"));
    }
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no temporary file left";
    {
        Tovo::Components::PdfFile whole(scratch.filePath("whole.pdf"), QPrinter::ScreenResolution);
        ASSERT_TRUE(whole.IsOpen());
        ASSERT_TRUE(paintPage(whole));
        EXPECT_FALSE(QFile::exists(scratch.filePath("whole.pdf"))) << "not there before it is complete";
        EXPECT_TRUE(whole.Commit());
    }
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"whole.pdf"});
    EXPECT_TRUE(PdfText(scratch.filePath("whole.pdf")).contains("whole page"));
}

/// Two implants in the gap of the sample jaw's lower left first molar, from definitions made
/// here: a tapered one on tooth 36 without a tool layer (the scene's tool values count) and a
/// short one with its own tool layer 3 below its top.
void PlanTwoImplants(Tovo::Geometry::Geometry& scene)
{
    scene.GetParameters().insertDiameter = 5.0f;
    scene.GetParameters().insertHeightToStopper = 15.0f;
    const struct {
        const wchar_t* name;
        double top, apex, length, toolOffset, toolRadius;
        float y;
        int tooth;
    } models[] = {{L"NT41", 2.05, 1.6, 11.5, 0.0, 0.0, 3.0f, 36}, {L"S48", 2.4, 2.0, 8.0, 3.0, 2.6, 9.5f, 37}};
    for (const auto& m : models) {
        Tovo::Implants::ImplantSettings entry;
        entry.SetProducer(L"Osteo");
        entry.SetLine(L"Classic");
        entry.SetName(m.name);
        entry.GetLayer(0)->SetHeights({m.length});
        entry.GetLayer(0)->SetRadii({m.top, m.apex});
        if (m.toolRadius > 0.0) {
            entry.GetLayer(2)->SetOffset(m.toolOffset);
            entry.GetLayer(2)->SetHeights({3.0});
            entry.GetLayer(2)->SetRadii({m.toolRadius, m.toolRadius});
        }
        Tovo::Math::Matrix placement;
        placement.Translate(-22.4f, m.y, 0.0f);
        ASSERT_TRUE(scene.CreateImplant(&entry, placement));
        scene.GetImplants().back()->GetImplantParameters().toothNumber = m.tooth;
        scene.GetImplants().back()->GetImplantParameters().mandibular = 1;
    }
}

/// The drill-guide dialog answered as a user does: a note typed, the panoramic curve confirmed,
/// "Print" (both implants are in the mandible and stay unticked).
void AnswerDrillGuideDialog(Tovo::Components::DrillGuideDialog* dialog)
{
    dialog->grab().save(ShotPath("drill-guide-dialog.png"));
    QTest::keyClicks(dialog->findChildren<QLineEdit*>().at(1), QStringLiteral("Case 36/37"));
    dialog->findChild<QCheckBox*>()->click();
    QTest::mouseClick(Tovo::Test::Button(*dialog, QStringLiteral("Print")), Qt::LeftButton);
}

// "Print drill guide report": the dialog, then the drilling protocol printed from its preview to a
// PDF that holds a page per implant with the values the study holds for it; a PDF asked for in a
// folder that is not there, or a protocol that misses a picture, is reported and leaves no file.
TEST_F(MainWindowPrints, TheDrillingProtocolListsEveryImplantAsTheStudyHoldsIt)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    PlanTwoImplants(*scene);
    if (HasFatalFailure())
        return;

    // The report asked for, its dialog answered, its preview printed to the PDF: the texts of the
    // message boxes that follow.
    const auto printProtocol = [&window](const QString& pdf) {
        Tovo::Test::WhenShown<Tovo::Components::DrillGuideDialog>(window, &AnswerDrillGuideDialog);
        PrintPreviewTo(pdf, window);
        Tovo::Test::BoxAnswerer boxes;
        QAction* report = window.GetAction("Print drill guide report");
        EXPECT_TRUE(report->isEnabled());
        report->trigger();
        return boxes.texts;
    };
    const QString pdf = scratch.filePath("protocol.pdf");
    EXPECT_EQ(printProtocol(pdf), QStringList()) << "a whole protocol is written without a word";
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(QDir(scratch.path()).entryList({"*protocol*"}, QDir::Files | QDir::Hidden), QStringList{"protocol.pdf"})
        << "no temporary file left";
    EXPECT_EQ(PdfPages(pdf), 4);
    const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains("DRILLING PROTOCOL"));
    EXPECT_TRUE(pages[0].contains("Client reference: Case 36/37"));
    EXPECT_TRUE(pages[1].contains("General overview of case"));
    // By hand from the definitions: diameter 2 x top radius; the stopper of the second at its
    // length minus the tool layer's offset.
    const QStringList expected[] = {
        {"Tooth: 36", "Producer: Osteo", "Line: Classic", "Implant: NT41", "Implant diameter: 4.10",
         "Implant height: 11.50", "Tool diameter: 5.00", "Height to stopper: 15.00", "Page 3 / 4"},
        {"Tooth: 37", "Implant: S48", "Implant diameter: 4.80", "Implant height: 8.00", "Tool diameter: 5.20",
         "Height to stopper: 5.00", "Page 4 / 4"},
    };
    for (int page = 0; page < 2; ++page)
        for (const QString& line : expected[page])
            EXPECT_TRUE(pages[page + 2].contains(line)) << line.toStdString() << "\n" << pages[page + 2].toStdString();
    // The implant pages carry the panoramic picture under the values.
    const QTemporaryDir pictures;
    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                                         QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                         pictures.filePath(QStringLiteral("implant"))});
    const QImage implantPage(pictures.filePath(QStringLiteral("implant.png")));
    ASSERT_FALSE(implantPage.isNull());
    implantPage.save(ShotPath("drilling-protocol-implant-page.png"));
    const int W = implantPage.width(), H = implantPage.height();
    EXPECT_FALSE(Ink(implantPage.copy(W / 10, H * 2 / 5, W * 8 / 10, H / 5)).isEmpty()) << "panoramic picture";

    const QString nowhere = scratch.filePath("gone/protocol.pdf");
    const QStringList unwritten = printProtocol(nowhere);
    ASSERT_EQ(unwritten.size(), 1);
    EXPECT_TRUE(unwritten.front().contains("could not be written")) << unwritten.front().toStdString();
    EXPECT_TRUE(unwritten.front().contains("gone/protocol.pdf")) << unwritten.front().toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));

    // A patient picture whose bytes are no picture leaves its page without it: the protocol is
    // not whole, so it is said and no PDF is left.
    auto* broken = new Tovo::Images::InternalImage(scene);
    ASSERT_TRUE(broken->CreateData(64, L"Broken", L""));
    scene->AddInternalImage(broken, nullptr, false);
    const QString incomplete = scratch.filePath("incomplete.pdf");
    const QStringList notWhole = printProtocol(incomplete);
    ASSERT_EQ(notWhole.size(), 2);
    EXPECT_EQ(notWhole[0], QStringLiteral("The drilling protocol misses pictures that could not be drawn."));
    EXPECT_TRUE(notWhole[1].contains("incomplete.pdf")) << notWhole[1].toStdString();
    EXPECT_EQ(QDir(scratch.path()).entryList({"*incomplete*"}, QDir::Files | QDir::Hidden), QStringList());
}

/// The lower arch of the sample jaw drawn on the axial slice as the active panoramic curve
/// (patient millimetres: the volume's x runs to the patient's right).
void DrawLowerArch(Tovo::Layers::LayerContainer& volume)
{
    volume.GetParameters().m_Curves.m_nActiveCurve = 1;
    const float arch[5][3] = {{-28, 29.7f, 4}, {-16, -9.8f, 4}, {0, -21, 4}, {16, -9.8f, 4}, {28, 29.7f, 4}};
    for (const auto& a : arch)
        volume.AppendPanoramicPoint(Point(-a[0], a[1], a[2]), Tovo::Math::Vector(-1, 0, 0), Tovo::Math::Vector(0, 1, 0));
}

/// The lower arch drawn, the cross-sections in a grid of 2 x 2 from the sixth.
void DrawLowerArchInGrid(Tovo::Layers::LayerContainer& volume)
{
    DrawLowerArch(volume);
    volume.SetPanoramicSlicesLayout(0, 2, 2);
    volume.SetCurrentPanoramicSlice(5, false);
}

/// Types the first and the last cross-section into a print wizard's From and To boxes.
void TypeSliceRange(QWidget& wizard, const char* from, const char* to)
{
    for (const auto& [name, value] : {std::pair{"fromBox", from}, std::pair{"toBox", to}}) {
        auto* box = wizard.findChild<QSpinBox*>(QString::fromLatin1(name));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(value));
    }
}

/// The print wizard answered as a user does: the practice named, cross-sections 3 to 11 typed,
/// "Next".
void AnswerPrintWizard(Tovo::Components::PrintWizard* wizard)
{
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Panoramic slices report"));
    EXPECT_TRUE(Tovo::Test::TitleShowsWhole(*wizard));
    Tovo::Test::WithTitleBar(*wizard).save(ShotPath("print-wizard.png"));
    QTest::keyClicks(wizard->findChild<QLineEdit*>(QStringLiteral("practiceNameEdit")), QStringLiteral("Smile Clinic"));
    TypeSliceRange(*wizard, "3", "11");
    QTest::mouseClick(Tovo::Test::Button(*wizard, QStringLiteral("Next")), Qt::LeftButton);
}

// "Print report": the wizard, then the panoramic layout pictured once per page of cross-sections
// in the chosen range (2 x 2 a page: 3 to 11 gives the pages starting at 3, 7 and 11) and the
// patient picture after them, printed from the preview to a PDF; the layout shown before, the
// current cross-section and the undo history are as they were.
TEST_F(MainWindowPrints, ThePanoramicSlicesReportPicturesTheLayoutOncePerPageOfCrossSections)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Studies::Study* study = window.GetStudy();
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    DrawLowerArchInGrid(volume);
    ASSERT_GE(Tovo::Components::PrintWizard::CrossSectionCount(study), 11);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(0, 0, 230));
    auto* picture = new Tovo::Images::InternalImage(study->GetActiveGeometry());
    ASSERT_TRUE(picture->LoadFromQImage(new QImage(photo), L"photo", L"", false, false));
    study->GetActiveGeometry()->AddInternalImage(picture, nullptr, false);
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Components::BaseViewWidget* shown = window.CurrentView();
    Tovo::Components::PanoramicViewWidget* panoramic = window.GetLayout<Tovo::Components::PanoramicViewWidget>();
    ASSERT_NE(panoramic, nullptr);
    ASSERT_NE(shown, panoramic);

    const QString pdf = scratch.filePath("slices.pdf");
    Tovo::Test::WhenShown<Tovo::Components::PrintWizard>(window, &AnswerPrintWizard);
    PrintPreviewTo(pdf, window);
    window.GetAction("Print report")->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 4);
    const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4);
    for (int page = 0; page < 4; ++page) {
        EXPECT_TRUE(pages[page].contains(QRegularExpression("Practice name: +Smile Clinic"))) << pages[page].toStdString();
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Page %1/4").arg(page + 1))) << pages[page].toStdString();
    }
    EXPECT_EQ(window.CurrentView(), shown);
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 5);
    EXPECT_FALSE(history->CanUndo()) << "printing left no undo step";

    // The layout's pictures, of the layout's aspect, at most as wide as the page less 10 pixels,
    // centred, between the header and the band of the page number (90 pixels each); the
    // cross-sections differ from page to page.
    const int dpi = QPrinter(QPrinter::ScreenResolution).resolution();
    QImage rendered[3];
    for (int page = 0; page < 3; ++page) {
        const QTemporaryDir folder;
        const QString stem = folder.filePath(QStringLiteral("page"));
        Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                             QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1),
                                             QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
        rendered[page] = QImage(stem + QStringLiteral(".png"));
        ASSERT_FALSE(rendered[page].isNull());
        rendered[page].save(ShotPath(QStringLiteral("panoramic-slices-report-%1.png").arg(page + 1).toUtf8().constData()));
    }
    const int width = rendered[0].width();
    // The picture (of the dark views): the rows, and within them the columns, mostly not paper;
    // the header's and the page number's text rows are mostly paper.
    const int height = rendered[0].height();
    const auto dark = [&](int x, int y) { return qGray(rendered[0].pixel(x, y)) < 200; };
    int top = -1, bottom = -1, leftmost = -1, rightmost = -1;
    for (int y = 0; y < height; ++y) {
        int count = 0;
        for (int x = 0; x < width; ++x)
            count += dark(x, y) ? 1 : 0;
        if (count > width / 3) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GE(top, 0);
    for (int x = 0; x < width; ++x) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            count += dark(x, y) ? 1 : 0;
        if (count > (bottom - top) / 3) {
            leftmost = leftmost < 0 ? x : leftmost;
            rightmost = x;
        }
    }
    const QRect shot(QPoint(leftmost, top), QPoint(rightmost, bottom));
    EXPECT_LE(shot.width(), width - 10 + 2);
    EXPECT_NEAR(shot.center().x(), width / 2.0, 3);
    EXPECT_NEAR(static_cast<double>(shot.width()) / shot.height(),
                static_cast<double>(panoramic->width()) / panoramic->height(), 0.02);
    EXPECT_LE(shot.bottom() + 1, height - 2 * 90 + 2);
    for (int page = 1; page < 3; ++page)
        EXPECT_NE(rendered[page].copy(shot), rendered[0].copy(shot)) << "page " << page + 1;
}

// "Print report" from the panoramic layout as the user arranged it (the splitter between the
// upper and the lower views moved, the axial slice zoomed in and panned): once the preview
// closes, the splitters, every view's zoom and pan and what the screen shows are as before.
TEST_F(MainWindowPrints, ThePanoramicSlicesReportLeavesTheLayoutAsTheUserArrangedIt)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    DrawLowerArchInGrid(window.GetStudy()->GetLayerContainer());
    window.GetAction("Panoramic view")->trigger();
    auto* panoramic = window.GetLayout<Tovo::Components::PanoramicViewWidget>();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return window.CurrentView() == panoramic; }));
    Tovo::Components::DICOMWidget* axial = panoramic->GetAxialView();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return axial->isVisible() && axial->height() > 100; }));
    const QList<QSplitter*> splitters = panoramic->findChildren<QSplitter*>();
    ASSERT_FALSE(splitters.empty());
    for (QSplitter* splitter : splitters) {
        if (splitter->orientation() == Qt::Vertical && splitter->count() == 2) {
            const int whole = splitter->sizes()[0] + splitter->sizes()[1];
            splitter->setSizes({whole * 2 / 3, whole - whole * 2 / 3});
        }
    }
    const QPoint centre = axial->rect().center();
    QWheelEvent wheel(centre, axial->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(axial, &wheel);
    // A drag with the middle button pans the slice.
    Tovo::Test::SendMouse(axial, QEvent::MouseButtonPress, centre, Qt::MiddleButton, Qt::MiddleButton);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::SendMouse(axial, QEvent::MouseMove, centre + QPoint(6, -4) * step, Qt::NoButton, Qt::MiddleButton);
    Tovo::Test::SendMouse(axial, QEvent::MouseButtonRelease, centre + QPoint(24, -16), Qt::MiddleButton, Qt::NoButton);
    Tovo::Test::SettledOnScreen(&window);

    std::vector<QList<int>> sizes;
    for (QSplitter* splitter : splitters)
        sizes.push_back(splitter->sizes());
    const Tovo::Components::DICOMWidgetState axialBefore = axial->GetViewState();
    const auto panoramicBefore = panoramic->GetPanoramicView()->GetViewState();
    const auto slicesBefore = panoramic->GetSlicesView()->GetViewState();
    const QImage before = Tovo::Test::SettledOnScreen(panoramic);
    before.save(ShotPath("panoramic-arranged-before-report.png"));

    Tovo::Test::WhenShown<Tovo::Components::PrintWizard>(window, &AnswerPrintWizard);
    PrintPreviewTo(scratch.filePath(QStringLiteral("arranged.pdf")), window);
    window.GetAction("Print report")->trigger();
    ASSERT_EQ(window.CurrentView(), panoramic);

    const QImage after = Tovo::Test::SettledOnScreen(panoramic);
    after.save(ShotPath("panoramic-arranged-after-report.png"));
    for (int k = 0; k < splitters.size(); ++k)
        EXPECT_EQ(splitters[k]->sizes(), sizes[static_cast<std::size_t>(k)]) << "splitter " << k;
    EXPECT_FLOAT_EQ(axial->GetViewState().zoom, axialBefore.zoom);
    EXPECT_FLOAT_EQ(axial->GetViewState().pan.x, axialBefore.pan.x);
    EXPECT_FLOAT_EQ(axial->GetViewState().pan.y, axialBefore.pan.y);
    EXPECT_FLOAT_EQ(panoramic->GetPanoramicView()->GetViewState().zoom, panoramicBefore.zoom);
    EXPECT_FLOAT_EQ(panoramic->GetPanoramicView()->GetViewState().pan.x, panoramicBefore.pan.x);
    EXPECT_FLOAT_EQ(panoramic->GetSlicesView()->GetViewState().zoom, slicesBefore.zoom);
    EXPECT_FLOAT_EQ(panoramic->GetSlicesView()->GetViewState().pan.y, slicesBefore.pan.y);
    EXPECT_LT(Tovo::Test::DifferingShare(after, before), 0.002) << "the screen shows the layout otherwise";
}

/// The DICOM print wizard answered as a user does: the name typed, cross-sections 3 to 20, "Next".
void AnswerDicomPrintWizard(Tovo::Components::DICOMPrintWizard* wizard)
{
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("DICOM report"));
    EXPECT_TRUE(Tovo::Test::TitleShowsWhole(*wizard));
    Tovo::Test::WithTitleBar(*wizard).save(ShotPath("dicom-print-wizard.png"));
    auto* name = wizard->findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QStringLiteral("Anna Nowak"));
    TypeSliceRange(*wizard, "3", "20");
    QTest::mouseClick(Tovo::Test::Button(*wizard, QStringLiteral("Next")), Qt::LeftButton);
}

/// Whether the cell of a DICOM report page (six to a row, of cellW x cellH pixels) is of one
/// grey, a JPEG's losses aside.
bool UniformCell(const QImage& page, int cell, int cellW, int cellH)
{
    const QRgb corner = page.pixel((cell % 6) * cellW + 5, (cell / 6) * cellH + 5);
    for (int y = (cell / 6) * cellH + 5; y < (cell / 6 + 1) * cellH - 5; y += 7)
        for (int x = (cell % 6) * cellW + 5; x < (cell % 6 + 1) * cellW - 5; x += 7)
            if (std::abs(qGray(page.pixel(x, y)) - qGray(corner)) > 12)
                return false;
    return true;
}

using Tovo::Test::ReportFolder;

// "Print DICOM report": cross-sections 3 to 20 make, numbered after the two pages already in the
// folder, a page of fifteen cross-sections, one of the last three and the page of the panoramic view, as
// A4 pictures at 300 dpi with a text file each; the layout shown, the current cross-section and
// the undo history are as they were.
TEST_F(MainWindowPrints, TheDicomReportWritesNumberedPagesWithTheirTexts)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Studies::Study* study = window.GetStudy();
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    DrawLowerArch(volume);
    volume.SetCurrentPanoramicSlice(5, false);
    ASSERT_GE(Tovo::Components::DICOMPrintWizard::CrossSectionCount(study), 20);
    study->SetScanDescription("Patient %1, page %2 of %3");
    const QDir folder(scratch.filePath(QStringLiteral("dicomprint")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (const char* taken : {"000000.jpg", "000001.jpg"}) {
        QFile file(folder.filePath(QString::fromLatin1(taken)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const ReportFolder location(folder.path());
    // The page numbers go on from the reports written before in this run.
    const int start = Tovo::Components::DicomReport(study).NextPageFileName().left(6).toInt();
    EXPECT_GE(start, 2);
    const auto pageFile = [start](int page, const char* extension) {
        return QStringLiteral("%1.%2").arg(start + page - 1, 6, 10, QLatin1Char('0')).arg(QLatin1String(extension));
    };
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Components::BaseViewWidget* shown = window.CurrentView();
    ASSERT_NE(shown, window.GetLayout<Tovo::Components::PanoramicViewWidget>());

    Tovo::Test::WhenShown<Tovo::Components::DICOMPrintWizard>(window, &AnswerDicomPrintWizard);
    {
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Print DICOM report")->trigger();
        // The message says where the pages went.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Dicom report saved successfully\nFolder: %1\nPages: %2 to %3, "
                                                          "each with its .prq text file")
                                               .arg(folder.absolutePath(), pageFile(1, "jpg"), pageFile(3, "jpg"))});
    }
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList{"000000.jpg", "000001.jpg", pageFile(1, "jpg"), pageFile(1, "prq"), pageFile(2, "jpg"),
                           pageFile(2, "prq"), pageFile(3, "jpg"), pageFile(3, "prq")}));
    for (int page = 1; page <= 3; ++page) {
        QFile text(folder.filePath(pageFile(page, "prq")));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromLocal8Bit(text.readAll()), QStringLiteral("Patient Anna Nowak, page %1 of 3").arg(page));
    }
    EXPECT_EQ(window.CurrentView(), shown);
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 5);
    EXPECT_FALSE(history->CanUndo()) << "the report left no undo step";

    // A4 at 300 dpi. The cross-section pages hold six columns of three rows of cells, the axial
    // slice over the first three; a cross-section cell carries a yellow number at its foot, an
    // unused one is background only.
    QImage pages[3];
    for (int page = 0; page < 3; ++page) {
        pages[page] = QImage(folder.filePath(pageFile(page + 1, "jpg")));
        ASSERT_FALSE(pages[page].isNull());
        EXPECT_EQ(pages[page].size(), QSize(2481, 3506));
        EXPECT_EQ(pages[page].dotsPerMeterX(), 11811);
        pages[page].scaled(pages[page].size() / 4).save(
            ShotPath(QStringLiteral("dicom-report-%1.png").arg(page + 1).toUtf8().constData()));
    }
    const int cellW = 2481 / 6, cellH = 3506 / 3;
    const auto yellowAtFoot = [&](const QImage& page, int cell) {
        const QRect foot((cell % 6) * cellW, (cell / 6) * cellH + cellH * 4 / 5, cellW, cellH / 5);
        int count = 0;
        for (int y = foot.top(); y <= foot.bottom(); ++y)
            for (int x = foot.left(); x <= foot.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                count += c.red() > 200 && c.green() > 200 && c.blue() < 90 ? 1 : 0;
            }
        return count > 20;
    };
    const auto uniform = [&](const QImage& page, int cell) { return UniformCell(page, cell, cellW, cellH); };
    for (int cell = 3; cell < 18; ++cell)
        EXPECT_TRUE(yellowAtFoot(pages[0], cell)) << "first page, cell " << cell;
    for (int cell = 3; cell < 6; ++cell)
        EXPECT_TRUE(yellowAtFoot(pages[1], cell)) << "second page, cell " << cell;
    for (int cell = 6; cell < 18; ++cell)
        EXPECT_TRUE(uniform(pages[1], cell)) << "second page, unused cell " << cell;
    EXPECT_FALSE(uniform(pages[2], 15)) << "the panoramic image across the lower half of the last page";
}

/// The mean absolute difference of the grey levels of two pictures of one size.
double MeanGreyDifference(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (static_cast<double>(a.width()) * a.height());
}

// With the panoramic layout shown (a grid of 2 x 2 cross-sections), each cross-section cell of the
// report's pages (cross-sections 3 to 52: three full pages and one of five) holds what a
// cross-sections view of that layout shows of that section alone at the page's scale (a
// millimetre on a millimetre of paper at 300 dpi), the label band at its foot aside, and the
// unused cells of the last of them are empty; afterwards the layout's three slice views show
// what they showed before.
TEST_F(MainWindowPrints, TheDicomReportCellsHoldTheirCrossSectionsAndTheViewsStayAsShown)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Studies::Study* study = window.GetStudy();
    Tovo::Layers::LayerContainer& volume = study->GetLayerContainer();
    DrawLowerArchInGrid(volume);
    window.GetAction("Panoramic view")->trigger();
    auto* panoramic = window.GetLayout<Tovo::Components::PanoramicViewWidget>();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return window.CurrentView() == panoramic; }));
    QWidget* views[3] = {panoramic->GetAxialView(), panoramic->GetSlicesView(), panoramic->GetPanoramicView()};
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return views[1]->isVisible() && views[1]->height() > 100; }));
    QImage before[3];
    for (int k = 0; k < 3; ++k)
        before[k] = views[k]->grab().toImage();
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();

    const QDir folder(scratch.filePath(QStringLiteral("dicomcells")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const ReportFolder location(folder.path());
    Tovo::Components::PrintData choices;
    choices.study = study;
    choices.patientName = QStringLiteral("Anna Nowak");
    choices.firstSlice = 2;
    choices.lastSlice = 51;
    ASSERT_GE(Tovo::Components::DICOMPrintWizard::CrossSectionCount(study), 52);
    ASSERT_TRUE(window.WriteDicomReport(choices));
    const QStringList pages = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 5);

    EXPECT_EQ(window.CurrentView(), panoramic);
    EXPECT_FALSE(history->CanUndo()) << "the report left no undo step";
    EXPECT_EQ(volume.GetParameters().m_nCurrentSlice, 5);
    EXPECT_EQ(volume.GetParameters().m_nSlicesColumns, 2);
    EXPECT_EQ(volume.GetParameters().m_nSlicesRows, 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(views[k]->grab().toImage(), before[k]) << "view " << k << " as it was";

    // The reference: a cross-sections view of the layout, not shown, of one cell's size.
    const int cellW = 2481 / 6, cellH = 3506 / 3;
    const QRect above(0, 0, cellW, cellH * 4 / 5);
    Tovo::Components::PanoramicSlicesWidget reference(panoramic);
    reference.resize(cellW, cellH);
    auto state = panoramic->GetSlicesView()->GetViewState();
    state.zoom = 25.4f / 300.0f;
    state.pan = Point();
    reference.SetViewState(state);
    reference.SetStudy(study);
    QImage alone[50];
    {
        Tovo::History::CommandsSet scope(true);
        volume.SetPanoramicSlicesLayout(0, 1, 1);
        for (int slice = 2; slice <= 51; ++slice) {
            volume.SetCurrentPanoramicSlice(slice, false);
            reference.UpdateImage();
            ASSERT_NE(reference.GetImage(), nullptr);
            alone[slice - 2] = reference.GetImage()->copy(above);
        }
        scope.Rollback();
    }
    QImage pictures[4];
    for (int page = 0; page < 4; ++page) {
        pictures[page] = QImage(folder.filePath(pages[page]));
        ASSERT_FALSE(pictures[page].isNull());
    }
    for (int slice = 2; slice <= 51; ++slice) {
        const int page = (slice - 2) / 15, cell = (slice - 2) % 15 + 3;
        const QImage printed = pictures[page].copy(above.translated((cell % 6) * cellW, (cell / 6) * cellH));
        const double difference = MeanGreyDifference(printed, alone[slice - 2]);
        EXPECT_LT(difference, 0.3) << "cross-section " << slice + 1;
        // The sections, mostly dark, change little from one to the next, yet more than the
        // JPEG's losses.
        const QImage& neighbour = alone[slice == 51 ? 48 : slice - 1];
        EXPECT_GT(MeanGreyDifference(printed, neighbour), 1.5 * difference) << "cross-section " << slice + 1;
    }
    for (int cell = 8; cell < 18; ++cell)
        EXPECT_TRUE(UniformCell(pictures[3], cell, cellW, cellH)) << "fourth page, unused cell " << cell;
}

// A report folder that does not exist is named to the user before the wizard; a page that
// cannot be written ends the report with a message and takes back the files already written,
// and their page numbers.
TEST_F(MainWindowPrints, TheDicomReportWritesNoFileWhenItCannot)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    DrawLowerArch(window.GetStudy()->GetLayerContainer());
    {
        const ReportFolder location(scratch.filePath(QStringLiteral("missing")));
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Print DICOM report")->trigger();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(
                                   "Dicom report save directory doesn't exists, please set proper path in settings")});
        EXPECT_FALSE(QDir(scratch.filePath(QStringLiteral("missing"))).exists());
    }
    // A folder in the way of the first page's text file (the page numbers go on from the
    // reports written before in this run).
    const QDir folder(scratch.filePath(QStringLiteral("dicomprint")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const ReportFolder location(folder.path());
    const QString first = Tovo::Components::DicomReport(window.GetStudy()).NextPageFileName();
    ASSERT_TRUE(folder.mkpath(first.chopped(4) + QStringLiteral(".prq")));
    Tovo::Test::WhenShown<Tovo::Components::DICOMPrintWizard>(window, &AnswerDicomPrintWizard);
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Print DICOM report")->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The Dicom report could not be written"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList());
    // The page numbers of the report taken back are given to the next one.
    ASSERT_TRUE(QDir(folder.filePath(first.chopped(4) + QStringLiteral(".prq"))).removeRecursively());
    EXPECT_EQ(Tovo::Components::DicomReport(window.GetStudy()).NextPageFileName(), first);
}

/// A wafer in the scene, as the Wafer tab's "Create" adds one, that stands in none of the
/// positions the protocol pictures (neither before nor after the treatment).
void AddUnpicturedWafer(Tovo::Geometry::Geometry& scene)
{
    Tovo::Geometry::GeometryObject* wafer = scene.AddGeometryObject(scene.GetNextFreeWaferId(), L"Wafer");
    ASSERT_NE(wafer, nullptr);
    wafer->GetParameters()->beforeTreatment = false;
    wafer->GetParameters()->afterTreatment = false;
}

/// The wafer dialog answered as a user does: the client named, both jaws, the jaw scan ticked as
/// lower jaw (moving with the articulator), before and after treatment as given, "Print".
void AnswerWaferDialog(Tovo::Components::SurgicalGuideDialog* dialog, int jawId, Qt::CheckState lower,
                       Qt::CheckState before, Qt::CheckState after)
{
    dialog->grab().save(ShotPath("wafer-dialog.png"));
    QTest::keyClicks(dialog->GetNameEdit(), QStringLiteral("Anna Nowak"));
    QTest::keyClicks(dialog->GetInfoEdit(), QStringLiteral("Case 7"));
    for (QRadioButton* both : dialog->findChildren<QRadioButton*>())
        if (both->text() == QStringLiteral("Both"))
            both->click();
    const std::pair<QListWidget*, Qt::CheckState> lists[] = {
        {dialog->GetLowerJawList(), lower}, {dialog->GetBeforeList(), before}, {dialog->GetAfterList(), after}};
    for (const auto& [list, state] : lists)
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Tovo::Components::SurgicalGuideDialog::IdRole).toInt() == jawId &&
                !list->item(row)->data(Tovo::Components::SurgicalGuideDialog::GroupRole).toBool())
                list->item(row)->setCheckState(state);
    QTest::mouseClick(dialog->GetPrintButton(), Qt::LeftButton);
}

// "Print wafer report" for a two-jaw plan: six pages, the title page and five with the header,
// each with the disclaimer naming the product five times and its page number; the jaw scan,
// ticked as before treatment only, shows in the initial and the intermediate position and not in
// the final one; the reference point "23" fills its row of the table. Afterwards the scene shows
// what it showed before and one undo takes the dialog's flags back.
TEST_F(MainWindowPrints, TheWaferProtocolPicturesEachPositionAndTakesTheVisibilityBack)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    Tovo::Geometry::GeometryObject* jaw = scene->GetObjects().front();
    jaw->GetParameters()->beforeTreatment = false;
    jaw->GetParameters()->afterTreatment = true;
    AddUnpicturedWafer(*scene);
    if (HasFatalFailure())
        return;
    // A reference point on the jaw, then the jaw moved: the point moved with it.
    auto* point = new Tovo::Measurements::ReferencePointMeasurement(
        scene, L"23", GeometryObjectPoint(jaw->GetBoundingBox().GetCenter(), jaw->GetObjectId()), 0);
    scene->GetMeasurements().push_back(point);
    jaw->Translate(Tovo::Math::Vector(1.5f, -2.25f, 3.0f), false, nullptr);
    float x, y, z, left, coronal, anterior;
    point->GetCoordinates(x, y, z, left, coronal, anterior);
    ASSERT_GT(std::abs(left) + std::abs(coronal) + std::abs(anterior), 1.0f);
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    const bool visibleBefore = jaw->IsVisible();

    const int jawId = jaw->GetObjectId();
    Tovo::Test::WhenShown<Tovo::Components::SurgicalGuideDialog>(
        window, [jawId](Tovo::Components::SurgicalGuideDialog* dialog) {
            AnswerWaferDialog(dialog, jawId, Qt::Unchecked, Qt::Checked, Qt::Unchecked);
        });
    const QString pdf = scratch.filePath("wafer.pdf");
    PrintPreviewTo(pdf, window);
    QAction* report = window.GetAction("Print wafer report");
    EXPECT_TRUE(report->isEnabled());
    report->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 6);
    const QStringList pages = PdfText(pdf).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 6);
    const QString product = QString::fromStdWString(Tovo::ApplicationSettings::Settings::GetProductName());
    const char* titles[6] = {"SURGICAL WAFER PROTOCOL", "Virtual surgery plan", "Virtual surgery plan",
                             "Initial position",        "Intermediate position", "Final position"};
    for (int page = 0; page < 6; ++page) {
        const QString& text = pages[page];
        EXPECT_TRUE(text.contains(QString::fromLatin1(titles[page]))) << page + 1 << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Client name : Anna Nowak")))) << page + 1;
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Client reference : Case 7")))) << page + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 / 6").arg(page + 1))) << text.toStdString();
        EXPECT_EQ(text.count(product), 5) << page + 1;
    }
    const auto cells = [](double value) { return QString::number(value, 'f', 2); };
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("Point +Towards anterior +Towards left +Towards coronal"))))
        << pages[2].toStdString();
    EXPECT_TRUE(pages[2].contains(QRegularExpression(
        QStringLiteral("\\b23 +%1 +%2 +%3").arg(QRegularExpression::escape(cells(anterior)),
                                                 QRegularExpression::escape(cells(left)),
                                                 QRegularExpression::escape(cells(coronal))))))
        << pages[2].toStdString();
    EXPECT_TRUE(pages[2].contains(QRegularExpression(QStringLiteral("\\n\\s*26\\s*\\n")))) << "no point 26, no values";

    // The band of the three views, between the header's pictures and the disclaimer, holds the
    // jaw in the initial and intermediate positions only.
    const auto viewInk = [&](int page) {
        const QImage rendered = Tovo::Test::PdfPage(pdf, page, 40);
        const int top = rendered.height() * 25 / 100, bottom = rendered.height() * 70 / 100;
        int ink = 0;
        for (int yy = top; yy < bottom; ++yy)
            for (int xx = 0; xx < rendered.width(); ++xx)
                ink += qGray(rendered.pixel(xx, yy)) < 200 ? 1 : 0;
        rendered.save(ShotPath(QStringLiteral("wafer-page-%1.png").arg(page).toUtf8().constData()));
        return ink;
    };
    for (int page : {1, 3})
        Tovo::Test::PdfPage(pdf, page, 60).save(ShotPath(QStringLiteral("wafer-page-%1.png").arg(page).toUtf8().constData()));
    EXPECT_EQ(viewInk(2), 0) << "final position: the jaw is not in it";
    EXPECT_GT(viewInk(4), 500) << "initial position";
    EXPECT_GT(viewInk(5), 500) << "intermediate position: the upper jaw's initial items";
    EXPECT_EQ(viewInk(6), 0) << "final position";

    EXPECT_EQ(jaw->IsVisible(), visibleBefore);
    EXPECT_TRUE(jaw->GetParameters()->beforeTreatment);
    EXPECT_FALSE(jaw->GetParameters()->afterTreatment);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(jaw->GetParameters()->beforeTreatment);
    EXPECT_TRUE(jaw->GetParameters()->afterTreatment);
}

// The wafer protocol's views draw the jaws without the articulator's swing about a condyle: a
// lower jaw turned 20 degrees about the left condyle is drawn on the plan and the position pages
// as it is drawn when it is not turned; the table measures the reference point where the
// articulator puts it. Afterwards the articulator is as it was.
TEST_F(MainWindowPrints, TheWaferViewsLeaveOutTheCondyleSwingAndTheTableKeepsIt)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    Tovo::Geometry::GeometryObject* jaw = scene->GetObjects().front();
    auto* point = new Tovo::Measurements::ReferencePointMeasurement(
        scene, L"36", GeometryObjectPoint(jaw->GetBoundingBox().GetCenter(), jaw->GetObjectId()), 0);
    scene->GetMeasurements().push_back(point);
    ASSERT_EQ(scene->GetParameters().articulatorRotationMode, 1) << "the swing about the left condyle";
    AddUnpicturedWafer(*scene);
    if (HasFatalFailure())
        return;

    // The protocol printed: its page texts, and pages 2 and 4 rendered.
    const auto print = [&](const QString& name) {
        Tovo::Test::WhenShown<Tovo::Components::SurgicalGuideDialog>(window, [jaw](auto* dialog) {
            AnswerWaferDialog(dialog, jaw->GetObjectId(), Qt::Checked, Qt::Checked, Qt::Checked);
        });
        const QString pdf = scratch.filePath(name + ".pdf");
        PrintPreviewTo(pdf, window);
        QAction* report = window.GetAction("Print wafer report");
        EXPECT_TRUE(report->isEnabled());
        report->trigger();
        EXPECT_TRUE(QFile::exists(pdf));
        struct {
            QStringList texts;
            QImage plan, initial;
        } printed{PdfText(pdf).split('\f', Qt::SkipEmptyParts), Tovo::Test::PdfPage(pdf, 2, 40),
                  Tovo::Test::PdfPage(pdf, 4, 40)};
        printed.plan.save(ShotPath(QString("%1-plan.png").arg(name).toUtf8().constData()));
        return printed;
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40 ? 1 : 0;
        return count;
    };
    const auto rowOf = [](const QStringList& texts) {
        const QRegularExpressionMatch row =
            QRegularExpression(QStringLiteral("\\n\\s*36 +(\\S+) +(\\S+) +(\\S+)")).match(texts.value(2));
        return row.captured(1) + ' ' + row.captured(2) + ' ' + row.captured(3);
    };

    const auto still = print("wafer-unturned");
    ASSERT_EQ(still.texts.size(), 6);
    scene->SetRotationAngleOfLeftCondyle(20.0f, false);
    float x, y, z, left, coronal, anterior;
    point->GetCoordinates(x, y, z, left, coronal, anterior);
    const auto cell = [](float value) { return QString::number(value, 'f', 2); };
    const QString turnedRow = cell(anterior) + ' ' + cell(left) + ' ' + cell(coronal);
    ASSERT_NE(turnedRow, rowOf(still.texts)) << "the turn moves the reference point";

    const auto turned = print("wafer-turned");
    ASSERT_EQ(turned.texts.size(), 6);
    EXPECT_GT(Ink(still.plan).width(), 0) << "the jaw is drawn";
    EXPECT_LT(differing(turned.plan, still.plan), 20) << "plan views";
    EXPECT_LT(differing(turned.initial, still.initial), 20) << "initial position";
    EXPECT_EQ(rowOf(turned.texts), turnedRow) << turned.texts.value(2).toStdString();
    EXPECT_EQ(scene->GetParameters().articulatorRotationMode, 1);
    EXPECT_EQ(scene->GetParameters().leftCondyleRotationAngle, 20.0f);
}

// The drawing helpers: a picture twice as wide as high fitted into a 100 x 80 box is 100 x 50
// and centred; the header puts the logo and the icon into bands of a tenth of the page height
// and moves the top by two bands; a table leaves the top 3/(rows + 3) of its box empty and rules
// the rest; the footer counts the page.
TEST_F(MainWindowPrints, TheReportDrawingHelpersDrawWhereTheirBoxesSay)
{
    const struct {
        QRect box;
        QSize picture;
        float factor;
        QRect fitted;
    } fits[] = {
        {QRect(0, 0, 100, 80), QSize(200, 100), 1.0f, QRect(0, 15, 100, 50)},
        {QRect(10, 20, 100, 100), QSize(50, 100), 1.0f, QRect(35, 20, 50, 100)},
        {QRect(0, 0, 100, 100), QSize(100, 100), 1.3f, QRect(-15, -15, 130, 130)},
    };
    for (const auto& f : fits)
        EXPECT_EQ(MainWindow::GetFittedRect(f.box.x(), f.box.y(), f.box.width(), f.box.height(), f.picture.width(),
                                            f.picture.height(), f.factor),
                  f.fitted);

    MainWindow window;
    QImage page(800, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(QColor(255, 0, 0));
    QImage icon(50, 50, QImage::Format_RGB32);
    icon.fill(QColor(0, 0, 255));
    int top = 30, number = 2;
    {
        QPainter painter(&page);
        window.SurgicalGuideReportHeader(painter, 0, top, 800, 800, QStringLiteral("Final position"), logo, icon);
        window.SurgicalGuideReportFooter(painter, 0, 800, 800, number, 6);
    }
    page.save(ShotPath("report-header.png"));
    EXPECT_EQ(top, 30 + 2 * 80);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(Tovo::Test::BoxOf(page, QColor(255, 0, 0)), QRect(40, 30 + 15, 100, 50)) << "logo band";
    EXPECT_EQ(Tovo::Test::BoxOf(page, QColor(0, 0, 255)), QRect(50, 110, 80, 80)) << "icon band, scaled up";

    QImage table(401, 301, QImage::Format_RGB32);
    table.fill(Qt::white);
    {
        QPainter painter(&table);
        painter.setPen(Qt::black);
        MainWindow::DrawTable(painter, 0, 0, 400, 300, {});
        EXPECT_EQ(Tovo::Test::BoxOf(table, Qt::black), QRect()) << "no rows, no frame";
        MainWindow::DrawTable(painter, 0, 0, 400, 300, {{L"", L"", L"", L""}, {L"", L""}});
    }
    // Two rows: 300 x 3 / 5 = 180 pixels stay empty, the rows are 60 high; four columns of 100.
    EXPECT_EQ(Tovo::Test::BoxOf(table, Qt::black), QRect(0, 180, 401, 121));
    for (int y : {180, 240, 300})
        EXPECT_EQ(qGray(table.pixel(50, y)), 0) << y;
    for (int x : {0, 100, 200, 300, 400})
        EXPECT_EQ(qGray(table.pixel(x, 210)), 0) << x;
    EXPECT_EQ(qGray(table.pixel(50, 210)), 255) << "inside a cell";
}

// A print exported from the preview into a folder that is not there says so and writes nothing.
TEST_F(MainWindowPrints, APreviewExportToAMissingFolderSaysSoAndWritesNothing)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    const QString pdf = scratch.filePath(QStringLiteral("missing/measurements.pdf"));
    PrintPreviewTo(pdf, window);
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Print measurements")->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The PDF could not be written:\n") + pdf))
        << boxes.texts[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("missing"))));
}

/// Answers the next wizard of the type with "Next"; a resize of the window (a window manager's,
/// say) reaches the window after it, while the report pictures the panoramic layout.
template <typename Wizard>
void AnswerWithResizeArriving(MainWindow& window)
{
    Tovo::Test::WhenShown<Wizard>(window, [&window](Wizard* wizard) {
        QTimer::singleShot(0, &window, [&window] { window.resize(window.width() - 40, window.height() - 30); });
        QTest::mouseClick(Tovo::Test::Button(*wizard, QStringLiteral("Next")), Qt::LeftButton);
    });
}

// Both reports picture the panoramic layout and then show the layout shown before on the
// screen again, even when the panoramic layout recorded a step of its own meanwhile (its views
// refitted to a resized window); the layout switch leaves no undo step.
TEST_F(MainWindowPrints, TheReportsReturnToTheLayoutShownBefore)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    DrawLowerArchInGrid(window.GetStudy()->GetLayerContainer());
    auto* panoramic = window.GetLayout<Tovo::Components::PanoramicViewWidget>();
    Tovo::Components::BaseViewWidget* shown = window.CurrentView();
    ASSERT_NE(shown, panoramic);
    const QDir folder(scratch.filePath(QStringLiteral("dicomreturn")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const ReportFolder location(folder.path());
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();

    for (const char* command : {"Print DICOM report", "Print report"}) {
        SCOPED_TRACE(command);
        if (QString::fromLatin1(command) == QLatin1String("Print report")) {
            AnswerWithResizeArriving<Tovo::Components::PrintWizard>(window);
            PrintPreviewTo(scratch.filePath(QStringLiteral("slices.pdf")), window);
        } else {
            AnswerWithResizeArriving<Tovo::Components::DICOMPrintWizard>(window);
        }
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction(command)->trigger();
        EXPECT_EQ(window.CurrentView(), shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(panoramic->isVisible());
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return window.CurrentView() == shown; }));
        const QImage after = Tovo::Test::SettledOnScreen(&window);
        after.save(ShotPath(QString::fromLatin1(command).replace(' ', '-').append(".png").toUtf8().constData()));
        // Undo takes back what the refit recorded, never a layout switch.
        while (history->CanUndo()) {
            history->Undo();
            ASSERT_EQ(window.CurrentView(), shown);
        }
    }
}

// Without a panoramic curve both reports say what is missing before they ask for anything, and
// neither prints, writes a page or leaves the layout shown.
TEST_F(MainWindowPrints, WithoutAPanoramicCurveTheReportsSayWhatIsMissing)
{
    MainWindow window;
    OpenSample(window);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Tovo::Components::PrintWizard::CrossSectionCount(window.GetStudy()), 0) << "the sample has no curve";
    const QDir folder(scratch.filePath(QStringLiteral("nocurve")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const ReportFolder location(folder.path());
    Tovo::Components::BaseViewWidget* shown = window.CurrentView();
    bool asked = false;
    const auto noteWizard = [&asked](QDialog* wizard) {
        asked = true;
        wizard->reject();
    };
    Tovo::Test::WhenShown<Tovo::Components::PrintWizard>(window, noteWizard);
    Tovo::Test::WhenShown<Tovo::Components::DICOMPrintWizard>(window, noteWizard);
    const struct {
        const char* command;
        const char* title;
    } reports[] = {{"Print report", "Panoramic slices report"}, {"Print DICOM report", "Dicom report"}};
    for (const auto& report : reports) {
        SCOPED_TRACE(report.command);
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction(report.command)->trigger();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles.front(), QString::fromLatin1(report.title));
        EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("There is no panoramic curve yet")))
            << boxes.texts.front().toStdString();
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("\"Panoramic curve: Off\"")));
    }
    EXPECT_FALSE(asked) << "no wizard asks for data that cannot be printed";
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList());
    EXPECT_EQ(window.CurrentView(), shown);
    EXPECT_EQ(window.findChildren<QPrintPreviewDialog*>().size(), 0);
}

} // namespace

