// The cephalometry surgery report printed to PDF and read back with poppler: one page holding a
// line per soft-tissue contour with its turn and shift, the contours drawn in red where they
// were moved to over the picture, and an empty page without a picture.

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/components/CephalometrySurgeryReport.h"

#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Tovo::Cephalometry::Cephalometry;
using Tovo::Cephalometry::CephalometryContour;
using Tovo::Components::CephalometrySurgeryReport;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;

/// The standard output of a poppler tool; empty when it does not run.
QString Poppler(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class CephalometrySurgeryReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Pdf());
        printer.setDocName(QStringLiteral("Cephalometry surgery report"));
        printer.setFullPage(true);
    }

    /// A contour of the given scene points, then placed by a turn about the picture normal and a
    /// shift in the picture.
    void AddContour(const std::vector<Point>& points, float turn, float y, float z)
    {
        auto* contour = new CephalometryContour(&analysis);
        for (const Point& p : points)
            contour->GetPoints().push_back(GeometryObjectPoint(p, 0));
        contour->GetPlacement().matrix.Translate(0.0f, y, z);
        contour->GetPlacement().matrix.RotateX(turn);
        analysis.GetContours().push_back(contour);
    }

    QString Pdf() const { return folder.filePath(QStringLiteral("report.pdf")); }

    QTemporaryDir folder;
    QPrinter printer{QPrinter::ScreenResolution};
    Cephalometry analysis{nullptr};
};

TEST_F(CephalometrySurgeryReportTest, EachContourIsDrawnWhereItWasMovedAndListedWithItsTurnAndShift)
{
    // A 400 x 300 grey picture; contour A turned by 30 degrees and shifted by (3, 4), B unmoved.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    AddContour({Point(0, 0, 0), Point(0, 10, 0), Point(0, 10, 10)}, 30.0f, 3.0f, 4.0f);
    AddContour({Point(0, -20, -20), Point(0, -5, -20)}, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(CephalometrySurgeryReport::Paint(printer, picture, analysis));

    const QString info = Poppler(QStringLiteral("pdfinfo"), {Pdf()});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) runs";
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Cephalometry surgery report"))) << info.toStdString();
    const QString text = Poppler(QStringLiteral("pdftotext"), {Pdf(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("A: Rotation 30.00 angles. Translation X: -3.00 Y: -4.00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("B: Rotation 0.00 angles. Translation X: 0.00 Y: 0.00")))
        << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("A: ")), text.indexOf(QStringLiteral("B: ")));

    // The page at 96 dots per inch, as painted: the picture 3/4 of the page wide and centred.
    const QString shot = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/CephalometrySurgeryReport");
    ASSERT_TRUE(QProcess::execute(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), Pdf(), shot}) == 0);
    const QImage page(shot + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const int pw = page.width(), width = pw - pw / 4;
    const double k = 4.0 * width / 400.0;
    const double cx = width / 2 + (pw - width) / 2;
    const double cy = (width * 3 / 4) / 2 + (page.height() - width * 3 / 4) / 20;
    const auto redNear = [&](double y, double z) {
        // Scene y to the left, z upwards from the picture's centre.
        const QPoint at(static_cast<int>(cx - y * k), static_cast<int>(cy - z * k));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = page.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    // B's middle where it was drawn; A's first segment from (3, 4) to (3 + 10 cos 30, 4 + 10 sin 30).
    EXPECT_TRUE(redNear(-12.5, -20.0));
    EXPECT_TRUE(redNear(3.0 + 5.0 * 0.8660254, 4.0 + 5.0 * 0.5));
    EXPECT_FALSE(redNear(5.0, 0.0)) << "not where A lay before its move";
}

TEST_F(CephalometrySurgeryReportTest, WithoutAPictureThePageStaysEmpty)
{
    AddContour({Point(0, 0, 0), Point(0, 10, 0)}, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(CephalometrySurgeryReport::Paint(printer, QImage(), analysis));
    EXPECT_TRUE(Poppler(QStringLiteral("pdfinfo"), {Pdf()}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(Poppler(QStringLiteral("pdftotext"), {Pdf(), QStringLiteral("-")}).trimmed().isEmpty());
}

} // namespace
