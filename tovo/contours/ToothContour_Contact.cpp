// A contour's neighbours along the dental arch and its contact zone with the right neighbour.

#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Geometry.h"

#include <vector>

namespace Tovo::Contours {

namespace {

using Math::VectorD;

// Contours closer than this at a sampled point are close.
constexpr double CloseContours = 5.0;
// Pairs of points closer than this belong to the contact zone.
constexpr double ContactZonePair = 2.0;
// Start of the search for the nearest pair.
constexpr float NoContact = 1000.0f;
// No tooth index.
constexpr int None = -1;

// The rule for one side of a contour: the tooth next to it, and the one after that for a next
// contour without points (None: no such rule).
struct SideRule {
    enum Kind { Adjacent, Present, Nothing } kind;
    int next;
    int skip;
};

} // namespace

bool ToothContour::AreContoursClose(int a, int b) const
{
    if (!m_Owner)
        return false;
    const ToothContour* first = m_Owner->GetToothContour(a);
    const ToothContour* second = m_Owner->GetToothContour(b);
    if (!first || !second || second->m_Points.empty())
        return false;
    for (size_t i = 0; i < first->m_Points.size(); i += 3)
        for (size_t j = 0; j < second->m_Points.size(); j += 3)
            if ((VectorD(first->m_Points[i].point) - VectorD(second->m_Points[j].point)).Length() < CloseContours)
                return true;
    return false;
}

void ToothContour::FindNeighbours(int t)
{
    if (!m_Owner || t < 0 || t > 31)
        return;
    const auto apply = [this, t](const SideRule& rule, int& side) {
        if (rule.kind == SideRule::Nothing) {
            side = None;
            return;
        }
        const ToothContour* next = m_Owner->GetToothContour(rule.next);
        if (!next)
            return;
        if (!next->m_Points.empty()) {
            side = rule.next;
            return;
        }
        side = None;
        if (rule.kind == SideRule::Adjacent && rule.skip != None && AreContoursClose(t, rule.skip))
            side = rule.skip;
    };
    const int quadrant = t / 8;
    const int place = t % 8;
    if (t == 7) {
        // Tooth 18 looks past a missing or empty 17 at 16 only.
        m_RightNeighbour = None;
        const ToothContour* previous = m_Owner->GetToothContour(6);
        m_LeftNeighbour = previous && !previous->m_Points.empty() ? 6 : AreContoursClose(7, 5) ? 5 : None;
        return;
    }
    if (t == 15) {
        // Tooth 28: a contour of 27 counts even without points.
        m_RightNeighbour = m_Owner->GetToothContour(14) ? 14 : AreContoursClose(15, 13) ? 13 : None;
        m_LeftNeighbour = None;
        return;
    }
    // The index t + step in t's quadrant, else None.
    const auto within = [t](int step) {
        const int index = t + step;
        return index >= 0 && index / 8 == t / 8 ? index : None;
    };
    // Toward the back of the mouth the index rises; the first tooth's front neighbour is the
    // first tooth of the other quadrant of its jaw (11 and 21, 31 and 41).
    const SideRule back = place == 7 ? SideRule{SideRule::Nothing, None, None}
                                     : SideRule{SideRule::Adjacent, t + 1, within(2)};
    const int across = quadrant == 0 ? 8 : quadrant == 1 ? 0 : quadrant == 2 ? 24 : 16;
    const SideRule front = place == 0 ? SideRule{SideRule::Present, across, None}
                                      : SideRule{SideRule::Adjacent, t - 1, within(-2)};
    // In the quadrants of 11-18 and 41-48 the right side is the back; in the others the front.
    const bool backIsRight = quadrant == 0 || quadrant == 3;
    apply(backIsRight ? back : front, m_RightNeighbour);
    apply(backIsRight ? front : back, m_LeftNeighbour);
}

void ToothContour::FindContactZone()
{
    if (m_Points.empty() || m_RightNeighbour == None || !m_Owner)
        return;
    const ToothContour* neighbour = m_Owner->GetToothContour(m_RightNeighbour);
    if (!neighbour)
        return;
    const std::vector<Math::GeometryObjectPoint>& other = neighbour->m_Points;
    const int count = static_cast<int>(m_Points.size());

    float best = NoContact;
    int nearest = 0;
    for (int i = 0; i < count; ++i) {
        const VectorD own(m_Points[static_cast<size_t>(i)].point);
        for (const Math::GeometryObjectPoint& point : other) {
            const auto distance = static_cast<float>((own - VectorD(point.point)).Length());
            if (distance < best) {
                best = distance;
                nearest = i;
                m_ContactPoint = own;
            }
        }
    }
    if (count < 2)
        return;
    // Half the contour each way from the nearest point; the last close pair sets the end.
    const auto walk = [&](int direction, VectorD& end) {
        int i = nearest;
        for (int step = 0; step < count / 2; ++step) {
            const VectorD own(m_Points[static_cast<size_t>(i)].point);
            for (const Math::GeometryObjectPoint& point : other)
                if ((own - VectorD(point.point)).Length() < ContactZonePair)
                    end = (own + VectorD(point.point)).Scale(0.5);
            i = (i + direction + count) % count;
        }
    };
    walk(1, m_ContactStart);
    walk(-1, m_ContactEnd);
}

} // namespace Tovo::Contours
