// The anomaly tables played as a user: a cell made current by the mouse or the arrow keys opens
// its row's menu at once, the chosen code shows as text on its colour, and the codes go to the
// card record and come back; each table keeps to its own jaw.

#include "tests/components/russiancard/CardWidgetsSupport.h"
#include "tovo/components/russiancard/RusianTable.h"
#include "tovo/studies/RusianCardData.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace RusianTableTestCases {

using Tovo::Components::RusianTable;
using Tovo::Studies::RusianCardData;
using Tovo::Test::MenuChoice;

/// The page: the upper and the lower table stacked in one group box.
struct AnomalyPage {
    // Members are built in this order and destroyed in reverse, so the record outlives the window
    // and the tables.
    RusianCardData card;
    // Parent of the line edit and the group box, and through the group of both tables, so its
    // destructor deletes them all. It must stay ahead of the pointers below, whose initialisers
    // take its address.
    QWidget window;
    // Holds the keyboard when the window opens: a table given the focus by the window makes its
    // first cell current, which opens that cell's menu.
    QLineEdit* before = new QLineEdit(&window);
    QGroupBox* group = new QGroupBox(QStringLiteral("20.2.3. Аномалии зубов:"), &window);
    // The flag picks the jaw: true works on ToothAnomalies[0], false on ToothAnomalies[1]. The
    // creation order also matters, as Qt's default Tab order follows it: the line edit first, then
    // this table.
    RusianTable* upper = new RusianTable(true, group);
    RusianTable* lower = new RusianTable(false, group);

    AnomalyPage()
    {
        auto* layout = new QVBoxLayout(group);
        layout->addWidget(upper);
        layout->addWidget(lower);
        auto* pageLayout = new QVBoxLayout(&window);
        pageLayout->addWidget(before);
        pageLayout->addWidget(group);
        // Asked for before the window is shown, so the line edit already is the window's focus
        // widget when activation hands out the keyboard.
        before->setFocus();
        window.resize(1000, 560);
        window.show();
        QApplication::setActiveWindow(&window);
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function, which
        // a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

// Reads the model and not the screen, so it also works for a table that was not shown. The item is
// dereferenced unchecked: row must be 0 to 5 and column 0 to 15.
QString Text(const RusianTable* table, int row, int column)
{
    return table->Cells()->item(row, column)->text();
}

// Gives the colour of the item's own brush. A default QBrush reports black, so a cell compares
// equal to White only if white was really set on it.
QColor Background(const RusianTable* table, int row, int column)
{
    return table->Cells()->item(row, column)->background().color();
}

/// Clicks a cell as the user does.
void ClickCell(RusianTable* table, int row, int column)
{
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the table. The cell has to be scrolled into view, hence the page's generous window
    // size.
    const QRect cell = table->visualRect(table->Cells()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

const QColor White(255, 255, 255, 255);

TEST(RusianTable, AFreshTableIsWhiteAndEmptyAndSavesNothing)
{
    AnomalyPage page;
    // Six kinds of anomaly by sixteen teeth, the whole grid of one jaw.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 16; ++column) {
            EXPECT_TRUE(Text(page.upper, row, column).isEmpty());
            EXPECT_EQ(Background(page.upper, row, column), White);
        }
    // A non-zero marker in every place of both jaws. If saving wrote 0 for cells nobody touched,
    // the marker would be gone; with a record left at 0 such a write would not show.
    for (auto& jaw : page.card.ToothAnomalies)
        for (auto& row : jaw)
            row.fill(7);
    page.upper->SaveToCard(&page.card);
    page.lower->SaveToCard(&page.card);
    for (const auto& jaw : page.card.ToothAnomalies)
        for (const auto& row : jaw)
            for (const int code : row)
                EXPECT_EQ(code, 7);
    // Headers: the jaw's teeth, the kinds of anomaly.
    EXPECT_EQ(page.upper->Cells()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("18"));
    // The column order crosses the midline here: 18 down to 11 take columns 0 to 7, so column 8
    // starts the other side with 21.
    EXPECT_EQ(page.upper->Cells()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("21"));
    EXPECT_EQ(page.lower->Cells()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("38"));
    EXPECT_EQ(page.lower->Cells()->headerData(15, Qt::Horizontal).toString(), QStringLiteral("48"));
    EXPECT_EQ(page.lower->Cells()->headerData(4, Qt::Vertical).toString(), QStringLiteral("сроков прорез"));
}

TEST(RusianTable, StoredCodesAreShownAndUnknownOnesAreKept)
{
    // One stored code and how it must look. The same number means different things by row: 2 is
    // "П" on blue in row 4 but "АВ" on yellow in row 5.
    struct Case {
        bool upper;
        int row;
        int column;
        int code;
        QString text;
        QColor colour;
    };
    const Case cases[] = {
        {false, 1, 0, 1, QStringLiteral("+"), QColor(255, 255, 0)},
        {true, 3, 8, 9, QStringLiteral("Пр"), QColor(246, 12, 12)},
        {true, 3, 0, 1, QStringLiteral("В"), QColor(244, 12, 66)},
        {true, 3, 15, 10, QStringLiteral("Рт"), QColor(246, 12, 246)},
        {false, 4, 3, 3, QStringLiteral("РУ"), QColor(0, 128, 0)},
        {false, 5, 7, 2, QStringLiteral("АВ"), QColor(255, 255, 0)},
        {true, 5, 2, 3, QStringLiteral("СК"), QColor(128, 128, 128)},
        {true, 4, 4, 2, QStringLiteral("П"), QColor(0, 0, 255)},
        {true, 3, 5, 11, QString(), White}, // no such position code
        {false, 0, 9, 2, QString(), White},
    };
    AnomalyPage page;
    // All codes are put into the record before either table loads, the upper jaw at index 0 and
    // the lower at 1.
    for (const Case& c : cases)
        page.card.ToothAnomalies[c.upper ? 0 : 1][static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.code;
    page.upper->LoadFromCard(&page.card);
    page.lower->LoadFromCard(&page.card);
    for (const Case& c : cases) {
        const RusianTable* table = c.upper ? page.upper : page.lower;
        EXPECT_EQ(Text(table, c.row, c.column), c.text) << c.row << ',' << c.column;
        EXPECT_EQ(Background(table, c.row, c.column), c.colour) << c.row << ',' << c.column;
    }
    Tovo::Test::Screenshot(&page.window, QStringLiteral("anomalies_loaded"));
    // Saved back unchanged, the unknown codes included.
    const RusianCardData::AnomalyTable stored = page.card.ToothAnomalies;
    // The comparison is with a copy taken before saving. The codes 11 in row 3 and 2 in row 0 show
    // as blank white cells, so a save that derived codes from the shown text would turn them into
    // 0 and fail.
    page.upper->SaveToCard(&page.card);
    page.lower->SaveToCard(&page.card);
    EXPECT_EQ(page.card.ToothAnomalies, stored);
}

TEST(RusianTable, EachRowsMenuSetsItsCodesAndTheyReachTheRecord)
{
    // The entry is the full menu line to pick, the text its short form in the cell. The code is
    // the entry's place in its row's menu counted from 1: "Т - тортоаномалия" is seventh, so 7.
    struct Case {
        int row;
        int column;
        QString entry;
        QString text;
        QColor colour;
        int code;
    };
    // Each case uses another cell, since a click on the cell that is already current opens no
    // menu.
    const Case cases[] = {
        {0, 0, QStringLiteral("+"), QStringLiteral("+"), QColor("yellow"), 1},
        {2, 15, QStringLiteral("+"), QStringLiteral("+"), QColor("yellow"), 1},
        {3, 4, QStringLiteral("Т - тортоаномалия"), QStringLiteral("Т"), QColor(198, 244, 12), 7},
        {3, 6, QStringLiteral("Тр - транспозиция"), QStringLiteral("Тр"), QColor(246, 184, 12), 8},
        {4, 9, QStringLiteral("Р - ретенция"), QStringLiteral("Р"), QColor("red"), 1},
        {5, 11, QStringLiteral("АП - адентия первичная"), QStringLiteral("АП"), QColor("cyan"), 1},
    };
    // Shared by rows 0 to 2. In this and the menus below, the last entry clears the cell instead
    // of setting a code.
    const QStringList plusMenu = {QStringLiteral("+"), QStringLiteral("удалять")};
    const QStringList positionMenu = {
        QStringLiteral("В - вестибулярное"), QStringLiteral("О - оральное"),       QStringLiteral("Д - дистальное"),
        QStringLiteral("М - мезиальное"),    QStringLiteral("С - супраположение"), QStringLiteral("И - инфраположение"),
        QStringLiteral("Т - тортоаномалия"), QStringLiteral("Тр - транспозиция"), QStringLiteral("Пр - протрузия"),
        QStringLiteral("Рт - ретрузия"),     QStringLiteral("удалять")};
    const QStringList eruptionMenu = {QStringLiteral("Р - ретенция"), QStringLiteral("П - персистентный"),
                                      QStringLiteral("РУ - раннее удаление"), QStringLiteral("удалять")};
    const QStringList numberMenu = {QStringLiteral("АП - адентия первичная"), QStringLiteral("АВ - адентия вторичная"),
                                    QStringLiteral("СК - сверхкомплектный"), QStringLiteral("удалять")};
    AnomalyPage page;
    for (const Case& c : cases) {
        // Set up before the click, because the checks straight after the click already expect the
        // menu to have been opened and answered.
        MenuChoice menu(c.entry);
        ClickCell(page.lower, c.row, c.column);
        ASSERT_TRUE(menu.Opened()) << c.row << ',' << c.column;
        const QStringList& entries = c.row <= 2 ? plusMenu : c.row == 3 ? positionMenu : c.row == 4 ? eruptionMenu : numberMenu;
        EXPECT_EQ(menu.Entries(), entries);
        EXPECT_EQ(Text(page.lower, c.row, c.column), c.text);
        EXPECT_EQ(Background(page.lower, c.row, c.column), c.colour);
    }
    Tovo::Test::Screenshot(&page.window, QStringLiteral("anomalies_chosen"));
    // Only the lower table is saved, so the upper jaw must still hold the zeros of a fresh record.
    page.lower->SaveToCard(&page.card);
    for (const Case& c : cases)
        EXPECT_EQ(page.card.ToothAnomalies[1][static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)], c.code);
    // The upper jaw's arrays are the upper table's alone.
    for (const auto& row : page.card.ToothAnomalies[0])
        for (const int code : row)
            EXPECT_EQ(code, 0);

    // Back in a new table from the record; clearing a cell stores 0.
    RusianTable again(false, nullptr);
    // This table is neither shown nor given a parent; loading fills its model, which is all that
    // Text reads.
    again.LoadFromCard(&page.card);
    for (const Case& c : cases)
        EXPECT_EQ(Text(&again, c.row, c.column), c.text);
    // The loop left (5, 11) current, so clicking (3, 4) changes the current cell and opens its
    // menu again.
    MenuChoice clear(QStringLiteral("удалять"));
    ClickCell(page.lower, 3, 4);
    ASSERT_TRUE(clear.Opened());
    EXPECT_EQ(Background(page.lower, 3, 4), White);
    page.lower->SaveToCard(&page.card);
    // The record held 7 here from the first save. A cleared cell has to overwrite it with 0,
    // unlike an untouched blank cell, which leaves the record as it is.
    EXPECT_EQ(page.card.ToothAnomalies[1][3][4], 0);
    EXPECT_EQ(page.card.ToothAnomalies[1][3][6], 8);
}

TEST(RusianTable, ArrowKeysOpenTheMenuOfEachNewCell)
{
    AnomalyPage page;
    {
        // The inner block ends this helper's life before the steps set up their own, so that two
        // do not wait for a menu at once.
        MenuChoice first(QStringLiteral("+"));
        ClickCell(page.upper, 1, 3);
        ASSERT_TRUE(first.Opened());
    }
    // The cell expected to be current after the key, and the first menu entry, which tells the
    // menus of the different rows apart.
    struct Step {
        Qt::Key key;
        int row;
        int column;
        QString firstEntry;
    };
    // The walk starts at the clicked cell (1, 3) and goes right, three rows down and left. It
    // passes from the plus rows into rows 3 and 4, so the menu must follow the row.
    const Step steps[] = {
        {Qt::Key_Right, 1, 4, QStringLiteral("+")},
        {Qt::Key_Down, 2, 4, QStringLiteral("+")},
        {Qt::Key_Down, 3, 4, QStringLiteral("В - вестибулярное")},
        {Qt::Key_Down, 4, 4, QStringLiteral("Р - ретенция")},
        {Qt::Key_Left, 4, 3, QStringLiteral("Р - ретенция")},
    };
    for (const Step& step : steps) {
        MenuChoice menu(QString{}); // closed without a choice
        QTest::keyClick(page.upper, step.key);
        ASSERT_TRUE(menu.Opened()) << step.row << ',' << step.column;
        // value(0) yields an empty string for an empty list, so a menu without entries fails the
        // check and does not stop the program.
        EXPECT_EQ(menu.Entries().value(0), step.firstEntry);
        EXPECT_EQ(page.upper->currentIndex(), page.upper->Cells()->index(step.row, step.column));
        EXPECT_TRUE(Text(page.upper, step.row, step.column).isEmpty()); // nothing chosen
    }
    // The code chosen at the start is still there after the walk moved away from its cell.
    EXPECT_EQ(Text(page.upper, 1, 3), QStringLiteral("+"));
}

TEST(RusianTable, AfterAChoiceTheSelectionGoesAndTheCellStaysCurrent)
{
    AnomalyPage page;
    {
        MenuChoice menu(QStringLiteral("Пр - протрузия"));
        ClickCell(page.upper, 3, 8);
        ASSERT_TRUE(menu.Opened());
    }
    const QModelIndex cell = page.upper->Cells()->index(3, 8);
    // Polled, so the test does not depend on the selection being gone the moment the click
    // returns.
    EXPECT_TRUE(Tovo::Test::WaitUntil([&] { return page.upper->selectionModel()->selectedIndexes().isEmpty(); }));
    // Qt keeps the current index apart from the selection, so clearing one must not move the
    // other; arrow keys go on from this cell.
    EXPECT_EQ(page.upper->currentIndex(), cell);
    // The cell keeps its colour under the transparent selection.
    const QRect shown = page.upper->visualRect(cell);
    // The grabbed image and visualRect share the viewport's coordinates. Three pixels in from the
    // corner avoids the cell's border; the expected fill for "Пр" is (246, 12, 12).
    const QColor under = page.upper->viewport()->grab().toImage().pixelColor(shown.left() + 3, shown.top() + 3);
    EXPECT_TRUE(Tovo::Test::IsRed(under)) << under.name().toStdString();
    // Clicking the current cell again opens nothing.
    MenuChoice none(QStringLiteral("+"));
    ClickCell(page.upper, 3, 8);
    EXPECT_FALSE(none.Opened());
    EXPECT_EQ(Text(page.upper, 3, 8), QStringLiteral("Пр"));
}

TEST(RusianTable, TabbingIntoATableOpensTheMenuOfItsFirstCell)
{
    AnomalyPage page;
    // Waits for the real focus, which arrives with window activation, so that Tab leaves from the
    // line edit.
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return page.before->hasFocus(); }));
    MenuChoice menu(QStringLiteral("+"));
    QTest::keyClick(page.before, Qt::Key_Tab);
    ASSERT_TRUE(menu.Opened());
    // Asks the window for its focus widget and not the table for hasFocus, which would also need
    // the window to be active after the menu closed.
    EXPECT_EQ(page.window.focusWidget(), page.upper);
    EXPECT_EQ(Text(page.upper, 0, 0), QStringLiteral("+"));
    EXPECT_EQ(Background(page.upper, 0, 0), QColor("yellow"));
}

} // namespace RusianTableTestCases
