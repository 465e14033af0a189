#include "tovo/geometry/GeometryJobCutObjectByInserts.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryJobCutObjectByInserts::GeometryJobCutObjectByInserts(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
GeometryJobCutObjectByInserts::~GeometryJobCutObjectByInserts()
{
    delete m_Result;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCutObjectByInserts::SetObjectToCut(GeometryObject* object, bool subtract, bool useInserts)
{
    m_ObjectToCut = object;
    m_Subtract = subtract;
    m_UseInserts = useInserts;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCutObjectByInserts::DoThreadJob()
{
    // The mesh booleans with the implant layers are the implant-cut area's work and are not part
    // of this build yet: the job makes no object, so its launcher reports failure.
    delete m_Result;
    m_Result = nullptr;
    if (m_pGeometry && m_ObjectToCut)
        Utils::WriteLog("GeometryJobCutObjectByInserts::DoThreadJob not available (1)");
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByInserts::TakeResult()
{
    GeometryObject* result = m_Result;
    m_Result = nullptr;
    return result;
}

} // namespace Tovo::Geometry
