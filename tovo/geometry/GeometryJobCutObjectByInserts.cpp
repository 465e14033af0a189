/*
 * Runs one boolean between a scene object and a layer of the implants and keeps the changed copy
 * until it is taken. SetObjectToCut must come first: DoThreadJob turns its options into a layer
 * number and an operation for ChangeByImplantLayers. TakeResult then moves ownership to the
 * caller, while a copy left behind is deleted by the next run or by the destructor.
 */
#include "tovo/geometry/GeometryJobCutObjectByInserts.h"

#include "tovo/geometry/GeometryJobBoolean.h"
#include "tovo/geometry/GeometryJobCutObjectByImplants.h"
#include "tovo/geometry/GeometryObject.h"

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
    delete m_Result;
    m_Result = nullptr;
    m_UnchangedImplants.clear();
    // Without a scene or an object the run ends here with no result and without a call of
    // SetResult.
    if (!m_pGeometry || !m_ObjectToCut)
        return;
    m_Result = GeometryJobCutObjectByImplants::ChangeByImplantLayers(
        m_pGeometry, m_ObjectToCut, m_UseInserts ? InsertLayer : AbutmentLayer,
        m_Subtract ? GeometryJobBoolean::Difference : GeometryJobBoolean::Union, m_pProgress,
        "GeometryJobCutObjectByInserts", m_UnchangedImplants);
    SetResult(m_Result != nullptr);
}

// ----------------------------------------------------------------------------------------------
GeometryObject* GeometryJobCutObjectByInserts::TakeResult()
{
    GeometryObject* result = m_Result;
    // Forgotten here, or the destructor would delete what the caller now owns.
    m_Result = nullptr;
    return result;
}

} // namespace Tovo::Geometry
