#pragma once
// Draws the rows of the uploader's message list over as many lines as they need within the
// list's width: broken at blanks where possible, and inside a word only when the word alone is
// wider than the row (a long file name), so no row is cut short.

#include <QStyledItemDelegate>

class MessageRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    /// The row's text, broken to the width the style gives it; used for its size and its drawing.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
