/*
 * Moves a measurement's label back and forth between two placements. The constructor used fixes
 * whether the anchor point or the rectangle is handled, and Swap trades only that value. The scene
 * is refreshed once in EndUpdate, after the exchange.
 */
#include "tovo/history/measurements/HistoryCommandMeasurementCommon.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryRefresh.h"
#include "tovo/measurements/Measurement.h"

namespace Tovo::History::Measurements {

// The mode is fixed here for the command's lifetime; rect stays default constructed and is not
// read in this mode.
HistoryCommandMeasurementCommon::HistoryCommandMeasurementCommon(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                                                 Tovo::Measurements::Measurement* measurement,
                                                                 const Math::Point& anchor)
    : HistoryCommand(owner), scene(scene), measurement(measurement), anchorMode(true), anchor(anchor)
{
}

HistoryCommandMeasurementCommon::HistoryCommandMeasurementCommon(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                                                 Tovo::Measurements::Measurement* measurement,
                                                                 const QRectF& rect)
    : HistoryCommand(owner), scene(scene), measurement(measurement), anchorMode(false), rect(rect)
{
}

void HistoryCommandMeasurementCommon::BeginUpdate()
{
    if (scene)
        scene->BeginHistoryUpdate();
}

void HistoryCommandMeasurementCommon::Swap()
{
    if (!measurement)
        return;
    if (anchorMode) {
        // The live anchor is copied before it is overwritten. Held (1, 2, 3) against live (4, 5,
        // 6) puts the label at the first and keeps the second for redo.
        const Math::Point current = measurement->GetLabelPosition();
        // False keeps this replayed change from being recorded as a new history step.
        measurement->SetLabelPosition(anchor, false);
        anchor = current;
    } else {
        const QRectF current = measurement->GetLabelRect();
        measurement->SetLabelRect(rect, false);
        rect = current;
    }
}

void HistoryCommandMeasurementCommon::EndUpdate()
{
    EndHistoryUpdateAndRefresh(scene);
}

} // namespace Tovo::History::Measurements
