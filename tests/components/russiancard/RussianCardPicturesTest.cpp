// The card's pictures with click regions played as a user: clicks at the regions' pixels set the
// record's arch shapes, jaw position, growth type and journal ticks and show crosses; the feet's
// fields take and give back the posturography texts; the drawn pictures have their boxes under
// the regions.

#include "tests/components/WidgetEvents.h"
#include "tests/components/russiancard/CardWidgetsSupport.h"
#include "tovo/components/russiancard/RussianArcPicture.h"
#include "tovo/components/russiancard/RussianCephalometryPicture.h"
#include "tovo/components/russiancard/RussianFootPicture.h"
#include "tovo/components/russiancard/RussianJurnalPicture.h"
#include "tovo/components/russiancard/RussianOcclusionPicture.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace RussianCardPicturesTestCases {

using Tovo::Components::RussianArcPicture;
using Tovo::Components::RussianCephalometryPicture;
using Tovo::Components::RussianFootPicture;
using Tovo::Components::RussianJurnalPicture;
using Tovo::Components::RussianOcclusionPicture;
using Tovo::Studies::RusianCardData;

// Each channel must be below 60, so slightly softened strokes still count as black: 59 passes, 60
// does not. Alpha is ignored.
bool IsBlack(const QColor& colour)
{
    return colour.red() < 60 && colour.green() < 60 && colour.blue() < 60;
}

// A press and a release at one point, in the picture's own coordinates. The release reports no
// buttons held, as Qt's button state describes the moment after the event.
void Click(QWidget* picture, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    Tovo::Test::SendMouse(picture, QEvent::MouseButtonPress, at, button, button);
    Tovo::Test::SendMouse(picture, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

/// The arc page: the picture with the two normal boxes beside it.
struct ArcPage {
    // Declared first, so it is destroyed last: the picture is given its address and writes clicks
    // into it.
    RusianCardData card;
    QWidget window;
    QCheckBox* upperNormal = new QCheckBox(QStringLiteral("Форма верхнего зубного ряда в норме"), &window);
    QCheckBox* lowerNormal = new QCheckBox(QStringLiteral("Форма нижнего зубного ряда в норме"), &window);
    // Gets both boxes so that choosing a shape can uncheck the one for that arch.
    RussianArcPicture* picture = new RussianArcPicture(&card, upperNormal, lowerNormal, &window);

    ArcPage()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(upperNormal);
        layout->addWidget(lowerNormal);
        layout->addWidget(picture);
        window.show();
        // Being exposed is enough here, as the tests of this page use the mouse and no keyboard.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(RussianArcPicture, ClickingAShapeChoosesItAndClickingItAgainMakesTheArchNormal)
{
    ArcPage page;
    // A fresh record holds -1, which differs from 0, the value for a normal arch; 1 to 5 are the
    // shapes.
    ASSERT_EQ(page.card.UpperArchShape, -1);
    page.card.LowerArchShape = 0;
    // Both boxes start checked, so it shows that a click on an upper shape unchecks one and leaves
    // the other.
    page.upperNormal->setChecked(true);
    page.lowerNormal->setChecked(true);
    const QPoint crossing(674, 118); // the middle of upper shape 3's box (660, 103)-(689, 133)
    // The pixel must be light beforehand, or finding it black after the click would say nothing
    // about the cross.
    EXPECT_FALSE(IsBlack(page.picture->grab().toImage().pixelColor(crossing)));

    // The top left corner of the box, so this click also covers the region's inclusive edge.
    Click(page.picture, {660, 103});
    EXPECT_EQ(page.card.UpperArchShape, 3);
    EXPECT_FALSE(page.upperNormal->isChecked());
    EXPECT_TRUE(page.lowerNormal->isChecked()); // the lower arch stays normal
    QImage shown = page.picture->grab().toImage();
    EXPECT_TRUE(IsBlack(shown.pixelColor(crossing)));
    // Two pixels left of the crossing: strokes of width 5 cover it, thin diagonals would pass it
    // by.
    EXPECT_TRUE(IsBlack(shown.pixelColor(672, 118))); // width 5
    Tovo::Test::Screenshot(&page.window, QStringLiteral("arcs_upper3"));

    Click(page.picture, {689, 133}, Qt::RightButton); // any button, edges inside
    // Choosing shape 3 a second time gives 0, normal, and not the fresh record's -1.
    EXPECT_EQ(page.card.UpperArchShape, 0);
    EXPECT_FALSE(page.upperNormal->isChecked()); // never checked by the picture
    EXPECT_FALSE(IsBlack(page.picture->grab().toImage().pixelColor(crossing)));
}

TEST(RussianArcPicture, EachRegionSetsItsArchsShape)
{
    // A click and the two shapes expected after it.
    struct Case {
        QPoint click;
        int upper;
        int lower;
    };
    // From upper 2 and lower 4; a click outside every region changes nothing.
    const Case cases[] = {
        {{528, 345}, 5, 4}, {{126, 155}, 2, 1}, {{141, 133}, 1, 4}, {{142, 133}, 2, 4}, {{400, 160}, 2, 2},
        {{260, 412}, 2, 0}, {{550, 390}, 2, 5}, {{675, 150}, 2, 3}, {{260, 360}, 4, 4}, {{400, 120}, 0, 4},
    };
    // A new page for each case, so no click builds on the one before.
    for (const Case& c : cases) {
        ArcPage page;
        // With upper 2 and lower 4 already chosen, clicks on those shapes, (400, 120) and (260,
        // 412), give 0. (141, 133) is the last pixel of upper shape 1's box; (142, 133) lies just
        // outside and leaves 2 and 4.
        page.card.UpperArchShape = 2;
        page.card.LowerArchShape = 4;
        Click(page.picture, c.click);
        EXPECT_EQ(page.card.UpperArchShape, c.upper) << c.click.x() << ',' << c.click.y();
        EXPECT_EQ(page.card.LowerArchShape, c.lower) << c.click.x() << ',' << c.click.y();
    }
}

TEST(RussianChoicePictures, AtMostOneVariantIsChosenAndOnlyAClickChangesTheOthers)
{
    RusianCardData card;
    // A record with two flags set, as a study file may hold: shown as it is.
    card.JawPositionChoice = {true, true, false};
    // Building and painting the picture must not tidy the two set flags down to one; both crosses
    // are drawn and the record stays as it was.
    RussianOcclusionPicture occlusion(&card, nullptr);
    occlusion.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&occlusion));
    QImage shown = occlusion.grab().toImage();
    // The middle of the first box, (198, 110)-(208, 120), where the strokes of a cross meet.
    EXPECT_TRUE(IsBlack(shown.pixelColor(203, 115)));
    EXPECT_TRUE(IsBlack(shown.pixelColor(389, 115)));
    EXPECT_EQ(card.JawPositionChoice, (std::array<bool, 3>{true, true, false}));

    // One click on the third variant clears both flags that were set.
    Click(&occlusion, {580, 115});
    EXPECT_EQ(card.JawPositionChoice, (std::array<bool, 3>{false, false, true}));
    Tovo::Test::Screenshot(&occlusion, QStringLiteral("occlusion_third"));
    // The far corner of the same box. Choosing the chosen variant again switches it off, so no
    // variant at all is a valid state.
    Click(&occlusion, {586, 120});
    EXPECT_EQ(card.JawPositionChoice, (std::array<bool, 3>{false, false, false}));
    Click(&occlusion, {198, 110}, Qt::RightButton);
    EXPECT_EQ(card.JawPositionChoice, (std::array<bool, 3>{true, false, false}));
    // One pixel left of the first box: a miss leaves the choice standing.
    Click(&occlusion, {197, 110});
    EXPECT_EQ(card.JawPositionChoice, (std::array<bool, 3>{true, false, false}));

    struct Case {
        QPoint click;
        std::array<bool, 3> flags;
    };
    // The clicks run on one record, each starting from the state the last one left. (659, 14)
    // picks the third variant, (659, 15) misses it by a pixel and keeps it, and (648, 3), the
    // box's other corner, switches it off.
    const Case cephalometry[] = {
        {{255, 8}, {true, false, false}},  {{470, 10}, {false, true, false}}, {{659, 14}, {false, false, true}},
        {{659, 15}, {false, false, true}}, {{648, 3}, {false, false, false}},
    };
    // Works on the same record but another field, GrowthPrognosisChoice.
    RussianCephalometryPicture growth(&card, nullptr);
    growth.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&growth));
    for (const Case& c : cephalometry) {
        Click(&growth, c.click);
        EXPECT_EQ(card.GrowthPrognosisChoice, c.flags) << c.click.x() << ',' << c.click.y();
    }
    // The list above ends with nothing chosen, so this click sets the second variant and its cross
    // can be looked for.
    Click(&growth, {470, 10});
    EXPECT_TRUE(IsBlack(growth.grab().toImage().pixelColor(469, 8)));
    Tovo::Test::Screenshot(&growth, QStringLiteral("cephalometry_second"));
}

TEST(RussianJurnalPicture, EveryBoxTogglesItsOwnTick)
{
    // A point inside a box and the index of its tick in JournalMarks.
    struct Case {
        QPoint click;
        int tick;
    };
    // Boxes picked from the form: three columns of boxes, the rows of ticks 42-44 and 39-41 in
    // swapped order.
    const Case cases[] = {
        {{436, 55}, 0},   {{594, 55}, 1},   {{752, 55}, 2},   {{407, 85}, 3},   {{436, 85}, 6},   {{466, 85}, 9},
        {{780, 85}, 11},  {{422, 112}, 12}, {{450, 112}, 15}, {{766, 112}, 17}, {{623, 144}, 25}, {{722, 178}, 29},
        {{436, 210}, 36}, {{436, 238}, 42}, {{436, 268}, 39}, {{752, 268}, 41}, {{594, 296}, 46}, {{757, 301}, 47},
    };
    RusianCardData card;
    RussianJurnalPicture journal(&card, nullptr);
    journal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&journal));
    // Counts the black pixels in the 7 by 7 square around a point. A count is compared, not one
    // pixel, so the click points need not be exact box centres.
    const auto inkAround = [](const QImage& picture, QPoint at) {
        int black = 0;
        for (int y = at.y() - 3; y <= at.y() + 3; ++y)
            for (int x = at.x() - 3; x <= at.x() + 3; ++x)
                black += IsBlack(picture.pixelColor(x, y));
        return black;
    };
    // Taken before any click, because the printed form may have dark lines of its own within the
    // counted squares.
    const QImage blank = journal.grab().toImage();
    std::array<bool, 48> expected{};
    for (const Case& c : cases) {
        Click(&journal, c.click);
        // The expected ticks add up from case to case. Comparing the whole array after each click
        // also catches a box that sets a wrong tick or clears an earlier one, since ticks do not
        // exclude each other.
        expected[static_cast<std::size_t>(c.tick)] = true;
        EXPECT_EQ(card.JournalMarks, expected) << "tick " << c.tick;
    }
    const QImage shown = journal.grab().toImage();
    // At least three more black pixels than on the blank form, so a stray dark pixel does not pass
    // for a cross.
    for (const Case& c : cases)
        EXPECT_GT(inkAround(shown, c.click), inkAround(blank, c.click) + 2) << "cross of tick " << c.tick;
    Tovo::Test::Screenshot(&journal, QStringLiteral("journal_ticks"));
    // A second click takes tick 39 away, with the right button as well. Tick 42, in the row
    // directly above, must stay.
    Click(&journal, {436, 268}, Qt::RightButton);
    EXPECT_FALSE(card.JournalMarks[39]);
    EXPECT_TRUE(card.JournalMarks[42]);
    Click(&journal, {300, 268}); // outside every box
    // Updated only after the click outside, so this one comparison covers both clicks.
    expected[39] = false;
    EXPECT_EQ(card.JournalMarks, expected);
}

TEST(RussianFootPicture, TheFieldsTakeAndGiveBackThePosturographyTexts)
{
    RusianCardData card;
    // Looks like markup on purpose: read as rich text, the field would give back just "12".
    card.Posturography[0] = L"<b>12</b>";
    card.Posturography[19] = L"левая\nстопа";
    RussianFootPicture feet(&card, nullptr);
    // Fills the fields from the record; the texts have to be stored before this call.
    feet.LoadFromCard();
    feet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&feet));
    EXPECT_EQ(feet.Field(0)->toPlainText(), QStringLiteral("<b>12</b>")); // stored texts stay plain
    EXPECT_EQ(feet.Field(19)->toPlainText(), QStringLiteral("левая\nстопа"));
    EXPECT_TRUE(feet.Field(4)->toPlainText().isEmpty());
    // The fields lie at fixed places over the drawing; this one is 50 wide and 55 high in the
    // picture's coordinates.
    EXPECT_EQ(feet.Field(13)->geometry(), QRect(758, 165, 50, 55));

    // Typing needs keyboard focus, which a field gets only in an active window.
    QApplication::setActiveWindow(&feet);
    // A QTextEdit takes its mouse events through its viewport, so the click is sent there.
    QTest::mouseClick(feet.Field(4)->viewport(), Qt::LeftButton);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return feet.Field(4)->hasFocus(); }));
    QTest::keyClicks(feet.Field(4), QStringLiteral("5"));
    Click(&feet, {10, 10}); // the drawing itself takes nothing
    // Writes the field texts back. The typed "5" must arrive, while the markup, the line break and
    // the empty field 7 come through unchanged.
    feet.SaveToCard();
    EXPECT_EQ(card.Posturography[4], L"5");
    EXPECT_EQ(card.Posturography[0], L"<b>12</b>");
    EXPECT_EQ(card.Posturography[19], L"левая\nстопа");
    EXPECT_EQ(card.Posturography[7], L"");
    Tovo::Test::Screenshot(&feet, QStringLiteral("feet"));
}

TEST(RussianCardPictures, TheDrawnPicturesHaveTheirBoxesUnderTheRegions)
{
    // Ties a drawn picture to the click regions used in the tests above: an image redrawn or
    // resized would leave them beside the boxes.
    struct Case {
        const char* resource;
        QSize size;
        std::vector<QRect> boxes; // a few regions, corners inclusive
    };
    // QRect built from two points includes both, so (198, 110)-(208, 120) is 11 by 11 pixels and
    // bottomRight gives (208, 120) back.
    const auto box = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); };
    // For the last two pictures, with no boxes listed, only the size is checked.
    const Case cases[] = {
        {":/resources/rusianmeasurearc.png", {800, 550}, {box(111, 103, 141, 133), box(528, 381, 558, 412)}},
        {":/resources/rusianoccluzion.png", {785, 130}, {box(198, 110, 208, 120), box(575, 110, 586, 120)}},
        {":/resources/rusiancephalometry.png", {785, 190}, {box(249, 3, 260, 14), box(648, 3, 659, 14)}},
        {":/resources/russianjurnal.PNG", {850, 330}, {box(430, 264, 442, 273), box(775, 79, 786, 90)}},
        {":/resources/russianfoot.PNG", {800, 550}, {}},
        {":/resources/rusiantooth.png", {874, 393}, {}},
    };
    for (const Case& c : cases) {
        const QImage picture(QString::fromLatin1(c.resource));
        // A resource that fails to load gives an empty image of size 0 by 0. Stopping here keeps
        // the pixel reads below within the picture.
        ASSERT_EQ(picture.size(), c.size) << c.resource;
        for (const QRect& region : c.boxes) {
            // Two opposite corners must lie on the dark outline and the centre on light paper,
            // which pins the region to the drawn box: for (198, 110)-(208, 120) the centre is
            // (203, 115).
            EXPECT_LT(picture.pixelColor(region.topLeft()).lightness(), 150) << c.resource;
            EXPECT_LT(picture.pixelColor(region.bottomRight()).lightness(), 150) << c.resource;
            EXPECT_GT(picture.pixelColor(region.center()).lightness(), 230) << c.resource;
        }
    }
}

} // namespace RussianCardPicturesTestCases
