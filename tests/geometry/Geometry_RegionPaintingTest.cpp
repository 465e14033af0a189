// Region notes painted on the meshes: creating notes (keys, colours, undo), entering painting,
// and brush strokes picked on a jaw slab through the view as the 3D view picks, one undo step
// per stroke.
#include "tests/geometry/FacingJawsMesh.h"
#include "tests/geometry/SceneFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/utils/NamedColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tovo::Geometry::Face;
using Tovo::Geometry::GeometryObject;
using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Matrix;
using Tovo::Math::Point;

constexpr int JawId = 0x10000;

/// Flag words of every face of the mesh, in face order.
std::vector<std::uint16_t> FlagWords(const GeometryObject& object)
{
    std::vector<std::uint16_t> flags;
    for (int f = 0; f < object.GetFaceCount(); ++f)
        flags.push_back(object.GetFaces()[f].flags);
    return flags;
}

/// Whether a corner of face f lies closer than radius to p.
bool HasCornerWithin(const GeometryObject& object, int f, const Point& p, float radius)
{
    for (int corner : object.GetFaces()[f].corners) {
        const Point& q = object.GetVertices()[corner].position;
        if (std::hypot(q.x - p.x, q.y - p.y, q.z - p.z) < radius)
            return true;
    }
    return false;
}

class GeometryRegionPainting : public Tovo::Test::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A flat lower jaw slab 9.5 mm square (a grid of 0.5 mm) with its occlusal side at z = 0, as the scene
        // winds its meshes; its faces start smooth, as imported scans are.
        jaw = scene->AddGeometryObject(JawId + 0x100, L"Jaw");
        ASSERT_NE(jaw, nullptr);
        Tovo::Test::JawSlab slab;
        slab.height = [](float, float) { return 0.0f; };
        ASSERT_TRUE(Tovo::Test::BuildJawSlab(*jaw, slab));
        scene->SetNotesTabActive(true);
        // The view looks down the z axis at 1/20 scale; nearer points have smaller depth.
        view.Scale(0.05, 0.05, -0.05);
        HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
    }

    /// Picks the mesh under the normalised view point and hands the hit on as the 3D view does.
    bool Brush(float x, float y)
    {
        GeometryObjectPoint hit;
        if (!scene->PickObjectPoint(x, y, view, hit, JawId + 0x100, JawId + 0x100))
            return false;
        lastHit = hit;
        return scene->AddGeometryObjectPoint(hit);
    }

    /// A new note, shown as the notes list shows it (new notes start hidden); its key.
    std::uint8_t AddShownNote(const std::wstring& title)
    {
        const std::uint8_t key = scene->AddRegionNote(title, 0, 0, 0, false, 0);
        scene->GetRegionNote(key)->SetStoredVisible(true);
        return key;
    }

    /// Indices of the faces painted for key.
    std::vector<int> PaintedFaces(std::uint8_t key) const
    {
        std::vector<int> painted;
        for (int f = 0; f < jaw->GetFaceCount(); ++f) {
            const std::uint16_t flags = jaw->GetFaces()[f].flags;
            if ((flags & Face::SegmentFlag) && (flags >> 8) == key)
                painted.push_back(f);
        }
        return painted;
    }

    GeometryObject* jaw = nullptr;
    Matrix view;
    GeometryObjectPoint lastHit;
};

TEST_F(GeometryRegionPainting, NewNoteEntersPaintingAsOneUndoStep)
{
    scene->GetParameters().planePoints.push_back(Point(1, 2, 3));
    const std::uint8_t key = scene->AddRegionNote(L"Lesion", 1.0f, 2.0f, 3.0f, true, 0x80FF0000u);
    ASSERT_EQ(scene->GetRegionNotes().size(), 1u);
    Tovo::Notes::RegionNote* note = scene->GetRegionNote(key);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetTitle(), L"Lesion");
    EXPECT_EQ(note->GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(note->GetColor().b, 1.0f);
    EXPECT_FLOAT_EQ(note->GetColor().r, 0.0f);
    EXPECT_NEAR(note->GetColor().a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(scene->GetParameters().pickMode, 22);
    EXPECT_EQ(scene->GetParameters().currentRegionId, key);
    EXPECT_TRUE(scene->GetParameters().planePoints.empty());
    EXPECT_EQ(recorder.Count("StateModified"), 1);

    HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(scene->GetRegionNotes().empty());
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(scene->GetParameters().planePoints.size(), 1u);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(scene->GetRegionNote(key), note);
    EXPECT_EQ(scene->GetParameters().pickMode, 22);
}

TEST_F(GeometryRegionPainting, NotesWithoutAColourTakeTheLastNotesColourOrTheFirstNamedOne)
{
    const std::uint8_t first = scene->AddRegionNote(L"First", 0, 0, 0, false, 0);
    // The palette goes round in 21 entries: the 21st entry after the note's is the note's own.
    std::wstring name;
    for (int i = 0; i < 20; ++i)
        Tovo::Utils::NextNamedColor(name);
    Tovo::Math::Color named;
    named.SetRGB(static_cast<std::uint32_t>(Tovo::Utils::NextNamedColor(name)));
    EXPECT_EQ(scene->GetRegionNote(first)->GetColor().ToRGB(), named.ToRGB());

    const std::uint8_t given = scene->AddRegionNote(L"Given", 0, 0, 0, true, 0xFF00FF00u);
    const std::uint8_t third = scene->AddRegionNote(L"Third", 0, 0, 0, false, 0);
    // The first note's key 0 is a real key, told apart from the refusal.
    EXPECT_EQ(std::vector<int>({first, given, third}), std::vector<int>({0, 1, 2}));
    EXPECT_NE(first, Tovo::Geometry::Geometry::NoRegionNoteKey);
    EXPECT_EQ(scene->GetRegionNote(third)->GetColor().ToRGB(), scene->GetRegionNote(given)->GetColor().ToRGB());
    EXPECT_EQ(scene->GetParameters().currentRegionId, third);
}

TEST_F(GeometryRegionPainting, FullNoteMapCreatesNothingAndAnswersAKeyNoNoteCanHave)
{
    for (int key = 0; key <= 254; ++key)
        scene->GetRegionNotes()[static_cast<std::uint8_t>(key)] = new Tovo::Notes::RegionNote(scene.get());
    const std::uint8_t refused = scene->AddRegionNote(L"One too many", 0, 0, 0, false, 0);
    EXPECT_EQ(refused, Tovo::Geometry::Geometry::NoRegionNoteKey);
    // The answer must not name a note the caller would then paint with or remove.
    EXPECT_NE(scene->GetRegionNote(0), nullptr);
    EXPECT_EQ(scene->GetRegionNote(refused), nullptr);
    EXPECT_EQ(scene->GetRegionNotes().size(), 255u);
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GeometryRegionPainting, StartPaintingChoosesTheNoteAsOneUndoStep)
{
    scene->GetRegionNotes()[7] = new Tovo::Notes::RegionNote(scene.get());
    scene->GetParameters().cutPolylinePoints.push_back(Point(0, 0, 0));
    scene->StartRegionPainting(7);
    EXPECT_EQ(scene->GetParameters().pickMode, 22);
    EXPECT_EQ(scene->GetParameters().currentRegionId, 7);
    EXPECT_TRUE(scene->GetParameters().cutPolylinePoints.empty());
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene->GetParameters().pickMode, 0);
    EXPECT_EQ(scene->GetParameters().currentRegionId, 0);
    EXPECT_EQ(scene->GetParameters().cutPolylinePoints.size(), 1u);
}

TEST_F(GeometryRegionPainting, StrokePaintsFacesNearThePickedPointsAndUndoesAsOneStep)
{
    const std::uint8_t key = AddShownNote(L"Caries");
    const std::vector<std::uint16_t> before = FlagWords(*jaw);
    HistoryManager::GetInstance()->ClearHistory();

    // Picks off the grid's edges (a pick exactly on an edge finds no face).
    ASSERT_TRUE(Brush(0.213f, 0.171f));
    // The pick lands on the occlusal side under the cursor.
    EXPECT_NEAR(lastHit.point.x, 4.26f, 1e-3);
    EXPECT_NEAR(lastHit.point.y, 3.42f, 1e-3);
    EXPECT_NEAR(lastHit.point.z, 0.0f, 1e-3);
    const Point firstPoint = lastHit.point;
    EXPECT_TRUE(scene->IsRegionStrokeOpen());
    EXPECT_EQ(scene->GetMouseActionCode(), 8);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "the stroke is still open";
    ASSERT_TRUE(Brush(0.31f, 0.28f));
    const Point secondPoint = lastHit.point;
    ASSERT_TRUE(Brush(0.31f, 0.28f));
    EXPECT_TRUE(jaw->IsMeshChanged());

    // Exactly the faces with a corner within 1.5 mm of a brush point carry the key; the other
    // bits of every face stay as they were.
    const std::vector<int> painted = PaintedFaces(key);
    EXPECT_FALSE(painted.empty());
    for (int f = 0; f < jaw->GetFaceCount(); ++f) {
        const bool near = HasCornerWithin(*jaw, f, firstPoint, 1.5f) || HasCornerWithin(*jaw, f, secondPoint, 1.5f);
        const std::uint16_t flags = jaw->GetFaces()[f].flags;
        EXPECT_EQ((flags & Face::SegmentFlag) != 0, near) << "face " << f;
        EXPECT_EQ(flags & 0x00FD, before[f] & 0x00FD) << "face " << f;
    }

    scene->EndRegionStroke();
    EXPECT_FALSE(scene->IsRegionStrokeOpen());
    EXPECT_EQ(scene->GetMouseActionCode(), 0);
    ASSERT_TRUE(HistoryManager::GetInstance()->CanUndo());
    const std::vector<std::uint16_t> after = FlagWords(*jaw);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(FlagWords(*jaw), before);
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "one stroke, one step";
    HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(FlagWords(*jaw), after);
}

TEST_F(GeometryRegionPainting, RepaintingWithAnotherKeyOverwritesAndUndoesBackToTheFirstKey)
{
    const std::uint8_t first = AddShownNote(L"First");
    const std::uint8_t second = AddShownNote(L"Second");
    const std::vector<std::uint16_t> unpainted = FlagWords(*jaw);

    scene->StartRegionPainting(first);
    ASSERT_TRUE(Brush(0.213f, 0.171f));
    scene->EndRegionStroke();
    const std::vector<int> firstFaces = PaintedFaces(first);
    const std::vector<std::uint16_t> firstFlags = FlagWords(*jaw);

    scene->StartRegionPainting(second);
    ASSERT_TRUE(Brush(0.213f, 0.171f));
    scene->EndRegionStroke();
    EXPECT_TRUE(PaintedFaces(first).empty());
    EXPECT_EQ(PaintedFaces(second), firstFaces);

    HistoryManager::GetInstance()->Undo(); // the second stroke
    EXPECT_EQ(FlagWords(*jaw), firstFlags);
    HistoryManager::GetInstance()->Undo(); // choosing the second note
    HistoryManager::GetInstance()->Undo(); // the first stroke
    EXPECT_EQ(FlagWords(*jaw), unpainted);
}

TEST_F(GeometryRegionPainting, CornerWithinReachPaintsAFaceThatDoesNotHoldThePoint)
{
    // Two triangles along x: face 0 spans x 0..1, face 1 spans x 3..4.
    GeometryObject* strip = scene->AddGeometryObject(JawId + 0x200, L"Strip");
    ASSERT_NE(strip, nullptr);
    strip->CreateVertices(6);
    strip->CreateFaces(2);
    const Point corners[] = {Point(0, 0, 0), Point(1, 0, 0), Point(0, 1, 0),
                             Point(3, 0, 0), Point(4, 0, 0), Point(3, 1, 0)};
    for (int v = 0; v < 6; ++v)
        strip->GetVertices()[v].position = corners[v];
    strip->GetFaces()[0] = Face(0, 2, 1);
    strip->GetFaces()[1] = Face(3, 5, 4);
    strip->RecalculateGeometry();
    scene->GetRegionNotes()[5] = new Tovo::Notes::RegionNote(scene.get());
    scene->GetRegionNote(5)->SetStoredVisible(true);
    scene->StartRegionPainting(5);

    struct Case {
        const char* name;
        Point point;
        bool face0;
        bool face1;
    };
    const Case cases[] = {
        {"1.0 from a corner of each face", Point(2.0f, 0.0f, 0.0f), true, true},
        {"just out of reach of both", Point(2.0f, -1.2f, 0.0f), false, false},
        {"1.4 below face 0, outside it", Point(1.0f, -1.4f, 0.0f), true, false},
        {"exactly 1.5 from face 0's corner", Point(1.0f, -1.5f, 0.0f), false, false},
        {"above face 0, within reach", Point(0.2f, 0.2f, 1.4f), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int f = 0; f < 2; ++f)
            strip->GetFaces()[f].flags = 0;
        ASSERT_TRUE(scene->PaintRegionFaces(GeometryObjectPoint(c.point, JawId + 0x200, 0)));
        EXPECT_EQ((strip->GetFaces()[0].flags & Face::SegmentFlag) != 0, c.face0);
        EXPECT_EQ((strip->GetFaces()[1].flags & Face::SegmentFlag) != 0, c.face1);
    }
    scene->EndRegionStroke();
}

TEST_F(GeometryRegionPainting, HiddenNoteOrNoMeshOrAnotherTabRefusesThePaint)
{
    // A new note starts hidden until the notes list shows it.
    const std::uint8_t key = scene->AddRegionNote(L"Hidden", 0, 0, 0, false, 0);
    const std::vector<std::uint16_t> before = FlagWords(*jaw);
    ASSERT_FALSE(scene->GetRegionNote(key)->IsVisible());
    EXPECT_FALSE(Brush(0.213f, 0.171f));
    EXPECT_FALSE(scene->IsRegionStrokeOpen());
    scene->GetRegionNote(key)->SetStoredVisible(true);

    EXPECT_FALSE(scene->PaintRegionFaces(GeometryObjectPoint(Point(4, 4, 0), 0x7777, 0)));
    EXPECT_FALSE(scene->IsRegionStrokeOpen());

    // Pick mode 22 takes mesh points only while the notes tab shows.
    scene->SetNotesTabActive(false);
    EXPECT_FALSE(Brush(0.213f, 0.171f));
    EXPECT_EQ(FlagWords(*jaw), before);

    HistoryManager::GetInstance()->ClearHistory();
    scene->EndRegionStroke();
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo()) << "no stroke, no step";
}

} // namespace
