// The automatic tooth segmentation of a scene: the jaws cut into teeth and gum along the tooth
// contours, then the root cones, as one undo step.
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>

#include <memory>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

// Segmentation views: all teeth with their cones, and the contours of each jaw.
constexpr int FinishedView = 7;
constexpr int UpperContoursView = 3;
constexpr int LowerContoursView = 4;
constexpr int LastUpperTooth = 15;

} // namespace

bool Geometry::SegmentTeethAutomatically(History::HistorySet* set, std::wstring* failedNames)
{
    std::unique_ptr<History::HistorySet> own(set ? nullptr : new (std::nothrow) History::HistorySet());
    History::HistorySet* step = set ? set : own.get();
    if (!step) {
        Utils::WriteLog("Geometry::SegmentTeethAutomatically memory error");
        return false;
    }
    using ParametersCommand = History::Geometry::HistoryCommandGeometry;
    step->AddCommand(new ParametersCommand(step, ParametersCommand::ParametersChanged, this, &m_Parameters));
    RecordDistanceMapUpdate(step);

    std::vector<int> failedTeeth;
    bool segmented = SegmentTeeth(step, failedNames, &failedTeeth);
    QCoreApplication::processEvents();
    if (segmented) {
        segmented = AddRootCones(step, failedNames, nullptr);
        QCoreApplication::processEvents();
    }
    if (segmented) {
        ClearDistanceMapFlag(step);
        step->AddCommand(new ParametersCommand(step, ParametersCommand::ParametersChanged, this, &m_Parameters));
        SetCurrentContourView(FinishedView, step);
        if (own)
            History::HistoryManager::GetInstance()->PushSet(own.release());
    } else if (!failedTeeth.empty()) {
        // The failed run is already undone; the first failed tooth is opened for a new contour.
        if (auto* edit = new (std::nothrow) History::HistorySet()) {
            const int tooth = failedTeeth.front();
            SetCurrentContourView(tooth > LastUpperTooth ? LowerContoursView : UpperContoursView, edit);
            if (Contours::ToothContour* contour = GetToothContour(tooth))
                contour->RemoveAllPoints(edit);
            StartToothContourEdit(tooth, edit);
            SetActiveTooth(tooth, edit);
            History::HistoryManager::GetInstance()->PushSet(edit);
        } else {
            Utils::WriteLog("Geometry::SegmentTeethAutomatically memory error (1)");
        }
    }
    QCoreApplication::processEvents();
    if (!set) {
        UpdateState();
        UpdateDrawing();
    }
    return segmented;
}

} // namespace Tovo::Geometry
