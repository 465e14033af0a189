/*
 * Shows pairs of label and value in a two-column table that has no headers and cannot be edited.
 * It adds nothing up: the caller formats both texts, and rows appear in the order of the AddRow
 * calls. Clear must come before a new set of rows, or they pile up below the old ones.
 */
#include "tovo/components/PARIndexSegmentSumWidget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Tovo::Components {

PARIndexSegmentSumWidget::PARIndexSegmentSumWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PARIndexSegmentSumWidget"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Contact point scores")), this));
    m_Table = new QTableWidget(0, 2, this);
    m_Table->setObjectName(QStringLiteral("segmentTable"));
    m_Table->horizontalHeader()->hide();
    m_Table->verticalHeader()->hide();
    // Matches the row height that AddRow sets; the minimum table height below counts on the same
    // 24 pixels.
    m_Table->verticalHeader()->setMinimumSectionSize(24);
    m_Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_Table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Six rows of 24 pixels and 4 for the frame, 148 in all; when the table gets no more height,
    // further rows scroll.
    m_Table->setMinimumHeight(6 * 24 + 4);
    // Room for a caption like "Segment (15-16)" and its score.
    m_Table->setMinimumWidth(m_Table->fontMetrics().horizontalAdvance(QStringLiteral("Segment (15-16)")) * 3 / 2 + 60);
    layout->addWidget(m_Table);
    auto* close = new QPushButton(tr("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void PARIndexSegmentSumWidget::Clear()
{
    m_Table->clearContents();
    m_Table->setRowCount(0);
}

void PARIndexSegmentSumWidget::AddRow(const QString& label, const QString& value)
{
    // The count before growing is the new row's index: with 3 rows the new one is row 3 and the
    // count becomes 4.
    const int row = m_Table->rowCount();
    m_Table->setRowCount(row + 1);
    m_Table->setRowHeight(row, 24);
    const QString texts[] = {label, value};
    for (int column = 0; column < 2; ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        // Both colours are fixed, so the text contrasts with its cell whatever the palette.
        item->setBackground(QColor(106, 115, 145));
        item->setForeground(QColor(0, 0, 0));
        // The table takes ownership of the item, and clearContents deletes it later.
        m_Table->setItem(row, column, item);
    }
}

} // namespace Tovo::Components
