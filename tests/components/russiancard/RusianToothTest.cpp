// The tooth surface editor played as a user: clicks at known positions select the surfaces of
// each kind of tooth, the right button opens the code menu, the arrow keys walk the surfaces and
// the Cyrillic letter keys code them; what is selected and coded is seen on its picture.

#include "tests/components/WidgetEvents.h"
#include "tests/components/russiancard/CardWidgetsSupport.h"
#include "tovo/components/russiancard/RusianTooth.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace RusianToothTestCases {

using Tovo::Components::RusianTooth;

/// The editor beside a stand-in for the chart picture that takes the focus back.
struct EditorPage {
    QWidget window;
    QLineEdit* chart = new QLineEdit(&window);
    RusianTooth* editor = new RusianTooth(-1, chart, &window);
    QSignalSpy changes{editor, &RusianTooth::ChangeTooth};

    EditorPage()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(chart);
        layout->addWidget(editor);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QImage Picture() const { return editor->grab().toImage(); }
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(editor, &press);
    }
};

TEST(RusianTooth, ClicksSelectTheSurfacesOfEachKindOfTooth)
{
    struct Case {
        int tooth;
        QPoint click;
        int surface;
    };
    // Incisor: four sides meeting on the middle edge (33, 50)-(66, 50). Premolar: four
    // trapezoids around the centre square (33..66). Molar: the centre square split at x = 50.
    const Case cases[] = {
        {11, {10, 50}, 1}, {11, {50, 10}, 2}, {11, {90, 50}, 3}, {11, {50, 90}, 4}, {11, {50, 45}, 2},
        {11, {50, 55}, 4}, {11, {0, 50}, -1}, {11, {99, 99}, -1},
        {14, {10, 50}, 1}, {14, {50, 10}, 2}, {14, {90, 50}, 3}, {14, {50, 90}, 4}, {14, {50, 50}, 5},
        {14, {20, 50}, 1}, {14, {0, 50}, -1},
        {16, {10, 50}, 1}, {16, {50, 10}, 2}, {16, {90, 50}, 3}, {16, {50, 90}, 4}, {16, {45, 50}, 5},
        {16, {55, 50}, 6}, {16, {40, 40}, 5}, {16, {60, 60}, 6},
        {55, {55, 50}, 6}, {53, {50, 50}, 5}, {82, {50, 90}, 4},
    };
    EditorPage page;
    for (const Case& c : cases) {
        page.editor->SetTooth(c.tooth);
        Tovo::Test::Press(page.editor, c.click);
        EXPECT_EQ(page.editor->GetSelectedSurface(), c.surface) << c.tooth << " at " << c.click.x() << ',' << c.click.y();
        EXPECT_TRUE(page.chart->hasFocus());
    }
}

TEST(RusianTooth, WithoutAToothOnlyTheFrameIsDrawnAndNothingIsSelected)
{
    EditorPage page;
    Tovo::Test::MenuChoice menu(QStringLiteral("П - пломба"));
    Tovo::Test::Press(page.editor, {50, 50});
    // The code menu runs inside the press: had it opened, it would have been answered by now.
    Tovo::Test::SendMouse(page.editor, QEvent::MouseButtonPress, {10, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(menu.Opened());
    EXPECT_EQ(page.editor->GetSelectedSurface(), 0);
    const QImage picture = page.Picture();
    EXPECT_NE(picture.pixelColor(1, 50), picture.pixelColor(20, 50)); // the frame
    EXPECT_EQ(picture.pixelColor(33, 40), picture.pixelColor(20, 50)); // no inner edges
}

TEST(RusianTooth, AMenuChoiceCodesTheSurfaceAndAsksTheOwnerToStoreIt)
{
    EditorPage page;
    page.editor->SetTooth(16);
    Tovo::Test::MenuChoice menu(QStringLiteral("П - пломба"));
    Tovo::Test::SendMouse(page.editor, QEvent::MouseButtonPress, {45, 50}, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(menu.Opened());
    EXPECT_EQ(menu.Entries(), (QStringList{QStringLiteral("С - кариес в стадии пятна"), QStringLiteral("К - кариозная полость"),
                                           QStringLiteral("П - пломба"), QStringLiteral("Г - гипоплазия"),
                                           QStringLiteral("Ф - флюороз"), QStringLiteral("R - корень")}));
    EXPECT_EQ(menu.Position(), page.editor->mapToGlobal(QPoint(45, 50)));
    EXPECT_EQ(page.editor->GetSelectedSurface(), 5);
    EXPECT_EQ(page.editor->GetSurfaceCodes()[4], L"П");
    ASSERT_EQ(page.changes.size(), 1);
    EXPECT_EQ(page.changes[0][0].toInt(), 16);
    // The window's keyboard goes to the chart (the window system gives the window back its
    // activation after the menu, on the offscreen platform it may not).
    EXPECT_EQ(page.window.focusWidget(), page.chart);
    // Surface 5 of a molar, G-I-L-K, is outlined in red: its left edge x = 33, not the right
    // edge x = 66 of the centre square.
    QImage picture = page.Picture();
    EXPECT_TRUE(Tovo::Test::IsRed(picture.pixelColor(33, 50)));
    EXPECT_TRUE(Tovo::Test::IsRed(picture.pixelColor(50, 50)));
    EXPECT_FALSE(Tovo::Test::IsRed(picture.pixelColor(66, 50)));
    Tovo::Test::Screenshot(page.editor, QStringLiteral("tooth16_filling"));

    // The root entry stores a Latin R.
    Tovo::Test::MenuChoice root(QStringLiteral("R - корень"));
    Tovo::Test::SendMouse(page.editor, QEvent::MouseButtonPress, {90, 50}, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(root.Opened());
    EXPECT_EQ(page.editor->GetSurfaceCodes()[2], L"R");
    // Closing the menu without a choice changes nothing and asks nothing.
    Tovo::Test::MenuChoice nothing(QString{});
    Tovo::Test::SendMouse(page.editor, QEvent::MouseButtonPress, {50, 90}, Qt::RightButton, Qt::RightButton);
    ASSERT_TRUE(nothing.Opened());
    EXPECT_EQ(page.editor->GetSurfaceCodes()[3], L"");
    EXPECT_EQ(page.changes.size(), 2);
}

TEST(RusianTooth, ANewToothStartsAtItsFirstSurface)
{
    EditorPage page;
    page.editor->SetTooth(16);
    page.Key(Qt::Key_Right);
    page.Key(Qt::Key_Right);
    ASSERT_EQ(page.editor->GetSelectedSurface(), 3);
    page.editor->SetTooth(11);
    EXPECT_EQ(page.editor->GetSelectedSurface(), 1);
    EXPECT_EQ(page.editor->GetPreviousTooth(), 16);
    page.Key(Qt::Key_Right);
    page.editor->SetTooth(11);
    EXPECT_EQ(page.editor->GetSelectedSurface(), 2);
    EXPECT_EQ(page.editor->GetPreviousTooth(), 11);
    // A number that is no tooth keeps the kind.
    page.editor->SetTooth(19);
    EXPECT_EQ(page.editor->GetToothKind(), 1);
}

TEST(RusianTooth, ArrowKeysWalkTheSurfacesAndWrapAround)
{
    struct Step {
        int key;
        int surface;
    };
    struct Case {
        int tooth;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {11, {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 4}, {Qt::Key_Right, 1}, {Qt::Key_Left, 4}}},
        {36, {{Qt::Key_Left, 6}, {Qt::Key_Left, 5}, {Qt::Key_Up, 5}, {Qt::Key_Down, 5}, {Qt::Key_Right, 6}, {Qt::Key_Right, 1}}},
        {45, {{Qt::Key_Left, 5}, {Qt::Key_Right, 1}}},
        // Return leaves no surface selected; the first Right then gives none, the second surface 1.
        {23, {{Qt::Key_Return, -1}, {Qt::Key_Right, 0}, {Qt::Key_Right, 1}}},
    };
    for (const Case& c : cases) {
        EditorPage page;
        page.editor->SetTooth(c.tooth);
        for (const Step& step : c.steps) {
            page.Key(step.key);
            EXPECT_EQ(page.editor->GetSelectedSurface(), step.surface) << c.tooth << " key " << step.key;
        }
    }
}

TEST(RusianTooth, TheSelectedSurfaceIsOutlinedInRed)
{
    struct Case {
        int surface;
        QPoint onOutline;
        QPoint offOutline;
    };
    // Incisor: surface 3 is the right triangle C-F-D, surface 4 the bottom trapezoid B-E-F-D.
    const Case cases[] = {{3, {98, 50}, {50, 98}}, {4, {50, 98}, {98, 20}}, {1, {2, 50}, {98, 50}}, {2, {50, 2}, {50, 98}}};
    EditorPage page;
    page.editor->SetTooth(11);
    for (const Case& c : cases) {
        page.editor->SetSelectedSurface(c.surface);
        const QImage picture = page.Picture();
        EXPECT_TRUE(Tovo::Test::IsRed(picture.pixelColor(c.onOutline))) << c.surface;
        EXPECT_FALSE(Tovo::Test::IsRed(picture.pixelColor(c.offOutline))) << c.surface;
        if (c.surface == 3)
            Tovo::Test::Screenshot(page.editor, QStringLiteral("tooth11_surface3"));
    }
}

TEST(RusianTooth, CyrillicLetterKeysCodeTheSelectedSurface)
{
    EditorPage page;
    page.editor->SetTooth(14);
    page.Key(Qt::Key_Right); // surface 2
    const QImage blank = page.Picture();
    page.Key(0x421); // С
    EXPECT_EQ(page.editor->GetSurfaceCodes()[1], L"С");
    page.Key(Qt::Key_R); // no key for the root code
    EXPECT_EQ(page.editor->GetSurfaceCodes()[1], L"С");
    const struct {
        int key;
        const wchar_t* code;
    } letters[] = {{0x41A, L"К"}, {0x41F, L"П"}, {0x413, L"Г"}, {0x424, L"Ф"}};
    for (const auto& letter : letters) {
        page.Key(Qt::Key_Right);
        page.Key(letter.key);
    }
    EXPECT_EQ(page.editor->GetSurfaceCodes(), (RusianTooth::SurfaceCodes{L"Ф", L"С", L"К", L"П", L"Г", L""}));
    EXPECT_EQ(page.editor->GetSelectedSurface(), 1); // the last Right wrapped round to surface 1
    EXPECT_EQ(page.changes.size(), 0); // keys reach the record through the owner's next change

    // The code of surface 2 is written from (50, 17) up and to the right: ink appears there.
    page.editor->SetSelectedSurface(-1);
    const QImage coded = page.Picture();
    int inked = 0;
    for (int y = 7; y <= 17; ++y)
        for (int x = 50; x <= 58; ++x)
            inked += coded.pixelColor(x, y) != blank.pixelColor(x, y);
    EXPECT_GT(inked, 5);
    for (int y = 19; y <= 30; ++y) // nothing below the baseline
        EXPECT_EQ(coded.pixelColor(54, y), blank.pixelColor(54, y)) << y;
    Tovo::Test::Screenshot(page.editor, QStringLiteral("tooth14_codes"));
}

} // namespace RusianToothTestCases
