/*
 * Passes the base picture the journal's boxes in test order and keeps their ticks in the card's
 * JournalMarks, where a click inverts one mark and leaves the others alone.
 */
#include "tovo/components/russiancard/RussianJurnalPicture.h"

#include "tovo/components/russiancard/RussianCardLayout.h"
#include "tovo/studies/RusianCardData.h"

namespace Tovo::Components {

namespace Layout = RussianCardLayout;

namespace {

std::vector<QRect> JournalTestedRegions()
{
    std::vector<QRect> rects;
    for (const int tick : Layout::JournalTestOrder())
        rects.push_back(Layout::JournalRegions()[static_cast<std::size_t>(tick)]);
    return rects;
}

// Turns a place in the test order into the box's own number: if the order began 5, 2, then k = 1
// would give mark 2.
std::size_t JournalTick(std::size_t k)
{
    return static_cast<std::size_t>(Layout::JournalTestOrder()[k]);
}

} // namespace

RussianJurnalPicture::RussianJurnalPicture(Studies::RusianCardData* card, QWidget* parent)
    : RussianCardPicture(card, QStringLiteral(":/resources/russianjurnal.PNG"), Layout::JournalPictureSize, 2,
                         JournalTestedRegions(), parent)
{
}

bool RussianJurnalPicture::IsChosen(std::size_t k) const
{
    return m_Card->JournalMarks[JournalTick(k)];
}

void RussianJurnalPicture::Click(std::size_t k)
{
    m_Card->JournalMarks[JournalTick(k)] = !m_Card->JournalMarks[JournalTick(k)];
}

} // namespace Tovo::Components
