/*
 * Keeps a group's parameter block, tells the observers about changes and passes whole-group work
 * on to the members. Members are found through the owner by the block's groupId, so the item walk,
 * the tooth test, the manipulator and the duplication all depend on that id. Setters that record
 * history do so before they write, because the command is handed the block as it stands at that
 * moment. Duplicate recurses through one shared context, which carries the next free id, the
 * parent id for the next copy and the finished groups.
 */
#include "tovo/geometry/GeometryGroup.h"

#include "tovo/geometry/DuplicationContext.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroupObserver.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryGroup.h"
#include "tovo/math/MD5.h"
#include "tovo/math/Vector.h"
#include "tovo/utils/NamedColors.h"

#include <QCoreApplication>

#include <new>

namespace Tovo::Geometry {

using History::Geometry::HistoryCommandGeometryGroup;

GeometryGroup::GeometryGroup(Geometry* owner)
    : Moveable(owner)
{
    // The flag sits in the block shared with other scene items, so the group's own starting value
    // is set here and not in GeometryGroupParameters.
    m_Parameters.item.movesWithArticulator = false;
}

GeometryGroup::~GeometryGroup() = default;

void GeometryGroup::AddRef()
{
    ++m_ReferenceCount;
}

// The count starts at 1. With one AddRef it is 2: the first Release leaves 1 and returns false,
// the second leaves 0 and returns true. The group does not delete itself, so a holder that ignores
// true leaks it.
bool GeometryGroup::Release()
{
    --m_ReferenceCount;
    return m_ReferenceCount == 0;
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::UpdateDrawing()
{
    // A request made while the counter is not zero is dropped; nothing is queued here for later.
    if (GetHistoryUpdateCounter() != 0)
        return;
    // The loop runs over m_Observers itself: an observer that adds or clears observers during the
    // call would invalidate the iterators.
    for (GeometryGroupObserver* observer : m_Observers)
        observer->UpdateDrawing();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::UpdateViews()
{
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::UpdateGeometry()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    for (GeometryGroupObserver* observer : m_Observers)
        observer->UpdateGeometry();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::UpdateState()
{
    if (GetHistoryUpdateCounter() != 0)
        return;
    for (GeometryGroupObserver* observer : m_Observers)
        observer->UpdateState();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::StateModified()
{
    for (GeometryGroupObserver* observer : m_Observers)
        observer->StateModified();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::RecordHistory(History::HistorySet* set)
{
    // Must run before the caller writes, since the command gets the address of m_Parameters with
    // the old values still in it. When memory runs out the callers go on with their change, which
    // then has no undo step.
    auto* command = new (std::nothrow)
        HistoryCommandGeometryGroup(set, HistoryCommandGeometryGroup::State, owner, this, &m_Parameters);
    if (!command)
        return;
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::ForEachItem(const std::function<void(Item3D*)>& function)
{
    function(this);
    if (!owner)
        return;
    for (Moveable* member : owner->GetGroupMembers(m_Parameters.groupId))
        // A damaged study may name the group as its own member; the group was visited already.
        if (member != this)
            member->ForEachItem(function);
}

//------------------------------------------------------------------------------------------------

bool GeometryGroup::IsTooth()
{
    if (!owner)
        return false;
    // One tooth id is enough, whatever else the group holds; a group without objects is no tooth.
    for (GeometryObject* object : owner->GetGroupObjects(m_Parameters.groupId))
        if (GeometryObjectTypes::IsToothId(object->GetObjectId()))
            return true;
    return false;
}

//------------------------------------------------------------------------------------------------

int GeometryGroup::HitTestManipulator(const Math::Matrix& view, const Math::Point& cursor, bool withRings)
{
    if (!owner || !owner->IsManipulatorShown())
        return 0;
    return Moveable::HitTestManipulator(view, cursor, withRings);
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::PlaceManipulator()
{
    Math::Vector a;
    Math::Vector b;
    if (owner) {
        for (Moveable* member : owner->GetGroupMembers(m_Parameters.groupId)) {
            if (member == this)
                continue;
            // The member's handles are read next, so its own placement comes first; a nested group
            // places its members in turn.
            member->PlaceManipulator();
            a = a + Math::Vector(member->yAxisHandle);
            b = b + Math::Vector(member->xAxisHandle);
        }
    }
    // A normalised sum gives the mean direction, whatever the number of members: handles (20, 0,
    // 0) and (0, 20, 0) add up to (20, 20, 0) and give about (0.707, 0.707, 0).
    a.Normalize();
    b.Normalize();
    // c stands square to both means. The averaged b need not be perpendicular to a, so the x
    // handle is taken from c and a instead of from b.
    const Math::Vector c = a.Cross(b);
    const Math::Vector second = c.Cross(a);
    yAxisHandle = Math::Point(a * 20.0f);
    xAxisHandle = Math::Point(second * 20.0f);
    zAxisHandle = Math::Point(c * 20.0f);
}

//------------------------------------------------------------------------------------------------

MoveableParameters* GeometryGroup::GetParameters()
{
    return &m_Parameters.item;
}

const MoveableParameters* GeometryGroup::GetParameters() const
{
    return &m_Parameters.item;
}

//------------------------------------------------------------------------------------------------

Item3D* GeometryGroup::Duplicate(DuplicationContext* context)
{
    if (!context)
        return nullptr;
    // The id is taken before the members are copied: with nextGroupId at 7 this copy becomes 7 and
    // the first nested group 8.
    const int copyId = context->nextGroupId++;
    // Read before the loop, which overwrites parentGroupId with this copy's id.
    const int parentId = context->parentGroupId;

    auto* copy = new (std::nothrow) GeometryGroup(owner);
    if (!copy)
        return nullptr;
    if (context->set) {
        // Added to the set ahead of the members, so the command for a group stands before those of
        // the groups nested in it.
        auto* command = new (std::nothrow)
            HistoryCommandGeometryGroup(context->set, HistoryCommandGeometryGroup::Added, owner, copy, nullptr);
        if (command)
            context->set->AddCommand(command);
    }
    if (owner) {
        for (Moveable* member : owner->GetGroupMembers(m_Parameters.groupId)) {
            if (member == this)
                continue;
            // Set again for each member, because the Duplicate of a nested group with members
            // leaves its own copy's id here.
            context->parentGroupId = copyId;
            // The copies made so far are in the context's lists (the caller owns them); this
            // group's copy joins them, so that the caller frees it with the rest.
            if (!member->Duplicate(context)) {
                context->newGroups.push_back(copy);
                return nullptr;
            }
        }
    }

    GeometryGroupParameters parameters = m_Parameters;
    parameters.name = m_Parameters.name + L" "
                      + QCoreApplication::translate("QLabel", "Duplicate").toStdWString();
    std::wstring colorName;
    // Kept aside and put back after SetRGB, so that the copy is as transparent as the original
    // whatever SetRGB does to alpha.
    const float alpha = parameters.item.color.a;
    parameters.item.color.SetRGB(static_cast<std::uint32_t>(Utils::NextNamedColor(colorName)));
    parameters.item.color.a = alpha;
    parameters.groupId = copyId;
    parameters.item.groupId = parentId;
    copy->m_Parameters = parameters;
    copy->AddObserver(owner);
    // The members were copied first, so newGroups lists nested copies before the group that holds
    // them.
    context->newGroups.push_back(copy);
    return copy;
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::AddObserver(GeometryGroupObserver* observer)
{
    if (observer)
        m_Observers.push_back(observer);
}

void GeometryGroup::RemoveAllObservers()
{
    m_Observers.clear();
}

int GeometryGroup::GetObserverCount() const
{
    return static_cast<int>(m_Observers.size());
}

//------------------------------------------------------------------------------------------------

const GeometryGroupParameters& GeometryGroup::GetGroupParameters() const
{
    return m_Parameters;
}

// Replaces groupId along with the rest, and with it the set of members the group finds. Neither
// records nor notifies: the caller does both where they are needed.
void GeometryGroup::SetGroupParameters(const GeometryGroupParameters& parameters)
{
    m_Parameters = parameters;
}

int GeometryGroup::GetId() const
{
    return m_Parameters.groupId;
}

// Members carry this number as their parent id, so a change made here alone detaches those that
// hold the old one.
void GeometryGroup::SetId(int id)
{
    m_Parameters.groupId = id;
}

std::wstring GeometryGroup::GetName() const
{
    return m_Parameters.name;
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::SetName(const std::wstring& name)
{
    if (name == m_Parameters.name)
        return;
    RecordHistory(nullptr);
    m_Parameters.name = name;
    UpdateState();
    StateModified();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::SetColor(std::uint32_t packed)
{
    if (m_Parameters.item.color.ToRGB() == packed)
        return;
    History::CommandsSet scope(true);
    RecordHistory(&scope);
    m_Parameters.item.color.SetRGB(packed);
    scope.NotifyStudyChanged();
    scope.NotifyVolumeAndSceneChanged();
    StateModified();
}

//------------------------------------------------------------------------------------------------

bool GeometryGroup::IsMovingWithArticulator() const
{
    return m_Parameters.item.movesWithArticulator;
}

void GeometryGroup::SetMovesWithArticulator(bool value, History::HistorySet* set)
{
    SetFlag(m_Parameters.item.movesWithArticulator, value, set);
}

bool GeometryGroup::IsBeforeTreatment() const
{
    return m_Parameters.beforeTreatment;
}

void GeometryGroup::SetBeforeTreatment(bool value, History::HistorySet* set)
{
    SetFlag(m_Parameters.beforeTreatment, value, set);
}

bool GeometryGroup::IsAfterTreatment() const
{
    return m_Parameters.afterTreatment;
}

void GeometryGroup::SetAfterTreatment(bool value, History::HistorySet* set)
{
    SetFlag(m_Parameters.afterTreatment, value, set);
}

// The flag is a reference into m_Parameters, so the block must be recorded before the flag is
// written. With a set given, the method stops after the write and leaves the notifications to the
// caller; without one it pushes a step of its own and notifies.
void GeometryGroup::SetFlag(bool& flag, bool value, History::HistorySet* set)
{
    if (flag == value)
        return;
    if (set) {
        RecordHistory(set);
        flag = value;
        return;
    }
    auto* ownSet = new (std::nothrow) History::HistorySet();
    if (ownSet)
        RecordHistory(ownSet);
    flag = value;
    if (ownSet)
        History::HistoryManager::GetInstance()->PushSet(ownSet);
    StateModified();
    UpdateGeometry();
    UpdateState();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::SetAlpha(float alpha, History::HistorySet* set)
{
    // A null set means no history here, unlike in SetFlag, where null leads to a step of its own.
    if (set)
        RecordHistory(set);
    m_Parameters.item.color.a = alpha;
}

void GeometryGroup::SetAlpha(float alpha, bool record)
{
    if (record)
        RecordHistory(nullptr);
    m_Parameters.item.color.a = alpha;
    StateModified();
    UpdateState();
    UpdateGeometry();
}

//------------------------------------------------------------------------------------------------

void GeometryGroup::AddToDigest(Math::MD5& digest) const
{
    // Order and widths are part of the digest: two flag bytes, then the id. Name, colour and
    // treatment flags are left out, so changing them does not alter it.
    digest.UpdateByte(m_Parameters.item.visible ? 1 : 0);
    digest.UpdateByte(m_Parameters.item.movesWithArticulator ? 1 : 0);
    digest.UpdateInt(m_Parameters.groupId);
}

} // namespace Tovo::Geometry
