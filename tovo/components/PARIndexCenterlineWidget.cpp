/*
 * Presents one exclusive choice of three grades, whose button positions serve as the values 0 to
 * 2, and keeps no copy of the value beside the button group.
 */
#include "tovo/components/PARIndexCenterlineWidget.h"

#include <QButtonGroup>

namespace Tovo::Components {

PARIndexCenterlineWidget::PARIndexCenterlineWidget(QWidget* parent) : PARIndexPanel(tr("Centreline"), parent)
{
    setObjectName(QStringLiteral("PARIndexCenterlineWidget"));
    // The grades run from the smallest discrepancy to the largest, so a coincident centreline is 0
    // and more than half an incisor width is 2; reordering them would change what a value means.
    m_Centerline = AddChoice(tr("Discrepancy with the lower centreline"),
                             {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Coincident, up to a quarter of the lower incisor width"),
                              QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "A quarter to a half of the lower incisor width"),
                              QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "More than half of the lower incisor width")});
}

void PARIndexCenterlineWidget::SetCenterline(int value)
{
    SetChoice(*m_Centerline, value);
}

int PARIndexCenterlineWidget::GetCenterline() const
{
    return GetChoice(*m_Centerline);
}

} // namespace Tovo::Components
