#pragma once
// Undo of a measurement's label placement.

#include "tovo/history/HistoryCommand.h"
#include "tovo/math/Point.h"

#include <QRectF>

namespace Tovo::Geometry {
class Geometry;
}
namespace Tovo::Measurements {
class Measurement;
}

namespace Tovo::History::Measurements {

/// The label rectangle or the label anchor of a measurement before a change; every Swap
/// exchanges it with the measurement's current one.
class HistoryCommandMeasurementCommon : public HistoryCommand {
public:
    /// Keeps the anchor point (mode 1).
    HistoryCommandMeasurementCommon(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                    Tovo::Measurements::Measurement* measurement, const Math::Point& anchor);
    /// Keeps the label rectangle (mode 0).
    HistoryCommandMeasurementCommon(HistorySet* owner, Tovo::Geometry::Geometry* scene,
                                    Tovo::Measurements::Measurement* measurement, const QRectF& rect);

    /// Raises the scene's counter.
    void BeginUpdate() override;
    /// Exchanges the kept label with the measurement's, without recording.
    void Swap() override;
    /// Lowers the scene's counter, then UpdateState and UpdateGeometry.
    void EndUpdate() override;
    /// Nothing is owned.
    void Release() override {}

private:
    Tovo::Geometry::Geometry* scene;
    Tovo::Measurements::Measurement* measurement;
    bool anchorMode;
    QRectF rect;
    Math::Point anchor;
};

} // namespace Tovo::History::Measurements
