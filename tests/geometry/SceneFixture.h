#pragma once
// A small scene for the scene tests: an observer that records every notification by name, and a
// fixture holding a scene with the maxilla model, one upper tooth, the mandible model and an
// ungrouped extra mesh, each a small tetrahedron. The process-wide history is emptied around
// each test.

#include "tests/support/TestSupport.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObserver.h"
#include "tovo/history/HistoryCommand.h"
#include "tovo/history/HistoryManager.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tovo::Test {

/// Applies a step holding the command as the history does (Begin, Swap, End).
inline void Apply(History::HistoryCommand& command)
{
    command.BeginUpdate();
    command.Swap();
    command.EndUpdate();
}

/// Undoes every step of the history; the number undone.
inline int UndoAllSteps()
{
    int steps = 0;
    for (; History::HistoryManager::GetInstance()->CanUndo(); ++steps)
        History::HistoryManager::GetInstance()->Undo();
    return steps;
}

/// Redoes every step of the history.
inline void RedoAllSteps()
{
    while (History::HistoryManager::GetInstance()->CanRedo())
        History::HistoryManager::GetInstance()->Redo();
}

/// Undo of every step restores before exactly, as one step; redo brings after back. read gives
/// the points the step changed.
template <class Read>
void ExpectOneStepUndoRedo(const Read& read, const std::vector<Math::Point>& before,
                           const std::vector<Math::Point>& after)
{
    EXPECT_EQ(UndoAllSteps(), 1);
    const std::vector<Math::Point> undone = read();
    ASSERT_EQ(undone.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        ExpectPointNear(undone[i], before[i], 0.0f);
    RedoAllSteps();
    const std::vector<Math::Point> redone = read();
    ASSERT_EQ(redone.size(), after.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        ExpectPointNear(redone[i], after[i], 0.0f);
}

/// Records every scene notification and view request by its operation name, in order.
class SceneNotificationRecorder : public Geometry::GeometryObserver {
public:
    std::vector<std::string> calls;
    /// What GetTextWidth answers.
    int textWidth = 0;

    void UpdateDrawing() override { calls.emplace_back("UpdateDrawing"); }
    void UpdateGeometry() override { calls.emplace_back("UpdateGeometry"); }
    void UpdateState() override { calls.emplace_back("UpdateState"); }
    void UpdateViews() override { calls.emplace_back("UpdateViews"); }
    void UpdatePictures() override { calls.emplace_back("UpdatePictures"); }
    void SetViewCameraFit(Math::Point, Math::Point, float, History::HistorySet*) override
    {
        calls.emplace_back("SetViewCameraFit");
    }
    void SetViewCamera(Math::Point, Math::Point, float, History::HistorySet*) override
    {
        calls.emplace_back("SetViewCamera");
    }
    void SetViewCameraOfView(Math::Point, Math::Point, float, int, History::HistorySet*) override
    {
        calls.emplace_back("SetViewCameraOfView");
    }
    void SetViewJawsOfView(bool, bool, int, History::HistorySet*) override { calls.emplace_back("SetViewJawsOfView"); }
    void SetViewJaws(bool, bool, History::HistorySet*) override { calls.emplace_back("SetViewJaws"); }
    void GetViewCamera(Math::Point* centre, Math::Point*, float*) override
    {
        calls.emplace_back("GetViewCamera");
        if (centre)
            centre->x += 1.0f;
    }
    void DrawTextNormalized(float, float, const QString&, int) override { calls.emplace_back("DrawTextNormalized"); }
    void DrawText(int, int, const QString&, int) override { calls.emplace_back("DrawText"); }
    int GetTextWidth(const QString&) override
    {
        calls.emplace_back("GetTextWidth");
        return textWidth;
    }
    void StateModified() override { calls.emplace_back("StateModified"); }
    void NotifyTabWidgets() override { calls.emplace_back("NotifyTabWidgets"); }
    void ShowCephalometryHelp(int) override { calls.emplace_back("ShowCephalometryHelp"); }
    void UpdateCurrentImplant(int) override { calls.emplace_back("UpdateCurrentImplant"); }
    void ShowInformation(const QString& title, const QString& text) override
    {
        calls.emplace_back("ShowInformation");
        informations.emplace_back(title, text);
    }

    /// Title and text of every ShowInformation, in order.
    std::vector<std::pair<QString, QString>> informations;

    /// How many times the named operation was received.
    int Count(const std::string& name) const
    {
        int count = 0;
        for (const std::string& call : calls)
            count += call == name ? 1 : 0;
        return count;
    }
};

/// Mesh ids the fixture's scene holds.
constexpr int MaxillaModelId = 0;
constexpr int ToothElevenId = 11 * 256;
constexpr int MandibleModelId = 0x10000;
constexpr int ExtraObjectId = 0x20001;

/// The pixel size of the 3D view the tests press in (labels laid out in pixels hit-test in it).
constexpr int ViewWidth = 800;
constexpr int ViewHeight = 600;

/// Runs the numpy drag script of this folder on the view and space matrices, the start point,
/// the extra arguments and the 2D cursors, and reads the end point it prints; the zero point
/// when it prints none.
inline Math::Point RunDragScript(const QString& script, const Math::Matrix& view, const Math::Matrix& space,
                                 const Math::Point& start, const QStringList& extra,
                                 const std::vector<Math::Point>& cursors)
{
    QStringList arguments{SourceDir() + QStringLiteral("/tests/geometry/") + script};
    for (const Math::Matrix* m : {&view, &space})
        for (double e : m->m)
            arguments << QString::number(e, 'g', 17);
    for (float v : {start.x, start.y, start.z})
        arguments << QString::number(static_cast<double>(v), 'g', 9);
    arguments << extra;
    for (const Math::Point& c : cursors)
        arguments << QString::number(static_cast<double>(c.x), 'g', 9)
                  << QString::number(static_cast<double>(c.y), 'g', 9);
    QByteArray out;
    EXPECT_EQ(RunProgram(SystemPython(), arguments, &out), 0);
    const QList<QByteArray> fields = out.trimmed().split(' ');
    if (fields.size() != 3)
        return Math::Point();
    return Math::Point(fields[0].toFloat(), fields[1].toFloat(), fields[2].toFloat());
}

/// Gives a mesh a tetrahedron of edge size at corner (its box runs from corner to corner + size).
inline void MakeTetrahedron(Geometry::GeometryObject* object, const Math::Point& corner, float size = 1.0f)
{
    object->CreateVertices(4);
    object->CreateFaces(4);
    Geometry::Vertex* v = object->GetVertices();
    v[0].position = corner;
    v[1].position = Math::Point(corner.x + size, corner.y, corner.z);
    v[2].position = Math::Point(corner.x, corner.y + size, corner.z);
    v[3].position = Math::Point(corner.x, corner.y, corner.z + size);
    Geometry::Face* f = object->GetFaces();
    f[0] = Geometry::Face(0, 2, 1);
    f[1] = Geometry::Face(0, 1, 3);
    f[2] = Geometry::Face(0, 3, 2);
    f[3] = Geometry::Face(1, 2, 3);
    object->RecalculateGeometry();
}

/// A scene with four meshes (maxilla model, tooth 11, mandible model, an extra mesh), observed
/// by a recorder; the history is empty before and after each test.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        scene = std::make_unique<Geometry::Geometry>();
        AddMesh(MaxillaModelId, L"Maxilla", Math::Point(0, 0, 0));
        AddMesh(ToothElevenId, L"Tooth 11", Math::Point(2, 0, 0));
        AddMesh(MandibleModelId, L"Mandible", Math::Point(0, -3, 0));
        AddMesh(ExtraObjectId, L"Object", Math::Point(5, 5, 5));
        scene->OrderObjects();
        scene->AddObserver(&recorder);
    }

    void TearDown() override
    {
        // History steps may hold meshes and groups of the scene: drop them first.
        History::HistoryManager::GetInstance()->ClearHistory();
        scene.reset();
    }

    /// Adds a tetrahedron mesh at corner.
    Geometry::GeometryObject* AddMesh(int id, const std::wstring& name, const Math::Point& corner)
    {
        Geometry::GeometryObject* object = scene->AddGeometryObject(id, name);
        MakeTetrahedron(object, corner);
        return object;
    }

    /// The mesh with this id (fails the test when missing).
    Geometry::GeometryObject* Mesh(int id)
    {
        Geometry::GeometryObject* object = scene->GetGeometryObject(id);
        EXPECT_NE(object, nullptr) << "no mesh " << id;
        return object;
    }

    /// Groups every visible top-level item (both jaws) as one undo step.
    Geometry::GeometryGroup* GroupAll() { return scene->AddGroup(QStringLiteral("Group"), false, true, true); }

    std::unique_ptr<Geometry::Geometry> scene;
    SceneNotificationRecorder recorder;
};

} // namespace Tovo::Test
