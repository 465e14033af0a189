#pragma once
// The read-only PAR panel of one segment: the score of each contact point and their sum.

#include <QWidget>

class QTableWidget;

namespace Tovo::Components {

class PARIndexSegmentSumWidget : public QWidget {
    Q_OBJECT
public:
    explicit PARIndexSegmentSumWidget(QWidget* parent = nullptr);

    /// Empties the table.
    void Clear();
    /// Appends a row with label and value.
    void AddRow(const QString& label, const QString& value);

private:
    QTableWidget* m_Table = nullptr;
};

} // namespace Tovo::Components
