#pragma once
// Upload of one mesh object as an STLX file.

#include "tovo/geometry/exporters/BaseGeometryExporter.h"

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Geometry {
class GeometryObject;
}

namespace Tovo::Geometry::Exporters {

/// Exports one mesh; its default file name is the safe form of the object's name.
class GeometryObjectExporter : public BaseGeometryExporter
{
    Q_OBJECT
public:
    /// Uploads the object's STLX bytes (built behind progress when given); true when written.
    bool Upload(GeometryObject* object, Utils::Progress* progress, QWidget* parent);

protected:
    void SetDefaultFileName() override;
    bool CreateExportBuffer() override;
    void ResetExportData() override;

private:
    GeometryObject* m_Object = nullptr;
    Utils::Progress* m_Progress = nullptr;
};

} // namespace Tovo::Geometry::Exporters
