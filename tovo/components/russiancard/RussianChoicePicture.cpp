/*
 * Toggles one of three flags in the card record, going from region index to flag index through
 * m_Choices because boxes may be listed in another order than the flags.
 */
#include "tovo/components/russiancard/RussianChoicePicture.h"

namespace Tovo::Components {

namespace {

std::vector<QRect> ChoiceRegionRects(const std::array<RussianCardLayout::ChoiceRegion, 3>& regions)
{
    return {regions[0].rect, regions[1].rect, regions[2].rect};
}

} // namespace

RussianChoicePicture::RussianChoicePicture(Studies::RusianCardData* card, Flags flags, const QString& resource,
                                           QSize minimum, const std::array<RussianCardLayout::ChoiceRegion, 3>& regions,
                                           QWidget* parent)
    : RussianCardPicture(card, resource, minimum, 2, ChoiceRegionRects(regions), parent), m_Flags(flags),
      m_Choices{regions[0].choice, regions[1].choice, regions[2].choice}
{
}

bool RussianChoicePicture::IsChosen(std::size_t k) const
{
    return m_Flags(*m_Card)[m_Choices[k]];
}

void RussianChoicePicture::Click(std::size_t k)
{
    bool* flags = m_Flags(*m_Card);
    // With the growth type regions, k = 2 gives choice 0, so the click toggles flags[0].
    const int chosen = m_Choices[k];
    flags[chosen] = !flags[chosen];
    // From true, false, false a click on choice 2 gives false, false, true, and a second click
    // clears all three. Clearing a flag leaves the others untouched.
    if (flags[chosen])
        for (int other = 0; other < 3; ++other)
            if (other != chosen)
                flags[other] = false;
}

} // namespace Tovo::Components
