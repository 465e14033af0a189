// The scene digest that tells whether the model is still the one loaded, and the switches of the
// two distance maps (occlusion, collisions) with the history commands that recompute them.

#include "tovo/geometry/Geometry.h"

#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/math/MD5.h"

#include <cstring>

namespace Tovo::Geometry {

namespace {

using History::Geometry::HistoryCommandGeometry;

// Adds a scene command of the given kind (no parameter copy except for the snapshot kind).
void AddSceneCommand(History::HistorySet* set, Geometry* scene, int kind)
{
    // The last argument is null here, so these commands carry no parameters; ShowOcclusionMap
    // builds its ParametersChanged command itself in order to pass &m_Parameters.
    set->AddCommand(new HistoryCommandGeometry(set, kind, scene, nullptr));
}

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateMD5(Math::MD5& digest) const
{
    const GeometryParameters& p = m_Parameters;
    // MD5 depends on the order of its input: right condyle before left, then angles, mode, matrix,
    // objects and groups. The distance map switches are not among the parameters fed here.
    for (const Math::Point* point : {&p.rightCondylePoint, &p.leftCondylePoint}) {
        digest.UpdateFloat(point->x);
        digest.UpdateFloat(point->y);
        digest.UpdateFloat(point->z);
    }
    for (float value : {p.articulatorRotationAngle, p.leftCondyleRotationAngle, p.rightCondyleRotationAngle,
                        p.leftCondyleEminenceAngle, p.rightCondyleEminenceAngle, p.bothCondylesProtrusion})
        digest.UpdateFloat(value);
    digest.UpdateInt(p.articulatorRotationMode);
    // The matrix elements are narrowed to float, so a change below float precision goes unnoticed:
    // 1.0 and 1.00000001 feed the same value.
    for (double element : p.sceneMatrix.m)
        digest.UpdateFloat(static_cast<float>(element));
    // The order of the list counts, but a null entry feeds nothing, so a list with an empty slot
    // gives the same digest as one without it.
    for (const GeometryObject* object : m_Objects) {
        if (object)
            object->AddToDigest(digest);
    }
    for (const GeometryGroup* group : m_Groups) {
        if (group)
            group->AddToDigest(digest);
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::KeepModelDigest()
{
    // Replaces the reference that IsModelOriginal compares against, so the state at this call
    // becomes the one that counts as original.
    Math::MD5 digest;
    CalculateMD5(digest);
    digest.Final(m_ModelDigest);
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsModelOriginal() const
{
    // Nothing is cached: each call digests the whole scene again into a local buffer and leaves
    // the kept digest as it is.
    Math::MD5 digest;
    CalculateMD5(digest);
    unsigned char current[16];
    digest.Final(current);
    return std::memcmp(current, m_ModelDigest, sizeof current) == 0;
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateOcclusionMap(bool on, History::HistorySet* set)
{
    // With a caller's set the commands go there, and the caller must push it and refresh; without
    // one, a set made here becomes a history step of its own.
    History::HistorySet* own = set ? nullptr : new History::HistorySet();
    History::HistorySet* target = set ? set : own;
    if (on) {
        StartOcclusionCalculation();
        // This reads the old kind, so it has to come before the assignments below. With the
        // collision map shown, the set gets CollisionMapHidden, then OcclusionMapShown.
        if (m_Parameters.distanceMapShown && m_Parameters.distanceMapKind == CollisionDistanceMap)
            AddSceneCommand(target, this, HistoryCommandGeometry::CollisionMapHidden);
        AddSceneCommand(target, this, HistoryCommandGeometry::OcclusionMapShown);
        m_Parameters.distanceMapShown = true;
        m_Parameters.distanceMapKind = OcclusionDistanceMap;
    } else {
        // Must run before the flags are reset, since it records nothing once no map is shown. With
        // the occlusion map shown, the set gets OcclusionMapUpdate, then OcclusionMapHidden.
        RecordDistanceMapUpdate(target);
        AddSceneCommand(target, this, HistoryCommandGeometry::OcclusionMapHidden);
        if (m_Parameters.distanceMapShown) {
            m_Parameters.distanceMapShown = false;
            m_Parameters.distanceMapKind = NoDistanceMap;
        }
        // Done outside the flag test, so colours also go when the flags were already reset, as
        // ClearDistanceMapFlag does without touching the colours.
        ClearDistanceMapColors();
    }
    if (own) {
        History::HistoryManager::GetInstance()->PushSet(own);
        UpdateDrawing();
        UpdateState();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::CalculateCollisionMap(bool on)
{
    auto* set = new History::HistorySet();
    if (on) {
        StartCollisionCalculation();
        // Tested while the kind still names the previous map; afterwards the replaced occlusion
        // map could no longer be recorded as hidden.
        if (m_Parameters.distanceMapShown && m_Parameters.distanceMapKind == OcclusionDistanceMap)
            AddSceneCommand(set, this, HistoryCommandGeometry::OcclusionMapHidden);
        AddSceneCommand(set, this, HistoryCommandGeometry::CollisionMapShown);
        m_Parameters.distanceMapShown = true;
        m_Parameters.distanceMapKind = CollisionDistanceMap;
    } else {
        // Needs the shown flag and kind as they were, hence before the reset below.
        RecordDistanceMapUpdate(set);
        AddSceneCommand(set, this, HistoryCommandGeometry::CollisionMapHidden);
        if (m_Parameters.distanceMapShown) {
            m_Parameters.distanceMapShown = false;
            m_Parameters.distanceMapKind = NoDistanceMap;
        }
        ClearDistanceMapColors();
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateDrawing();
    UpdateState();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ShowOcclusionMap(bool on)
{
    if (m_Parameters.occlusionContactOnly == on)
        return;
    auto* set = new History::HistorySet();
    // The snapshot goes in first, ahead of the map commands that CalculateOcclusionMap appends to
    // the same set, so that the option and the map form one step.
    set->AddCommand(new HistoryCommandGeometry(set, HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    // The map is computed with the option it is switched for (the snapshot above keeps the old one).
    m_Parameters.occlusionContactOnly = on;
    CalculateOcclusionMap(on, set);
    // Pushed once, here, because CalculateOcclusionMap does not push a set it was given.
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateGeometry();
}

// ----------------------------------------------------------------------------------------------
void Geometry::ShowOcclusionMapForPrinting()
{
    // The kind is not assigned in this method: a collision kind left standing tells
    // RestoreDistanceMapAfterPrinting to compute that map again.
    if (m_Parameters.distanceMapKind != OcclusionDistanceMap)
        StartOcclusionCalculation();
    // Saved before it is forced to true. Each call needs its restore before the next one, or the
    // forced value would be saved as the original.
    m_SavedDistanceMapShown = m_Parameters.distanceMapShown;
    m_Parameters.distanceMapShown = true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RestoreDistanceMapAfterPrinting()
{
    m_Parameters.distanceMapShown = m_SavedDistanceMapShown;
    if (m_Parameters.distanceMapKind == CollisionDistanceMap)
        StartCollisionCalculation();
}

// ----------------------------------------------------------------------------------------------
bool Geometry::IsOcclusionMapShown() const
{
    return m_Parameters.distanceMapShown && m_Parameters.distanceMapKind == OcclusionDistanceMap;
}

// ----------------------------------------------------------------------------------------------
void Geometry::RecordDistanceMapUpdate(History::HistorySet* set)
{
    // A new scene's block says "shown" with no kind: no map is shown then, and none is to be
    // computed again when the step is undone (a collision run would paint every mesh white).
    if (!set || !m_Parameters.distanceMapShown || m_Parameters.distanceMapKind == NoDistanceMap)
        return;
    // After the guard above only the two real kinds remain, so anything but occlusion is the
    // collision map.
    AddSceneCommand(set, this,
                    m_Parameters.distanceMapKind == OcclusionDistanceMap ? HistoryCommandGeometry::OcclusionMapUpdate
                                                                 : HistoryCommandGeometry::CollisionMapUpdate);
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearDistanceMapFlag(History::HistorySet* /*set*/)
{
    if (!m_Parameters.distanceMapShown)
        return;
    // Resets the flags only: no command is recorded, and the meshes keep their map colours until
    // ClearDistanceMapColors runs.
    m_Parameters.distanceMapShown = false;
    m_Parameters.distanceMapKind = NoDistanceMap;
}

// ----------------------------------------------------------------------------------------------
void Geometry::UpdateObjectsManipulatorAxes()
{
    for (GeometryObject* object : m_Objects) {
        if (object)
            object->UpdateManipulatorAxes();
    }
}

// ----------------------------------------------------------------------------------------------
void Geometry::ClearDistanceMapColors()
{
    for (GeometryObject* object : m_Objects) {
        if (!object)
            continue;
        object->ClearSecondaryColors();
        // Comes after the clearing, so that render data built from here on no longer holds the map
        // colours.
        object->InvalidateRenderData(true);
    }
}

} // namespace Tovo::Geometry
