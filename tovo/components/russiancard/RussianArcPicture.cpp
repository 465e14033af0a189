/*
 * Translates region indexes into the arch shapes kept in the card record and holds no choice of
 * its own, so each repaint reads the record again.
 */
#include "tovo/components/russiancard/RussianArcPicture.h"

#include "tovo/components/russiancard/RussianCardLayout.h"
#include "tovo/studies/RusianCardData.h"

#include <QCheckBox>

namespace Tovo::Components {

namespace Layout = RussianCardLayout;

namespace {

// Keeps the order of the table, so that an index k from the base class also finds the region's
// arch and shape.
std::vector<QRect> ArchRegionRects()
{
    std::vector<QRect> rects;
    for (const auto& region : Layout::ArchRegions())
        rects.push_back(region.rect);
    return rects;
}

} // namespace

RussianArcPicture::RussianArcPicture(Studies::RusianCardData* card, QCheckBox* upperNormal, QCheckBox* lowerNormal,
                                     QWidget* parent)
    : RussianCardPicture(card, QStringLiteral(":/resources/rusianmeasurearc.png"), Layout::ArcPictureSize, 5,
                         ArchRegionRects(), parent),
      m_UpperNormal(upperNormal), m_LowerNormal(lowerNormal)
{
}

bool RussianArcPicture::IsChosen(std::size_t k) const
{
    const auto& region = Layout::ArchRegions()[k];
    return (region.upper ? m_Card->UpperArchShape : m_Card->LowerArchShape) == region.shape;
}

void RussianArcPicture::Click(std::size_t k)
{
    const auto& region = Layout::ArchRegions()[k];
    auto& shape = region.upper ? m_Card->UpperArchShape : m_Card->LowerArchShape;
    // Region 4 is shape 3 of the upper arch: with 2 stored a click writes 3, and a second click
    // writes 0.
    shape = shape == region.shape ? 0 : region.shape;
}

void RussianArcPicture::AfterPress()
{
    // This also runs after a press that hit no box. An arch back at 0 leaves its check box as it
    // is, and a QPointer turns null when its check box is destroyed.
    if (m_Card->UpperArchShape != 0 && m_UpperNormal)
        m_UpperNormal->setChecked(false);
    if (m_Card->LowerArchShape != 0 && m_LowerNormal)
        m_LowerNormal->setChecked(false);
}

} // namespace Tovo::Components
