#pragma once
// Undo of an airway measurement's state, which brings its analysis up to date.

#include "tovo/history/measurements/HistoryCommandMeasurement.h"
#include "tovo/measurements/AirwaysMeasurement.h"

#include <vector>

namespace Tovo::History::Measurements {

/// A state command of an airway measurement. When undo or redo changes the control points, the
/// path is rebuilt and the analysis runs again in the study the points were placed in, so the
/// sections, the areas and the narrowest section follow the restored points.
class HistoryCommandAirwaysMeasurement : public HistoryCommandMeasurement<Tovo::Measurements::AirwaysMeasurement> {
public:
    /// A copy of the airway's record; study (may be null: nothing is recomputed) is where the
    /// airway's control points lie.
    HistoryCommandAirwaysMeasurement(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                     Tovo::Measurements::AirwaysMeasurement* airway, Tovo::Studies::Study* study);

    /// Exchanges the record and notes whether the control points changed.
    void Swap() override;
    /// Recomputes the path and the analysis when the control points changed, then refreshes.
    void EndUpdate() override;

private:
    Tovo::Measurements::AirwaysMeasurement* airway;
    Tovo::Studies::Study* study;
    bool pointsChanged = false;
};

} // namespace Tovo::History::Measurements
