// An implant drawn by its scene into an offscreen framebuffer: every layer kind shows at its
// projected place (a body from a mesh file, the two guiding cylinders, a scan body from its mesh
// file), each only while the scene shows its kind.
#include "tests/support/GLTestSurface.h"
#include "tests/support/RawMeshBox.h"
#include "tests/support/ScreenshotFolder.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/math/Matrix.h"

#include <QDir>
#include <QImage>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Tovo::Geometry::Geometry;
using Tovo::Math::Matrix;
using Tovo::Test::GLTestSurface;
using Tovo::Test::RawBox;
using Tovo::Test::Rgb;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/geometry/ImplantPaint-screenshots");
}

class ImplantPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry>();
        scene->GetParameters().sceneMatrix = Matrix();
        // Seen from the front: x to the right, the implant axis (z) up, 20 mm to the edges.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(0.05f, 0.05f, 0.05f);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        // Lit as the 3D view lights: the light at the viewer, material colours from glColor.
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glEnable(GL_NORMALIZE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LESS);
    }
    void TearDown() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }
    // The pixel at a point of the plane y = 0 of the scene.
    Rgb At(float x, float z) const { return surface.PixelAt(0.05f * x, 0.05f * z); }

    GLTestSurface surface{200};
    std::unique_ptr<Geometry> scene;
};

// One implant standing at x = 2 with a body from a mesh file (a box 3 wide from z −10 to −2),
// the default dual guiding sleeve (cylinders 14.5 apart, from z 6 to 12, turned by 30 degrees:
// at x = 2 ± 7.25 cos 30° = 2 ± 6.28) and a scan body from a
// mesh file (a box standing 4 high in its own y, placed from z 10 to 14 by its offset).
TEST_F(ImplantPaint, EveryLayerKindShowsWhereItStandsWhileItsKindIsShown)
{
    auto entry = std::make_unique<Tovo::Implants::ImplantSettings>();
    entry->SetColor(Tovo::Math::Color(0.2f, 0.4f, 0.9f, 1.0f));
    entry->GetLayer(0)->SetMeshData(RawBox(-1.5f, 1.5f, -1.5f, 1.5f, -10.0f, -2.0f));
    entry->GetLayer(11)->SetMeshData(RawBox(-1.5f, 1.5f, 0.0f, 4.0f, -1.5f, 1.5f));
    entry->GetLayer(11)->SetOffset(-14.0);
    Matrix placement;
    placement.Translate(2.0f, 0.0f, 0.0f);
    ASSERT_TRUE(scene->CreateImplant(entry.get(), placement));
    Tovo::Implants::Implant* implant = scene->GetImplants().front();
    implant->CreateDefaultGuiding();
    // The sleeve's cylinders turned by 30 degrees about the implant axis.
    implant->GetDefinition()->GetLayer(9)->SetRotation(30.0);
    scene->SetImplantDisplay(true);
    Tovo::Geometry::GeometryParameters& shown = scene->GetParameters();
    shown.showImplants = true;
    shown.showImplantLayer9 = true;
    shown.showScanBody = true;

    const auto* guiding = dynamic_cast<const Tovo::Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(9));
    ASSERT_NE(guiding, nullptr);
    ASSERT_TRUE(guiding->IsDual());
    ASSERT_GT(guiding->GetFaceCount(), 0);
    surface.Clear();
    scene->PaintImplants(1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    surface.Grab().save(ShotDir() + "/body-guiding-scanbody.png");
    // Lit colours keep their hue: the body and the scan body the implant's blue, the guiding
    // cylinders coral.
    const auto expectHue = [](const char* what, Rgb pixel, bool blue, int least) {
        SCOPED_TRACE(what);
        if (blue) {
            EXPECT_GT(pixel.b, pixel.g);
            EXPECT_GT(pixel.g, pixel.r);
            EXPECT_GE(pixel.b, least);
        } else {
            EXPECT_GT(pixel.r, pixel.g);
            EXPECT_GT(pixel.g, pixel.b);
            EXPECT_GE(pixel.r, least);
        }
    };
    const Rgb body = At(2.0f, -6.0f);
    expectHue("body from its mesh file", body, true, 150);
    Tovo::Test::ExpectColor("beside the body", At(5.0f, -6.0f), Rgb{0, 0, 0}, 0);
    expectHue("guiding cylinder to the right", At(8.28f, 9.0f), false, 150);
    expectHue("guiding cylinder to the left", At(-4.28f, 9.0f), false, 150);
    Tovo::Test::ExpectColor("nothing on the axis between the cylinders", At(2.0f, 7.0f), Rgb{0, 0, 0}, 0);
    // The scan body takes the implant's colour at half its opacity.
    const Rgb scanBody = At(2.0f, 13.0f);
    expectHue("scan body from its mesh file", scanBody, true, 40);
    EXPECT_LT(scanBody.b, body.b);
    Tovo::Test::ExpectColor("above the scan body", At(2.0f, 15.0f), Rgb{0, 0, 0}, 0);

    // Each kind goes with its switch.
    shown.showImplants = false;
    shown.showImplantLayer9 = false;
    shown.showScanBody = false;
    surface.Clear();
    scene->PaintImplants(1.0f);
    surface.Grab().save(ShotDir() + "/all-kinds-hidden.png");
    for (const auto& [x, z] : {std::pair{2.0f, -6.0f}, {8.28f, 9.0f}, {-4.28f, 9.0f}, {2.0f, 13.0f}})
        Tovo::Test::ExpectColor("hidden kind", At(x, z), Rgb{0, 0, 0}, 0);
}

} // namespace
