// The measurement templates window on the Measurements tab's "Measurement templates" page over
// the sample study, played as a user: templates made, renamed, deleted, exported and imported,
// their points added, updated and moved with the template files checked byte for byte after each
// step and undo; the numbering of new files; what loading accepts and what the import check
// refuses; and a run that names the reference points picked on the jaw, one undo step, or is
// stopped and leaves nothing. The pictures stay in the build folder.
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/MeasurementsWizard.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/components/TabRelay.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/tabwidgets/MeasurementsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/ReferencePointMeasurement.h"
#include "tovo/studies/Study.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace MeasurementsWizardTestCases {

using Tovo::Components::MeasurementsTabWidget;
using Tovo::Components::MeasurementsWizard;
using Tovo::History::HistoryManager;
using Tovo::Test::Click;
using Tovo::Test::ModalAnswers;

// Callers append a bare file name to the result, as in Folder() + "000000.xml", so the configured
// path has to end with a separator.
QString Folder()
{
    return QString::fromStdWString(Tovo::ApplicationSettings::Settings::Instance().GetMeasurementsFolder());
}

// A failed ASSERT_TRUE leaves only this helper and the calling test runs on. The file is closed
// when the function returns, so the bytes are on disk before the wizard reads them.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The marker "<missing>" keeps a file that cannot be opened apart from an empty one, so a
// comparison shows in its message which of the two happened.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The library folder emptied and filled with the files given (name, content).
void MakeLibrary(std::initializer_list<std::pair<const char*, QByteArray>> files)
{
    // Removing the whole folder also takes away ".del" files, which count when the next number is
    // chosen. The folder itself goes too, hence the mkpath that follows.
    QDir(Folder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Folder()));
    for (const auto& [name, bytes] : files)
        Write(Folder() + QLatin1String(name), bytes);
}

// A template without entries. The name is inserted unescaped, so it must not contain characters
// that XML reserves. The declaration lacks the encoding that Head carries, so comparing bytes with
// this tells a copied file from one the wizard has written itself.
QByteArray Named(const char* name)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<Measurements name=\"") + name + "\"/>\n";
}

class MeasurementsWizardTest : public Tovo::Test::SampleStudyFixture {
protected:
    // The history is a single shared instance, so steps left by an earlier test would otherwise
    // show up in the CanUndo checks here.
    void SetUp() override { HistoryManager::GetInstance()->ClearHistory(); }
    void TearDown() override
    {
        // The window goes before the history and the folder it works on are emptied. The wizard is
        // found inside the tab, so its pointer must not be used after this.
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
        QDir(Folder()).removeRecursively();
        // The folder is put back empty, so whatever runs next finds it present and without
        // templates.
        QDir().mkpath(Folder());
    }

    /// The sample study with its jaw and the tab on the templates page (the library is read
    /// when the tab is made).
    void OpenTab()
    {
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        // The ASSERT checks in here end OpenTab only, not the test that called it.
        ASSERT_NE(scene, nullptr);
        tab = std::make_unique<MeasurementsTabWidget>(QStringLiteral("Measurements"), nullptr, Qt::WindowFlags());
        tab->resize(320, 760);
        tab->show();
        // Clicks are sent to positions in the laid-out window, so the tab has to be on screen
        // before a test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->GetToolBox()->setCurrentIndex(1);
        wizard = tab->findChild<MeasurementsWizard*>();
        ASSERT_NE(wizard, nullptr);
        Refresh();
        // Comes last so that anything recorded while loading and showing is dropped; a test can
        // then take CanUndo as speaking of its own steps alone.
        HistoryManager::GetInstance()->ClearHistory();
    }
    /// What the main window does on every notification of the study.
    void Refresh() { tab->SetStudy(study.get()); }

    // Finds a button by its present caption and gives null when none bears it. Captions change
    // with the state ("Run" and "Stop"), so the tests use a null or non-null result to tell which
    // state the wizard is in.
    QPushButton* Button(const QString& text) const { return Tovo::Test::ButtonText(wizard, text); }
    // The click is handled before mouseClick returns, including any modal dialog it opens, so a
    // ModalAnswers object must already exist when Press is called. The refresh afterwards stands
    // in for the main window.
    void Press(const QString& text)
    {
        QPushButton* button = Button(text);
        ASSERT_NE(button, nullptr) << text.toStdString();
        // A click on a disabled button is silently ignored by Qt; without this check a test would
        // fail later and far from the cause.
        ASSERT_TRUE(button->isEnabled()) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        Refresh();
    }
    /// The point-name and description editors of the "Measurement" box, in that order.
    QLineEdit* Editor(int which) const
    {
        // Takes the first group box found and counts its line edits in child order, so another
        // group box or editor placed ahead of these would shift what 0 and 1 refer to.
        return wizard->findChild<QGroupBox*>()->findChildren<QLineEdit*>().at(which);
    }
    // Both editors are cleared first because a clicked row fills them with its point and the typed
    // keys would be added to that text.
    void TypePoint(const QString& name, const QString& description)
    {
        for (QLineEdit* editor : {Editor(0), Editor(1)})
            editor->clear();
        QTest::keyClicks(Editor(0), name);
        QTest::keyClicks(Editor(1), description);
    }
    void ClickRow(int row)
    {
        QListWidget* list = wizard->GetPointList();
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list. The row must exist and be scrolled into view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < wizard->GetPointList()->count(); ++i)
            rows << wizard->GetPointList()->item(i)->text();
        return rows;
    }
    QStringList Combo() const
    {
        QStringList items;
        for (int i = 0; i < wizard->GetTemplateCombo()->count(); ++i)
            items << wizard->GetTemplateCombo()->itemText(i);
        return items;
    }
    // Lists every file, the ".del" ones of deleted templates included, sorted by name:
    // "000000.del" comes before "000001.xml".
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }
    /// A right click of the 3D view on the jaw's vertex at the share f (0..1) of its vertices.
    void PickJaw(double f)
    {
        // Relies on the jaw being the first object of the scene.
        Tovo::Geometry::GeometryObject* jaw = scene->GetObjects().front();
        // Scaling by the count less one keeps the index in range for f = 1. With 101 vertices, 0.2
        // gives index 20 and 1 gives 100, the last.
        const int index = static_cast<int>(f * (jaw->GetVertexCount() - 1));
        // The point is handed to the scene directly, without a mouse event in a 3D view; the
        // refresh after it lets the tab take in the result.
        scene->AddGeometryObjectPoint(
            Tovo::Math::GeometryObjectPoint(jaw->GetVertices()[index].position, jaw->GetObjectId()), Tovo::Math::Matrix());
        Refresh();
    }
    // Names in the order the scene holds them. The sample may bring measurements of its own, so
    // tests skip the first ones with mid(before).
    QStringList MeasurementNames() const
    {
        QStringList names;
        for (const Tovo::Measurements::Measurement* m : scene->GetMeasurements())
            names << QString::fromStdWString(m->GetName());
        return names;
    }

    // Borrowed from the study in OpenTab. It keeps pointing at that same geometry even after
    // another one is made active, which the last test depends on.
    Tovo::Geometry::Geometry* scene = nullptr;
    std::unique_ptr<MeasurementsTabWidget> tab;
    MeasurementsWizard* wizard = nullptr;
};

// The template file as it must be on disk: UTF-8, the declaration, four spaces a level.
const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The texts go in as given, so a caller passes them already escaped, for example &quot; for a
// quotation mark. The type is text too, which lets a test ask for kinds such as "-3".
QByteArray Entry(const char* name, const char* description, const char* type)
{
    return QByteArray("    <Measurement>\n        <Name value=\"") + name + "\"/>\n        <Description value=\"" +
           description + "\"/>\n        <Type value=\"" + type + "\"/>\n    </Measurement>\n";
}

// The whole file is compared after each step, so escaping, indentation and entry order are all
// pinned. Any change to the writer's layout has to be matched in Head and Entry.
TEST_F(MeasurementsWizardTest, TemplateFilesHoldExactlyWhatTheUserEnteredAfterEveryStepAndUndo)
{
    MakeLibrary({});
    OpenTab();
    ASSERT_TRUE(Combo().isEmpty());
    EXPECT_FALSE(Button("Run")->isEnabled());

    // "New" asks for the name; an empty template is an empty root element.
    {
        // The answers are set up before the click because the name dialog runs inside Press. The
        // name holds a non-ASCII letter and the characters <, & and >, to exercise both encoding
        // and escaping.
        ModalAnswers answers({Tovo::Test::EnterText(QString::fromUtf8("Kefalometrie \xC3\xA4 <A&B>"))});
        Press("New");
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(answers.Titles(), QStringList{"New template"});
    }
    const QString file = Folder() + "000000.xml";
    // The letter stays as its two UTF-8 bytes, while <, & and > are written as entities; the combo
    // below must show the plain characters again.
    const QByteArray root = "<Measurements name=\"Kefalometrie \xC3\xA4 &lt;A&amp;B&gt;\"";
    EXPECT_EQ(Read(file), Head + root + "/>\n");
    EXPECT_EQ(Combo(), QStringList{QString::fromUtf8("Kefalometrie \xC3\xA4 <A&B>")});

    TypePoint("Nasion", "soft \"tissue\"");
    Press("Add point");
    TypePoint("Sella", "");
    Press("Add point");
    // An empty description is still written, as an element with an empty value, not left out.
    const QByteArray two = Head + root + ">\n" + Entry("Nasion", "soft &quot;tissue&quot;", "0") +
                           Entry("Sella", "", "0") + "</Measurements>\n";
    EXPECT_EQ(Read(file), two);
    EXPECT_EQ(Rows(), (QStringList{"Nasion (Reference point)", "Sella (Reference point)"}));
    EXPECT_TRUE(Editor(0)->text().isEmpty()) << "the editors are emptied after each point";

    // A row clicked shows its point; "Update point" changes it.
    ClickRow(1);
    EXPECT_EQ(Editor(0)->text(), "Sella");
    // Once a row is selected, a button with this caption must be there for changing that point in
    // place.
    ASSERT_NE(Button("Update point"), nullptr);
    TypePoint("Sella turcica", "S");
    Press("Update point");
    const QByteArray updated = Head + root + ">\n" + Entry("Nasion", "soft &quot;tissue&quot;", "0") +
                               Entry("Sella turcica", "S", "0") + "</Measurements>\n";
    EXPECT_EQ(Read(file), updated);

    // The down arrow moves the selected point after the next one; the last one stays put.
    ClickRow(0);
    QList<QPushButton*> arrows;
    // The arrow buttons have no caption, so they are recognised by their empty text. The second
    // one found is taken as the down arrow, which depends on the order in which the wizard creates
    // them.
    for (QPushButton* b : wizard->findChildren<QPushButton*>())
        if (b->text().isEmpty() && b != Button("Run"))
            arrows << b;
    ASSERT_EQ(arrows.size(), 2);
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    const QByteArray moved = Head + root + ">\n" + Entry("Sella turcica", "S", "0") +
                             Entry("Nasion", "soft &quot;tissue&quot;", "0") + "</Measurements>\n";
    EXPECT_EQ(Read(file), moved);
    // The moved point is now last, so this click must change nothing. It must not record a step
    // either: otherwise the first undo below would give the "moved" file again instead of
    // "updated".
    QTest::mouseClick(arrows[1], Qt::LeftButton);
    EXPECT_EQ(Read(file), moved);

    EXPECT_TRUE(wizard->grab().save(Tovo::Test::ScreenshotFolder("tests/components/MeasurementsWizard-screenshots") +
                                    "/template.png"));

    // Each step undone brings back the file before it, and redo the file after it.
    const QByteArray states[] = {Head + root + ">\n" + Entry("Nasion", "soft &quot;tissue&quot;", "0") +
                                     "</Measurements>\n",
                                 two, updated, moved};
    HistoryManager* history = HistoryManager::GetInstance();
    // The file is at states[3] here. The first undo must give states[2], the order before the
    // move, the next states[1], before the update, and the last states[0], with Nasion alone.
    // Adding Nasion and creating the template are left in the history.
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(history->CanUndo()) << i;
        history->Undo();
        EXPECT_EQ(Read(file), states[i]) << "undo to state " << i;
    }
    // Runs forward through the same states, 1 to 3, so the test ends with the file as it was
    // before the first undo.
    for (int i = 1; i <= 3; ++i) {
        history->Redo();
        EXPECT_EQ(Read(file), states[i]) << "redo to state " << i;
    }
    EXPECT_EQ(Rows(), (QStringList{"Sella turcica (Reference point)", "Nasion (Reference point)"}));

    // "Remove selected point" takes the selected point out of the file.
    ClickRow(0);
    // Row 0 is Sella turcica after the redone move, so Nasion alone remains.
    Press("Remove selected point");
    EXPECT_EQ(Read(file), Head + root + ">\n" + Entry("Nasion", "soft &quot;tissue&quot;", "0") + "</Measurements>\n");
}

// Adding a point rewrites the entire file, so kinds the wizard does not offer must survive in
// entries the user has not touched.
TEST_F(MeasurementsWizardTest, KindsReadFromAFileAreWrittenBackUntilTheEntryIsEdited)
{
    // Neither entry has a description and the text has no line breaks. After the rewrite both get
    // an empty Description element and the standard layout.
    MakeLibrary({{"000000.xml", "<Measurements name=\"T\"><Measurement><Name value=\"Odd\"/><Type value=\"-3\"/>"
                                "</Measurement><Measurement><Name value=\"Seven\"/><Type value=\"7\"/></Measurement>"
                                "</Measurements>"}});
    OpenTab();
    EXPECT_EQ(Rows(), (QStringList{"Odd", "Seven"})) << "other kinds show their name alone";
    TypePoint("Added", "");
    Press("Add point");
    const QString file = Folder() + "000000.xml";
    EXPECT_EQ(Read(file), Head + "<Measurements name=\"T\">\n" + Entry("Odd", "", "-3") + Entry("Seven", "", "7") +
                              Entry("Added", "", "0") + "</Measurements>\n");
    // A kind the combo does not offer leaves it without a current item: the update stores -1.
    ClickRow(1);
    // Name and description are left as loaded, so the type of Seven, from 7 to -1, is the one
    // difference; Odd keeps its -3.
    Press("Update point");
    EXPECT_EQ(Read(file), Head + "<Measurements name=\"T\">\n" + Entry("Odd", "", "-3") + Entry("Seven", "", "-1") +
                              Entry("Added", "", "0") + "</Measurements>\n");
}

TEST_F(MeasurementsWizardTest, NewFilesTakeTheNextFreeNumber)
{
    // The expected number is one above the highest in use, and gaps are not filled: with 4 and 2
    // present the result is 5, not 0. Names that are not numbers are passed over, and "0000010"
    // counts as 10 despite its seven digits. Files ending in ".del" count because undoing a
    // deletion gives them their ".xml" name back, which must still be free.
    const struct {
        std::initializer_list<const char*> present;
        const char* expected;
    } cases[] = {
        {{}, "000000.xml"},
        {{"000000.xml"}, "000001.xml"},
        {{"000000.xml", "000001.del"}, "000002.xml"},
        {{"notes.xml", "000003.xml"}, "000004.xml"},
        {{"000009.xml", "0000010.xml"}, "000011.xml"},
        {{"zz.del"}, "000000.xml"},
        {{"000004.del", "000002.xml"}, "000005.xml"},
    };
    for (const auto& c : cases) {
        MakeLibrary({});
        for (const char* name : c.present)
            Write(Folder() + QLatin1String(name), Named("x"));
        // Called without a window, since the path depends on the folder's content alone.
        const QString path = QString::fromStdWString(MeasurementsWizard::MakeNewTemplatePath());
        EXPECT_EQ(path, Folder() + QLatin1String(c.expected)) << c.expected;
        // The call only works out a name; creating the file is left to the caller.
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(MeasurementsWizardTest, AnActivatedIndexOnlyMovesTheCurrentTemplateAndOnlyWithinTheList)
{
    MakeLibrary({{"000000.xml", Head + "<Measurements name=\"A\">\n" + Entry("Nasion", "", "0") + "</Measurements>\n"},
                 {"000001.xml", Named("B")}});
    OpenTab();
    ASSERT_EQ(Combo(), QStringList({"A", "B"}));
    ASSERT_EQ(wizard->GetCurrentTemplateIndex(), 0);

    // With two templates the valid indexes are 0 and 1, so these are the nearest values outside on
    // either side.
    for (int outside : {-1, 2}) {
        wizard->TemplateNameIndexActivated(outside);
        EXPECT_EQ(wizard->GetCurrentTemplateIndex(), 0) << outside;
    }
    // The window takes B as loaded, without loading it or recording a step: A's point stays, and
    // choosing B in the combo afterwards is no change of template.
    wizard->TemplateNameIndexActivated(1);
    EXPECT_EQ(wizard->GetCurrentTemplateIndex(), 1);
    EXPECT_EQ(wizard->GetTemplateCombo()->currentIndex(), 0);
    EXPECT_EQ(Rows(), QStringList({"Nasion (Reference point)"}));
    wizard->GetTemplateCombo()->setCurrentIndex(1);
    EXPECT_EQ(Rows(), QStringList({"Nasion (Reference point)"}));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(MeasurementsWizardTest, LoadingIsLenientAndTheImportCheckIsStrict)
{
    // Each content goes through both routes: "valid" is the verdict of IsValidTemplate, "names" is
    // what LoadTemplate makes of the same bytes. Loading skips unknown elements and keeps the
    // rest, while the check rejects the file for them. A type that is absent or not a number loads
    // as kind 0.
    const struct {
        const char* what;
        QByteArray content;
        bool valid;
        QStringList names; ///< name/kind of the entries loaded
    } cases[] = {
        {"empty template", Named("E"), true, {}},
        {"a Type that is no number",
         "<Measurements name=\"T\"><Measurement><Name value=\"A\"/><Description value=\"d\"/><Type value=\"abc\"/>"
         "</Measurement></Measurements>",
         true,
         {"A/0"}},
        {"unknown element beside the entries",
         "<Measurements name=\"T\"><Extra><Measurement><Name value=\"Hidden\"/></Measurement></Extra>"
         "<Measurement><Name value=\"B\"/><Type value=\"2\"/></Measurement></Measurements>",
         false,
         {"B/2"}},
        {"unknown child of an entry",
         "<Measurements name=\"T\"><Measurement><Label value=\"x\"/><Name value=\"C\"/></Measurement></Measurements>",
         false,
         {"C/0"}},
        {"another attribute on the root", "<Measurements name=\"T\" other=\"x\"/>", false, {}},
        {"a root without attributes", "<Measurements/>", false, {}},
        {"attributes other than value are no value",
         "<Measurements name=\"T\"><Measurement><Name value=\"D\" value2=\"z\"/></Measurement></Measurements>",
         true,
         {"D/0"}},
    };
    MakeLibrary({});
    OpenTab();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One file is overwritten for every case, so each load must replace the entries of the
        // case before; leftovers would show up in the names.
        const QString path = Folder() + "case.txt";
        Write(path, c.content);
        EXPECT_EQ(MeasurementsWizard::IsValidTemplate(path.toStdWString()), c.valid);
        wizard->LoadTemplate(path.toStdWString());
        QStringList names;
        for (const auto& entry : wizard->GetEntries())
            names << QString::fromStdWString(entry.name) + "/" + QString::number(entry.kind);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_FALSE(MeasurementsWizard::IsValidTemplate((Folder() + "missing.xml").toStdWString()));
    // An unreadable file changes nothing.
    wizard->LoadTemplate((Folder() + "missing.xml").toStdWString());
    // The one entry is D from the last case of the table, so a new case at the end may change this
    // number.
    EXPECT_EQ(wizard->GetEntries().size(), 1u);
}

TEST_F(MeasurementsWizardTest, RenameDeleteExportAndImportKeepTheLibraryInStep)
{
    // The names are out of step with the file numbers, so the combo's order can only come from
    // sorting by name. Alpha, first in the list, is 000001.xml.
    MakeLibrary({{"000000.xml", Named("Bravo")}, {"000001.xml", Named("Alpha")}, {"000002.xml", Named("Delta")}});
    OpenTab();
    ASSERT_EQ(Combo(), (QStringList{"Alpha", "Bravo", "Delta"}));
    HistoryManager* history = HistoryManager::GetInstance();

    // "Edit": Alpha becomes Zulu and sorts last, still the current template.
    {
        ModalAnswers answers({Tovo::Test::EnterText("Zulu")});
        Press("Edit");
        EXPECT_EQ(answers.Titles(), QStringList{"Rename template"});
    }
    EXPECT_EQ(Combo(), (QStringList{"Bravo", "Delta", "Zulu"}));
    EXPECT_EQ(wizard->GetTemplateCombo()->currentText(), "Zulu");
    // Renaming changes the name inside the file; the file keeps its number.
    EXPECT_EQ(MeasurementsWizard::ReadTemplateName((Folder() + "000001.xml").toStdWString()), L"Zulu");
    history->Undo();
    EXPECT_EQ(Combo(), (QStringList{"Alpha", "Bravo", "Delta"}));
    EXPECT_EQ(MeasurementsWizard::ReadTemplateName((Folder() + "000001.xml").toStdWString()), L"Alpha");
    {
        ModalAnswers answers({Tovo::Test::EnterText("Alpha")});
        Press("Edit");
    }
    // The undo above left a step to redo, and recording a new step would discard it. That it is
    // still there shows that nothing was recorded.
    EXPECT_TRUE(history->CanRedo()) << "giving a template its own name records nothing";

    // "Delete" asks first; No keeps the template, Yes moves it to its ".del" name.
    wizard->GetTemplateCombo()->setCurrentIndex(1);
    history->ClearHistory();
    {
        ModalAnswers answers({Click(QMessageBox::No)});
        Press("Delete");
        EXPECT_EQ(answers.Titles(), QStringList{"Delete template"});
    }
    EXPECT_EQ(Files(), (QStringList{"000000.xml", "000001.xml", "000002.xml"}));
    {
        ModalAnswers answers({Click(QMessageBox::Yes)});
        Press("Delete");
    }
    EXPECT_EQ(Files(), (QStringList{"000000.del", "000001.xml", "000002.xml"}));
    // With Bravo gone, index 1 falls to Delta, which becomes the current template.
    EXPECT_EQ(Combo(), (QStringList{"Alpha", "Delta"}));
    EXPECT_EQ(wizard->GetTemplateCombo()->currentText(), "Delta");
    EXPECT_EQ(wizard->GetTemplateName(), L"Delta") << "the template now current is loaded";
    // Undo gives the ".del" file its ".xml" name back, so the deleted template returns with its
    // content.
    history->Undo();
    EXPECT_EQ(Files(), (QStringList{"000000.xml", "000001.xml", "000002.xml"}));
    EXPECT_EQ(Combo(), (QStringList{"Alpha", "Bravo", "Delta"}));

    // Export copies the current template's file; exporting onto that very file keeps it.
    QTemporaryDir outside;
    const QString exported = outside.filePath("copy.xml");
    wizard->GetTemplateCombo()->setCurrentIndex(2);
    QString text;
    {
        // Answers are used in the order listed, one per dialog: first the file dialog, then the
        // message, whose text is stored in "text".
        ModalAnswers answers({Tovo::Test::ChooseFile(exported), Click(QMessageBox::Ok, &text)});
        Press("Export");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(text, "Template has been successfully exported.");
    EXPECT_EQ(Read(exported), Named("Delta"));
    wizard->GetTemplateCombo()->setCurrentIndex(2);
    const QString own = Folder() + "000002.xml";
    {
        // The user chooses the file and confirms that it is replaced.
        const auto chooseReplacing = [own](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            // Without this option Qt would ask whether to replace the existing file, an extra
            // dialog for which no answer is listed. It has to be set before the file is chosen.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            Tovo::Test::ChooseFile(own)(window);
        };
        ModalAnswers answers({chooseReplacing, Click(QMessageBox::Ok, &text)});
        Press("Export");
    }
    EXPECT_EQ(text, "Template has been successfully exported.");
    // Removing the target before copying would destroy the source here, as both are the same file.
    EXPECT_EQ(Read(own), Named("Delta")) << "the template's own file survives";

    // Import copies a valid file under the next number; an invalid one is refused.
    Write(exported, Named("Echo"));
    {
        ModalAnswers answers({Tovo::Test::ChooseFile(exported), Click(QMessageBox::Ok, &text)});
        Press("Import");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(text, "Template has been successfully imported.");
    // The import copies the bytes as they are, with Named's declaration unchanged, and takes 3 as
    // the number after the highest present, 2.
    EXPECT_EQ(Read(Folder() + "000003.xml"), Named("Echo"));
    EXPECT_EQ(Combo(), (QStringList{"Alpha", "Bravo", "Delta", "Echo"}));
    const QString invalid = outside.filePath("bad.xml");
    // Well-formed XML with the wrong root element, so the refusal comes from the template check
    // and not from the parser.
    Write(invalid, "<Template name=\"x\"/>");
    {
        ModalAnswers answers({Tovo::Test::ChooseFile(invalid), Click(QMessageBox::Ok, &text)});
        Press("Import");
    }
    EXPECT_EQ(text, "Selected file is not a valid template.");
    // The three files of the start plus Echo; the refused import has left nothing behind.
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(MeasurementsWizardTest, ARunNamesThePickedReferencePointsInOneUndoStepAndStopLeavesNothing)
{
    MakeLibrary({{"000000.xml", Head + "<Measurements name=\"Run\">\n" + Entry("Nasion", "", "0") +
                                    Entry("Sella", "", "0") + Entry("Menton", "", "0") + "</Measurements>\n"}});
    OpenTab();
    // The sample's own measurements are counted first, so that the checks below speak only of what
    // the run adds.
    const int before = static_cast<int>(scene->GetMeasurements().size());

    Press("Run");
    // The pick mode has this value while a run is going on and is 0 again once the run is stopped,
    // completed or ended by a change of scene.
    EXPECT_EQ(scene->GetParameters().pickMode, 38);
    EXPECT_NE(Button("Stop"), nullptr);
    // Passes whether the button is absent or merely disabled; either way points cannot be added
    // during a run.
    EXPECT_FALSE(Button("Add point") && Button("Add point")->isEnabled());
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "starting a run is no step";

    // Each pick takes the name of the next entry, so the order of picks decides which point is
    // called what.
    PickJaw(0.2);
    PickJaw(0.5);
    ASSERT_EQ(scene->GetMeasurements().size(), std::size_t(before + 2));
    EXPECT_EQ(MeasurementNames().mid(before), (QStringList{"Nasion", "Sella"}));
    // A row placed shows where its point is, as the measurement itself reads it.
    const auto* sella = dynamic_cast<Tovo::Measurements::ReferencePointMeasurement*>(scene->GetMeasurements().back());
    ASSERT_NE(sella, nullptr);
    float x, y, z, ox, oy, oz;
    sella->GetCoordinates(x, y, z, ox, oy, oz);
    // The arguments follow the marker numbers, each coordinate before its offset, with two
    // decimals. Row 1 is Sella, the last point placed so far; a row without a point has the first
    // line only.
    EXPECT_EQ(Rows()[1], QString("Sella (Reference point)\nX:%1 (offset:%2)\nY:%3 (offset:%4)\nZ:%5 (offset:%6)")
                             .arg(x, 0, 'f', 2).arg(ox, 0, 'f', 2).arg(y, 0, 'f', 2).arg(oy, 0, 'f', 2)
                             .arg(z, 0, 'f', 2).arg(oz, 0, 'f', 2));

    // Stop takes back exactly what the run placed and leaves no step.
    Press("Stop");
    EXPECT_EQ(static_cast<int>(scene->GetMeasurements().size()), before);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_EQ(Rows()[1], "Sella (Reference point)");

    // A complete run ends with the message, pick mode 0 and one undo step.
    Press("Run");
    PickJaw(0.1);
    PickJaw(0.4);
    QString text;
    {
        // The message opens inside the third PickJaw, because that pick fills the last entry, so
        // its answer must be waiting before the pick.
        ModalAnswers answers({Click(QMessageBox::Ok, &text)});
        PickJaw(0.7);
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(text, "All measurements have been added.");
    EXPECT_EQ(MeasurementNames().mid(before), (QStringList{"Nasion", "Sella", "Menton"}));
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_NE(Button("Run"), nullptr);
    EXPECT_TRUE(Rows()[2].startsWith("Menton (Reference point)\nX:"));
    EXPECT_TRUE(wizard->grab().save(Tovo::Test::ScreenshotFolder("tests/components/MeasurementsWizard-screenshots") +
                                    "/run.png"));
    // Three picks make one step, so a single undo has to take all three points away and a single
    // redo has to bring them back in order.
    EXPECT_EQ(Tovo::Test::UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(static_cast<int>(scene->GetMeasurements().size()), before);
    HistoryManager::GetInstance()->Redo();
    Refresh();
    EXPECT_EQ(MeasurementNames().mid(before), (QStringList{"Nasion", "Sella", "Menton"}));

    // Without entries a run is refused with its message.
    MakeLibrary({{"000000.xml", Named("Empty")}});
    wizard->ReadTemplateList();
    wizard->LoadTemplate((Folder() + "000000.xml").toStdWString());
    ASSERT_TRUE(wizard->GetEntries().empty());
    {
        ModalAnswers answers({Click(QMessageBox::Ok, &text)});
        // The slot is called directly, so the refusal is tested whatever state the button is in.
        wizard->RunWizardClickedSlot();
    }
    EXPECT_EQ(text, "Measurement list is empty");
}

// An edit made during a run leaves a step that refers to a point of that run. Stopping then has to
// record the removal as a step of its own, so that undo can bring the point back before the older
// step needs it.
TEST_F(MeasurementsWizardTest, UndoAfterStopFindsThePointsAnEditOfTheRunNamed)
{
    MakeLibrary({{"000000.xml", Head + "<Measurements name=\"Run\">\n" + Entry("Nasion", "", "0") +
                                    Entry("Sella", "", "0") + Entry("Menton", "", "0") + "</Measurements>\n"}});
    OpenTab();
    const int before = static_cast<int>(scene->GetMeasurements().size());
    Press("Run");
    PickJaw(0.2);
    PickJaw(0.5);
    ASSERT_EQ(scene->GetMeasurements().size(), std::size_t(before + 2));
    // Hidden from the tab's list while the run goes on: an undo step naming the placed point.
    Tovo::Measurements::Measurement* sella = scene->GetMeasurements().back();
    sella->SetVisible(false, nullptr);
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());

    // The history now holds two steps: hiding Sella, then removing both points. In the test above,
    // without an edit in between, Stop leaves none.
    Press("Stop");
    EXPECT_EQ(static_cast<int>(scene->GetMeasurements().size()), before);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    // The first undo brings the two points back, the second shows Sella again.
    HistoryManager::GetInstance()->Undo();
    Refresh();
    // An ASSERT because the lines after it use the last measurement, which would not be the run's
    // Sella if the points had not come back.
    ASSERT_EQ(MeasurementNames().mid(before), (QStringList{"Nasion", "Sella"}));
    EXPECT_FALSE(scene->GetMeasurements().back()->IsVisible());
    HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_TRUE(scene->GetMeasurements().back()->IsVisible());
    // Two undos empty the history: neither starting the run nor the single picks have left a step.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // The first redo hides Sella, the second removes both points again.
    HistoryManager::GetInstance()->Redo();
    HistoryManager::GetInstance()->Redo();
    Refresh();
    EXPECT_EQ(static_cast<int>(scene->GetMeasurements().size()), before);
}

TEST_F(MeasurementsWizardTest, ARunWhoseSceneIsNoLongerShownEndsOnce)
{
    MakeLibrary({{"000000.xml", Head + "<Measurements name=\"Run\">\n" + Entry("Nasion", "", "0") +
                                    Entry("Sella", "", "0") + "</Measurements>\n"}});
    OpenTab();
    // Static so that it outlives the study, with which it is registered as an observer below and
    // never unregistered here.
    static Tovo::Test::TabRelay relay;
    int refreshes = 0;
    // Refreshes the tab on the study's own notifications, as the main window would, and counts
    // them. Refreshing may change the scene and so notify again, which is the nesting this test is
    // about.
    relay.refresh = [&] {
        ++refreshes;
        Refresh();
    };
    // The callback refers to locals of this test, so it is cleared on every way out, including an
    // early return from an ASSERT. The deleter does not delete the relay, which is static.
    const std::unique_ptr<Tovo::Test::TabRelay, void (*)(Tovo::Test::TabRelay*)> forget(
        &relay, [](Tovo::Test::TabRelay* r) { r->refresh = nullptr; });
    study->AddObserver(&relay);
    Press("Run");
    PickJaw(0.2);
    const std::size_t placed = scene->GetMeasurements().size();
    study->AddGeometry(new Tovo::Geometry::Geometry());
    // The added geometry is the last one, so its index is the count less one.
    const std::uint32_t other = study->GetGeometryCount() - 1;
    ASSERT_NE(study->GetGeometry(static_cast<int>(other)), scene);
    // Another model chosen: the run ends, and the run's scene leaves the run's pick mode.
    refreshes = 0;
    study->SetActiveGeometry(other);
    EXPECT_GT(refreshes, 0);
    EXPECT_LT(refreshes, 20);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    // Unlike Stop, ending the run this way keeps the point already placed.
    EXPECT_EQ(scene->GetMeasurements().size(), placed);
    EXPECT_NE(Button("Run"), nullptr);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "an ended run leaves no step";
}

} // namespace MeasurementsWizardTestCases
