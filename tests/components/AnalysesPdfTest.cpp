// The side-by-side analyses PDF read back with poppler: one page per analysis, one lettered
// column per scene with the values worked out from the published formulas, a full stop as the
// decimal point whatever the number format, column heads past Z in character-code order, the
// grid of every page drawn even without scenes, and a failed write that leaves nothing behind.

#include "tests/components/AnalysisWidths.h"
#include "tovo/components/AnalysesPdf.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Components::AnalysesPdf;

/// The standard output of a poppler tool; empty when it does not run.
QString Poppler(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

/// The words of a PDF page with the left edge of each, from pdftotext -bbox.
std::vector<std::pair<QString, double>> Words(const QString& pdf, int page)
{
    const QString html = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                               QString::number(page), QStringLiteral("-l"),
                                                               QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<std::pair<QString, double>> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        words.emplace_back(match.captured(2), match.captured(1).toDouble());
    }
    return words;
}

class AnalysesPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        History::HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Studies::Study>(true);
    }
    void TearDown() override
    {
        study.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        QLocale::setDefault(QLocale::c());
    }

    Geometry::Geometry& AddScene()
    {
        auto* scene = new Geometry::Geometry;
        study->AddGeometry(scene);
        return *scene;
    }

    QString Pdf() const { return folder.filePath(QStringLiteral("analyses.pdf")); }

    QTemporaryDir folder;
    std::unique_ptr<Studies::Study> study;
};

TEST(AnalysesPdfColumnHead, LettersContinueInCharacterCodeOrderPastZ)
{
    // The ASCII table after Z: [ \ ] ^ _ ` and then the small letters.
    const std::pair<int, const char*> cases[] = {{0, "A"},  {1, "B"},  {25, "Z"},  {26, "["},
                                                 {27, "\\"}, {31, "`"}, {32, "a"}, {57, "z"}};
    for (const auto& [index, head] : cases)
        EXPECT_EQ(AnalysesPdf::ColumnHead(index), QLatin1String(head)) << index;
}

TEST_F(AnalysesPdfTest, TwoScenesGiveOnePagePerSectionAndOneColumnPerScene)
{
    // The user's number format has a decimal comma; the PDF still writes full stops.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::map<int, double> before = Dentition(), after = Dentition(1.1);
    MeasureTeeth(*study->GetGeometry(0), before);
    MeasureTeeth(AddScene(), after);
    QString error;
    ASSERT_TRUE(AnalysesPdf::Write(*study, Pdf(), error)) << error.toStdString();

    const QString info = Poppler(QStringLiteral("pdfinfo"), {Pdf()});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+8\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Model analyses\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();

    const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 8);
    const char* titles[] = {"BOLTON", "TONN", "ANTERIO", "LUNDSTROM", "PONT", "POPOVICH", "KORKHAUS", "PAR INDEX"};
    for (int page = 0; page < 8; ++page)
        EXPECT_TRUE(pages[page].contains(QLatin1String(titles[page]))) << page;
    // Bolton: both indices of each scene, from the published definition.
    for (const auto& widths : {before, after}) {
        EXPECT_TRUE(pages[0].contains(QString::number(BoltonAnterior(widths), 'f', 1)));
        EXPECT_TRUE(pages[0].contains(QString::number(BoltonOverall(widths), 'f', 1)));
        EXPECT_TRUE(pages[1].contains(QString::number(TonnIndex(widths), 'f', 1)));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("91.3")));
    EXPECT_FALSE(text.contains(QStringLiteral("91,3")));
    EXPECT_EQ(pages[2].count(QStringLiteral("Anterio ratio")), 2);
    EXPECT_TRUE(pages[5].contains(QStringLiteral("Lover incisors sum")));
    // Lundstrom has two decimals: without segment lengths every value is 0.00.
    EXPECT_TRUE(pages[3].contains(QStringLiteral("0.00")));
    // No contact point is measured: five per contact, 22 contacts.
    EXPECT_TRUE(pages[7].contains(QStringLiteral("110")));

    // The scene columns start at 5 and 10 sixteenths of the page width (595 points).
    const double u = 595.28 / 16.0;
    const auto words = Words(Pdf(), 1);
    double headA = -1.0, headB = -1.0;
    for (const auto& [word, x] : words) {
        if (word == QLatin1String("A"))
            headA = x;
        if (word == QLatin1String("B"))
            headB = x;
    }
    EXPECT_GT(headA, 5 * u);
    EXPECT_LT(headA, 10 * u);
    EXPECT_GT(headB, 10 * u);
    EXPECT_LT(headB, 15 * u);
}

TEST_F(AnalysesPdfTest, ScenesPastTheTwentySixthTakeTheCharactersAfterZ)
{
    for (int i = 1; i < 28; ++i)
        AddScene();
    QString error;
    ASSERT_TRUE(AnalysesPdf::Write(*study, Pdf(), error)) << error.toStdString();
    QStringList heads;
    for (const auto& [word, x] : Words(Pdf(), 8))
        heads << word;
    EXPECT_TRUE(heads.contains(QStringLiteral("Z")));
    EXPECT_TRUE(heads.contains(QStringLiteral("[")));
    EXPECT_TRUE(heads.contains(QStringLiteral("\\")));
    EXPECT_FALSE(heads.contains(QStringLiteral("AA")));
}

TEST_F(AnalysesPdfTest, AStudyWithoutScenesGetsTheFullGridOfEveryPage)
{
    // Rows with the header row: 18 Bolton values, 8 Tonn, 28 Anterio (its ratio twice), 18
    // Lundstrom, 13 Pont, 13 Popovich, 7 Korkhaus and the PAR sum.
    const int rows[] = {19, 9, 29, 19, 14, 14, 8, 2};
    Studies::Study empty(false);
    ASSERT_EQ(empty.GetGeometryCount(), 0u);
    QString error;
    ASSERT_TRUE(AnalysesPdf::Write(empty, Pdf(), error)) << error.toStdString();
    const QString prefix = folder.filePath(QStringLiteral("page"));
    // Without smoothing a hairline of the grid is a run of dark pixels.
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-aa"), QStringLiteral("no"),
                                 QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-gray"),
                                 QStringLiteral("-png"), Pdf(), prefix}),
              0);
    for (int page = 1; page <= 8; ++page) {
        const QImage image(QStringLiteral("%1-%2.png").arg(prefix).arg(page));
        ASSERT_FALSE(image.isNull()) << page;
        // Down the middle of the caption column (3 of 16 units), below the title: every dark run
        // is one horizontal line of the grid, one more than its rows.
        const int x = image.width() * 3 / 16;
        int lines = 0;
        bool dark = false;
        for (int y = image.height() * 6 / 50 - 3; y < image.height(); ++y) {
            const bool now = qGray(image.pixel(x, y)) < 128;
            lines += now && !dark ? 1 : 0;
            dark = now;
        }
        EXPECT_EQ(lines, rows[page - 1] + 1) << page;
    }
}

TEST_F(AnalysesPdfTest, AFileThatCannotBeWrittenFailsWithItsReasonAndLeavesNothing)
{
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString inside = folder.filePath(QStringLiteral("blocker/analyses.pdf"));
    QString error;
    EXPECT_FALSE(AnalysesPdf::Write(*study, inside, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
} // namespace Tovo::Test
