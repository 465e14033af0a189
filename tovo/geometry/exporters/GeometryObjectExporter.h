#pragma once
// Saves or uploads one mesh object, where it stands in the world, as an STLX file.
#include "tovo/geometry/exporters/BaseGeometryExporter.h"

namespace Tovo::Geometry {
class GeometryObject;
}

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Geometry::Exporters {

class GeometryObjectExporter : public BaseGeometryExporter
{
    Q_OBJECT
public:
    /// The save flow for the object; its file is built through the progress (at once without one).
    bool ExportToFile(GeometryObject* object, Utils::Progress* progress, QWidget* parent);
    /// The upload flow for the object, built as for ExportToFile.
    bool Upload(GeometryObject* object, Utils::Progress* progress, QWidget* parent);

protected:
    /// The object's name made safe; empty without an object.
    void SetDefaultFileName() override;
    /// The object's own STLX export (its mesh in world coordinates with its object id and its own
    /// part kind: 1 a wafer, 2 a drill guide, else 0), run as the object's job through the progress.
    bool CreateExportBuffer() override;
    void ResetExportData() override;

private:
    GeometryObject* object = nullptr;
    Utils::Progress* progress = nullptr;
};

} // namespace Tovo::Geometry::Exporters
