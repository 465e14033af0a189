// Draws meshes into an offscreen framebuffer and reads back their colours; picks faces against
// analytic ray hits.
#include "tests/geometry/FacingJawsMesh.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/opengl/VertexBuffer.h"
#include "tests/support/GLTestSurface.h"

#include <QDir>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Color;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::OpenGL::GLExtensions;
using Tovo::Test::GLTestSurface;
using Tovo::Test::Rgb;

// Two triangles side by side in z = 0: face 0 covers the left square (x −10..0), face 1 the
// right one (x 0..10), both y −10..10.
void MakeTwoSquares(GeometryObject& object)
{
    object.CreateVertices(6);
    object.CreateFaces(2);
    const Point p[] = {Point(-10, -10, 0), Point(0, -10, 0), Point(-10, 10, 0),
                       Point(0, -10, 0), Point(10, -10, 0), Point(10, 10, 0)};
    for (int v = 0; v < 6; ++v)
        object.GetVertices()[v].position = p[v];
    object.GetFaces()[0] = Face(0, 1, 2);
    object.GetFaces()[1] = Face(3, 4, 5);
    object.RecalculateGeometry();
}

class MeshDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        view.Scale(0.05, 0.05, 0.05);
    }
    void TearDown() override
    {
        GLExtensions::Instance().SetColorFactors(1.0f, 1.0f, 1.0f);
        object.reset();
        scene.reset();
    }
    void Clear() { surface.Clear(); }
    // Paints with lighting off, as the painting code does for flat colours.
    void Paint(GeometryObject& mesh, bool forceColors = true)
    {
        glDisable(GL_LIGHTING);
        mesh.Paint(Matrix(), view, 0, false, forceColors, 1.0f);
        glDisable(GL_LIGHTING);
    }
    void ExpectColor(const char* label, float x, float y, Rgb expected)
    {
        Tovo::Test::ExpectColor(label, surface.PixelAt(x, y), expected, 2);
    }
    GeometryObject& MakeObject()
    {
        object = std::make_unique<GeometryObject>(nullptr, false);
        MakeTwoSquares(*object);
        object->GetParameters()->color = Color(0.8f, 0.4f, 0.2f, 1.0f);
        return *object;
    }
    // A scene with one two-square mesh whose first face is painted for a shown green region
    // note (number 3); null when the mesh could not be added.
    GeometryObject* MakeSceneWithGreenNote(Tovo::Notes::RegionNote*& note)
    {
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        GeometryObject* mesh = scene->AddGeometryObject(0, L"Maxilla");
        if (!mesh)
            return nullptr;
        MakeTwoSquares(*mesh);
        mesh->GetParameters()->color = Color(0.8f, 0.4f, 0.2f, 1.0f);
        mesh->GetFaces()[0].flags |= static_cast<std::uint16_t>(Face::SegmentFlag | 3 << 8);
        note = new Tovo::Notes::RegionNote(scene.get());
        note->SetStoredColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
        note->SetStoredVisible(true);
        scene->GetRegionNotes()[3] = note;
        return mesh;
    }

    GLTestSurface surface{200};
    std::unique_ptr<Tovo::Geometry::Geometry> scene;
    std::unique_ptr<GeometryObject> object;
    Matrix view;
};

TEST_F(MeshDraw, ObjectColourSelectionColourAndStereoFactorsThroughTheVertexBuffer)
{
    ASSERT_TRUE(GLExtensions::Instance().HasVertexBuffers());
    GeometryObject& mesh = MakeObject();
    mesh.GetFaces()[1].flags |= Face::SelectedFlag;
    Paint(mesh);
    EXPECT_TRUE(mesh.IsVertexBufferInUse());
    EXPECT_FALSE(mesh.IsMeshChanged());
    ExpectColor("object colour", -0.3f, -0.2f, Rgb{204, 102, 51});
    ExpectColor("selection colour", 0.4f, -0.2f, Rgb{13, 179, 230});
    ExpectColor("background", 0.7f, 0.7f, Rgb{0, 0, 0});

    // Red-cyan stereo factors scale every colour channel of the rebuilt buffer.
    GLExtensions::Instance().SetColorFactors(1.0f, 0.5f, 0.0f);
    mesh.SetMeshChanged(true);
    Clear();
    Paint(mesh);
    ExpectColor("object colour with factors", -0.3f, -0.2f, Rgb{204, 51, 0});
    ExpectColor("selection colour with factors", 0.4f, -0.2f, Rgb{13, 89, 0});
}

TEST_F(MeshDraw, FacesPaintedForAShownRegionNoteTakeTheNotesColour)
{
    Tovo::Notes::RegionNote* note = nullptr;
    GeometryObject* mesh = MakeSceneWithGreenNote(note);
    ASSERT_TRUE(mesh);

    const auto paint = [&](bool showSegments) {
        Clear();
        mesh->SetMeshChanged(true);
        glDisable(GL_LIGHTING);
        mesh->Paint(Matrix(), view, 0, showSegments, true, 1.0f);
    };
    paint(true);
    ExpectColor("painted face", -0.3f, -0.2f, Rgb{0, 255, 0});
    ExpectColor("unpainted face", 0.4f, -0.2f, Rgb{204, 102, 51});
    paint(false);
    ExpectColor("segments not shown", -0.3f, -0.2f, Rgb{204, 102, 51});
    note->SetStoredVisible(false);
    paint(true);
    ExpectColor("note hidden", -0.3f, -0.2f, Rgb{204, 102, 51});
}

TEST_F(MeshDraw, TheScenesObjectPassShowsRegionNotesWhileTheNotesTabShows)
{
    Tovo::Notes::RegionNote* note = nullptr;
    GeometryObject* mesh = MakeSceneWithGreenNote(note);
    ASSERT_TRUE(mesh);
    scene->GetParameters().sceneMatrix = view;

    // The pass lights the meshes; with the colour tracking the material the vertex colours
    // decide the hue.
    const auto paint = [&]() {
        Clear();
        glEnable(GL_COLOR_MATERIAL);
        scene->PaintObjects(0, 0xFFFFFFFFu);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        return surface.PixelAt(-0.3f, -0.2f);
    };
    const Rgb hidden = paint();
    EXPECT_GT(hidden.r, hidden.g) << "notes tab hidden";
    scene->SetNotesTabActive(true);
    const Rgb shown = paint();
    EXPECT_GT(shown.g, shown.r) << "notes tab shown";
    EXPECT_EQ(shown.r, 0);
    scene->SetNotesTabActive(false);
    const Rgb again = paint();
    EXPECT_GT(again.r, again.g) << "notes tab hidden again";
}

TEST_F(MeshDraw, AStrokePaintedThroughTheSceneShowsInTheNotesColourUntilUndone)
{
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    scene = std::make_unique<Tovo::Geometry::Geometry>();
    GeometryObject* jaw = scene->AddGeometryObject(0x10000, L"Mandible");
    ASSERT_TRUE(jaw);
    Tovo::Test::JawSlab slab;
    slab.height = [](float, float) { return 0.0f; };
    slab.originX = -4.75f;
    slab.originY = -4.75f;
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
    jaw->GetParameters()->color = Color(0.8f, 0.4f, 0.2f, 1.0f);
    // Looking down the z axis at the occlusal side, which lies nearest.
    Matrix sceneView;
    sceneView.Scale(0.05, 0.05, -0.05);
    scene->GetParameters().sceneMatrix = sceneView;
    scene->SetNotesTabActive(true);
    const std::uint8_t key = scene->AddRegionNote(L"Lesion", 0.0f, 0.0f, 0.0f, true, 0xFF00FF00u);
    scene->GetRegionNote(key)->SetStoredVisible(true);

    // Brush along a short line as the view hands picks to the scene (off the grid's edges, where
    // a pick finds no face), then release.
    for (float x : {0.05f, 0.1f, 0.15f}) {
        GeometryObjectPoint hit;
        ASSERT_TRUE(scene->PickObjectPoint(x, 0.11f, Matrix(), hit, 0x10000, 0x10000));
        ASSERT_TRUE(scene->AddGeometryObjectPoint(hit));
    }
    scene->EndRegionStroke();

    const auto paint = [&]() {
        Clear();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_COLOR_MATERIAL);
        scene->PaintObjects(0, 0xFFFFFFFFu);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    };
    paint();
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/geometry/MeshDrawTest-screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(surface.Grab().save(folder + QStringLiteral("/region-note-stroke.png")));
    struct Probe {
        const char* name;
        float x, y;
        bool painted;
    };
    const Probe probes[] = {{"stroke start", 0.05f, 0.11f, true},
                            {"stroke end", 0.15f, 0.11f, true},
                            {"far corner", -0.18f, -0.18f, false},
                            {"below the stroke", 0.1f, -0.1f, false}};
    for (const Probe& probe : probes) {
        const Rgb pixel = surface.PixelAt(probe.x, probe.y);
        if (probe.painted) {
            EXPECT_GT(pixel.g, pixel.r) << probe.name;
            EXPECT_EQ(pixel.r, 0) << probe.name;
        } else {
            EXPECT_GT(pixel.r, pixel.g) << probe.name;
        }
    }

    // Undoing the stroke gives the faces their own colour back.
    Tovo::History::HistoryManager::GetInstance()->Undo();
    paint();
    const Rgb undone = surface.PixelAt(0.1f, 0.11f);
    EXPECT_GT(undone.r, undone.g) << "after undo";
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
}

TEST_F(MeshDraw, SelectionChangeRepaintsOnlyColoursAndKeepsNewSelection)
{
    GeometryObject& mesh = MakeObject();
    Paint(mesh);
    ExpectColor("unselected", -0.3f, -0.2f, Rgb{204, 102, 51});
    mesh.GetFaces()[0].flags |= Face::SelectedFlag;
    mesh.SetColorsChanged(true);
    Clear();
    Paint(mesh);
    ExpectColor("newly selected", -0.3f, -0.2f, Rgb{13, 179, 230});
    ExpectColor("right face", 0.4f, -0.2f, Rgb{204, 102, 51});
    // Uploading gives the client arrays up, so a colour refresh rebuilds the whole buffer: a
    // face that is no longer selected gets its own colour back at once.
    mesh.GetFaces()[0].flags &= static_cast<uint16_t>(~Face::SelectedFlag);
    mesh.SetColorsChanged(true);
    Clear();
    Paint(mesh);
    ExpectColor("deselected", -0.3f, -0.2f, Rgb{204, 102, 51});
}

TEST_F(MeshDraw, PerVertexColoursOnSmoothAndFlatFaces)
{
    GeometryObject& mesh = MakeObject();
    ASSERT_TRUE(mesh.CreateVertexPrimaryColors(6));
    for (int v = 0; v < 6; ++v)
        mesh.GetPrimaryColors()[v] = Color(0.0f, 1.0f, 0.0f, 1.0f);
    // Face 0 flat: the mean of red, green and blue corners; face 1 smooth: all green corners.
    mesh.GetPrimaryColors()[0] = Color(0.9f, 0.0f, 0.0f, 1.0f);
    mesh.GetPrimaryColors()[2] = Color(0.0f, 0.0f, 0.6f, 1.0f);
    mesh.GetFaces()[1].flags |= Face::SmoothFlag;
    Paint(mesh, false);
    ExpectColor("flat face mean", -0.3f, -0.2f, Rgb{77, 85, 51});
    ExpectColor("smooth face corners", 0.4f, -0.2f, Rgb{0, 255, 0});
}

TEST_F(MeshDraw, InvisibleObjectDrawsNothingAndLeavesPointSizeThree)
{
    GeometryObject& mesh = MakeObject();
    mesh.GetParameters()->visible = false;
    glPointSize(1.0f);
    Paint(mesh);
    ExpectColor("nothing drawn", -0.3f, -0.2f, Rgb{0, 0, 0});
    GLfloat pointSize = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    EXPECT_EQ(pointSize, 3.0f);
    EXPECT_TRUE(mesh.IsMeshChanged());
}

TEST_F(MeshDraw, CurrentObjectIsOutlinedByItsBoxUnlessTheArchesTabIsShown)
{
    scene = std::make_unique<Tovo::Geometry::Geometry>();
    GeometryObject* mesh = scene->AddGeometryObject(0x20001, L"Mesh");
    // One triangle: the box's right edge (x = 0) is uncovered near the top.
    mesh->CreateVertices(3);
    mesh->CreateFaces(1);
    mesh->GetVertices()[0].position = Point(-10, -10, 0);
    mesh->GetVertices()[1].position = Point(0, -10, 0);
    mesh->GetVertices()[2].position = Point(-10, 10, 0);
    mesh->GetFaces()[0] = Face(0, 1, 2);
    mesh->RecalculateGeometry();
    scene->GetParameters().currentItemIsObject = true;
    scene->GetParameters().currentObjectId = 0x20001;
    Paint(*mesh);
    ExpectColor("outline", -0.001f, 0.4f, Rgb{102, 179, 102});
    scene->SetArchesTabShown(true);
    Clear();
    Paint(*mesh);
    ExpectColor("no outline", -0.001f, 0.4f, Rgb{0, 0, 0});
    scene->SetArchesTabShown(false);
    scene->GetParameters().currentObjectId = 0x20002;
    Clear();
    Paint(*mesh);
    ExpectColor("not current", -0.001f, 0.4f, Rgb{0, 0, 0});
}

TEST_F(MeshDraw, VertexBufferGivesItsBufferNamesBack)
{
    Tovo::OpenGL::VertexBuffer buffer;
    ASSERT_TRUE(buffer.Create(Tovo::OpenGL::VertexBuffer::Vertices | Tovo::OpenGL::VertexBuffer::Normals, 4));
    const GLuint name = buffer.GetBufferName(Tovo::OpenGL::VertexBuffer::Vertices);
    ASSERT_NE(name, 0u);
    EXPECT_NE(buffer.GetBufferName(Tovo::OpenGL::VertexBuffer::Normals), name);
    EXPECT_EQ(buffer.GetBufferName(Tovo::OpenGL::VertexBuffer::Colors), 0u);
    buffer.SetTriangleCount(4);
    buffer.Upload();
    EXPECT_EQ(buffer.GetVertices(), nullptr);
    EXPECT_TRUE(surface.Context()->functions()->glIsBuffer(name));
    const GLuint normals = buffer.GetBufferName(Tovo::OpenGL::VertexBuffer::Normals);
    buffer.Release();
    EXPECT_EQ(buffer.GetBufferName(Tovo::OpenGL::VertexBuffer::Vertices), 0u);
    EXPECT_EQ(buffer.GetBufferName(Tovo::OpenGL::VertexBuffer::Normals), 0u);
    // The names given back are the next buffer's, in the order they were given back.
    EXPECT_TRUE(surface.Context()->functions()->glIsBuffer(name));
    Tovo::OpenGL::VertexBuffer next;
    ASSERT_TRUE(next.Create(Tovo::OpenGL::VertexBuffer::Vertices | Tovo::OpenGL::VertexBuffer::Normals, 2));
    EXPECT_EQ(next.GetBufferName(Tovo::OpenGL::VertexBuffer::Vertices), name);
    EXPECT_EQ(next.GetBufferName(Tovo::OpenGL::VertexBuffer::Normals), normals);
    next.Release();

    Tovo::OpenGL::VertexBuffer empty;
    EXPECT_TRUE(empty.Create(Tovo::OpenGL::VertexBuffer::Vertices, 0));
    EXPECT_EQ(empty.GetVertices(), nullptr);
    EXPECT_EQ(empty.GetBufferName(Tovo::OpenGL::VertexBuffer::Vertices), 0u);
}

// Picking needs no context: the mesh is projected on the CPU.
TEST(MeshPick, NearestAcceptedFaceMatchesTheAnalyticRayHit)
{
    // Two parallel squares, z = 2 and z = −3 in object space, the object moved by (1, 2, 0).
    GeometryObject mesh(nullptr, false);
    mesh.CreateVertices(8);
    mesh.CreateFaces(4);
    const float zs[2] = {2.0f, -3.0f};
    for (int layer = 0; layer < 2; ++layer) {
        Tovo::Geometry::Vertex* v = mesh.GetVertices() + 4 * layer;
        v[0].position = Point(-5, -5, zs[layer]);
        v[1].position = Point(5, -5, zs[layer]);
        v[2].position = Point(5, 5, zs[layer]);
        v[3].position = Point(-5, 5, zs[layer]);
        mesh.GetFaces()[2 * layer] = Face(4 * layer, 4 * layer + 1, 4 * layer + 2);
        mesh.GetFaces()[2 * layer + 1] = Face(4 * layer, 4 * layer + 2, 4 * layer + 3);
    }
    mesh.RecalculateGeometry();
    mesh.SetObjectId(0x20005);
    mesh.GetParameters()->objectMatrix.Translate(1.0f, 2.0f, 0.0f);
    Matrix view;
    view.Scale(0.1, 0.1, 0.1);

    struct Case {
        const char* name;
        float x, y;
        bool acceptNear;
        bool hit;
        float z;
        int face;
    };
    const Case cases[] = {{"nearest layer", 0.3f, 0.5f, true, true, -3.0f, 3},
                          {"filter rejects nearest", 0.3f, 0.5f, false, true, 2.0f, 1},
                          {"lower-right triangle", 0.5f, 0.0f, true, true, -3.0f, 2},
                          {"outside", 0.9f, 0.1f, true, false, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float depth = 1000.0f;
        GeometryObjectPoint result(Point(9, 9, 9), -7, -7);
        const auto filter = [&c](const Point& hit) { return c.acceptNear || hit.z > -0.25f; };
        const bool hit = mesh.PickFace(c.x, c.y, depth, view, result, filter);
        ASSERT_EQ(hit, c.hit);
        if (!c.hit) {
            EXPECT_EQ(depth, 1000.0f);
            EXPECT_EQ(result.objectId, -7);
            continue;
        }
        // The ray through (x, y) along z meets the layer at object point (x/0.1 − 1, y/0.1 − 2, z).
        EXPECT_NEAR(result.point.x, c.x / 0.1f - 1.0f, 1e-4f);
        EXPECT_NEAR(result.point.y, c.y / 0.1f - 2.0f, 1e-4f);
        EXPECT_NEAR(result.point.z, c.z, 1e-4f);
        EXPECT_NEAR(depth, c.z * 0.1f, 1e-6f);
        EXPECT_EQ(result.objectId, 0x20005);
        EXPECT_EQ(result.index, c.face);
    }

    // A hidden object answers false and leaves depth and result as they were.
    mesh.GetParameters()->visible = false;
    float depth = 1000.0f;
    GeometryObjectPoint result(Point(9, 9, 9), -7, -7);
    EXPECT_FALSE(mesh.PickFace(0.3f, 0.5f, depth, view, result, [](const Point&) { return true; }));
    EXPECT_EQ(depth, 1000.0f);
    EXPECT_EQ(result.index, -7);
}

// A square standing upright in the plane y = 0: x from left to right, z from -10 to 10.
void MakeUprightSquare(GeometryObject& object, float left, float right)
{
    object.CreateVertices(4);
    object.CreateFaces(2);
    const Point p[] = {Point(left, 0, -10), Point(right, 0, -10), Point(right, 0, 10), Point(left, 0, 10)};
    for (int v = 0; v < 4; ++v)
        object.GetVertices()[v].position = p[v];
    object.GetFaces()[0] = Face(0, 1, 2);
    object.GetFaces()[1] = Face(0, 2, 3);
    object.RecalculateGeometry();
}

TEST_F(MeshDraw, WaferSlabOcclusalAndHalfSectionsCutTheJawsWhileTheyDrawAndAreSwitchedOffAfter)
{
    // The maxilla stands left of x = 0, the mandible right of it; looking along +y the screen
    // shows x across and z upwards, 0.05 per millimetre.
    scene = std::make_unique<Tovo::Geometry::Geometry>();
    GeometryObject* maxilla = scene->AddGeometryObject(0, L"Maxilla");
    GeometryObject* mandible = scene->AddGeometryObject(0x10000, L"Mandible");
    GeometryObject* other = scene->AddGeometryObject(0x20001, L"Other");
    ASSERT_TRUE(maxilla && mandible && other);
    MakeUprightSquare(*maxilla, -10.0f, -1.0f);
    MakeUprightSquare(*mandible, 1.0f, 10.0f);
    MakeUprightSquare(*other, -0.5f, 0.5f);
    for (GeometryObject* mesh : {maxilla, mandible, other})
        mesh->GetParameters()->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Tovo::Geometry::GeometryParameters& parameters = scene->GetParameters();
    parameters.sceneMatrix = Matrix();
    parameters.waferMaxillaHeight = 4.0f;
    parameters.waferMandibleHeight = 2.0f;
    Matrix frontView;
    frontView.m[0] = 0.05;
    frontView.m[5] = 0.0;
    frontView.m[6] = -0.05;
    frontView.m[9] = 0.05;
    frontView.m[10] = 0.0;

    struct Probe {
        float x, z;
        bool drawn;
    };
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<Probe> probes;
    };
    const auto reset = [&] {
        parameters.planePoints.clear();
        parameters.occlusalSection = false;
        parameters.halfSectionSide = 0;
        parameters.extraClipPlaneEnabled = 0;
    };
    const Case cases[] = {
        {"no section", [] {}, {{-5, 8, true}, {-5, -8, true}, {5, 8, true}, {5, -8, true}, {0, 8, true}}},
        // The wafer plane z = 0 facing +z, towards the maxilla: the maxilla shows up to 4 mm
        // above it, the mandible down to 2 mm below; of the meshes only the jaws are drawn (the
        // plane and its handles are drawn too: at the origin, and their axes run up and along x).
        {"wafer slab",
         [&] { parameters.planePoints = {Point(0, 0, 0), Point(0, 1, 0), Point(1, 0, 0)}; },
         {{-5, 3, true}, {-5, 5, false}, {-5, -8, true}, {5, -1, true}, {5, -3, false}, {5, 8, true},
          {0, -8, false}}},
        // The occlusal band keeps the middle 40 % of the scene's height, z from -4 to 4: the
        // mandible is cut below it, everything else above it.
        {"occlusal section",
         [&] { parameters.occlusalSection = true; },
         {{-5, 3, true}, {-5, 5, false}, {5, -3, true}, {5, -5, false}, {0, 8, false}, {0, -8, true}}},
        {"half section keeps +x", [&] { parameters.halfSectionSide = 1; },
         {{-5, 0, false}, {5, 0, true}}},
        {"half section keeps -x", [&] { parameters.halfSectionSide = 2; },
         {{-5, 0, true}, {5, 0, false}}},
        {"the picking's side switch cuts the drawing alike", [&] { parameters.extraClipPlaneEnabled = 1; },
         {{-5, 0, false}, {5, 0, true}}},
    };
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/geometry/MeshDrawTest-screenshots");
    QDir().mkpath(folder);
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.set();
        Clear();
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(frontView.m);
        glEnable(GL_COLOR_MATERIAL);
        scene->PaintObjects(0, 0xFFFFFFFFu);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_LIGHTING);
        glLoadIdentity();
        EXPECT_TRUE(surface.Grab().save(folder + QStringLiteral("/sections-%1.png").arg(shot++)));
        for (const Probe& probe : c.probes) {
            const Rgb pixel = surface.PixelAt(0.05f * probe.x, 0.05f * probe.z);
            EXPECT_EQ(pixel.r + pixel.g + pixel.b > 30, probe.drawn) << "x " << probe.x << " z " << probe.z;
        }
        for (GLenum plane : {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2})
            EXPECT_FALSE(glIsEnabled(plane)) << "clip plane " << plane - GL_CLIP_PLANE0 << " left on";
    }
    reset();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
