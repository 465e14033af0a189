// Dragging the points of measurements, custom planes, guide lines, 2D guide lines, the
// drill-guide plane and tooth contours with the mouse: the press grabs the point under the cursor,
// the moves put it on the surface or the volume point under the cursor, the release lets it go.

#include "tovo/geometry/Geometry.h"

#include "tovo/contours/ToothContour.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/SymetryAnalyse.h"

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace Tovo::Geometry {

namespace {

// What a grabbed point belongs to (the scene's mouse-action codes).
constexpr int MeasurementPoint = 1;
constexpr int CustomPlanePoint = 2;
constexpr int ToothMeasurementPoint = 3;
constexpr int SymmetryPoint = 4;
constexpr int GuideLinePoint = 5;
constexpr int ProgramPoint = 6;
constexpr int ToothContourPoint = 7;
constexpr int DrillGuidePlanePoint = 9;
constexpr int GuideLine2DPoint = 11;

// Pick modes in which a press on a contour point splits its longer edge (20) or deletes it (21);
// the moves of a drag do nothing in them.
constexpr int InsertContourPointMode = 20;
constexpr int DeleteContourPointMode = 21;

// Tooth indices of the upper jaw are 0-15, of the lower jaw 16-31.
constexpr int FirstLowerTooth = 16;

// The element at index of a scene list; null outside the list.
template <class T>
T* ElementAt(const std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Geometry::PickMeasurementHandle(float x, float y, float aspect, const Math::Matrix& view, bool grab)
{
    if (grab)
        m_MouseActionCode = 0;
    // A hit becomes the drag target only when grabbed; a hover just answers.
    const auto hit = [&](int action, int list, int point) {
        if (grab) {
            m_MouseActionCode = action;
            m_Drag.actionList = list;
            m_Drag.actionPoint = point;
        }
        return true;
    };

    if (m_DrillGuideTabShown) {
        const int point = m_Parameters.drillGuideRegion.FindPlanePoint(x, y, view);
        if (point >= 0) {
            if (grab) {
                // The plane points are parameters: one snapshot before any of them moves.
                hit(DrillGuidePlanePoint, 0, point);
                RecordParameters(nullptr, nullptr);
                UpdateGeometry();
                UpdateState();
            }
            return true;
        }
    }

    const int measurementIndex = m_Parameters.currentMeasurementIndex;
    if (m_MeasurementsTabActive) {
        if (Measurements::Measurement* measurement = ElementAt(m_Measurements, measurementIndex)) {
            const int point = measurement->PickPoint(x, y, view, grab);
            if (point >= 0)
                return hit(MeasurementPoint, measurementIndex, point);
        }
        const int planeIndex = m_Parameters.currentPlaneIndex;
        if (Measurements::CustomPlane* plane = ElementAt(m_CustomPlanes, planeIndex)) {
            const int point = plane->PickPoint(x, y, view, grab);
            if (point >= 0)
                return hit(CustomPlanePoint, planeIndex, point);
        }
    } else if (m_AnalysisTabActive) {
        Measurements::Measurement* measurement = ElementAt(m_Measurements, measurementIndex);
        if (dynamic_cast<Measurements::OverjetMeasurement*>(measurement) ||
            dynamic_cast<Measurements::OverbiteMeasurement*>(measurement)) {
            const int point = measurement->PickPoint(x, y, view, grab);
            if (point >= 0)
                return hit(MeasurementPoint, measurementIndex, point);
        }
    }

    if (m_AnalysisTabActive && m_Parameters.currentAnalysis) {
        // The analysis' element of the current tooth-measurement kind.
        const int key = m_Parameters.toothMeasurementKind;
        const auto found = m_ToothMeasurements.find(key);
        if (found != m_ToothMeasurements.end() && found->second && m_Parameters.currentAnalysis->UsesMeasurement(key)) {
            const int point = found->second->PickPoint(x, y, view, grab);
            if (point >= 0)
                return hit(ToothMeasurementPoint, key, point);
        }
        // The symmetry analysis' axis and jaw points; a grab records the point before it moves.
        if (m_Symetry && dynamic_cast<const Measurements::SymetryAnalyse*>(m_Parameters.currentAnalysis)) {
            const int point = m_Symetry->PickPoint(x, y, &view, grab);
            if (point >= 0)
                return hit(SymmetryPoint, 0, point);
        }
    }

    if (m_MeasurementsTabActive || m_MeasurementProgramsTabActive) {
        for (std::size_t i = 0; i < m_GuideLines.size(); ++i) {
            const int point = m_GuideLines[i]->PickPoint(x, y, view, grab);
            if (point >= 0)
                return hit(GuideLinePoint, static_cast<int>(i), point);
        }
        for (std::size_t i = 0; i < m_GuideLines2D.size(); ++i) {
            const int point = m_GuideLines2D[i]->PickPoint(x * aspect, y, view, grab);
            if (point >= 0) {
                if (grab)
                    SetGuideLine2DDrag(static_cast<int>(i), point);
                return hit(GuideLine2DPoint, static_cast<int>(i), point);
            }
        }
        if (m_MeasurementProgramsTabActive && m_MacroPrograms) {
            const int point = m_MacroPrograms->PickCurrentItemPoint(x, y, view, grab);
            if (point >= 0)
                return hit(ProgramPoint, 0, point);
        }
    }

    if (m_Parameters.contourTabShown && m_Parameters.segmentationStage <= 2) {
        // Contour points are only offered over a mesh.
        Math::GeometryObjectPoint surface;
        if (!ProjectToSurface(x, y, view, surface, 0, std::numeric_limits<std::uint32_t>::max()))
            return false;
        const bool upperShown = IsMaxillaVisible(), lowerShown = IsMandibleVisible();
        for (int tooth = 0; tooth < static_cast<int>(ToothCount); ++tooth) {
            Contours::ToothContour* contour = GetToothContour(tooth);
            if (!contour || !(tooth < FirstLowerTooth ? upperShown : lowerShown))
                continue;
            const int point = contour->PickPoint(x, y, aspect, view);
            if (point < 0)
                continue;
            // The contour and its point are the drag target even for a hover.
            m_Drag.actionList = tooth;
            m_Drag.actionPoint = point;
            if (!grab)
                return true;
            if (m_Parameters.pickMode == InsertContourPointMode || m_Parameters.pickMode == DeleteContourPointMode) {
                if (m_Parameters.pickMode == InsertContourPointMode)
                    contour->InsertMidPoint(point);
                else
                    contour->RemovePoint(point);
                m_Parameters.pickMode = 0;
                m_Drag.actionPoint = -1;
            } else {
                // The grabbed contour's tooth becomes the current one (its sectioned objects
                // whole again) and the points the drag moves are recorded as they are: the grab
                // and the drag that follows are one undo step.
                if (auto* set = new (std::nothrow) History::HistorySet()) {
                    SetActiveTooth(tooth, set);
                    contour->BeginPointDrag(point, static_cast<unsigned>(m_ContourEditSpan), set);
                    History::HistoryManager::GetInstance()->PushSet(set);
                    UpdateGeometry();
                    UpdateState();
                }
                m_Parameters.contourEditTooth = tooth;
                m_MouseActionCode = ToothContourPoint;
            }
            return true;
        }
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MouseDragPickedPoint(float x, float y, const Math::Matrix& view, int minObjectId, int maxObjectId)
{
    // Each branch picks the surface first; a miss leaves the point where it was.
    Math::GeometryObjectPoint hit;
    const auto pick = [&] {
        return ProjectToSurface(x, y, view, hit, static_cast<std::uint32_t>(minObjectId),
                               static_cast<std::uint32_t>(maxObjectId));
    };
    const int list = m_Drag.actionList;
    const int point = m_Drag.actionPoint;

    if ((m_MeasurementsTabActive || m_AnalysisTabActive) &&
        (m_MouseActionCode == MeasurementPoint || m_MouseActionCode == CustomPlanePoint) && pick()) {
        if (m_MouseActionCode == MeasurementPoint) {
            if (Measurements::Measurement* measurement = ElementAt(m_Measurements, list))
                measurement->SetPoint(point, hit);
        } else if (Measurements::CustomPlane* plane = ElementAt(m_CustomPlanes, list)) {
            plane->SetPoint(point, hit);
        }
        return true;
    }
    if (m_DrillGuideTabShown && m_MouseActionCode == DrillGuidePlanePoint && pick()) {
        Math::Point world;
        if (GetPickedPoint(hit, world))
            m_Parameters.drillGuideRegion.MovePlanePoint(point, world);
        UpdateDrawing();
        return true;
    }
    if ((m_MeasurementsTabActive || m_MeasurementProgramsTabActive) &&
        (m_MouseActionCode == GuideLinePoint || m_MouseActionCode == ProgramPoint) && pick()) {
        if (m_MouseActionCode == GuideLinePoint) {
            if (Measurements::GuideLine* guide = ElementAt(m_GuideLines, list))
                guide->SetPoint(point, hit);
        } else if (m_MeasurementProgramsTabActive && m_MacroPrograms && m_MacroPrograms->GetCurrentProgram()) {
            m_MacroPrograms->SetCurrentItemPoint(point, hit);
        }
        return true;
    }
    if (m_AnalysisTabActive && (m_MouseActionCode == ToothMeasurementPoint || m_MouseActionCode == SymmetryPoint) &&
        pick()) {
        if (m_MouseActionCode == SymmetryPoint) {
            if (m_Symetry)
                m_Symetry->SetPoint(point, hit);
            return true;
        }
        const auto found = m_ToothMeasurements.find(list);
        if (found != m_ToothMeasurements.end() && found->second)
            found->second->SetPoint(point, hit);
        return true;
    }
    if (m_Parameters.contourTabShown && pick()) {
        const int mode = m_Parameters.pickMode;
        if (mode == InsertContourPointMode || mode == DeleteContourPointMode)
            return true;
        if (m_PendingToothSelection) {
            const int tooth = *m_PendingToothSelection;
            m_PendingToothSelection.reset();
            m_Parameters.contourEditTooth = tooth;
            m_Parameters.currentToothIndex = tooth;
            m_Parameters.selectedBracketTooth = tooth;
            UpdateState();
            return true;
        }
        if (m_MouseActionCode != ToothContourPoint)
            return false;
        if (Contours::ToothContour* contour = GetToothContour(list))
            contour->DragPoint(point, static_cast<unsigned>(m_ContourEditSpan), hit);
        return true;
    }
    return false;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::MouseDragPickedPointTo(const Math::Point& point)
{
    if (!m_MeasurementsTabActive || m_MouseActionCode != MeasurementPoint)
        return false;
    if (Measurements::Measurement* measurement = ElementAt(m_Measurements, m_Drag.actionList))
        measurement->SetPoint(m_Drag.actionPoint, Math::GeometryObjectPoint(point, -1));
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::MouseDragPickedPointEnd()
{
    if (m_MouseActionCode == ToothContourPoint) {
        if (Contours::ToothContour* contour = GetToothContour(m_Drag.actionList))
            contour->EndPointDrag();
    }
    m_MouseActionCode = 0;
}

} // namespace Tovo::Geometry
