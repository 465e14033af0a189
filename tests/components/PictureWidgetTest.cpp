// The plain picture widget and the picture viewer built on it: two clicks and a length calibrate
// the picture to 4 pixels per millimetre (measured again on the result), the point cycle and its
// signals, fitting into the parent, the viewer's size with and without its calibration panel, its
// mirrors and the orientation words; the custom picture widget's marker dot read from the screen;
// the viewer with a description, its size and placement. Pictures of the widgets stay in the
// build folder.
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"

#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/components/pictures/ScaledViewPictureWidget.h"
#include "tovo/components/pictures/ViewPictureWidgetWithDescription.h"
#include "tovo/components/pictures/ViewPictureWidgetWithNotes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace PictureWidgetTestCases {

using Tovo::Components::PictureWidget;
using Tovo::Components::ViewPictureWidget;

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/PictureWidgetTest-screenshots");
}

/// A grey picture with two red squares of side 5 centred on the two points.
QImage TwoDots(QSize size, QPoint a, QPoint b)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(90, 90, 90));
    for (const QPoint& p : {a, b})
        for (int y = p.y() - 2; y <= p.y() + 2; ++y)
            for (int x = p.x() - 2; x <= p.x() + 2; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
    return picture;
}

/// The centres of the two red dots: the one met first from the top, and the other.
std::pair<QPointF, QPointF> DotCentres(const QImage& picture)
{
    QPointF sum[2];
    int count[2] = {0, 0};
    QPoint first(-1, -1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 0, 0)) {
                if (first.x() < 0)
                    first = QPoint(x, y);
                const int dot = (QPoint(x, y) - first).manhattanLength() < 20 ? 0 : 1;
                sum[dot] += QPointF(x, y);
                ++count[dot];
            }
    EXPECT_GT(count[0], 0);
    EXPECT_GT(count[1], 0);
    return {sum[0] / std::max(1, count[0]), sum[1] / std::max(1, count[1])};
}

void Click(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

struct CalibrationCase {
    QSize picture;
    QPoint first, second;
    unsigned int millimetres;
    QSize expected; // the picture size times length x 4 / picked distance
};

TEST(PictureWidget, TwoClickedPointsAndALengthGiveFourPixelsPerMillimetre)
{
    const CalibrationCase cases[] = {
        {{200, 120}, {20, 30}, {80, 110}, 20, {160, 96}},   // 100 px are 20 mm: x 0.8
        {{100, 60}, {10, 10}, {40, 50}, 25, {200, 120}},    // 50 px are 25 mm: x 2
        {{90, 90}, {10, 20}, {70, 20}, 30, {180, 180}},     // 60 px are 30 mm: x 2
        {{150, 100}, {20, 20}, {110, 20}, 15, {100, 66}},   // 90 px are 15 mm: x 2/3, truncated
    };
    for (const CalibrationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        PictureWidget widget(nullptr);
        widget.SetImage(TwoDots(c.picture, c.first, c.second));
        widget.SetCalibrationMode(true);
        widget.show();
        EXPECT_EQ(widget.size(), c.picture);
        QSignalSpy ready(&widget, &PictureWidget::CalibratePointsReady);
        Click(&widget, c.first);
        EXPECT_EQ(ready.count(), 0);
        Click(&widget, c.second);
        EXPECT_EQ(ready.count(), 1);
        ASSERT_TRUE(widget.Calibrate(c.millimetres));
        const QImage result = widget.GetImage();
        EXPECT_EQ(result.size(), c.expected);
        EXPECT_EQ(widget.size(), c.expected);
        EXPECT_EQ(widget.GetPointCount(), 0u);
        // Measured on the result: the two dots lie the given length apart at 4 px/mm.
        const auto [a, b] = DotCentres(result);
        const QPointF d = b - a;
        EXPECT_NEAR(std::hypot(d.x(), d.y()), c.millimetres * 4.0, 1.5);
    }
}

TEST(PictureWidget, AThirdClickStartsANewPairAndCalibrationNeedsTwoDistinctPoints)
{
    PictureWidget widget(nullptr);
    widget.SetImage(TwoDots({120, 80}, {10, 10}, {100, 10}));
    widget.show();
    QSignalSpy clicked(&widget, &PictureWidget::Clicked);
    QSignalSpy cleared(&widget, &PictureWidget::CalibratePointsCleared);
    QSignalSpy ready(&widget, &PictureWidget::CalibratePointsReady);
    // Outside calibration mode a click is only a click.
    Click(&widget, {5, 5});
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(widget.GetPointCount(), 0u);

    widget.SetCalibrationMode(true);
    EXPECT_FALSE(widget.Calibrate(10)) << "no point";
    Click(&widget, {10, 10});
    EXPECT_FALSE(widget.Calibrate(10)) << "one point";
    EXPECT_EQ(widget.GetImage().size(), QSize(120, 80));
    Click(&widget, {10, 10});
    EXPECT_EQ(ready.count(), 1);
    EXPECT_FALSE(widget.Calibrate(10)) << "one pixel clicked twice measures nothing";
    EXPECT_EQ(widget.GetImage().size(), QSize(120, 80));
    Click(&widget, {100, 10});
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(ready.count(), 1) << "the third click is the first of a new pair";
    EXPECT_EQ(widget.GetPointCount(), 1u);
    Click(&widget, {10, 10});
    EXPECT_EQ(ready.count(), 2);
    EXPECT_EQ(clicked.count(), 1);
    // Switching calibration off keeps the points.
    widget.SetCalibrationMode(false);
    EXPECT_EQ(widget.GetPointCount(), 2u);
    EXPECT_TRUE(widget.Calibrate(45)); // 90 px are 45 mm: x 2
    EXPECT_EQ(widget.GetImage().size(), QSize(240, 160));
    // One pixel called 999 mm would ask for a picture of 1.5 gigapixels: refused, nothing changed.
    widget.SetCalibrationMode(true);
    Click(&widget, {10, 10});
    Click(&widget, {11, 10});
    EXPECT_FALSE(widget.Calibrate(999));
    EXPECT_EQ(widget.GetImage().size(), QSize(240, 160));
    EXPECT_EQ(widget.GetPointCount(), 2u);
}

TEST(PictureWidget, ASecondCalibrationResamplesTheOriginalPicture)
{
    QImage noise(200, 120, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random() & 0xffffff);
    PictureWidget widget(nullptr);
    widget.SetImage(noise);
    widget.SetCalibrationMode(true);
    widget.show();
    Click(&widget, {20, 30});
    Click(&widget, {120, 30});
    ASSERT_TRUE(widget.Calibrate(10)); // 100 px are 10 mm: x 0.4
    ASSERT_EQ(widget.GetImage().size(), QSize(80, 48));
    // 40 px of the shrunk picture (100 of the original) called 20 mm must become 80 px: the
    // original picture scaled by 0.8.
    Click(&widget, {8, 12});
    Click(&widget, {48, 12});
    ASSERT_TRUE(widget.Calibrate(20));
    const QImage result = widget.GetImage();
    ASSERT_EQ(result.size(), QSize(160, 96));
    // Nearest pixels of the original, not of the shrunk picture blown up again.
    int same = 0;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            same += result.pixel(x, y) == noise.pixel(static_cast<int>((x + 0.5) / 0.8), static_cast<int>((y + 0.5) / 0.8));
    EXPECT_GT(same, result.width() * result.height() * 9 / 10);
}

TEST(PictureWidget, FittedIntoItsParentThePictureKeepsItsShapeAndIsCentred)
{
    QWidget parent;
    parent.resize(300, 200);
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    auto* widget = new PictureWidget(&parent);
    widget->SetFitToParent(true);
    widget->SetImage(picture);
    EXPECT_EQ(widget->minimumSize(), QSize(300, 200));
    EXPECT_EQ(widget->maximumSize(), QSize(300, 200));
    EXPECT_EQ(widget->GetImage().size(), QSize(200, 200));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage shot = widget->grab().toImage();
    shot.save(ScreenshotFolder() + "/fitted.png");
    EXPECT_EQ(shot.pixel(150, 100), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(51, 5), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(248, 195), qRgb(0, 0, 255));
    EXPECT_NE(shot.pixel(40, 100), qRgb(0, 0, 255)) << "left margin";
    EXPECT_NE(shot.pixel(260, 100), qRgb(0, 0, 255)) << "right margin";
    // A point in the margin is a point like any other.
    widget->SetCalibrationMode(true);
    Click(widget, {10, 10});
    EXPECT_EQ(widget->GetPointCount(), 1u);
}

TEST(ViewPictureWidget, TakesThePictureSizeWithTheCalibrationPanelBeside)
{
    const struct {
        bool calibrating;
        QSize expected;
    } cases[] = {{false, {310, 210}}, {true, {510, 210}}};
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(qRgb(30, 60, 90));
    for (const auto& c : cases) {
        ViewPictureWidget viewer(nullptr, false, true);
        viewer.SetCalibrationMode(c.calibrating);
        viewer.SetImage(picture);
        EXPECT_EQ(viewer.size(), c.expected) << c.calibrating;
    }
}

TEST(ViewPictureWidget, CalibratesFromClicksAndWritesTheOrientationWordsInAdjustmentMode)
{
    ViewPictureWidget viewer(nullptr, false, true);
    viewer.SetCalibrationMode(true);
    viewer.SetAdjustmentsMode(true);
    viewer.SetImage(TwoDots({240, 180}, {40, 90}, {200, 90}));
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QSignalSpy done(&viewer, &ViewPictureWidget::CalibrationDone);
    QPushButton* calibrate = nullptr;
    QPushButton* ok = nullptr;
    for (QPushButton* button : viewer.findChildren<QPushButton*>()) {
        if (button->text() == "Calibrate")
            calibrate = button;
        if (button->text() == "Ok")
            ok = button;
    }
    ASSERT_TRUE(calibrate && ok);
    Click(viewer.GetPictureWidget(), {40, 90});
    EXPECT_FALSE(calibrate->isEnabled());
    Click(viewer.GetPictureWidget(), {200, 90});
    ASSERT_TRUE(calibrate->isEnabled());
    viewer.grab().save(ScreenshotFolder() + "/viewer_points.png");
    // The words are drawn in pure green at the edges of the picture widget.
    const QImage labels = viewer.GetPictureWidget()->grab().toImage();
    int green[4] = {0, 0, 0, 0}; // top, bottom, left, right bands
    for (int y = 0; y < labels.height(); ++y)
        for (int x = 0; x < labels.width(); ++x)
            if (labels.pixel(x, y) == qRgb(0, 255, 0)) {
                green[0] += y < 25;
                green[1] += y > labels.height() - 25;
                green[2] += x < 40 && y > 60 && y < 120;
                green[3] += x > labels.width() - 40 && y > 60 && y < 120;
            }
    for (int band : green)
        EXPECT_GT(band, 0);

    viewer.findChild<QSpinBox*>()->setValue(80); // 160 px are 80 mm: x 2
    calibrate->click();
    EXPECT_EQ(viewer.GetImage().size(), QSize(480, 360));
    EXPECT_FALSE(calibrate->isEnabled());
    ASSERT_TRUE(ok->isEnabled());
    viewer.grab().save(ScreenshotFolder() + "/viewer_calibrated.png");
    ok->click();
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(viewer.isVisible());
}

/// The centre of the green pixels of a picture read from the screen, (-1, -1) without any.
QPointF GreenCentre(const QImage& shown)
{
    QPointF sum;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor colour = shown.pixelColor(x, y);
            if (colour.green() > 200 && colour.red() < 60 && colour.blue() < 60) {
                sum += QPointF(x, y);
                ++count;
            }
        }
    return count ? sum / count : QPointF(-1, -1);
}

TEST(CustomPictureWidget, TheMarkerDotSitsOnItsPlaceOfThePictureAtAnySizeAndNotAtTheOrigin)
{
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(qRgb(90, 90, 90));
    Tovo::Components::CustomPictureWidget widget(nullptr, -1, false);
    widget.resize(200, 200);
    widget.marker = Tovo::Math::Point(50, 25, 0);
    widget.SetImage(picture);
    widget.show();
    // The 100 x 50 picture fills the width, 200 x 100 from y = 50: the picture's centre (50, 25)
    // is at (100, 100), a dot 6 pixels across.
    QImage shown = Tovo::Test::ShownOnScreen(widget);
    ASSERT_FALSE(shown.isNull());
    shown.save(ScreenshotFolder() + "/marker.png");
    QPointF centre = GreenCentre(shown);
    EXPECT_NEAR(centre.x(), 100, 1.5);
    EXPECT_NEAR(centre.y(), 100, 1.5);
    EXPECT_EQ(shown.pixel(20, 60), qRgb(90, 90, 90));
    EXPECT_NE(shown.pixel(20, 20), qRgb(90, 90, 90)) << "above the picture is background";

    // Smaller: the picture is 100 x 50 from y = 25 and the dot still on its centre.
    widget.resize(100, 100);
    shown = Tovo::Test::ShownOnScreen(widget);
    centre = GreenCentre(shown);
    EXPECT_NEAR(centre.x(), 50, 1.5);
    EXPECT_NEAR(centre.y(), 50, 1.5);

    // A marker at the origin is no marker.
    Tovo::Components::CustomPictureWidget plain(nullptr, -1, false);
    plain.resize(100, 100);
    plain.marker = Tovo::Math::Point(0, 0, 0);
    plain.SetImage(picture);
    plain.show();
    shown = Tovo::Test::ShownOnScreen(plain);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(GreenCentre(shown), QPointF(-1, -1));
    EXPECT_EQ(shown.pixel(1, 26), qRgb(90, 90, 90));

    // A right click or a double click on a plain picture opens nothing.
    const int windows = QApplication::topLevelWidgets().size();
    QTest::mouseClick(&plain, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseDClick(&plain, Qt::LeftButton, {}, QPoint(50, 50));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}


TEST(ViewPictureWidgetWithDescription, TakesThePictureSizeWithinItsBoundsCentredAndClosesOnAClick)
{
    // The offscreen screen is 800 x 600: the dialog is at most 600 x 400 (200 less each way).
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(desktop.size(), QSize(800, 600));
    struct Case {
        const char* name;
        QSize picture;
        QSize dialog; // at least 300 x 400, at most 80 % of the screen, then within the maximum
    };
    const Case cases[] = {
        {"small", {100, 50}, {300, 400}},
        {"large", {2000, 1500}, {600, 400}},
        {"wide", {500, 90}, {500, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Components::ViewPictureWidgetWithDescription dialog(nullptr);
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(qRgb(40, 120, 200));
        dialog.SetImage(picture);
        dialog.SetDescription("lower jaw, left side");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.size(), c.dialog);
        EXPECT_EQ(dialog.pos(), QPoint((800 - c.dialog.width()) / 2, (600 - c.dialog.height()) / 2));
        // The picture above, the description in a 45 pixel strip below it.
        EXPECT_EQ(dialog.GetCanvas()->geometry(), QRect(5, 5, c.dialog.width() - 10, c.dialog.height() - 60));
        auto* description = dialog.findChild<QTextEdit*>();
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->geometry(), QRect(5, c.dialog.height() - 50, c.dialog.width() - 10, 45));
        EXPECT_TRUE(description->isReadOnly());
        EXPECT_EQ(description->toPlainText(), "lower jaw, left side");
        const QImage shown = Tovo::Test::ShownOnScreen(*dialog.GetCanvas());
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(40, 120, 200));
        // A click on the picture closes the window.
        QTest::mouseClick(dialog.GetCanvas(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ViewPictureWidgetWithNotes, WithoutNotesTheViewerHasTheSameSizeAndOwnsItsNoteControls)
{
    // A wide picture: 400 wide, and the rest of the height for the lower part, with or without
    // the notes, as the same room is kept for the button panel in both.
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(qRgb(200, 60, 30));
    Tovo::Components::ViewPictureWidgetWithNotes withNotes(true, nullptr);
    withNotes.SetImage(picture);
    Tovo::Components::ViewPictureWidgetWithNotes withoutNotes(false, nullptr);
    withoutNotes.SetImage(picture);
    EXPECT_EQ(withNotes.width(), 400);
    EXPECT_EQ(withoutNotes.size(), withNotes.size());

    // The hidden note list and button panel go with the viewer.
    QPointer<QListWidget> list;
    {
        Tovo::Components::ViewPictureWidgetWithNotes viewer(false, nullptr);
        list = viewer.findChild<QListWidget*>();
        ASSERT_FALSE(list.isNull());
        EXPECT_FALSE(list->isVisibleTo(&viewer));
    }
    EXPECT_TRUE(list.isNull());
}

TEST(ViewPictureWidget, MirrorsBothPicturesAndOkWithoutACalibrationReportsNone)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(x * 60, y * 100, 7));
    QWidget window;
    auto* viewer = new ViewPictureWidget(&window, false, true);
    viewer->SetAdjustmentsMode(true);
    viewer->SetImage(picture);
    window.show();
    const auto button = [viewer](const QString& text) -> QPushButton* {
        for (QPushButton* found : viewer->findChildren<QPushButton*>())
            if (found->text() == text)
                return found;
        return nullptr;
    };
    ASSERT_NE(button("Mirror vertically"), nullptr);
    ASSERT_NE(button("Mirror horizontally"), nullptr);
    button("Mirror vertically")->click();
    // By hand: row y of the result is row 2 - y of the picture.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(viewer->GetImage().pixel(x, y), qRgb(x * 60, (2 - y) * 100, 7)) << x << ", " << y;
    button("Mirror horizontally")->click();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(viewer->GetImage().pixel(x, y), qRgb((3 - x) * 60, (2 - y) * 100, 7)) << x << ", " << y;

    // Ok hides the window the viewer sits in; without a calibration nothing is reported.
    QSignalSpy done(viewer, &ViewPictureWidget::CalibrationDone);
    viewer->OkClickedSlot();
    EXPECT_EQ(done.count(), 0);
    EXPECT_FALSE(window.isVisible());
    window.show();
    viewer->CancelClickedSlot();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(done.count(), 0);
}

} // namespace PictureWidgetTestCases
