/*
 * Fills a table of 256 colours by interpolating between eight control colours in flat steps, then
 * turns signed distances into colours through it. The constructor picks one of two control sets
 * and writes the table once; the lookups read it. ColorOf answers for distances outside the ramp
 * itself, so that IndexOf gets values that stay inside the table.
 */
#include "tovo/geometry/OcclusionPalette.h"

#include <cmath>

namespace Tovo::Geometry {

namespace {

struct ControlColor {
    int r, g, b;
};

constexpr ControlColor StandardControls[8] = {{0, 0, 255},     {0, 0, 0},       {233, 68, 9},    {247, 163, 0},
                                               {255, 234, 0},   {255, 255, 73},  {255, 255, 178}, {255, 255, 255}};
constexpr ControlColor ContactControls[8] = {{0, 0, 255},     {255, 0, 0},     {255, 255, 255}, {255, 255, 255},
                                              {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};

// Entries per segment between two control colours; each segment has five flat steps.
constexpr int SegmentLength = 37;
constexpr double RampStart = -0.2;
constexpr double RampEnd = 1.2;
constexpr double IndexScale = 182.14285714285717; // 255 / 1.4

} // namespace

OcclusionPalette::OcclusionPalette(bool contactOnly)
{
    const ControlColor* controls = contactOnly ? ContactControls : StandardControls;
    for (int i = 0; i < EntryCount; ++i) {
        // Entry 255 gives k = 6, as 6 x 37 = 222, so controls[k + 1] reaches at most the last of
        // the eight controls.
        const int k = i / SegmentLength;
        const float f = static_cast<float>(i) / SegmentLength - static_cast<float>(k);
        // Entry 127 lies 16/37 = 0.43 into segment 3, and trunc(2.16) x 0.2 gives t = 0.4. As t
        // ends at 0.8, a segment's end colour first appears with the next segment.
        const float t = std::trunc(f * 5.0f) * 0.2f;
        const ControlColor& from = controls[k];
        const ControlColor& to = controls[k + 1];
        const auto channel = [t](int a, int b) {
            const float start = static_cast<float>(a) / 255.0f;
            const float end = static_cast<float>(b) / 255.0f;
            return start + (end - start) * t;
        };
        m_Red[i] = channel(from.r, to.r);
        m_Green[i] = channel(from.g, to.g);
        m_Blue[i] = channel(from.b, to.b);
    }
}

Math::Color OcclusionPalette::Entry(int i) const
{
    return Math::Color(m_Red[i], m_Green[i], m_Blue[i], 1.0f);
}

int OcclusionPalette::IndexOf(float distance)
{
    // Distance 0.5 gives 0.7 x 182.14 = 127.5, cut to entry 127.
    return static_cast<int>((static_cast<double>(distance) - RampStart) * IndexScale);
}

Math::Color OcclusionPalette::ColorOf(float distance) const
{
    if (distance >= RampEnd)
        return Math::Color(1.0f, 1.0f, 1.0f, distance);
    if (distance < RampStart)
        return Math::Color(0.0f, 0.0f, 1.0f, distance);
    const int i = IndexOf(distance);
    return Math::Color(m_Red[i], m_Green[i], m_Blue[i], distance);
}

} // namespace Tovo::Geometry
