#pragma once
// The growth prognosis of the facial skull on the orthodontic card: one of three drawn variants.

#include "tovo/components/russiancard/RussianChoicePicture.h"

namespace Tovo::Components {

class RussianCephalometryPicture : public RussianChoicePicture
{
    Q_OBJECT
public:
    RussianCephalometryPicture(Studies::RusianCardData* card, QWidget* parent);
};

} // namespace Tovo::Components
