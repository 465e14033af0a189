// The texts a scene writes while the real window's 3D view draws its frame, on a real X display:
// a region note's lines start at the note's anchor inside its box, the occlusion scale's labels
// stand at their places under and beside the histogram in the view's lower right corner, and the
// manipulator's axis names stand under their arrows' ends. The frames go to
// "screenshots" in the build folder.
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/notes/RegionNote.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>

namespace MainWindowLabelsTestCases {

/// One frame of the view as 32-bit RGB.
QImage Frame(Tovo::Components::GLWidget* view)
{
    return Tovo::Test::DrawnFrame(view).convertToFormat(QImage::Format_RGB32);
}

using PixelTest = std::function<bool(QRgb)>;

/// White text: every channel bright (the text's edges are blended into what lies behind).
bool Bright(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

/// Pixels in the rectangle (clipped to the frame) that pass the test.
int Count(const QImage& frame, const QRect& area, const PixelTest& test)
{
    int count = 0;
    const QRect inside = area.intersected(frame.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(frame.pixel(x, y));
    }
    return count;
}

/// Leftmost column in the rectangle with a pixel that passes the test; -1 when none does.
int Leftmost(const QImage& frame, const QRect& area, const PixelTest& test)
{
    const QRect inside = area.intersected(frame.rect());
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (test(frame.pixel(x, y)))
                return x;
        }
    }
    return -1;
}

QString ShotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    return folder + '/' + name;
}

class MainWindowLabels : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        // A grey jaw, so that no text colour is taken for the mesh.
        Scene().GetObjects().back()->GetParameters()->color = Tovo::Math::Color(0.5f, 0.5f, 0.5f, 1.0f);
        window.GetAction("One view")->trigger();
        // The volume's bright bone would mix with the white texts.
        QAction* volume = window.GetAction("Show volume");
        if (volume->isChecked())
            volume->trigger();
        view = window.CurrentView()->GetFocusedGLWidget();
        ASSERT_NE(view, nullptr);
        ASSERT_GT(view->width(), 400);
        ASSERT_GT(view->height(), 400);
    }

    Tovo::Geometry::Geometry& Scene() { return *window.GetStudy()->GetActiveGeometry(); }

    /// Where a point of the scene lands in the view.
    QPoint PixelOf(const Tovo::Math::Point& p)
    {
        Tovo::Math::Matrix m;
        view->GetViewMatrix(m, true, true, true);
        m.Multiply(Scene().GetParameters().sceneMatrix);
        const Tovo::Math::Point s = p.Transform(m);
        const int w2 = view->width() / 2, h2 = view->height() / 2;
        return QPoint(static_cast<int>(std::lround(s.x * w2 + w2)), static_cast<int>(std::lround(h2 - s.y * h2)));
    }

    MainWindow window;
    Tovo::Components::GLWidget* view = nullptr;
};

// A note's first line starts at the note's anchor (its position in -1..1 of the view) and stands
// 20 pixels under the box's top; nothing white lies between the box's left edge and the text.
TEST_F(MainWindowLabels, ARegionNotesLinesStartAtItsAnchorInsideItsBox)
{
    const std::uint8_t key = Scene().AddRegionNote(L"Root canal", 0, 0, 0, true, 0x402060FF);
    ASSERT_NE(key, Tovo::Geometry::Geometry::NoRegionNoteKey);
    Tovo::Notes::RegionNote* note = Scene().GetRegionNote(key);
    ASSERT_NE(note, nullptr);
    note->SetTextAndDate(L"Canal of 36 treated", 2024, 5, 1, false);
    note->SetStoredPosition(Tovo::Math::Point(-0.5f, -0.4f, 0));
    note->SetVisible(true, false);
    note->UpdateLayout();
    window.GetStudy()->SetNotesTabActive(true);

    const QImage frame = Frame(view);
    frame.save(ShotPath("main_window_region_note_label.png"));
    const int w = view->width(), h = view->height();
    const int ax = static_cast<int>(-0.5f * (w / 2) + w / 2), ay = static_cast<int>(-0.4f * (h / 2) + h / 2);
    ASSERT_GT(note->GetBoxWidth(), 20) << "the note measured its lines through the window";
    // The box in window rows: its top edge and the first line's baseline 20 pixels under it.
    const int top = h - (ay + note->GetBoxHeight());
    const int baseline = top + 20;
    const QRect firstLine(ax, baseline - 14, note->GetBoxWidth(), 17);
    EXPECT_GT(Count(frame, firstLine, Bright), 15) << "no text where the first line belongs";
    const int left = Leftmost(frame, firstLine, Bright);
    EXPECT_GE(left, ax);
    EXPECT_LE(left, ax + 3) << "the line starts away from the note's anchor";
    // Between the box's left edge (ax - 10) and the text, and above the first line, the box is bare
    // (its bottom edge, 20 pixels under the anchor, left out).
    EXPECT_EQ(Count(frame, QRect(ax - 7, top + 2, 6, h - ay + 14 - top), Bright), 0);
    EXPECT_EQ(Count(frame, QRect(ax, top + 2, note->GetBoxWidth(), 3), Bright), 0);
}

// The occlusion histogram stands 250 pixels from the view's right edge, its x axis above the view
// buttons along the bottom edge; its labels "-0.5 mm" and "1.5 mm" (in the program's number
// format) under the x axis at its ends, "100" and "50" left of the y axis at its ticks.
TEST_F(MainWindowLabels, TheOcclusionScaleLabelsStandAtTheirTicks)
{
    Tovo::Geometry::GeometryParameters& parameters = Scene().GetParameters();
    parameters.distanceMapShown = true;
    parameters.distanceMapKind = Tovo::Geometry::Geometry::OcclusionDistanceMap;
    ASSERT_TRUE(Scene().IsOcclusionMapShown());
    const QImage frame = Frame(view);
    frame.save(ShotPath("main_window_occlusion_scale_labels.png"));
    parameters.distanceMapShown = false;

    const int w = view->width(), h = view->height();
    const int x = w - 250;
    // The x axis: the row with a bright run from x - 10 to x + 220, the lowest such row.
    int axisRow = -1;
    for (int row = h - 1; row >= h / 2 && axisRow < 0; --row)
        if (Count(frame, QRect(x - 8, row, 226, 1), Bright) > 200)
            axisRow = row;
    ASSERT_GE(axisRow, 0) << "no x axis in the lower half";
    // Every view button lies below the axis and its labels.
    for (int i = Tovo::Components::GLWidget::LetterButton0; i < Tovo::Components::GLWidget::IconButton0 + 6; ++i) {
        const QRect button = view->GetHotSpot(i);
        if (!button.isEmpty())
            EXPECT_GT(button.top(), axisRow + 13) << "view button " << i;
    }
    const int axisAbove = h - axisRow;
    const QString point = QLocale().decimalPoint();
    const QFontMetrics metrics(view->LabelFont());
    struct Label {
        QString text;
        int left, above; ///< the text's start and baseline, counted from the bottom
    };
    for (const Label& label : {Label{"-0" + point + "5 mm", x - 12, axisAbove - 13},
                               Label{"1" + point + "5 mm", x + 191, axisAbove - 13},
                               Label{"100", x + 25, axisAbove + 96}, Label{"50", x + 30, axisAbove + 46}}) {
        const int baseline = h - label.above;
        const int width = metrics.horizontalAdvance(label.text);
        const QRect box(label.left, baseline - metrics.ascent(), width + 1, metrics.ascent() + 1);
        EXPECT_GT(Count(frame, box, Bright), 4) << label.text.toStdString();
        const int left = Leftmost(frame, box, Bright);
        EXPECT_GE(left, label.left) << label.text.toStdString();
        EXPECT_LE(left, label.left + 3) << label.text.toStdString();
    }
    // Nothing white left of the scale, where the labels would stand from a wrong origin.
    EXPECT_EQ(Count(frame, QRect(x - 60, h - 130, 45, 125), Bright), 0);
}

// The manipulator of the current object writes each axis' name in the axis' colour under the end
// of its arrow, whatever the zoom: with the view's height h as two eye units, the text starts
// 0.01 eye units per character left of the end (about half its width), and its base line lies
// the eye length of 0.8 mm along each axis plus 0.05 eye units under the end. Axial points at
// the viewer in the front view, so its name stands under the pivot.
TEST_F(MainWindowLabels, TheManipulatorsAxisNamesStandUnderTheirArrowEnds)
{
    Tovo::Geometry::Geometry& scene = Scene();
    Tovo::Geometry::GeometryObject* jaw = scene.GetObjects().back();
    scene.GetParameters().currentObjectId = jaw->GetObjectId();
    scene.GetParameters().currentItemIsObject = true;
    scene.GetParameters().manipulatorRotate = true;
    // As the shown Objects 3D tab tells the scene.
    scene.UseObjectsTab(true);
    window.StudyChanged();
    // Panning shows the arrows without the rotation rings, which are drawn in the axes' colours too.
    QAction* pan = window.GetAction("Pan object");
    ASSERT_TRUE(pan->isEnabled());
    pan->trigger();
    const QImage frame = Frame(view);
    frame.save(ShotPath("main_window_manipulator_labels.png"));

    jaw->PlaceManipulator();
    const Tovo::Math::Point pivot = jaw->GetPivot();
    const auto end = [&pivot](const Tovo::Math::Point& handle, float times) {
        return Tovo::Math::Point(pivot.x + times * handle.x, pivot.y + times * handle.y, pivot.z + times * handle.z);
    };
    const QPoint from = PixelOf(pivot);
    // Pixels per millimetre, from the Sagittal arrow, which lies across the front view.
    const double handleLength = std::sqrt(jaw->xAxisHandle.x * jaw->xAxisHandle.x +
                                          jaw->xAxisHandle.y * jaw->xAxisHandle.y +
                                          jaw->xAxisHandle.z * jaw->xAxisHandle.z);
    const QPoint sagittalEnd = PixelOf(end(jaw->xAxisHandle, 1));
    const double perMillimetre = std::hypot(sagittalEnd.x() - from.x(), sagittalEnd.y() - from.y()) / handleLength;
    ASSERT_GT(perMillimetre, 1.0);
    const double eyeUnit = view->height() / 2.0;
    const double below = 0.8 * std::sqrt(3.0) * perMillimetre + 0.05 * eyeUnit;
    const QFontMetrics metrics(view->LabelFont());
    struct Axis {
        const char* name;
        Tovo::Math::Point handle;
        PixelTest colour;
    };
    const auto high = [](int channel) { return channel > 150; };
    const auto low = [](int channel) { return channel < 70; };
    for (const Axis& axis :
         {Axis{"Sagittal (X)", jaw->xAxisHandle, [&](QRgb p) { return high(qRed(p)) && low(qGreen(p)) && low(qBlue(p)); }},
          Axis{"Axial (Y)", jaw->yAxisHandle, [&](QRgb p) { return high(qRed(p)) && high(qGreen(p)) && low(qBlue(p)); }},
          Axis{"Coronal (Z)", jaw->zAxisHandle, [&](QRgb p) { return low(qRed(p)) && low(qGreen(p)) && high(qBlue(p)); }}}) {
        SCOPED_TRACE(axis.name);
        const QString name = QString::fromLatin1(axis.name);
        const QPoint arrowEnd = PixelOf(end(axis.handle, 1));
        // The arrow's line and head (2 mm beyond the end) are drawn in the same colour.
        const QPoint apex = PixelOf(end(axis.handle, static_cast<float>(1 + 2 / handleLength)));
        const double dx = apex.x() - from.x(), dy = apex.y() - from.y();
        const double length2 = dx * dx + dy * dy;
        const auto offArrow = [&](int x, int y) {
            const double t = length2 > 0 ? std::clamp(((x - from.x()) * dx + (y - from.y()) * dy) / length2, 0.0, 1.0) : 0.0;
            return std::hypot(x - (from.x() + t * dx), y - (from.y() + t * dy)) > 8;
        };
        const int left = static_cast<int>(std::lround(arrowEnd.x() - 0.01 * name.size() * eyeUnit));
        const int baseline = static_cast<int>(std::lround(arrowEnd.y() + below));
        const int width = metrics.horizontalAdvance(name);
        QRect text;
        const QRect around =
            QRect(left - 25, baseline - metrics.ascent() - 15, width + 50, metrics.height() + 30).intersected(frame.rect());
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (axis.colour(frame.pixel(x, y)) && offArrow(x, y))
                    text |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(text.isEmpty()) << "no name under the arrow's end " << arrowEnd.x() << "," << arrowEnd.y();
        EXPECT_GE(text.left(), left - 1);
        EXPECT_LE(text.left(), left + 4) << "the name starts elsewhere";
        EXPECT_NEAR(text.right(), left + width, 6);
        EXPECT_GE(text.top(), baseline - metrics.ascent() - 1);
        EXPECT_LE(text.bottom(), baseline + metrics.descent() + 1) << "the name's base line lies lower";
        EXPECT_GE(text.bottom(), baseline - 1) << "the name's base line lies higher";
    }
}

} // namespace MainWindowLabelsTestCases
