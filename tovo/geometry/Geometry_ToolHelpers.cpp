// Small scene operations serving one tool each: the clip planes around the meshes' drawing,
// the head orientation from the Frankfort-plane points, the tooth-axis and midline measurements
// of a read model file and the removal of a region note's marks.
#include "tovo/geometry/Geometry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/FrankfortPlane.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/RegionNoteMark.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"

#include <GL/gl.h>

#include <memory>

namespace Tovo::Geometry {

namespace {

/// Tooth-measurement kind of the axis of tooth index 0 (the others follow, up to 107).
constexpr int ToothAxisMeasurementKind = 76;
/// Tooth indices of FDI teeth 11 and 41.
constexpr int UpperCentralIncisor = 0;
constexpr int LowerCentralIncisor = 24;

/// An unrecorded measurement between two axis points, both set; shown as given.
Measurements::PointToPointMeasurement* AxisMeasurement(Geometry* scene, const std::wstring& name,
                                                        const Math::GeometryObjectPoint& from,
                                                        const Math::GeometryObjectPoint& to, bool visible)
{
    auto* measurement = new Measurements::PointToPointMeasurement(scene, name, 0);
    Measurements::TwoPointMeasurementState& state = measurement->GetState();
    state.points = {from, to};
    state.set = {true, true};
    state.visible = visible;
    return measurement;
}

/// Sets clip plane `plane` to keep the side of point + normal (in the current modelview space).
void SetClipPlaneThrough(GLenum plane, const Math::Point& point, const Math::Vector& normal)
{
    const GLdouble equation[4] = {normal.x, normal.y, normal.z,
                                  -(static_cast<double>(normal.x) * point.x + static_cast<double>(normal.y) * point.y +
                                    static_cast<double>(normal.z) * point.z)};
    glClipPlane(plane, equation);
}

/// Sets clip plane `plane` to keep the front side of the scene plane (in the current modelview space).
void SetClipPlane(GLenum plane, const Math::Plane& kept)
{
    const GLdouble equation[4] = {kept.a, kept.b, kept.c, kept.d};
    glClipPlane(plane, equation);
}

/// The side the half section keeps: 0 off, 1 the positive-x half, any other value the negative
/// one. The view's switch and the one the picking honours are the same cut.
int HalfSectionSide(const GeometryParameters& parameters)
{
    return parameters.halfSectionSide != 0 ? parameters.halfSectionSide : parameters.extraClipPlaneEnabled;
}

} // namespace

void Geometry::SetSectionClipPlanes()
{
    const std::vector<Math::Point>& points = m_Parameters.planePoints;
    if (points.size() >= 3) {
        // The wafer's slab: the mandible's height below the plane of the three points, the
        // maxilla's above it.
        Math::Plane plane;
        plane.SetFromPoints(points[0], points[1], points[2]);
        const Math::Vector n = Normalized(Math::Vector(plane.normal));
        SetClipPlaneThrough(GL_CLIP_PLANE0, points[0] + n * -m_Parameters.waferMandibleHeight, n);
        SetClipPlaneThrough(GL_CLIP_PLANE1, points[0] + n * m_Parameters.waferMaxillaHeight, -n);
    } else if (m_Parameters.occlusalSection || m_Parameters.hideBases) {
        const BasePlanes bases = GetBasePlanes();
        SetClipPlane(GL_CLIP_PLANE0, bases.lower);
        SetClipPlane(GL_CLIP_PLANE1, bases.upper);
        // The insides show where the planes cut the meshes open.
        glDisable(GL_CULL_FACE);
        glEnable(GL_LIGHT1);
    } else if (GetSegmentationStage() == 4) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_LIGHT1);
    }
    if (const int halfSection = HalfSectionSide(m_Parameters); halfSection != 0) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_LIGHT1);
        const float side = halfSection == 1 ? 1.0f : -1.0f;
        SetClipPlaneThrough(GL_CLIP_PLANE2, Math::Point(), Math::Vector(side, 0.0f, 0.0f));
    }
}

bool Geometry::ApplySectionClipPlanes(int objectId)
{
    const bool mandible = GeometryObjectTypes::IsMandibleId(objectId);
    if (m_Parameters.planePoints.size() >= 3) {
        // Only the jaws take part in the wafer (the teeth alone at stage 5); their cut faces
        // show their insides.
        if (!GeometryObjectTypes::IsJawObjectId(objectId))
            return false;
        if (IsSegmentationFinished() && !GeometryObjectTypes::IsToothId(objectId))
            return false;
        glDisable(GL_CULL_FACE);
        glEnable(GL_LIGHT1);
        (mandible ? glEnable : glDisable)(GL_CLIP_PLANE0);
        (mandible ? glDisable : glEnable)(GL_CLIP_PLANE1);
    } else if (m_Parameters.hideBases) {
        // Every mesh by the planes that are on, as picking takes them.
        const BasePlanes bases = GetBasePlanes();
        (bases.lowerOn ? glEnable : glDisable)(GL_CLIP_PLANE0);
        (bases.upperOn ? glEnable : glDisable)(GL_CLIP_PLANE1);
    } else if (m_Parameters.occlusalSection) {
        (mandible ? glEnable : glDisable)(GL_CLIP_PLANE0);
        (mandible ? glDisable : glEnable)(GL_CLIP_PLANE1);
    }
    if (HalfSectionSide(m_Parameters) != 0)
        glEnable(GL_CLIP_PLANE2);
    return true;
}

void Geometry::ResetSectionClipPlanes()
{
    if (m_Parameters.planePoints.size() >= 3 || m_Parameters.occlusalSection || m_Parameters.hideBases) {
        glDisable(GL_CLIP_PLANE0);
        glDisable(GL_CLIP_PLANE1);
        glDisable(GL_LIGHT1);
        glEnable(GL_CULL_FACE);
    } else if (GetSegmentationStage() == 4) {
        glEnable(GL_CULL_FACE);
        glDisable(GL_LIGHT1);
    }
    if (HalfSectionSide(m_Parameters) != 0) {
        glDisable(GL_LIGHT1);
        glEnable(GL_CULL_FACE);
        glDisable(GL_CLIP_PLANE2);
    }
}

void Geometry::OrientByFrankfortPlane()
{
    FrankfortPlane::Orient(*this, false);
}

bool Geometry::CreateToothAxisMeasurements()
{
    for (const auto& [toothIndex, tooth] : m_BracketTeeth) {
        if (!tooth || !tooth->HasAxis() || toothIndex < 0 || toothIndex > 31)
            continue;
        Measurements::Measurement*& entry = m_ToothMeasurements[ToothAxisMeasurementKind + toothIndex];
        delete entry;
        entry = AxisMeasurement(this, L"", tooth->GetStoredAxisPoint(0), tooth->GetStoredAxisPoint(1), true);
    }
    return true;
}

void Geometry::CreateMidlineMeasurement()
{
    if (!ApplicationSettings::Settings::Instance().DoFrontMeasurement)
        return;
    const Brackets::BracketTooth* upper = GetTooth(UpperCentralIncisor);
    const Brackets::BracketTooth* lower = GetTooth(LowerCentralIncisor);
    if (!upper || !lower || !upper->HasAxis() || !lower->HasAxis())
        return;
    m_Measurements.push_back(
        AxisMeasurement(this, L"11-41", upper->GetStoredAxisPoint(0), lower->GetStoredAxisPoint(0), false));
}

void Geometry::ClearRegion(unsigned char regionIndex)
{
    if (m_RegionNotes.find(regionIndex) == m_RegionNotes.end())
        return;
    auto set = std::make_unique<History::HistorySet>();
    std::vector<GeometryObject*> changed;
    for (GeometryObject* object : m_Objects) {
        History::Geometry::HistoryCommandGeometryObject* command = nullptr;
        Face* faces = object->GetFaces();
        for (int f = 0; f < object->GetFaceCount(); ++f) {
            if (!IsMarkedForNote(faces[f], regionIndex))
                continue;
            if (!command) {
                command = new History::Geometry::HistoryCommandGeometryObject(
                    set.get(), History::Geometry::HistoryCommandGeometryObject::FaceFlags, this, object, nullptr);
                set->AddCommand(command);
                changed.push_back(object);
            }
            command->RecordFaceFlags(f);
            faces[f].flags = static_cast<std::uint16_t>(faces[f].flags & 0x00FF & ~Face::SegmentFlag);
        }
    }
    if (set->GetCommandCount() == 0)
        return;
    History::HistoryManager::GetInstance()->PushSet(set.release());
    StateModified();
    for (GeometryObject* object : changed)
        object->InvalidateRenderData(true);
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
