// The models of a study through the window: the manage-models dialog renames, reorders and
// removes them (model A stays first), and two of them chosen in the superimposition dialog
// become a superimposition study that "Cancel superimposition" takes back.
#include "MainWindow.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/components/ChooseModelForSuperimpositionDialog.h"
#include "tovo/components/MenageModelWidget.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/components/YesNoDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Tovo::Components::ChooseModelForSuperimpositionDialog;
using Tovo::Components::MenageModelWidget;
using Tovo::Studies::Study;
using Tovo::Test::Button;
using Tovo::Test::Shown;
using Tovo::Test::WhenShown;

/// A study of the named models, each scene holding one jaw slab of its own size.
std::unique_ptr<Study> MakeStudy(const std::vector<std::wstring>& names)
{
    // The new study already has a scene at index 0, which takes the first name; each further name
    // adds a scene of its own. An empty list of names still gives a study with that one scene.
    auto study = std::make_unique<Study>(true);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Tovo::Geometry::Geometry* scene = study->GetGeometry(0);
        if (i > 0) {
            // The study is registered as the scene's observer before the scene is handed over, so
            // the naming and mesh building below happen with the observer in place. Nothing here
            // deletes the scene.
            scene = new Tovo::Geometry::Geometry();
            scene->AddObserver(study.get());
            study->AddGeometry(scene);
        }
        scene->SetGeometryName(names[i]);
        Tovo::Test::JawSlab slab;
        // The surface slopes along x only: x = 10 gives a height of 1, whatever the second
        // coordinate is.
        slab.height = [](float x, float) { return 0.1f * x; };
        // The column count grows with the index (3, 4, 5, 6 for four models) while the rows stay
        // at 3, so the models differ in face count. The superimposition test relies on this to
        // tell which jaw is which.
        slab.columns = 3 + static_cast<int>(i);
        slab.rows = 3;
        // A non-fatal EXPECT is used because gtest's ASSERT macros need a function that returns
        // void. A failed build is reported, and the study is still returned.
        EXPECT_TRUE(Tovo::Test::BuildJawSlab(*scene->AddGeometryObject(0x10000, L"Mandible"), slab));
    }
    return study;
}

/// The buttons of the manage-models dialog: Rename, up, down, Remove selected.
struct ModelButtons
{
    // The pointers are borrowed from the dialog and hold only as long as it lives. Any of them can
    // be null when no matching button was found, so check them before calling Enabled(), which
    // dereferences all four.
    QPushButton* rename;
    QPushButton* up;
    QPushButton* down;
    QPushButton* remove;
    // The order rename, up, down, remove is the one the expected arrays in the tests are written
    // in; changing it here would shift the meaning of every table.
    std::array<bool, 4> Enabled() const
    {
        return {rename->isEnabled(), up->isEnabled(), down->isEnabled(), remove->isEnabled()};
    }
};

// Finds Rename and Remove by their text. The arrows have no text and are told apart by the order
// in which findChildren returns them, so swapping their creation in the dialog, or adding another
// button without text, would mix them up.
ModelButtons ButtonsOf(MenageModelWidget& dialog)
{
    ModelButtons buttons{Button(dialog, "Rename"), nullptr, nullptr, Button(dialog, "Remove selected")};
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // The first button without text fills up and the next one fills down; a third would
        // overwrite down.
        if (!button->text().isEmpty())
            continue;
        (buttons.up ? buttons.down : buttons.up) = button;
    }
    return buttons;
}

// The model names in study order, so index 0 is model A. Comparing the whole vector checks order
// and count at once.
std::vector<std::wstring> Names(const Study& study)
{
    std::vector<std::wstring> names;
    for (std::uint32_t i = 0; i < study.GetGeometryCount(); ++i)
        names.push_back(study.GetGeometry(static_cast<int>(i))->GetName());
    return names;
}

// The visible text of each row, including the "Model A - " prefix that Names() does not have.
QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    return rows;
}

using ManageModels = Tovo::Test::ShellFixture;

// One dialog and one study are used from start to end, so each step begins with the order and
// names the previous step left behind.
TEST_F(ManageModels, ButtonsFollowTheSelectedRow)
{
    const std::unique_ptr<Study> study = MakeStudy({L"upper", L"lower", L"setup", L"wax"});
    MenageModelWidget dialog(study.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Manage models"));
    auto* list = dialog.findChild<QListWidget*>();
    const ModelButtons buttons = ButtonsOf(dialog);
    // Fatal on purpose: the lines below dereference all four pointers.
    ASSERT_TRUE(buttons.rename && buttons.up && buttons.down && buttons.remove);
    EXPECT_EQ(Rows(*list), (QStringList{"Model A - upper", "Model B - lower", "Model C - setup", "Model D - wax"}));
    // No row is selected when the dialog opens, so even renaming is off.
    EXPECT_EQ(buttons.Enabled(), (std::array<bool, 4>{false, false, false, false}));
    const struct
    {
        int row;
        std::array<bool, 4> enabled; // rename, up, down, remove
    } cases[] = {
        {0, {true, false, false, false}}, // model A: rename only
        {1, {true, false, true, true}},   // never moves up in front of model A
        {2, {true, true, true, true}},
        {3, {true, true, false, true}},   // the last row does not move down
    };
    // Selecting a row must update the buttons at once and put the bare model name, without its
    // letter prefix, into the edit field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        list->setCurrentRow(c.row);
        EXPECT_EQ(buttons.Enabled(), c.enabled);
        EXPECT_EQ(dialog.findChild<QLineEdit*>()->text().toStdWString(), Names(*study)[c.row]);
    }

    // Moving row 2 up puts it directly under model A, in the study as in the list.
    list->setCurrentRow(2);
    // Row 2 is "setup"; it changes places with "lower", and the selection moves with it to row 1.
    buttons.up->click();
    EXPECT_EQ(Names(*study), (std::vector<std::wstring>{L"upper", L"setup", L"lower", L"wax"}));
    EXPECT_EQ(list->currentRow(), 1);
    // The second click works on the same model only because the selection follows it: "setup" goes
    // from row 1 to 2 to 3, past "lower" and then "wax".
    buttons.down->click();
    buttons.down->click();
    EXPECT_EQ(Names(*study), (std::vector<std::wstring>{L"upper", L"lower", L"wax", L"setup"}));
    // Arrows pressed on model A do nothing, even when called directly.
    list->setCurrentRow(0);
    // The slots are called directly because click() on a disabled button does nothing, which would
    // leave the slots' own guard untested.
    dialog.MoveDownClickedSlot();
    dialog.MoveUpClickedSlot();
    EXPECT_EQ(Names(*study).front(), L"upper");

    // Renaming refills the list and clears the selection.
    list->setCurrentRow(1);
    // Row 1 is "lower" again after the moves above. Only the bare name is typed; the list adds the
    // "Model B - " prefix itself.
    dialog.findChild<QLineEdit*>()->setText("lower jaw");
    buttons.rename->click();
    EXPECT_EQ(study->GetGeometry(1)->GetName(), L"lower jaw");
    EXPECT_TRUE(study->IsModified());
    // QListWidget reports -1 when there is no current row.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(Rows(*list)[1], "Model B - lower jaw");

    // Model A is never removed, not even in the second step.
    list->setCurrentRow(0);
    // This slot removes without showing the question, so the check on row 0 has to hold here too
    // and not only in the disabled button.
    dialog.RemoveClickedSlotStep2();
    EXPECT_EQ(study->GetGeometryCount(), 4u);
}

// A single row is both model A and the last row, so both limits apply and neither arrow nor the
// removal is offered.
TEST_F(ManageModels, OneModelOffersOnlyRenaming)
{
    const std::unique_ptr<Study> study = MakeStudy({L"only"});
    MenageModelWidget dialog(study.get(), nullptr);
    dialog.findChild<QListWidget*>()->setCurrentRow(0);
    EXPECT_EQ(ButtonsOf(dialog).Enabled(), (std::array<bool, 4>{true, false, false, false}));
    // The dialog also accepts a null study and then shows an empty list.
    MenageModelWidget empty(nullptr, nullptr);
    EXPECT_EQ(empty.findChild<QListWidget*>()->count(), 0);
}

/// Runs the window's action and, while its modal dialog of type Dialog is open, the steps.
template <typename Dialog>
void WithDialog(MainWindow& window, const char* key, const std::function<void(Dialog&)>& steps)
{
    // The callback captures this flag and the steps by reference, so it has to run before this
    // function returns. The flag turns a dialog that never opened into a failure instead of a
    // silently skipped test.
    bool seen = false;
    // Registered before the trigger, because the modal dialog holds trigger() until it is closed.
    // A failed ASSERT inside the steps leaves only the steps; close() still runs and lets
    // trigger() return.
    WhenShown<Dialog>(window, [&](Dialog* dialog) {
        seen = true;
        steps(*dialog);
        dialog->close();
    });
    window.GetAction(key)->trigger();
    EXPECT_TRUE(seen) << key;
}

TEST_F(ManageModels, RemovedModelsThroughTheWindowKeepAModelShownAndDropTheUndoSteps)
{
    MainWindow window;
    window.show();
    std::unique_ptr<Study> made = MakeStudy({L"upper", L"lower", L"setup", L"wax"});
    // Kept as a plain pointer because release() below empties the unique_ptr when the study goes
    // to the window.
    Study* study = made.get();
    {
        Tovo::Test::BoxAnswerer quality;
        window.RefreshAfterStudyChange(made.release(), true);
    }
    // The shown model goes, after the question: model A is shown, and the undo step that
    // pointed into the removed model is gone.
    study->SetActiveGeometry(2);
    // Makes an undo step that belongs to model index 2, the one about to be removed.
    study->GetActiveGeometry()->SetHideBases(true);
    // Without a step to undo at this point, the later check that Undo is disabled would prove
    // nothing.
    ASSERT_TRUE(Tovo::History::HistoryManager::GetInstance()->CanUndo());
    WithDialog<MenageModelWidget>(window, "Manage models", [](MenageModelWidget& dialog) {
        dialog.findChild<QListWidget*>()->setCurrentRow(2);
        Button(dialog, "Remove selected")->click();
        // The click returns while the question is still open, so the question is looked up
        // afterwards and answered through its slot; the removal follows from that answer.
        auto* question = Shown<Tovo::Components::YesNoDialog>();
        ASSERT_NE(question, nullptr);
        question->YesClickedSlot();
    });
    EXPECT_EQ(Names(*study), (std::vector<std::wstring>{L"upper", L"lower", L"wax"}));
    ASSERT_NE(study->GetActiveGeometry(), nullptr);
    EXPECT_EQ(study->GetActiveGeometry()->GetName(), L"upper");
    EXPECT_FALSE(window.GetAction("Undo")->isEnabled());
    // Triggered although disabled: the removed model must not come back, and three models must
    // remain.
    window.GetAction("Undo")->trigger();
    EXPECT_EQ(study->GetGeometryCount(), 3u);

    // A model in front of the shown one goes: the shown model stays shown.
    study->SetActiveGeometry(2);
    // Index 2 is now "wax". Removing "lower" at index 1 moves "wax" down to index 1, so the window
    // has to follow the model itself and not the old index.
    WithDialog<MenageModelWidget>(window, "Manage models", [](MenageModelWidget& dialog) {
        dialog.findChild<QListWidget*>()->setCurrentRow(1);
        dialog.RemoveClickedSlotStep2();
    });
    EXPECT_EQ(Names(*study), (std::vector<std::wstring>{L"upper", L"wax"}));
    ASSERT_NE(study->GetActiveGeometry(), nullptr);
    EXPECT_EQ(study->GetActiveGeometry()->GetName(), L"wax");

    // Declined: nothing goes.
    WithDialog<MenageModelWidget>(window, "Manage models", [](MenageModelWidget& dialog) {
        dialog.findChild<QListWidget*>()->setCurrentRow(1);
        Button(dialog, "Remove selected")->click();
        Shown<Tovo::Components::YesNoDialog>()->NoClickedSlot();
    });
    EXPECT_EQ(study->GetGeometryCount(), 2u);
}

TEST_F(ManageModels, SuperimpositionChoiceListsTheOtherModelsSecond)
{
    const std::unique_ptr<Study> study = MakeStudy({L"upper", L"lower", L"setup"});
    ChooseModelForSuperimpositionDialog dialog(study.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Choose models to superimposition");
    // The first list found holds the first choice and the second list the second choice; the size
    // is asserted before either is indexed.
    const QList<QListWidget*> lists = dialog.findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 2);
    QPushButton* compare = Button(dialog, "Compare");
    EXPECT_EQ(Rows(*lists[0]), (QStringList{"Model A - upper", "Model B - lower", "Model C - setup"}));
    EXPECT_TRUE(Rows(*lists[1]).isEmpty());
    EXPECT_FALSE(compare->isEnabled());
    // With "lower" chosen first, the second list leaves it out, so its row numbers no longer equal
    // the model indices.
    lists[0]->setCurrentRow(1);
    EXPECT_EQ(Rows(*lists[1]), (QStringList{"Model A - upper", "Model C - setup"}));
    EXPECT_FALSE(compare->isEnabled());
    // Maps rows of the second list to model indices while model 1 is left out: row 0 is still
    // model 0, but row 1 is model 2. Rows from the first choice onwards are one behind.
    const struct
    {
        int secondRow;
        int secondModel;
    } cases[] = {{0, 0}, {1, 2}};
    for (const auto& c : cases) {
        lists[1]->setCurrentRow(c.secondRow);
        EXPECT_TRUE(compare->isEnabled());
        EXPECT_EQ(dialog.GetFirstModelIndex(), 1);
        EXPECT_EQ(dialog.GetSecondModelIndex(), c.secondModel);
    }
    // A new first choice clears the second list and Compare again.
    lists[0]->setCurrentRow(0);
    EXPECT_EQ(Rows(*lists[1]), (QStringList{"Model B - lower", "Model C - setup"}));
    EXPECT_FALSE(compare->isEnabled());

    // With one model there is nothing left for the second list, so Compare can never be enabled.
    const std::unique_ptr<Study> single = MakeStudy({L"only"});
    ChooseModelForSuperimpositionDialog one(single.get(), nullptr);
    one.findChildren<QListWidget*>()[0]->setCurrentRow(0);
    EXPECT_EQ(one.findChildren<QListWidget*>()[1]->count(), 0);
    EXPECT_FALSE(Button(one, "Compare")->isEnabled());
}

TEST_F(ManageModels, SuperimposedModelsBecomeAStudyAndCancelBringsTheOriginalBack)
{
    MainWindow window;
    window.show();
    std::unique_ptr<Study> made = MakeStudy({L"upper", L"lower", L"setup"});
    Study* original = made.get();
    // The two counts differ because the slabs have 4 and 5 columns; that lets the result below
    // show both which models were taken and in which order.
    const int lowerFaces = original->GetGeometry(1)->GetObjects().front()->GetFaceCount();
    const int setupFaces = original->GetGeometry(2)->GetObjects().front()->GetFaceCount();
    {
        Tovo::Test::BoxAnswerer quality;
        window.RefreshAfterStudyChange(made.release(), true);
    }
    // Cancelled: nothing is built.
    WithDialog<ChooseModelForSuperimpositionDialog>(window, "Superimpose models",
                                                    [](ChooseModelForSuperimpositionDialog& dialog) {
                                                        Button(dialog, "Cancel")->click();
                                                    });
    EXPECT_EQ(window.GetStudy(), original);

    // The second round shows that cancelling leaves the window and the original ready for another
    // superimposition.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        WithDialog<ChooseModelForSuperimpositionDialog>(window, "Superimpose models",
                                                        [](ChooseModelForSuperimpositionDialog& dialog) {
                                                            const auto lists = dialog.findChildren<QListWidget*>();
                                                            // Row 2 of the first list is "setup". The second
                                                            // list then holds "upper" and "lower", so its row 1
                                                            // is "lower".
                                                            lists[0]->setCurrentRow(2);
                                                            lists[1]->setCurrentRow(1);
                                                            Button(dialog, "Compare")->click();
                                                        });
        Study* superimposition = window.GetStudy();
        ASSERT_NE(superimposition, original);
        EXPECT_TRUE(superimposition->IsSuperimposition());
        EXPECT_TRUE(superimposition->IsComparison());
        std::vector<int> faces;
        for (const Tovo::Geometry::GeometryObject* object : superimposition->GetActiveGeometry()->GetObjects())
            faces.push_back(object->GetFaceCount());
        // Compared without sorting: the object of the first choice has to come before that of the
        // second.
        EXPECT_EQ(faces, (std::vector<int>{setupFaces, lowerFaces}));
        ASSERT_TRUE(window.GetAction("Cancel superimposition")->isEnabled());
        window.GetAction("Cancel superimposition")->trigger();
        // The same object has to come back, not an equal copy, so the original must stay alive
        // while the superimposition is shown.
        EXPECT_EQ(window.GetStudy(), original);
        EXPECT_EQ(Names(*original), (std::vector<std::wstring>{L"upper", L"lower", L"setup"}));
        EXPECT_FALSE(window.GetAction("Cancel superimposition")->isEnabled());
    }
}

TEST_F(ManageModels, OpeningAnotherStudyOverASuperimpositionAsksAboutTheOriginal)
{
    QTemporaryDir dir;
    MainWindow window;
    window.show();
    const QString saved = dir.filePath("original.t3s");
    const QString other = dir.filePath("other.t3s");
    {
        // The models saved twice: the other study to open, and the original's own file.
        Tovo::Test::BoxAnswerer boxes;
        window.RefreshAfterStudyChange(MakeStudy({L"upper", L"lower", L"setup"}).release(), true);
        // Both files get the same three models, so only the study path can later tell which of
        // them is open.
        for (const QString& path : {other, saved}) {
            window.GetAction("Save study as")->trigger();
            Tovo::Test::Choose(window, path);
            ASSERT_TRUE(QFileInfo::exists(path));
        }
        window.GetAction("Close study")->trigger();
    }
    // Whether the original's file holds the change made before the superimposition.
    const auto savedWithChange = [&window, &saved] {
        // Reads the answer from disk by opening the file in the window. This replaces the shown
        // study, so call it only after the checks on the window's current study are done.
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(saved.toStdWString());
        const Study* study = window.GetStudy();
        // The path is compared first so that a study left over from a failed opening is not taken
        // for the saved one.
        return study && study->GetStudyPath() == saved.toStdWString() && study->GetGeometryCount() == 3 &&
               study->GetGeometry(2)->GetName() == L"changed";
    };
    // The answer is the one given to the second question, about the original; the first question,
    // about the superimposition, is answered No in every case.
    const struct
    {
        const char* name;
        bool withFile;
        QMessageBox::StandardButton answer;
        const char* dialog; // the file dialog shown after the question: none, the open or the save
        bool changeSaved;
    } cases[] = {
        {"cancel keeps both", true, QMessageBox::Cancel, "", false},
        {"no drops the changes", true, QMessageBox::No, "Load file", false},
        {"yes saves the original to its file", true, QMessageBox::Yes, "Load file", true},
        {"yes without a file shows it for a file and stops", false, QMessageBox::Yes, "Save study as", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Tovo::Test::BoxAnswerer boxes;
            if (c.withFile)
                window.OpenStudyAtStartup(saved.toStdWString());
            else
                window.RefreshAfterStudyChange(MakeStudy({L"upper", L"lower", L"setup"}).release(), true);
        }
        // Used below for identity checks; in the cases that open the other study it is not
        // dereferenced after that.
        Study* original = window.GetStudy();
        ASSERT_NE(original, nullptr);
        // An edit, as renaming the model in the manage-models dialog makes it.
        original->GetGeometry(2)->SetGeometryName(L"changed");
        // Marks the original as having unsaved changes, which is what the second question is
        // about.
        original->NotifyModified();
        WithDialog<ChooseModelForSuperimpositionDialog>(window, "Superimpose models",
                                                        [](ChooseModelForSuperimpositionDialog& dialog) {
                                                            const auto lists = dialog.findChildren<QListWidget*>();
                                                            // The first choice is "lower"; the second list then
                                                            // holds "upper" and "setup", so row 1 there is
                                                            // "setup".
                                                            lists[0]->setCurrentRow(1);
                                                            lists[1]->setCurrentRow(1);
                                                            Button(dialog, "Compare")->click();
                                                        });
        Study* superimposition = window.GetStudy();
        ASSERT_TRUE(superimposition && superimposition->IsSuperimposition());
        ASSERT_TRUE(superimposition->IsModified()) << "a new study without a file";

        {
            // The superimposition's own changes are dropped; then the question about the original.
            Tovo::Test::BoxAnswerer boxes({QMessageBox::No, c.answer});
            window.GetAction("Open study")->trigger();
            // Both questions have the same text, so it is the count of two that shows the original
            // was asked about as well.
            EXPECT_EQ(boxes.texts, QStringList({"Do you want to save study ?", "Do you want to save study ?"}));
            QFileDialog* dialog = Tovo::Test::OpenFileDialog(window);
            // Without a dialog the title is a null QString, which Qt treats as equal to the empty
            // string of the cancel case.
            ASSERT_EQ(dialog ? dialog->windowTitle() : QString(), QString(c.dialog));
            if (dialog && QString(c.dialog) == "Load file")
                Tovo::Test::Choose(window, other);
            else if (dialog)
                dialog->reject();
        }
        ASSERT_NE(window.GetStudy(), nullptr);
        const bool opened = QString(c.dialog) == "Load file";
        // Checks both directions: the other study is shown exactly when the open dialog was
        // expected.
        EXPECT_EQ(window.GetStudy()->GetStudyPath() == other.toStdWString(), opened);
        if (QString(c.dialog) == "Save study as") {
            // The original is shown again to be given a file.
            EXPECT_EQ(window.GetStudy(), original);
            EXPECT_TRUE(original->IsModified());
        } else if (!opened) {
            // Cancel leaves the superimposition shown. Taking it back must then bring up the
            // original with its rename still there and still unsaved.
            EXPECT_EQ(window.GetStudy(), superimposition);
            window.GetAction("Cancel superimposition")->trigger();
            ASSERT_EQ(window.GetStudy(), original);
            EXPECT_EQ(original->GetGeometry(2)->GetName(), L"changed");
            EXPECT_TRUE(original->IsModified());
        }
        // Comes after the checks above because it opens the file in the window. An original
        // without a file has nothing on disk to look at.
        if (c.withFile) {
            EXPECT_EQ(savedWithChange(), c.changeSaved);
        }
        {
            // Back to an unchanged original file for the next case.
            Tovo::Test::BoxAnswerer discard({QMessageBox::No});
            window.GetAction("Close study")->trigger();
        }
        // Only a case that saved the rename has altered the file. The old name is written back so
        // that any case placed after it starts from "setup" again.
        if (c.changeSaved) {
            Tovo::Test::BoxAnswerer boxes;
            window.OpenStudyAtStartup(saved.toStdWString());
            window.GetStudy()->GetGeometry(2)->SetGeometryName(L"setup");
            window.GetStudy()->NotifyModified();
            window.GetAction("Save study")->trigger();
            window.GetAction("Close study")->trigger();
        }
    }
}

TEST_F(ManageModels, ScreenshotsOfTheModelDialogsAndTheCalibrationViewer)
{
    // The macro has to be a string literal, as it is joined to the path at compile time. The
    // pictures are written for viewing and not compared with anything.
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::unique_ptr<Study> study = MakeStudy({L"upper", L"lower", L"setup"});

    MenageModelWidget manage(study.get(), nullptr);
    manage.resize(360, 320);
    manage.show();
    // The middle of three rows shows the dialog with the up arrow disabled and the other buttons
    // enabled.
    manage.findChild<QListWidget*>()->setCurrentRow(1);
    ChooseModelForSuperimpositionDialog choose(study.get(), nullptr);
    choose.resize(480, 300);
    choose.show();
    const auto lists = choose.findChildren<QListWidget*>();
    lists[0]->setCurrentRow(2);
    lists[1]->setCurrentRow(0);

    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(qRgb(40, 40, 40));
    // Draws a light bar 200 pixels wide and 40 high on the dark picture, covering x 20 to 219 and
    // y 60 to 99.
    for (int x = 20; x < 220; ++x)
        for (int y = 60; y < 100; ++y)
            picture.setPixel(x, y, qRgb(200, 200, 190));
    Tovo::Components::ViewPictureWidget viewer(nullptr, true, false);
    viewer.SetCalibrationMode(true);
    viewer.SetAdjustmentsMode(true);
    viewer.SetImage(picture);
    viewer.show();
    // The two clicks lie 200 pixels apart at half the height of the bar. They are given in the
    // coordinates of the picture widget, so they meet the ends of the bar only if the picture is
    // shown unscaled from the corner.
    QTest::mouseClick(viewer.GetPictureWidget(), Qt::LeftButton, {}, QPoint(20, 80));
    QTest::mouseClick(viewer.GetPictureWidget(), Qt::LeftButton, {}, QPoint(220, 80));

    const std::pair<QWidget*, const char*> shots[] = {
        {&manage, "manage_models.png"}, {&choose, "superimposition_choice.png"}, {&viewer, "xray_calibration.png"}};
    for (const auto& [widget, file] : shots) {
        // The window has to be exposed and its pending events delivered before the grab, or the
        // picture could show an unfinished layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(widget->grab().toImage().save(folder + '/' + file)) << file;
    }
}

} // namespace
