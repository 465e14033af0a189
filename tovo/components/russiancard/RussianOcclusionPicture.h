#pragma once
// The position and inclination of the jaws on the orthodontic card: one of three drawn variants.

#include "tovo/components/russiancard/RussianChoicePicture.h"

namespace Tovo::Components {

class RussianOcclusionPicture : public RussianChoicePicture
{
    Q_OBJECT
public:
    RussianOcclusionPicture(Studies::RusianCardData* card, QWidget* parent);
};

} // namespace Tovo::Components
