// An open scan closed from the Objects 3D tab in the real window: the sample's jaw scan without
// its base (its lowest quarter cut away, as an intraoral scanner leaves it) is imported as the
// mandible; three points picked on it from the tab's menu and right clicks in the 3D view make
// "Create closed model from scan" available, which adds a closed copy (no border edge) to the
// scene and the tab's list and shows its base on the screen; Edit > Undo takes it away again.
#include "MainWindow.h"
#include "tests/components/PopupAnswers.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ViewFrame.h"

#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/math/Color.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace IntraoralCloseTest {

using Tovo::Components::GLWidget;

/// Writes the binary STL at from again without the triangles that lie wholly in the lowest
/// quarter of its height: an open scan. False when a file cannot be read or written.
bool WriteWithoutBase(const QString& from, const QString& to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = in.readAll();
    if (data.size() < 84)
        return false;
    QDataStream read(data);
    read.setByteOrder(QDataStream::LittleEndian);
    read.setFloatingPointPrecision(QDataStream::SinglePrecision);
    read.skipRawData(80);
    quint32 count = 0;
    read >> count;
    struct Triangle {
        float values[12];
        quint16 attribute;
    };
    std::vector<Triangle> triangles(count);
    float low = 1e30f, high = -1e30f;
    for (Triangle& t : triangles) {
        for (float& v : t.values)
            read >> v;
        read >> t.attribute;
        for (int k = 0; k < 3; ++k) {
            low = std::min(low, t.values[5 + 3 * k]);
            high = std::max(high, t.values[5 + 3 * k]);
        }
    }
    if (read.status() != QDataStream::Ok)
        return false;
    const float cut = low + 0.25f * (high - low);
    std::vector<Triangle> kept;
    for (const Triangle& t : triangles)
        if (t.values[5] > cut || t.values[8] > cut || t.values[11] > cut)
            kept.push_back(t);
    QDataStream write(&out);
    write.setByteOrder(QDataStream::LittleEndian);
    write.setFloatingPointPrecision(QDataStream::SinglePrecision);
    write.writeRawData(QByteArray(80, ' ').constData(), 80);
    write << static_cast<quint32>(kept.size());
    for (const Triangle& t : kept) {
        for (float v : t.values)
            write << v;
        write << t.attribute;
    }
    return write.status() == QDataStream::Ok && kept.size() < triangles.size();
}

/// The mesh's edges that only one face uses, corners compared by position.
int BorderEdges(const Tovo::Geometry::GeometryObject& object)
{
    std::map<std::tuple<float, float, float>, int> at;
    const auto corner = [&](int v) {
        const Tovo::Math::Point& p = object.GetVertices()[v].position;
        return at.emplace(std::make_tuple(p.x, p.y, p.z), static_cast<int>(at.size())).first->second;
    };
    std::map<std::pair<int, int>, int> uses;
    for (int f = 0; f < object.GetFaceCount(); ++f) {
        const int32_t* c = object.GetFaces()[f].corners;
        for (int k = 0; k < 3; ++k) {
            const int a = corner(c[k]), b = corner(c[(k + 1) % 3]);
            ++uses[std::minmax(a, b)];
        }
    }
    int border = 0;
    for (const auto& entry : uses)
        border += entry.second == 1 ? 1 : 0;
    return border;
}

class MainWindowIntraoralClose : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenSample(window);
        if (HasFatalFailure())
            return;
        const QString scan = scratch.filePath("open-scan.stl");
        ASSERT_TRUE(WriteWithoutBase(sample->filePath("jaw.stl"), scan));
        ImportJawFile(window, "Import mandible 3D model file", scan);
        if (HasFatalFailure())
            return;
        scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_EQ(scene->GetObjects().size(), 1u);
        ASSERT_GT(BorderEdges(*scene->GetObjects().front()), 0) << "the scan is not open";
        // The import takes the next colour of the window's palette, which earlier cases moved
        // on: the scan gets the first one, so that it is found on the screen as a first scan is.
        scene->GetObjects().front()->SetColor(Tovo::Math::Color(0.25f, 0.25f, 1.0f, 1.0f), nullptr);
        if (window.GetAction("Show volume")->isChecked())
            window.GetAction("Show volume")->trigger();
        tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::Objects3DTabWidget*>());
        ASSERT_NE(tab, nullptr);
        tab->show();
        tab->raise();
        list = tab->findChild<Tovo::Components::ListWidget*>(QStringLiteral("objectsList"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return list->isVisible() && list->count() == 1; }));
        window.GetAction("One view")->trigger();
        view = window.findChild<Tovo::Components::OneViewWidget*>()->GetView();
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] { return view->isVisible(); }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        ASSERT_EQ(scene->GetCurrentGeometryObject(), scene->GetObjects().front());
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }

    /// Opens the list's menu on the scan's row; notes whether each entry is enabled and picks
    /// the one with the text when it is (none with an empty text).
    std::map<QString, bool> Menu(const QString& text = QString())
    {
        std::map<QString, bool> entries;
        const QRect row = list->visualItemRect(list->item(0));
        QTimer* answer = Tovo::Test::WhenShown([&](QWidget* shown) {
            auto* menu = qobject_cast<QMenu*>(shown);
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries[action->text()] = action->isEnabled();
            if (QAction* chosen = text.isEmpty() ? nullptr : Tovo::Test::FindAction(menu, text);
                chosen && chosen->isEnabled()) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
            menu->close();
        });
        emit list->customContextMenuRequested(row.center());
        Q_UNUSED(answer);
        QCoreApplication::processEvents();
        return entries;
    }

    /// The colour of the scan's pixels on the screen.
    Tovo::Math::Color ScanColour() const { return scene->GetObjects().front()->GetParameters()->color; }

    int PixelsOfScanColour(const QImage& shown) const
    {
        const Tovo::Math::Color colour = ScanColour();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                const double r = qRed(p), g = qGreen(p), b = qBlue(p);
                const double length = std::sqrt(r * r + g * g + b * b);
                const double reference = std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
                if (length >= 60.0 && (r * colour.r + g * colour.g + b * colour.b) / (length * reference) > 0.97)
                    ++count;
            }
        return count;
    }

    /// Three places near the lower border of the scan seen from the front: its right end (the
    /// left of the screen), its left end and its front. The view's texts and buttons (above and
    /// below the scan) are left out: they are white, as a grey scan is.
    std::vector<QPoint> BorderPlaces()
    {
        const QImage shown = Tovo::Test::SettledOnScreen(view);
        const Tovo::Math::Color colour = ScanColour();
        QRect box;
        std::vector<int> lowest(static_cast<size_t>(shown.width()), -1);
        for (int y = shown.height() / 8; y < shown.height() * 4 / 5; ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                const double r = qRed(p), g = qGreen(p), b = qBlue(p);
                const double length = std::sqrt(r * r + g * g + b * b);
                const double reference = std::sqrt(colour.r * colour.r + colour.g * colour.g + colour.b * colour.b);
                if (length < 60.0 || (r * colour.r + g * colour.g + b * colour.b) / (length * reference) < 0.97)
                    continue;
                box |= QRect(x, y, 1, 1);
                lowest[static_cast<size_t>(x)] = y;
            }
        if (box.width() < 40)
            return {};
        const auto at = [&](int x) { return QPoint(x, lowest[static_cast<size_t>(x)] - 4); };
        return {at(box.left() + box.width() / 12), at(box.right() - box.width() / 12), at(box.center().x())};
    }

    MainWindow window;
    Tovo::Geometry::Geometry* scene = nullptr;
    Tovo::Components::Objects3DTabWidget* tab = nullptr;
    Tovo::Components::ListWidget* list = nullptr;
    GLWidget* view = nullptr;
};

TEST_F(MainWindowIntraoralClose, ThreePointsPickedOnAnOpenScanMakeAClosedCopyInOneUndoStep)
{
    const QString shots = Tovo::Test::ScreenshotFolder("tests/zym/IntraoralClose-screenshots") + '/';
    Tovo::Geometry::GeometryObject* scan = scene->GetObjects().front();
    std::map<QString, bool> entries = Menu();
    ASSERT_TRUE(entries.count("Pick points for closing"));
    EXPECT_FALSE(entries["Create closed model from scan"]) << "offered without picked points";
    EXPECT_FALSE(entries["Inverse points"]);

    window.GetAction("Front view")->trigger();
    const QImage beforePicking = Tovo::Test::SettledOnScreen(view);
    Menu("Pick points for closing");
    ASSERT_EQ(scene->GetParameters().pickMode, 31);
    // The view says what to do, at its top left where the picking hints stand.
    {
        const QImage hinted = Tovo::Test::OnScreenAfterChange(view, beforePicking);
        hinted.save(shots + "closing-hint.png");
        QRect changed;
        for (int y = 0; y < hinted.height(); ++y)
            for (int x = 0; x < hinted.width(); ++x)
                if (hinted.pixel(x, y) != beforePicking.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        EXPECT_FALSE(changed.isEmpty()) << "no hint is shown";
        EXPECT_LT(changed.bottom(), hinted.height() / 4) << "the change is not the hint at the top";
        EXPECT_LT(changed.left(), 20);
    }
    const std::vector<QPoint> places = BorderPlaces();
    ASSERT_EQ(places.size(), 3u) << "the scan is not on the screen";
    const std::vector<Tovo::Math::GeometryObjectPoint>& picked = scan->GetParameters()->pickedPoints;
    for (const QPoint& place : places) {
        // A pixel of the scan's edge may show it where the ray passes beside it: a little higher.
        const std::size_t before = picked.size();
        for (int up = 0; up < 24 && picked.size() == before; up += 6)
            QTest::mouseClick(view, Qt::RightButton, {}, place - QPoint(0, up));
    }
    ASSERT_EQ(picked.size(), 3u) << "the right clicks picked no points on the scan";
    // The picked points show on the screen where they were picked, in yellow.
    {
        const QImage withPoints = Tovo::Test::SettledOnScreen(view);
        withPoints.save(shots + "closing-points.png");
        for (const QPoint& place : places) {
            int yellow = 0;
            for (int y = place.y() - 30; y <= place.y() + 8; ++y)
                for (int x = place.x() - 12; x <= place.x() + 12; ++x) {
                    if (!withPoints.rect().contains(x, y))
                        continue;
                    const QRgb p = withPoints.pixel(x, y);
                    yellow += qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 100 ? 1 : 0;
                }
            EXPECT_GT(yellow, 3) << "no point is drawn near " << place.x() << "," << place.y();
        }
    }
    for (const Tovo::Math::GeometryObjectPoint& point : picked)
        EXPECT_TRUE(point.index >= 0 && point.index < scan->GetFaceCount());

    // The points can be swapped, first with second, and back.
    const int first = picked[0].index, second = picked[1].index;
    entries = Menu("Inverse points");
    EXPECT_TRUE(entries["Create closed model from scan"]);
    EXPECT_TRUE(entries["Inverse points"]);
    EXPECT_EQ(picked[0].index, second) << "the inverse-points entry did not swap them";
    EXPECT_EQ(picked[1].index, first);
    Menu("Inverse points");
    EXPECT_EQ(picked[0].index, first);
    EXPECT_EQ(picked[1].index, second);

    window.GetAction("Bottom view")->trigger();
    const QImage open = Tovo::Test::SettledOnScreen(view);
    open.save(shots + "open-scan-from-below.png");
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    {
        Tovo::Test::BoxAnswerer boxes;
        Menu("Create closed model from scan");
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    ASSERT_EQ(scene->GetObjects().size(), 2u) << "no closed copy was made";
    Tovo::Geometry::GeometryObject* closed = scene->GetObjects().front() == scan ? scene->GetObjects().back()
                                                                               : scene->GetObjects().front();
    EXPECT_EQ(BorderEdges(*closed), 0) << "the copy is not closed";
    EXPECT_EQ(closed->GetName(), scan->GetName() + L" closed") << "the copy cannot be told from the scan";
    EXPECT_LT(closed->GetSignedVolume(), 0.0) << "the copy's normals point outward";
    EXPECT_EQ(scan->GetParameters()->pickedPoints.size(), 3u);
    EXPECT_TRUE(Tovo::Test::WaitUntil([this] { return list->count() == 2; }));

    // One undo step takes the copy away, and redo brings it back.
    window.GetAction("Undo")->trigger();
    ASSERT_EQ(scene->GetObjects().size(), 1u);
    EXPECT_EQ(scene->GetObjects().front(), scan);
    EXPECT_TRUE(Tovo::Test::WaitUntil([this] { return list->count() == 1; }));
    window.GetAction("Redo")->trigger();
    ASSERT_EQ(scene->GetObjects().size(), 2u);
    EXPECT_TRUE(Tovo::Test::WaitUntil([this] { return list->count() == 2; }));

    // The scan hidden from its row, the screen shows the copy's base from below.
    QListWidgetItem* scanRow = nullptr;
    for (int row = 0; row < list->count(); ++row)
        if (!scanRow && list->item(row)->text() == QString::fromStdWString(scan->GetName()))
            scanRow = list->item(row);
    ASSERT_NE(scanRow, nullptr);
    scanRow->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(Tovo::Test::WaitUntil([scan] { return !scan->IsVisible(); }));
    const QImage filled = Tovo::Test::OnScreenAfterChange(view, open);
    filled.save(shots + "closed-copy-from-below.png");
    EXPECT_GT(PixelsOfScanColour(filled), PixelsOfScanColour(open) * 1.3 + 500) << "no base is drawn";
}

} // namespace IntraoralCloseTest
