#pragma once
// The orthodontist's journal form of the orthodontic card: 48 independent boxes ticked and
// unticked by clicking.

#include "tovo/components/russiancard/RussianCardPicture.h"

namespace Tovo::Components {

class RussianJurnalPicture : public RussianCardPicture
{
    Q_OBJECT
public:
    RussianJurnalPicture(Studies::RusianCardData* card, QWidget* parent);

protected:
    bool IsChosen(std::size_t k) const override;
    void Click(std::size_t k) override;
};

} // namespace Tovo::Components
