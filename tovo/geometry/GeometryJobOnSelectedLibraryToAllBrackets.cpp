/*
 * Switches the bracket teeth of the chosen jaws to one library, tooth by tooth. SetParameters and
 * SetHistorySet have to be called before DoThreadJob, which does nothing without a scene.
 */
#include "tovo/geometry/GeometryJobOnSelectedLibraryToAllBrackets.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"

namespace Tovo::Geometry {

void GeometryJobOnSelectedLibraryToAllBrackets::SetParameters(int library, bool upper, bool lower,
                                                              bool defaultPositions)
{
    m_Library = library;
    m_Upper = upper;
    m_Lower = lower;
    m_DefaultPositions = defaultPositions;
}

void GeometryJobOnSelectedLibraryToAllBrackets::DoThreadJob()
{
    if (!m_pGeometry)
        return;
    for (const auto& [index, tooth] : m_pGeometry->GetBracketTeeth()) {
        if (!tooth || !(index < 16 ? m_Upper : m_Lower))
            continue;
        // Has to precede SetLibrary, or the set would receive the new library instead of the old
        // settings.
        tooth->RecordSettings(m_Set);
        tooth->SetLibrary(m_Library);
        if (m_DefaultPositions)
            tooth->PlaceAtDefaultPosition(m_pGeometry->GetObjectOfTooth(static_cast<unsigned>(index)));
    }
}

} // namespace Tovo::Geometry
