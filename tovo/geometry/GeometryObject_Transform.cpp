// Transform and manipulator of GeometryObject. Matrices compose on the CPU, column-major and
// post-multiplied (Matrix::Multiply is this = this × other).
#include "tovo/geometry/GeometryObject.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/Geometry.h"

namespace Tovo::Geometry {

namespace {

// Length of the three manipulator handle vectors.
constexpr float HandleLength = 20.0f;

// Without a scene this yields a default-constructed matrix, so callers need no null check of their
// own.
Math::Matrix SceneMatrixOf(const Geometry* scene)
{
    return scene ? scene->GetParameters().sceneMatrix : Math::Matrix();
}

} // namespace

Math::Matrix GeometryObject::GetMatrix() const
{
    return Moveable::GetMatrix();
}

Math::Matrix GeometryObject::GetWorldMatrix() const
{
    Geometry* scene = GetOwner();
    // An object without an owner has no articulator or scene part, so its own matrix already is
    // the world matrix.
    if (!scene)
        return GetMatrix();
    const ArticulatorTransform transform(scene,
                                         ArticulatorTransform::ArticulatorFlag | ArticulatorTransform::RegistrationFlag);
    // The extra matrix is computed for this object; GetObjectMatrix only reads it.
    Math::Matrix world = transform.GetObjectMatrix(const_cast<GeometryObject*>(this));
    // The product is built left to right as articulator/registration × scene × object, so a point
    // meets the object matrix first and the articulator part last. Swapping the two calls would
    // change the result.
    world.Multiply(SceneMatrixOf(scene));
    world.Multiply(GetMatrix());
    return world;
}

void GeometryObject::Transform(const Math::Matrix& m, History::HistorySet* set)
{
    RecordHistory(set);
    // Any index other than 1 selects slot 0, so an unexpected value cannot reach past the second
    // pivot.
    Math::Point& pivot = m_Parameters.manipulatorPoints[m_Parameters.activeManipulatorPoint == 1 ? 1 : 0];
    pivot = pivot.Transform(m);
    // m goes on the left so that it acts after the existing transform. With an object matrix that
    // translates by (5,0,0) and m a 90° turn about z, the object's origin lands at (0,5,0); the
    // other order would leave it at (5,0,0). The pivot takes the same m and so keeps its place
    // relative to the object.
    Math::Matrix product = m;
    product.Multiply(m_Parameters.objectMatrix);
    m_Parameters.objectMatrix = product;
    // When a history set is passed, these two refreshes are skipped and are left to the caller;
    // StateModified runs in both cases.
    if (!set) {
        UpdateState();
        UpdateGeometry();
    }
    StateModified();
}

// Moves only the active pivot; the object matrix stays as it is, so the mesh does not move.
void GeometryObject::TransformManipulator(const Math::Matrix& m, History::HistorySet* set)
{
    RecordHistory(set);
    Math::Point& pivot = m_Parameters.manipulatorPoints[m_Parameters.activeManipulatorPoint == 1 ? 1 : 0];
    pivot = pivot.Transform(m);
    if (!set) {
        UpdateState();
        UpdateGeometry();
    }
    StateModified();
}

void GeometryObject::ResetTransform(History::HistorySet* set)
{
    RecordHistory(set);
    // The object matrix becomes the inverse of the scene matrix rather than a plain default, so
    // that scene × object cancels out in the world matrix.
    Math::Matrix matrix = SceneMatrixOf(GetOwner());
    matrix.Invert();
    m_Parameters.objectMatrix = matrix;
    m_Parameters.manipulatorPoints[m_Parameters.activeManipulatorPoint == 1 ? 1 : 0] = Math::Point();
    if (!set) {
        UpdateState();
        UpdateGeometry();
    }
    StateModified();
}

void GeometryObject::MoveManipulator(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                                     bool start)
{
    if (start) {
        activeHandle = HitTestManipulator(view, cursor, false);
        // History is recorded only on the starting call, so the later steps of a drag add no
        // records here.
        RecordHistory(nullptr);
        UpdateState();
        dragging = true;
        if (activeHandle == XArrow)
            axisDragDistance = delta.x;
        else if (activeHandle == YArrow)
            axisDragDistance = delta.y;
        else if (activeHandle == ZArrow)
            axisDragDistance = delta.z;
    } else if (activeHandle == XArrow) {
        axisDragDistance -= delta.x;
    } else if (activeHandle == YArrow) {
        axisDragDistance -= delta.y;
    } else if (activeHandle == ZArrow) {
        axisDragDistance += delta.z;
    }
    // Each arm moves the point along the axis it shows by the movement's part along that axis
    // (the x and y handles point towards -x and -y, the z handle towards +z).
    Math::Vector step;
    if (activeHandle == XArrow) {
        step = Math::Vector(xAxisHandle);
        // Normalizing drops the handle length: (-20,0,0) becomes (-1,0,0), and delta.x = 3 then
        // gives a step of (3,0,0) instead of (60,0,0).
        step.Normalize();
        step *= -delta.x;
    } else if (activeHandle == YArrow) {
        step = Math::Vector(yAxisHandle);
        step.Normalize();
        step *= -delta.y;
    } else if (activeHandle == ZArrow) {
        step = Math::Vector(zAxisHandle);
        step.Normalize();
        step *= delta.z;
    }
    // The starting call gets here too, so its delta already moves the pivot.
    m_Parameters.manipulatorPoints[m_Parameters.activeManipulatorPoint == 1 ? 1 : 0] += step;
    UpdateGeometry();
    StateModified();
}

void GeometryObject::PlaceManipulator()
{
    xAxisHandle = Math::Point(-HandleLength, 0.0f, 0.0f);
    yAxisHandle = Math::Point(0.0f, -HandleLength, 0.0f);
    zAxisHandle = Math::Point(0.0f, 0.0f, HandleLength);
}

void GeometryObject::UpdateManipulatorAxes()
{
    if (m_VertexCount == 0)
        return;
    // The box centre is in mesh coordinates and must pass through the object matrix to match
    // pivots moved by Transform. This overwrites a pivot that was placed by hand.
    m_Parameters.manipulatorPoints[m_Parameters.activeManipulatorPoint == 1 ? 1 : 0] =
        m_BoundingBox.GetCenter().Transform(GetMatrix());
    xAxisHandle = Math::Point(-HandleLength, 0.0f, 0.0f);
    yAxisHandle = Math::Point(0.0f, -HandleLength, 0.0f);
    zAxisHandle = Math::Point(0.0f, 0.0f, -HandleLength);
}

int GeometryObject::HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings)
{
    const Geometry* scene = GetOwner();
    if (!scene)
        return Moveable::HitTestManipulator(view, cursor, withRings);
    const GeometryParameters& parameters = scene->GetParameters();
    const bool offersManipulator = parameters.manipulatorRotate || parameters.manipulatorMovePivot;
    // A scene that offers neither rotation nor pivot moving answers 0 without running the base
    // test.
    if (!offersManipulator)
        return 0;
    return Moveable::HitTestManipulator(view, cursor, withRings);
}

// Swaps matrices without recording history or notifying; passing the returned matrix back in
// restores the earlier one. The two arguments must be different objects, because out is written
// before in is read.
void GeometryObject::ExchangeMatrix(Math::Matrix& out, const Math::Matrix& in)
{
    out = m_Parameters.objectMatrix;
    m_Parameters.objectMatrix = in;
    // Must follow the assignment, since the pivot is computed from the new matrix.
    UpdateManipulatorAxes();
}

void GeometryObject::GetCurrentMatrix(Math::Matrix& out)
{
    out = m_Parameters.objectMatrix;
}

} // namespace Tovo::Geometry
