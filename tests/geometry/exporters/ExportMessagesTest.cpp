// The message that closes an export opens over the window that asked for the export.
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/support/FileDialogs.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/exporters/GeometryObjectExporter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace Tovo::Test {
namespace {

using ExportMessagesTest = ExportersFixture;

// Saves a one-triangle object through the exporter while a repeating timer plays the user. The
// dialogs have to be answered while ExportToFile is still running, so the timer handler looks for
// whichever one is open, and the titles and parents it collects are compared once the call
// returns.
TEST_F(ExportMessagesTest, TheClosingMessageOfASavedObjectOpensOverTheCallersWindow)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    Geometry::GeometryObject object(nullptr, false);
    ASSERT_TRUE(object.CreateVertices(3) && object.CreateFaces(1));
    object.GetVertices()[1].position = Math::Point(1.0f, 0.0f, 0.0f);
    object.GetVertices()[2].position = Math::Point(0.0f, 1.0f, 0.0f);
    object.GetFaces()[0] = Geometry::Face(0, 1, 2);
    object.UpdateBoundingBox();
    const QString target = Path(QStringLiteral("object.stlx"));

    // The save dialog gets the path; each message box is noted with its parent and closed.
    QStringList titles;
    std::vector<QWidget*> parents;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // topLevelWidgets also lists hidden widgets, and a hidden dialog must not be answered.
            if (!widget->isVisible())
                continue;
            if (auto* dialog = qobject_cast<QFileDialog*>(widget)) {
                AcceptPath(*dialog, target);
                // One dialog per tick: answering it may destroy widgets that the copied list still
                // points to.
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                titles << box->windowTitle();
                // The parent is read before the click, which closes the box.
                parents.push_back(box->parentWidget());
                box->button(QMessageBox::Ok)->click();
                return;
            }
        }
    });
    // Repeats every 20 ms, because the save dialog and the closing message need separate ticks.
    answer.start(20);
    Geometry::Exporters::GeometryObjectExporter exporter;
    EXPECT_TRUE(exporter.ExportToFile(&object, nullptr, &window));
    EXPECT_EQ(titles, QStringList{QStringLiteral("Export success")});
    EXPECT_EQ(parents, std::vector<QWidget*>{&window});
    EXPECT_TRUE(QFile::exists(target));
}

} // namespace
} // namespace Tovo::Test
