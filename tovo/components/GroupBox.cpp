/*
 * Folds and unfolds a content widget on a click, with the hover flag deciding whether a click
 * counts. Enter and move events set that flag through setHover, which also switches style and
 * cursor, and the press handler only reads it.
 */
#include "tovo/components/GroupBox.h"

#include <QMouseEvent>

namespace Tovo::Components {

namespace {

constexpr int kTitleStripBottom = 11;

QString& HoverStyleSheet()
{
    static QString styleSheet;
    return styleSheet;
}

} // namespace

// Without tracking, moves would arrive only while a button is held, and the title strip could not
// react to hovering.
GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) { setMouseTracking(true); }

void GroupBox::SetHoverStyleSheet(const QString& styleSheet) { HoverStyleSheet() = styleSheet; }

QString GroupBox::GetHoverStyleSheet() { return HoverStyleSheet(); }

void GroupBox::SetContentWidget(QWidget* widget) { content = widget; }

void GroupBox::SetExpanded(bool value)
{
    if (!content)
        return;
    content->setVisible(value);
    expanded = value;
}

void GroupBox::setHover(bool value)
{
    hover = value;
    setStyleSheet(value ? HoverStyleSheet() : QString());
    setCursor(value ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GroupBox::enterEvent(QEvent*)
{
    // An expanded box waits for a move to tell whether the cursor is in the title strip.
    if (expanded || !isEnabled())
        hover = false;
    else
        setHover(true);
}

void GroupBox::leaveEvent(QEvent*) { setHover(false); }

void GroupBox::mouseMoveEvent(QMouseEvent* event)
{
    if (expanded)
        setHover(event->pos().y() <= kTitleStripBottom);
}

void GroupBox::mousePressEvent(QMouseEvent*)
{
    if (!hover)
        return;
    if (content) {
        expanded = !expanded;
        content->setVisible(expanded);
    }
    emit ColapseChanged();
}

} // namespace Tovo::Components
