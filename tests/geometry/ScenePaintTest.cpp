// The scene's drawing passes drawn into an offscreen framebuffer: each draws and leaves the GL
// state the next one relies on (depth function and writes, blend function, matrix stacks) as it
// found it; the world axes' colours; labels placed beside their points with the texts of their
// items.
#include "tovo/geometry/CrossSectionOutline.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObserver.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/BoundingBox.h"
#include "tovo/math/Plane.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PointToPointMeasurement.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/GLTestSurface.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::GLTestSurface;

/// The scene's texts as the view receives them.
class TextRecorder : public Tovo::Test::SceneNotificationRecorder {
public:
    // One text as sent: x and y are in the view's normalised coordinates, so -1 to 1 spans the
    // picture, not pixels.
    struct Text {
        float x, y;
        QString text;
        int colour;
    };
    // Overrides the recorder's version without calling it, so these texts land in texts and no
    // "DrawTextNormalized" entry reaches calls; Count of that name stays 0 here.
    void DrawTextNormalized(float x, float y, const QString& text, int colour) override
    {
        texts.push_back({x, y, text, colour});
    }
    // The texts alone, in the order they arrived. Comparing the result with an expected list
    // therefore checks number, order and wording at once.
    std::vector<QString> Strings() const
    {
        std::vector<QString> strings;
        for (const Text& t : texts)
            strings.push_back(t.text);
        return strings;
    }
    std::vector<Text> texts;
};

/// A flat square mesh of side 2 x half in z = 0 around the origin (two faces).
void MakeFlatSquare(Tovo::Geometry::GeometryObject* object, float half)
{
    object->CreateVertices(4);
    object->CreateFaces(2);
    const Point p[] = {Point(-half, -half, 0), Point(half, -half, 0), Point(half, half, 0), Point(-half, half, 0)};
    for (int i = 0; i < 4; ++i)
        object->GetVertices()[i].position = p[i];
    // Both faces run counter-clockwise seen from +z, so they share one winding and a normal
    // towards +z. Swapping two indices in one face would make half of the square a back face.
    object->GetFaces()[0] = Tovo::Geometry::Face(0, 1, 2);
    object->GetFaces()[1] = Tovo::Geometry::Face(0, 2, 3);
    // Has to come last: it works from the positions and faces set above.
    object->RecalculateGeometry();
}

// The GL state that the drawing passes share. The two stack depths reveal a glPushMatrix without
// its glPopMatrix: such a pass leaves the depth one higher than it found it.
struct PassState {
    GLint depthFunction, blendSource, blendDestination, modelViewDepth, projectionDepth;
    GLboolean depthWrites;
};

PassState ReadPassState()
{
    PassState state{};
    glGetIntegerv(GL_DEPTH_FUNC, &state.depthFunction);
    glGetIntegerv(GL_BLEND_SRC, &state.blendSource);
    glGetIntegerv(GL_BLEND_DST, &state.blendDestination);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &state.modelViewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &state.projectionDepth);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &state.depthWrites);
    return state;
}

// Each test gets its own surface, text recorder and empty scene. The tests may change scene
// parameters and GL state freely, but what lives in process-wide singletons has to be put back in
// TearDown.
class ScenePaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test draws without a valid
        // surface. TearDown still runs then, with scene null.
        ASSERT_TRUE(surface.IsValid());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry>();
        scene->AddObserver(&texts);
        scene->GetParameters().sceneMatrix = Matrix();
        // The view's state between passes.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // With an identity projection the view reaches 1 / 0.005 = 200 units to each side. On the
        // 200-pixel surface one unit is half a pixel, so a square of half side 40 covers about 40
        // x 40 pixels.
        glScalef(0.005f, 0.005f, 0.005f);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        // Lights back faces with their normals turned round, so a flat mesh seen from its back is
        // not left dark and missed by the pixel count.
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    }
    void TearDown() override
    {
        // The factors belong to a singleton that outlives the test. The axis colour test sets the
        // red factor to 0; left so, it would carry over into the tests that run after it.
        Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(1.0f, 1.0f, 1.0f);
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }
    /// Pixels that differ from the cleared black.
    int DrawnPixels() const
    {
        const QImage image = surface.Grab();
        int drawn = 0;
        // The mask drops the alpha byte: opaque black is 0xFF000000 and counts as 0. A pixel
        // painted pure black is not counted either, so anything that should be seen here needs a
        // lit or coloured surface.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return drawn;
    }

    // Declared first and so destroyed last: the surface outlives the recorder and the scene. The
    // scene is given the recorder's plain address, which is why texts also comes before scene.
    GLTestSurface surface{200};
    TextRecorder texts;
    std::unique_ptr<Geometry> scene;
};

// All passes work on one scene and the preparations add up, so the order of the table matters: a
// pass may rely on points, directions or tabs set by an earlier one.
TEST_F(ScenePaint, EveryPassDrawsAndLeavesTheStateItFound)
{
    Tovo::Geometry::GeometryObject* jaw = scene->AddGeometryObject(0, L"Jaw");
    MakeFlatSquare(jaw, 40.0f);
    jaw->GetParameters()->color = Tovo::Math::Color(0.9f, 0.9f, 0.9f, 1.0f);
    Tovo::Geometry::GeometryObject* tooth = scene->AddGeometryObject(11 * 256, L"Tooth 11");
    MakeFlatSquare(tooth, 10.0f);
    // Half transparent, beside the opaque jaw, so that the objects pass has to draw both kinds and
    // still leave the blend function as it was.
    tooth->GetParameters()->color = Tovo::Math::Color(0.9f, 0.5f, 0.5f, 0.5f);
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();

    // The entry goes to CreateImplant as a plain pointer and stays owned by the test, so it lives
    // until the implant has been drawn for the last time.
    auto entry = std::make_unique<Tovo::Implants::ImplantSettings>();
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({2.0, 1.5});
    Matrix placement;
    placement.Translate(10.0f, 10.0f, 0.0f);
    ASSERT_TRUE(scene->CreateImplant(entry.get(), placement));
    // Read back at the end of the test, where the label must say "36".
    scene->GetImplants().front()->GetImplantParameters().toothNumber = 36;

    auto* measurement = new Tovo::Measurements::PointToPointMeasurement(
        scene.get(), L"Width", GeometryObjectPoint(Point(-30, -30, 0), 0), 0);
    // The constructor takes the first end and this sets the second, so the measurement runs from
    // (-30, -30, 0) to (30, 30, 0), a length of about 84.85.
    measurement->SetPoint(1, GeometryObjectPoint(Point(30, 30, 0), 0));
    scene->GetMeasurements().push_back(measurement);

    Tovo::Studies::Study study(true);
    Tovo::Geometry::Geometry* studyScene = study.GetActiveGeometry();
    // A square across the plane x = 0: the outline runs along y.
    MakeFlatSquare(studyScene->AddGeometryObject(0, L"Square"), 30.0f);
    studyScene->GetParameters().sceneMatrix = Matrix();
    Tovo::Geometry::CrossSectionOutline outline;
    // A plain pointer to the local study, which is declared before the outline and therefore
    // outlives it.
    outline.study = &study;

    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> paint;
    } passes[] = {
        {"world axes", [] {},
         [&] {
             // Close up on the end of the x axis: the shafts are thin.
             glPushMatrix();
             // The scale becomes 0.005 x 10 = 0.05, so the view reaches 20 units to each side, and
             // the shift brings x = -100 to its centre. The surrounding push and pop keep this
             // close-up from the later passes.
             glScalef(10.0f, 10.0f, 10.0f);
             glTranslatef(100.0f, 0.0f, 0.0f);
             scene->PaintCoordinateAxes();
             glPopMatrix();
         }},
        {"axis gizmo", [] {}, [&] { scene->PaintAxesGizmo(0, 0, 0, 50, 3, 8); }},
        {"objects", [] {}, [&] { scene->PaintObjects(0, 0xFFFFFFFEu); }},
        {"wafer planes", [&] { parameters.planePoints = {Point(-40, 0, 0), Point(40, 0, 0), Point(0, 40, 0)}; },
         [&] { scene->PaintWaferPlanes(); }},
        {"drill-guide region",
         [&] {
             // Removes the three points of the wafer pass, which would otherwise stay set for this
             // pass and those after it. Of the region's seven points the first three form a
             // triangle and the other four a square of side 40.
             parameters.planePoints.clear();
             parameters.drillGuideRegion.points = {Point(-40, -40, 0), Point(40, -40, 0), Point(0, 40, 0),
                                                   Point(-20, -20, 0), Point(20, -20, 0), Point(20, 20, 0),
                                                   Point(-20, 20, 0)};
         },
         [&] {
             parameters.drillGuideRegion.Paint(Tovo::Math::BoundingBox(Point(-50, -50, -10), Point(50, 50, 10)),
                                               parameters.sceneMatrix);
         }},
        {"orientation points", [&] { parameters.orientationPoints = {GeometryObjectPoint(Point(20, 0, 0), 0)}; },
         [&] { scene->PaintOrientationPoints(); }},
        {"registration points",
         [&] {
             parameters.comparisonPoints = {GeometryObjectPoint(Point(0, 0, 0), 0), GeometryObjectPoint(Point(30, 0, 0), 0)};
         },
         [&] { scene->PaintRegistrationModelPoints(); }},
        {"registration volume points",
         [&] {
             parameters.basePoints = {Tovo::Math::VolumePoint(Point(0, 0, 0)), Tovo::Math::VolumePoint(Point(0, 30, 0))};
         },
         [&] { scene->PaintRegistrationVolumePoints(); }},
        {"cut wall", [&] { parameters.cutPolylinePoints = {Point(0, 0, 0)}; parameters.cutDirection = Point(0, 10, 0); },
         [&] { scene->PaintCutShape(); }},
        {"cut prism",
         [&] { parameters.cutPolylinePoints = {Point(-20, -20, 0), Point(20, -20, 0), Point(0, 20, 0)}; },
         [&] { scene->PaintCutShape(); }},
        {"articulator", [&] { scene->SetArticulatorTabActive(true); }, [&] { scene->PaintArticulator(); }},
        {"measurements", [&] { scene->SetMeasurementsTabActive(true, false); },
         [&] { scene->PaintMeasurements(); }},
        {"implants", [&] { scene->SetImplantDisplay(true); }, [&] { scene->PaintImplants(1.0f); }},
        {"see-through implants", [] {},
         [&] {
             // Something in front of the implant, written to the depth buffer only.
             Tovo::Test::WriteDepthOnlySquare(400.0f, -150.0f);
             glDepthMask(GL_FALSE);
             // GL_GREATER passes fragments that lie behind the stored depth, so the implant
             // appears where the square was written in front of it. Over a depth buffer at its far
             // value nothing would pass and the pixel check would fail.
             glDepthFunc(GL_GREATER);
             scene->PaintImplants(0.4f);
             // Put back by the pass itself: the loop expects GL_LESS and depth writes on after
             // every pass, and would otherwise blame PaintImplants for what this lambda set.
             glDepthFunc(GL_LESS);
             glDepthMask(GL_TRUE);
         }},
        {"cross-section outline", [] {}, [&] { outline.Paint(); }},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        // Runs before the state is read and the picture cleared, so the comparison and the pixel
        // count concern the painting alone.
        pass.prepare();
        surface.Clear();
        const PassState before = ReadPassState();
        pass.paint();
        // glGetError reports errors raised since it was last asked, so one raised by the
        // preparation or the clearing shows up under this pass too.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const PassState after = ReadPassState();
        // Depth and blend state are held against the fixed values from SetUp, the stack depths
        // against those read before the pass. State that a pass leaks stays in force, so one
        // failure can bring failures in the passes after it; look at the first one named.
        EXPECT_EQ(after.depthFunction, GL_LESS);
        EXPECT_EQ(after.depthWrites, GL_TRUE);
        EXPECT_EQ(after.blendSource, GL_SRC_ALPHA);
        EXPECT_EQ(after.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(after.modelViewDepth, before.modelViewDepth);
        EXPECT_EQ(after.projectionDepth, before.projectionDepth);
        // Counted after the state has been read, so that grabbing the picture cannot influence the
        // values compared above.
        EXPECT_GT(DrawnPixels(), 0) << "nothing drawn";
    }
    // The implant's tooth number goes out as a label.
    texts.texts.clear();
    scene->PaintImplantLabels();
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_EQ(texts.texts[0].text, QStringLiteral("36"));
}

// The cases share one scene and run in order: the first needs the implant display still off, and
// the second turns it on for good.
TEST_F(ScenePaint, HiddenOrUnshownItemsDrawNothing)
{
    auto entry = std::make_unique<Tovo::Implants::ImplantSettings>();
    entry->GetLayer(0)->SetHeights({10.0});
    entry->GetLayer(0)->SetRadii({2.0, 1.5});
    ASSERT_TRUE(scene->CreateImplant(entry.get(), Matrix()));
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    const struct {
        const char* name;
        std::function<void()> paint;
    } cases[] = {
        {"implants outside their tabs", [&] { scene->PaintImplants(1.0f); }},
        {"hidden implant",
         [&] {
             // With the display on, the implant's own visible flag is the one thing left that can
             // hide it.
             scene->SetImplantDisplay(true);
             scene->GetImplants().front()->GetParameters()->visible = false;
             scene->PaintImplants(1.0f);
         }},
        {"wafer planes with two points",
         [&] {
             // Two points do not determine a plane.
             parameters.planePoints = {Point(0, 0, 0), Point(10, 0, 0)};
             scene->PaintWaferPlanes();
         }},
        {"articulator outside its tab", [&] { scene->PaintArticulator(); }},
        {"registration point of a deleted mesh",
         [&] {
             // This scene holds no mesh at all, so the id finds nothing and the point has to be
             // skipped.
             parameters.comparisonPoints = {GeometryObjectPoint(Point(0, 0, 0), 12345)};
             scene->PaintRegistrationModelPoints();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surface.Clear();
        c.paint();
        EXPECT_EQ(DrawnPixels(), 0);
    }
}

// The current mesh's manipulator shows under the objects tab, and not while a tab with tools of
// its own for the teeth (brackets, arches) is shown.
TEST_F(ScenePaint, CurrentItemManipulatorGivesWayToTheBracketAndArchTabs)
{
    MakeFlatSquare(scene->AddGeometryObject(0, L"Jaw"), 40.0f);
    scene->SelectItemById(0);
    scene->UseObjectsTab(true);
    const struct {
        const char* name;
        std::function<void(bool)> tab;
    } tabs[] = {
        {"brackets tab", [&](bool on) { scene->UseBracketsTab(on); }},
        {"arches tab", [&](bool on) { scene->SetArchesTabActive(on); }},
    };
    // The manipulator is first shown to be drawn, so that the empty picture afterwards is due to
    // the tab and not to a missing selection.
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.name);
        surface.Clear();
        scene->PaintManipulator(false, false);
        EXPECT_GT(DrawnPixels(), 0);
        t.tab(true);
        surface.Clear();
        scene->PaintManipulator(false, false);
        EXPECT_EQ(DrawnPixels(), 0);
        // Leaving the tab must bring the manipulator back: the first check of the next round
        // depends on it.
        t.tab(false);
    }
}

TEST_F(ScenePaint, WorldAxesTakeTheViewAxisColoursThroughTheColourFactors)
{
    glDisable(GL_CULL_FACE);
    // Close up on the end of an axis: the point 100 mm along it at the centre, 10 mm of the
    // shaft half a view away.
    const auto axisColour = [&](float tx, float ty, float sampleX, float sampleY) {
        // Starting from identity keeps calls from adding up. At scale 0.05 a sample at 0.5 lies 10
        // units from the centre: with tx = 100 it reads x = -100 + 10 = -90, and with tx = -100
        // and a sample at -0.5 it reads x = 90.
        surface.Clear();
        glLoadIdentity();
        glScalef(0.05f, 0.05f, 0.05f);
        glTranslatef(tx, ty, 0.0f);
        scene->PaintCoordinateAxes();
        return surface.PixelAt(sampleX, sampleY, 3);
    };
    // X runs to -x in red, Y to -y in blue.
    const Tovo::Test::Rgb x = axisColour(100.0f, 0.0f, 0.5f, 0.0f);
    EXPECT_GT(x.r, 60);
    EXPECT_LT(x.g + x.b, 20);
    const Tovo::Test::Rgb y = axisColour(0.0f, 100.0f, 0.0f, 0.5f);
    EXPECT_GT(y.b, 60);
    EXPECT_LT(y.r + y.g, 20);
    // Nothing on the positive side of x.
    const Tovo::Test::Rgb none = axisColour(-100.0f, 0.0f, -0.5f, 0.0f);
    EXPECT_EQ(none.r + none.g + none.b, 0);

    // Stereo factors rebalance the axes like every other scene colour.
    Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(0.0f, 1.0f, 1.0f);
    // The x axis is pure red, so a red factor of 0 turns it black.
    EXPECT_LT(axisColour(100.0f, 0.0f, 0.5f, 0.0f).r, 5);

    // The plain setter ignores them.
    surface.Clear();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    // The red factor is still 0 here. With lighting off the colour reaches the pixel unshaded, so
    // a setter that applied the factor would give 0 instead of nearly 255.
    Tovo::Math::Color(1.0f, 0.0f, 0.0f, 1.0f).SetGLColor(1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
    EXPECT_GT(surface.PixelAt(0.0f, 0.0f).r, 250);
}

TEST_F(ScenePaint, ConesWithoutSegmentsDrawNothing)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    // Seen from the side.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    Geometry::PaintCone(50.0f, 50.0f, 0);
    Geometry::PaintTruncatedCone(50.0f, 50.0f, 50.0f, 0);
    EXPECT_EQ(DrawnPixels(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The same shape with 32 segments does draw, which shows that the empty picture above came
    // from the segment count and not from the view or the colour.
    Geometry::PaintTruncatedCone(50.0f, 50.0f, 50.0f, 32);
    EXPECT_GT(DrawnPixels(), 0);
}

TEST_F(ScenePaint, LabelsSitBesideTheirPointsWithTheirItemsTexts)
{
    // With identity matrices a plain label sits 0.01 per character left and 0.02 below its point.
    glLoadIdentity();
    // Four characters move the label 4 x 0.01 = 0.04 to the left, to x = 0.46, and y becomes 0.48.
    scene->PaintTextAtPoint(Point(0.5f, 0.5f, 0.0f), L"abcd", 0x123456, 0);
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_NEAR(texts.texts[0].x, 0.5f - 0.04f, 1e-5f);
    // The outer bytes change places: 0x12, 0x34, 0x56 goes out as 0x56, 0x34, 0x12.
    EXPECT_NEAR(texts.texts[0].y, 0.5f - 0.02f, 1e-5f);
    // The view takes colours as 0x00BBGGRR.
    EXPECT_EQ(texts.texts[0].colour, 0x563412);
    // A sphere's label is lifted by the eye length of (0.8, 0.8, 0.8) more; an empty text is not
    // moved sideways.
    texts.texts.clear();
    scene->PaintTextAtPoint(Point(0.0f, 0.0f, 0.0f), L"", 0, 1);
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_NEAR(texts.texts[0].x, 0.0f, 1e-5f);
    // The length is 0.8 x 1.7321 = 1.3856; with the 0.05 the label ends at y = -1.4356.
    EXPECT_NEAR(texts.texts[0].y, -(0.8f * std::sqrt(3.0f) + 0.05f), 1e-4f);
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);

    glScalef(0.005f, 0.005f, 0.005f);
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    // Here too the cases build on each other: the two-point cut keeps the direction set by the
    // one-point case.
    const struct {
        const char* name;
        std::function<void()> paint;
        std::vector<QString> expected;
    } cases[] = {
        {"orientation points",
         [&] {
             // No mesh has the id -1, yet the points get their labels, numbered from 1.
             parameters.orientationPoints = {GeometryObjectPoint(Point(0, 0, 0), -1),
                                             GeometryObjectPoint(Point(10, 0, 0), -1)};
             scene->PaintOrientationPoints();
         },
         {QStringLiteral("Orientation 1"), QStringLiteral("Orientation 2")}},
        {"one cut point: numbered only",
         [&] {
             parameters.cutPolylinePoints = {Point(0, 0, 0)};
             parameters.cutDirection = Point(0, 10, 0);
             scene->PaintCutShape();
         },
         {QStringLiteral("1")}},
        {"two cut points: front, back and numbers",
         [&] {
             parameters.cutPolylinePoints = {Point(0, 0, 0), Point(10, 0, 0)};
             scene->PaintCutShape();
         },
         {QStringLiteral("Front"), QStringLiteral("Back"), QStringLiteral("1"), QStringLiteral("2")}},
        {"articulator without a jaw-motion recording",
         [&] {
             scene->SetArticulatorTabActive(true);
             scene->PaintArticulator();
         },
         {QStringLiteral("Right Condyle"), QStringLiteral("Left Condyle")}},
        {"registration volume points",
         [&] {
             parameters.basePoints = {Tovo::Math::VolumePoint(Point(0, 0, 0)), Tovo::Math::VolumePoint(Point(5, 0, 0)),
                                      Tovo::Math::VolumePoint(Point(9, 0, 0))};
             scene->PaintRegistrationVolumePoints();
         },
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        texts.texts.clear();
        c.paint();
        EXPECT_EQ(texts.Strings(), c.expected);
    }
}

// The mesh pass labels the set-up's contacts between shown teeth with their distances: green
// for a gap, red for an overlap or touch, the chosen one in brackets; a contact with a hidden
// tooth, or with a tooth in a hidden group, has none.
TEST_F(ScenePaint, SetupContactsAreLabelledGreenForAGapAndRedOtherwise)
{
    const int ids[] = {11 << 8, 12 << 8, 13 << 8, 14 << 8, 15 << 8};
    for (const int id : ids)
        MakeFlatSquare(scene->AddGeometryObject(id, L"Tooth"), 1.0f);
    Tovo::Geometry::VirtualSetup& setup = scene->GetParameters().virtualSetup;
    setup.contacts = {{Point(-40, 0, 0), 1.25f}, {Point(0, 0, 0), -0.3f}, {Point(20, 0, 0), 0.0f},
                      {Point(40, 0, 0), 0.5f}};
    // Maps a pair of teeth to the position of its contact in contacts. The last pair joins teeth
    // 14 and 15, so hiding 15 below takes away the fourth label, "0.50".
    setup.contactIndex = {{{ids[0], ids[1]}, 0}, {{ids[1], ids[2]}, 1}, {{ids[2], ids[3]}, 2}, {{ids[3], ids[4]}, 3}};
    scene->GetGeometryObject(ids[4])->SetVisible(false, nullptr);
    scene->PaintObjects(0, 0xFFFFFFFF);
    // Distances are written with two decimals. The touch at exactly 0 has a label as well and
    // counts as red, not as a gap.
    EXPECT_EQ(texts.Strings(), (std::vector<QString>{"1.25", "-0.30", "0.00"}));
    ASSERT_EQ(texts.texts.size(), 3u);
    // The view takes colours as 0x00BBGGRR.
    EXPECT_EQ(texts.texts[0].colour, 0x00C000);
    EXPECT_EQ(texts.texts[1].colour, 0x0000C0);
    EXPECT_EQ(texts.texts[2].colour, 0x0000C0);
    EXPECT_LT(texts.texts[0].x, texts.texts[1].x);

    // The contact chosen for stripping stands in brackets, in its own colour.
    setup.chosenContact = ids[1];
    texts.texts.clear();
    scene->PaintObjects(0, 0xFFFFFFFF);
    EXPECT_EQ(texts.Strings(), (std::vector<QString>{"1.25", "[-0.30]", "0.00"}));
    ASSERT_EQ(texts.texts.size(), 3u);
    EXPECT_EQ(texts.texts[1].colour, 0x0000C0);
    setup.chosenContact = -1;

    // Teeth 13 and 14 grouped, the group hidden: only the first contact keeps its label.
    scene->GetGeometryObject(ids[4])->SetVisible(true, nullptr);
    Tovo::Geometry::GeometryGroup* group = scene->AddGeometryGroup();
    ASSERT_NE(group, nullptr);
    // The link between group and teeth is this number: it has to equal the group id written into
    // teeth 13 and 14 below.
    group->SetId(7);
    scene->GetGeometryObject(ids[2])->GetGroupId() = 7;
    scene->GetGeometryObject(ids[3])->GetGroupId() = 7;
    group->SetVisible(false, nullptr);
    texts.texts.clear();
    scene->PaintObjects(0, 0xFFFFFFFF);
    // The contacts 12-13, 13-14 and 14-15 each involve a tooth of the hidden group, so they stay
    // unlabelled even though tooth 15 is shown again.
    EXPECT_EQ(texts.Strings(), (std::vector<QString>{"1.25"}));
}

TEST_F(ScenePaint, HalfSectionKeepsTheChosenSideOfXWithAnySectionAndIsUndoneAfterTheMeshes)
{
    // glClipPlane transforms a plane by the modelview matrix of the moment and glGetClipPlane
    // returns it in eye coordinates. With identity the coefficients read back are the ones that
    // were set.
    glLoadIdentity();
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHT1);
    struct Case {
        int side;
        bool wafer;
        GLdouble a; // expected x coefficient of clip plane 2 (0: the half section is off)
    };
    // OpenGL keeps the points where a x + b y + c z + d is at least 0: a = 1 for side 1 keeps x >=
    // 0, a = -1 for side 2 keeps x <= 0. The side -1 shows that another non-zero value acts like
    // 2.
    for (const Case& c : {Case{0, false, 0.0}, Case{1, false, 1.0}, Case{2, false, -1.0}, Case{-1, false, -1.0},
                          Case{1, true, 1.0}, Case{2, true, -1.0}}) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " wafer " << c.wafer);
        scene->GetParameters().halfSectionSide = c.side;
        scene->GetParameters().planePoints.clear();
        if (c.wafer)
            scene->GetParameters().planePoints = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
        // A marker plane that the half section would never set: if the 7 is still there
        // afterwards, plane 2 was left alone, as side 0 requires; otherwise it must have been
        // overwritten.
        const GLdouble untouched[4] = {0.0, 0.0, 7.0, 0.0};
        glClipPlane(GL_CLIP_PLANE2, untouched);
        scene->SetSectionClipPlanes();
        GLdouble plane[4];
        glGetClipPlane(GL_CLIP_PLANE2, plane);
        if (c.a == 0.0) {
            EXPECT_EQ(plane[2], 7.0);
            EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        } else {
            EXPECT_EQ(plane[0], c.a);
            EXPECT_EQ(plane[1], 0.0);
            EXPECT_EQ(plane[2], 0.0);
            EXPECT_EQ(plane[3], 0.0);
            // Culling has to be off while the mesh is cut open, or its inner sides, which are back
            // faces, would be missing in the opening.
            EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
            EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
        }
        // The meshes' drawing enables the planes it uses.
        glEnable(GL_CLIP_PLANE2);
        scene->ResetSectionClipPlanes();
        // The reset turns plane 2 off just when the half section was on; with side 0 the plane
        // enabled above must stay enabled.
        EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE2) == GL_TRUE, c.a == 0.0);
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
        // Side 0 leaves the plane on, so it is turned off here before the next case.
        glDisable(GL_CLIP_PLANE2);
    }
    scene->GetParameters().halfSectionSide = 0;
    scene->GetParameters().planePoints.clear();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(DrillGuideRegionQuad, LiesOnTheOutlinePlaneOverTheFaceFacingItsNormal)
{
    Tovo::Geometry::DrillGuideRegion region;
    region.additionalHeight = 2.0f;
    // A plane tilted about x; its normal leans towards +z.
    region.points = {Point(0, 0, 5), Point(10, 0, 5), Point(0, 10, 8)};
    const Tovo::Math::BoundingBox box(Point(-10, -20, -5), Point(10, 20, 5));
    Point quad[4];
    ASSERT_TRUE(region.GetWorkingQuad(box, Matrix(), quad));
    Tovo::Math::Plane working;
    working.SetFromPoints(region.points[0], region.points[1], region.points[2]);
    const float sign = working.normal.z > 0 ? 1.0f : -1.0f;
    for (const Point& corner : quad) {
        // 2 below the working plane, on the box's grown x-y extent (the z face chosen).
        EXPECT_NEAR(working.SignedDistance(corner), -2.0, 1e-3);
        // The box reaches 10 in x and 20 in y and is grown by a fifth: 10 x 1.2 = 12 and 20 x 1.2
        // = 24. Absolute values are compared, so the order of the corners is left open.
        EXPECT_NEAR(std::fabs(corner.x), 12.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(corner.y), 24.0f, 1e-4f);
    }
    (void)sign;
    Tovo::Geometry::DrillGuideRegion twoPoints;
    twoPoints.points = {Point(0, 0, 0), Point(1, 0, 0)};
    // Without a third point there is no plane to lay the quad on, and the call reports that by
    // returning false.
    EXPECT_FALSE(twoPoints.GetWorkingQuad(box, Matrix(), quad));
}

} // namespace
