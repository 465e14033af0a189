// The application settings dialog used as a person would: what it shows, what " Ok " writes to
// the settings file, the safety-zone question, the restart notice, and what " Cancel " and
// " Reset to defaults " leave.

#include "tests/applicationsettings/SettingsFixture.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/ApplicationSettingsDialog.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using Tovo::Components::ApplicationSettingsDialog;
using Tovo::Components::DoubleSpinBox;

namespace ApplicationSettingsDialogTestCases {

using namespace Tovo::Test;

namespace {

// Drives the settings dialog through its real widgets and checks what ends up in the store, in the
// settings file or in the grid. Most cases follow one path: make a store, build the dialog over
// it, edit widgets, click a button, then compare the store in memory with a second one from
// MakeStore(), which reads the file again. The two can differ, as Save() may fail or not be
// reached. Answers to modal boxes are set up before the click that opens them, and WaitUntil lets
// the events run until they are used.
class ApplicationSettingsDialogTest : public SettingsFixture
{
protected:
    // Matches the whole caption, so the spaces in "  Ok  " count, and the first match wins. The
    // result is null when no widget has the text, and callers mostly use it without a check, so a
    // changed caption has to be changed here too.
    template <typename T>
    static T* Find(const QWidget& dialog, const QString& text)
    {
        // findChildren searches the whole tree below the dialog, so widgets on tabs that are not
        // in front, or that are hidden, are found as well.
        for (T* widget : dialog.findChildren<T*>())
            if (widget->text() == text)
                return widget;
        return nullptr;
    }
    static QCheckBox* Box(const QWidget& dialog, const char* text) { return Find<QCheckBox>(dialog, text); }
    static QPushButton* Button(const QWidget& dialog, const char* text) { return Find<QPushButton>(dialog, text); }
    // A spin box has no caption to search for, so it is found by its object name; the names in
    // these helpers must stay equal to those the dialog sets.
    static DoubleSpinBox* SafetyZone(const QWidget& dialog)
    {
        return dialog.findChild<DoubleSpinBox*>("SafetyZoneSpinBox");
    }
    static QSpinBox* EyesDistance(const QWidget& dialog) { return dialog.findChild<QSpinBox*>("EyesDistanceSpinBox"); }
    static QComboBox* Combo(const QWidget& dialog, const char* name) { return dialog.findChild<QComboBox*>(name); }

    /// Whether xmllint finds the settings file well-formed.
    bool FileIsWellFormed() const
    {
        // execute() waits for the program to end and returns its exit code. It gives a negative
        // number when the program cannot be started, so a machine without xmllint reports the file
        // as not well-formed.
        return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), FilePath()}) == 0;
    }
};

TEST_F(ApplicationSettingsDialogTest, OpensOnTheStoredValuesAndShowsTheColourOfEachRow)
{
    auto store = MakeStore();
    store->DecimalSeparator = 7; // neither choice
    // Entry 6 is the one shown for the Measurements row of the colours list, so this 7 is what the
    // thickness combo box has to cope with once row 1 is chosen.
    store->Thickness[6] = 7;     // no such entry in the combo box
    ApplicationSettingsDialog dialog(*store, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // One comparison checks the three titles and their order.
    EXPECT_EQ(tabs->tabText(0) + tabs->tabText(1) + tabs->tabText(2), "GeneralColorsPaths");
    // A stored value that fits neither radio button leaves both unchecked instead of being turned
    // into a choice.
    EXPECT_FALSE(Find<QRadioButton>(dialog, "From operating system")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dialog, "Dot")->isChecked());
    // The pointers are kept because the same three combo boxes are read again after each change of
    // row: 0 is the sharpening, 1 the thickness, 2 the plane size.
    QComboBox* const combos[] = {Combo(dialog, "SharpenComboBox"), Combo(dialog, "ThicknessComboBox"),
                                 Combo(dialog, "PlaneSizeComboBox")};
    EXPECT_EQ(combos[0]->currentText(), "x 3");
    // The value 1.5 has an exact form both as float and as double, so the stored float can be
    // compared strictly with the double of the box.
    EXPECT_DOUBLE_EQ(SafetyZone(dialog)->value(), 1.5);
    EXPECT_TRUE(Box(dialog, "Show shinning models")->isChecked());
    EXPECT_FALSE(Box(dialog, "Create wafer slope")->isChecked());
    // Filling the controls from the store must not count as an edit, or a restart would be asked
    // for on opening.
    EXPECT_FALSE(dialog.NeedsRestart());

    auto* colors = dialog.findChild<QListWidget*>();
    ASSERT_EQ(colors->count(), 10);
    QWidget* swatch = dialog.findChild<QWidget*>("ColorSwatch");
    // Background: a colour, no thickness, no plane size.
    EXPECT_TRUE(Button(dialog, "Pick")->isEnabled());
    EXPECT_FALSE(combos[1]->isEnabled());
    EXPECT_FALSE(combos[2]->isEnabled());
    EXPECT_EQ(swatch->styleSheet(), "background-color: rgb(0, 0, 0);background-image: url(none);");
    colors->setCurrentRow(1); // Measurements: thickness 7 matches no entry
    EXPECT_TRUE(combos[1]->isEnabled());
    // Index -1 is Qt's "nothing selected": an unknown thickness is shown as empty, not as the
    // nearest entry.
    EXPECT_EQ(combos[1]->currentIndex(), -1);
    EXPECT_EQ(swatch->styleSheet(), "background-color: rgb(0, 0, 255);background-image: url(none);");
    colors->setCurrentRow(9); // Safety zone colour: thickness 2
    EXPECT_EQ(combos[1]->currentText(), "2");
}

TEST_F(ApplicationSettingsDialogTest, OkWritesTheEditsToTheSettingsFileAndTellsAboutTheRestart)
{
    auto store = MakeStore();
    ApplicationSettingsDialog dialog(*store, nullptr);
    dialog.show();
    Find<QRadioButton>(dialog, "Dot")->click();
    EyesDistance(dialog)->setValue(72);
    // On and off again: the restart is still asked for.
    QCheckBox* slope = Box(dialog, "Create wafer slope");
    // The box ends as it began, so the stored value is still false below, while the request for a
    // restart is not taken back.
    slope->click();
    slope->click();
    Box(dialog, "Show implant outline only")->click();
    auto* colors = dialog.findChild<QListWidget*>();
    colors->setCurrentRow(1);
    QComboBox* thickness = Combo(dialog, "ThicknessComboBox");
    thickness->setCurrentIndex(3);
    // Qt sends activated() only when a user picks an entry, not for setCurrentIndex(), so the
    // signal is sent by hand. Index 3 is stored as thickness 4, as the check of entry 6 below
    // shows.
    emit thickness->activated(3);
    EXPECT_TRUE(dialog.NeedsRestart());

    QString notice;
    // The answer has to be waiting before Ok is clicked, since the click brings up the notice. The
    // text of the box is put into notice for the check after it.
    ModalAnswers answers({Click(QMessageBox::Ok, &notice)});
    Button(dialog, "  Ok  ")->click();
    ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    EXPECT_EQ(notice, "To apply settings please restart application");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(FileIsWellFormed());

    // A second store shows what reached the file; the first one would show the edits even if
    // nothing had been written.
    auto reread = MakeStore();
    EXPECT_EQ(reread->DecimalSeparator, 1);
    EXPECT_EQ(reread->EyesDistanceInStereoMode, 72);
    EXPECT_FALSE(reread->CreateWaferSlope);
    EXPECT_TRUE(reread->ShowImplantsOutlineOnly);
    EXPECT_EQ(reread->Thickness.at(6), 4);
    // Only one thickness was edited, so an unchanged number of entries shows that saving did not
    // cut the table down to the edited one.
    EXPECT_EQ(reread->Thickness.size(), store->Defaults()->Thickness.size()) << "untouched entries stay";
    EXPECT_EQ(reread->Colors.at(17).Red255(), 0);
}

TEST_F(ApplicationSettingsDialogTest, ChecksThatNeedNoRestartCloseWithoutTheNotice)
{
    auto store = MakeStore();
    ApplicationSettingsDialog dialog(*store, nullptr);
    Box(dialog, "Show MPI visualization as default")->click();
    // The value 2.5 lies above the 1.00 limit, so the safety-zone question stays away too and no
    // box is expected at all.
    SafetyZone(dialog)->setValue(2.5);
    ModalAnswers answers({});
    Button(dialog, "  Ok  ")->click();
    // With no answers prepared, the titles tell whether any box came up; an empty list means Ok
    // closed the dialog directly.
    EXPECT_TRUE(answers.Titles().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(store->mpiVisualizationEnabled);
    EXPECT_FLOAT_EQ(MakeStore()->SafetyZoneSize, 2.5f);
}

TEST_F(ApplicationSettingsDialogTest, ASmallSafetyZoneNeedsAnExplicitYes)
{
    // A default-constructed QLocale is a copy of the current default, which is put back once the
    // Polish part is over.
    const QLocale before;
    // Polish writes a decimal comma, so the "1,00" expected in the warning shows that the limit is
    // formatted for the user's locale. It is set before the dialog is built, as widgets take their
    // locale on creation.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto store = MakeStore();
    ApplicationSettingsDialog dialog(*store, nullptr);
    dialog.show();
    // One hundredth below the limit of 1.00, the nearest value with two decimals that must bring
    // up the question.
    SafetyZone(dialog)->setValue(0.99);
    QString warning;
    {
        // The inner scope ends these answers before the next set is made for the second click.
        ModalAnswers answers({Click(QMessageBox::No, &warning)});
        Button(dialog, "  Ok  ")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    }
    EXPECT_TRUE(warning.contains("(1,00 mm)")) << warning.toStdString();
    EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog open";
    EXPECT_DOUBLE_EQ(SafetyZone(dialog)->value(), 0.99);
    // The question comes before anything is stored: after No the store still has 1.5 and no file
    // has been created.
    EXPECT_FLOAT_EQ(store->SafetyZoneSize, 1.5f);
    EXPECT_FALSE(QFile::exists(FilePath()));
    {
        ModalAnswers answers({Click(QMessageBox::Yes)});
        Button(dialog, "  Ok  ")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(MakeStore()->SafetyZoneSize, 0.99f);
    QLocale::setDefault(before);

    // 1.00 is the secure value itself: no question.
    ApplicationSettingsDialog again(*store, nullptr);
    // The store holds 0.99 by now, so this is a real edit up to the limit, and it shows that the
    // question is asked only for values below 1.00.
    SafetyZone(again)->setValue(1.0);
    ModalAnswers none({});
    Button(again, "  Ok  ")->click();
    EXPECT_TRUE(none.Titles().isEmpty());
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(ApplicationSettingsDialogTest, ResetShowsTheDefaultsThatOnlyOkStores)
{
    auto store = MakeStore();
    store->EyesDistanceInStereoMode = 90;
    store->SharpenFactor = 1;
    store->Colors[17].SetRGB255(10, 20, 30);
    // The path and the account are set to values of their own to show that a reset leaves them
    // alone, both in the path box and in the file after Ok.
    store->OpenPath.Path = L"/data/patients";
    store->AccountEmail = L"doctor@example.org";
    // Saved first, so that the file holds the user's values and a reset that wrongly reached it
    // would be seen.
    ASSERT_TRUE(store->Save());
    {
        ApplicationSettingsDialog dialog(*store, nullptr);
        Button(dialog, "  Reset to defaults  ")->click();
        EXPECT_EQ(EyesDistance(dialog)->value(), 60);
        EXPECT_EQ(Combo(dialog, "SharpenComboBox")->currentText(), "x 3");
        EXPECT_FALSE(dialog.NeedsRestart()) << "showing the defaults is no change of the user's";
        EXPECT_EQ(dialog.findChild<QLineEdit*>("OpenPathEdit")->text(), "/data/patients");
        Button(dialog, "  Cancel  ")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Reset fills the controls only, so after Cancel the store still has 90 and red 10, not the 60
    // and 0 of the defaults.
    EXPECT_EQ(store->EyesDistanceInStereoMode, 90);
    EXPECT_EQ(store->Colors[17].Red255(), 10);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(MakeStore()->EyesDistanceInStereoMode, 90) << "a later save keeps the user's settings";
    {
        ApplicationSettingsDialog dialog(*store, nullptr);
        Button(dialog, "  Reset to defaults  ")->click();
        ModalAnswers answers({});
        Button(dialog, "  Ok  ")->click();
    }
    auto reread = MakeStore();
    // Ok writes what the controls show after the reset: 90 becomes 60, sharpening 1 becomes 3 and
    // red 10 becomes 0.
    EXPECT_EQ(reread->EyesDistanceInStereoMode, 60);
    EXPECT_EQ(reread->SharpenFactor, 3);
    EXPECT_EQ(reread->Colors[17].Red255(), 0);
    EXPECT_EQ(reread->OpenPath.Path, L"/data/patients");
    EXPECT_EQ(reread->AccountEmail, L"doctor@example.org") << "the account is no setting of this dialog";
}

TEST_F(ApplicationSettingsDialogTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    auto store = MakeStore();
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QDir().mkpath(FilePath()));
    ApplicationSettingsDialog dialog(*store, nullptr);
    EyesDistance(dialog)->setValue(80);
    QString text;
    ModalAnswers answers({Click(QMessageBox::Ok, &text)});
    Button(dialog, "  Ok  ")->click();
    ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    EXPECT_TRUE(text.startsWith("The settings could not be saved to ")) << text.toStdString();
    // The edits reach the store even though writing the file fails, so 80 stays in memory.
    EXPECT_EQ(store->EyesDistanceInStereoMode, 80) << "in effect until the program ends";
    // The failed save must not remove or replace what stands at the path.
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST_F(ApplicationSettingsDialogTest, ControlsNotShownPassTheStoredValuesThroughOkWithinTheirRanges)
{
    auto store = MakeStore();
    // The store accepts any value, and the limits come from the controls that carry it. Ok writes
    // back what they hold: 0.123 is rounded to 0.12, a width of 20 is raised to 50, a height of
    // 12000 is cut to 9999 and a rotation of -400 to -360. Values within range, such as 45 and
    // 12.5, come back unchanged.
    store->OffsetStep = 0.123f;
    store->MaxPicturesWidth = 20;
    store->MaxPicturesHeight = 12000;
    store->InitialSagitalViewRotation = 45;
    // The pair contradicts itself on purpose: the occlusion export depends on the export to XML,
    // so Ok stores it as false.
    store->ExportToXml = false;
    store->ExportOcclusionToXml = true;
    store->ShowTips = true;
    store->ShowRuler = false;
    store->UseUserPictureTag3 = true;
    store->UserPictureTag3 = L"Ceph lateral";
    store->GridXY = true;
    store->XPosGrid = 12.5f;
    store->ZRotGrid = -400.0f;
    {
        ApplicationSettingsDialog dialog(*store, nullptr);
        EXPECT_FALSE(Box(dialog, "Show tips")->isVisible());
        EXPECT_FALSE(Box(dialog, "Force export occlusion statistics to XML file")->isEnabled());
        // The controls alter several values here, but none of that is an edit by the user, so no
        // box may appear.
        ModalAnswers none({});
        Button(dialog, "  Ok  ")->click();
        EXPECT_TRUE(none.Titles().isEmpty()) << "no restart notice";
    }
    auto reread = MakeStore();
    EXPECT_FLOAT_EQ(reread->OffsetStep, 0.12f) << "two decimals";
    EXPECT_EQ(reread->MaxPicturesWidth, 50u);
    EXPECT_EQ(reread->MaxPicturesHeight, 9999u);
    EXPECT_EQ(reread->InitialSagitalViewRotation, 45u);
    EXPECT_FALSE(reread->ExportOcclusionToXml) << "only with the export to XML";
    EXPECT_TRUE(reread->ShowTips);
    EXPECT_FALSE(reread->ShowRuler);
    EXPECT_TRUE(reread->UseUserPictureTag3);
    EXPECT_EQ(reread->UserPictureTag3, L"Ceph lateral");
    EXPECT_TRUE(reread->GridXY);
    EXPECT_FLOAT_EQ(reread->XPosGrid, 12.5f);
    EXPECT_FLOAT_EQ(reread->ZRotGrid, -360.0f);

    // The export to XML enables the occlusion export and asks for a restart.
    ApplicationSettingsDialog dialog(*store, nullptr);
    Box(dialog, "Export measurements and analysis to XML file")->click();
    EXPECT_TRUE(dialog.NeedsRestart());
    QCheckBox* occlusion = Box(dialog, "Force export occlusion statistics to XML file");
    EXPECT_TRUE(occlusion->isEnabled());
    // The Ok above stored this flag as false, so the box starts unchecked and one click turns it
    // on.
    occlusion->click();
    ModalAnswers notice({Click(QMessageBox::Ok)});
    Button(dialog, "  Ok  ")->click();
    ASSERT_TRUE(WaitUntil([&] { return notice.AllUsed(); }));
    EXPECT_TRUE(store->ExportToXml);
    EXPECT_TRUE(store->ExportOcclusionToXml);
}

TEST_F(ApplicationSettingsDialogTest, GridControlsPreviewTheGridOfTheActiveSceneWithoutUndo)
{
    auto store = MakeStore();
    Tovo::Studies::Study study(true);
    Tovo::Geometry::Grid* grid = study.GetActiveGeometry()->GetGrid();
    ASSERT_NE(grid, nullptr);
    // A copy of the state, so it keeps the starting values while the grid itself is changed.
    const Tovo::Geometry::GridState before = grid->GetState();
    // An edit of a box the dialog does not show: the value, then the end of the edit it reports.
    const auto value = [](const QWidget& dialog, const char* name, double v) {
        auto* box = dialog.findChild<DoubleSpinBox*>(QLatin1String(name));
        box->setValue(v);
        emit box->editingFinished();
    };
    {
        // Without a study the controls change no grid.
        ApplicationSettingsDialog dialog(*store, nullptr);
        value(dialog, "GridPositionX", 10.0);
        Box(dialog, "YZ-plane grid")->click();
        EXPECT_FLOAT_EQ(grid->GetState().position.x, before.position.x);
        EXPECT_EQ(grid->GetState().showYZ, before.showYZ);
    }
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    // The history is shared by the whole process. It is emptied before the dialog is built, so
    // CanUndo() below speaks only for what this dialog does.
    history->ClearHistory();
    ApplicationSettingsDialog dialog(*store, nullptr, &study);
    // Display x, y and z move the grid's -x, z and -y, and turn it about x, -z and y.
    value(dialog, "GridPositionX", 10.0);
    EXPECT_FLOAT_EQ(grid->GetState().position.x, -10.0f);
    // Moving along one display axis must leave the others alone. The amounts used in these edits
    // all differ, so a swapped axis would show as a wrong number.
    EXPECT_FLOAT_EQ(grid->GetState().position.z, before.position.z);
    value(dialog, "GridPositionY", 4.0);
    EXPECT_FLOAT_EQ(grid->GetState().position.z, 4.0f);
    value(dialog, "GridPositionZ", 3.0);
    EXPECT_FLOAT_EQ(grid->GetState().position.y, -3.0f);
    value(dialog, "GridRotationX", 30.0);
    EXPECT_FLOAT_EQ(grid->GetState().rotation[0], 30.0f);
    value(dialog, "GridRotationY", 20.0);
    EXPECT_FLOAT_EQ(grid->GetState().rotation[2], -20.0f);
    value(dialog, "GridRotationZ", 15.0);
    EXPECT_FLOAT_EQ(grid->GetState().rotation[1], 15.0f);
    QCheckBox* xy = Box(dialog, "XY-plane grid");
    xy->click();
    // Compared with the box rather than with a fixed value, so the check holds whichever state the
    // stored setting gave it.
    EXPECT_EQ(grid->GetState().showXY, xy->isChecked());
    EXPECT_FALSE(history->CanUndo()) << "a preview is no undo step";

    // Cancel leaves the grid as previewed and stores nothing.
    Button(dialog, "  Cancel  ")->click();
    EXPECT_FLOAT_EQ(grid->GetState().position.x, -10.0f);
    EXPECT_FLOAT_EQ(store->XPosGrid, 0.0f);
}

TEST_F(ApplicationSettingsDialogTest, ATagIconIsThePickedPictureAt75By100WrittenAtOnce)
{
    auto store = MakeStore();
    QTemporaryDir pictures;
    // Left half red, right half blue, twice as wide as high.
    QImage source(300, 150, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (int y = 0; y < source.height(); ++y)
        for (int x = source.width() / 2; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(0, 0, 255));
    // The space in the name also tests that the path is passed on whole, and PNG loses no colour,
    // so the pixels can be compared exactly.
    const QString picked = pictures.filePath("tag picture.png");
    ASSERT_TRUE(source.save(picked));
    // The name is appended without a separator, so the images folder has to end in one. Icon 2
    // belongs to the button PickTagIcon2.
    const QString icon = QString::fromStdWString(store->GetImagesFolder()) + "tag2.png";
    {
        ApplicationSettingsDialog dialog(*store, nullptr);
        ModalAnswers answers({ChooseFile(picked)});
        dialog.findChild<QPushButton*>("PickTagIcon2")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        Button(dialog, "  Cancel  ")->click();
    }
    const QImage written(icon);
    ASSERT_FALSE(written.isNull()) << "written even though the dialog was cancelled";
    EXPECT_EQ(written.size(), QSize(75, 100)) << "the shape is not kept";
    // Columns 5 and 70 lie far from the border, where scaling may blend the two colours; they come
    // from about columns 20 and 280 of the picture.
    EXPECT_EQ(QColor(written.pixel(5, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(written.pixel(70, 50)), QColor(0, 0, 255));
    // A new store knows the folder, so it was saved at the pick and not by Ok. Comparing as QDir
    // ignores a trailing slash.
    EXPECT_EQ(QDir(QString::fromStdWString(MakeStore()->GetOpenPath())), QDir(pictures.path()));
}

TEST_F(ApplicationSettingsDialogTest, Screenshots)
{
    auto store = MakeStore();
    ApplicationSettingsDialog dialog(*store, nullptr);
    dialog.resize(450, 700);
    // Shown before measuring, as the layout gives the widgets their final sizes only then.
    dialog.show();
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SettingsDialogsTest-screenshots");
    // Saving a picture does not create missing folders.
    QDir().mkpath(folder);
    auto* tabs = dialog.findChild<QTabWidget*>();
    // Every row fits in the width of the dialog: only the height scrolls.
    auto* scroll = dialog.findChild<QScrollArea*>();
    // The content must be able to shrink to the visible width; a wider minimum would bring up a
    // horizontal scroll bar.
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    EXPECT_LE(scroll->x() + scroll->width(), dialog.width());
    EXPECT_GE(dialog.width(), 450);
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/settings_%1.png").arg(tabs->tabText(i))));
    }
}

// An item of the arches lists (empty in this edition; an item is added here as a list would
// hold one) switches its arch kind, and the kind linked to it, in the store as it is checked,
// without saving; the controls then show the store again.
TEST_F(ApplicationSettingsDialogTest, AnArchItemSwitchesItsKindAndTheLinkedOneInTheStore)
{
    auto store = MakeStore();
    ASSERT_FALSE(store->ArchLinks.empty());
    // Any link will do, so the first is taken. Both kinds must start enabled, or switching them
    // off would prove nothing.
    const auto [kind, linked] = *store->ArchLinks.begin();
    ASSERT_TRUE(store->IsArchEnabled(kind));
    ASSERT_TRUE(store->IsArchEnabled(linked));
    store->EyesDistanceInStereoMode = 60;
    const int storedEyes = store->EyesDistanceInStereoMode;
    ApplicationSettingsDialog dialog(*store, nullptr);
    // Both lists carry the same object name, so they are fetched together, and the count guards
    // against a loop that tests nothing.
    const QList<QListWidget*> lists = dialog.findChildren<QListWidget*>("Cephalometry");
    ASSERT_EQ(lists.size(), 2);
    for (QListWidget* list : lists) {
        SCOPED_TRACE(lists.indexOf(list));
        auto* item = new QListWidgetItem(QStringLiteral("arch"));
        item->setData(Qt::UserRole, kind);
        // Set before the item joins the list, so no change is reported yet; the first one the
        // dialog hears of is the uncheck below. addItem() then hands the item over to the list.
        item->setCheckState(Qt::Checked);
        list->addItem(item);
        // An edit that is not stored: the box goes to 63 and must return to 60 when the controls
        // are filled from the store again.
        EyesDistance(dialog)->setValue(storedEyes + 3);
        item->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(store->IsArchEnabled(kind));
        EXPECT_FALSE(store->IsArchEnabled(linked));
        EXPECT_EQ(EyesDistance(dialog)->value(), storedEyes) << "the controls show the store again";
        // Checking it again tests the way back and leaves both kinds enabled for the second list.
        item->setCheckState(Qt::Checked);
        EXPECT_TRUE(store->IsArchEnabled(kind));
        EXPECT_TRUE(store->IsArchEnabled(linked));
    }
    EXPECT_TRUE(MakeStore()->IsArchEnabled(kind)) << "nothing saved";
}

} // namespace

}  // namespace ApplicationSettingsDialogTestCases
