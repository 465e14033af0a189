// Superimposition of scene parts: the moved part lands where numpy's least-squares rigid fit of
// the picked pairs puts it, whatever the scene, object and placement matrices; the part is chosen
// by the comparison flag, the superimpose-separately flag and the first comparison point, wax-up
// teeth stay; the preview of the superimposition switch shows the part where the bake puts it;
// every step, also clearing and removing points, is one undo step.

#include "SceneFixture.h"
#include "RigidFitReference.h"

#include "tests/support/TestSupport.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Math::GeometryObjectPoint;
using Math::Matrix;
using Math::Point;
using Math::VolumePoint;

// Picks point pairs on the fixture's four meshes, runs the superimposition calls of the scene and
// compares world vertex positions taken before and after. The pairs live in two parallel lists of
// the scene parameters: comparisonPoints in object coordinates with a mesh id, basePoints in scene
// coordinates, matched by index. PickPairs fills both and NumpyFit reads them back to compute the
// reference. SuperimposeParts empties them, so the reference and any preview must be taken before
// the bake. Undo is then expected to restore both the meshes and the lists.
const std::vector<int> EveryMesh{MaxillaModelId, ToothElevenId, MandibleModelId, ExtraObjectId};

// Comparing world positions instead of matrices leaves the bake free to distribute the motion over
// an object's matrices and vertices, as long as the mesh ends up in the right place.
class SceneSuperimposition : public SceneFixture {
protected:
    // World positions of every vertex of every mesh, by id.
    std::map<int, std::vector<Point>> WorldVertices()
    {
        // An id gets its entry with its first vertex, so the tests' at(id) and at(id)[0] rely on
        // each mesh having at least one vertex.
        std::map<int, std::vector<Point>> result;
        for (int id : EveryMesh) {
            Matrix world;
            scene->GetObjectMatrix(world, id);
            // The mesh is read afresh on each call, so snapshots taken before and after an
            // operation are independent copies.
            const Geometry::GeometryObject* object = Mesh(id);
            for (int v = 0; v < object->GetVertexCount(); ++v)
                result[id].push_back(object->GetVertices()[v].position.Transform(world));
        }
        return result;
    }

    // Comparison points at these local points of the meshes, and base points carried from
    // their world positions by motion.
    void PickPairs(const std::vector<std::pair<int, Point>>& picks, const Matrix& motion)
    {
        for (const auto& [id, local] : picks) {
            scene->GetParameters().comparisonPoints.emplace_back(local, id);
            // The base point is fixed with the matrices in force now, so scene and object matrices
            // must be set before picking. The pairs then differ by exactly the given motion, apart
            // from float rounding, and a rigid fit can reproduce it.
            scene->GetParameters().basePoints.emplace_back(local.Transform(scene->GetObjectSceneMatrix(id)).Transform(motion));
        }
    }

    // The points carried by numpy's rigid fit of the picked pairs.
    std::vector<Point> NumpyFit(const std::vector<Point>& points)
    {
        // Model points are brought into scene coordinates first, because the base points are
        // already stored there. Both lists must have the same length and order for the fit to pair
        // them correctly.
        std::vector<Point> source, target;
        for (const GeometryObjectPoint& p : scene->GetParameters().comparisonPoints)
            source.push_back(p.point.Transform(scene->GetObjectSceneMatrix(p.objectId)));
        for (const VolumePoint& p : scene->GetParameters().basePoints)
            target.push_back(p.point);
        return NumpyRigidFit(source, target, points);
    }

    static Matrix Motion()
    {
        // Translation and rotations about all three axes, without scaling, so that a rigid fit can
        // match it. A swapped axis or an inverted motion would show up in the positions.
        Matrix motion;
        motion.Translate(4.0f, -7.0f, 11.0f);
        motion.RotateZ(28.0f);
        motion.RotateX(-17.0f);
        motion.RotateY(9.0f);
        return motion;
    }
};

TEST_F(SceneSuperimposition, MovedPartLandsOnNumpysRigidFit)
{
    // A turned and shifted scene, a tooth with its own matrix and a scaled placement: the bake
    // must carry the world positions, not the stored ones.
    scene->GetParameters().sceneMatrix.Translate(3.0f, 1.0f, -2.0f);
    scene->GetParameters().sceneMatrix.RotateY(20.0f);
    // The tooth's parameters are written directly and not through a recorded operation, which is
    // why the single undo step expected below belongs to the bake alone.
    Geometry::MoveableParameters* tooth = Mesh(ToothElevenId)->GetParameters();
    tooth->objectMatrix.Translate(0.5f, 1.5f, 0.0f);
    tooth->objectMatrix.RotateZ(-15.0f);
    // The scale differs per axis, so it cannot pass as part of a rigid motion: the bake has to
    // preserve the tooth's stretched shape while moving it.
    tooth->placementMatrix.Scale(1.2f, 1.0f, 0.9f);
    PickPairs({{MaxillaModelId, Point(0, 0, 0)},
               {ToothElevenId, Point(3, 0, 0)},
               {MandibleModelId, Point(0, -2, 0)},
               {MaxillaModelId, Point(0, 0, 1)}},
              Motion());
    const std::map<int, std::vector<Point>> before = WorldVertices();
    // Joins the vertices of the three meshes into one list for a single call of the reference fit.
    // The running index k below depends on the checking loop visiting the ids in this same order.
    std::vector<Point> jawVertices;
    for (int id : {MaxillaModelId, ToothElevenId, MandibleModelId})
        jawVertices.insert(jawVertices.end(), before.at(id).begin(), before.at(id).end());
    const std::vector<Point> expected = NumpyFit(jawVertices);
    ASSERT_EQ(expected.size(), jawVertices.size());

    scene->SuperimposeParts();

    const std::map<int, std::vector<Point>> after = WorldVertices();
    size_t k = 0;
    for (int id : {MaxillaModelId, ToothElevenId, MandibleModelId}) {
        SCOPED_TRACE(id);
        for (const Point& p : after.at(id))
            ExpectPointNear(p, expected[k++], 2e-5f);
    }
    // The extra object is not part of the jaws, so zero tolerance demands that it has not moved at
    // all.
    for (size_t v = 0; v < after.at(ExtraObjectId).size(); ++v)
        ExpectPointNear(after.at(ExtraObjectId)[v], before.at(ExtraObjectId)[v], 0.0f);
    // The bake must leave the placement as the exact identity. Since the world positions above
    // still include the scale, it has to be held elsewhere by then.
    for (int e = 0; e < 16; ++e)
        EXPECT_EQ(Mesh(ToothElevenId)->GetParameters()->placementMatrix.m[e], Matrix().m[e]) << "placement " << e;
    EXPECT_TRUE(scene->GetParameters().comparisonPoints.empty());
    EXPECT_TRUE(scene->GetParameters().basePoints.empty());

    // One undo step brings the meshes and the points back; redo lays the part on again.
    EXPECT_EQ(UndoAllSteps(), 1);
    const std::map<int, std::vector<Point>> undone = WorldVertices();
    for (int id : EveryMesh)
        for (size_t v = 0; v < before.at(id).size(); ++v)
            ExpectPointNear(undone.at(id)[v], before.at(id)[v], 2e-5f);
    EXPECT_EQ(scene->GetParameters().comparisonPoints.size(), 4u);
    EXPECT_EQ(scene->GetParameters().basePoints.size(), 4u);
    RedoAllSteps();
    const std::map<int, std::vector<Point>> redone = WorldVertices();
    // The tooth stands for the moved part here, as it is the mesh with its own object and
    // placement matrices.
    for (size_t v = 0; v < after.at(ToothElevenId).size(); ++v)
        ExpectPointNear(redone.at(ToothElevenId)[v], after.at(ToothElevenId)[v], 2e-5f);
}

TEST_F(SceneSuperimposition, ThePartFollowsTheComparisonAndSeparateFlags)
{
    // firstPointId is the mesh that carries the picks, waxUpId the mesh marked as wax-up or -1 for
    // none, and moved lists the ids expected to shift; the remaining meshes must stay.
    struct Case {
        const char* name;
        bool comparisonScene;
        bool separately;
        int firstPointId;
        int waxUpId;
        std::vector<int> moved;
    };
    // In the separate cases a first point on the tooth moves the maxilla together with it. The
    // last row sets both flags and picks on the mandible, yet expects only the extra object to
    // move: the comparison flag takes precedence.
    const std::vector<Case> cases = {
        {"both jaws by default", false, false, MaxillaModelId, -1, {MaxillaModelId, ToothElevenId, MandibleModelId}},
        {"wax-up tooth stays", false, false, MaxillaModelId, ToothElevenId, {MaxillaModelId, MandibleModelId}},
        {"separately, maxilla", false, true, ToothElevenId, -1, {MaxillaModelId, ToothElevenId}},
        {"separately, mandible", false, true, MandibleModelId, -1, {MandibleModelId}},
        {"separately, other object", false, true, ExtraObjectId, -1, {ExtraObjectId}},
        {"comparison scene", true, true, MandibleModelId, -1, {ExtraObjectId}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's setup again for each case, paired with the TearDown at the end of the
        // loop, so that flags, the wax-up mark and moved meshes do not carry over into the next
        // row.
        SetUp();
        scene->SetComparisonScene(c.comparisonScene);
        scene->GetParameters().superimposeSeparately = c.separately;
        if (c.waxUpId != -1)
            Mesh(c.waxUpId)->SetWaxUp(true);
        Matrix shift;
        shift.Translate(1.0f, 2.0f, 3.0f);
        // Two pairs leave the turn about the line joining them undetermined. The expected result
        // is the plain shift, so the estimate must not add such a turn.
        PickPairs({{c.firstPointId, Point(0.1f, 0.1f, 0.1f)}, {c.firstPointId, Point(0.5f, 0.2f, 0.1f)}}, shift);
        const std::map<int, std::vector<Point>> before = WorldVertices();

        scene->SuperimposeParts();

        const std::map<int, std::vector<Point>> after = WorldVertices();
        for (int id : EveryMesh) {
            SCOPED_TRACE(id);
            const bool moves = std::find(c.moved.begin(), c.moved.end(), id) != c.moved.end();
            // One vertex per mesh is compared: if it moves, it must go from p to p + (1, 2, 3),
            // otherwise it must stay at p.
            const Point& p = before.at(id)[0];
            ExpectPointNear(after.at(id)[0], moves ? Point(p.x + 1.0f, p.y + 2.0f, p.z + 3.0f) : p, 1e-5f);
        }
        TearDown();
    }
}

TEST_F(SceneSuperimposition, TheSwitchShowsThePartWhereTheBakePutsIt)
{
    scene->GetParameters().sceneMatrix.RotateX(30.0f);
    PickPairs({{MaxillaModelId, Point(0, 0, 0)}, {MaxillaModelId, Point(1, 0, 0)}, {MandibleModelId, Point(0, -2, 1)}},
              Motion());
    const std::map<int, std::vector<Point>> unmoved = WorldVertices();
    // The preview needs the picked points, so it is captured before the bake consumes them.
    scene->SetSuperimpositionShown(true);
    const std::map<int, std::vector<Point>> preview = WorldVertices();
    scene->SetSuperimpositionShown(false);
    // Guards against an empty comparison: if the switch did nothing, preview and unmoved positions
    // would be equal. Switching off must then restore the position exactly.
    EXPECT_GT(preview.at(MandibleModelId)[0].Distance(unmoved.at(MandibleModelId)[0]), 1.0);
    ExpectPointNear(WorldVertices().at(MandibleModelId)[0], unmoved.at(MandibleModelId)[0], 0.0f);

    scene->SuperimposeParts();

    // The points are gone, so the switch no longer moves anything.
    scene->SetSuperimpositionShown(true);
    const std::map<int, std::vector<Point>> baked = WorldVertices();
    // Covers the extra object too, so preview and bake must also agree on what stays in place.
    for (int id : EveryMesh)
        for (size_t v = 0; v < baked.at(id).size(); ++v)
            ExpectPointNear(baked.at(id)[v], preview.at(id)[v], 2e-5f);
}

TEST_F(SceneSuperimposition, ClearingAndRemovingPointsAreUndoSteps)
{
    // upper counts the comparison points and lower the base points. steps is both the number of
    // undo steps and the number of UpdateState notifications expected.
    struct Case {
        const char* name;
        size_t upper, lower;
        void (Geometry::Geometry::*operation)();
        size_t upperAfter, lowerAfter;
        int steps;
    };
    using G = Geometry::Geometry;
    // Removing from an empty list must neither record nor notify, even if the other list has
    // points. Clearing 3 and 2 points is one step, so a single undo brings all five back.
    const std::vector<Case> cases = {
        {"remove upper", 2, 1, &G::RemoveLastUpperPoint, 1, 1, 1},
        {"remove lower", 2, 1, &G::RemoveLastLowerPoint, 2, 0, 1},
        {"remove upper of none", 0, 2, &G::RemoveLastUpperPoint, 0, 2, 0},
        {"remove lower of none", 1, 0, &G::RemoveLastLowerPoint, 1, 0, 0},
        {"clear", 3, 2, &G::ClearSuperimpositionPoints, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parameters = scene->GetParameters();
        parameters.comparisonPoints.assign(c.upper, GeometryObjectPoint(Point(1, 2, 3), MaxillaModelId));
        parameters.basePoints.assign(c.lower, VolumePoint(Point(4, 5, 6)));
        // Cleared after the lists are filled, so that only notifications from the operation itself
        // are counted.
        recorder.calls.clear();
        (scene.get()->*c.operation)();
        EXPECT_EQ(parameters.comparisonPoints.size(), c.upperAfter);
        EXPECT_EQ(parameters.basePoints.size(), c.lowerAfter);
        EXPECT_EQ(recorder.Count("UpdateState"), c.steps);
        EXPECT_EQ(UndoAllSteps(), c.steps);
        EXPECT_EQ(parameters.comparisonPoints.size(), c.upper);
        EXPECT_EQ(parameters.basePoints.size(), c.lower);
        // The undone step could still be redone; dropping it keeps the next row's step count
        // independent of this one.
        HistoryManager::GetInstance()->ClearHistory();
    }
}

} // namespace
} // namespace Tovo::Test
