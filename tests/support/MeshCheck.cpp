/*
 * Hands triangles to an external VTK script as a binary STL file and turns its key=value answer
 * into a report.
 */
#include "tests/support/MeshCheck.h"

#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace Tovo::Test {

QByteArray BinaryStl(const std::vector<StlTriangle>& triangles)
{
    // An 80-byte header, a 4-byte count, then 50 bytes per triangle (12 normal, 36 corners, 2
    // attribute), so two triangles take 184 bytes. Numbers are copied in the host's byte order,
    // which must be little-endian to suit STL.
    QByteArray data(80, '\0');
    const auto count = static_cast<uint32_t>(triangles.size());
    data.append(reinterpret_cast<const char*>(&count), 4);
    const float normal[3] = {0.0f, 0.0f, 0.0f};
    for (const StlTriangle& triangle : triangles) {
        data.append(reinterpret_cast<const char*>(normal), sizeof normal);
        for (const auto& corner : triangle) {
            data.append(reinterpret_cast<const char*>(corner.data()), 3 * sizeof(float));
        }
        data.append(2, '\0');
    }
    return data;
}

VtkMeshReport CheckMeshWithVtk(const std::vector<StlTriangle>& triangles)
{
    VtkMeshReport report;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mesh.stl"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BinaryStl(triangles)) < 0) {
        return report;
    }
    // Closed first so that buffered bytes reach the file before the script reads it.
    file.close();
    QByteArray out;
    const QString script = SourceDir() + QStringLiteral("/tests/support/mesh_check.py");
    if (RunProgram(SystemPython(), {script, path}, &out) != 0) {
        return report;
    }
    for (const QByteArray& line : out.split('\n')) {
        const int eq = line.indexOf('=');
        // Lines without "=" and unknown keys are ignored.
        if (eq < 0) {
            continue;
        }
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "triangles") {
            report.triangles = value.toInt();
        } else if (key == "boundary_edges") {
            report.boundaryEdges = value.toInt();
        } else if (key == "non_manifold_edges") {
            report.nonManifoldEdges = value.toInt();
        } else if (key == "volume") {
            report.volume = value.toDouble();
        }
    }
    // The counts start at -1, so one missing from the answer keeps ran false; the volume is not
    // required.
    report.ran = report.triangles >= 0 && report.boundaryEdges >= 0 && report.nonManifoldEdges >= 0;
    return report;
}

} // namespace Tovo::Test
