/*
 * Fills one jaw's grid of anomaly codes from pop-up menus and converts between the cell texts and
 * the numbers kept in the card. The constructor builds one set of actions; making a cell current
 * puts its row's slice of them into a menu, and the chosen action writes a text and a colour into
 * the remembered cell. Loading shows number n as entry n - 1 of the row's code list, and saving
 * finds the number again by comparing texts. Between a load and a save the edits live in the cells
 * alone.
 */
#include "tovo/components/russiancard/RusianTable.h"

#include "tovo/studies/RusianCardData.h"

#include <QMenu>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTimer>

#include <vector>

namespace Tovo::Components {

namespace {

// The text is both what a cell shows and the key by which SaveToCard finds the number again, so it
// must be unique within its list.
struct AnomalyCode {
    const wchar_t* text;
    QColor colour;
    const wchar_t* entry; ///< the menu entry
};

const QColor AnomalyWhite(255, 255, 255, 255);

/// The codes of each row kind, code n at index n - 1.
const std::vector<AnomalyCode>& AnomalyPlusCodes()
{
    static const std::vector<AnomalyCode> codes = {{L"+", QColor("yellow"), L"+"}};
    return codes;
}

const std::vector<AnomalyCode>& AnomalyPositionCodes()
{
    // The place in the list is the number stored in the card: В is 1, Тр is 8, Рт is 10.
    // Reordering entries would change the meaning of stored cards, and a new length would also
    // shift the slots in FirstAnomalyAction.
    static const std::vector<AnomalyCode> codes = {
        {L"В", QColor(244, 12, 66), L"В - вестибулярное"},   {L"О", QColor(244, 12, 144), L"О - оральное"},
        {L"Д", QColor(171, 12, 244), L"Д - дистальное"},     {L"М", QColor(78, 12, 244), L"М - мезиальное"},
        {L"С", QColor(12, 205, 244), L"С - супраположение"}, {L"И", QColor(12, 244, 86), L"И - инфраположение"},
        {L"Т", QColor(198, 244, 12), L"Т - тортоаномалия"},  {L"Тр", QColor(246, 184, 12), L"Тр - транспозиция"},
        {L"Пр", QColor(246, 12, 12), L"Пр - протрузия"},     {L"Рт", QColor(246, 12, 246), L"Рт - ретрузия"},
    };
    return codes;
}

const std::vector<AnomalyCode>& AnomalyEruptionCodes()
{
    static const std::vector<AnomalyCode> codes = {
        {L"Р", QColor("red"), L"Р - ретенция"},
        {L"П", QColor("blue"), L"П - персистентный"},
        {L"РУ", QColor("green"), L"РУ - раннее удаление"},
    };
    return codes;
}

const std::vector<AnomalyCode>& AnomalyNumberCodes()
{
    static const std::vector<AnomalyCode> codes = {
        {L"АП", QColor("cyan"), L"АП - адентия первичная"},
        {L"АВ", QColor("yellow"), L"АВ - адентия вторичная"},
        {L"СК", QColor("gray"), L"СК - сверхкомплектный"},
    };
    return codes;
}

const std::vector<AnomalyCode>& AnomalyRowCodes(int row)
{
    switch (row) {
    case 3: return AnomalyPositionCodes();
    case 4: return AnomalyEruptionCodes();
    case 5: return AnomalyNumberCodes();
    // Rows 0 to 2 share the single + code, so 1 is their only code besides 0.
    default: return AnomalyPlusCodes();
    }
}

/// Index in the table's actions of the first code of a row.
int FirstAnomalyAction(int row)
{
    // Each start is the total length of the lists before it: 10 position codes, then 3 and 3,
    // which puts + at 16 and the clear action at 17. If a start and the list lengths disagree,
    // actions overwrite one another in m_Actions.
    switch (row) {
    case 3: return 0;
    case 4: return 10;
    case 5: return 13;
    default: return 16;
    }
}

constexpr int ClearAnomalyAction = 17;

QIcon AnomalySwatch(const QColor& colour)
{
    QPixmap pixmap(100, 100);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

/// The record's array of a jaw's row.
template <typename Card>
auto& JawAnomalyCodes(Card* card, bool upperJaw, int row)
{
    // A template, so that LoadFromCard can read through a const card and SaveToCard can assign
    // through the returned reference.
    return card->ToothAnomalies[upperJaw ? 0 : 1][static_cast<std::size_t>(row)];
}

} // namespace

RusianTable::RusianTable(bool upperJaw, QWidget* parent) : QTableView(parent), m_UpperJaw(upperJaw)
{
    setObjectName(QStringLiteral("RussianTabble"));
    setMinimumHeight(200);
    // Row 0 stands here for rows 0 to 2, so the + action is created once and serves all three.
    for (const int row : {3, 4, 5, 0}) {
        const auto& codes = AnomalyRowCodes(row);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            // The table owns the actions; a menu only refers to them, so they outlive the menus
            // that currentChanged deletes.
            auto* action = new QAction(QString::fromWCharArray(codes[k].entry), this);
            if (row != 0)
                action->setIcon(AnomalySwatch(codes[k].colour));
            m_Actions[static_cast<std::size_t>(FirstAnomalyAction(row)) + k] = action;
        }
    }
    m_Actions[ClearAnomalyAction] = new QAction(QString::fromWCharArray(L"удалять"), this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
    m_Model = new QStandardItemModel(Rows, Columns, this);
    setModel(m_Model);
    const wchar_t* rowNames[Rows] = {L"цвета", L"структуры", L"формы", L"положения", L"сроков прорез", L"количества"};
    for (int row = 0; row < Rows; ++row)
        m_Model->setVerticalHeaderItem(row, new QStandardItem(QString::fromWCharArray(rowNames[row])));
    const std::array<int, Columns> upper = {18, 17, 16, 15, 14, 13, 12, 11, 21, 22, 23, 24, 25, 26, 27, 28};
    const std::array<int, Columns> lower = {38, 37, 36, 35, 34, 33, 32, 31, 41, 42, 43, 44, 45, 46, 47, 48};
    for (int column = 0; column < Columns; ++column)
        m_Model->setHorizontalHeaderItem(
            column, new QStandardItem(QString::number((m_UpperJaw ? upper : lower)[static_cast<std::size_t>(column)])));
    // No cell has content yet, so the header numbers decide the column widths.
    resizeColumnsToContents();
    // Every cell gets an item here; ShowCode and SaveToCard rely on item(row, column) not being
    // null.
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            auto* item = new QStandardItem;
            item->setBackground(AnomalyWhite);
            m_Model->setItem(row, column, item);
        }
    }
    // A fully transparent selection keeps the code's colour visible in the selected cell.
    setStyleSheet(QStringLiteral("selection-background-color: rgba(255, 255, 255, 0); text-align:center;"));
}

void RusianTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    const int row = current.row();
    // An invalid index has row -1; the previous menu and target then stay as they are.
    if (row < 0 || row >= Rows)
        return;
    delete m_Menu;
    m_Menu = new QMenu(this);
    const auto& codes = AnomalyRowCodes(row);
    for (std::size_t k = 0; k < codes.size(); ++k)
        m_Menu->addAction(m_Actions[static_cast<std::size_t>(FirstAnomalyAction(row)) + k]);
    m_Menu->addAction(m_Actions[ClearAnomalyAction]);
    connect(m_Menu, &QMenu::triggered, this, &RusianTable::ActionTriggered);
    // The target must be set before exec, which blocks in its own event loop while ActionTriggered
    // runs and reads it.
    m_Target = current;
    m_Menu->exec(viewport()->mapToGlobal(visualRect(current).bottomRight()));
}

void RusianTable::ActionTriggered(QAction* action)
{
    // Before any cell has been current the target is invalid and this gives null.
    QStandardItem* cell = m_Model->itemFromIndex(m_Target);
    if (cell) {
        if (action == m_Actions[ClearAnomalyAction]) {
            cell->setBackground(AnomalyWhite);
            cell->setText(QString(""));
        } else {
            // The target's row need not be checked, since its menu offered just that row's
            // actions. Slot 12, for example, is 10 + 2 and gives РУ of row 4.
            for (const int row : {0, 3, 4, 5}) {
                const auto& codes = AnomalyRowCodes(row);
                for (std::size_t k = 0; k < codes.size(); ++k) {
                    if (action != m_Actions[static_cast<std::size_t>(FirstAnomalyAction(row)) + k])
                        continue;
                    cell->setBackground(codes[k].colour);
                    cell->setText(QString::fromWCharArray(codes[k].text));
                }
            }
        }
    }
    // The selection is cleared from the event loop 250 ms later, after this slot has returned; the
    // timer does nothing if the table is gone by then.
    QTimer::singleShot(250, this, &RusianTable::updateSelection);
}

void RusianTable::updateSelection()
{
    clearSelection();
    selectionModel()->clearSelection();
    viewport()->update();
    viewport()->repaint();
}

void RusianTable::ShowCode(int row, int column, int code)
{
    QStandardItem* cell = m_Model->item(row, column);
    const auto& codes = AnomalyRowCodes(row);
    // A number outside the row's list leaves the cell unchanged: in row 5, code 2 shows АВ on
    // yellow, while code 4 has no effect.
    if (code == 0) {
        cell->setBackground(AnomalyWhite);
        cell->setText(QString(""));
    } else if (code >= 1 && code <= static_cast<int>(codes.size())) {
        const AnomalyCode& shown = codes[static_cast<std::size_t>(code - 1)];
        cell->setBackground(shown.colour);
        cell->setText(QString::fromWCharArray(shown.text));
    }
}

void RusianTable::LoadFromCard(const Studies::RusianCardData* card)
{
    if (!card)
        return;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            ShowCode(row, column, JawAnomalyCodes(card, m_UpperJaw, row)[static_cast<std::size_t>(column)]);
}

void RusianTable::SaveToCard(Studies::RusianCardData* card) const
{
    if (!card)
        return;
    for (int row = 0; row < Rows; ++row) {
        const auto& codes = AnomalyRowCodes(row);
        for (int column = 0; column < Columns; ++column) {
            const QVariant shown = m_Model->item(row, column)->data(Qt::DisplayRole);
            // An item whose text was never set returns an invalid variant, which is distinct from
            // an empty text: the first keeps the card's element, the second stores 0.
            if (!shown.isValid())
                continue;
            const QString text = shown.toString();
            auto& stored = JawAnomalyCodes(card, m_UpperJaw, row)[static_cast<std::size_t>(column)];
            if (text.isEmpty()) {
                stored = 0;
                continue;
            }
            // Whole texts are compared, so in row 3 Т gives 7 and Тр gives 8 although they begin
            // alike.
            for (std::size_t k = 0; k < codes.size(); ++k)
                if (text == QString::fromWCharArray(codes[k].text))
                    stored = static_cast<int>(k) + 1;
        }
    }
}

} // namespace Tovo::Components
