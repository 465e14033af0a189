#pragma once
// Upload of one layer of an implant as an STLX file.

#include "tovo/geometry/exporters/BaseGeometryExporter.h"
#include "tovo/math/Matrix.h"

namespace Tovo::Implants {
class Implant;
class ImplantLayer;
} // namespace Tovo::Implants

namespace Tovo::Geometry::Exporters {

/// Exports the layer of an implant chosen by index (3 sleeve, 8 insert, 10 guiding axis), placed
/// by the implant's own matrix or by the matrix given to SetMatrix; its default file name is the
/// safe form of the implant's name.
class ImplantExporter : public BaseGeometryExporter
{
    Q_OBJECT
public:
    /// Uploads the layer; false with result Failed (and, unless silent, "There is no ... in
    /// implant") when the implant lacks the layer or the layer has no faces.
    bool Upload(Implants::Implant* implant, int layerIndex, QWidget* parent);
    /// The next export places the layer by matrix instead of by the implant's own matrix.
    void SetMatrix(const Math::Matrix& matrix);

protected:
    void SetDefaultFileName() override;
    bool CreateExportBuffer() override;
    void ResetExportData() override;

private:
    bool FindLayer();

    Implants::Implant* m_Implant = nullptr;
    Implants::ImplantLayer* m_Layer = nullptr;
    int m_LayerIndex = 0;
    Math::Matrix m_Placement;
    bool m_UseImplantMatrix = true;
};

} // namespace Tovo::Geometry::Exporters
