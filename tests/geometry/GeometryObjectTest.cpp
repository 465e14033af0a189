// The mesh object: id scheme, lifetime, setters with history, copies, digest and raw meshes.
#include "tovo/geometry/DuplicationContext.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectObserver.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/math/MD5.h"

#include "tests/support/CoreBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace GeometryObjectTestCases {

using namespace Tovo;

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::GeometryObjectTypes;
using Tovo::Math::Point;

TEST(GeometryObjectTypesIds, RangesAndKinds)
{
    using T = GeometryObjectTypes;
    struct Case {
        int id;
        bool tooth, maxilla, mandible, jaw, thirdMolar;
        int partKind;
    } cases[] = {
        {0x0B00, true, true, false, true, false, 0},
        {0x12500, true, false, true, true, false, 0},
        {0x1300, false, true, false, true, false, 0},
        {0x12700, false, false, true, true, false, 0},
        {0x1200, true, true, false, true, true, 0},
        {0x1FEFF, false, false, true, true, false, 0},
        {0x1FF00, false, false, false, true, false, 0},
        {0xFF00, false, false, false, true, false, 0},
        {0x1F400, false, false, true, true, false, 1},
        {0x1F5FF, false, false, true, true, false, 2},
        {0x1F600, false, false, true, true, false, 0},
        {0x20001, false, false, false, false, false, 0},
        {-1, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(T::IsToothId(c.id), c.tooth);
        EXPECT_EQ(T::IsMaxillaId(c.id), c.maxilla);
        EXPECT_EQ(T::IsMandibleId(c.id), c.mandible);
        EXPECT_EQ(T::IsJawObjectId(c.id), c.jaw);
        EXPECT_EQ(T::IsThirdMolarId(c.id), c.thirdMolar);
        GeometryObject object(nullptr, false);
        object.SetObjectId(c.id);
        EXPECT_EQ(object.GetPartKind(), c.partKind);
        EXPECT_EQ(object.IsTooth(), c.tooth);
    }
    EXPECT_TRUE(T::IsComparisonMaxillaId(0x20100));
    EXPECT_FALSE(T::IsComparisonMaxillaId(0x20101));
    EXPECT_TRUE(T::IsComparisonMandibleId(0x20400));
    EXPECT_FALSE(T::IsComparisonMandibleId(0x20401));
    EXPECT_EQ(T::GetLastObjectId(), 0xFFFFFFFEu);
}

TEST(GeometryObjectLifetime, ReleaseAnswersWhenTheLastReferenceWent)
{
    auto* object = new GeometryObject(nullptr, false);
    object->AddRef();
    EXPECT_FALSE(object->Release());
    EXPECT_EQ(object->GetReferenceCount(), 1);
    EXPECT_TRUE(object->Release());
    delete object;
}


struct RecordingObserver : Tovo::Geometry::GeometryObjectObserver {
    std::vector<std::string> calls;
    void UpdateDrawing() override { calls.push_back("drawing"); }
    void UpdateState() override { calls.push_back("state"); }
    void UpdateGeometry() override { calls.push_back("geometry"); }
    void UpdateViews() override { calls.push_back("views"); }
    void StateModified() override { calls.push_back("modified"); }
};

class GeometryObjectSetters : public testing::Test {
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        object.AddObserver(&observer);
        object.AddObserver(nullptr);
    }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }
    GeometryObject object{nullptr, false};
    RecordingObserver observer;
};


TEST_F(GeometryObjectSetters, ColorRecordsOneStepAndUndoRestores)
{
    auto* manager = History::HistoryManager::GetInstance();
    object.SetColor(Math::Color(1, 1, 1, 0.2f), nullptr);
    EXPECT_FALSE(manager->CanUndo()) << "only alpha differs";
    EXPECT_TRUE(observer.calls.empty());
    object.SetMeshChanged(false);
    object.SetColor(Math::Color(1, 0, 0, 0.2f), nullptr);
    EXPECT_TRUE(object.IsMeshChanged());
    EXPECT_EQ(object.GetParameters()->color.g, 0.0f);
    EXPECT_EQ(object.GetParameters()->color.a, 1.0f) << "alpha kept";
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"modified", "state", "geometry"}));
    ASSERT_TRUE(manager->CanUndo());
    observer.calls.clear();
    manager->Undo();
    EXPECT_EQ(object.GetParameters()->color.g, 1.0f);
    // Without a scene the command notifies through the object itself, once.
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"state", "geometry"}));
    manager->Redo();
    EXPECT_EQ(object.GetParameters()->color.g, 0.0f);
}

TEST_F(GeometryObjectSetters, FlagsAndNameRecordOnlyChanges)
{
    auto* manager = History::HistoryManager::GetInstance();
    object.SetBeforeTreatment(true, nullptr);
    object.SetMovesWithArticulator(false, nullptr);
    object.SetName(L"", true);
    EXPECT_FALSE(manager->CanUndo());
    History::HistorySet set;
    object.SetAfterTreatment(true, &set);
    EXPECT_EQ(set.GetCommandCount(), 1);
    EXPECT_TRUE(observer.calls.empty()) << "with a set the caller notifies";
    object.SetName(L"Tooth", true);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"state", "modified"}));
    manager->Undo();
    EXPECT_EQ(object.GetName(), L"");
    EXPECT_TRUE(object.GetParameters()->afterTreatment) << "the set was never pushed";
}

TEST_F(GeometryObjectSetters, MutedDuringHistoryExceptStateModified)
{
    object.BeginHistoryUpdate();
    object.UpdateDrawing();
    object.UpdateViews();
    object.UpdateGeometry();
    object.UpdateState();
    object.StateModified();
    object.EndHistoryUpdate();
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"modified"}));
}

TEST_F(GeometryObjectSetters, DeformationWeightsDisplaceVertices)
{
    ASSERT_TRUE(object.CreateVertices(2));
    object.SetDeformationWeights({{{0.5f, 7}, {1.0f, 8}}, {}});
    object.SetDeformation({{7, Point(2, 0, 0)}, {9, Point(5, 5, 5)}}, nullptr, false);
    EXPECT_EQ(object.GetVertices()[0].displacement.x, 1.0f);
    EXPECT_EQ(object.GetVertices()[1].displacement.x, 0.0f);
    EXPECT_TRUE(object.AreColorsChanged());
    object.SetDeformation({{7, Point(4, 0, 0)}}, nullptr, true);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(object.GetVertices()[0].displacement.x, 1.0f) << "undo restores the map and recomputes";
}


// Tetrahedron with one smooth face.
void FillTetrahedron(GeometryObject& object)
{
    ASSERT_TRUE(object.CreateVertices(4));
    const Point points[4] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0), Point(0, 0, 1)};
    for (int v = 0; v < 4; ++v)
        object.GetVertices()[v].position = points[v];
    ASSERT_TRUE(object.CreateFaces(4));
    object.GetFaces()[0] = Face(0, 2, 1);
    object.GetFaces()[1] = Face(0, 1, 3);
    object.GetFaces()[2] = Face(0, 3, 2);
    object.GetFaces()[3] = Face(1, 2, 3);
    object.GetFaces()[3].flags = Face::SmoothFlag;
    object.CalculateNormals();
    object.UpdateBoundingBox();
}


TEST(GeometryObjectMesh, NormalsAndEmptyBox)
{
    GeometryObject object(nullptr, false);
    object.UpdateBoundingBox();
    EXPECT_EQ(object.GetBoundingBox().max.x, 0.0f);
    const Math::Point pivot = object.GetParameters()->manipulatorPoints[0];
    object.UpdateManipulatorAxes();
    EXPECT_EQ(object.GetParameters()->manipulatorPoints[0].x, pivot.x);
    FillTetrahedron(object);
    EXPECT_FLOAT_EQ(object.GetFaces()[0].normal.z, -1.0f);
    // Only the smooth face adds to vertex normals; vertex 0 has none.
    EXPECT_EQ(object.GetVertices()[0].normal.x, 0.0f);
    EXPECT_NEAR(object.GetVertices()[1].normal.x, 0.57735f, 1e-5);
}

TEST(GeometryObjectMesh, BoundingBoxOfALargeMeshIsItsCoordinatesRangeOnEveryNumberOfCores)
{
    // Enough vertices for the box to be measured in slabs side by side. The reference is each
    // coordinate's smallest and largest value; a coordinate that is not a number bounds nothing,
    // unless the first vertex has it (the box starts there), which leaves that side not a number.
    constexpr int count = 1 << 20;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const bool firstNotANumber : {false, true}) {
        SCOPED_TRACE(firstNotANumber ? "first vertex's x not a number" : "first vertex a number");
        GeometryObject object(nullptr, false);
        ASSERT_TRUE(object.CreateVertices(count));
        std::mt19937 random(5);
        std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
        for (int v = 0; v < count; ++v)
            object.GetVertices()[v].position = Math::Point(coordinate(random), coordinate(random), coordinate(random));
        // Stray values further on: a vertex not a number where the fourth of eight equal slabs
        // would start, and the extremes.
        object.GetVertices()[count / 8 * 3].position = Math::Point(nan, nan, nan);
        object.GetVertices()[count - 7].position.y = 80.0f;
        object.GetVertices()[count / 2 + 11].position.z = -90.0f;
        if (firstNotANumber)
            object.GetVertices()[0].position.x = nan;
        float low[3], high[3];
        for (int axis = 0; axis < 3; ++axis) {
            std::vector<float> values;
            for (int v = 0; v < count; ++v) {
                const Math::Point& p = object.GetVertices()[v].position;
                const float value = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                if (!std::isnan(value))
                    values.push_back(value);
            }
            const auto range = std::minmax_element(values.begin(), values.end());
            low[axis] = *range.first;
            high[axis] = *range.second;
        }
#if defined(__linux__)
        for (const std::size_t cores : {std::size_t(1), std::size_t(3), std::size_t(8)}) {
            Tovo::Test::CoreBinding binding(cores);
            ASSERT_TRUE(binding.Bound());
            SCOPED_TRACE(testing::Message() << binding.Cores() << " cores");
#else
        {
#endif
            object.UpdateBoundingBox();
            const Math::BoundingBox box = object.GetBoundingBox();
            if (firstNotANumber) {
                EXPECT_TRUE(std::isnan(box.min.x));
                EXPECT_TRUE(std::isnan(box.max.x));
            } else {
                EXPECT_EQ(box.min.x, low[0]);
                EXPECT_EQ(box.max.x, high[0]);
            }
            EXPECT_EQ(box.min.y, low[1]);
            EXPECT_EQ(box.max.y, 80.0f);
            EXPECT_EQ(box.max.y, high[1]);
            EXPECT_EQ(box.min.z, -90.0f);
            EXPECT_EQ(box.min.z, low[2]);
            EXPECT_EQ(box.max.z, high[2]);
        }
    }
}

TEST(GeometryObjectMesh, DuplicateMirrorsAndRecordsTheAddition)
{
    GeometryObject source(nullptr, false);
    FillTetrahedron(source);
    source.SetNameAndId(L"Tooth", 0x0B00);
    Tovo::Geometry::DuplicationContext context;
    context.mirror = 1;
    context.parentGroupId = 4;
    History::HistorySet set;
    context.set = &set;
    // The copy is reference-counted: the recorded step holds a reference of its own.
    auto releaseCopy = [](Tovo::Geometry::Item3D* item) {
        auto* object = dynamic_cast<GeometryObject*>(item);
        if (object && object->Release())
            delete object;
    };
    std::unique_ptr<Tovo::Geometry::Item3D, decltype(releaseCopy)> item(source.Duplicate(&context), releaseCopy);
    auto* copy = dynamic_cast<GeometryObject*>(item.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), L"Tooth Duplicate");
    EXPECT_EQ(copy->GetObjectId(), -1);
    EXPECT_EQ(copy->GetSourceId(), 0x0B00);
    EXPECT_EQ(copy->GetGroupId(), 4);
    EXPECT_EQ(copy->GetVertices()[1].position.x, -1.0f);
    EXPECT_EQ(copy->GetFaces()[0].corners[0], 1);
    EXPECT_EQ(copy->GetFaces()[0].corners[2], 0);
    EXPECT_EQ(set.GetCommandCount(), 1);
    ASSERT_EQ(context.newObjects.size(), 1u);
    EXPECT_EQ(context.newObjects[0], copy);
    EXPECT_FALSE(source.CopyMesh(nullptr, 0));
}

TEST(GeometryObjectMesh, DigestIgnoresFaceFlagsButNotGroupId)
{
    auto digestOf = [](const GeometryObject& object) {
        Math::MD5 md5;
        object.AddToDigest(md5);
        std::array<unsigned char, 16> digest;
        md5.Final(digest.data());
        return digest;
    };
    GeometryObject a(nullptr, false);
    GeometryObject b(nullptr, false);
    FillTetrahedron(a);
    FillTetrahedron(b);
    b.GetFaces()[1].flags = Face::SelectedFlag;
    EXPECT_EQ(digestOf(a), digestOf(b));
    b.GetParameters()->groupId = 3;
    EXPECT_NE(digestOf(a), digestOf(b));
}


std::vector<unsigned char> RawMesh(const std::vector<Point>& points, const std::vector<std::array<uint32_t, 3>>& faces)
{
    std::vector<unsigned char> data;
    auto put = [&data](const void* p) {
        const auto* b = static_cast<const unsigned char*>(p);
        data.insert(data.end(), b, b + 4);
    };
    const uint32_t n = static_cast<uint32_t>(points.size());
    put(&n);
    for (const Point& p : points) {
        put(&p.x);
        put(&p.y);
        put(&p.z);
    }
    const uint32_t m = static_cast<uint32_t>(faces.size());
    put(&m);
    for (const auto& f : faces)
        for (uint32_t c : f)
            put(&c);
    return data;
}


TEST(GeometryObjectRawMesh, ChecksLengthAndEveryCornerBeforeChanging)
{
    const std::vector<Point> points = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0)};
    const std::vector<unsigned char> good = RawMesh(points, {{0, 1, 2}});
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        bool expected;
    } cases[] = {
        {"exact length", good, true},
        {"one byte short", std::vector<unsigned char>(good.begin(), good.end() - 1), false},
        {"seven bytes", std::vector<unsigned char>(good.begin(), good.begin() + 7), false},
        {"corner names no vertex", RawMesh(points, {{0, 1, 3}}), false},
        {"huge vertex count", RawMesh({}, {}), true},
    };
    cases[4].data[3] = 0xFF;
    cases[4].expected = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryObject object(nullptr, false);
        FillTetrahedron(object);
        EXPECT_EQ(object.LoadRawMesh(c.data.data(), c.data.size()), c.expected);
        EXPECT_EQ(object.GetVertexCount(), c.expected ? 3 : 4) << "a refused buffer leaves the mesh as it was";
        EXPECT_EQ(object.GetFaceCount(), c.expected ? 1 : 4);
    }
}

}  // namespace GeometryObjectTestCases
