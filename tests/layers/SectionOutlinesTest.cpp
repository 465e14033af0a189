// The outlines of the three section planes clipped to the volume box (phantom box x +-4,
// y +-1.5, z +-5 mm), as the 3D view draws them (in the volume's own millimetres).

#include "VolumeTestFixture.h"

#include "tovo/layers/LayerContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace SectionOutlinesTestCases {

using namespace Tovo::Layers;

using Tovo::Math::Point;


using Edges = std::vector<std::pair<Point, Point>>;

float TotalLength(const Edges& edges)
{
    float length = 0.0f;
    for (const auto& e : edges)
        length += e.first.Distance(e.second);
    return length;
}

// Every outline point is an end of exactly two edges: the outline is closed. Edges of no length
// (left where a cut passes exactly through a box corner, invisible when drawn) are skipped.
bool IsClosedLoop(const Edges& edges)
{
    std::map<std::tuple<long, long, long>, int> ends;
    const auto key = [](const Point& p) {
        return std::make_tuple(std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000));
    };
    for (const auto& e : edges) {
        if (key(e.first) == key(e.second))
            continue;
        ++ends[key(e.first)];
        ++ends[key(e.second)];
    }
    for (const auto& [point, count] : ends)
        if (count != 2)
            return false;
    return !edges.empty();
}

class SectionOutlines : public Tovo::Test::PhantomVolumeTest {
protected:
    void SetSection(const Point& centre, const Point& angles)
    {
        SectionParameters& section = volume.GetParameters().GetSection(false);
        section.m_Center = centre;
        section.m_Angles = angles;
    }
    Edges Outline(int plane) { return volume.GetClippedOutlineEdges(volume.GetSectionSquare(plane, false)); }
};


TEST_F(SectionOutlines, UnturnedSectionAtTheCentreOutlinesTheMidPlanes)
{
    SetSection(Point(0, 0, 0), Point(0, 0, 0));
    struct Case {
        int plane;
        int flatAxis; // the coordinate that is 0 on the whole outline
        float perimeter;
    } cases[] = {{0, 0, 2 * (3.0f + 10.0f)}, {1, 2, 2 * (8.0f + 3.0f)}, {2, 1, 2 * (8.0f + 10.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        const Edges edges = Outline(c.plane);
        EXPECT_NEAR(TotalLength(edges), c.perimeter, 1e-3f);
        EXPECT_TRUE(IsClosedLoop(edges));
        for (const auto& e : edges)
            for (const Point& p : {e.first, e.second}) {
                const float flat = c.flatAxis == 0 ? p.x : (c.flatAxis == 1 ? p.y : p.z);
                EXPECT_NEAR(flat, 0.0f, 1e-5f);
                // Every outline point lies on the box's surface (no inner diagonal is drawn).
                const bool onFace = std::fabs(std::fabs(p.x) - 4) < 1e-4f ||
                                    std::fabs(std::fabs(p.y) - 1.5f) < 1e-4f ||
                                    std::fabs(std::fabs(p.z) - 5) < 1e-4f;
                EXPECT_TRUE(onFace) << p.ToString().toStdString();
            }
    }
}

TEST_F(SectionOutlines, TurnedSectionCutsTheBoxAlongItsPlane)
{
    // The local x = 0 plane turned 45 degrees about z through the origin: its normal is
    // (cos 45, sin 45, 0); within |y| <= 1.5 the cut runs 2 x 1.5 x sqrt 2 across and 10 high.
    SetSection(Point(0, 0, 0), Point(0, 0, 45));
    const Edges edges = Outline(0);
    EXPECT_TRUE(IsClosedLoop(edges));
    EXPECT_NEAR(TotalLength(edges), 2 * (3.0f * std::sqrt(2.0f) + 10.0f), 2e-3f);
    for (const auto& e : edges) {
        // The points satisfy x + y = 0.
        EXPECT_NEAR(e.first.x + e.first.y, 0.0f, 1e-3f);
    }
}

TEST_F(SectionOutlines, OutlinesAreDrawnWhereTheVolumeIs)
{
    // The 3D view draws the volume in its own millimetres, and the outlines with it.
    SetSection(Point(1, 0.5f, 2), Point(0, 0, 0));
    for (const auto& e : Outline(0))
        EXPECT_NEAR(e.first.x, 1.0f, 1e-5f);
    for (const auto& e : Outline(1))
        EXPECT_NEAR(e.first.z, 2.0f, 1e-5f);
    for (const auto& e : Outline(2))
        EXPECT_NEAR(e.first.y, 0.5f, 1e-5f);
}

TEST_F(SectionOutlines, PlaneOutsideTheBoxHasNoOutline)
{
    SetSection(Point(9, 0, 0), Point(0, 0, 0));
    EXPECT_TRUE(Outline(0).empty());
    EXPECT_TRUE(IsClosedLoop(Outline(1)));
    EXPECT_TRUE(IsClosedLoop(Outline(2)));
}

}  // namespace SectionOutlinesTestCases
