// The implants library dialog driven for real: the table, the search and the producer and line
// filters (and their sort and filter model on its own), the tool-bar actions that create, edit
// and remove definitions and import and export library files, the library files dropped into the
// data folder, and a screenshot of the dialog.
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tests/components/ModalAnswers.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/ImplantsLibrarySortFilterProxyModel.h"
#include "tovo/components/ImportImplantsLibraryDialog.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

using Components::ImplantsLibraryDialog;

// Plain input for MakeDefinition. The length is the height of one segment, and topDiameter is a
// full diameter, as the table shows it, not a radius.
struct Definition {
    const wchar_t* producer;
    const wchar_t* line;
    const wchar_t* name;
    double length;
    double topDiameter;
};

// Builds a body of a single segment on layer 0. One height needs two radii, top and bottom. Only
// the top one comes from the input, so the bottom radius is 1.5 in all definitions made here.
std::unique_ptr<Implants::ImplantSettings> MakeDefinition(const Definition& d)
{
    auto definition = std::make_unique<Implants::ImplantSettings>();
    definition->SetProducer(d.producer);
    definition->SetLine(d.line);
    definition->SetName(d.name);
    definition->GetLayer(0)->SetHeights({d.length});
    // Layers store radii while the table and the search work with diameters: 4.1 becomes a radius
    // of 2.05 here and is shown again as 4.10.
    definition->GetLayer(0)->SetRadii({d.topDiameter / 2, 1.5});
    return definition;
}

// Picks a mode in the import options and accepts.
std::function<void(QWidget*)> ImportAs(const QString& mode)
{
    // The mode is captured by value because the returned step runs later, when the options window
    // opens, long after ImportAs has returned.
    return [mode](QWidget* window) {
        // A fatal assertion returns from the enclosing function, here only the lambda, which must
        // therefore return void.
        ASSERT_NE(qobject_cast<Components::ImportImplantsLibraryDialog*>(window), nullptr);
        // The button is found by its exact text. With no match nothing is checked, and Ok below
        // accepts whichever mode the window had preselected.
        for (QRadioButton* button : window->findChildren<QRadioButton*>())
            if (button->text() == mode)
                button->setChecked(true);
        ButtonText(window, QStringLiteral("Ok"))->click();
    };
}

// These must equal the radio button texts letter by letter, since ImportAs compares them whole.
const QString AppendSkipping = QStringLiteral("Append library (skip existing implants)");
const QString AppendOverwriting = QStringLiteral("Append library (overwrite existing implants)");

// Each test gets a fresh library of six definitions in a temporary folder and a dialog on top of
// it. The data folder, in contrast, belongs to the process-wide settings, so files put there
// outlive a test unless TearDown removes them.
class ImplantsLibraryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // File names are appended to this path directly, here and in the tests, so it has to end
        // with a separator.
        dataFolder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetApplicationFolder());
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        library = std::make_unique<Implants::ImplantsLibrary>((folder.path() + QStringLiteral("/")).toStdWString());
        // The producers differ by a suffix (Acme, Acme2) and by case (Acme, acme) to tell an exact
        // filter from a prefix or case-blind one. The two equal "Same" entries differ only in
        // length, 6 and 7, and test the order of duplicates.
        const Definition definitions[] = {
            {L"Acme", L"Bone", L"B410", 10.0, 4.1},  {L"Acme", L"Tissue", L"T375", 11.5, 3.75},
            {L"Acme2", L"Bone", L"C8", 8.5, 3.3},    {L"acme", L"Bone", L"D10", 10.0, 5.0},
            {L"Zeta", L"Short", L"Same", 6.0, 4.0},  {L"Zeta", L"Short", L"Same", 7.0, 4.0},
        };
        // The definition made here is destroyed at the end of the statement, so the library has to
        // keep its own copy for the later reads.
        for (const Definition& d : definitions)
            ASSERT_TRUE(library->AddImplant(*MakeDefinition(d)));
        // The dialog is handed the library by reference, so the library is created and filled
        // first and must outlive the dialog.
        dialog = std::make_unique<ImplantsLibraryDialog>(nullptr, false, *library);
    }

    void TearDown() override
    {
        // The dialog goes before the files are cleared, so it is no longer there while the data
        // folder changes under it.
        dialog.reset();
        // A leftover .kpx file would be offered for import when a later test calls SetManageMode,
        // which would raise a message box that test has no answer for.
        for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.kpx")}, QDir::Files))
            QFile::remove(dataFolder + name);
    }

    // This is the view's proxy model, so its row numbers count only the rows that pass the
    // filters, in sorted order. They are neither source model rows nor library positions.
    QAbstractItemModel* Table() const { return dialog->GetImplantsView()->model(); }

    // The model names of the shown rows, top to bottom.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < Table()->rowCount(); ++row)
            names << Table()->index(row, ImplantsLibraryDialog::ModelColumn).data().toString();
        return names;
    }

    // Relies on the order of the child widgets: 0 is the producer filter and 1 the line filter. A
    // further combo box created ahead of them would shift both.
    QComboBox* Combo(int which) const { return dialog->findChildren<QComboBox*>().at(which); }
    QLineEdit* Search() const { return dialog->findChild<QLineEdit*>(); }

    QStringList Items(QComboBox* combo) const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    // Selects by shown name, so a row hidden by a filter cannot be selected, and of two equal
    // names the upper one is taken. A missing name fails the test but returns only from this
    // helper, not from the calling test.
    void SelectRow(const QString& name)
    {
        const int row = Names().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        // The index names just column 0; the Rows flag widens it to the whole row, and
        // ClearAndSelect drops the previous selection, leaving exactly one selected row.
        dialog->GetImplantsView()->selectionModel()->select(Table()->index(row, 0),
                                                             QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    }

    // Returns null when no tool-bar action has exactly this text. The tests use the result
    // unchecked, so a renamed action must be renamed there too.
    QAction* Action(const QString& text) const
    {
        for (QAction* action : dialog->findChild<QToolBar*>()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Lists names by library position, untouched by the table's filters and sorting. An index into
    // this list is therefore valid for GetRecord, unlike an index into Names().
    QStringList LibraryNames(const Implants::ImplantsLibrary& from) const
    {
        QStringList names;
        for (int p = 0; p < from.GetCount(); ++p)
            names << QString::fromStdWString(from.GetRecord(p)->GetName());
        return names;
    }

    // Members are destroyed in reverse order, so the folder has to stay declared before the
    // library and the dialog. Its destructor deletes the directory with the library file.
    QTemporaryDir folder;
    QString dataFolder;
    std::unique_ptr<Implants::ImplantsLibrary> library;
    std::unique_ptr<ImplantsLibraryDialog> dialog;
};

TEST_F(ImplantsLibraryDialogTest, ProducerAndLineFiltersNarrowTheTableAndStayForTheNextShowing)
{
    EXPECT_EQ(Names(), QStringList({"B410", "C8", "D10", "Same", "Same", "T375"}));
    QComboBox* producers = Combo(0);
    QComboBox* lines = Combo(1);
    // Capitals sort before small letters, which puts "acme" after "Zeta".
    EXPECT_EQ(Items(producers), QStringList({"All producers", "Acme", "Acme2", "Zeta", "acme"}));
    EXPECT_EQ(Items(lines), QStringList({"All lines"}));
    EXPECT_FALSE(lines->isEnabled());

    producers->setCurrentIndex(producers->findText("Acme"));
    EXPECT_EQ(Names(), QStringList({"B410", "T375"})) << "exactly Acme: not Acme2, not acme";
    EXPECT_TRUE(lines->isEnabled());
    EXPECT_EQ(Items(lines), QStringList({"All lines", "Bone", "Tissue"}));
    lines->setCurrentIndex(lines->findText("Tissue"));
    EXPECT_EQ(Names(), QStringList({"T375"}));
    EXPECT_EQ(producers->currentText(), "Acme");
    EXPECT_EQ(lines->currentText(), "Tissue");

    // The filters stay for the next showing; the search text does not.
    Search()->setText("xyz");
    EXPECT_TRUE(Names().isEmpty());
    // exec() blocks until the dialog is closed, so the step that rejects it must be set up
    // beforehand.
    ModalAnswers answers({[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
    dialog->RefreshImplantsList();
    dialog->exec();
    EXPECT_TRUE(Search()->text().isEmpty());
    EXPECT_EQ(Names(), QStringList({"T375"}));
    EXPECT_EQ(lines->currentText(), "Tissue");

    // Index 0 is "All producers". Lifting the producer filter also resets the line filter,
    // otherwise "Tissue" would still hide five of the six rows.
    producers->setCurrentIndex(0);
    EXPECT_EQ(Names().size(), 6);
    EXPECT_FALSE(lines->isEnabled());
    EXPECT_EQ(lines->currentText(), "All lines");
}

TEST_F(ImplantsLibraryDialogTest, SearchMatchesTheShownTextsAsACaseInsensitiveExpression)
{
    // The expression is tried on single cell texts, not on a joined row, or "^acme$" could match
    // nothing. Numbers are matched as shown with two decimals: "8.50|11" finds C8 by 8.50 and T375
    // by 11.50.
    const struct {
        const char* text;
        QStringList names;
    } cases[] = {
        {"tissue", {"T375"}},
        {"4.10", {"B410"}},             // the top diameter as shown
        {"^acme$", {"B410", "D10", "T375"}}, // whole producer text, any case
        {"8.50|11", {"C8", "T375"}},
        {"(", {}},                      // not an expression: nothing passes
        {"", {"B410", "C8", "D10", "Same", "Same", "T375"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Search()->setText(c.text);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(ImplantsLibraryDialogTest, EqualNamesListTheLaterDefinitionFirst)
{
    const int first = Names().indexOf("Same");
    ASSERT_GE(first, 0);
    // The number stored under UserRole in the producer column tells the two otherwise equal rows
    // apart. They must be neighbours with the higher number on top.
    const int p0 = Table()->index(first, ImplantsLibraryDialog::ProducerColumn).data(Qt::UserRole).toInt();
    const int p1 = Table()->index(first + 1, ImplantsLibraryDialog::ProducerColumn).data(Qt::UserRole).toInt();
    EXPECT_EQ(p0, p1 + 1);
}

TEST(ImplantsLibrarySortFilterProxyModel, FiltersByTheRecordAndSortsByClosenessToTheReference)
{
    // Rows as the dialog writes them: producer, line, length and top diameter texts.
    QStandardItemModel source(0, 6);
    const char* rows[][4] = {{"Acme", "Bone", "10.00", "4.10"}, {"Acme", "Bone", "11.50", "3.75"},
                             {"Acme2", "Bone", "8.50", "4.10"}, {"acme", "Tissue", "0.00", "0.00"}};
    for (const auto& row : rows) {
        // The item order sets the columns: 0 and 3 stay empty, 1 is the producer, 2 the line, 4
        // the length and 5 the top diameter. The model takes ownership of the items once the row
        // is appended.
        QList<QStandardItem*> items{new QStandardItem(), new QStandardItem(row[0]), new QStandardItem(row[1]),
                                    new QStandardItem(), new QStandardItem(row[2]), new QStandardItem(row[3])};
        source.appendRow(items);
    }
    Components::ImplantsLibrarySortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    // Joins producer and length because neither is unique alone: two rows share "Acme", and only
    // the length separates them.
    const auto shown = [&] {
        QStringList texts;
        for (int r = 0; r < proxy.rowCount(); ++r)
            texts << proxy.index(r, 1).data().toString() + "/" + proxy.index(r, 4).data().toString();
        return texts;
    };

    // A length and radius of 1 switch the size test off, while an empty list counts as size 0. For
    // example, radii {2.05, 2.05} without heights look for diameter 2 x 2.05 = 4.10, which two
    // rows have, and no segments at all match only the 0.00 row.
    const struct {
        const char* what;
        const wchar_t* producer;
        const wchar_t* line;
        std::vector<double> heights;
        std::vector<double> radii;
        QStringList expected;
    } cases[] = {
        {"radius and length 1: no size test", L"", L"", {1.0}, {1.0, 1.0},
         {"Acme/10.00", "Acme/11.50", "Acme2/8.50", "acme/0.00"}},
        {"producer exactly", L"Acme", L"", {1.0}, {1.0, 1.0}, {"Acme/10.00", "Acme/11.50"}},
        {"line", L"", L"Tissue", {1.0}, {1.0, 1.0}, {"acme/0.00"}},
        {"no radius: same length", L"", L"", {10.0}, {}, {"Acme/10.00"}},
        {"no radius: a length the texts cannot show", L"", L"", {4.125}, {}, {}},
        {"no length: same top radius", L"", L"", {}, {2.05, 2.05}, {"Acme/10.00", "Acme2/8.50"}},
        {"no segments at all", L"", L"", {}, {}, {"acme/0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Implants::ImplantSettings record;
        record.SetProducer(c.producer);
        record.SetLine(c.line);
        record.GetLayer(0)->SetHeights(c.heights);
        record.GetLayer(0)->SetRadii(c.radii);
        proxy.SetFilterParameters(&record);
        // The proxy was given the address of a record that lives for one pass of the loop, so the
        // rows are filtered again and read before the pass ends.
        proxy.invalidate();
        EXPECT_EQ(shown(), c.expected);
    }

    // Ordering: by closeness to diameter 4 and length 10 on "Length" and "Top", by text otherwise.
    proxy.SetFilterParameters(nullptr);
    // The arguments are the diameter first, then the length.
    proxy.SetReferenceSort(true, 4.0f, 10.0f);
    proxy.invalidate();
    proxy.sort(4, Qt::AscendingOrder);
    // Lengths 8.50 and 11.50 are both 1.5 away from 10, so the diameter separates them: 4.10 is
    // 0.10 from 4, while 3.75 is 0.25 off.
    EXPECT_EQ(shown(), QStringList({"Acme/10.00", "Acme2/8.50", "Acme/11.50", "acme/0.00"}));
    proxy.sort(5, Qt::DescendingOrder);
    // By diameter the two 4.10 rows tie and the length separates them: 10.00 is exact and 8.50 is
    // 1.5 off. Descending order then puts the closest row last.
    EXPECT_EQ(shown(), QStringList({"acme/0.00", "Acme/11.50", "Acme2/8.50", "Acme/10.00"}));
    proxy.SetReferenceSort(false, 0.0f, 0.0f);
    proxy.sort(4, Qt::AscendingOrder);
    proxy.invalidate();
    // Compared as text, "8.50" comes after "11.50" because the character 8 is greater than 1.
    EXPECT_EQ(shown(), QStringList({"acme/0.00", "Acme/10.00", "Acme/11.50", "Acme2/8.50"})) << "as text";
}

TEST_F(ImplantsLibraryDialogTest, RemoveAsksAndTakesOnlyTheSelectedDefinition)
{
    EXPECT_FALSE(Action("Remove implant")->isEnabled());
    SelectRow("C8");
    EXPECT_TRUE(Action("Remove implant")->isEnabled());
    EXPECT_TRUE(Action("Edit implant")->isEnabled());
    {
        QString question;
        // The answer has to exist before the action is triggered, since trigger() returns only
        // after the question has been closed.
        ModalAnswers answers({Click(QMessageBox::No, &question)});
        Action("Remove implant")->trigger();
        EXPECT_EQ(question, "Are you sure to remove selected implant ?");
    }
    EXPECT_EQ(library->GetCount(), 6);
    {
        ModalAnswers answers({Click(QMessageBox::Yes)});
        Action("Remove implant")->trigger();
    }
    // The library itself is ordered by name rather than by the order of adding: T375 was added
    // second and still stands last.
    EXPECT_EQ(LibraryNames(*library), QStringList({"B410", "D10", "Same", "Same", "T375"}));
    EXPECT_FALSE(Names().contains("C8"));
    EXPECT_FALSE(Action("Remove implant")->isEnabled()) << "no row stays selected";
}

TEST_F(ImplantsLibraryDialogTest, CreatorAddsANewDefinitionOrReplacesTheEditedOne)
{
    // New: the creator gets a default definition; accepted, it joins the library.
    Action("Create new implant")->trigger();
    // The creator is a child of the dialog and does not block: trigger() has already returned, so
    // the test can fill in the definition and accept by itself. The same creator object serves the
    // edit further down.
    auto* creator = dialog->findChild<Components::ImplantsCreatorDialog*>();
    ASSERT_NE(creator, nullptr);
    ASSERT_NE(creator->GetParameters(), nullptr);
    // Writes straight into the definition being edited, past the creator's boxes and the checks
    // behind its "Save" button.
    creator->GetParameters()->SetName(L"New");
    creator->GetParameters()->GetLayer(0)->SetHeights({9.0});
    creator->GetParameters()->GetLayer(0)->SetRadii({2.0, 2.0});
    creator->accept();
    EXPECT_TRUE(LibraryNames(*library).contains("New"));
    EXPECT_EQ(creator->GetParameters(), nullptr) << "the edit copy is gone";

    // Edit in manage mode by double-click: a copy goes to the creator; the library changes only
    // when the creator is accepted.
    dialog->SetManageMode(true);
    SelectRow("T375");
    // Looked up only now because "New" has joined the library by this point and sorts before T375,
    // which moves T375 one position down.
    const int position = LibraryNames(*library).indexOf("T375");
    // The index passed is invalid, so what gets edited is decided by the selected row alone.
    dialog->ImplantsListDoubleClicked(QModelIndex());
    ASSERT_NE(creator->GetParameters(), nullptr);
    EXPECT_NE(creator->GetParameters(), library->GetRecord(position));
    creator->GetParameters()->SetLine(L"Edited");
    EXPECT_EQ(library->GetRecord(position)->GetLine(), L"Tissue");
    creator->accept();
    EXPECT_EQ(library->GetRecord(position)->GetLine(), L"Edited");
    // Six from the set-up plus "New" make seven; the edit replaced its definition and did not add
    // another.
    EXPECT_EQ(library->GetCount(), 7);
}

TEST_F(ImplantsLibraryDialogTest, ExportOfMarkedRowsAndImportIntoAnotherLibrary)
{
    // A marked row counts even while the search hides it.
    QStandardItemModel* items = nullptr;
    {
        // The marks are set on the source model's items, since the proxy leaves out the rows that
        // the search hides.
        auto* proxy = qobject_cast<QSortFilterProxyModel*>(Table());
        ASSERT_NE(proxy, nullptr);
        items = qobject_cast<QStandardItemModel*>(proxy->sourceModel());
    }
    for (int row = 0; row < items->rowCount(); ++row)
        if (items->item(row, ImplantsLibraryDialog::ModelColumn)->text() == "C8")
            items->item(row, ImplantsLibraryDialog::MarkColumn)->setCheckState(Qt::Checked);
    // C8 belongs to the line "Bone", so this search removes the marked row from the table before
    // the export.
    Search()->setText("Tissue");
    const std::wstring openPath = ApplicationSettings::Settings::Instance().GetOpenPath();

    // Cancelling the question or the file dialog exports nothing and keeps the remembered folder.
    {
        ModalAnswers answers({Click(QMessageBox::Cancel)});
        Action("Export library")->trigger();
    }
    {
        // Two windows follow each other here, the question and then the file dialog. AllUsed shows
        // that the file dialog was really reached before it was cancelled.
        ModalAnswers answers({Click(QMessageBox::Yes), [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }});
        Action("Export library")->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(ApplicationSettings::Settings::Instance().GetOpenPath(), openPath);

    const QString marked = folder.filePath("marked.il");
    {
        QString question;
        ModalAnswers answers({Click(QMessageBox::Yes, &question), ChooseFile(marked)});
        Action("Export library")->trigger();
        EXPECT_EQ(question, "Export only selected implants [Yes] or export all implants [No] ?");
    }
    ASSERT_TRUE(QFileInfo::exists(marked));
    EXPECT_EQ(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetOpenPath()),
              folder.path() + QStringLiteral("/"));

    // Into another library: append overwriting, reported with the counts.
    QTemporaryDir otherFolder;
    // The second library needs a folder of its own, or it would work on the same library file as
    // the first.
    Implants::ImplantsLibrary other((otherFolder.path() + QStringLiteral("/")).toStdWString());
    ImplantsLibraryDialog otherDialog(nullptr, true, other);
    QString summary;
    {
        // The steps are used in the order in which the windows open: file choice, import options,
        // summary.
        ModalAnswers answers({ChooseFile(marked), ImportAs(AppendOverwriting), Click(QMessageBox::Ok, &summary)});
        for (QAction* action : otherDialog.findChild<QToolBar*>()->actions())
            if (action->text() == "Import library")
                action->trigger();
        EXPECT_TRUE(answers.AllUsed());
    }
    // The receiving library is empty, so nothing can be skipped or overwritten. The wording is
    // compared exactly, spelling included.
    EXPECT_EQ(summary, "Imported 1 implants. Skiped 0 implants. Overwritten 0 implants.");
    EXPECT_EQ(LibraryNames(other), QStringList({"C8"}));
    EXPECT_EQ(otherDialog.GetImplantsView()->model()->rowCount(), 1);

    // Without marks the whole library goes out without a question.
    dialog->RefreshImplantsList();
    const QString all = folder.filePath("all.il");
    {
        ModalAnswers answers({ChooseFile(all)});
        Action("Export library")->trigger();
        // The file dialog is the only window that opened, which proves that no question came
        // first. This depends on the refresh above having cleared the mark on C8.
        EXPECT_EQ(answers.Titles(), QStringList({"Export implants library"}));
    }
    // A copy of the library file.
    QFile exported(all);
    // The library keeps its file in its folder under the application name followed by
    // "Implants.il".
    QFile own(folder.filePath(QString::fromStdWString(ApplicationSettings::Settings::GetApplicationName()) +
                              QStringLiteral("Implants.il")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), own.readAll());

    // A file that could not be written says so, for the marked rows and for the whole library.
    for (const bool onlyMarked : {true, false}) {
        SCOPED_TRACE(onlyMarked);
        if (onlyMarked)
            items->item(0, ImplantsLibraryDialog::MarkColumn)->setCheckState(Qt::Checked);
        // The folder "missing" is never created, so the file cannot be opened for writing.
        const QString unwritable = folder.filePath("missing/library.il");
        QString error;
        // A deque, because the marked pass has one more window, the question, whose answer must go
        // in front of the other two.
        std::deque<std::function<void(QWidget*)>> steps{ChooseFile(unwritable), Click(QMessageBox::Ok, &error)};
        if (onlyMarked)
            steps.push_front(Click(QMessageBox::Yes));
        ModalAnswers answers(steps);
        Action("Export library")->trigger();
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Titles().last(), "Export error");
        EXPECT_TRUE(error.startsWith("Error during exporting library")) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(unwritable));
        // Clears the mark set in this pass. With it still set, the second pass would open the
        // question and the steps would no longer fit.
        dialog->RefreshImplantsList();
    }
}

TEST_F(ImplantsLibraryDialogTest, DroppedLibraryFilesAreOfferedImportedAndDeleted)
{
    // Two dropped files: one a library with one definition, one damaged.
    const QString good = dataFolder + "dropped.kpx";
    const QString bad = dataFolder + "damaged.kpx";
    {
        // The source library is needed only to write the file. Its folder disappears at the end of
        // this block, while the exported file stays in the data folder.
        QTemporaryDir sourceFolder;
        Implants::ImplantsLibrary source((sourceFolder.path() + QStringLiteral("/")).toStdWString());
        ASSERT_TRUE(source.AddImplant(*MakeDefinition({L"Drop", L"Line", L"Dropped", 9.0, 4.0})));
        ASSERT_TRUE(source.ExportLibrary(good.toStdWString()));
        // Leaving the block closes the file and writes out its buffer, so the damaged content is
        // on disk before the dialog looks for it.
        QFile damaged(bad);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a library");
    }

    // Cancelled: nothing is imported or deleted; the offer comes again with the next set-up.
    QString found;
    {
        ModalAnswers answers({Click(QMessageBox::Ok, &found), ClickText("Cancel")});
        // SetManageMode is what looks for dropped files, whichever value it gets: false here and
        // true below both lead to the offer.
        dialog->SetManageMode(false);
        EXPECT_TRUE(answers.AllUsed());
    }
    // The number counts files, not definitions: the damaged one is included although nothing can
    // be read from it.
    EXPECT_EQ(found, "Found 2 implants ready to import");
    EXPECT_TRUE(QFileInfo::exists(good));
    EXPECT_EQ(library->GetCount(), 6);

    QString summary;
    // The mode is asked once for both files. The damaged file then raises its own error without
    // stopping the import, and the summary counts only the good one.
    ModalAnswers answers({Click(QMessageBox::Ok), ImportAs(AppendSkipping), Click(QMessageBox::Ok),
                          Click(QMessageBox::Ok, &summary)});
    dialog->SetManageMode(true);
    EXPECT_EQ(answers.Titles(), QStringList({"Implant import", "Import implants library options", "Import error",
                                             "Import finished succesfully"}));
    EXPECT_EQ(summary, "Imported 1 implants. Skiped 0 implants. Overwritten 0 implants.");
    EXPECT_FALSE(QFileInfo::exists(good));
    EXPECT_TRUE(QFileInfo::exists(bad)) << "a file that failed stays";
    EXPECT_TRUE(LibraryNames(*library).contains("Dropped"));
    EXPECT_TRUE(Names().contains("Dropped"));
}

TEST_F(ImplantsLibraryDialogTest, Screenshot)
{
    Combo(0)->setCurrentIndex(Combo(0)->findText("Acme"));
    SelectRow("B410");
    dialog->SetWaxUpOptionVisible(true);
    dialog->show();
    // Lets pending layout and paint events run, so that the picture shows the filtered table and
    // the option just made visible.
    QApplication::processEvents();
    // The picture goes into the build tree rather than the temporary folder, which is deleted
    // together with the fixture.
    const QString out = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ImplantsLibraryDialogTest-screenshots");
    QDir().mkpath(out);
    EXPECT_TRUE(dialog->grab().save(out + QStringLiteral("/implants_library_dialog_filtered.png")));
}

} // namespace
} // namespace Tovo::Test
