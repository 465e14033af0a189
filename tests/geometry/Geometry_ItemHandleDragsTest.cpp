// The handles of region notes, arches, Fiorelli curves and the cone and tooth axes of bracket
// teeth, picked and dragged without a window (cursor positions and a view matrix as the 3D view
// passes them): a press grabs the handle under the cursor only while its tool is on, a hover
// stores no drag target, each drag ends where an independent numpy computation of the same drag
// puts the handle, and each drag is one undo step undone and redone exactly.

#include "SceneFixture.h"

#include "tests/support/TestSupport.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/contours/ToothContour.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Matrix.h"
#include "tovo/math/Vector.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/notes/RegionNote.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using History::HistoryManager;
using Math::Matrix;
using Math::Point;
using Math::Vector;

// Axis masks of the numpy drag: one arm, or all three coordinates (a free move).
constexpr int XArm = 1;
constexpr int YArm = 2;
constexpr int ZArm = 4;
// The sum of the three arm bits, 1 + 2 + 4. The single arm values also serve as indices in OnArm
// and as the part that a pick on an axis handle reports.
constexpr int AllAxes = 7;
// Length of the arms of an axis-point handle.
constexpr float AxisArm = 7.0f;
// The drag index the scene reports when a line is grabbed as a whole rather than one of its points
// or teeth. It has to match the scene's own value.
constexpr int WholeLine = 99999;

// Turns a point into the cursor position that lies over it. The depth is dropped because a cursor
// has none, so points behind one another give the same cursor.
Point ScreenPoint(const Point& p, const Matrix& view)
{
    Point q = p.Transform(view);
    q.z = 0.0f;
    return q;
}

// The numpy computation of the end of a drag of a world point in the space that space takes to
// the world, along the axes of mask.
Point NumpyAxisDragEnd(const Matrix& view, const Matrix& space, const Point& start, int mask,
                       const std::vector<Point>& cursors)
{
    // The mask goes to the script as decimal text, "7" for a free move. The start is a world point
    // and so is the result; callers that need jaw coordinates transform it back.
    return RunDragScript(QStringLiteral("axis_drag_end.py"), view, space, start, {QString::number(mask)}, cursors);
}

// Shared ground of the handle tests. Cursors are made by projecting known points with the view,
// Press hands them to the scene's picking, and Drag runs a whole press, move and release. Derived
// fixtures call this SetUp first and then add their items.
class ItemHandleDrags : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A tilted view in which the three arms of a handle point three ways on the screen, and a
        // scene matrix that is no identity, so that every space of a drag counts.
        view.Scale(0.02, 0.02, 0.02);
        view.RotateX(60.0f);
        view.RotateZ(30.0f);
        Matrix& sceneMatrix = Parameters().sceneMatrix;
        sceneMatrix.Translate(3.0f, -2.0f, 1.0f);
        sceneMatrix.RotateZ(20.0f);
        // The mandible and tooth 11 lie away from their modelled place, the tooth turned.
        mandiblePlacement.Translate(0.0f, 0.0f, -8.0f);
        // The mesh gets a copy of the member, and JawSpace multiplies by the member. A change to
        // one without the other would shift the expected positions of the lower jaw.
        Mesh(MandibleModelId)->GetParameters()->objectMatrix = mandiblePlacement;
        Mesh(ToothElevenId)->GetParameters()->objectMatrix.Translate(4.0f, 1.0f, 2.0f);
        Mesh(ToothElevenId)->GetParameters()->objectMatrix.RotateX(25.0f);
    }

    Geometry::GeometryParameters& Parameters() { return scene->GetParameters(); }

    // view x jaw space: the spaces the jaws' arches are seen in.
    Matrix JawView(bool upper) const
    {
        // The factor multiplied last acts on a point first, so a jaw point goes through the jaw's
        // space and then through the view.
        Matrix m = view;
        m.Multiply(JawSpace(upper));
        return m;
    }

    // Jaw space to the world: the scene matrix, the registration shown, and for the lower jaw the
    // mandible's placement.
    Matrix JawSpace(bool upper) const
    {
        // The order matters: a lower jaw point is placed by the mandible's matrix first, then
        // registered, then carried by the scene matrix. The upper jaw has no placement of its own
        // here.
        Matrix m = scene->GetParameters().sceneMatrix;
        m.Multiply(registration);
        if (!upper)
            m.Multiply(mandiblePlacement);
        return m;
    }

    Matrix mandiblePlacement;
    // The registration of the jaws onto the base points while it is shown (none by default).
    Matrix registration;

    // Asks the scene for the object's matrix, whereas JawSpace builds its product by hand.
    Matrix WorldOf(int id) const
    {
        Matrix world;
        scene->GetObjectMatrix(world, id);
        return world;
    }

    // The view's size goes along with the normalised cursor because some reaches, such as that of
    // a note's label, are given in pixels.
    bool Press(const Point& cursor, bool hover)
    {
        return scene->PickDragHandle(cursor.x, cursor.y, view, ViewWidth, ViewHeight, hover);
    }

    // Presses at the first cursor, moves through the others and releases.
    void Drag(const std::vector<Point>& cursors)
    {
        // A failed assertion here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(Press(cursors[0], false));
        // Each call gets the previous and the current cursor, and only the first is flagged as the
        // start. Three cursors therefore make two moves.
        for (std::size_t i = 1; i < cursors.size(); ++i)
            scene->MouseDrag(view, cursors[i - 1], cursors[i], i == 1);
        scene->MouseDragEnd();
        // Kind 0 means that no handle is held, so the release has to drop the target.
        EXPECT_EQ(scene->GetDragKind(), 0);
    }

    // The cursor on the middle of arm (XArm, YArm, ZArm) of the handle of world point p.
    Point OnArm(const Point& p, int arm) const
    {
        // Indexed by the arm's mask, so slots 0 and 3 are fillers and only 1, 2 and 4 are valid;
        // AllAxes would read past the end. The x and y arms point to the negative side and the z
        // arm to the positive. Half an arm is 3.5, so ZArm gives the point shifted by (0, 0, 3.5).
        const Vector arms[5] = {Vector(), Vector(Point(-AxisArm, 0, 0)), Vector(Point(0, -AxisArm, 0)), Vector(),
                                Vector(Point(0, 0, AxisArm))};
        return ScreenPoint(p + arms[arm] * 0.5f, view);
    }

    // What a press or hover stored.
    struct Stored {
        bool result;
        // The type of the held handle: 3 a region note, 4 and 5 the upper and lower arch, 6 a cone
        // axis, 14 a tooth axis, 15 and 16 the upper and lower Fiorelli curve, 0 nothing.
        int kind;
        // Which one of its kind is held: the note's place in key order, the tooth, the point, or
        // WholeLine.
        int index;
        // The arm for axis handles, 2 for a curve point or a tooth segment, 0 for whole lines and
        // notes. Unlike kind and index, a hover sets it too.
        int part;
    };
    // Presses without releasing, so the target stays for the next call. Cases that expect kind 0
    // after a case that grabbed something therefore also check that a miss clears the old target.
    Stored PressAndRead(const Point& cursor, bool hover)
    {
        const bool result = Press(cursor, hover);
        return {result, scene->GetDragKind(), scene->GetDragIndex(), scene->GetHoveredFrameHandle()};
    }

    // The index has a meaning only while something is held. With kind 0 it is not compared, and
    // the 0 in those table rows is a filler.
    void ExpectStored(const Stored& stored, const Stored& expected)
    {
        EXPECT_EQ(stored.result, expected.result);
        EXPECT_EQ(stored.kind, expected.kind);
        if (expected.kind != 0) {
            EXPECT_EQ(stored.index, expected.index);
        }
        EXPECT_EQ(stored.part, expected.part);
    }

    Matrix view;
};

// ---- Region notes ----

class RegionNoteHandles : public ItemHandleDrags {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since it makes the scene that the notes are attached to.
        ItemHandleDrags::SetUp();
        // Three notes in key order; the last two share their anchor.
        const Point anchors[3] = {Point(-0.5f, 0.2f, 0.0f), Point(0.3f, -0.4f, 0.0f), Point(0.3f, -0.4f, 0.0f)};
        for (std::uint8_t key = 0; key < 3; ++key) {
            auto* note = new Notes::RegionNote(scene.get());
            note->SetTitle(L"Note " + std::to_wstring(key));
            note->SetStoredText(L"Text");
            note->SetStoredVisible(true);
            note->SetStoredPosition(anchors[key]);
            // The keys are 0, 3 and 6, so a note's place in the order differs from its key. The
            // last note is expected as index 2, which a pick returning the key 6 would fail.
            scene->GetRegionNotes()[static_cast<std::uint8_t>(key * 3)] = note;
        }
        scene->SetNotesTabActive(true);
        HistoryManager::GetInstance()->ClearHistory();
    }

    // Takes the key, not the place in the order: Note(3) is the second note.
    Notes::RegionNote* Note(std::uint8_t key) { return scene->GetRegionNotes()[key]; }
};

TEST_F(RegionNoteHandles, PressGrabsTheLastNoteUnderTheCursorOnlyInTheNotesTab)
{
    // A label reaches 20 pixels below its anchor: 0.05 in an 800 x 600 view's normalised y.
    struct Case {
        const char* name;
        bool tab;
        Point cursor;
        bool hover;
        Stored expected;
    };
    // The cursors 0.04 and 0.1 below the first anchor lie on either side of the label's reach. At
    // the shared anchor the second and third notes both match, and the later one has to win.
    const Case cases[] = {
        {"first note", true, Point(-0.5f, 0.2f, 0), false, {true, 3, 0, 0}},
        {"just below its anchor", true, Point(-0.5f, 0.16f, 0), false, {true, 3, 0, 0}},
        {"shared anchor: the last note", true, Point(0.3f, -0.4f, 0), false, {true, 3, 2, 0}},
        {"beside every note", true, Point(0.9f, 0.9f, 0), false, {false, 0, 0, 0}},
        {"below the label", true, Point(-0.5f, 0.1f, 0), false, {false, 0, 0, 0}},
        {"notes tab off", false, Point(-0.5f, 0.2f, 0), false, {false, 0, 0, 0}},
        {"hover stores no target", true, Point(-0.5f, 0.2f, 0), true, {true, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->SetNotesTabActive(c.tab);
        ExpectStored(PressAndRead(c.cursor, c.hover), c.expected);
    }
    // Picking alone, whether it hits, misses or hovers, leaves no undo step.
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

TEST_F(RegionNoteHandles, DragCarriesTheAnchorWithTheCursorInOneStep)
{
    // The cursors carry changing depths, from 0.3 to 0.7, to show that none of it reaches the
    // anchor.
    const std::vector<Point> cursors{Point(-0.5f, 0.2f, 0.3f), Point(-0.45f, 0.3f, 0.1f), Point(-0.2f, 0.35f, 0.0f),
                                     Point(-0.25f, 0.5f, 0.7f)};
    Drag(cursors);
    // The anchor moves by the cursor's whole motion in the view plane and keeps no depth.
    const Point expected(-0.5f + 0.25f, 0.2f + 0.3f, 0.0f);
    ExpectPointNear(Note(0)->GetPosition(), expected, 1e-6f);
    // A tolerance of zero, as a note that is not dragged must keep its exact position.
    ExpectPointNear(Note(3)->GetPosition(), Point(0.3f, -0.4f, 0.0f), 0.0f);
    // The lambda reads the note afresh after each undo and redo, while the two lists are fixed
    // before the call and hold the states to compare with.
    ExpectOneStepUndoRedo([&] { return std::vector<Point>{Note(0)->GetPosition()}; }, {Point(-0.5f, 0.2f, 0)},
                          {Note(0)->GetPosition()});
}

// The cursor travels -0.8 in x, which would take the anchor from -0.5 to -1.3. It stops at -1.0,
// while y still follows the cursor to 0.25.
TEST_F(RegionNoteHandles, DragPastTheLeftEdgeStopsTheAnchorThere)
{
    Drag({Point(-0.5f, 0.2f, 0), Point(-0.9f, 0.2f, 0), Point(-1.3f, 0.25f, 0)});
    ExpectPointNear(Note(0)->GetPosition(), Point(-1.0f, 0.25f, 0.0f), 1e-6f);
}

// ---- Arches and Fiorelli curves ----

class ArchHandles : public ItemHandleDrags {
protected:
    void SetUp() override
    {
        ItemHandleDrags::SetUp();
        for (Arches::Arch* arch : {Arch(true), Arch(false)}) {
            auto form = std::make_unique<Arches::ArchForm>();
            form->points = {Point(-20, 0, 0), Point(0, 12, 0), Point(20, 0, 0)};
            // The raw pointer has to be taken before the move in the next line, which leaves the
            // local unique_ptr empty. The list of forms then owns the form and the parameters only
            // point to it.
            arch->GetParameters().form = form.get();
            arch->GetForms().push_back(std::move(form));
        }
        // Gives the lower arch a matrix of its own, so a cursor computed without the arch's matrix
        // would miss its line.
        Arch(false)->GetParameters().rotation = Point(0.0f, 0.0f, 15.0f);
        // The jaws shown registered, turned 30 degrees about z: three points of no mesh (taken as
        // stored) around the origin onto the same points turned.
        registration.RotateZ(30.0f);
        // The three points have their centroid at the origin (6 - 3 - 3 = 0 and 4 - 4 = 0), so the
        // registration onto their turned copies is a pure rotation with no shift. Both lists are
        // filled in the same order because they are matched pair by pair.
        for (const Point& p : {Point(6, 0, 0), Point(-3, 4, 0), Point(-3, -4, 0)}) {
            Parameters().comparisonPoints.emplace_back(p, -1);
            Parameters().basePoints.emplace_back(p.Transform(registration));
        }
        scene->SetSuperimpositionShown(true);
        for (bool upper : {true, false})
            scene->GetFiorelliArch().GetCurve(upper) = FiorelliCurve(upper);
    }

    Arches::Arch* Arch(bool upper)
    {
        // The two getters return pointers to different classes; casting one to the base gives the
        // conditional a common type.
        return upper ? static_cast<Arches::Arch*>(scene->GetMaxillaArch()) : scene->GetMandibleArch();
    }

    // The y values of 30 to 42 keep the curves apart from the arch forms, which run from 0 to 12.
    // The result is a new copy each time, so it also serves as the untouched state to compare
    // with.
    static std::vector<Point> FiorelliCurve(bool upper)
    {
        const float z = upper ? 6.0f : 0.0f;
        return {Point(-15, 30, z), Point(0, 42, z), Point(15, 30, z)};
    }

    // The cursor over a point in arch space of a jaw's arch.
    Point OnArch(bool upper, const Point& p)
    {
        // Arch points need three steps to the screen: the arch's matrix, the jaw's space and the
        // view. Fiorelli points are stored in jaw space and skip the first.
        Matrix m = JawView(upper);
        m.Multiply(Arch(upper)->GetMatrix());
        return ScreenPoint(p, m);
    }

    Point OnFiorelli(bool upper, const Point& p) { return ScreenPoint(p, JawView(upper)); }

    // The position is in jaw space, so tests carry it through JawSpace before comparing it with
    // world points.
    Point Position(bool upper) { return Arch(upper)->GetParameters().position; }
};

TEST_F(ArchHandles, ArchLinesAreHandlesInTheArchesTabOrWithBothEditingSwitches)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        bool upper;
        Point onForm;
        Stored expected;
    };
    // Halfway along the first stretch of the form, from (-20, 0) to (0, 12). The lower case uses
    // (10, 6), the middle of the second stretch. Both are clear of the form's points.
    const Point middle(-10, 6, 0);
    const Case cases[] = {
        {"upper arch line", [&] { scene->SetArchesTabShown(true); }, true, middle, {true, 4, WholeLine, 0}},
        {"lower arch line", [&] { scene->SetArchesTabShown(true); }, false, Point(10, 6, 0), {true, 5, WholeLine, 0}},
        {"both editing switches",
         [&] {
             scene->SetArchEditing(true);
             scene->SetOrthodonticEditing(true);
         },
         true, middle, {true, 4, WholeLine, 0}},
        {"arch editing alone", [&] { scene->SetArchEditing(true); }, true, middle, {false, 0, 0, 0}},
        {"orthodontic editing alone", [&] { scene->SetOrthodonticEditing(true); }, true, middle, {false, 0, 0, 0}},
        {"beyond the form's end", [&] { scene->SetArchesTabShown(true); }, true, Point(-26, -9, 0), {false, 0, 0, 0}},
        {"locked arch",
         [&] {
             scene->SetArchesTabShown(true);
             Arch(true)->GetParameters().locked = true;
         },
         true, middle, {false, 0, 0, 0}},
        {"no form",
         [&] {
             scene->SetArchesTabShown(true);
             Arch(true)->GetParameters().form = nullptr;
         },
         true, middle, {false, 0, 0, 0}},
        {"maxilla hidden",
         [&] {
             scene->SetArchesTabShown(true);
             scene->SetJawsVisible(false, true);
         },
         true, middle, {false, 0, 0, 0}},
        {"hover stores no target", [&] { scene->SetArchesTabShown(true); }, true, middle, {true, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // The hover is chosen by the case's name, so renaming that row would silently turn it into
        // a press.
        const bool hover = std::string(c.name) == "hover stores no target";
        ExpectStored(PressAndRead(OnArch(c.upper, c.onForm), hover), c.expected);
        // All cases share one scene, so everything a case may have switched is put back here. The
        // form is found again as the last in the arch's list, where SetUp stored it.
        scene->SetArchesTabShown(false);
        scene->SetArchEditing(false);
        scene->SetOrthodonticEditing(false);
        scene->SetJawsVisible(true, true);
        Arch(true)->GetParameters().locked = false;
        Arch(true)->GetParameters().form = Arch(true)->GetForms().back().get();
    }
}

TEST_F(ArchHandles, ArchDragMovesTheArchInItsJawAsNumpyDoesInOneStep)
{
    scene->SetArchesTabShown(true);
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper" : "lower");
        HistoryManager::GetInstance()->ClearHistory();
        // Starts with the other jaw's arch as the current one, so that the drag has to change it
        // and the undo has to bring it back.
        Parameters().currentArch = Arch(!upper);
        const Point start = Position(upper);
        const Point press = OnArch(upper, Point(upper ? -10.0f : 10.0f, 6.0f, 0.0f));
        const std::vector<Point> cursors{press, press + Vector(Point(0.05f, 0.02f, 0)),
                                         press + Vector(Point(0.12f, -0.07f, 0))};
        // Cleared right before the drag, so that only the notifications of the drag are counted.
        recorder.calls.clear();
        Drag(cursors);
        // The arch's moves do not repaint by themselves.
        EXPECT_EQ(recorder.Count("UpdateDrawing"), 0);
        const Matrix space = JawSpace(upper);
        // The script answers in world space, so the arch's position is taken there through the
        // same jaw space before the two are compared.
        ExpectPointNear(Position(upper).Transform(space),
                        NumpyAxisDragEnd(view, space, start.Transform(space), AllAxes, cursors), 1e-3f);
        EXPECT_EQ(Parameters().currentArch, Arch(upper));
        ExpectOneStepUndoRedo([&] { return std::vector<Point>{Position(upper)}; }, {start}, {Position(upper)});
        // The helper leaves the drag redone, so this checks that redo also makes the dragged arch
        // current again; the Undo that follows checks the opposite way.
        EXPECT_EQ(Parameters().currentArch, Arch(upper));
        HistoryManager::GetInstance()->Undo();
        EXPECT_EQ(Parameters().currentArch, Arch(!upper));
    }
}

TEST_F(ArchHandles, ToothSegmentsArePickedByTheirIndexAndDraggedAsTheirOffsetAsNumpyDoesInOneStep)
{
    scene->SetArchesTabShown(true);
    // Teeth 11, 12, 21, 22 and 31, 32, 41, 42 measured 4 mm wide on their jaws, shown on the arches.
    for (int index : {0, 1, 8, 9, 16, 17, 24, 25}) {
        Measurements::Measurement* tooth = scene->GetToothMeasurement(index);
        // Indices run in eights per quadrant: 0 is tooth 11, 8 is 21, 16 is 31 and 24 is 41. Those
        // below 16 are upper teeth.
        const int id = index < 16 ? MaxillaModelId : MandibleModelId;
        tooth->SetPoint(0, Math::GeometryObjectPoint(Point(0, 0, 0), id, 0));
        tooth->SetPoint(1, Math::GeometryObjectPoint(Point(4, 0, 0), id, 0));
    }
    for (bool upper : {true, false})
        Arch(upper)->GetParameters().showBolton = true;
    HistoryManager::GetInstance()->ClearHistory();
    struct Case {
        const char* name;
        bool upper;
        int tooth;
        bool sideA; // laid out towards the form's end
        // The tooth's offset before the drag. The starts 7.5 and 1.0 lie near the limits 10 and 0,
        // so those two drags can run into them.
        float from;
        float outwards; // cursor travel (view units) along the tooth's screen direction away from the middle
    };
    const Case cases[] = {
        {"upper 22 outwards", true, 9, true, 0.0f, 0.08f},
        {"upper 12 inwards", true, 1, false, 3.0f, -0.03f},
        {"lower 32 outwards past the limit", false, 17, true, 7.5f, 0.12f},
        {"lower 42 inwards past zero", false, 25, false, 1.0f, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        Arches::Arch* arch = Arch(c.upper);
        // The null argument keeps this preparation out of the history; a recorded step would break
        // the one-step check below.
        arch->SetToothOffset(c.tooth, c.from, nullptr);
        const Point position = Position(c.upper);
        // Read after the offset is set, because the tooth's place on the arch depends on it. The
        // points are in jaw space.
        const auto [far, near] = arch->GetToothPositions().at(c.tooth);
        const Point middle = near + (far - near) * 0.5f;
        const Point out = c.sideA ? far : near;
        const Matrix jawView = JawView(c.upper);
        const Point press = ScreenPoint(middle, jawView);
        // A unit direction on the screen, pointing away from the arch's middle. Multiplied by the
        // signed travel of a case it gives the cursor path, and a negative travel leads inwards.
        const Vector direction = Math::Normalized(ScreenPoint(out, jawView) - press);

        ExpectStored(PressAndRead(press, false), {true, c.upper ? 4 : 5, c.tooth, 2});
        const std::vector<Point> cursors{press, press + direction * (0.25f * c.outwards),
                                         press + direction * c.outwards};
        Drag(cursors);
        // The tooth's middle dragged freely in its jaw's space: its offset changes by the length
        // of that drag, within 0-10.
        const Matrix space = JawSpace(c.upper);
        // The script's end point comes back in world space, but the offset is measured in the
        // jaw's units, so the point is taken back through the inverse.
        Matrix back = space;
        ASSERT_TRUE(back.Invert());
        const Point end = NumpyAxisDragEnd(view, space, middle.Transform(space), AllAxes, cursors).Transform(back);
        const float travel = (end - middle).Length();
        // Guards against a drag too short to prove anything. The limits are reached only with more
        // travel, 2.5 from 7.5 up to 10 and 1.0 from 1.0 down to 0.
        ASSERT_GT(travel, 0.5f);
        // The travel is a length without sign, so the case's direction decides whether it is added
        // or subtracted. From 7.5 a travel of 4 would give 11.5 and is held at 10.
        const float expected = c.outwards > 0 ? std::min(10.0f, c.from + travel) : std::max(0.0f, c.from - travel);
        EXPECT_NEAR(arch->GetToothOffset(c.tooth), expected, 1e-3f);
        // Dragging a tooth must leave the arch itself in place, and the other jaw's arch keeps its
        // own offset for the same tooth index.
        ExpectPointNear(Position(c.upper), position, 0.0f);
        EXPECT_EQ(Arch(!c.upper)->GetToothOffset(c.tooth), 0.0f);
        // The offset is wrapped as the x of a point because the undo helper compares lists of
        // points.
        const auto offset = [&] { return std::vector<Point>{Point(arch->GetToothOffset(c.tooth), 0, 0)}; };
        ExpectOneStepUndoRedo(offset, {Point(c.from, 0, 0)}, offset());
        arch->SetToothOffset(c.tooth, 0.0f, nullptr);
    }
}

TEST_F(ArchHandles, ReleaseOfAnArchDragRedoesAShownOcclusionMapAtOnce)
{
    scene->SetArchesTabShown(true);
    for (int map : {Geometry::Geometry::NoDistanceMap, Geometry::Geometry::OcclusionDistanceMap}) {
        SCOPED_TRACE(map);
        Parameters().distanceMapKind = map;
        // Computed in each pass, because the drag of the first pass has already moved the arch.
        const Point press = OnArch(true, Point(-10, 6, 0));
        ASSERT_TRUE(Press(press, false));
        scene->MouseDrag(view, press, press + Vector(Point(0.05f, 0.0f, 0)), true);
        // Cleared between the move and the release, so the counts below belong to the release
        // alone: one repaint with the occlusion map, none without a map, and a state update in
        // both.
        recorder.calls.clear();
        scene->MouseDragEnd();
        EXPECT_EQ(recorder.Count("UpdateDrawing"), map == Geometry::Geometry::OcclusionDistanceMap ? 1 : 0);
        EXPECT_GE(recorder.Count("UpdateState"), 1);
    }
}

TEST_F(ArchHandles, FiorelliPointsAndLinesAreHandlesWhileTheCurvesShowAndTheArchIsIncomplete)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        bool upper;
        Point onCurve;
        bool hover;
        Stored expected;
    };
    // The two switches are needed together; the rows that set only one of them expect no handle.
    const auto shown = [&] {
        scene->SetShowCurves(true);
        scene->SetShowCurvesInGlobalScope(true);
    };
    // (-7.5, 36) and (7.5, 36) are the middles of the curve's two stretches and give WholeLine,
    // while (0, 42) and (15, 30) are its points 1 and 2.
    const Case cases[] = {
        {"upper point", shown, true, Point(0, 42, 6), false, {true, 15, 1, 2}},
        {"upper line", shown, true, Point(-7.5f, 36, 6), false, {true, 15, WholeLine, 0}},
        {"lower point", shown, false, Point(15, 30, 0), false, {true, 16, 2, 2}},
        {"lower line", shown, false, Point(7.5f, 36, 0), false, {true, 16, WholeLine, 0}},
        {"hover keeps the part only", shown, true, Point(0, 42, 6), true, {true, 0, 0, 2}},
        {"curves hidden", [] {}, true, Point(0, 42, 6), false, {false, 0, 0, 0}},
        {"curves switch alone", [&] { scene->SetShowCurves(true); }, true, Point(0, 42, 6), false, {false, 0, 0, 0}},
        {"curves tab shown",
         [&] {
             scene->SetShowCurves(true);
             scene->SetCurvesTabShown(true);
         },
         true, Point(0, 42, 6), false, {true, 15, 1, 2}},
        {"shown everywhere, curves switch off", [&] { scene->SetShowCurvesInGlobalScope(true); }, true,
         Point(0, 42, 6), false, {false, 0, 0, 0}},
        {"complete arch",
         [&] {
             shown();
             // Two points in each of the four lists make the arch complete, and the curves then
             // stop being handles.
             for (int list = 0; list < 4; ++list)
                 scene->GetFiorelliArch().GetToothPoints(list) = {Point(0, 0, 0), Point(1, 0, 0)};
         },
         true, Point(0, 42, 6), false, {false, 0, 0, 0}},
        {"mandible hidden",
         [&] {
             shown();
             scene->SetJawsVisible(true, false);
         },
         false, Point(15, 30, 0), false, {false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        ExpectStored(PressAndRead(OnFiorelli(c.upper, c.onCurve), c.hover), c.expected);
        scene->SetShowCurves(false);
        scene->SetCurvesTabShown(false);
        scene->SetShowCurvesInGlobalScope(false);
        scene->SetJawsVisible(true, true);
        // Without this the arch would stay complete, and the case after it would be refused for
        // that reason instead of for the hidden mandible.
        for (int list = 0; list < 4; ++list)
            scene->GetFiorelliArch().GetToothPoints(list).clear();
    }
}

TEST_F(ArchHandles, FiorelliDragsMoveAPointOrTheWholeCurveAsNumpyDoesInOneStep)
{
    scene->SetShowCurves(true);
    scene->SetShowCurvesInGlobalScope(true);
    struct Case {
        const char* name;
        bool upper;
        Point onCurve;
        // Indices of the curve points that have to follow the cursor: the grabbed point alone, or
        // all three when the line is grabbed.
        std::vector<int> moved;
    };
    const Case cases[] = {
        {"upper point", true, Point(0, 42, 6), {1}},
        {"lower line", false, Point(-7.5f, 36, 0), {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager::GetInstance()->ClearHistory();
        // A reference to the live curve, so it shows the dragged state later on, while the next
        // two lines take copies of the state before the drag.
        std::vector<Point>& curve = scene->GetFiorelliArch().GetCurve(c.upper);
        const std::vector<Point> before = curve;
        const std::vector<Point> otherJaw = scene->GetFiorelliArch().GetCurve(!c.upper);
        const Point press = OnFiorelli(c.upper, c.onCurve);
        const std::vector<Point> cursors{press, press + Vector(Point(-0.04f, 0.03f, 0)),
                                         press + Vector(Point(0.02f, 0.09f, 0))};
        recorder.calls.clear();
        Drag(cursors);
        EXPECT_EQ(recorder.Count("UpdateDrawing"), 0);
        const Matrix space = JawSpace(c.upper);
        for (int i = 0; i < 3; ++i) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            // A point that is not grabbed is compared with its own start, so the loop also catches
            // neighbours being pulled along.
            const Point expected = moved ? NumpyAxisDragEnd(view, space, before[i].Transform(space), AllAxes, cursors)
                                         : before[i].Transform(space);
            ExpectPointNear(curve[i].Transform(space), expected, 1e-3f);
        }
        EXPECT_EQ(scene->GetFiorelliArch().GetCurve(!c.upper), otherJaw);
        // The end state is passed as a copy because undo changes the live curve that the reference
        // stands for.
        ExpectOneStepUndoRedo([&] { return scene->GetFiorelliArch().GetCurve(c.upper); }, before,
                              std::vector<Point>(curve));
    }
}

TEST_F(ArchHandles, FiorelliDragOfAHiddenJawMovesNothing)
{
    scene->SetShowCurves(true);
    scene->SetShowCurvesInGlobalScope(true);
    const Point press = OnFiorelli(true, Point(0, 42, 6));
    ASSERT_TRUE(Press(press, false));
    // The jaw is hidden after the handle was grabbed, so the move itself has to check visibility.
    // The release must then leave no undo step either.
    scene->SetJawsVisible(false, true);
    scene->MouseDrag(view, press, press + Vector(Point(0.1f, 0.1f, 0)), true);
    scene->MouseDragEnd();
    EXPECT_EQ(scene->GetFiorelliArch().GetCurve(true), FiorelliCurve(true));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
}

// ---- Cone and tooth axes of bracket teeth ----

class AxisHandles : public ItemHandleDrags {
protected:
    void SetUp() override
    {
        ItemHandleDrags::SetUp();
        // Tooth 11 (tooth index 0): its contour lies on its mesh; its bracket tooth carries a cone
        // axis and a tooth axis, both in the mesh's coordinates.
        auto* contour = new Contours::ToothContour(scene.get());
        // The object id of this point ties tooth index 0 to the mesh of tooth 11.
        contour->GetPoints().push_back(Math::GeometryObjectPoint(Point(2, 0, 0), ToothElevenId));
        scene->GetToothContours()[0] = contour;
        tooth = new Brackets::BracketTooth(scene.get(), 0);
        // Cone axis points are stored as bare points, tooth axis points together with the id of
        // the mesh they lie on. The drag of a tooth axis has to keep that id.
        tooth->SetConeAxisPoint(0, Point(2, 0, 6));
        tooth->SetConeAxisPoint(1, Point(2, 0, -6));
        tooth->SetAxisPoint(0, Math::GeometryObjectPoint(Point(1, 1, 5), ToothElevenId));
        tooth->SetAxisPoint(1, Math::GeometryObjectPoint(Point(1, 1, -5), ToothElevenId));
        tooth->SetAxisComputed(true);
        scene->GetBracketTeeth()[0] = tooth;
        // The current tooth and the current object both stand for tooth 11 at the start; the cases
        // below change the object to tell which of the two counts.
        Parameters().currentToothIndex = 0;
        Parameters().currentItemIsObject = true;
        Parameters().currentObjectId = ToothElevenId;
        scene->SetContourTabActive(true);
        HistoryManager::GetInstance()->ClearHistory();
    }

    Point ConeWorld(int i) { return tooth->GetConeAxisPoint(i).Transform(WorldOf(ToothElevenId)); }
    // GetAxisPoint applies the given matrix itself, whereas the cone axis point above is
    // transformed by hand.
    Point AxisWorld(int i) { return tooth->GetAxisPoint(i, WorldOf(ToothElevenId)); }

    Brackets::BracketTooth* tooth = nullptr;
};

TEST_F(AxisHandles, ConeAxisPointsAreHandlesInTheContourTabAtStageThree)
{
    struct Case {
        const char* name;
        int stage;
        bool tab;
        int point;
        int arm;
        bool hover;
        Stored expected;
    };
    const Case cases[] = {
        {"point 0, x arm", 3, true, 0, XArm, false, {true, 6, 0, XArm}},
        {"point 1, z arm", 3, true, 1, ZArm, false, {true, 6, 1, ZArm}},
        {"point 0, y arm", 3, true, 0, YArm, false, {true, 6, 0, YArm}},
        {"hover keeps the arm only", 3, true, 1, ZArm, true, {true, 0, 0, ZArm}},
        {"stage 2", 2, true, 0, XArm, false, {false, 0, 0, 0}},
        {"contour tab off", 3, false, 0, XArm, false, {false, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets both the stage and the tab, so no reset is needed between them.
        Parameters().segmentationStage = c.stage;
        scene->SetContourTabActive(c.tab);
        ExpectStored(PressAndRead(OnArm(ConeWorld(c.point), c.arm), c.hover), c.expected);
    }
    Parameters().segmentationStage = 3;
    // An offset of 30 along each axis is far beyond the arms, which are 7 long, so even at stage
    // three nothing is grabbed.
    ExpectStored(PressAndRead(ScreenPoint(ConeWorld(0) + Vector(Point(30, 30, 30)), view), false), {false, 0, 0, 0});
}

TEST_F(AxisHandles, ConeAxisDragStepsAlongTheArmInSceneSpaceAsNumpyDoesInOneStep)
{
    Parameters().segmentationStage = 3;
    // The second pass starts from where the first drag left the point, so the start and the stored
    // value are read again inside the loop.
    for (int arm : {ZArm, XArm}) {
        SCOPED_TRACE(arm);
        HistoryManager::GetInstance()->ClearHistory();
        const Point start = ConeWorld(1);
        const Point other = tooth->GetConeAxisPoint(0);
        const Point stored = tooth->GetConeAxisPoint(1);
        const Point press = OnArm(start, arm);
        const std::vector<Point> cursors{press, press + Vector(Point(0.03f, -0.05f, 0)),
                                         press + Vector(Point(-0.02f, -0.11f, 0))};
        Drag(cursors);
        ExpectPointNear(ConeWorld(1),
                        NumpyAxisDragEnd(view, Parameters().sceneMatrix, start, arm, cursors), 1e-3f);
        ExpectPointNear(tooth->GetConeAxisPoint(0), other, 0.0f);
        ExpectOneStepUndoRedo([&] { return std::vector<Point>{tooth->GetConeAxisPoint(1)}; }, {stored},
                              {tooth->GetConeAxisPoint(1)});
    }
}

TEST_F(AxisHandles, ToothAxisPointsAreHandlesWhileTheAxisIsShownOnAVisibleTooth)
{
    struct Case {
        const char* name;
        std::function<void()> set;
        int point;
        int arm;
        Stored expected;
    };
    const auto shown = [&] { scene->SetShowModifier(true); };
    const Case cases[] = {
        {"contour tab, point 0, x arm", shown, 0, XArm, {true, 14, 0, XArm}},
        {"contour tab, point 1, y arm", shown, 1, YArm, {true, 14, 1, YArm}},
        {"axis not shown", [] {}, 0, XArm, {false, 0, 0, 0}},
        {"no computed axis",
         [&] {
             shown();
             tooth->SetAxisComputed(false);
         },
         0, XArm, {false, 0, 0, 0}},
        {"tooth hidden",
         [&] {
             shown();
             Mesh(ToothElevenId)->SetVisible(false, nullptr);
         },
         0, XArm, {false, 0, 0, 0}},
        {"current item a group",
         [&] {
             shown();
             Parameters().currentItemIsObject = false;
         },
         0, XArm, {false, 0, 0, 0}},
        {"bracket points measured: the current tooth's object",
         [&] {
             // With the contour tab off and the measurement mode on, the axis is still a handle
             // even though another object is the current one, because the tooth is found through
             // the current tooth index.
             shown();
             scene->SetContourTabActive(false);
             scene->SetToothMeasurementMode(true);
             Parameters().currentObjectId = ExtraObjectId;
         },
         1, ZArm, {true, 14, 1, ZArm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // Computed after the case's changes, so the cursor fits the state that is tested.
        const Point cursor = OnArm(AxisWorld(c.point), c.arm);
        ExpectStored(PressAndRead(cursor, false), c.expected);
        // Puts back everything a case may have changed, since the next one runs on the same scene
        // and tooth.
        scene->SetShowModifier(false);
        scene->SetToothMeasurementMode(false);
        scene->SetContourTabActive(true);
        tooth->SetAxisComputed(true);
        Mesh(ToothElevenId)->SetVisible(true, nullptr);
        Parameters().currentItemIsObject = true;
        Parameters().currentObjectId = ToothElevenId;
    }
}

TEST_F(AxisHandles, ToothAxisDragStepsAlongTheArmOnTheMeshAsNumpyDoesInOneStep)
{
    scene->SetShowModifier(true);
    const Point start = AxisWorld(0);
    const Point stored = tooth->GetStoredAxisPoint(0).point;
    const Point press = OnArm(start, YArm);
    const std::vector<Point> cursors{press, press + Vector(Point(0.04f, 0.01f, 0)),
                                     press + Vector(Point(0.06f, -0.08f, 0))};
    Drag(cursors);
    const Matrix world = WorldOf(ToothElevenId);
    // Here the steps run in the mesh's own world matrix, unlike those of the cone axis, which use
    // the scene matrix.
    ExpectPointNear(AxisWorld(0), NumpyAxisDragEnd(view, world, start, YArm, cursors), 1e-3f);
    EXPECT_EQ(tooth->GetStoredAxisPoint(0).objectId, ToothElevenId);
    // The other end of the axis must not move at all, hence the zero tolerance.
    ExpectPointNear(tooth->GetStoredAxisPoint(1).point, Point(1, 1, -5), 0.0f);
    ExpectOneStepUndoRedo([&] { return std::vector<Point>{tooth->GetStoredAxisPoint(0).point}; }, {stored},
                          {tooth->GetStoredAxisPoint(0).point});
}

} // namespace
} // namespace Tovo::Test
