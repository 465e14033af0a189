// Raw mesh buffers (imported implant-library meshes) read into a mesh object.
#include "tovo/geometry/GeometryObject.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tovo::Geometry::GeometryObject object(nullptr, false);
    if (object.LoadRawMesh(data, size)) {
        object.UpdateBoundingBox();
        object.CalculateNormals();
    }
    return 0;
}
