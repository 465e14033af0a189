// The printed medical card read back with poppler: twelve A4 pages, the card's values centred in
// (or aligned to) their boxes of the form, the crosses and circles of the chosen options found as
// ink at their places in a rendering, progress per page, and the refusals (no card, no place to
// write) that leave no file.

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/RusianCardPages.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"

#include "tests/support/Poppler.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/ScreenshotFolder.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace RusianCardPrintTestCases {

using Tovo::Geometry::Geometry;
using Tovo::Studies::RusianCardData;

/// PDF points per device pixel of the card's 600 dpi pages.
constexpr double kPoint = 72.0 / 600.0;

using Tovo::Test::PdfWords;
using Tovo::Test::RunPoppler;

/// A box given in device pixels, in PDF points.
QRectF Points(const QRect& box)
{
    return QRectF(box.x() * kPoint, box.y() * kPoint, box.width() * kPoint, box.height() * kPoint);
}

/// Of the page's words with the text, the one nearest to the box (in points); null when there is
/// none.
const Tovo::Test::PdfWord* NearestWord(const std::vector<Tovo::Test::PdfWord>& words, const QString& text,
                                       const QRectF& box)
{
    const Tovo::Test::PdfWord* nearest = nullptr;
    double distance = 0.0;
    for (const Tovo::Test::PdfWord& word : words) {
        const double d = QLineF(word.box.center(), box.center()).length();
        if (word.text == text && (!nearest || d < distance)) {
            nearest = &word;
            distance = d;
        }
    }
    return nearest;
}

/// One page rendered in grey at 100 dpi.
QImage Render(const QString& pdf, int page, const QString& prefix)
{
    RunPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                         QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

/// The darkest grey around a point given in 600 dpi device pixels (3 x 3 pixels at 100 dpi).
int Ink(const QImage& page, double x, double y)
{
    return Tovo::Test::DarkestAround(page, qRound(x / 6.0), qRound(y / 6.0));
}

/// A paint engine that keeps the lines drawn with it, in drawing order, and ignores the rest.
class LineRecorder : public QPaintEngine {
public:
    // Every feature, so that the painter hands the lines over as they are drawn.
    LineRecorder() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawLines(const QLineF* drawn, int count) override { lines.insert(lines.end(), drawn, drawn + count); }
    void drawLines(const QLine* drawn, int count) override
    {
        for (int i = 0; i < count; ++i)
            lines.push_back(QLineF(drawn[i]));
    }
    Type type() const override { return User; }

    std::vector<QLineF> lines;
};

/// An A4 page at 600 dpi whose painting is recorded by a LineRecorder.
class RecordedPage : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &recorder; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 4961;
        case PdmHeight: return 7016;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 600;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

    mutable LineRecorder recorder;
};

/// The top-left corners of the 56 x 53 px crosses among the lines, in the order they were drawn.
std::vector<QPoint> CrossCorners(const std::vector<QLineF>& lines)
{
    std::vector<QPoint> corners;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const QLineF& first = lines[i];
        const QLineF& second = lines[i + 1];
        if (first.dx() == 56 && first.dy() == 53 && second.p1() == first.p1() + QPointF(0, 53) &&
            second.p2() == first.p1() + QPointF(56, 0)) {
            corners.push_back(first.p1().toPoint());
            ++i;
        }
    }
    return corners;
}

TEST(RusianCardMarks, CrowdingAndCrossBiteBoxesAreCrossedRowByRowAndColumnByColumn)
{
    RusianCardData card;
    card.Crowding.fill(true);
    card.LateralTransversal.fill(true);
    RecordedPage page;
    {
        QPainter painter(&page);
        Tovo::Geometry::RusianCardPages(painter, card, L"").Draw(3);
    }
    const std::vector<QPoint> crosses = CrossCorners(page.recorder.lines);
    // The form's boxes in the order of its rows: the crowding of the upper arch left to right,
    // then of the lower arch; the cross bite's flag, its left column top down, then its right.
    const std::vector<QPoint> crowding = {{3516, 2792}, {3595, 2792}, {3674, 2792},
                                          {3516, 2864}, {3595, 2864}, {3674, 2864}};
    const std::vector<QPoint> crossBite = {{2075, 5562}, {2307, 5924}, {2307, 6112}, {2305, 6265}, {2305, 6340},
                                           {2827, 5924}, {2827, 6112}, {2824, 6265}, {2824, 6340}};
    std::vector<QPoint> crowdingDrawn;
    std::vector<QPoint> crossBiteDrawn;
    for (const QPoint& corner : crosses) {
        if (corner.x() >= 3500 && corner.y() >= 2780 && corner.y() <= 2870)
            crowdingDrawn.push_back(corner);
        if (corner.y() >= 5550)
            crossBiteDrawn.push_back(corner);
    }
    EXPECT_EQ(crowdingDrawn, crowding);
    EXPECT_EQ(crossBiteDrawn, crossBite);
}

class RusianCardPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Tovo::Studies::Study>(true);
        study->GetPersonalInformation()->patientId = L"PID12345";
        study->SetSavePath(folder.filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile());
        scene = study->GetGeometry(0);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        study.reset();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Prints the card (the scene takes it) and returns the PDF's path.
    QString Print(RusianCardData* card, Tovo::Utils::Progress* progress = nullptr)
    {
        scene->SetRusianCardData(card);
        scene->SetProgress(progress);
        EXPECT_TRUE(scene->GenerateRusianCard(study.get()));
        return folder.filePath(QStringLiteral("patient_card.pdf"));
    }

    QTemporaryDir folder;
    std::unique_ptr<Tovo::Studies::Study> study;
    Geometry* scene = nullptr;
};

TEST(RusianCardText, ToothCodeTextOfEveryCategory)
{
    struct Case {
        int category;
        int code;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 1, L"+"}, {1, 1, L"+"}, {2, 1, L"+"}, {0, 2, L""}, {2, 0, L""},
        {3, 1, L"В"}, {3, 2, L"О"}, {3, 3, L"Д"}, {3, 4, L"М"}, {3, 5, L"С"}, {3, 6, L"И"},
        {3, 7, L"Т"}, {3, 8, L"Тр"}, {3, 9, L"Пр"}, {3, 10, L"Рт"}, {3, 11, L""}, {3, 0, L""},
        {4, 1, L"Р"}, {4, 2, L"П"}, {4, 3, L"РУ"}, {4, 4, L""},
        {5, 1, L"АП"}, {5, 2, L"АВ"}, {5, 3, L"СК"}, {5, 0, L""}, {6, 1, L""}, {-1, 1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.code);
        EXPECT_EQ(Tovo::Geometry::ToothCodeText(c.category, c.code), std::wstring(c.text));
    }
}

TEST(RusianCardText, LongTextsBreakAfterTheLastSpaceOfAHundredCharacters)
{
    // 30 words of four letters: the 101st character is the first letter of word 21, so the first
    // line holds words 1 to 20 with the space after word 20.
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString words150 = words.join(QLatin1Char(' '));
    const QString firstLine = words.mid(0, 20).join(QLatin1Char(' ')) + QLatin1Char(' ');
    const QString unbroken(230, QLatin1Char('x'));
    struct Case {
        QString text;
        QString broken;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QString(40, QLatin1Char('a')), QString(40, QLatin1Char('a'))},
        {QStringLiteral("first line\nsecond line"), QStringLiteral("first line\nsecond line")},
        {words150, firstLine + QLatin1Char('\n') + words.mid(20).join(QLatin1Char(' '))},
        // The count starts again at the break, not at the new line's start: the 101st character
        // after the first break is the second "d", so the second line runs to the space before
        // the d's (105 characters), not to the one before the c's.
        {QString(90, 'a') + ' ' + QString(20, 'b') + ' ' + QString(83, 'c') + ' ' + QString(20, 'd'),
         QString(90, 'a') + " \n" + QString(20, 'b') + ' ' + QString(83, 'c') + " \n" + QString(20, 'd')},
        // A run without spaces is cut before the character that the count reaches, and that
        // character is not counted again on the new line.
        {unbroken, QString(100, 'x') + '\n' + QString(101, 'x') + '\n' + QString(29, 'x')},
        // A line feed starts the count again, and a space before it does not end the next line.
        {QStringLiteral("a b\n") + QString(150, 'y'), QStringLiteral("a b\n") + QString(100, 'y') + '\n' + QString(50, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Tovo::Geometry::BreakCardText(c.text), c.broken);
        QString joined = Tovo::Geometry::BreakCardText(c.text);
        EXPECT_EQ(joined.remove(QLatin1Char('\n')), QString(c.text).remove(QLatin1Char('\n')));
    }
}

/// A card whose printed values are distinct words.
RusianCardData* FilledCard()
{
    auto* card = new RusianCardData;
    card->Surname = L"Ivanov";
    card->FirstName = L"Petr";
    card->Patronymic = L"Sergeevich";
    card->BirthDate = QDate(1999, 3, 17);
    card->RegistrationRegion = L"Region1";
    card->Workplace = L"Workplace9";
    card->ReferralMainDiagnosis = L"Diag1\n\nDiag2\n"; // printed with every line feed a comma
    card->ArtificialFeedingFrom = 7;
    card->FaceWidth = 131;
    card->ToothAnomalies[0][3][0] = 8;  // tooth 18, position
    card->ToothAnomalies[1][3][0] = 10; // tooth 38, position
    card->ArchSizes[0] = 35.25f;
    card->ArchSizes[11] = 41.5f;
    card->PanoramicDate = QDate(2020, 5, 4);
    card->AdditionalExaminations = L"Extra";
    card->ConsentDateTime = QDateTime(QDate(2021, 6, 8), QTime(9, 30));
    card->AnamnesisAnswers.SeriousDiseases = 1;
    card->AnamnesisAnswers.SeriousDiseasesText = L"Flu";
    card->AnamnesisAnswers.Smokes = 2;
    card->AnamnesisAnswers.SmokingText = L"Ten";
    auto code = [card](int tooth, int position, const wchar_t* text) {
        card->ToothSurfaceCodes[static_cast<std::size_t>(RusianCardData::FirstSurfaceIndex(tooth) + position - 1)] = text;
    };
    code(11, 1, L"Za");
    code(41, 1, L"Zb");
    code(46, 6, L"Zc");
    code(85, 5, L"Zd");
    code(85, 6, L"Ze");
    code(23, 2, L"Zf");
    code(23, 3, L"Zg");
    card->CephalometricValues.Values[0] = 12.5f;
    card->CephalometricValues.Values[32] = -3.25f;
    card->CephalometricValues.NasolabialAngle = 101.75f;
    card->MoreCephalometricValues.OcclusionHarmony[4] = 77.5f;
    card->Electromyography[23 * 4 + 3] = L"E93";
    card->Myotonometry[1 * 3 + 1] = L"M4";
    card->PeriotestValues[0] = L"P0";
    // The readings are kept tooth by tooth (11-16, 21-26, 31-36, 41-46), three rows each.
    card->PeriotestValues[3 * 11 + 1] = L"U26b";
    card->PeriotestValues[3 * 12 + 2] = L"L31c";
    card->PeriotestValues[3 * 23 + 0] = L"L46a";
    card->PeriotestDates[3] = QDate(2022, 1, 2);
    return card;
}

TEST_F(RusianCardPrintTest, TwelveA4PagesWithEveryValueInItsBox)
{
    Tovo::Test::RecordingProgress progress;
    const QString pdf = Print(FilledCard(), &progress);
    const QString info = RunPoppler(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+12\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    EXPECT_EQ(progress.ranges, (std::vector<std::pair<int, int>>{{0, 12}}));
    EXPECT_EQ(progress.values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files).join(' ').contains(QStringLiteral(".patient_card")));

    // Boxes of the form in device pixels; centred words sit at the box's centre, left-aligned
    // ones at its left edge and top.
    struct Case {
        int page;
        const char* word;
        QRect box;
        bool centred;
    };
    const Case cases[] = {
        {1, "17", {2250, 3690, 300, 70}, true},
        {1, "1999", {3850, 3690, 300, 70}, true},
        {1, "Region1", {3380, 3820, 500, 90}, false},
        {2, "Workplace9", {1130, 1600, 500, 90}, false},
        {2, "Diag1,,Diag2,", {980, 2965, 3000, 90}, false},
        {2, "7", {2710, 4200, 160, 90}, true},
        {3, "131", {2680, 675, 200, 90}, true},
        {3, "Тр", {1367, 4599, 241, 90}, true},
        {3, "Рт", {1367, 5634, 241, 90}, true},
        {4, "35.25", {1755, 960, 235, 90}, true},
        {4, "41.50", {1755, 3305, 235, 90}, true},
        {5, "04-05-2020", {2790, 570, 790, 90}, true},
        {5, "Extra", {745, 1190, 1245, 90}, true},
        {5, "Extra", {746, 2074, 3695, 2680}, false},
        {6, "09:30", {2620, 4467, 444, 90}, true},
        {6, "2021", {1994, 4467, 304, 90}, true},
        {7, "Flu", {1546, 952, 3070, 90}, true},
        {8, "Za", {600, 3775, 100, 90}, true},
        {8, "Zb", {2928, 3775, 100, 90}, true},
        {8, "Zc", {2695, 5421, 164, 90}, true},
        {8, "Zd", {2097, 4994, 118, 50}, true},
        {8, "Ze", {2097, 4940, 118, 50}, true},
        {8, "Zf", {566, 2377, 90, 90}, true},
        {8, "Zg", {651, 2259, 121, 90}, true},
        {9, "12.50", {2885, 1010, 175, 90}, true},
        {9, "-3.25", {2885, 5574, 175, 90}, true},
        {10, "101.75", {2544, 1576, 200, 90}, true},
        {10, "77.50", {2432, 4780, 942, 90}, true},
        {11, "E93", {4212, 4486, 404, 90}, true},
        {11, "M4", {2885, 5164, 577, 90}, true},
        {11, "P0", {2804, 5584, 265, 90}, true},
        {11, "U26b", {4394, 5683, 265, 90}, true},
        {11, "L31c", {3074, 6286, 265, 90}, true},
        {11, "L46a", {1485, 6077, 265, 90}, true},
        {11, "02-01-2022", {770, 6077, 558, 90}, true},
    };
    std::map<int, std::vector<Tovo::Test::PdfWord>> pages;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " " << c.word);
        if (!pages.count(c.page))
            pages[c.page] = PdfWords(pdf, c.page);
        const QRectF box = Points(c.box);
        const Tovo::Test::PdfWord* found = NearestWord(pages[c.page], QString::fromUtf8(c.word), box);
        ASSERT_NE(found, nullptr);
        if (c.centred) {
            EXPECT_NEAR(found->box.center().x(), box.center().x(), 1.0);
            EXPECT_NEAR(found->box.center().y(), box.center().y(), 1.5);
        } else {
            EXPECT_NEAR(found->box.left(), box.left(), 1.0);
            EXPECT_NEAR(found->box.top(), box.top(), 1.5);
        }
    }
    // A no answer prints no details; nothing but the card's words is on the pages.
    for (const Tovo::Test::PdfWord& w : PdfWords(pdf, 7))
        EXPECT_NE(w.text, QStringLiteral("Ten"));
}

TEST_F(RusianCardPrintTest, ValuesTooLargeForTheirBoxesAreDrawnSmallerInsideThem)
{
    // Values printed in boxes of the form (device pixels) that the painter's font overflows:
    // narrow number boxes, low boxes, long texts and dates, and a free text of several lines.
    const QString longText = QStringLiteral(
        "Осложнения после удаления 55 и 65 зубов, сужение верхнего зубного ряда и смещение средней "
        "линии; ротовое дыхание и инфантильное глотание с раннего возраста, лечение у логопеда");
    auto* card = new RusianCardData;
    card->BirthDate = QDate(2011, 6, 15);
    card->RegistrationRegion = L"Новосибирская обл.";
    card->TreatmentDuration = 123456;
    card->ArchSizes[0] = 142.25f;
    card->UpperDiastema = {true, 12.75f};
    card->ConsentDateTime = QDateTime(QDate(2021, 12, 31), QTime(23, 59));
    card->DiagnosisComplications = longText.toStdWString();
    card->ToothSurfaceCodes[static_cast<std::size_t>(RusianCardData::FirstSurfaceIndex(85) + 4)] = L"АВ";
    card->IncisorGapMaxOpening = 42.25f;
    card->Electromyography[0] = L"1234,5";
    card->PeriotestDates[0] = QDate(2022, 11, 28);
    card->AdditionalExaminations = L"Extra";
    struct Case {
        int page;
        QString text;
        QRect box;
    };
    const Case cases[] = {
        {1, QStringLiteral("2011"), {3850, 3690, 300, 70}},
        {1, QStringLiteral("Новосибирская обл."), {3380, 3820, 500, 90}},
        {2, QStringLiteral("123456"), {1600, 6135, 200, 90}},
        {4, QStringLiteral("142.25"), {1755, 960, 235, 90}},
        {4, QStringLiteral("12.75"), {3635, 2480, 165, 90}},
        {6, QStringLiteral("23:59"), {2620, 4467, 444, 90}},
        {6, longText, {738, 1407, 3336, 294}},
        {8, QStringLiteral("АВ"), {2097, 4994, 118, 50}},
        {11, QStringLiteral("42.25"), {2813, 1800, 170, 90}},
        {11, QStringLiteral("1234,5"), {2687, 2416, 404, 90}},
        {11, QStringLiteral("28-11-2022"), {770, 5584, 558, 90}},
    };
    const QString pdf = Print(card);
    std::map<int, std::vector<Tovo::Test::PdfWord>> pages;
    auto wordsOf = [&](int page) -> const std::vector<Tovo::Test::PdfWord>& {
        if (!pages.count(page))
            pages[page] = PdfWords(pdf, page);
        return pages[page];
    };
    // The patient number is written at a point in the painter's font: the height of a word in
    // that font, and by it the height of a word in the smallest legible size, 5 pt.
    const Tovo::Test::PdfWord* patient = Tovo::Test::FindWord(wordsOf(1), QStringLiteral("PID12345"));
    ASSERT_NE(patient, nullptr);
    const double smallestHeight = patient->box.height() * 5.0 / QFont().pointSizeF();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " " << c.text.toStdString());
        const QRectF box = Points(c.box);
        for (const QString& text : c.text.split(QLatin1Char(' '))) {
            SCOPED_TRACE(text.toStdString());
            const Tovo::Test::PdfWord* word = NearestWord(wordsOf(c.page), text, box);
            ASSERT_NE(word, nullptr);
            EXPECT_TRUE(box.adjusted(-0.25, -0.25, 0.25, 0.25).contains(word->box))
                << word->box.left() << ", " << word->box.top() << " to " << word->box.right() << ", "
                << word->box.bottom();
            EXPECT_LT(word->box.height(), patient->box.height());
            EXPECT_GE(word->box.height(), smallestHeight - 0.05);
        }
    }

    // A value that fits its box keeps the painter's font.
    const Tovo::Test::PdfWord* fitting = NearestWord(wordsOf(5), QStringLiteral("Extra"), Points({746, 2074, 3695, 2680}));
    ASSERT_NE(fitting, nullptr);
    EXPECT_NEAR(fitting->box.height(), patient->box.height(), 0.05);

    // A text too long for its box even in the smallest size: as much of it as fits there in that
    // size, its end replaced by an ellipsis.
    const QString issuedBy = QStringLiteral(
        "Отделением Управления Федеральной миграционной службы России по Новосибирской области в "
        "Октябрьском районе города Новосибирска");
    auto* elided = new RusianCardData;
    elided->PassportIssuedBy = issuedBy.toStdWString();
    const QString elidedPdf = Print(elided);
    const QRectF issuedBox = Points({2350, 1935, 1500, 90});
    QStringList shown;
    for (const Tovo::Test::PdfWord& word : PdfWords(elidedPdf, 2)) {
        if (!issuedBox.adjusted(-0.25, -0.25, 0.25, 0.25).contains(word.box))
            continue;
        shown << word.text;
        EXPECT_NEAR(word.box.height(), smallestHeight, 0.05) << word.text.toStdString();
    }
    const QString text = shown.join(QLatin1Char(' '));
    ASSERT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
    EXPECT_GT(text.size(), 20);
    EXPECT_TRUE(issuedBy.startsWith(text.chopped(1))) << text.toStdString();
}

TEST_F(RusianCardPrintTest, ChosenOptionsAreCrossedAndCircledAtTheirBoxes)
{
    auto* marked = new RusianCardData;
    marked->Sex = 2;
    marked->Education = 9;
    marked->HasRelativesWithAnomalies = true;
    marked->RelativesWithAnomalies[1] = true;
    marked->HasHarmfulHabits = true;
    marked->PastDiseases[20] = true;
    marked->FaceSymmetry = 2;
    marked->Mucosa[6] = true;
    marked->UpperArchShape = 4;
    marked->LowerArchShape = 0;
    marked->Crowding[0] = true;
    marked->Crowding[3] = true; // upper right segment
    marked->AnteriorTransversal.Shift = true;
    marked->AnteriorTransversal.Directions[3] = true;
    marked->LateralTransversal[0] = true;
    marked->LateralTransversal[1] = true; // palatal occlusion, right
    marked->LateralTransversal[8] = true; // lower vestibular occlusion, left
    marked->Cleft[5] = true;
    marked->JournalMarks[4] = true;
    marked->AnamnesisAnswers.Smokes = 2;
    marked->GrowthPrognosisChoice[2] = true;
    marked->LipClosureTest = 2;
    const QString markedPdf = Print(marked);
    const QString markedCopy = folder.filePath(QStringLiteral("marked.pdf"));
    ASSERT_TRUE(QFile::rename(markedPdf, markedCopy));
    const QString blankPdf = Print(new RusianCardData);

    // Marks as the place where ink is: the centre of a cross (box x, y, width, height), or a
    // point on a circle's ring (circles leave their centre white).
    struct Mark {
        int page;
        double x;
        double y;
        bool inMarked;
        bool inBlank;
    };
    auto cross = [](int page, int x, int y, bool inMarked, bool inBlank, int w = 56, int h = 53) {
        return Mark{page, x + w / 2.0, y + h / 2.0, inMarked, inBlank};
    };
    const Mark marks[] = {
        {1, 2072 + 80, 3560, true, false},     // sex: female
        {1, 2072, 3560, false, false},         // the circle's centre stays white
        {1, 1624 + 80, 3560, false, false},    // male not circled
        {2, 1215 + 80, 960, true, false},      // education 9
        cross(2, 1108, 4896, true, false),     // brothers with anomalies
        cross(2, 588, 4896, false, false),     // parents not marked, not even on a blank card
        cross(2, 3939, 4783, false, true),     // "no relatives with anomalies"
        cross(2, 1681, 4556, true, false),     // harmful habits: yes
        cross(2, 1891, 4556, false, true),     // harmful habits: no
        cross(2, 2821, 5588, true, false),     // other past diseases
        cross(3, 2901, 921, true, false),      // face not symmetric
        cross(3, 1453, 3742, true, false),     // mucosa normal
        cross(4, 2808, 1753, true, false, 76, 80), // upper arch shape 4
        cross(4, 3600, 685, true, false),      // lower arch normal
        cross(4, 3496, 685, false, false),     // a blank card's arches are not normal
        cross(4, 3674, 2792, true, false),     // crowding upper right
        cross(4, 2552, 5449, true, false),     // lower midline shifted left
        cross(4, 2075, 5562, true, false),     // cross bite
        cross(4, 2305, 6340, true, false),     // lower vestibular occlusion, left
        cross(4, 2824, 6340, false, false),    // not on the right
        cross(4, 2827, 5924, true, false),     // palatal occlusion, right
        cross(4, 2307, 5924, false, false),    // not on the left
        cross(5, 3409, 869, true, false),      // no cleft
        cross(6, 2969, 5166, true, false),     // journal flag 4
        cross(7, 4460, 5158, true, false),     // does not smoke
        cross(10, 3513, 2783, true, false),    // growth picture, right box
        cross(11, 2336, 1590, true, false),    // lips close without strain
    };
    std::map<int, std::pair<QImage, QImage>> rendered;
    for (const Mark& mark : marks) {
        SCOPED_TRACE(testing::Message() << "page " << mark.page << " at " << mark.x << ", " << mark.y);
        if (!rendered.count(mark.page))
            rendered[mark.page] = {Render(markedCopy, mark.page, folder.filePath(QStringLiteral("m%1").arg(mark.page))),
                                   Render(blankPdf, mark.page, folder.filePath(QStringLiteral("b%1").arg(mark.page)))};
        const auto& [markedPage, blankPage] = rendered[mark.page];
        ASSERT_FALSE(markedPage.isNull());
        ASSERT_FALSE(blankPage.isNull());
        EXPECT_EQ(Ink(markedPage, mark.x, mark.y) < 128, mark.inMarked);
        EXPECT_EQ(Ink(blankPage, mark.x, mark.y) < 128, mark.inBlank);
    }
    // The page with the most marks, to look at.
    rendered[4].first.save(Tovo::Test::ScreenshotFolder("screenshots/card") + QStringLiteral("/printed-card-page4.png"));
}

TEST_F(RusianCardPrintTest, NoCardOrNoPlaceToWriteMakesNoFile)
{
    scene->SetRusianCardData(nullptr);
    EXPECT_FALSE(scene->GenerateRusianCard(study.get()));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("patient_card.pdf"))));

    // A study whose folder is gone: the job fails and says so; nothing is left behind.
    scene->SetRusianCardData(new RusianCardData);
    Tovo::Studies::Study gone(true);
    gone.SetSavePath(folder.filePath(QStringLiteral("sub/patient")).toStdWString(), nullptr, true);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(gone.SaveStudyFile());
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("sub"))).removeRecursively());
    EXPECT_FALSE(scene->GenerateRusianCard(&gone));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("sub"))));

    // An older file of the card's name is replaced by the new card.
    const QString card = folder.filePath(QStringLiteral("patient_card.pdf"));
    {
        QFile older(card);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    EXPECT_TRUE(scene->GenerateRusianCard(study.get()));
    QFile printed(card);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
}

} // namespace RusianCardPrintTestCases
