/*
 * Ties the drawn jaw variants to the first element of the card's JawPositionChoice; the lambda
 * looks the field up in whichever record it is given.
 */
#include "tovo/components/russiancard/RussianOcclusionPicture.h"

#include "tovo/studies/RusianCardData.h"

namespace Tovo::Components {

RussianOcclusionPicture::RussianOcclusionPicture(Studies::RusianCardData* card, QWidget* parent)
    : RussianChoicePicture(
          card, [](Studies::RusianCardData& record) { return &record.JawPositionChoice[0]; },
          QStringLiteral(":/resources/rusianoccluzion.png"), RussianCardLayout::OcclusionPictureSize,
          RussianCardLayout::OcclusionRegions(), parent)
{
}

} // namespace Tovo::Components
