#pragma once
// Saves or uploads one mesh object, where it stands in the world, as an STLX file.
#include "tovo/geometry/exporters/BaseGeometryExporter.h"

namespace Tovo::Geometry {
class GeometryObject;
}

namespace Tovo::Geometry::Exporters {

class GeometryObjectExporter : public BaseGeometryExporter
{
    Q_OBJECT
public:
    /// The save flow for the object.
    bool ExportToFile(GeometryObject* object, QWidget* parent);
    /// The upload flow for the object.
    bool Upload(GeometryObject* object, QWidget* parent);

protected:
    /// The object's name made safe; empty without an object.
    void SetDefaultFileName() override;
    /// The object's mesh in world coordinates with its object id, part kind 0; written on the
    /// calling thread (one mesh needs no worker).
    bool CreateExportBuffer() override;
    void ResetExportData() override;

private:
    GeometryObject* object = nullptr;
};

} // namespace Tovo::Geometry::Exporters
