/*
 * Clips ears off an outline of point indices until three are left, whose triangle is the last one
 * added. The corner-angle limit starts strict and is loosened only after a full round without an
 * ear, which favours well-shaped triangles.
 */
#include "tovo/geometry/TriangulatePolygon.h"

#include "tovo/geometry/EarTriangle.h"

namespace Tovo::Geometry {

namespace {

// Largest |cosine| of an ear's corner angles per stage; stage -1 has no angle test.
float StageCosineLimit(int stage)
{
    switch (stage) {
    case 2:
        return 0.7f;
    case 1:
        return 0.8f;
    default:
        return 0.9986295f;
    }
}

} // namespace

bool TriangulatePolygon(const std::vector<Math::Point>& points, std::list<int>& outline,
                        std::vector<Face>& faces, Math::Vector& normal)
{
    normal.Normalize();
    if (outline.size() < 3)
        return false;

    auto next = [&outline](std::list<int>::iterator it) {
        ++it;
        return it == outline.end() ? outline.begin() : it;
    };

    int stage = 2;
    size_t tries = 0;
    auto g = outline.begin();
    for (;;) {
        auto t = next(g);
        auto l = next(t);
        const EarTriangle ear(points[*g], points[*t], points[*l], normal);
        bool isEar = ear.TurnsWithNormal() && (stage < 0 || !ear.HasSliverCorner(StageCosineLimit(stage)));
        for (auto it = outline.begin(); isEar && it != outline.end(); ++it) {
            // Corners are excluded by index, so an index that occurs twice in the outline does not
            // block its own ear.
            if (*it != *g && *it != *t && *it != *l && ear.Contains(points[*it]))
                isEar = false;
        }
        if (isEar) {
            faces.emplace_back(*g, *l, *t);
            faces.emplace_back(*g, *t, *l);
            if (outline.size() == 3) {
                outline.clear();
                return true;
            }
            outline.erase(t);
            // Clipping changes the neighbouring angles, so the strictest limit applies again.
            // Erasing t leaves g valid, and the search goes on from there.
            stage = 2;
            tries = 0;
            continue;
        }
        g = next(g);
        // An outline of 5 without any ear takes 5 misses in each of the stages 2, 1, 0 and -1, so
        // it fails after 20.
        if (++tries >= outline.size()) {
            tries = 0;
            if (--stage < -1)
                return false;
        }
    }
}

} // namespace Tovo::Geometry
