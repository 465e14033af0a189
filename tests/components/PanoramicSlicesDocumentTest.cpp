// The panoramic slices report printed to PDF as the print preview's printer does (A4 portrait
// at screen resolution, margins 80, 90, 80, 90 device pixels, full page) and read back with
// poppler: the header rows carry the patient's data, the pages come in order (screenshots, then
// the patient pictures of the active model) and every picture lies where the page layout puts
// it, measured on the rendered pages.
#include "tovo/components/PanoramicSlicesDocument.h"

#include "tests/support/Poppler.h"
#include "tests/components/SampleStudyFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace Tovo::Test {
namespace {

using Components::PanoramicPrintData;
using Components::PanoramicSlicesDocument;

const QColor Red(220, 0, 0), Green(0, 170, 0), Blue(0, 0, 230), Magenta(230, 0, 230), Ceph(0, 200, 200);

QImage Filled(int width, int height, QColor colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

/// The lowest row of the page between the rows top and bottom (excluded) and the columns from
/// left on that holds a dark pixel; -1 when none does.
int LowestInk(const QImage& page, int left, int top, int bottom)
{
    for (int y = bottom - 1; y >= top; --y)
        for (int x = left; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return y;
    return -1;
}

/// The leftmost column from the column left on of the rows holding a dark pixel; -1 when none
/// does.
int LeftmostInk(const QImage& page, int left, int top, int bottom)
{
    for (int x = left; x < page.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(page.pixel(x, y)) < 128)
                return x;
    return -1;
}

class PanoramicSlicesDocumentTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        data.study = study.get();
        data.patientName = QStringLiteral("Anna Nowak");
        data.birthDate = QDate(1961, 3, 2);
        data.scanTime = QDateTime(QDate(2024, 11, 5), QTime(14, 5, 30));
        data.dosage = 125.5;
        data.tubeVoltage = 90;
        data.tubeCurrent = 8;
        data.practiceName = QStringLiteral("Smile Clinic");
        data.practiceAddress = QStringLiteral("12 Harbour Street");
    }

    void AddPicture(QColor colour, bool cephalometry)
    {
        auto* stored = new Images::InternalImage(scene);
        ASSERT_TRUE(stored->LoadFromQImage(new QImage(Filled(200, 150, colour)), L"photo", L"", false, false));
        stored->SetCephalometryPicture(cephalometry);
        scene->AddInternalImage(stored, nullptr, false);
    }

    /// Prints the document into the PDF; the printer's resolution (device pixels per inch).
    int Print(int topMargin = 90, int bottomMargin = 90)
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Pdf());
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        const qreal point = 72.0 / printer.resolution();
        printer.setPageMargins(QMarginsF(80 * point, topMargin * point, 80 * point, bottomMargin * point),
                               QPageLayout::Point);
        printer.setFullPage(true);
        PanoramicSlicesDocument document(data);
        document.PaintRequested(&printer);
        return printer.resolution();
    }

    QString Pdf() const { return folder.filePath(QStringLiteral("slices.pdf")); }

    QTemporaryDir folder;
    Geometry::Geometry* scene = nullptr;
    PanoramicPrintData data;
};

TEST_F(PanoramicSlicesDocumentTest, HeaderRowsCarryThePatientDataAndTheFirstPageTheAdditionalInformation)
{
    data.additionalInformation = QStringLiteral("Implant at 36 planned\nBone graft needed");
    data.pictures = {Filled(400, 300, Red), Filled(400, 300, Green)};
    Print();
    const QStringList pages = PdfText(Pdf()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    const QStringList rows = {"Practice name: +Smile Clinic",
                              "Practice address: +12 Harbour Street",
                              "Patient's name: +Anna Nowak",
                              "DOB: +02/03/1961",
                              "Date of scanning: +05/11/2024",
                              "Time of scanning: +02:05 PM",
                              "Dosage: +125.5 mGyCm ?2",
                              "kV: +90",
                              "mA: +8"};
    for (int page = 0; page < 2; ++page) {
        for (const QString& row : rows)
            EXPECT_TRUE(pages[page].contains(QRegularExpression(row))) << row.toStdString() << " on page " << page + 1;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Page %1/2").arg(page + 1))) << pages[page].toStdString();
    }
    // Two paragraphs in the last row of the first page only.
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Additional information: +Implant at 36 planned\\s*\\n\\s*Bone "
                                                     "graft needed")))
        << pages[0].toStdString();
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Additional information")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Bone graft")));
}

TEST_F(PanoramicSlicesDocumentTest, ScreenshotsThenPatientPicturesAreCentredBelowTheHeaderAndFitToTheWidth)
{
    const QString logoPath = folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(Filled(260, 130, Magenta).save(logoPath));
    data.logoPath = logoPath;
    data.additionalInformation = QStringLiteral("Line one\nLine two");
    data.pictures = {Filled(1000, 400, Red), Filled(300, 200, Green)};
    AddPicture(Ceph, true);
    AddPicture(Blue, false);
    const int dpi = Print();

    const QStringList pages = PdfText(Pdf()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << "two screenshots and the one patient picture; the cephalometry picture is left out";
    // The page in device pixels: A4 at the printer's resolution; the footer is the bottom margin.
    const QImage first = PdfPage(Pdf(), 1, dpi);
    ASSERT_FALSE(first.isNull());
    QDir().mkpath(QStringLiteral(VELISTRA_BINARY_DIR "/screenshots"));
    first.save(QStringLiteral(VELISTRA_BINARY_DIR "/screenshots/panoramic-slices-document-1.png"));
    const int width = first.width(), height = first.height();
    ASSERT_NEAR(width, qRound(210 / 25.4 * dpi), 1);
    const int left = 80, top = 90, footer = 90;

    // The logo, 130 wide at the top-left margin corner, keeping its aspect ratio.
    const QRect logo = BoxOf(first, Magenta);
    EXPECT_NEAR(logo.left(), left, 1);
    EXPECT_NEAR(logo.top(), top, 1);
    EXPECT_NEAR(logo.width(), 130, 2);
    EXPECT_NEAR(logo.height(), 65, 2);

    const QRect red = BoxOf(first, Red);
    ASSERT_FALSE(red.isEmpty());
    // The header begins right of the logo and ends above the picture.
    EXPECT_NEAR(LeftmostInk(first, logo.right() + 1, top, red.top()), left + 130 + 10, 4);
    // Wider than the page less 10: scaled to that width, aspect kept, centred across the page.
    EXPECT_NEAR(red.width(), width - 10, 2);
    EXPECT_NEAR(red.height(), (width - 10) * 400 / 1000, 2);
    EXPECT_NEAR(red.left(), 5, 2);
    // Vertically centred between the header's last row and the band of two footers at the bottom;
    // the room starts at the rows' laid-out bottom, a few pixels below their last ink (up to 8 at
    // this resolution), so the centre may lie 4 lower.
    const int depth = LowestInk(first, left + 140, top, red.top()) - top;
    ASSERT_GT(depth, 0);
    EXPECT_NEAR(red.center().y(), (footer + depth + height - 2 * footer) / 2.0 + 2, 3);

    // Narrower pictures keep their size; the later pages' header is shorter.
    const struct {
        int page;
        QColor colour;
        QSize size;
    } later[] = {{2, Green, {300, 200}}, {3, Blue, {200, 150}}};
    for (const auto& c : later) {
        const QImage page = PdfPage(Pdf(), c.page, dpi);
        page.save(QStringLiteral(VELISTRA_BINARY_DIR "/screenshots/panoramic-slices-document-%1.png").arg(c.page));
        const QRect box = BoxOf(page, c.colour);
        ASSERT_FALSE(box.isEmpty()) << "page " << c.page;
        EXPECT_NEAR(box.width(), c.size.width(), 2) << "page " << c.page;
        EXPECT_NEAR(box.height(), c.size.height(), 2) << "page " << c.page;
        EXPECT_NEAR(box.center().x(), width / 2.0, 2) << "page " << c.page;
        const int shortDepth = LowestInk(page, left + 140, top, box.top()) - top;
        EXPECT_LT(shortDepth, depth) << "page " << c.page;
        EXPECT_NEAR(box.center().y(), (footer + shortDepth + height - 2 * footer) / 2.0 + 2, 3) << "page " << c.page;
        EXPECT_TRUE(BoxOf(page, Red).isEmpty()) << "page " << c.page;
        EXPECT_TRUE(BoxOf(page, Ceph).isEmpty()) << "page " << c.page;
    }
}

// A picture taller than the room between the header and the page number's band is made to fit it
// (aspect kept) rather than covering the header's rows.
TEST_F(PanoramicSlicesDocumentTest, ATallPictureFitsBetweenTheHeaderAndThePageNumber)
{
    data.pictures = {Filled(600, 1200, Red)};
    const int dpi = Print();
    const QImage page = PdfPage(Pdf(), 1, dpi);
    ASSERT_FALSE(page.isNull());
    const QRect red = BoxOf(page, Red);
    ASSERT_FALSE(red.isEmpty());
    const int headerEnd = LowestInk(page, 90, 90, red.top());
    ASSERT_GT(headerEnd, 90) << "the header rows stay visible above the picture";
    EXPECT_GT(red.top(), headerEnd);
    EXPECT_LE(red.top() - headerEnd, 10) << "the picture starts right below the rows";
    // Left of the picture the labels' column shows the header's true last row of ink.
    const int labelsEnd = LowestInk(page.copy(0, 0, red.left(), page.height() - 2 * 90), 90, 90, page.height() - 2 * 90);
    EXPECT_GT(red.top(), labelsEnd) << "the picture covers none of the header's last row";
    EXPECT_NEAR(red.bottom() + 1, page.height() - 2 * 90, 3);
    EXPECT_NEAR(static_cast<double>(red.width()) / red.height(), 0.5, 0.01);
    EXPECT_NEAR(red.center().x(), page.width() / 2.0, 2);
}

// Under a top margin deeper than the bottom one the header starts lower, and the picture still
// starts below its last row.
TEST_F(PanoramicSlicesDocumentTest, UnderADeeperTopMarginThePictureStartsBelowTheHeader)
{
    const int top = 150, bottom = 60;
    data.pictures = {Filled(20, 2000, Red)};
    const int dpi = Print(top, bottom);
    const QImage page = PdfPage(Pdf(), 1, dpi);
    ASSERT_FALSE(page.isNull());
    const QRect red = BoxOf(page, Red);
    ASSERT_FALSE(red.isEmpty());
    // The narrow picture is centred: left of it, above the page number's band, all ink is the
    // header's.
    const QImage header = page.copy(0, 0, red.left(), page.height() - 2 * bottom);
    const int headerEnd = LowestInk(header, 0, top, header.height());
    ASSERT_GT(headerEnd, top);
    EXPECT_GT(red.top(), headerEnd) << "the picture covers none of the header's rows";
    EXPECT_LE(red.top() - headerEnd, 10) << "the picture starts right below the rows";
    EXPECT_NEAR(red.bottom() + 1, page.height() - 2 * bottom, 3);
}

TEST_F(PanoramicSlicesDocumentTest, WithoutLogoOrAdditionalInformationEveryPageHasTheSameHeaderAtTheMargin)
{
    data.logoPath = folder.filePath(QStringLiteral("missing.png"));
    data.pictures = {Filled(500, 300, Red), Filled(500, 300, Green)};
    const int dpi = Print();
    const QImage first = PdfPage(Pdf(), 1, dpi), second = PdfPage(Pdf(), 2, dpi);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    const QRect red = BoxOf(first, Red), green = BoxOf(second, Green);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(red.topLeft(), green.topLeft()) << "the same header depth on both pages";
    EXPECT_EQ(first.copy(0, 0, first.width(), red.top()), second.copy(0, 0, second.width(), red.top()));
    EXPECT_NEAR(LeftmostInk(first, 0, 90, red.top()), 80 + 10, 4) << "the header starts at the margin when there is no logo";
}

TEST_F(PanoramicSlicesDocumentTest, NothingIsDrawnWithoutAnActiveModel)
{
    data.pictures = {Filled(500, 300, Red)};
    data.study = nullptr;
    const int dpi = Print();
    EXPECT_TRUE(PdfText(Pdf()).trimmed().isEmpty());
    EXPECT_TRUE(BoxOf(PdfPage(Pdf(), 1, dpi), Red).isEmpty());
}

} // namespace
} // namespace Tovo::Test
