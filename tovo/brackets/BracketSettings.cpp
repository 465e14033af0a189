/*
 * Keeps the bracket values within their ranges and guards access to the small point arrays. Angles
 * wrap, ratio and contour position are limited, and reading an index outside an array gives a
 * default point while writing one does nothing. The ratio and the contour position start at 0,
 * outside their setters' ranges, until first stored.
 */
#include "tovo/brackets/BracketSettings.h"

#include <algorithm>

namespace Tovo::Brackets {

namespace {

// degrees brought into [-180, 180] by whole turns (each step in double), then clamped there.
float HalfTurn(float degrees)
{
    double value = degrees;
    // 190 becomes -170 and 540 becomes 180; exactly 180 or -180 is left alone.
    while (value > 180.0)
        value -= 360.0;
    while (value < -180.0)
        value += 360.0;
    return std::clamp(static_cast<float>(value), -180.0f, 180.0f);
}

} // namespace

float BracketSettings::GetAngulation() const
{
    // Each mode keeps its own angle, so switching modes brings back the other value unchanged.
    return HalfTurn(afterMode ? afterModeAngulation : angulation);
}

void BracketSettings::SetAngulation(float degrees)
{
    (afterMode ? afterModeAngulation : angulation) = HalfTurn(degrees);
}

void BracketSettings::SetValueAroundAxial(float degrees)
{
    valueAroundAxial = HalfTurn(degrees);
}

void BracketSettings::SetValueAroundSagittal(float degrees)
{
    valueAroundSagittal = HalfTurn(degrees);
}

void BracketSettings::SetMesioDistalRatio(float ratio)
{
    mesioDistalRatio = std::clamp(ratio, 0.01f, 0.99f);
}

void BracketSettings::SetContourPosition(float millimetres)
{
    // There is no upper limit here.
    contourPosition = std::max(millimetres, 1.0f);
}

Math::Point BracketSettings::GetBracketFramePoint(int i) const
{
    return i >= 0 && i < 3 ? bracketFrame[i] : Math::Point();
}

void BracketSettings::SetBracketFramePoint(int i, const Math::Point& point)
{
    if (i >= 0 && i < 3)
        bracketFrame[i] = point;
}

Math::Point BracketSettings::GetSlotPoint(int i) const
{
    return i >= 0 && i < 4 ? slotPoints[i].point : Math::Point();
}

void BracketSettings::SetSlotPoint(int i, const Math::Point& point)
{
    // Only the coordinates change; the slot point's object id stays, whereas SetRingPoint replaces
    // the whole entry.
    if (i >= 0 && i < 4)
        slotPoints[i].point = point;
}

Math::Point BracketSettings::GetRingPoint(int i) const
{
    return i >= 0 && i < 4 ? ringPoints[i].point : Math::Point();
}

void BracketSettings::SetRingPoint(int i, const Math::GeometryObjectPoint& point)
{
    if (i >= 0 && i < 4)
        ringPoints[i] = point;
}

} // namespace Tovo::Brackets
