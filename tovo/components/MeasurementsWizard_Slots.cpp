// The templates window's slots: entry edits, the template library (new, rename, delete, import,
// export, choice) and the run that places the entries on the active scene.
#include "tovo/components/MeasurementsWizard.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandMeasurementTemplate.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace Tovo::Components {

namespace {

using Command = History::Measurements::HistoryCommandMeasurementTemplate;

// The pick mode in which every picked point becomes a reference point without an undo step.
constexpr int TemplateRunPickMode = 38;

QString OpenPath() { return QString::fromStdWString(ApplicationSettings::Settings::Instance().GetOpenPath()); }

// The first selected row of the list; -1 without a selection.
int FirstSelectedRow(const QListWidget& list)
{
    int first = -1;
    for (const QListWidgetItem* item : list.selectedItems()) {
        const int row = list.row(item);
        if (first < 0 || row < first)
            first = row;
    }
    return first;
}

// Runs change with the window's history recording switched off.
template <class Change>
void WithoutHistory(MeasurementsWizard& wizard, Change change)
{
    const bool record = wizard.IsRecordingHistory();
    wizard.SetRecordHistory(false);
    change();
    wizard.SetRecordHistory(record);
}

} // namespace

void MeasurementsWizard::Record(int kind, int index, int second)
{
    if (!m_RecordHistory)
        return;
    auto* command = kind == Command::EntriesExchanged ? new Command(nullptr, this, index, second)
                                                      : new Command(nullptr, this, index, static_cast<Command::Kind>(kind));
    History::HistoryManager::GetInstance()->AddCommand(command);
    if (m_Study)
        m_Study->NotifyControls();
}

// ---- Entries -----------------------------------------------------------------------------------

void MeasurementsWizard::SelectPointOnClick(int row)
{
    if (m_Entries.empty())
        return;
    const bool entry = row >= 0;
    m_AddPointButton->setText(m_Running ? QString() : entry ? tr("Update point") : tr("Add point"));
    if (!m_Running) {
        m_RemovePointButton->setEnabled(entry);
        m_DeselectButton->setEnabled(entry);
    }
    if (!entry) {
        for (QListWidgetItem* item : m_PointList->selectedItems())
            item->setSelected(false);
        ClearPointEditors();
        return;
    }
    if (row >= m_PointList->count() || static_cast<std::size_t>(row) >= m_Entries.size())
        return;
    const MeasurementTemplateEntry& shown = m_Entries[static_cast<std::size_t>(row)];
    m_PointNameEdit->setText(QString::fromStdWString(shown.name));
    m_KindCombo->setCurrentIndex(shown.kind); // a kind the combo does not offer leaves it without a current item
    m_DescriptionEdit->setText(QString::fromStdWString(shown.description));
    m_PointList->item(row)->setSelected(true);
}

void MeasurementsWizard::AddPointClickedSlot()
{
    const int selected = FirstSelectedRow(*m_PointList);
    const auto fill = [this](MeasurementTemplateEntry& entry) {
        entry.name = m_PointNameEdit->text().toStdWString();
        entry.description = m_DescriptionEdit->text().toStdWString();
        entry.kind = m_KindCombo->currentIndex();
    };
    if (selected < 0) {
        MeasurementTemplateEntry entry;
        fill(entry);
        m_PointList->addItem(QString::fromStdWString(GetEntryText(entry)));
        m_Entries.push_back(entry);
        Record(Command::EntryAdded, static_cast<int>(m_Entries.size()) - 1);
    } else {
        Record(Command::EntryChanged, selected);
        fill(m_Entries[static_cast<std::size_t>(selected)]);
        RefreshEntryText(selected);
    }
    SaveTemplate(CurrentTemplatePath());
    WithoutHistory(*this, [this] {
        m_PointList->setCurrentRow(-1);
        ClearPointEditors();
        SetControlsEnabled(true);
    });
}

void MeasurementsWizard::RemovePointClickedSlot()
{
    const int selected = FirstSelectedRow(*m_PointList);
    if (selected >= 0 && static_cast<std::size_t>(selected) < m_Entries.size()) {
        Record(Command::EntryRemoved, selected);
        m_Entries.erase(m_Entries.begin() + selected);
        delete m_PointList->takeItem(selected);
        ClearPointEditors();
    }
    SaveTemplate(CurrentTemplatePath());
    SetControlsEnabled(true);
}

void MeasurementsWizard::MovePointUpClickedSlot()
{
    const int selected = FirstSelectedRow(*m_PointList);
    if (selected > 0) {
        Record(Command::EntriesExchanged, selected, selected - 1);
        std::swap(m_Entries[static_cast<std::size_t>(selected)], m_Entries[static_cast<std::size_t>(selected - 1)]);
        m_PointList->insertItem(selected - 1, m_PointList->takeItem(selected));
        m_PointList->setCurrentRow(selected - 1);
    }
    SaveTemplate(CurrentTemplatePath());
}

void MeasurementsWizard::MovePointDownClickedSlot()
{
    const int selected = FirstSelectedRow(*m_PointList);
    if (selected >= 0 && selected + 1 < m_PointList->count()) {
        Record(Command::EntriesExchanged, selected, selected + 1);
        std::swap(m_Entries[static_cast<std::size_t>(selected)], m_Entries[static_cast<std::size_t>(selected + 1)]);
        m_PointList->insertItem(selected + 1, m_PointList->takeItem(selected));
        m_PointList->setCurrentRow(selected + 1);
    }
    SaveTemplate(CurrentTemplatePath());
}

void MeasurementsWizard::DeselectPointClickedSlot()
{
    m_PointList->setCurrentRow(-1);
}

// ---- The template library ----------------------------------------------------------------------

void MeasurementsWizard::TemplateNameComboBoxIndexChanged(int index)
{
    if (index == m_CurrentTemplate || index < 0 || static_cast<std::size_t>(index) >= m_Templates.size())
        return;
    LoadTemplate(m_Templates[static_cast<std::size_t>(index)].path);
    SetControlsEnabled(true);
    Record(Command::TemplateChosen, m_CurrentTemplate);
    m_CurrentTemplate = index;
}

void MeasurementsWizard::TemplateNameIndexActivated(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_Templates.size())
        m_CurrentTemplate = index;
}

void MeasurementsWizard::ChooseTemplate(const std::wstring& path)
{
    const auto found = std::find_if(m_Templates.begin(), m_Templates.end(),
                                    [&](const MeasurementTemplateFile& file) { return file.path == path; });
    if (found != m_Templates.end())
        m_TemplateCombo->setCurrentIndex(static_cast<int>(found - m_Templates.begin()));
}

void MeasurementsWizard::ReloadLibrary()
{
    ReadTemplateList();
    RefillCombo();
    // The combo shows the first template: the window shows it too, whichever it was before.
    const std::wstring path = CurrentTemplatePath();
    if (!path.empty())
        LoadTemplate(path);
    SetControlsEnabled(true);
}

void MeasurementsWizard::NewTemplateClickedSlot()
{
    bool accepted = false;
    const QString name =
        QInputDialog::getText(this, tr("New template"), tr("Name"), QLineEdit::Normal, QString(), &accepted);
    if (!accepted || name.isEmpty())
        return;
    m_Entries.clear();
    m_PointList->clear();
    m_TemplateName = name.toStdWString();
    const std::wstring path = MakeNewTemplatePath();
    SaveTemplate(path);
    ReadTemplateList();
    RefillCombo();
    ChooseTemplate(path);
    SetControlsEnabled(true);
}

void MeasurementsWizard::TemplateNameEditClicked()
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Rename template"), tr("Name"), QLineEdit::Normal,
                                               m_TemplateCombo->currentText(), &accepted);
    const int i = m_TemplateCombo->currentIndex();
    if (!accepted || name.isEmpty() || name.toStdWString() == m_TemplateName || i < 0 ||
        static_cast<std::size_t>(i) >= m_Templates.size())
        return;
    Record(Command::TemplateRenamed, i);
    m_TemplateName = name.toStdWString();
    MeasurementTemplateFile& renamed = m_Templates[static_cast<std::size_t>(i)];
    SaveTemplate(renamed.path);
    renamed.name = m_TemplateName;
    const std::wstring path = renamed.path;
    SortTemplateList(m_Templates);
    WithoutHistory(*this, [&] {
        RefillCombo();
        ChooseTemplate(path);
    });
}

void MeasurementsWizard::RemoveTemplateClickedSlot()
{
    const int i = m_TemplateCombo->currentIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= m_Templates.size())
        return;
    QMessageBox question(QMessageBox::Question, tr("Delete template"),
                         tr("Are you sure you want to permanently delete this template?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    MeasurementTemplateFile& removed = m_Templates[static_cast<std::size_t>(i)];
    const std::wstring deleted =
        QString::fromStdWString(removed.path).replace(QStringLiteral(".xml"), QStringLiteral(".del")).toStdWString();
    // A template whose file stays where it is stays in the library, and no step is recorded.
    if (!Utils::RenameFile(removed.path, deleted)) {
        Utils::WriteLog("MeasurementsWizard::RemoveTemplateClickedSlot rename error");
        return;
    }
    m_Entries.clear();
    m_PointList->clear();
    removed.path = deleted;
    Record(Command::TemplateDeleted, i);
    WithoutHistory(*this, [&] {
        ReadTemplateList();
        RefillCombo();
        m_TemplateCombo->setCurrentIndex(std::min(i, m_TemplateCombo->count() - 1));
        const std::wstring path = CurrentTemplatePath();
        if (!path.empty())
            LoadTemplate(path);
        m_CurrentTemplate = m_TemplateCombo->currentIndex();
        SetControlsEnabled(true);
    });
}

void MeasurementsWizard::ImportClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Import template"), OpenPath(), QStringLiteral("*.xml"));
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path) || !IsValidTemplate(path.toStdWString())) {
        QMessageBox::critical(this, tr("Invalid template"), tr("Selected file is not a valid template."));
        return;
    }
    const bool copied = Utils::CopyFile(path.toStdWString(), MakeNewTemplatePath());
    ReloadLibrary();
    if (copied)
        QMessageBox::information(this, tr("Import succeeded"), tr("Template has been successfully imported."));
    else
        QMessageBox::critical(this, tr("Import failed"), tr("An error occurred while importing template."));
}

void MeasurementsWizard::ExportClicked()
{
    QFileDialog dialog(this, tr("Export template"), OpenPath(), QStringLiteral("*.xml"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().front();
    const QString source = QString::fromStdWString(CurrentTemplatePath());
    bool exported = false;
    if (!source.isEmpty() && QFileInfo::exists(source)) {
        // Exporting onto the template's own file leaves it as it is.
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            exported = true;
        else {
            if (QFileInfo::exists(target))
                Utils::DeleteFile(target.toStdWString());
            exported = Utils::CopyFile(source.toStdWString(), target.toStdWString());
        }
    }
    if (exported)
        QMessageBox::information(this, tr("Export succeeded"), tr("Template has been successfully exported."));
    else
        QMessageBox::critical(this, tr("Export failed"), tr("An error occurred while exporting template."));
    ReloadLibrary();
}

// ---- Running a template ------------------------------------------------------------------------

void MeasurementsWizard::SetRunPickMode(Geometry::Geometry& scene, int mode)
{
    // The mode's undo record is dropped unexecuted: switching is no step of its own.
    History::HistorySet dropped;
    scene.SetPickingMode(mode, &dropped);
}

void MeasurementsWizard::SetRunButton(bool running)
{
    m_RunButton->setEnabled(true);
    m_RunButton->setIcon(MakeIcon(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetLayoutPath(
        running ? L"toolbar/stop.png" : L"toolbar/run.png"))));
    m_RunButton->setText(running ? tr("Stop") : tr("Run"));
}

void MeasurementsWizard::RunWizardClickedSlot()
{
    if (!m_Study) {
        QMessageBox::critical(this, tr("Error"), tr("Study doesn't exist."));
        return;
    }
    Geometry::Geometry* scene = m_Study->GetActiveGeometry();
    if (!scene) {
        QMessageBox::critical(this, tr("Error"), tr("Geometry doesn't exist."));
        return;
    }
    if (m_Entries.empty()) {
        QMessageBox::critical(this, tr("Error"), tr("Measurement list is empty"));
        return;
    }
    if (m_Running) {
        RemoveRunMeasurements();
        SetRunButton(false);
        // The run is over before the mode change notifies the tab, which calls SetStudy again.
        Geometry::Geometry* runScene = m_RunScene;
        EndRun(false);
        if (runScene)
            SetRunPickMode(*runScene, 0);
        return;
    }
    m_Running = true;
    SetControlsEnabled(false);
    m_RunSet = std::make_unique<History::HistorySet>();
    m_RunIndex = 0;
    m_SeenMeasurementCount = static_cast<int>(scene->GetMeasurements().size());
    m_RunScene = scene;
    m_RunMeasurements.clear();
    m_RunRecordCount = History::HistoryManager::GetInstance()->GetRecordCount();
    SetRunButton(true);
    SetRunPickMode(*scene, TemplateRunPickMode);
    SelectPointOnClick(0);
    ClearMeasuredPoints();
}

void MeasurementsWizard::SetStudy(Studies::Study* study)
{
    m_Study = study;
    if (!m_Running)
        return;
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (scene == m_RunScene) {
        TakeUpRunMeasurement();
        return;
    }
    // The run's scene is no longer the one shown (or is gone with its study): the run ends
    // without an undo step and touches that scene only while this study still holds it. The run
    // is over first: the mode change notifies the tab, which calls SetStudy again.
    Geometry::Geometry* runScene = m_RunScene;
    SetRunButton(false);
    EndRun(false);
    for (std::uint32_t i = 0; study && i < study->GetGeometryCount(); ++i)
        if (study->GetGeometry(static_cast<int>(i)) == runScene)
            SetRunPickMode(*runScene, 0);
}

void MeasurementsWizard::TakeUpRunMeasurement()
{
    Geometry::Geometry* scene = m_RunScene;
    const int count = static_cast<int>(scene->GetMeasurements().size());
    if (scene->GetParameters().pickMode != TemplateRunPickMode || count <= m_SeenMeasurementCount)
        return;
    m_SeenMeasurementCount = count;
    if (m_RecordHistory)
        m_RunSet->AddCommand(new Command(m_RunSet.get(), this, count - 1, Command::RunMeasurementAdded));
    auto* reference = dynamic_cast<Measurements::ReferencePointMeasurement*>(scene->GetMeasurements().back());
    if (!reference || static_cast<std::size_t>(m_RunIndex) >= m_Entries.size())
        return;
    MeasurementTemplateEntry& entry = m_Entries[static_cast<std::size_t>(m_RunIndex)];
    reference->GetCoordinates(entry.point.x, entry.point.y, entry.point.z, entry.offsets.x, entry.offsets.y,
                              entry.offsets.z);
    reference->Rename(entry.name, false);
    entry.measured = true;
    RefreshEntryText(m_RunIndex);
    m_RunMeasurements.push_back(reference);
    ++m_RunIndex;
    if (static_cast<std::size_t>(m_RunIndex) < m_Entries.size()) {
        SelectPointOnClick(m_RunIndex);
        return;
    }
    // The last entry is placed: the run is one undo step.
    m_RunIndex = m_SeenMeasurementCount = 0;
    SetRunPickMode(*scene, 0);
    std::unique_ptr<History::HistorySet> set = std::move(m_RunSet);
    m_RunMeasurements.clear();
    SetRunButton(false);
    EndRun(true);
    if (m_RecordHistory)
        History::HistoryManager::GetInstance()->PushSet(set.release());
    QMessageBox::information(this, tr("Success"), tr("All measurements have been added."));
}

void MeasurementsWizard::RemoveRunMeasurements()
{
    if (!m_RunScene)
        return;
    std::vector<Measurements::Measurement*>& measurements = m_RunScene->GetMeasurements();
    // A command recorded during the run (a rename, a visibility change) may name a placed point:
    // the points then go with an undo step that owns them, so that undoing that command finds
    // them alive.
    std::unique_ptr<History::HistorySet> removal;
    if (History::HistoryManager::GetInstance()->GetRecordCount() != m_RunRecordCount)
        removal = std::make_unique<History::HistorySet>();
    for (auto placed = m_RunMeasurements.rbegin(); placed != m_RunMeasurements.rend(); ++placed) {
        const auto found = std::find(measurements.begin(), measurements.end(), *placed);
        if (found == measurements.end())
            continue;
        const int index = static_cast<int>(found - measurements.begin());
        measurements.erase(found);
        if (History::HistoryCommand* command = removal ? (*placed)->MakeRemovalCommand(removal.get(), index) : nullptr)
            removal->AddCommand(command);
        else
            delete *placed;
    }
    if (removal && removal->GetCommandCount() > 0)
        History::HistoryManager::GetInstance()->PushSet(removal.release());
    m_RunMeasurements.clear();
    m_RunScene->UpdateState();
    m_RunScene->UpdateDrawing();
}

void MeasurementsWizard::EndRun(bool completed)
{
    // The set's commands only name the run's measurements: dropping it frees none of them.
    m_RunSet.reset();
    m_RunMeasurements.clear();
    m_RunScene = nullptr;
    m_RunIndex = m_SeenMeasurementCount = 0;
    m_Running = false;
    SetControlsEnabled(true);
    if (!completed)
        ClearMeasuredPoints();
    SelectPointOnClick(-1);
}

} // namespace Tovo::Components
