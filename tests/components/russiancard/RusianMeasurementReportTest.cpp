// The card's measurement report: its nineteen parameters and sixteen conclusions against an
// independent reference worked out from the published table (python, single-precision sums and
// quotients), the worked examples of the form by hand, the verdict thresholds, the age, and the
// two-page PDF read back with poppler, handed to the desktop's viewer only once written, with every
// row's two pictures in their cells pixel for pixel.

#include "tovo/components/russiancard/RusianMeasurementReport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/GeometryObjectPoint.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"

#include "tests/support/Poppler.h"
#include "tests/support/PythonReference.h"
#include "tests/support/ScreenshotFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace RusianMeasurementReportTestCases {

using Tovo::Components::RusianMeasurementReport;

/// Widths by FDI tooth number.
using ToothWidths = std::map<int, float>;

int Kind(int fdi)
{
    return (fdi / 10 - 1) * 8 + fdi % 10 - 1;
}

RusianMeasurementReport::Widths ByKind(const ToothWidths& teeth)
{
    RusianMeasurementReport::Widths widths{};
    for (const auto& [tooth, width] : teeth)
        widths[static_cast<std::size_t>(Kind(tooth))] = width;
    return widths;
}

/// The form's worked example: incisors 8.5, 7.0 upper and 5.5, 6.0 lower, upper inter-canine
/// width 35.0.
ToothWidths Incisors()
{
    return {{11, 8.5f}, {12, 7.0f}, {21, 8.5f}, {22, 7.0f}, {31, 5.5f}, {32, 6.0f}, {41, 5.5f}, {42, 6.0f}};
}

ToothWidths Dentition()
{
    const float upper[] = {8.6f, 6.7f, 7.9f, 7.1f, 6.6f, 10.3f};
    const float lower[] = {5.3f, 5.9f, 6.8f, 7.2f, 7.3f, 11.1f};
    ToothWidths teeth;
    for (int n = 1; n <= 6; ++n) {
        teeth[10 + n] = upper[n - 1];
        teeth[20 + n] = upper[n - 1] + 0.1f;
        teeth[30 + n] = lower[n - 1];
        teeth[40 + n] = lower[n - 1] - 0.1f;
    }
    return teeth;
}

TEST(RusianMeasurementReport, ParametersAndConclusionsMatchTheReference)
{
    const RusianMeasurementReport::Arch typical = {36.2f, 34.8f, 46.1f, 17.9f, 29.3f, 40.2f,
                                                   38.5f, 26.4f, 15.8f, 44.7f, 26.9f, 33.6f};
    RusianMeasurementReport::Arch noLowerCanines = typical;
    noLowerCanines[10] = 0.0f;
    RusianMeasurementReport::Arch example{};
    example[1] = 35.0f;
    ToothWidths noLowerIncisors = Dentition();
    for (int tooth : {31, 32, 41, 42})
        noLowerIncisors.erase(tooth);
    const std::pair<ToothWidths, RusianMeasurementReport::Arch> cases[] = {
        {Dentition(), typical},
        {Dentition(), noLowerCanines},
        {noLowerIncisors, typical},
        {Incisors(), example},
        {{}, {}},
    };
    QJsonArray requests;
    for (const auto& [teeth, arch] : cases) {
        QJsonObject widths;
        for (const auto& [tooth, width] : teeth)
            widths[QString::number(tooth)] = static_cast<double>(width);
        QJsonArray dimensions;
        for (float a : arch)
            dimensions.append(static_cast<double>(a));
        requests.append(QJsonObject{{"widths", widths}, {"arch", dimensions}});
    }
    const QJsonArray answers = Tovo::Test::RunPythonReference(
        QStringLiteral(VELISTRA_TEST_SOURCE_DIR "/tests/components/russiancard/measurement_report_reference.py"), requests);
    ASSERT_EQ(answers.size(), static_cast<int>(std::size(cases)));
    for (int c = 0; c < answers.size(); ++c) {
        const auto& [teeth, arch] = cases[c];
        const auto parameters = RusianMeasurementReport::Parameters(RusianMeasurementReport::SumsOf(ByKind(teeth)), arch);
        ASSERT_EQ(parameters.size(), 19u);
        const QJsonArray values = answers[c].toObject()["values"].toArray();
        const QJsonArray conclusions = answers[c].toObject()["conclusions"].toArray();
        ASSERT_EQ(conclusions.size(), 16);
        int concluded = 0;
        for (int n = 0; n < 19; ++n) {
            SCOPED_TRACE(testing::Message() << "case " << c << " parameter " << n + 1);
            const auto cells = RusianMeasurementReport::ValueCells(parameters[static_cast<std::size_t>(n)]);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(cells[static_cast<std::size_t>(i)], values[n].toArray()[i].toString()) << "cell " << i;
            if (n == 0 || n == 3 || n == 5)
                continue; // the plain sums have no conclusion
            const auto verdicts = RusianMeasurementReport::ConclusionCells(parameters[static_cast<std::size_t>(n)]);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(verdicts[static_cast<std::size_t>(i)], conclusions[concluded].toArray()[i].toString()) << "cell " << i;
            ++concluded;
        }
    }

    // The form's worked example by hand.
    const auto example1 = RusianMeasurementReport::Parameters(RusianMeasurementReport::SumsOf(ByKind(Incisors())), example);
    using Cells = std::array<QString, 6>;
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[5]), (Cells{"31.0 mm", "", "", "23.0 mm", "", ""}));
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[6]), (Cells{"1.35", "1.33", "0.02", "", "", ""}));
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[7]).at(0), "35.0 mm");
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[7]).at(1), "33.1 mm");
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[7]).at(2), "1.9 mm");
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[9]).at(0), "1.52");
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[9]).at(2), "0.08");
    // No lower incisor measured: row 10 shows its norms only, row 8 norms of 0.
    ToothWidths upperIncisors = Incisors();
    for (int tooth : {31, 32, 41, 42})
        upperIncisors.erase(tooth);
    const auto noLower = RusianMeasurementReport::Parameters(RusianMeasurementReport::SumsOf(ByKind(upperIncisors)), example);
    EXPECT_EQ(RusianMeasurementReport::ValueCells(noLower[9]), (Cells{"", "1.44", "", "", "1.10", ""}));
    EXPECT_EQ(RusianMeasurementReport::ValueCells(noLower[7]).at(1), "0.0 mm");
    EXPECT_EQ(RusianMeasurementReport::ValueCells(noLower[7]).at(4), "0.0 mm");
    // No lower inter-canine width: the width ratio counts as 0, which is 0 % of its norm.
    EXPECT_EQ(RusianMeasurementReport::ValueCells(example1[8]), (Cells{"0.00", "1.31", "-1.31", "", "", ""}));
    EXPECT_EQ(RusianMeasurementReport::ConclusionCells(example1[8]),
              (Cells{QString::fromUtf8(u8"Уменьшен"), "-1.31", "***", "", "", ""}));
}

TEST(RusianMeasurementReport, VerdictAndSignificanceThresholds)
{
    struct Case {
        float percent;
        const char* verdict;
        const char* stars;
    };
    const Case cases[] = {
        {97.0f, "В пределах\nнормы", ""}, {103.0f, "В пределах\nнормы", ""}, {100.0f, "В пределах\nнормы", ""},
        {96.9f, "Уменьшен", "*"},         {106.0f, "Увеличен", "*"},         {106.5f, "Увеличен", "**"},
        {109.0f, "Увеличен", "**"},       {109.5f, "Увеличен", "***"},       {0.0f, "Уменьшен", "***"},
        {93.5f, "Уменьшен", "**"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(RusianMeasurementReport::Verdict(c.percent, 0), QString::fromUtf8(c.verdict));
        EXPECT_EQ(RusianMeasurementReport::Significance(c.percent), QString::fromUtf8(c.stars));
    }
    // The feminine and neuter words of the form end in Latin letters.
    EXPECT_EQ(RusianMeasurementReport::Verdict(90.0f, 1), QStringLiteral("Уменьшен") + QLatin1Char('a'));
    EXPECT_EQ(RusianMeasurementReport::Verdict(110.0f, 2), QStringLiteral("Увеличен") + QLatin1Char('o'));
}

TEST(RusianMeasurementReport, AgeInFullYearsAndReportBesideTheStudy)
{
    const QDate today(2016, 6, 15);
    EXPECT_EQ(RusianMeasurementReport::Age(QDate(2000, 6, 15), today), "16");
    EXPECT_EQ(RusianMeasurementReport::Age(QDate(2000, 6, 16), today), "15");
    EXPECT_EQ(RusianMeasurementReport::Age(QDate(2000, 1, 1), today), "16");
    EXPECT_EQ(RusianMeasurementReport::Age(QDate(2000, 12, 31), today), "15");
    EXPECT_EQ(RusianMeasurementReport::Age(QDate(), today), "");
    EXPECT_EQ(RusianMeasurementReport::Age(QDate(2017, 1, 1), today), "");
    EXPECT_EQ(RusianMeasurementReport::ReportPath(L"C:/data/study1.t3s"), "C:/data/study1.pdf");
    EXPECT_EQ(RusianMeasurementReport::ReportPath(L"/data/x.vosk"), "/data/x.pdf");
    EXPECT_EQ(RusianMeasurementReport::ReportPath(L""), "");
}

/// Receives the desktop's open requests for local files.
class Opened : public QObject
{
    Q_OBJECT
public:
    Opened() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~Opened() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

/// The form's worked example in the scene: a card for Ivanov Petr with an upper inter-canine width
/// of 35.0 and the incisors measured.
void GiveTheExampleCard(Tovo::Geometry::Geometry& scene)
{
    auto* card = new Tovo::Studies::RusianCardData;
    card->Surname = L"Ivanov";
    card->FirstName = L"Petr";
    card->ArchSizes[1] = 35.0f;
    scene.SetRusianCardData(card);
    for (const auto& [tooth, width] : Incisors()) {
        Tovo::Measurements::Measurement* measurement = scene.GetToothMeasurement(Kind(tooth));
        ASSERT_NE(measurement, nullptr);
        measurement->SetPoint(0, Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(1, 2, 3), 0, 0));
        measurement->SetPoint(1, Tovo::Math::GeometryObjectPoint(Tovo::Math::Point(1 + width, 2, 3), 0, 0));
    }
}

/// The centre, in points, of the first word with the text on the page; (-1, -1) when none.
QPointF WordCentre(const QString& pdf, int page, const QString& text)
{
    for (const Tovo::Test::PdfWord& word : Tovo::Test::PdfWords(pdf, page))
        if (word.text == text)
            return word.box.center();
    return QPointF(-1, -1);
}

TEST(RusianMeasurementReport, TwoPagesWrittenBesideTheStudyAndOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    auto study = std::make_unique<Tovo::Studies::Study>(true);
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    ASSERT_NE(scene, nullptr);
    Opened opened;
    QString error;

    // Not saved yet, then saved without a card: refused, nothing written or opened.
    EXPECT_FALSE(RusianMeasurementReport::Write(*study, error));
    EXPECT_FALSE(error.isEmpty());
    study->SetSavePath(QDir(folder.path()).filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    error.clear();
    EXPECT_FALSE(RusianMeasurementReport::Write(*study, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(opened.urls.isEmpty());

    GiveTheExampleCard(*scene);
    const std::size_t measured = scene->GetToothMeasurements().size();
    EXPECT_TRUE(RusianMeasurementReport::Write(*study, error)) << error.toStdString();
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("patient.pdf"));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    EXPECT_EQ(scene->GetToothMeasurements().size(), measured); // reading adds no measurement

    const QString info = Tovo::Test::RunPoppler(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)")));
    // An A4 page of 595 x 842 points is 4958 x 7016 px at 600 dpi: the page grid's unit is 154 px
    // across and 140 px down (a row 210 px); a pixel is 0.12 points.
    const double W = 154 * 0.12, H = 140 * 0.12, R = 210 * 0.12;
    struct Case {
        int page;
        const char* text;
        double column; // in W
        double top;    // in H
    };
    const Case cases[] = {
        {1, "0.02", 20, 22},                           // parameter 7: 1.35 - 1.33
        {1, "1.52", 15, 27.5}, {1, "0.08", 20, 27.5},  // parameter 10, upper
        {1, "1.10", 25, 27.5},                         // parameter 10, lower norm
        {2, "Увеличенo", 15, 19},                      // parameter 8: 105.7 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QPointF centre = WordCentre(pdf, c.page, QString::fromUtf8(c.text));
        EXPECT_NEAR(centre.x(), c.column * W + 2.5 * W / 2, 1.5);
        EXPECT_NEAR(centre.y(), c.top * H + R / 2, 2.0);
    }
    EXPECT_GT(WordCentre(pdf, 2, QStringLiteral("Протокол")).x(), 0);
    // Both pages, to look at.
    for (int page : {1, 2})
        Tovo::Test::RunPoppler(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                                Tovo::Test::ScreenshotFolder("screenshots/card") + QStringLiteral("/measurement-report-%1").arg(page)});
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

// The report belongs to the study's first model: with a second model on show, the first one's
// card and tooth widths are reported.
TEST(RusianMeasurementReport, TheFirstModelIsReportedWhicheverIsOnShow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    auto study = std::make_unique<Tovo::Studies::Study>(true);
    study->SetSavePath(QDir(folder.path()).filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    GiveTheExampleCard(*study->GetGeometry(0));
    auto* second = new Tovo::Geometry::Geometry();
    second->AddObserver(study.get());
    study->AddGeometry(second);
    auto* other = new Tovo::Studies::RusianCardData;
    other->Surname = L"Sidorov";
    other->FirstName = L"Oleg";
    second->SetRusianCardData(other);
    study->SetActiveGeometry(1);
    ASSERT_EQ(study->GetActiveGeometry(), second);

    Opened opened;
    QString error;
    ASSERT_TRUE(RusianMeasurementReport::Write(*study, error)) << error.toStdString();
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("patient.pdf"));
    const QString text = Tovo::Test::RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                            QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                                                            QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Ivanov Petr"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Sidorov")));
    // The first model's upper incisors: 8.5 + 7.0 + 8.5 + 7.0.
    EXPECT_TRUE(text.contains(QStringLiteral("31.0 mm"))) << text.toStdString();
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

/// How well a picture shows on a rendered page with its top-left corner at the corner: the share
/// of its inner dark pixels (dark with all their neighbours: the cores of lines and letters) that
/// are dark there too, and of its inner white pixels that are light there. The rendering's
/// smoothing of edges is left out so, and so is the margin where the table's grid lies over it.
std::pair<double, double> Overlap(const QImage& page, QPoint corner, const QImage& picture)
{
    constexpr int kMargin = 6;
    int ink = 0, inkKept = 0, paper = 0, paperKept = 0;
    for (int y = kMargin; y < picture.height() - kMargin; ++y)
        for (int x = kMargin; x < picture.width() - kMargin; ++x) {
            int darkest = 255, lightest = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int grey = qGray(picture.pixel(x + dx, y + dy));
                    darkest = std::min(darkest, grey);
                    lightest = std::max(lightest, grey);
                }
            const int shown = qGray(page.pixel(corner.x() + x, corner.y() + y));
            if (lightest < 128) {
                ++ink;
                inkKept += shown < 160;
            } else if (darkest > 235) {
                ++paper;
                paperKept += shown > 200;
            }
        }
    return {ink > 0 ? double(inkKept) / ink : 0.0, paper > 0 ? double(paperKept) / paper : 0.0};
}

TEST(RusianMeasurementReport, EveryRowShowsItsTwoPicturesInItsPictureCells)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    auto study = std::make_unique<Tovo::Studies::Study>(true);
    study->SetSavePath(QDir(folder.path()).filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    GiveTheExampleCard(*study->GetActiveGeometry());
    Opened opened;
    QString error;
    ASSERT_TRUE(RusianMeasurementReport::Write(*study, error)) << error.toStdString();
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("patient.pdf"));
    // The line drawings are stored as drawn, none of them blurred by JPEG compression.
    const QString images = Tovo::Test::RunPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.count(QRegularExpression(QStringLiteral(" image +no "))), 2 * (19 + 16)) << images.toStdString();

    // Row tops in 50ths of the page's height: page 1 all nineteen with a gap before rows 8 and
    // 14, page 2 the sixteen with a norm (all but the sums 1, 4 and 6) one under the other.
    std::map<int, double> tops[2];
    double top = 13;
    for (int n = 1; n <= 19; ++n) {
        top += n == 8 || n == 14 ? 1 : 0;
        tops[0][n] = top;
        top += 1.5;
    }
    top = 13;
    for (int n = 1; n <= 19; ++n)
        if (n != 1 && n != 4 && n != 6) {
            tops[1][n] = top;
            top += 1.5;
        }
    for (int page = 1; page <= 2; ++page) {
        const QImage rendered = Tovo::Test::PdfPage(pdf, page, 600).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(rendered.isNull());
        // The page grid: a 32nd of the width across, a 50th of the height down, a row of 1.5.
        const int W = rendered.width() / 32, H = rendered.height() / 50, R = H * 3 / 2;
        for (const auto& [n, rowTop] : tops[page - 1]) {
            for (const auto& [suffix, column, columns] : {std::tuple{"a", 3, 2}, std::tuple{"b", 5, 10}}) {
                const QString name = QStringLiteral(":/resources/rus_pdf/%1-%2.png").arg(n, 2, 10, QLatin1Char('0')).arg(suffix);
                SCOPED_TRACE(testing::Message() << "page " << page << " " << name.toStdString());
                const QImage picture = QImage(name).convertToFormat(QImage::Format_Grayscale8);
                ASSERT_FALSE(picture.isNull());
                EXPECT_EQ(picture.size(), QSize(columns * W, R));
                const auto [inkShown, paperShown] = Overlap(rendered, QPoint(column * W, static_cast<int>(rowTop * H)), picture);
                EXPECT_GT(inkShown, 0.98);
                EXPECT_GT(paperShown, 0.995);
            }
        }
    }
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

} // namespace RusianMeasurementReportTestCases

#include "RusianMeasurementReportTest.moc"
