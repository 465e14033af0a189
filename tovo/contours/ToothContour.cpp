#include "tovo/contours/ToothContour.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/contours/HistoryCommandToothContourPoint.h"
#include "tovo/utils/Log.h"

#include <cmath>
#include <new>

namespace Tovo::Contours {

namespace {

// Largest distance on screen (normalised coordinates) between the cursor and a picked point.
constexpr float PointHitRadius = 0.01f;

using PointCommand = History::Contours::HistoryCommandToothContourPoint;

} // namespace

std::unique_ptr<ToothContour> ToothContour::Copy() const
{
    std::unique_ptr<ToothContour> copy(new (std::nothrow) ToothContour(m_Owner));
    if (!copy)
        return nullptr;
    copy->m_Points = m_Points;
    copy->m_Name = m_Name;
    copy->m_Finished = m_Finished;
    copy->m_ConeRotation = m_ConeRotation;
    copy->m_RightNeighbour = m_RightNeighbour;
    copy->m_LeftNeighbour = m_LeftNeighbour;
    copy->m_ContactStart = m_ContactStart;
    copy->m_ContactEnd = m_ContactEnd;
    copy->m_RightContactEdges = m_RightContactEdges;
    copy->m_LeftContactEdges = m_LeftContactEdges;
    copy->m_RightPlane = m_RightPlane;
    copy->m_LeftPlane = m_LeftPlane;
    return copy;
}

Math::Point ToothContour::GetCenter() const
{
    Math::Vector sum(0.0f, 0.0f, 0.0f);
    for (const Math::GeometryObjectPoint& p : m_Points)
        sum += Math::Vector(p.point);
    if (!m_Points.empty())
        sum = sum * (1.0f / static_cast<float>(m_Points.size()));
    return Math::Point(sum.x, sum.y, sum.z);
}

int ToothContour::FindPoint(float x, float y, float aspect, const Math::Matrix& view) const
{
    if (!m_Owner)
        return -1;
    for (int i = 0; i < static_cast<int>(m_Points.size()); ++i) {
        const Math::GeometryObjectPoint& point = m_Points[static_cast<size_t>(i)];
        Math::Matrix placed;
        m_Owner->GetObjectMatrix(placed, point.objectId);
        const Math::Point screen = point.point.Transform(placed).Transform(view);
        if (std::hypot((screen.x - x) * aspect, screen.y - y) < PointHitRadius)
            return i;
    }
    return -1;
}

bool ToothContour::DeletePoint(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Points.size()))
        return false;
    if (auto* command = new (std::nothrow)
            PointCommand(nullptr, PointCommand::Removed, this, index, m_Points[static_cast<size_t>(index)]))
        History::HistoryManager::GetInstance()->AddCommand(command);
    else
        Utils::WriteLog("ToothContour::DeletePoint memory error");
    m_Points.erase(m_Points.begin() + index);
    if (m_Owner) {
        m_Owner->StateModified();
        m_Owner->UpdateDrawing();
        m_Owner->UpdateState();
    }
    return true;
}

} // namespace Tovo::Contours
