#pragma once
// The face selection of a scene: faces painted with a circular brush carry the selected bit.

#include "tovo/math/GeometryObjectPoint.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Geometry {

class Geometry;
class GeometryObject;

/// The part of the selection that its history command copies and swaps: the brush radius, the
/// faces switched on and off since the last commit (per object) and the painting switch.
struct SelectionState {
    /// Brush radius in scene millimetres.
    float brushRadius = 1.5f;
    /// Faces that became selected since the last commit.
    std::map<GeometryObject*, std::vector<int32_t>> addedFaces;
    /// Faces that became unselected since the last commit.
    std::map<GeometryObject*, std::vector<int32_t>> removedFaces;
    /// Painting is on (between StartBrush and StopBrush).
    bool brushEnabled = false;
};

/// Face selection of one scene. Changes are collected per object and handed to the history as
/// one selection command, which flips exactly those faces back on undo.
class Selection
{
public:
    /// Selection of the scene (not owned).
    explicit Selection(Geometry* owner);
    virtual ~Selection();

    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    /// Unselects every selected face of the scene and records it into set (the manager when null).
    void Clear(History::HistorySet* set);
    /// Toggles the selected bit of every face of the scene, as one undo step.
    void Invert();
    /// Records the pending changes as one undo step and forgets them.
    void CommitChanges();
    /// Records the pending changes into set (the manager when null); the lists stay.
    void RecordChanges(History::HistorySet* set);
    /// Forgets the pending changes and asks the views to rebuild the meshes' render data.
    void ResetChanges();
    /// Starts painting (one undo step with the pick-mode switch).
    void StartBrush();
    /// Stops painting, clearing the whole selection (one undo step).
    void StopBrush();
    /// Sets the brush radius; successive changes with nothing recorded between form one step.
    void SetBrushRadius(float radius);
    /// Paints the faces with a corner strictly inside the brush around the picked point (object
    /// space); false when painting is off or the scene has no object with that id.
    bool SelectFacesNear(const Math::GeometryObjectPoint& point, bool record);

    /// The brush radius.
    float GetBrushRadius() const { return m_State.brushRadius; }
    /// Whether painting is on.
    bool IsBrushEnabled() const { return m_State.brushEnabled; }
    /// The swappable state.
    const SelectionState& GetState() const { return m_State; }
    /// Replaces the swappable state (the selection command).
    void SetState(const SelectionState& state) { m_State = state; }
    /// The scene.
    Geometry* GetOwner() const { return m_Owner; }
    /// Sets the render-data flags of every object of the scene (rebuild or colour refresh).
    void InvalidateRenderData(bool rebuild);

private:
    // A selection command over the current state, into set or to the manager when null.
    void AddCommand(History::HistorySet* set);

    SelectionState m_State;
    Geometry* m_Owner;
    uint32_t m_LastRadiusCommandId = 0xFFFFFFFFu;
};

} // namespace Tovo::Geometry
