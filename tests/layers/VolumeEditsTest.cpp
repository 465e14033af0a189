// The volume's section, curve and mask edits and their undo: the mask brush, mask set removal
// and activation, section moves and thickness, curve activation and tooth selection.

#include "VolumePhantom.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerObserver.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace VolumeEditsTestCases {

using namespace Tovo::Layers;

using Tovo::History::HistoryManager;
using Tovo::History::HistorySet;
using Tovo::Math::Point;
using Tovo::Math::Vector;


// Edits a small phantom through the volume's own methods, which record their undo steps
// themselves, and checks both the resulting state and what the history holds. The mask tests go
// through AddActiveMaskSet, which leaves an active set and an empty history, and read the result
// back with MaskBytes or MaskVoxels. In the section tests the last flag picks the target: true
// means the section of the active curve, false means section 2. The header text test at the end
// needs neither phantom nor history.
class VolumeEdits : public testing::Test {
protected:
    void SetUp() override
    {
        history->ClearHistory();
        Tovo::Test::MakePhantom(volume, 20, 16, 9, 0.3f, 0.2f, 0.3f);
    }
    // Runs before the fixture's members are destroyed, so steps that refer to the volume go while
    // it still exists.
    void TearDown() override { history->ClearHistory(); }

    // Every mask byte of the active set, layer by layer (zeros where a layer has no mask).
    std::vector<std::uint8_t> MaskBytes()
    {
        std::vector<std::uint8_t> all;
        // The set is used unchecked here and in MaskVoxels, so a test must have made one active
        // first.
        LayerMaskContainer* set = volume.GetActiveMask();
        for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l) {
            const LayerMask* mask = set->GetLayerMask(volume.GetLayer(l));
            all.insert(all.end(), mask->GetData(), mask->GetData() + mask->GetByteCount());
        }
        return all;
    }
    // The set bits of the active set as (column, row, layer).
    std::vector<std::array<int, 3>> MaskVoxels()
    {
        std::vector<std::array<int, 3>> voxels;
        LayerMaskContainer* set = volume.GetActiveMask();
        // Layers outermost, then rows, then columns. The brush test builds its expected list in
        // the same order, because the two vectors are compared element by element.
        for (std::uint32_t l = 0; l < volume.GetLayerCount(); ++l) {
            const LayerMask* mask = set->GetLayerMask(volume.GetLayer(l));
            for (std::uint32_t r = 0; r < mask->GetHeight(); ++r)
                for (std::uint32_t c = 0; c < mask->GetWidth(); ++c)
                    if (mask->GetBit(c, r))
                        voxels.push_back({int(c), int(r), int(l)});
        }
        return voxels;
    }
    void AddActiveMaskSet()
    {
        ASSERT_TRUE(volume.CreateNewemptyMask(nullptr));
        // A new set is appended, so the last index is the new one: 0 after the first call, 1 after
        // the second.
        volume.GetParameters().m_nActiveMask = int(volume.GetMaskSets().size()) - 1;
        // Drops the step of creating the set, so that CanUndo() afterwards speaks only of the
        // edits under test.
        history->ClearHistory();
    }

    HistoryManager* history = HistoryManager::GetInstance();
    LayerContainer volume;
};


TEST_F(VolumeEdits, BrushPaintsTheBallAroundThePointInEveryLayerItReaches)
{
    AddActiveMaskSet();
    volume.SetMaskEditMode(1);
    // The size is the ball's diameter; the expectation below uses the radius 0.5.
    volume.GetParameters().m_fMaskBrushSize = 1.0f;
    // Points at a voxel centre, between layers, off-centre, and near a corner of the volume.
    const Point points[] = {volume.VoxelToPoint(Point(10.5f, 8.5f, 4.5f)), volume.VoxelToPoint(Point(6.2f, 3.7f, 3.0f)),
                            volume.VoxelToPoint(Point(0.3f, 15.6f, 8.9f))};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        // Removes the ball of the previous point, since the expected list holds this one alone.
        volume.GetActiveMask()->Clear();
        volume.PaintMask(p);
        // Independent statement: the voxel holding the point is the brush centre; a voxel at
        // offset (j, i) in a layer whose centres lie at height distance g is painted when
        // (j vx, i vy, g) is shorter than the radius.
        const Point centre = volume.PointToVoxel(p);
        // Voxel c covers [c, c + 1), so the second point at column 6.2 and row 3.7 belongs to
        // voxel (6, 3).
        const int c0 = int(std::floor(centre.x)), r0 = int(std::floor(centre.y));
        std::vector<std::array<int, 3>> expected;
        for (int l = 0; l < 9; ++l) {
            const float g = std::fabs(p.z - volume.VoxelToPoint(Point(0, 0, l + 0.5f)).z);
            for (int r = 0; r < 16; ++r)
                for (int c = 0; c < 20; ++c) {
                    const double dx = (c - c0) * 0.3, dy = (r - r0) * 0.2;
                    // The margin settles voxels that lie exactly on the sphere. For the first
                    // point, offset (1, 2) in its own layer gives 0.3 and 0.4 mm, a length of
                    // exactly 0.5, and such a voxel stays unpainted whichever way the rounding
                    // falls.
                    if (std::sqrt(dx * dx + dy * dy + double(g) * g) < 0.5 - 1e-6)
                        expected.push_back({c, r, l});
                }
        }
        EXPECT_EQ(MaskVoxels(), expected);
        // Two empty lists would also compare equal, so this makes sure that something was painted.
        EXPECT_FALSE(expected.empty());
        for (const auto& v : expected)
            EXPECT_LT(std::fabs(p.z - volume.VoxelToPoint(Point(0, 0, v[2] + 0.5f)).z), 0.5f);
    }
}

TEST_F(VolumeEdits, BrushUndoAndRedoAreByteExact)
{
    AddActiveMaskSet();
    LayerMaskContainer* set = volume.GetActiveMask();
    // Random bytes in some layers' masks, so that erasing and painting meet set and clear bits.
    std::mt19937 random(5);
    for (std::uint32_t l : {2u, 3u, 4u}) {
        ASSERT_TRUE(set->AddLayerMask(volume.GetLayer(l), nullptr));
        LayerMask* mask = set->GetLayerMask(volume.GetLayer(l));
        for (std::size_t i = 0; i < mask->GetByteCount(); ++i)
            mask->GetData()[i] = static_cast<std::uint8_t>(random());
    }
    // A radius of 0.8 mm with layers 0.3 mm apart reaches layers 1 to 5, so the strokes also touch
    // two layers that were not filled above.
    volume.GetParameters().m_fMaskBrushSize = 1.6f;
    const Point centre = volume.VoxelToPoint(Point(9.5f, 7.5f, 3.5f));
    // states[i] holds the bytes after i strokes, with the untouched masks at index 0.
    std::vector<std::vector<std::uint8_t>> states{MaskBytes()};
    for (int mode : {1, 2, 1}) {
        volume.SetMaskEditMode(mode);
        // Mode 1 paints and mode 2 erases. The erasing stroke is shifted by 0.6 mm instead of 0.3,
        // so it overlaps the first ball only in part, and the third stroke repaints what it took
        // from there.
        volume.PaintMask(centre + Vector(0.3f * mode, 0.0f, 0.0f));
        states.push_back(MaskBytes());
        // Each stroke must change some byte, or the undo check for it would prove nothing.
        EXPECT_NE(states.back(), states[states.size() - 2]) << "mode " << mode;
    }
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        history->Undo();
        EXPECT_EQ(MaskBytes(), states[i - 1]) << "undo to " << i - 1;
    }
    // Three strokes make exactly three steps; setting the brush size and the mode adds none.
    EXPECT_FALSE(history->CanUndo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        history->Redo();
        EXPECT_EQ(MaskBytes(), states[i]) << "redo to " << i;
    }
}

TEST_F(VolumeEdits, BrushRecordsNothingWithoutActiveSetOrOutsideTheVolume)
{
    volume.SetMaskEditMode(1);
    volume.PaintMask(Point());
    EXPECT_FALSE(history->CanUndo());
    AddActiveMaskSet();
    // The stack is only 9 x 0.3 = 2.7 mm high, so the ball at z = 50 touches no layer.
    volume.PaintMask(Point(0, 0, 50.0f));
    EXPECT_FALSE(history->CanUndo());
    EXPECT_TRUE(MaskVoxels().empty());
}

TEST_F(VolumeEdits, RemoveActiveMaskTakesItOutAndUndoPutsItBack)
{
    AddActiveMaskSet();
    AddActiveMaskSet();
    LayerMaskContainer* first = volume.GetMaskSets()[0];
    LayerMaskContainer* second = volume.GetMaskSets()[1];

    // -1 means that no set is active. Writing it directly leaves the history empty, so the refused
    // removal can be checked for recording nothing.
    volume.GetParameters().m_nActiveMask = -1;
    EXPECT_FALSE(volume.RemoveActiveMask(nullptr));
    EXPECT_EQ(volume.GetMaskSets().size(), 2u);
    EXPECT_FALSE(history->CanUndo());

    // Activation is a step of its own, so two undos are needed below: the first returns the set,
    // the second the old active index.
    volume.SetActiveMask(0, nullptr);
    EXPECT_EQ(volume.GetParameters().m_nActiveMask, 0);
    ASSERT_TRUE(volume.RemoveActiveMask(nullptr));
    EXPECT_EQ(volume.GetMaskSets(), std::vector<LayerMaskContainer*>{second});
    EXPECT_TRUE(first->GetObservers().empty());
    // The remaining set does not become active in place of the removed one.
    EXPECT_EQ(volume.GetParameters().m_nActiveMask, -1);

    history->Undo();
    EXPECT_EQ(volume.GetMaskSets(), (std::vector<LayerMaskContainer*>{first, second}));
    EXPECT_EQ(volume.GetParameters().m_nActiveMask, 0);
    history->Undo();
    EXPECT_EQ(volume.GetParameters().m_nActiveMask, -1) << "as before SetActiveMask";
    history->Redo();
    history->Redo();
    EXPECT_EQ(volume.GetMaskSets(), std::vector<LayerMaskContainer*>{second});
    // Clearing the history now deletes the removed set (LeakSanitizer checks it).
}

TEST_F(VolumeEdits, SectionThicknessIsLimitedAndUndoneAsOneStep)
{
    // Each component is limited to 0 .. 20 by itself: 25 becomes 20, -1 becomes 0 and 3 stays.
    volume.SetSectionThickness(Vector(25.0f, -1.0f, 3.0f), true, false);
    EXPECT_EQ(volume.GetParameters().m_Sections[2].m_Thickness, Point(20.0f, 0.0f, 3.0f));
    history->Undo();
    EXPECT_EQ(volume.GetParameters().m_Sections[2].m_Thickness, Point());
    // With the record flag off the value is still applied, but no step is made.
    volume.SetSectionThickness(Vector(1.0f, 2.0f, 3.0f), false, false);
    EXPECT_EQ(volume.GetParameters().m_Sections[2].m_Thickness, Point(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(VolumeEdits, SectionCentreChoosesTheSectionAndRecordsOnlyWhenAsked)
{
    LayerContainerParameters& p = volume.GetParameters();
    p.m_Curves.m_nActiveCurve = 1;
    volume.SetSectionCenter(Point(1, 2, 3), false, nullptr, true);
    EXPECT_EQ(p.m_Sections[1].m_Center, Point(1, 2, 3));
    EXPECT_FALSE(history->CanUndo());
    volume.SetSectionCenter(Point(4, 5, 6), true, nullptr, false);
    EXPECT_EQ(p.m_Sections[2].m_Center, Point(4, 5, 6));
    // Only section 2 goes back. The unrecorded move of section 1 came before this step, so it
    // belongs to the state that undo restores.
    history->Undo();
    EXPECT_EQ(p.m_Sections[2].m_Center, Point());
    EXPECT_EQ(p.m_Sections[1].m_Center, Point(1, 2, 3));

    // From a view: the section record's own placement; nothing at all without layers.
    SectionParameters reference = p.m_Sections[2];
    reference.SetCenterFromView(Vector(1, 0, 0), Vector(0, 1, 0), 30, -12, 0.25f);
    // With a set passed in, the command is collected there and reaches the history only through
    // PushSet.
    auto* set = new HistorySet();
    volume.SetSectionFromView(Vector(1, 0, 0), Vector(0, 1, 0), 30, -12, 0.25f, true, set, false);
    EXPECT_EQ(set->GetCommandCount(), 1);
    history->PushSet(set);
    EXPECT_EQ(p.m_Sections[2].m_Center, reference.m_Center);
    LayerContainer empty;
    empty.SetSectionFromView(Vector(1, 0, 0), Vector(0, 1, 0), 30, -12, 0.25f, false, nullptr, false);
    EXPECT_EQ(empty.GetParameters().m_Sections[2].m_Center, Point());
}

TEST_F(VolumeEdits, SectionMovesAlongTheUnitNormalOfTheCurvePlane)
{
    LayerContainerParameters& p = volume.GetParameters();
    p.m_Curves.m_nActiveCurve = 0;
    // The lengths 2 and 3 make the raw cross product (0, -6, 0). It has to be normalised to (0,
    // -1, 0), or a move by 2.5 would go six times too far.
    p.m_Curves.m_StartAxisU[0] = Vector(2, 0, 0);
    p.m_Curves.m_StartAxisV[0] = Vector(0, 0, 3);
    p.m_Sections[0].m_Center = Point(1, 1, 1);
    volume.MoveSectionAlongCurveNormal(2.5f, true, true);
    EXPECT_EQ(p.m_Sections[0].m_Center, Point(1, -1.5f, 1));
    // The depth is the centre's share along that normal: (1, -1.5, 1) on (0, -1, 0) gives 1.5.
    EXPECT_FLOAT_EQ(volume.GetSectionDepth(true), 1.5f);
    history->Undo();
    EXPECT_EQ(p.m_Sections[0].m_Center, Point(1, 1, 1));
}

TEST_F(VolumeEdits, DirectionResetAndToothMarkEditsAreUndone)
{
    LayerContainerParameters& p = volume.GetParameters();
    volume.SetSectionDirection(Vector(10, 20, 30), nullptr, false);
    EXPECT_EQ(p.m_Sections[2].m_Angles, Point(10, 20, 30));
    // The view angles take the opposite sign of the section's angles.
    EXPECT_EQ(p.m_Sections[2].m_ViewAngles, Point(-10, -20, -30));

    p.m_Sections[2].m_Center = Point(7, 7, 7);
    volume.ResetSection(nullptr, false);
    EXPECT_EQ(p.m_Sections[2].m_Center, Point());
    EXPECT_EQ(p.m_Sections[2].m_Angles, Point());

    // Takes back the direction change, the only step there is; the angles before it were zero as
    // well, so it is the empty history that shows the reset went unrecorded.
    history->Undo();
    EXPECT_EQ(p.m_Sections[2].m_Angles, Point());
    EXPECT_FALSE(history->CanUndo()) << "a reset without a set records nothing";
}

TEST_F(VolumeEdits, ActiveCurveFromViewBuildsTheDefaultArchInOneStep)
{
    LayerContainerParameters& p = volume.GetParameters();
    p.m_Curves.m_vecToothMarks[0].resize(2);
    p.m_Curves.m_vecToothMarks[0][1].m_bSelected = true;
    // u x v is (0, 0, 1), so this centre gives the depth 4 that the arch is built at.
    p.m_Sections[1].m_Center = Point(0, 0, 4);
    const Vector u(1, 0, 0), v(0, 1, 0);
    // The curve record built by hand from the same view: centre scaled, x and y negated, z the
    // depth of curve 1's section in the plane of u and v.
    PanoramicCurves expected = p.m_Curves;
    expected.m_nActiveCurve = 1;
    expected.m_vecToothMarks[0][1].m_bSelected = false;
    expected.m_StartAxisU[1] = u;
    expected.m_StartAxisV[1] = v;
    // The view centre (10, -6) at scale 0.5 ends up as (-5, 3, 4).
    expected.CreateDefaultCurve(400, 300, 0.5f, Point(-10 * 0.5f, 6 * 0.5f, 4), u, v);

    volume.SetActiveCurveFromView(1, u, v, 400, 300, 0.5f, Point(10, -6, 0));
    EXPECT_EQ(p.m_Curves.m_nActiveCurve, 1);
    EXPECT_FALSE(p.m_Curves.m_vecToothMarks[0][1].m_bSelected);
    EXPECT_EQ(p.m_Curves.m_vecPoints[1], expected.m_vecPoints[1]);
    EXPECT_EQ(p.m_Curves.m_vecPoints[1].size(), 5u);
    // One undo covers the active index, the new points and the cleared selection together.
    history->Undo();
    EXPECT_EQ(p.m_Curves.m_nActiveCurve, 0);
    EXPECT_TRUE(p.m_Curves.m_vecPoints[1].empty());
    EXPECT_TRUE(p.m_Curves.m_vecToothMarks[0][1].m_bSelected);

    // There are just curves 0 and 1; index 2 is ignored, with no change of curve and no step.
    volume.SetActiveCurveFromView(2, u, v, 400, 300, 0.5f, Point());
    EXPECT_EQ(p.m_Curves.m_nActiveCurve, 0);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(VolumeEdits, CurveEditingOffDeselectsBothCurvesInOneStep)
{
    PanoramicCurves& curves = volume.GetParameters().m_Curves;
    // Both curves get the keys 11, 12 and 13, so selecting one key marks one tooth on each curve.
    for (int c = 0; c < 2; ++c) {
        curves.m_vecToothMarks[c].resize(3);
        for (int k = 0; k < 3; ++k)
            curves.m_vecToothMarks[c][std::size_t(k)].m_nKey = 11 + k;
    }
    volume.SetCurveEditing(true);
    volume.SelectPanoramicToothMarks(12, false, nullptr);
    EXPECT_EQ(curves.CountSelectedImplantMarks(), 2);
    // True adds to the selection: key 12 stays selected and 13 joins it, on two curves, which
    // makes 4.
    volume.SelectPanoramicToothMarks(13, true, nullptr);
    EXPECT_EQ(curves.CountSelectedImplantMarks(), 4);
    volume.SetCurveEditing(false);
    EXPECT_FALSE(curves.m_bEditing);
    EXPECT_EQ(curves.CountSelectedImplantMarks(), 0);
    // The editing flag and the four selected marks come back in a single step.
    history->Undo();
    EXPECT_TRUE(curves.m_bEditing);
    EXPECT_EQ(curves.CountSelectedImplantMarks(), 4);
}

TEST(VolumeHeaderTexts, EachGetterReadsItsOwnText)
{
    LayerContainer volume;
    // Every text is its own index, so a getter that reads a neighbouring entry returns the wrong
    // number.
    for (int i = 0; i < LayerContainer::InfoCount; ++i)
        volume.SetDicomInfo(LayerContainer::DicomInfo(i), std::to_string(i));
    // The getters must stand in the order of the DicomInfo values, one for each up to InfoCount,
    // because the loop below compares by position.
    const std::string texts[] = {volume.GetPatientLastName(), volume.GetPatientFirstName(),
                                 volume.GetPatientBirthDate(), volume.GetStudyTime(),
                                 volume.GetStudyDate(),        volume.GetDoseAreaProduct(),
                                 volume.GetKVP(),              volume.GetTubeCurrent()};
    for (int i = 0; i < LayerContainer::InfoCount; ++i)
        EXPECT_EQ(texts[i], std::to_string(i));
}

}  // namespace VolumeEditsTestCases
