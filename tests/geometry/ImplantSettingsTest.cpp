// Implant definitions and their layers: the setters and their limits, the derived measures,
// copying by layer index, the guiding sleeve's versions and the mesh object made from a layer's
// mesh file.
#include "tovo/geometry/GeometryObject.h"
#include "tovo/implants/AbutmentLayer.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tovo::Test {
namespace {

using Implants::GuidingLayer;
using Implants::ImplantLayer;
using Implants::ImplantSettings;

// Requests below 10 become 10 and those above 360 become 360, while an odd count inside the range
// goes down to the even one below it: 41 gives 40 and 359 gives 358.
TEST(ImplantLayerSetters, SidesAreClampedAndEven)
{
    const struct {
        int requested;
        int stored;
    } cases[] = {{7, 10}, {10, 10}, {41, 40}, {359, 358}, {360, 360}, {361, 360}, {-4, 10}};
    for (const auto& c : cases) {
        ImplantLayer layer;
        layer.SetSides(c.requested);
        // The loop goes on after a failed case, so the streamed request tells which one it was.
        EXPECT_EQ(layer.GetSides(), c.stored) << c.requested;
    }
}

TEST(ImplantLayerSetters, SegmentCountKeepsEntriesAndFillsNewOnesWithOne)
{
    ImplantLayer layer;
    // Radii sit at the segment ends, so n segments need n + 1 of them: 3 segments give 4 radii and
    // 3 heights.
    layer.SetSegmentCount(3);
    EXPECT_EQ(layer.GetRadii(), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(layer.GetHeights(), (std::vector<double>{1, 1, 1}));
    layer.SetSegmentRadius(0, 2.5);
    layer.SetSegmentHeight(2, 4.0);
    // Growing must not disturb what was set: radius 0 stays 2.5, height 2 stays 4.0, and one new 1
    // is added at the end of each vector.
    layer.SetSegmentCount(4);
    EXPECT_EQ(layer.GetRadii(), (std::vector<double>{2.5, 1, 1, 1, 1}));
    EXPECT_EQ(layer.GetHeights(), (std::vector<double>{1, 1, 4, 1}));
    // Zero is a special case of the n + 1 rule: the radii are emptied too, instead of one being
    // left over.
    layer.SetSegmentCount(0);
    EXPECT_TRUE(layer.GetRadii().empty());
    EXPECT_TRUE(layer.GetHeights().empty());
    EXPECT_EQ(layer.GetSegmentCount(), 0);
}

TEST(ImplantLayerSetters, OneEntrySettersIgnoreIndicesOutsideTheVectors)
{
    ImplantLayer layer;
    layer.SetRadii({2.0, 1.5});
    layer.SetHeights({10.0});
    // There is one height (index 0) and there are two radii (0 and 1). Index 1 is therefore
    // outside for heights but valid for radii, which is why the radius call swaps it for 2.
    for (int index : {-1, 1, 2}) {
        layer.SetSegmentHeight(index, 7.0);
        layer.SetSegmentRadius(index == 1 ? 2 : index, 7.0);
    }
    EXPECT_EQ(layer.GetHeights(), (std::vector<double>{10.0}));
    EXPECT_EQ(layer.GetRadii(), (std::vector<double>{2.0, 1.5}));
}

TEST(ImplantLayerSetters, AppendSegmentGrowsTheStackUpwardsAndRebuilds)
{
    ImplantLayer layer;
    layer.SetRadii({2.0, 1.5});
    layer.SetHeights({10.0});
    layer.SetOffset(-10.0);
    // The new segment repeats an end radius, here 1.5, so it is a plain cylinder. Its height is
    // taken off the offset: -10 - 2 = -12, which leaves the lower end of the stack where it was.
    ASSERT_TRUE(layer.AppendSegment(2.0f));
    EXPECT_EQ(layer.GetRadii(), (std::vector<double>{2.0, 1.5, 1.5}));
    EXPECT_EQ(layer.GetHeights(), (std::vector<double>{10.0, 2.0}));
    EXPECT_DOUBLE_EQ(layer.GetOffset(), -12.0);
    EXPECT_EQ(layer.GetSegmentCount(), 2);
    // Nothing here asks for a build, so faces can only come from the append itself.
    EXPECT_GT(layer.GetFaceCount(), 0);

    // An empty layer first gets the radius 1.
    ImplantLayer empty;
    // The starting radius 1 is repeated for the new segment, giving two radii for one height, and
    // the offset goes from 0 to -3.
    ASSERT_TRUE(empty.AppendSegment(3.0f));
    EXPECT_EQ(empty.GetRadii(), (std::vector<double>{1.0, 1.0}));
    EXPECT_DOUBLE_EQ(empty.GetOffset(), -3.0);
}

TEST(ImplantLayerSetters, MeasuresOfTheProfile)
{
    ImplantLayer layer;
    // With no radii or heights there is no first or last entry to read, and each measure is 0
    // instead.
    EXPECT_EQ(layer.GetHeight(), 0.0);
    EXPECT_EQ(layer.GetMaxRadius(), 0.0);
    EXPECT_EQ(layer.GetTopRadius(), 0.0);
    EXPECT_EQ(layer.GetBottomRadius(), 0.0);
    // The largest radius is in the middle, so the maximum cannot be confused with the top (first
    // entry, 1.5) or the bottom (last entry, 1.0).
    layer.SetRadii({1.5, 2.25, 1.0});
    layer.SetHeights({3.0, 4.5});
    EXPECT_DOUBLE_EQ(layer.GetHeight(), 7.5);
    EXPECT_DOUBLE_EQ(layer.GetMaxRadius(), 2.25);
    EXPECT_DOUBLE_EQ(layer.GetTopRadius(), 1.5);
    EXPECT_DOUBLE_EQ(layer.GetBottomRadius(), 1.0);
    layer.SetWallRadius(3.0);
    EXPECT_TRUE(layer.IsHollow());
}

TEST(ImplantDefinition, DefaultLayersAndOffsets)
{
    ImplantSettings definition;
    EXPECT_EQ(definition.GetLayerCount(), 12);
    // Valid indices are 0 to 11; one past the end gives null, so callers can probe for a layer.
    EXPECT_EQ(definition.GetLayer(12), nullptr);
    // The index decides a layer's class: 1 is an abutment and 9 a guiding sleeve. Code that casts
    // by index depends on this.
    EXPECT_NE(dynamic_cast<Implants::AbutmentLayer*>(definition.GetLayer(1)), nullptr);
    EXPECT_TRUE(definition.GetLayer(1)->IsFirstSegmentSplit());
    EXPECT_NE(dynamic_cast<GuidingLayer*>(definition.GetLayer(9)), nullptr);
    EXPECT_DOUBLE_EQ(definition.GetLayer(9)->GetRotation(), 90.0);
    EXPECT_EQ(definition.GetImplantOffset(), 0.0);

    definition.GetLayer(0)->SetOffset(-10.0);
    definition.GetLayer(2)->SetOffset(-12.5);
    // Derived layers do not count, however high they reach.
    definition.GetLayer(6)->SetOffset(-40.0);
    // Layer 6 is in this range, so its -40 drops out of both results. The minimum then comes from
    // layer 2 at -12.5, while the implant offset stays at layer 0's -10.
    for (int index = 3; index <= 8; ++index)
        definition.GetLayer(index)->SetDerived();
    EXPECT_DOUBLE_EQ(definition.GetImplantOffset(), -10.0);
    EXPECT_DOUBLE_EQ(definition.GetMinOffset(), -12.5);

    // Both offsets must also cope with a definition that has no layers, and give 0.
    definition.ClearLayers();
    EXPECT_EQ(definition.GetMinOffset(), 0.0);
    EXPECT_EQ(definition.GetImplantOffset(), 0.0);
}

TEST(ImplantDefinition, CopyFollowsTheSourceIndicesWithTheClassesTheIndicesFix)
{
    ImplantSettings source;
    source.SetName(L"Tapered");
    source.SetProducer(L"Maker");
    source.SetLine(L"Line A");
    source.SetColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    source.SetBoneLevelOffset(-1.5);
    source.GetLayer(0)->SetRadii({2.0, 1.5});
    source.GetLayer(0)->SetHeights({10.0});
    source.GetLayer(0)->SetSides(20);
    auto* guide = dynamic_cast<GuidingLayer*>(source.GetLayer(9));
    // Turning dual gives the guide its versions and the name 1.0; the distance 17.5 then matches
    // version 3.0, the name expected in the copy.
    guide->SetDual(true);
    guide->SetCylinderDistance(17.5f);

    ImplantSettings copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), L"Tapered");
    EXPECT_EQ(copy.GetProducer(), L"Maker");
    EXPECT_EQ(copy.GetLine(), L"Line A");
    EXPECT_EQ(copy.GetColor().b, 0.3f);
    EXPECT_EQ(copy.GetBoneLevelOffset(), -1.5);
    EXPECT_EQ(copy.GetLayer(0)->GetRadii(), (std::vector<double>{2.0, 1.5}));
    // Sides are not part of a copy.
    EXPECT_EQ(copy.GetLayer(0)->GetSides(), 40);
    const auto* copiedGuide = dynamic_cast<const GuidingLayer*>(copy.GetLayer(9));
    ASSERT_NE(copiedGuide, nullptr);
    EXPECT_TRUE(copiedGuide->IsDual());
    EXPECT_EQ(copiedGuide->GetCylinderDistance(), 17.5f);
    EXPECT_EQ(copiedGuide->GetVersionName(), "3.0");

    // A source without index 9 gives a copy without it; index 1 is an abutment whatever it was.
    ImplantSettings partial;
    partial.ClearLayers();
    ImplantSettings sparse;
    sparse.CopyFrom(partial);
    // The target started with its twelve default layers, so a copy also removes layers that the
    // source lacks.
    EXPECT_EQ(sparse.GetLayerCount(), 0);
    // This target was filled by an earlier copy, so copying again over existing layers is covered
    // as well.
    copy.CopyFrom(source);
    EXPECT_NE(dynamic_cast<Implants::AbutmentLayer*>(copy.GetLayer(1)), nullptr);
}

TEST(GuidingSleeve, VersionsFollowDualAndTheCylinderDistance)
{
    GuidingLayer guide;
    EXPECT_TRUE(guide.GetVersions().empty());
    EXPECT_EQ(guide.GetInnerDiameterRange(), (std::pair<float, float>(0.5f, 10.0f)));
    guide.SetDual(true);
    // The default distance 14.5 names version 1.0 when the guide turns dual.
    EXPECT_EQ(guide.GetVersionName(), "1.0");
    ASSERT_EQ(guide.GetVersions().size(), 2u);
    EXPECT_EQ(guide.GetVersions()[1], (std::pair<std::string, float>("3.0", 17.5f)));
    // Being dual narrows the upper limit of the inner diameter from 10 to 2.2.
    EXPECT_EQ(guide.GetInnerDiameterRange(), (std::pair<float, float>(0.5f, 2.2f)));
    EXPECT_EQ(guide.GetHeightAboveImplantRange(), (std::pair<float, float>(0.5f, 20.0f)));
    guide.SetCylinderDistance(17.5f);
    EXPECT_EQ(guide.GetVersionName(), "3.0");
    // 16.0 belongs to neither version: the distance is stored, but the name stays at the last
    // match.
    guide.SetCylinderDistance(16.0f);
    EXPECT_EQ(guide.GetVersionName(), "3.0");
    EXPECT_EQ(guide.GetCylinderDistance(), 16.0f);

    // A single guide has no versions, so a distance names none.
    GuidingLayer single;
    single.SetCylinderDistance(17.5f);
    EXPECT_EQ(single.GetVersionName(), "");
    // Turning dual keeps a name already given.
    single.SetVersionName("custom");
    // The distance is 17.5 here, which would match 3.0, yet a name that is not empty wins.
    single.SetDual(true);
    EXPECT_EQ(single.GetVersionName(), "custom");
}

// The raw mesh form: u32 V, V × 3 f32, u32 F, F × 3 u32.
std::vector<std::uint8_t> RawMesh(const std::vector<float>& xyz, const std::vector<std::uint32_t>& corners)
{
    // Counts are in triples, not single values. The tetrahedron used below takes 4 + 48 + 4 + 48 =
    // 104 bytes.
    std::vector<std::uint8_t> bytes;
    const auto put = [&bytes](const void* data, size_t size) {
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    const std::uint32_t v = static_cast<std::uint32_t>(xyz.size() / 3);
    const std::uint32_t f = static_cast<std::uint32_t>(corners.size() / 3);
    put(&v, 4);
    put(xyz.data(), xyz.size() * 4);
    put(&f, 4);
    put(corners.data(), corners.size() * 4);
    return bytes;
}

TEST(ImplantLayerFileObject, MadeOnceFromTheMeshFileAndKeptAfterNewData)
{
    ImplantLayer layer;
    // Without mesh bytes no object is made at all, unlike refused bytes, which give an empty one.
    layer.BuildFileObject();
    EXPECT_EQ(layer.GetFileObject(), nullptr);

    const std::vector<float> tetrahedron{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    layer.SetMeshData(RawMesh(tetrahedron, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}));
    layer.BuildFileObject();
    Geometry::GeometryObject* object = layer.GetFileObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetVertexCount(), 4);
    EXPECT_EQ(object->GetFaceCount(), 4);
    EXPECT_FLOAT_EQ(object->GetBoundingBox().max.z, 1.0f);

    // This mesh has a single vertex, so a rebuild would show as a count of 1 even if the object
    // kept its address. Callers may hold the pointer across new data.
    layer.SetMeshData(RawMesh({0, 0, 0}, {}));
    layer.BuildFileObject();
    EXPECT_EQ(layer.GetFileObject(), object);
    EXPECT_EQ(object->GetVertexCount(), 4);

    // A copy takes the bytes, not the object.
    ImplantLayer copy;
    copy.CopyFrom(layer);
    // The copy has to build its own object, so the two layers never share one.
    EXPECT_EQ(copy.GetFileObject(), nullptr);
    EXPECT_EQ(copy.GetMeshData(), layer.GetMeshData());
}

TEST(ImplantLayerFileObject, RefusedBytesGiveAnEmptyObject)
{
    const std::vector<float> triangle{0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<std::uint8_t> cut = RawMesh(triangle, {0, 1, 2});
    // One triangle takes 4 + 36 + 4 + 12 = 56 bytes; at 55 the last corner index is incomplete.
    cut.resize(cut.size() - 1);
    // In order: too few bytes for the vertex count they begin with, a file cut short, and a corner
    // index 9 where only 0 to 2 exist.
    const std::vector<std::vector<std::uint8_t>> refused{{1, 2, 3, 4, 5, 6, 7}, cut, RawMesh(triangle, {0, 1, 9})};
    for (const auto& bytes : refused) {
        ImplantLayer layer;
        layer.SetMeshData(bytes);
        layer.BuildFileObject();
        ASSERT_NE(layer.GetFileObject(), nullptr);
        // The sizes 7, 55 and 56 differ, so the printed size identifies the failing case.
        EXPECT_EQ(layer.GetFileObject()->GetVertexCount(), 0) << bytes.size();
        EXPECT_EQ(layer.GetFileObject()->GetFaceCount(), 0);
    }
}

} // namespace
} // namespace Tovo::Test
