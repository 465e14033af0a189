#include "tovo/geometry/GeometryJobContour.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <new>

namespace Tovo::Geometry {

namespace {

// Progress ticks of each step; the contour of the contour-edit tooth adds one per point.
constexpr int FinishContouringTicks = 100;
constexpr int ClipTeethTicks = 140;
constexpr int AddConesTicks = 103;
constexpr int ContourCurrentToothTicks = 10;
constexpr int AnalyseModelTicks = 32;
constexpr int ContourAllTeethTicks = 448;
// The model check looks at tooth indices below this one.
constexpr int AnalysedToothCount = 31;
constexpr int FinishedContouringStage = 3;

using PointCommand = History::Contours::HistoryCommandToothContourPoint;

} // namespace

GeometryJobContour::GeometryJobContour(Geometry* geometry)
    : GeometryJob(geometry)
{
}

GeometryJobContour::~GeometryJobContour()
{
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
    if (m_OwnsHistorySet)
        delete m_HistorySet;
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
    if (!m_FromMeasurementPoints && m_pGeometry->GetToothContours().empty() && !m_AnalyseModel) {
        SetResult(false);
        return;
    }
    History::HistorySet* set = m_HistorySet;
    if (!set)
        return;
    if (m_ClipTeeth && m_AddCones)
        m_FinishContouring = false;
    int contourPointCount = 0;
    if (m_ContourCurrentTooth) {
        const Contours::ToothContour* contour =
            m_pGeometry->GetToothContour(m_pGeometry->GetParameters().contourEditTooth);
        if (!contour) {
            SetResult(false);
            return;
        }
        contourPointCount = static_cast<int>(contour->GetPoints().size());
    }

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
        RecordStartState(set);

        if (m_FinishContouring) {
            FinishContouring(set);
            SetResult(true);
        }
        if (m_ContourAllTeeth)
            FailMissingStep("CreateToothContourManualMode");
        if (m_ClipTeeth && !ClipTeethByTeethContour(set)) {
            Utils::WriteLog("GeometryJobContour::ClipTeethByTeethContour() failed");
            SetResult(false);
        }
        if (m_AddCones && GetResult())
            FailMissingStep("AddCones");
        if (m_ContourCurrentTooth)
            FailMissingStep("CreateToothContourManualMode");
        if (m_AnalyseModel)
            AnalyseModel();
    }

    if (GetResult()) {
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
    if (m_OwnsHistorySet) {
        m_HistorySet = nullptr;
        m_OwnsHistorySet = false;
    }
}

void GeometryJobContour::FinishContouring(History::HistorySet* set)
{
    for (int tick = 0; tick < FinishContouringTicks; ++tick)
        StepProgress();
    m_pGeometry->SetSegmentationStage(FinishedContouringStage, set);
}

bool GeometryJobContour::AnalyseModel()
{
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

void GeometryJobContour::FailMissingStep(const char* operation)
{
    Utils::WriteLog("GeometryJobContour: step %s is not available in this build", operation);
    SetResult(false);
}

void GeometryJobContour::RecordStartState(History::HistorySet* set)
{
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set, History::Geometry::HistoryCommandGeometry::ParametersChanged, m_pGeometry, &m_pGeometry->GetParameters()));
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
