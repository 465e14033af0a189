// The best-occlusion search on a lower jaw moved off a bite whose surfaces match everywhere: the
// search must find the grid pose that brings it back, apply it as one undo step, and give the
// same answer on every run.

#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/SceneFixture.h"
#include "tovo/geometry/FindBestOcclusionParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Tovo::Geometry::FindBestOcclusionParameters;
using Tovo::Geometry::GeometryObject;
using Tovo::Math::Matrix;

namespace {

class BestOcclusion : public Tovo::Test::SceneFixture {
protected:
    static constexpr int Columns = 41;
    static constexpr int Rows = 41;
    static constexpr float Gap = 0.05f;

    void SetUp() override
    {
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        upper = scene->AddGeometryObject(0, L"Maxilla");
        lower = scene->AddGeometryObject(0x10000, L"Mandible");
        // Cusps of 0.8 mm over a 10 mm square; the upper occlusal side follows them Gap above.
        Tovo::Test::JawSlab slab;
        slab.columns = Columns;
        slab.rows = Rows;
        slab.spacing = 0.25f;
        const auto cusps = [](float x, float y) { return 0.8f * std::sin(x * 1.3f) * std::cos(y * 1.1f); };
        slab.height = cusps;
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*lower, slab));
        slab.upper = true;
        slab.height = [cusps](float x, float y) { return cusps(x, y) + Gap; };
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*upper, slab));
        scene->OrderObjects();
        scene->AddObserver(&recorder);
    }

    // The lower jaw moved off the bite by (dx, 0, dz).
    void Displace(float dx, float dz)
    {
        Matrix moved;
        moved.Translate(dx, 0.0f, dz);
        lower->SetMatrix(moved, nullptr);
    }

    static FindBestOcclusionParameters TranslationSearch()
    {
        FindBestOcclusionParameters p;
        p.translationOn = true;
        p.translateX = p.translateZ = true;
        p.translationSteps = 3;
        p.translationStepSize = 0.5f;
        p.movingId = 0x10000;
        return p;
    }

    Matrix LowerMatrix() const { return lower->GetParameters()->objectMatrix; }

    GeometryObject* upper = nullptr;
    GeometryObject* lower = nullptr;
};

TEST_F(BestOcclusion, DisplacedJawReturnsToTheBiteTheSameWayEveryRun)
{
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        Displace(0.5f, 0.5f);
        scene->FindBestOcclusion(TranslationSearch());
        const Matrix m = LowerMatrix();
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(m.m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-6) << "element " << i;
        // The occlusion map is shown for the new pose: the bite's gap, no penetration anywhere.
        EXPECT_TRUE(scene->GetParameters().distanceMapShown);
        EXPECT_EQ(scene->GetParameters().distanceMapKind, 1);
        const int middle = (Rows / 2) * Columns + Columns / 2;
        EXPECT_NEAR(lower->GetSecondaryColors()[middle].a, Gap, 1e-5);
        // Away from the side walls (whose normals tilt the rule at the border).
        for (int r = 1; r + 1 < Rows; ++r)
            for (int c = 1; c + 1 < Columns; ++c)
                ASSERT_NEAR(lower->GetSecondaryColors()[r * Columns + c].a, Gap, 1e-5) << "vertex " << r << ", " << c;
    }
}

TEST_F(BestOcclusion, OneUndoStepPutsTheJawBack)
{
    Displace(-0.5f, 0.5f);
    const Matrix before = LowerMatrix();
    scene->FindBestOcclusion(TranslationSearch());
    EXPECT_NEAR(LowerMatrix().m[12], 0.0, 1e-6);
    Tovo::History::HistoryManager::GetInstance()->Undo();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(LowerMatrix().m[i], before.m[i]) << "element " << i;
    Tovo::History::HistoryManager::GetInstance()->Redo();
    EXPECT_NEAR(LowerMatrix().m[12], 0.0, 1e-6);
}

TEST_F(BestOcclusion, WithoutAxesOrMovingItemTheJawStays)
{
    Displace(0.5f, 0.5f);
    const Matrix before = LowerMatrix();
    FindBestOcclusionParameters none = TranslationSearch();
    none.translationOn = false;
    scene->FindBestOcclusion(none);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(LowerMatrix().m[i], before.m[i]) << "no axis, element " << i;

    FindBestOcclusionParameters missing = TranslationSearch();
    missing.movingId = 0x10500;
    scene->FindBestOcclusion(missing);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(LowerMatrix().m[i], before.m[i]) << "missing item, element " << i;
}

TEST_F(BestOcclusion, RotationAboutThePivotIsFound)
{
    // The lower jaw turned 2 degrees about z around its pivot at the square's centre.
    lower->GetParameters()->manipulatorPoints[0] = Tovo::Math::Point(5, 5, 0);
    lower->GetParameters()->activeManipulatorPoint = 0;
    Matrix turned;
    turned.Translate(5, 5, 0);
    turned.RotateZ(2.0f);
    turned.Translate(-5, -5, 0);
    lower->SetMatrix(turned, nullptr);
    FindBestOcclusionParameters p;
    p.rotationOn = true;
    p.rotateZ = true;
    p.rotationSteps = 5;
    p.rotationStepSize = 1.0f;
    p.movingId = 0x10000;
    scene->FindBestOcclusion(p);
    const Matrix m = LowerMatrix();
    for (int i = 0; i < 16; ++i)
        ASSERT_NEAR(m.m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-5) << "element " << i;
}

} // namespace
