#pragma once
// Saves or uploads the meshes of a scene (all visible, the jaws only or the current group) as
// one STLX file.
#include "tovo/geometry/exporters/BaseGeometryExporter.h"

namespace Tovo::Utils {
class Progress;
}

namespace Tovo::Geometry {
class Geometry;
}

namespace Tovo::Geometry::Exporters {

class GeometryExporter : public BaseGeometryExporter
{
    Q_OBJECT
public:
    /// The save flow for the scene's meshes chosen by the selection mode (GeometryJobToBuffer's
    /// Select* values), written with the part kind; without a progress the scene's own is used.
    bool ExportToFile(Geometry* scene, std::int32_t selectionMode, std::int32_t partKind, Utils::Progress* progress,
                      QWidget* parent);
    /// The upload flow for the same.
    bool Upload(Geometry* scene, std::int32_t selectionMode, std::int32_t partKind, Utils::Progress* progress,
                QWidget* parent);

protected:
    /// The current group's name made safe; empty without a scene or a current group.
    void SetDefaultFileName() override;
    bool CreateExportBuffer() override;
    void ResetExportData() override;

private:
    void Store(Geometry* scene, std::int32_t selectionMode, std::int32_t partKind, Utils::Progress* progress,
               QWidget* parent);

    Geometry* scene = nullptr;
    Utils::Progress* progress = nullptr;
    std::int32_t selectionMode = 0;
    std::int32_t partKind = 0;
};

} // namespace Tovo::Geometry::Exporters
