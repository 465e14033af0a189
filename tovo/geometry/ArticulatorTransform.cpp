#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/zebris/Zebris.h"

namespace Tovo::Geometry {

namespace {

using Math::Matrix;
using Math::Point;
using Math::Vector;

// The set-up step of the final position, where every tooth stands at its live matrix.
constexpr int FinalSetupStep = 100;

// What carries a tooth from its live place to its place at the set-up step, in the world:
// S x (its object matrix at the step) x (its live object matrix)^-1 x S^-1, S the scene matrix.
Matrix SetupMotion(const Geometry& owner, const GeometryObject& object, int step)
{
    Matrix inverseLive = object.GetParameters()->objectMatrix;
    Matrix inverseScene = owner.GetParameters().sceneMatrix;
    if (!inverseLive.Invert() || !inverseScene.Invert())
        return Matrix();
    Matrix motion = owner.GetParameters().sceneMatrix;
    motion.Multiply(owner.GetSetupStepMatrix(object, step));
    motion.Multiply(inverseLive);
    motion.Multiply(inverseScene);
    return motion;
}

Matrix Translation(const Point& p)
{
    Matrix t;
    t.Translate(p.x, p.y, p.z);
    return t;
}

Matrix Inverse(const Matrix& m)
{
    Matrix inverse = m;
    inverse.Invert();
    return inverse;
}

Point Midpoint(const Point& a, const Point& b)
{
    return Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

// T(c) x R' x steps x R x T(-c): steps given in the condylar frame R about the point c.
Matrix AboutPoint(const Point& c, const Matrix& frame, const Matrix& steps)
{
    Matrix m = Translation(c);
    m.Multiply(Inverse(frame));
    m.Multiply(steps);
    m.Multiply(frame);
    m.Translate(-c.x, -c.y, -c.z);
    return m;
}

// rotation-from-axes(x, x × u) x T(-m) of the frame spanned by two condyles and the incisal point.
Matrix JawFrame(const Point& rightCondyle, const Point& leftCondyle, const Point& incisal)
{
    const Point m = Midpoint(rightCondyle, leftCondyle);
    const Vector u = rightCondyle - m;
    const Vector x = incisal - m;
    Matrix frame;
    frame.SetRotationFromAxes(x, x.Cross(u));
    frame.Translate(-m.x, -m.y, -m.z);
    return frame;
}

bool InRange(unsigned id, unsigned lo, unsigned hi) { return id >= lo && id <= hi; }

// The right condyle, left condyle and incisal points of the scene's current jaw-motion frame;
// false without a recording or when the recording and frame indices name no frame.
bool CurrentRecordedFrame(const Geometry& scene, Point points[3])
{
    const Zebris::Zebris* recording = scene.GetZebris();
    if (!recording)
        return false;
    const GeometryParameters& parameters = scene.GetParameters();
    const auto& records = recording->GetRecordings();
    const int record = parameters.jawMotionRecordingIndex;
    const int frame = parameters.jawMotionFrameIndex;
    if (record < 0 || record >= static_cast<int>(records.size()) || frame < 0 ||
        frame >= static_cast<int>(records[static_cast<size_t>(record)].size()))
        return false;
    // Frame markers 0 and 1 follow the calibration points of the right and left condyle, marker
    // 7 the incisal point.
    const Zebris::ZebrisFrame& sample = records[static_cast<size_t>(record)][static_cast<size_t>(frame)];
    points[0] = sample.points[0];
    points[1] = sample.points[1];
    points[2] = sample.points[7];
    return true;
}

} // namespace

ArticulatorTransform::ArticulatorTransform(Geometry* owner, int flags) : owner(owner)
{
    if (!owner)
        return;
    if ((flags & RegistrationFlag) && owner->IsSuperimpositionShown()) {
        registrationApplied = true;
        registrationMatrix = owner->GetSuperimpositionMatrix();
    }
    if (!(flags & ArticulatorFlag))
        return;
    setupStep = owner->GetSetupStep();
    Point recorded[3];
    const bool haveFrame = CurrentRecordedFrame(*owner, recorded);
    articulatorMatrix = ComputeArticulatorMatrix(owner->GetParameters(), haveFrame ? recorded : nullptr);
}

Matrix ArticulatorTransform::ComputeArticulatorMatrix(const GeometryParameters& parameters,
                                                      const Point* recordedFrame)
{
    const Point& rc = parameters.rightCondylePoint;
    const Point& lc = parameters.leftCondylePoint;
    const Matrix& scene = parameters.sceneMatrix;
    Vector up = Point(0.0f, 0.0f, 1.0f).Transform(scene) - Point(0.0f, 0.0f, 0.0f).Transform(scene);
    up.Normalize();
    Math::Plane plane;
    plane.SetFromPoints(rc, lc, lc + up);
    Matrix frame;
    frame.SetRotationFromAxes(rc - lc, Vector(plane.normal));

    const float eminence = (parameters.leftCondyleEminenceAngle + parameters.rightCondyleEminenceAngle) * 0.5f;
    Matrix protrusion;
    protrusion.RotateY(eminence);
    protrusion.Translate(0.0f, 0.0f, parameters.bothCondylesProtrusion);
    protrusion.RotateY(-eminence);
    Matrix m = AboutPoint(lc, frame, protrusion);

    Matrix hinge;
    hinge.RotateY(parameters.articulatorRotationAngle);
    m.Multiply(AboutPoint(lc, frame, hinge));

    Matrix swing;
    if (parameters.articulatorRotationMode == 2) {
        swing.RotateY(parameters.leftCondyleEminenceAngle);
        swing.RotateX(-parameters.rightCondyleRotationAngle);
        swing.RotateY(-parameters.leftCondyleEminenceAngle);
        m.Multiply(AboutPoint(rc, frame, swing));
    } else if (parameters.articulatorRotationMode == 1) {
        swing.RotateY(parameters.rightCondyleEminenceAngle);
        swing.RotateX(parameters.leftCondyleRotationAngle);
        swing.RotateY(-parameters.rightCondyleEminenceAngle);
        m.Multiply(AboutPoint(lc, frame, swing));
    }

    if (recordedFrame) {
        // The recorder's calibration puts the recorded markers into the articulator space: the
        // condyles' midpoint at the origin, the right condyle on -x, the incisal point on +y.
        // The scene's own condyle and incisal points span the same space (a); the recorded
        // frame's matrix (b) acts there, so the scene sees a^-1 x b x a, the identity for the
        // frame at the space's axes.
        const Matrix b = JawFrame(recordedFrame[0], recordedFrame[1], recordedFrame[2]);
        const Matrix a = JawFrame(rc, lc, parameters.incisalPoint);
        Matrix motion = Inverse(a);
        motion.Multiply(b);
        motion.Multiply(a);
        m.Multiply(motion);
    }
    return m;
}

Matrix ArticulatorTransform::GetArticulatorMatrix(const Moveable* item) const
{
    if (item && item->GetParameters()->movesWithArticulator)
        return articulatorMatrix;
    return Matrix();
}

bool ArticulatorTransform::RegistrationAppliesToId(unsigned objectId, bool comparisonScene,
                                                   bool superimposeSeparately, const int* firstModelPointId)
{
    if (comparisonScene)
        return InRange(objectId, 0x20001, 0x20200);
    if (superimposeSeparately && firstModelPointId) {
        const int r = *firstModelPointId;
        if (GeometryObjectTypes::IsMandibleId(r))
            return InRange(objectId, 0x10000, 0x1FF00);
        if (GeometryObjectTypes::IsMaxillaId(r))
            return InRange(objectId, 0, 0xFF00);
        return objectId == static_cast<unsigned>(r);
    }
    return InRange(objectId, 0, 0x1FF00);
}

Matrix ArticulatorTransform::GetObjectMatrix(GeometryObject* object) const
{
    Matrix result;
    if (!owner || !object)
        return result;
    if (!object->IsWaxUp()) {
        const Moveable* outermost = owner->GetOutermostGroup(object);
        if (outermost && outermost->GetParameters()->movesWithArticulator)
            result = articulatorMatrix;
    }
    if (registrationApplied && RegistrationAppliesTo(*owner, object))
        result.Multiply(registrationMatrix);
    if (setupStep < FinalSetupStep)
        result.Multiply(SetupMotion(*owner, *object, setupStep));
    return result;
}

bool ArticulatorTransform::RegistrationAppliesTo(const Geometry& owner, GeometryObject* object)
{
    const GeometryParameters& parameters = owner.GetParameters();
    const auto& points = parameters.comparisonPoints;
    GeometryObject* pointObject = nullptr;
    if (!owner.IsComparisonScene() && parameters.superimposeSeparately && !points.empty())
        pointObject = owner.GetGeometryObject(points.front().objectId);
    if (pointObject && pointObject->GetGroupId() != -1)
        return owner.GetOutermostGroup(object) == owner.GetOutermostGroup(pointObject);
    const int firstId = points.empty() ? 0 : points.front().objectId;
    return RegistrationAppliesToId(static_cast<unsigned>(object->GetObjectId()), owner.IsComparisonScene(),
                                   parameters.superimposeSeparately, points.empty() ? nullptr : &firstId);
}

Matrix ArticulatorTransform::GetBracketToothMatrix(GeometryObject* object) const
{
    const int id = object ? object->GetObjectId() : 0;
    const Brackets::BracketTooth* tooth =
        owner && object && GeometryObjectTypes::IsToothId(id) ? owner->GetToothOfObject(id) : nullptr;
    if (!tooth || !tooth->HasAxis() || !tooth->GetSettings().placed)
        return Matrix();
    const bool lower = !GeometryObjectTypes::IsMaxillaId(id);
    const Arches::Arch* arch = lower ? static_cast<const Arches::Arch*>(owner->GetMandibleArch())
                                     : static_cast<const Arches::Arch*>(owner->GetMaxillaArch());
    const Brackets::BracketSettings& settings = tooth->GetSettings();
    Matrix matrix = arch->GetPlacementMatrix();
    const Math::Point& wire = settings.wirePoint.point;
    matrix.Translate(wire.x, wire.y, wire.z);
    matrix.RotateZ(settings.wireValue);
    // The wire runs through the slot, in front of the bracket's base.
    matrix.Translate(0.4f, 0.0f, 0.0f);
    if (lower)
        matrix.RotateX(180.0f);
    const float angulation = tooth->GetAngulation();
    if (angulation > 90.0f || angulation < -90.0f)
        matrix.RotateX(180.0f);
    // Into the slot's own frame.
    Matrix toSlot = tooth->GetSlotMatrix();
    toSlot.Invert();
    matrix.Multiply(toSlot);
    return matrix;
}

} // namespace Tovo::Geometry
