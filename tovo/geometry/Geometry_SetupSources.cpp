// The set-up's final position copied from one of its sources: the arch curves or the placed
// brackets on their wires.

#include "tovo/geometry/Geometry.h"

#include "tovo/arches/ArchCurve.h"
#include "tovo/brackets/ToothPrescription.h"
#include "tovo/geometry/ArticulatorTransform.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectTypes.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"

#include <QCoreApplication>

namespace Tovo::Geometry {

// ----------------------------------------------------------------------------------------------
void Geometry::SetSetupFromArch()
{
    // The new set is not pushed here: StoreSetupPosition pushes it once the matrices are stored.
    History::HistorySet* set = BeginStep(nullptr);
    if (!set)
        return;
    const Brackets::ToothPrescriptionRoth prescription;
    VirtualSetup::SetupInput input;
    // The input points at a local, which works because StoreSetupPosition calls the function below
    // before it returns.
    input.prescription = &prescription;
    input.upperPositions = m_UpperArchCurve->GetTeethPositions();
    input.lowerPositions = m_LowerArchCurve->GetTeethPositions();
    StoreSetupPosition(QCoreApplication::translate("QLabel", "Arch position").toStdWString(), set,
                       [&](GeometryObject& object, Math::Matrix& matrix) {
                           // Objects that are not teeth keep the matrix they have now, so the new
                           // position covers them too.
                           if (!GeometryObjectTypes::IsToothId(object.GetObjectId())) {
                               object.GetCurrentMatrix(matrix);
                               return true;
                           }
                           if (!GetToothOfObject(object.GetObjectId()))
                               return false;
                           // One input serves all teeth; only the object changes from call to
                           // call.
                           input.object = &object;
                           matrix = m_Parameters.virtualSetup.GetArchToothPrescriptionMatrix(*this, input);
                           return true;
                       });
}

// ----------------------------------------------------------------------------------------------
void Geometry::SetSetupFromBrackets()
{
    History::HistorySet* set = BeginStep(nullptr);
    if (!set)
        return;
    // Switched on just for the collision check and off again below, whatever it was before;
    // BeginStep has already recorded the earlier value.
    m_Parameters.teethOnWiresShown = true;
    if (CheckCollisionsOnWiresOnce(set)) {
        UpdateGeometry();
        UpdateState();
    }
    m_Parameters.teethOnWiresShown = false;
    const ArticulatorTransform transform(this, 255);
    StoreSetupPosition(QCoreApplication::translate("QLabel", "Brackets position").toStdWString(), set,
                       [&](GeometryObject& object, Math::Matrix& matrix) {
                           if (GeometryObjectTypes::IsToothId(object.GetObjectId()))
                               matrix = transform.GetBracketToothMatrix(&object);
                           else
                               object.GetCurrentMatrix(matrix);
                           return true;
                       });
}

// ----------------------------------------------------------------------------------------------
void Geometry::StoreSetupPosition(const std::wstring& name, History::HistorySet* set, const SetupMatrixOf& matrixOf)
{
    // The id names the new position; each object's matrix is stored under it.
    const std::uint32_t id = AddNamedMatrix(name, set);
    for (GeometryObject* object : m_Objects) {
        Math::Matrix matrix;
        if (!matrixOf(*object, matrix))
            continue;
        SetOwnerMatrix(object, id, matrix, set);
        object->UpdateManipulatorAxes();
    }
    // Made final only after the objects have their matrices, and in the same set, so one undo
    // takes back the whole position.
    SetFinalMatrix(id, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    // Comes after SetFinalMatrix, so that the distances are calculated with the new final position
    // in place.
    m_Parameters.virtualSetup.CalculateTeethDistances(*this);
    UpdateDrawing();
    UpdateState();
}

} // namespace Tovo::Geometry
