/*
 * Replays the measurement wizard's edits: template files, the entries of the chosen template, the
 * template choice and the measurement a run creates. Swap works on the wizard's live lists,
 * rebuilds the affected widgets and, for paired kinds, flips kind so that the next call does the
 * reverse. A deleted template stays on disk under another suffix until Release removes it.
 * BeginUpdate and EndUpdate switch the wizard's recording off and on around the exchange.
 */
#include "tovo/history/measurements/HistoryCommandMeasurementTemplate.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>

#include <algorithm>
#include <utility>

namespace Tovo::History::Measurements {

namespace {

// The path with its file-name suffix from replaced by to (nothing else of the path changes).
std::wstring WithSuffix(const std::wstring& path, const std::wstring& from, const std::wstring& to)
{
    // The match is case sensitive and only at the end: "a.xml" with .xml to .del gives "a.del",
    // while "a.XML" comes back unchanged.
    if (path.size() < from.size() || path.compare(path.size() - from.size(), from.size(), from) != 0)
        return path;
    return path.substr(0, path.size() - from.size()) + to;
}

} // namespace

HistoryCommandMeasurementTemplate::HistoryCommandMeasurementTemplate(HistorySet* owner,
                                                                     Components::MeasurementsWizard* wizard,
                                                                     int index, Kind kind)
    : HistoryCommand(owner), wizard(wizard), kind(kind), index(index)
{
    // With no wizard or a negative index nothing is captured, and the held copies stay empty.
    if (!wizard || index < 0)
        return;
    const auto i = static_cast<size_t>(index);
    // These range tests depend on the order in which Kind is declared: the template kinds come up
    // to TemplateRenamed, and the entry kinds lie between EntryAdded and EntryChanged. A new
    // enumerator must respect that.
    if (kind <= TemplateRenamed && i < wizard->GetTemplateList().size())
        entry = wizard->GetTemplateList()[i];
    else if (kind >= EntryAdded && kind <= EntryChanged && i < wizard->GetEntries().size())
        item = wizard->GetEntries()[i];
    else if (kind == RunMeasurementAdded) {
        Tovo::Geometry::Geometry* scene = Scene();
        if (scene && i < scene->GetMeasurements().size())
            measurement = scene->GetMeasurements()[i];
    }
}

// Two positions are enough here, because exchanging the same two entries again restores the order;
// no entry is copied.
HistoryCommandMeasurementTemplate::HistoryCommandMeasurementTemplate(HistorySet* owner,
                                                                     Components::MeasurementsWizard* wizard,
                                                                     int index, int secondIndex)
    : HistoryCommand(owner), wizard(wizard), kind(EntriesExchanged), index(index), secondIndex(secondIndex)
{
}

Tovo::Geometry::Geometry* HistoryCommandMeasurementTemplate::Scene() const
{
    Studies::Study* study = wizard ? wizard->GetStudy() : nullptr;
    return study ? study->GetActiveGeometry() : nullptr;
}

void HistoryCommandMeasurementTemplate::BeginUpdate()
{
    if (!wizard || !wizard->GetStudy())
        return;
    // Swap drives the wizard's own widgets and setters, so recording is off until EndUpdate turns
    // it on again.
    wizard->SetRecordHistory(false);
    if (Tovo::Geometry::Geometry* scene = Scene())
        scene->BeginHistoryUpdate();
}

void HistoryCommandMeasurementTemplate::EndUpdate()
{
    if (!wizard || !wizard->GetStudy())
        return;
    wizard->SetRecordHistory(true);
    // The scene is looked up again instead of being remembered, so the counter balances only if
    // the study's active geometry is the same as in BeginUpdate.
    if (Tovo::Geometry::Geometry* scene = Scene()) {
        scene->EndHistoryUpdate();
        scene->UpdateState();
        scene->UpdateGeometry();
    }
}

void HistoryCommandMeasurementTemplate::Release()
{
    // Only a template still deleted loses its file for good; once restored, the file is in use
    // again and is kept.
    if (kind == TemplateDeleted && !entry.path.empty() && QFile::exists(QString::fromStdWString(entry.path)))
        Utils::DeleteFile(entry.path);
    if (kind == RunMeasurementRemoved)
        delete measurement;
    // Clearing the pointer and the path leaves a repeated Release with nothing to delete.
    measurement = nullptr;
    entry.path.clear();
}

void HistoryCommandMeasurementTemplate::RefillCombo(int chosen)
{
    QComboBox* combo = wizard->GetTemplateCombo();
    combo->clear();
    combo->addItems(wizard->GetTemplateNames());
    // The row is clamped to the last one: row 3 with three names left selects row 2. With no names
    // the result is -1, which means no selection.
    combo->setCurrentIndex(std::min(chosen, combo->count() - 1));
}

void HistoryCommandMeasurementTemplate::EntriesChanged()
{
    QListWidget* list = wizard->GetPointList();
    list->clear();
    for (const Components::MeasurementTemplateEntry& e : wizard->GetEntries())
        list->addItem(QString::fromStdWString(Components::MeasurementsWizard::GetEntryText(e)));
    // The combo row is used as an index into the template list, so both must have the same order.
    // The changed entries are written to that template's file at once.
    const int current = wizard->GetTemplateCombo()->currentIndex();
    if (current >= 0 && static_cast<size_t>(current) < wizard->GetTemplateList().size())
        wizard->SaveTemplate(wizard->GetTemplateList()[static_cast<size_t>(current)].path);
}

void HistoryCommandMeasurementTemplate::Swap()
{
    // A scene is found only through a wizard and its study, so past this check wizard needs no
    // test of its own.
    Tovo::Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    std::vector<Components::MeasurementTemplateEntry>& entries = wizard->GetEntries();
    const auto inEntries = [&](int i) { return i >= 0 && static_cast<size_t>(i) < entries.size(); };
    switch (kind) {
    case TemplateDeleted: {
        const std::wstring restored = WithSuffix(entry.path, L".del", L".xml");
        // The file is renamed before the list is read again, so that the list and the combo box
        // reflect the new name.
        Utils::RenameFile(entry.path, restored);
        entry.path = restored;
        wizard->ReadTemplateList();
        RefillCombo(index);
        kind = TemplateRestored;
        break;
    }
    case TemplateRestored: {
        // The row is taken from the combo box at this moment, and index and entry are refreshed
        // from it, so the next Swap restores this very file. Without a valid row the kind does not
        // flip.
        index = wizard->GetTemplateCombo()->currentIndex();
        std::vector<Components::MeasurementTemplateFile>& templates = wizard->GetTemplateList();
        if (index < 0 || static_cast<size_t>(index) >= templates.size())
            break;
        entry = templates[static_cast<size_t>(index)];
        const std::wstring deleted = WithSuffix(entry.path, L".xml", L".del");
        Utils::RenameFile(entry.path, deleted);
        entry.path = deleted;
        // The list and the combo box stay in step: the deleted template leaves both.
        wizard->ReadTemplateList();
        RefillCombo(index);
        kind = TemplateDeleted;
        break;
    }
    case TemplateRenamed: {
        const int current = wizard->GetTemplateCombo()->currentIndex();
        std::vector<Components::MeasurementTemplateFile>& templates = wizard->GetTemplateList();
        if (current < 0 || static_cast<size_t>(current) >= templates.size())
            break;
        Components::MeasurementTemplateFile& renamed = templates[static_cast<size_t>(current)];
        // Only the names trade places; the path stays, so the same file is saved under its other
        // name. The kind stays too, as a second exchange undoes the first.
        std::swap(entry.name, renamed.name);
        wizard->SetTemplateName(renamed.name);
        wizard->SaveTemplate(renamed.path);
        // renamed refers to a slot in the vector, and sorting may put another template there. The
        // copied path identifies the template afterwards.
        const std::wstring path = renamed.path;
        Components::MeasurementsWizard::SortTemplateList(templates);
        const auto found = std::find_if(templates.begin(), templates.end(),
                                        [&](const Components::MeasurementTemplateFile& f) { return f.path == path; });
        index = static_cast<int>(found - templates.begin());
        RefillCombo(index);
        break;
    }
    case EntryAdded:
        if (!inEntries(index))
            break;
        // The entry is copied as it is now, before the erase, so that later changes to it survive
        // the reinsertion.
        item = entries[static_cast<size_t>(index)];
        entries.erase(entries.begin() + index);
        EntriesChanged();
        kind = EntryRemoved;
        break;
    case EntryRemoved:
        // The limit is looser than inEntries because inserting at the end is allowed: with three
        // entries, index 3 is valid here but not for a removal.
        if (index < 0 || static_cast<size_t>(index) > entries.size())
            break;
        entries.insert(entries.begin() + index, item);
        EntriesChanged();
        kind = EntryAdded;
        break;
    case EntryChanged:
        if (!inEntries(index))
            break;
        std::swap(item, entries[static_cast<size_t>(index)]);
        EntriesChanged();
        break;
    case EntriesExchanged:
        if (!inEntries(index) || !inEntries(secondIndex))
            break;
        std::swap(entries[static_cast<size_t>(index)], entries[static_cast<size_t>(secondIndex)]);
        std::swap(index, secondIndex);
        EntriesChanged();
        break;
    case TemplateChosen: {
        // The row is read before it is replaced, so each Swap returns to the choice the last one
        // left.
        const int previous = wizard->GetTemplateCombo()->currentIndex();
        wizard->GetTemplateCombo()->setCurrentIndex(index);
        index = previous;
        break;
    }
    case RunMeasurementAdded: {
        // The run's own measurement leaves the list, wherever it stands, and nothing else.
        std::vector<Tovo::Measurements::Measurement*>& measurements = scene->GetMeasurements();
        // The search goes by pointer because the position may have changed since the run.
        const auto found = std::find(measurements.begin(), measurements.end(), measurement);
        if (!measurement || found == measurements.end())
            break;
        measurements.erase(found);
        for (Components::MeasurementTemplateEntry& e : entries)
            e.measured = false;
        EntriesChanged();
        // From here the command owns the measurement, and Release deletes it unless another Swap
        // puts it back.
        kind = RunMeasurementRemoved;
        break;
    }
    case RunMeasurementRemoved:
        if (!measurement)
            break;
        // It goes to the end and not to its former place; the removal above does not rely on the
        // position.
        scene->GetMeasurements().push_back(measurement);
        for (Components::MeasurementTemplateEntry& e : entries)
            e.measured = true;
        EntriesChanged();
        kind = RunMeasurementAdded;
        break;
    }
}

} // namespace Tovo::History::Measurements
