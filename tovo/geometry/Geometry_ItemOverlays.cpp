// Which of the scene's items are drawn each frame, in which order and with what: measurements,
// planes and guides, analyses, implants, region notes, tooth contours, arches, bracket teeth and
// the manipulators of the current item.
#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/ObjectPaintColour.h"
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
#include "tovo/measurements/Symetry.h"
#include "tovo/measurements/SymetryAnalyse.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/GLExtensions.h"

#include <GL/gl.h>

#include <tuple>

namespace Tovo::Geometry {

void Geometry::PaintGuideLines2D(float aspect)
{
    // Lighting is switched off and on again outside the tab test, so the caller finds it enabled
    // afterwards even when no guide was drawn.
    glDisable(GL_LIGHTING);
    if (m_MeasurementsTabActive || m_MeasurementProgramsTabActive) {
        for (const Measurements::GuideLine2D* guide : m_GuideLines2D)
            guide->Draw(aspect);
    }
    glEnable(GL_LIGHTING);
}

// Tests no tab and no current index: the airways in the list are all drawn with the same flag, and
// lighting is left enabled.
void Geometry::PaintAirwaysMeasurements()
{
    glDisable(GL_LIGHTING);
    for (const Measurements::AirwaysMeasurement* airway : m_AirwaysMeasurements)
        airway->Draw(true);
    glEnable(GL_LIGHTING);
}

// Draws measurements, then planes, then guides, each with its own tab rule. The measurements tab
// shows the first two lists in full and marks the current entry; the analysis tab shows a
// selection of them. Lighting is left enabled.
void Geometry::PaintMeasurements()
{
    glDisable(GL_LIGHTING);
    const int currentMeasurement = m_Parameters.currentMeasurementIndex;
    for (std::size_t i = 0; i < m_Measurements.size(); ++i) {
        const Measurements::Measurement* measurement = m_Measurements[i];
        // A current index of -1 equals no list position, so nothing is marked as current.
        const bool current = static_cast<int>(i) == currentMeasurement;
        // The measurements tab is tested first, so a measurement is drawn once even if both tab
        // flags are set. On the analysis tab only overjet and overbite pass, told apart by their
        // dynamic type.
        if (m_MeasurementsTabActive)
            measurement->Draw(current);
        else if (m_AnalysisTabActive && (dynamic_cast<const Measurements::OverjetMeasurement*>(measurement) ||
                                         dynamic_cast<const Measurements::OverbiteMeasurement*>(measurement)))
            measurement->Draw(current);
    }
    for (std::size_t i = 0; i < m_CustomPlanes.size(); ++i) {
        const Measurements::CustomPlane* plane = m_CustomPlanes[i];
        // Only the measurements tab marks the current plane; the analysis tab passes false and
        // picks planes by the jaw they serve as projection plane.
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
        // The macro program needs its own tab, a program list and a current program, tested in
        // this order so that a null list is not dereferenced.
        if (m_MeasurementProgramsTabActive && m_MacroPrograms && m_MacroPrograms->GetCurrentProgram())
            m_MacroPrograms->DrawCurrentProgram();
    }
    glEnable(GL_LIGHTING);
}

void Geometry::PaintAnalysis()
{
    Measurements::Analyse* analysis = m_Parameters.currentAnalysis;
    // Returning before the first GL call leaves the lighting state as the caller had it.
    if (!m_AnalysisTabActive || !analysis)
        return;
    glDisable(GL_LIGHTING);
    if (dynamic_cast<const Measurements::SymetryAnalyse*>(analysis)) {
        // The symmetry analysis shows its own points, axis and distances.
        if (m_Symetry)
            m_Symetry->Draw();
    } else {
        // Goes through the scene's tooth measurements and draws those the current analysis uses.
        // Null entries are skipped, and the entry whose kind equals the chosen one is drawn as
        // current.
        for (const auto& [kind, measurement] : m_ToothMeasurements) {
            if (measurement && analysis->UsesMeasurement(kind))
                measurement->Draw(kind == m_Parameters.toothMeasurementKind);
        }
    }
    glEnable(GL_LIGHTING);
}

namespace {

/// Whether implants are drawn at all: some part of them is shown, their tab or the drill-guide
/// tab is active and the scene has implants.
bool AreImplantsPainted(const GeometryParameters& parameters, bool implantsTab, bool drillGuideTab, bool any)
{
    // Any one part is enough to open the implant passes. Paint is not told which parts are on,
    // only the opacity and the two display flags.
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
    // Uses the same test as PaintImplants, and the same visibility check below, so under the same
    // scene state a number is not painted for an implant that pass leaves out.
    if (!AreImplantsPainted(m_Parameters, m_ImplantDisplay, m_DrillGuideTabShown, !m_Implants.empty()))
        return;
    for (Implants::Implant* implant : m_Implants) {
        if (implant->IsVisible())
            implant->PaintToothNumber(m_Parameters.sceneMatrix);
    }
}

// Draws the handles of the current implant alone. The setting, the lock and the implants tab are
// tested before the general rule for painting implants, and all of them must agree.
void Geometry::PaintImplantManipulator(bool rotateMode)
{
    if (!ApplicationSettings::Settings::Instance().MoveAndRotateImplantsIn3DView || IsImplantsLocked() ||
        !m_ImplantsTabShown)
        return;
    if (!AreImplantsPainted(m_Parameters, m_ImplantDisplay, m_DrillGuideTabShown, !m_Implants.empty()))
        return;
    const int index = m_Parameters.currentImplantIndex;
    // The index can be outside the list, for instance in a scene without a current implant, so it
    // is checked before the cast to an unsigned type, where -1 would become a huge value.
    if (index < 0 || index >= static_cast<int>(m_Implants.size()))
        return;
    Implants::Implant* implant = m_Implants[static_cast<std::size_t>(index)];
    const Math::Matrix identity;
    const int mode = m_Drag.transformMode;
    // Either the manipulator or the transform info is drawn, never both. For the info, mode 1 sets
    // the last flag, mode 2 the one before it, mode 3 both, and other values neither.
    if (m_Parameters.manipulatorRotate)
        implant->DrawManipulator(m_Parameters.sceneMatrix, identity, rotateMode, false, false);
    else
        implant->DrawTransformInfo(m_Parameters.sceneMatrix, identity, mode == 2 || mode == 3, mode == 1 || mode == 3);
}

// Draws the handles of the current mesh or group. The brackets and arches tabs rule them out even
// while the setup tool is on; otherwise the implants tab, the objects tab or that tool is needed.
void Geometry::PaintManipulator(bool rotateMode, bool waxUpOnly)
{
    if (m_BracketsTabShown || m_ArchesTabShown || !(m_ImplantsTabShown || m_ObjectsTabShown || IsSetupToolOn()))
        return;
    // Three or more plane points also hide the handles, as do movements that are disabled or
    // locked.
    if (m_Parameters.planePoints.size() >= 3 || !m_MovementsEnabled || IsObjectMovementsLocked())
        return;
    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag |
                                                   ArticulatorTransform::RegistrationFlag);
    // Both kinds of item end in one Moveable pointer and one matrix, so the drawing below is
    // shared. The matrix source differs: GetObjectMatrix for a mesh, GetArticulatorMatrix for a
    // group.
    Moveable* item = nullptr;
    Math::Matrix matrix;
    if (m_Parameters.currentItemIsObject) {
        GeometryObject* object = GetGeometryObject(m_Parameters.currentObjectId);
        // A user-created object gets no handles, and neither does an id that finds no object.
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
    // Lighting is off from here and stays off on return. The early returns above leave it
    // untouched, so a caller can't count on either state.
    glDisable(GL_LIGHTING);
    const int mode = m_Drag.transformMode;
    if (m_Parameters.manipulatorRotate)
        item->DrawManipulator(m_Parameters.sceneMatrix, matrix, rotateMode, waxUpOnly, false);
    else
        item->DrawTransformInfo(m_Parameters.sceneMatrix, matrix, mode == 2 || mode == 3, mode == 1 || mode == 3);
}

void Geometry::PaintHighlightedObjects(float opacity)
{
    glEnable(GL_LIGHTING);
    const OpenGL::GLExtensions& table = OpenGL::GLExtensions::Instance();
    // One transform serves the whole loop, so the highlighted meshes are placed with the same
    // flags as the manipulator.
    const ArticulatorTransform transform(this, ArticulatorTransform::ArticulatorFlag |
                                                   ArticulatorTransform::RegistrationFlag);
    for (GeometryObject* object : m_Objects) {
        if (!object->IsHighlighted())
            continue;
        Math::Color color;
        // A false result means there is no colour to paint with, and the mesh is left out of this
        // pass.
        if (!ObjectPaintColour(*this, object, color))
            continue;
        // The object pass's colour at the see-through opacity, for meshes without colours of
        // their own.
        table.Color(color.r, color.g, color.b, opacity);
        object->Draw(m_Parameters.sceneMatrix, transform.GetObjectMatrix(object), m_Parameters.distanceMapShown,
                     m_NotesTabActive, opacity);
    }
    // Unlike the measurement passes, this one ends with lighting disabled; a lit pass that follows
    // has to enable it itself.
    glDisable(GL_LIGHTING);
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

namespace {

/// Tooth indices 0-15 are the upper jaw's, 16-31 the lower jaw's.
constexpr int FirstLowerTooth = 16;
// Marks that no tooth is chosen. It must be compared before an index is used: IsToothIndexShown
// would take it for a lower tooth, since it is not below 16.
constexpr int UnsetTooth = 99999;
/// Segmentation stages in which the contours themselves are edited.
constexpr int FirstContourStage = 2;
// Contours are painted in stages 2 and 3, the cones from stage 3 on, and the cone axes with their
// gizmos in stage 3 only.
constexpr int LastContourStage = 3;
/// The gizmo at the ends of the cone and bracket axes.
constexpr float AxisGizmoLength = 5.0f;
constexpr float AxisGizmoConeRadius = 0.3f;
constexpr float AxisGizmoConeHeight = 1.5f;

/// Whether the jaw of a tooth index is shown.
bool IsToothIndexShown(const Geometry& scene, int toothIndex)
{
    return toothIndex < FirstLowerTooth ? scene.IsMaxillaVisible() : scene.IsMandibleVisible();
}

} // namespace

void Geometry::PaintToothContours()
{
    const int stage = m_Parameters.segmentationStage;
    if (!IsContourTabActive() || stage < FirstContourStage || stage > LastContourStage)
        return;
    for (const auto& [toothIndex, contour] : m_ToothContours)
        if (contour && !contour->GetPoints().empty() && IsToothIndexShown(*this, toothIndex))
            contour->Paint(toothIndex);
}

void Geometry::PaintToothContourCurves()
{
    // There is no upper stage limit here, unlike in PaintToothContours: at stage 4 the contours
    // are gone but the cones are still painted.
    if (!IsContourTabActive() || m_Parameters.segmentationStage <= FirstContourStage)
        return;
    for (const auto& [toothIndex, contour] : m_ToothContours)
        if (contour && IsToothIndexShown(*this, toothIndex)) {
            contour->PaintCone(toothIndex);
            contour->PaintConeAxis(toothIndex);
        }
}

void Geometry::PaintConeAxes()
{
    const int t = m_Parameters.currentToothIndex;
    if (!IsContourTabActive() || m_Parameters.segmentationStage != LastContourStage || t == UnsetTooth)
        return;
    const Contours::ToothContour* contour = GetToothContour(t);
    const Brackets::BracketTooth* tooth = GetTooth(t);
    // The test for points is needed because the first point is read below to find the mesh the
    // tooth belongs to.
    if (!contour || !tooth || contour->GetPoints().empty() || !IsToothIndexShown(*this, t))
        return;
    contour->PaintConeAxis(t);
    // The gizmo draws under the scene matrix: its place is taken back out of it.
    Math::Matrix world;
    GetObjectMatrix(world, contour->GetPoints().front().objectId);
    // A scene matrix that can't be inverted drops only the gizmos, as the axis itself is already
    // painted.
    Math::Matrix unscene = m_Parameters.sceneMatrix;
    if (!unscene.Invert())
        return;
    for (int i = 0; i < 2; ++i) {
        // The cone axis point is stored in the mesh's space, so it goes through the world matrix
        // first and the inverse scene matrix second. If the scene only shifts x by 10, a world x
        // of 12 becomes 2, and drawing under the scene matrix brings it back to 12.
        const Math::Point p = tooth->GetConeAxisPoint(i).Transform(world).Transform(unscene);
        PaintAxesGizmo(p.x, p.y, p.z, AxisGizmoLength, AxisGizmoConeRadius, AxisGizmoConeHeight);
    }
}

// Handles the upper jaw first, then the lower one, each only while it is visible. The jaw matrix
// applies to the curve and the arch, but not to the tooth spheres.
void Geometry::PaintArches()
{
    // With the arches tab, or everywhere while the arches are switched on.
    if (!m_ArchesTabShown && !m_Parameters.showArches)
        return;
    // Each shown jaw's arch curve (its Fiorelli arch instead when that is complete), then its
    // arch.
    const std::tuple<bool, Arches::ArchCurve*, const Arches::Arch*> jaws[] = {
        {true, m_UpperArchCurve, m_MaxillaArch}, {false, m_LowerArchCurve, m_MandibleArch}};
    for (const auto& [upper, curve, arch] : jaws) {
        if (!(upper ? IsMaxillaVisible() : IsMandibleVisible()))
            continue;
        glPushMatrix();
        Math::Matrix jaw;
        GetArchJawMatrix(upper, jaw);
        glMultMatrixd(jaw.m);
        // Completeness is asked of the whole Fiorelli arch, so both jaws switch together. The
        // jaw's own arch is drawn in either case, if there is one.
        const bool fiorelli = m_FiorelliArch.IsComplete();
        if (fiorelli)
            upper ? m_FiorelliArch.DrawUpper() : m_FiorelliArch.DrawLower();
        else if (curve)
            curve->Paint();
        if (arch)
            arch->Draw();
        // The pop has to come before the spheres, which would otherwise be shifted by the jaw
        // matrix. No path leaves the loop between push and pop, so the matrix stack stays
        // balanced.
        glPopMatrix();
        // The bracket teeth on that curve, where their meshes are drawn.
        if (fiorelli)
            m_FiorelliArch.GetToothSpheres(upper).Paint();
        else if (curve)
            curve->GetToothSpheres().Paint();
    }
}

void Geometry::PaintBracketTeeth()
{
    // Any one of the four switches shows the teeth. When all are off, the method returns before it
    // touches the lighting.
    if (!m_BracketsTabShown && !m_Parameters.showBrackets && !m_BracketsShownInArchesTab &&
        !m_BracketsShownInMeasurementsTab)
        return;
    for (const auto& [toothIndex, tooth] : m_BracketTeeth) {
        // A null tooth gives a null object, so the single test below covers both cases, and a
        // tooth with a hidden or absent mesh is not painted.
        GeometryObject* object = tooth ? GetObjectOfTooth(static_cast<unsigned>(toothIndex)) : nullptr;
        if (!object || !object->IsVisible())
            continue;
        Math::Matrix world;
        GetObjectMatrix(world, object->GetObjectId());
        tooth->Paint(world);
        // The contour, handles and rings of the tooth selected while the brackets are being
        // edited, with the chosen measurement's dimension.
        const bool selected = m_BracketsTabShown && toothIndex == m_Parameters.selectedBracketTooth;
        tooth->Draw(world, selected, m_BracketMeasurementChoice);
    }
    glDisable(GL_LIGHTING);
}

void Geometry::PaintBracketAxes()
{
    if (!m_ShowModifier)
        return;
    GeometryObject* object = nullptr;
    const Brackets::BracketTooth* tooth = nullptr;
    // The two tabs look things up in opposite directions: the contour tab goes from the current
    // object to its tooth, the brackets tab from the selected tooth to its object. The contour tab
    // wins if both are active, and with neither both pointers stay null and the method ends below.
    if (IsContourTabActive()) {
        object = GetCurrentGeometryObject();
        tooth = object ? GetToothOfObject(object->GetObjectId()) : nullptr;
    } else if (m_BracketsTabShown && m_Parameters.selectedBracketTooth != UnsetTooth) {
        object = GetObjectOfTooth(static_cast<unsigned>(m_Parameters.selectedBracketTooth));
        tooth = GetTooth(m_Parameters.selectedBracketTooth);
    }
    if (!object || !tooth || !object->IsVisible())
        return;
    Math::Matrix world;
    GetObjectMatrix(world, object->GetObjectId());
    tooth->DrawAxis(world);
    Math::Matrix unscene = m_Parameters.sceneMatrix;
    // The ends are read only from a tooth that has an axis, and only when the scene matrix can be
    // inverted.
    if (!tooth->HasAxis() || !unscene.Invert())
        return;
    for (int i = 0; i < 2; ++i) {
        // GetAxisPoint takes the world matrix itself, so only the scene matrix is left to remove,
        // one step fewer than for the cone axis points.
        const Math::Point p = tooth->GetAxisPoint(i, world).Transform(unscene);
        PaintAxesGizmo(p.x, p.y, p.z, AxisGizmoLength, AxisGizmoConeRadius, AxisGizmoConeHeight);
    }
}

} // namespace Tovo::Geometry
