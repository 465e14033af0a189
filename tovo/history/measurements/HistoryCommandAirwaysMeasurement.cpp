/*
 * Extends the generic state exchange with a recomputation that runs only when it is needed. Swap
 * compares the control points before and after the exchange and leaves the result in a flag, which
 * EndUpdate consumes. EndUpdate must therefore follow Swap.
 */
#include "tovo/history/measurements/HistoryCommandAirwaysMeasurement.h"

#include "tovo/studies/Study.h"

#include <algorithm>

namespace Tovo::History::Measurements {

namespace {

// The four-iterator form of std::equal also returns false when the lengths differ. Coordinates are
// compared exactly, without a tolerance.
bool SamePoints(const std::vector<Tovo::Measurements::AirwayPathPoint>& a,
                const std::vector<Tovo::Measurements::AirwayPathPoint>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Tovo::Measurements::AirwayPathPoint& p, const Tovo::Measurements::AirwayPathPoint& q) {
                          return std::equal(p.voxel, p.voxel + 3, q.voxel) && p.point.point == q.point.point &&
                                 p.point.objectId == q.point.objectId && p.point.index == q.point.index;
                      });
}

} // namespace

HistoryCommandAirwaysMeasurement::HistoryCommandAirwaysMeasurement(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                                                   Tovo::Measurements::AirwaysMeasurement* airway,
                                                                   Tovo::Studies::Study* study)
    : HistoryCommandMeasurement(owner, State, scene, airway,
                                airway ? airway->GetState() : Tovo::Measurements::AirwaysMeasurement::State()),
      airway(airway), study(study)
{
}

void HistoryCommandAirwaysMeasurement::Swap()
{
    if (!airway)
        return;
    // This must be a copy: the base Swap exchanges the live state, so a reference would show the
    // new points and hide the change.
    const std::vector<Tovo::Measurements::AirwayPathPoint> before = airway->GetState().controlPoints;
    HistoryCommandMeasurement::Swap();
    pointsChanged = !SamePoints(before, airway->GetState().controlPoints);
}

void HistoryCommandAirwaysMeasurement::EndUpdate()
{
    // The path is rebuilt before the analysis, and both precede the base EndUpdate, whose refresh
    // then sees the new results.
    if (pointsChanged && study) {
        airway->CalculatePath(&study->GetLayerContainer());
        airway->RunAnalysis(study);
    }
    pointsChanged = false;
    HistoryCommandMeasurement::EndUpdate();
}

} // namespace Tovo::History::Measurements
