#include "MessageRowDelegate.h"

#include <QApplication>
#include <QStyle>
#include <QTextLayout>

namespace {

// The text in lines no wider than width in font, joined by line separators; the text as it is
// when width is not positive.
QString BrokenToWidth(const QString& text, const QFont& font, int width)
{
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The blank a line was broken at ends it; it is not drawn.
        QString part = text.mid(line.textStart(), line.textLength());
        while (part.endsWith(QLatin1Char(' ')))
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    return lines.join(QChar(QChar::LineSeparator));
}

} // namespace

void MessageRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QWidget* widget = option->widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style keeps a margin on both sides of the text rectangle it gives.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).width() - 2 * margin;
    option->text = BrokenToWidth(option->text, option->font, width);
}
