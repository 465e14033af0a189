// The check of superimposition point pairs: two picks that belong together lie as far apart on
// the model as in the volume (or on both compared studies), so a large difference means a
// misplaced point.
#include "tovo/geometry/Geometry.h"

#include <QCoreApplication>
#include <QString>

#include <cmath>

namespace Tovo::Geometry {

namespace {

// Largest difference (mm, excluded) between the two distances of a pair of picks.
constexpr double SuspiciousDifference = 5.0;

} // namespace

// ----------------------------------------------------------------------------------------------
int Geometry::CheckSuspiciousPoints(bool modelPointAdded)
{
    const std::vector<Math::GeometryObjectPoint>& model = m_Parameters.comparisonPoints;
    const std::vector<Math::VolumePoint>& volume = m_Parameters.basePoints;
    const size_t m = model.size();
    const size_t v = volume.size();
    if (m < 2 || v < 2)
        return 0;
    // The newest pair that both lists complete.
    if (modelPointAdded ? v < m : m < v)
        return 0;
    const size_t k = (modelPointAdded ? m : v) - 1;

    // World positions as the points are drawn: with the articulator and registration matrix of
    // their meshes.
    const auto modelPosition = [this, &model](size_t i) {
        Math::Matrix matrix;
        GetObjectMatrix(matrix, model[i].objectId);
        return model[i].point.Transform(matrix);
    };
    const double modelDistance = modelPosition(k - 1).Distance(modelPosition(k));
    const double volumeDistance = volume[k - 1].point.Distance(volume[k].point);
    if (!(std::fabs(modelDistance - volumeDistance) > SuspiciousDifference))
        return 0;

    const QString text = IsComparisonScene()
        ? QCoreApplication::translate("Geometry", "Distance between point %1 and %2 is\n    %3 mm on first compared "
                                                  "study\n    %4 mm on second compared study\n\nPlease check if "
                                                  "points are picked correctly")
        : QCoreApplication::translate("Geometry", "Distance between point %1 and %2 is\n    %3 mm on Tovo model\n    "
                                                  "%4 mm on volume data (DICOM files)\n\nPlease check if points are "
                                                  "picked correctly");
    ShowInformation(QCoreApplication::translate("Geometry", "Suspicious points"),
                    text.arg(k).arg(k + 1).arg(modelDistance, 0, 'f', 2).arg(volumeDistance, 0, 'f', 2));
    return 1;
}

} // namespace Tovo::Geometry
