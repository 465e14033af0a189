// Re-basing the scene on a new coordinate system: numpy checks, from the matrices before and
// after, that the new scene matrix is the frame of the origin and axes and that every mesh and
// implant keeps its world placement and pivots; undo brings the old matrices back as one step.

#include "SceneFixture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"

#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace Tovo::Test {
namespace {

// Writes one line, the label and then the 16 values in storage order. The check script picks the
// list by the label and reads the values as reshape(4, 4).T, so m has to stay column by column.
void WriteMatrix(QTextStream& out, const char* label, const Math::Matrix& matrix)
{
    out << label;
    // 17 significant digits bring a double back exactly, so the text adds no error of its own to
    // the comparison.
    for (double value : matrix.m)
        out << ' ' << QString::number(value, 'g', 17);
    out << '\n';
}

// The coordinates go out with the stream's default six significant digits; the script appends the
// 1 that makes them homogeneous.
void WritePoint(QTextStream& out, const char* label, const Math::Point& point)
{
    out << label << ' ' << point.x << ' ' << point.y << ' ' << point.z << '\n';
}

// Every item's matrix and both pivots, then the scene matrix.
void WriteScene(QTextStream& out, Geometry::Geometry& scene)
{
    // Pivots are written untransformed: the script multiplies them by the scene matrix alone, not
    // by the item's matrix.
    auto item = [&](const Geometry::MoveableParameters& p) {
        WriteMatrix(out, "item", p.objectMatrix);
        WritePoint(out, "pivot", p.manipulatorPoints[0]);
        WritePoint(out, "pivot", p.manipulatorPoints[1]);
    };
    // Meshes come first, then implants, in both dumps. The script pairs entries by position, so
    // the order must not change between the two calls.
    for (Geometry::GeometryObject* object : scene.GetObjects())
        item(*object->GetParameters());
    for (Implants::Implant* implant : scene.GetImplants())
        item(*implant->GetParameters());
    WriteMatrix(out, "scene", scene.GetParameters().sceneMatrix);
}

// Reads the "before" and "after" dumps and the frame; prints the largest error found.
const char* kCheckScript = R"PY(
import sys
import numpy as np
def read(path):
    items, pivots, scene = [], [], None
    for line in open(path):
        word, *v = line.split()
        v = [float(x) for x in v]
        if word == 'item': items.append(np.array(v).reshape(4, 4).T)
        elif word == 'pivot': pivots.append(np.array(v + [1.0]))
        elif word == 'scene': scene = np.array(v).reshape(4, 4).T
    return items, pivots, scene
b_items, b_pivots, b_scene = read(sys.argv[1])
a_items, a_pivots, a_scene = read(sys.argv[2])
origin, a, b = (np.array([float(x) for x in sys.argv[i:i + 3]]) for i in (3, 6, 9))
unit = lambda v: v / np.linalg.norm(v)
rotation = np.eye(4)
rotation[0, :3], rotation[1, :3], rotation[2, :3] = unit(np.cross(unit(a), unit(b))), unit(a), unit(b)
frame = np.eye(4)
frame[:3, 3] = origin
frame = frame @ np.linalg.inv(rotation)
errors = [np.abs(a_scene - frame).max()]
errors += [np.abs(a_scene @ x - b_scene @ y).max() for x, y in zip(a_items, b_items)]
errors += [np.abs(a_scene @ x - b_scene @ y).max() for x, y in zip(a_pivots, b_pivots)]
print(len(b_items), len(a_items), max(errors))
)PY";

class GeometryCoordinateSystem : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // A scene matrix that already moves and turns makes the old frame count: world placement
        // is the scene matrix times the object matrix.
        Math::Matrix sceneMatrix;
        sceneMatrix.Translate(3.0f, -2.0f, 60.0f);
        sceneMatrix.RotateX(20.0f);
        scene->GetParameters().sceneMatrix = sceneMatrix;
        // Gives each mesh its own placement, so mixed-up items would show. The second one has
        // shift 2.5: moved by (2.5, 5, -2.5), turned by 37.5 degrees, first pivot at (2.5, 0.5,
        // -1).
        float shift = 1.0f;
        for (Geometry::GeometryObject* object : scene->GetObjects()) {
            Geometry::MoveableParameters* p = object->GetParameters();
            p->objectMatrix.Translate(shift, 2.0f * shift, -shift);
            p->objectMatrix.RotateZ(15.0f * shift);
            p->manipulatorPoints[0] = Math::Point(shift, 0.5f, -1.0f);
            p->manipulatorPoints[1] = Math::Point(-shift, 4.0f, 2.0f);
            shift += 1.5f;
        }
        auto* implant = new Implants::Implant(scene.get());
        implant->GetParameters()->objectMatrix.Translate(-7.0f, 1.0f, 12.0f);
        implant->GetParameters()->objectMatrix.RotateY(-35.0f);
        implant->GetParameters()->manipulatorPoints[1] = Math::Point(1.0f, 2.0f, 3.0f);
        scene->GetImplants().push_back(implant);
        // Leftover picking state, there so that the tests can see the re-basing clear it and the
        // undo bring pickMode 21 back.
        scene->GetParameters().orientationPoints.resize(4);
        scene->GetParameters().pickMode = 21;
    }
};

TEST_F(GeometryCoordinateSystem, WorldPlacementsStayAndTheSceneTakesTheFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile before(dir.filePath("before.txt")), after(dir.filePath("after.txt")), script(dir.filePath("check.py"));
    ASSERT_TRUE(before.open(QIODevice::WriteOnly) && after.open(QIODevice::WriteOnly) &&
                script.open(QIODevice::WriteOnly));
    script.write(kCheckScript);
    script.close();
    {
        // The inner block destroys the stream, which flushes its buffer into the file before the
        // close below.
        QTextStream out(&before);
        WriteScene(out, *scene);
    }
    before.close();
    const Math::Point origin(4.0f, -3.0f, 7.5f);
    // The axes are perpendicular (0.2 * 0 - 1 * 0.1 + 0.1 * 1 = 0) but not of unit length. The
    // script normalises them and takes a x b as x, a as y and b as z.
    const Math::Vector a(0.2f, 1.0f, 0.1f), b(0.0f, -0.1f, 1.0f);

    scene->SetCoordinateSystem(origin, a, b);
    {
        QTextStream out(&after);
        WriteScene(out, *scene);
    }
    after.close();
    EXPECT_TRUE(scene->GetParameters().orientationPoints.empty());
    EXPECT_EQ(scene->GetParameters().pickMode, 0);

    // The script's path goes first, so Python hands the negative numbers after it to the script
    // instead of reading them as its own options.
    QStringList arguments{script.fileName(), before.fileName(), after.fileName()};
    // Nine significant digits identify a float exactly, so the script builds its frame from the
    // same values the scene received.
    for (float value : {origin.x, origin.y, origin.z, a.x, a.y, a.z, b.x, b.y, b.z})
        arguments << QString::number(value, 'g', 9);
    QByteArray out;
    ASSERT_EQ(RunProgram(SystemPython(), arguments, &out), 0) << out.toStdString();
    const QList<QByteArray> fields = out.trimmed().split(' ');
    // The script prints both item counts and the largest error.
    ASSERT_EQ(fields.size(), 3) << out.toStdString();
    // The counts are checked as well because zip stops at the shorter list, and a missing item
    // would otherwise go unnoticed.
    EXPECT_EQ(fields[0].toInt(), 5) << "four meshes and an implant";
    EXPECT_EQ(fields[1].toInt(), 5);
    EXPECT_LT(fields[2].toDouble(), 1e-4) << "largest world placement error";
}

TEST_F(GeometryCoordinateSystem, OneUndoStepRestoresEveryMatrix)
{
    const Math::Matrix scene0 = scene->GetParameters().sceneMatrix;
    const Math::Matrix object0 = scene->GetObjects()[1]->GetParameters()->objectMatrix;
    const Math::Point pivot0 = scene->GetImplants()[0]->GetParameters()->manipulatorPoints[1];
    Math::Matrix system;
    system.Translate(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(scene->SetCoordinateSystemMatrix(system));
    EXPECT_EQ(recorder.Count("StateModified"), 1);

    History::HistoryManager::GetInstance()->Undo();
    // One Undo empties the history, so the scene, the meshes, the implant and pickMode were all
    // recorded in a single step.
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(scene->GetParameters().sceneMatrix.m[i], scene0.m[i]);
        EXPECT_DOUBLE_EQ(scene->GetObjects()[1]->GetParameters()->objectMatrix.m[i], object0.m[i]);
    }
    // Tolerance 0: the undo must put back the stored pivot, not one recomputed through an inverse
    // matrix.
    ExpectPointNear(scene->GetImplants()[0]->GetParameters()->manipulatorPoints[1], pivot0, 0.0f);
    EXPECT_EQ(scene->GetParameters().pickMode, 21);

    // Zeroing the first diagonal element of the identity leaves no inverse. Such a matrix is
    // refused, and the refusal records no undo step.
    Math::Matrix singular;
    singular.m[0] = 0.0;
    EXPECT_FALSE(scene->SetCoordinateSystemMatrix(singular));
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

} // namespace
} // namespace Tovo::Test
