// The camera arithmetic of the 3D view compared with an independent numpy implementation.
#include "CameraReference.h"

#include "tovo/components/GLWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistorySet.h"
#include "tovo/studies/Study.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tovo::Components::GLWidget;
using Tovo::Math::BoundingBox;
using Tovo::Math::Matrix;
using Tovo::Math::Point;
using Tovo::Test::CameraJson;
using Tovo::Test::ExpectMatrixNear;
using Tovo::Test::PointJson;
using Tovo::Test::RunCameraReference;

GLWidget::CameraState MakeCamera(float zoom, const Point& pan, int view)
{
    GLWidget::CameraState camera;
    camera.zoom = zoom;
    camera.pan = pan;
    camera.rotation = GLWidget::FixedViewRotation(view, 0.0f);
    return camera;
}

TEST(GLWidgetCamera, FixedViewRotationsFollowTheAxisAngleTable)
{
    QJsonArray requests;
    std::vector<std::pair<int, float>> cases;
    for (float tilt : {0.0f, 10.0f, -25.0f})
        for (int view = 0; view <= 8; ++view) {
            cases.emplace_back(view, tilt);
            requests.append(QJsonObject{{"kind", "fixed"}, {"view", view}, {"tilt", tilt}});
        }
    const QJsonArray answers = RunCameraReference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        ExpectMatrixNear(GLWidget::FixedViewRotation(cases[i].first, cases[i].second), answers[int(i)], 1e-6,
                         "view " + std::to_string(cases[i].first) + " tilt " + std::to_string(cases[i].second));
}

TEST(GLWidgetCamera, SideViewTiltRollsLeftAndRightOppositeWays)
{
    // Seen from the left (2) the tilt is a roll by -tilt about z after the side rotation; from the
    // right (3) by +tilt.
    Matrix left = GLWidget::FixedViewRotation(2, 0.0f);
    left.RotateZ(-10.0f);
    Matrix right = GLWidget::FixedViewRotation(3, 0.0f);
    right.RotateZ(10.0f);
    const Matrix tiltedLeft = GLWidget::FixedViewRotation(2, 10.0f);
    const Matrix tiltedRight = GLWidget::FixedViewRotation(3, 10.0f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(tiltedLeft.m[i], left.m[i], 1e-9);
        EXPECT_NEAR(tiltedRight.m[i], right.m[i], 1e-9);
    }
}

TEST(GLWidgetCamera, ViewMatrixMatchesReferenceForEveryPartCombination)
{
    struct Case {
        GLWidget::CameraState camera;
        int width, height;
        bool rotation, zoom, pan;
    };
    const std::vector<Case> cases = {
        {MakeCamera(1.0f, Point(), 0), 640, 480, true, true, true},
        {MakeCamera(0.35f, Point(12.5f, -3.0f, 40.0f), 6), 640, 480, true, true, true},
        {MakeCamera(2.75f, Point(-7.0f, 21.0f, -4.5f), 3), 300, 600, true, true, true},
        {MakeCamera(2.75f, Point(-7.0f, 21.0f, -4.5f), 3), 300, 600, false, true, true},
        {MakeCamera(2.75f, Point(-7.0f, 21.0f, -4.5f), 3), 300, 600, true, false, true},
        {MakeCamera(2.75f, Point(-7.0f, 21.0f, -4.5f), 3), 300, 600, true, true, false},
        {MakeCamera(0.1f, Point(1.0f, 2.0f, 3.0f), 4), 1920, 1080, false, false, false},
    };
    QJsonArray requests;
    for (const Case& c : cases)
        requests.append(QJsonObject{{"kind", "view"},
                                    {"camera", CameraJson(c.camera)},
                                    {"width", c.width},
                                    {"height", c.height},
                                    {"parts", QJsonArray{c.rotation, c.zoom, c.pan}}});
    const QJsonArray answers = RunCameraReference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ExpectMatrixNear(GLWidget::ComposeViewMatrix(c.camera, c.width, c.height, c.rotation, c.zoom, c.pan),
                         answers[int(i)], 1e-6, "case " + std::to_string(i));
    }
}

TEST(GLWidgetCamera, FitFindsTheLastZoomStepInsideTheViewAndCentresTheBox)
{
    struct Case {
        GLWidget::CameraState camera;
        int width, height;
        Point min, max;
    };
    const std::vector<Case> cases = {
        // Wide and tall boxes, off centre, under several views and window shapes.
        {MakeCamera(1.0f, Point(), 0), 640, 480, Point(-10.0f, -21.0f, -5.0f), Point(31.0f, 17.0f, 6.0f)},
        {MakeCamera(1.0f, Point(), 6), 640, 480, Point(-35.0f, -28.0f, 2.0f), Point(41.0f, 30.0f, 64.0f)},
        {MakeCamera(3.0f, Point(5.0f, 5.0f, 5.0f), 2), 400, 700, Point(10.0f, 20.0f, 30.0f), Point(13.0f, 29.0f, 31.5f)},
        {MakeCamera(1.0f, Point(), 4), 1000, 300, Point(-80.0f, -70.0f, -60.0f), Point(90.0f, 75.0f, 66.0f)},
        // Larger than the view at the first step: the zoom stays at 0.1.
        {MakeCamera(1.0f, Point(), 1), 640, 480, Point(-500.0f, -450.0f, -400.0f), Point(520.0f, 470.0f, 430.0f)},
    };
    QJsonArray requests;
    for (const Case& c : cases)
        requests.append(QJsonObject{{"kind", "fit"},
                                    {"camera", CameraJson(c.camera)},
                                    {"width", c.width},
                                    {"height", c.height},
                                    {"min", PointJson(c.min)},
                                    {"max", PointJson(c.max)}});
    const QJsonArray answers = RunCameraReference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        GLWidget::CameraState camera = c.camera;
        const BoundingBox box(c.min, c.max);
        GLWidget::FitCamera(camera, c.width, c.height,
                            [&box](const Matrix& m) { return GLWidget::TransformBox(box, m); });
        const QJsonObject expected = answers[int(i)].toObject();
        SCOPED_TRACE("case " + std::to_string(i));
        // The zoom is a float sum of 0.05 steps; the reference sums exactly.
        EXPECT_NEAR(camera.zoom, expected["zoom"].toDouble(), 1e-5);
        const QJsonArray pan = expected["pan"].toArray();
        EXPECT_NEAR(camera.pan.x, pan[0].toDouble(), 1e-3);
        EXPECT_NEAR(camera.pan.y, pan[1].toDouble(), 1e-3);
        EXPECT_NEAR(camera.pan.z, pan[2].toDouble(), 1e-3);
        EXPECT_GE(camera.zoom, GLWidget::MinimumZoom);

        // The fitted box lies centred in the view and inside it.
        const BoundingBox seen = GLWidget::TransformBox(box, GLWidget::ComposeViewMatrix(camera, c.width, c.height, true, true, true));
        if (camera.zoom > GLWidget::MinimumZoom) {
            EXPECT_NEAR((seen.min.x + seen.max.x) * 0.5f, 0.0f, 0.05f);
            EXPECT_NEAR((seen.min.y + seen.max.y) * 0.5f, 0.0f, 0.05f);
            EXPECT_LE(seen.max.x - seen.min.x, 2.0f);
            EXPECT_LE(seen.max.y - seen.min.y, 2.0f);
        }
    }
}

TEST(GLWidgetCamera, PickRayPassesThroughTheSceneUnderThePixel)
{
    // Corners and the centre of a jaw-sized box: each point is projected to its pixel by the
    // reference; the ray the view builds for that pixel passes through the point.
    const std::vector<GLWidget::CameraState> cameras = {
        MakeCamera(0.7f, Point(3.0f, -8.0f, 1.0f), 0), MakeCamera(1.4f, Point(), 6), MakeCamera(0.45f, Point(-20.0f, 4.0f, 9.0f), 3)};
    const std::vector<Point> points = {Point(0.0f, 0.0f, 0.0f), Point(-30.0f, 25.0f, -12.0f), Point(28.0f, -22.0f, 14.0f),
                                       Point(5.0f, 40.0f, 30.0f)};
    QJsonArray requests;
    for (const GLWidget::CameraState& camera : cameras)
        for (const Point& p : points)
            requests.append(QJsonObject{{"kind", "project"},
                                        {"camera", CameraJson(camera)},
                                        {"width", 800},
                                        {"height", 600},
                                        {"point", PointJson(p)}});
    const QJsonArray answers = RunCameraReference(requests);
    ASSERT_EQ(answers.size(), requests.size());
    int i = 0;
    for (const GLWidget::CameraState& camera : cameras) {
        const Matrix m = GLWidget::ComposeViewMatrix(camera, 800, 600, true, true, true);
        Matrix rotationOnly = camera.rotation;
        rotationOnly.Invert();
        for (const Point& p : points) {
            const QJsonArray n = answers[i++].toObject()["normalized"].toArray();
            Point nearPoint, farPoint;
            ASSERT_TRUE(GLWidget::GetPickRay(float(n[0].toDouble()), float(n[1].toDouble()), m, nearPoint, farPoint));
            const Tovo::Math::Vector direction(farPoint, nearPoint);
            const Tovo::Math::Vector toPoint(p, nearPoint);
            const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
            const double cx = toPoint.y * direction.z - toPoint.z * direction.y;
            const double cy = toPoint.z * direction.x - toPoint.x * direction.z;
            const double cz = toPoint.x * direction.y - toPoint.y * direction.x;
            EXPECT_NEAR(std::sqrt(cx * cx + cy * cy + cz * cz) / length, 0.0, 1e-3)
                << "point " << p.x << " " << p.y << " " << p.z;
            // The projection mirrors z: the ray runs from the eye along the rotated scene's +z.
            const Point viewAxis = Point(0.0f, 0.0f, 1.0f).Transform(rotationOnly);
            EXPECT_GT(direction.x * viewAxis.x + direction.y * viewAxis.y + direction.z * viewAxis.z, 0.0);
        }
    }
}

// The letter views show the patient as their letters say, as one sees a person from that side:
// from the front (A) the patient's right on the screen's left, from the back (P) on the right,
// from the left (L) the front on the left, from the right (R) on the right, the head up in all
// four; from above (H) and from below (F) the picture is not mirrored. The scene shares the
// volume's millimetres: x to the patient's right, y to the back, z to the head.
TEST(GLWidgetCamera, AFitOfNothingOrOfAPointLeavesTheCameraAtOnce)
{
    const GLWidget::CameraState start = MakeCamera(0.7f, Point(3.0f, -2.0f, 1.0f), 2);
    const struct {
        const char* name;
        std::optional<BoundingBox> seen;
    } cases[] = {{"nothing seen", std::nullopt}, {"a point", BoundingBox(Point(1, 2, 3), Point(1, 2, 3))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLWidget::CameraState camera = start;
        int asked = 0;
        GLWidget::FitCamera(camera, 640, 480, [&](const Matrix&) {
            ++asked;
            return c.seen;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_FLOAT_EQ(camera.zoom, start.zoom);
        EXPECT_EQ(camera.pan, start.pan);
    }
}

// With a side-view tilt the fit measures the shown meshes on the screen: when every mesh of the
// view's range is hidden and no volume is shown, there is nothing to fit.
TEST(GLWidgetCamera, ATiltedFitOfHiddenMeshesLeavesTheCamera)
{
    Tovo::Studies::Study study(true);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    ASSERT_NE(scene, nullptr);
    Tovo::Geometry::GeometryObject* box = scene->AddGeometryObject(0x20001, L"box");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->CreateBox(Point(10, 2, -4), Tovo::Math::Vector(Point(30, 0, 0)),
                               Tovo::Math::Vector(Point(0, 24, 0)), Tovo::Math::Vector(Point(0, 0, 12))));
    box->UpdateBoundingBox();
    Tovo::History::HistorySet dropped;
    box->SetVisible(false, &dropped);
    const GLWidget::CameraState start = MakeCamera(0.7f, Point(3.0f, -2.0f, 1.0f), 2);
    GLWidget::CameraState camera = start;
    GLWidget::FitCameraToScene(camera, 640, 480, *scene, 0, 0xFFFFFFFEu, nullptr, 10.0f);
    EXPECT_FLOAT_EQ(camera.zoom, start.zoom);
    EXPECT_EQ(camera.pan, start.pan);

    // Shown again, the same fit fills the view with it.
    box->SetVisible(true, &dropped);
    GLWidget::FitCameraToScene(camera, 640, 480, *scene, 0, 0xFFFFFFFEu, nullptr, 10.0f);
    EXPECT_GT(camera.zoom, GLWidget::MinimumZoom);
    EXPECT_NE(camera.zoom, start.zoom);
}

TEST(GLWidgetCamera, LetterViewsShowThePatientFromTheirSide)
{
    const Point right(1, 0, 0), front(0, -1, 0), head(0, 0, 1);
    // Screen direction (normalised device x right, y up) of a scene direction.
    const auto onScreen = [](int view, const Point& d) {
        const Matrix m = GLWidget::ComposeViewMatrix(MakeCamera(1.0f, Point(), view), 400, 400, true, true, true);
        const Point a = Point().Transform(m), b = d.Transform(m);
        return std::pair<double, double>(b.x - a.x, b.y - a.y);
    };
    const struct {
        int view;
        const char* letter;
        double rightX, frontX;  // expected sign of the x of the patient's right and front
    } sides[] = {{0, "A", -1, 0}, {1, "P", 1, 0}, {2, "L", 0, -1}, {3, "R", 0, 1}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.letter);
        const auto [hx, hy] = onScreen(side.view, head);
        EXPECT_GT(hy, 0.0) << "the head is not up";
        EXPECT_NEAR(hx, 0.0, 1e-6);
        const auto [rx, ry] = onScreen(side.view, right);
        const auto [fx, fy] = onScreen(side.view, front);
        EXPECT_TRUE(side.rightX == 0 ? std::fabs(rx) < 1e-6 : rx * side.rightX > 0) << rx;
        EXPECT_TRUE(side.frontX == 0 ? std::fabs(fx) < 1e-6 : fx * side.frontX > 0) << fx;
    }
    // From above the front turns to the right a quarter clockwise, from below anticlockwise.
    for (const auto& [view, clockwise] : {std::pair<int, bool>(4, true), std::pair<int, bool>(5, false)}) {
        SCOPED_TRACE(view);
        const auto [fx, fy] = onScreen(view, front);
        const auto [rx, ry] = onScreen(view, right);
        EXPECT_EQ(fx * ry - fy * rx < 0.0, clockwise);
    }
}

} // namespace
