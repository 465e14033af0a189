// Dragging a 2D guide-line point with the mouse, and the order of the scene's pictures.
#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistorySet.h"
#include "tovo/measurements/GuideLine2D.h"

#include <algorithm>
#include <utility>

namespace Tovo::Geometry {

namespace {

// The mouse-action code of a grabbed 2D guide point.
constexpr int GuideLine2DAction = 11;

} // namespace

// ----------------------------------------------------------------------------------------------
void Geometry::SetGuideLine2DDrag(int guide, int point)
{
    // Arms the drag that ManipulateGuideLine2D carries out. The three fields belong together:
    // without the action code, later moves are ignored.
    m_CurrentGuideLine2D = guide;
    m_DraggedGuidePoint = point;
    m_MouseActionCode = GuideLine2DAction;
}

// ----------------------------------------------------------------------------------------------
bool Geometry::ManipulateGuideLine2D(const Math::Point& point)
{
    // False means the move was not a guide drag and nothing changed. The index is checked on every
    // call, because the list may have changed since the drag began; the test for negative values
    // must come before the index is cast to an unsigned type.
    if ((!m_MeasurementsTabActive && !m_MeasurementProgramsTabActive) || m_MouseActionCode != GuideLine2DAction ||
        m_CurrentGuideLine2D < 0 || m_CurrentGuideLine2D >= static_cast<int>(m_GuideLines2D.size()))
        return false;
    const auto isSymmetryLine = [](const Measurements::GuideLine2D* guide) { return guide->IsSymmetryLine(); };
    // The first symmetry line found is used. With none, SetPoint receives null.
    const auto found = std::find_if(m_GuideLines2D.begin(), m_GuideLines2D.end(), isSymmetryLine);
    Measurements::GuideLine2D* symmetryLine = found != m_GuideLines2D.end() ? *found : nullptr;

    Measurements::GuideLine2D* guide = m_GuideLines2D[static_cast<std::size_t>(m_CurrentGuideLine2D)];
    guide->SetPoint(m_DraggedGuidePoint, point, symmetryLine);
    // A mirrored guide depends on the symmetry line, so it is rebuilt only when that line itself
    // is dragged, and after SetPoint so that it uses the new position.
    if (guide == symmetryLine) {
        const auto isSymmetric = [](const Measurements::GuideLine2D* other) { return other->IsSymmetricGuide(); };
        const auto mirrored = std::find_if(m_GuideLines2D.begin(), m_GuideLines2D.end(), isSymmetric);
        if (mirrored != m_GuideLines2D.end()) {
            // The mirror points follow the drag; the drag itself is the undo step.
            History::HistorySet scratch;
            (*mirrored)->MakeSymmetric(symmetryLine, &scratch);
        }
        StateModified();
        UpdateState();
        UpdateDrawing();
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
void Geometry::SwapPictures(int i, int j)
{
    // Exchanges two entries in place, and the others keep their index. Both arguments must be
    // valid indices, as no range check is made here; equal ones leave the order unchanged.
    std::swap(m_InternalImages[static_cast<std::size_t>(i)], m_InternalImages[static_cast<std::size_t>(j)]);
}

} // namespace Tovo::Geometry
