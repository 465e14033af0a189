// The interview tab on the sample study, played as a user would: a template is written in the
// template editor (hostile names refused) and read back by xmllint and Python; an interview is
// started from it and answered in the interview dialog; a doctor interview is answered in the
// wizard (topics coloured by completeness, teeth marked on the tooth picker); both are saved with
// the study and read back by the independent chunk reader and by the study; the wizard's list can
// drop its colours and its incomplete topics, and a stored doctor interview changes only when the
// doctor allows changes and accepts them; opening the stored interview writes its questionnaire
// PDF to an owner-only file (read back with pdftotext).
// Screenshots of every dialog are written for review.

#include "tests/components/FailingTranslator.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/interviews/DoctorInterviewWizard.h"
#include "tovo/components/interviews/DynamicInterviewWidget.h"
#include "tovo/components/interviews/InterviewToothPicker.h"
#include "tovo/components/interviews/InterviewWizard.h"
#include "tovo/components/tabwidgets/InterviewTabWidget.h"
#include "tovo/interviews/DoctorInterview.h"
#include "tovo/interviews/InterviewTemplate.h"
#include "tovo/studies/PersonalInformation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

namespace Tovo::Test {
namespace {

using Components::DoctorInterviewWizard;
using Components::DynamicInterviewWidget;
using Components::InterviewTabWidget;
using Components::InterviewToothPicker;
using Components::InterviewWizard;
using Interviews::DoctorInterview;

// ScreenshotFolder gets the folder's name from this one place, so the helper below and the tooth
// picker test, which saves its picture directly, write to the same folder.
QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/InterviewTab-screenshots");
}

// grab() renders the widget as it stands at the call, so the state to be pictured must be set up
// first. The image format follows from the suffix in name, and a save that fails is reported
// without ending the test.
void Shot(QWidget* widget, const char* name) { EXPECT_TRUE(widget->grab().save(ShotDir() + "/" + name)); }

// Writes the template in the editor: name, then each question with its answer added.
std::function<void(QWidget*)> WriteTemplate(const QString& name, const QList<QPair<QString, QString>>& questions,
                                            const char* shot = nullptr)
{
    // The handler runs later, when the editor is already open, so it captures by value: the
    // caller's name and question list are temporaries that are gone by then. shot is copied as a
    // bare pointer and must therefore be a literal or outlive the handler.
    return [=](QWidget* window) {
        auto* editor = qobject_cast<InterviewWizard*>(window);
        // An ASSERT inside a handler returns from the handler, not from the test body; the code
        // after the trigger still runs.
        ASSERT_NE(editor, nullptr);
        auto* nameBox = editor->findChild<QLineEdit*>(QStringLiteral("templateName"));
        nameBox->setText(name);
        // setPlainText replaces what the editors hold, so a question does not depend on whether
        // the one before it was cleared. The click then adds the pair as the next question.
        for (const auto& [question, answer] : questions) {
            editor->findChild<QTextEdit*>(QStringLiteral("questionEditor"))->setPlainText(question);
            editor->findChild<QTextEdit*>(QStringLiteral("answerEditor"))->setPlainText(answer);
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("addQuestion")), Qt::LeftButton);
        }
        // The picture comes before the click below, while the editor still shows the finished
        // template.
        if (shot)
            Shot(editor, shot);
        // This click submits the template. With a refused name a message box follows, which needs
        // a handler of its own next in the queue.
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("createTemplate")), Qt::LeftButton);
    };
}

// Clicks answer (1-based) of the question-th button group inside topic's group box.
void Answer(QWidget* wizard, int topic, int answer, int question = 0)
{
    // The box is found by its object name topicN, so the topic must be on the page shown, either
    // its own page or the whole-interview page.
    auto* box = wizard->findChild<QGroupBox*>(QStringLiteral("topic%1").arg(topic));
    ASSERT_NE(box, nullptr) << topic;
    // findChildren gives the buttons of all questions of the box in one flat list, which the index
    // below has to divide up again.
    QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>();
    // Topic 1 offers five grades and the other topics two answers per question. The first answer
    // of the second question of topic 3 is thus index 1 * 2 + 1 - 1 = 2, and grade 4 of topic 1 is
    // index 3. An answer beyond perQuestion would hit a button of the next question or run past
    // the list.
    const int perQuestion = topic == 1 ? 5 : 2;
    QRadioButton* button = buttons[question * perQuestion + answer - 1];
    // click() needs no position on the screen, so buttons scrolled out of view can be answered
    // too. It does nothing on a disabled button, so a stored interview must have its changes
    // allowed first.
    button->click();
}

// Types into the description editor of a topic (the question-th editor of its box).
void Describe(QWidget* wizard, int topic, const QString& text, int question = 0)
{
    // The box and the editor are used without a further check, so the topic must be on the page
    // shown and question must count from 0 within its box.
    auto* box = wizard->findChild<QGroupBox*>(QStringLiteral("topic%1").arg(topic));
    QTextEdit* editor = box->findChildren<QTextEdit*>()[question];
    // The description editor is hidden until an answer calls for it, as answer 2 does in topics 2
    // and 7. This check catches a caller that describes before answering.
    ASSERT_TRUE(editor->isVisible());
    // Typed key by key, the text goes in at the cursor and the editor reports its changes as with
    // real typing. It adds to what is there and does not replace it.
    QTest::keyClicks(editor, text);
}

// The fixture gives each test an emptied template folder, the loaded sample study and a shown tab
// bound to that study. Tests that change the folder or the study directly call SetStudy again to
// make the tab read them anew.
class InterviewTabWidgetTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        folder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetInterviewFolder());
        // The folder comes from the settings and outlives a single test, so templates left by
        // another test are removed. Without this the counts and the disabled start action checked
        // below would depend on the order of the tests. It is created again at once because
        // templates are written into it.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        LoadSample(Ct::File, true);
        tab = std::make_unique<InterviewTabWidget>(QStringLiteral("Interviews"), nullptr, Qt::WindowFlags());
        tab->resize(420, 600);
        tab->show();
        // The visibility checks and the mouse clicks need a window that is really on the screen,
        // so the tab gets its study only after it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(study.get());
    }
    void TearDown() override
    {
        // The tab was given a bare pointer to the study, so it goes first; the other order would
        // leave it pointing at a destroyed study.
        tab.reset();
        study.reset();
    }
    void Trigger(const char* action, std::deque<std::function<void(QWidget*)>> answers)
    {
        // One handler is queued for each modal window, in the order in which the windows open. The
        // queue must be in place before the trigger, because the trigger does not come back until
        // the dialogs are closed.
        ModalAnswers modal(std::move(answers));
        tab->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        // Triggering a disabled action does nothing in Qt. The handlers would then be left over,
        // and this check turns that silent case into a failure.
        EXPECT_TRUE(modal.AllUsed()) << action;
        // Setting the same study again refreshes the lists and the template box, so the checks
        // after Trigger see the new state.
        tab->SetStudy(study.get());
    }
    // Saves the study aside, so that it holds no unsaved change.
    void SaveAside()
    {
        // The study is saved to the fixture's temporary folder, so the save does not go to the
        // place the sample was loaded from.
        study->SetSavePath(asideFolder.filePath(QStringLiteral("aside")).toStdWString(), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile());
        // Tests that later expect IsModified() to be true rely on this starting point; without it
        // they would pass for a change made earlier.
        ASSERT_FALSE(study->IsModified());
    }
    static QJsonObject Run(const QString& script, const QStringList& arguments)
    {
        // The script's exit code is checked and its output parsed as one JSON object. Output that
        // is not such an object gives an empty QJsonObject, so the comparisons in the caller fail
        // instead of crashing.
        QByteArray out;
        EXPECT_EQ(RunProgram(SystemPython(), QStringList{script} + arguments, &out), 0) << out.constData();
        return QJsonDocument::fromJson(out).object();
    }

    QString folder;
    // Holds the copy written by SaveAside and is deleted with the fixture, which googletest
    // creates anew for each test.
    QTemporaryDir asideFolder;
    std::unique_ptr<InterviewTabWidget> tab;
};

TEST_F(InterviewTabWidgetTest, TemplatesAreListedByNameIgnoringCase)
{
    // Made out of order, so that neither a listing by age (either way) nor one by case-sensitive
    // name gives the box's order.
    for (const char* name : {"delta.xml", "Zulu.xml", "alpha.xml", "gamma.xml", "Beta.xml", "Echo.xml"}) {
        // The files stay empty: the box lists them by file name, without needing a readable
        // template inside. Each file is closed when its QFile goes out of scope at the end of the
        // round.
        QFile file(QDir(folder).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The files were made after SetUp had bound the study, so the folder has to be read again.
    tab->SetStudy(study.get());
    auto* box = tab->findChild<QComboBox*>(QStringLiteral("templates"));
    QStringList listed;
    for (int row = 0; row < box->count(); ++row)
        listed << box->itemText(row);
    // A case-sensitive sort would give Beta, Echo, Zulu, alpha, delta, gamma, and a sort by age
    // would start with delta or Echo. Neither matches this list.
    EXPECT_EQ(listed, (QStringList{"alpha.xml", "Beta.xml", "delta.xml", "Echo.xml", "gamma.xml", "Zulu.xml"}));
}

TEST_F(InterviewTabWidgetTest, TemplateWrittenInTheEditorIsSavedAndHostileNamesAreRefused)
{
    // With the folder empty there is no template to start from. The last line of this test checks
    // the opposite once a template exists.
    EXPECT_FALSE(tab->findChild<QAction*>(QStringLiteral("startInterview"))->isEnabled());
    // A name with a separator is refused; the editor comes back with its content and is cancelled.
    QString refused;
    // Three windows open in a row: the editor, the message about the name, and the editor again.
    // The last one has to be rejected by its handler, otherwise the trigger would never return.
    Trigger("createTemplate", {WriteTemplate(QStringLiteral("../escape"), {{QStringLiteral("q"), QString()}}),
                               Click(QMessageBox::Ok, &refused),
                               [](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
    EXPECT_TRUE(refused.contains(QStringLiteral("file name"))) << refused.toStdString();
    // Taken as a path, "../escape" with its suffix would land in the parent folder, so that is
    // where the file is looked for. The template folder must be empty as well, which rules out a
    // save under a tidied-up name.
    QDir parent(folder);
    parent.cdUp();
    EXPECT_FALSE(parent.exists(QStringLiteral("escape.xml")));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    // The texts are chosen for the writer: Polish and Cyrillic letters test the encoding, while
    // the angle brackets, ampersand and quotes have to be escaped in XML and come back unchanged.
    Trigger("createTemplate",
            {WriteTemplate(QStringLiteral("Wywiad ogólny"),
                           {{QStringLiteral("Czy pacjent przyjmuje leki?"), QStringLiteral("Nie")},
                            {QStringLiteral("Алергии?"), QStringLiteral("Brak <znanych> & \"innych\"")}},
                           "template-editor.png")});
    // The file is named after the template, including the non-ASCII letter, with the suffix .xml
    // added.
    const QString file = QDir(folder).filePath(QStringLiteral("Wywiad ogólny.xml"));
    ASSERT_TRUE(QFile::exists(file));
    QByteArray lint;
    // xmllint checks only that the file is well formed; the script below checks what it says.
    EXPECT_EQ(RunProgram(QStringLiteral("xmllint"), {"--noout", file}, &lint), 0) << lint.constData();
    const QJsonObject xml = Run(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/interviews/interview_xml.py"), {file});
    // Whole objects are compared, so an extra or missing attribute fails as well as a wrong value.
    // The IDs count from 0 and are stored as text.
    EXPECT_EQ(xml["attributes"].toObject(), (QJsonObject{{"Name", "Wywiad ogólny"}}));
    EXPECT_EQ(xml["questions"].toArray(),
              (QJsonArray{QJsonObject{{"ID", "0"}, {"Question", "Czy pacjent przyjmuje leki?"}, {"Template", "Nie"}},
                          QJsonObject{{"ID", "1"}, {"Question", "Алергии?"}, {"Template", "Brak <znanych> & \"innych\""}}}));
    // The program's own loader must read the same content as the independent script. Otherwise a
    // writer and a reader with the same mistake would go unnoticed, or a correct file could not be
    // opened again.
    Interviews::InterviewTemplate loaded;
    ASSERT_TRUE(loaded.Load(file.toStdWString()));
    EXPECT_EQ(loaded.name, L"Wywiad og\u00f3lny");
    // The count is asserted because the lines below read the question at index 1, the second one.
    ASSERT_EQ(loaded.GetQuestionCount(), 2u);
    EXPECT_EQ(loaded.GetQuestion(1)->question, L"\u0410\u043b\u0435\u0440\u0433\u0438\u0438?");
    EXPECT_EQ(loaded.GetQuestion(1)->answer, L"Brak <znanych> & \"innych\"");
    auto* templates = tab->findChild<QComboBox*>(QStringLiteral("templates"));
    ASSERT_EQ(templates->count(), 1);
    EXPECT_EQ(templates->currentText(), QStringLiteral("Wywiad ogólny.xml"));
    EXPECT_TRUE(tab->findChild<QAction*>(QStringLiteral("startInterview"))->isEnabled());
}

TEST_F(InterviewTabWidgetTest, InterviewsAnsweredInTheDialogsAreKeptWithTheStudy)
{
    // The template is built and saved in code, so this test does not depend on the editor. Were it
    // not picked up by SetStudy, the start action would stay disabled and Trigger would report an
    // unused handler.
    Interviews::InterviewTemplate source;
    source.name = L"Wywiad";
    source.AddQuestion(std::make_unique<Interviews::InterviewQuestion>(QStringLiteral("Bóle głowy?"), QStringLiteral("Nie")));
    source.AddQuestion(std::make_unique<Interviews::InterviewQuestion>(QStringLiteral("Leki?"), QString()));
    ASSERT_TRUE(source.Save());
    tab->SetStudy(study.get());
    SaveAside();

    // An interview answered in the dialog: the study asks to be saved from now on.
    Trigger("startInterview", {[](QWidget* window) {
                auto* dialog = qobject_cast<DynamicInterviewWidget*>(window);
                ASSERT_NE(dialog, nullptr);
                // The answer editors are numbered from 1 while GetQuestion counts from 0, so
                // answer1 belongs to GetQuestion(0).
                auto* first = dialog->findChild<QTextEdit*>(QStringLiteral("answer1"));
                // The template's answer is offered as the starting text. Replacing it here shows
                // that the interview keeps the doctor's text and not the template's.
                EXPECT_EQ(first->toPlainText(), QStringLiteral("Nie"));
                first->setPlainText(QStringLiteral("Tak, często"));
                dialog->findChild<QTextEdit*>(QStringLiteral("answer2"))->insertPlainText(QStringLiteral("Żadnych"));
                Shot(dialog, "interview-dialog.png");
                // The slot is called directly and comes last, after the texts are set and the
                // picture is taken, because it finishes the dialog.
                dialog->OkButtonClickedSlot();
            }});
    ASSERT_EQ(study->GetInterviews().size(), 1u);
    EXPECT_TRUE(study->IsModified());
    EXPECT_EQ(study->GetInterviews()[0]->GetQuestion(0)->answer, L"Tak, cz\u0119sto");
    auto* interviews = tab->findChild<QListWidget*>(QStringLiteral("interviews"));
    ASSERT_EQ(interviews->count(), 1);
    EXPECT_EQ(interviews->item(0)->text(), QStringLiteral("Wywiad : ") + QDate::currentDate().toString("yyyy-MM-dd"));

    // A doctor interview: every topic answered on the whole-interview page, topic 2 with teeth.
    Trigger("doctorInterview", {[](QWidget* window) {
                auto* wizard = qobject_cast<DoctorInterviewWizard*>(window);
                ASSERT_NE(wizard, nullptr);
                // The list has 13 rows: row 0 is the whole interview and rows 1 to 12 are the
                // topics, so a row's index is its topic number.
                auto* list = wizard->findChild<QTreeWidget*>(QStringLiteral("topicList"));
                auto* accept = wizard->findChild<QPushButton*>(QStringLiteral("acceptInterview"));
                const QColor red("red"), green("green"), orange("orange");
                // In a new interview nothing is answered, so the whole-interview row and all the
                // topics start red.
                for (int i = 0; i < 13; ++i)
                    EXPECT_EQ(list->topLevelItem(i)->foreground(0).color(), red) << i;
                EXPECT_FALSE(accept->isEnabled());
                Shot(wizard, "doctor-wizard-new.png");
                Answer(wizard, 1, 4);
                Answer(wizard, 2, 2);
                // Topic 2 answered NO passes through three states: orange with the answer alone,
                // red with a description but no tooth marked, and green once it has both.
                EXPECT_EQ(list->topLevelItem(2)->foreground(0).color(), orange);
                Describe(wizard, 2, QStringLiteral("Leczenie"));
                EXPECT_EQ(list->topLevelItem(2)->foreground(0).color(), red);
                auto* picker = wizard->findChild<InterviewToothPicker*>();
                // The picker appears with the NO answer to topic 2 and must be visible before the
                // clicks below can reach it.
                ASSERT_TRUE(picker->isVisible());
                // Tooth 36 (chart position 19) and tooth 11 (position 0), clicked inside their regions.
                for (int position : {19, 0})
                    QTest::mouseClick(picker, Qt::LeftButton, {}, InterviewToothPicker::Region(position).boundingRect().center());
                // The picker writes the flags only; the colours follow at the next answer.
                Answer(wizard, 3, 1, 0);
                EXPECT_EQ(list->topLevelItem(2)->foreground(0).color(), green);
                // Topic 3 has two questions. With one of them answered it is orange, and the next
                // line completes it.
                EXPECT_EQ(list->topLevelItem(3)->foreground(0).color(), orange);
                Answer(wizard, 3, 1, 1);
                for (int topic = 4; topic <= 12; ++topic)
                    Answer(wizard, topic, 1);
                EXPECT_TRUE(accept->isEnabled());
                // Answer 2 in topic 7 asks for a description, so the finished interview becomes
                // incomplete again and cannot be accepted until the text is typed.
                Answer(wizard, 7, 2);
                EXPECT_FALSE(accept->isEnabled());
                Describe(wizard, 7, QStringLiteral("Asymetria"));
                EXPECT_TRUE(accept->isEnabled());
                // Topic pages show the answers given on the whole page.
                list->setCurrentItem(list->topLevelItem(2));
                Shot(wizard, "doctor-wizard-topic2.png");
                // Leaving row 2 for row 3 switches the page, and the interview is then accepted
                // from a topic page. The answers given on the whole page must therefore live in
                // the record and not in the widgets.
                QTest::mouseClick(wizard->findChild<QPushButton*>(QStringLiteral("nextItem")), Qt::LeftButton);
                EXPECT_EQ(list->currentItem(), list->topLevelItem(3));
                QTest::mouseClick(accept, Qt::LeftButton);
            }});
    ASSERT_EQ(study->GetDoctorInterviews().size(), 1u);
    // The reference points into the study's own record and is used only while the study keeps it.
    const DoctorInterview& doctor = *study->GetDoctorInterviews()[0];
    EXPECT_EQ(doctor.oralHygiene, 4);
    EXPECT_EQ(doctor.necessaryTreatment, 2);
    EXPECT_EQ(doctor.necessaryTreatmentDescription, L"Leczenie");
    // The two clicked chart positions end up in other flag numbers: position 19 is tooth 36, whose
    // flag is (3 - 1) * 8 + 5 = 21, and position 0 is tooth 11 with flag 0. Checking all the flags
    // also shows that no neighbour was marked.
    for (int tooth = 0; tooth < DoctorInterview::ToothCount; ++tooth)
        EXPECT_EQ(doctor.necessaryTreatmentTeeth[tooth], tooth == 21 || tooth == 0 ? 1 : 0) << tooth;
    EXPECT_EQ(doctor.faceProportion, 2);
    EXPECT_EQ(doctor.faceProportionDescription, L"Asymetria");
    EXPECT_EQ(doctor.InterviewColor(), DoctorInterview::FilledColor());
    EXPECT_EQ(tab->findChild<QListWidget*>(QStringLiteral("doctorInterviews"))->count(), 1);

    // Saved with the study: the independent reader finds both, and they load back equal.
    QTemporaryDir saved;
    // This temporary folder lives to the end of the test, since the study is loaded from it below
    // and then saved into it a second time.
    study->SetSavePath(saved.filePath(QStringLiteral("with-interviews")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    const QJsonObject dump = Run(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/interview_chunks.py"),
                                 {"dump", QString::fromStdWString(study->GetSavePath())});
    EXPECT_EQ(dump["interviews"].toArray()[0].toObject()["items"].toArray(),
              (QJsonArray{QJsonArray{"Bóle głowy?", "Tak, często"}, QJsonArray{"Leki?", "Żadnych"}}));
    const QJsonObject stored = dump["doctor_interviews"].toArray()[0].toObject();
    EXPECT_EQ(stored["oral_hygiene"].toInt(), 4);
    EXPECT_EQ(stored["treatment_description"].toString(), QStringLiteral("Leczenie"));
    EXPECT_EQ(stored["teeth"].toArray()[21].toInt(), 1);
    EXPECT_EQ(stored["face_proportion_description"].toString(), QStringLiteral("Asymetria"));
    // A second study object is filled from the file alone, so nothing still held in memory by the
    // first one can hide a value that was not saved.
    Studies::Study loaded(false);
    loaded.SetStudyToLoad(study->GetSavePath(), nullptr);
    ASSERT_TRUE(loaded.Load(nullptr));
    ASSERT_EQ(loaded.GetDoctorInterviews().size(), 1u);
    EXPECT_EQ(loaded.GetDoctorInterviews()[0]->necessaryTreatmentTeeth[21], 1);
    EXPECT_EQ(loaded.GetDoctorInterviews()[0]->faceProportionDescription, L"Asymetria");
    ASSERT_EQ(loaded.GetInterviews().size(), 1u);
    EXPECT_EQ(loaded.GetInterviews()[0]->GetQuestion(1)->answer, L"\u017badnych");
    // Every field came back: the loaded study, saved again, holds the same records.
    loaded.SetSavePath(saved.filePath(QStringLiteral("saved-again")).toStdWString(), nullptr, true);
    ASSERT_TRUE(loaded.SaveStudyFile());
    // Comparing the two dumps as a whole also covers the fields that have no check of their own
    // above.
    EXPECT_EQ(Run(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/interview_chunks.py"),
                  {"dump", QString::fromStdWString(loaded.GetSavePath())}),
              dump);

    // The stored doctor interview opens read-only and stays as it was.
    auto* doctorList = tab->findChild<QListWidget*>(QStringLiteral("doctorInterviews"));
    doctorList->setCurrentRow(0);
    // It starts as false, so the check after the block also fails if the wizard never opened.
    bool disabled = false;
    {
        ModalAnswers modal({[&](QWidget* window) {
            auto* box = window->findChild<QGroupBox*>(QStringLiteral("topic1"));
            disabled = !box->isEnabled();
            Shot(window, "doctor-wizard-read-only.png");
            qobject_cast<QDialog*>(window)->reject();
        }});
        // The slot for the double click is called directly. The handler must already be queued,
        // because the call returns only after the wizard is closed.
        tab->DoneDoctorItemDoubleClicked(doctorList->item(0));
    }
    EXPECT_TRUE(disabled);
    EXPECT_EQ(study->GetDoctorInterviews()[0]->oralHygiene, 4);
}

TEST_F(InterviewTabWidgetTest, DoctorWizardListDropsColoursAndIncompleteTopicsOnRequest)
{
    Trigger("doctorInterview", {[](QWidget* window) {
                auto* wizard = qobject_cast<DoctorInterviewWizard*>(window);
                ASSERT_NE(wizard, nullptr);
                auto* list = wizard->findChild<QTreeWidget*>(QStringLiteral("topicList"));
                auto* onlyCompleted = wizard->findChild<QCheckBox*>(QStringLiteral("showOnlyCompleted"));
                auto* colours = wizard->findChild<QCheckBox*>(QStringLiteral("showColors"));
                auto* next = wizard->findChild<QPushButton*>(QStringLiteral("nextItem"));
                // Changes are always allowed for a new interview: no such button.
                EXPECT_TRUE(wizard->findChild<QPushButton*>(QStringLiteral("allowChanges"))->isHidden());
                // These three answers complete their topics on their own. Topic 6 needs no
                // description with its answer 2, unlike topic 7.
                Answer(wizard, 1, 3);
                Answer(wizard, 4, 1);
                Answer(wizard, 6, 2);
                onlyCompleted->click();
                // Row 0, the whole interview, stays listed although it is incomplete; of the
                // topics only 1, 4 and 6 remain.
                for (int i = 0; i < 13; ++i)
                    EXPECT_EQ(list->topLevelItem(i)->isHidden(), i != 0 && i != 1 && i != 4 && i != 6) << i;
                Shot(wizard, "doctor-wizard-only-completed.png");
                // The steps go over the listed items only, and stop at the last one.
                for (int expected : {1, 4, 6, 6}) {
                    QTest::mouseClick(next, Qt::LeftButton);
                    EXPECT_EQ(list->currentItem(), list->topLevelItem(expected));
                }
                // An incomplete topic stays listed while it is current, and goes when it is left.
                onlyCompleted->click();
                // The filter has to be off here, as row 5 is hidden while it is on. Making the row
                // current first sets up the case of an incomplete topic that the filter must leave
                // in place.
                list->setCurrentItem(list->topLevelItem(5));
                onlyCompleted->click();
                EXPECT_FALSE(list->topLevelItem(5)->isHidden());
                list->setCurrentItem(list->topLevelItem(0));
                EXPECT_TRUE(list->topLevelItem(5)->isHidden());
                // The filter is switched off again, so the remaining steps work on the full list.
                onlyCompleted->click();

                colours->click();
                // The colour must be gone from the item and not merely replaced, so the raw role
                // is read: foreground() would return a default brush in both cases.
                for (int i = 0; i < 13; ++i)
                    EXPECT_FALSE(list->topLevelItem(i)->data(0, Qt::ForegroundRole).isValid()) << i;
                Shot(wizard, "doctor-wizard-no-colours.png");
                colours->click();
                // The colours come back according to the answers: topic 4 was answered, topic 5
                // was not.
                EXPECT_EQ(list->topLevelItem(4)->foreground(0).color(), QColor("green"));
                EXPECT_EQ(list->topLevelItem(5)->foreground(0).color(), QColor("red"));

                // A click on the shown item brings its page back to the top without building it
                // again; a click on another item shows that item's page.
                auto* scroll = wizard->findChild<QScrollArea*>(QStringLiteral("topicPage"));
                // The pointer is kept to tell the same page from a rebuilt one that looks alike.
                QWidget* page = scroll->widget();
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                // If the page fitted into the view, the bar would stay at 0 and the check after
                // the click would pass without proving anything.
                ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
                // Row 0 is already current, so Qt reports no change of the current item; the
                // wizard has to react to the click itself. The click goes to the viewport because
                // visualItemRect is given in its coordinates.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(0)).center());
                EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
                EXPECT_EQ(scroll->widget(), page);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(4)).center());
                EXPECT_EQ(list->currentItem(), list->topLevelItem(4));
                EXPECT_NE(scroll->widget()->findChild<QGroupBox*>(QStringLiteral("topic4")), nullptr);
                // The absence of topic 1 shows that the page of topic 4 alone is open, since the
                // whole-interview page would contain both.
                EXPECT_EQ(scroll->widget()->findChild<QGroupBox*>(QStringLiteral("topic1")), nullptr);
                qobject_cast<QDialog*>(window)->reject();
            }});
    // Rejecting the wizard discards its answers, so the study gets no record.
    EXPECT_TRUE(study->GetDoctorInterviews().empty());
}

TEST_F(InterviewTabWidgetTest, DoctorWizardStepsStopAtTheEndsAndHiddenAnswersStayInTheRecord)
{
    Trigger("doctorInterview", {[](QWidget* window) {
                auto* wizard = qobject_cast<DoctorInterviewWizard*>(window);
                ASSERT_NE(wizard, nullptr);
                auto* list = wizard->findChild<QTreeWidget*>(QStringLiteral("topicList"));
                QPushButton* cancelButton = nullptr;
                // The Cancel button is found by its text. It is needed below as a place to put the
                // focus.
                for (QPushButton* button : wizard->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Cancel"))
                        cancelButton = button;
                ASSERT_NE(cancelButton, nullptr);

                // The four arrows are the program's own pictures.
                const std::pair<const char*, const char*> arrows[] = {
                    {"nextItem", ":/resources/single_right.png"}, {"nextTopic", ":/resources/double_right.png"},
                    {"previousItem", ":/resources/single_left.png"}, {"previousTopic", ":/resources/double_left.png"}};
                for (const auto& [name, picture] : arrows) {
                    auto* button = wizard->findChild<QPushButton*>(QString::fromLatin1(name));
                    ASSERT_NE(button, nullptr) << name;
                    // Both pictures are brought to the same format, so that the comparison is
                    // about pixels and not about how they are stored.
                    const QImage expected = QImage(QString::fromLatin1(picture)).convertToFormat(QImage::Format_ARGB32);
                    // A missing resource gives a null image, and two null images would compare as
                    // equal.
                    ASSERT_FALSE(expected.isNull()) << picture;
                    EXPECT_TRUE(button->text().isEmpty()) << name;
                    // The icon is asked for at the picture's own size, which avoids scaling that
                    // would change the pixels.
                    EXPECT_EQ(button->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
                              expected)
                        << name;
                }

                // No step before the whole interview nor after the last topic; the list takes the
                // focus all the same.
                const std::pair<const char*, int> ends[] = {
                    {"previousItem", 0}, {"previousTopic", 0}, {"nextItem", 12}, {"nextTopic", 12}};
                // Rows 0 and 12 are the two ends of the list. Both the single and the double arrow
                // are tried at each of them.
                for (const auto& [name, at] : ends) {
                    list->setCurrentItem(list->topLevelItem(at));
                    // The focus is first moved away from the list, otherwise finding it there
                    // after the click would prove nothing. focusWidget() is asked on the wizard,
                    // which does not require its window to be the active one.
                    cancelButton->setFocus();
                    ASSERT_EQ(wizard->focusWidget(), cancelButton);
                    QTest::mouseClick(wizard->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
                    EXPECT_EQ(list->currentItem(), list->topLevelItem(at)) << name;
                    EXPECT_EQ(wizard->focusWidget(), list) << name;
                }

                // Topic 2 answered YES after a described NO: editor and tooth chart go, what they
                // held stays in the record and shows again with the next NO.
                list->setCurrentItem(list->topLevelItem(2));
                Answer(wizard, 2, 2);
                Describe(wizard, 2, QStringLiteral("Leczenie"));
                auto* picker = wizard->findChild<InterviewToothPicker*>();
                ASSERT_NE(picker, nullptr);
                QTest::mouseClick(picker, Qt::LeftButton, {}, InterviewToothPicker::Region(0).boundingRect().center());
                // Answer 1 is YES here. The description and the mark on tooth 11 were entered
                // before it and must survive it.
                Answer(wizard, 2, 1);
                auto* box = wizard->findChild<QGroupBox*>(QStringLiteral("topic2"));
                // This pointer and the picker's are used again after the next answer, which relies
                // on an answer hiding and showing the widgets of the page and not rebuilding them.
                QTextEdit* editor = box->findChildren<QTextEdit*>()[0];
                EXPECT_FALSE(editor->isVisible());
                EXPECT_FALSE(picker->isVisible());
                // The wizard's working record can be read while the dialog is open. The study
                // stays empty throughout, as the last check of this test shows.
                const DoctorInterview* record = wizard->GetDoctorInterview();
                EXPECT_EQ(record->necessaryTreatment, 1);
                EXPECT_EQ(record->necessaryTreatmentDescription, L"Leczenie");
                EXPECT_EQ(record->necessaryTreatmentTeeth[0], 1);
                Answer(wizard, 2, 2);
                EXPECT_TRUE(editor->isVisible());
                EXPECT_TRUE(picker->isVisible());
                EXPECT_EQ(editor->toPlainText(), QStringLiteral("Leczenie"));
                qobject_cast<QDialog*>(window)->reject();
            }});
    EXPECT_TRUE(study->GetDoctorInterviews().empty());
}

TEST_F(InterviewTabWidgetTest, StoredDoctorInterviewChangesOnlyWhenChangesAreAllowedAndAccepted)
{
    auto record = std::make_unique<DoctorInterview>();
    // All 13 choices are set to their first answer through pointers to members. There are 13 for
    // 12 topics because topic 3 holds two of them, gingivitis and periodontitis.
    for (int DoctorInterview::*choice :
         {&DoctorInterview::oralHygiene, &DoctorInterview::necessaryTreatment, &DoctorInterview::gingivitis,
          &DoctorInterview::periodontitis, &DoctorInterview::chewing, &DoctorInterview::mandibleMotion,
          &DoctorInterview::speech, &DoctorInterview::faceProportion, &DoctorInterview::gingivalSmile,
          &DoctorInterview::duringSmile, &DoctorInterview::blackSmile, &DoctorInterview::teethProportion,
          &DoctorInterview::gingivaConstruction})
        (*record).*choice = 1;
    // The grade starts at 2, which differs from the 5 given in the wizard, so an accepted change
    // can be told from an untouched record.
    record->oralHygiene = 2;
    // The record must be complete, because one of the cases accepts it unchanged and expects the
    // accept button to be enabled.
    ASSERT_EQ(record->InterviewColor(), DoctorInterview::FilledColor());
    // Saving before the record is added lets the next check show that adding it is what marks the
    // study as modified.
    SaveAside();
    study->AddDoctorInterview(std::move(record));
    EXPECT_TRUE(study->IsModified());
    // The checks in the loop read through this reference, so accepting a change has to write into
    // this same object. Replacing the object in the study would leave the reference dangling.
    const DoctorInterview& stored = *study->GetDoctorInterviews()[0];
    tab->SetStudy(study.get());
    auto* list = tab->findChild<QListWidget*>(QStringLiteral("doctorInterviews"));
    list->setCurrentRow(0);
    // Opens the stored record, allows changes when asked, answers topic 1 with 5 and topic 7 with
    // "Incorrect" and a description, and leaves through the button.
    const auto change = [](bool allow, const char* leave) {
        // The returned handler copies allow and leave, since it runs after change() has returned.
        // leave is a pointer and is given literals here.
        return [=](QWidget* window) {
            auto* allowChanges = window->findChild<QPushButton*>(QStringLiteral("allowChanges"));
            auto* topic1 = window->findChild<QGroupBox*>(QStringLiteral("topic1"));
            // A stored interview offers the button and shows its topics disabled, in contrast to a
            // new one, where the button is hidden.
            EXPECT_FALSE(allowChanges->isHidden());
            EXPECT_FALSE(topic1->isEnabled());
            if (allow) {
                QTest::mouseClick(allowChanges, Qt::LeftButton);
                EXPECT_FALSE(allowChanges->isEnabled());
                // The box is looked up again instead of using topic1, so the check holds even if
                // the wizard rebuilds its page when changes are allowed.
                EXPECT_TRUE(window->findChild<QGroupBox*>(QStringLiteral("topic1"))->isEnabled());
                Answer(window, 1, 5);
                Answer(window, 7, 2);
                EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("acceptInterview"))->isEnabled());
                Describe(window, 7, QStringLiteral("Asymetria"));
                Shot(window, "doctor-wizard-changes-allowed.png");
            }
            // leave is tried as an object name first, which finds acceptInterview, and then as a
            // button text, which finds Cancel.
            QPushButton* button = window->findChild<QPushButton*>(QString::fromLatin1(leave));
            if (!button)
                button = ButtonText(window, QString::fromLatin1(leave));
            ASSERT_NE(button, nullptr) << leave;
            EXPECT_TRUE(button->isEnabled()) << leave;
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    // The cases share one record and run in this order: the first two must leave the grade at 2,
    // so the last one still starts from the original values.
    const struct {
        const char* name;
        bool allow;
        const char* leave;
        int oralHygiene;
    } cases[] = {
        {"changed, then cancelled", true, "Cancel", 2},
        {"accepted without changes allowed", false, "acceptInterview", 2},
        {"changed and accepted", true, "acceptInterview", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswers modal({change(c.allow, c.leave)});
        tab->DoneDoctorItemDoubleClicked(list->item(0));
        EXPECT_TRUE(modal.AllUsed());
        ASSERT_EQ(study->GetDoctorInterviews().size(), 1u);
        EXPECT_EQ(stored.oralHygiene, c.oralHygiene);
        // The expected grade also tells whether the change was accepted: 5 goes with answer 2 and
        // its description in topic 7, while 2 goes with the original answer 1 and no text.
        EXPECT_EQ(stored.faceProportion, c.oralHygiene == 5 ? 2 : 1);
        EXPECT_EQ(stored.faceProportionDescription, c.oralHygiene == 5 ? L"Asymetria" : L"");
    }
}

TEST_F(InterviewTabWidgetTest, OpeningAStoredInterviewWritesItsQuestionnaireToAPrivateFile)
{
    auto interview = std::make_unique<Interviews::InterviewTemplate>();
    interview->name = L"Ankieta";
    interview->AddQuestion(std::make_unique<Interviews::InterviewQuestion>(QStringLiteral("Czy pali pan papierosy?"),
                                                                          QStringLiteral("Nie pale od lat")));
    study->AddInterview(std::move(interview));
    // The personal data are filled in before the interview is opened, because the questionnaire
    // written at that moment prints them.
    study->GetPersonalInformation()->name = L"Jan";
    study->GetPersonalInformation()->surname = L"Kowalski";
    study->GetPersonalInformation()->pesel = L"80010112345";
    tab->SetStudy(study.get());
    auto* list = tab->findChild<QListWidget*>(QStringLiteral("interviews"));
    list->setCurrentRow(0);
    QString title;
    bool readOnly = false;
    {
        // The title and the read-only state are copied out while the window is open and checked
        // after it has closed.
        ModalAnswers modal({[&](QWidget* window) {
            title = window->windowTitle();
            readOnly = window->findChild<QTextEdit*>(QStringLiteral("answer1"))->isReadOnly();
            Shot(window, "interview-read-only.png");
            qobject_cast<DynamicInterviewWidget*>(window)->OkButtonClickedSlot();
        }});
        tab->DoneItemDoubleClicked(list->item(0));
    }
    EXPECT_EQ(title, QStringLiteral("Interview - READONLY"));
    EXPECT_TRUE(readOnly);
    const QString pdf = tab->GetQuestionnairePath();
    // Without a path the permission and text checks below would have no file to look at, so the
    // test ends here.
    ASSERT_FALSE(pdf.isEmpty());
    // The mask keeps the read and write bits of the group and of others; the result must be empty,
    // so that neither can read or change the file with the personal data.
    EXPECT_EQ(QFile::permissions(pdf) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    QByteArray text;
    // The "-" makes pdftotext write to its standard output, which RunProgram collects, so no text
    // file is left behind.
    ASSERT_EQ(RunProgram(QStringLiteral("pdftotext"), {pdf, "-"}, &text), 0);
    // The interview named Ankieta appears in capitals as the heading, and its questions are
    // numbered from 1. The name and surname, stored apart, are printed together.
    for (const char* expected : {"DANE OSOBOWE", "Jan Kowalski", "80010112345", "ANKIETA", "1. Czy pali pan papierosy?",
                                 "Nie pale od lat", "Podpis pacjenta"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.constData();
    // The questionnaire must not leave a second copy under this name in the working directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("test.pdf"))));
}

// The share of the 7 x 7 pixels around at that are clearly green.
double GreenShare(const QImage& image, QPoint at)
{
    // at is given in image pixels, which match widget coordinates at a device pixel ratio of 1,
    // and has to lie at least 3 pixels inside the image.
    int green = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const QColor c = image.pixelColor(at + QPoint(dx, dy));
            // Green must exceed both red and blue by more than 40. White and the greys therefore
            // do not count, while a plain (0, 128, 0) does.
            green += c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
        }
    }
    // The result runs from 0 to 1. A limit below 0.1 allows at most 4 of the 49 pixels (0.08), and
    // one above 0.5 needs at least 25 (0.51).
    return green / 49.0;
}

// A topic page that fails to build ends the switch where it failed: the topic left is stored, no
// page is shown, and one log line says why; nothing escapes the switch.
TEST(DoctorInterviewWizard, ATopicPageThatFailsToBuildEndsTheSwitchWithTheTopicLeftStored)
{
    // The capture starts before the wizard exists and stays to the end, so the log line of the
    // failed switch is among those it counts.
    Tovo::Test::LogCapture log;
    DoctorInterviewWizard wizard(nullptr, nullptr);
    auto* list = wizard.findChild<QTreeWidget*>(QStringLiteral("topicList"));
    ASSERT_NE(list, nullptr);
    list->setCurrentItem(list->topLevelItem(2));
    Answer(&wizard, 2, 1);
    {
        // The failure is tied to the heading of topic 12 and to this block, so the page of topic 2
        // is built normally before it.
        Tovo::Test::FailingTranslator failing("12. Gingiva construction");
        // The slot is called directly, so an exception that escaped it would arrive here and not
        // in Qt's event handling.
        EXPECT_NO_THROW(wizard.myItemClicked(list->topLevelItem(12), 0));
    }
    EXPECT_EQ(wizard.GetDoctorInterview()->necessaryTreatment, 1);
    EXPECT_EQ(wizard.findChild<QGroupBox*>(QStringLiteral("topic2")), nullptr) << "the page left is gone";
    EXPECT_EQ(wizard.findChild<QGroupBox*>(QStringLiteral("topic12")), nullptr);
    // Exactly one line is expected: none would hide the failure, and more would mean that it was
    // reported repeatedly.
    EXPECT_EQ(log.Count(QStringLiteral("DoctorInterviewWizard::ReDrawItem page switch failed: no translation")), 1)
        << log.Printed();
}

TEST(InterviewTemplateEditor, UpWithNoCurrentQuestionMovesNothingAndSetsTheEditorToAdd)
{
    InterviewWizard editor(QStringLiteral("Interview"), nullptr);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* save = editor.findChild<QPushButton*>(QStringLiteral("saveQuestion"));
    auto* remove = editor.findChild<QPushButton*>(QStringLiteral("removeQuestion"));
    // The starting state is asserted because the checks after the click expect the opposite;
    // otherwise they could pass without the click having done anything.
    ASSERT_TRUE(save->isVisible());
    ASSERT_TRUE(remove->isEnabled());
    // The list is empty and has no current question, so there is nothing to move. The click must
    // still bring the buttons into the state for adding.
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("moveQuestionUp")), Qt::LeftButton);
    EXPECT_FALSE(save->isVisible());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(editor.findChild<QPushButton*>(QStringLiteral("addQuestion"))->isEnabled());
    EXPECT_EQ(editor.findChild<QListWidget*>(QStringLiteral("questionList"))->count(), 0);
}

TEST(InterviewToothPicker, EachToothClickedMarksItsOwnFlagAndShowsGreen)
{
    DoctorInterview interview;
    InterviewToothPicker picker(&interview, nullptr);
    // The fixed points used at the end of this test belong to this size and would miss their
    // places at another.
    picker.resize(870, 355);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // The chart's teeth in the order of its regions; a tooth's flag is (quadrant - 1) * 8 +
    // (tooth - 1), the third molars' flags 7, 15, 23 and 31 having no region.
    const int chart[] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                         31, 32, 33, 34, 35, 36, 37, 41, 42, 43, 44, 45, 46, 47};
    // 28 positions stand for the 32 teeth without the four third molars.
    for (int position = 0; position < 28; ++position) {
        const int fdi = chart[position];
        SCOPED_TRACE(fdi);
        // For tooth 36 this gives (3 - 1) * 8 + 6 - 1 = 21, and for tooth 47 it gives (4 - 1) * 8
        // + 7 - 1 = 30.
        const int flag = (fdi / 10 - 1) * 8 + fdi % 10 - 1;
        const QPolygon region = InterviewToothPicker::Region(position);
        QPoint inside;
        // The click point is the mean of the region's corners. For a region that is not convex the
        // mean can fall outside, hence the check that follows.
        for (const QPoint& corner : region)
            inside += corner;
        inside /= region.size();
        ASSERT_TRUE(region.containsPoint(inside, Qt::OddEvenFill));
        // The tooth must not be green before the click, so that the green found afterwards comes
        // from the mark and not from the chart's own drawing.
        EXPECT_LT(GreenShare(picker.grab().toImage(), inside), 0.1);
        QTest::mouseClick(&picker, Qt::LeftButton, {}, inside);
        // The previous tooth was unmarked again at the end of its round, so exactly one flag may
        // be set now.
        for (int tooth = 0; tooth < DoctorInterview::ToothCount; ++tooth)
            EXPECT_EQ(interview.necessaryTreatmentTeeth[tooth], tooth == flag ? 1 : 0) << tooth;
        EXPECT_GT(GreenShare(picker.grab().toImage(), inside), 0.5);
        // A second click takes the mark off, which also clears the chart for the next tooth.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, inside);
        EXPECT_EQ(interview.necessaryTreatmentTeeth[flag], 0);
    }
    // A click between the arches marks nothing; a stored 2 shows as marked and a click makes it 1.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(435, 340));
    for (int tooth = 0; tooth < DoctorInterview::ToothCount; ++tooth)
        EXPECT_EQ(interview.necessaryTreatmentTeeth[tooth], 0) << tooth;
    interview.necessaryTreatmentTeeth[21] = 2;
    // This point lies on tooth 36, whose flag is the 21 set above.
    const QPoint tooth36(781, 138);
    EXPECT_GT(GreenShare(picker.grab().toImage(), tooth36), 0.5);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, tooth36);
    // A click on a stored 2 gives 1, whereas a click on a 1 gives 0 as in the loop above. The
    // tooth therefore stays marked, and the picture below shows it so.
    EXPECT_EQ(interview.necessaryTreatmentTeeth[21], 1);
    EXPECT_TRUE(picker.grab().save(ShotDir() + "/tooth-picker-36.png"));
}

} // namespace
} // namespace Tovo::Test
