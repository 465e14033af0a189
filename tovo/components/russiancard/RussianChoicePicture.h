#pragma once
// A picture of the orthodontic card with three drawn variants of which at most one is chosen:
// clicking a variant's box chooses it and clears the other two, clicking the chosen box again
// clears it. The other flags are cleared only by such a click, never when a record is shown.

#include "tovo/components/russiancard/RussianCardPicture.h"
#include "tovo/components/russiancard/RussianCardLayout.h"

#include <array>

namespace Tovo::Components {

class RussianChoicePicture : public RussianCardPicture
{
    Q_OBJECT
public:
    /// The record's three flags of the item.
    using Flags = bool* (*)(Studies::RusianCardData& card);

protected:
    RussianChoicePicture(Studies::RusianCardData* card, Flags flags, const QString& resource, QSize minimum,
                         const std::array<RussianCardLayout::ChoiceRegion, 3>& regions, QWidget* parent);

    bool IsChosen(std::size_t k) const override;
    void Click(std::size_t k) override;

private:
    Flags m_Flags;
    std::array<int, 3> m_Choices; ///< the variant of each region
};

} // namespace Tovo::Components
