#pragma once
// Base of the arches of a scene.

#include "tovo/arches/ArchForm.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::History {
class HistorySet;
}
namespace Tovo::Measurements {
class Measurement;
}

namespace Tovo::Arches {

/// The undoable block of an arch (copied whole by its undo step).
struct ArchParameters {
    /// The form in use (one of the arch's forms, not owned); none at first.
    const ArchForm* form = nullptr;
    /// A locked arch ignores hit tests and drags.
    bool locked = false;
    /// Length cut from the start and from the end of the form (mm).
    float beginClipping = 0.0f;
    float endClipping = 0.0f;
    Math::Point scale{1.0f, 1.0f, 1.0f};
    Math::Point position{0.0f, -20.0f, 0.0f};
    /// Rotation angles in degrees about x, y and z.
    Math::Point rotation;
    /// The laid-out teeth are drawn and hit-tested.
    bool showBolton = false;
    /// Shift of the layout's middle along the form (mm).
    float middlePointOffset = 0.0f;
    /// Label of each tooth segment: 0 tooth number, 1 measured width, 2 none.
    int boltonMode = 0;
    /// Space before each tooth (mm), by per-tooth slot.
    float toothOffsets[16] = {};
};

/// The tooth measurement of index in scene when it is complete and not cleared, else of the first
/// such tooth after it in its quadrant (index then names it); null past the quadrant's end or
/// without a scene.
Measurements::Measurement* FindMeasuredTooth(Geometry::Geometry* scene, int& index);
/// FindMeasuredTooth from the tooth after index; null when index ends its quadrant.
Measurements::Measurement* NextMeasuredTooth(Geometry::Geometry* scene, int& index);

/// Slot of tooth index (0-31) in the per-tooth tables of 16 entries: 8-15 and 16-23 to 0-7, 0-7 and
/// 24-31 to 8-15; -1 for any other index.
int ToothSlot(int index);

/// The laid-out teeth of an arch: tooth index to its two boundaries, the one farther along the
/// form (nearer its last point) first.
using ToothPositions = std::map<int, std::pair<Math::Point, Math::Point>>;

/// What tells the two jaws' arches apart.
struct ArchJaw {
    /// The jaw's teeth are firstTooth .. firstTooth + 15.
    int firstTooth;
    /// The tooth laid out first from the form's middle towards its end, and towards its start.
    int startToothA;
    int startToothB;
    /// Settings entries: colour and thickness of the arch, colour and plane size of the teeth.
    int archEntry;
    int toothEntry;
};

/// Base of the maxilla and mandible arches: a chosen form placed in the jaw's space by a
/// position, a rotation and a scale. The scene names the current one.
class Arch {
public:
    /// What HitTest answers for the arch as a whole, and the Move target that moves it.
    static constexpr int WholeArch = 99999;

    virtual ~Arch() = default;

    Arch(const Arch&) = delete;
    Arch& operator=(const Arch&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The arch's forms, in list order (owned).
    std::vector<std::unique_ptr<ArchForm>>& GetForms() { return m_Forms; }
    const std::vector<std::unique_ptr<ArchForm>>& GetForms() const { return m_Forms; }
    /// The place of the form in use in the list of forms; -1 without one.
    int GetFormIndex() const;
    /// Makes form index the one in use when the list holds it; false (nothing changed) otherwise.
    bool SelectForm(std::size_t index);
    /// Length of the form in use under the scale alone (mm); 0 without a form.
    float GetCurveLength() const;

    // Edits of the user. Recording pushes one undo step holding the whole block as it was;
    // notifying runs the scene's UpdateGeometry, UpdateState and StateModified, after the teeth
    // on the wires followed ("wires") for the edits that move the arch's teeth.

    /// Makes the form of id the one in use (an id not in the list changes nothing and records
    /// nothing). With set the step goes into set and nothing is notified; else it is pushed,
    /// then wires and notify.
    void SetArchForm(int id, History::HistorySet* set);
    /// Locked, Bolton shown and Bolton display mode: nothing at all for the value held; else
    /// recorded, stored, notified.
    void SetLocked(bool locked);
    void SetShowBolton(bool show);
    void SetBoltonDisplay(int mode);
    /// Clippings: recorded when asked, stored, notified.
    void SetBeginClipping(float value, bool record);
    void SetEndClipping(float value, bool record);
    /// Middle point offset, position, rotation (degrees) and scale: recorded when asked,
    /// stored, then wires and notify.
    void SetMiddlePointOffset(float value, bool record);
    void SetPosition(const Math::Point& value, bool record);
    void SetRotation(const Math::Point& value, bool record);
    void SetScale(const Math::Point& value, bool record);
    /// The undoable block.
    ArchParameters& GetParameters() { return m_Parameters; }
    const ArchParameters& GetParameters() const { return m_Parameters; }
    /// T(position) x Rx x Ry x Rz: the arch's place without its scale.
    Math::Matrix GetPlacementMatrix() const;
    /// S(scale) alone.
    Math::Matrix GetScaleMatrix() const;
    /// T(position) x Rx x Ry x Rz x S(scale): form points to the jaw's space.
    Math::Matrix GetMatrix() const;

    /// Keeps first and second as the form's clipping points, then sets the begin clipping (no
    /// record, notified as SetBeginClipping) to where first lies along the form taken through
    /// the arch matrix: walking its segments from the first point, the first segment whose slab
    /// (between the planes across it through its two ends) holds first gives the length of the
    /// segments before it plus first's distance from the plane through its earlier end. Nothing
    /// without a form; nothing more when no segment holds first or the form has fewer than two
    /// points.
    void ClipBeginAtPoint(const Math::Point& first, const Math::Point& second);
    /// The same from the form's last point towards its first for the end clipping.
    void ClipEndAtPoint(const Math::Point& first, const Math::Point& second);

    /// The measured teeth laid out along the form taken through the arch matrix: from the middle
    /// (moved by middlePointOffset) tooth after tooth, each after its offset, startToothA towards
    /// the form's end and startToothB towards its start. Empty without a form.
    ToothPositions GetToothPositions() const;
    /// The placement of a tooth laid out from a to b: centred between them, its x axis across
    /// the arch (the arch's up direction x the direction from a to b), its y axis from a to b.
    Math::Matrix GetFrameBetweenPoints(const Math::Point& a, const Math::Point& b) const;
    /// The tooth measurement of index when it is complete and not cleared, else of the first such
    /// tooth after it in its quadrant (index then names it); null past the quadrant's end.
    Measurements::Measurement* FindMeasuredTooth(int& index) const;
    /// FindMeasuredTooth from the tooth after index; null when index ends its quadrant.
    Measurements::Measurement* NextMeasuredTooth(int& index) const;
    /// The space before tooth index (mm); 0 for a tooth of the other jaw.
    float GetToothOffset(int index) const;
    /// Stores the space before tooth index, first recording the arch's block into set when one
    /// is given; nothing for a tooth of the other jaw.
    void SetToothOffset(int index, float value, History::HistorySet* set);
    /// The measured widths of the jaw's 16 teeth, each rounded to hundredths, summed.
    float GetTeethWidthSum() const;
    /// The form and, with showBolton, the laid-out teeth as segments with end planes and labels,
    /// in the current GL frame (the jaw's): seen through the meshes first, then depth-tested.
    /// Nothing without a form. Leaves the GL state as it found it.
    void Draw() const;

    /// Unless locked or without a form: with showBolton, the index of the first laid-out tooth
    /// whose segment through view lies within 0.01 of (x, y), between its ends; else WholeArch
    /// when (x, y) lies so near a segment of the form through view x the arch matrix (depth
    /// dropped); -1 for none.
    virtual int HitTest(float x, float y, const Math::Matrix& view) const;
    /// Target WholeArch moves the arch by displacement in the jaw's space: with record first one
    /// undo step that keeps the arch's block and makes it the current arch. Then the teeth on the
    /// wires follow; UpdateGeometry, StateModified. A tooth of the jaw as target (with a form)
    /// changes that tooth's offset by |displacement|: less when the tooth's start moved back
    /// across its start plane (towards the form's middle), more otherwise, kept within 0-10;
    /// record first pushes one undo step of the arch's block. Then UpdateGeometry, UpdateState,
    /// StateModified. Other targets change nothing.
    virtual void Move(int target, const Math::Vector& displacement, bool record);

protected:
    /// An arch of the owning scene (may be null) for jaw offering the standard forms, none in use.
    Arch(Geometry::Geometry* owner, const ArchJaw& jaw);

private:
    /// Called for each laid-out tooth when its end is found: its index, its start and end in
    /// walking order and whether it lies towards the form's end; false ends the walk.
    using ToothVisitor = std::function<bool(int index, const Math::Point& start, const Math::Point& end, bool sideA)>;
    /// Walks the layout of GetToothPositions; false when visit ended it.
    bool WalkTeeth(const ToothVisitor& visit) const;
    /// One side of the layout along points from the first, starting at tooth index at middle.
    bool WalkSide(const std::vector<Math::Point>& points, int index, float middle, bool sideA,
                  const ToothVisitor& visit) const;
    /// Whether index is one of the jaw's teeth.
    bool IsJawTooth(int index) const { return index >= m_Jaw.firstTooth && index < m_Jaw.firstTooth + 16; }
    /// Pushes one undo step holding the arch's block as it is; with makeCurrent the same step
    /// makes this the scene's current arch.
    void PushParametersStep(bool makeCurrent);
    /// Tells the scene about a change: with wires the teeth on the wires follow first.
    void Notify(bool wires);
    /// One edit of the block: recorded first when asked, then change, then Notify(wires).
    void Edit(bool record, bool wires, const std::function<void(ArchParameters&)>& change);
    /// The length along points up to where point lies (ClipBeginAtPoint); false when no segment
    /// holds it.
    static bool FindClippingLength(const std::vector<Math::Point>& points, const Math::Point& point, float& length);
    /// Stores the two points of a clipping in the form in use (one of the arch's forms).
    void KeepClippingPoints(const Math::Point& first, const Math::Point& second);
    /// The form's points taken through the arch matrix; empty without a form.
    std::vector<Math::Point> GetPlacedFormPoints() const;
    /// One drawing pass with alpha.
    void DrawWithAlpha(float alpha) const;

    Geometry::Geometry* m_Owner;
    ArchJaw m_Jaw;
    std::vector<std::unique_ptr<ArchForm>> m_Forms;
    ArchParameters m_Parameters;
};

} // namespace Tovo::Arches
