#include "tovo/arches/FiorelliArch.h"

#include "tovo/arches/ArchPolyline.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/arches/HistoryCommandFiorelliArch.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Arches {

bool FiorelliArch::IsComplete() const
{
    for (const std::vector<Math::Point>& list : m_ToothPoints)
        if (list.empty())
            return false;
    return true;
}

int FiorelliArch::PickPoint(bool upper, float x, float y, const Math::Matrix& view) const
{
    const std::vector<Math::Point>& curve = GetCurve(upper);
    const Math::Point cursor(x, y, 0.0f);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        Math::Point p = curve[i].Transform(view);
        p.z = 0.0f;
        if (Math::Vector(p, cursor).Length() < ArchHitDistance)
            return static_cast<int>(i);
    }
    return IsOnProjectedPolyline(curve, view, x, y) ? WholeCurve : -1;
}

void FiorelliArch::MovePoint(bool upper, int index, const Math::Vector& delta, bool record)
{
    std::vector<Math::Point>& curve = GetCurve(upper);
    if (index != WholeCurve && (index < 0 || index >= static_cast<int>(curve.size())))
        return;
    if (record) {
        auto* command = new (std::nothrow) History::Arches::HistoryCommandFiorelliArch(nullptr, this);
        if (!command)
            Utils::WriteLog("FiorelliArch::MovePoint memory error");
        else
            History::HistoryManager::GetInstance()->AddCommand(command);
    }
    if (index == WholeCurve)
        for (Math::Point& p : curve)
            p += delta;
    else
        curve[static_cast<std::size_t>(index)] += delta;
    if (m_Scene) {
        m_Scene->UpdateGeometry();
        m_Scene->StateModified();
    }
}

} // namespace Tovo::Arches
