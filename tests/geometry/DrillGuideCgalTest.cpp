// The drill guide and the implant-layer cuts against CGAL: every guide is closed, free of
// self-intersections and wound as scene meshes are; its drill holes and sleeves, and the inserts
// added to or cut out of a model, enclose the volume of CGAL's corefinement of the same meshes.
#include "tests/geometry/CgalMeshes.h"
#include "tests/geometry/DrillGuideScene.h"

#include "tovo/geometry/GeometryJobCreateDrillGuide.h"

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {
namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Geometry::GeometryJobCreateDrillGuide;
using Geometry::GeometryObject;

class DrillGuideAgainstCgal : public DrillGuidePlateScene {
protected:
    /// partial: whether the job reports that a step failed (sleeves asked for with no implant
    /// to give one: their cut back leaves nothing, and the guide before it is kept).
    std::unique_ptr<GeometryObject> Guide(bool sleeves, bool fill, bool partial = false)
    {
        GeometryJobCreateDrillGuide job(scene.get());
        job.SetInput(PlateRegion(8.0f), sleeves, fill);
        job.Run(nullptr, L"");
        EXPECT_EQ(job.GetPartialFailure(), partial);
        return std::unique_ptr<GeometryObject>(job.TakeGuide());
    }

    // The implant's layer in world coordinates.
    CgalMesh Layer(const Implants::Implant& implant, int key)
    {
        Math::Matrix placement = scene->GetParameters().sceneMatrix;
        placement.Multiply(implant.GetMatrix());
        const std::unique_ptr<GeometryObject> object(
            GeometryJobCreateDrillGuide::CreateLayerObject(scene.get(), *implant.GetDefinition()->GetLayer(key), placement));
        EXPECT_NE(object, nullptr);
        return object ? ToCgal(*object, object->GetWorldMatrix()) : CgalMesh();
    }
};

void ExpectSoundSolid(const CgalMesh& mesh)
{
    ASSERT_TRUE(CGAL::is_closed(mesh));
    EXPECT_FALSE(PMP::does_self_intersect(mesh));
    EXPECT_TRUE(PMP::is_outward_oriented(mesh));
}

TEST_F(DrillGuideAgainstCgal, GuidesAreClosedSolidsWithAndWithoutImplants)
{
    for (const bool withImplant : {false, true}) {
        if (withImplant)
            AddImplant(1.0f, -0.5f);
        for (const bool sleeves : {false, true}) {
            for (const bool fill : {false, true}) {
                SCOPED_TRACE(testing::Message() << withImplant << sleeves << fill);
                const std::unique_ptr<GeometryObject> guide = Guide(sleeves, fill, sleeves && !withImplant);
                ASSERT_NE(guide, nullptr);
                ExpectSoundSolid(ToCgal(*guide, guide->GetWorldMatrix()));
            }
        }
    }
}

TEST_F(DrillGuideAgainstCgal, HolesAndSleevesEncloseTheCorefinedVolume)
{
    Implants::Implant* implant = AddImplant(0.0f, 0.0f);
    implant->GetParameters()->visible = false;
    const std::unique_ptr<GeometryObject> base = Guide(false, false);
    ASSERT_NE(base, nullptr);
    implant->GetParameters()->visible = true;
    const CgalMesh hole = Layer(*implant, GeometryJobCreateDrillGuide::HoleLayer);
    const CgalMesh sleeve = Layer(*implant, GeometryJobCreateDrillGuide::SleeveBodyLayer);

    for (const bool sleeves : {false, true}) {
        SCOPED_TRACE(sleeves);
        CgalMesh body = ToCgal(*base, base->GetWorldMatrix());
        if (sleeves) {
            CgalMesh sleeveCopy = sleeve;
            CgalMesh joined;
            ASSERT_TRUE(PMP::corefine_and_compute_union(body, sleeveCopy, joined));
            body = joined;
        }
        CgalMesh holeCopy = hole;
        CgalMesh expected;
        ASSERT_TRUE(PMP::corefine_and_compute_difference(body, holeCopy, expected));
        if (sleeves) {
            // The sleeve is cut back where it reaches into the plate: the guide keeps its fitting
            // surface on the plate's top.
            GeometryObject below(scene.get(), false);
            ASSERT_TRUE(MakeBox(below, Math::Point(-30, -30, -20), Math::Point(30, 30, PlateTop)));
            CgalMesh plate = ToCgal(below);
            CgalMesh trimmed;
            ASSERT_TRUE(PMP::corefine_and_compute_difference(expected, plate, trimmed));
            expected = trimmed;
        }

        const std::unique_ptr<GeometryObject> guide = Guide(sleeves, false);
        ASSERT_NE(guide, nullptr);
        const CgalMesh mesh = ToCgal(*guide, guide->GetWorldMatrix());
        ExpectSoundSolid(mesh);
        const double volume = PMP::volume(expected);
        EXPECT_NEAR(PMP::volume(mesh), volume, 5e-3 * volume);
    }
}

TEST_F(DrillGuideAgainstCgal, InsertsAddedToAndCutOutOfTheModelMatchCorefinement)
{
    scene->GetParameters().currentObjectId = 0x10000;
    scene->GetParameters().currentItemIsObject = true;
    // Standing out of the plate for the union, sunk into it for the difference.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        GeometryObject* model = scene->GetGeometryObject(0x10000);
        Math::Matrix placement;
        placement.Translate(0.3f, -0.2f, cut ? PlateTop - 8.0f : PlateTop - 2.0f);
        ASSERT_TRUE(scene->CreateImplant(&entry, placement));
        Implants::Implant* implant = scene->GetImplants().back();
        CgalMesh before = ToCgal(*model, model->GetWorldMatrix());
        CgalMesh insert = Layer(*implant, 8);
        CgalMesh expected;
        ASSERT_TRUE(cut ? PMP::corefine_and_compute_difference(before, insert, expected)
                        : PMP::corefine_and_compute_union(before, insert, expected));

        ASSERT_TRUE(scene->CutObjectByInserts(cut, true));
        GeometryObject* result = scene->GetGeometryObject(0x10000);
        const CgalMesh mesh = ToCgal(*result, result->GetWorldMatrix());
        ExpectSoundSolid(mesh);
        const double volume = PMP::volume(expected);
        EXPECT_NEAR(PMP::volume(mesh), volume, 1e-4 * volume);
        implant->GetParameters()->visible = false;
    }
}

} // namespace
} // namespace Tovo::Test
