// The slice views of the DICOM layout show the patient the way their orientation cubes name it,
// whatever way the series was taken. One patient with four markers (right-front-top, left, back,
// feet), written by pydicom as five series (axial head first supine, feet first supine, head
// first prone, coronal and sagittal slices), is opened through the window; for every marker the
// three views cut through it, and on the pixels the views draw each marker lies on the side of
// the cube letters of its directions, with the axial and coronal views as radiologists read
// them. The point under the mouse on a marker is the marker's voxel, an implant at the marker's
// place is drawn on it, and at one voxel a pixel the axial view shows the slice as dcmtk's
// dcm2pnm renders it. Screenshots go to "screenshots/slice-orientation" in the build folder.
#include "MainWindow.h"
#include "tests/components/WidgetEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/OrientationPhantom.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/math/Matrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QColor>
#include <QDataStream>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using Tovo::Components::DICOMWidget;
using Tovo::Math::Point;
using namespace Tovo::Test::OrientationPhantom;

/// Pans the view so that what it draws at `point` comes to its middle, clear of the labels at its
/// top left, and returns where the marker of grey `grey` is drawn then.
QPointF MarkerInTheMiddle(DICOMWidget& view, QPointF point, int grey, int& count)
{
    Tovo::Components::DICOMWidgetState state = view.GetViewState();
    state.pan.x += float(view.width() / 2.0 - point.x());
    state.pan.y += float(view.height() / 2.0 - point.y());
    view.SetViewState(state);
    view.UpdateAndRepaint();
    return CentreOfGrey(view.grab().toImage(), grey, count);
}

class MainWindowSliceOrientation : public Tovo::Test::ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        shots = QStringLiteral(VELISTRA_BINARY_DIR "/screenshots/slice-orientation");
        QDir().mkpath(shots);
    }

    /// Opens a series through the window and sets the grey window; the DICOM layout shows it.
    Tovo::Components::DICOMViewWidget* Open(MainWindow& window, const QString& file)
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(file.toStdWString());
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
        if (!window.GetStudy())
            return nullptr;
        window.GetStudy()->GetLayerContainer().SetImageRange(static_cast<std::uint16_t>(32768 + kLow),
                                                             static_cast<std::uint16_t>(32768 + kHigh));
        auto* layout = window.findChild<Tovo::Components::DICOMViewWidget*>();
        EXPECT_EQ(window.CurrentView(), layout);
        return layout;
    }

    /// The three views cut through a volume point.
    static void CentreOn(Tovo::Components::DICOMViewWidget& layout, Tovo::Studies::Study& study, const Point& point)
    {
        study.GetLayerContainer().RecordAndSetSectionCenter(nullptr, point, false);
        layout.UpdateSlices();
    }

    QString shots;
};

TEST_F(MainWindowSliceOrientation, EveryViewShowsEachMarkerOnTheSideItsLettersName)
{
    const SeriesFolder* folder = SeriesFolder::Get();
    ASSERT_NE(folder, nullptr) << "make_orientation_series.py failed (python3-pydicom is needed)";
    ASSERT_EQ(folder->markers.size(), 4u);
    MainWindow window;
    window.resize(1280, 900);
    // The views alone, as large as the screen allows: beside the dock tabs a marker near a
    // view's corner would lie under the view's text.
    for (QDockWidget* dock : window.DockTabs())
        dock->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (const QJsonValue& entry : folder->series) {
        const QString name = entry["name"].toString();
        SCOPED_TRACE(name.toStdString());
        Tovo::Components::DICOMViewWidget* layout = Open(window, folder->Path(entry["open"].toString()));
        ASSERT_NE(layout, nullptr);
        Tovo::Studies::Study& study = *window.GetStudy();
        const std::vector<NamedView> views = ViewsOf(*layout);

        // The cubes as radiologists read the slices: axial seen from the feet with the front up,
        // coronal seen from the front with the head up (the patient's right on the screen's left
        // in both), sagittal with the head up and the front on the left.
        const struct {
            int view;
            const char* letter;
            QPointF direction;
        } conventions[] = {{0, "R", {-1, 0}}, {0, "A", {0, -1}}, {1, "R", {-1, 0}},
                           {1, "H", {0, -1}}, {2, "A", {-1, 0}}, {2, "H", {0, -1}}};
        for (const auto& c : conventions) {
            const std::map<QString, QPointF> letters = LetterDirections(*views[c.view].view);
            ASSERT_EQ(letters.count(c.letter), 1u) << views[c.view].name << " " << c.letter;
            const QPointF d = letters.at(c.letter);
            EXPECT_GT(d.x() * c.direction.x() + d.y() * c.direction.y(), 0.9) << views[c.view].name << " " << c.letter;
        }

        for (const Marker& marker : folder->markers) {
            SCOPED_TRACE(marker.name.toStdString());
            const Point volumePoint = VolumeOf(marker.patient);
            CentreOn(*layout, study, volumePoint);
            int lettersChecked = 0;
            for (const auto& shown : views) {
                SCOPED_TRACE(shown.name);
                DICOMWidget& view = *shown.view;
                const QImage pixels = view.grab().toImage();
                pixels.save(QStringLiteral("%1/%2_%3_%4.png").arg(shots, name, marker.name, shown.name));
                int count = 0;
                const QPointF at = CentreOfGrey(pixels, GreyOf(marker.value), count);
                // The marker is an 8 mm square on every slice through its centre.
                const double side = 2.0 * folder->half / view.GetViewState().zoom;
                ASSERT_GT(count, 0.25 * side * side) << "the marker is not drawn";
                // Where the volume's centre is drawn, and which way each cube letter points.
                const QPointF centre(view.width() / 2 + view.GetViewState().pan.x,
                                     view.height() / 2 + view.GetViewState().pan.y);
                lettersChecked += ExpectOnTheSidesOfItsLetters(view, at, centre, marker);

                // The point under the mouse on the marker is the marker's voxel.
                const QPoint mouse(static_cast<int>(at.x()), static_cast<int>(at.y()));
                const Point under = view.WidgetToVolume(mouse.x(), mouse.y());
                for (int axis = 0; axis < 3; ++axis) {
                    const float u[3] = {under.x, under.y, under.z}, m[3] = {volumePoint.x, volumePoint.y, volumePoint.z};
                    EXPECT_LT(std::fabs(u[axis] - m[axis]), folder->half) << "axis " << axis;
                }
                view.SetDensityValueShown(true);
                Tovo::Test::Hover(&view, mouse);
                EXPECT_EQ(view.GetDensityValue(), marker.value);
            }
            // Each direction of a marker lies in the plane of two of the three views, and both its
            // letter and the opposite one stand beside the cube there.
            EXPECT_EQ(lettersChecked, 4 * marker.letters.size());
        }
        window.grab().save(QStringLiteral("%1/%2_window.png").arg(shots, name));
    }
}

TEST_F(MainWindowSliceOrientation, AnImplantAtAMarkerIsDrawnOnIt)
{
    const SeriesFolder* folder = SeriesFolder::Get();
    ASSERT_NE(folder, nullptr);
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Tovo::Components::DICOMViewWidget* layout = Open(window, folder->Path(folder->series[0]["open"].toString()));
    ASSERT_NE(layout, nullptr);
    Tovo::Studies::Study& study = *window.GetStudy();
    Tovo::Geometry::Geometry& scene = *study.GetActiveGeometry();
    scene.UseImplantsTab(true);

    // The implant's body, 6 mm along its axis, centred on the right-front-top marker where the
    // 3D view shows it: the 3D view draws the volume and the scene in the same millimetres.
    const Marker& marker = folder->markers.front();
    ASSERT_EQ(marker.letters, "RAH");
    const Point volumePoint = VolumeOf(marker.patient);
    const Point scenePoint = volumePoint;
    Tovo::Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({6.0});
    entry.GetLayer(0)->SetRadii({2.0, 2.0});
    Tovo::Math::Matrix placement;
    placement.Translate(scenePoint.x, scenePoint.y, scenePoint.z + 3.0f);
    ASSERT_TRUE(scene.CreateImplant(&entry, placement));
    CentreOn(*layout, study, volumePoint);

    for (const auto& [name, view] : ViewsOf(*layout)) {
        SCOPED_TRACE(name);
        // The marker's pixels, seen without the implant over them.
        scene.GetImplants().front()->SetVisible(false, nullptr);
        view->UpdateAndRepaint();
        int count = 0;
        QPointF at = CentreOfGrey(view->grab().toImage(), GreyOf(marker.value), count);
        ASSERT_GT(count, 0);
        at = MarkerInTheMiddle(*view, at, GreyOf(marker.value), count);
        ASSERT_GT(count, 0);
        scene.GetImplants().front()->SetVisible(true, nullptr);
        view->UpdateAndRepaint();
        ASSERT_EQ(view->GetImplantOutlines().size(), 1u);
        const Tovo::Components::ImplantOutline& outline = view->GetImplantOutlines().front();
        QRectF drawn;
        for (const QPolygonF& polygon : outline.outlines)
            drawn |= polygon.boundingRect();
        EXPECT_LT(std::hypot(drawn.center().x() - at.x(), drawn.center().y() - at.y()), 3.0)
            << "the implant is drawn away from its marker";
        view->grab().save(QStringLiteral("%1/implant_%2.png").arg(shots, name));
    }
}

TEST_F(MainWindowSliceOrientation, AtOneVoxelAPixelTheAxialViewShowsTheSliceAsDcm2pnm)
{
    const SeriesFolder* folder = SeriesFolder::Get();
    ASSERT_NE(folder, nullptr);
    const QJsonObject axial = folder->series[0].toObject();
    ASSERT_EQ(axial["name"].toString(), "axial_hfs");
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Tovo::Components::DICOMViewWidget* layout = Open(window, folder->Path(axial["open"].toString()));
    ASSERT_NE(layout, nullptr);
    Tovo::Studies::Study& study = *window.GetStudy();
    const QJsonArray size = axial["size"].toArray();
    const int columns = size[0].toInt(), rows = size[1].toInt();

    // The slice through the right-front-top marker, as dcm2pnm renders it with the same window:
    // the linear VOI window of centre c and width w maps c - 0.5 - (w - 1) / 2 to black and
    // c - 0.5 + (w - 1) / 2 to white, which is the view's window for c = 2000.5 and w = 5001.
    const QJsonObject slice = axial["slices"].toArray()[24].toObject();
    const QString png = QDir(shots).filePath("axial_dcm2pnm.png");
    ASSERT_EQ(Tovo::Test::RunProgram(QStringLiteral("dcm2pnm"),
                                     {"+on", "+Ww", "2000.5", "5001",
                                      folder->Path(slice["file"].toString()), png}),
              0);
    const QImage reference(png);
    ASSERT_EQ(reference.size(), QSize(columns, rows));

    const QJsonArray position = slice["position"].toArray();
    CentreOn(*layout, study, VolumeOf(Point(0.0f, 0.0f, float(position[2].toDouble()))));
    DICOMWidget& view = *layout->GetAxialView();
    Tovo::Components::DICOMWidgetState state = view.GetViewState();
    state.zoom = 1.0f;  // the series' pixel spacing: one voxel a pixel
    state.pan = Point();
    state.sharpenFactor = 0;
    view.SetViewState(state);
    Tovo::Images::ImageBuffer buffer;
    ASSERT_TRUE(buffer.Create(static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows)));
    view.RenderSliceInto(buffer);
    QImage shown(columns, rows, QImage::Format_ARGB32);
    ASSERT_TRUE(buffer.CopyToQImage(shown));
    shown.save(QDir(shots).filePath("axial_view_one_to_one.png"));
    int differing = 0, worst = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int d = std::abs(qGray(shown.pixel(x, y)) - qGray(reference.pixel(x, y)));
            worst = std::max(worst, d);
            differing += d > 1;
        }
    EXPECT_EQ(differing, 0) << "largest difference " << worst;
}

TEST_F(MainWindowSliceOrientation, AnImportedJawIsOutlinedWhereItCrossesEachSlice)
{
    const SeriesFolder* folder = SeriesFolder::Get();
    ASSERT_NE(folder, nullptr);
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Tovo::Components::DICOMViewWidget* layout = Open(window, folder->Path(folder->series[0]["open"].toString()));
    ASSERT_NE(layout, nullptr);

    // A 12 mm cube scan around the right-front-top marker, written as scanners write it (binary
    // STL in the patient's millimetres, facets counter-clockwise seen from outside), imported
    // through the window's dialogs where the file places it.
    const Marker& marker = folder->markers.front();
    const Point inFile = marker.patient;
    constexpr float half = 6.0f;
    QTemporaryDir dir;
    const QString path = dir.filePath("cube.stl");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out.setByteOrder(QDataStream::LittleEndian);
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        out.writeRawData(QByteArray(80, ' ').constData(), 80);
        out << quint32(12);
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : quads) {
            const int triangles[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
            for (const auto& t : triangles) {
                out << 0.0f << 0.0f << 0.0f;
                for (const int corner : t)
                    out << inFile.x + ((corner & 1) ? half : -half) << inFile.y + ((corner & 2) ? half : -half)
                        << inFile.z + ((corner & 4) ? half : -half);
                out << quint16(0);
            }
        }
    }
    {
        Tovo::Test::BoxAnswerer boxes;
        Tovo::Test::ImportMandible(window, path, false);
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.texts.join('|').toStdString();
    }
    Tovo::Geometry::Geometry& scene = *window.GetStudy()->GetActiveGeometry();
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return !scene.GetObjects().empty(); })) << "the scan was not imported";
    QAction* outline = window.GetAction("Show outline");
    ASSERT_TRUE(outline->isEnabled());
    if (!outline->isChecked())
        outline->trigger();
    // A colour the grey slices never show.
    scene.GetObjects().front()->GetParameters()->color = Tovo::Math::Color(0.0f, 1.0f, 0.0f, 1.0f);
    CentreOn(*layout, *window.GetStudy(), VolumeOf(marker.patient));
    const QColor pen(0, 255, 0);
    for (const auto& [name, view] : ViewsOf(*layout)) {
        SCOPED_TRACE(name);
        view->UpdateAndRepaint();
        // The cut is a 12 mm square around the marker: its pixels lie 6 mm off the marker's
        // centre along one screen axis and within 6 mm along the other.
        int count = 0;
        QPointF at = CentreOfGrey(view->grab().toImage(), GreyOf(marker.value), count);
        ASSERT_GT(count, 0);
        at = MarkerInTheMiddle(*view, at, GreyOf(marker.value), count);
        ASSERT_GT(count, 0);
        const QImage pixels = view->grab().toImage();
        pixels.save(QStringLiteral("%1/outline_%2.png").arg(shots, name));
        const double reach = half / view->GetViewState().zoom;
        int onSquare = 0, elsewhere = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const QColor p = pixels.pixelColor(x, y);
                if (std::abs(p.red() - pen.red()) > 12 || std::abs(p.green() - pen.green()) > 12 ||
                    std::abs(p.blue() - pen.blue()) > 12)
                    continue;
                const double dx = std::fabs(x + 0.5 - at.x()), dy = std::fabs(y + 0.5 - at.y());
                const bool onEdge = (std::fabs(dx - reach) < 2.5 && dy < reach + 2.5) ||
                                    (std::fabs(dy - reach) < 2.5 && dx < reach + 2.5);
                ++(onEdge ? onSquare : elsewhere);
            }
        EXPECT_GT(onSquare, 4 * reach) << "the cut of the scan is not drawn around the marker";
        EXPECT_LT(elsewhere, onSquare / 4) << "the scan's colour drawn away from its cut";
    }
}

} // namespace
