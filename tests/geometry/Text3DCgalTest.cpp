// The 3D text against CGAL: every glyph solid is a closed, outward-exportable mesh without
// self-intersections enclosing CGAL's volume, and a text attached to a block (united or
// engraved, fit to the surface or flat) gives the volume and area of CGAL's corefinement of the
// same block and bent text, as one undo step that undoes and redoes exactly.
#include "tovo/geometry/Text3D.h"

#include "tests/geometry/BooleanShapes.h"
#include "tests/geometry/CgalMeshes.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/SceneOrientation.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/history/HistoryManager.h"

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Tovo::Geometry::GeometryObject;
using Tovo::Geometry::Text3DParameters;
using Tovo::History::HistoryManager;
using Tovo::Math::Point;

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using Tovo::Test::CgalMesh;
using Tovo::Test::ToCgal;

// Gives each test an empty scene and an empty history. The history is a shared instance that
// outlives the scene, so wherever a scene is replaced or destroyed, the history is cleared first.
class Text3DAgainstCgal : public ::testing::Test {
protected:
    void SetUp() override
    {
        HistoryManager::GetInstance()->ClearHistory();
        NewScene();
    }
    void TearDown() override
    {
        // Undo brings back the very objects that an attachment replaced, so the steps refer to
        // objects of this scene and must go before it does.
        HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    // An empty scene whose meshes sit in world space as they are.
    void NewScene()
    {
        scene = std::make_unique<Tovo::Geometry::Geometry>();
        scene->GetParameters().sceneMatrix = Tovo::Math::Matrix();
    }

    // Mode 0 fits the text to the surface and 1 keeps it flat. Despite its name, emboss = true
    // engraves: the tests compare it with a difference, and false with a union. The target is an
    // object id, left at 0 where nothing is attached.
    void SetText(const QString& text, int mode = 0, bool emboss = false, int target = 0)
    {
        auto* block = new Text3DParameters();
        block->text = text;
        block->font = QFont("DejaVu Sans");
        block->font.setPointSizeF(60.0);
        block->mode = mode;
        block->emboss = emboss;
        block->targetObject = target;
        // SetParameters takes over the new block and hands back a pointer that is the caller's to
        // delete; deleting null would do nothing.
        delete scene->GetText3D().SetParameters(block);
    }

    std::unique_ptr<Tovo::Geometry::Geometry> scene;
};

// Copies the vertex positions in the object's own coordinates, without its matrix, so that a later
// state can be compared exactly with this one even if the mesh is changed in place.
std::vector<Point> Positions(const GeometryObject& object)
{
    std::vector<Point> positions;
    for (int v = 0; v < object.GetVertexCount(); ++v)
        positions.push_back(object.GetVertices()[v].position);
    return positions;
}

TEST_F(Text3DAgainstCgal, GlyphSolidsAreClosedAndEncloseCgalsVolume)
{
    // The texts range from outlines with holes (A, B, 8) through a sign made of nested parts to a
    // word, whose letters all end up in one mesh.
    for (const char* text : {"A", "B", "8", "0", "g", "\u00ae", "Velistra"}) {
        SCOPED_TRACE(text);
        SetText(QString::fromUtf8(text));
        const GeometryObject& mesh = *scene->GetText3D().GetMesh();
        const CgalMesh solid = ToCgal(mesh);
        // Fatal, unlike the checks after it, because orientation and enclosed volume only have a
        // meaning for a closed mesh.
        ASSERT_TRUE(CGAL::is_closed(solid));
        EXPECT_FALSE(PMP::does_self_intersect(solid));
        EXPECT_TRUE(PMP::is_outward_oriented(solid));
        EXPECT_TRUE(Tovo::Geometry::HasSceneOrientation(mesh.GetSignedVolume()));
        const double volume = PMP::volume(solid);
        // The scene's winding gives a negative signed volume for a solid that CGAL sees as
        // outward: where CGAL measures 500, GetSignedVolume gives -500, hence the minus. The
        // tolerance is relative, so it suits a single letter as well as a word.
        EXPECT_NEAR(-mesh.GetSignedVolume(), volume, 1e-6 * volume);
    }
}

TEST_F(Text3DAgainstCgal, AttachedTextMatchesCorefinementAndIsOneUndoStep)
{
    struct Case {
        const char* name;
        int mode;
        bool emboss;
    };
    const Case cases[] = {{"fit, united", 0, false}, {"fit, engraved", 0, true}, {"flat, united", 1, false},
                          {"flat, engraved", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        NewScene();
        GeometryObject* block = Tovo::Test::AddOperand(*scene, L"Block");
        // A block of 60 x 40 x 10 has the volume 24000 that the engraving and uniting checks below
        // start from.
        ASSERT_TRUE(Tovo::Test::MakeBox(*block, Point(0, 0, 0), Point(60, 40, 10)));
        const int blockId = block->GetObjectId();
        const std::vector<Point> blockPositions = Positions(*block);
        SetText("A8", c.mode, c.emboss, blockId);
        // Seen from above in the scene's mirrored view: the text's front faces up, over the top.
        Tovo::Math::Matrix view;
        view.RotateX(180.0f);
        // The middle of the block's top face, z = 10.
        scene->GetText3D().Place(view, Point(30, 20, 10));
        GeometryObject* text = scene->GetText3D().GetMesh();
        const std::vector<Point> textPositions = Positions(*text);
        const Tovo::Math::Matrix textPlacement = text->GetParameters()->objectMatrix;
        // Drops whatever the set-up recorded, so that after a single Undo an empty history proves
        // the attachment was one step.
        HistoryManager::GetInstance()->ClearHistory();

        ASSERT_TRUE(scene->GetText3D().AttachToObject(nullptr));
        GeometryObject* combined = scene->GetGeometryObject(blockId);
        ASSERT_NE(combined, nullptr);
        // The result is a new object under the block's old id. The old block leaves the scene but
        // stays alive for Undo, which is why its pointer can still be read below.
        EXPECT_NE(combined, block);
        EXPECT_FALSE(text->GetParameters()->visible);

        // CGAL's corefinement of the block and the bent text, which the text mesh now holds in
        // scene coordinates.
        CgalMesh first = ToCgal(*block, block->GetWorldMatrix());
        // Corefinement also refines its two input meshes, so it works on these copies and not on
        // the scene's objects.
        CgalMesh second = ToCgal(*text, text->GetWorldMatrix());
        CgalMesh expected;
        // Both functions return false if the result can't be built as a proper mesh, and the
        // comparison would then have nothing to go by.
        ASSERT_TRUE(c.emboss ? PMP::corefine_and_compute_difference(first, second, expected)
                             : PMP::corefine_and_compute_union(first, second, expected));
        const CgalMesh result = ToCgal(*combined, combined->GetWorldMatrix());
        ASSERT_TRUE(CGAL::is_closed(result));
        EXPECT_FALSE(PMP::does_self_intersect(result));
        EXPECT_TRUE(PMP::is_outward_oriented(result));
        EXPECT_NEAR(PMP::volume(result), PMP::volume(expected), 1e-4 * PMP::volume(expected));
        // Area is compared as well, since a misplaced or differently bent text could still give
        // the same volume.
        EXPECT_NEAR(PMP::area(result), PMP::area(expected), 1e-4 * PMP::area(expected));
        // Engraving takes volume away, uniting adds it.
        if (c.emboss)
            EXPECT_LT(PMP::volume(result), 24000.0 - 1.0);
        else
            EXPECT_GT(PMP::volume(result), 24000.0 + 1.0);
        const double combinedVolume = PMP::volume(result);
        const int combinedFaces = combined->GetFaceCount();

        // One step gives back the block and the text where it was.
        HistoryManager::GetInstance()->Undo();
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        // Undo must put back the same object, not an equal copy, so pointers are compared.
        ASSERT_EQ(scene->GetGeometryObject(blockId), block);
        EXPECT_EQ(Positions(*block), blockPositions);
        // The attachment bent the text mesh in place into scene coordinates, so both its vertices
        // and its matrix have to return, bit for bit.
        EXPECT_EQ(Positions(*text), textPositions);
        EXPECT_TRUE(text->GetParameters()->visible);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(text->GetParameters()->objectMatrix.m[k], textPlacement.m[k]);

        HistoryManager::GetInstance()->Redo();
        GeometryObject* again = scene->GetGeometryObject(blockId);
        // Redo reinstates the object built the first time, which is why the volume tolerance below
        // can be 1e-9 where the comparison with CGAL allowed 1e-4.
        ASSERT_EQ(again, combined);
        EXPECT_EQ(again->GetFaceCount(), combinedFaces);
        EXPECT_NEAR(PMP::volume(ToCgal(*again, again->GetWorldMatrix())), combinedVolume, 1e-9 * combinedVolume);
        EXPECT_FALSE(text->GetParameters()->visible);
    }
}

// An attachment that fails must leave no trace: the block keeps its place under its id, the text
// keeps its unbent vertices and its matrix, and no undo step appears.
TEST_F(Text3DAgainstCgal, FailedAttachmentLeavesTextBlockAndHistory)
{
    GeometryObject* block = Tovo::Test::AddOperand(*scene, L"Block");
    ASSERT_TRUE(Tovo::Test::MakeBox(*block, Point(0, 0, 0), Point(20, 20, 10)));
    SetText("Velistra", 0, true, block->GetObjectId());
    Tovo::Math::Matrix view;
    view.RotateX(180.0f);
    // The text runs past the block's edge.
    scene->GetText3D().Place(view, Point(15, 10, 10));
    GeometryObject* text = scene->GetText3D().GetMesh();
    const std::vector<Point> textPositions = Positions(*text);
    const Tovo::Math::Matrix textPlacement = text->GetParameters()->objectMatrix;
    // Without this, steps from the set-up could make CanUndo true at the end even though the
    // failed attachment recorded nothing.
    HistoryManager::GetInstance()->ClearHistory();

    EXPECT_FALSE(scene->GetText3D().AttachToObject(nullptr));
    EXPECT_EQ(scene->GetGeometryObject(block->GetObjectId()), block);
    EXPECT_EQ(Positions(*text), textPositions);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(text->GetParameters()->objectMatrix.m[k], textPlacement.m[k]);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

} // namespace
