/*
 * Exchanges stored alpha values with those of a picture, pixel by pixel. Nothing is redrawn or
 * announced here.
 */
#include "tovo/history/components/HistoryCommandEditPicture.h"

#include <QImage>

namespace Tovo::History::Components {

HistoryCommandEditPicture::HistoryCommandEditPicture(HistorySet* owner, int kind, QImage* picture,
                                                     const AlphaMap& alphas)
    : HistoryCommand(owner), kind(kind), picture(picture), alphas(alphas)
{
}

void HistoryCommandEditPicture::BeginUpdate() {}

void HistoryCommandEditPicture::Swap()
{
    if (!picture || kind != 0)
        return;
    // Bound by reference, so assigning alpha updates the map itself. With 255 held and 0 in the
    // picture, the pixel becomes 255 and the map keeps 0 for the next Swap.
    for (auto& [position, alpha] : alphas) {
        const auto [x, y] = position;
        // Positions outside the picture are skipped and keep their held value.
        if (!picture->valid(x, y))
            continue;
        QColor colour = picture->pixelColor(x, y);
        const auto kept = static_cast<std::uint8_t>(colour.alpha());
        colour.setAlpha(alpha);
        picture->setPixelColor(x, y, colour);
        alpha = kept;
    }
}

void HistoryCommandEditPicture::EndUpdate() {}

void HistoryCommandEditPicture::Release() {}

} // namespace Tovo::History::Components
