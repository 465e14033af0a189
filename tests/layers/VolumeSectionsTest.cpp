// The volume's section queries and moves and the editing of the active panoramic curve's control
// points, with their undo: every recorded change is undone and redone byte-exactly.

#include "VolumeTestFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/LayerContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace VolumeSectionsTestCases {

using namespace Tovo::Layers;

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;
using Tovo::Test::CountingObserver;


// Copies the object's raw memory, so T must be a plain value without pointers or padding, such as
// a number or a bool. A struct goes in member by member, and a container as its size followed by
// its elements.
template <typename T>
void Append(std::vector<unsigned char>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Writes the coordinates one at a time instead of the Point object, so the snapshot holds x, y and
// z whatever the type's layout is.
void AppendPoint(std::vector<unsigned char>& out, const Point& p)
{
    Append(out, p.x);
    Append(out, p.y);
    Append(out, p.z);
}

// Every field of the parameter block as bytes (field by field, so padding never counts).
std::vector<unsigned char> Bytes(const LayerContainerParameters& p)
{
    std::vector<unsigned char> out;
    // A braced list in a range-for needs one common element type. That is why the fields are
    // grouped by type here and in the two loops at the end; a field of another type needs its own
    // Append.
    for (auto v : {p.m_nImageRangeLow, p.m_nImageRangeHigh, p.m_nVolumeRangeLow, p.m_nVolumeRangeHigh})
        Append(out, v);
    for (const SectionParameters& s : p.m_Sections)
        for (const Point* q : {&s.m_Thickness, &s.m_Center, &s.m_Angles, &s.m_ViewAngles})
            AppendPoint(out, *q);
    const PanoramicCurves& c = p.m_Curves;
    Append(out, c.m_nActiveCurve);
    Append(out, c.m_bEditing);
    for (int i = 0; i < 2; ++i) {
        // The size goes in ahead of the elements, so the same values split differently between the
        // two curves cannot give the same bytes. Three points on curve 0 and none on curve 1 start
        // with 3, the reverse starts with 0.
        Append(out, c.m_vecPoints[i].size());
        for (const Point& q : c.m_vecPoints[i])
            AppendPoint(out, q);
        Append(out, c.m_vecToothMarks[i].size());
        for (const ToothMark& m : c.m_vecToothMarks[i]) {
            AppendPoint(out, m.m_Point);
            AppendPoint(out, m.m_Normal);
            Append(out, m.m_nKey);
            Append(out, m.m_fHalfWidth);
            Append(out, m.m_fPosition);
            Append(out, m.m_bSelected);
        }
        for (const Point* q : {&c.m_StartAxisU[i], &c.m_StartAxisV[i], &c.m_AxisU[i], &c.m_AxisV[i]})
            AppendPoint(out, *q);
        Append(out, c.m_fHalfLength[i]);
        Append(out, c.m_fWidthScale[i]);
    }
    for (auto f : {p.m_fSliceStep, p.m_fPanoramicThickness, p.m_fSliceThickness, p.m_fSliceSize, p.m_fMaskBrushSize})
        Append(out, f);
    for (auto i : {p.m_nCurrentSlice, p.m_nSlicesRotation, p.m_nSlicesColumns, p.m_nSlicesRows,
                   p.m_nImplantSlicePosition, p.m_nSlicesMode, p.m_nVolumeRenderMode, p.m_nActiveMask})
        Append(out, i);
    // Comparing two snapshots is stricter than comparing floats with ==: 0.0f and -0.0f differ
    // here, and a rounding difference in the last bit counts. A new parameter field has to be
    // appended above, or the undo checks will not notice it.
    return out;
}

// The result is compared for equality, which works because halves of the small coordinates used
// here are exact in binary: (-4, 0, 1) and (0, -3, 1) give (-2, -1.5, 1).
Point Midpoint(const Point& a, const Point& b) { return Point((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2); }

// The asymmetric phantom is 20 x 16 x 9 voxels of 0.5 x 0.25 x 1.0 mm: a 10 x 4 x 9 mm box.
class VolumeSections : public testing::Test {
protected:
    void SetUp() override
    {
        // The history is shared through GetInstance(), so steps left by another test would make
        // CanUndo() true from the start.
        history->ClearHistory();
        Tovo::Test::MakePhantom(volume, 20, 16, 9);
        // Added after the phantom is made, so the making of it is not in the counts and they start
        // at zero.
        volume.AddObserver(&observer);
    }
    // Runs before the fixture's members are destroyed, so no step recorded on this volume stays in
    // the shared history after the volume is gone.
    void TearDown() override { history->ClearHistory(); }

    LayerContainerParameters& P() { return volume.GetParameters(); }
    // Refers to the list of whichever curve is active at the call, so a test that uses the other
    // curve sets m_nActiveCurve first.
    std::vector<Point>& Points() { return P().m_Curves.GetActivePoints(); }
    // Puts the points on the active curve (drawn in the axial view) and fits its tooth marks.
    void SetCurve(std::vector<Point> points, const Vector& axisU = Vector(1, 0, 0), const Vector& axisV = Vector(0, 1, 0))
    {
        // Writes straight into the parameters: no undo step is recorded here, and the start axes
        // and the current axes get the same values.
        PanoramicCurves& c = P().m_Curves;
        const int i = c.GetActiveIndex();
        c.m_StartAxisU[i] = c.m_AxisU[i] = axisU;
        c.m_StartAxisV[i] = c.m_AxisV[i] = axisV;
        c.m_vecPoints[i] = std::move(points);
        // Emptied before Update(), so that marks of the previous curve have no part in the new
        // fit.
        c.m_vecToothMarks[i].clear();
        c.Update();
    }
    // The state after an operation must come back on undo and again on redo, as one step.
    void ExpectOneUndoStep(const std::vector<unsigned char>& before)
    {
        // Taken before the undo, as it is the state the redo must restore. The history must have
        // been empty before the tested operation, or the check for a single step fails. On return
        // the change is applied again and its step is still in the history; callers rely on both.
        const std::vector<unsigned char> after = Bytes(P());
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        EXPECT_EQ(Bytes(P()), before);
        EXPECT_FALSE(history->CanUndo()) << "more than one undo step";
        history->Redo();
        EXPECT_EQ(Bytes(P()), after);
    }
    // trunc(trunc(L / step - 1) / 2): the cross-section in the middle of the curve.
    int MiddleSlice()
    {
        const float length = P().m_Curves.GetLength();
        // With a length of 10 and a step of 0.5 this is 10 / 0.5 - 1 = 19, halved to 9. A length
        // of 0 gives -1, and integer division truncates -1 / 2 to 0, so the index does not become
        // negative. The slice step must not be zero.
        return static_cast<int>(static_cast<int>(length / P().m_fSliceStep - 1.0f) / 2);
    }

    HistoryManager* history = HistoryManager::GetInstance();
    LayerContainer volume;
    CountingObserver observer;
};

const Vector kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);


TEST_F(VolumeSections, ExtentFitsTheVolumeBoxOfEachViewAndIsMinusOneWhenEmpty)
{
    // Box 10 x 4 x 9 mm; the larger of extent / pixels over the view's two directions.
    struct Case {
        Vector a, b;
        int x, y;
        double expected;
    } cases[] = {
        {kX, kY, 50, 100, 0.2},   // axial: 10/50, 4/100
        {kX, kZ, 100, 30, 0.3},   // coronal: 10/100, 9/30
        {kY, kZ, 10, 90, 0.4},    // sagittal: 4/10, 9/90
        {kY, kZ, 100, 10, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y << " expect " << c.expected);
        EXPECT_NEAR(volume.GetSectionExtent(c.x, c.y, c.a, c.b, false), c.expected, 1e-6);
    }
    // The curve's plane view: its start direction and the normal of its drawing plane (coronal).
    SetCurve({Point(-3, 0, 0), Point(0, 1, 0), Point(3, 0, 0)});
    // SetCurve's default axes are x and y, so the normal is z and the view spans x and z: max(10 /
    // 100, 9 / 30) = 0.3, as in the coronal case above.
    EXPECT_NEAR(volume.GetCurveSectionExtent(100, 30), 0.3, 1e-6);
    // Below two points and for an empty volume there is no extent.
    Points().resize(1);
    // Compared exactly, because -1 is a marker for "no extent" and not a computed length.
    EXPECT_EQ(volume.GetCurveSectionExtent(100, 30), -1.0);
    LayerContainer empty;
    EXPECT_EQ(empty.GetSectionExtent(100, 100, kX, kY, false), -1.0);
    EXPECT_EQ(empty.GetSectionExtent(100, 100, kX, kY, true), -1.0);
}

TEST_F(VolumeSections, QueriesReadTheActiveCurvesSectionOrTheMainOne)
{
    // Three different sections; curve 1 active, so useCurve reads entry 1 and never entry 0.
    P().m_Curves.m_nActiveCurve = 1;
    // Gives entry 1 the centre (3, -4, 1.5) and entry 2 the centre (4.5, -6, 2.5), with different
    // angles as well, so reading the wrong entry changes each result below.
    for (int i = 0; i < 3; ++i) {
        P().m_Sections[i].m_Center = Point(1.5f * (i + 1), -2.0f * (i + 1), 0.5f + i);
        P().m_Sections[i].SetAngles(Vector(10.0f * i, 5.0f + i, -20.0f * i));
    }
    const Vector a(0, 1, 0), b(0, 0, -1);
    for (bool useCurve : {true, false}) {
        SCOPED_TRACE(useCurve);
        // Entry 2 is the main section; entries 0 and 1 belong to the two curves.
        const SectionParameters& s = P().m_Sections[useCurve ? 1 : 2];
        // The scale is a length per pixel, so the centre is divided by it: at 0.5 each coordinate
        // doubles, and (3, -4, 1.5) becomes (6, -8, 3).
        EXPECT_EQ(volume.GetSectionCenter(0.5f, useCurve), Point(s.m_Center.x * 2, s.m_Center.y * 2, s.m_Center.z * 2));
        // ComputeMatrix gets copies of the directions, because a and b are const and are needed
        // unchanged by the calls that follow.
        Vector ra = a, rb = b;
        const Matrix expected = s.ComputeMatrix(ra, rb);
        const Matrix got = volume.GetSectionMatrix(a, b, useCurve);
        for (int k = 0; k < 16; ++k)
            EXPECT_DOUBLE_EQ(got.m[k], expected.m[k]) << k;
        EXPECT_EQ(volume.SectionCenterToView(a, b, 0.25f, useCurve), s.CenterToView(a, b, 0.25f));
        EXPECT_EQ(volume.ViewToSection(a, b, 7, -3, 0.25f, useCurve), s.ViewToPoint(a, b, 7, -3, 0.25f));
    }
    // Without layers the view mappings give the zero point.
    LayerContainer empty;
    // The centre is set away from zero so that a zero result can come from the missing layers
    // alone.
    empty.GetParameters().m_Sections[2].m_Center = Point(1, 2, 3);
    EXPECT_EQ(empty.SectionCenterToView(a, b, 0.25f, false), Point());
    EXPECT_EQ(empty.ViewToSection(a, b, 7, -3, 0.25f, false), Point());
    EXPECT_EQ(empty.ViewOffsetToVolume(Point(1, 2, 3), a, b, 4, -2, 0.5f), Point());
}

TEST_F(VolumeSections, ViewOffsetStepsAlongTheTwoViewDirections)
{
    // The result is the start point + a * column * scale + b * row * scale. In the first case x =
    // 1 + 4 * 0.5 = 3 and z = 3 + (-1) * (-2) * 0.5 = 4. The third case shows that a slanted
    // direction moves two coordinates: 10 * (0.6, 0.8) added to (1, 2) gives (7, 10).
    struct Case {
        Vector a, b;
        int column, row;
        float scale;
        Point expected;
    } cases[] = {
        {kX, Vector(0, 0, -1), 4, -2, 0.5f, Point(3, 2, 4)},
        {kY, kZ, -6, 1, 0.25f, Point(1, 0.5f, 3.25f)},
        {Vector(0.6f, 0.8f, 0), kZ, 10, 0, 1.0f, Point(7, 10, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(volume.ViewOffsetToVolume(Point(1, 2, 3), c.a, c.b, c.column, c.row, c.scale), c.expected);
    }
}

TEST(VolumeSlicesScale, LargerOfTheTwoCellScalesWithWholePixelsPerCell)
{
    // Each direction gives size / (window pixels / cells), with the pixels per cell cut to a whole
    // number. In the fourth case the width gives 45 / 100 and the height 45 / 333, so the width
    // decides. A size within 0.00005 of zero counts as none and gives 1, and so do 4 columns on 3
    // pixels, where a cell has 0 whole pixels.
    struct Case {
        float size;
        int columns, rows;
        std::uint32_t width, height;
        float expected;
    } cases[] = {
        {45.0f, 2, 1, 900, 300, 0.15f},          // max(45/450, 45/300)
        {30.0f, 3, 2, 600, 200, 0.3f},           // max(30/200, 30/100)
        {45.0f, 2, 1, 901, 301, 45.0f / 301.0f}, // 901/2 = 450 whole pixels
        {45.0f, 1, 3, 100, 1000, 45.0f / 100.0f},
        {0.00005f, 2, 1, 900, 300, 1.0f},        // no size
        {-0.00005f, 2, 1, 900, 300, 1.0f},
        // No cells or less than a pixel per cell: no division by zero.
        {45.0f, 0, 1, 900, 300, 1.0f},
        {45.0f, 2, 0, 900, 300, 1.0f},
        {45.0f, 4, 1, 3, 300, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.columns << "x" << c.rows << " " << c.width << "x" << c.height);
        // A container without layers is enough: the scale comes from the three parameters set here
        // and the window size.
        LayerContainer volume;
        volume.GetParameters().m_fSliceSize = c.size;
        volume.GetParameters().m_nSlicesColumns = c.columns;
        volume.GetParameters().m_nSlicesRows = c.rows;
        EXPECT_FLOAT_EQ(volume.GetPanoramicSlicesScale(c.width, c.height), c.expected);
    }
}

TEST_F(VolumeSections, TransformSectionRecordsAndNotifiesAsAsked)
{
    const Vector delta(0, 0, 30);
    // A copy rotated directly through SectionParameters, which gives the angles the volume's own
    // call must arrive at.
    SectionParameters reference = P().m_Sections[2];
    reference.RotateInView(kX, kY, delta);
    const std::vector<unsigned char> before = Bytes(P());

    // Recorded as its own step: controls at once, then the images.
    volume.TransformSection(kX, kY, delta, true, nullptr, false);
    EXPECT_EQ(P().m_Sections[2].m_Angles, reference.m_Angles);
    EXPECT_EQ(P().m_Sections[2].m_ViewAngles, reference.m_ViewAngles);
    // Without this, the two comparisons above would also pass if neither rotation had changed
    // anything.
    EXPECT_NE(P().m_Sections[2].m_Angles, Point());
    EXPECT_EQ(observer.controls, 1);
    EXPECT_EQ(observer.images, 1);
    ExpectOneUndoStep(before);

    // Into a set: recorded there, nobody notified here.
    history->ClearHistory();
    // Resets the counts, so neither the first call nor the undo and redo in ExpectOneUndoStep show
    // up in the checks below.
    observer = CountingObserver();
    auto* set = new HistorySet();
    volume.TransformSection(kX, kY, delta, true, set, false);
    EXPECT_EQ(set->GetCommandCount(), 1u);
    EXPECT_EQ(observer.controls + observer.images, 0);
    // The set was made with new and is handed to the history here; the test does not delete it.
    history->PushSet(set);

    // Not recorded: no step, only the images.
    history->ClearHistory();
    volume.TransformSection(kX, kY, delta, false, nullptr, true);
    EXPECT_FALSE(history->CanUndo());
    // The count was 0 after the call with a set, so this one refresh belongs to the unrecorded
    // call.
    EXPECT_EQ(observer.images, 1);
    // The last argument chose the curve's section. Curve 0 is active, so entry 0 turned this time
    // and not the main entry 2.
    EXPECT_NE(P().m_Sections[0].m_Angles, Point());
}

TEST_F(VolumeSections, MoveSectionStepsVoxelsAlongTheViewNormal)
{
    // Voxels 0.5 x 0.25 x 1.0; the move is steps x the voxel size of the normal's axis.
    struct Case {
        // The move is -steps * voxel size along the cross product a x b. For x and y that is +z,
        // so 3 steps of 1.0 give z = -3. For x and z it is -y, so -2 steps of 0.25 give y = -0.5.
        // For y and z it is +x, so 4 steps of 0.5 give x = -2.
        Vector a, b;
        int steps;
        Point expected;
    } cases[] = {
        {kX, kY, 3, Point(0, 0, -3.0f)},
        {kX, kZ, -2, Point(0, -0.5f, 0)},
        {kY, kZ, 4, Point(-2.0f, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps);
        // Each case starts from the origin, so its expected value is the move itself; the history
        // is cleared for the check of a single step.
        P().m_Sections[2].m_Center = Point();
        history->ClearHistory();
        const std::vector<unsigned char> before = Bytes(P());
        const std::uint32_t id = volume.MoveSection(c.a, c.b, c.steps, 7.0f, true, false);
        EXPECT_NE(id, 0u);
        // A recorded move returns the id of its command in the history. Zero means that nothing
        // was recorded, as in the calls further down.
        EXPECT_EQ(id, history->GetLastCommandId());
        EXPECT_EQ(P().m_Sections[2].m_Center, c.expected);
        ExpectOneUndoStep(before);
    }
    observer = CountingObserver();
    history->ClearHistory();
    EXPECT_EQ(volume.MoveSection(kX, kY, 1, 0.0f, false, false), 0u);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(observer.controls, 0);
    EXPECT_EQ(observer.images, 1);

    // Without layers nothing moves and nothing is recorded.
    LayerContainer empty;
    EXPECT_EQ(empty.MoveSection(kX, kY, 3, 0.0f, true, false), 0u);
    EXPECT_EQ(empty.GetParameters().m_Sections[2].m_Center, Point());
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(VolumeSections, CurveSectionMoveTakesTheMainSectionAlongOnlyInTheSameViewPlane)
{
    // Axial view: the plane through the origin and x, y is z = 0; depths are z.
    struct Case {
        // The main section goes along when its depth is close to that of the curve's section, here
        // z = 2. A gap of 0.09 still counts as the same plane and a gap of 0.2 does not. The depth
        // is signed: z = -2 is as far from the origin but is another plane.
        Point main;
        bool together;
    } cases[] = {
        {Point(0, 0, 2.0f), true},
        {Point(4, -1, 2.0f), true},     // offsets within the plane do not matter
        {Point(0, 0, 2.09f), true},
        {Point(0, 0, 2.2f), false},
        {Point(0, 0, -2.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main.z);
        P().m_Curves.m_nActiveCurve = 1;
        P().m_Sections[1].m_Center = Point(1, 1, 2.0f);
        // The section of the inactive curve lies at the origin and must stay there in all cases.
        P().m_Sections[0].m_Center = Point();
        P().m_Sections[2].m_Center = c.main;
        history->ClearHistory();
        const std::vector<unsigned char> before = Bytes(P());
        volume.MoveSection(kX, kY, 2, 0.0f, true, true);
        // Two steps of 1.0 mm against the +z normal take the curve's section from z = 2 to 0.
        EXPECT_EQ(P().m_Sections[1].m_Center, Point(1, 1, 0.0f));
        // The main section moves by the same 2 mm instead of being set to the curve's centre, so a
        // small gap stays: 2.09 becomes 0.09.
        EXPECT_EQ(P().m_Sections[2].m_Center, c.together ? c.main - Vector(0, 0, 2.0f) : c.main);
        EXPECT_EQ(P().m_Sections[0].m_Center, Point());
        // Even when two sections moved, a single undo must bring both back.
        ExpectOneUndoStep(before);
    }
}

TEST_F(VolumeSections, InitCurveSectionCopiesTheMainSectionInOneStep)
{
    SectionParameters& main = P().m_Sections[2];
    main.m_Center = Point(1, -2, 3);
    main.SetAngles(Vector(10, 20, 30));
    main.SetThickness(Vector(1, 2, 3));
    // Differs from the main section, so that a copy into the wrong curve entry would be seen.
    P().m_Sections[0].m_Center = Point(9, 9, 9);
    const std::vector<unsigned char> before = Bytes(P());
    volume.InitCurveSection(1);
    const std::vector<unsigned char> after = Bytes(P());
    LayerContainerParameters expected = P();
    // The expected block is the result with entry 1 overwritten by entry 2. Equal bytes therefore
    // prove that entry 1 is a full copy: centre, angles, view angles and thickness.
    expected.m_Sections[1] = expected.m_Sections[2];
    EXPECT_EQ(Bytes(expected), after);
    EXPECT_EQ(P().m_Sections[0].m_Center, Point(9, 9, 9));
    ExpectOneUndoStep(before);

    // Only the two curve entries exist.
    history->ClearHistory();
    // Index 2 is the main section itself, while -1 and 3 lie outside the array. The snapshot
    // "after" is still valid here because ExpectOneUndoStep ended with a redo.
    for (int index : {-1, 2, 3}) {
        volume.InitCurveSection(index);
        EXPECT_EQ(Bytes(P()), after) << index;
    }
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(VolumeSections, AppendStoresTheViewAxesAndStopsAtFivePoints)
{
    P().m_fSliceStep = 0.5f;
    const Point arch[] = {Point(-4, 1, 0.5f), Point(-2, -1, 0.5f), Point(0, -1.5f, 0.5f), Point(2, -1, 0.5f),
                          Point(4, 1, 0.5f)};
    const Vector u(0, 1, 0), v(0, 0, 1);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        // Cleared for each point, as ExpectOneUndoStep accepts exactly one step in the history.
        history->ClearHistory();
        const std::vector<unsigned char> before = Bytes(P());
        volume.AppendPanoramicPoint(arch[n], u, v);
        ASSERT_EQ(Points().size(), std::size_t(n + 1));
        EXPECT_EQ(Points().back(), arch[n]);
        EXPECT_EQ(P().m_Curves.m_StartAxisU[0], Point(u));
        EXPECT_EQ(P().m_Curves.m_StartAxisV[0], Point(v));
        // The marks were emptied and refitted from scratch (none below two points).
        EXPECT_EQ(P().m_Curves.m_vecToothMarks[0].size(), n == 0 ? 0u : 16u);
        EXPECT_EQ(P().m_nCurrentSlice, MiddleSlice());
        ExpectOneUndoStep(before);
    }
    // Makes sure the comparison with MiddleSlice() did not just match small values. The straight
    // segments between the five points add up to about 9.8 mm, and 9.8 / 0.5 - 1 = 18.6 gives
    // slice 9.
    EXPECT_GT(P().m_nCurrentSlice, 3);
    // A sixth point is refused and nothing is recorded.
    history->ClearHistory();
    observer = CountingObserver();
    const std::vector<unsigned char> full = Bytes(P());
    volume.AppendPanoramicPoint(Point(9, 9, 9), kX, kY);
    EXPECT_EQ(Bytes(P()), full);
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(observer.controls + observer.images, 0);
}

TEST_F(VolumeSections, InsertingPointsAfterAndBefore)
{
    const std::vector<Point> three = {Point(-4, 0, 1), Point(0, -3, 1), Point(5, 1, 1)};
    const std::vector<Point> five = {Point(-4, 0, 1), Point(-2, -2, 1), Point(0, -3, 1), Point(3, -2, 1),
                                     Point(5, 1, 1)};
    struct Case {
        const char* name;
        // Inserting at an outer end copies the end point, as it has no neighbour on that side;
        // elsewhere the midpoint to the neighbour is added. Copying the last point is the one case
        // that refits the marks; copying the first leaves them as they were. Five points are the
        // limit, as for appending.
        bool after;
        std::vector<Point> start;
        int index;
        std::vector<Point> expected; // empty: nothing happens
        bool refit;                  // the marks are emptied and refitted
    } cases[] = {
        {"after the last copies it", true, three, 2, {three[0], three[1], three[2], three[2]}, true},
        {"after the first inserts a midpoint", true, three, 0, {three[0], Midpoint(three[0], three[1]), three[1], three[2]}, false},
        {"after the middle", true, three, 1, {three[0], three[1], Midpoint(three[1], three[2]), three[2]}, false},
        {"before the first copies it", false, three, 0, {three[0], three[0], three[1], three[2]}, false},
        {"before the last inserts a midpoint", false, three, 2, {three[0], three[1], Midpoint(three[1], three[2]), three[2]}, false},
        {"after on five points", true, five, 4, {}, false},
        {"before on five points", false, five, 0, {}, false},
        {"after past the end", true, three, 3, {}, false},
        {"before past the end", false, three, 3, {}, false},
        {"after a negative index", true, three, -1, {}, false},
        {"before a negative index", false, three, -1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P().m_fSliceStep = 0.5f;
        // A start value that the new middle slice does not equal, so the check below shows that
        // the slice was set again. The segments of the three points alone add up to about 11.4 mm,
        // which gives slice 10.
        P().m_nCurrentSlice = 1;
        SetCurve(c.start);
        // Hand-placed marks show whether they were refitted.
        for (ToothMark& mark : P().m_Curves.m_vecToothMarks[0]) {
            mark.m_fPosition = 1.0f;
            mark.m_bSelected = true;
        }
        history->ClearHistory();
        observer = CountingObserver();
        // A full copy, made after the marks were changed by hand, so it carries those marks into
        // the expected state.
        const LayerContainerParameters original = P();
        const std::vector<unsigned char> before = Bytes(P());
        const int count = c.after ? volume.InsertPointAfterPanoramicPoint(c.index)
                                  : volume.InsertPointBeforePanoramicPoint(c.index);
        if (c.expected.empty()) {
            // A refused insertion also returns the number of points, here the unchanged one, so
            // the return value alone does not tell a refusal from a success.
            EXPECT_EQ(count, static_cast<int>(c.start.size()));
            EXPECT_EQ(Bytes(P()), before);
            EXPECT_FALSE(history->CanUndo());
            EXPECT_EQ(observer.controls + observer.images, 0);
            continue;
        }
        EXPECT_EQ(count, static_cast<int>(c.expected.size()));
        EXPECT_EQ(Points(), c.expected);
        // The expected curves start from the hand-placed marks and get the new points without
        // Update(). Unless the case asks for a refit, the marks must therefore come through the
        // insertion byte for byte.
        PanoramicCurves marks = original.m_Curves;
        marks.m_vecPoints[0] = c.expected;
        if (c.refit) {
            marks.m_vecToothMarks[0].clear();
            marks.Update();
        }
        LayerContainerParameters expected = original;
        expected.m_Curves = marks;
        // Taken from the result so that the byte comparison covers the other fields; the slice has
        // its own check right after it.
        expected.m_nCurrentSlice = P().m_nCurrentSlice;
        EXPECT_EQ(Bytes(P()), Bytes(expected));
        EXPECT_EQ(P().m_nCurrentSlice, MiddleSlice());
        // Checked ahead of ExpectOneUndoStep, so that its undo and redo cannot add to the counts.
        EXPECT_EQ(observer.controls, 1);
        EXPECT_EQ(observer.images, 1);
        ExpectOneUndoStep(before);
    }
}

TEST_F(VolumeSections, RemoveAllEmptiesOnlyTheActiveCurve)
{
    // Must come before SetCurve, which writes to the active curve.
    P().m_Curves.m_nActiveCurve = 1;
    SetCurve({Point(-4, 0, 1), Point(0, -3, 1), Point(5, 1, 1)});
    // Points put on the inactive curve, which the removal must leave in place.
    P().m_Curves.m_vecPoints[0] = {Point(1, 1, 1), Point(2, 2, 2)};
    P().m_nCurrentSlice = 4;
    const std::vector<unsigned char> before = Bytes(P());

    volume.RemoveAllPanoramicPoints(nullptr);
    EXPECT_TRUE(P().m_Curves.m_vecPoints[1].empty());
    EXPECT_TRUE(P().m_Curves.m_vecToothMarks[1].empty());
    EXPECT_EQ(P().m_Curves.m_vecPoints[0].size(), 2u);
    EXPECT_EQ(P().m_nCurrentSlice, 0);
    EXPECT_EQ(observer.controls, 1);
    EXPECT_EQ(observer.images, 1);
    ExpectOneUndoStep(before);

    // Into a set: the caller notifies.
    history->Undo();
    observer = CountingObserver();
    auto* set = new HistorySet();
    volume.RemoveAllPanoramicPoints(set);
    EXPECT_EQ(set->GetCommandCount(), 1u);
    EXPECT_EQ(observer.controls + observer.images, 0);
    history->PushSet(set);
    history->Undo();
    EXPECT_EQ(Bytes(P()), before);
}

TEST_F(VolumeSections, MovePointShiftsItAndRefitsTheMarks)
{
    SetCurve({Point(-4, 0, 1), Point(0, -3, 1), Point(5, 1, 1)});
    const std::vector<unsigned char> before = Bytes(P());
    PanoramicCurves expected = P().m_Curves;
    // The expected curves are worked out apart from the volume: the point is shifted in a copy and
    // Update() runs with the old marks still in the list, not emptied as after copying the last
    // point.
    expected.m_vecPoints[0][2] += Vector(1.5f, -0.5f, 0);
    expected.Update();

    volume.MovePanoramicPoint(2, Vector(1.5f, -0.5f, 0), true);
    EXPECT_EQ(Points()[2], Point(6.5f, 0.5f, 1));
    LayerContainerParameters p = P();
    p.m_Curves = expected;
    EXPECT_EQ(Bytes(P()), Bytes(p));
    ExpectOneUndoStep(before);

    // Unrecorded moves leave no step; indices outside the list do nothing.
    history->ClearHistory();
    volume.MovePanoramicPoint(0, Vector(0, 1, 0), false);
    // The redo in ExpectOneUndoStep left point 0 at (-4, 0, 1), and the shift of 1 in y is applied
    // to that.
    EXPECT_EQ(Points()[0], Point(-4, 1, 1));
    EXPECT_FALSE(history->CanUndo());
    const std::vector<unsigned char> moved = Bytes(P());
    for (int index : {3, -1}) {
        volume.MovePanoramicPoint(index, Vector(1, 1, 1), true);
        EXPECT_EQ(Bytes(P()), moved) << index;
    }
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(VolumeSections, OffsetMovesEveryPointOneMillimetreAcrossTheCurve)
{
    // A straight curve along x drawn in the axial view (screen right is -x, down is +y): +1
    // moves it to +y, -1 to -y.
    const Vector axialU(-1, 0, 0), axialV(0, 1, 0);
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        // The curve is set anew for each direction, so -1 starts from y = 0 and not from the
        // result of +1.
        SetCurve({Point(0, 0, 2), Point(10, 0, 2), Point(20, 0, 2)}, axialU, axialV);
        history->ClearHistory();
        volume.OffsetPanoramicCurve(direction, false);
        EXPECT_EQ(Points(), (std::vector<Point>{Point(0, float(direction), 2), Point(10, float(direction), 2),
                                               Point(20, float(direction), 2)}));
        EXPECT_FALSE(history->CanUndo());
    }

    // A bent curve: every point moves 1 mm in the drawing plane, square to the bisector of its
    // neighbouring segments taken from the points as they were before the step.
    const std::vector<Point> bent = {Point(-6, 2, 0), Point(-3, -2, 0), Point(1, -3, 0), Point(5, -1, 0), Point(6, 3, 0)};
    SetCurve(bent, axialU, axialV);
    history->ClearHistory();
    const std::vector<unsigned char> before = Bytes(P());
    const std::uint32_t id = volume.OffsetPanoramicCurve(1, true);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(id, history->GetLastCommandId());
    for (std::size_t k = 0; k < bent.size(); ++k) {
        SCOPED_TRACE(k);
        // Measured against the points from before the step. If the call took a neighbour it had
        // already moved, the direction would differ from the one worked out here.
        const Vector moved = Points()[k] - bent[k];
        EXPECT_NEAR(moved.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-6f);
        // Both vectors point towards the start of the curve and are brought to length 1, so a long
        // segment weighs no more than a short one. An end point has one neighbour; the other
        // vector is zero and the sum is the direction of its single segment.
        Vector back = Vector(k > 0 ? bent[k - 1] - bent[k] : Vector());
        back.Normalize();
        Vector ahead = Vector(k + 1 < bent.size() ? bent[k] - bent[k + 1] : Vector());
        ahead.Normalize();
        EXPECT_NEAR(moved.Dot(back + ahead), 0.0f, 1e-5f);
        // Direction +1 moves to the right of the way back to the start, as on the straight curve.
        const Vector t = back + ahead;
        // This is the z part of t x moved, and its sign gives the side. On the straight curve t is
        // (-1, 0) and +1 moves by (0, 1), so it is -1 * 1 - 0 * 0 = -1, below zero.
        EXPECT_LT(t.x * moved.y - t.y * moved.x, 0.0f);
    }
    // A recorded step followed by unrecorded ones (a run of wheel steps) is one undo step.
    EXPECT_EQ(volume.OffsetPanoramicCurve(1, false), 0u);
    EXPECT_EQ(volume.OffsetPanoramicCurve(-1, false), 0u);
    // The undo must go back to before the recorded step, past the two unrecorded ones. The redo
    // must restore the state from just before the undo, with those two steps in it, and not the
    // state right after the recorded step.
    ExpectOneUndoStep(before);
}

TEST_F(VolumeSections, OffsetOfASinglePointDoesNothing)
{
    // With no point or one point there is no segment to give a direction. The call must then
    // return 0 and leave the parameters, the history and the observers untouched, even though
    // recording was asked for.
    for (std::size_t n : {0u, 1u}) {
        SCOPED_TRACE(n);
        Points().assign(n, Point(1, 2, 3));
        const std::vector<unsigned char> before = Bytes(P());
        EXPECT_EQ(volume.OffsetPanoramicCurve(1, true), 0u);
        EXPECT_EQ(Bytes(P()), before);
        EXPECT_FALSE(history->CanUndo());
        EXPECT_EQ(observer.controls + observer.images, 0);
    }
}

}  // namespace VolumeSectionsTestCases
