// Tool tabs played in the main window on the sample study (the CT series of
// scripts/make-sample-data.sh with its jaw scan as the mandible), each change read from the
// screen as the X server holds it: a 3D text attached from the Text tab, the head oriented from
// the Orientation tab, and the Filters tab's contrast slider.
#include "MainWindow.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/TypeIntoSpinBox.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GroupBox.h"
#include "tovo/components/Slider.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/tabwidgets/AirwaysTabWidget.h"
#include "tovo/components/tabwidgets/FilterTabWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/components/tabwidgets/OrientationTabWidget.h"
#include "tovo/components/tabwidgets/TextTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Text3D.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/AirwaysMeasurement.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace MainWindowToolTabsScreenCases {

using Tovo::Components::GLWidget;
using Tovo::Test::DifferingShare;
using Tovo::Test::OnScreen;

/// Where two pictures of one size differ by more than a little.
QRect ChangedArea(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                changed |= QRect(x, y, 1, 1);
        }
    return changed;
}

/// Whether the pixel shows a lit surface of the colour's hue (not dark, its red, green and blue
/// in nearly the colour's proportions).
bool OfHue(QRgb pixel, const QColor& colour)
{
    const double r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const double length = std::sqrt(r * r + g * g + b * b);
    const double cr = colour.red(), cg = colour.green(), cb = colour.blue();
    const double reference = std::sqrt(cr * cr + cg * cg + cb * cb);
    if (length < 60.0 || reference <= 0.0)
        return false;
    return (r * cr + g * cg + b * cb) / (length * reference) > 0.97;
}

class MainWindowToolTabsScreen : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        // The import takes the next colour of the window's palette, which earlier cases moved on
        // (to a grey, for one): the jaw gets a colour of a clear hue, so that it is found on the
        // screen whatever ran before.
        window.GetStudy()->GetActiveGeometry()->GetObjects().back()->SetColor(
            Tovo::Math::Color(0.25f, 0.25f, 1.0f, 1.0f), nullptr);
        view = window.findChild<Tovo::Components::DICOMViewWidget*>()->findChild<GLWidget*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return Tovo::Test::DrawnShare(OnScreen(view)) > 0.05; }));
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    Tovo::Geometry::Geometry& Scene() const { return *window.GetStudy()->GetActiveGeometry(); }

    void Save(const QImage& shown, const QString& name) const
    {
        shown.save(Tovo::Test::ScreenshotFolder("screenshots/tooltabs") + '/' + name + QStringLiteral(".png"));
    }

    /// Clicks the 3D view's letter button of the side (0 A, 1 P, 2 L, 3 R, 4 H, 5 F) and returns
    /// the settled screen.
    QImage ClickLetter(int side, const QString& name)
    {
        const QRect button = view->GetHotSpot(GLWidget::LetterButton0 + side);
        EXPECT_FALSE(button.isEmpty());
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, button.center());
        const QImage shown = Tovo::Test::SettledOnScreen(view);
        Save(shown, name);
        return shown;
    }

    /// The volume turned off from the tool bar: the jaw alone.
    QImage HideVolume()
    {
        const QImage withVolume = OnScreen(view);
        ClickToolButton(window, "Show volume");
        Tovo::Test::OnScreenAfterChange(view, withVolume);
        return Tovo::Test::SettledOnScreen(view);
    }

    template <class Tab> Tab* ShowTab()
    {
        auto* tab = MainWindow::OpenedTab(window.findChild<Tab*>());
        EXPECT_NE(tab, nullptr);
        if (tab) {
            tab->show();
            tab->raise();
        }
        return tab;
    }

    /// "VEL" written in the Text tab at Size 4, "Place" pressed and the gum below the middle of
    /// the 3D view right-clicked, as a user does; the caller returns on a fatal failure.
    void PlaceTextOnTheGum()
    {
        auto* tab = ShowTab<Tovo::Components::TextTabWidget>();
        ASSERT_NE(tab, nullptr);
        auto* text = tab->findChild<QLineEdit*>(QStringLiteral("text"));
        auto* size = tab->findChild<QSpinBox*>(QStringLiteral("size"));
        auto* place = tab->findChild<QPushButton*>(QStringLiteral("place"));
        ASSERT_TRUE(text && size && place);
        QApplication::setActiveWindow(&window);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("VEL"));
        QTest::keyClick(text, Qt::Key_Return);
        Tovo::Test::TypeIntoSpinBox(size, 4);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Tovo::Test::WaitUntil([place] { return place->isEnabled(); }));
        QTest::mouseClick(place, Qt::LeftButton);
        ASSERT_EQ(Scene().GetParameters().pickMode, 37);
        // The gum band lies below the middle of the view, under the crowns.
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->rect().center() + QPoint(0, view->height() / 10));
        ASSERT_NE(Scene().GetGeometryObject(Scene().GetText3D().GetParameters()->targetObject), nullptr)
            << "the click missed the jaw";
        ASSERT_TRUE(Scene().GetText3D().GetMesh()->IsVisible());
    }

    MainWindow window;
    GLWidget* view = nullptr;
};

/// How the head is oriented before the text is written: not at all, or by "Front" of the
/// natural head positioning pressed while the view looks from the left (the head turned by 90
/// degrees: the jaw's left side becomes its front).
struct TextCase {
    const char* name;
    bool orientedFromTheLeft;
};

class MainWindowTextOnJaw : public MainWindowToolTabsScreen, public ::testing::WithParamInterface<TextCase>
{
};

// "VEL" written in the Text tab at Size 4, placed with a right click on the front of the gum in the
// front view and attached: the preview lies flat on the gum facing the viewer, and the attached
// letters stand out of the gum where the preview was (seen from the top, in front of the arch at
// the preview's place), whether or not the head was oriented first.
TEST_P(MainWindowTextOnJaw, TheAttachedTextStandsOnTheGumWhereItsPreviewLay)
{
    const QString shot = QString::fromLatin1(GetParam().name);
    HideVolume();
    if (GetParam().orientedFromTheLeft) {
        ClickLetter(2, shot + QStringLiteral("-left"));
        auto* orientation = ShowTab<Tovo::Components::OrientationTabWidget>();
        ASSERT_NE(orientation, nullptr);
        auto* natural = orientation->findChild<QPushButton*>(QStringLiteral("naturalFront"));
        ASSERT_TRUE(natural && natural->isEnabled());
        const Tovo::Math::Matrix before = Scene().GetParameters().sceneMatrix;
        QTest::mouseClick(natural, Qt::LeftButton);
        ASSERT_FALSE(std::equal(std::begin(before.m), std::end(before.m), std::begin(Scene().GetParameters().sceneMatrix.m)));
    }
    const QImage topBefore = ClickLetter(4, shot + QStringLiteral("-top-before"));
    const QImage front = ClickLetter(0, shot + QStringLiteral("-front"));

    PlaceTextOnTheGum();
    ASSERT_FALSE(HasFatalFailure());
    auto* attach = window.findChild<Tovo::Components::TextTabWidget*>()->findChild<QPushButton*>(QStringLiteral("attach"));
    ASSERT_NE(attach, nullptr);
    // The preview is small: the screen is read once it shows any change.
    QImage placed;
    Tovo::Test::WaitUntil([&] {
        placed = OnScreen(view);
        return !ChangedArea(placed, front).isEmpty();
    });
    Save(placed, shot + QStringLiteral("-placed"));
    const QRect preview = ChangedArea(placed, front);
    ASSERT_FALSE(preview.isEmpty()) << "the preview is not drawn";
    EXPECT_GT(preview.width(), 2 * preview.height()) << "the preview does not face the viewer: it is seen edge-on";

    // Seen from the top (the fixed view fitted to the jaw alone, which the text does not change
    // until it is attached), the preview stands in front of the gum.
    const QImage topPlaced = ClickLetter(4, shot + QStringLiteral("-top-placed"));
    ASSERT_TRUE(Tovo::Test::WaitUntil([attach] { return attach->isEnabled(); }));
    {
        Tovo::Test::BoxAnswerer boxes;
        QTest::mouseClick(attach, Qt::LeftButton);
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    ASSERT_EQ(Scene().GetParameters().pickMode, 0) << "the text was not attached";
    const QImage topAttached = Tovo::Test::OnScreenAfterChange(view, topPlaced);
    Save(topAttached, shot + QStringLiteral("-top-attached"));
    // The preview leaves and the raised letters come, in the jaw's colour, across the preview's
    // width and nowhere else.
    const QRect changed = ChangedArea(topAttached, topPlaced);
    ASSERT_FALSE(changed.isEmpty()) << "nothing changed on the screen";
    EXPECT_GE(changed.left(), preview.left() - 8) << "the letters do not stand where the preview was";
    EXPECT_LE(changed.right(), preview.right() + 8) << "the letters do not stand where the preview was";
    int jawColoured = 0;
    const Tovo::Math::Color& colour = Scene().GetObjects().back()->GetParameters()->color;
    const QColor jaw = QColor::fromRgbF(colour.r, colour.g, colour.b);
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x)
            jawColoured += OfHue(topAttached.pixel(x, y), jaw) ? 1 : 0;
    EXPECT_GT(jawColoured, 40) << "no letters stand where the preview was";
    ClickLetter(0, shot + QStringLiteral("-front-attached"));
}

INSTANTIATE_TEST_SUITE_P(Heads, MainWindowTextOnJaw,
                         ::testing::Values(TextCase{"text", false}, TextCase{"text-oriented", true}),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.orientedFromTheLeft ? "OrientedHead" : "Head");
                         });

// A text placed on the gum in the left view and then the head oriented by "Front" of the natural
// head positioning:
// the preview stays where it lay on the screen, as the jaw does, and Undo keeps it there too.
TEST_F(MainWindowToolTabsScreen, APlacedTextStaysOnTheScreenWhenTheHeadIsOriented)
{
    HideVolume();
    // The view looks from the left, so that "Front" turns the head by 90 degrees.
    ClickLetter(2, QStringLiteral("text-kept-left"));
    PlaceTextOnTheGum();
    ASSERT_FALSE(HasFatalFailure());
    const QImage placed = Tovo::Test::SettledOnScreen(view);
    Save(placed, QStringLiteral("text-kept-placed"));

    auto* orientation = ShowTab<Tovo::Components::OrientationTabWidget>();
    ASSERT_NE(orientation, nullptr);
    auto* natural = orientation->findChild<QPushButton*>(QStringLiteral("naturalFront"));
    ASSERT_TRUE(natural && natural->isEnabled());
    const Tovo::Math::Matrix before = Scene().GetParameters().sceneMatrix;
    QTest::mouseClick(natural, Qt::LeftButton);
    ASSERT_FALSE(std::equal(std::begin(before.m), std::end(before.m), std::begin(Scene().GetParameters().sceneMatrix.m)));
    const QImage oriented = Tovo::Test::SettledOnScreen(view);
    Save(oriented, QStringLiteral("text-kept-oriented"));
    EXPECT_TRUE(ChangedArea(oriented, placed).isEmpty()) << "the text moved on the screen";

    QAction* undo = Tovo::Test::MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_TRUE(undo && undo->isEnabled());
    undo->trigger();
    EXPECT_TRUE(std::equal(std::begin(before.m), std::end(before.m), std::begin(Scene().GetParameters().sceneMatrix.m)));
    const QImage undone = Tovo::Test::SettledOnScreen(view);
    Save(undone, QStringLiteral("text-kept-undone"));
    EXPECT_TRUE(ChangedArea(undone, placed).isEmpty()) << "undo moved the text on the screen";
}

/// The rows of the lowest pixels of the jaw (lit, of the jaw's hue) in the columns at a sixth of
/// the jaw's width from its left and its right end: where the gum band ends on either side.
std::pair<int, int> JawBottomAtTheSides(const QImage& shown, const QColor& jaw)
{
    QRect found;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (OfHue(shown.pixel(x, y), jaw))
                found |= QRect(x, y, 1, 1);
    const auto bottom = [&](int x) {
        for (int y = found.bottom(); y >= found.top(); --y)
            if (OfHue(shown.pixel(x, y), jaw))
                return y;
        return -1;
    };
    return {bottom(found.left() + found.width() / 6), bottom(found.right() - found.width() / 6)};
}

/// Whether the jaw stands upright on the screen: its gum band fills the bottom of its box, where
/// upside down its crowns would leave gaps, and its crowns leave gaps at the top.
bool GumBelowCrowns(const QImage& shown, const QColor& jaw)
{
    QRect found;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (OfHue(shown.pixel(x, y), jaw))
                found |= QRect(x, y, 1, 1);
    const auto filled = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = found.left(); x <= found.right(); ++x)
                count += OfHue(shown.pixel(x, y), jaw) ? 1 : 0;
        return count;
    };
    const int band = std::max(1, found.height() / 7);
    return filled(found.bottom() - band, found.bottom()) > 2 * filled(found.top(), found.top() + band);
}

// The jaw rolled by 12 degrees from the Objects 3D tab (its right side low), four orientation points
// picked on the flat base of its gum band from below and "Done": the front view (the A button) then shows the arch
// level, as the head is levelled by the plane of the points. Undo gives the tilted arch back.
TEST_F(MainWindowToolTabsScreen, DoneWithATiltedSetShowsTheArchLevelInTheFrontView)
{
    HideVolume();
    const Tovo::Math::Color& colour = Scene().GetObjects().back()->GetParameters()->color;
    const QColor jaw = QColor::fromRgbF(colour.r, colour.g, colour.b);
    const QImage level = ClickLetter(0, QStringLiteral("orientation-level"));
    {
        const auto [left, right] = JawBottomAtTheSides(level, jaw);
        ASSERT_LE(std::abs(left - right), 3) << "the sample arch is not level to begin with";
    }

    auto* objects = ShowTab<Tovo::Components::Objects3DTabWidget>();
    ASSERT_NE(objects, nullptr);
    auto* list = objects->findChild<Tovo::Components::ListWidget*>(QStringLiteral("objectsList"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(Tovo::Test::WaitUntil([list] { return list->isVisible() && list->count() > 0; }));
    QListWidgetItem* jawRow = list->item(list->count() - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(jawRow).center());
    ASSERT_EQ(Scene().GetCurrentGeometryObject(), Scene().GetObjects().back());
    auto* roll = objects->findChild<Tovo::Components::DoubleSpinBox*>(QStringLiteral("rotationZ"));
    ASSERT_TRUE(roll && roll->isEnabled());
    QApplication::setActiveWindow(&window);
    Tovo::Test::TypeIntoSpinBox(roll, roll->value() + 12.0);
    ASSERT_FALSE(HasFatalFailure());
    const QImage tilted = ClickLetter(0, QStringLiteral("orientation-tilted"));
    const auto [tiltedLeft, tiltedRight] = JawBottomAtTheSides(tilted, jaw);
    ASSERT_GT(std::abs(tiltedLeft - tiltedRight), 20) << "the jaw did not roll on the screen";

    const QImage top = ClickLetter(5, QStringLiteral("orientation-bottom"));
    QRect arch;
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x)
            if (OfHue(top.pixel(x, y), jaw))
                arch |= QRect(x, y, 1, 1);
    auto* orientation = ShowTab<Tovo::Components::OrientationTabWidget>();
    ASSERT_NE(orientation, nullptr);
    auto* pick = orientation->findChild<QPushButton*>(QStringLiteral("pickOrientationPoints"));
    auto* done = orientation->findChild<QPushButton*>(QStringLiteral("doneOrientationPoints"));
    ASSERT_TRUE(pick && done);
    QTest::mouseClick(pick, Qt::LeftButton);
    ASSERT_EQ(Scene().GetParameters().pickMode, 2);
    const int w = arch.width(), h = arch.height();
    // On the flat base of the gum band, seen from below (the front at the top): in the order of
    // the help pictures, front and back on one side, then back and front on the other.
    const QPoint places[] = {arch.topLeft() + QPoint(w * 62 / 100, h / 10), arch.topLeft() + QPoint(w * 88 / 100, h * 9 / 10),
                             arch.topLeft() + QPoint(w * 12 / 100, h * 9 / 10), arch.topLeft() + QPoint(w * 38 / 100, h / 10)};
    for (const QPoint& at : places) {
        const size_t before = Scene().GetParameters().orientationPoints.size();
        QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
        ASSERT_EQ(Scene().GetParameters().orientationPoints.size(), before + 1) << "no point at " << at.x() << "," << at.y();
    }
    ASSERT_TRUE(Tovo::Test::WaitUntil([done] { return done->isEnabled(); }));
    QTest::mouseClick(done, Qt::LeftButton);
    ASSERT_EQ(Scene().GetParameters().pickMode, 0);

    const QImage levelled = ClickLetter(0, QStringLiteral("orientation-done-front"));
    const auto [left, right] = JawBottomAtTheSides(levelled, jaw);
    EXPECT_LE(std::abs(left - right), 4) << "the front view does not show the arch level: " << left << " vs " << right;
    EXPECT_TRUE(GumBelowCrowns(levelled, jaw)) << "the front view shows the arch upside down";

    // Undo: the front view, then the orientation; the front view shows the tilted arch again.
    QAction* undo = Tovo::Test::MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    undo->trigger();
    undo->trigger();
    EXPECT_FALSE(Scene().GetParameters().orientationPoints.empty()) << "the points did not come back";
    const QImage undone = ClickLetter(0, QStringLiteral("orientation-undone-front"));
    const auto [undoneLeft, undoneRight] = JawBottomAtTheSides(undone, jaw);
    EXPECT_GT(std::abs(undoneLeft - undoneRight), 20) << "undo did not give the tilted arch back";
}

/// Which view has the layout's focus while the Filters tab's contrast slider moves: a slice view
/// (the tab edits the slices' display window) or the 3D view (the threshold of the 3D volume,
/// shown without the jaw scan that covers the teeth), and how many page steps the slider takes.
struct ContrastCase {
    const char* name;
    bool sliceFocused;
    int pageSteps;
};

class MainWindowContrast : public MainWindowToolTabsScreen, public ::testing::WithParamInterface<ContrastCase>
{
};

// The contrast slider stepped with the keyboard, as a user moves it: "Maximum value" falls and
// "Predefined" shows Custom; with a slice view focused the three slice views show the series in
// the narrower window and the 3D view stays, with the 3D view focused the 3D volume loses the
// densest parts and the slices stay. One Undo from the Edit menu gives every picture back.
TEST_P(MainWindowContrast, TheContrastSliderChangesWhatTheFocusedKindOfViewShows)
{
    const ContrastCase& cases = GetParam();
    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    struct KeptSetting {
        Tovo::ApplicationSettings::Settings& settings;
        const bool expanded;
        ~KeptSetting() { settings.SetFilterAdjustmentsColapse(expanded); }
    } kept{settings, settings.GetFilterAdjustmentsColapse()};

    std::vector<QWidget*> slices;
    for (auto* slice : window.CurrentView()->findChildren<Tovo::Components::DICOMWidget*>())
        if (slice->isVisible())
            slices.push_back(slice);
    ASSERT_EQ(slices.size(), 3u);
    if (!cases.sliceFocused)
        ClickToolButton(window, "Show 3D objects");
    // A middle click (a pan without a drag) gives the view the layout's focus.
    QWidget* focused = cases.sliceFocused ? slices.front() : static_cast<QWidget*>(view);
    QTest::mouseClick(focused, Qt::MiddleButton, Qt::NoModifier, focused->rect().center());

    auto* tab = ShowTab<Tovo::Components::FilterTabWidget>();
    ASSERT_NE(tab, nullptr);
    auto* group = tab->findChild<Tovo::Components::GroupBox*>();
    ASSERT_NE(group, nullptr);
    if (!group->IsExpanded()) {
        // The collapsed group opens with a click on its title once the mouse is over it.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(group, &enter);
        QTest::mouseClick(group, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    }
    ASSERT_TRUE(group->IsExpanded());
    auto* contrast = tab->findChild<Tovo::Components::Slider*>(QStringLiteral("contrast"));
    auto* maximum = tab->findChild<QSpinBox*>(QStringLiteral("maximumValue"));
    auto* predefined = tab->findChild<QComboBox*>(QStringLiteral("predefined"));
    auto* minimum = tab->findChild<QSpinBox*>(QStringLiteral("minimumValue"));
    auto* brightness = tab->findChild<Tovo::Components::Slider*>(QStringLiteral("brightness"));
    ASSERT_TRUE(contrast && maximum && predefined && minimum && brightness);
    ASSERT_TRUE(Tovo::Test::WaitUntil([contrast] { return contrast->isVisible(); }));

    std::vector<QWidget*> views = slices;
    views.push_back(view);
    std::vector<QImage> before;
    for (QWidget* shown : views)
        before.push_back(Tovo::Test::SettledOnScreen(shown));
    const int maximumBefore = maximum->value();
    const int minimumBefore = minimum->value();
    const QString presetBefore = predefined->currentText();
    const int brightnessBefore = brightness->value();
    const int contrastBefore = contrast->value();
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();

    QApplication::setActiveWindow(&window);
    contrast->setFocus();
    ASSERT_TRUE(Tovo::Test::WaitUntil([contrast] { return contrast->hasFocus(); }));
    for (int step = 0; step < cases.pageSteps; ++step)
        QTest::keyClick(contrast, Qt::Key_PageUp);
    ASSERT_EQ(contrast->value(), 10 * cases.pageSteps);
    EXPECT_LT(maximum->value(), maximumBefore);
    EXPECT_EQ(predefined->currentIndex(), 0) << "the window is not shown as Custom";

    const QString shot = QString::fromLatin1(cases.name);
    for (size_t i = 0; i < views.size(); ++i) {
        const bool changes = (i < slices.size()) == cases.sliceFocused;
        SCOPED_TRACE(i < slices.size() ? "slice view " + std::to_string(i) : std::string("3D view"));
        const QImage after = changes ? Tovo::Test::OnScreenAfterChange(views[i], before[i])
                                     : Tovo::Test::SettledOnScreen(views[i]);
        Save(before[i], QStringLiteral("%1-before-%2").arg(shot).arg(i));
        Save(after, QStringLiteral("%1-after-%2").arg(shot).arg(i));
        if (changes)
            EXPECT_GT(DifferingShare(after, before[i]), 0.01) << "the view does not show the new window";
        else
            EXPECT_LT(DifferingShare(after, before[i]), 0.002) << "a view of the other kind changed";
    }

    QAction* undo = Tovo::Test::MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_TRUE(undo && undo->isEnabled());
    undo->trigger();
    // The panel shows the window given back, as it showed it before the change.
    EXPECT_EQ(maximum->value(), maximumBefore);
    EXPECT_EQ(minimum->value(), minimumBefore);
    EXPECT_EQ(predefined->currentText(), presetBefore);
    EXPECT_EQ(brightness->value(), brightnessBefore);
    EXPECT_EQ(contrast->value(), contrastBefore);
    Save(Tovo::Test::SettledOnScreen(tab), shot + QStringLiteral("-undone-panel"));
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        QImage undone;
        Tovo::Test::WaitUntil([&] {
            undone = OnScreen(views[i]);
            return DifferingShare(undone, before[i]) < 0.002;
        });
        Save(undone, QStringLiteral("%1-undone-%2").arg(shot).arg(i));
        EXPECT_LT(DifferingShare(undone, before[i]), 0.002) << "undo did not give the picture back";
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, MainWindowContrast,
                         ::testing::Values(ContrastCase{"contrast-slices", true, 3},
                                           ContrastCase{"contrast-volume", false, 8}),
                         [](const ::testing::TestParamInfo<ContrastCase>& info) {
                             return std::string(info.param.sliceFocused ? "SliceView" : "View3D");
                         });

// "Teeth" chosen in the Filters tab with the 3D view focused and undone from the Edit menu; the
// series opened again, as the next run opens it from the settings: its 3D view shows the volume
// in the window it had before the choice, not the undone one.
TEST_F(MainWindowToolTabsScreen, AnUndonePresetIsNotTheWindowTheNextVolumeOpensWith)
{
    auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    struct KeptRanges {
        Tovo::ApplicationSettings::Settings& settings;
        const int image[2];
        const int volume[2];
        ~KeptRanges() { settings.SetDisplayRanges(image[0], image[1], volume[0], volume[1]); }
    } kept{settings, {settings.imageRangeStart, settings.imageRangeEnd},
           {settings.volumeRangeStart, settings.volumeRangeEnd}};
    // The jaw hidden: the 3D view shows the volume alone.
    ClickToolButton(window, "Show 3D objects");
    QTest::mouseClick(view, Qt::MiddleButton, Qt::NoModifier, view->rect().center());
    auto* tab = ShowTab<Tovo::Components::FilterTabWidget>();
    ASSERT_NE(tab, nullptr);
    auto* predefined = tab->findChild<QComboBox*>(QStringLiteral("predefined"));
    ASSERT_NE(predefined, nullptr);
    ASSERT_TRUE(Tovo::Test::WaitUntil([predefined] { return predefined->isVisible() && predefined->isEnabled(); }));
    const QString windowBefore = predefined->currentText();
    const QImage before = Tovo::Test::SettledOnScreen(view);
    Save(before, QStringLiteral("preset-before"));
    const int teeth = predefined->findText(QStringLiteral("Teeth"));
    ASSERT_GE(teeth, 0);
    predefined->setCurrentIndex(teeth);
    const QImage chosen = Tovo::Test::OnScreenAfterChange(view, before);
    Save(chosen, QStringLiteral("preset-teeth"));

    QAction* undo = Tovo::Test::MenuEntry(window, QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_TRUE(undo && undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(predefined->currentText(), windowBefore);
    EXPECT_LT(DifferingShare(Tovo::Test::OnScreenAfterChange(view, chosen), before), 0.002);

    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    ASSERT_TRUE(window.GetStudy()->GetActiveGeometry()->GetObjects().empty()) << "the series opened again alone";
    view = window.findChild<Tovo::Components::DICOMViewWidget*>()->findChild<GLWidget*>();
    QTest::mouseClick(view, Qt::MiddleButton, Qt::NoModifier, view->rect().center());
    const QImage reopened = Tovo::Test::SettledOnScreen(view);
    Save(reopened, QStringLiteral("preset-reopened"));
    EXPECT_LT(DifferingShare(reopened, before), 0.01) << "the volume opens in another window than it had";
    EXPECT_GT(DifferingShare(reopened, chosen), 0.01) << "the volume opens in the undone window";
    EXPECT_EQ(predefined->currentText(), windowBefore);
}

// The Airways tab's first button adds an airway; the tab then says on the screen what to do next,
// as the other picking tools do: "Pick point" and clicks along the airway in the slice views. Two
// points picked on the axial slice make "Create 3D Object" available, and the hint goes.
TEST_F(MainWindowToolTabsScreen, AfterTheFirstAirwayButtonTheTabSaysWhatToDoNext)
{
    auto* tab = ShowTab<Tovo::Components::AirwaysTabWidget>();
    ASSERT_NE(tab, nullptr);
    auto* hint = tab->findChild<QLabel*>(QStringLiteral("airwayHint"));
    QPushButton* create = Tovo::Test::ButtonText(tab, QStringLiteral("Create 3D Object"));
    auto* bar = tab->findChild<QToolBar*>();
    ASSERT_TRUE(hint && create && bar);
    ASSERT_TRUE(Tovo::Test::WaitUntil([bar] { return bar->isVisible() && bar->isEnabled(); }));
    EXPECT_FALSE(hint->isVisible()) << "a hint before there is an airway";
    auto* first = qobject_cast<QToolButton*>(bar->widgetForAction(tab->findChild<QAction*>(QStringLiteral("airwaysCreateMask"))));
    ASSERT_NE(first, nullptr);
    const QImage before = Tovo::Test::SettledOnScreen(tab);
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_EQ(Scene().GetAirwaysMeasurements().size(), 1u);
    ASSERT_TRUE(Tovo::Test::WaitUntil([hint] { return hint->isVisible(); }));
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("\"Pick point\""))) << hint->text().toStdString();
    EXPECT_TRUE(hint->text().contains(QStringLiteral("\"Create 3D Object\""))) << hint->text().toStdString();
    // The hint is on the screen, between the list and the button.
    const QImage shown = Tovo::Test::OnScreenAfterChange(tab, before);
    Save(shown, QStringLiteral("airways-hint"));
    const QRect where(hint->mapTo(tab, QPoint(0, 0)), hint->size());
    EXPECT_GT(DifferingShare(shown.copy(where), before.copy(where)), 0.05) << "the hint is not drawn";
    EXPECT_LT(where.bottom(), create->mapTo(tab, QPoint(0, 0)).y() + 1);

    // The axial slice focused (a middle click), "Pick point", then two clicks on the slice.
    auto* axial = window.findChild<Tovo::Components::DICOMViewWidget*>()->GetAxialView();
    const QPoint centre = axial->rect().center();
    QTest::mouseClick(axial, Qt::MiddleButton, Qt::NoModifier, centre);
    window.GetAction("Pick point")->trigger();
    // Away from the cross lines, which a press at the centre would take hold of.
    QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, 25));
    ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return Scene().GetAirwaysMeasurements().front()->GetPointCount() == 1; }));
    EXPECT_TRUE(Tovo::Test::WaitUntil([hint] { return hint->text().contains(QStringLiteral("one more")); }))
        << hint->text().toStdString();
    QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, 45));
    ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return Scene().GetAirwaysMeasurements().front()->GetPointCount() == 2; }));
    EXPECT_TRUE(Tovo::Test::WaitUntil([create] { return create->isEnabled(); }));
    EXPECT_TRUE(Tovo::Test::WaitUntil([hint] { return !hint->isVisible(); }));
}

} // namespace MainWindowToolTabsScreenCases
