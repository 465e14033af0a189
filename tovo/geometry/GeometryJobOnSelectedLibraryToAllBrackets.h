#pragma once
// The brackets tab's job that gives the bracket teeth of the chosen jaws one bracket library.

#include "tovo/geometry/GeometryJob.h"

namespace Tovo::History {
class HistorySet;
}

namespace Tovo::Geometry {

/// Gives every bracket tooth of the chosen jaws of the scene the library, each tooth's settings
/// recorded into the history set first; with default positions each bracket is also placed
/// again at its default position on its tooth mesh.
class GeometryJobOnSelectedLibraryToAllBrackets : public GeometryJob
{
public:
    /// Job on the scene (may be null): no jaw chosen, no set.
    explicit GeometryJobOnSelectedLibraryToAllBrackets(Geometry* geometry) : GeometryJob(geometry) {}

    /// The library, the jaws (upper: teeth 0-15, lower: 16-31) and whether the brackets go back
    /// to their default positions.
    void SetParameters(int library, bool upper, bool lower, bool defaultPositions);
    /// The set that receives the settings as they were (may be null: nothing recorded).
    void SetHistorySet(History::HistorySet* set) { m_Set = set; }
    /// The work step; the result stays true.
    void DoThreadJob() override;

private:
    int m_Library = -1;
    bool m_Upper = false;
    bool m_Lower = false;
    bool m_DefaultPositions = false;
    History::HistorySet* m_Set = nullptr;
};

} // namespace Tovo::Geometry
