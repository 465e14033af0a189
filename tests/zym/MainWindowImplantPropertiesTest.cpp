// The implant properties tool bars of the window on the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan as the mandible), played as an implantologist
// plays them: shown from the Window menu, the implant added from the Implants tab, then its tooth
// number, model, abutment, lock and removal set from the bars, and implants marked on the
// panoramic curve aligned to the leading one; every edit one undo step that undo takes back.
#include "MainWindow.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"

#include "tovo/components/Slider.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/ToothMark.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace Tovo::Test {
namespace {

using Implants::Implant;
using Implants::ImplantLayer;

QString ShotDir()
{
    const QString dir = QStringLiteral(VELISTRA_BINARY_DIR "/tests/zym/ImplantProperties-screenshots");
    QDir().mkpath(dir);
    return dir;
}

class MainWindowImplantProperties : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Two models of one line in the library, 10 and 12 mm long.
        Implants::ImplantsLibrary& library = Implants::ImplantsLibrary::Instance();
        for (const auto& [name, length] : {std::pair{L"BarA10", 10.0}, std::pair{L"BarB12", 12.0}}) {
            if (library.ContainsImplant(L"Bar producer", L"Bar line", name))
                continue;
            Implants::ImplantSettings definition;
            definition.SetName(name);
            definition.SetProducer(L"Bar producer");
            definition.SetLine(L"Bar line");
            definition.GetLayer(0)->SetHeights({length});
            definition.GetLayer(0)->SetRadii({2.0, 1.8});
            ASSERT_TRUE(library.AddImplant(definition));
        }
        OpenSampleWithJaw(window);
        if (HasFatalFailure())
            return;
        // Both bars shown from Window > Toolbars.
        for (const QString& title : {QStringLiteral("Implant properties"), QStringLiteral("Abutment and guiding sleeve")}) {
            QToolBar* bar = Bar(title);
            ASSERT_NE(bar, nullptr) << title.toStdString();
            ASSERT_FALSE(bar->isVisible()) << "hidden until the user shows it";
            MenuEntry(title)->trigger();
            ASSERT_TRUE(WaitUntil([bar] { return bar->isVisible(); }));
        }
    }


    QToolBar* Bar(const QString& title) const
    {
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            if (bar->windowTitle() == title)
                return bar;
        }
        return nullptr;
    }

    // The entry of the Window menu's Toolbars submenu with this text.
    QAction* MenuEntry(const QString& text) const
    {
        for (QAction* top : window.menuBar()->actions()) {
            if (!top->menu())
                continue;
            for (QAction* entry : top->menu()->actions()) {
                if (!entry->menu())
                    continue;
                for (QAction* item : entry->menu()->actions()) {
                    if (item->text() == text)
                        return item;
                }
            }
        }
        return nullptr;
    }

    Geometry::Geometry& Scene() const { return *window.GetStudy()->GetActiveGeometry(); }
    Implant* Current() const { return Scene().GetCurrentImplant(); }
    ImplantLayer& Abutment() const { return *Current()->GetDefinition()->GetLayer(1); }
    static void Undo() { History::HistoryManager::GetInstance()->Undo(); }

    template <typename T = QWidget>
    T* Control(const char* name) const
    {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // Clicks the tool button of the bar's action.
    void ClickAction(const char* action)
    {
        auto* entry = Control<QAction>(action);
        ASSERT_NE(entry, nullptr);
        QWidget* button = Bar(QStringLiteral("Implant properties"))->widgetForAction(entry);
        ASSERT_NE(button, nullptr) << action;
        ASSERT_TRUE(button->isEnabled()) << action;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Adds the library model through the Implants tab's "Add implant".
    void AddFromLibrary(const QString& model)
    {
        const std::size_t before = Scene().GetImplants().size();
        ModalAnswers modal({UseModel(model)});
        Control<QAction>("addImplant")->trigger();
        ASSERT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return Scene().GetImplants().size() == before + 1; }, 10000));
        ASSERT_TRUE(WaitUntil([this] { return Control<QToolButton>("implantBrand")->isEnabled(); }));
    }

    // The value button clicked (it hands its slider the keyboard), then the slider dragged to value.
    void Drag(const char* control, int value)
    {
        const QByteArray name(control);
        auto* button = Control<QToolButton>((name + "Button").constData());
        auto* slider = Control<Components::Slider>((name + "Slider").constData());
        ASSERT_TRUE(button && slider);
        ASSERT_TRUE(slider->isVisible()) << control;
        QApplication::setActiveWindow(&window);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([slider] { return slider->hasFocus(); }, 5000)) << control;
        slider->setValue(value);
        // Another control takes the keyboard, so that the next run of this one is a step of its own.
        Control<QComboBox>("implantToothNumber")->setFocus(Qt::MouseFocusReason);
    }

    MainWindow window;
};

// Tooth number, model, abutment, lock and removal from the bars: one undo step each, and undo
// gives back what was there.
TEST_F(MainWindowImplantProperties, ImplantologistEditsTheImplantFromTheBarsOneUndoStepEach)
{
    ASSERT_FALSE(Control<QToolButton>("implantBrand")->isEnabled()) << "no implant yet";
    ASSERT_FALSE(Control<QAction>("implantLock")->isEnabled());
    ASSERT_FALSE(Control<QAction>("alignImplantsOnCurve")->isEnabled()) << "no implant marked on the curve";
    AddFromLibrary(QStringLiteral("BarA10"));
    if (HasFatalFailure())
        return;
    Implant* implant = Current();
    ASSERT_NE(implant, nullptr);
    EXPECT_EQ(Control<QToolButton>("implantBrand")->text(), QStringLiteral("Bar producer"));
    EXPECT_EQ(Control<QToolButton>("implantType")->text(), QStringLiteral("Bar line"));

    // The tooth number: the sample is no upper-jaw study, so 31-38 and 41-48 follow "Pin".
    auto* teeth = Control<QComboBox>("implantToothNumber");
    ASSERT_EQ(teeth->count(), 17);
    EXPECT_EQ(teeth->itemText(0), QStringLiteral("Pin"));
    EXPECT_EQ(teeth->itemText(1), QStringLiteral("#: 31"));
    EXPECT_EQ(teeth->itemText(16), QStringLiteral("#: 48"));
    int steps = UndoSteps();
    QApplication::setActiveWindow(&window);
    teeth->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(teeth, Qt::Key_Down);
    EXPECT_EQ(implant->GetImplantParameters().toothNumber, 31);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(implant->GetImplantParameters().toothNumber, -1);
    ASSERT_TRUE(WaitUntil([teeth] { return teeth->currentIndex() == 0; })) << "the combo follows the undo";

    // The length button: the 12 mm model of the line replaces the 10 mm one.
    steps = UndoSteps();
    {
        ModalAnswers modal({UseModel(QStringLiteral("BarB12"))});
        QTest::mouseClick(Control<QToolButton>("implantLength"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
    }
    EXPECT_EQ(Current()->GetDefinition()->GetName(), L"BarB12");
    EXPECT_NEAR(Current()->GetImplantHeight(false), 12.0, 1e-9);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The abutment: the library model has none; a click on its angle gives the default one,
    // 23 mm under a 2 mm crown, standing on the implant.
    ASSERT_TRUE(Abutment().GetHeights().empty());
    steps = UndoSteps();
    QTest::mouseClick(Control<QToolButton>("abutmentAngleButton"), Qt::LeftButton);
    ASSERT_EQ(Abutment().GetHeights(), (std::vector<double>{23.0, 2.0}));
    EXPECT_EQ(Abutment().GetRadii(), (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_DOUBLE_EQ(Abutment().GetOffset(), -25.0);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_TRUE(WaitUntil([this] { return Control<Components::Slider>("crownLengthSlider")->value() == 230; }));

    // The crown down to 5.5 mm: the abutment's top comes down with it (offset -25 + 17.5).
    Drag("crownLength", 55);
    EXPECT_NEAR(Abutment().GetHeights()[0], 5.5, 1e-6);
    EXPECT_NEAR(Abutment().GetHeights()[1], 2.0, 1e-9);
    EXPECT_NEAR(Abutment().GetOffset(), -7.5, 1e-6);
    // The gingival part up to 3 mm: one more millimetre below the crown.
    Drag("gingivalLength", 30);
    EXPECT_NEAR(Abutment().GetHeights()[1], 3.0, 1e-6);
    EXPECT_NEAR(Abutment().GetOffset(), -8.5, 1e-6);
    // Leaning 15 degrees, turned 90 degrees, 3 mm wide all along.
    Drag("abutmentAngle", 15);
    EXPECT_DOUBLE_EQ(Abutment().GetTopSegmentAngle(), 15.0);
    Drag("abutmentRotation", 90);
    EXPECT_DOUBLE_EQ(Abutment().GetRotation(), 90.0);
    Drag("abutmentDiameter", 30);
    for (double radius : Abutment().GetRadii())
        EXPECT_NEAR(radius, 1.5, 1e-6);
    EXPECT_EQ(UndoSteps(), steps + 6) << "one step per control";
    window.grab().save(ShotDir() + "/abutment-shaped.png");

    // Undone one control at a time, back to the default abutment.
    Undo();
    EXPECT_NEAR(Abutment().GetRadii().front(), 1.0, 1e-9);
    Undo();
    EXPECT_DOUBLE_EQ(Abutment().GetRotation(), 0.0);
    Undo();
    EXPECT_DOUBLE_EQ(Abutment().GetTopSegmentAngle(), 0.0);
    Undo();
    EXPECT_NEAR(Abutment().GetHeights()[1], 2.0, 1e-9);
    Undo();
    EXPECT_EQ(Abutment().GetHeights(), (std::vector<double>{23.0, 2.0}));
    EXPECT_DOUBLE_EQ(Abutment().GetOffset(), -25.0);

    // The lock: the implant keeps still and the action shows the closed lock, until undone.
    const qint64 openLock = Control<QAction>("implantLock")->icon().cacheKey();
    steps = UndoSteps();
    ClickAction("implantLock");
    EXPECT_TRUE(Current()->IsLocked());
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_TRUE(WaitUntil([&] { return Control<QAction>("implantLock")->icon().cacheKey() != openLock; }));
    Undo();
    EXPECT_FALSE(Current()->IsLocked());

    // Removal asks first: No keeps the implant, Yes removes it, undo brings it back.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString asked;
        ModalAnswers modal({Click(answer, &asked)});
        ClickAction("implantRemove");
        ASSERT_TRUE(WaitUntil([&] { return modal.AllUsed(); }, 10000));
        EXPECT_EQ(asked, QStringLiteral("Are you sure you want to remove selected implant?"));
        EXPECT_EQ(Scene().GetImplants().size(), answer == QMessageBox::Yes ? 0u : 1u);
    }
    ASSERT_TRUE(WaitUntil([this] { return !Control<QToolButton>("implantBrand")->isEnabled(); }));
    EXPECT_FALSE(Control<QAction>("implantRemove")->isEnabled());
    Undo();
    ASSERT_EQ(Scene().GetImplants().size(), 1u);
}

// Two implants marked on the panoramic curve: the second turned parallel to the leading one by
// "Align implants"; with their abutments, the leading implant's abutment leads too; one undo step
// each.
TEST_F(MainWindowImplantProperties, ImplantsMarkedOnTheCurveAreAlignedToTheLeadingOne)
{
    AddFromLibrary(QStringLiteral("BarA10"));
    AddFromLibrary(QStringLiteral("BarA10"));
    if (HasFatalFailure())
        return;
    std::vector<Implant*>& implants = Scene().GetImplants();
    ASSERT_EQ(implants.size(), 2u);
    auto* teeth = Control<QComboBox>("implantToothNumber");
    QApplication::setActiveWindow(&window);
    // Tooth numbers from the combo: the second (current) one 32, the first one 31.
    const auto number = [&](int index, int tooth) {
        Scene().SetActiveImplantIndex(index, nullptr, true);
        ASSERT_TRUE(WaitUntil([&] { return Current() == implants[static_cast<size_t>(index)]; }));
        ASSERT_TRUE(WaitUntil([&] { return teeth->findData(tooth) >= 0; }));
        teeth->setFocus(Qt::MouseFocusReason);
        while (teeth->currentData().toInt() != tooth && teeth->currentIndex() + 1 < teeth->count())
            QTest::keyClick(teeth, Qt::Key_Down);
        ASSERT_EQ(implants[static_cast<size_t>(index)]->GetImplantParameters().toothNumber, tooth);
    };
    number(1, 32);
    number(0, 31);
    // The first one leads, tilted 20 degrees about x and turned 30 about z.
    ClickAction("implantSetLeading");
    EXPECT_TRUE(implants[0]->IsLeading());
    EXPECT_FALSE(implants[1]->IsLeading());
    Math::Matrix tilted = implants[0]->GetMatrix();
    tilted.RotateZ(30.0f);
    tilted.RotateX(20.0f);
    implants[0]->SetMatrix(tilted, true);

    // The axis of an implant in world space.
    const auto axis = [&](const Implant& implant) {
        Math::Matrix world = Scene().GetItemMatrix(&implant);
        return Math::Vector(world.m[8], world.m[9], world.m[10]);
    };
    const Math::Vector leadingAxis = axis(*implants[0]);
    const Math::Vector secondAxis = axis(*implants[1]);
    ASSERT_LT(leadingAxis.Dot(secondAxis) / (leadingAxis.Length() * secondAxis.Length()), 0.99);

    // Both teeth marked on the active panoramic curve, as a click on their tooth icons marks them.
    Layers::PanoramicCurves& curves = window.GetStudy()->GetLayerContainer().GetParameters().m_Curves;
    for (int key : {31, 32}) {
        Layers::ToothMark mark;
        mark.m_nKey = key;
        mark.m_bSelected = true;
        curves.m_vecToothMarks[curves.GetActiveIndex()].push_back(mark);
    }
    ASSERT_TRUE(Control<QAction>("alignImplantsOnCurve")->isEnabled());
    int steps = UndoSteps();
    ClickAction("alignImplantsOnCurve");
    const Math::Vector aligned = axis(*implants[1]);
    EXPECT_NEAR(aligned.Dot(leadingAxis) / (aligned.Length() * leadingAxis.Length()), 1.0, 1e-5);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    const Math::Vector back = axis(*implants[1]);
    EXPECT_NEAR(back.Dot(secondAxis) / (back.Length() * secondAxis.Length()), 1.0, 1e-6);

    // With the abutments: the leading implant's abutment becomes the leading abutment, in the
    // same single step as the turn.
    EXPECT_FALSE(implants[0]->IsLeadingAbutment());
    steps = UndoSteps();
    BoxAnswerer boxes;
    ClickAction("alignImplantsWithAbutmentsOnCurve");
    EXPECT_TRUE(boxes.titles.isEmpty()) << "the parallel abutment leans no further than its leader";
    EXPECT_TRUE(implants[0]->IsLeadingAbutment());
    EXPECT_FALSE(implants[1]->IsLeadingAbutment());
    const Math::Vector both = axis(*implants[1]);
    EXPECT_NEAR(both.Dot(leadingAxis) / (both.Length() * leadingAxis.Length()), 1.0, 1e-5);
    EXPECT_EQ(UndoSteps(), steps + 1);
    window.grab().save(ShotDir() + "/aligned-on-curve.png");
    Undo();
    EXPECT_FALSE(implants[0]->IsLeadingAbutment());
}

} // namespace
} // namespace Tovo::Test
