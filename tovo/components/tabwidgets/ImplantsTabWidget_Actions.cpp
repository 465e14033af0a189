// The implant list's context menu and what its entries do to the current implant.
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"

#include "tovo/components/ListWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryJobCheckImplantsSafetyZones.h"
#include "tovo/geometry/exporters/ImplantExporter.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/math/Color.h"
#include "tovo/math/Vector.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QColorDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>

namespace Tovo::Components {

// Builds the context menu for the implant row under the cursor and carries out its entries on the
// current implant of the active scene. The clicked row is made current before the menu opens, and
// the handlers look that implant up again through CurrentImplant or Scene instead of being handed
// a row. Handlers that need the implant itself return when there is none, so a non-null
// CurrentImplant also vouches for Scene and m_Study in the lines after it. Handlers that swap the
// model, add a copy or write to the library notify the study themselves.
void ImplantsTabWidget::ImplantsCustomContextMenuRequestedSlot(const QPoint& position)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || scene->GetImplants().empty())
        return;
    const QModelIndex index = m_List->indexAt(position);
    if (!index.isValid())
        return;
    // The menu entries act on the current implant, so the clicked row has to become current before
    // the menu is filled; otherwise Remove or Duplicate would hit the implant selected earlier.
    ImplantsCurrentRowChanged(index.row());
    QMenu menu(this);
    menu.addActions({m_ChangeName, m_Remove, m_ChangeColor, m_Replace, m_Edit, m_ImportToLibrary});
    menu.addSeparator();
    menu.addActions({m_UploadSleeve, m_UploadInsert});
    if (Implants::Implant* implant = scene->GetCurrentImplant()) {
        // One of the pair is offered, depending on whether layer 11 holds mesh data. A missing
        // definition, a missing layer and an empty mesh all lead to the add entry.
        if (m_AddScanBody && m_RemoveScanBody) {
            const Implants::ImplantLayer* scanBody =
                implant->GetDefinition() ? implant->GetDefinition()->GetLayer(11) : nullptr;
            menu.addSeparator();
            menu.addAction(scanBody && !scanBody->GetMeshData().empty() ? m_RemoveScanBody : m_AddScanBody);
        }
        menu.addSeparator();
        // The entry offers the opposite jaw: with mandibular at 1 it is the maxillary action, with
        // 0 the mandibular one.
        menu.addAction(implant->GetImplantParameters().mandibular != 0 ? m_SetMaxillary : m_SetMandibular);
        // The leading implant gets neither entry, and aligning is offered only when there is a
        // leader to align to. The leading abutment below is a separate role, so an implant may
        // lead in one and follow in the other.
        if (!implant->IsLeading()) {
            menu.addSeparator();
            menu.addAction(m_SetLeading);
            if (scene->GetLeadingImplant())
                menu.addAction(m_MakeParallel);
        }
        if (!implant->IsLeadingAbutment()) {
            menu.addSeparator();
            menu.addAction(m_SetLeadingAbutment);
            if (scene->GetLeadingAbutmentImplant())
                menu.addAction(m_MakeAbutmentParallel);
        }
        menu.addSeparator();
        menu.addAction(m_Duplicate);
    }
    // The position is in viewport coordinates, the same ones indexAt took above, so it is the
    // viewport and not the list widget that maps it to the screen.
    menu.exec(m_List->viewport()->mapToGlobal(position));
}

void ImplantsTabWidget::ChangeImplantNameFromListActionTriggered()
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    bool confirmed = false;
    const QString name = QInputDialog::getText(this, tr("Change name"), tr("New name:"), QLineEdit::Normal,
                                               QString::fromStdWString(implant->GetName()), &confirmed);
    // The flag, not the text, tells cancelling from accepting, so an accepted empty name is passed
    // on as well.
    if (confirmed)
        Scene()->SetSelectedImplantName(name.toStdWString());
}

void ImplantsTabWidget::ChangeImplantColorActionTriggered()
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    const Math::Color& colour = implant->GetImplantParameters().color;
    const QColor chosen =
        QColorDialog::getColor(QColor(colour.Red255(), colour.Green255(), colour.Blue255()), this, QString());
    // A cancelled dialog returns an invalid colour and changes nothing. The dialog is opened with
    // channels of 0 to 255, but the colour is stored as fractions: 255 becomes 1.0 and 51 becomes
    // 0.2, with alpha fixed at 1.
    if (chosen.isValid())
        Scene()->SetSelectedImplantColor(Math::Color(static_cast<float>(chosen.redF()),
                                                     static_cast<float>(chosen.greenF()),
                                                     static_cast<float>(chosen.blueF()), 1.0f));
}

void ImplantsTabWidget::RemoveImplantFromListActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->RemoveCurrentImplant();
}

void ImplantsTabWidget::ImportImplantToLibraryActionTriggered()
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition())
        return;
    const Implants::ImplantSettings& definition = *implant->GetDefinition();
    Implants::ImplantsLibrary& library = Implants::ImplantsLibrary::Instance();
    Implants::ImplantSettings copy;
    copy.CopyFrom(definition);
    // An entry counts as the same implant when producer, line and name all match. Answering No or
    // Cancel then leaves the library untouched.
    if (library.ContainsImplant(definition.GetProducer(), definition.GetLine(), definition.GetName())) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, tr("Import implant to library"), tr("Implant with that name already exists. Overwrite ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes)
            return;
        copy.SetName(implant->GetName());
        library.ReplaceImplant(library.FindImplant(definition.GetProducer(), definition.GetLine(), definition.GetName()),
                               copy);
    } else {
        library.AddImplant(copy);
    }
    m_Study->NotifyControls();
}

void ImplantsTabWidget::UploadImplantLayer(int layer)
{
    if (Implants::Implant* implant = CurrentImplant()) {
        Geometry::Exporters::ImplantExporter exporter;
        exporter.Upload(implant, layer, this);
    }
}

void ImplantsTabWidget::SetAsMandibularActionTriggered()
{
    SetCurrentImplantJaw(1);
}

void ImplantsTabWidget::SetAsMaxillaryActionTriggered()
{
    SetCurrentImplantJaw(0);
}

void ImplantsTabWidget::SetCurrentImplantJaw(int mandibular)
{
    // An undo step like every other edit, which also marks the study as changed so that the
    // jaw is not lost on closing.
    if (Implants::Implant* implant = CurrentImplant())
        implant->ModifyState(nullptr, [mandibular](Implants::ImplantParameters& state) { state.mandibular = mandibular; });
}

// This slot and the three after it differ only in the library search they pass on; the replacement
// itself is shared.
void ImplantsTabWidget::NarrowImplantActionTriggered()
{
    ReplaceByLibraryNeighbour(&Implants::ImplantsLibrary::GetNarrowerImplant);
}

void ImplantsTabWidget::WidenImplantActionTriggered()
{
    ReplaceByLibraryNeighbour(&Implants::ImplantsLibrary::GetWiderImplant);
}

void ImplantsTabWidget::ShortenImplantActionTriggered()
{
    ReplaceByLibraryNeighbour(&Implants::ImplantsLibrary::GetShorterImplant);
}

void ImplantsTabWidget::LengthenImplantActionTriggered()
{
    ReplaceByLibraryNeighbour(&Implants::ImplantsLibrary::GetLongerImplant);
}

void ImplantsTabWidget::ReplaceByLibraryNeighbour(LibraryNeighbour neighbour)
{
    Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition())
        return;
    Implants::ImplantsLibrary& library = Implants::ImplantsLibrary::Instance();
    // The search starts from the implant's present definition, so repeated calls step through the
    // sizes one model at a time until it returns null at the end of the range.
    const Implants::ImplantSettings* found = (library.*neighbour)(*implant->GetDefinition());
    if (!found)
        return;
    // Taken again by position, which brings the model's mesh files along.
    const Implants::ImplantSettings* model =
        library.GetImplant(library.FindImplant(found->GetProducer(), found->GetLine(), found->GetName()));
    if (!model)
        return;
    implant->SetParameters(*model, nullptr);
    m_Study->NotifyControls();
    m_Study->UpdateGeometry();
}

void ImplantsTabWidget::SetLeadingActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetCurrentImplantLeading();
}

void ImplantsTabWidget::SetLeadingAbutmentActionTriggered()
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetCurrentAbutmentLeading();
}

void ImplantsTabWidget::AlignToLeadingActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    // The scene aligns a list of implant positions, here a list of one. Checking the current
    // implant first keeps an index that points at no implant from being passed.
    if (scene && scene->GetCurrentImplant())
        scene->AlignImplantsToLeading({scene->GetParameters().currentImplantIndex});
}

void ImplantsTabWidget::AlignAbutmentToLeadingActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    // Without a scene the condition stops early and no warning appears; the message is shown only
    // when the scene reports that the alignment failed.
    if (scene && !scene->AlignAbutmentToLeading())
        QMessageBox::warning(nullptr, tr("Warning"),
                             tr("Can not align selected abutment: top segment angle would be too wide"));
}

void ImplantsTabWidget::DuplicateImplantActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    auto* copy = new Implants::Implant(*implant);
    // The copy is shifted by 5 along X so that it does not lie exactly inside its source.
    copy->Translate(Math::Vector(5.0f, 0.0f, 0.0f), false, nullptr);
    std::vector<Implants::Implant*>& implants = scene->GetImplants();
    // The command is built before the copy joins the list, because the list's size is then the
    // index the copy will get: with three implants it records 3. After push_back it would record
    // 4. The scene's list and the command both hold this raw pointer, so it must not be deleted
    // here.
    History::HistoryManager::GetInstance()->AddCommand(new History::Implants::HistoryCommandImplant(
        nullptr, History::Implants::HistoryCommandImplant::Added, scene, copy, static_cast<int>(implants.size())));
    implants.push_back(copy);
    Geometry::GeometryJobCheckImplantsSafetyZones::UpdateImplantSafetyZoneConflicts(scene, copy);
    m_Study->UpdateGeometry();
    m_Study->NotifyControls();
}

void ImplantsTabWidget::ToggleSelectedImplantMovementLock()
{
    // This flips a flag on a single implant and asks for no password, unlike
    // LockImplantsActionTriggered, which deals with the scene's implants.
    if (Implants::Implant* implant = CurrentImplant())
        implant->SetLocked(!implant->IsLocked());
}

} // namespace Tovo::Components
