// The mesh importers (STL, OBJ, PLY, VRML) on arbitrary file contents. The first byte picks the
// format, the rest is the file. Every mesh that comes back must index only its own vertices.
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/ImporterFactory.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Tovo::Fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Tovo::Geometry;
    if (size == 0)
        return 0;
    // The input goes to the process's temporary folder, which is removed when the process ends.
    static const char* const extensions[] = {"stl", "obj", "ply", "wrl"};
    const QString path = Tovo::Fuzz::WriteInput(QStringLiteral("input.") + QLatin1String(extensions[data[0] % 4]),
                                                data + 1, size - 1);
    if (path.isEmpty())
        return 0;
    Importers::ImportParameters options;
    options.invert = (data[0] & 4) != 0;
    auto importer = Importers::CreateImporter(path.toStdWString(), nullptr, nullptr, &options);
    std::vector<GeometryObject*> objects = importer->Import();
    for (GeometryObject* object : objects) {
        const int vertexCount = object->GetVertexCount();
        for (int f = 0; f < object->GetFaceCount(); ++f)
            for (int32_t corner : object->GetFaces()[f].corners)
                if (corner < 0 || corner >= vertexCount)
                    std::abort();
        const int records = object->GetTextureCoordinateCount();
        if (records != 0 && object->GetTextureCoordinates() == nullptr)
            std::abort();
    }
    Importers::GeometryObjectImporter::DeleteObjects(objects);
    return 0;
}
