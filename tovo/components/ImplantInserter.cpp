/*
 * Lets the user choose an implant in the library dialog and places it in the study's active scene.
 * With no tooth marks selected on the panoramic curve, a single implant goes to the given point,
 * aligned to the scene's z axis. Otherwise each selected mark gets one, oriented by the mark's
 * normal and the plane of the curve, with an optional wax-up tooth. All scene changes of a run sit
 * in one command set, and a failure at any mark rolls the set back.
 */
#include "tovo/components/ImplantInserter.h"

#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <string>
#include <vector>

namespace Tovo::Implants {

namespace {

void ShowGenerationFailure(QWidget* parent)
{
    QMessageBox::critical(parent, QCoreApplication::translate("ImplantInserter", "Error"),
                          QCoreApplication::translate("ImplantInserter", "Generating implant failed!"));
}

// The first implant of the scene on the tooth; null when none.
Implant* ImplantOnTooth(Geometry::Geometry& scene, int tooth)
{
    for (Implant* implant : scene.GetImplants()) {
        if (implant && implant->GetImplantParameters().toothNumber == tooth)
            return implant;
    }
    return nullptr;
}

} // namespace

// ----------------------------------------------------------------------------------------------
ImplantInserter::ImplantInserter(QWidget* parentView) : ImplantInserter(parentView, ImplantsLibrary::Instance()) {}

// ----------------------------------------------------------------------------------------------
ImplantInserter::ImplantInserter(QWidget* parentView, ImplantsLibrary& library)
    : QObject(parentView)
    , m_Library(library)
    , m_Dialog(new Components::ImplantsLibraryDialog(parentView, false, library))
{
    m_Dialog->SetManageMode(false);
}

// ----------------------------------------------------------------------------------------------
void ImplantInserter::AddImplant(Studies::Study* study, const Math::Vector&, const Math::Vector&,
                                 const Math::Point& point, bool maxillary, QWidget* parent)
{
    // The same dialog serves every run, so its list, jaw and wax-up option are set anew before it
    // is shown.
    m_Dialog->RefreshImplantsList();
    m_Dialog->SetMaxillary(maxillary);
    Layers::PanoramicCurves* curves = study ? &study->GetLayerContainer().GetParameters().m_Curves : nullptr;
    // The marks are held as a copy, so the loop below works on the selection as it was before the
    // dialog opened.
    const std::vector<Layers::ToothMark> marks = curves ? curves->GetSelectedToothMarks()
                                                        : std::vector<Layers::ToothMark>();
    // A wax-up tooth is added under a tooth number, which only a mark supplies.
    m_Dialog->SetWaxUpOptionVisible(!marks.empty());
    if (m_Dialog->exec() != QDialog::Accepted || !study)
        return;
    Geometry::Geometry* scene = study->GetActiveGeometry();
    if (!scene)
        return;

    // Lives until the method returns, so that a rollback can reach the implants removed and
    // created for earlier marks too.
    History::CommandsSet scope(true);
    const ImplantSettings* definition = m_Library.GetImplant(m_Dialog->GetSelectedIndex());
    const double bodyOffset = definition ? definition->GetImplantOffset() : 0.0;
    const int32_t mandibular = maxillary ? 0 : 1;

    if (marks.empty()) {
        Math::Matrix placement;
        placement.Translate(point.x, point.y, point.z);
        placement.RotateZ(-90.0f);
        // The upper jaw gets a half turn here because this placement starts from the scene's own
        // +z.
        if (maxillary)
            placement.RotateX(180.0f);
        if (!definition)
            return;
        placement.Translate(0.0f, 0.0f, static_cast<float>(bodyOffset + AxialLift));
        if (scene->CreateImplant(definition, placement)) {
            // CreateImplant reports only success or failure, so the new implant is fetched as the
            // scene's current one.
            if (Implant* implant = scene->GetCurrentImplant())
                implant->GetImplantParameters().mandibular = mandibular;
        } else {
            ShowGenerationFailure(parent);
        }
        return;
    }

    // The curves pointer cannot be null here, since without it the list of marks would be empty
    // and the branch above would have returned.
    const int active = curves->GetActiveIndex();
    const Math::Vector right = curves->m_AxisU[active];
    const Math::Vector down = curves->m_AxisV[active];
    // The implant's local z: the normal of the plane the curve was drawn in, turned towards the
    // feet (-z of the scene, which shares the volume's millimetres) whichever way that view's
    // axes run; the body reaches along -z from the platform.
    Math::Vector up = right.Cross(down);
    // With right (1,0,0) and down (0,1,0) the product is (0,0,1) and is flipped to (0,0,-1). With
    // down (0,-1,0) it is already (0,0,-1) and stays.
    if (up.z > 0.0f)
        up = up * -1.0f;
    Implant* lastPlaced = nullptr;
    for (const Layers::ToothMark& mark : marks) {
        // Read afresh for each mark, because replacing an implant switches it off for that tooth
        // only.
        bool waxUp = m_Dialog->IsWaxUpOptionVisible() && m_Dialog->IsAddWaxUpChecked();
        if (Implant* existing = ImplantOnTooth(*scene, mark.m_nKey)) {
            const QString question =
                QCoreApplication::translate("ImplantInserter",
                                            "You already have an implant on tooth %1. Are you sure you want to "
                                            "replace it?")
                    .arg(mark.m_nKey);
            // Any answer but Yes keeps the existing implant and moves on to the next mark; it does
            // not end the run.
            if (QMessageBox::question(parent, QCoreApplication::translate("ImplantInserter", "Implant placing"),
                                      question, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
                != QMessageBox::Yes)
                continue;
            scene->RemoveImplant(existing);
            waxUp = false;
        }
        const Math::Point& position = mark.m_Point;
        Math::Matrix rotation;
        rotation.SetRotationFromAxes(mark.m_Normal, up);
        rotation.Invert();
        Math::Matrix placement;
        placement.Translate(position.x, position.y, position.z);
        placement.Multiply(rotation);
        // The axis used here already points towards -z, so it is the lower jaw that needs the half
        // turn, the reverse of the branch without marks.
        if (!maxillary)
            placement.RotateX(180.0f);
        if (!definition)
            continue;
        placement.Translate(0.0f, 0.0f, static_cast<float>(bodyOffset + MarkLift));
        if (!scene->CreateImplant(definition, placement)) {
            ShowGenerationFailure(parent);
            // If the third of three marks fails, the first two implants are undone as well, so the
            // user is not left with part of a set.
            scope.Rollback();
            return;
        }
        Implant* implant = scene->GetCurrentImplant();
        if (implant) {
            // ImplantOnTooth searches by this number, so without it a later run would not notice
            // that the tooth is taken.
            implant->GetImplantParameters().toothNumber = mark.m_nKey;
            implant->GetImplantParameters().mandibular = mandibular;
            lastPlaced = implant;
        }
        if (waxUp)
            study->AddWaxUpTooth(std::to_wstring(mark.m_nKey), placement, static_cast<float>(bodyOffset), true);
    }
    // A single new implant is announced as selected. After several marks the selection is cleared
    // instead, so that the last one placed is not singled out.
    if (marks.size() == 1 && lastPlaced)
        emit ImplantSelected(lastPlaced, false, false);
    else if (marks.size() > 1)
        scene->ClearSelectedImplant(true);
}

} // namespace Tovo::Implants
