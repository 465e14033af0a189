// The Brackets tab as a user drives it on the sample study with three crowns of known shape
// (teeth 11, 22 and 31) that carry their contact and side points: choosing a tooth places its
// bracket, typed and stepped values reach the bracket with one undo step per edit, the choices of
// library, bracket and torque, the acceptance and the position panel do what they say, the list
// of used brackets prints to PDF, and undo puts everything back.
#include "tests/brackets/CrownFixture.h"
#include "tests/support/FileDialogs.h"
#include "tests/components/PopupAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/Poppler.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/components/BracketPositionHelper.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/components/SemiAutomaticSetupDialog.h"
#include "tovo/components/ToothEdit.h"
#include "tovo/components/tabwidgets/BracketsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Tovo::Brackets::BracketTooth;
using Tovo::Components::BracketsTabWidget;
using Tovo::Components::DoubleSpinBox;
using Tovo::Components::SemiAutomaticSetupDialog;
using Tovo::History::HistoryManager;
using Tovo::Test::UndoSteps;
using Tovo::Test::WaitUntil;
using Tovo::Test::WhenShown;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/BracketsTabWidgetTest-screenshots");
}

// The teeth the study gets: 11, 22 and 31.
constexpr int Teeth[] = {0, 9, 16};

class BracketsTab : public Tovo::Test::SampleStudyFixture {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        Tovo::ApplicationSettings::Settings::Instance().SetToothDescriptionFormat(BracketsTabWidget::FdiNumbers);
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        ASSERT_NE(scene, nullptr);
        tab = std::make_unique<BracketsTabWidget>(QStringLiteral("Brackets"), nullptr, Qt::WindowFlags());
        tab->resize(520, 900);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    }
    void TearDown() override
    {
        tab.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }
    // Each tooth as a reader leaves it: its crown mesh, its contact and side points, a bracket
    // to use, not yet placed.
    void AddTeeth()
    {
        for (int index : Teeth) {
            Tovo::Geometry::GeometryObject* crown =
                scene->AddGeometryObject(Tovo::Geometry::Geometry::GetToothObjectId(index), L"Tooth");
            ASSERT_NE(crown, nullptr);
            Tovo::Test::MakeCrown(crown);
            auto* tooth = new BracketTooth(scene, index);
            scene->GetBracketTeeth()[index] = tooth;
            Tovo::Test::PlaceCrownBracket(*tooth, crown);
            tooth->GetSettings().placed = false;
            tooth->GetSettings().SetMesioDistalRatio(0.5f);
        }
        HistoryManager::GetInstance()->ClearHistory();
        tab->SetStudy(study.get());
    }
    // Types text into a box as a user does: focus, select all, type, Enter.
    static void Type(DoubleSpinBox* box, const QString& text)
    {
        box->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return box->hasFocus(); }));
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Chooses a row of a combo box as a user does (the popup's choice reaches activated).
    static void Choose(QComboBox* combo, int row)
    {
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    BracketTooth& Tooth(int index) { return *scene->GetTooth(index); }

    Tovo::Geometry::Geometry* scene = nullptr;
    std::unique_ptr<BracketsTabWidget> tab;
};

// Where the crown's bracket lies across the crown: its distance from the contour's start,
// measured along the normal of the plane across the crown (z = 5 + 0.3125 y).
double CrossingDistance(const Tovo::Math::Point& p)
{
    const Tovo::Math::Point s = Tovo::Test::CrownContourStart();
    const double n[3] = {0.0, -0.3125, 1.0};
    const double length = std::sqrt(n[1] * n[1] + 1.0);
    return std::fabs((p.y - s.y) * n[1] + (p.z - s.z) * n[2]) / length;
}

TEST(BracketsTabNames, ToothNamesAndNumberings)
{
    struct Case {
        int tooth;
        const char* name;
        const char* universal;
    };
    const Case cases[] = {{0, "11", "8"},   {7, "18", "1"},   {8, "21", "9"},   {15, "28", "16"},
                          {16, "31", "24"}, {23, "38", "17"}, {24, "41", "25"}, {31, "48", "32"},
                          {32, "none", ""}, {-1, "none", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooth);
        EXPECT_EQ(BracketsTabWidget::GetToothName(c.tooth), QString::fromLatin1(c.name));
        EXPECT_EQ(BracketsTabWidget::ToothNumberText(c.tooth, BracketsTabWidget::UniversalNumbers),
                  QString::fromLatin1(c.universal));
        const QString fdi = c.tooth >= 0 && c.tooth < 32 ? QString::fromLatin1(c.name) : QString();
        EXPECT_EQ(BracketsTabWidget::ToothNumberText(c.tooth, BracketsTabWidget::FdiNumbers), fdi);
        EXPECT_TRUE(BracketsTabWidget::ToothNumberText(c.tooth, BracketsTabWidget::ToothPictures).isEmpty());
    }
}

TEST_F(BracketsTab, WithoutTeethEverythingIsDisabledAndShowingWarnsOfMissingMeasurements)
{
    tab->SetStudy(study.get());
    EXPECT_FALSE(tab->GetToothField(0)->isEnabled());
    EXPECT_FALSE(tab->GetAcceptButton()->isEnabled());
    EXPECT_FALSE(tab->GetUsedListButton()->isEnabled());
    tab->hide();
    QString warning;
    WhenShown([&](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            warning = box->windowTitle() + QStringLiteral(": ") + box->text();
            box->accept();
        }
    });
    tab->show();
    ASSERT_TRUE(WaitUntil([&] { return !warning.isEmpty(); }));
    EXPECT_EQ(warning, "Warning!: Teeth do not have a measurements. IPA will not work from this reason.");
    EXPECT_TRUE(scene->IsBracketsTabShown());
    tab->hide();
    EXPECT_FALSE(scene->IsBracketsTabShown());
}

TEST_F(BracketsTab, ChoosingEditingAcceptingAndPrintingAsAUserWithOneUndoStepPerEdit)
{
    AddTeeth();
    ASSERT_EQ(UndoSteps(), 0);
    for (int index : Teeth)
        EXPECT_TRUE(tab->GetToothField(index)->isEnabled());
    EXPECT_FALSE(tab->GetToothField(1)->isEnabled());
    EXPECT_EQ(tab->GetNumberField(7)->text(), "18");

    // Choosing tooth 11 places its bracket 2 mm from the crown contour's start, in one step.
    QTest::mouseClick(tab->GetToothField(0), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return scene->GetParameters().selectedBracketTooth == 0; }));
    BracketTooth& eleven = Tooth(0);
    EXPECT_TRUE(eleven.GetSettings().placed);
    EXPECT_NEAR(CrossingDistance(eleven.GetBracketPoint()), 2.0, 1e-3);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(tab->GetCurrentToothLabel()->text(), "11");
    EXPECT_TRUE(tab->GetToothField(0)->styleSheet().contains("rgb(255, 64, 64)"));
    EXPECT_NEAR(tab->GetDistanceBox()->value(), 2.0, 1e-3);
    EXPECT_EQ(tab->GetBracketCombo()->currentText(), "11");
    EXPECT_EQ(tab->GetInformationBox()->toPlainText(), "Undifined\nUndifined");
    EXPECT_TRUE(tab->GetDistanceBox()->isEnabled());

    // Typed values: angulation, the distance across the crown, the place between the contact
    // points (the crown's bracket plane is x = 4 - 8 ratio).
    Type(tab->GetAngulationBox(), "12");
    EXPECT_FLOAT_EQ(eleven.GetAngulation(), 12.0f);
    Type(tab->GetDistanceBox(), "3");
    EXPECT_NEAR(CrossingDistance(eleven.GetBracketPoint()), 3.0, 1e-3);
    Type(tab->GetParam2Box(), "0.4");
    EXPECT_NEAR(eleven.GetSettings().GetBracketFramePoint(0).x, 4.0 - 8.0 * 0.4, 1e-3);
    tab->GetAxisBox(0)->click();
    EXPECT_FALSE(eleven.GetSettings().showXAxis);
    EXPECT_EQ(UndoSteps(), 5);

    // Bracket and torque choices.
    Choose(tab->GetBracketCombo(), 2);
    EXPECT_EQ(eleven.GetBracketNumber(), 2);
    Choose(tab->GetTorqueCombo(), 1);
    EXPECT_EQ(eleven.GetTorque(), 1);
    EXPECT_EQ(UndoSteps(), 7);

    // The position panel turns the bracket by its step; Out moves it by the offset step.
    tab->GetPositionPanel()->GetRotationStepBox()->setValue(1.5);
    tab->GetPositionPanel()->findChild<QPushButton*>("rotateCW")->click();
    EXPECT_FLOAT_EQ(eleven.GetAngulation(), 13.5f);
    Tovo::ApplicationSettings::Settings::Instance().SetOffsetStep(0.25f);
    tab->GetMoveButton(1)->click();
    EXPECT_FLOAT_EQ(eleven.GetSettings().offset, 0.25f);
    tab->GetMoveButton(2)->click();
    EXPECT_FLOAT_EQ(eleven.GetSettings().offset, 0.0f);
    EXPECT_FALSE(tab->GetMoveButton(3)->isEnabled());
    EXPECT_EQ(UndoSteps(), 10);
    // Each move is its own undo step.
    HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(eleven.GetSettings().offset, 0.25f);
    HistoryManager::GetInstance()->Undo();
    EXPECT_FLOAT_EQ(eleven.GetSettings().offset, 0.0f);
    EXPECT_FLOAT_EQ(eleven.GetAngulation(), 13.5f);
    HistoryManager::GetInstance()->Redo();
    EXPECT_FLOAT_EQ(eleven.GetSettings().offset, 0.25f);
    HistoryManager::GetInstance()->Redo();
    EXPECT_FLOAT_EQ(eleven.GetSettings().offset, 0.0f);
    EXPECT_EQ(UndoSteps(), 10);

    // Accept locks the placement controls; Accept all inverts every tooth by itself.
    tab->GetAcceptButton()->click();
    EXPECT_TRUE(eleven.IsAccepted());
    EXPECT_EQ(tab->GetAcceptButton()->text(), "Unaccept");
    EXPECT_FALSE(tab->GetDistanceBox()->isEnabled());
    tab->GetAcceptAllButton()->click();
    EXPECT_FALSE(eleven.IsAccepted());
    EXPECT_TRUE(Tooth(9).IsAccepted());
    EXPECT_TRUE(Tooth(16).IsAccepted());
    EXPECT_EQ(tab->GetAcceptButton()->text(), "Accept");
    EXPECT_EQ(UndoSteps(), 14);
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/tooth-11.png")));

    // The used-bracket list, printed to PDF: the heading, tooth 11's line, a dash line for every
    // other tooth (22 and 31 have never been placed, but they are used brackets with points).
    QTemporaryDir folder;
    const QString pdf = folder.filePath("used.pdf");
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setFullPage(true);
        tab->paintList(&printer);
    }
    // pdftotext gives the "fi" of the names as its ligature.
    const QString text = Tovo::Test::PdfText(pdf).replace(QChar(0xFB01), QStringLiteral("fi"));
    EXPECT_TRUE(text.contains("Bracket used in this case:"));
    const QRegularExpressionMatch line =
        QRegularExpression("11 Undifined Undifined Angulation=13.50 DistanceToEdge=([0-9.]+)").match(text);
    ASSERT_TRUE(line.hasMatch()) << text.toStdString();
    // Since the move across the crown, the distance is the bracket point's from the contour's
    // start taken into the bracket's plane across the crown.
    const Tovo::Math::Point bracket = eleven.GetBracketPoint();
    const Tovo::Math::Point start = Tovo::Test::CrownContourStart();
    EXPECT_NEAR(line.captured(1).toDouble(), bracket.Distance(Tovo::Math::Point(bracket.x, start.y, start.z)), 0.006);
    EXPECT_TRUE(text.contains("22 Undifined Undifined Angulation=0.00"));
    EXPECT_EQ(text.count("------"), 29);
    // One page, lines 15 pixels apart from 50: the line of tooth 48 (the 33rd) sits at 530.
    const std::vector<Tovo::Test::PdfWord> words = Tovo::Test::PdfWords(pdf, 1);
    ASSERT_FALSE(words.empty());
    const double pointsPerPixel = 72.0 / QPrinter(QPrinter::ScreenResolution).resolution();
    EXPECT_NEAR(words.back().box.bottom(), 530.0 * pointsPerPixel, 4.0);
    EXPECT_TRUE(Tovo::Test::RunPoppler("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\b")));

    // The print preview opens on the list and closes.
    QString preview;
    WhenShown([&](QWidget* shown) {
        preview = shown->objectName();
        shown->close();
    });
    tab->GetUsedListButton()->click();
    EXPECT_EQ(preview, "usedBracketListPreview");

    // Undo takes every edit back, the placement last.
    HistoryManager* history = HistoryManager::GetInstance();
    for (int i = 0; i < 13; ++i)
        history->Undo();
    EXPECT_EQ(eleven.GetBracketNumber(), 0);
    EXPECT_EQ(eleven.GetTorque(), 0);
    EXPECT_FLOAT_EQ(eleven.GetAngulation(), 0.0f);
    EXPECT_TRUE(eleven.GetSettings().showXAxis);
    EXPECT_TRUE(eleven.GetSettings().placed);
    EXPECT_FALSE(Tooth(9).IsAccepted());
    history->Undo();
    EXPECT_FALSE(eleven.GetSettings().placed);
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(BracketsTab, LibraryChoicesReachThePresentToothOrTheCurrentJawOnly)
{
    AddTeeth();
    // Tooth 31 is chosen from its picture; the choice for one jaw reaches the lower teeth only
    // and leaves the positions.
    Tovo::ApplicationSettings::Settings::Instance().SetToothDescriptionFormat(BracketsTabWidget::ToothPictures);
    tab->SetStudy(study.get());
    QTest::mouseClick(tab->GetToothPicture(16), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return scene->GetParameters().selectedBracketTooth == 16; }));
    EXPECT_TRUE(tab->GetToothPicture(16)->IsMarked());
    EXPECT_TRUE(tab->GetPositionPanel()->isVisible());
    EXPECT_TRUE(tab->grab().save(ScreenshotFolder() + QStringLiteral("/tooth-31-pictures.png")));
    Tooth(16).GetSettings().SetMesioDistalRatio(0.3f);

    const auto answer = [](const char* choice, const char* position, bool apply) {
        WhenShown([=](QWidget* shown) {
            auto* dialog = qobject_cast<QDialog*>(shown);
            if (!dialog)
                return;
            for (QRadioButton* radio : dialog->findChildren<QRadioButton*>())
                if (radio->text() == QLatin1String(choice) || radio->text() == QLatin1String(position))
                    radio->setChecked(true);
            apply ? dialog->accept() : dialog->reject();
        });
    };
    answer("One jaw", "Default", true);
    Choose(tab->GetLibraryCombo(), 0);
    EXPECT_EQ(Tooth(16).GetSettings().library, 0);
    EXPECT_EQ(Tooth(0).GetSettings().library, -1);
    EXPECT_EQ(Tooth(9).GetSettings().library, -1);
    EXPECT_FLOAT_EQ(Tooth(16).GetSettings().mesioDistalRatio, 0.3f);

    // "Present" with the default position: the tooth's library and its bracket back in place.
    answer("Present", "Default", true);
    Choose(tab->GetLibraryCombo(), 0);
    EXPECT_FLOAT_EQ(Tooth(16).GetSettings().mesioDistalRatio, 0.5f);
    EXPECT_EQ(Tooth(0).GetSettings().library, -1);

    // Cancelled: nothing changes.
    const int steps = UndoSteps();
    answer("All teeth", "Default", false);
    Choose(tab->GetLibraryCombo(), 0);
    EXPECT_EQ(Tooth(0).GetSettings().library, -1);
    EXPECT_EQ(UndoSteps(), steps);

    // Apply to all gives every tooth the library.
    tab->GetApplyAllCombo()->setCurrentIndex(1);
    emit tab->GetApplyAllCombo()->activated(1);
    ASSERT_TRUE(tab->GetApplyAllButton()->isEnabled());
    tab->GetApplyAllButton()->click();
    for (int index : Teeth)
        EXPECT_EQ(Tooth(index).GetSettings().library, 0);
    EXPECT_EQ(tab->GetApplyAllCombo()->currentIndex(), 0);
}

TEST_F(BracketsTab, AToothChosenForTheFirstTimeTakesTheLibraryChosenLast)
{
    AddTeeth();
    QTest::mouseClick(tab->GetToothField(16), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return scene->GetParameters().selectedBracketTooth == 16; }));
    WhenShown([](QWidget* shown) {
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->accept();
    });
    Choose(tab->GetLibraryCombo(), 0);
    ASSERT_EQ(Tooth(16).GetSettings().library, 0);
    EXPECT_EQ(Tooth(0).GetSettings().library, -1);
    // Back in the tab after the dialog.
    tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    QTest::mouseClick(tab->GetToothField(0), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return scene->GetParameters().selectedBracketTooth == 0; }));
    EXPECT_EQ(Tooth(0).GetSettings().library, 0);
    // Undone with the choice of the tooth.
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Tooth(0).GetSettings().library, -1);
}

TEST_F(BracketsTab, PositionOnTheContourResetUseAndToothMeasurementAsAUser)
{
    AddTeeth();
    QTest::mouseClick(tab->GetToothField(9), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return scene->GetParameters().selectedBracketTooth == 9; }));
    BracketTooth& tooth = Tooth(9);
    // 2.5 mm along the crown's straight labial contour from its start.
    Type(tab->GetParam3Box(), "2.5");
    EXPECT_NEAR(tooth.GetSettings().contourPosition, 2.5f, 1e-4f);
    const Tovo::Math::Point start = Tovo::Test::CrownContourStart();
    const Tovo::Math::Point bracket = tooth.GetBracketPoint();
    EXPECT_NEAR(bracket.Distance(Tovo::Math::Point(bracket.x, start.y, start.z)), 2.5, 1e-3);
    EXPECT_EQ(UndoSteps(), 2);

    // Reset: back 2 mm across the crown, halfway between the contact points, one step.
    tab->GetResetButton()->click();
    EXPECT_FLOAT_EQ(tooth.GetSettings().mesioDistalRatio, 0.5f);
    EXPECT_NEAR(CrossingDistance(tooth.GetBracketPoint()), 2.0, 1e-3);
    EXPECT_EQ(UndoSteps(), 3);

    // Without the bracket the placement controls go off; the list shows the tooth as dashes.
    tab->GetUseBracketBox()->click();
    EXPECT_FALSE(tooth.IsBracketUsed());
    EXPECT_FALSE(tab->GetDistanceBox()->isEnabled());
    EXPECT_FALSE(tab->GetAcceptButton()->isEnabled());
    EXPECT_FALSE(tab->UsedBracketListText().contains(QStringLiteral("22 ")));
    EXPECT_EQ(UndoSteps(), 4);
    HistoryManager::GetInstance()->Undo();
    tab->SetStudy(study.get());
    EXPECT_TRUE(tooth.IsBracketUsed());
    EXPECT_TRUE(tab->GetUseBracketBox()->isChecked());

    // The tooth measurement switch of the scene, on and off again.
    tab->GetToothMeasurementButton()->click();
    EXPECT_TRUE(scene->IsBracketMeasurementActive());
    tab->GetToothMeasurementButton()->click();
    EXPECT_FALSE(scene->IsBracketMeasurementActive());
}

TEST_F(BracketsTab, ShowBracketOnWireIsOfferedOnlyOnceTheSegmentationIsFinished)
{
    AddTeeth();
    // Stage 4 has the teeth clipped but not finished; stage 5 is the finished segmentation.
    const struct {
        int stage;
        bool enabled;
    } cases[] = {{0, false}, {3, false}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        scene->SetSegmentationStage(c.stage, nullptr);
        tab->SetStudy(study.get());
        EXPECT_EQ(tab->GetOnWireBox()->isEnabled(), c.enabled) << c.stage;
    }
}

TEST_F(BracketsTab, ChoosingAnXmlPathWritesNoFileAndRemembersTheFolder)
{
    AddTeeth();
    QTemporaryDir folder;
    const QString path = folder.filePath("brackets.xml");
    WhenShown([&](QWidget* shown) {
        if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
            EXPECT_EQ(dialog->windowTitle(), "Save brackets XML as");
            Tovo::Test::AcceptPath(*dialog, path);
        }
    });
    tab->GetXmlButton()->click();
    EXPECT_FALSE(QFileInfo::exists(path));
    // Kept with its separator: the other dialogs append a file name to the remembered folder, and
    // without it they would propose "<parent>/<folder><name>" beside the folder.
    EXPECT_EQ(QString::fromStdWString(Tovo::ApplicationSettings::Settings::Instance().GetOpenPath()).toStdString(),
              (QDir(folder.path()).absolutePath() + QLatin1Char('/')).toStdString());
}

TEST_F(BracketsTab, SemiAutomaticSetUpRefusesAnArchWithoutASetThenGivesEveryToothItsSetAsOneStep)
{
    AddTeeth();
    QPushButton* button = tab->GetSemiAutomaticSetupButton();
    ASSERT_TRUE(button->isEnabled());
    const int steps = UndoSteps();
    QStringList messages;
    bool dialogSeen = false;
    // Answers the next message box, keeping its text.
    const auto answerMessage = [&messages] {
        WhenShown([&messages](QWidget* shown) {
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                messages << box->windowTitle() + QLatin1Char('/') + box->text();
                box->accept();
            }
        });
    };
    WhenShown([&](QWidget* shown) {
        auto* dialog = qobject_cast<SemiAutomaticSetupDialog*>(shown);
        if (!dialog)
            return;
        dialogSeen = true;
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // No upper set yet.
        answerMessage();
        QTest::mouseClick(ok, Qt::LeftButton);
        // Choosing the upper set chooses the same below; the user then clears the lower one.
        dialog->GetUpperCombo()->setCurrentIndex(1);
        EXPECT_EQ(dialog->GetLowerCombo()->currentIndex(), 1);
        dialog->GetLowerCombo()->setCurrentIndex(0);
        answerMessage();
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        dialog->GetLowerCombo()->setCurrentIndex(1);
        EXPECT_TRUE(dialog->grab().save(ScreenshotFolder() + QStringLiteral("/semi-automatic-setup.png")));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    button->click();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(messages, QStringList({QStringLiteral("Brackets/Please select bracket set for upper arch"),
                                     QStringLiteral("Brackets/Please select bracket set for lower arch")}));
    for (int index : Teeth)
        EXPECT_EQ(Tooth(index).GetSettings().library, 0) << index;
    EXPECT_TRUE(scene->GetParameters().showBrackets);
    EXPECT_EQ(UndoSteps(), steps + 1);
    HistoryManager::GetInstance()->Undo();
    for (int index : Teeth)
        EXPECT_EQ(Tooth(index).GetSettings().library, -1) << index;

    // Cancelled: nothing changes.
    WhenShown([](QWidget* shown) {
        if (auto* dialog = qobject_cast<SemiAutomaticSetupDialog*>(shown))
            dialog->reject();
    });
    button->click();
    EXPECT_EQ(Tooth(Teeth[0]).GetSettings().library, -1);
    EXPECT_EQ(UndoSteps(), steps);
}

} // namespace
