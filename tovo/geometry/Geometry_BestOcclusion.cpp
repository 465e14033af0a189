// The best-occlusion search: the moving jaw (one mesh or the jaw meshes of one group) is tried in
// every pose of a grid of small translations and rotations, each pose scored on a worker thread by
// how closely its vertices meet the opposing jaw; the best pose is applied as one undo step.

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/FindBestOcclusionStepData.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SingleStepFindBestOcclusionThread.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/geometry/OcclusionJaws.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tovo::Geometry {

namespace {

using OcclusionJaws::NoContact;

bool IsJawMesh(const GeometryObject* object)
{
    // The cast turns a negative id into a very large value, so this one comparison rejects
    // negative ids as well.
    return static_cast<std::uint32_t>(object->GetObjectId()) < 0x20000u;
}

using OcclusionJaws::IsLowerJaw;
using OcclusionJaws::IsUpperJaw;

// Grid values of one axis: count values step apart, centred on zero.
float GridValue(int k, int count, float step)
{
    // Five values 0.5 apart run from -1.0 to 1.0 and include zero; four run from -0.75 to 0.75 and
    // miss it. A count of 1 gives 0, which is how a switched-off axis stays still.
    return static_cast<float>(k) * step - static_cast<float>(count - 1) * step * 0.5f;
}

// Collects a finished record into the best result: a lower score wins, and of two equal scores
// the earlier grid pose.
void Collect(const FindBestOcclusionStepData& record, FindBestOcclusionStepData& best, bool& haveBest)
{
    // A record whose worker has not been given a pose yet still has done false and carries no
    // result.
    if (!record.done)
        return;
    // Breaking ties by grid index makes the result independent of the order in which the workers
    // finish. The unmoved pose has index -1, so it wins a tie against a grid pose.
    if (haveBest && (best.score < record.score || (best.score == record.score && best.gridIndex < record.gridIndex)))
        return;
    // Only the result fields are taken over. The per-vertex distances stay in the record, which
    // its worker fills again for the next pose.
    best.score = record.score;
    std::copy(record.rotation, record.rotation + 3, best.rotation);
    std::copy(record.translation, record.translation + 3, best.translation);
    best.pose = record.pose;
    best.gridIndex = record.gridIndex;
    haveBest = true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateBestOcclusion()
{
    const FindBestOcclusionParameters& p = m_BestOcclusionParameters;
    const bool translate[3] = {p.translateX, p.translateY, p.translateZ};
    const bool rotate[3] = {p.rotateX, p.rotateY, p.rotateZ};
    int counts[6];
    float steps[6];
    int total = 0;
    bool anyAxis = false;
    int product = 1;
    for (int a = 0; a < 6; ++a) {
        const bool on = a < 3 ? p.translationOn && translate[a] : p.rotationOn && rotate[a - 3];
        // A switched-off axis counts as one value, so its loop below runs once. A step count of
        // zero or less on a switched-on axis empties the whole grid and leaves only the unmoved
        // pose to be scored.
        counts[a] = on ? std::max(0, a < 3 ? p.translationSteps : p.rotationSteps) : 1;
        steps[a] = a < 3 ? p.translationStepSize : p.rotationStepSize;
        if (on) {
            anyAxis = true;
            product *= counts[a];
        }
    }
    // The extra one stands for the unmoved pose. Three translation axes of 5 steps and one
    // rotation axis of 3 give 5 x 5 x 5 x 3 + 1 = 376. With no axis on, the loops still make one
    // pass, which repeats the unmoved pose as grid pose 0 and loses the tie.
    total = (anyAxis ? product : 0) + 1;
    const Utils::ProgressScope scope(m_Progress, total);
    if (m_Progress)
        m_Progress->SetRange(0, total);
    QElapsedTimer timer;
    timer.start();
    // At least one worker is needed: the unmoved pose goes to worker 0, and the grid loop waits
    // until it finds a free one.
    const int workerCount = std::max(1, QThread::idealThreadCount());

    // The moving item and its jaw meshes.
    Moveable* moving = nullptr;
    if (p.groupMode) {
        for (GeometryGroup* group : m_Groups)
            if (group && group->GetId() == p.movingId)
                moving = group;
    } else {
        moving = GetGeometryObject(p.movingId);
    }
    if (!moving) {
        Utils::WriteLog("Geometry::ThreadFindBestOcclusion requested geometry object not found");
        return false;
    }
    // Decides both which jaw meshes are scored and which objects receive the best pose at the end.
    // In group mode the object must carry the group's id and have an outermost item other than
    // itself.
    const auto isMoving = [this, &p](GeometryObject* object) {
        return p.groupMode ? GetItemGroupId(object) == p.movingId && GetOutermostItem(object) != object
                           : object->GetObjectId() == p.movingId;
    };

    // Every worker's record starts as a copy of this one, so the mesh slots must be complete
    // before the records are made. If no jaw mesh moves, there are no slots, all scores are 0 and
    // the unmoved pose wins.
    FindBestOcclusionStepData prototype;
    prototype.movingId = p.movingId;
    prototype.groupMode = p.groupMode;
    for (GeometryObject* object : m_Objects) {
        if (!IsJawMesh(object) || !isMoving(object))
            continue;
        // The size is read before the new array is appended, so it is the index that array will
        // get.
        prototype.meshIndex[object->GetObjectId()] = static_cast<int>(prototype.distances.size());
        prototype.distances.emplace_back(static_cast<size_t>(object->GetVertexCount()));
    }

    // Shared, read-only while the workers run: the extra x scene matrix of every mesh, the world
    // positions of the jaw meshes in their secondary colours and their box hierarchies (built
    // here, never by a worker).
    const ArticulatorTransform transform(this, 255);
    // Entry i belongs to the mesh at position i of m_Objects, and the workers look it up by that
    // position. The object list must therefore keep its order and length until they have finished.
    m_BestOcclusionBase.assign(m_Objects.size(), Math::Matrix());
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        GeometryObject* object = m_Objects[i];
        m_BestOcclusionBase[i] = transform.GetObjectMatrix(object);
        m_BestOcclusionBase[i].Multiply(m_Parameters.sceneMatrix);
        if (static_cast<std::uint32_t>(object->GetObjectId()) > 0x20000u)
            continue;
        // The loop below writes one record per vertex, so a colour array of another length has to
        // be replaced first.
        if (object->GetSecondaryColorCount() != object->GetVertexCount())
            object->CreateVertexSecondaryColors(static_cast<unsigned>(object->GetVertexCount()));
        object->CalculateBoundBox();
        if (object->GetSecondaryColors() && object->GetSecondaryColorCount() == object->GetVertexCount()) {
            Math::Matrix world = m_BestOcclusionBase[i];
            world.Multiply(object->GetMatrix());
            // The colour components are used as storage here: x, y and z of the world position,
            // then the distance, which starts at NoContact.
            Math::Color* records = object->GetSecondaryColors();
            for (int v = 0; v < object->GetVertexCount(); ++v) {
                const Math::Point q = object->GetVertices()[v].position.Transform(world);
                records[v] = Math::Color(q.x, q.y, q.z, NoContact);
            }
            object->InvalidateRenderData(true);
        }
    }

    // The rotation centre: the current item's pivot, else the moving item's.
    Moveable* centreItem = GetCurrentItem();
    // The centre is read once, before any trial, so all poses turn about the same point.
    const Math::Point c = (centreItem ? centreItem : moving)->GetActiveManipulatorPoint();

    // The workers keep pointers into this vector, so it must not grow or shrink while they run.
    // One record per worker also means that no two trials write to the same distances.
    std::vector<FindBestOcclusionStepData> records(static_cast<size_t>(workerCount), prototype);
    std::vector<std::unique_ptr<SingleStepFindBestOcclusionThread>> workers;
    for (int w = 0; w < workerCount; ++w)
        workers.emplace_back(new SingleStepFindBestOcclusionThread());
    FindBestOcclusionStepData best;
    bool haveBest = false;

    // Hands a pose to worker w. The worker must be idle and its record already collected, because
    // the old result is wiped here.
    const auto give = [&](int w, const float values[6], int gridIndex) {
        FindBestOcclusionStepData& record = records[static_cast<size_t>(w)];
        record.done = false;
        record.score = 0.0f;
        record.gridIndex = gridIndex;
        Math::Matrix pose;
        // The last call acts on a point first: the centre goes to the origin, the turns about x, y
        // and z follow, then the centre goes back and the translation is added. The centre itself
        // is thus shifted by exactly the translation, whatever the angles; with c = (10, 0, 0) and
        // only a z rotation it stays at (10, 0, 0).
        pose.Translate(values[0], values[1], values[2]);
        pose.Translate(c.x, c.y, c.z);
        pose.RotateZ(values[5]);
        pose.RotateY(values[4]);
        pose.RotateX(values[3]);
        pose.Translate(-c.x, -c.y, -c.z);
        record.pose = pose;
        for (int a = 0; a < 3; ++a) {
            record.translation[a] = values[a];
            record.rotation[a] = values[a + 3];
        }
        workers[static_cast<size_t>(w)]->SetStep(this, &record);
        workers[static_cast<size_t>(w)]->start();
    };

    const float unmoved[6] = {0, 0, 0, 0, 0, 0};
    // Centred grids with an even count do not contain zero, so the present position is scored
    // separately. The result therefore scores no worse than leaving the item where it is.
    give(0, unmoved, -1);
    int gridIndex = 0;
    int progress = 0;
    int k[6];
    for (k[0] = 0; k[0] < counts[0]; ++k[0])
        for (k[1] = 0; k[1] < counts[1]; ++k[1])
            for (k[2] = 0; k[2] < counts[2]; ++k[2])
                for (k[3] = 0; k[3] < counts[3]; ++k[3])
                    for (k[4] = 0; k[4] < counts[4]; ++k[4])
                        for (k[5] = 0; k[5] < counts[5]; ++k[5]) {
                            float values[6];
                            for (int a = 0; a < 6; ++a)
                                values[a] = GridValue(k[a], counts[a], steps[a]);
                            int free = -1;
                            // Waiting 1 ms on one worker after another finds a finished one
                            // without a busy loop. A thread that was never started also reports
                            // success at once, which is how the idle workers get their first pose.
                            while (free < 0)
                                for (int w = 0; w < workerCount && free < 0; ++w)
                                    if (workers[static_cast<size_t>(w)]->wait(1))
                                        free = w;
                            // Collecting has to come before the new pose is given, since both use
                            // the same record.
                            Collect(records[static_cast<size_t>(free)], best, haveBest);
                            give(free, values, gridIndex++);
                            if (m_Progress)
                                m_Progress->SetValue(++progress);
                        }
    // The last poses are still running when the grid is used up. Workers that never got a pose
    // return from the wait at once, and their records are skipped.
    for (int w = 0; w < workerCount; ++w) {
        workers[static_cast<size_t>(w)]->wait();
        Collect(records[static_cast<size_t>(w)], best, haveBest);
    }
    // By now no thread is running, so the workers can be destroyed and the matrices they read can
    // be released.
    workers.clear();
    m_BestOcclusionBase.clear();

    Utils::WriteLog("The best occlusion found in  %d ms", static_cast<int>(timer.elapsed()));
    Utils::WriteLog("The best sum: %.2f translate (%.2f, %.2f, %.2f) rotate (%.2f, %.2f, %.2f)",
                    static_cast<double>(best.score), static_cast<double>(best.translation[0]),
                    static_cast<double>(best.translation[1]), static_cast<double>(best.translation[2]),
                    static_cast<double>(best.rotation[0]), static_cast<double>(best.rotation[1]),
                    static_cast<double>(best.rotation[2]));

    using History::Geometry::HistoryCommandGeometry;
    using History::Geometry::HistoryCommandGeometryObject;
    auto* set = new History::HistorySet();
    // The map update stands at both ends of the set, so one of them follows the matrix changes
    // whether the commands run forwards or backwards.
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::OcclusionMapUpdate, this, nullptr));
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    for (GeometryObject* object : m_Objects) {
        // There is no jaw test here: other objects of a moving group take the pose too, although
        // they had no part in the score.
        if (!isMoving(object))
            continue;
        // The command is created while the object still has its matrix from before the search;
        // only then is the matrix replaced.
        set->AddCommand(new HistoryCommandGeometryObject(set, HistoryCommandGeometryObject::Parameters, this, object,
                                                         object->GetParameters()));
        // Transforms act on the object matrix from the left, as the scored pose did.
        Math::Matrix moved = best.pose;
        moved.Multiply(object->GetParameters()->objectMatrix);
        object->GetParameters()->objectMatrix = moved;
    }
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::OcclusionMapUpdate, this, nullptr));
    History::HistoryManager::GetInstance()->PushSet(set);
    // The scene command above took its copy of the parameters before these two fields change, so
    // undo also brings back the earlier map settings.
    m_Parameters.distanceMapShown = true;
    m_Parameters.distanceMapKind = OcclusionDistanceMap;
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SingleStepFindBestOcclusion(FindBestOcclusionStepData& record) const
{
    // Scores one pose. Results go only into the given record, so calls running at the same time
    // need different records. A null array from this lookup means that the mesh does not move.
    const auto arrayOf = [&record](const GeometryObject* object) -> std::vector<Math::Point4>* {
        const auto found = record.meshIndex.find(object->GetObjectId());
        return found == record.meshIndex.end() ? nullptr : &record.distances[static_cast<size_t>(found->second)];
    };
    // The world matrix of the mesh at list position i, moved by the pose when it moves.
    const auto worldOf = [this, &record](size_t i, bool moves) {
        Math::Matrix world = m_BestOcclusionBase[i];
        // The pose goes between the scene matrix and the object matrix, the same place it takes
        // when the best pose is multiplied onto the object matrix.
        if (moves)
            world.Multiply(record.pose);
        world.Multiply(m_Objects[i]->GetMatrix());
        return world;
    };

    for (size_t i = 0; i < m_Objects.size(); ++i) {
        const GeometryObject* object = m_Objects[i];
        std::vector<Math::Point4>* moved = IsJawMesh(object) ? arrayOf(object) : nullptr;
        if (!moved)
            continue;
        const Math::Matrix world = worldOf(i, true);
        const Vertex* vertices = object->GetVertices();
        // The record still holds the previous pose's distances, so all moving vertices get their
        // new world position and go back to NoContact before any pair is measured.
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            const Math::Point q = vertices[v].position.Transform(world);
            (*moved)[static_cast<size_t>(v)] = Math::Point4(q.x, q.y, q.z, NoContact);
        }
    }

    for (size_t i = 0; i < m_Objects.size(); ++i) {
        const GeometryObject* upper = m_Objects[i];
        if (!IsUpperJaw(upper) || !upper->IsBoundBoxCalculated())
            continue;
        std::vector<Math::Point4>* upperArray = arrayOf(upper);
        for (size_t j = 0; j < m_Objects.size(); ++j) {
            const GeometryObject* lower = m_Objects[j];
            if (!IsLowerJaw(lower) || !lower->IsBoundBoxCalculated())
                continue;
            std::vector<Math::Point4>* lowerArray = arrayOf(lower);
            // When neither mesh moves, their distance is the same in all poses and there is no
            // array to receive it.
            if (!upperArray && !lowerArray)
                continue;
            // A mesh has an array exactly when it moves, so the array decides both whether the
            // pose is applied and which of the three calculations below fills in distances.
            const Math::Matrix upperWorld = worldOf(i, upperArray != nullptr);
            const Math::Matrix lowerWorld = worldOf(j, lowerArray != nullptr);
            if (upperArray && lowerArray)
                CalculateTrialDistances(upper, upper->GetBoundBox(), upperWorld, lower, lower->GetBoundBox(),
                                        lowerWorld, *upperArray, *lowerArray);
            else if (upperArray)
                CalculateTrialDistancesOfFirst(upper, upper->GetBoundBox(), upperWorld, lower, lower->GetBoundBox(),
                                               lowerWorld, *upperArray);
            else
                CalculateTrialDistancesOfSecond(upper, upper->GetBoundBox(), upperWorld, lower,
                                                lower->GetBoundBox(), lowerWorld, *lowerArray);
        }
    }

    float score = 0.0f;
    // Lower is better. Distances of 1.2 or more count as 1.2, so far vertices cannot dominate,
    // while one below -0.1 costs 4.8, as much as four far ones. Values between count as they are,
    // and a slightly negative one lowers the sum: 0.3, 2.0, -0.05 and -0.5 give 0.3 + 1.2 - 0.05 +
    // 4.8 = 6.25.
    for (const std::vector<Math::Point4>& array : record.distances)
        for (const Math::Point4& entry : array)
            score += entry.w >= 1.2f ? 1.2f : (entry.w < -0.1f ? 4.8f : entry.w);
    record.score = score;
    // Set last, once the score is in place. The searching thread reads it after its wait on this
    // worker has succeeded.
    record.done = true;
}

} // namespace Tovo::Geometry
