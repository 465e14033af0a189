// The scene's one winding as the 3D view shows it: a jaw mesh written by VTK and imported, and a
// surface taken from the volume, drawn through the view's projection (the orthographic box times
// a mirror of z), with back faces culled, counter-clockwise front faces and the light at +z. The
// surface drawn must be the near, outer one, and it must be lit. Screenshots go to
// SceneOrientationGLTest-screenshots in the build folder.

#include "tests/support/GLTestSurface.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Matrix.h"

#include <QDir>
#include <QTemporaryDir>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;
using Tovo::Test::GLTestSurface;

namespace {

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/layers/SceneOrientationGLTest-screenshots");
}

// The view's set-up: projection = orthographic (-1..1, -1..1, 1..50) times the mirror of z;
// model-view = translate (0, 0, 10), scale 0.05, then the camera's zoom and pan; light 0
// directional from +z (set while the model-view is the identity), no ambient light, back faces
// culled with counter-clockwise front faces, depth test on.
void SetUpView(float zoom, const Tovo::Math::Point& centre, GLenum culled)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, 1, 50);
    glScalef(1, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat light[] = {0, 0, 100, 0};
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat none[] = {0, 0, 0, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glTranslatef(0, 0, 10);
    glScalef(0.05f, 0.05f, 0.05f);
    glScalef(zoom, zoom, zoom);
    glTranslatef(-centre.x, -centre.y, -centre.z);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(culled);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
}

struct Drawn {
    int grey = 0;      // the brightest channel at the probe
    float depth = 1.0f; // depth of the surface drawn at the probe
};

// Draws the object and reads the colour and the depth at an NDC probe point.
Drawn Draw(GLTestSurface& surface, GeometryObject& object, float zoom, const Tovo::Math::Point& centre,
           GLenum culled, float probeX, float probeY, const QString& shot)
{
    surface.Clear();
    SetUpView(zoom, centre, culled);
    object.GetParameters()->color = Tovo::Math::Color(0.9f, 0.9f, 0.9f, 1.0f);
    object.Paint(Matrix(), Matrix(), 0, false, false, 1.0f);
    glFinish();
    Drawn drawn;
    const Tovo::Test::Rgb rgb = surface.PixelAt(probeX, probeY);
    drawn.grey = std::max({rgb.r, rgb.g, rgb.b});
    const int size = surface.Size();
    const int x = static_cast<int>((probeX + 1.0f) * 0.5f * size);
    const int y = static_cast<int>((probeY + 1.0f) * 0.5f * size);
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &drawn.depth);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (!shot.isEmpty())
        surface.Grab().save(ShotDir() + "/" + shot + ".png");
    return drawn;
}

// With back faces culled the view draws the outer surface (nearer than the inner one drawn with
// front faces culled) and lights it.
void ExpectOuterSurfaceLit(GLTestSurface& surface, GeometryObject& object, float zoom, const Tovo::Math::Point& centre,
                           float probeX, float probeY, const QString& name)
{
    const Drawn outer = Draw(surface, object, zoom, centre, GL_BACK, probeX, probeY, name);
    const Drawn inner = Draw(surface, object, zoom, centre, GL_FRONT, probeX, probeY, QString());
    EXPECT_LT(outer.depth, 1.0f) << "nothing drawn at the probe";
    EXPECT_LT(outer.depth, inner.depth) << "the view shows the inside of the mesh";
    EXPECT_GT(outer.grey, 128) << "the outer surface is not lit";
}

// An arch-like closed torus written by VTK as binary STL, its faces oriented outward as scanners
// write them; VTK's enclosed volume goes to volume.
bool WriteVtkJaw(const QString& path, double& volume)
{
    const QString script = QStringLiteral(
        "import sys, vtk\n"
        "t = vtk.vtkParametricTorus(); t.SetRingRadius(25); t.SetCrossSectionRadius(5)\n"
        "s = vtk.vtkParametricFunctionSource(); s.SetParametricFunction(t)\n"
        "s.SetUResolution(120); s.SetVResolution(40)\n"
        "tri = vtk.vtkTriangleFilter(); tri.SetInputConnection(s.GetOutputPort())\n"
        "clean = vtk.vtkCleanPolyData(); clean.SetInputConnection(tri.GetOutputPort()); clean.SetTolerance(1e-6)\n"
        "solid = vtk.vtkTriangleFilter(); solid.SetInputConnection(clean.GetOutputPort())\n"
        "solid.PassLinesOff(); solid.PassVertsOff()\n"
        "n = vtk.vtkPolyDataNormals(); n.SetInputConnection(solid.GetOutputPort())\n"
        "n.AutoOrientNormalsOn(); n.ConsistencyOn(); n.SplittingOff()\n"
        "w = vtk.vtkSTLWriter(); w.SetFileName(sys.argv[1]); w.SetFileTypeToBinary()\n"
        "w.SetInputConnection(n.GetOutputPort()); w.Write()\n"
        "m = vtk.vtkMassProperties(); m.SetInputConnection(n.GetOutputPort()); m.Update()\n"
        "print(m.GetVolume())\n");
    QByteArray out;
    if (Tovo::Test::RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path}, &out) != 0)
        return false;
    bool ok = false;
    volume = out.trimmed().toDouble(&ok);
    return ok;
}

constexpr std::uint16_t Bone = 32768 + 1500;
constexpr std::uint16_t Air = 32768 - 1000;

} // namespace

TEST(SceneOrientationGL, ImportedJawIsDrawnFromOutsideAndLit)
{
    GLTestSurface surface(256);
    ASSERT_TRUE(surface.IsValid());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("jaw.stl"));
    double vtkVolume = 0.0;
    ASSERT_TRUE(WriteVtkJaw(path, vtkVolume)) << "python3-vtk9 is missing (scripts/install-deps.sh installs it)";

    Tovo::Geometry::Geometry scene;
    ASSERT_TRUE(scene.ImportModelFile(path.toStdWString(), nullptr, nullptr, -1, L"", nullptr));
    ASSERT_EQ(scene.GetObjects().size(), 1u);
    GeometryObject& jaw = *scene.GetObjects().front();
    // The importer's mirror turns the file's outward winding into the scene's.
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(jaw.GetSignedVolume()));
    EXPECT_NEAR(-jaw.GetSignedVolume(), vtkVolume, 1e-4 * vtkVolume);
    // Zoom 0.6 puts the ring (radius 25 mm) at 0.75 in the view; the probe sits on its tube.
    ExpectOuterSurfaceLit(surface, jaw, 0.6f, Tovo::Math::Point(), 0.75f, 0.0f, QStringLiteral("imported-jaw"));
}

TEST(SceneOrientationGL, VolumeSurfaceIsDrawnFromOutsideAndLit)
{
    GLTestSurface surface(256);
    ASSERT_TRUE(surface.IsValid());
    Tovo::Layers::LayerContainer volume;
    const std::uint32_t w = 24, h = 20, n = 16;
    volume.SetVoxelSizes(0.5f, 0.5f, 0.5f);
    for (std::uint32_t l = 0; l < n; ++l) {
        Tovo::Layers::Layer* layer = volume.AddLayer();
        ASSERT_TRUE(layer->Allocate(w, h, 16));
        for (std::uint32_t r = 0; r < h; ++r)
            for (std::uint32_t c = 0; c < w; ++c) {
                const float dc = c + 0.5f - 12.0f, dr = r + 0.5f - 10.0f, dl = l + 0.5f - 8.0f;
                layer->GetData()[r * w + c] = dc * dc + dr * dr + dl * dl <= 36.0f ? Bone : Air;
            }
        layer->UpdateMinMax();
    }
    volume.UpdateValueRange();
    volume.GetParameters().m_nVolumeRangeLow = 32768 + 300;
    volume.GetParameters().m_nVolumeRangeHigh = 32768 + 3071;
    std::unique_ptr<Tovo::Geometry::Geometry> scene(volume.CreateIsoSurface(0x10700, L"ball", Matrix(), 4));
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetObjects().size(), 1u);
    GeometryObject& ball = *scene->GetObjects().front();
    EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(ball.GetSignedVolume()));
    ball.UpdateBoundingBox();
    const Tovo::Math::BoundingBox box = ball.GetBoundingBox();
    const Tovo::Math::Point centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                                   (box.min.z + box.max.z) * 0.5f);
    // The ball (radius 3 mm) fills about half the view at zoom 3; the probe is off its centre.
    ExpectOuterSurfaceLit(surface, ball, 3.0f, centre, 0.1f, 0.15f, QStringLiteral("volume-surface"));
}
