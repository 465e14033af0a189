/*
 * Runs the chosen segmentation steps on a scene and draws tooth contours as closed loops of
 * surface points. SetSteps picks the steps and settles who owns the history set; DoThreadJob then
 * checks its preconditions, snapshots the parameters and contour points, and runs the steps.
 * Changes go into that one set, and the result flag decides at the end whether it is kept or
 * executed to roll the run back. A run that gets that far uses up a set the job owns, so SetSteps
 * must come before the next one. Path-search data is cached per object for the life of the job.
 */
#include "tovo/geometry/GeometryJobContour.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/GeometryObjectHelperData.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContour.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <array>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

// Progress ticks of each step; the contour of the contour-edit tooth adds one per point.
constexpr int FinishContouringTicks = 100;
// The clipping step ticks 69 times per jaw, 138 for both, so two ticks are spare; raise this when
// JawClipper gains more.
constexpr int ClipTeethTicks = 140;
constexpr int AddConesTicks = 103;
// Drawing a contour of n points ticks once for the region, n times for the paths, up to five times
// for the clean-up and once at the end: n + 7, within the n + 10 budgeted.
constexpr int ContourCurrentToothTicks = 10;
constexpr int AnalyseModelTicks = 32;
// This gives 14 ticks to each of the 32 teeth. A tooth seeded from measurement points takes at
// most 9: one for the region, two for its paths, five for the clean-up and one at the end.
constexpr int ContourAllTeethTicks = 448;
// The model check looks at tooth indices below this one.
constexpr int AnalysedToothCount = 31;
constexpr int FinishedContouringStage = 3;
constexpr int ToothCount = 32;
// Measurement points of a tooth: M0 and M1 across it, M2 and M3 where its contour starts.
constexpr int MeasurementPointCount = 4;

using Math::GeometryObjectPoint;
using PointCommand = History::Contours::HistoryCommandToothContourPoint;
using ContourCommand = History::Contours::HistoryCommandToothContour;

Math::Point Middle(const Math::Point& a, const Math::Point& b)
{
    return Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

// The axis a seeded contour's paths keep away from: from the tooth's reference points when its
// bracket axis is computed, else from the middles of its measurement point pairs.
std::array<Math::Point, 2> SeedAxis(const Brackets::BracketTooth& tooth, const Math::Point* m)
{
    // Both sources return their pair in the same order, which matters because the caller uses the
    // second point alone for the plane and both points for the tooth core.
    if (!tooth.HasAxis())
        return {Middle(m[2], m[3]), Middle(m[0], m[1])};
    const Math::Matrix identity;
    Math::Point r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = tooth.GetReferencePoint(i, identity);
    // Incisors and canines use three reference points, the second standing alone as the far end;
    // other teeth use four, paired 0 with 3 and 1 with 2.
    if (tooth.IsIncisorOrCanine())
        return {Middle(r[0], r[2]), r[1]};
    return {Middle(r[0], r[3]), Middle(r[1], r[2])};
}

} // namespace

GeometryJobContour::GeometryJobContour(Geometry* geometry)
    : GeometryJob(geometry)
{
}

GeometryJobContour::~GeometryJobContour()
{
    // Only a set that no run has used up is left here, for instance after SetSteps without a run
    // or a run that stopped at its preconditions.
    if (m_OwnsHistorySet)
        delete m_HistorySet;
}

void GeometryJobContour::SetSteps(bool finishContouring, bool clipTeeth, bool addCones, bool contourCurrentTooth,
                                  bool analyseModel, bool fromMeasurementPoints, bool contourAllTeeth,
                                  History::HistorySet* set, bool pushToHistory)
{
    m_FinishContouring = finishContouring;
    m_ClipTeeth = clipTeeth;
    m_AddCones = addCones;
    m_ContourCurrentTooth = contourCurrentTooth;
    m_AnalyseModel = analyseModel;
    m_FromMeasurementPoints = fromMeasurementPoints;
    m_ContourAllTeeth = contourAllTeeth;
    // The set of an earlier call must go while the flag still describes it; the next two lines
    // overwrite both.
    if (m_OwnsHistorySet)
        delete m_HistorySet;
    // Ownership follows from the argument alone. If the allocation below fails the flag is true
    // with a null pointer, which delete accepts and DoThreadJob turns into a failed run.
    m_OwnsHistorySet = set == nullptr;
    m_HistorySet = set ? set : new (std::nothrow) History::HistorySet();
    if (!m_HistorySet)
        Utils::WriteLog("GeometryJobContour::SetSteps memory error");
    m_PushToHistory = pushToHistory;
}

void GeometryJobContour::DoThreadJob()
{
    m_FailedToothNames.clear();
    m_FailedTeeth.clear();
    if (!m_pGeometry) {
        SetResult(false);
        return;
    }
    // The other steps work on existing contours, so an empty scene is accepted only when contours
    // can be seeded from measurement points or when the model is just checked.
    if (!m_FromMeasurementPoints && m_pGeometry->GetToothContours().empty() && !m_AnalyseModel) {
        SetResult(false);
        return;
    }
    // Without a set (no SetSteps, or its set could not be had) nothing could be undone: the run
    // does nothing and fails.
    History::HistorySet* set = m_HistorySet;
    if (!set) {
        Utils::WriteLog("GeometryJobContour::DoThreadJob no history set");
        SetResult(false);
        return;
    }
    // Clipping and cones in one run skip the finishing step. This comes before the budget is added
    // up, so its 100 ticks are not counted either.
    if (m_ClipTeeth && m_AddCones)
        m_FinishContouring = false;
    int contourPointCount = 0;
    // The point count is read before any step, because drawing the contour replaces its points.
    // The contour must already exist here, even when the job seeds from measurement points.
    if (m_ContourCurrentTooth) {
        const Contours::ToothContour* contour =
            m_pGeometry->GetToothContour(m_pGeometry->GetParameters().contourEditTooth);
        if (!contour) {
            SetResult(false);
            return;
        }
        contourPointCount = static_cast<int>(contour->GetPoints().size());
    }

    // Each chosen step adds its share: clipping with cones gives 140 + 103 = 243, and an edit
    // contour of 6 points alone gives 6 + 10 = 16.
    const int budget = (m_FinishContouring ? FinishContouringTicks : 0) + (m_ClipTeeth ? ClipTeethTicks : 0) +
                       (m_AddCones ? AddConesTicks : 0) +
                       (m_ContourCurrentTooth ? contourPointCount + ContourCurrentToothTicks : 0) +
                       (m_AnalyseModel ? AnalyseModelTicks : 0) + (m_ContourAllTeeth ? ContourAllTeethTicks : 0);
    {
        Utils::ProgressScope progressScope(m_pProgress, budget);
        if (m_pProgress) {
            m_pProgress->SetRange(0, budget);
            m_pProgress->SetValue(0);
        }
        // The snapshot has to precede every step, since a failed run can only return to what was
        // recorded here.
        RecordStartState(set);

        if (m_FinishContouring) {
            FinishContouring(set);
            SetResult(true);
        }
        // The return value for each tooth is ignored: a tooth with neither a contour nor
        // measurement points has nothing to draw, and that does not fail the run.
        if (m_ContourAllTeeth) {
            for (int tooth = 0; tooth < ToothCount; ++tooth)
                CreateToothContourManualMode(set, tooth);
            SetResult(true);
        }
        if (m_ClipTeeth && !ClipTeethByTeethContour(set)) {
            Utils::WriteLog("GeometryJobContour::ClipTeethByTeethContour() failed");
            SetResult(false);
        }
        // Cones are built on the clipped teeth, so the result flag keeps this step from running
        // after a failed clipping.
        if (m_AddCones && GetResult() && !AddCones(set)) {
            Utils::WriteLog("GeometryJobContour::AddCones() failed");
            SetResult(false);
        }
        if (m_ContourCurrentTooth && !CreateToothContourManualMode(set, -1)) {
            Utils::WriteLog("GeometryJobContour::CreateToothContourManualMode() failed");
            SetResult(false);
        }
        if (m_AnalyseModel)
            AnalyseModel();
    }

    if (GetResult()) {
        // This call receives the set, so it must run before the set is pushed or deleted.
        m_pGeometry->CheckCurrentItem(set);
        if (m_OwnsHistorySet) {
            if (m_PushToHistory && set->GetCommandCount() > 0)
                History::HistoryManager::GetInstance()->PushSet(set);
            else
                delete set;
        }
    } else {
        // Undo everything the run recorded, without the undo notifications.
        set->SetSilent(true);
        set->Execute();
        if (m_OwnsHistorySet)
            delete set;
    }
    // The owned set now belongs to the history manager or is deleted. Forgetting it keeps the
    // destructor and a later SetSteps from deleting it again.
    if (m_OwnsHistorySet) {
        m_HistorySet = nullptr;
        m_OwnsHistorySet = false;
    }
}

// Works on copies of the points and touches the contour only after the path has survived every
// step, so each false return leaves the scene's contours unchanged and frees a newly made contour.
bool GeometryJobContour::CreateToothContourManualMode(History::HistorySet* set, int toothIndex)
{
    const int key = toothIndex == -1 ? m_pGeometry->GetParameters().contourEditTooth : toothIndex;
    Contours::ToothContour* existing = m_pGeometry->GetToothContour(key);
    Brackets::BracketTooth* tooth = m_pGeometry->GetTooth(key);
    const bool seeded = m_FromMeasurementPoints && tooth && tooth->HasMeasurementPoints();
    if (!existing && !seeded)
        return false;
    if (existing && existing->IsFinished())
        return true;

    // A tooth without a contour gets a new one, which joins the scene only once it is drawn.
    std::unique_ptr<Contours::ToothContour> created;
    if (!existing) {
        created = std::make_unique<Contours::ToothContour>(m_pGeometry);
        created->SetNameByToothIndex(key);
    }
    Contours::ToothContour* contour = existing ? existing : created.get();

    std::vector<GeometryObjectPoint> seeds;
    std::vector<GeometryObjectPoint> anchors;
    Math::Point m[MeasurementPointCount];
    std::array<Math::Point, 2> axis;
    if (seeded) {
        for (int i = 0; i < MeasurementPointCount; ++i) {
            anchors.push_back(tooth->GetMeasurementPoint(i));
            m[i] = anchors.back().point;
        }
        // Two seeds are enough for a closed loop: the loop below searches from M2 to M3 and then
        // from M3 back to M2.
        seeds = {anchors[2], anchors[3]};
        axis = SeedAxis(*tooth, m);
    } else {
        seeds = contour->GetPoints();
    }

    // Measurement points select the region when seeding, because a new contour has no points to
    // select around.
    std::vector<int> region;
    if (seeded)
        contour->SelectObjectFacesAroundPoints(region, anchors, false);
    else
        contour->SelectObjectFacesAroundContour(region, false);
    contour->ProjectPointsOntoRegion(region, seeds);
    StepProgress();

    std::vector<GeometryObjectPoint> path;
    const int count = static_cast<int>(seeds.size());
    for (int i = 0; i < count; ++i) {
        const GeometryObjectPoint& from = seeds[static_cast<size_t>(i)];
        // The modulo closes the loop: with 4 seeds the legs are 0-1, 1-2, 2-3 and 3-0.
        const GeometryObjectPoint& to = seeds[static_cast<size_t>((i + 1) % count)];
        Contours::GeometryObjectHelperData* data = HelperData(from.objectId);
        // The search data is shared by all legs on the same object, so it is reset to the region
        // before each one.
        if (!data || !data->ClearShortestPathVertexDat(region))
            return false;
        // The exclusions are set after the reset and again for each leg. Both legs join the same
        // two seeds, so without them the way back could follow the way out instead of going round
        // the tooth.
        if (seeded) {
            data->ExcludeBehindPlane(axis[1], from.point, to.point);
            data->ExcludeToothCore(axis[0], axis[1], m[0], m[1], m[2], m[3]);
        }
        Contours::ToothContour::FindPathBetweenPoints(path, data, from, to);
        StepProgress();
    }

    // Each clean-up step may empty the path, so every one checks it again; an empty path ends in
    // the false return below.
    if (!path.empty()) {
        Contours::ToothContour::ResamplePoints(path);
        StepProgress();
    }
    if (!path.empty()) {
        if (seeded)
            Contours::ToothContour::SmoothPointsAnchored(path, anchors);
        else
            Contours::ToothContour::SmoothPoints(path);
        StepProgress();
    }
    // Smoothing moves points off the surface, so they are projected back before the points that
    // found no place are dropped.
    if (!path.empty()) {
        contour->ProjectPointsOntoRegion(region, path);
        StepProgress();
    }
    if (!path.empty()) {
        Contours::ToothContour::DropUnplacedPoints(path);
        StepProgress();
    }
    if (!path.empty()) {
        if (seeded)
            contour->SmoothOnSurfaceAnchored(path, anchors);
        else
            contour->SmoothOnSurface(path);
        StepProgress();
    }
    if (path.empty())
        return false;

    // The contour's own command comes before those of its points, and from release on the scene's
    // map holds the contour.
    if (created) {
        set->AddCommand(new ContourCommand(set, ContourCommand::Added, m_pGeometry, contour, key));
        m_pGeometry->GetToothContours()[key] = created.release();
    }
    std::vector<GeometryObjectPoint>& points = contour->GetPoints();
    // Removals are recorded from the last point to the first, so each index is still valid when
    // its turn comes: 2, 1, 0 for three points. The additions below run upward for the same
    // reason.
    for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i)
        set->AddCommand(new PointCommand(set, PointCommand::Removed, contour, i, points[static_cast<size_t>(i)]));
    points = path;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        set->AddCommand(new PointCommand(set, PointCommand::Added, contour, i, points[static_cast<size_t>(i)]));
    // The command takes the finished state before it is changed, so this line must stay ahead of
    // SetFinished.
    set->AddCommand(new PointCommand(set, contour, contour->IsFinished()));
    contour->SetFinished(true);
    m_pGeometry->GetParameters().pickMode = 0;

    // An existing contour can be drawn for an index that has no tooth yet, but the cone axis needs
    // a tooth to be stored on.
    if (!tooth) {
        auto* made = new Brackets::BracketTooth(m_pGeometry, key);
        m_pGeometry->GetBracketTeeth()[key] = made;
        tooth = made;
    }
    contour->PlaceConeAxis(tooth);
    StepProgress();
    return true;
}

Contours::GeometryObjectHelperData* GeometryJobContour::HelperData(int objectId)
{
    // The lookup creates an empty entry for an unknown id. When the object is missing the entry
    // stays empty, so a later call looks for the object again.
    std::unique_ptr<Contours::GeometryObjectHelperData>& data = m_HelperData[objectId];
    if (!data) {
        GeometryObject* object = m_pGeometry->GetGeometryObject(objectId);
        if (!object)
            return nullptr;
        data = std::make_unique<Contours::GeometryObjectHelperData>(object);
    }
    return data.get();
}

void GeometryJobContour::FinishContouring(History::HistorySet* set)
{
    for (int tick = 0; tick < FinishContouringTicks; ++tick)
        StepProgress();
    m_pGeometry->SetSegmentationStage(FinishedContouringStage, set);
}

bool GeometryJobContour::AnalyseModel()
{
    // The first tooth that qualifies settles the answer, leaving the remaining ticks unused.
    for (int tooth = 0; tooth < AnalysedToothCount; ++tooth) {
        const Brackets::BracketTooth* bracketTooth = m_pGeometry->GetTooth(tooth);
        if (bracketTooth && bracketTooth->HasMeasurementPoints() && bracketTooth->HasAxis()) {
            SetResult(true);
            return true;
        }
        StepProgress();
    }
    SetResult(false);
    return false;
}

void GeometryJobContour::RecordStartState(History::HistorySet* set)
{
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, m_pGeometry, &m_pGeometry->GetParameters()));
    // Recording each point as moved, at its present position, stores the place a roll-back returns
    // it to.
    for (const auto& entry : m_pGeometry->GetToothContours()) {
        Contours::ToothContour* contour = entry.second;
        if (!contour)
            continue;
        const std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
        for (int i = 0; i < static_cast<int>(points.size()); ++i)
            set->AddCommand(new PointCommand(set, PointCommand::Moved, contour, i, points[static_cast<size_t>(i)]));
    }
}

void GeometryJobContour::StepProgress()
{
    if (m_pProgress)
        m_pProgress->Step();
}

} // namespace Tovo::Geometry
