// The jaw arches drawn by the scene's arch pass into an offscreen framebuffer:
// the form in the arch's colour, the laid-out teeth as segments with end planes in the
// teeth's colour, their labels as the label mode gives them, and the GL state left as found. The
// picture, with the labels the view would write, stays in the build folder as ArchTeeth.png; a
// complete Fiorelli arch drawn in place of the arch curves as FiorelliArch.png; the spheres of the
// bracket teeth on the arches as ArchToothSpheres.png; the arch curves as ArchCurves.png.

#include "tests/geometry/FiorelliArchFixture.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/geometry/SetupBoxTeeth.h"
#include "tests/support/GLTestSurface.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/measurements/Measurement.h"

#include <QDir>
#include <QLocale>
#include <QPainter>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace Tovo::Test {
namespace {

using Math::Point;

constexpr int SurfaceSize = 400;
// Model-view scale of the tests' view: the arches span about 0.7 of the picture.
constexpr double ViewScale = 1.0 / 70.0;

class LabelRecorder : public SceneNotificationRecorder {
public:
    struct Label {
        float x, y;
        QString text;
        int colour;
    };
    void DrawTextNormalized(float x, float y, const QString& text, int colour) override
    {
        labels.push_back({x, y, text, colour});
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const Label& l : labels)
            texts.push_back(l.text);
        return texts;
    }
    std::vector<Label> labels;
};

float Width(int index)
{
    return 5.0f + 0.25f * static_cast<float>(index % 8) + 0.25f * static_cast<float>(index / 8);
}

struct GlState {
    GLboolean depthTest, lighting;
    GLfloat lineWidth;
    GLint blendSource, blendDestination, modelViewDepth;
    bool operator==(const GlState& o) const
    {
        return depthTest == o.depthTest && lighting == o.lighting && lineWidth == o.lineWidth &&
               blendSource == o.blendSource && blendDestination == o.blendDestination &&
               modelViewDepth == o.modelViewDepth;
    }
};

GlState ReadGlState()
{
    GlState s{};
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.lighting = glIsEnabled(GL_LIGHTING);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
    return s;
}

class ArchDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(surface.IsValid());
        History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry::Geometry>();
        scene->AddObserver(&recorder);
        scene->GetParameters().sceneMatrix = Math::Matrix();
        for (int index = 0; index < 32; ++index)
            if (index % 8 != 7)
                Measure(index, Width(index));
        // Parabolic forms seen from above, the lower one smaller; both show their teeth.
        for (bool upper : {true, false}) {
            Arches::Arch* arch = JawArch(upper);
            auto form = std::make_unique<Arches::ArchForm>();
            for (int i = -9; i <= 9; ++i) {
                const float x = 5.5f * static_cast<float>(i);
                form->points.emplace_back(x, 45.0f - x * x / 55.0f, 0.0f);
            }
            arch->GetParameters().form = form.get();
            arch->GetForms().push_back(std::move(form));
            arch->GetParameters().position = upper ? Point(0, -20, 0) : Point(0, -22, -1);
            arch->GetParameters().scale = upper ? Point(1, 1, 1) : Point(0.8f, 0.8f, 1);
            arch->GetParameters().showBolton = true;
        }
        // The view between passes: from above, tilted so that the end planes across the teeth
        // show.
        view.Scale(ViewScale, ViewScale, ViewScale);
        view.RotateX(-40.0f);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(view.m);
        glDepthFunc(GL_LESS);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glLineWidth(1.0f);
        surface.Clear();
    }
    void TearDown() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    Arches::Arch* JawArch(bool upper)
    {
        return upper ? static_cast<Arches::Arch*>(scene->GetMaxillaArch()) : scene->GetMandibleArch();
    }

    void Measure(int index, float width)
    {
        Measurements::Measurement* tooth = scene->GetToothMeasurement(index);
        const int id = index < 16 ? MaxillaModelId : MandibleModelId;
        tooth->SetPoint(0, Math::GeometryObjectPoint(Point(0, 0, 0), id, 0));
        tooth->SetPoint(1, Math::GeometryObjectPoint(Point(width, 0, 0), id, 0));
    }

    // The picture with the labels written where the view would write them.
    void SavePicture(const QString& name) const
    {
        QImage picture = surface.Grab().convertToFormat(QImage::Format_RGB32);
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        for (const LabelRecorder::Label& l : recorder.labels) {
            painter.setPen(QColor(l.colour & 0xFF, (l.colour >> 8) & 0xFF, (l.colour >> 16) & 0xFF).lighter(250));
            painter.drawText(QPointF((l.x + 1.0f) * 0.5f * SurfaceSize, (1.0f - l.y) * 0.5f * SurfaceSize), l.text);
        }
        painter.end();
        EXPECT_TRUE(picture.save(QDir::current().filePath(name)));
    }

    // The picture point of p: identity projection, so the view's x and y.
    Point OnScreen(const Point& p) const { return p.Transform(view); }
    Rgb PixelOf(const Point& p) const
    {
        const Point q = OnScreen(p);
        return surface.PixelAt(q.x, q.y, 3);
    }
    int DrawnPixels() const
    {
        const QImage picture = surface.Grab();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += (picture.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return drawn;
    }

    static Rgb SettingsColour(int entry)
    {
        const Math::Color c = ApplicationSettings::Settings::Instance().GetColor(entry);
        return {c.Red255(), c.Green255(), c.Blue255()};
    }

    GLTestSurface surface{SurfaceSize};
    Math::Matrix view;
    LabelRecorder recorder;
    std::unique_ptr<Geometry::Geometry> scene;
};

TEST_F(ArchDraw, TeethShowAsLabelledSegmentsOnTheFormInTheirJawsColoursAndTheStateIsKept)
{
    scene->SetArchesTabShown(true);
    const GlState before = ReadGlState();
    scene->PaintArches();
    EXPECT_TRUE(ReadGlState() == before) << "the pass leaves the GL state as it found it";
    SavePicture(QStringLiteral("ArchTeeth.png"));

    // Labels: each jaw's tooth numbers in index order, once per pass (through the meshes, then
    // depth-tested), in the teeth's colour as 0x00BBGGRR.
    std::vector<QString> upper, lower;
    for (int index = 0; index < 15; ++index)
        if (index % 8 != 7) {
            upper.push_back(QString::number(10 * (index / 8 + 1) + index % 8 + 1));
            lower.push_back(QString::number(10 * (index / 8 + 3) + index % 8 + 1));
        }
    std::vector<QString> expected;
    for (const auto* jaw : {&upper, &upper, &lower, &lower})
        expected.insert(expected.end(), jaw->begin(), jaw->end());
    EXPECT_EQ(recorder.Texts(), expected);
    const Math::Color teeth = ApplicationSettings::Settings::Instance().GetColor(3);
    EXPECT_EQ(recorder.labels.front().colour, static_cast<int>(teeth.ToRGB() & 0xFFFFFF));

    // Each label stands 2 mm beside its segment's middle, along the normal of the segment's
    // vertical plane, written 0.01 per character left of it and 0.02 below: for tooth 21, the
    // first of side A.
    const auto [far, near] = JawArch(true)->GetToothPositions().at(8);
    const Math::Vector normal = Math::Normalized((near + Math::Vector(0, 0, 1) - far).Cross(near - far));
    const Point anchor = OnScreen(near + (far - near) * 0.5f + normal * 2.0f);
    ASSERT_EQ(recorder.labels[7].text, QStringLiteral("21"));
    EXPECT_NEAR(recorder.labels[7].x, anchor.x - 0.02f, 1e-4f);
    EXPECT_NEAR(recorder.labels[7].y, anchor.y - 0.02f, 1e-4f);

    // Pixels: the form beyond the teeth in the arch's colour; the end planes across the
    // segments in the teeth's colour, for both jaws.
    for (bool upperJaw : {true, false}) {
        SCOPED_TRACE(upperJaw ? "upper" : "lower");
        Arches::Arch* arch = JawArch(upperJaw);
        const std::vector<Point>& form = arch->GetParameters().form->points;
        const Point formEnd = (form[0] + (form[1] - form[0]) * 0.5f).Transform(arch->GetMatrix());
        ExpectColor("form beyond the teeth", PixelOf(formEnd), SettingsColour(upperJaw ? 2 : 4), 8);
        const auto [end, start] = arch->GetToothPositions().at(upperJaw ? 9 : 17);
        const Math::Vector across = Math::Normalized(Math::Vector(end.y - start.y, start.x - end.x, 0.0f));
        ExpectColor("end plane", PixelOf(end + across * 1.2f), SettingsColour(upperJaw ? 3 : 5), 8);
    }
}

// The points of a form's last clipping show as small crosses in the arch's colour, away from the
// form's line; before a clipping nothing is drawn there.
TEST_F(ArchDraw, TheFormMarksThePointsOfItsLastClipping)
{
    scene->SetArchesTabShown(true);
    for (bool upper : {true, false})
        JawArch(upper)->GetParameters().showBolton = false;
    Arches::Arch* arch = JawArch(true);
    // Inside the upper form's curve, clear of both forms' lines.
    const std::vector<Point> marks = {Point(-10, 0, 0), Point(12, 3, 0)};
    scene->PaintArches();
    for (const Point& mark : marks)
        ExpectColor("no mark before a clipping", PixelOf(mark), Rgb{0, 0, 0}, 8);

    surface.Clear();
    arch->GetForms().back()->clippingPoints = marks; // the form in use
    scene->PaintArches();
    SavePicture(QStringLiteral("ArchClippingMarks.png"));
    for (const Point& mark : marks)
        ExpectColor("mark", PixelOf(mark), SettingsColour(2), 8);
    ExpectColor("between the marks", PixelOf(Point(1, 1.5f, 0)), Rgb{0, 0, 0}, 8);
}

TEST_F(ArchDraw, LabelModesGiveNumbersWidthsOrNothingAndHiddenTeethDrawNoSegments)
{
    scene->SetArchesTabShown(true);
    scene->SetJawsVisible(true, false);
    struct Case {
        const char* name;
        int mode;
        bool showTeeth;
        std::vector<QString> firstLabels;
    };
    const QLocale locale;
    const Case cases[] = {
        {"numbers", 0, true, {QStringLiteral("11"), QStringLiteral("12")}},
        {"widths", 1, true, {locale.toString(5.0, 'f', 2), locale.toString(5.25, 'f', 2)}},
        {"none", 2, true, {}},
        {"teeth hidden", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JawArch(true)->GetParameters().boltonMode = c.mode;
        JawArch(true)->GetParameters().showBolton = c.showTeeth;
        recorder.labels.clear();
        surface.Clear();
        scene->PaintArches();
        const std::vector<QString> texts = recorder.Texts();
        EXPECT_EQ(texts.size(), c.firstLabels.empty() ? 0u : 28u);
        if (!c.firstLabels.empty()) {
            EXPECT_EQ(std::vector<QString>(texts.begin(), texts.begin() + 2), c.firstLabels);
        }
        // Tooth 22's end plane is drawn only with the teeth shown.
        const auto [end, start] = JawArch(true)->GetToothPositions().at(9);
        const Math::Vector across = Math::Normalized(Math::Vector(end.y - start.y, start.x - end.x, 0.0f));
        const Rgb plane = PixelOf(end + across * 1.2f);
        EXPECT_EQ(plane.r + plane.g + plane.b > 0, c.showTeeth);
    }
    // Without the arches tab nothing is drawn.
    scene->SetArchesTabShown(false);
    recorder.labels.clear();
    surface.Clear();
    scene->PaintArches();
    EXPECT_TRUE(recorder.labels.empty());
    EXPECT_EQ(DrawnPixels(), 0);
    // Switched on everywhere, the arches show without their tab.
    JawArch(true)->GetParameters().showBolton = true;
    scene->SetShowArches(true);
    scene->PaintArches();
    EXPECT_FALSE(recorder.labels.empty());
    EXPECT_GT(DrawnPixels(), 0);
}

TEST_F(ArchDraw, ACompleteFiorelliArchDrawsItsCurvesAndToothPointsInPlaceOfTheArchCurves)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const std::map<int, Math::Color> colours = settings.Colors;
    // Curves blue (upper) and magenta (lower), tooth points green, canines and first molars red.
    settings.Colors[23] = Math::Color(0, 0, 1, 1);
    settings.Colors[24] = Math::Color(1, 0, 1, 1);
    settings.Colors[25] = Math::Color(0, 1, 0, 1);
    settings.Colors[26] = Math::Color(1, 0, 0, 1);
    for (bool upper : {true, false})
        JawArch(upper)->GetParameters().form = nullptr;
    // Close up from above: a tooth point of 0.35 mm spans several pixels.
    view.SetIdentity();
    view.Scale(1.0 / 25.0, 1.0 / 25.0, 1.0 / 25.0);
    glLoadMatrixd(view.m);
    // The upper curve in front (y > 0), the lower one behind; the arch curves, which the
    // Fiorelli arch replaces, get points too.
    Arches::FiorelliArch& fiorelli = scene->GetFiorelliArch();
    fiorelli.GetCurve(true) = {Point(-20, 4, 0), Point(0, 14, 0), Point(20, 4, 0)};
    fiorelli.GetCurve(false) = {Point(-20, -14, 0), Point(0, -4, 0), Point(20, -14, 0)};
    scene->GetUpperArchCurve()->GetPoints() = {Point(-20, 0, 0), Point(20, 0, 0)};
    // Three teeth per quadrant 3 mm inside the curves; the second pair of quadrant 2 is missing.
    const auto quadrant = [](float side, float y) {
        std::vector<Point> points;
        for (int k = 0; k < 3; ++k)
            for (float x : {1.0f + 5.0f * static_cast<float>(k), 4.0f + 5.0f * static_cast<float>(k)})
                points.emplace_back(side * x, y - 0.5f * side * side * x, 0.0f);
        return points;
    };
    fiorelli.GetToothPoints(0) = quadrant(-1.0f, 8.0f);
    fiorelli.GetToothPoints(1) = quadrant(1.0f, 8.0f);
    fiorelli.GetToothPoints(1)[3] = fiorelli.GetToothPoints(1)[2];
    fiorelli.GetToothPoints(2) = quadrant(-1.0f, -10.0f);
    fiorelli.GetToothPoints(3) = quadrant(1.0f, -10.0f);
    // A last point without its pair: shown alone in a lower list, left out of an upper one.
    const Point loneUpper(-18, 8, 0), loneLower(-3, -15, 0);
    fiorelli.GetToothPoints(0).push_back(loneUpper);
    fiorelli.GetToothPoints(2).push_back(loneLower);
    fiorelli.UpdateCurves();
    ASSERT_TRUE(fiorelli.IsComplete());

    scene->SetArchesTabShown(true);
    const GlState before = ReadGlState();
    scene->PaintArches();
    EXPECT_TRUE(ReadGlState() == before) << "the pass leaves the GL state as it found it";
    SavePicture(QStringLiteral("FiorelliArch.png"));
    settings.Colors = colours;

    // Each curve in its colour between its points; the arch curve along y = 0 is not drawn.
    ExpectColor("upper curve", PixelOf(Point(-10, 9, 0)), {0, 0, 255}, 10);
    ExpectColor("lower curve", PixelOf(Point(10, -9, 0)), {255, 0, 255}, 10);
    ExpectColor("arch curve", PixelOf(Point(-17, 0, 0)), {0, 0, 0}, 0);
    // Tooth points: lit spheres, the third pair (the canine) in the landmark colour.
    const auto dominant = [](Rgb c) { return c.g > c.r && c.g > c.b ? 'g' : c.r > c.g && c.r > c.b ? 'r' : '-'; };
    for (int list = 0; list < 4; ++list) {
        SCOPED_TRACE(list);
        const std::vector<Point>& points = fiorelli.GetToothPoints(list);
        EXPECT_EQ(dominant(PixelOf(points[0])), 'g');
        EXPECT_EQ(dominant(PixelOf(points[1])), 'g');
        EXPECT_EQ(dominant(PixelOf(points[4])), 'r');
        EXPECT_EQ(dominant(PixelOf(points[5])), 'r');
    }
    EXPECT_EQ(dominant(PixelOf(loneLower)), 'g');
    ExpectColor("lone upper point", PixelOf(loneUpper), {0, 0, 0}, 0);
    // The missing tooth's points draw nothing.
    const Point missing = fiorelli.GetToothPoints(1)[2];
    ExpectColor("missing tooth", PixelOf(missing + Math::Vector(0, 0.1f, 0)), {0, 0, 0}, 0);
}

TEST_F(ArchDraw, ArchCurvesShowRedControlPointsAndADarkRedWireDimmedWhereTheMeshesHideThem)
{
    for (bool upper : {true, false})
        JawArch(upper)->GetParameters().form = nullptr;
    view.SetIdentity();
    view.Scale(1.0 / 25.0, 1.0 / 25.0, 1.0 / 25.0);
    glLoadMatrixd(view.m);
    // Straight wires: the upper one through three points on y = 10, the lower one between two
    // points on y = -10.
    scene->GetUpperArchCurve()->GetPoints() = {Point(-20, 10, 0), Point(0, 10, 0), Point(20, 10, 0)};
    scene->GetLowerArchCurve()->GetPoints() = {Point(-20, -10, 0), Point(20, -10, 0)};
    scene->SetArchesTabShown(true);
    struct Case {
        const char* name;
        bool hidden;  // the depth buffer in front of everything, as a mesh would be
        Rgb point, wire;
    };
    // Over black: alpha 1 gives the colour, the pass through the meshes 0.4 of it.
    const Case cases[] = {
        {"in front of the meshes", false, {255, 0, 0}, {102, 0, 0}},
        {"behind the meshes", true, {102, 0, 0}, {41, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.Clear();
        if (c.hidden) {
            glClearDepth(0.0);
            glClear(GL_DEPTH_BUFFER_BIT);
            glClearDepth(1.0);
        }
        const GlState before = ReadGlState();
        GLfloat pointSize = 0.0f;
        glGetFloatv(GL_POINT_SIZE, &pointSize);
        scene->PaintArches();
        EXPECT_TRUE(ReadGlState() == before) << "the pass leaves the GL state as it found it";
        GLfloat pointSizeAfter = 0.0f;
        glGetFloatv(GL_POINT_SIZE, &pointSizeAfter);
        EXPECT_EQ(pointSizeAfter, pointSize);
        if (!c.hidden)
            SavePicture(QStringLiteral("ArchCurves.png"));
        for (const Point& p : {Point(-20, 10, 0), Point(0, 10, 0), Point(20, -10, 0)})
            ExpectColor("control point", PixelOf(p), c.point, 3);
        for (const Point& p : {Point(-10, 10, 0), Point(13, 10, 0), Point(-7, -10, 0)})
            ExpectColor("wire", PixelOf(p), c.wire, 3);
        ExpectColor("between the wires", PixelOf(Point(0, 0, 0)), {0, 0, 0}, 0);
    }
}

// A curve of one control point, as a study may hold, shows that point and no wire.
TEST_F(ArchDraw, AnArchCurveOfOneControlPointShowsThatPoint)
{
    for (bool upper : {true, false})
        JawArch(upper)->GetParameters().form = nullptr;
    view.SetIdentity();
    view.Scale(1.0 / 25.0, 1.0 / 25.0, 1.0 / 25.0);
    glLoadMatrixd(view.m);
    scene->GetUpperArchCurve()->GetPoints() = {Point(5, 10, 0)};
    scene->SetArchesTabShown(true);
    scene->PaintArches();
    ExpectColor("control point", PixelOf(Point(5, 10, 0)), {255, 0, 0}, 3);
    // No wire leaves it (1 mm is 8 pixels here; the point is 5 wide).
    for (const Math::Vector& step : {Math::Vector(1, 0, 0), Math::Vector(-1, 0, 0), Math::Vector(0, 1, 0),
                                     Math::Vector(0, -1, 0)})
        ExpectColor("beside the point", PixelOf(Point(5, 10, 0) + step), {0, 0, 0}, 0);
}

TEST_F(ArchDraw, BracketTeethShowAsBlueSpheresInTheirMiddleOnTheArchCurvesAndTheFiorelliArch)
{
    for (bool upper : {true, false})
        JawArch(upper)->GetParameters().form = nullptr;
    // Close up from above: a sphere of 0.25 mm spans about 20 pixels.
    view.SetIdentity();
    view.Scale(0.2, 0.2, 0.2);
    glLoadMatrixd(view.m);
    // Teeth 21 and 41 moved apart; tooth 11 hidden. Their middles (measurement points 2 and 3)
    // lie at the mesh origin; the scene matrix shifts every mesh by (0.5, -0.25, 0) more.
    scene->GetParameters().sceneMatrix.Translate(0.5f, -0.25f, 0.0f);
    const Math::Vector shift(0.5f, -0.25f, 0.0f);
    const std::pair<int, Point> teeth[] = {{8, Point(2, 1, 0) + shift}, {24, Point(-2, -1.5f, 0) + shift},
                                           {0, Point(-1, 2.5f, 0) + shift}};
    for (const auto& [index, place] : teeth) {
        Geometry::GeometryObject* mesh =
            AddBoxTooth(*scene, index, Geometry::Geometry::GetToothObjectId(static_cast<unsigned>(index)), 6.0f, false);
        Math::Matrix move;
        move.Translate(place.x - shift.x, place.y - shift.y, place.z - shift.z);
        mesh->SetMatrix(move, nullptr);
        mesh->SetVisible(index != 0, nullptr);
    }
    scene->SetArchesTabShown(true);
    const auto blue = [](Rgb c) { return c.b > 60 && c.b > 2 * c.r && c.b > 2 * c.g; };
    for (const bool fiorelli : {false, true}) {
        SCOPED_TRACE(fiorelli ? "Fiorelli arch" : "arch curves");
        if (fiorelli)
            MakeCompleteFiorelliArch(scene->GetFiorelliArch());
        ASSERT_EQ(scene->GetFiorelliArch().IsComplete(), fiorelli);
        surface.Clear();
        const GlState before = ReadGlState();
        scene->PaintArches();
        EXPECT_TRUE(ReadGlState() == before) << "the pass leaves the GL state as it found it";
        if (fiorelli)
            SavePicture(QStringLiteral("ArchToothSpheres.png"));
        EXPECT_TRUE(blue(PixelOf(teeth[0].second))) << "tooth 21";
        EXPECT_TRUE(blue(PixelOf(teeth[1].second))) << "tooth 41";
        ExpectColor("hidden tooth 11", PixelOf(teeth[2].second), {0, 0, 0}, 0);
        // The sphere's radius is 0.25 mm: 0.2 mm from the middle is on it, 0.3 mm is not.
        EXPECT_TRUE(blue(PixelOf(teeth[0].second + Math::Vector(0.2f, 0, 0))));
        ExpectColor("beside the sphere", PixelOf(teeth[0].second + Math::Vector(0.3f, 0, 0)), {0, 0, 0}, 0);
    }
}

} // namespace
} // namespace Tovo::Test
