// A print that leaves the program: "Print measurements" sent from its preview to a printer of a
// CUPS scheduler on loopback, whose cups-pdf back end writes what it receives as a PDF.
#include "MainWindow.h"
#include "tests/support/CupsServer.h"
#include "tests/support/Poppler.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/math/Point.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;
using Tovo::Test::CupsServer;

class MainWindowCupsPrint : public Tovo::Test::ShellSampleFixture
{
protected:
    static void SetUpTestSuite()
    {
        ShellSampleFixture::SetUpTestSuite();
        server = new CupsServer;
        // The print support reads where its server is when it first looks for printers.
        if (server->Error().isEmpty())
            qputenv("CUPS_SERVER", server->Address().toLocal8Bit());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
        ShellSampleFixture::TearDownTestSuite();
    }

    /// The PDF the back end wrote for the job of that title, once it can be read whole.
    static QString PrintedPdf(const QString& title)
    {
        const QFileInfoList printed =
            QDir(CupsServer::OutputFolder()).entryInfoList({title + QStringLiteral("*.pdf")}, QDir::Files);
        for (const QFileInfo& pdf : printed) {
            if (Tovo::Test::RunPopplerTool(QStringLiteral("pdfinfo"), {pdf.filePath()}))
                return pdf.filePath();
        }
        return QString();
    }

    static inline CupsServer* server = nullptr;
};

TEST_F(MainWindowCupsPrint, TheMeasurementsReportReachesTheServersPrinter)
{
    if (!server->Error().isEmpty())
        GTEST_SKIP() << "no print server here: " << server->Error().toStdString();
    MainWindow window;
    OpenSampleWithJaw(window);
    if (HasFatalFailure())
        return;
    Tovo::Measurements::Measurement* tooth11 = window.GetStudy()->GetActiveGeometry()->GetToothMeasurement(0);
    ASSERT_TRUE(tooth11);
    tooth11->AppendPoint(GeometryObjectPoint(Point(0.0f, 0.0f, 0.0f), -1));
    tooth11->AppendPoint(GeometryObjectPoint(Point(6.0f, 8.0f, 0.0f), -1));

    // The report as the preview prints it into a PDF of its own, to compare with.
    const QString direct = scratch.filePath(QStringLiteral("direct.pdf"));
    Tovo::Test::WhenShown<QPrintPreviewDialog>(window, [&](QPrintPreviewDialog* preview) {
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(direct);
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->accept();
    });
    window.GetAction("Print measurements")->trigger();
    ASSERT_TRUE(QFile::exists(direct));
    ASSERT_TRUE(Tovo::Test::PdfText(direct).contains(QStringLiteral("Tooth 11: 10.00 mm")));

    const QString title = QStringLiteral("velistra-cups-%1").arg(QCoreApplication::applicationPid());
    bool toPrinter = false;
    Tovo::Test::WhenShown<QPrintPreviewDialog>(window, [&](QPrintPreviewDialog* preview) {
        QPrinter* printer = preview->printer();
        printer->setPrinterName(CupsServer::PrinterName());
        printer->setDocName(title);
        toPrinter = printer->isValid() && printer->outputFormat() == QPrinter::NativeFormat &&
                    printer->printerName() == CupsServer::PrinterName();
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->accept();
    });
    window.GetAction("Print measurements")->trigger();
    ASSERT_TRUE(toPrinter) << "the preview's printer is the server's queue";

    QString pdf;
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !(pdf = PrintedPdf(title)).isEmpty(); }, 120000))
        << "nothing printed into " << CupsServer::OutputFolder().toStdString();
    // The server's filters turn the document into PostScript and back, which keeps how it looks
    // but not its text: the pages are compared as pictures.
    const QImage printed = Tovo::Test::PdfPage(pdf, 1, 50);
    const QImage expected = Tovo::Test::PdfPage(direct, 1, 50);
    // The printer's folder is the user's own: nothing of the test stays there.
    QFile::remove(pdf);
    QFile::remove(pdf + QStringLiteral("-page.png"));
    ASSERT_FALSE(printed.isNull());
    ASSERT_EQ(printed.size(), expected.size()) << "the page size of the report";
    printed.save(Tovo::Test::ScreenshotFolder("screenshots") + QStringLiteral("/cups-printed.png"));
    expected.save(Tovo::Test::ScreenshotFolder("screenshots") + QStringLiteral("/cups-direct.png"));
    // Glyphs come out hinted differently, so the pages are compared line by line: the same rows
    // of the page hold text, and the text spans the same width.
    const auto inked = [](const QImage& page) {
        std::vector<bool> rows(static_cast<size_t>(page.height()), false);
        QRect box;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 128) {
                    rows[static_cast<size_t>(y)] = true;
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return std::make_pair(rows, box);
    };
    const auto [printedRows, printedBox] = inked(printed);
    const auto [expectedRows, expectedBox] = inked(expected);
    int textRows = 0;
    int differingRows = 0;
    // A row differs when the other page has no row of its kind within one row of it (hinting
    // moves a glyph's edge by a row).
    const auto near = [](const std::vector<bool>& rows, size_t y, bool kind) {
        for (size_t k = y > 0 ? y - 1 : 0; k <= std::min(y + 1, rows.size() - 1); ++k) {
            if (rows[k] == kind)
                return true;
        }
        return false;
    };
    for (size_t y = 0; y < expectedRows.size(); ++y) {
        textRows += expectedRows[y] ? 1 : 0;
        differingRows += !near(printedRows, y, expectedRows[y]) || !near(expectedRows, y, printedRows[y]) ? 1 : 0;
    }
    ASSERT_GT(textRows, 100) << "the report has text";
    EXPECT_LT(differingRows, textRows / 10) << differingRows << " of " << textRows << " text rows differ";
    EXPECT_NEAR(printedBox.left(), expectedBox.left(), 2);
    EXPECT_NEAR(printedBox.top(), expectedBox.top(), 2);
    EXPECT_NEAR(printedBox.right(), expectedBox.right(), 3);
    EXPECT_NEAR(printedBox.bottom(), expectedBox.bottom(), 2);
}

} // namespace
