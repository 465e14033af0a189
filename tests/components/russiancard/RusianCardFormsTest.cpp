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

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QtMath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace RusianCardFormsTestCases {

using Tovo::Studies::RusianCardData;

/// Rendering resolution of the checks; the card's coordinates are 600 dpi device pixels.
constexpr int kDpi = 100;
// One rendered pixel stands for 600 / 100 = 6 device pixels. Checks on the rendered pages multiply
// by this factor, while checks on the form pictures use device pixels directly.
constexpr double kScale = kDpi / 600.0;

/// The darkest grey in a 3 x 3 pixel square around a point given in device pixels.
int Ink(const QImage& page, double x, double y)
{
    // The point is rounded to the nearest rendered pixel: (2072, 3560) becomes 345.3, 593.3 and so
    // pixel (345, 593). The square around it covers about 18 device pixels each way, so a thin
    // line is still found when rounding lands just beside it.
    return Tovo::Test::DarkestAround(page, qRound(x * kScale), qRound(y * kScale));
}

// Values run from 0 for black to 255 for white, so anything darker than the middle counts as ink.
// Anti-aliased edges lighter than that count as white.
bool Inked(const QImage& page, double x, double y)
{
    return Ink(page, x, y) < 128;
}

// Gives each test its own temporary folder and a saved study in it, so that cards can be printed
// to files without tests sharing any of them.
class RusianCardFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test prints into a folder that could
        // not be made or from a study that was not saved.
        ASSERT_TRUE(folder.isValid());
        study = std::make_unique<Tovo::Studies::Study>(true);
        // The last part of this path decides the name of the printed file: Print() looks for
        // "patient_card.pdf" in the same folder, so both names must change together.
        study->SetSavePath(folder.filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile());
    }
    void TearDown() override
    {
        // The study goes first and the history after it, while the temporary folder still exists.
        // The history manager is a single object for the whole process, so what this test left in
        // it would otherwise reach the next test.
        study.reset();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// The card printed by the study's scene, renamed to name.
    QString Print(RusianCardData* card, const QString& name)
    {
        // Each call puts another card into the same scene, so one study can print several cards in
        // turn. The tests create the card with new and do not touch it again after handing it
        // over.
        Tovo::Geometry::Geometry* scene = study->GetGeometry(0);
        scene->SetRusianCardData(card);
        // EXPECT is used here rather than ASSERT because a fatal assertion can only stand in a
        // function that returns void, and this one returns the path.
        EXPECT_TRUE(scene->GenerateRusianCard(study.get()));
        const QString path = folder.filePath(name);
        // Each print arrives under the same file name, so it is moved away before the next one.
        // QFile::rename does not replace an existing file, so the names used within one test must
        // differ.
        EXPECT_TRUE(QFile::rename(folder.filePath(QStringLiteral("patient_card.pdf")), path));
        return path;
    }

    // Declared before the study and therefore destroyed after it, so the files' folder outlives
    // the object that was saved there.
    QTemporaryDir folder;
    std::unique_ptr<Tovo::Studies::Study> study;
};

// Needs no study, as it only loads the pictures from the resources, and so it runs without the
// fixture.
TEST(RusianCardForms, EveryPageHasItsA4FormPicture)
{
    // Background() counts pages from 0, while PdfPage() and the tables of places below count them
    // from 1.
    for (int page = 0; page < Tovo::Geometry::RusianCardPages::PageCount; ++page) {
        SCOPED_TRACE(Tovo::Geometry::RusianCardPages::Background(page).toStdString());
        const QImage form(Tovo::Geometry::RusianCardPages::Background(page));
        // A picture that is missing or cannot be read loads as a null image. Stopping here keeps
        // the size checks from failing with a less clear message.
        ASSERT_FALSE(form.isNull());
        // A4 at 600 dpi, drawn one image pixel per device pixel.
        EXPECT_NEAR(form.width(), 210.0 / 25.4 * 600, 1.0);
        // The exact sizes are about 4960.6 by 7015.7 pixels, so the tolerance of one pixel accepts
        // rounding either way: 4960 or 4961 wide, 7015 or 7016 high.
        EXPECT_NEAR(form.height(), 297.0 / 25.4 * 600, 1.0);
    }
}

// Prints a filled and a blank card and compares the same points on both. What is dark on both
// belongs to the form, and what is dark on only one was put there by that card.
TEST_F(RusianCardFormsTest, FieldsOfTheFormLieUnderTheCardsMarksAndTexts)
{
    auto* card = new RusianCardData;
    card->Surname = L"Ivanov";
    card->RegistrationRegion = L"Region1";
    card->Sex = 2;
    card->HasHarmfulHabits = true;
    card->AnamnesisAnswers.Smokes = 1;
    card->AnamnesisAnswers.SmokingText = L"Pipe";
    // Printed with two decimals, so the word looked for on page 9 is "12.50".
    card->CephalometricValues.Values[0] = 12.5f;
    // The surfaces of all teeth share one array, and FirstSurfaceIndex gives the place where tooth
    // 11 begins. Its code is expected in the box at (600, 3775) on page 8.
    card->ToothSurfaceCodes[static_cast<std::size_t>(RusianCardData::FirstSurfaceIndex(11))] = L"Za";
    const QString marked = Print(card, QStringLiteral("marked.pdf"));
    // The blank card is printed second and replaces the filled one in the scene, whose file has
    // already been renamed by then.
    const QString blank = Print(new RusianCardData, QStringLiteral("blank.pdf"));

    // Places of the form in device pixels, from the card's layout of boxes, fields and options:
    // ink of the form on the blank card, and whether the filled card adds ink there.
    struct Place {
        int page;
        double x;
        double y;
        bool form;
        // Means dark on the filled page, whatever made it so. True in both columns is the form's
        // own ink, false then true is a mark the filled card adds, and true then false is a mark
        // only the blank card makes, such as the cross in the habits "no" box.
        bool marked;
        const char* what;
    };
    // The offsets start from a box's top-left corner: 8 to the left hits its frame, and (28, 26)
    // is about the middle of a cross box of 56 by 53. For the sex options the point is the number
    // itself, and 80 to the right lies on the ring.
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
        // Both pages are drawn at the same resolution and in grey, so one device coordinate reads
        // the same spot on each.
        const QImage markedPage = Tovo::Test::PdfPage(marked, page, kDpi).convertToFormat(QImage::Format_Grayscale8);
        const QImage blankPage = Tovo::Test::PdfPage(blank, page, kDpi).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(markedPage.isNull());
        ASSERT_FALSE(blankPage.isNull());
        // Every form has its heading in the top band.
        bool heading = false;
        // A step of 6 device pixels is one rendered pixel, so the scan leaves no gaps in the band.
        // Both loop conditions test the flag, so the search ends at the first ink found.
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
        // A centred word is compared by its centre, as its edges depend on the width of the text.
        // Other words are compared by their left and top edges.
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
        // The word is read through this pointer below, so a word that was not found has to end the
        // test here.
        ASSERT_NE(it, nullptr);
        // PDF positions are in points, 72 to the inch, so one device pixel is 0.12 points. The
        // field of "Region1" at (3380, 3820) is therefore expected at (405.6, 458.4).
        const double point = 72.0 / 600.0;
        const QRectF box(word.box.x() * point, word.box.y() * point, word.box.width() * point,
                         word.box.height() * point);
        // One point is about 8 device pixels. The vertical check below allows 1.5 points, about 12
        // pixels.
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

/// A card with a value in every text, number and date that the pages print, and a mark for each
/// option of the places checked below.
RusianCardData* CardWithEveryValue()
{
    // The caller receives a bare pointer and passes it to Print(). The places checked in the test
    // below depend on the values set here: UpperArchShape = 5, for instance, is what crosses the
    // box at (3523, 1753) on page 4.
    auto* card = new RusianCardData;
    card->Surname = L"Петров";
    card->FirstName = L"Иван";
    card->Patronymic = L"Сергеевич";
    card->BirthDate = QDate(2011, 6, 15);
    // The list holds addresses because an initializer list of strings would hold copies, and the
    // card itself would stay empty.
    for (std::wstring* text : {&card->RegistrationRegion, &card->RegistrationDistrict, &card->RegistrationCity,
                               &card->RegistrationLocality, &card->RegistrationStreet, &card->RegistrationHouse,
                               &card->RegistrationFlat, &card->Phone, &card->Workplace, &card->PolicySeries,
                               &card->PolicyNumber, &card->Snils, &card->InsuranceCompany, &card->PassportSeries,
                               &card->PassportNumber, &card->PassportIssuedBy, &card->BenefitCode,
                               &card->BenefitOtherText, &card->ReferralMainDiagnosis, &card->ReferralComplications,
                               &card->SpeechDisorderText, &card->FunctionalComplaintsNote,
                               &card->OtherPastDiseasesText})
        *text = L"Запись 12";
    card->ArtificialFeedingFrom = 4;
    card->FirstTeethEruptionAge = 7;
    card->FrontTeethChangeAge = 6;
    card->TreatmentDuration = 3;
    auto& answers = card->AnamnesisAnswers;
    for (int* answer : {&answers.SeriousDiseases, &answers.Hospitalised, &answers.TakesMedication,
                        &answers.Cardiovascular, &answers.Hypertension, &answers.OtherDiseases, &answers.DrugAllergy,
                        &answers.AnaesthesiaSideEffects, &answers.Smokes, &answers.LastBloodTest})
        *answer = 1;
    for (std::wstring* text : {&answers.SeriousDiseasesText, &answers.HospitalisedText, &answers.MedicationText,
                               &answers.CardiovascularText, &answers.HypertensionText, &answers.OtherDiseasesText,
                               &answers.DrugAllergyText, &answers.AnaesthesiaSideEffectsText, &answers.SmokingText,
                               &answers.LastBloodTestText})
        *text = L"Ответ 3";
    card->FaceWidth = 131;
    card->FaceHeights = {120, 55, 66};
    card->FaceSymmetry = 2;
    card->ChinShift = 1;
    card->ProfileType = 3;
    card->UpperLipFrenum[2] = true;
    card->Mucosa[4] = card->Mucosa[6] = true;
    card->OralHygiene = 2;
    // In both jaws the first three rows get 1 and the remaining rows 2, so each cell has a value
    // to print and the rows do not all print the same.
    for (auto& jaw : card->ToothAnomalies)
        for (std::size_t row = 0; row < jaw.size(); ++row)
            jaw[row].fill(row < 3 ? 1 : 2);
    for (std::size_t index = 0; index < card->ArchSizes.size(); ++index)
        card->ArchSizes[index] = 30.25f + static_cast<float>(index);
    card->UpperArchShape = 5;
    card->LowerArchShape = 1;
    card->UpperDiastema = {true, 2.5f};
    card->LowerDiastema = {true, 1.75f};
    card->Tremas = {true, true, true};
    card->Crowding.fill(true);
    card->ToothSequence = {L"15 14 перестановка", false, true};
    card->ToothSymmetry = {L"13 23", false, true};
    // A single flag is set here and one for the canines below. They are the marks that the test
    // looks for on page 4 as left class III and right class I.
    card->MolarOcclusion = {{false, false, false, false, false, true}, {3, 2}};
    card->CanineOcclusion[0] = true;
    card->IncisorClosure.SagittalGap = card->IncisorClosure.ReverseGap = true;
    card->IncisorClosure.SagittalGapMm = 4;
    card->IncisorClosure.ReverseGapMm = 2;
    card->AnteriorVertical.Disocclusion = true;
    card->AnteriorVertical.GapMm = 3;
    card->AnteriorVertical.WithinTeeth = 4;
    card->AnteriorVertical.Deep = card->AnteriorVertical.OverHalf = true;
    card->AnteriorTransversal.Shift = true;
    card->AnteriorTransversal.Directions = {true, false, false, true};
    card->AnteriorTransversal.ShiftMm = {2, 5};
    card->PanoramicDate = QDate(2020, 1, 10);
    card->PanoramicAge = 8;
    card->JawAsymmetry[2] = true;
    card->Cleft[1] = card->Cleft[4] = true;
    card->BoneDestruction = {false, L"11, 12"};
    card->SeptaAtrophy = {true, L"36 46"};
    card->CephalogramDate = QDate(2021, 2, 3);
    card->CephalogramAge = 9;
    const std::wstring words = L"Текст нескольких слов с переносом строки\nи второй строкой";
    // This must run before the single assignment below, which replaces the long text in
    // AdditionalExaminations. The other way round, the loop would overwrite the short line.
    for (std::wstring* text : {&card->AdditionalExaminations, &card->DiagnosisJustification, &card->MainDiagnosis,
                               &card->DiagnosisComplications, &card->ConcomitantDiseases, &card->ExternalCause,
                               &card->ExaminationPlan, &card->TreatmentPlan})
        *text = words;
    // One line, so that it shows in a readable size on the line of the X-ray findings as well.
    card->AdditionalExaminations = L"Фото лица и модели";
    card->ConsentDateTime = QDateTime(QDate(2021, 3, 15), QTime(10, 30));
    card->JournalMarks[4] = card->JournalMarks[47] = true;
    for (std::size_t index = 0; index < card->ToothSurfaceCodes.size(); ++index)
        card->ToothSurfaceCodes[index] = index % 2 ? L"П" : L"К";
    auto& ceph = card->CephalometricValues;
    // The values run 100.25, 101.25 and so on. They are longer than the 12.50 of the other test
    // and so come closer to the captions beside their boxes.
    for (std::size_t index = 0; index < ceph.Values.size(); ++index)
        ceph.Values[index] = 100.25f + static_cast<float>(index);
    // Each lip has one flag and one distance other than zero: the upper lip the first distance,
    // the lower lip the second and with a minus sign. Together they fill both kinds of place.
    ceph.UpperLip = {{false, true, false}, 3.25f, 0.0f};
    ceph.LowerLip = {{false, false, true}, 0.0f, -1.75f};
    ceph.NasolabialAngle = 102.5f;
    card->JawPositionChoice[0] = true;
    card->GrowthPrognosisChoice[2] = true;
    card->MoreCephalometricValues.KAnalysis = {1.25f, 2.5f, 3.75f, 4.0f, 5.5f, 6.25f, 7.0f};
    card->MoreCephalometricValues.OcclusionHarmony = {110.5f, 95.0f, 80.5f, 120.0f, 100.5f, 75.0f};
    card->EschlerBittnerProfile = 4;
    card->IlyinaMarkosyanShift = 2;
    card->IlyinaMarkosyanMidline = 1;
    card->LipClosureTest = 2;
    card->IncisorGapMaxOpening = 42.25f;
    card->IncisorGapAtRest = 2.5f;
    for (std::size_t index = 0; index < card->Electromyography.size(); ++index)
        card->Electromyography[index] = std::to_wstring(index) + L",5";
    for (std::size_t index = 0; index < card->Myotonometry.size(); ++index)
        card->Myotonometry[index] = L"м" + std::to_wstring(index);
    for (QDate& date : card->PeriotestDates)
        date = QDate(2022, 1, 2);
    // The remainder keeps each reading at a sign and one digit, "-0" to "-8", however many
    // readings there are.
    for (std::size_t index = 0; index < card->PeriotestValues.size(); ++index)
        card->PeriotestValues[index] = L"-" + std::to_wstring(index % 9);
    return card;
}

/// Whether any pixel of the rectangle (device pixels) of a page drawn at scale pixels per device
/// pixel is dark.
bool InkIn(const QImage& page, const QRectF& rectangle, double scale = kScale)
{
    // Rounding inwards keeps only pixels that start inside the rectangle, so a frame just outside
    // is not counted. From 2690 to 2870 at one sixth gives 448.3 to 478.3, hence pixels 449 to
    // 478. The rectangle must lie within the page, and one too small to hold a pixel gives false.
    const QRect pixels(QPoint(qCeil(rectangle.left() * scale), qCeil(rectangle.top() * scale)),
                       QPoint(qFloor(rectangle.right() * scale), qFloor(rectangle.bottom() * scale)));
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

/// Whether the rectangle (device pixels) of the form picture holds ink other than lines that cross
/// it whole: the edge of a neighbouring frame may run through a value (boxes of the dental formula
/// overlap), a caption may not.
bool StrayInk(const QImage& form, const QRectF& rectangle)
{
    // Rounds outwards and then clips to the picture. An empty rectangle leaves no rows or columns,
    // so the result is false; the caller has to check for emptiness itself.
    const QRect pixels = rectangle.toAlignedRect().intersected(form.rect());
    std::vector<bool> fullRow(static_cast<std::size_t>(pixels.height()), true);
    std::vector<bool> fullColumn(static_cast<std::size_t>(pixels.width()), true);
    auto inked = [&](int column, int row) { return qGray(form.pixel(pixels.left() + column, pixels.top() + row)) < 128; };
    // The first pass clears the flag of each row and column that holds a white pixel. Whether a
    // line crosses the whole rectangle is known only once every pixel has been read, so the
    // verdict needs a second pass.
    for (int row = 0; row < pixels.height(); ++row)
        for (int column = 0; column < pixels.width(); ++column)
            if (!inked(column, row)) {
                fullRow[static_cast<std::size_t>(row)] = false;
                fullColumn[static_cast<std::size_t>(column)] = false;
            }
    // Ink counts only when neither its row nor its column is dark from end to end. A vertical
    // frame edge fills its columns and is passed over, while a letter leaves white in both
    // directions and is reported.
    for (int row = 0; row < pixels.height(); ++row)
        for (int column = 0; column < pixels.width(); ++column)
            if (inked(column, row) && !fullRow[static_cast<std::size_t>(row)] &&
                !fullColumn[static_cast<std::size_t>(column)])
                return true;
    return false;
}

/// The part of the rectangle (device pixels) where the card's own ink shows on the printed page
/// (drawn at kScale): dark there, white on the form picture. Empty when none shows.
QRectF VisiblePart(const QImage& printed, const QImage& form, const QRectF& rectangle)
{
    const QRect pixels(QPoint(qCeil(rectangle.left() * kScale), qCeil(rectangle.top() * kScale)),
                       QPoint(qFloor(rectangle.right() * kScale), qFloor(rectangle.bottom() * kScale)));
    // Each rendered pixel covers a block of 6 by 6 device pixels on the form picture. This holds
    // only while kDpi divides 600 without a remainder.
    const int block = qRound(1.0 / kScale);
    int first = -1;
    int last = -1;
    for (int x = pixels.left(); x <= pixels.right(); ++x)
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            // The block is looked up on the form with one extra device pixel around it, because a
            // form line at its border can darken the rendered pixel too. Only ink with white form
            // all round is taken as the card's own.
            if (qGray(printed.pixel(x, y)) >= 128 ||
                InkIn(form, QRectF(x * block - 1, y * block - 1, block + 2, block + 2), 1.0))
                continue;
            // Columns are visited from left to right, so the first hit stays as the left end and
            // the latest hit becomes the right end.
            first = first < 0 ? x : first;
            last = x;
        }
    if (first < 0)
        return {};
    // Only the width is narrowed; the height stays that of the given rectangle. Hits in columns
    // 100 to 109 give a left edge of 600 and a width of 60 device pixels.
    return QRectF(first * block, rectangle.top(), (last - first + 1) * block, rectangle.height());
}

/// The inside of a cross's box with top-left corner (x, y), clear of its frame.
QRectF InsideCross(int x, int y, int width = 56, int height = 53)
{
    // Takes 12 device pixels off each side: the usual box of 56 by 53 leaves 32 by 29, which is
    // still about five rendered pixels each way. The larger boxes of the arch shapes pass their
    // own size.
    return QRectF(x + 12, y + 12, width - 24, height - 24);
}

// On the form pages each field has its caption beside it, and no caption reaches into a place where
// the card writes or marks.
TEST_F(RusianCardFormsTest, CaptionsStandBesideTheFieldsAndNeverUnderTheCardsValues)
{
    const QString filled = Print(CardWithEveryValue(), QStringLiteral("filled.pdf"));

    // A field (the inside of a cross's box or of a value's box) and the place of its caption, in
    // device pixels, from the card's layout of its pages.
    struct Field {
        int page;
        QRectF field;
        QRectF caption;
        const char* what;
    };
    // Many cross captions begin 80 pixels to the right of the box's corner, as 2901 gives 2981.
    // Captions that stand to the left, above or below have their places written out.
    const Field fields[] = {
        {3, InsideCross(2901, 921), {2981, 921, 100, 53}, "19.1.3 \"нет\""},
        {3, InsideCross(2671, 1034), {2751, 1034, 120, 53}, "19.1.4 \"вправо\""},
        {3, {2690, 690, 180, 60}, {2280, 685, 360, 70}, "19.1.1 face width and its caption on the left"},
        {3, InsideCross(4075, 1930), {4155, 1930, 150, 53}, "19.2.1 \"вогнутый\""},
        {3, InsideCross(2908, 3062), {2988, 3062, 200, 53}, "20.1.1 \"прикреплена низко\""},
        {3, InsideCross(1453, 3742), {1533, 3742, 150, 53}, "20.1.6 \"в норме\" on the second line"},
        {3, InsideCross(4188, 3629), {4268, 3629, 100, 53}, "20.1.6 \"язвы\""},
        {3, InsideCross(2377, 4082), {2457, 4082, 300, 53}, "20.2.2 \"удовлетворительная\""},
        {3, {1372, 4609, 220, 70}, {1000, 4609, 320, 70}, "anomaly of position of tooth 18, row caption left"},
        {3, {1372, 5644, 220, 70}, {1000, 5644, 320, 70}, "lower table's row of position, mirrored"},
        {4, {1765, 970, 215, 70}, {1000, 970, 700, 70}, "20.3.1 first upper arch size"},
        {4, InsideCross(3523, 1753, 76, 80), {3623, 1763, 150, 60}, "upper arch of shape 5"},
        {4, InsideCross(2466, 1231, 76, 80), {2566, 1241, 150, 60}, "lower arch of shape 1"},
        {4, {3645, 2490, 145, 70}, {3200, 2490, 390, 70}, "20.3.3.1 diastema"},
        {4, InsideCross(2952, 2708), {3032, 2708, 150, 53}, "20.3.3.3 upper tremas"},
        {4, InsideCross(3516, 2864), {3360, 2864, 110, 53}, "20.3.3.4 lower arch's first segment"},
        {4, InsideCross(3315, 3693), {3395, 3693, 60, 53}, "20.4.1.1 left class III"},
        {4, InsideCross(1943, 3918), {2023, 3918, 40, 53}, "20.4.1.2 right class I"},
        {4, InsideCross(827, 4712), {907, 4712, 300, 53}, "20.4.2.1 deep incisor occlusion"},
        {4, InsideCross(3227, 4712), {3307, 4712, 120, 53}, "20.4.2.1 overlap > 1/2"},
        {4, InsideCross(2552, 5449), {2632, 5449, 200, 53}, "20.4.3.1 lower midline to the left"},
        {4, {3015, 5456, 150, 45}, {3200, 5446, 90, 60}, "20.4.3.1 lower shift and its unit"},
        {5, {2800, 580, 770, 70}, {2000, 580, 740, 70}, "21.1 date of the orthopantomogram"},
        {5, InsideCross(2630, 755), {2710, 755, 150, 53}, "21.1.1 \"ВНЧС\""},
        {5, InsideCross(2042, 869), {1500, 869, 500, 53}, "21.1.2 alveolar cleft, caption on the left"},
        {5, InsideCross(2531, 982), {2611, 982, 300, 53}, "21.1.2 \"двусторонняя\""},
        {5, InsideCross(4222, 1208), {4302, 1208, 100, 53}, "21.1.4 \"нет\""},
        {5, {2685, 1200, 1225, 70}, {2900, 1300, 800, 50}, "21.1.4 teeth and the caption under them"},
        {5, {755, 1200, 1225, 70}, {1000, 1300, 700, 50}, "23 on the line of 21.1.4 and its caption under it"},
        {5, {760, 2090, 3660, 2640}, {250, 1950, 1000, 60}, "23 additional methods and its heading"},
        {6, {440, 570, 3620, 820}, {250, 450, 1000, 55}, "24 main diagnosis and its heading"},
        {6, {754, 4477, 200, 70}, {500, 4477, 200, 70}, "27 day of the consent"},
        {6, InsideCross(2969, 5166), {2100, 5151, 60, 70}, "28 diary, row 2"},
        {8, {605, 3785, 90, 70}, {300, 3620, 180, 80}, "tooth 11 and its number"},
        {8, {2933, 3785, 90, 70}, {3130, 3620, 100, 80}, "tooth 41 and its number"},
        {9, {2895, 1020, 155, 70}, {2200, 1020, 640, 70}, "parameter 1"},
        {9, {2895, 5584, 155, 70}, {2000, 5584, 840, 70}, "parameter 33"},
        {10, InsideCross(1369, 1250), {1449, 1250, 200, 53}, "37 \"кпереди\""},
        {10, {1890, 1245, 155, 70}, {2080, 1250, 70, 60}, "37 distance in front and its unit"},
        {10, InsideCross(3513, 2783), {3593, 2783, 300, 53}, "21.2.7 third box"},
        {10, {1500, 4690, 910, 70}, {1700, 4600, 400, 55}, "21.2.9 upper PoNI under its heading"},
        {11, InsideCross(3060, 910), {3140, 910, 400, 53}, "22.1.1 \"выдвижение невозможно\""},
        {11, InsideCross(1164, 1363), {1244, 1363, 300, 53}, "22.1.2 \"выравнивается\""},
        {11, {2697, 2426, 384, 60}, {2300, 2426, 350, 70}, "22.2 first reading and its muscle"},
        {11, {1164, 5075, 540, 70}, {700, 5075, 400, 70}, "22.3 first study"},
        {11, {2824, 5594, 230, 70}, {2850, 5500, 150, 60}, "22.4 tooth 11's first reading under its number"},
    };
    // Pages 1, 2 and 7 have no entry in the table above, so only the check of the words applies to
    // them.
    for (const int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QImage filledPage = Tovo::Test::PdfPage(filled, page, kDpi).convertToFormat(QImage::Format_Grayscale8);
        // The form picture as the card draws it, one image pixel per device pixel.
        const QImage form = QImage(Tovo::Geometry::RusianCardPages::Background(page - 1))
                                .convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(filledPage.isNull());
        ASSERT_FALSE(form.isNull());
        for (const Field& field : fields) {
            if (field.page != page)
                continue;
            SCOPED_TRACE(field.what);
            // The three checks belong together: the place is white on the form and dark on the
            // print, so the ink there is the card's, and the caption's ink is already in the
            // picture. The form is read at scale 1, the print at the default scale.
            EXPECT_FALSE(InkIn(form, field.field, 1.0));
            EXPECT_TRUE(InkIn(filledPage, field.field));
            EXPECT_TRUE(InkIn(form, field.caption, 1.0));
        }
        // Every word the card writes lies on white form: no caption under the middle of its line,
        // where the page shows it.
        const double pixelsPerPoint = 600.0 / 72.0;
        const std::vector<Tovo::Test::PdfWord> words = Tovo::Test::PdfWords(filled, page);
        // Without any words the loop below would check nothing and still pass.
        EXPECT_FALSE(words.empty());
        for (const Tovo::Test::PdfWord& word : words) {
            const QRectF box(word.box.topLeft() * pixelsPerPoint, word.box.size() * pixelsPerPoint);
            // Takes 6 pixels off each end and keeps the middle 40% of the height. For a word 90
            // pixels high that is the band from 27 to 63 below its top, so a ruled line under the
            // field or a frame touching the word's box is left out.
            const QRectF middle(box.left() + 6, box.center().y() - 0.2 * box.height(), box.width() - 12,
                                0.4 * box.height());
            // The text of a PDF lists a word even where its ink is cut off or hidden, so the band
            // is narrowed to the columns where the card's ink really shows.
            const QRectF shown = VisiblePart(filledPage, form, middle);
            // This check has to stand beside the next one, because StrayInk finds nothing in an
            // empty rectangle and would let a word that does not show pass.
            EXPECT_FALSE(shown.isEmpty()) << word.text.toStdString() << " at " << box.x() << ", " << box.y();
            EXPECT_FALSE(StrayInk(form, shown)) << word.text.toStdString() << " at " << box.x() << ", " << box.y();
        }
        // These pictures are kept for looking at; no check reads them back.
        if (page == 3 || page == 5 || page == 11)
            filledPage.save(Tovo::Test::ScreenshotFolder("screenshots/card") +
                            QStringLiteral("/printed-card-captions-page%1.png").arg(page));
    }
}

} // namespace RusianCardFormsTestCases
