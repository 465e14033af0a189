#pragma once
// The tooth anomaly table of the orthodontic card for one jaw: six kinds of anomaly (colour,
// structure, shape, position, time of eruption, number of teeth) by sixteen teeth. A cell is
// filled from a menu of its row's codes that opens as soon as the cell becomes current; it then
// shows the code's short text on the code's colour.

#include <QModelIndex>
#include <QTableView>

#include <array>

class QAction;
class QMenu;
class QStandardItemModel;

namespace Tovo::Studies {
class RusianCardData;
}

namespace Tovo::Components {

class RusianTable : public QTableView
{
    Q_OBJECT
public:
    static constexpr int Rows = 6;
    static constexpr int Columns = 16;

    RusianTable(bool upperJaw, QWidget* parent);

    /// Shows the record's codes of the table's jaw.
    void LoadFromCard(const Studies::RusianCardData* card);
    /// Stores the cells' codes into the record's arrays of the table's jaw; a cell that shows no
    /// known code leaves its element as it is.
    void SaveToCard(Studies::RusianCardData* card) const;

    QStandardItemModel* Cells() const { return m_Model; }
    /// The menu of the cell that was last made current; null before the first.
    QMenu* CodeMenu() const { return m_Menu; }

public slots:
    void ActionTriggered(QAction* action);
    void updateSelection();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void ShowCode(int row, int column, int code);

    QMenu* m_Menu = nullptr;
    QStandardItemModel* m_Model;
    QModelIndex m_Target;
    bool m_UpperJaw;
    /// Position codes 1-10, eruption codes 1-3, number codes 1-3, "+", clear.
    std::array<QAction*, 18> m_Actions{};
};

} // namespace Tovo::Components
