/*
 * Gives the shared choice picture access to the GrowthPrognosisChoice flags through a lambda that
 * captures nothing and therefore converts to the plain function pointer type Flags.
 */
#include "tovo/components/russiancard/RussianCephalometryPicture.h"

#include "tovo/studies/RusianCardData.h"

namespace Tovo::Components {

RussianCephalometryPicture::RussianCephalometryPicture(Studies::RusianCardData* card, QWidget* parent)
    : RussianChoicePicture(
          card, [](Studies::RusianCardData& record) { return &record.GrowthPrognosisChoice[0]; },
          QStringLiteral(":/resources/rusiancephalometry.png"), RussianCardLayout::CephalometryPictureSize,
          RussianCardLayout::CephalometryRegions(), parent)
{
}

} // namespace Tovo::Components
