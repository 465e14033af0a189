// Which of the scene's items are drawn each frame, in which order and with what: measurements,
// planes and guides, analyses, implants, region notes and the manipulators of the current item.
#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/Implant.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/measurements/Analyse.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/GuideLine.h"
#include "tovo/measurements/GuideLine2D.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/OverbiteMeasurement.h"
#include "tovo/measurements/OverjetMeasurement.h"
#include "tovo/notes/RegionNote.h"

#include <GL/gl.h>

namespace Tovo::Geometry {

void Geometry::PaintGuideLines2D(float aspect)
{
    glDisable(GL_LIGHTING);
    if (m_MeasurementsTabActive || m_MeasurementProgramsTabActive) {
        for (const Measurements::GuideLine2D* guide : m_GuideLines2D)
            guide->Draw(aspect);
    }
    glEnable(GL_LIGHTING);
}

void Geometry::PaintAirwaysMeasurements()
{
    glDisable(GL_LIGHTING);
    for (const Measurements::AirwaysMeasurement* airway : m_AirwaysMeasurements)
        airway->Draw(true);
    glEnable(GL_LIGHTING);
}

void Geometry::PaintMeasurements()
{
    glDisable(GL_LIGHTING);
    const int currentMeasurement = m_Parameters.currentMeasurementIndex;
    for (std::size_t i = 0; i < m_Measurements.size(); ++i) {
        const Measurements::Measurement* measurement = m_Measurements[i];
        const bool current = static_cast<int>(i) == currentMeasurement;
        if (m_MeasurementsTabActive)
            measurement->Draw(current);
        else if (m_AnalysisTabActive && (dynamic_cast<const Measurements::OverjetMeasurement*>(measurement) ||
                                         dynamic_cast<const Measurements::OverbiteMeasurement*>(measurement)))
            measurement->Draw(current);
    }
    for (std::size_t i = 0; i < m_CustomPlanes.size(); ++i) {
        const Measurements::CustomPlane* plane = m_CustomPlanes[i];
        if (m_MeasurementsTabActive) {
            plane->Draw(static_cast<int>(i) == m_Parameters.currentPlaneIndex);
        } else if (m_AnalysisTabActive) {
            // A plane of both jaws is drawn once for each shown jaw.
            if (m_MandibleVisible && plane->IsProjectionPlane(Measurements::CustomPlane::MandibleTeethMeasurements))
                plane->Draw(false);
            if (m_MaxillaVisible && plane->IsProjectionPlane(Measurements::CustomPlane::MaxillaTeethMeasurements))
                plane->Draw(false);
        }
    }
    if (m_MeasurementsTabActive || m_MeasurementProgramsTabActive) {
        for (const Measurements::GuideLine* guide : m_GuideLines)
            guide->Draw();
        if (m_MeasurementProgramsTabActive && m_MacroPrograms && m_MacroPrograms->GetCurrentProgram())
            m_MacroPrograms->DrawCurrentProgram();
    }
    glEnable(GL_LIGHTING);
}

void Geometry::PaintAnalysis()
{
    Measurements::Analyse* analysis = m_Parameters.currentAnalysis;
    if (!m_AnalysisTabActive || !analysis)
        return;
    glDisable(GL_LIGHTING);
    for (const auto& [kind, measurement] : m_ToothMeasurements) {
        if (measurement && analysis->UsesMeasurement(kind))
            measurement->Draw(kind == m_Parameters.toothMeasurementKind);
    }
    glEnable(GL_LIGHTING);
}

namespace {

/// Whether implants are drawn at all: some part of them is shown, their tab or the drill-guide
/// tab is active and the scene has implants.
bool AreImplantsPainted(const GeometryParameters& parameters, bool implantsTab, bool drillGuideTab, bool any)
{
    const bool partShown =
        parameters.showImplants || parameters.showAbutments || parameters.showInserts || parameters.showSleeves;
    return partShown && (implantsTab || drillGuideTab) && any;
}

} // namespace

void Geometry::PaintImplants(float opacity)
{
    if (!AreImplantsPainted(m_Parameters, m_ImplantDisplay, m_DrillGuideTabShown, !m_Implants.empty()))
        return;
    for (Implants::Implant* implant : m_Implants) {
        if (implant->IsVisible())
            implant->Paint(m_Parameters.sceneMatrix, opacity, m_Parameters.implantDisplayFlag1,
                           m_Parameters.implantDisplayFlag2);
    }
}

void Geometry::PaintImplantLabels()
{
    if (!AreImplantsPainted(m_Parameters, m_ImplantDisplay, m_DrillGuideTabShown, !m_Implants.empty()))
        return;
    for (Implants::Implant* implant : m_Implants) {
        if (implant->IsVisible())
            implant->PaintToothNumber(m_Parameters.sceneMatrix);
    }
}

void Geometry::PaintImplantManipulator(bool rotateMode)
{
    if (!ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView || IsImplantsLocked() ||
        !m_ImplantsTabShown)
        return;
    if (!AreImplantsPainted(m_Parameters, m_ImplantDisplay, m_DrillGuideTabShown, !m_Implants.empty()))
        return;
    const int index = m_Parameters.currentImplantIndex;
    if (index < 0 || index >= static_cast<int>(m_Implants.size()))
        return;
    Implants::Implant* implant = m_Implants[static_cast<std::size_t>(index)];
    const Math::Matrix identity;
    const int mode = m_Drag.transformMode;
    if (m_Parameters.manipulatorRotate)
        implant->DrawManipulator(m_Parameters.sceneMatrix, identity, rotateMode, false, false);
    else
        implant->DrawTransformInfo(m_Parameters.sceneMatrix, identity, mode == 2 || mode == 3, mode == 1 || mode == 3);
}

void Geometry::PaintManipulator(bool rotateMode, bool waxUpOnly)
{
    if (m_ArchesTabShown || !(m_ImplantsTabShown || m_ObjectsTabShown || IsSetupToolOn()))
        return;
    if (m_Parameters.pickedPoints.size() >= 3 || !m_MovementsEnabled || IsObjectMovementsLocked())
        return;
    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag |
                                                   ArticulatorTransform::RegistrationFlag);
    Moveable* item = nullptr;
    Math::Matrix matrix;
    if (m_Parameters.currentItemIsObject) {
        GeometryObject* object = GetGeometryObject(m_Parameters.currentObjectId);
        if (!object || object->IsUserCreated())
            return;
        item = object;
        matrix = transform.GetObjectMatrix(object);
    } else {
        GeometryGroup* group = GetGroup(m_Parameters.currentGroupId);
        if (!group)
            return;
        item = group;
        matrix = transform.GetArticulatorMatrix(group);
    }
    glDisable(GL_LIGHTING);
    const int mode = m_Drag.transformMode;
    if (m_Parameters.manipulatorRotate)
        item->DrawManipulator(m_Parameters.sceneMatrix, matrix, rotateMode, waxUpOnly, false);
    else
        item->DrawTransformInfo(m_Parameters.sceneMatrix, matrix, mode == 2 || mode == 3, mode == 1 || mode == 3);
}

void Geometry::PaintRegionNotes(int width, int height)
{
    if (!m_NotesTabActive)
        return;
    for (auto& [key, note] : m_RegionNotes) {
        if (note)
            note->Draw(width, height);
    }
}

} // namespace Tovo::Geometry
