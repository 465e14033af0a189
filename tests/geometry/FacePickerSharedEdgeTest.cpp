// The face pick on the edges that faces share: a pick exactly on a shared edge, or between two
// faces by the rounding of their projection, hits one of them. A fan of slanted faces around a
// vertical line (as a mesh mirrored at x = 0 has along its middle), seen under a rotating view,
// is picked at every point of the shared edges' images; every pick must hit.
#include "tovo/geometry/FacePicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Tovo::Geometry::FacePicker;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

TEST(FacePickerSharedEdge, APickOnTheEdgeBetweenTwoFacesHitsOne)
{
    const std::function<bool(const Point&)> all = [](const Point&) { return true; };
    // A ridge of two slanted faces meeting along x = 0 from y = -1 to y = 1, in a frame turned
    // about the view's axes by angles that round the projection differently on each side.
    int picks = 0, missed = 0;
    for (int turn = 0; turn < 40; ++turn) {
        Matrix view;
        view.RotateX(3.0 + 2.3 * turn);
        view.RotateY(7.0 + 1.7 * turn);
        view.Scale(0.37, 0.37, 0.37);
        const Point ridgeLow(0.0f, -1.0f, 0.3f), ridgeHigh(0.0f, 1.0f, 0.3f);
        const Point left(-1.0f, 0.0f, -0.4f), right(1.0f, 0.0f, -0.4f);
        const Point a = ridgeLow.Transform(view), b = ridgeHigh.Transform(view);
        const Point l = left.Transform(view), r = right.Transform(view);
        for (int i = 1; i < 50; ++i) {
            // Points of the shared edge's image, as the screen holds them (floats).
            const float t = static_cast<float>(i) / 50.0f;
            const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
            FacePicker picker(x, y, view, all, 1e30f);
            picker.TestFace(0, a, b, l);
            picker.TestFace(1, b, a, r);
            float depth = 0.0f;
            GeometryObjectPoint hit;
            ++picks;
            if (!picker.Answer(depth, hit))
                ++missed;
        }
    }
    EXPECT_EQ(missed, 0) << "of " << picks << " picks on the shared edge";
}

} // namespace
