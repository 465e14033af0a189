// The Measurements tab's measurement programs: the program and item lists, their menus, and
// the creation, naming, import, export, removal and running of programs and items. The scene's
// program list records every change as an undo step.
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MacroProgramItemDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/utils/Files.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>

namespace Tovo::Components {

namespace {

Measurements::MacroProgramList* Programs(Geometry::Geometry* scene)
{
    return scene ? scene->GetMacroPrograms() : nullptr;
}

// The item type the dialog shows: 0 point to point, 1 angle, 2 overjet, 3 overbite.
int ChosenType(const MacroProgramItemDialog& dialog)
{
    if (dialog.IsAngle())
        return 1;
    if (dialog.IsOverbite())
        return 3;
    return dialog.IsOverjet() ? 2 : 0;
}

// A path from a file dialog; the folder becomes the open path when one was chosen.
template <class Ask>
QString AskMacroPath(Ask ask)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QString path = ask(QString::fromStdWString(settings.GetOpenPath()));
    if (!path.isEmpty())
        settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    return path;
}

} // namespace

void MeasurementsTabWidget::RefreshMacroLists(Geometry::Geometry* scene)
{
    Measurements::MacroProgramList* programs = Programs(scene);
    m_Updating = true;
    m_MacroProgramList->clear();
    m_MacroItemList->clear();
    if (programs) {
        for (const Measurements::MacroProgram* program : programs->GetPrograms())
            m_MacroProgramList->addItem(QString::fromStdWString(program->GetName()));
        m_MacroProgramList->setCurrentRow(programs->GetCurrentProgramIndex());
        if (const Measurements::MacroProgram* program = programs->GetCurrentProgram()) {
            for (const Measurements::MacroProgramItem* item : program->GetItems()) {
                const Measurements::Measurement* measurement = item->GetMeasurement();
                auto* row = new QListWidgetItem(measurement ? QString::fromStdWString(measurement->GetDisplayText()) : QString());
                row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
                row->setCheckState(measurement && measurement->IsVisible() ? Qt::Checked : Qt::Unchecked);
                m_MacroItemList->addItem(row);
            }
            m_MacroItemList->setCurrentRow(programs->GetCurrentItemIndex());
        }
    }
    m_Updating = false;
}

void MeasurementsTabWidget::AddMacroProgramActionTriggered()
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    if (!programs)
        return;
    QString name = tr("Macro program");
    if (AskName(tr("Add new macro"), tr("Macro name:"), name))
        programs->AppendProgram(name.toStdWString());
}

void MeasurementsTabWidget::AddMacroProgramItemActionTriggered()
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    if (!programs)
        return;
    auto* dialog = new MacroProgramItemDialog(nullptr);
    if (dialog->exec() == QDialog::Accepted)
        programs->AppendItem(dialog->GetName().toStdWString(), ChosenType(*dialog));
    delete dialog;
}

void MeasurementsTabWidget::UpdateMacroProgramItemNameAndTypeActionTriggered()
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    const Measurements::Measurement* measurement = programs ? programs->GetCurrentItemMeasurement() : nullptr;
    if (!measurement)
        return;
    auto* dialog = new MacroProgramItemDialog(this);
    switch (programs->GetCurrentItemType()) {
    case 1:
        dialog->SetAngle();
        break;
    case 2:
        dialog->SetOverjet();
        break;
    case 3:
        dialog->SetOverbite();
        break;
    default:
        dialog->SetPointToPoint();
        break;
    }
    dialog->SetName(QString::fromStdWString(measurement->GetName()));
    if (dialog->exec() == QDialog::Accepted)
        programs->ChangeCurrentItem(dialog->GetName().toStdWString(), ChosenType(*dialog));
    delete dialog;
}

void MeasurementsTabWidget::ChangeMacroProgramNameActionTriggered()
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    const Measurements::MacroProgram* program = programs ? programs->GetCurrentProgram() : nullptr;
    if (!program)
        return;
    QString name = QString::fromStdWString(program->GetName());
    if (AskName(tr("Change name"), tr("New name:"), name))
        programs->RenameCurrentProgram(name.toStdWString());
}

void MeasurementsTabWidget::ImportMacroProgramActionTriggered()
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    if (!programs)
        return;
    const QString path = AskMacroPath([this](const QString& folder) {
        return QFileDialog::getOpenFileName(this, tr("Import macro"), folder, tr("XML (*.xml)"));
    });
    if (!path.isEmpty())
        programs->Import(path.toStdWString());
}

void MeasurementsTabWidget::ExportMacroProgramActionTriggered()
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    if (!programs || !programs->GetCurrentProgram())
        return;
    const QString path = AskMacroPath([this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, tr("Export macro"), folder, tr("XML (*.xml)"));
    });
    if (!path.isEmpty() && !programs->ExportCurrentProgram(path.toStdWString()))
        QMessageBox::warning(this, tr("Export macro"),
                             tr("The macro could not be written to %1. The file there is left as it was.")
                                 .arg(QDir::toNativeSeparators(path)));
}

void MeasurementsTabWidget::MacroProgramCurrentRowChanged(int row)
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()); programs && !m_Updating)
        programs->SelectProgram(row);
}

void MeasurementsTabWidget::MacroProgramItemCurrentRowChanged(int row)
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()); programs && !m_Updating)
        programs->SelectItem(row);
}

void MeasurementsTabWidget::MacroItemsListChanged(QListWidgetItem* item)
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    if (!programs || !item || m_Updating)
        return;
    if (Measurements::Measurement* measurement = programs->GetCurrentItemMeasurement())
        measurement->SetVisible(item->checkState() == Qt::Checked, nullptr);
}

void MeasurementsTabWidget::RemoveMacroProgramActionTriggered()
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()); programs && !m_Updating)
        programs->RemoveCurrentProgram();
}

void MeasurementsTabWidget::RemoveMacroProgramItemActionTriggered()
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()); programs && !m_Updating)
        programs->RemoveCurrentItem();
}

void MeasurementsTabWidget::DoMacroProgramItemActionTriggered()
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()); programs && !m_Updating)
        programs->SelectItem(programs->GetCurrentItemIndex());
}

void MeasurementsTabWidget::UpdateMacroProgramItemPositionActionTriggered()
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()))
        programs->StoreViewInCurrentItem();
}

void MeasurementsTabWidget::ClearMacroProgramItemMeasurementPointsActionTriggered()
{
    if (Measurements::MacroProgramList* programs = Programs(Scene()))
        programs->ClearCurrentItemPoints();
}

void MeasurementsTabWidget::MacroProgramContextMenuRequestedSlot(const QPoint& pos)
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    if (!programs || programs->GetPrograms().empty())
        return;
    ExecMenu(m_MacroProgramList, pos, {m_ChangeMacroName, m_RemoveMacro, nullptr, m_ExportMacro});
}

void MeasurementsTabWidget::MacroProgramItemContextMenuRequestedSlot(const QPoint& pos)
{
    Measurements::MacroProgramList* programs = Programs(Scene());
    const Measurements::MacroProgram* program = programs ? programs->GetCurrentProgram() : nullptr;
    if (!program || program->GetItems().empty())
        return;
    ExecMenu(m_MacroItemList, pos,
             {m_DoMacroItem, m_ChangeMacroItem, m_UpdateMacroItemPosition, m_ClearMacroItemPoints, nullptr,
              m_RemoveMacroItem});
}

} // namespace Tovo::Components
