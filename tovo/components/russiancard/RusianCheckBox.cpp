/*
 * Entering and leaving the check box each set a style sheet on the target widget and repaint it at
 * once, before QCheckBox handles the event.
 */
#include "tovo/components/russiancard/RusianCheckBox.h"

namespace Tovo::Components {

RusianCheckBox::RusianCheckBox(QWidget* highlightTarget, QWidget* parent)
    : QCheckBox(parent), m_HighlightTarget(highlightTarget)
{
}

void RusianCheckBox::enterEvent(QEvent* event)
{
    PaintTarget(QStringLiteral("background-color: red;"));
    QCheckBox::enterEvent(event);
}

void RusianCheckBox::leaveEvent(QEvent* event)
{
    PaintTarget(QStringLiteral("background-color: none;"));
    QCheckBox::leaveEvent(event);
}

void RusianCheckBox::PaintTarget(const QString& styleSheet)
{
    // The QPointer turns null when the target is destroyed, so this covers both no target and a
    // vanished one.
    if (!m_HighlightTarget)
        return;
    // This replaces the target's whole style sheet, so a style of its own would be lost after the
    // first hover.
    m_HighlightTarget->setStyleSheet(styleSheet);
    m_HighlightTarget->repaint();
}

} // namespace Tovo::Components
