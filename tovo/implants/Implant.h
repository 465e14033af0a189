#pragma once
// A planned implant of a scene.

#include "tovo/geometry/Moveable.h"
#include "tovo/implants/ImplantParameters.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Matrix.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Implants {

class ImplantSettings;

/// A pick hit on an implant: the point (implant space), the implant's index in its scene and
/// the face hit.
struct ImplantHit {
    Math::Point point;
    int32_t implantIndex = -1;
    int32_t faceIndex = -1;
};

/// An implant placed in a scene (the scene owns it): a movable item drawn as the stack of layers
/// of its own copy of a library definition. Copies of an implant share the definition.
class Implant : public Geometry::Moveable {
public:
    /// An implant of the owning scene (may be null) with a default state and a default
    /// definition (twelve default layers).
    explicit Implant(Geometry::Geometry* owner);
    /// An implant of the library entry: its own copy of the entry, named and coloured after it,
    /// its object matrix inverse(sceneMatrix) × placement so that a placement in world
    /// coordinates lands in the scene's space. The meshes are built by Generate.
    Implant(const ImplantSettings& libraryEntry, Geometry::Geometry* owner, const Math::Matrix& sceneMatrix,
            Math::Matrix placement);
    /// A duplicate: the same state, boxes, body profile and handles, sharing the definition.
    Implant(const Implant& other);
    Implant& operator=(const Implant&) = delete;
    ~Implant() override;

    /// The implant's name.
    const std::wstring& GetName() const { return m_State.name; }
    /// Renames the implant (no history; the study reader).
    void SetName(const std::wstring& name) { m_State.name = name; }
    /// Whether the other implants are aligned to this one.
    bool IsLeading() const { return m_State.leadingImplant; }
    /// Sets the leading flag (no history).
    void SetLeading(bool leading) { m_State.leadingImplant = leading; }
    /// Whether the other abutments are aligned to this implant's abutment.
    bool IsLeadingAbutment() const { return m_State.leadingAbutment; }
    /// Sets the leading-abutment flag (no history).
    void SetLeadingAbutment(bool leading) { m_State.leadingAbutment = leading; }
    /// The radii of the implant body (layer 0) from its top to its apex.
    const std::vector<float>& GetBodyRadii() const { return m_BodyRadii; }
    /// Replaces the radii of the implant body (no history).
    void SetBodyRadii(std::vector<float> radii) { m_BodyRadii = std::move(radii); }
    /// The height of the implant body.
    float GetImplantHeight() const { return m_Height; }
    /// The height of layer 0 (0 without it); with onlyWhenShown also 0 when the owner is
    /// missing or hides implants.
    double GetImplantHeight(bool onlyWhenShown) const;
    /// The height of the insert (layer 8), else of the sleeve (layer 3); 0 without an owner or
    /// when the owner shows neither inserts nor sleeves.
    double GetInsertOrSleeveHeight() const;
    /// The first radius of layer 0 (0 when none).
    double GetFirstRadius() const;
    /// The last radius of layer 0 (0 when none).
    double GetLastRadius() const;

    /// Moves the implant to the object matrix as one undo step (recorded when record is set):
    /// the pivot moves with it and its safety-zone conflicts are checked again.
    void SetMatrix(const Math::Matrix& matrix, bool record);
    using Moveable::SetMatrix;
    /// Replaces the definition by a copy of definition and rebuilds the meshes; the old one
    /// goes into set (a new undo step when null).
    void SetParameters(const ImplantSettings& definition, History::HistorySet* set);
    /// Records a state snapshot into set (a new undo step when null), applies change to the state
    /// and notifies; the meshes are not rebuilt.
    void ModifyState(History::HistorySet* set, const std::function<void(ImplantParameters&)>& change);
    /// Sets the leading flag with history.
    void SetLeadingImplant(bool leading, History::HistorySet* set);
    /// Sets the leading-abutment flag with history.
    void SetLeadingAbutment(bool leading, History::HistorySet* set);
    /// Renames the implant with history.
    void SetName(const std::wstring& name, History::HistorySet* set);
    /// Whether the implant is selected.
    bool IsSelected() const { return m_State.selected; }
    /// Selects or deselects the implant, recorded into set (a new undo step when null) only
    /// when the flag changes; no notification.
    void SetIsSelected(bool selected, History::HistorySet* set);
    /// Drags the pivot along the picked arrow by the delta's component; the implant stays.
    void MoveManipulatorPoint(const Math::Matrix& view, const Math::Point& cursor, const Math::Vector& delta,
                              bool start);
    /// Gives an abutment without segments the default one (one undo step of the state and the
    /// definition).
    void CreateDefaultAbutment();
    /// Gives a guiding layer without segments the default dual sleeve (one undo step of the state
    /// and the definition).
    void CreateDefaultGuiding();
    /// The tooth-number label under (x, y) (normalised device coordinates) with the view and
    /// projection matrix; a hit sets depth to the lowest float so the label wins.
    bool PickToothNumber(float x, float y, float& depth, const Math::Matrix& viewProjection) const;
    /// The implant axis under (x, y): within 0.012 of the pick line; a hit sets depth.
    bool PickAxis(float x, float y, float& depth, const Math::Matrix& viewProjection) const;
    /// The nearest shown layer triangle under (x, y) nearer than depth and accepted by filter.
    bool Pick(float x, float y, float& depth, const Math::Matrix& view, ImplantHit& hit,
              const std::function<bool(const Math::Point&)>& filter) const;
    /// Draws the shown layers under sceneMatrix × world matrix at alpha, with the box of the
    /// current or conflicting implant and the dashed implant and abutment axes; nothing when hidden.
    void Paint(const Math::Matrix& sceneMatrix, float alpha, bool implantAxis, bool abutmentAxis);
    /// The twelve edges of the all-layers box, red while in conflict, else green-grey.
    void PaintBoundingBox();
    /// The tooth number as a label at the body box's upper corner (numbers above 0 only).
    void PaintToothNumber(const Math::Matrix& sceneMatrix);
    /// No handle unless the implant is visible and the owner lets manipulators be used.
    int HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings) override;
    /// Sets the height of the implant body (no history).
    void SetImplantHeight(float height) { m_Height = height; }

    /// The implant's definition (null only when it could not be allocated).
    ImplantSettings* GetDefinition() const { return m_Definition.get(); }
    /// Gives the implant definition and returns the one it had (no history, no rebuild).
    std::shared_ptr<ImplantSettings> ExchangeDefinition(std::shared_ptr<ImplantSettings> definition)
    {
        m_Definition.swap(definition);
        return definition;
    }
    /// Computes the derived layers, builds every layer's mesh, then the boxes and the manipulator
    /// point; false (boxes and manipulator unchanged) when a layer's mesh cannot be built.
    bool Generate();
    /// Derives from the body and the insert definition: the insert shown (8), the sleeve (3), the
    /// sleeve body and hole of the drill guide (4, 5), the safety zone (6) and the channel (7).
    void UpdateDerivedLayers();
    /// The all-layers box and the body (layer 0) box from the layers' own boxes.
    void UpdateBoundingBoxes();
    /// The implants whose safety zones met this one's at the last check (compared, never used:
    /// the check that keeps them drops those no longer in the scene).
    std::vector<const Implant*>& GetSafetyZoneConflicts() { return m_SafetyZoneConflicts; }
    /// Whether the implant's safety zone met another implant's at the last check.
    bool HasSafetyZoneConflict() const { return !m_SafetyZoneConflicts.empty(); }
    /// Builds the cell index of every layer of the definition that is not up to date.
    void BuildLayerCellTrees();
    /// Puts the active manipulator point at the centre of the all-layers box, in scene space.
    void PlaceManipulatorAtCenter();
    /// The body (layer 0) box in implant coordinates.
    Math::BoundingBox GetBoundingBox() const { return m_BodyBox; }
    /// The box of all layers in implant coordinates.
    const Math::BoundingBox& GetAllLayersBox() const { return m_AllLayersBox; }

    /// Forwards to the owner.
    void UpdateDrawing() override;
    /// Forwards to the owner.
    void UpdateViews() override;
    /// Forwards to the owner.
    void UpdateGeometry() override;
    /// Forwards to the owner.
    void UpdateState() override;
    /// Forwards to the owner.
    void StateModified() override;
    /// A state snapshot into set, or as its own undo step when set is null.
    void RecordHistory(History::HistorySet* set) override;
    /// An implant is no tooth.
    bool IsTooth() override { return false; }
    /// Fixed scene handles of length 20 at the pivot: x (−20, 0, 0), y (0, −20, 0), z (0, 0, 20).
    void PlaceManipulator() override;
    /// The implant's state.
    Geometry::MoveableParameters* GetParameters() override { return &m_State; }
    /// The implant's state.
    const Geometry::MoveableParameters* GetParameters() const override { return &m_State; }
    /// The implant's state with its own fields.
    ImplantParameters& GetImplantParameters() { return m_State; }
    const ImplantParameters& GetImplantParameters() const { return m_State; }

private:
    std::shared_ptr<ImplantSettings> m_Definition;
    ImplantParameters m_State;
    Math::BoundingBox m_AllLayersBox;
    Math::BoundingBox m_BodyBox;
    std::vector<float> m_BodyRadii;
    float m_Height = 0.0f;
    std::vector<const Implant*> m_SafetyZoneConflicts;
};

} // namespace Tovo::Implants
