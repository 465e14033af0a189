// The help picture of the cephalometry definition editor: its size, the marker moved by presses
// and drags (kept on the picture), the buttons and mode that leave it alone, and where the cross
// and the label are drawn.
#include "tovo/components/CephalometryHelpPicture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tovo::Components::CephalometryHelpPicture;

QImage White(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

/// A mouse move with the button held, as a drag sends it.
void Drag(QWidget& widget, const QPoint& to)
{
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

TEST(CephalometryHelpPicture, TakesThePictureSizeAndPutsTheMarkersInItsCorners)
{
    CephalometryHelpPicture view(nullptr);
    EXPECT_EQ(view.markers, QList<QPoint>({QPoint(0, 0), QPoint(0, 0)}));
    view.SetPicture(White(600, 800));
    EXPECT_EQ(view.size(), QSize(600, 800));
    EXPECT_EQ(view.minimumSize(), QSize(600, 800));
    EXPECT_EQ(view.maximumSize(), QSize(600, 800));
    EXPECT_EQ(view.markers, QList<QPoint>({QPoint(0, 0), QPoint(600, 800)}));
}

TEST(CephalometryHelpPicture, APressPlacesTheMarkerAndADragKeepsItOnThePicture)
{
    CephalometryHelpPicture view(nullptr);
    view.SetPicture(White(300, 400));
    // Away from the rectangle's border: the marker goes where the button went down.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 120));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 120));
    EXPECT_EQ(view.markers.value(0), QPoint(100, 120));
    // Pressed on the marker and dragged past the right edge: the picture's corner.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(103, 118));
    Drag(view, QPoint(150, 200));
    EXPECT_EQ(view.markers.value(0), QPoint(150, 200));
    Drag(view, QPoint(350, 100));
    EXPECT_EQ(view.markers.value(0), QPoint(300, 400));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(350, 100));

    // The middle button and the show-all mode leave the markers alone.
    const QList<QPoint> before = view.markers;
    QTest::mousePress(&view, Qt::MiddleButton, {}, QPoint(20, 20));
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, QPoint(20, 20));
    view.showAll = true;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(40, 40));
    Drag(view, QPoint(60, 60));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(view.markers, before);
}

TEST(CephalometryHelpPicture, DrawsTheCrossAtTheMarkerAndItsLabelInsideTheEdges)
{
    CephalometryHelpPicture view(nullptr);
    view.SetPicture(White(200, 300));
    view.markers[0] = QPoint(20, 20);
    view.SetFirstLabel(QStringLiteral("S"));
    QImage shot = view.grab().toImage();
    // The red cross's arms, and blue ink of the label right and below of it (origin (30, 30)).
    EXPECT_EQ(QColor(shot.pixel(24, 20)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(20, 16)), QColor(255, 0, 0));
    const auto blueIn = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                if (c.blue() > 150 && c.red() < 100 && c.green() < 100)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(blueIn(QRect(30, 18, 12, 12))) << "the label's text stands on (30, 30)";
    EXPECT_FALSE(blueIn(QRect(0, 0, 30, 17)));
    // Near the bottom-right corner the label goes to the left of and above the marker.
    view.markers[0] = QPoint(190, 290);
    shot = view.grab().toImage();
    EXPECT_TRUE(blueIn(QRect(180, 273, 12, 12))) << "the label's text stands on (180, 285)";
    // An empty label draws only the cross.
    view.SetFirstLabel(QString());
    shot = view.grab().toImage();
    EXPECT_FALSE(blueIn(QRect(0, 0, 200, 300)));
    EXPECT_EQ(QColor(shot.pixel(190, 294)), QColor(255, 0, 0));
}

} // namespace
