/*
 * Lays text fields over the drawing and copies their texts to or from the record only when
 * LoadFromCard or SaveToCard is called, so typing alone leaves the record unchanged.
 */
#include "tovo/components/russiancard/RussianFootPicture.h"

#include "tovo/components/russiancard/RussianCardLayout.h"
#include "tovo/studies/RusianCardData.h"

#include <QTextEdit>

namespace Tovo::Components {

namespace Layout = RussianCardLayout;

RussianFootPicture::RussianFootPicture(Studies::RusianCardData* card, QWidget* parent)
    : RussianCardPicture(card, QStringLiteral(":/resources/russianfoot.PNG"), Layout::FootPictureSize, 0, {}, parent)
{
    for (std::size_t k = 0; k < m_Fields.size(); ++k) {
        // The widget is the parent and deletes the field; it also makes the geometry relative to
        // the drawing's corner.
        m_Fields[k] = new QTextEdit(this);
        m_Fields[k]->setGeometry(Layout::FootFieldRects()[k]);
    }
}

void RussianFootPicture::LoadFromCard()
{
    if (!m_Card)
        return;
    for (std::size_t k = 0; k < m_Fields.size(); ++k)
        m_Fields[k]->setPlainText(QString::fromStdWString(m_Card->Posturography[k]));
}

// The fields start empty, so saving before the first load replaces the record's texts with empty
// ones.
void RussianFootPicture::SaveToCard()
{
    if (!m_Card)
        return;
    for (std::size_t k = 0; k < m_Fields.size(); ++k)
        m_Card->Posturography[k] = m_Fields[k]->toPlainText().toStdWString();
}

} // namespace Tovo::Components
