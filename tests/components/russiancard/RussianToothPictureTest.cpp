// The dental formula chart played as a user: clicks and arrow keys choose the teeth of the card's
// chart, Return hands the keyboard to the surface editor, and the codes of the record are written
// at their places; with the editor and a stand-in for the wizard the codes reach the record.

#include "tests/components/WidgetEvents.h"
#include "tests/components/russiancard/CardWidgetsSupport.h"
#include "tests/components/russiancard/ToothFormulaHost.h"
#include "tovo/components/russiancard/RusianTooth.h"
#include "tovo/components/russiancard/RussianToothPicture.h"
#include "tovo/studies/RusianCardData.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>

namespace RussianToothPictureTestCases {

using Tovo::Components::RusianTooth;
using Tovo::Components::RussianToothPicture;
using Tovo::Studies::RusianCardData;

/// The page: chart and editor side by side in a group box.
struct FormulaPage {
    RusianCardData card;
    QWidget window;
    QGroupBox* group = new QGroupBox(QStringLiteral("20.2.4. Зубная формула"), &window);
    RussianToothPicture* chart = new RussianToothPicture(&card, group);
    RusianTooth* editor = new RusianTooth(-1, chart, group);
    QSignalSpy changes{chart, &RussianToothPicture::ChangeTooth};

    FormulaPage()
    {
        chart->SetToothEditor(editor);
        auto* layout = new QHBoxLayout(group);
        layout->addWidget(chart);
        layout->addWidget(editor, 0, Qt::AlignTop);
        (new QHBoxLayout(&window))->addWidget(group);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        chart->setFocus(Qt::TabFocusReason);
    }
    std::vector<int> Changes() const
    {
        std::vector<int> teeth;
        for (const auto& change : changes)
            teeth.push_back(change[0].toInt());
        return teeth;
    }
};

TEST(RussianToothPicture, ClicksChooseTheToothUnderThePointer)
{
    struct Case {
        QPoint click;
        int tooth; // -1: the selection stays as it was
    };
    const Case cases[] = {
        {{367, 6}, 11},   {{420, 43}, 11},  {{366, 6}, -1},  {{421, 43}, -1}, {{126, 50}, 16}, {{5, 30}, 18},
        {{861, 83}, 28},  {{861, 84}, -1},  {{830, 330}, 38}, {{130, 360}, 46}, {{462, 130}, 61}, {{393, 260}, 81},
        {{200, 150}, 55}, {{660, 240}, 75}, {{432, 200}, -1},
    };
    FormulaPage page;
    int selected = -1;
    for (const Case& c : cases) {
        page.changes.clear();
        Tovo::Test::Press(page.chart, c.click);
        if (c.tooth > 0)
            selected = c.tooth;
        EXPECT_EQ(page.chart->GetSelectedTooth(), selected) << c.click.x() << ',' << c.click.y();
        EXPECT_EQ(page.Changes(), c.tooth > 0 ? std::vector<int>{c.tooth} : std::vector<int>{});
    }
    // The same tooth clicked again is announced again; the announcement comes before the choice.
    int seen = 0;
    QObject::connect(page.chart, &RussianToothPicture::ChangeTooth, [&] { seen = page.chart->GetSelectedTooth(); });
    Tovo::Test::Press(page.chart, {380, 20});
    Tovo::Test::Press(page.chart, {380, 20});
    EXPECT_EQ(seen, 11);
    EXPECT_EQ(page.Changes().back(), 11);
}

/// A point inside the drawn tooth, picked by eye from the chart.
QPoint Inside(int tooth)
{
    static const std::map<int, QPoint> points = {
        {11, {380, 20}}, {14, {230, 40}}, {16, {126, 50}}, {18, {25, 50}}, {23, {580, 30}}, {24, {630, 40}},
        {27, {785, 50}}, {48, {25, 330}}, {55, {200, 150}}, {81, {393, 260}},
    };
    return points.at(tooth);
}

TEST(RussianToothPicture, ArrowKeysMoveAlongTheRowsAndColumnsOfTheChart)
{
    struct Case {
        int start;
        std::vector<std::pair<int, int>> steps; // key, tooth
    };
    const Case cases[] = {
        {16, {{Qt::Key_Down, 46}, {Qt::Key_Down, 16}, {Qt::Key_Up, 46}}},
        {11, {{Qt::Key_Down, 51}, {Qt::Key_Down, 81}, {Qt::Key_Down, 41}, {Qt::Key_Down, 11}, {Qt::Key_Up, 41}}},
        {14, {{Qt::Key_Down, 54}, {Qt::Key_Down, 84}, {Qt::Key_Down, 44}, {Qt::Key_Down, 14}, {Qt::Key_Up, 44}, {Qt::Key_Up, 84}}},
        {23, {{Qt::Key_Down, 63}, {Qt::Key_Down, 73}, {Qt::Key_Down, 33}, {Qt::Key_Down, 23}}},
        {18, {{Qt::Key_Left, 28}, {Qt::Key_Right, 18}, {Qt::Key_Right, 17}}},
        {55, {{Qt::Key_Right, 54}, {Qt::Key_Left, 55}, {Qt::Key_Left, 65}}},
        {11, {{Qt::Key_Right, 21}, {Qt::Key_Left, 11}, {Qt::Key_Left, 12}}},
        {81, {{Qt::Key_Right, 71}}},
        {48, {{Qt::Key_Left, 38}, {Qt::Key_Up, 28}, {Qt::Key_Up, 38}}},
        {27, {{Qt::Key_Down, 37}}},
    };
    for (const Case& c : cases) {
        FormulaPage page;
        Tovo::Test::Press(page.chart, Inside(c.start));
        ASSERT_EQ(page.chart->GetSelectedTooth(), c.start);
        for (const auto& [key, tooth] : c.steps) {
            page.changes.clear();
            QTest::keyClick(page.chart, static_cast<Qt::Key>(key));
            EXPECT_EQ(page.chart->GetSelectedTooth(), tooth) << "from " << c.start << " key " << key;
            EXPECT_EQ(page.Changes(), std::vector<int>{tooth});
        }
    }
}

TEST(RussianToothPicture, AnArrowKeyWithNoToothChosenAnnouncesNone)
{
    FormulaPage page;
    const QImage before = page.chart->grab().toImage();
    for (const int key : {Qt::Key_Left, Qt::Key_Down}) {
        QTest::keyClick(page.chart, static_cast<Qt::Key>(key));
        EXPECT_EQ(page.chart->GetSelectedTooth(), -1);
    }
    EXPECT_EQ(page.Changes(), (std::vector<int>{-1, -1}));
    EXPECT_EQ(page.chart->grab().toImage(), before); // nothing outlined
}

TEST(RussianToothPicture, ReturnHandsTheKeyboardToTheEditorAtItsFirstSurface)
{
    FormulaPage page;
    Tovo::Test::Press(page.chart, Inside(24));
    page.changes.clear();
    page.chart->setFocus();
    QTest::keyClick(page.chart, Qt::Key_Return);
    EXPECT_TRUE(page.editor->hasFocus());
    EXPECT_EQ(page.editor->GetSelectedSurface(), 1);
    EXPECT_EQ(page.changes.size(), 0);
    // 24 (611, 17, 47 x 52) stays outlined in red.
    const QImage picture = page.chart->grab().toImage();
    EXPECT_TRUE(Tovo::Test::IsRed(picture.pixelColor(634, 17)));
    EXPECT_TRUE(Tovo::Test::IsRed(picture.pixelColor(611, 40)));
    EXPECT_FALSE(Tovo::Test::IsRed(picture.pixelColor(634, 45)));
}

/// Whether red ink appears above and right of a baseline start.
bool RedTextAt(const QImage& picture, QPoint baseline)
{
    int red = 0;
    for (int y = baseline.y() - 9; y <= baseline.y(); ++y)
        for (int x = baseline.x(); x <= baseline.x() + 8; ++x)
            red += Tovo::Test::IsRed(picture.pixelColor(x, y));
    return red >= 3;
}

TEST(RussianToothPicture, TheRecordsCodesAreWrittenBesideTheirTeeth)
{
    struct Case {
        int index; // in the record's dental formula
        int tooth;
        int surface;
        QPoint baseline;
    };
    const Case cases[] = {
        {0, 11, 1, {371, 29}}, {41, 21, 1, {448, 29}}, {164, 51, 1, {378, 132}}, {259, 85, 6, {206, 252}},
        {-1, 16, 5, {123, 60}}, {-1, 38, 3, {852, 343}}, {-1, 63, 5, {566, 139}},
    };
    FormulaPage page;
    const QImage bare = page.chart->grab().toImage();
    for (const Case& c : cases) {
        const int index = c.index >= 0 ? c.index : RusianCardData::FirstSurfaceIndex(c.tooth) + c.surface - 1;
        ASSERT_EQ(RusianCardData::FirstSurfaceIndex(c.tooth) + c.surface - 1, index);
        EXPECT_FALSE(RedTextAt(bare, c.baseline));
        page.card.ToothSurfaceCodes[static_cast<std::size_t>(index)] = L"П";
    }
    const QImage coded = page.chart->grab().toImage();
    for (const Case& c : cases)
        EXPECT_TRUE(RedTextAt(coded, c.baseline)) << c.tooth << '.' << c.surface;
    Tovo::Test::Screenshot(&page.window, QStringLiteral("toothchart_codes"));
}

TEST(RussianToothPicture, TheUserCodesSurfacesThatReachTheRecordAndComeBack)
{
    FormulaPage page;
    Tovo::Test::ToothFormulaHost host(page.card, *page.chart, *page.editor);
    const auto code = [&](int tooth, int surface) {
        return page.card.ToothSurfaceCodes[static_cast<std::size_t>(RusianCardData::FirstSurfaceIndex(tooth) + surface - 1)];
    };
    // Tooth 16 by mouse, a filling on surface 5 from the editor's menu.
    Tovo::Test::Press(page.chart, Inside(16));
    EXPECT_EQ(page.editor->GetToothKind(), 3);
    {
        Tovo::Test::MenuChoice menu(QStringLiteral("П - пломба"));
        Tovo::Test::SendMouse(page.editor, QEvent::MouseButtonPress, {45, 50}, Qt::RightButton, Qt::RightButton);
        ASSERT_TRUE(menu.Opened());
    }
    EXPECT_EQ(code(16, 5), L"П");
    // The window's keyboard goes to the chart (the window system gives the window back its
    // activation after the menu, on the offscreen platform it may not).
    EXPECT_EQ(page.window.focusWidget(), page.chart);
    EXPECT_TRUE(RedTextAt(page.chart->grab().toImage(), {123, 60}));

    // By keyboard: Down to 46, Return into the editor, a carious cavity on surface 1, Return
    // back, Up to 16 stores it under 46.
    QTest::keyClick(page.chart, Qt::Key_Down);
    EXPECT_EQ(page.editor->GetCurrentTooth(), 46);
    EXPECT_EQ(page.editor->GetSurfaceCodes()[4], L""); // 46 has no codes
    QTest::keyClick(page.chart, Qt::Key_Return);
    ASSERT_EQ(page.window.focusWidget(), page.editor);
    QKeyEvent cavity(QEvent::KeyPress, 0x41A, Qt::NoModifier, QStringLiteral("К"));
    QApplication::sendEvent(page.editor, &cavity);
    QTest::keyClick(page.editor, Qt::Key_Return);
    ASSERT_EQ(page.window.focusWidget(), page.chart);
    EXPECT_EQ(code(46, 1), L""); // not yet: the wizard stores on the next change
    QTest::keyClick(page.chart, Qt::Key_Up);
    EXPECT_EQ(code(46, 1), L"К");
    EXPECT_EQ(page.editor->GetCurrentTooth(), 16);
    EXPECT_EQ(page.editor->GetSurfaceCodes()[4], L"П"); // 16's codes come back
    EXPECT_EQ(code(16, 5), L"П");
    EXPECT_TRUE(RedTextAt(page.chart->grab().toImage(), {111, 343}));
    Tovo::Test::Screenshot(&page.window, QStringLiteral("toothchart_with_editor"));
}

} // namespace RussianToothPictureTestCases
