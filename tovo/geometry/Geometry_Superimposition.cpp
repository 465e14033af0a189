// Superimposition of scene parts: the comparison points picked on a model and the base points
// picked on the volume (or on the other compared study) carry the compared part onto the base.
// The move is baked into the vertices so that the part stays where it was laid after the points
// are gone; the point lists can also be emptied or shortened one point at a time.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"

#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometry;
using History::Geometry::HistoryCommandGeometryObject;

// ----------------------------------------------------------------------------------------------
void Geometry::SuperimposeParts()
{
    const Math::Matrix registration = GetSuperimpositionMatrix();
    const Math::Matrix& scene = m_Parameters.sceneMatrix;
    Math::Matrix sceneInverse = scene;
    sceneInverse.Invert();

    auto* set = new (std::nothrow) History::HistorySet();
    RecordDistanceMapUpdate(set);
    for (GeometryObject* object : m_Objects) {
        if (!object || object->IsWaxUp() || !ArticulatorTransform::RegistrationAppliesTo(*this, object))
            continue;
        // registration x scene x object x placement goes into the vertices; the object's own
        // matrix then only undoes the scene matrix, and the placement is spent.
        Math::Matrix baked = registration;
        baked.Multiply(scene);
        baked.Multiply(object->GetMatrix());
        if (set)
            set->AddCommand(new HistoryCommandGeometryObject(set, this, object, object->GetParameters(), baked));
        Vertex* vertices = object->GetVertices();
        for (int v = 0; v < object->GetVertexCount(); ++v)
            vertices[v].position = vertices[v].position.Transform(baked);
        object->GetParameters()->objectMatrix = sceneInverse;
        object->GetParameters()->placementMatrix = Math::Matrix();
        object->RecalculateGeometry();
    }
    // The snapshot brings the picked points and a shown distance map back on undo.
    if (set)
        set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    ClearDistanceMapFlag(set);
    if (set) {
        History::HistoryManager::GetInstance()->PushSet(set);
        StateModified();
    }
    m_Parameters.comparisonPoints.clear();
    m_Parameters.basePoints.clear();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearSuperimpositionPoints()
{
    RecordParameters(nullptr, nullptr);
    m_Parameters.comparisonPoints.clear();
    m_Parameters.basePoints.clear();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveLastUpperPoint()
{
    if (m_Parameters.comparisonPoints.empty())
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.comparisonPoints.pop_back();
    UpdateGeometry();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::RemoveLastLowerPoint()
{
    if (m_Parameters.basePoints.empty())
        return;
    RecordParameters(nullptr, nullptr);
    m_Parameters.basePoints.pop_back();
    UpdateGeometry();
    UpdateState();
}

} // namespace Tovo::Geometry
