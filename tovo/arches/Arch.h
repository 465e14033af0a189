#pragma once
// Base of the arches of a scene.

#include "tovo/math/Matrix.h"
#include "tovo/math/Point.h"
#include "tovo/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Arches {

/// One selectable arch form: a polyline in arch space.
struct ArchForm {
    int id = 0;
    std::wstring name;
    std::vector<Math::Point> points;
};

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

/// Base of the maxilla and mandible arches: a chosen form placed in the jaw's space by a
/// position, a rotation and a scale. The scene names the current one.
class Arch {
public:
    /// What HitTest answers for the arch as a whole, and the Move target that moves it.
    static constexpr int WholeArch = 99999;

    /// An empty arch of the owning scene (may be null): no forms, so no form in use.
    explicit Arch(Geometry::Geometry* owner) : m_Owner(owner) {}
    virtual ~Arch() = default;

    Arch(const Arch&) = delete;
    Arch& operator=(const Arch&) = delete;

    /// The owning scene.
    Geometry::Geometry* GetOwner() const { return m_Owner; }
    /// The arch's forms, in list order (owned).
    std::vector<std::unique_ptr<ArchForm>>& GetForms() { return m_Forms; }
    /// The undoable block.
    ArchParameters& GetParameters() { return m_Parameters; }
    const ArchParameters& GetParameters() const { return m_Parameters; }
    /// T(position) x Rx x Ry x Rz x S(scale): form points to the jaw's space.
    Math::Matrix GetMatrix() const;

    /// WholeArch when (x, y) lies within 0.01 of a segment of the form taken through view x the
    /// arch matrix (depth dropped), between its ends; -1 for none, for no form or when locked.
    virtual int HitTest(float x, float y, const Math::Matrix& view) const;
    /// Moves the whole arch (target WholeArch) by displacement in the jaw's space: with record
    /// first one undo step that keeps the arch's block and makes it the current arch. Then the
    /// teeth on the wires follow; UpdateGeometry, StateModified. Other targets change nothing.
    virtual void Move(int target, const Math::Vector& displacement, bool record);

private:
    Geometry::Geometry* m_Owner;
    std::vector<std::unique_ptr<ArchForm>> m_Forms;
    ArchParameters m_Parameters;
};

} // namespace Tovo::Arches
