/*
 * Handles an arch's form selection, its transformation, picking with the cursor and dragging.
 * HitTest yields a target, either a tooth index, WholeArch or -1, and Move accepts that target to
 * shift the arch or change one tooth's offset. With recording on, Move pushes a history step
 * before it changes anything, and afterwards it tells the owner, if there is one, to refresh.
 */
#include "tovo/arches/Arch.h"

#include "tovo/arches/ArchPolyline.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandArch.h"
#include "tovo/math/Plane.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <cfloat>
#include <new>

namespace Tovo::Arches {

namespace {

// The largest space before a tooth that a drag gives.
constexpr float MaxDraggedToothOffset = 10.0f;

} // namespace

// Compares addresses, so -1 means that the selected form is not one of the entries in m_Forms.
int Arch::GetFormIndex() const
{
    for (std::size_t i = 0; i < m_Forms.size(); ++i)
        if (m_Forms[i].get() == m_Parameters.form)
            return static_cast<int>(i);
    return -1;
}

bool Arch::SelectForm(std::size_t index)
{
    if (index >= m_Forms.size())
        return false;
    // Only a borrowed pointer; the entry in m_Forms keeps ownership and must outlive the
    // selection.
    m_Parameters.form = m_Forms[index].get();
    return true;
}

Math::Matrix Arch::GetPlacementMatrix() const
{
    const ArchParameters& p = m_Parameters;
    Math::Matrix matrix;
    matrix.Translate(p.position.x, p.position.y, p.position.z);
    matrix.RotateX(p.rotation.x);
    matrix.RotateY(p.rotation.y);
    matrix.RotateZ(p.rotation.z);
    return matrix;
}

Math::Matrix Arch::GetScaleMatrix() const
{
    Math::Matrix matrix;
    matrix.Scale(m_Parameters.scale.x, m_Parameters.scale.y, m_Parameters.scale.z);
    return matrix;
}

// The order of the product matters: with an uneven scale, swapping the factors would skew a
// rotated arch.
Math::Matrix Arch::GetMatrix() const
{
    Math::Matrix matrix = GetPlacementMatrix();
    matrix.Multiply(GetScaleMatrix());
    return matrix;
}

int Arch::HitTest(float x, float y, const Math::Matrix& view) const
{
    if (!m_Parameters.form || m_Parameters.locked)
        return -1;
    // Teeth are tried before the line, so a tooth wins where both lie under the cursor. Their
    // points are projected with the view alone, whereas the form's points below also need the
    // arch's matrix.
    if (m_Parameters.showBolton) {
        int hit = -1;
        WalkTeeth([&](int index, const Math::Point& start, const Math::Point& end, bool) {
            // The depth is dropped as for the arch's line: planes across a segment that runs
            // into the screen would shift the tooth under the cursor.
            if (!IsOnProjectedPolyline({start, end}, view, x, y))
                return true;
            hit = index;
            return false;
        });
        if (hit >= 0)
            return hit;
    }
    Math::Matrix placed = view;
    placed.Multiply(GetMatrix());
    return IsOnProjectedPolyline(m_Parameters.form->points, placed, x, y) ? WholeArch : -1;
}

// If the allocation fails, only the undo step is lost; Move still carries out the change.
void Arch::PushParametersStep(bool makeCurrent)
{
    auto* set = new (std::nothrow) History::HistorySet();
    if (!set) {
        Utils::WriteLog("Arch::Move memory error");
        return;
    }
    set->AddCommand(new History::Arches::HistoryCommandArch(set, this));
    if (makeCurrent && m_Owner)
        m_Owner->SetCurrentArch(this, set);
    History::HistoryManager::GetInstance()->PushSet(set);
}

void Arch::Move(int target, const Math::Vector& displacement, bool record)
{
    if (target == WholeArch) {
        if (record)
            PushParametersStep(true);
        m_Parameters.position = m_Parameters.position + displacement;
        if (m_Owner) {
            m_Owner->UpdateTeethOnWires(false, 0, nullptr);
            m_Owner->UpdateGeometry();
            m_Owner->StateModified();
        }
        return;
    }
    if (!IsJawTooth(target) || !m_Parameters.form)
        return;
    if (record)
        PushParametersStep(false);
    // The callback returns true to go on to the next tooth and false to stop.
    WalkTeeth([&](int index, const Math::Point& start, const Math::Point& end, bool) {
        if (index != target)
            return true;
        Math::Plane atStart;
        // The normal points from the tooth's end back past its start, so a drag to that side
        // narrows the space and any other drag widens it. The full drag length counts, whatever
        // its angle. From an offset of 2, a drag of 3 gives 0 backwards and 5 forwards; from 8,
        // forwards gives 10.
        atStart.SetFromPointAndNormal(start, start - end);
        const float offset = GetToothOffset(index);
        const float step = displacement.Length();
        SetToothOffset(index,
                       atStart.IsInFront(start + displacement, DBL_EPSILON)
                           ? std::max(0.0f, offset - step)
                           : std::min(MaxDraggedToothOffset, offset + step),
                       nullptr);
        return false;
    });
    if (m_Owner) {
        m_Owner->UpdateGeometry();
        m_Owner->UpdateState();
        // The offsets are kept in the study: the changed study asks to be saved.
        m_Owner->StateModified();
    }
}

} // namespace Tovo::Arches
