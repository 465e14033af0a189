// Overlays of the scene recorded through OpenGL's feedback mode (what reaches the window, with
// its colours) and read back from an offscreen framebuffer: the occlusion histogram against its
// counts, the highlighted meshes seen through what lies in front of them, and the sector of a
// cut-shape ring being dragged. Each test writes its picture into the current folder.
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/GLTestSurface.h"

#include <QDir>
#include <QLocale>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Math::Vector;

constexpr int SurfaceSize = 512;
constexpr double Pi = 3.14159265358979323846;

/// A vertex as the window receives it: position in pixels, colour.
struct FedVertex {
    float x, y, z, r, g, b, a;
};

/// One primitive of the feedback buffer: 1 point, 2 line, 3 triangle.
struct FedPrimitive {
    int kind;
    std::vector<FedVertex> vertices;
};

/// Runs paint in feedback mode and returns what it sent to the window.
std::vector<FedPrimitive> RecordFeedback(const std::function<void()>& paint)
{
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    paint();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer too small";
    std::vector<FedPrimitive> primitives;
    const auto vertexAt = [&](GLint& i) {
        FedVertex v{buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]};
        i += 7;
        return v;
    };
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        FedPrimitive primitive{0, {}};
        int count = 0;
        if (token == GL_POINT_TOKEN) {
            primitive.kind = 1;
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            primitive.kind = 2;
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            primitive.kind = 3;
            count = static_cast<int>(buffer[i++]);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        for (int k = 0; k < count; ++k)
            primitive.vertices.push_back(vertexAt(i));
        primitives.push_back(primitive);
    }
    return primitives;
}

/// Window-pixel projection with y up, as the view sets it for its 2D overlays.
void LoadPixelProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, SurfaceSize, 0.0, SurfaceSize, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

/// The scene's pixel texts as the view receives them.
class PixelTextRecorder : public Tovo::Test::SceneNotificationRecorder {
public:
    struct Text {
        int x, y;
        QString text;
        int colour;
    };
    void DrawText(int x, int y, const QString& text, int colour) override { texts.push_back({x, y, text, colour}); }
    std::vector<Text> texts;
};

/// A flat square of side 2 x half in z = 0 around centre (two faces).
void MakeSquare(GeometryObject* object, const Point& centre, float half)
{
    object->CreateVertices(4);
    object->CreateFaces(2);
    const Point p[] = {centre + Vector(-half, -half, 0), centre + Vector(half, -half, 0),
                       centre + Vector(half, half, 0), centre + Vector(-half, half, 0)};
    for (int i = 0; i < 4; ++i)
        object->GetVertices()[i].position = p[i];
    object->GetFaces()[0] = Tovo::Geometry::Face(0, 2, 1);
    object->GetFaces()[1] = Tovo::Geometry::Face(0, 3, 2);
    object->RecalculateGeometry();
}

class SceneOverlayPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry>();
        scene->AddObserver(&texts);
        scene->GetParameters().sceneMatrix = Matrix();
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        surface.Clear();
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }
    void SavePicture(const char* name) const
    {
        EXPECT_TRUE(surface.Grab().save(QDir::current().filePath(QString::fromLatin1(name))));
    }

    Tovo::Test::GLTestSurface surface{SurfaceSize};
    PixelTextRecorder texts;
    std::unique_ptr<Geometry> scene;
};

// The colour of a histogram bin by its index, from the colour bands of the curve.
struct BinColour {
    int bin;
    float r, g, b;
};
const BinColour BinColours[] = {
    {0, 0, 0, 1},
    {49, 0, 0, 1},
    {50, 0, 0, 0},
    {69, 0, 0, 0},
    {70, 0.87451f, 0, 0.0980392f},
    {90, 0.913725f, 0.266667f, 0.0352941f},
    {110, 0.968627f, 0.639216f, 0},
    {130, 1, 0.917647f, 0},
    {150, 1, 1, 0.286275f},
    {169, 1, 1, 0.286275f},
    {170, 1, 1, 0.698039f},
    {189, 1, 1, 0.698039f},
    {190, 1, 1, 0.698039f},
    {198, 1, 1, 0.698039f},
};

TEST_F(SceneOverlayPaint, OcclusionHistogramDrawsItsCountsInTheBandColoursOverItsAxes)
{
    // The distance labels are written in the program's number format: here one with a comma.
    const QLocale format;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::shared_ptr<void> restore(nullptr, [format](void*) { QLocale::setDefault(format); });
    // Facing jaws whose gap grows across them, so that many distance bins are filled.
    GeometryObject* upper = scene->AddGeometryObject(0, L"Maxilla");
    GeometryObject* lower = scene->AddGeometryObject(0x10000, L"Mandible");
    Tovo::Test::JawSlab slab;
    slab.height = [](float, float) { return 0.0f; };
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*lower, slab));
    slab.upper = true;
    slab.height = [](float x, float y) { return -0.3f + 0.15f * x + 0.02f * y; };
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*upper, slab));
    scene->OrderObjects();
    scene->StartOcclusionCalculation();
    const auto& h = scene->GetOcclusionHistogram();
    ASSERT_GT(std::count_if(h.begin(), h.end(), [](int count) { return count > 0; }), 30);

    const int x = 60, y = 40;
    LoadPixelProjection();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    const std::vector<FedPrimitive> fed = RecordFeedback([&] { scene->PaintOcclusionHistogram(x, y); });
    ASSERT_EQ(fed.size(), 199u + 12u);
    for (int i = 0; i < 199; ++i) {
        SCOPED_TRACE(i);
        const FedPrimitive& line = fed[static_cast<std::size_t>(i)];
        ASSERT_EQ(line.kind, 2);
        EXPECT_NEAR(line.vertices[0].x, x + i, 1e-3);
        EXPECT_NEAR(line.vertices[0].y, y + h[static_cast<std::size_t>(i)] / 2, 1e-3);
        EXPECT_NEAR(line.vertices[1].x, x + i + 1, 1e-3);
        EXPECT_NEAR(line.vertices[1].y, y + h[static_cast<std::size_t>(i) + 1] / 2, 1e-3);
    }
    for (const BinColour& c : BinColours) {
        SCOPED_TRACE(c.bin);
        const FedVertex& v = fed[static_cast<std::size_t>(c.bin)].vertices[0];
        EXPECT_NEAR(v.r, c.r, 1e-4);
        EXPECT_NEAR(v.g, c.g, 1e-4);
        EXPECT_NEAR(v.b, c.b, 1e-4);
    }
    // The axes with their ticks and arrow heads, white.
    const float axes[12][4] = {
        {x - 10.0f, y + 0.0f, x + 220.0f, y + 0.0f},   {x + 50.0f, y - 15.0f, x + 50.0f, y + 120.0f},
        {x + 0.0f, y - 3.0f, x + 0.0f, y + 3.0f},      {x + 100.0f, y - 3.0f, x + 100.0f, y + 3.0f},
        {x + 150.0f, y - 3.0f, x + 150.0f, y + 3.0f},  {x + 200.0f, y - 3.0f, x + 200.0f, y + 3.0f},
        {x + 217.0f, y + 3.0f, x + 220.0f, y + 0.0f},  {x + 220.0f, y + 0.0f, x + 217.0f, y - 3.0f},
        {x + 47.0f, y + 50.0f, x + 53.0f, y + 50.0f},  {x + 47.0f, y + 100.0f, x + 53.0f, y + 100.0f},
        {x + 47.0f, y + 116.0f, x + 50.0f, y + 120.0f}, {x + 50.0f, y + 120.0f, x + 53.0f, y + 116.0f},
    };
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const FedPrimitive& line = fed[199u + static_cast<std::size_t>(k)];
        ASSERT_EQ(line.kind, 2);
        EXPECT_NEAR(line.vertices[0].x, axes[k][0], 1e-3);
        EXPECT_NEAR(line.vertices[0].y, axes[k][1], 1e-3);
        EXPECT_NEAR(line.vertices[1].x, axes[k][2], 1e-3);
        EXPECT_NEAR(line.vertices[1].y, axes[k][3], 1e-3);
        EXPECT_EQ(line.vertices[0].r + line.vertices[0].g + line.vertices[0].b, 3.0f);
    }
    ASSERT_EQ(texts.texts.size(), 4u);
    const struct {
        int x, y;
        const char* text;
    } labels[] = {{x - 12, y - 13, "-0,5 mm"}, {x + 191, y - 13, "1,5 mm"}, {x + 25, y + 96, "100"}, {x + 30, y + 46, "50"}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(texts.texts[k].x, labels[k].x);
        EXPECT_EQ(texts.texts[k].y, labels[k].y);
        EXPECT_EQ(texts.texts[k].text, QString::fromLatin1(labels[k].text));
        EXPECT_EQ(texts.texts[k].colour, 0xffffff);
    }
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);

    texts.texts.clear();
    scene->PaintOcclusionHistogram(x, y);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    SavePicture("OcclusionHistogram.png");

    // Before any calculation the curve lies on the x axis.
    Geometry fresh;
    const std::vector<FedPrimitive> flat = RecordFeedback([&] { fresh.PaintOcclusionHistogram(x, y); });
    ASSERT_EQ(flat.size(), 199u + 12u);
    for (int i = 0; i < 199; ++i) {
        EXPECT_EQ(flat[static_cast<std::size_t>(i)].vertices[0].y, static_cast<float>(y));
        EXPECT_EQ(flat[static_cast<std::size_t>(i)].vertices[1].y, static_cast<float>(y));
    }
}

TEST_F(SceneOverlayPaint, HighlightedMeshesShowThroughWhatLiesInFrontOfThem)
{
    // Four squares in a row at z = 0; a wall in front of all of them, in the depth buffer only.
    const struct {
        const char* name;
        float centreX;
        bool highlighted;
        int group; // -1 none, 0 a shown group, 1 a hidden group
        bool drawn;
    } cases[] = {
        {"highlighted", -0.6f, true, -1, true},
        {"not highlighted", -0.2f, false, -1, false},
        {"highlighted in a shown group", 0.2f, true, 0, true},
        {"highlighted in a hidden group", 0.6f, true, 1, false},
    };
    for (int g = 0; g < 2; ++g) {
        auto* group = new Tovo::Geometry::GeometryGroup(scene.get());
        group->SetId(g);
        group->GetParameters()->visible = g == 0;
        group->AddObserver(scene.get());
        scene->GetGroupList().push_back(group);
    }
    int id = 0x20001;
    for (const auto& c : cases) {
        GeometryObject* object = scene->AddGeometryObject(id++, L"Square");
        MakeSquare(object, Point(c.centreX * 100.0f, 0, 0), 8.0f);
        object->GetParameters()->color = Tovo::Math::Color(0.2f, 0.9f, 0.2f, 1.0f);
        object->SetHighlighted(c.highlighted);
        object->GetParameters()->groupId = c.group;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.01f, 0.01f, 0.01f);
    Tovo::Test::WriteDepthOnlySquare(100.0f, -50.0f);

    // The view's see-through step.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    scene->PaintHighlightedObjects(0.4f);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    SavePicture("HighlightedObjects.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tovo::Test::Rgb pixel = surface.PixelAt(c.centreX, 0.0f, 3);
        if (c.drawn) {
            EXPECT_GT(pixel.g, 40);
        } else {
            EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0);
        }
    }
}

// The world scaled by 0.05 into the normalised view plane, as the view's matrix for the picks.
Matrix TopView()
{
    Matrix view;
    view.Scale(0.05, 0.05, 0.05);
    return view;
}

// The pick ray of the normalised cursor (x, y).
void RayThrough(float x, float y, const Matrix& view, Point& start, Vector& direction)
{
    Matrix inverse = view;
    ASSERT_TRUE(inverse.Invert());
    start = Point(x, y, -1.0f).Transform(inverse);
    direction = Point(x, y, 1.0f).Transform(inverse) - start;
}

TEST_F(SceneOverlayPaint, DraggedCutRingShowsItsSweptSectorUntilReleased)
{
    // A square shape around (4, 2, 0), 30 deep; grabbed on the ring about z at 45 degrees (from +y
    // towards +x) and carried to 87.5 degrees, half-way through a wedge.
    const Point c(4, 2, 0);
    scene->GetParameters().cutPolylinePoints = {c + Vector(-10, -10, 0), c + Vector(10, -10, 0), c + Vector(10, 10, 0),
                                                c + Vector(-10, 10, 0)};
    scene->GetParameters().cutDirection = Point(0, 0, 30);
    const Matrix view = TopView();
    const double a40 = 40.0 * 3.1415 / 180.0, a50 = 50.0 * 3.1415 / 180.0;
    const Point grab = c + Vector(static_cast<float>(2.5 * (std::sin(a40) + std::sin(a50))),
                                  static_cast<float>(2.5 * (std::cos(a40) + std::cos(a50))), 0.0f);
    Point start;
    Vector direction;
    RayThrough(grab.x * 0.05f, grab.y * 0.05f, view, start, direction);
    ASSERT_TRUE(scene->PickCutPolylineHandle(view, start, direction, true));
    ASSERT_EQ(scene->GetCutHandleFlags(), 32);
    const double a87 = 87.5 * Pi / 180.0;
    const Point to = c + Vector(static_cast<float>(3.0 * std::sin(a87)), static_cast<float>(3.0 * std::cos(a87)), 0.0f);
    RayThrough(to.x * 0.05f, to.y * 0.05f, view, start, direction);
    scene->MouseDragCutShape(view, start, direction);

    // Drawn seen from +z, 0.05 to the unit.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.05f, 0.05f, 0.05f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Yellow at half alpha is the sector's alone: the shape is orange and red.
    const auto sectorTriangles = [&] {
        std::vector<FedPrimitive> sector;
        for (const FedPrimitive& p : RecordFeedback([&] { scene->PaintCutShape(); }))
            if (p.kind == 3 && p.vertices[0].r == 1.0f && p.vertices[0].g == 1.0f && p.vertices[0].b == 0.0f &&
                std::fabs(p.vertices[0].a - 0.5f) < 1e-4f)
                sector.push_back(p);
        return sector;
    };
    const std::vector<FedPrimitive> sector = sectorTriangles();
    // Nine wedges, eight of 5 degrees and the last of 2.5, each seen from both sides (culling is
    // off, so both windings reach the window).
    ASSERT_EQ(sector.size(), 18u);
    const float half = SurfaceSize / 2.0f;
    const float cx = half + c.x * 0.05f * half, cy = half + c.y * 0.05f * half;
    for (const FedPrimitive& triangle : sector) {
        ASSERT_EQ(triangle.vertices.size(), 3u);
        int atCentre = 0;
        for (const FedVertex& v : triangle.vertices) {
            const float dx = v.x - cx, dy = v.y - cy;
            if (std::hypot(dx, dy) < 1e-2f) {
                ++atCentre;
                continue;
            }
            EXPECT_NEAR(std::hypot(dx, dy), 7.5f * 0.05f * half, 1e-2);
            // Between 45 and 87.5 degrees from +y towards +x.
            const double angle = std::atan2(dx, dy) * 180.0 / Pi;
            EXPECT_GE(angle, 44.9);
            EXPECT_LE(angle, 87.6);
        }
        EXPECT_EQ(atCentre, 1);
    }
    surface.Clear();
    scene->PaintCutShape();
    SavePicture("CutShapeSector.png");

    scene->MouseDragCutShapeEnd();
    EXPECT_TRUE(sectorTriangles().empty());
}

} // namespace
