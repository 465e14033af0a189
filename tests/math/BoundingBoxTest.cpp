/*
 * Exercises BoundingBox: growing, resetting and copying a box, point containment with a tolerance,
 * the quick triangle rejection, and the intersection of two boxes that each have their own matrix.
 * The hand-made cases carry literal answers, while the random test compares two ways of asking for
 * an intersection, with matrices and through Place, against a plain reference built from Plane.
 * That reference takes its corners from GetCorners, so it relies on the corner order that the
 * first test pins down.
 */
#include "tovo/math/BoundingBox.h"

#include <gtest/gtest.h>

#include "tovo/math/Plane.h"

#include <cfloat>
#include <random>

namespace BoundingBoxTestCases {

using namespace Tovo::Math;

TEST(MathBoundingBox, GrowResetScaleAndCorners)
{
    // Two equal corners make a box of a single point, so the IncludePoint calls have to move min
    // and max independently on each axis. The tag 3 given here must outlast the Reset further
    // down.
    BoundingBox box(Point(1, 1, 1), Point(1, 1, 1), 3);
    box.IncludePoint(Point(-1.0f, 2.0f, 0.5f));
    box.IncludePoint(Point(0.0f, 4.0f, 3.0f));
    EXPECT_TRUE(box.min == Point(-1.0f, 1.0f, 0.5f));
    EXPECT_TRUE(box.max == Point(1.0f, 4.0f, 3.0f));
    EXPECT_TRUE(box.GetCenter() == Point(0.0f, 2.5f, 1.75f));

    Point corners[8];
    box.GetCorners(corners);
    // Corners 0 to 3 run round the min.z face and 4 to 7 lie above them in the same order.
    // ReferenceSeparates picks its face planes by these numbers, so a new order would break it as
    // well.
    const Point expected[8] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {1, 4, 0.5f}, {-1, 4, 0.5f},
                               {-1, 1, 3},    {1, 1, 3},    {1, 4, 3},    {-1, 4, 3}};
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(corners[k] == expected[k]) << "corner " << k;

    BoundingBox other(Point(-5, 0, 0), Point(0, 0, 10));
    box.IncludeBox(other);
    EXPECT_TRUE(box.min == Point(-5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(box.max == Point(1.0f, 4.0f, 10.0f));
    box.Expand(1.0f);
    EXPECT_TRUE(box.min == Point(-6.0f, -1.0f, -1.0f));
    EXPECT_TRUE(box.max == Point(2.0f, 5.0f, 11.0f));
    // Scale multiplies the coordinates themselves and does not shrink about the centre: max (2, 5,
    // 11) becomes (1, 2.5, 5.5).
    box.Scale(0.5f);
    EXPECT_TRUE(box.max == Point(1.0f, 2.5f, 5.5f));
    box.vertices = {4};
    // Reset collapses only the extent to the point; the tag and the vertex list must survive it.
    box.Reset(Point(7, 8, 9));
    EXPECT_TRUE(box.min == Point(7, 8, 9));
    EXPECT_TRUE(box.max == Point(7, 8, 9));
    EXPECT_EQ(box.tag, 3);
    EXPECT_EQ(box.vertices.size(), 1u);
}

TEST(MathBoundingBox, ContainsAllowsFloatEpsilon)
{
    const BoundingBox box(Point(0, 0, 0), Point(1, 1, 1));
    struct Case {
        Point p;
        bool inside;
    };
    // The tolerance is bracketed from both sides: one FLT_EPSILON outside a face still counts as
    // inside, while two below min or four above max do not.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, true},
        {{-FLT_EPSILON, 0.5f, 0.5f}, true},
        {{0.5f, 1.0f + FLT_EPSILON, 0.5f}, true},
        {{0.5f, 0.5f, -2 * FLT_EPSILON}, false},
        {{1.0f + 4 * FLT_EPSILON, 0.5f, 0.5f}, false},
        {{0.5f, -0.1f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.ToString().toStdString());
        EXPECT_EQ(box.Contains(c.p), c.inside);
    }
}

TEST(MathBoundingBox, MayIntersectTriangleRejectsOnlyWhenBeyondOneFace)
{
    const BoundingBox box(Point(0, 0, 0), Point(1, 1, 1));
    struct Case {
        Point a, b, c;
        bool may;
    };
    // The answer is conservative: false is certain, true only means "not ruled out". In the last
    // row the slanted edge crosses x = 0 at y = 1.3, so the triangle misses the box, yet its
    // corners are neither all below min.x nor all above max.y.
    const Case cases[] = {
        {{-1, 0, 0}, {-2, 1, 1}, {-0.5f, 5, 5}, false}, // all below min.x
        {{0, 2, 0}, {1, 3, 0}, {0, 1.5f, 1}, false},    // all above max.y
        {{0, 0, -1}, {1, 1, -1}, {0, 0, 0}, true},      // one corner touches min.z: not strict
        {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {2, 0.6f, 0.5f}, true},
        {{-1, 1.5f, 0.5f}, {-0.5f, 2, 0.5f}, {-0.5f, 1.5f, 0.5f}, false},
        // outside only across the corner (0, 1): no single face rejects it, so it may
        {{-0.5f, 0.8f, 0.5f}, {0.2f, 1.5f, 0.5f}, {-0.5f, 1.5f, 0.5f}, true},
    };
    for (int k = 0; k < int(std::size(cases)); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(box.MayIntersectTriangle(cases[k].a, cases[k].b, cases[k].c), cases[k].may);
    }
}

TEST(MathBoundingBox, IntersectsUnderMatrices)
{
    const BoundingBox unit(Point(0, 0, 0), Point(1, 1, 1));
    const Matrix identity;
    struct Case {
        BoundingBox other;
        float tx, ty, tz, angle;
        bool intersects;
    };
    // In the turned cases the rotation acts before the shift. The leftmost corner of the turned
    // unit box lies at x = -0.707, y = 0.707, so a shift of 1.5 brings it to x = 0.793, inside the
    // unit box, and 1.8 to 1.093, outside.
    const Case cases[] = {
        {unit, 0, 0, 0, 0, true},
        {BoundingBox(Point(2, 0, 0), Point(3, 1, 1)), 0, 0, 0, 0, false}, // one unit apart
        {unit, 2, 0, 0, 0, false},
        {unit, 0.5f, 0.5f, 0.5f, 0, true},
        {unit, 0, 0, -1.01f, 0, false},
        {unit, 0, 0, -0.99f, 0, true},
        {BoundingBox(Point(0.25f, 0.25f, 0.25f), Point(0.75f, 0.75f, 0.75f)), 0, 0, 0, 0, true},
        {unit, 1.5f, 0, 0, 45, true},   // turned corner reaches back into the unit box
        {unit, 1.8f, 0, 0, 45, false},
    };
    for (int k = 0; k < int(std::size(cases)); ++k) {
        SCOPED_TRACE(k);
        Matrix m;
        m.Translate(cases[k].tx, cases[k].ty, cases[k].tz);
        m.RotateZ(cases[k].angle);
        EXPECT_EQ(unit.Intersects(identity, cases[k].other, m), cases[k].intersects);
        // Swapping the boxes together with their matrices must not change the answer.
        EXPECT_EQ(cases[k].other.Intersects(m, unit, identity), cases[k].intersects);
    }
}

namespace {

// The face-plane test written out plainly: planes through the transformed corners, and a pair
// of opposite face planes separates when it has all eight corners of the other box in front
// of both planes or all eight behind both.
bool ReferenceSeparates(const Point c[8], const Point other[8]) {
  // Both triples of a pair wind the same way, so the two normals point in the same direction. "In
  // front of both" or "behind both" then means beyond one end of the box.
  const int planeCorners[3][2][3] = {{{0, 1, 2}, {4, 5, 6}}, {{0, 3, 4}, {1, 2, 5}}, {{0, 1, 4}, {3, 2, 7}}};
  for (const auto& pair : planeCorners) {
    Plane first, second;
    first.SetFromPoints(c[pair[0][0]], c[pair[0][1]], c[pair[0][2]]);
    second.SetFromPoints(c[pair[1][0]], c[pair[1][1]], c[pair[1][2]]);
    int inFront = 0, behind = 0;
    for (int k = 0; k < 8; ++k) {
      const bool a = first.IsInFront(other[k], DBL_EPSILON);
      const bool b = second.IsInFront(other[k], DBL_EPSILON);
      // A corner between the two planes gets different answers and is counted on neither side, so
      // a single such corner keeps this pair from separating.
      if (a == b)
        ++(a ? inFront : behind);
    }
    if (inFront == 8 || behind == 8)
      return true;
  }
  return false;
}

// Tries the face planes of both boxes, since either box alone may have the separating face.
// Directions formed from two edges are not tried, so boxes that only such a direction separates
// count as intersecting.
bool ReferenceIntersects(const BoundingBox& a, const Matrix& ma, const BoundingBox& b, const Matrix& mb) {
  Point ca[8], cb[8];
  a.GetCorners(ca);
  b.GetCorners(cb);
  for (int k = 0; k < 8; ++k) {
    ca[k] = ca[k].Transform(ma);
    cb[k] = cb[k].Transform(mb);
  }
  return !ReferenceSeparates(ca, cb) && !ReferenceSeparates(cb, ca);
}

} // namespace

// Random turned, scaled and flat boxes, near and far, touching face to face: the placed form
// and Intersects give the plain test's answers, and both answers occur.
TEST(MathBoundingBox, IntersectsAnswersLikeThePlainFacePlaneTest) {
  // The fixed seed repeats the same sequence on every run, so the trial number in a failure
  // message can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_int_distribution<int> kind(0, 3);
  int intersecting = 0, separate = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    SCOPED_TRACE(trial);
    BoundingBox boxes[2];
    Matrix matrices[2];
    for (int n = 0; n < 2; ++n) {
      Point p(coordinate(random), coordinate(random), coordinate(random));
      BoundingBox& box = boxes[n];
      box.Reset(p);
      box.IncludePoint(Point(coordinate(random), coordinate(random), coordinate(random)));
      switch (kind(random)) {
      case 0: // flat box: zero planes on one axis
        // Corners 0 to 3 now coincide with 4 to 7, so a triple that names both 0 and 4 spans no
        // area.
        box.max.z = box.min.z;
        break;
      case 1: // unit grid cell, so that neighbours touch face to face
        box = BoundingBox(Point(float(trial % 3), 0, 0), Point(float(trial % 3) + 1.0f, 1, 1));
        break;
      case 2:
        matrices[n].RotateZ(angle(random));
        matrices[n].RotateX(angle(random));
        break;
      default:
        matrices[n].Scale(0.5, 2.0, 1.0);
        break;
      }
    }
    const bool expected = ReferenceIntersects(boxes[0], matrices[0], boxes[1], matrices[1]);
    ++(expected ? intersecting : separate);
    EXPECT_EQ(boxes[0].Intersects(matrices[0], boxes[1], matrices[1]), expected);
    EXPECT_EQ(boxes[0].Place(matrices[0]).Intersects(boxes[1].Place(matrices[1])), expected);
  }
  // Without these bounds, a generator drifting towards one kind of answer would leave the
  // comparison nearly empty.
  EXPECT_GT(intersecting, 400);
  EXPECT_GT(separate, 400);
}

TEST(MathBoundingBox, CopiesCarryTheHierarchyLists)
{
    BoundingBox root(Point(0, 0, 0), Point(4, 4, 4), 0);
    BoundingBox child(Point(0, 0, 0), Point(2, 2, 2), 1);
    child.vertices = {1, 2, 3};
    child.faces = {7};
    root.children.push_back(child);
    root.faces = {7, 8};

    BoundingBox copy(root);
    EXPECT_EQ(copy.children.size(), 1u);
    EXPECT_EQ(copy.children[0].vertices, child.vertices);
    EXPECT_EQ(copy.children[0].tag, 1);
    root.children[0].vertices.clear(); // the copy owns its own lists
    EXPECT_EQ(copy.children[0].vertices.size(), 3u);

    BoundingBox assigned;
    assigned = copy;
    EXPECT_EQ(assigned.faces, copy.faces);
    EXPECT_TRUE(assigned.max == Point(4, 4, 4));
    // Assigning through this reference makes source and target the same object, so the lists must
    // not be cleared before they are read.
    const BoundingBox& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.faces.size(), 2u);
    EXPECT_EQ(assigned.children.size(), 1u);
}

}  // namespace BoundingBoxTestCases
