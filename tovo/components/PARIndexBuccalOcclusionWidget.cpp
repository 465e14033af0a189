/*
 * Offers three independent exclusive choices and translates between their buttons and plain
 * integers. The constructor creates the groups through the base panel, and the setters and getters
 * then work on those groups alone, with no copy of the values kept here. The position of a caption
 * in its list is the value of its button, and -1 stands for no choice.
 */
#include "tovo/components/PARIndexBuccalOcclusionWidget.h"

#include <QButtonGroup>

namespace Tovo::Components {

// The title can be translated before the base class is built because tr is a static function.
PARIndexBuccalOcclusionWidget::PARIndexBuccalOcclusionWidget(QWidget* parent)
    : PARIndexPanel(tr("Buccal occlusion"), parent)
{
    setObjectName(QStringLiteral("PARIndexBuccalOcclusionWidget"));
    // Values follow the order of the captions: "Good interdigitation" is 0 and "Half a unit" is 2.
    // Inserting a caption in the middle would change the meaning of the values after it.
    // QT_TRANSLATE_NOOP only marks a text for extraction, so the context named here has to match
    // the one used when the text is looked up.
    m_AnteroPosterior = AddChoice(tr("Antero-posterior"),
                                  {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Good interdigitation"),
                                   QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Less than half a unit"),
                                   QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Half a unit")});
    m_Vertical = AddChoice(tr("Vertical"), {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "No open bite"),
                                            QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel",
                                                              "Lateral open bite on two teeth or more")});
    m_Transverse = AddChoice(tr("Transverse"),
                             {QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "No crossbite"),
                              QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Crossbite tendency"),
                              QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "Single tooth in crossbite"),
                              QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "More than one tooth in crossbite"),
                              QT_TRANSLATE_NOOP("Tovo::Components::PARIndexPanel", "More than one tooth in scissor bite")});
}

void PARIndexBuccalOcclusionWidget::SetAnteroPosterior(int value)
{
    SetChoice(*m_AnteroPosterior, value);
}

void PARIndexBuccalOcclusionWidget::SetVertical(int value)
{
    SetChoice(*m_Vertical, value);
}

void PARIndexBuccalOcclusionWidget::SetTransverse(int value)
{
    SetChoice(*m_Transverse, value);
}

int PARIndexBuccalOcclusionWidget::GetAnteroPosterior() const
{
    // Each group is read on its own, so one may give -1 while the other two already hold an
    // answer.
    return GetChoice(*m_AnteroPosterior);
}

int PARIndexBuccalOcclusionWidget::GetVertical() const
{
    return GetChoice(*m_Vertical);
}

int PARIndexBuccalOcclusionWidget::GetTransverse() const
{
    return GetChoice(*m_Transverse);
}

} // namespace Tovo::Components
