// The scene's long computations: the launchers that start them from the GUI thread, the dispatch
// of the scene's own job, and the turning of a job's output into scene changes, history and
// notifications (always on the launcher's thread, after the job has ended).

#include "tovo/geometry/Geometry.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/GeometryJobCalculateSetupSteps.h"
#include "tovo/geometry/GeometryJobContour.h"
#include "tovo/geometry/GeometryJobCreateDrillGuide.h"
#include "tovo/geometry/GeometryJobCutObjectByImplants.h"
#include "tovo/geometry/GeometryJobCutObjectByInserts.h"
#include "tovo/geometry/GeometryJobGenerateRusianCard.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/geometry/GeometryJobOnSelectedLibraryToAllBrackets.h"
#include "tovo/geometry/GeometryJobSaveBracketsXml.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SegmentationStages.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/PdfPages.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <new>

namespace Tovo::Geometry {

namespace {

// Progress texts share the translation context of the label that shows them.
std::wstring TranslatedText(const char* text)
{
    // Qt hands back the source text when it finds no translation, so the English literals passed
    // here double as the text shown then.
    return QCoreApplication::translate("QLabel", text).toStdWString();
}

// The segmentation view that shows the maxilla once its contours exist.
constexpr int MaxillaContoursView = 3;
// A contour drawn from picked points needs at least this many.
constexpr size_t MinimumPickedContourPoints = 4;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetProgress(Utils::Progress* progress)
{
    // The pointer stays in use for later launchers until another call replaces it, so it must be
    // valid whenever one of them runs. Null is a legal value for the scene's own jobs: RunOwnJob
    // then computes directly.
    m_Progress = progress;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetProgressWithText(Utils::Progress* progress, const std::wstring& text)
{
    m_Progress = progress;
    // This text matters for CreateWafer, which sets none itself. CutObjects, FindBestOcclusion and
    // the occlusion and collision launchers overwrite it with their own.
    SetJobText(text);
}

// ----------------------------------------------------------------------------------------------
void Geometry::DoThreadJob()
{
    // The job takes no arguments and returns nothing, so a launcher must fill m_JobKind and the
    // input members before RunOwnJob and read the result members after it. Wafer and cut leave a
    // bool for their launchers; the other kinds have no result member here.
    switch (m_JobKind) {
    case WaferJob:
        m_WaferResult = CalculateWafer();
        break;
    case ObjectsCutJob:
        m_CutResult = CalculateObjectsCut();
        break;
    case BestOcclusionJob:
        CalculateBestOcclusion();
        break;
    case OcclusionJob:
        CalculateOcclusion();
        break;
    case CollisionsJob:
        CalculateCollisions();
        break;
    case TeethOnWiresJob:
        CalculateTeethOnWires();
        break;
    // An unknown kind computes nothing and leaves the result members of earlier runs untouched.
    default:
        break;
    }
}

// ----------------------------------------------------------------------------------------------
int Geometry::GetJobKind() const
{
    // The launchers here do not reset the kind when their job ends, so the value tells which job
    // was set up last, not that one is running.
    return m_JobKind;
}

// ----------------------------------------------------------------------------------------------
const Geometry::WaferOptions& Geometry::GetWaferOptions() const
{
    // The reference shows the scene's own member: the next accepted CreateWafer changes what the
    // holder sees.
    return m_WaferOptions;
}

// ----------------------------------------------------------------------------------------------
const std::wstring& Geometry::GetWaferName() const
{
    return m_WaferName;
}

// ----------------------------------------------------------------------------------------------
const FindBestOcclusionParameters& Geometry::GetBestOcclusionParameters() const
{
    // Refers to the copy FindBestOcclusion stored, so it stays readable after the caller's own
    // parameters are gone.
    return m_BestOcclusionParameters;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetCutSide(bool side)
{
    // Only stores the value: no job starts and nothing is redrawn or notified from here.
    m_CutSide = side;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GetCutSide() const
{
    return m_CutSide;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CreateWafer(bool optionA, bool optionB, bool optionC, const std::wstring& name)
{
    // Three points are the least that fix a plane. With two, the method returns before it touches
    // the stored options, name or job kind, so those of the former wafer survive.
    if (m_Parameters.planePoints.size() < 3)
        return false;
    m_WaferOptions = {optionA, optionB, optionC};
    m_WaferName = name;
    m_JobKind = WaferJob;
    // The caller chose the progress text (SetProgressWithText); it is left as it is.
    RunOwnJob();
    // The refresh follows a failed calculation too; only the return value tells the two apart.
    UpdateGeometry();
    UpdateState();
    return m_WaferResult;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CutObjects()
{
    // Cleared before the run, so that true can only come from this run and not from an earlier
    // cut.
    m_CutResult = false;
    m_JobKind = ObjectsCutJob;
    SetJobText(TranslatedText("Cutting objects..."));
    RunOwnJob();
    // Observers are notified whether or not the cut succeeded.
    StateModified();
    UpdateDrawing();
    UpdateState();
    return m_CutResult;
}

// ----------------------------------------------------------------------------------------------
void Geometry::FindBestOcclusion(const FindBestOcclusionParameters& parameters)
{
    // Copied into the scene because the job gets no arguments of its own.
    m_BestOcclusionParameters = parameters;
    m_JobKind = BestOcclusionJob;
    SetJobText(TranslatedText("Finding the best occlusion..."));
    // This job has to be finished before the occlusion job is set up, since both share m_JobKind
    // and the job text. When the method returns, GetJobKind therefore answers OcclusionJob, not
    // BestOcclusionJob.
    RunOwnJob();
    // The jaw moved: the occlusion shown must match its new position.
    StartOcclusionCalculation();
    // Notifies once, after both jobs, so that observers meet the moved jaw together with its new
    // occlusion.
    StateModified();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartOcclusionCalculation()
{
    // The empty set also drops any objects left in m_OcclusionObjects by an earlier call of
    // RunOcclusionJob.
    RunOcclusionJob({});
}

// ----------------------------------------------------------------------------------------------
void Geometry::RunOcclusionJob(const std::set<int>& objects)
{
    // The set stays in the member after the job, so every path that calculates occlusion must set
    // or clear it first, as RecalculateOcclusionIfShown does.
    m_OcclusionObjects = objects;
    SetJobText(TranslatedText("Calculating occlusion..."));
    m_JobKind = OcclusionJob;
    // No redraw or notification follows here. A caller that needs them issues them itself, as
    // FindBestOcclusion does.
    RunOwnJob();
}

// ----------------------------------------------------------------------------------------------
void Geometry::StartCollisionCalculation()
{
    // Like RunOcclusionJob, this ends with the calculation and leaves redrawing and notifying to
    // the caller.
    SetJobText(TranslatedText("Calculating collisions..."));
    m_JobKind = CollisionsJob;
    RunOwnJob();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RecalculateOcclusionIfShown()
{
    // Both conditions count: a distance map of another kind does not depend on this calculation,
    // and a hidden one needs no update.
    if (!m_Parameters.distanceMapShown || m_Parameters.distanceMapKind != OcclusionDistanceMap)
        return;
    // Undo and redo recompute in place: no progress dialog while a history step applies.
    Utils::Progress* runner = m_Progress;
    // CalculateOcclusion is called directly rather than through RunOwnJob, so m_JobKind and the
    // job text keep the values of the last launched job.
    m_Progress = nullptr;
    m_OcclusionObjects.clear();
    CalculateOcclusion();
    UpdateDrawing();
    UpdateState();
    // Restored last, so the redraw and the state update run without a progress as well. Any new
    // exit between the two assignments must restore it too, or later launchers would lose their
    // progress.
    m_Progress = runner;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CreateDrillGuide(bool optionA, bool optionB, bool* partial, DrillGuideStep* failedStep)
{
    GeometryJobCreateDrillGuide job(this);
    // The region is read here, before AddDrillGuide replaces it with an empty one.
    job.SetInput(m_Parameters.drillGuideRegion, optionA, optionB);
    job.Run(m_Progress, TranslatedText("Creating drill guide..."));
    // Written before the guide is checked, so the caller gets the step on failure as well. Null
    // means the caller does not ask for it.
    if (failedStep)
        *failedStep = job.GetFailedStep();
    // From here the guide is this method's to place; AddDrillGuide puts it into the scene's list.
    // Null means that no guide was made, and the scene and the history stay unchanged.
    GeometryObject* guide = job.TakeGuide();
    if (!guide)
        return false;
    AddDrillGuide(guide);
    // Set only when a guide exists; on failure the caller's variable keeps its old value. A partly
    // failed guide still enters the scene and still gives true.
    if (partial)
        *partial = job.GetPartialFailure();
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::AddDrillGuide(GeometryObject* guide)
{
    // Name, id and colour are set before the Added command is built from the guide's parameters.
    guide->SetNameAndId(TranslatedText("Drill guide"), GetNextFreeDrillGuideId());
    guide->GetParameters()->color = Math::Color{1.0f, 0.0f, 0.0f, 1.0f};
    guide->AddObserver(this);

    // The parameter snapshot is taken before the region is cleared, so that undo brings back
    // the region's points and the pick mode together with removing the guide.
    auto* set = new History::HistorySet();
    set->AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        set, History::Geometry::HistoryCommandGeometryObject::Added, this, guide, guide->GetParameters()));
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    // The history takes the set over here; it must not be used or deleted afterwards.
    History::HistoryManager::GetInstance()->PushSet(set);

    m_Parameters.drillGuideRegion = DrillGuideRegion();
    m_Parameters.pickMode = 0;
    // The guide is appended at the end, so OrderObjects has to follow to put the list back in
    // order.
    m_Objects.push_back(guide);
    OrderObjects();
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::PrepareTeethContours(History::HistorySet* set, bool pushToHistory)
{
    GeometryJobContour job(this);
    // The step flags go by position. Judged by the callers here: first the contour search, second
    // segmentation, third cones, fourth the contour of one tooth, fifth the model analysis. This
    // call asks for the sixth and seventh together; CreateToothContours asks for the seventh
    // alone.
    job.SetSteps(false, false, false, false, false, true, true, set, pushToHistory);
    job.Run(m_Progress, TranslatedText("Conturing..."));
    // A failed job has rolled its changes back: the stage and the views stay as they were.
    if (!job.GetResult())
        return false;
    // Recorded before the assignments below, so that the set holds the former stage and view.
    // Without a set nothing is recorded here.
    if (set)
        RecordParameters(set, set);
    m_Parameters.segmentationStage = SegmentationStages::ContoursDrawn;
    // Reset first, so that the switch to the maxilla view starts from 0 whatever view was shown
    // before.
    m_Parameters.contourView = 0;
    SetCurrentContourView(MaxillaContoursView, set);
    UpdateGeometry();
    UpdateState();
    StateModified();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::SegmentTeeth(History::HistorySet* set, std::wstring* failedNames, std::vector<int>* failedTeeth)
{
    // Returns straight after the job; the geometry and state updates that AddRootCones makes do
    // not happen here.
    return RunToothJob(false, "Teeth segmentation...", set, failedNames, failedTeeth);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AddRootCones(History::HistorySet* set, std::wstring* failedNames, std::vector<int>* failedTeeth)
{
    // The result is kept aside so that the updates also run when some teeth failed.
    const bool added = RunToothJob(true, "Adding cones...", set, failedNames, failedTeeth);
    UpdateGeometry();
    UpdateState();
    StateModified();
    return added;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::RunToothJob(bool cones, const char* text, History::HistorySet* set, std::wstring* failedNames,
                           std::vector<int>* failedTeeth)
{
    GeometryJobContour job(this);
    // Exactly one step is on: cones false gives segmentation (second flag), cones true gives cones
    // (third flag).
    job.SetSteps(false, !cones, cones, false, false, false, false, set, true);
    job.Run(m_Progress, TranslatedText(text));
    // On success the output lists are not touched and may still hold the caller's old content, so
    // the return value has to be tested first.
    if (job.GetResult())
        return true;
    if (failedNames) {
        failedNames->clear();
        // Each name is followed by a space, the last one too: the names A and B give "A B " with a
        // trailing space.
        for (const std::wstring& name : job.GetFailedToothNames())
            *failedNames += name + L" ";
    }
    if (failedTeeth)
        *failedTeeth = job.GetFailedTeeth();
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CreateToothContours(History::HistorySet* set)
{
    std::map<int, Contours::ToothContour*>& saved = m_SavedToothContours[0];
    // The copies of the former call are released before the slot is filled again; overwriting the
    // raw pointers would leak them.
    DeleteToothContours(saved);
    // Deep copies, so that the backup does not change when the job works on the live contours. A
    // null contour or a failed copy gets no entry: three teeth of which one has a null contour
    // leave two saved. The release passes ownership to the saved map.
    for (const auto& [tooth, contour] : m_ToothContours)
        if (contour)
            if (std::unique_ptr<Contours::ToothContour> copy = contour->Copy())
                saved[tooth] = copy.release();
    GeometryJobContour job(this);
    job.SetSteps(false, false, false, false, false, false, true, set, true);
    job.Run(m_Progress, TranslatedText("Conturing..."));
    return MarkContoursDrawn(job.GetResult(), set);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CreateToothContour()
{
    // Works on the one tooth being edited. The early exits below return true, because false is
    // kept for a job that ran and failed; a missing, finished or too short contour counts as
    // nothing to do.
    const Contours::ToothContour* contour = GetToothContour(m_Parameters.contourEditTooth);
    if (!contour)
        return true;
    const QString warning = QCoreApplication::translate("QLabel", "Warning");
    if (contour->IsFinished()) {
        ShowInformation(warning, QCoreApplication::translate("QLabel", "Contour already created"));
        return true;
    }
    // Three points bring up the message, four start the job. The message spells out the number
    // itself, so it and its translations must change together with the constant.
    if (contour->GetPoints().size() < MinimumPickedContourPoints) {
        ShowInformation(warning, QCoreApplication::translate("QLabel", "Pick at least 4 points"));
        return true;
    }
    GeometryJobContour job(this);
    // No set is passed, but the push flag is on, unlike in AnalyseModel, where both are off.
    job.SetSteps(false, false, false, true, false, false, false, nullptr, true);
    job.Run(m_Progress, TranslatedText("Creating tooth contour..."));
    UpdateGeometry();
    UpdateState();
    StateModified();
    return job.GetResult();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::FindToothContours(History::HistorySet* set)
{
    GeometryJobContour job(this);
    // The push flag is off here, whereas CreateToothContours turns it on.
    job.SetSteps(true, false, false, false, false, false, false, set, false);
    job.Run(m_Progress, TranslatedText("Searching contours..."));
    return MarkContoursDrawn(job.GetResult(), set);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MarkContoursDrawn(bool jobResult, History::HistorySet* set)
{
    // A failed job has rolled its own changes back; the snapshot, the stage and the
    // notifications follow all the same, and the answer is the job's.
    if (set)
        RecordParameters(set, set);
    // Assigned after the snapshot, so that undo can find the former stage. Unlike
    // PrepareTeethContours, this moves the stage on even when the job failed.
    m_Parameters.segmentationStage = SegmentationStages::ContoursDrawn;
    UpdateGeometry();
    UpdateState();
    StateModified();
    return jobResult;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::AnalyseModel()
{
    GeometryJobContour job(this);
    job.SetSteps(false, false, false, false, true, false, false, nullptr, false);
    job.Run(m_Progress, TranslatedText("Analysing model..."));
    if (!job.GetResult()) {
        // Teeth with an axis take it again from their lab pairs.
        for (const auto& [index, tooth] : m_BracketTeeth)
            tooth->ComputeAxisFromPairs();
        return false;
    }
    // Reached only after success: a failed analysis keeps the stage it started from.
    m_Parameters.segmentationStage = SegmentationStages::ModelAnalysed;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CalculateSetupSteps()
{
    GeometryJobCalculateSetupSteps job(this);
    job.SetLimits(m_Parameters.requiredMaxDistance, m_Parameters.requiredMaxRotation);
    job.Run(m_Progress, TranslatedText("Calculating setup steps..."));
    if (!job.GetResult())
        return false;
    // Recorded only once the job has succeeded, so a failed calculation leaves no history step,
    // and before the assignment, so that the old steps are the ones recorded.
    RecordParameters(nullptr, nullptr);
    // Copies the steps out of the job, which dies at the end of this method, and replaces the
    // former list as a whole.
    m_Parameters.requiredSetupSteps.assign(job.GetSteps().begin(), job.GetSteps().end());
    StateModified();
    UpdateDrawing();
    UpdateState();
    return true;
}

// Recomputes the distances held in the virtual setup from the current scene, directly on the
// calling thread, with no job and no progress.
void Geometry::UpdateVirtualSetup()
{
    // The snapshot must come first, because the next call changes the virtual setup inside the
    // recorded parameters.
    RecordParameters(nullptr, nullptr);
    m_Parameters.virtualSetup.CalculateTeethDistances(*this);
    UpdateDrawing();
}

// ----------------------------------------------------------------------------------------------
void Geometry::SaveBracketsXml(const QString& path)
{
    // This method changes no field of the scene itself, so no history step, redraw or notification
    // follows the job.
    GeometryJobSaveBracketsXml job(this);
    job.SetFileName(path.toStdWString());
    job.Run(m_Progress, TranslatedText("Generating XML..."));
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ApplySelectedLibraryToAllBrackets(int library, bool upper, bool lower, bool defaultPositions)
{
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Geometry::ApplySelectedLibraryToAllBrackets memory error");
        return true;
    }
    GeometryJobOnSelectedLibraryToAllBrackets job(this);
    job.SetParameters(library, upper, lower, defaultPositions);
    // The job only fills the set; this method still owns it and decides below what becomes of it.
    job.SetHistorySet(set);
    job.Run(m_Progress, TranslatedText("Creating brackets set..."));
    // An empty set would give an undo step that undoes nothing, so it is deleted instead. The set
    // goes exactly one way: to the history or to delete.
    if (set->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(set);
    else
        delete set;
    UpdateDrawing();
    UpdateState();
    StateModified();
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CutObjectByImplants(std::vector<int>* unchanged)
{
    GeometryJobCutObjectByImplants job(this);
    // Fetched once and kept, so that the object replaced at the end is the one that was cut, even
    // if the current object changes meanwhile.
    GeometryObject* object = GetCurrentGeometryObject();
    job.SetObjectToCut(object);
    job.Run(m_Progress, TranslatedText("Cutting holes in object..."));
    // Filled before the result is checked, so the caller learns the unchanged implants even when
    // there is no new object.
    if (unchanged)
        *unchanged = job.GetUnchangedImplants();
    GeometryObject* result = job.TakeResult();
    if (!result)
        return false;
    // ReplaceObject takes the result over on every path and deletes it if the old object is not in
    // the scene.
    return ReplaceObject(object, result);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::CutObjectByInserts(bool cut, bool inserts, std::vector<int>* unchanged)
{
    GeometryJobCutObjectByInserts job(this);
    GeometryObject* object = GetCurrentGeometryObject();
    job.SetObjectToCut(object, cut, inserts);
    // The cut flag wins: with cut on the text speaks of holes whatever inserts says. With cut off,
    // inserts on gives the insert text and inserts off the abutment text.
    const char* text = cut ? "Cutting holes in object..."
                           : (inserts ? "Adding inserts to object..." : "Adding abutments to object...");
    job.Run(m_Progress, TranslatedText(text));
    if (unchanged)
        *unchanged = job.GetUnchangedImplants();
    GeometryObject* result = job.TakeResult();
    if (!result)
        return false;
    return ReplaceObject(object, result);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ReplaceObject(GeometryObject* object, GeometryObject* replacement)
{
    // The search only compares pointers, so it may run before the null check that follows.
    auto position = std::find(m_Objects.begin(), m_Objects.end(), object);
    if (!object || !replacement || position == m_Objects.end()) {
        Utils::WriteLog("Geometry::ReplaceObject object not in scene (1)");
        // The caller has given the replacement away even on failure and must not use it again.
        // Deleting null does nothing, so this also covers a missing replacement.
        delete replacement;
        return false;
    }
    // The removal command takes over the scene's reference of the old object: the undo step
    // owns it from now on.
    // Recorded through a scope, so that a caller's open scope makes it part of its own step.
    History::CommandsSet set(true);
    // Removal is recorded before addition, and both while the scene's list is still unchanged.
    set.AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        &set, History::Geometry::HistoryCommandGeometryObject::Removed, this, object, object->GetParameters()));
    set.AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        &set, History::Geometry::HistoryCommandGeometryObject::Added, this, replacement,
        replacement->GetParameters()));

    // The old object lives on in the undo step, so it is detached from its observers; the
    // replacement is attached to the scene in its place.
    object->RemoveAllObservers();
    replacement->AddObserver(this);
    // The erase must precede the push_back, which could invalidate the position found above. For
    // the same reason nothing may alter m_Objects between the search and this line.
    m_Objects.erase(position);
    m_Objects.push_back(replacement);
    OrderObjects();
    UpdateGeometry();
    UpdateState();
    return true;
}

// ----------------------------------------------------------------------------------------------
Studies::RusianCardData* Geometry::GetRusianCardData() const
{
    // May be null. The pointer is good only until SetRusianCardData is given a different card,
    // which deletes this one.
    return m_RusianCardData;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetRusianCardData(Studies::RusianCardData* cardData)
{
    // The scene owns its card. Setting the same card again must not delete it, while another card,
    // or null, frees the old one first.
    if (cardData != m_RusianCardData)
        delete m_RusianCardData;
    m_RusianCardData = cardData;
}

// ----------------------------------------------------------------------------------------------
std::wstring Geometry::GetRusianCardPath(const std::wstring& studyPath)
{
    // Beside the study file, named by its name without the extension; a path without a file name
    // has none, so that the card never lands in an unknown folder under a bare suffix.
    return Utils::PdfPages::PathBeside(studyPath, L"_card.pdf");
}

// ----------------------------------------------------------------------------------------------
bool Geometry::GenerateRusianCard(Studies::Study* study)
{
    // A missing study gives an empty path, so one check covers both cases. A path that is not
    // empty also proves that study is not null, which the later call for the personal information
    // relies on.
    const std::wstring path = study ? GetRusianCardPath(study->GetStudyPath()) : std::wstring();
    if (path.empty()) {
        Utils::WriteLog("Geometry::GenerateRusianCard no study file path (1)");
        return false;
    }
    if (!m_RusianCardData) {
        Utils::WriteLog("Geometry::GenerateRusianCard the scene has no card (2)");
        return false;
    }
    GeometryJobGenerateRusianCard job(this);
    // The job gets the scene's own card by pointer, so the card must not be replaced before Run
    // has returned.
    job.SetParameters(path, m_RusianCardData, study->GetPersonalInformation());
    job.Run(m_Progress, TranslatedText("Generating medical card..."));
    // The updates follow a failed job as well; the answer is the job's.
    UpdateDrawing();
    UpdateState();
    StateModified();
    return job.GetResult();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RunOwnJob()
{
    // Either way the job must be over when this returns, since CreateWafer and CutObjects read
    // their results right after it. Without a progress the work runs on the calling thread and
    // blocks it.
    if (m_Progress)
        m_Progress->RunJob(this);
    else
        DoThreadJob();
}

} // namespace Tovo::Geometry
