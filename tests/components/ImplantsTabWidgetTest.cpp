// The Implants tab as an implantologist uses it on the sample study (the CT series of
// scripts/sample_data.py with its jaw scan as the mandible): implants added from the library
// through the tool bar, then renamed, recoloured, locked by password, made leading, duplicated,
// made parallel, uploaded and removed through the list's context menu, each edit one undo step,
// with the list following the scene after every refresh; and the implant properties tool bar's
// producer, line and size controls on the same study.
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"

#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ImplantPropertiesToolbar.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/ScanBodiesLibraryDialog.h"
#include "tovo/components/Slider.h"
#include "tovo/components/SpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/implants/ScanBodiesLibrary.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Tovo::Test {
namespace {

using Components::ImplantsTabWidget;
using Implants::Implant;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/ImplantsTab-screenshots");
}

// Types the password (twice where the dialog asks for it twice) and confirms.
std::function<void(QWidget*)> EnterPassword(const QString& password)
{
    return [password](QWidget* window) {
        for (QLineEdit* edit : window->findChildren<QLineEdit*>())
            QTest::keyClicks(edit, password);
        QPushButton* ok = ButtonText(window, QStringLiteral(" Ok "));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

// The raw mesh form of a box (vertex count, xyz, face count, corner indices).
QByteArray RawBox(float x0, float x1, float y0, float y1, float z0, float z1)
{
    const float xyz[] = {x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0,
                         x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1};
    const std::uint32_t corners[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                     1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    const std::uint32_t vertices = 8;
    const std::uint32_t faces = 12;
    QByteArray bytes;
    bytes.append(reinterpret_cast<const char*>(&vertices), 4);
    bytes.append(reinterpret_cast<const char*>(xyz), sizeof xyz);
    bytes.append(reinterpret_cast<const char*>(&faces), 4);
    bytes.append(reinterpret_cast<const char*>(corners), sizeof corners);
    return bytes;
}

// A scan-body library file with one scan body and its mesh, written by the independent writer.
void WriteScanBodyFile(const QString& path)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScanBodies><ScanBody Supplier=\"Tab supplier\" "
                           "Type=\"PEEK\" Name=\"SB1\" Description=\"regular\" FileName=\"sb1.raw\"/></ScanBodies>";
    const QJsonArray entries{
        QJsonObject{{"type", 1}, {"name", "Velistra3DScanBodies.xml"}, {"data", QString::fromLatin1(xml.toHex())}},
        QJsonObject{{"type", 2}, {"name", "sb1.raw"},
                    {"data", QString::fromLatin1(RawBox(-1.5f, 1.5f, -1.5f, 1.5f, -6.0f, 0.0f).toHex())}}};
    const auto& key = ApplicationSettings::Settings::Instance().ArchiveScrambleKey;
    const QString keyHex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.data()), 16).toHex());
    ASSERT_EQ(RunProgram(SystemPython(),
                         {SourceDir() + QStringLiteral("/tests/studies/kpx_archive.py"), QStringLiteral("write"), path,
                          keyHex, QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact))}),
              0);
}

// Gives the control the keyboard focus, as a click into it does.
void Focus(QWidget* control)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitUntil([control] { return control->hasFocus(); }, 5000));
}

// Types the value into a spin box that has the focus and confirms it with Return.
void TypeInto(QAbstractSpinBox* spin, const QString& value)
{
    Focus(spin);
    spin->selectAll();
    QTest::keyClicks(spin, value);
    QTest::keyClick(spin, Qt::Key_Return);
}

class ImplantsTab : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        if (HasFatalFailure())
            return;

        // Two models in the library, each with an insert from which the sleeve is derived.
        Implants::ImplantsLibrary& library = Implants::ImplantsLibrary::Instance();
        // A third one, wider, for the next-size slots.
        struct Model {
            const wchar_t* name;
            double length;
            double radius;
        };
        for (const Model& model : {Model{L"TabA10", 10.0, 2.0}, Model{L"TabB12", 12.0, 2.0}, Model{L"TabC10", 10.0, 2.5}}) {
            if (library.ContainsImplant(L"Tab producer", L"Tab line", model.name))
                continue;
            Implants::ImplantSettings definition;
            definition.SetName(model.name);
            definition.SetProducer(L"Tab producer");
            definition.SetLine(L"Tab line");
            definition.GetLayer(0)->SetHeights({model.length});
            definition.GetLayer(0)->SetRadii({model.radius, 1.8});
            definition.GetLayer(2)->SetHeights({5.0});
            definition.GetLayer(2)->SetRadii({2.5, 2.5});
            definition.GetLayer(2)->SetOffset(3.0);
            ASSERT_TRUE(library.AddImplant(definition));
        }

        tab = std::make_unique<ImplantsTabWidget>(QStringLiteral("Implants"), nullptr, Qt::WindowFlags());
        tab->resize(320, 760);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        Refresh();
    }

    void TearDown() override
    {
        tab.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    // What the main window does on every notification of the scene.
    void Refresh() { tab->SetStudy(study.get(), true); }

    Geometry::Geometry& Scene() { return *study->GetActiveGeometry(); }
    Components::ListWidget* List() { return tab->findChild<Components::ListWidget*>(); }
    QAction* Action(const char* name) { return tab->findChild<QAction*>(name); }

    void ClickToolBar(const char* action)
    {
        QWidget* button = tab->findChild<QToolBar*>()->widgetForAction(Action(action));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Right-clicks the row and picks the menu entry with this text (the menu's entries are
    // noted in entries); the modal windows the entry opens are answered by answers.
    void MenuEntry(int row, const QString& text, std::deque<std::function<void(QWidget*)>> answers = {},
                   QStringList* entries = nullptr)
    {
        const QRect rect = List()->visualItemRect(List()->item(row));
        bool picked = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QStringList texts;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    texts << action->text();
            if (entries)
                *entries = texts;
            for (QAction* action : menu->actions())
                if (action->text() == text) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    picked = true;
                    return;
                }
            menu->close();
        });
        ModalAnswers modal(std::move(answers));
        emit List()->customContextMenuRequested(rect.center());
        EXPECT_TRUE(picked || text.isEmpty()) << text.toStdString();
        EXPECT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
        QCoreApplication::processEvents();
        Refresh();
    }

    // Adds the library model through "Add implant" on the tool bar.
    void AddFromLibrary(const QString& model)
    {
        ModalAnswers modal({UseModel(model)});
        ClickToolBar("addImplant");
        EXPECT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
        EXPECT_TRUE(WaitUntil([] { return !QApplication::activeModalWidget(); }, 10000));
        Refresh();
    }

    std::unique_ptr<ImplantsTabWidget> tab;
};


TEST_F(ImplantsTab, ImplantologistEditsImplantsThroughTheListOneUndoStepEach)
{
    std::vector<Implant*>& implants = Scene().GetImplants();
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_EQ(List()->count(), 0);

    // Two implants from the library: each one step, each listed with its three lines.
    AddFromLibrary(QStringLiteral("TabA10"));
    ASSERT_EQ(implants.size(), 1u);
    EXPECT_EQ(UndoSteps(), 1);
    AddFromLibrary(QStringLiteral("TabB12"));
    ASSERT_EQ(implants.size(), 2u);
    EXPECT_EQ(UndoSteps(), 2);
    ASSERT_EQ(List()->count(), 2);
    EXPECT_EQ(List()->item(1)->text(),
              QString("Tooth: -\nTabB12 (2)\n(4.00 %1 12.00 %1 3.60)").arg(QChar(0x00D7)));
    // The refresh that rebuilt the rows leaves none current; the next one selects the new implant.
    EXPECT_EQ(List()->currentRow(), -1);
    Refresh();
    EXPECT_EQ(List()->currentRow(), 1);
    Implant* first = implants[0];
    Implant* second = implants[1];

    // Clicking the first row makes it current in one step.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(List()->item(0)).center());
    Refresh();
    EXPECT_EQ(Scene().GetCurrentImplant(), first);
    EXPECT_EQ(UndoSteps(), 3);

    // Rename, recolour: one step each, and the rows follow.
    MenuEntry(0, QStringLiteral("Change name"), {EnterText(QStringLiteral("Lower left 36"))});
    EXPECT_EQ(first->GetName(), L"Lower left 36");
    EXPECT_TRUE(List()->item(0)->text().contains(QStringLiteral("Lower left 36 (1)")));
    EXPECT_EQ(UndoSteps(), 4);
    MenuEntry(0, QStringLiteral("Change color"), {PickColour(QColor(10, 200, 30))});
    EXPECT_EQ(first->GetImplantParameters().color.Green255(), 200);
    EXPECT_EQ(List()->item(0)->data(Qt::UserRole).toUInt(), first->GetImplantParameters().color.ToRGB());
    EXPECT_EQ(UndoSteps(), 5);

    // The second implant made leading: the first implant's menu then offers "Make parallel".
    QStringList entries;
    MenuEntry(1, QStringLiteral("Set leading"), {}, &entries);
    EXPECT_TRUE(entries.contains(QStringLiteral("Set leading")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Make parallel to leading")));
    EXPECT_TRUE(second->IsLeading());
    EXPECT_FALSE(first->IsLeading());
    EXPECT_TRUE(List()->item(1)->text().endsWith(QStringLiteral(" (Leading)")));
    EXPECT_EQ(UndoSteps(), 7); // the row click and the flags

    // Tilt the second implant, then make the first parallel to it: one step, same orientation.
    Math::Matrix tilted = second->GetMatrix();
    tilted.RotateX(20.0f);
    second->SetMatrix(tilted, true);
    const int beforeParallel = UndoSteps();
    MenuEntry(0, QStringLiteral("Make parallel to leading"), {}, &entries);
    EXPECT_TRUE(entries.contains(QStringLiteral("Make parallel to leading")));
    EXPECT_EQ(UndoSteps(), beforeParallel + 2); // the row click and the turn
    const Math::Matrix a = first->GetMatrix();
    const Math::Matrix b = second->GetMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a.m[4 * i + j], b.m[4 * i + j], 1e-4) << i << ", " << j;

    // Duplicate: a copy 5 mm along x at the end of the list, one step; undo takes it away.
    const int beforeDuplicate = UndoSteps();
    MenuEntry(0, QStringLiteral("Duplicate"));
    ASSERT_EQ(implants.size(), 3u);
    EXPECT_NEAR(implants[2]->GetMatrix().m[12] - first->GetMatrix().m[12], 5.0, 1e-4);
    EXPECT_EQ(List()->count(), 3);
    EXPECT_EQ(UndoSteps(), beforeDuplicate + 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(implants.size(), 2u);
    EXPECT_EQ(List()->count(), 2);

    // Upload of the sleeve goes through the upload flow and writes its file.
    const QString uploadFolder =
        QString::fromStdWString(ApplicationSettings::Settings::Instance().GetUploadFolder());
    QDir(uploadFolder).removeRecursively();
    QDir().mkpath(uploadFolder);
    MenuEntry(0, QStringLiteral("Upload sleeve"),
              {ClickText(QStringLiteral("Confirm")), Click(QMessageBox::Ok)});
    EXPECT_FALSE(QDir(uploadFolder).entryList(QDir::Files).isEmpty());

    tab->grab().save(ShotDir() + "/list-with-two-implants.png");

    // Removal: one step; undo puts the implant back at its place.
    const int beforeRemove = UndoSteps();
    MenuEntry(0, QStringLiteral("Remove"));
    ASSERT_EQ(implants.size(), 1u);
    EXPECT_EQ(implants[0], second);
    EXPECT_EQ(List()->count(), 1);
    EXPECT_EQ(UndoSteps(), beforeRemove + 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    ASSERT_EQ(implants.size(), 2u);
    EXPECT_EQ(implants[0], first);

    // Locked by password: the lock holds where it was made, so the list stays usable and a
    // second lock is refused.
    {
        ModalAnswers lock({EnterPassword(QStringLiteral("secret1"))});
        ClickToolBar("lockImplants");
        EXPECT_TRUE(WaitUntil([&] { return lock.AllUsed(); }, 10000));
    }
    Refresh();
    EXPECT_TRUE(Scene().HasImplantsLock());
    QString refusal;
    ModalAnswers again({Click(QMessageBox::Ok, &refusal)});
    ClickToolBar("lockImplants");
    EXPECT_TRUE(WaitUntil([&] { return again.AllUsed(); }, 10000));
    EXPECT_EQ(refusal, QStringLiteral("Implants are already locked!"));
}

// The slots that step the current implant to the library's next size of its line, one undo
// step each; nothing where the line has no such size.
TEST_F(ImplantsTab, NextLibrarySizesReplaceTheImplantOneUndoStepEach)
{
    AddFromLibrary(QStringLiteral("TabA10"));
    Refresh();
    Implant* implant = Scene().GetCurrentImplant();
    ASSERT_NE(implant, nullptr);
    const auto model = [&] { return implant->GetDefinition()->GetName(); };
    struct Step {
        const char* slot;
        const wchar_t* expected;
    };
    const Step steps[] = {{"LengthenImplantActionTriggered", L"TabB12"},
                          {"LengthenImplantActionTriggered", L"TabB12"}, // the longest: unchanged
                          {"ShortenImplantActionTriggered", L"TabA10"},
                          {"NarrowImplantActionTriggered", L"TabA10"}, // the narrowest: unchanged
                          {"WidenImplantActionTriggered", L"TabC10"},
                          {"NarrowImplantActionTriggered", L"TabA10"}};
    int expectedSteps = UndoSteps();
    for (const Step& step : steps) {
        const std::wstring before = model();
        ASSERT_TRUE(QMetaObject::invokeMethod(tab.get(), step.slot)) << step.slot;
        Refresh();
        EXPECT_EQ(model(), step.expected) << step.slot;
        if (before != step.expected)
            ++expectedSteps;
        EXPECT_EQ(UndoSteps(), expectedSteps) << step.slot;
    }
    EXPECT_NEAR(implant->GetFirstRadius(), 2.0, 1e-6);
    // Undo walks the sizes back: wider, then the short one, then the long one.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(model(), L"TabC10");
    EXPECT_NEAR(implant->GetFirstRadius(), 2.5, 1e-6);
    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(model(), L"TabB12");
    EXPECT_NEAR(implant->GetImplantHeight(false), 12.0, 1e-6);
}

// The jaw of an implant is an edit like any other: one undo step.
TEST_F(ImplantsTab, SettingTheJawIsOneUndoStep)
{
    AddFromLibrary(QStringLiteral("TabA10"));
    Refresh();
    Implant* implant = Scene().GetCurrentImplant();
    ASSERT_NE(implant, nullptr);
    const int steps = UndoSteps();
    const bool wasMandibular = implant->GetImplantParameters().mandibular != 0;
    const QString entry = wasMandibular ? QStringLiteral("Set as maxillary") : QStringLiteral("Set as mandibular");
    MenuEntry(0, entry);
    EXPECT_EQ(implant->GetImplantParameters().mandibular != 0, !wasMandibular);
    EXPECT_EQ(UndoSteps(), steps + 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(implant->GetImplantParameters().mandibular != 0, wasMandibular);
}

// Bringing the tab to the front hands the slice views' arrow keys to the current implant.
TEST_F(ImplantsTab, ShowingTheTabTakesTheScenesEditContext)
{
    Scene().SetKindOfTools(0);
    tab->hide();
    ASSERT_FALSE(tab->isVisible());
    tab->show();
    EXPECT_TRUE(WaitUntil([&] { return Scene().GetEditContext() == 5; }, 5000));
}

// The abutment of the current implant shaped from the tab's abutment group: each run of changes
// of one control is one undo step, and the abutment's bottom stays where it is.
TEST_F(ImplantsTab, ImplantologistShapesTheAbutmentOneUndoStepPerControl)
{
    AddFromLibrary(QStringLiteral("TabA10"));
    Refresh();
    auto* group = tab->findChild<QGroupBox*>("abutmentGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(tab->findChild<QGroupBox*>("scanBodyGroup")->isEnabled()) << "no scan body yet";
    Implant* implant = Scene().GetCurrentImplant();
    const auto abutment = [&] { return implant->GetDefinition()->GetLayer(1); };
    const auto bottom = [&] { return abutment()->GetOffset() + abutment()->GetHeight(); };

    // Abutments shown from the group: the default abutment, its values in the controls.
    auto* show = group->findChild<QCheckBox*>();
    ASSERT_NE(show, nullptr);
    if (show->isChecked()) {
        QTest::mouseClick(show, Qt::LeftButton);
        Refresh();
    }
    auto* crown = tab->findChild<Components::DoubleSpinBox*>("crownSpin");
    auto* gingival = tab->findChild<Components::DoubleSpinBox*>("gingivalSpin");
    auto* angle = tab->findChild<Components::Slider*>("angleSlider");
    EXPECT_FALSE(crown->isEnabled()) << "hidden abutments are shown but not edited";
    QTest::mouseClick(show, Qt::LeftButton);
    Refresh();
    ASSERT_TRUE(Scene().GetParameters().showAbutments);
    ASSERT_TRUE(crown->isEnabled());
    ASSERT_EQ(abutment()->GetHeights().size(), 2u);
    EXPECT_DOUBLE_EQ(crown->value(), abutment()->GetHeights()[0]);
    EXPECT_DOUBLE_EQ(gingival->value(), abutment()->GetHeights()[1]);
    const double oldCrown = abutment()->GetHeights()[0];
    const double oldOffset = abutment()->GetOffset();
    const double oldBottom = bottom();
    const int steps = UndoSteps();

    // 15 typed as the crown: the top comes down, the bottom stays; one step.
    TypeInto(crown, QStringLiteral("15"));
    Refresh();
    EXPECT_NEAR(abutment()->GetHeights()[0], 15.0, 1e-6);
    EXPECT_NEAR(abutment()->GetOffset(), oldOffset - (15.0 - oldCrown), 1e-5);
    EXPECT_NEAR(bottom(), oldBottom, 1e-5);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // 2.3 typed as the gingiva is 2.3 mm, not 2.2.
    TypeInto(gingival, QStringLiteral("2.3"));
    Refresh();
    EXPECT_NEAR(abutment()->GetHeights()[1], 2.3, 1e-6);
    EXPECT_NEAR(bottom(), oldBottom, 1e-5);
    EXPECT_EQ(UndoSteps(), steps + 2);

    // Three steps of the angle slider by keyboard: one undo step for the run.
    Focus(angle);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(angle, Qt::Key_Right);
    Refresh();
    EXPECT_NEAR(abutment()->GetTopSegmentAngle(), (angle->value()) * 0.1, 1e-9);
    EXPECT_NEAR(abutment()->GetTopSegmentAngle(), 0.3, 1e-9);
    EXPECT_EQ(UndoSteps(), steps + 3);
    EXPECT_EQ(tab->findChild<Components::Slider*>("angleSlider")->value(), 3);

    tab->grab().save(ShotDir() + "/abutment-shaped.png");

    // Undo takes the whole run back, then the gingiva, then the crown.
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    history->Undo();
    EXPECT_NEAR(abutment()->GetTopSegmentAngle(), 0.0, 1e-9);
    history->Undo();
    history->Undo();
    Refresh();
    EXPECT_NEAR(abutment()->GetHeights()[0], oldCrown, 1e-6);
    EXPECT_NEAR(abutment()->GetOffset(), oldOffset, 1e-6);
    EXPECT_DOUBLE_EQ(crown->value(), oldCrown);
}

// A scan body imported into the library from the data folder, attached to the current implant
// from the list's menu, turned, and taken off again; each edit one undo step.
TEST_F(ImplantsTab, ImplantologistImportsAttachesTurnsAndRemovesAScanBody)
{
    const QString dataFolder = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetApplicationFolder());
    ASSERT_TRUE(QDir().mkpath(dataFolder));
    const QString dropped = dataFolder + "tab-scan-bodies.sbl";
    ASSERT_NO_FATAL_FAILURE(WriteScanBodyFile(dropped));
    AddFromLibrary(QStringLiteral("TabA10"));
    Refresh();

    // The import: found, the disclaimer, the options (replace), the summary; the file is gone.
    QString found;
    QString summary;
    {
        ModalAnswers answers({Click(QMessageBox::Ok, &found), Click(QMessageBox::Ok),
                              [](QWidget* window) {
                                  for (QRadioButton* button : window->findChildren<QRadioButton*>())
                                      if (button->text().startsWith(QLatin1String("Overwrite library")))
                                          button->setChecked(true);
                                  ButtonText(window, QStringLiteral("Ok"))->click();
                              },
                              Click(QMessageBox::Ok, &summary)});
        ClickToolBar("Import scan bodies");
        EXPECT_TRUE(WaitUntil([&] { return answers.AllUsed(); }, 10000));
        EXPECT_EQ(answers.Titles(), QStringList({"Scan bodies import", "Warning", "Import scan bodies library options",
                                                 "Import finished succesfully"}));
    }
    EXPECT_EQ(found, QStringLiteral("Found 1 scan bodies ready to import"));
    EXPECT_EQ(summary, QStringLiteral("Imported 1 scan bodies.\nSkipped 0 scan bodies.\nOverwritten 0 scan bodies."));
    EXPECT_FALSE(QFileInfo::exists(dropped));

    // "Add scan body" from the menu: the library dialog, its only row used; one step.
    Implant* implant = Scene().GetCurrentImplant();
    const auto scanBody = [&] { return implant->GetDefinition()->GetLayer(11); };
    const int steps = UndoSteps();
    QStringList entries;
    MenuEntry(0, QStringLiteral("Add scan body"),
              {[](QWidget* window) {
                  auto* dialog = qobject_cast<Components::ScanBodiesLibraryDialog*>(window);
                  ASSERT_NE(dialog, nullptr);
                  QTreeView* view = dialog->GetScanBodiesView();
                  ASSERT_EQ(view->model()->rowCount(), 1);
                  view->selectionModel()->select(view->model()->index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                  ButtonText(dialog, QStringLiteral("Use Scan body"))->click();
              }},
              &entries);
    EXPECT_FALSE(entries.contains(QStringLiteral("Remove scan body")));
    EXPECT_EQ(scanBody()->GetMeshData().size(), static_cast<size_t>(RawBox(0, 1, 0, 1, 0, 1).size()));
    EXPECT_DOUBLE_EQ(scanBody()->GetOffset(), implant->GetDefinition()->GetLayer(0)->GetOffset());
    EXPECT_EQ(UndoSteps(), steps + 1);
    auto* group = tab->findChild<QGroupBox*>("scanBodyGroup");
    EXPECT_TRUE(group->isEnabled());

    // Shown and turned by 90 degrees typed into the rotation box: one step for the box, one for the turn.
    auto* show = group->findChild<QCheckBox*>();
    if (!show->isChecked()) {
        QTest::mouseClick(show, Qt::LeftButton);
        Refresh();
    }
    ASSERT_TRUE(Scene().GetParameters().showScanBody);
    const int beforeTurn = UndoSteps();
    TypeInto(tab->findChild<Components::SpinBox*>("scanBodyRotationSpin"), QStringLiteral("90"));
    Refresh();
    EXPECT_DOUBLE_EQ(scanBody()->GetRotation(), 90.0);
    EXPECT_EQ(tab->findChild<Components::Slider*>("scanBodyRotationSlider")->value(), 90);
    EXPECT_EQ(UndoSteps(), beforeTurn + 1);
    tab->grab().save(ShotDir() + "/scan-body-attached.png");

    // Taken off from the menu, which now offers that; undo puts it back.
    MenuEntry(0, QStringLiteral("Remove scan body"), {}, &entries);
    EXPECT_FALSE(entries.contains(QStringLiteral("Add scan body")));
    EXPECT_TRUE(scanBody()->GetMeshData().empty());
    EXPECT_FALSE(group->isEnabled());
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_FALSE(scanBody()->GetMeshData().empty());
    EXPECT_TRUE(group->isEnabled());
}

// The implant properties tool bar: each of the producer, line, diameter and length controls opens
// the library narrowed to the models that keep the rest of the implant, and the model used
// replaces the implant's definition in one undo step.
TEST_F(ImplantsTab, ImplantologistChangesProducerLineAndSizeFromTheToolBar)
{
    AddFromLibrary(QStringLiteral("TabA10"));
    Implant* implant = Scene().GetCurrentImplant();
    ASSERT_NE(implant, nullptr);
    QToolBar bar;
    Components::ImplantPropertiesToolbar properties(&bar);
    properties.AddControls(&bar, &bar);
    properties.SetStudy(study.get());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const auto button = [&](const char* name) { return bar.findChild<QToolButton*>(name); };
    EXPECT_EQ(button("implantBrand")->text(), QStringLiteral("Tab producer"));
    EXPECT_EQ(button("implantType")->text(), QStringLiteral("Tab line"));
    EXPECT_TRUE(button("implantLength")->isEnabled());
    bar.grab().save(ShotDir() + "/properties-tool-bar-TabA10.png");

    // Clicks the control, notes the models offered and uses the named one (none: cancels).
    const auto choose = [&](const char* control, const QString& model, QStringList& offered) {
        ModalAnswers answers({[&](QWidget* window) {
            auto* dialog = qobject_cast<Components::ImplantsLibraryDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            QAbstractItemModel* table = dialog->GetImplantsView()->model();
            offered.clear();
            for (int row = 0; row < table->rowCount(); ++row) {
                const QString name = table->index(row, Components::ImplantsLibraryDialog::ModelColumn).data().toString();
                if (name.startsWith(QLatin1String("Tab")))
                    offered << name;
            }
            if (model.isEmpty())
                dialog->reject();
            else
                UseModel(model)(window);
        }});
        QTest::mouseClick(button(control), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] { return answers.AllUsed(); }, 10000));
        properties.SetStudy(study.get());
    };
    const auto model = [&] { return QString::fromStdWString(implant->GetDefinition()->GetName()); };
    QStringList offered;
    const int steps = UndoSteps();

    // The length: the line's models of the same diameter.
    const QIcon lengthIcon = button("implantLength")->icon();
    choose("implantLength", QStringLiteral("TabB12"), offered);
    offered.sort();
    EXPECT_EQ(offered, QStringList({"TabA10", "TabB12"}));
    EXPECT_EQ(model(), QStringLiteral("TabB12"));
    EXPECT_NEAR(implant->GetImplantHeight(false), 12.0, 1e-9);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_NE(button("implantLength")->icon().cacheKey(), lengthIcon.cacheKey());
    History::HistoryManager::GetInstance()->Undo();
    properties.SetStudy(study.get());
    EXPECT_EQ(model(), QStringLiteral("TabA10"));

    // The diameter: the line's models of the same length; a cancelled choice changes nothing.
    choose("implantDiameter", QString(), offered);
    offered.sort();
    EXPECT_EQ(offered, QStringList({"TabA10", "TabC10"}));
    EXPECT_EQ(model(), QStringLiteral("TabA10"));
    choose("implantDiameter", QStringLiteral("TabC10"), offered);
    EXPECT_NEAR(implant->GetFirstRadius(), 2.5, 1e-9);
    bar.grab().save(ShotDir() + "/properties-tool-bar-TabC10.png");

    // The line and the producer: every model of the producer, then of the library.
    choose("implantType", QString(), offered);
    offered.sort();
    EXPECT_EQ(offered, QStringList({"TabA10", "TabB12", "TabC10"}));
    choose("implantBrand", QStringLiteral("TabB12"), offered);
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(model(), QStringLiteral("TabB12"));

    // Without an implant the controls are off.
    Scene().RemoveCurrentImplant();
    ASSERT_EQ(Scene().GetCurrentImplant(), nullptr);
    properties.SetStudy(study.get());
    EXPECT_FALSE(button("implantBrand")->isEnabled());
    EXPECT_EQ(button("implantBrand")->text(), QStringLiteral("-"));
}

// The tooth numbers the tool bar offers: those of the study's jaw that no other implant carries,
// the implant's own selected; and the abutment controls that leave an abutment alone: the default
// abutment only for one without segments, the gingival length of a longer one in the creator.
TEST_F(ImplantsTab, ToolBarOffersTheJawsFreeTeethAndLeavesLongAbutmentsToTheCreator)
{
    for (int i = 0; i < 3; ++i)
        AddFromLibrary(QStringLiteral("TabA10"));
    std::vector<Implant*>& implants = Scene().GetImplants();
    ASSERT_EQ(implants.size(), 3u);
    implants[0]->GetImplantParameters().toothNumber = 11;
    implants[1]->GetImplantParameters().toothNumber = 21;
    implants[2]->GetImplantParameters().toothNumber = 23;
    Scene().SetActiveImplantIndex(2, nullptr, false);
    QToolBar implantBar;
    QToolBar bar;
    Components::ImplantPropertiesToolbar properties(&bar);
    properties.AddControls(&implantBar, &bar);
    const auto offered = [&](const wchar_t* jaw) {
        Studies::ClientAccount account;
        account.jaw = jaw;
        study->SetClientAccount(account);
        properties.SetStudy(study.get());
        auto* combo = implantBar.findChild<QComboBox*>("implantToothNumber");
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return std::pair{texts, combo->currentText()};
    };
    const auto [upper, upperSelected] = offered(L"UJ");
    EXPECT_EQ(upper, QStringList({"Pin", "#: 12", "#: 13", "#: 14", "#: 15", "#: 16", "#: 17", "#: 18", "#: 22", "#: 23",
                                  "#: 24", "#: 25", "#: 26", "#: 27", "#: 28"}));
    EXPECT_EQ(upperSelected, QStringLiteral("#: 23"));
    const auto [lower, lowerSelected] = offered(L"LJ");
    EXPECT_EQ(lower, QStringList({"Pin", "#: 31", "#: 32", "#: 33", "#: 34", "#: 35", "#: 36", "#: 37", "#: 38", "#: 41",
                                  "#: 42", "#: 43", "#: 44", "#: 45", "#: 46", "#: 47", "#: 48"}));
    EXPECT_EQ(lowerSelected, QStringLiteral("Pin")) << "23 is no tooth of the lower jaw";

    // An abutment of four segments: its button gives no default, its gingival slider opens the
    // creator on the implant and changes nothing.
    Implants::ImplantLayer* abutment = implants[2]->GetDefinition()->GetLayer(1);
    abutment->SetSegmentCount(4);
    abutment->SetHeights({3.0, 2.0, 2.0, 1.0});
    abutment->SetRadii({1.0, 1.2, 1.4, 1.6, 1.8});
    abutment->SetOffset(-8.0);
    properties.SetStudy(study.get());
    bar.resize(1270, 48);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const int steps = UndoSteps();
    QApplication::setActiveWindow(&bar);
    QTest::mouseClick(bar.findChild<QToolButton*>("abutmentAngleButton"), Qt::LeftButton);
    QTest::mouseClick(bar.findChild<QToolButton*>("gingivalLengthButton"), Qt::LeftButton);
    auto* gingival = bar.findChild<Components::Slider*>("gingivalLengthSlider");
    ASSERT_TRUE(WaitUntil([gingival] { return gingival->hasFocus(); }, 5000));
    gingival->setValue(gingival->value() + 5);
    auto* creator = implantBar.findChild<Components::ImplantsCreatorDialog*>();
    ASSERT_NE(creator, nullptr);
    EXPECT_TRUE(WaitUntil([creator] { return creator->isVisible(); }, 5000));
    EXPECT_EQ(QString::fromStdWString(creator->GetParameters()->GetName()), QStringLiteral("TabA10"));
    creator->reject();
    abutment = implants[2]->GetDefinition()->GetLayer(1);
    EXPECT_EQ(abutment->GetHeights(), (std::vector<double>{3.0, 2.0, 2.0, 1.0}));
    EXPECT_DOUBLE_EQ(abutment->GetOffset(), -8.0);
    EXPECT_EQ(UndoSteps(), steps);
}

// The guiding sleeve from the tool bar: a new sleeve from its length, made dual, raised and
// turned, one undo step per run of a control; the version given to the dual sleeves of the
// implants marked on the panoramic curve at once; the last sizes kept in the settings.
TEST_F(ImplantsTab, ImplantologistSetsTheGuidingSleeveFromTheToolBar)
{
    AddFromLibrary(QStringLiteral("TabA10"));
    std::vector<Implant*>& implants = Scene().GetImplants();
    ASSERT_EQ(implants.size(), 1u);
    QToolBar implantBar;
    QToolBar bar;
    Components::ImplantPropertiesToolbar properties(&bar);
    properties.AddControls(&implantBar, &bar);
    properties.SetStudy(study.get());
    bar.resize(1270, 48);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const auto slider = [&](const char* name) { return bar.findChild<Components::Slider*>(name); };
    const auto guiding = [&](int i) {
        return dynamic_cast<Implants::GuidingLayer*>(implants[static_cast<size_t>(i)]->GetDefinition()->GetLayer(9));
    };
    const auto heightAbove = [&](int i) {
        const Implants::ImplantSettings& definition = *implants[static_cast<size_t>(i)]->GetDefinition();
        return definition.GetLayer(0)->GetOffset() - guiding(0)->GetOffset() - guiding(0)->GetHeights().front();
    };
    // A run of arrow keys on a slider that has the keyboard.
    const auto press = [&](const char* name, Qt::Key key, int times) {
        ASSERT_TRUE(slider(name)->isVisible()) << name;
        Focus(slider(name));
        for (int i = 0; i < times; ++i)
            QTest::keyClick(slider(name), key);
        properties.SetStudy(study.get());
    };
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    ASSERT_NE(guiding(0), nullptr);
    ASSERT_TRUE(guiding(0)->GetHeights().empty()) << "no sleeve yet";
    const double singleDiameter = settings.SingleSleevesDiameter;
    const double lastHeight = std::lround(settings.SleevesHeightAboveImplant * 10.0f) * 0.1;
    const int steps = UndoSteps();

    // One step of the length slider makes the sleeve: the last single diameter, the last height.
    const int startLength = slider("guidingLengthSlider")->value();
    press("guidingLengthSlider", Qt::Key_Right, 1);
    ASSERT_EQ(guiding(0)->GetHeights().size(), 1u);
    EXPECT_NEAR(guiding(0)->GetHeights().front(), (startLength + 1) * 0.1, 1e-6);
    EXPECT_NEAR(2.0 * guiding(0)->GetRadii().front(), singleDiameter, 1e-6);
    EXPECT_NEAR(heightAbove(0), lastHeight, 1e-5);
    EXPECT_NEAR(settings.SleevesCylinderHeight, (startLength + 1) * 0.1, 1e-6);
    EXPECT_EQ(UndoSteps(), steps) << "the new sleeve is no undo step";

    // Dual: the dual diameter, two versions offered, the diameter slider within 0.5 to 2.2 mm.
    QTest::mouseClick(bar.findChild<QToolButton*>("guidingDual"), Qt::LeftButton);
    properties.SetStudy(study.get());
    EXPECT_TRUE(guiding(0)->IsDual());
    EXPECT_NEAR(2.0 * guiding(0)->GetRadii().front(), settings.DoubleSleevesDiameter, 1e-6);
    auto* versions = bar.findChild<QComboBox*>("guidingVersionCombo");
    ASSERT_EQ(versions->count(), 2);
    EXPECT_EQ(versions->itemText(1), QStringLiteral("Version 3.0"));
    EXPECT_EQ(slider("guidingDiameterSlider")->maximum(), 22);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // Two millimetres lower and three degrees turned: one step per run, the length kept.
    const double length = guiding(0)->GetHeights().front();
    press("guidingHeightSlider", Qt::Key_Left, 20);
    EXPECT_NEAR(heightAbove(0), lastHeight - 2.0, 1e-5);
    EXPECT_NEAR(guiding(0)->GetHeights().front(), length, 1e-9);
    EXPECT_NEAR(settings.SleevesHeightAboveImplant, lastHeight - 2.0, 1e-5);
    const double turn = guiding(0)->GetRotation();
    press("guidingRotationSlider", Qt::Key_Right, 3);
    EXPECT_NEAR(guiding(0)->GetRotation(), turn + 3.0, 1e-9);
    EXPECT_EQ(UndoSteps(), steps + 3);
    // A longer sleeve is a step of its own.
    press("guidingLengthSlider", Qt::Key_Right, 1);
    EXPECT_NEAR(guiding(0)->GetHeights().front(), length + 0.1, 1e-6);
    EXPECT_EQ(UndoSteps(), steps + 4);
    bar.grab().save(ShotDir() + "/properties-tool-bar-sleeve.png");

    // A second implant with a dual sleeve; both marked on the curve take version 3.0 at once.
    AddFromLibrary(QStringLiteral("TabB12"));
    ASSERT_EQ(implants.size(), 2u);
    properties.SetStudy(study.get());
    press("guidingLengthSlider", Qt::Key_Right, 1);
    QTest::mouseClick(bar.findChild<QToolButton*>("guidingDual"), Qt::LeftButton);
    ASSERT_TRUE(guiding(1)->IsDual());
    implants[0]->ModifyState(nullptr, [](Implants::ImplantParameters& state) { state.toothNumber = 36; });
    implants[1]->ModifyState(nullptr, [](Implants::ImplantParameters& state) { state.toothNumber = 37; });
    Layers::PanoramicCurves& curves = study->GetLayerContainer().GetParameters().m_Curves;
    curves.m_nActiveCurve = 0;
    curves.m_vecToothMarks[0].clear();
    for (int tooth : {36, 37}) {
        Layers::ToothMark mark;
        mark.m_nKey = tooth;
        mark.m_bSelected = true;
        curves.m_vecToothMarks[0].push_back(mark);
    }
    const int beforeVersion = UndoSteps();
    emit versions->activated(1);
    EXPECT_FLOAT_EQ(guiding(0)->GetCylinderDistance(), 17.5f);
    EXPECT_FLOAT_EQ(guiding(1)->GetCylinderDistance(), 17.5f);
    EXPECT_EQ(UndoSteps(), beforeVersion + 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(guiding(0)->GetCylinderDistance(), 14.5f);
    EXPECT_FLOAT_EQ(guiding(1)->GetCylinderDistance(), 14.5f);
}

TEST_F(ImplantsTab, RightClickBelowTheRowsShowsNoMenuAndKeepsTheCurrentImplant)
{
    AddFromLibrary(QStringLiteral("TabA10"));
    AddFromLibrary(QStringLiteral("TabB12"));
    const int steps = UndoSteps();
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    const QPoint below(5, List()->visualItemRect(List()->item(1)).bottom() + 5);
    ASSERT_LT(below.y(), List()->viewport()->height()) << "room below the rows";
    emit List()->customContextMenuRequested(below);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(Scene().GetParameters().currentImplantIndex, 1);
    EXPECT_EQ(UndoSteps(), steps);
}

} // namespace
} // namespace Tovo::Test
