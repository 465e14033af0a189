#pragma once
// The operations that every point-based measurement kind shares, written once over its record.

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/VectorD.h"
#include "tovo/measurements/CustomPlane.h"
#include "tovo/measurements/Measurement.h"

#include <new>
#include <vector>

namespace Tovo::Measurements {

/// Base of the measurement kinds. Kind is the concrete class (its history command is
/// HistoryCommandMeasurement<Kind>); Record its state record, which names the points and their
/// set flags through Count, At, IsSet and MarkSet. Kind declares two constants:
/// RedrawsGeometry (its changes end with UpdateGeometry, else UpdateDrawing) and
/// TestsObjectVisibility (hidden meshes hide its points from picking).
template <class Kind, class Record>
class MeasurementOf : public Measurement {
public:
    using State = Record;
    using Command = History::Measurements::HistoryCommandMeasurement<Kind>;

    /// The live state record (history commands exchange it).
    State& GetState() { return m_State; }
    const State& GetState() const { return m_State; }
    /// The scene list that holds measurements of every kind.
    static std::vector<Measurement*>& SceneList(Geometry::Geometry& scene) { return scene.GetMeasurements(); }

    std::wstring GetName() const override { return m_State.name; }
    bool IsVisible() const override { return m_State.visible; }
    bool IsCleared() const override { return m_State.cleared; }

    void SetVisible(bool visible, History::HistorySet* set) override
    {
        if (m_State.visible == visible)
            return;
        RecordState(set);
        m_State.visible = visible;
        Notify(true);
    }

    void SetName(const std::wstring& name) override
    {
        if (m_State.name == name)
            return;
        RecordState(nullptr);
        m_State.name = name;
        if (Geometry::Geometry* owner = GetOwner()) {
            owner->StateModified();
            owner->UpdateState();
        }
    }

    void Clear() override
    {
        if (m_State.cleared)
            return;
        RecordState(nullptr);
        m_State.cleared = true;
        for (int i = 0; i < m_State.Count(); ++i) {
            m_State.MarkSet(i, false);
            m_State.At(i) = Math::GeometryObjectPoint();
        }
        Notify(true);
    }

    bool IsComplete() const override { return m_State.cleared || AllSet(); }

    History::HistoryCommand* MakeRemovalCommand(History::HistorySet* set, int index) override
    {
        return new Command(set, Command::Removed, GetOwner(), static_cast<Kind*>(this), index);
    }

    bool GetWorldPoint(int index, Math::Point& point) const override
    {
        if (index < 0 || index >= m_State.Count() || !m_State.IsSet(index) || !GetOwner())
            return false;
        Math::Matrix matrix;
        GetObjectMatrix(matrix, m_State.At(index).objectId);
        point = m_State.At(index).point.Transform(matrix);
        return true;
    }

    int PickPoint(float x, float y, const Math::Matrix& view, bool record) override
    {
        if (!m_State.visible)
            return -1;
        std::vector<Math::Point> world;
        std::vector<bool> shown;
        WorldPoints(world, &shown);
        for (int i = 0; i < m_State.Count(); ++i) {
            if (!m_State.IsSet(i) || (Kind::TestsObjectVisibility && !shown[static_cast<std::size_t>(i)]))
                continue;
            const Math::Point s = world[static_cast<std::size_t>(i)].Transform(view);
            if (Math::Point(s.x, s.y, 0.0f).Distance(Math::Point(x, y, 0.0f)) < 0.01f) {
                if (record)
                    RecordState(nullptr);
                return i;
            }
        }
        return -1;
    }

    void SetPointWithHistory(int index, const Math::GeometryObjectPoint& point, bool record) override
    {
        if (index < 0 || index >= m_State.Count())
            return;
        if (record)
            RecordState(nullptr);
        SetPoint(index, point);
    }

    void SetPoint(int index, const Math::GeometryObjectPoint& point) override
    {
        if (index < 0 || index >= m_State.Count())
            return;
        m_State.At(index) = point;
        m_State.MarkSet(index, true);
        m_State.visible = true;
        Notify(true);
    }

    int GetPointCount() const override { return m_State.Count(); }

    bool GetFirstPoint(Math::GeometryObjectPoint& point) const override
    {
        if (m_State.Count() == 0 || !m_State.IsSet(0))
            return false;
        point = m_State.At(0);
        return true;
    }

    void ClearPoints() override
    {
        RecordState(nullptr);
        for (int i = 0; i < m_State.Count(); ++i)
            m_State.MarkSet(i, false);
        Notify(true);
    }

    void ReplaceObject(int newMandibleId, int newMaxillaId, History::HistorySet* set) override
    {
        if (set)
            RecordState(set);
        for (int i = 0; i < m_State.Count(); ++i) {
            Math::GeometryObjectPoint& p = m_State.At(i);
            if (Geometry::GeometryObjectTypes::IsMaxillaId(p.objectId))
                p.objectId = newMaxillaId;
            else if (Geometry::GeometryObjectTypes::IsMandibleId(p.objectId))
                p.objectId = newMandibleId;
            p.index = 0;
        }
    }

protected:
    MeasurementOf(Geometry::Geometry* owner, const std::wstring& name, int selector) : Measurement(owner)
    {
        m_State.name = name;
        SetProjectionPlaneSelector(selector);
    }

    /// Whether every point slot is set (false for an empty polyline).
    bool AllSet() const
    {
        for (int i = 0; i < m_State.Count(); ++i)
            if (!m_State.IsSet(i))
                return false;
        return m_State.Count() > 0;
    }

    /// Puts a state command into set, or into the history as its own step when set is null.
    void RecordState(History::HistorySet* set)
    {
        RecordCommand(new (std::nothrow) Command(set, Command::State, GetOwner(), static_cast<Kind*>(this), m_State),
                      set);
    }

    /// The record step of an append: into set, or into a new set pushed as one undo step.
    void RecordAppend(History::HistorySet* set)
    {
        if (set) {
            RecordState(set);
            return;
        }
        History::HistorySet* own = new (std::nothrow) History::HistorySet;
        if (!own) {
            RecordCommand(nullptr, nullptr);
            return;
        }
        RecordState(own);
        History::HistoryManager::GetInstance()->PushSet(own);
    }

    /// StateModified; with full also UpdateState and the kind's redraw notification.
    void Notify(bool full) const { NotifyOwner(full, Kind::RedrawsGeometry); }

    /// Every slot under its mesh's world matrix (unset slots: the identity), with the meshes'
    /// visibility when asked (an unset slot counts as hidden). When every set slot lies on the
    /// same mesh one matrix look-up serves them all.
    void WorldPoints(std::vector<Math::Point>& world, std::vector<bool>* shown = nullptr) const
    {
        const int count = m_State.Count();
        world.assign(static_cast<std::size_t>(count), Math::Point());
        if (shown)
            shown->assign(static_cast<std::size_t>(count), false);
        bool haveShared = false;
        int sharedId = 0;
        bool same = true;
        for (int i = 0; i < count; ++i) {
            if (!m_State.IsSet(i))
                continue;
            if (!haveShared) {
                sharedId = m_State.At(i).objectId;
                haveShared = true;
            } else if (m_State.At(i).objectId != sharedId) {
                same = false;
            }
        }
        Math::Matrix shared;
        bool sharedShown = true;
        if (haveShared && same)
            GetObjectMatrix(shared, sharedId, &sharedShown);
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            if (!m_State.IsSet(i)) {
                world[at] = m_State.At(i).point;
                continue;
            }
            Math::Matrix matrix = shared;
            bool visible = sharedShown;
            if (!same)
                GetObjectMatrix(matrix, m_State.At(i).objectId, &visible);
            world[at] = m_State.At(i).point.Transform(matrix);
            if (shown)
                (*shown)[at] = visible;
        }
    }

    /// The feet of the points on the custom plane of the selector; false (feet untouched) when
    /// there is no such plane.
    bool ProjectOnPlane(int selector, const std::vector<Math::Point>& world, std::vector<Math::Point>& feet) const
    {
        const CustomPlane* plane = FindProjectionPlane(selector);
        if (!plane)
            return false;
        // The foot p - n (n.p + d) / (n.n) in double: stepping along the float unit normal
        // loses precision in proportion to the point's distance from the plane.
        const Math::Plane p = plane->GetPlane();
        const Math::VectorD n(p.a, p.b, p.c);
        const double nn = n.Dot(n);
        feet.clear();
        for (const Math::Point& w : world) {
            const Math::VectorD v(w);
            feet.push_back(nn > 0.0 ? Math::Point::FromVectorD(v - n.Scale((n.Dot(v) + p.d) / nn)) : w);
        }
        return true;
    }

    State m_State;
};

} // namespace Tovo::Measurements
