// The user's edits of an arch: each records its undo step and tells the scene.
#include "tovo/arches/Arch.h"

#include "tovo/arches/ArchFormCatalogue.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandArch.h"
#include "tovo/math/Plane.h"

#include <algorithm>
#include <cfloat>

namespace Tovo::Arches {

Arch::Arch(Geometry::Geometry* owner, const ArchJaw& jaw)
    : m_Owner(owner), m_Jaw(jaw), m_Forms(CreateStandardArchForms())
{
}

// Sums the segments after scaling their components, so the form's own points stay in arch space.
// With scale (2, 1, 1) a segment (3, 4, 0) counts as (6, 4, 0), about 7.21 instead of 5.
float Arch::GetCurveLength() const
{
    if (!m_Parameters.form)
        return 0.0f;
    const std::vector<Math::Point>& points = m_Parameters.form->points;
    const Math::Point& scale = m_Parameters.scale;
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Math::Vector d = points[i] - points[i - 1];
        length += Math::Vector(d.x * scale.x, d.y * scale.y, d.z * scale.z).Length();
    }
    return length;
}

void Arch::Notify(bool wires)
{
    if (!m_Owner)
        return;
    // The teeth on the wires are brought up to date before the scene refreshes its geometry and
    // state.
    if (wires)
        m_Owner->UpdateTeethOnWires(false, 0, nullptr);
    m_Owner->UpdateGeometry();
    m_Owner->UpdateState();
    m_Owner->StateModified();
}

// Picks one of the arch's own forms; an unknown id changes nothing. m_Parameters.form is a plain
// pointer into m_Forms, which must therefore keep the form alive.
void Arch::SetArchForm(int id, History::HistorySet* set)
{
    for (const std::unique_ptr<ArchForm>& form : m_Forms) {
        if (!form || form->id != id)
            continue;
        // With a set the command joins the caller's undo step, and Notify is not called on this
        // path. The command is created before the form changes.
        if (set) {
            set->AddCommand(new History::Arches::HistoryCommandArch(set, this));
            m_Parameters.form = form.get();
            return;
        }
        Edit(true, true, [&form](ArchParameters& p) { p.form = form.get(); });
        return;
    }
}

// The shared path of the setters: undo step, change, notification. The step is pushed while
// m_Parameters still holds the old values, so it must stay ahead of change.
void Arch::Edit(bool record, bool wires, const std::function<void(ArchParameters&)>& change)
{
    if (record)
        PushParametersStep(false);
    change(m_Parameters);
    Notify(wires);
}

void Arch::SetLocked(bool locked)
{
    // Setting the value already held neither adds an undo step nor notifies the scene.
    if (m_Parameters.locked != locked)
        Edit(true, false, [locked](ArchParameters& p) { p.locked = locked; });
}

void Arch::SetShowBolton(bool show)
{
    if (m_Parameters.showBolton != show)
        Edit(true, false, [show](ArchParameters& p) { p.showBolton = show; });
}

void Arch::SetBoltonDisplay(int mode)
{
    if (m_Parameters.boltonMode != mode)
        Edit(true, false, [mode](ArchParameters& p) { p.boltonMode = mode; });
}

void Arch::SetBeginClipping(float value, bool record)
{
    Edit(record, false, [value](ArchParameters& p) { p.beginClipping = value; });
}

void Arch::SetEndClipping(float value, bool record)
{
    Edit(record, false, [value](ArchParameters& p) { p.endClipping = value; });
}

void Arch::SetMiddlePointOffset(float value, bool record)
{
    Edit(record, true, [value](ArchParameters& p) { p.middlePointOffset = value; });
}

void Arch::SetPosition(const Math::Point& value, bool record)
{
    Edit(record, true, [value](ArchParameters& p) { p.position = value; });
}

void Arch::SetRotation(const Math::Point& value, bool record)
{
    Edit(record, true, [value](ArchParameters& p) { p.rotation = value; });
}

void Arch::SetScale(const Math::Point& value, bool record)
{
    Edit(record, true, [value](ArchParameters& p) { p.scale = value; });
}

std::vector<Math::Point> Arch::GetPlacedFormPoints() const
{
    std::vector<Math::Point> placed;
    if (!m_Parameters.form)
        return placed;
    const Math::Matrix matrix = GetMatrix();
    for (const Math::Point& p : m_Parameters.form->points)
        placed.push_back(p.Transform(matrix));
    return placed;
}

// Finds the first segment whose two end planes, both at right angles to it, have the point between
// them. For points at x = 0, 10 and 20 and a point at x = 13, the first segment fails and leaves
// before at 10; the second one matches, whatever the point's sideways distance. On failure length
// is left untouched.
bool Arch::FindClippingLength(const std::vector<Math::Point>& points, const Math::Point& point, float& length)
{
    float before = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Math::Vector across = points[i] - points[i + 1];
        Math::Plane atStart, atEnd;
        atStart.SetFromPointAndNormal(points[i], across);
        atEnd.SetFromPointAndNormal(points[i + 1], across);
        if (atStart.IsInFront(point, DBL_EPSILON) != atEnd.IsInFront(point, DBL_EPSILON)) {
            length = before + static_cast<float>(atStart.Distance(point));
            return true;
        }
        before += across.Length();
    }
    return false;
}

// Only the current form's marks are replaced; the other forms keep those of their own last
// clipping.
void Arch::KeepClippingPoints(const Math::Point& first, const Math::Point& second)
{
    for (const std::unique_ptr<ArchForm>& form : m_Forms) {
        if (form.get() == m_Parameters.form)
            form->clippingPoints = {first, second};
    }
}

// Only first sets the length, while second serves the marks alone. The marks are replaced even
// when no segment matches and the old clipping value stays. No undo step is recorded here.
void Arch::ClipBeginAtPoint(const Math::Point& first, const Math::Point& second)
{
    KeepClippingPoints(first, second);
    float length = 0.0f;
    if (FindClippingLength(GetPlacedFormPoints(), first, length))
        SetBeginClipping(length, false);
}

void Arch::ClipEndAtPoint(const Math::Point& first, const Math::Point& second)
{
    KeepClippingPoints(first, second);
    std::vector<Math::Point> placed = GetPlacedFormPoints();
    // Reversing the points makes the length count from the form's other end, as the end clipping
    // needs.
    std::reverse(placed.begin(), placed.end());
    float length = 0.0f;
    if (FindClippingLength(placed, first, length))
        SetEndClipping(length, false);
}

} // namespace Tovo::Arches
