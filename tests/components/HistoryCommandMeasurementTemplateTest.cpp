// Undo and redo of the measurement templates window's edits, on a real window over template
// files in the measurements folder: deleting (the ".del" file and what clearing the history does
// with it), renaming, the entry edits with the file written after each, the template choice, and
// the measurements of a template run.
#include "tovo/history/measurements/HistoryCommandMeasurementTemplate.h"
#include "tests/geometry/SceneFixture.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MeasurementsWizard.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::MeasurementTemplateEntry;
using Components::MeasurementsWizard;
using Command = History::Measurements::HistoryCommandMeasurementTemplate;

// Each test does by hand what the window would do, then records the matching step and plays it
// through the shared history. The fixture gives it three template files on disk, a study and a
// real window that reads those files.
class MeasurementTemplateHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history is one object shared by all tests in the program, so steps left from an
        // earlier test must go before this one counts on its own.
        History::HistoryManager::GetInstance()->ClearHistory();
        folder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetMeasurementsFolder());
        // The folder is emptied first because the tests compare the complete list of file names in
        // it.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // The names are out of order on purpose: files are numbered as written, the window sorts
        // by name. So "Bravo" is 000000.xml but stands at index 1, and "Alpha" is 000001.xml at
        // index 0.
        const char* names[] = {"Bravo", "Alpha", "Delta"};
        for (int i = 0; i < 3; ++i)
            WriteTemplate(QStringLiteral("%1.xml").arg(i, 6, 10, QLatin1Char('0')), names[i]);
        study = std::make_unique<Studies::Study>(true);
        wizard = std::make_unique<MeasurementsWizard>(nullptr);
        wizard->SetStudy(study.get());
    }

    void TearDown() override
    {
        // Order matters: the recorded commands hold a plain pointer to the window, and dropping
        // them can delete files or free measurements. They go first, then the window, which was
        // handed the study, and the study last.
        History::HistoryManager::GetInstance()->ClearHistory();
        wizard.reset();
        study.reset();
    }

    void WriteTemplate(const QString& file, const char* name)
    {
        // The folder and the file name are joined as they are, so the folder setting has to end in
        // a separator.
        QFile out(folder + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("<?xml version=\"1.0\"?><Measurements name=\"") + name + "\"/>");
    }

    QStringList Combo() const
    {
        QStringList items;
        for (int i = 0; i < wizard->GetTemplateCombo()->count(); ++i)
            items << wizard->GetTemplateCombo()->itemText(i);
        return items;
    }

    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QStringList PointList() const
    {
        QStringList texts;
        for (int i = 0; i < wizard->GetPointList()->count(); ++i)
            texts << wizard->GetPointList()->item(i)->text();
        return texts;
    }

    // Takes the path from the list at the time of the call and gives the raw bytes, so that two
    // states of a file can be compared exactly. A file that cannot be opened gives an empty array.
    QByteArray FileOf(int templateIndex) const
    {
        QFile file(QString::fromStdWString(wizard->GetTemplateList()[size_t(templateIndex)].path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// The window's own steps are played by hand here: the combo box changes without the step
    /// the window records for a template chosen.
    void Choose(int index)
    {
        wizard->SetRecordHistory(false);
        wizard->GetTemplateCombo()->setCurrentIndex(index);
        wizard->SetRecordHistory(true);
    }
    void Refill(int index)
    {
        // Clearing and refilling a combo box changes its current index too, not just the last
        // call, so recording stays off across all three steps.
        wizard->SetRecordHistory(false);
        wizard->GetTemplateCombo()->clear();
        wizard->GetTemplateCombo()->addItems(wizard->GetTemplateNames());
        wizard->GetTemplateCombo()->setCurrentIndex(index);
        wizard->SetRecordHistory(true);
    }

    // The history takes over the command; the tests never delete one, they drop it through
    // ClearHistory.
    void Record(Command* command) { History::HistoryManager::GetInstance()->AddCommand(command); }
    void Undo() { History::HistoryManager::GetInstance()->Undo(); }
    void Redo() { History::HistoryManager::GetInstance()->Redo(); }

    QString folder;
    std::unique_ptr<Studies::Study> study;
    std::unique_ptr<MeasurementsWizard> wizard;
};

TEST_F(MeasurementTemplateHistory, ADeletedTemplateComesBackAndIsGoneForGoodWhenTheStepIsDropped)
{
    ASSERT_EQ(Combo(), QStringList({"Alpha", "Bravo", "Delta"}));
    // The window's deletion of "Bravo" (000000.xml): the file takes its ".del" name, then the
    // step is recorded and the list read again.
    Choose(1);
    // This is a reference into the window's list, so it is used only until ReadTemplateList builds
    // the list anew.
    auto& bravo = wizard->GetTemplateList()[1];
    // Cuts the four characters of ".xml" and adds the new ending: "000000.xml" becomes
    // "000000.del".
    const std::wstring deleted = bravo.path.substr(0, bravo.path.size() - 4) + L".del";
    ASSERT_TRUE(QFile::rename(QString::fromStdWString(bravo.path), QString::fromStdWString(deleted)));
    bravo.path = deleted;
    // Recorded while the entry still stands at index 1 and already carries the ".del" path; after
    // the list is read again, index 1 is "Delta".
    Record(new Command(nullptr, wizard.get(), 1, Command::TemplateDeleted));
    wizard->ReadTemplateList();
    Refill(1);
    ASSERT_EQ(Combo(), QStringList({"Alpha", "Delta"}));

    Undo();
    EXPECT_EQ(Files(), QStringList({"000000.xml", "000001.xml", "000002.xml"}));
    EXPECT_EQ(Combo(), QStringList({"Alpha", "Bravo", "Delta"}));
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 1);
    // Undo changes the combo box itself; were recording left off afterwards, the user's next
    // choices would make no steps.
    EXPECT_TRUE(wizard->IsRecordingHistory());
    Redo();
    EXPECT_EQ(Files(), QStringList({"000000.del", "000001.xml", "000002.xml"}));
    EXPECT_EQ(Combo(), QStringList({"Alpha", "Delta"}));
    EXPECT_EQ(wizard->GetTemplateList().size(), 2u) << "the list keeps in step with the combo box";

    // Dropped while deleted: the ".del" file goes.
    History::HistoryManager::GetInstance()->ClearHistory();
    EXPECT_EQ(Files(), QStringList({"000001.xml", "000002.xml"}));

    // Dropped after the deletion was undone: the template stays.
    Choose(0);
    auto& alpha = wizard->GetTemplateList()[0];
    const std::wstring alphaDeleted = alpha.path.substr(0, alpha.path.size() - 4) + L".del";
    ASSERT_TRUE(QFile::rename(QString::fromStdWString(alpha.path), QString::fromStdWString(alphaDeleted)));
    alpha.path = alphaDeleted;
    Record(new Command(nullptr, wizard.get(), 0, Command::TemplateDeleted));
    Undo();
    History::HistoryManager::GetInstance()->ClearHistory();
    // The undo gave 000001.xml its name back, so dropping the step must not remove it: only a step
    // dropped in its deleted state takes the file along.
    EXPECT_EQ(Files(), QStringList({"000001.xml", "000002.xml"}));
}

TEST_F(MeasurementTemplateHistory, UndoOfARenamePutsTheTemplateBackAtItsSortedPlace)
{
    // The window renames "Alpha" to "Echo": recorded first, then changed and sorted.
    Choose(0);
    // The step gets just an index, so it has to be made while entry 0 still carries the old name.
    Record(new Command(nullptr, wizard.get(), 0, Command::TemplateRenamed));
    auto& templates = wizard->GetTemplateList();
    // Copied, not referenced: sorting moves the template from index 0 to 2, and the path is what
    // still identifies it in the checks below.
    const std::wstring path = templates[0].path;
    templates[0].name = L"Echo";
    wizard->SetTemplateName(L"Echo");
    wizard->SaveTemplate(path);
    wizard->ReadTemplateList();
    Refill(2);
    ASSERT_EQ(Combo(), QStringList({"Bravo", "Delta", "Echo"}));

    Undo();
    EXPECT_EQ(Combo(), QStringList({"Alpha", "Bravo", "Delta"}));
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 0);
    EXPECT_EQ(wizard->GetTemplateList()[0].path, path);
    EXPECT_EQ(MeasurementsWizard::ReadTemplateName(path), L"Alpha") << "the file carries the old name again";
    Redo();
    EXPECT_EQ(Combo(), QStringList({"Bravo", "Delta", "Echo"}));
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 2);
    EXPECT_EQ(MeasurementsWizard::ReadTemplateName(path), L"Echo");
}

TEST_F(MeasurementTemplateHistory, EntryEditsUndoAndRedoExactlyWithTheFileWritten)
{
    Choose(0);
    wizard->SetTemplateName(L"Alpha");
    auto& entries = wizard->GetEntries();
    entries = {{L"Nasion", L"n", 0, {}, {}, false}, {L"Sella", L"s", 0, {}, {}, false}};
    wizard->SaveTemplate(wizard->GetTemplateList()[0].path);

    // Each edit as the window makes it: recorded before (after, for an addition) the change.
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"add", [&] {
             entries.push_back({L"Menton", L"m", 0, {}, {}, false});
             // Index 2 is the new entry, which exists only after the push; the other edits record
             // first, while the old state can still be read.
             Record(new Command(nullptr, wizard.get(), 2, Command::EntryAdded));
         }},
        {"remove", [&] {
             Record(new Command(nullptr, wizard.get(), 0, Command::EntryRemoved));
             entries.erase(entries.begin());
         }},
        {"change", [&] {
             Record(new Command(nullptr, wizard.get(), 1, Command::EntryChanged));
             entries[1].name = L"Sella turcica";
             entries[1].kind = 7;
         }},
        {"move", [&] {
             // Two plain positions in place of a position and a kind make this step a move between
             // them.
             Record(new Command(nullptr, wizard.get(), 0, 1));
             std::swap(entries[0], entries[1]);
         }},
    };
    // The edits build on each other, since each ends redone: Nasion, Sella; then Nasion, Sella,
    // Menton; then Sella, Menton; then Sella, Sella turcica (kind 7); then these two swapped.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const auto names = [&] {
            QStringList list;
            for (const MeasurementTemplateEntry& entry : entries)
                list << QString::fromStdWString(entry.name) + "/" + QString::number(entry.kind);
            return list;
        };
        const QStringList before = names();
        wizard->SaveTemplate(wizard->GetTemplateList()[0].path);
        const QByteArray fileBefore = FileOf(0);
        e.edit();
        wizard->SaveTemplate(wizard->GetTemplateList()[0].path);
        const QStringList after = names();
        const QByteArray fileAfter = FileOf(0);
        // Without a visible difference the undo and redo checks below would prove nothing.
        ASSERT_NE(before, after);

        Undo();
        EXPECT_EQ(names(), before);
        // Nothing here saves after Undo, so the step itself must have written the file.
        EXPECT_EQ(FileOf(0), fileBefore);
        EXPECT_EQ(PointList().size(), before.size());
        Redo();
        EXPECT_EQ(names(), after);
        EXPECT_EQ(FileOf(0), fileAfter);
        // Has to stop the test on a mismatch, because front() below needs a list that is not
        // empty.
        ASSERT_EQ(PointList().size(), after.size());
        EXPECT_EQ(PointList().front().toStdWString(), MeasurementsWizard::GetEntryText(entries.front()));
    }
}

TEST_F(MeasurementTemplateHistory, TemplateChoiceAndRunMeasurements)
{
    // The choice of another template.
    Choose(2);
    // Recorded after the choice with the earlier index 0; the 2 that Redo must return to is not
    // passed in.
    Record(new Command(nullptr, wizard.get(), 0, Command::TemplateChosen));
    Undo();
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 0);
    Redo();
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 2);

    // A run placed the last of three measurements.
    Geometry::Geometry* scene = study->GetActiveGeometry();
    auto& measurements = scene->GetMeasurements();
    for (int i = 0; i < 3; ++i)
        measurements.push_back(new Measurements::ReferencePointMeasurement(scene, 0));
    // A copy of the pointers, so the comparisons below check for the very same objects, not equal
    // ones.
    const auto kept = measurements;
    wizard->GetEntries() = {{L"A", L"", 0, {1, 2, 3}, {}, true}};
    // The 2 is the place in the scene's measurements; the template has one entry only.
    Record(new Command(nullptr, wizard.get(), 2, Command::RunMeasurementAdded));
    Undo();
    EXPECT_EQ(measurements, std::vector<Measurements::Measurement*>(kept.begin(), kept.begin() + 2));
    EXPECT_FALSE(wizard->GetEntries()[0].measured);
    EXPECT_EQ(PointList(), QStringList({"A (Reference point)"}));
    Redo();
    // Undo took the measurement out without freeing it, since Redo must put the same object back.
    EXPECT_EQ(measurements, kept);
    EXPECT_TRUE(wizard->GetEntries()[0].measured);
    EXPECT_EQ(PointList().front(), "A (Reference point)\nX:1.00 (offset:0.00)\nY:2.00 (offset:0.00)\nZ:3.00 (offset:0.00)");
    // A measurement added later without a step stays; the run's own one goes.
    auto* later = new Measurements::ReferencePointMeasurement(scene, 0);
    measurements.push_back(later);
    Undo();
    // Before this undo the list held four, with the later one last. The step must therefore find
    // its own measurement by identity; removing the last would take the wrong one.
    EXPECT_EQ(measurements, (std::vector<Measurements::Measurement*>{kept[0], kept[1], later}));
    // Dropped while undone, the command frees the measurement it holds (the leak check sees it).
    History::HistoryManager::GetInstance()->ClearHistory();
    EXPECT_EQ(measurements.size(), 3u);
}

TEST_F(MeasurementTemplateHistory, NothingChangesWithoutAStudy)
{
    Choose(2);
    Record(new Command(nullptr, wizard.get(), 0, Command::TemplateChosen));
    // The study is taken away after recording, so the step is still there to undo but must leave
    // the index at 2 instead of going to 0.
    wizard->SetStudy(nullptr);
    Undo();
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 2);
    EXPECT_TRUE(wizard->IsRecordingHistory());
}

} // namespace
} // namespace Tovo::Test
