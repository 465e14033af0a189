/*
 * Keeps three lists of picked points, one for the axis and one for each jaw, and derives a
 * vertical symmetry plane from the first two axis points. AddPoint fills the axis first and then
 * the current jaw's list, where points come in pairs on opposite sides of the plane. Planes and
 * distances are not stored: GetDistances and Draw work them out from the points' world positions
 * on each call, so they follow a mesh that moves. Changes to points and settings are recorded as
 * undo commands, with PickPoint recording the old position for a later SetPoint.
 */
#include "tovo/measurements/Symetry.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandSymetry.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

namespace Tovo::Measurements {

using History::Measurements::HistoryCommandSymetry;

namespace {

// The side tests of the pairs.
const double SideTolerance = std::ldexp(1.0, -52);

// The foot of p on the horizontal plane through the origin.
Math::Point OnHorizontal(const Math::Point& p)
{
    return Math::Point(p.x, p.y, 0.0f);
}

// The undo kind of a point of list: removed 1, added 2, moved 3, for the axis list; + 3 a list.
int PointKind(Symetry::List list, int action)
{
    // Action has to stay within 1 to 3 so that the lists' codes do not overlap: adding to the list
    // with value 1 gives 3 * 1 + 2 = 5.
    return 3 * static_cast<int>(list) + action;
}

void SymetryVertex(const Math::Point& p)
{
    glVertex3f(p.x, p.y, p.z);
}

} // namespace

Symetry::PointList& Symetry::GetList(List list)
{
    return list == AxisList ? m_AxisPoints : list == MaxillaList ? m_MaxillaPoints : m_MandiblePoints;
}

const Symetry::PointList& Symetry::GetList(List list) const
{
    return list == AxisList ? m_AxisPoints : list == MaxillaList ? m_MaxillaPoints : m_MandiblePoints;
}

// Without an owner the point goes through the default matrix and counts as visible. visible may be
// null when the caller does not need it.
Math::Point Symetry::World(const Math::GeometryObjectPoint& point, bool* visible) const
{
    Math::Matrix matrix;
    bool shown = true;
    if (m_Owner)
        m_Owner->GetObjectMatrix(matrix, point.objectId, shown);
    if (visible)
        *visible = shown;
    return point.point.Transform(matrix);
}

// Reads the first two axis points unchecked, so call it only once GetSymmetryPlane has succeeded
// or the list is known to hold two.
void Symetry::AxisFeet(Math::Point& a, Math::Point& b) const
{
    a = OnHorizontal(World(*m_AxisPoints[0]));
    b = OnHorizontal(World(*m_AxisPoints[1]));
}

bool Symetry::GetSymmetryPlane(Math::Plane& plane) const
{
    if (m_AxisPoints.size() < 2)
        return false;
    Math::Point a, b;
    AxisFeet(a, b);
    // The test is on the feet, not the points: (1,2,0) and (1,2,5) differ in height only, share
    // the foot (1,2,0) and define no plane.
    if (a.Distance(b) <= 0.0f)
        return false;
    // The third point lies straight above a, which makes the plane vertical and its normal
    // horizontal. PerpendicularPlane and Draw rely on that.
    plane.SetFromPoints(a, b, a + Math::Vector(0, 0, 1));
    return true;
}

bool Symetry::PerpendicularPlane(const Math::Plane& symmetry, Math::Plane& plane) const
{
    if (m_AxisPoints.size() < 3)
        return false;
    // The line from a2 to its foot runs along the symmetry normal. Together with the vertical it
    // spans a plane at right angles to the symmetry plane.
    const Math::Point a2 = World(*m_AxisPoints[2]);
    const Math::Point foot = symmetry.ProjectPoint(a2);
    if (foot.Distance(a2) <= 0.0f) {
        // The point lies on the symmetry plane: the perpendicular runs along its normal.
        plane.SetFromPoints(a2, a2 + Math::Vector(symmetry.normal), a2 + Math::Vector(0, 0, 1));
        return true;
    }
    plane.SetFromPoints(a2, foot, a2 + Math::Vector(0, 0, 1));
    return true;
}

bool Symetry::AxisFromGrid()
{
    // The first two points make the symmetry plane x = 0. The third has its foot at the origin, so
    // the perpendicular plane is y = 0.
    const Math::Point axes[] = {Math::Point(0, 0, 0), Math::Point(0, 10, 0), Math::Point(-10, 0, 0)};
    // All three points are allocated before the list is touched, so running out of memory leaves
    // the axis and the undo history as they were.
    std::vector<std::unique_ptr<Math::GeometryObjectPoint>> added;
    for (int i = 0; i < 3; ++i) {
        // Object id -1: the points lie in the world, as the grid does.
        added.emplace_back(new (std::nothrow) Math::GeometryObjectPoint(axes[i], -1));
        if (!added.back()) {
            Utils::WriteLog("Symetry::AxisFromGrid memory error(%d)", i);
            return false;
        }
    }
    // A set undoes its commands last recorded first: the new points leave (last first) before
    // the old ones come back (first first).
    auto* set = new History::HistorySet;
    RemoveAll(AxisList, *set);
    for (auto& point : added) {
        // The command takes the point's address. Moving the unique_ptr into the list does not move
        // the point itself, so the address stays valid.
        set->AddCommand(new HistoryCommandSymetry(set, PointKind(AxisList, 2), this, point.get()));
        m_AxisPoints.push_back(std::move(point));
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    m_SideHint = false;
    Notify();
    return true;
}

void Symetry::NewAxis()
{
    // With nothing to remove, no empty undo step is pushed.
    if (m_AxisPoints.empty() && m_MaxillaPoints.empty() && m_MandiblePoints.empty())
        return;
    // One set for all three lists, so a single undo brings back the axis together with the pairs.
    auto* set = new History::HistorySet;
    for (List list : {AxisList, MaxillaList, MandibleList})
        RemoveAll(list, *set);
    History::HistoryManager::GetInstance()->PushSet(set);
    m_SideHint = false;
    Notify();
}

void Symetry::RemoveAll(List list, History::HistorySet& set)
{
    PointList& points = GetList(list);
    while (!points.empty()) {
        // The point is handed to its command before the slot is popped; popping first would
        // destroy the point that undo has to bring back.
        set.AddCommand(new HistoryCommandSymetry(&set, list, this, std::move(points.back())));
        points.pop_back();
    }
}

void Symetry::Notify() const
{
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    m_Owner->UpdateDrawing();
    m_Owner->UpdateState();
}

// The corners are worked out whatever hint is; hint only sets m_SideHint. Needs a valid symmetry
// plane, since AxisFeet reads two axis points.
void Symetry::ShowSideHint(const Math::Plane& symmetry, const Math::Point& rejected, bool hint)
{
    m_SideHint = hint;
    Math::Point a, b;
    AxisFeet(a, b);
    if (m_Owner)
        m_Owner->ClipLineToBoxXY(a, b);
    // The sign puts the strip on the side where the rejected point lies. The corners below run
    // round it in order, from a along the axis to b and back along the shifted line.
    const float e = symmetry.IsInFront(rejected, SideTolerance) ? 50.0f : -50.0f;
    const Math::Vector step = Math::Vector(symmetry.normal) * e;
    m_HintCorners = {a, b, b + step, a + step};
}

bool Symetry::AddPoint(const Math::GeometryObjectPoint& point)
{
    // The first three points go to the axis, whatever the settings say, and need no side test.
    if (m_AxisPoints.size() < 3) {
        auto* copy = new (std::nothrow) Math::GeometryObjectPoint(point);
        if (!copy) {
            Utils::WriteLog("Symetry::AddPoint memory error(0)");
            return false;
        }
        m_AxisPoints.emplace_back(copy);
        History::HistoryManager::GetInstance()->AddCommand(
            new HistoryCommandSymetry(nullptr, PointKind(AxisList, 2), this, copy));
        // An accepted point clears the hint left by an earlier rejected one.
        m_SideHint = false;
        Notify();
        return true;
    }
    // With pairs switched off, a point after the third is stored nowhere and the call reports
    // true.
    if (!m_Settings.enabled) {
        Notify();
        return true;
    }
    Math::Plane symmetry;
    if (!GetSymmetryPlane(symmetry))
        return false;
    const List listId = CurrentList();
    PointList& list = GetList(listId);
    const Math::Point added = World(point);
    const bool front = symmetry.IsInFront(added, SideTolerance);
    // Even positions start a pair and odd ones end it. With three points stored, the fourth has to
    // lie opposite the third; with four stored, the fifth has to lie on the side of the first.
    // GetDistances depends on this to split the list into two sides.
    if (list.size() % 2 == 1) {
        // The open pair ends on the other side than it started.
        if (front == symmetry.IsInFront(World(*list.back()), SideTolerance)) {
            ShowSideHint(symmetry, added, true);
            return false;
        }
    } else if (!list.empty() && front != symmetry.IsInFront(World(*list.front()), SideTolerance)) {
        // Every pair starts on the side of the list's first point.
        ShowSideHint(symmetry, added, listId != MaxillaList);
        return false;
    }
    auto* copy = new (std::nothrow) Math::GeometryObjectPoint(point);
    if (!copy) {
        Utils::WriteLog(listId == MaxillaList ? "Symetry::AddPoint memory error(1)" : "Symetry::AddPoint memory error(2)");
        return false;
    }
    // The settings are recorded before currentPair changes below, and in the same set as the
    // point, so one undo takes back both.
    auto* set = new History::HistorySet;
    set->AddCommand(new HistoryCommandSymetry(set, this, m_Settings));
    list.emplace_back(copy);
    set->AddCommand(new HistoryCommandSymetry(set, PointKind(listId, 2), this, copy));
    History::HistoryManager::GetInstance()->PushSet(set);
    // Selects the pair the new point belongs to: sizes 1 and 2 give 0, sizes 3 and 4 give 1.
    m_Settings.currentPair = static_cast<int>(list.size() - 1) / 2;
    m_SideHint = false;
    Notify();
    return true;
}

// Indices run through the axis points first and then, when pairs are enabled, through the current
// jaw's list: with three axis points, index 4 is the second jaw point. PickPoint returns indices
// of this kind, and they hold only until a list, the jaw or the enabled flag changes.
Math::GeometryObjectPoint* Symetry::PointAt(int index)
{
    if (index < 0)
        return nullptr;
    const auto axis = static_cast<int>(m_AxisPoints.size());
    if (index < axis)
        return m_AxisPoints[static_cast<std::size_t>(index)].get();
    const PointList& list = GetList(CurrentList());
    if (!m_Settings.enabled || index - axis >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index - axis)].get();
}

int Symetry::PickPoint(float x, float y, const Math::Matrix* view, bool record)
{
    const Math::Matrix identity;
    const Math::Matrix& m = view ? *view : identity;
    const auto axis = static_cast<int>(m_AxisPoints.size());
    // Counts by the same rule as PointAt, so PointAt does not return null inside the loop.
    const int count = axis + (m_Settings.enabled ? static_cast<int>(GetList(CurrentList()).size()) : 0);
    for (int index = 0; index < count; ++index) {
        Math::GeometryObjectPoint* point = PointAt(index);
        bool visible = true;
        const Math::Point s = World(*point, &visible).Transform(m);
        // Axis points are offered whatever their mesh shows.
        if (index >= axis && !visible)
            continue;
        // Only x and y are compared after the view transform, so depth plays no part. The first
        // point within 0.01 wins, which puts axis points ahead of jaw points.
        if (Math::Vector(s.x - x, s.y - y, 0.0f).Length() >= 0.01f)
            continue;
        // The command is made while the point still has its old position. SetPoint records
        // nothing, so one recorded pick followed by many SetPoint calls makes a single undo step.
        if (record) {
            const List list = index < axis ? AxisList : CurrentList();
            History::HistoryManager::GetInstance()->AddCommand(
                new HistoryCommandSymetry(nullptr, PointKind(list, 3), this, point));
            m_SideHint = false;
        }
        return index;
    }
    return -1;
}

void Symetry::SetPoint(int index, const Math::GeometryObjectPoint& point)
{
    // The point is overwritten in place rather than replaced, so commands that hold its address
    // still refer to it.
    Math::GeometryObjectPoint* target = PointAt(index);
    if (!target)
        return;
    *target = point;
    Notify();
}

// Shared path of the setters: change edits the settings after their old values have gone into the
// undo set. Callers first compare with the current value, so setting the same value again leaves
// no undo step.
template <class Change>
void Symetry::ChangeSettings(Change change)
{
    auto* set = new History::HistorySet;
    set->AddCommand(new HistoryCommandSymetry(set, this, m_Settings));
    m_SideHint = false;
    change(m_Settings);
    // The owner is given the set before it is pushed, so commands it adds there belong to the same
    // undo step as the setting.
    if (m_Owner)
        m_Owner->StartSymmetryPicking(set, false);
    History::HistoryManager::GetInstance()->PushSet(set);
    if (m_Owner) {
        m_Owner->UpdateDrawing();
        m_Owner->UpdateState();
    }
}

void Symetry::SetEnabled(bool enabled)
{
    if (m_Settings.enabled != enabled)
        ChangeSettings([enabled](SymetrySettings& s) {
            // The pair index starts again at 0 because the entries it counts are different ones:
            // picked pairs when enabled, tooth positions otherwise.
            s.enabled = enabled;
            s.currentPair = 0;
        });
}

void Symetry::SetMaxilla(bool maxilla)
{
    const int mandible = maxilla ? 0 : 1;
    if (m_Settings.mandible != mandible)
        ChangeSettings([mandible](SymetrySettings& s) {
            // Only the choice of jaw and the pair index change. Each jaw has its own list, so its
            // points are still there on switching back.
            s.mandible = mandible;
            s.currentPair = 0;
        });
}

void Symetry::SetShowAll(bool showAll)
{
    if (m_Settings.showAll != showAll)
        ChangeSettings([showAll](SymetrySettings& s) { s.showAll = showAll; });
}

void Symetry::SetCurrentPair(int pair)
{
    // The index is stored unchecked. With showAll off, Draw matches it against the pairs and draws
    // none when it lies outside them.
    if (m_Settings.currentPair != pair)
        ChangeSettings([pair](SymetrySettings& s) { s.currentPair = pair; });
}

void Symetry::SetFirstTable(bool firstTable)
{
    if (m_Settings.firstTable != firstTable)
        ChangeSettings([firstTable](SymetrySettings& s) { s.firstTable = firstTable; });
}

// Fills two lists in which equal indices belong together. Both stay empty without a symmetry
// plane. With picked pairs, second is one entry shorter than first while a pair is open; with
// teeth, both have seven entries.
void Symetry::GetDistances(std::vector<SymetryDistance>& first, std::vector<SymetryDistance>& second) const
{
    first.clear();
    second.clear();
    Math::Plane symmetry;
    if (!GetSymmetryPlane(symmetry))
        return;
    Math::Plane cross;
    const bool hasCross = PerpendicularPlane(symmetry, cross);
    const auto entryAt = [&](const Math::Point& point) {
        SymetryDistance entry;
        entry.point = point;
        entry.distance = static_cast<float>(symmetry.Distance(point));
        // Without a third axis point there is no perpendicular plane, and across is 0.
        entry.across = hasCross ? static_cast<float>(cross.Distance(point)) : 0.0f;
        entry.height = point.z;
        return entry;
    };
    if (m_Settings.enabled) {
        const PointList& list = GetList(CurrentList());
        for (std::size_t i = 0; i < list.size(); ++i)
            (i % 2 == 0 ? first : second).push_back(entryAt(World(*list[i])));
        return;
    }
    // The tooth widths of the seven teeth on each side: the midpoint of each measurement.
    for (int k = 0; k < 7; ++k) {
        // Keys into the owner's tooth measurements, one per side. For k = 2 they are 2 and 10, or
        // 26 and 18 for the mandible.
        const int kinds[2] = {IsMandible() ? 24 + k : k, IsMandible() ? 16 + k : k + 8};
        for (int side = 0; side < 2; ++side) {
            // An entry is added even when the measurement is missing, incomplete or cleared; it
            // then keeps its default values. Leaving it out would shift later teeth against the
            // other side.
            SymetryDistance entry;
            const Measurement* m = nullptr;
            if (m_Owner) {
                const auto& teeth = m_Owner->GetToothMeasurements();
                const auto found = teeth.find(kinds[side]);
                m = found != teeth.end() ? found->second : nullptr;
            }
            Math::Point a, b;
            if (m && m->IsComplete() && !m->IsCleared() && m->GetWorldPoint(0, a) && m->GetWorldPoint(1, b))
                entry = entryAt(Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f));
            (side == 0 ? first : second).push_back(entry);
        }
    }
}

void Symetry::Draw() const
{
    auto& settings = ApplicationSettings::Settings::Instance();
    glLineWidth(static_cast<float>(settings.GetThickness(8)));
    // Without the depth test the construction shows through the meshes. It is switched back on at
    // the end, as is the line width of 1.
    glDisable(GL_DEPTH_TEST);
    glPointSize(4.0f);
    OpenGL::GLExtensions::Instance().Color(settings.GetColor(8));
    glBegin(GL_POINTS);
    for (const auto& point : m_AxisPoints)
        SymetryVertex(World(*point));
    glEnd();
    Math::Plane symmetry;
    if (GetSymmetryPlane(symmetry)) {
        Math::Point a, b;
        AxisFeet(a, b);
        if (m_Owner)
            m_Owner->ClipLineToBoxXY(a, b);
        glBegin(GL_LINES);
        SymetryVertex(a);
        SymetryVertex(b);
        Math::Plane perpendicular;
        const bool across = PerpendicularPlane(symmetry, perpendicular);
        if (across) {
            // The perpendicular through the third point, on the horizontal plane.
            const Math::Point c = OnHorizontal(World(*m_AxisPoints[2]));
            Math::Point p = c;
            // The symmetry normal is horizontal, so this second point stays at height 0 like c.
            Math::Point q = c + Math::Vector(symmetry.normal);
            if (m_Owner)
                m_Owner->ClipLineToBoxXY(p, q);
            SymetryVertex(p);
            SymetryVertex(q);
        }
        glEnd();
        std::vector<SymetryDistance> first, second;
        GetDistances(first, second);
        // Numbers 11 and 12 serve the mandible, 9 and 10 the other jaw; side adds the 0 or 1. The
        // same number selects both thickness and colour.
        const int colour = IsMandible() ? 11 : 9;
        for (std::size_t pair = 0; pair < first.size(); ++pair) {
            if (!m_Settings.showAll && static_cast<int>(pair) != m_Settings.currentPair)
                continue;
            for (int side = 0; side < 2; ++side) {
                const std::vector<SymetryDistance>& entries = side == 0 ? first : second;
                // An open pair has no second point yet.
                if (pair >= entries.size())
                    continue;
                const Math::Point p = entries[pair].point;
                // From this foot on the symmetry plane run the lines down to height 0, across to
                // the perpendicular plane when there is one, and back to the point.
                const Math::Point f = symmetry.ProjectPoint(p);
                const int number = colour + side;
                // The current pair is drawn thicker only when all pairs show; drawn alone it needs
                // no marking.
                const float extra = m_Settings.showAll && static_cast<int>(pair) == m_Settings.currentPair ? 1.0f : 0.0f;
                // OpenGL does not accept a change of line width between glBegin and glEnd, so it
                // is set before the pair's first batch.
                glLineWidth(static_cast<float>(settings.GetThickness(number)) + extra);
                const Math::Color color = settings.GetColor(number);
                OpenGL::GLExtensions::Instance().Color(color);
                glBegin(GL_POINTS);
                SymetryVertex(p);
                SymetryVertex(f);
                glEnd();
                glBegin(GL_LINES);
                SymetryVertex(f);
                SymetryVertex(OnHorizontal(f));
                if (across) {
                    SymetryVertex(f);
                    SymetryVertex(perpendicular.ProjectPoint(f));
                }
                glEnd();
                // The line from the foot to the point has the same colour at an alpha of 0.5,
                // which needs a new batch only because its colour is set apart from the solid
                // lines.
                OpenGL::GLExtensions::Instance().Color(color.r, color.g, color.b, 0.5f);
                glBegin(GL_LINES);
                SymetryVertex(f);
                SymetryVertex(p);
                glEnd();
            }
        }
    }
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1.0f);
}

} // namespace Tovo::Measurements
