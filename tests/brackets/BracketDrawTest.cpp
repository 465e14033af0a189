// A placed bracket drawn by the scene's bracket pass into an offscreen framebuffer:
// the crown contour and the slot in green, the X handle in the sagittal red, the Y
// handle in the axial yellow, the angulation ring in the coronal blue, the markers of the
// contour's ends and of the bracket point; without the brackets tab only the picked points; the
// dimension of the chosen bracket measurement as two squares across it. The pictures stay in the
// build folder as BracketDraw.png and BracketDimension-*.png.

#include "tests/brackets/CrownFixture.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/GLTestSurface.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

using Math::Point;
using Math::Vector;

constexpr int SurfaceSize = 400;

class BracketDraw : public SceneFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        SceneFixture::SetUp();
        scene->GetParameters().sceneMatrix = Math::Matrix();
        crown = Mesh(ToothElevenId);
        MakeCrown(crown);
        tooth = new Brackets::BracketTooth(scene.get(), 0);
        scene->GetBracketTeeth()[0] = tooth;
        PlaceCrownBracket(*tooth, crown, 2.0f, 0.25f);
        SetCrownRingPoints(*tooth);
        // Seen from the labial side (y), tilted, the crown filling most of the picture.
        view.Scale(0.06, 0.06, 0.06);
        view.RotateX(-75.0f);
        view.RotateZ(20.0f);
        view.Translate(-1.0f, -3.5f, -6.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(view.m);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        surface.Clear();
    }

    Rgb PixelOf(const Point& p) const
    {
        const Point q = p.Transform(view);
        return surface.PixelAt(q.x, q.y, 3);
    }
    // The dominant hue of a lit pixel: each channel as high, or as low, as the expected one.
    static void ExpectHue(const char* label, Rgb actual, Rgb expected)
    {
        SCOPED_TRACE(label);
        const int top = std::max({actual.r, actual.g, actual.b});
        EXPECT_GT(top, 60);
        for (auto [a, e] : {std::pair{actual.r, expected.r}, {actual.g, expected.g}, {actual.b, expected.b}})
            if (e > 0)
                EXPECT_GT(a, top * 2 / 3);
            else
                EXPECT_LT(a, top / 3);
    }

    GLTestSurface surface{SurfaceSize};
    Math::Matrix view;
    Geometry::GeometryObject* crown = nullptr;
    Brackets::BracketTooth* tooth = nullptr;
};

TEST_F(BracketDraw, ContourHandlesRingAndMarkersShowInTheirColoursUnderTheBracketsTab)
{
    scene->UseBracketsTab(true);
    scene->GetParameters().selectedBracketTooth = 0;
    scene->PaintBracketTeeth();
    EXPECT_TRUE(surface.Grab().save(QDir::current().filePath(QStringLiteral("BracketDraw.png"))));

    const Brackets::BracketSettings& s = tooth->GetSettings();
    const Point f0 = s.GetBracketFramePoint(0);
    const Vector toX = s.GetBracketFramePoint(1) - f0;
    const Vector toY = s.GetBracketFramePoint(2) - f0;
    // The contour between the bracket point and the incisal edge, on the section x = 0.
    const Point onContour = CrownContourStart() + CrownContourDirection() * 3.3f;
    ExpectColor("contour", PixelOf(onContour), {0, 255, 0}, 8);
    // Both halves of each handle, away from the markers and the ring.
    for (float t : {0.7f, -0.7f}) {
        ExpectColor("X handle", PixelOf(f0 + toX * t), {255, 0, 0}, 8);
        ExpectColor("Y handle", PixelOf(f0 + toY * t), {255, 255, 0}, 8);
    }
    // The angulation ring 5 mm around the bracket point, between the handles.
    const Vector diagonal = Math::Normalized(Math::Normalized(toX) + Math::Normalized(toY)) * 5.0f;
    ExpectColor("angulation ring", PixelOf(f0 + diagonal), {0, 0, 255}, 8);
    // Markers: the bracket point red, the contour's start end green, its other end cyan.
    ExpectHue("bracket point", PixelOf(tooth->GetBracketPoint()), {255, 0, 0});
    ExpectHue("start end", PixelOf(tooth->GetContourEnd(tooth->GetContourStartIndex())), {0, 255, 0});
    ExpectHue("other end", PixelOf(tooth->GetContourEnd(1 - tooth->GetContourStartIndex())), {0, 255, 255});
    // Nothing where no part is drawn.
    ExpectColor("empty", PixelOf(f0 + diagonal * 0.5f), {0, 0, 0}, 8);
    // The drawing refreshed the measurements: the bracket point's distance from the start end.
    EXPECT_NEAR(tooth->GetMeasurementValue(1),
                tooth->GetBracketPoint().Distance(tooth->GetContourEnd(tooth->GetContourStartIndex())), 1e-5f);
}

TEST_F(BracketDraw, HiddenHandlesAndRingsAndThePassWithoutTheTabDrawNoDetails)
{
    // Under the brackets tab only the selected tooth shows its details.
    scene->UseBracketsTab(true);
    scene->GetParameters().selectedBracketTooth = 5;
    scene->PaintBracketTeeth();
    const Point onContour = CrownContourStart() + CrownContourDirection() * 3.3f;
    ExpectColor("another tooth selected: no contour", PixelOf(onContour), {0, 0, 0}, 8);
    surface.Clear();
    scene->GetParameters().selectedBracketTooth = 0;
    tooth->GetSettings().showXAxis = false;
    tooth->GetSettings().showZAxis = false;
    scene->PaintBracketTeeth();
    const Point f0 = tooth->GetSettings().GetBracketFramePoint(0);
    const Vector toX = tooth->GetSettings().GetBracketFramePoint(1) - f0;
    ExpectColor("no X handle", PixelOf(f0 + toX * 0.7f), {0, 0, 0}, 8);
    ExpectColor("Y handle", PixelOf(f0 + (tooth->GetSettings().GetBracketFramePoint(2) - f0) * 0.7f), {255, 255, 0},
                8);

    // With the brackets switch alone, only the picked points show: no contour, no handle.
    surface.Clear();
    scene->UseBracketsTab(false);
    scene->GetParameters().showBrackets = true;
    scene->PaintBracketTeeth();
    ExpectColor("no contour", PixelOf(CrownContourStart() + CrownContourDirection() * 3.3f), {0, 0, 0}, 8);
    ExpectColor("no Y handle", PixelOf(f0 + (tooth->GetSettings().GetBracketFramePoint(2) - f0) * 0.7f), {0, 0, 0}, 8);
    // The picked contact point, a lit green sphere.
    ExpectHue("picked point", PixelOf(tooth->GetMeasurementPoint(0).point), {0, 255, 0});
    // Each tab's switch alone draws the teeth as the set-up's does.
    for (int tab = 0; tab < 2; ++tab) {
        surface.Clear();
        scene->GetParameters().showBrackets = false;
        scene->SetBracketsShownInArchesTab(tab == 0);
        scene->SetBracketsShownInMeasurementsTab(tab == 1);
        scene->PaintBracketTeeth();
        ExpectColor("no contour", PixelOf(CrownContourStart() + CrownContourDirection() * 3.3f), {0, 0, 0}, 8);
        ExpectHue(tab == 0 ? "arches tab: picked point" : "measurements tab: picked point",
                  PixelOf(tooth->GetMeasurementPoint(0).point), {0, 255, 0});
    }
}

// Seen straight along z at 0.05 normalised units per mm: a back tooth whose reference points are
// picked at (8, -2), (0, 2), (0, -2), (8, 2) (slots 0, 2, 1, 3) gets the axis from the middle of
// slots 0 and 3, (8, 0, 0), 15 mm towards the middle of slots 1 and 2: to (-7, 0, 0).
class BracketPickedPoints : public BracketDraw {
protected:
    void SetUp() override
    {
        BracketDraw::SetUp();
        view = Math::Matrix();
        view.Scale(0.05, 0.05, 0.05);
        glLoadMatrixd(view.m);
        tooth->SetBracketNumber(3);
        for (const Point& p : {Point(8, -2, 0), Point(0, 2, 0), Point(0, -2, 0), Point(8, 2, 0)})
            tooth->AddReferencePoint(Math::GeometryObjectPoint(p, ToothElevenId));
        ASSERT_TRUE(tooth->HasAxis());
        ASSERT_LT(tooth->GetAxisPoint(1, Math::Matrix()).Distance(Point(-7, 0, 0)), 1e-5f);
    }
};

TEST_F(BracketPickedPoints, ShowByTheirPartWithTheAxisOnlyWhileToothPointsArePicked)
{
    scene->GetParameters().showBrackets = true;
    scene->SwitchToothPointPicking(true);
    scene->PaintBracketTeeth();
    EXPECT_TRUE(surface.Grab().save(ScreenshotFolder("brackets") + QStringLiteral("/BracketPickedPoints.png")));
    const Rgb orange{255, 140, 0};
    ExpectColor("root end, slot 1", PixelOf(Point(0, -2, 0)), {0, 0, 255}, 8);
    ExpectColor("second root point, slot 2", PixelOf(Point(0, 2, 0)), {255, 0, 255}, 8);
    // Slots 0 and 3 are also measurement points 2 and 3, drawn as lit green spheres.
    ExpectHue("crown side, slot 0", PixelOf(Point(8, -2, 0)), {0, 255, 0});
    ExpectHue("crown side, slot 3", PixelOf(Point(8, 2, 0)), {0, 255, 0});
    ExpectColor("axis line", PixelOf(Point(6, 0, 0)), orange, 8);
    ExpectColor("axis end", PixelOf(Point(-7, 0, 0)), orange, 8);
    ExpectColor("beside the axis", PixelOf(Point(6, 1, 0)), {0, 0, 0}, 8);

    surface.Clear();
    scene->SwitchToothPointPicking(false);
    scene->PaintBracketTeeth();
    for (const Point& p : {Point(0, -2, 0), Point(0, 2, 0), Point(6, 0, 0), Point(-7, 0, 0)})
        ExpectColor("not picking", PixelOf(p), {0, 0, 0}, 8);
}

// The axis of the selected tooth while the show key is held: settings colour 22, half as bright
// where a mesh in front hides it (a depth-only square over x in [-1, 1] mm, nearer the viewer);
// the gizmos at its ends cover its last 5 mm.
TEST_F(BracketPickedPoints, TheAxisShowsInItsSettingsColourDimmedWhereHidden)
{
    scene->UseBracketsTab(true);
    scene->GetParameters().selectedBracketTooth = 0;
    scene->SetShowModifier(true);
    WriteDepthOnlySquare(1.0f, -10.0f);
    scene->PaintBracketAxes();
    EXPECT_TRUE(surface.Grab().save(ScreenshotFolder("brackets") + QStringLiteral("/BracketAxis.png")));
    const Math::Color c = ApplicationSettings::Settings::Instance().GetColor(22);
    const auto channel = [](float value, float share) { return static_cast<int>(value * share * 255.0f + 0.5f); };
    ExpectColor("shown", PixelOf(Point(-3.0f, 0, 0)), {channel(c.r, 1), channel(c.g, 1), channel(c.b, 1)}, 8);
    ExpectColor("hidden", PixelOf(Point(0, 0, 0)), {channel(c.r, 0.5f), channel(c.g, 0.5f), channel(c.b, 0.5f)}, 8);
    ExpectColor("beside", PixelOf(Point(-3.0f, 1, 0)), {0, 0, 0}, 8);
}

TEST_F(BracketDraw, DimensionEndsFollowTheMeasurementKind)
{
    // The crown's contour starts at E; the bracket sits 2 mm along it, a quarter across the crown.
    const Point e = CrownContourStart();
    const Point slot = tooth->GetSettings().GetSlotPoint(1);
    struct Case {
        int kind;
        Point start, end;
    };
    const Case cases[] = {
        {0, Point(), Point()},
        {1, slot, e},
        {2, CrownBracketPoint(2.0f, 0.25f), e},
        // The crown has no axis: it crosses no slot plane.
        {4, Point(), Point()},
        // An upper tooth: from the slot centre down to the height of E.
        {7, slot, Point(slot.x, slot.y, e.z)},
        {8, Point(), Point()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Point start, end;
        tooth->GetDimensionEnds(c.kind, start, end);
        EXPECT_LT(start.Distance(c.start), 1e-3f);
        EXPECT_LT(end.Distance(c.end), 1e-3f);
    }
}

TEST_F(BracketDraw, TheChosenMeasurementDrawsAHalfTransparentCyanSquareAtEachEnd)
{
    scene->UseBracketsTab(true);
    scene->GetParameters().selectedBracketTooth = 0;
    // The two ends of A2 (bracket point, E) and of E (slot centre, E's height), each square
    // probed 3.5 mm from its centre across the dimension, inside the square whatever its turn.
    struct Case {
        int kind;
        Point start, end;
        const char* picture;
    };
    const Point e = CrownContourStart();
    const Point slot = tooth->GetSettings().GetSlotPoint(1);
    const Case cases[] = {{2, CrownBracketPoint(2.0f, 0.25f), e, "BracketDimension-A2.png"},
                          {7, slot, Point(slot.x, slot.y, e.z), "BracketDimension-E.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Vector k = Math::Normalized(c.start - c.end);
        // A direction across k, turned away from the handles in the bracket frame's plane.
        const Vector across = Math::Normalized(k.Cross(Vector(1.0f, 1.0f, 0.0f)));
        std::vector<Point> inside, outside;
        for (const Point& centre : {c.start, c.end}) {
            inside.push_back(centre + across * 3.5f);
            inside.push_back(centre - across * 3.5f);
            outside.push_back(centre + across * 9.0f);
        }
        surface.Clear();
        scene->SetBracketMeasurementChoice(c.kind);
        scene->PaintBracketTeeth();
        EXPECT_TRUE(surface.Grab().save(QDir::current().filePath(QString::fromLatin1(c.picture))));
        for (const Point& p : inside) {
            const Rgb pixel = PixelOf(p);
            ExpectHue("inside", pixel, {0, 255, 255});
            // Half transparent: one square, or two where they overlap, over the black background.
            EXPECT_LT(pixel.g, 200);
            EXPECT_GT(pixel.g, 110);
        }
        for (const Point& p : outside)
            ExpectColor("outside", PixelOf(p), {0, 0, 0}, 8);
        // Without a chosen measurement the same places stay empty.
        surface.Clear();
        scene->SetBracketMeasurementChoice(0);
        scene->PaintBracketTeeth();
        for (const Point& p : inside)
            ExpectColor("no dimension", PixelOf(p), {0, 0, 0}, 8);
    }
}

} // namespace
} // namespace Tovo::Test
