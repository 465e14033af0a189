// The arch handles of the set-up in the 3D view: the label of a contact between two teeth and the
// sphere of each bracket tooth on its arch. Dragging one changes the space before a tooth on
// the arch, and the teeth follow the arch's new layout.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/Vector.h"

#include <algorithm>

namespace Tovo::Geometry {

namespace {

// The space before a tooth stays within 0 .. this (mm).
constexpr float MaximumToothSpace = 10.0f;
constexpr int TeethOfQuadrant = 8;
// Quadrants 2 and 3 are laid out from the middle of an arch with their first tooth's space.
constexpr bool LaidOutWithFirstSpace(int toothIndex)
{
    return toothIndex / TeethOfQuadrant == 1 || toothIndex / TeethOfQuadrant == 2;
}

// Of the two teeth of a contact, the one whose space before it is the space between them: the
// one farther from the middle line, and at the middle line the tooth of quadrant 2 or 3.
int OuterToothOfContact(int firstId, int secondId)
{
    const auto indexOf = [](int id) {
        return static_cast<int>(Geometry::GetToothIndexOfObjectId(static_cast<unsigned>(id)));
    };
    const int a = indexOf(firstId), b = indexOf(secondId);
    if (a % TeethOfQuadrant != b % TeethOfQuadrant)
        return a % TeethOfQuadrant > b % TeethOfQuadrant ? firstId : secondId;
    return LaidOutWithFirstSpace(a) ? firstId : secondId;
}

// The list and pair of a tooth code in the 3D arch's point lists (11-17 list 0, 21-27 list 1,
// 41-47 list 2, 31-37 list 3); false for a code the 3D arch does not lay out by code.
bool FiorelliPairOfCode(int code, int& list, int& pair)
{
    const int number = code & 0xFF;
    const int quadrant = number / 10;
    pair = number % 10 - 1;
    const int lists[5] = {-1, 0, 1, 3, 2};
    if (quadrant < 1 || quadrant > 4 || pair < 0 || pair > 6)
        return false;
    list = lists[quadrant];
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
std::pair<int, int> Geometry::HitTestArchHandle(float x, float y, const Math::Matrix& view)
{
    if (!m_Parameters.showArches)
        return {-1, 0};
    VirtualSetup& setup = m_Parameters.virtualSetup;
    if (!setup.contacts.empty()) {
        // The labels are drawn in the scene's own frame.
        Math::Matrix pick = view;
        pick.Multiply(m_Parameters.sceneMatrix);
        const int contact = setup.PickContact(*this, x, y, pick);
        if (contact >= 0)
            return {contact, 1};
    }
    int tooth = -1;
    if (m_FiorelliArch.IsComplete())
        tooth = m_FiorelliArch.FindToothAt(x, y, view);
    else if (tooth = m_UpperArchCurve->FindToothAt(x, y, view); tooth < 0)
        tooth = m_LowerArchCurve->FindToothAt(x, y, view);
    if (tooth >= 0)
        return {tooth, 2};
    return {-1, 0};
}

// ----------------------------------------------------------------------------------------------
void Geometry::MoveArchHandle(bool record, int kind, int index, const Math::Matrix& view, const Math::Point& previous,
                              const Math::Point& current)
{
    int id = index;
    if (kind == 1) {
        const std::map<std::pair<int, int>, int>& contacts = m_Parameters.virtualSetup.contactIndex;
        const auto contact = std::find_if(contacts.begin(), contacts.end(),
                                          [index](const auto& entry) { return entry.first.first == index; });
        if (contact == contacts.end())
            return;
        id = OuterToothOfContact(contact->first.first, contact->first.second);
    } else if (kind != 2) {
        return;
    }
    if (!GeometryObjectTypes::IsToothId(id))
        return;
    const Math::Vector jawDelta = JawDelta(GeometryObjectTypes::IsMaxillaId(id), view, previous, current);
    if (m_FiorelliArch.IsComplete())
        MoveFiorelliArchHandle(record, id, jawDelta);
    else
        MoveArchCurveHandle(record, id, jawDelta);
}

// ----------------------------------------------------------------------------------------------
void Geometry::MoveFiorelliArchHandle(bool record, int id, const Math::Vector& jawDelta)
{
    const int code = id >> 8;
    int list = 0, pair = 0;
    if (!FiorelliPairOfCode(code, list, pair))
        return;
    const std::vector<Math::Point>& placed = m_FiorelliArch.GetPositions()[static_cast<std::size_t>(list)];
    if (2 * pair + 1 >= static_cast<int>(placed.size()))
        return;
    // Each tooth runs from its start to its end away from the middle of the arch.
    DragToothSpace(record, true, placed[2 * pair], placed[2 * pair + 1], m_FiorelliArch.GetToothOffset(code),
                   [this, code](float value, History::HistorySet* set) {
                       m_FiorelliArch.SetToothOffset(code, value, set);
                   },
                   jawDelta);
}

// ----------------------------------------------------------------------------------------------
void Geometry::MoveArchCurveHandle(bool record, int id, const Math::Vector& jawDelta)
{
    const int tooth = static_cast<int>(GetToothIndexOfObjectId(static_cast<unsigned>(id)));
    Arches::ArchCurve* curve = GeometryObjectTypes::IsMaxillaId(id) ? m_UpperArchCurve : m_LowerArchCurve;
    const Arches::ToothPositions positions = curve->GetTeethPositions();
    const auto placed = positions.find(tooth);
    if (placed == positions.end())
        return;
    // The first boundary of a pair lies farther along the curve: the first start tooth's side
    // runs along it away from the middle, the other side against it.
    const bool alongCurve = tooth / TeethOfQuadrant == curve->GetStartTooth(0) / TeethOfQuadrant;
    const Math::Point& start = alongCurve ? placed->second.second : placed->second.first;
    const Math::Point& end = alongCurve ? placed->second.first : placed->second.second;
    DragToothSpace(record, false, start, end, curve->GetToothAdjustment(tooth),
                   [curve, tooth](float value, History::HistorySet* set) {
                       curve->SetToothAdjustment(tooth, value, set);
                   },
                   jawDelta);
}

// ----------------------------------------------------------------------------------------------
void Geometry::DragToothSpace(bool record, bool on3DArch, const Math::Point& start, const Math::Point& end,
                              float space, const std::function<void(float, History::HistorySet*)>& storeSpace,
                              const Math::Vector& jawDelta)
{
    History::HistorySet* set = record ? BeginStep(nullptr) : nullptr;
    if (record && !set)
        return;
    const Brackets::ToothPrescriptionRoth prescription;
    const VirtualSetup::SetupInput before = ArchLayout(on3DArch, prescription);
    const float moved = Math::Normalized(end - start).Dot(jawDelta);
    storeSpace(std::clamp(space + moved, 0.0f, MaximumToothSpace), set);
    PlaceTeethOnChangedArch(on3DArch, before, set);
}

// ----------------------------------------------------------------------------------------------
VirtualSetup::SetupInput Geometry::ArchLayout(bool on3DArch, const Brackets::ToothPrescription& prescription) const
{
    VirtualSetup::SetupInput input;
    input.prescription = &prescription;
    if (on3DArch) {
        input.fiorelliPositions = m_FiorelliArch.GetPositions();
    } else {
        input.upperPositions = m_UpperArchCurve->GetTeethPositions();
        input.lowerPositions = m_LowerArchCurve->GetTeethPositions();
    }
    return input;
}

// ----------------------------------------------------------------------------------------------
Math::Matrix Geometry::MoveAlongArch(GeometryObject& object, bool on3DArch, VirtualSetup::SetupInput before,
                                     VirtualSetup::SetupInput after)
{
    before.object = &object;
    after.object = &object;
    const VirtualSetup& setup = m_Parameters.virtualSetup;
    if (on3DArch)
        return GetSetupPlacement(object, setup.GetToothPrescriptionMatrix(*this, after),
                                 setup.GetToothPrescriptionMatrix(*this, before));
    return GetSetupPlacement(object, setup.GetArchToothPrescriptionMatrix(*this, after),
                             setup.GetArchToothPrescriptionMatrix(*this, before));
}

// ----------------------------------------------------------------------------------------------
void Geometry::PlaceTeethOnChangedArch(bool on3DArch, const VirtualSetup::SetupInput& before,
                                       History::HistorySet* set)
{
    const VirtualSetup::SetupInput after = ArchLayout(on3DArch, *before.prescription);
    for (GeometryObject* object : m_Objects) {
        // A tooth without a bracket tooth has no set-up frame: it stays where it is.
        if (!GeometryObjectTypes::IsToothId(object->GetObjectId()) || !GetToothOfObject(object->GetObjectId()))
            continue;
        const Math::Matrix matrix = MoveAlongArch(*object, on3DArch, before, after);
        // Without a set (the later moves of a drag) nothing is recorded: the drag's one step
        // keeps the meshes as they were before it.
        if (set)
            object->SetMatrix(matrix, set);
        else
            object->GetParameters()->objectMatrix = matrix;
        object->UpdateManipulatorAxes();
    }
    if (set)
        History::HistoryManager::GetInstance()->PushSet(set);
    m_Parameters.virtualSetup.CalculateTeethDistances(*this);
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
