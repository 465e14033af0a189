// The printed medical card on its form pages, as the program prints it with its own resources: the
// form's boxes, lines and option numbers lie under the places where the card marks and writes, the
// card's words keep their places on top of the form and are the only text of the pages, and the
// marks stay visible over the form.

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/RusianCardPages.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"

#include "tests/support/Poppler.h"
#include "tests/support/ScreenshotFolder.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace RusianCardFormsTestCases {

using Tovo::Studies::RusianCardData;

/// Rendering resolution of the checks; the card's coordinates are 600 dpi device pixels.
constexpr int kDpi = 100;
constexpr double kScale = kDpi / 600.0;

/// The darkest grey in a 3 x 3 pixel square around a point given in device pixels.
int Ink(const QImage& page, double x, double y)
{
    return Tovo::Test::DarkestAround(page, qRound(x * kScale), qRound(y * kScale));
}

bool Inked(const QImage& page, double x, double y)
{
    return Ink(page, x, y) < 128;
}

class RusianCardFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        study = std::make_unique<Tovo::Studies::Study>(true);
        study->SetSavePath(folder.filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile());
    }
    void TearDown() override
    {
        study.reset();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// The card printed by the study's scene, renamed to name.
    QString Print(RusianCardData* card, const QString& name)
    {
        Tovo::Geometry::Geometry* scene = study->GetGeometry(0);
        scene->SetRusianCardData(card);
        EXPECT_TRUE(scene->GenerateRusianCard(study.get()));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::rename(folder.filePath(QStringLiteral("patient_card.pdf")), path));
        return path;
    }

    QTemporaryDir folder;
    std::unique_ptr<Tovo::Studies::Study> study;
};

TEST(RusianCardForms, EveryPageHasItsA4FormPicture)
{
    for (int page = 0; page < Tovo::Geometry::RusianCardPages::PageCount; ++page) {
        SCOPED_TRACE(Tovo::Geometry::RusianCardPages::Background(page).toStdString());
        const QImage form(Tovo::Geometry::RusianCardPages::Background(page));
        ASSERT_FALSE(form.isNull());
        // A4 at 600 dpi, drawn one image pixel per device pixel.
        EXPECT_NEAR(form.width(), 210.0 / 25.4 * 600, 1.0);
        EXPECT_NEAR(form.height(), 297.0 / 25.4 * 600, 1.0);
    }
}

TEST_F(RusianCardFormsTest, FieldsOfTheFormLieUnderTheCardsMarksAndTexts)
{
    auto* card = new RusianCardData;
    card->Surname = L"Ivanov";
    card->RegistrationRegion = L"Region1";
    card->Sex = 2;
    card->HasHarmfulHabits = true;
    card->AnamnesisAnswers.Smokes = 1;
    card->AnamnesisAnswers.SmokingText = L"Pipe";
    card->CephalometricValues.Values[0] = 12.5f;
    card->ToothSurfaceCodes[static_cast<std::size_t>(RusianCardData::FirstSurfaceIndex(11))] = L"Za";
    const QString marked = Print(card, QStringLiteral("marked.pdf"));
    const QString blank = Print(new RusianCardData, QStringLiteral("blank.pdf"));

    // Places of the form in device pixels, from the card's layout of boxes, fields and options:
    // ink of the form on the blank card, and whether the filled card adds ink there.
    struct Place {
        int page;
        double x;
        double y;
        bool form;
        bool marked;
        const char* what;
    };
    const Place places[] = {
        {1, 2072, 3560, true, true, "number of option 2 of the sex, inside its ring"},
        {1, 2072 + 80, 3560, false, true, "the ring of the chosen option lies on white"},
        {1, 1624 + 80, 3560, false, false, "no ring around option 1"},
        {1, 3380 + 250, 3820 + 95, true, true, "line under the first registration field"},
        {2, 1681 - 8, 4556 + 26, true, true, "left edge of the harmful-habits yes box"},
        {2, 1681 + 28, 4556 + 26, false, true, "the cross inside the yes box"},
        {2, 1891 - 8, 4556 + 26, true, true, "left edge of the harmful-habits no box"},
        {2, 1891 + 28, 4556 + 26, true, false, "a card without habits crosses the no box"},
        {2, 285 - 8, 5126 + 26, true, true, "first box of the past diseases grid"},
        {7, 4188 - 8, 5158 + 26, true, true, "smoking yes box"},
        {7, 4460 - 8, 5158 + 26, true, true, "smoking no box"},
        {7, 4188 + 28, 5158 + 26, false, true, "smoking yes crossed"},
        {8, 600 - 8, 3775 + 45, true, true, "left edge of tooth 11's first surface box"},
        {9, 2885 - 8, 1010 + 45, true, true, "left edge of the first cephalometric value's box"},
        {12, 2480, 500, true, true, "a ruled line of the notes page"},
    };
    for (int page = 1; page <= Tovo::Geometry::RusianCardPages::PageCount; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QImage markedPage = Tovo::Test::PdfPage(marked, page, kDpi).convertToFormat(QImage::Format_Grayscale8);
        const QImage blankPage = Tovo::Test::PdfPage(blank, page, kDpi).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(markedPage.isNull());
        ASSERT_FALSE(blankPage.isNull());
        // Every form has its heading in the top band.
        bool heading = false;
        for (int x = 260; x < 2000 && !heading; x += 6)
            for (int y = 120; y < 250 && !heading; y += 6)
                heading = Inked(blankPage, x, y);
        EXPECT_TRUE(heading);
        for (const Place& place : places) {
            if (place.page != page)
                continue;
            SCOPED_TRACE(place.what);
            EXPECT_EQ(Inked(blankPage, place.x, place.y), place.form);
            EXPECT_EQ(Inked(markedPage, place.x, place.y), place.marked);
        }
        if (page == 1 || page == 4)
            markedPage.save(Tovo::Test::ScreenshotFolder("screenshots/card") +
                            QStringLiteral("/printed-card-form-page%1.png").arg(page));
    }

    // The forms are pictures: the card's words are the only text, each at its place.
    struct Word {
        int page;
        const char* text;
        QRectF box; // device pixels
        bool centred;
    };
    const Word words[] = {
        {1, "Region1", {3380, 3820, 500, 90}, false},
        {7, "Pipe", {2240, 5294, 2300, 90}, true},
        {8, "Za", {600, 3775, 100, 90}, true},
        {9, "12.50", {2885, 1010, 175, 90}, true},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(word.text);
        const std::vector<Tovo::Test::PdfWord> found = Tovo::Test::PdfWords(marked, word.page);
        const Tovo::Test::PdfWord* it = Tovo::Test::FindWord(found, QString::fromUtf8(word.text));
        ASSERT_NE(it, nullptr);
        const double point = 72.0 / 600.0;
        const QRectF box(word.box.x() * point, word.box.y() * point, word.box.width() * point,
                         word.box.height() * point);
        if (word.centred)
            EXPECT_NEAR(it->box.center().x(), box.center().x(), 1.0);
        else
            EXPECT_NEAR(it->box.left(), box.left(), 1.0);
        if (word.centred)
            EXPECT_NEAR(it->box.center().y(), box.center().y(), 1.5);
        else
            EXPECT_NEAR(it->box.top(), box.top(), 1.5);
    }
    // Pages where a blank card writes nothing: their forms' lettering adds no words.
    for (int page : {7, 8, 12})
        EXPECT_TRUE(Tovo::Test::PdfWords(blank, page).empty()) << "page " << page;
}

} // namespace RusianCardFormsTestCases
