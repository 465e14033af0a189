// The occlusion map's colour ramp and the scene's occlusion and collision maps on facing jaw
// slabs whose distances are known: flat occlusal sides on the same grid, a set gap apart.

#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/geometry/OcclusionPalette.h"
#include "tovo/geometry/importers/ImportParameters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <numeric>

using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::OcclusionPalette;
using Tovo::Math::Color;

namespace {

struct EntryCase {
    bool contactOnly;
    int entry;
    Color expected;
};

TEST(OcclusionPalette, EntriesStepFiveTimesBetweenControlColours)
{
    const EntryCase cases[] = {
        {false, 0, Color(0, 0, 1, 1)},
        {false, 18, Color(0, 0, 0.6f, 1)},    // blue 40 % of the way to black
        {false, 36, Color(0, 0, 0.2f, 1)},
        {false, 37, Color(0, 0, 0, 1)},
        {false, 74, Color(233 / 255.0f, 68 / 255.0f, 9 / 255.0f, 1)},
        {false, 127, Color((247 + 0.4f * 8) / 255.0f, (163 + 0.4f * 71) / 255.0f, 0, 1)},
        {false, 255, Color(1, 1, (178 + 0.8f * 77) / 255.0f, 1)},
        {true, 18, Color(0.4f, 0, 0.6f, 1)},
        {true, 37, Color(1, 0, 0, 1)},
        {true, 44, Color(1, 0, 0, 1)},
        {true, 45, Color(1, 0.2f, 0.2f, 1)},
        {true, 73, Color(1, 0.8f, 0.8f, 1)},
        {true, 74, Color(1, 1, 1, 1)},
        {true, 200, Color(1, 1, 1, 1)},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.contactOnly ? "contact" : "standard") << " entry " << c.entry);
        const Color entry = OcclusionPalette(c.contactOnly).Entry(c.entry);
        EXPECT_NEAR(entry.r, c.expected.r, 1e-6);
        EXPECT_NEAR(entry.g, c.expected.g, 1e-6);
        EXPECT_NEAR(entry.b, c.expected.b, 1e-6);
    }
}

TEST(OcclusionPalette, DistancesOutsideTheRampAreWhiteOrBlue)
{
    const OcclusionPalette palette(false);
    struct Case {
        float distance;
        int entry; // -1 white, -2 blue
    };
    const Case cases[] = {{1.2f, -1}, {10.0f, -1}, {1.19f, 253}, {-0.2f, -2}, {-3.0f, -2},
                          {-0.1f, 18}, {0.0f, 36}, {0.5f, 127}, {-0.19f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const Color color = palette.ColorOf(c.distance);
        const Color expected = c.entry == -1 ? Color(1, 1, 1, 1)
                               : c.entry == -2 ? Color(0, 0, 1, 1)
                                               : palette.Entry(c.entry);
        EXPECT_EQ(color.r, expected.r);
        EXPECT_EQ(color.g, expected.g);
        EXPECT_EQ(color.b, expected.b);
        EXPECT_EQ(color.a, c.distance);
        if (c.entry >= 0) {
            EXPECT_EQ(OcclusionPalette::IndexOf(c.distance), c.entry);
        }
    }
}

// Two slabs 8 x 6 mm on a 1 mm grid, 2 mm thick: the lower one's occlusal side at z = 0, the
// upper one's at z = gap, plus an object outside the jaws far away.
class OcclusionScene : public Tovo::Test::SceneFixture {
protected:
    static constexpr int Columns = 9;
    static constexpr int Rows = 7;
    static constexpr int OcclusalVertices = Columns * Rows;
    static constexpr int UpperId = 0;
    static constexpr int LowerId = 0x10000;
    static constexpr int ExtraId = 0x20001;

    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        upper = scene->AddGeometryObject(UpperId, L"Maxilla");
        lower = scene->AddGeometryObject(LowerId, L"Mandible");
        extra = scene->AddGeometryObject(ExtraId, L"Object");
        Tovo::Test::MakeTetrahedron(extra, Tovo::Math::Point(50, 50, 50));
        BuildSlabs(0.5f);
        scene->OrderObjects();
    }

    // The slab of the grid with its occlusal side at z = height.
    static Tovo::Test::JawSlab Slab(bool upperJaw, float height)
    {
        Tovo::Test::JawSlab slab;
        slab.columns = Columns;
        slab.rows = Rows;
        slab.spacing = 1.0f;
        slab.thickness = 2.0f;
        slab.upper = upperJaw;
        slab.height = [height](float, float) { return height; };
        return slab;
    }
    void BuildSlabs(float gap)
    {
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*lower, Slab(false, 0.0f)));
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*upper, Slab(true, gap)));
    }

    static float Distance(const GeometryObject* object, int vertex) { return object->GetSecondaryColors()[vertex].a; }
    // The occlusal vertex in the middle of the grid (away from the side walls).
    static constexpr int Middle = (Rows / 2) * Columns + Columns / 2;

    void ExpectOcclusal(const GeometryObject* object, float expected)
    {
        ASSERT_EQ(object->GetSecondaryColorCount(), object->GetVertexCount());
        for (int v = 0; v < object->GetVertexCount(); ++v)
            ASSERT_EQ(Distance(object, v), v < OcclusalVertices ? expected : 10.0f) << "vertex " << v;
    }

    GeometryObject* upper = nullptr;
    GeometryObject* lower = nullptr;
    GeometryObject* extra = nullptr;
};

TEST_F(OcclusionScene, FacingJawsGetTheGapTheirBandsAndColours)
{
    extra->CreateVertexSecondaryColors(4);
    extra->GetSecondaryColors()[0] = Color(1, 0, 0, 0);
    scene->StartOcclusionCalculation();

    const OcclusionPalette palette(false);
    for (GeometryObject* jaw : {upper, lower}) {
        SCOPED_TRACE(jaw->GetObjectId());
        ExpectOcclusal(jaw, 0.5f);
        const Color middle = jaw->GetSecondaryColors()[Middle];
        const Color expected = palette.Entry(127);
        EXPECT_EQ(middle.r, expected.r);
        EXPECT_EQ(middle.g, expected.g);
        EXPECT_EQ(middle.b, expected.b);
        const Color back = jaw->GetSecondaryColors()[OcclusalVertices];
        EXPECT_EQ(back.r, 1.0f);
        EXPECT_EQ(back.b, 1.0f);

        int counts[GeometryObject::OcclusionClassCount];
        float areas[GeometryObject::OcclusionClassCount];
        jaw->GetOcclusionStatistics(counts, areas);
        const int expectedCounts[GeometryObject::OcclusionClassCount] = {0, 0, 0, OcclusalVertices, 0, 0, 0, 0,
                                                                         OcclusalVertices};
        float total = 0;
        for (int f = 0; f < jaw->GetFaceCount(); ++f)
            total += jaw->GetFaceArea(f);
        const float occlusalArea = (Columns - 1) * (Rows - 1) * 1.0f;
        for (int band = 0; band < GeometryObject::OcclusionClassCount; ++band) {
            EXPECT_EQ(counts[band], expectedCounts[band]) << "band " << band;
            const float expectedArea = band == 3 ? occlusalArea : (band == 8 ? total - occlusalArea : 0.0f);
            EXPECT_NEAR(areas[band], expectedArea, 1e-3) << "band " << band;
        }
    }
    // An object outside the jaws takes no part and turns white.
    for (int v = 0; v < 4; ++v) {
        const Color c = extra->GetSecondaryColors()[v];
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f);
    }
}

TEST_F(OcclusionScene, InterpenetrationIsNegativeAndBlueish)
{
    BuildSlabs(-0.1f);
    scene->GetParameters().occlusionContactOnly = true;
    scene->StartOcclusionCalculation();
    for (GeometryObject* jaw : {upper, lower}) {
        SCOPED_TRACE(jaw->GetObjectId());
        EXPECT_NEAR(Distance(jaw, Middle), -0.1f, 1e-5);
        const Color c = jaw->GetSecondaryColors()[Middle];
        const Color expected = OcclusionPalette(true).Entry(18);
        EXPECT_EQ(c.r, expected.r);
        EXPECT_EQ(c.b, expected.b);
        int counts[GeometryObject::OcclusionClassCount];
        float areas[GeometryObject::OcclusionClassCount];
        jaw->GetOcclusionStatistics(counts, areas);
        EXPECT_GT(counts[0], 0);
    }
}

TEST_F(OcclusionScene, HistogramCountsTheContactDistancesOfTheLastCalculationOnly)
{
    const auto& histogram = scene->GetOcclusionHistogram();
    EXPECT_EQ(std::accumulate(histogram.begin(), histogram.end(), 0), 0);
    struct Case {
        const char* name;
        float gap;
        int bin; // of every occlusal vertex; -1: outside the histogram; -2: the vertices differ
    };
    // Run one after the other: each calculation starts from empty counts.
    const Case cases[] = {
        {"gap 0.5 mm", 0.5f, 100},
        {"gap 1.25 mm", 1.25f, 175},
        {"gap of 0.005 mm", 0.005f, 50},
        {"gap 1.5 mm lies past the last bin", 1.5f, -1},
        {"gap 1.45 mm", 1.45f, 195},
        {"interpenetration of 0.255 mm", -0.255f, -2},
        {"gap 2 mm", 2.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSlabs(c.gap);
        scene->StartOcclusionCalculation();
        // Every jaw vertex in the bin of its own distance, 0.01 mm wide from -0.5 mm on.
        std::array<int, 200> expected{};
        for (const GeometryObject* jaw : {upper, lower})
            for (int v = 0; v < jaw->GetVertexCount(); ++v) {
                const double d = Distance(jaw, v);
                if (d > -0.5 && d < 1.5)
                    ++expected[std::min<std::size_t>(static_cast<std::size_t>((d + 0.5) * 100.0), 199)];
            }
        for (std::size_t bin = 0; bin < histogram.size(); ++bin)
            EXPECT_EQ(histogram[bin], expected[bin]) << "bin " << bin;
        const int total = std::accumulate(histogram.begin(), histogram.end(), 0);
        if (c.bin == -1) {
            EXPECT_EQ(total, 0);
        } else if (c.bin >= 0) {
            // The occlusal vertices of both jaws lie at the gap; the backs have no contact.
            EXPECT_EQ(histogram[static_cast<std::size_t>(c.bin)], 2 * OcclusalVertices);
            EXPECT_EQ(total, 2 * OcclusalVertices);
        } else {
            EXPECT_GT(histogram[24], 0) << "the middle of the jaws lies 0.255 mm deep";
        }
    }
}

TEST_F(OcclusionScene, LeftOutJawsKeepNoContact)
{
    struct Case {
        const char* name;
        bool hideUpper;
        int upperId;
        int stage;
        bool paired;
    };
    const Case cases[] = {
        {"both shown", false, UpperId, 0, true},
        {"upper hidden", true, UpperId, 0, false},
        {"gingiva before segmentation", false, 0x700, 4, true},
        {"gingiva after segmentation", false, 0x700, 5, false},
        {"tooth after segmentation", false, 11 * 256, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        upper->SetNameAndId(L"Maxilla", c.upperId);
        upper->SetVisible(!c.hideUpper, nullptr);
        scene->GetParameters().segmentationStage = c.stage;
        scene->StartOcclusionCalculation();
        ExpectOcclusal(lower, c.paired ? 0.5f : 10.0f);
        ExpectOcclusal(upper, c.paired ? 0.5f : 10.0f);
        EXPECT_EQ(upper->GetSecondaryColors()[Middle].b, c.paired ? OcclusionPalette(false).Entry(127).b : 1.0f);
    }
}

TEST_F(OcclusionScene, PartialRefreshChangesOnlyTheListedObjects)
{
    scene->StartOcclusionCalculation();
    Tovo::Math::Matrix lowered;
    lowered.Translate(0, 0, -0.25f);
    lower->SetMatrix(lowered, nullptr);

    scene->SetOcclusionObjects({LowerId});
    scene->CalculateOcclusion();
    ExpectOcclusal(lower, 0.75f);
    ExpectOcclusal(upper, 0.5f);
    // Colours are rebuilt from the kept distances too.
    EXPECT_EQ(upper->GetSecondaryColors()[Middle].g, OcclusionPalette(false).Entry(127).g);

    scene->StartOcclusionCalculation();
    ExpectOcclusal(upper, 0.75f);
}

TEST_F(OcclusionScene, AJawAddedWhileTheMapIsShownGetsItsOwnDistancesInAPartialRefresh)
{
    scene->StartOcclusionCalculation();
    // A second lower jaw where the first one lies, imported while the map is shown.
    GeometryObject* added = scene->AddGeometryObject(LowerId + 0x100, L"Mandible 2");
    ASSERT_TRUE(Tovo::Test::BuildJawSlab(*added, Slab(false, 0.0f)));
    scene->OrderObjects();

    scene->SetOcclusionObjects({LowerId});
    scene->CalculateOcclusion();
    ExpectOcclusal(added, 0.5f);
    ExpectOcclusal(lower, 0.5f);
    ExpectOcclusal(upper, 0.5f);
}

TEST_F(OcclusionScene, ShownMapFollowsTheJawsOnRecalculation)
{
    scene->RecalculateOcclusionIfShown();
    EXPECT_EQ(upper->GetSecondaryColorCount(), 0) << "nothing while no map is shown";
    scene->CalculateOcclusionMap(true, nullptr);
    ExpectOcclusal(upper, 0.5f);
    Tovo::Math::Matrix raised;
    raised.Translate(0, 0, 0.5f);
    upper->SetMatrix(raised, nullptr);
    scene->RecalculateOcclusionIfShown();
    ExpectOcclusal(upper, 1.0f);
    ExpectOcclusal(lower, 1.0f);
}

TEST_F(OcclusionScene, CollisionMapMarksCornersOfCrossingFacesOnly)
{
    // Upper slab reaching 0.1 into the lower one and shifted half a cell sideways: each one's
    // side walls cross the other's occlusal side.
    BuildSlabs(-0.1f);
    Tovo::Math::Matrix shifted;
    shifted.Translate(0.5f, 0.5f, 0.0f);
    upper->SetMatrix(shifted, nullptr);
    scene->StartCollisionCalculation();
    EXPECT_GT(scene->GetCollidingFaceCount(), 0);
    EXPECT_EQ(scene->GetCollidingFaceCount() % 2, 0);
    for (GeometryObject* object : {upper, lower, extra}) {
        SCOPED_TRACE(object->GetObjectId());
        int red = 0;
        for (int v = 0; v < object->GetVertexCount(); ++v) {
            const Color c = object->GetSecondaryColors()[v];
            ASSERT_EQ(c.r, 1.0f);
            ASSERT_EQ(c.a, 1.0f);
            ASSERT_EQ(c.g, c.b);
            red += c.g == 0.0f;
        }
        if (object == extra)
            EXPECT_EQ(red, 0);
        else
            EXPECT_GT(red, 0);
    }
    // The side walls cross the other occlusal side; the middle of the occlusal sides lies
    // inside the other slab without crossing any face.
    EXPECT_EQ(upper->GetSecondaryColors()[0].g, 0.0f);
    EXPECT_EQ(upper->GetSecondaryColors()[Middle].g, 1.0f);

    // Apart, or with one of them hidden, nothing collides.
    for (const bool hide : {false, true}) {
        BuildSlabs(hide ? -0.1f : 0.5f);
        upper->SetVisible(!hide, nullptr);
        scene->StartCollisionCalculation();
        EXPECT_EQ(scene->GetCollidingFaceCount(), 0);
        for (int v = 0; v < upper->GetVertexCount(); ++v)
            ASSERT_EQ(upper->GetSecondaryColors()[v].g, 1.0f);
    }
}

TEST(OcclusionOfImportedJaws, SpheresBitingIntoEachOtherShowThePenetration)
{
    // Two spheres of radius 10 that VTK writes as STL files, 1 mm into each other, loaded as the
    // maxilla and the mandible: the vertices of the overlap must come out negative and blue.
    QTemporaryDir folder;
    QByteArray out;
    ASSERT_EQ(Tovo::Test::RunProgram(
                  Tovo::Test::SystemPython(),
                  {Tovo::Test::SourceDir() + QStringLiteral("/tests/geometry/make_penetrating_spheres.py"), folder.path()},
                  &out),
              0)
        << out.constData();
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    // The load steps of the history refer to the scene: they go before it.
    struct HistoryCleared {
        ~HistoryCleared() { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }
    };
    Tovo::Geometry::Geometry scene;
    const HistoryCleared cleared;
    Tovo::Geometry::Importers::ImportParameters options;
    options.centre = false;
    ASSERT_TRUE(scene.LoadMaxillaFile(folder.filePath("upper.stl").toStdWString(), options, nullptr));
    ASSERT_TRUE(scene.LoadMandibleFile(folder.filePath("lower.stl").toStdWString(), options, nullptr));
    GeometryObject* upper = scene.GetGeometryObject(0);
    GeometryObject* lower = scene.GetGeometryObject(0x10000);
    ASSERT_TRUE(upper && lower);
    const Tovo::Math::Point upperCentre(0, 0, 9.5f);
    const Tovo::Math::Point lowerCentre(0, 0, -9.5f);

    // Every imported vertex has a unit normal pointing into its sphere (the scene's winding).
    for (const auto& jaw : {std::make_pair(upper, upperCentre), std::make_pair(lower, lowerCentre)}) {
        for (int v = 0; v < jaw.first->GetVertexCount(); ++v) {
            const Tovo::Geometry::Vertex& vertex = jaw.first->GetVertices()[v];
            Tovo::Math::Vector inward = jaw.second - vertex.position;
            inward.Normalize();
            ASSERT_GT(inward.Dot(Tovo::Math::Vector(vertex.normal)), 0.99f) << "vertex " << v;
        }
    }

    scene.StartOcclusionCalculation();
    struct Side {
        GeometryObject* jaw;
        Tovo::Math::Point opposingCentre;
    };
    for (const Side& side : {Side{upper, lowerCentre}, Side{lower, upperCentre}}) {
        SCOPED_TRACE(side.jaw->GetObjectId());
        ASSERT_EQ(side.jaw->GetSecondaryColorCount(), side.jaw->GetVertexCount());
        int negative = 0;
        int deep = 0;
        int deepAndNegative = 0;
        int deepest = 0;
        for (int v = 0; v < side.jaw->GetVertexCount(); ++v) {
            const Tovo::Math::Point& p = side.jaw->GetVertices()[v].position;
            const float depth = 10.0f - p.Distance(side.opposingCentre);
            const float distance = side.jaw->GetSecondaryColors()[v].a;
            if (depth > 0.1f) {
                ++deep;
                deepAndNegative += distance < 0.0f ? 1 : 0;
            }
            if (distance < 0.0f) {
                ++negative;
                EXPECT_GT(depth, -0.3f) << "vertex " << v << " is not near the other jaw";
            }
            if (depth > 10.0f - side.jaw->GetVertices()[deepest].position.Distance(side.opposingCentre))
                deepest = v;
        }
        // Vertices of two meridians (x or y about 0) miss their opposing vertices in the box
        // walk and keep 10.0; every other vertex that lies in the other jaw is negative.
        EXPECT_GT(deep, 100);
        EXPECT_GE(deepAndNegative, deep - 12);
        // The pole facing the other jaw sees the other pole 1 mm away, and farther opposing
        // vertices within reach: at most 1.5 mm deep.
        const float poleDistance = side.jaw->GetSecondaryColors()[deepest].a;
        EXPECT_LE(poleDistance, -1.0f + 1e-3f);
        EXPECT_GT(poleDistance, -1.5f);
        const Color pole = side.jaw->GetSecondaryColors()[deepest];
        EXPECT_EQ(pole.r, 0.0f);
        EXPECT_EQ(pole.g, 0.0f);
        EXPECT_EQ(pole.b, 1.0f);
        int counts[GeometryObject::OcclusionClassCount];
        float areas[GeometryObject::OcclusionClassCount];
        side.jaw->GetOcclusionStatistics(counts, areas);
        EXPECT_EQ(counts[0], negative);
    }
}

} // namespace
