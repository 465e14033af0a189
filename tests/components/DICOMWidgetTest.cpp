// The slice view without GL: its fit, centre and cross-line geometry against an independent
// numpy computation (slice_view_reference.py), its orientation on an asymmetric phantom, its
// pixels against the volume's own section image, degenerate volumes, resizing, the undo of its
// view state, and cross lines turned with the mouse that keep tracing the other two slices.
#include "tests/layers/VolumePhantom.h"
#include "tests/components/WidgetEvents.h"
#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/MeshSliceCut.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/utils/SliceProjection.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/studies/Study.h"

#include <QFile>
#include <QImage>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using Tovo::Components::CrossGeometry;
using Tovo::Components::DICOMWidget;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;
using Tovo::Math::Vector;

/// The answers of slice_view_reference.py, one per request.
QJsonArray RunSliceViewReference(const QJsonArray& requests)
{
    // Each answer stands at the index of its request, so the tests append requests in a fixed
    // order and read the array back by position.
    return Tovo::Test::RunPythonReference(VELISTRA_SOURCE_DIR "/tests/components/slice_view_reference.py", requests);
}

// Takes the view axes and slab thicknesses as well as points; the reference reads all of them as
// x, y, z in volume millimetres.
QJsonArray SliceJson(const Point& p)
{
    return QJsonArray{p.x, p.y, p.z};
}

// Only x and y are compared, since screen points carry no depth. The size check returns from this
// helper alone, so a malformed answer is reported under its label and the calling test carries on
// with its next comparison.
void ExpectScreenPoint(const Point& actual, const QJsonValue& expected, double tolerance, const std::string& what)
{
    const QJsonArray xy = expected.toArray();
    ASSERT_EQ(xy.size(), 2) << what;
    EXPECT_NEAR(actual.x, xy[0].toDouble(), tolerance) << what;
    EXPECT_NEAR(actual.y, xy[1].toDouble(), tolerance) << what;
}

/// The three views of the DICOM layout (volume millimetres: x to the patient's right, z to the
/// head).
struct ViewAxes {
    const char* name;
    // Unit directions in volume space: u points to the right on the screen and v points down. A
    // drag of 50 pixels right and 20 up in the axial view therefore moves along -x and -y.
    Vector u, v;
    // Handed unchanged to the DICOMWidget constructor together with the axes.
    float rotationSign;
};
// In each of the three views u x v points along a negative volume axis: -y for the coronal, -z for
// the axial and -x for the sagittal view. Tests index this table by position, with kViews[1] as
// the axial view, so the order must stay.
const ViewAxes kViews[] = {
    {"coronal", Vector(-1, 0, 0), Vector(0, 0, -1), -1.0f},
    {"axial", Vector(-1, 0, 0), Vector(0, 1, 0), -1.0f},
    {"sagittal", Vector(0, 1, 0), Vector(0, 0, -1), -1.0f},
};

// Gives each test a fresh study with an asymmetric phantom and an empty undo history. The study
// owns the volume and its section; the views built on it only borrow it.
class SliceView : public testing::Test
{
protected:
    // Extents of 20.5, 12.4 and 12.6 mm: never a whole number, so the fit never rounds across one.
    static constexpr std::uint32_t W = 41, H = 31, N = 21;
    static constexpr float vx = 0.5f, vy = 0.4f, vz = 0.6f;

    void SetUp() override
    {
        // The history is one instance for the whole process, so steps left by an earlier test
        // would upset the CanUndo checks.
        HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Test::MakePhantom(Volume(), W, H, N, vx, vy, vz);
        // The full 16-bit range covers both the background of 1000 and the marker of 60000 that
        // the orientation test writes into the layers.
        Volume().GetParameters().m_nImageRangeLow = 0;
        Volume().GetParameters().m_nImageRangeHigh = 65535;
    }
    // Runs before the fixture's members are destroyed, so the recorded steps go while the study
    // they changed still exists.
    void TearDown() override { HistoryManager::GetInstance()->ClearHistory(); }

    Tovo::Layers::LayerContainer& Volume() { return study->GetLayerContainer(); }
    // Returned by reference, so a test can place the section by assigning its fields. Such a
    // direct write records no undo step and does not tell an existing view, which is why most
    // tests write first and build the view afterwards.
    Tovo::Layers::SectionParameters& Section() { return Volume().GetParameters().GetSection(false); }

    /// A view of the given axes showing the study at a size, built once.
    std::unique_ptr<DICOMWidget> MakeView(const ViewAxes& axes, int width, int height)
    {
        auto view = std::make_unique<DICOMWidget>(axes.u, axes.v, axes.rotationSign, nullptr);
        // The size has to be set before the study, because showing a study for the first time fits
        // the zoom to the widget's size and stores it.
        view->resize(width, height);
        view->SetStudy(study.get());
        return view;
    }

    // Declared in the fixture so that it outlives the views, which are locals of the test bodies
    // and hold only the raw pointer.
    std::unique_ptr<Tovo::Studies::Study> study;
};

TEST_F(SliceView, FitZoomAndSectionCentreMatchTheReference)
{
    // Off the origin on all three axes, so each view has to project a centre that differs from the
    // middle of the volume.
    Section().m_Center = Point(3.5f, -2.25f, 1.8f);
    QJsonArray requests;
    struct Result {
        float zoom;
        Point centre;
    };
    std::vector<Result> results;
    // One wide and one tall widget, so both directions limit the fit. The sagittal slice of 12.4 x
    // 12.6 mm needs more millimetres per pixel vertically at 300 x 200 (0.063 against 0.041) and
    // horizontally at 151 x 333 (0.082 against 0.038).
    const int sizes[][2] = {{300, 200}, {151, 333}};
    for (const ViewAxes& axes : kViews) {
        for (const auto& size : sizes) {
            auto view = MakeView(axes, size[0], size[1]);
            // Read before any pan or zoom call, so this is the value the first build stored.
            const float fitted = view->GetViewState().zoom;
            view->PanBy(Vector(7, -5, 0));
            results.push_back({fitted, view->GetViewCentre()});
            const QJsonArray u = SliceJson(axes.u), v = SliceJson(axes.v);
            requests.append(QJsonObject{{"kind", "fit"},
                                        {"widget", QJsonArray{size[0], size[1]}},
                                        {"size", QJsonArray{int(W), int(H), int(N)}},
                                        {"voxel", QJsonArray{vx, vy, vz}},
                                        {"u", u},
                                        {"v", v}});
            // The widget's own zoom goes into this request, so an error in the fit shows up in the
            // zoom comparison alone and does not spoil the centre comparison too.
            requests.append(QJsonObject{{"kind", "centre"},
                                        {"widget", QJsonArray{size[0], size[1]}},
                                        {"centre", SliceJson(Section().m_Center)},
                                        {"u", u},
                                        {"v", v},
                                        {"zoom", fitted},
                                        {"pan", QJsonArray{7, -5}}});
        }
    }
    const QJsonArray answers = RunSliceViewReference(requests);
    // Two requests went out per view and size: the fit is answer 2i and the centre is answer 2i +
    // 1. The count is asserted first because the loop indexes on that pairing.
    ASSERT_EQ(answers.size(), static_cast<int>(results.size() * 2));
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(results[i].zoom, answers[int(2 * i)].toDouble(), 1e-6) << "the first build stores the fit";
        ExpectScreenPoint(results[i].centre, answers[int(2 * i + 1)], 1e-3, "section centre");
    }
}

TEST_F(SliceView, CrossLinesAndSlabBandsMatchTheReference)
{
    // The angle is in degrees about the view's normal, the pan in pixels, and the thickness in
    // millimetres along the volume's x, y and z.
    struct Case {
        float angle;
        Vector pan;
        Vector thickness;
    };
    // Thickness 0.3 mm at about 0.1 mm per pixel gives end handles, 1 to 9 mm gives bands; a
    // far pan moves the centre off the widget so one line misses it.
    const Case cases[] = {
        {0.0f, Vector(0, 0, 0), Vector(0.3f, 0.3f, 0.3f)}, {30.0f, Vector(10, -20, 0), Vector(1.0f, 2.0f, 3.0f)},
        {90.0f, Vector(0, 0, 0), Vector(9.0f, 0.0f, 4.0f)}, {-135.0f, Vector(-40, 15, 0), Vector(0.0f, 5.0f, 0.2f)},
        {200.0f, Vector(25, 25, 0), Vector(2.0f, 2.0f, 2.0f)}, {0.0f, Vector(2000, 0, 0), Vector(1, 1, 1)},
    };
    QJsonArray requests;
    std::vector<CrossGeometry> geometries;
    std::vector<std::pair<bool, bool>> handles;
    for (const ViewAxes& axes : kViews) {
        for (const Case& c : cases) {
            // The section belongs to the fixture's volume and keeps the turn of the previous case,
            // so it is put back before the next turn is applied.
            Section().Reset();
            Section().SetThickness(c.thickness);
            // The absolute values turn the negative u x v into the positive volume axis. For the
            // axial view this is (0, 0, 1), so a case of 30 degrees becomes the angle triple (0,
            // 0, 30).
            const Vector normal(std::fabs(axes.u.Cross(axes.v).x), std::fabs(axes.u.Cross(axes.v).y),
                                std::fabs(axes.u.Cross(axes.v).z));
            Volume().TransformSection(axes.u, axes.v, normal * c.angle, false, nullptr, false);
            auto view = MakeView(axes, 320, 240);
            view->PanBy(c.pan);
            view->UpdateImage();
            // Stored by value, since the view is destroyed at the end of this pass and the answers
            // are compared only after all requests have been collected.
            geometries.push_back(view->GetCrossGeometry());
            handles.emplace_back(view->AreLine1HandlesAtEnds(), view->AreLine2HandlesAtEnds());
            // The reference starts from the centre the widget reports, so this test judges the
            // lines and bands only; how the pan moves the centre is checked against the reference
            // in the fit test.
            const Point centre = view->GetViewCentre();
            requests.append(QJsonObject{{"kind", "lines"},
                                        {"widget", QJsonArray{320, 240}},
                                        {"viewCentre", QJsonArray{centre.x, centre.y}},
                                        {"angle", c.angle},
                                        {"zoom", view->GetViewState().zoom},
                                        {"u", SliceJson(axes.u)},
                                        {"v", SliceJson(axes.v)},
                                        {"thickness", SliceJson(c.thickness)}});
        }
    }
    const QJsonArray answers = RunSliceViewReference(requests);
    ASSERT_EQ(answers.size(), static_cast<int>(geometries.size()));
    for (std::size_t i = 0; i < geometries.size(); ++i) {
        // Requests were appended view by view, six cases each, so index 8 is 8 / 6 = 1, the axial
        // view, with case 8 % 6 = 2, the 90 degree turn.
        SCOPED_TRACE(std::string(kViews[i / std::size(cases)].name) + " case " + std::to_string(i % std::size(cases)));
        const CrossGeometry& g = geometries[i];
        const QJsonArray lines = answers[int(i)].toArray();
        // Puts both lines into one shape so that a single loop checks them. The pointers refer to
        // arrays inside g, which lives in the geometries vector and stays valid here.
        const struct {
            int state;
            const Point* ends;
            const Point* band;
            bool handlesAtEnds;
        } actual[2] = {{g.line1State, g.line1, g.line1ThicknessLines, handles[i].first},
                       {g.line2State, g.line2, g.line2ThicknessLines, handles[i].second}};
        for (int l = 0; l < 2; ++l) {
            const QJsonObject expected = lines[l].toObject();
            const std::string line = "line " + std::to_string(l + 1);
            // A wrong state ends the test, because the ends and bands of two different states
            // cannot be compared sensibly. For matching states other than 2 nothing further is
            // looked at.
            ASSERT_EQ(actual[l].state, expected["state"].toInt()) << line;
            if (actual[l].state != 2)
                continue;
            for (int e = 0; e < 2; ++e)
                ExpectScreenPoint(actual[l].ends[e], expected["ends"].toArray()[e], 0.01, line + " end");
            // The four band corners are held to 0.05 pixel instead of the 0.01 used for the line
            // ends. They must also come in the reference's order, as they are compared index by
            // index.
            for (int k = 0; k < 4; ++k)
                ExpectScreenPoint(actual[l].band[k], expected["band"].toArray()[k], 0.05, line + " band corner");
            EXPECT_EQ(actual[l].handlesAtEnds, expected["handles"].toBool()) << line;
        }
    }
}

TEST_F(SliceView, ThinSlabsGetEndHandlesAndThickOnesABand)
{
    // At zoom 0.1 the band is drawn once the slab is wider than 8 pixels (0.8 mm).
    struct Case {
        float thickness;
        bool handles;
    };
    // The middle case sits exactly on the limit: 0.8 mm / 0.1 mm per pixel is 8 pixels, which is
    // not wider than 8, so the handles stay. At 1.0 mm the slab is 10 pixels wide and gets its
    // band.
    for (const Case c : {Case{0.3f, true}, Case{0.8f, true}, Case{1.0f, false}}) {
        Section().SetThickness(Vector(c.thickness, c.thickness, c.thickness));
        auto view = MakeView(kViews[1], 300, 300);
        // Only the zoom is replaced in a copy of the current state, so pan and the other settings
        // stay as the first build left them. The fixed zoom makes the slab's pixel width
        // independent of the fit.
        Tovo::Components::DICOMWidgetState state = view->GetViewState();
        state.zoom = 0.1f;
        view->SetViewState(state);
        view->UpdateImage();
        EXPECT_EQ(view->AreLine1HandlesAtEnds(), c.handles) << c.thickness;
        EXPECT_EQ(view->AreLine2HandlesAtEnds(), c.handles) << c.thickness;
    }
}

TEST_F(SliceView, EveryViewShowsTheMarkerOnItsOwnSide)
{
    // A bright block in the volume's +x, +y, +z octant; the section passes through its centre.
    const std::uint32_t box[2][3] = {{4, 20, 2}, {9, 25, 5}};
    // The phantom's own pattern is overwritten first, so the block is the only bright thing in the
    // volume and a mirrored position is sure to hit background.
    for (std::uint32_t l = 0; l < N; ++l)
        std::fill(Volume().GetLayer(l)->GetData(), Volume().GetLayer(l)->GetData() + W * H, std::uint16_t(1000));
    // Both corners of the box belong to it, hence the <= in all three loops: columns 4 to 9, rows
    // 20 to 25 and layers 2 to 5.
    for (std::uint32_t l = box[0][2]; l <= box[1][2]; ++l)
        for (std::uint32_t r = box[0][1]; r <= box[1][1]; ++r)
            for (std::uint32_t c = box[0][0]; c <= box[1][0]; ++c)
                Volume().GetLayer(l)->GetData()[r * W + c] = 60000;
    // The middle of the box in voxel indices: column 6.5, row 22.5, layer 3.5.
    const float cc = (box[0][0] + box[1][0]) / 2.0f, cr = (box[0][1] + box[1][1]) / 2.0f,
                cl = (box[0][2] + box[1][2]) / 2.0f;
    // Columns and layers count against volume x and z, rows along y, and the half voxel leads from
    // an index to the voxel's middle. x = (20.5 - 6.5 - 0.5) * 0.5 = 6.75, y = (22.5 + 0.5 - 15.5)
    // * 0.4 = 3.0 and z = (10.5 - 3.5 - 0.5) * 0.6 = 3.9 mm, all positive as the octant demands.
    Section().m_Center = Point((W / 2.0f - cc - 0.5f) * vx, (cr + 0.5f - H / 2.0f) * vy, (N / 2.0f - cl - 0.5f) * vz);

    QJsonArray requests;
    // The views are kept alive until the answers arrive, because GetSliceImage hands out a pointer
    // to an image that is read in the second loop.
    std::vector<std::unique_ptr<DICOMWidget>> views;
    for (const ViewAxes& axes : kViews) {
        views.push_back(MakeView(axes, 260, 220));
        views.back()->PanBy(Vector(9, -6, 0));
        views.back()->UpdateImage();
        requests.append(QJsonObject{{"kind", "marker"},
                                    {"widget", QJsonArray{260, 220}},
                                    {"size", QJsonArray{int(W), int(H), int(N)}},
                                    {"voxel", QJsonArray{vx, vy, vz}},
                                    {"box", QJsonArray{QJsonArray{int(box[0][0]), int(box[0][1]), int(box[0][2])},
                                                       QJsonArray{int(box[1][0]), int(box[1][1]), int(box[1][2])}}},
                                    {"u", SliceJson(axes.u)},
                                    {"v", SliceJson(axes.v)},
                                    {"zoom", views.back()->GetViewState().zoom},
                                    {"pan", QJsonArray{9, -6}}});
    }
    const QJsonArray answers = RunSliceViewReference(requests);
    ASSERT_EQ(answers.size(), 3);
    for (std::size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(kViews[i].name);
        const QImage* image = views[i]->GetSliceImage();
        ASSERT_NE(image, nullptr);
        const int x = static_cast<int>(std::lround(answers[int(i)].toArray()[0].toDouble()));
        const int y = static_cast<int>(std::lround(answers[int(i)].toArray()[1].toDouble()));
        // Mirror images through the volume centre's screen position.
        const int cx = 260 / 2 + 9, cy = 220 / 2 - 6;
        // If the point and its image through the centre both lie inside the rectangle, the two
        // single mirror points do as well, so the three pixel reads below stay within the image.
        ASSERT_TRUE(image->rect().contains(x, y) && image->rect().contains(2 * cx - x, 2 * cy - y));
        EXPECT_GT(qGray(image->pixel(x, y)), 200) << "the marker where the axes put it";
        // Flipping one direction at a time tells a left-right mistake from a top-bottom one; a
        // half turn of the picture would fail both checks.
        EXPECT_LT(qGray(image->pixel(2 * cx - x, y)), 100) << "not mirrored left to right";
        EXPECT_LT(qGray(image->pixel(x, 2 * cy - y)), 100) << "not mirrored top to bottom";
    }
}

TEST_F(SliceView, PixelsEqualTheVolumesSectionImage)
{
    Section().m_Center = Point(1.0f, -0.5f, 2.0f);
    // A slab along x and z but none along y, so the three views meet different slab depths.
    Section().SetThickness(Vector(1.5f, 0.0f, 2.5f));
    for (const ViewAxes& axes : kViews) {
        SCOPED_TRACE(axes.name);
        // There is no reset inside this loop, so every further view is compared on a section that
        // has been turned once more and is oblique to the voxel grid.
        Volume().TransformSection(axes.u, axes.v, Vector(10, 10, 10), false, nullptr, false);
        auto view = MakeView(axes, 211, 157);
        // Moves the zoom and pan away from the fitted defaults, so a view that ignored its own
        // state while drawing would differ from the section image.
        view->ZoomBy(0.3f);
        view->PanBy(Vector(-12, 8, 0));
        view->UpdateImage();
        Tovo::Images::ImageBuffer section;
        ASSERT_TRUE(section.Create(211, 157));
        // The volume is rendered with exactly the pan, zoom and sharpening the view reports. The
        // test thereby checks that the widget hands its state on unchanged and adds nothing to the
        // pixels; it does not judge the rendering itself.
        const float offsets[2] = {view->GetViewState().pan.x, view->GetViewState().pan.y};
        Volume().RenderSectionView(section, axes.u, axes.v, view->GetViewState().zoom, offsets,
                                   view->GetViewState().sharpenFactor, false);
        // QImage's comparison also requires equal formats and sizes, so the expected image has to
        // be built in the view's format.
        QImage expected(211, 157, QImage::Format_ARGB32);
        ASSERT_TRUE(section.CopyToQImage(expected));
        ASSERT_NE(view->GetSliceImage(), nullptr);
        EXPECT_TRUE(*view->GetSliceImage() == expected);
    }
}

TEST_F(SliceView, DegenerateVolumesDrawWithoutError)
{
    struct Case {
        const char* what;
        std::uint32_t width, height, layers;
    };
    for (const Case& c : {Case{"no volume", 0, 0, 0}, Case{"one layer", 20, 16, 1}, Case{"one row", 20, 1, 8},
                          Case{"one voxel", 1, 1, 1}}) {
        SCOPED_TRACE(c.what);
        // Removes the phantom made by SetUp. In the first case nothing replaces it, which leaves a
        // study with an empty volume.
        Volume().Clear();
        if (c.layers > 0)
            Tovo::Test::MakePhantom(Volume(), c.width, c.height, c.layers);
        for (const ViewAxes& axes : kViews) {
            auto view = MakeView(axes, 120, 100);
            view->UpdateAndRepaint();
            // Grabbing runs the widget's paint code without showing a window, so the drawing path
            // is covered here and not just the image build.
            const QImage shot = view->grab().toImage();
            EXPECT_EQ(shot.size(), QSize(120, 100));
            ASSERT_NE(view->GetSliceImage(), nullptr);
            if (c.layers == 0) {
                // -1 is the zoom of a view that has not been fitted yet. With no extent to fit it
                // has to stay, so that a volume loaded later still gets its fit.
                EXPECT_FLOAT_EQ(view->GetViewState().zoom, -1.0f) << "nothing to fit";
            }
        }
    }
    // Never given a study, unlike the empty volume above: that one still yields a slice image,
    // this one yields none and paints only its background.
    auto empty = std::make_unique<DICOMWidget>(kViews[0].u, kViews[0].v, 1.0f, nullptr);
    empty->resize(120, 100);
    empty->UpdateAndRepaint();
    EXPECT_EQ(empty->GetSliceImage(), nullptr);
    EXPECT_EQ(qGray(empty->grab().toImage().pixel(60, 50)), 0) << "a view without a study is black";
}

TEST_F(SliceView, AdaptingToAHalfHeightDoublesTheZoomAndKeepsTheCentre)
{
    // The section centre lies 2 mm and 1 mm from the volume's middle. Doubling the millimetres per
    // pixel halves that distance on the screen, so the pan has to change along with the zoom to
    // hold the centre.
    Section().m_Center = Point(2.0f, 1.0f, -1.5f);
    auto view = MakeView(kViews[1], 400, 400);
    view->ResetZoom(nullptr);
    view->PanBy(Vector(15, -10, 0));
    const float zoom = view->GetViewState().zoom;
    const Point centre = view->GetViewCentre();
    view->resize(400, 200);
    // The caller supplies the set, so the zoom and pan correction is collected there as a single
    // command.
    Tovo::History::HistorySet set;
    view->AdaptToResize(&set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    // Zoom is in millimetres per pixel: half the height in pixels must show the same millimetres,
    // so the value doubles.
    EXPECT_NEAR(view->GetViewState().zoom, 2.0f * zoom, 1e-6);
    Tovo::Test::ExpectPointNear(view->GetViewCentre(), centre, 1e-3f);
}

TEST_F(SliceView, ViewStateChangesUndoAsWholeSteps)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeView(kViews[1], 300, 200);

    // Choosing the active tool again switches it off, unless forced.
    struct ModeCase {
        int mode;
        bool force;
        int expected;
    };
    // Each case starts from the mode the one before left. The first call gives 0 because the view
    // starts in mode 2; then 3 is chosen, forced again without switching off, and finally switched
    // off by an unforced repeat.
    for (const ModeCase c : {ModeCase{2, false, 0}, ModeCase{3, false, 3}, ModeCase{3, true, 3}, ModeCase{3, false, 0}}) {
        view->SetOperationMode(c.mode, c.force);
        EXPECT_EQ(view->GetOperationMode(), c.expected);
    }
    // The sub-mode starts at 2, so choosing 2 clears it to 0 and the next call sets 1.
    view->SetOperationSubMode(2);
    EXPECT_EQ(view->GetOperationSubMode(), 0) << "the current kind again clears it";
    view->SetOperationSubMode(1);
    EXPECT_EQ(view->GetOperationSubMode(), 1);
    // Two steps back run 1, 0, 2: the clearing was recorded as a step of its own.
    history.Undo();
    history.Undo();
    EXPECT_EQ(view->GetOperationSubMode(), 2);

    const Tovo::Components::DICOMWidgetState before = view->GetViewState();
    view->ZoomBy(0.1f);
    // The argument works in the exponent, so equal steps scale by equal factors. 0.1 multiplies
    // the zoom by about 0.905, and fewer millimetres per pixel means a closer view.
    EXPECT_NEAR(view->GetViewState().zoom, before.zoom * std::exp(-0.1f), 1e-6);
    history.Undo();
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);
    EXPECT_EQ(view->GetViewState().pan, before.pan) << "zoom and pan return together";

    // Both axes change in one call and one undo has to bring both back; restoring just one would
    // leave a view whose axes are parallel.
    view->SetAxes(Vector(0, 1, 0), Vector(1, 0, 0), nullptr);
    EXPECT_EQ(view->GetAxisU(), Vector(0, 1, 0));
    history.Undo();
    EXPECT_EQ(view->GetAxisU(), kViews[1].u);
    EXPECT_EQ(view->GetAxisV(), kViews[1].v);

    view->SetStudy(nullptr);
    // A negative zoom marks the view as not fitted, the same mark the empty volume leaves in
    // place.
    EXPECT_LT(view->GetViewState().zoom, 0.0f) << "the next study is fitted";
}

// Entering curve mode from the axial view: the mandible's curve becomes the active one and is
// edited, the view shows its section without the cross lines; the view's step undone gives back
// the main section with the cross lines, the other two steps the curve as it was.
TEST_F(SliceView, EnteringCurveModeEditsTheCurveAndShowsItsSection)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeView(kViews[1], 300, 200);
    const Tovo::Layers::PanoramicCurves& curves = Volume().GetParameters().m_Curves;
    ASSERT_EQ(curves.m_nActiveCurve, 0);
    ASSERT_FALSE(curves.m_bEditing);
    // Building the view may not count towards the steps, because the undo calls below are matched
    // one by one to what EnterCurveMode records.
    history.ClearHistory();

    view->EnterCurveMode(1);
    EXPECT_EQ(curves.m_nActiveCurve, 1);
    EXPECT_TRUE(curves.m_bEditing);
    EXPECT_TRUE(view->GetViewState().curveMode);
    EXPECT_FALSE(view->GetViewState().crossLinesEnabled);
    EXPECT_EQ(view->GetPanoramicCurveChoice(), 2) << "the view shows the mandible's section";

    // The steps come back in reverse order: first the view's state, then the editing flag, then
    // the active curve. Changing the order inside EnterCurveMode would break the checks between
    // these calls.
    history.Undo();
    EXPECT_FALSE(view->GetViewState().curveMode);
    EXPECT_TRUE(view->GetViewState().crossLinesEnabled);
    history.Undo();
    EXPECT_FALSE(curves.m_bEditing);
    history.Undo();
    EXPECT_EQ(curves.m_nActiveCurve, 0);
    EXPECT_FALSE(history.CanUndo()) << "three steps";

    // No curve beyond the two jaws, and nothing without a study.
    view->EnterCurveMode(2);
    // The history was empty after the three undos, so it shows directly that the rejected curve
    // index recorded nothing.
    EXPECT_FALSE(history.CanUndo());
    view->SetStudy(nullptr);
    view->EnterCurveMode(1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(view->GetViewState().curveMode);
}

/// One wheel event of angle delta at the widget centre.
void Wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButtons buttons = Qt::NoButton)
{
    // The position is the middle of the widget, which differs from the section centre in tests
    // that move the section off the origin.
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(centre, widget->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, delta), buttons, modifiers,
                      Qt::NoScrollPhase, false);
    // Sent synchronously, so the view has handled the notch by the time this returns and the
    // caller can check its state at once.
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(SliceView, ARunOfWheelNotchesIsOneUndoStep)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    // Away from the volume's middle, so the section centre is not the pixel under the mouse, and
    // the centre check below can tell which of the two the zoom holds in place.
    Section().m_Center = Point(3.0f, -2.0f, 1.0f);
    auto view = MakeView(kViews[1], 300, 240);
    const Tovo::Components::DICOMWidgetState before = view->GetViewState();
    const Point centre = view->GetViewCentre();
    for (int i = 0; i < 10; ++i)
        Wheel(view.get(), 120, i % 2 ? Qt::ShiftModifier : Qt::NoModifier);
    // Ten notches of 0.1 each in the exponent give exp(-1), about 0.37 of the zoom before. Shift
    // on every second notch must neither change the factor nor split the run.
    EXPECT_NEAR(view->GetViewState().zoom, before.zoom * std::exp(-1.0f), 1e-5) << "Shift zooms like the plain wheel";
    // The wheel zooms about the section centre: its screen position stays while the picture grows
    // around it, so the pan changes as well.
    Tovo::Test::ExpectPointNear(view->GetViewCentre(), centre, 1e-3f);
    history.Undo();
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);
    EXPECT_EQ(view->GetViewState().pan, before.pan);
    EXPECT_FALSE(history.CanUndo()) << "the run was one step";

    // Half notches, a held button and Alt without a layout change nothing.
    Wheel(view.get(), 40);
    // With a button held the wheel must be ignored, as a drag may be under way.
    Wheel(view.get(), 120, Qt::NoModifier, Qt::LeftButton);
    Wheel(view.get(), 120, Qt::AltModifier);
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);

    // At the zoom limit further notches stay in the run's step.
    for (int i = 0; i < 60; ++i)
        Wheel(view.get(), 120);
    // Sixty notches would shrink the zoom to exp(-6), about 1/400 of the fit, so the lower limit
    // of 0.01 stops it well before the last one. The later notches change nothing and must not
    // open a second step.
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, 0.01f);
    history.Undo();
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);
}

TEST_F(SliceView, ControlWheelMovesTheSliceNotTheView)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeView(kViews[1], 300, 240);
    const Tovo::Components::DICOMWidgetState before = view->GetViewState();
    const Point centre = Section().m_Center;
    for (int i = 0; i < 3; ++i)
        Wheel(view.get(), 120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, before.zoom);
    EXPECT_NE(Section().m_Center, centre) << "the section moved along the view normal";
    // The axial view's normal is the z axis, so x and y stay untouched to the last bit; moving the
    // slice must not drift it sideways.
    EXPECT_FLOAT_EQ(Section().m_Center.x, centre.x);
    EXPECT_FLOAT_EQ(Section().m_Center.y, centre.y);
    history.Undo();
    EXPECT_EQ(Section().m_Center, centre) << "three notches, one step";
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(SliceView, ReturnTogglesTheInformationLayer)
{
    auto view = MakeView(kViews[1], 300, 240);
    // The layer is on in a new view. This is asserted first because the key only toggles and the
    // later checks depend on the starting state.
    ASSERT_TRUE(view->AreButtonsShown());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_FALSE(view->AreButtonsShown());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_TRUE(view->AreButtonsShown());
}

/// An axial view of 400 x 400 pixels at 0.1 mm per pixel through the volume centre: cross
/// line 1 runs down x = 200, cross line 2 along y = 200.
class SliceViewMouse : public SliceView
{
protected:
    std::unique_ptr<DICOMWidget> MakeCrossView(float thickness)
    {
        // The thickness goes into the section before the view is built, so the first build already
        // sees the slab.
        Section().SetThickness(Vector(thickness, thickness, thickness));
        auto view = MakeView(kViews[1], 400, 400);
        Tovo::Components::DICOMWidgetState state = view->GetViewState();
        // Replaces the fitted zoom, about 0.05 for this size, so that one pixel is 0.1 mm and the
        // press points in the tests can be written as plain numbers.
        state.zoom = 0.1f;
        view->SetViewState(state);
        view->UpdateImage();
        return view;
    }

    /// The DICOM layout on the screen, showing the study.
    std::unique_ptr<Tovo::Components::DICOMViewWidget> ShownLayout()
    {
        auto layout = std::make_unique<Tovo::Components::DICOMViewWidget>();
        layout->resize(800, 600);
        layout->show();
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns the layout.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(layout.get()));
        // Set after the window is exposed, so the three views have their laid-out sizes when the
        // study is first fitted to them.
        layout->SetStudy(study.get());
        return layout;
    }
};

TEST_F(SliceViewMouse, PressesPickTheCrossLineDragsInTheirOrder)
{
    struct Case {
        float thickness;
        QPoint press;
        // The mouse mode a press starts and the hover code shown before it are two separate
        // numberings: the crossing is mode 2 but hover code 3, and the rotation zones are mode 3
        // but hover code 2.
        int mode;
        int hover;
    };
    // Apart from the empty-slice press, every point lies 1 to 3 pixels off the line or band edge
    // it grabs, so picking has to work with a margin. For the band, 2.0 mm is 20 pixels, which
    // puts the edges at 190 and 210; the presses at 211 and 188 take hold of them.
    const Case cases[] = {
        {0.3f, {202, 10}, 7, 4},   // end handle of line 1
        {0.3f, {202, 30}, 3, 2},   // rotation zone of line 1
        {0.3f, {202, 60}, 11, 6},  // line 1 alone
        {0.3f, {202, 203}, 2, 3},  // the crossing
        {0.3f, {150, 201}, 12, 7}, // line 2 alone
        {0.3f, {10, 202}, 8, 5},   // end handle of line 2
        {0.3f, {385, 198}, 8, 5},  // the other end of line 2
        {0.3f, {35, 202}, 3, 2},   // rotation zone of line 2
        {0.3f, {300, 300}, 4, 0},  // empty slice: a view drag
        {2.0f, {211, 100}, 7, 4},  // a 20-pixel band: its edge 10 pixels off line 1
        {2.0f, {202, 10}, 3, 2},   // no end handles with a band
        {2.0f, {100, 188}, 8, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.press.x()) + ", " + std::to_string(c.press.y()));
        auto view = MakeCrossView(c.thickness);
        // Asked before the press, while no drag is active, so the code depends on the position
        // alone.
        EXPECT_EQ(view->HoverCodeAt(c.press), c.hover);
        Tovo::Test::Press(view.get(), c.press);
        EXPECT_EQ(view->GetMouseMode(), c.mode);
        // Ends the drag before the view is destroyed at the end of the pass.
        Tovo::Test::Release(view.get(), c.press);
    }

    // Without the information layer, or in a comparison study, no line can be grabbed.
    auto view = MakeCrossView(0.3f);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(view->CrossLineModeAt(QPoint(202, 203)), 0);
    // Shows the layer again, so that the comparison flag alone is the reason why nothing can be
    // grabbed below.
    QTest::keyClick(view.get(), Qt::Key_Return);
    study->SetComparison(true);
    EXPECT_EQ(view->CrossLineModeAt(QPoint(202, 203)), 0);
    EXPECT_EQ(view->HoverCodeAt(QPoint(202, 203)), 0);
}

TEST_F(SliceViewMouse, DraggingAThicknessHandleSetsTwiceTheDistance)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeCrossView(0.3f);
    Tovo::Test::Press(view.get(), QPoint(202, 10));
    Tovo::Test::Drag(view.get(), QPoint(210, 12));
    Tovo::Test::Drag(view.get(), QPoint(215, 14));
    Tovo::Test::Release(view.get(), QPoint(215, 14));
    EXPECT_NEAR(Section().m_Thickness.x, 0.1f * 2.0f * 15.0f, 1e-4) << "the slab along axisU";
    EXPECT_FLOAT_EQ(Section().m_Thickness.y, 0.3f);
    history.Undo();
    EXPECT_FLOAT_EQ(Section().m_Thickness.x, 0.3f) << "the drag was one step";
    EXPECT_FALSE(history.CanUndo());

    view->UpdateImage(); // as the volume's notification would
    Tovo::Test::Press(view.get(), QPoint(202, 10));
    // Only the distance across the line counts: at x = 200 it is 0, whatever the 30 pixels moved
    // along the line.
    Tovo::Test::Drag(view.get(), QPoint(200, 40));
    EXPECT_FLOAT_EQ(Section().m_Thickness.x, 0.0f) << "back onto its line";
}

TEST_F(SliceViewMouse, DraggingTheCrossingMovesTheSectionCentre)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeCrossView(0.3f);
    Tovo::Test::Press(view.get(), QPoint(201, 202));
    Tovo::Test::Drag(view.get(), QPoint(230, 190));
    Tovo::Test::Drag(view.get(), QPoint(250, 180));
    // The centre goes to where the mouse is let go, not by how far it travelled: from (200, 200)
    // to (250, 180) is 50 and 20 pixels, while the mouse itself moved 49 and 22.
    Tovo::Test::Release(view.get(), QPoint(250, 180));
    // 50 pixels right (towards the patient's left, volume -x) and 20 up at 0.1 mm a pixel.
    Tovo::Test::ExpectPointNear(Section().m_Center, Point(-5.0f, -2.0f, 0.0f), 1e-4f);
    history.Undo();
    Tovo::Test::ExpectPointNear(Section().m_Center, Point(0, 0, 0), 1e-6f);
    EXPECT_FALSE(history.CanUndo());

    // Line 1 alone follows the mouse across; the centre keeps its place along line 1.
    view->UpdateImage();
    Tovo::Test::Press(view.get(), QPoint(202, 60));
    Tovo::Test::Drag(view.get(), QPoint(240, 90));
    // 40 pixels to the right of x = 200 are 4 mm towards -x. The 30 pixels the mouse moved
    // downwards are dropped, so y stays 0.
    Tovo::Test::ExpectPointNear(Section().m_Center, Point(-4.0f, 0.0f, 0.0f), 1e-4f);
}

TEST_F(SliceViewMouse, ATurnPassingThroughTheCrossingTurnsNothingThereAndIsOneStep)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeCrossView(0.3f);
    history.ClearHistory();
    const CrossGeometry& g = view->GetCrossGeometry();
    // Line 1 runs down x = 200 and line 2 along y = 200: they cross on a whole pixel.
    ASSERT_NEAR(g.line1[0].x, 200.0f, 1e-4f);
    ASSERT_NEAR(g.line2[0].y, 200.0f, 1e-4f);
    // Mouse positions are whole pixels, so the crossing must be one too for the drag to land
    // exactly on it; there the direction from the crossing to the mouse has no length.
    const QPoint crossing(200, 200);
    Tovo::Test::Press(view.get(), QPoint(202, 30));
    ASSERT_EQ(view->GetMouseMode(), 3);
    // Onto the crossing, then away from it: neither step has a direction to turn by.
    Tovo::Test::Drag(view.get(), crossing);
    EXPECT_NEAR(Section().m_ViewAngles.z, 0.0f, 1e-3f) << "no quarter turn onto the crossing";
    // Seen from the crossing, the press lay upwards and this point lies to the right. Measured
    // from the last usable direction this would be a quarter turn, so leaving the crossing has to
    // start a new one.
    Tovo::Test::Drag(view.get(), crossing + QPoint(40, 0));
    EXPECT_NEAR(Section().m_ViewAngles.z, 0.0f, 1e-3f) << "no quarter turn off the crossing";
    EXPECT_FALSE(history.CanUndo()) << "nothing turned, nothing recorded";
    // From there an eighth of a turn about the crossing.
    Tovo::Test::Drag(view.get(), crossing + QPoint(40, -40));
    Tovo::Test::Release(view.get(), crossing + QPoint(40, -40));
    // From (40, 0) to (40, -40) the direction turns by 45 degrees. The narrow tolerance rules out
    // a turn measured from the press at (202, 30), which lies 0.7 degrees off the vertical and
    // would give 44.3.
    EXPECT_NEAR(std::fabs(Section().m_ViewAngles.z), 45.0f, 0.1f);
    history.Undo();
    EXPECT_NEAR(Section().m_ViewAngles.z, 0.0f, 1e-4f);
    EXPECT_FALSE(history.CanUndo()) << "one step";
}

TEST_F(SliceViewMouse, ViewDragsPanAndZoomInOneStep)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    auto view = MakeCrossView(0.3f);
    // Forced, so the mode is 3 whatever it was before, and recorded before the history is cleared
    // so that only the drag is counted.
    view->SetOperationMode(3, true);
    history.ClearHistory();
    Tovo::Test::Press(view.get(), QPoint(50, 300));
    for (int x = 60; x <= 150; x += 10)
        Tovo::Test::Drag(view.get(), QPoint(x, 300));
    // The drag runs in ten moves from x = 50 to x = 150. At 0.001 per pixel it adds 0.1 to the
    // starting 0.1; unlike the wheel, the drag adds to the zoom and does not scale it.
    EXPECT_NEAR(view->GetViewState().zoom, 0.2f, 1e-5) << "100 pixels right raise the zoom by 0.1";
    // All ten moves share one step, so a single undo has to skip the intermediate zooms and return
    // to the value at the press.
    history.Undo();
    EXPECT_FLOAT_EQ(view->GetViewState().zoom, 0.1f);
    EXPECT_FALSE(history.CanUndo());

    view->SetOperationMode(2, true);
    const Point pan = view->GetViewState().pan;
    Tovo::Test::Press(view.get(), QPoint(50, 300));
    Tovo::Test::Drag(view.get(), QPoint(70, 290));
    Tovo::Test::Drag(view.get(), QPoint(80, 280));
    // The pan follows the mouse pixel for pixel from the press: (80, 280) - (50, 300) is 30 right
    // and 20 up. Both moves together give the total, so neither is counted twice.
    EXPECT_EQ(view->GetViewState().pan, Point(pan.x + 30, pan.y - 20, 0));
}

TEST_F(SliceViewMouse, RotatingTheOtherSlicesIsOneStepWithTheThreeViews)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    const std::unique_ptr<Tovo::Components::DICOMViewWidget> shown = ShownLayout();
    Tovo::Components::DICOMViewWidget& layout = *shown;
    DICOMWidget* axial = layout.GetAxialView();
    // Focusing comes before clearing the history, so that whatever it might record is not taken
    // for part of the drag.
    layout.FocusInImageWidgetSlot(axial);
    history.ClearHistory();
    // Taken in the order coronal, axial, sagittal. Turning the section concerns all three views,
    // so one undo has to bring back each pan as well as the angle.
    const Point pans[3] = {layout.GetCoronalView()->GetViewState().pan, axial->GetViewState().pan,
                           layout.GetSagittalView()->GetViewState().pan};
    const CrossGeometry& g = axial->GetCrossGeometry();
    ASSERT_EQ(g.line1State, 2);
    // 30 pixels in from the upper end of line 1, then sideways.
    const Vector along = Tovo::Math::Normalized(g.line1[1] - g.line1[0]) * 30.0f;
    const Point start = g.line1[0] + along;
    const QPoint press(static_cast<int>(std::lround(start.x)), static_cast<int>(std::lround(start.y)));
    // Confirms that the computed point falls into the rotation zone; on the end handle or the bare
    // line the same drag would change the thickness or move the section.
    ASSERT_EQ(axial->CrossLineModeAt(press), 3);
    Tovo::Test::Press(axial, press);
    Tovo::Test::Drag(axial, press + QPoint(20, 0));
    Tovo::Test::Drag(axial, press + QPoint(40, 5));
    Tovo::Test::Release(axial, press + QPoint(40, 5));
    EXPECT_GT(std::fabs(Section().m_ViewAngles.z), 1.0f) << "the other slices turned about z";
    history.Undo();
    EXPECT_FLOAT_EQ(Section().m_ViewAngles.z, 0.0f);
    EXPECT_EQ(layout.GetCoronalView()->GetViewState().pan, pans[0]);
    EXPECT_EQ(axial->GetViewState().pan, pans[1]);
    EXPECT_EQ(layout.GetSagittalView()->GetViewState().pan, pans[2]);
    EXPECT_FALSE(history.CanUndo()) << "one step";
    layout.SetStudy(nullptr);
}

TEST_F(SliceViewMouse, TurnedCrossLinesFollowTheMouseAndTraceTheOtherSlices)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    const std::unique_ptr<Tovo::Components::DICOMViewWidget> shown = ShownLayout();
    Tovo::Components::DICOMViewWidget& layout = *shown;
    DICOMWidget* const views[3] = {layout.GetCoronalView(), layout.GetAxialView(), layout.GetSagittalView()};
    // Every slice is perpendicular to the other two, so a point of another view's slice lies, in
    // this view, on the cross line that traces that slice (both lines are tried).
    const auto expectLinesTraceTheOtherSlices = [&]() {
        for (DICOMWidget* view : views) {
            // Holds the slice frame of the observing view, into which the points of the other two
            // slices are projected.
            Tovo::Components::SliceContext frame;
            view->GetSliceFrame(frame);
            const CrossGeometry& g = view->GetCrossGeometry();
            for (DICOMWidget* other : views) {
                if (other == view)
                    continue;
                // Two points on different sides of the middle, so a cross line that merely passes
                // through the right spot at a wrong angle is caught.
                for (const QPoint offset : {QPoint(70, 25), QPoint(-30, -60)}) {
                    const QPoint pixel = QPoint(other->width() / 2, other->height() / 2) + offset;
                    // Any pixel of the other view maps to a volume point on that view's slice,
                    // whatever its own zoom and pan.
                    Point onOther = other->WidgetToVolume(pixel.x(), pixel.y());
                    const Point s = view->SceneToScreenPoint(onOther, frame);
                    // The cross line planes are expressed in pixels from the middle of the widget,
                    // so the projected point is shifted there before its distance is taken.
                    const Point centred(s.x - view->width() / 2, s.y - view->height() / 2, 0.0f);
                    const double d = std::min(g.line1Plane.Distance(centred), g.line2Plane.Distance(centred));
                    EXPECT_LT(d, 1.5) << "a point of another slice is off both cross lines";
                }
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kViews[i].name);
        DICOMWidget* view = views[i];
        layout.FocusInImageWidgetSlot(view);
        history.ClearHistory();
        const CrossGeometry& g = view->GetCrossGeometry();
        ASSERT_EQ(g.line1State, 2);
        // 30 pixels in from the upper end of line 1, then 40 pixels across it.
        const Vector along = Tovo::Math::Normalized(g.line1[1] - g.line1[0]);
        const Point start = g.line1[0] + along * 30.0f;
        const QPoint press(static_cast<int>(std::lround(start.x)), static_cast<int>(std::lround(start.y)));
        ASSERT_EQ(view->CrossLineModeAt(press), 3);
        // The line's direction turned by a right angle and made 20 pixels long. For a line
        // straight down, (0, 1), this gives (-20, 0), a move to the left.
        const QPoint across(static_cast<int>(std::lround(-along.y * 20.0f)), static_cast<int>(std::lround(along.x * 20.0f)));
        Tovo::Test::Press(view, press);
        Tovo::Test::Drag(view, press + across);
        Tovo::Test::Drag(view, press + across * 2);
        Tovo::Test::Release(view, press + across * 2);
        // The place of release in pixels from the widget's middle, the same frame the line planes
        // use.
        const Point released(press.x() + 2 * across.x() - view->width() / 2, press.y() + 2 * across.y() - view->height() / 2,
                             0.0f);
        // Two pixels allow for the rounding of the press point to whole pixels and for its small
        // offset from the line.
        EXPECT_LT(view->GetCrossGeometry().line1Plane.Distance(released), 2.0) << "line 1 did not follow the mouse";
        expectLinesTraceTheOtherSlices();
        // Puts the section straight again before the next view takes its turn, so every view
        // starts from the same unturned slices.
        history.Undo();
        EXPECT_EQ(Section().m_ViewAngles, Point());
    }
    layout.SetStudy(nullptr);
}

TEST(MeshSliceCutFaces, AFaceYieldsAtMostOneSegment)
{
    Tovo::Math::Plane plane;
    plane.SetFromPointAndNormal(Point(0, 0, 0), Vector(0, 0, 1));
    struct Case {
        const char* what;
        Point corners[3];
        bool cut;
        Point a, b;
    };
    // All planes are z = 0. In the last case the edges from (0, 0, -1) to (2, 0, 1) and to (0, 2,
    // 1) change sign halfway, giving (1, 0, 0) and (0, 1, 0). With a corner in the plane, that
    // corner is one end and the middle of the opposite edge is the other. A single touching corner
    // has no length and is no cut.
    const Case cases[] = {
        {"in the plane", {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)}, false, {}, {}},
        {"touching one corner", {Point(0, 0, 0), Point(1, 0, 1), Point(0, 1, 2)}, false, {}, {}},
        {"one side only", {Point(0, 0, 1), Point(1, 0, 1), Point(0, 1, 2)}, false, {}, {}},
        {"an edge in the plane", {Point(0, 0, 0), Point(2, 0, 0), Point(0, 1, 3)}, true, Point(0, 0, 0), Point(2, 0, 0)},
        {"a corner and the opposite edge", {Point(1, 1, 0), Point(0, 0, -1), Point(2, 0, 1)}, true, Point(1, 1, 0),
         Point(1, 0, 0)},
        {"two crossing edges", {Point(0, 0, -1), Point(2, 0, 1), Point(0, 2, 1)}, true, Point(1, 0, 0), Point(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tovo::Components::MeshSliceCut::Segment segment;
        ASSERT_EQ(Tovo::Components::MeshSliceCut::CutFace(c.corners, plane, segment), c.cut);
        if (!c.cut)
            continue;
        // The order of the two ends is not part of the contract, so the end nearer to the expected
        // a decides which way round they are compared.
        const bool forward = (segment.a - c.a).Length() < 1e-5f;
        Tovo::Test::ExpectPointNear(forward ? segment.a : segment.b, c.a, 1e-5f);
        Tovo::Test::ExpectPointNear(forward ? segment.b : segment.a, c.b, 1e-5f);
    }
}

TEST_F(SliceView, MeshOutlinesEqualVtkCutter)
{
    // An ellipsoid off the origin, loaded as the program loads a mandible.
    QTemporaryDir dir;
    const QString path = dir.filePath("ellipsoid.obj");
    {
        // The inner block closes the file before it is loaded. The stream is declared after the
        // file and so is destroyed first, which writes out its buffer while the file is still
        // open.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        const int rings = 18, sectors = 30;
        const double pi = 3.14159265358979;
        // Rings 0 and 18 are left out because all their points would coincide at a pole; each pole
        // is added once below.
        for (int i = 1; i < rings; ++i)
            for (int j = 0; j < sectors; ++j) {
                const double t = pi * i / rings, p = 2 * pi * j / sectors;
                out << "v " << 3 + 12 * std::sin(t) * std::cos(p) << ' ' << -2 + 8 * std::sin(t) * std::sin(p) << ' '
                    << 1 + 6 * std::cos(t) << '\n';
            }
        out << "v 3 -2 7\nv 3 -2 -5\n";
        // OBJ counts vertices from 1. The 17 rings of 30 points take 1 to 510, so the poles are
        // 511 and 512.
        const int top = (rings - 1) * sectors + 1, bottom = top + 1;
        // The remainder closes each ring: j = 30 leads back to its first vertex, so no seam is
        // left in the surface.
        const auto at = [&](int i, int j) { return (i - 1) * sectors + (j % sectors) + 1; };
        for (int j = 0; j < sectors; ++j) {
            out << "f " << top << ' ' << at(1, j + 1) << ' ' << at(1, j) << '\n';
            out << "f " << bottom << ' ' << at(rings - 1, j) << ' ' << at(rings - 1, j + 1) << '\n';
            // 16 bands of 30 quads, each split into two triangles, and two fans of 30 at the poles
            // make 1020 faces in a closed surface.
            for (int i = 1; i < rings - 1; ++i) {
                out << "f " << at(i, j) << ' ' << at(i, j + 1) << ' ' << at(i + 1, j + 1) << '\n';
                out << "f " << at(i, j) << ' ' << at(i + 1, j + 1) << ' ' << at(i + 1, j) << '\n';
            }
        }
    }
    Tovo::Geometry::Geometry* scene = study->GetActiveGeometry();
    ASSERT_TRUE(scene->LoadMandibleFile(path.toStdWString(), Tovo::Geometry::Importers::ImportParameters(), nullptr));
    ASSERT_FALSE(scene->GetObjects().empty());
    Tovo::Geometry::GeometryObject* object = scene->GetObjects().back();
    object->CalculateBoundBox();
    ASSERT_NE(object->GetCollisionTree(), nullptr) << "the cut walks the box hierarchy";
    Tovo::Math::Matrix world;
    scene->GetObjectMatrix(world, object->GetObjectId());

    QJsonArray triangles;
    for (int f = 0; f < object->GetFaceCount(); ++f)
        for (int c = 0; c < 3; ++c) {
            // The reference gets world coordinates, while Cut receives the object together with
            // the same matrix, so both sides cut the same triangles with the same planes.
            Point p = object->GetVertices()[object->GetFaces()[f].corners[c]].position.Transform(world);
            triangles.append(p.x);
            triangles.append(p.y);
            triangles.append(p.z);
        }
    struct PlaneCase {
        Point origin;
        Vector normal;
    };
    // Three planes along the axes, an oblique one through the ellipsoid's centre at (3, -2, 1),
    // and one at z = -50 that misses it and has to give no segments. The missing one must stay
    // last, as the check for a real cut skips the last entry.
    const PlaneCase planes[] = {{Point(0, 0, -0.5f), Vector(0, 0, 1)},    {Point(0, -1.2f, 0), Vector(0, 1, 0)},
                                {Point(4.1f, 0, 0), Vector(1, 0, 0)},     {Point(3, -2, 1), Vector(-0.3f, 0.5f, -0.8f)},
                                {Point(0, 0, -50), Vector(0, 0, 1)}};
    QJsonArray planeJson;
    for (const PlaneCase& p : planes)
        planeJson.append(QJsonObject{{"origin", SliceJson(p.origin)}, {"normal", SliceJson(p.normal)}});

    QProcess python;
    python.start("/usr/bin/python3", {VELISTRA_SOURCE_DIR "/tests/components/mesh_cut_reference.py"});
    ASSERT_TRUE(python.waitForStarted(10000));
    python.write(QJsonDocument(QJsonObject{{"triangles", triangles}, {"planes", planeJson}}).toJson(QJsonDocument::Compact));
    // Closing the channel marks the end of the input, so a script that reads its standard input to
    // the end can start working.
    python.closeWriteChannel();
    python.waitForFinished(300000);
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray answers = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    ASSERT_EQ(answers.size(), static_cast<int>(std::size(planes)));

    for (std::size_t i = 0; i < std::size(planes); ++i) {
        SCOPED_TRACE(i);
        Tovo::Math::Plane plane;
        // Only the normal's direction defines the plane, so normalising it here still describes
        // the same plane as the JSON, where the oblique normal has a length of 0.99.
        plane.SetFromPointAndNormal(planes[i].origin, Tovo::Math::Normalized(planes[i].normal));
        const auto ours = Tovo::Components::MeshSliceCut::Cut(*object, world, plane);
        const QJsonArray theirs = answers[int(i)].toArray();
        // Equal counts together with a one-to-one match below mean that both sets of segments are
        // the same, with nothing extra on either side.
        ASSERT_EQ(ours.size(), static_cast<std::size_t>(theirs.size()));
        if (i + 1 < std::size(planes)) {
            EXPECT_GT(ours.size(), 20u) << "the plane cuts the mesh";
        }
        // Marks our segments that already have a partner, so two equal segments from VTK need two
        // of ours.
        std::vector<bool> used(ours.size(), false);
        for (const QJsonValue& value : theirs) {
            const QJsonArray e = value.toArray();
            const Point a(e[0].toDouble(), e[1].toDouble(), e[2].toDouble());
            const Point b(e[3].toDouble(), e[4].toDouble(), e[5].toDouble());
            bool matched = false;
            for (std::size_t k = 0; k < ours.size() && !matched; ++k) {
                const auto& s = ours[k];
                // A segment counts as the same in either direction, since the two cutters may walk
                // a triangle's edges in different orders.
                const bool same = ((s.a - a).Length() < 1e-4f && (s.b - b).Length() < 1e-4f) ||
                                  ((s.a - b).Length() < 1e-4f && (s.b - a).Length() < 1e-4f);
                if (same && !used[k])
                    used[k] = matched = true;
            }
            EXPECT_TRUE(matched) << "VTK's segment " << a.x << ", " << a.y << ", " << a.z;
        }
    }
}

/// Every voxel's bit of the active mask set, layer by layer, row by row.
std::vector<bool> MaskBits(Tovo::Layers::LayerContainer& volume, std::uint32_t w, std::uint32_t h, std::uint32_t n)
{
    // Starts all clear, so a layer without mask data reads the same as one whose mask is empty.
    std::vector<bool> bits(std::size_t(w) * h * n, false);
    Tovo::Layers::LayerMaskContainer* masks = volume.GetActiveMask();
    for (std::uint32_t l = 0; l < n && masks; ++l) {
        const Tovo::Layers::LayerMask* mask = masks->GetLayerMask(volume.GetLayer(l));
        if (!mask || !mask->GetData())
            continue;
        // The mask packs eight voxels to a byte, lowest bit first, with no padding at the end of a
        // row. With 41 columns, row 1 starts at bit 41, which is bit 1 of byte 5.
        for (std::uint32_t i = 0; i < w * h; ++i)
            bits[std::size_t(l) * w * h + i] = (mask->GetData()[i / 8] >> (i % 8)) & 1;
    }
    return bits;
}

TEST_F(SliceViewMouse, TheMaskBrushPaintsABallAndUndoesByteExactly)
{
    HistoryManager& history = *HistoryManager::GetInstance();
    ASSERT_TRUE(Volume().CreateNewemptyMask(nullptr));
    Volume().SetActiveMask(0, nullptr);
    Volume().SetMaskEditMode(1);
    // The size is the ball's diameter in millimetres; the radius used below is half of it.
    Volume().GetParameters().m_fMaskBrushSize = 3.0f;
    auto view = MakeView(kViews[1], 300, 240);
    view->SetOperationMode(6, true);
    // Creating and choosing the mask and the tool come before this, so the undo calls at the end
    // meet nothing but dabs.
    history.ClearHistory();
    const std::vector<bool> before = MaskBits(Volume(), W, H, N);

    const QPoint press(140, 110);
    // Taken from the view before the press, so the expected ball is built around the same volume
    // point the brush receives.
    const Point p = view->WidgetToVolume(press.x(), press.y());
    Tovo::Test::Press(view.get(), press);
    EXPECT_EQ(view->GetMouseMode(), 13);

    // The ball, rasterised here: the voxels around the one holding p (in its plane) whose
    // offset from it, with the height of p above their layer, is shorter than the radius.
    const float radius = 1.5f;
    // The inverse of the voxel position: the column is floor(20.5 - x / 0.5) because columns run
    // against x, and the row is floor(y / 0.4 + 15.5).
    const int c0 = static_cast<int>(std::floor(W / 2.0f - p.x / vx)), r0 = static_cast<int>(std::floor(p.y / vy + H / 2.0f));
    std::vector<bool> ball(before.size(), false);
    std::size_t count = 0;
    for (std::uint32_t l = 0; l < N; ++l)
        for (std::uint32_t r = 0; r < H; ++r)
            for (std::uint32_t c = 0; c < W; ++c) {
                // Within the slice the offset runs from voxel to voxel, across the layers from the
                // exact height of p to the layer's middle. The casts to int keep voxels left of or
                // above the centre from wrapping around as unsigned values.
                const float dx = (int(c) - c0) * vx, dy = (int(r) - r0) * vy, dz = p.z - (N / 2.0f - l - 0.5f) * vz;
                if (std::sqrt(dx * dx + dy * dy + dz * dz) < radius) {
                    ball[std::size_t(l) * W * H + r * W + c] = true;
                    ++count;
                }
            }
    // A sphere of 1.5 mm radius holds about 14.1 mm^3, or some 118 voxels of 0.12 mm^3. The bound
    // makes sure that the comparison below is not one of two nearly empty masks.
    ASSERT_GT(count, 30u);
    EXPECT_TRUE(MaskBits(Volume(), W, H, N) == ball);

    Tovo::Test::Drag(view.get(), press + QPoint(6, 0));
    Tovo::Test::Drag(view.get(), press + QPoint(12, 3));
    Tovo::Test::Release(view.get(), press + QPoint(12, 3));
    const std::vector<bool> stroke = MaskBits(Volume(), W, H, N);
    // The two further dabs lie beside the first, so the stroke has to cover more voxels than the
    // single ball.
    EXPECT_GT(std::count(stroke.begin(), stroke.end(), true), static_cast<std::ptrdiff_t>(count));
    // Three dabs were painted, one by the press and one by each drag; the release adds none.
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(history.CanUndo()) << "one step per dab";
        history.Undo();
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(MaskBits(Volume(), W, H, N) == before) << "undone to the byte";
}

TEST(SliceViewRuler, StepsKeepTicksAtLeastTwentyPixelsApart)
{
    struct Case {
        float zoom;
        int step;
    };
    // Twenty pixels times the zoom is the smallest allowed step, rounded up to a round number and
    // to at least 1 mm: 0.26 needs 5.2 and takes 10, 2.4 needs 48 and takes 50. Above 100 the
    // product itself serves, as 7.0 gives 140.
    for (const Case c : {Case{0.01f, 1}, Case{0.05f, 1}, Case{0.1f, 2}, Case{0.26f, 10}, Case{0.6f, 20},
                         Case{2.4f, 50}, Case{4.9f, 100}, Case{7.0f, 140}})
        EXPECT_EQ(DICOMWidget::RulerStep(c.zoom), c.step) << c.zoom;
}

TEST(SliceViewRuler, TextsNeitherTouchNorLeaveTheView)
{
    // Braces are needed here, as with parentheses the line would declare a function. The layout is
    // measured with the same metrics, so the widths compared below come from one font.
    const QFontMetrics metrics{QFont()};
    // Translated in the widget's own context, so the comparison with the label texts holds in
    // whichever language is loaded.
    const QString unit = DICOMWidget::tr("[mm]");
    for (const int width : {200, 333, 512, 1280}) {
        for (const float zoom : {0.05f, 0.1f, 0.26f, 0.5f, 0.51f, 1.0f, 2.4f, 7.0f}) {
            SCOPED_TRACE(testing::Message() << width << " px at " << zoom << " mm/px");
            const DICOMWidget::RulerMarks marks = DICOMWidget::LayOutRuler(width, zoom, metrics);
            ASSERT_GE(marks.ticks.size(), 1u);
            // Even the shortest ruler carries the value 0 and the unit.
            ASSERT_GE(marks.labels.size(), 2u);
            // The unit stands once, before the values where it fits left of the ruler, else after.
            EXPECT_EQ(std::count_if(marks.labels.begin(), marks.labels.end(),
                                    [&unit](const DICOMWidget::RulerLabel& label) { return label.text == unit; }),
                      1);
            // The position of the unit shifts the values by one, so the first value is label 1
            // when the unit leads and label 0 when it trails.
            const bool unitFirst = marks.labels.front().text == unit;
            EXPECT_TRUE(unitFirst || marks.labels.back().text == unit);
            EXPECT_EQ(marks.labels[unitFirst ? 1 : 0].text, QStringLiteral("0"));
            if (width >= 512) {
                EXPECT_TRUE(unitFirst) << "room enough left of the ruler";
            }
            for (std::size_t i = 0; i < marks.labels.size(); ++i) {
                const DICOMWidget::RulerLabel& label = marks.labels[i];
                EXPECT_GE(label.rect.width(), metrics.horizontalAdvance(label.text)) << label.text.toStdString();
                EXPECT_GE(label.rect.left(), 0);
                EXPECT_LE(label.rect.right(), width);
                if (i > 0) {
                    // Strictly less, so neighbouring labels may not even share a pixel column.
                    // This also proves that the labels are listed from left to right.
                    EXPECT_LT(marks.labels[i - 1].rect.right(), label.rect.left())
                        << marks.labels[i - 1].text.toStdString() << " touches " << label.text.toStdString();
                }
                if (label.text != unit) {
                    // A value stands centred under a tick that is its distance from the first.
                    const int centre = label.rect.center().x();
                    // The labels do not say which tick they belong to, so the nearest one is
                    // looked up and has to lie within a pixel of the label's middle.
                    const auto tick = std::min_element(marks.ticks.begin(), marks.ticks.end(), [centre](int a, int b) {
                        return std::abs(a - centre) < std::abs(b - centre);
                    });
                    EXPECT_LE(std::abs(*tick - centre), 1);
                    // Ticks sit on whole pixels, so the distance read back from them may be off by
                    // one pixel's worth of millimetres; the small extra covers the rounding of the
                    // printed value at fine zooms.
                    EXPECT_NEAR(label.text.toDouble(), (*tick - marks.ticks[0]) * zoom, 1.0 * zoom + 1e-3)
                        << label.text.toStdString();
                }
            }
        }
    }
}

} // namespace
