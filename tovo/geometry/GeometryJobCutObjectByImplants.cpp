#include "tovo/geometry/GeometryJobCutObjectByImplants.h"

#include "tovo/geometry/GeometryObject.h"
#include "tovo/utils/Log.h"

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
GeometryJobCutObjectByImplants::GeometryJobCutObjectByImplants(Geometry* geometry) : GeometryJob(geometry) {}

// ----------------------------------------------------------------------------------------------
GeometryJobCutObjectByImplants::~GeometryJobCutObjectByImplants()
{
    delete m_Result;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCutObjectByImplants::SetObjectToCut(GeometryObject* object)
{
    m_ObjectToCut = object;
}

// ----------------------------------------------------------------------------------------------
void GeometryJobCutObjectByImplants::DoThreadJob()
{
    // The mesh booleans with the implant layers are the implant-cut area's work and are not part
    // of this build yet: the job makes no object, so its launcher reports failure.
    delete m_Result;
    m_Result = nullptr;
    if (m_pGeometry && m_ObjectToCut)
        Utils::WriteLog("GeometryJobCutObjectByImplants::DoThreadJob not available (1)");
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByImplants::TakeResult()
{
    GeometryObject* result = m_Result;
    m_Result = nullptr;
    return result;
}

} // namespace Tovo::Geometry
