// The tables of the card's instrumental examinations: electromyography (22.2), myotonometry
// (22.3) and periotestometry (22.4). Every cell is a line edit whose text is kept as typed.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/studies/RusianCardData.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace Tovo::Components {

namespace {

/// A label in the grid, centred in its cells unless told otherwise (no alignment fills them).
QLabel* AddGridLabel(QGridLayout* grid, QWidget* parent, const char* text, int row, int column, int rows = 1,
                     int columns = 1, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    grid->addWidget(label, row, column, rows, columns, alignment);
    return label;
}

// The loop length comes from the card's array, and the vector is indexed without a bounds check.
// It must therefore hold at least N edits, none of them null; change a grid's size and its array
// together.
template <std::size_t N>
void ShowCellTexts(const std::vector<QLineEdit*>& cells, const std::array<std::wstring, N>& texts)
{
    for (std::size_t index = 0; index < N; ++index)
        cells[index]->setText(QString::fromStdWString(texts[index]));
}

// The counterpart of ShowCellTexts, with the same index on both sides, so a text returns to the
// slot it was loaded from. An emptied cell overwrites the old text with an empty string.
template <std::size_t N>
void StoreCellTexts(const std::vector<QLineEdit*>& cells, std::array<std::wstring, N>& texts)
{
    for (std::size_t index = 0; index < N; ++index)
        texts[index] = cells[index]->text().toStdWString();
}

} // namespace

QWidget* RusianCardWizard::BuildItem22_2Page(QWidget* parent)
{
    // The position of a test here, and of a muscle in the next table, goes into the cell index
    // below. Reordering the captions alone would put other names beside values already stored.
    static const char* const tests[] = {u8"Покой нижней челюсти",
                                        u8"Превичный контакт пар\nзубов-антагонистов",
                                        u8"Множественные, повторяющиеся\nконтакты зубных рядов",
                                        u8"Глотание",
                                        u8"Максимальное смыкание\nзубных рядов",
                                        u8"Максимальное смыкание\nзубных рядов с ватными валиками"};
    static const char* const muscles[] = {u8"Височная", u8"Жевательная", u8"Надподъязычная",
                                          u8"Грудино-ключично-сосцевидная"};
    static const char* const numbers[] = {"1.", "2.", "3.", "4.", "5.", "6."};
    const PageFrame frame = StartPage(Item22_2, parent, QString::fromUtf8(u8"22.2. Электромиография"));
    auto* grid = new QGridLayout(frame.box);
    QWidget* box = frame.box;
    // The headings take rows 0 to 2. The number stands in column 0, the test in columns 1 to 4,
    // the muscle in 5 to 8 and the readings in 9 to 16, two grid columns to a reading.
    AddGridLabel(grid, box, u8"№", 0, 0, 3, 1);
    AddGridLabel(grid, box, u8"Проба", 0, 1, 3, 4);
    AddGridLabel(grid, box, u8"Мышца", 0, 5, 3, 4);
    AddGridLabel(grid, box, u8"Показание (мкВ)", 0, 9, 1, 8);
    AddGridLabel(grid, box, u8"Справа", 1, 9, 1, 4);
    AddGridLabel(grid, box, u8"Слева", 1, 13, 1, 4);
    // Readings 0 and 1 belong to the right side, 2 and 3 to the left, and even ones are "before".
    // They start at grid columns 9, 11, 13 and 15.
    for (int column = 0; column < 4; ++column)
        AddGridLabel(grid, box, column % 2 ? u8"после" : u8"до", 2, 9 + 2 * column, 1, 2);
    // 6 tests with 4 muscles and 4 readings make 96 cells. The vector gets its full size first
    // because the loops below write by index.
    m_ElectromyographyEdits.assign(96, nullptr);
    for (int test = 0; test < 6; ++test) {
        // A test takes four rows, one for a muscle: test 0 starts at row 4 and test 5 at row 24,
        // ending at row 27.
        const int firstRow = 4 + 4 * test;
        AddGridLabel(grid, box, numbers[test], firstRow, 0, 4, 1);
        AddGridLabel(grid, box, tests[test], firstRow, 1, 4, 4, Qt::AlignLeft | Qt::AlignVCenter);
        for (int muscle = 0; muscle < 4; ++muscle) {
            AddGridLabel(grid, box, muscles[muscle], firstRow + muscle, 5, 1, 4);
            for (int column = 0; column < 4; ++column) {
                auto* edit = new QLineEdit(box);
                grid->addWidget(edit, firstRow + muscle, 9 + 2 * column, 1, 2);
                // The reading varies fastest, then the muscle, then the test. Test 2, muscle 1,
                // column 3 gives 32 + 4 + 3 = 39; on screen that is row 13, grid column 15, the
                // left side's "after".
                m_ElectromyographyEdits[static_cast<std::size_t>(16 * test + 4 * muscle + column)] = edit;
            }
        }
    }
    FinishPage(frame);
    ShowCellTexts(m_ElectromyographyEdits, m_Card->Electromyography);
    return frame.page;
}

void RusianCardWizard::StoreItem22_2Page()
{
    StoreCellTexts(m_ElectromyographyEdits, m_Card->Electromyography);
}

QWidget* RusianCardWizard::BuildItem22_3Page(QWidget* parent)
{
    static const char* const states[] = {u8"Покой", u8"Первый контакт зубов", u8"Максимальное сокращение"};
    const PageFrame frame = StartPage(Item22_3, parent, QString::fromUtf8(u8"22.3. Миотонометрия"));
    auto* grid = new QGridLayout(frame.box);
    QWidget* box = frame.box;
    AddGridLabel(grid, box, u8"Исследование", 0, 0, 2, 1, {});
    // The left side is shown first; the record keeps the right side first.
    AddGridLabel(grid, box, u8"Слева", 0, 1, 1, 3);
    AddGridLabel(grid, box, u8"Справа", 0, 4, 1, 3);
    // 3 states, 2 sides and 3 examinations make 18 cells.
    m_MyotonometryEdits.assign(18, nullptr);
    for (int state = 0; state < 3; ++state) {
        // The three states are captioned twice, in columns 1 to 3 for the left side and 4 to 6 for
        // the right, matching the spans of the two side headings.
        AddGridLabel(grid, box, states[state], 1, 1 + state, 1, 1, {});
        AddGridLabel(grid, box, states[state], 1, 4 + state, 1, 1, {});
    }
    static const char* const examinations[] = {"1", "2", "3"};
    for (int examination = 0; examination < 3; ++examination) {
        AddGridLabel(grid, box, examinations[examination], 2 + examination, 0, 1, 1, {});
        for (int state = 0; state < 3; ++state) {
            for (int side = 0; side < 2; ++side) { // 0 right, 1 left
                auto* edit = new QLineEdit(box);
                grid->addWidget(edit, 2 + examination, side == 0 ? 4 + state : 1 + state);
                // The record's order differs from the screen's: the examination varies fastest,
                // then the side, then the state. State 1, left side, examination 2 gives 6 + 3 + 2
                // = 11, while its edit stands in row 4, column 2.
                m_MyotonometryEdits[static_cast<std::size_t>(6 * state + 3 * side + examination)] = edit;
            }
        }
    }
    FinishPage(frame);
    ShowCellTexts(m_MyotonometryEdits, m_Card->Myotonometry);
    return frame.page;
}

void RusianCardWizard::StoreItem22_3Page()
{
    StoreCellTexts(m_MyotonometryEdits, m_Card->Myotonometry);
}

QWidget* RusianCardWizard::BuildItem22_4Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item22_4, parent, QString::fromUtf8(u8"22.4. Периотестометрия"));
    auto* grid = new QGridLayout(frame.box);
    QWidget* box = frame.box;
    AddGridLabel(grid, box, u8"Дата", 0, 0, 1, 2, {});
    AddGridLabel(grid, box, u8"Значение", 0, 2, 1, 12);
    // The two jaw captions share rows 4 and 5 with the tooth numbers. Values of the upper jaw fill
    // rows 1 to 3 above them, those of the lower jaw rows 6 to 8 below.
    AddGridLabel(grid, box, u8"Верхняя челюсть", 4, 0, 1, 2, {});
    AddGridLabel(grid, box, u8"Нижняя челюсть", 5, 0, 1, 2, {});
    // The date edits are appended, not written by index, so pointers from an earlier build have to
    // be dropped first.
    m_PeriotestDateEdits.clear();
    for (int date = 0; date < 6; ++date) {
        m_PeriotestDateEdits.push_back(MakeDateEdit(box));
        // Dates 0 to 2 stand beside the upper jaw's rows 1 to 3, dates 3 to 5 beside the lower
        // jaw's rows 6 to 8; date 4, for example, lands in row 7.
        grid->addWidget(m_PeriotestDateEdits.back(), date < 3 ? 1 + date : 3 + date, 0, 1, 2);
    }
    // Teeth in the record's order: 11-16, 21-26, 31-36, 41-46. On screen each jaw runs from the
    // right molar to the left one: 16 ... 11 | 21 ... 26 above, 46 ... 41 | 31 ... 36 below.
    m_PeriotestEdits.assign(72, nullptr);
    for (int tooth = 0; tooth < 24; ++tooth) {
        // Six teeth make a quadrant, and both numbers count from 1. Tooth index 9 gives quadrant 2
        // and position 4, which is tooth 24.
        const int quadrant = tooth / 6 + 1;
        const int position = tooth % 6 + 1;
        const bool upper = quadrant <= 2;
        const bool patientsRight = quadrant == 1 || quadrant == 4;
        // The patient's right side is mirrored so that position 1 meets the midline: tooth 16 goes
        // to column 2, 11 to 7, 21 to 8 and 26 to 13. The twelve columns match the span of the
        // values heading.
        const int column = patientsRight ? 8 - position : 7 + position;
        // The digits need a named array: constData points into its buffer, which has to live until
        // AddGridLabel has made a QString from it.
        const QByteArray number = QByteArray::number(quadrant * 10 + position);
        AddGridLabel(grid, box, number.constData(), upper ? 4 : 5, column, 1, 1, {});
        for (int row = 0; row < 3; ++row) {
            auto* edit = new QLineEdit(box);
            grid->addWidget(edit, (upper ? 1 : 6) + row, column);
            // A tooth keeps its three values together. Tooth 31 has index 12 and so uses cells 36
            // to 38; the last value of tooth 46 is 3 * 23 + 2 = 71.
            m_PeriotestEdits[static_cast<std::size_t>(3 * tooth + row)] = edit;
        }
    }
    FinishPage(frame);
    // The number of edits sets the loop length, so PeriotestDates must have an entry for each of
    // the six.
    for (std::size_t date = 0; date < m_PeriotestDateEdits.size(); ++date)
        ShowDate(m_PeriotestDateEdits[date], m_Card->PeriotestDates[date]);
    ShowCellTexts(m_PeriotestEdits, m_Card->PeriotestValues);
    return frame.page;
}

// Dates are read back by position, the first three being those of the upper jaw, and then the
// values in the cell order set up by the build method.
void RusianCardWizard::StoreItem22_4Page()
{
    for (std::size_t date = 0; date < m_PeriotestDateEdits.size(); ++date)
        m_Card->PeriotestDates[date] = DateOf(m_PeriotestDateEdits[date]);
    StoreCellTexts(m_PeriotestEdits, m_Card->PeriotestValues);
}

} // namespace Tovo::Components
