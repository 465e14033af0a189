// The panoramic layout on the sample jaw CT (scripts/make-sample-data.sh): a curve clicked on the
// axial slice with the pick tool gives a panoramic image and a page of cross-sections whose
// pixels equal numpy's resampling of the series along that curve (tests/layers/
// panoramic_reference.py) within one grey level; the scroll bar, Ctrl + wheel and the grid
// layouts do what they name in one undo step each. Pictures go to "screenshots/panoramic" in the
// build folder.
#include "tests/components/ModalAnswers.h"
#include "tests/layers/VolumePhantom.h"
#include "tests/support/DoubleClick.h"
#include "tests/support/PythonReference.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/TestSupport.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ImplantViewWidget.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/PanoramicWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryObjectParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerDICOMLoader.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using Tovo::Components::GLWidget;
using Tovo::Components::PanoramicViewWidget;
using Tovo::Math::Point;

// Points on the lower dental arch of the sample jaw, patient millimetres (x to the patient's
// left, y to the back), from the patient's right to the left.
const double kArch[5][2] = {{-28, 29.7}, {-16, -9.8}, {0, -21}, {16, -9.8}, {28, 29.7}};

QString Shots()
{
    return Tovo::Test::ScreenshotFolder("screenshots/panoramic");
}

/// The view's cached picture against the reference's grey values (-1: not compared); returns
/// the number of pixels compared.
int Compare(const QImage& picture, const QJsonArray& grey)
{
    const int w = picture.width(), h = picture.height();
    EXPECT_EQ(grey.size(), w * h);
    int compared = 0, worst = 0, worstAt = 0;
    for (int i = 0; i < w * h && i < grey.size(); ++i) {
        const int expected = grey[i].toInt();
        if (expected < 0)
            continue;
        const int actual = qRed(picture.pixel(i % w, i / w));
        ++compared;
        if (std::abs(actual - expected) > worst) {
            worst = std::abs(actual - expected);
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 1) << "pixel (" << worstAt % w << ", " << worstAt / w << ")";
    return compared;
}

class PanoramicLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(Tovo::Test::CopySampleData(folder->path()));
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(folder && QDir(folder->filePath("ct")).exists());
        Tovo::Layers::LayerContainerDICOMLoader loader;
        loader.SetFolder(folder->filePath("ct/s000.dcm").toStdWString(), nullptr);
        ASSERT_TRUE(loader.Execute(&study.GetLayerContainer()));
        ASSERT_NE(study.GetActiveGeometry(), nullptr);
        Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
        p.m_nImageRangeLow = 32768 - 500;
        p.m_nImageRangeHigh = 32768 + 2500;
        // The reference does not sharpen.
        Tovo::Components::PanoramicViewState panoramicState = layout.GetPanoramicView()->GetViewState();
        panoramicState.sharpenFactor = 0;
        layout.GetPanoramicView()->SetViewState(panoramicState);
        Tovo::Components::PanoramicSlicesViewState slicesState = layout.GetSlicesView()->GetViewState();
        slicesState.sharpenFactor = 0;
        layout.GetSlicesView()->SetViewState(slicesState);
        layout.resize(1200, 800);
        layout.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
        layout.SetStudy(&study);
        history()->ClearHistory();
    }

    void TearDown() override
    {
        layout.SetStudy(nullptr);
        history()->ClearHistory();
    }

    static Tovo::History::HistoryManager* history() { return Tovo::History::HistoryManager::GetInstance(); }
    Tovo::Layers::LayerContainer& volume() { return study.GetLayerContainer(); }

    /// The mandible's curve clicked point by point on the axial slice with the pick tool.
    void DrawCurve()
    {
        Tovo::Components::DICOMWidget* axial = layout.GetAxialView();
        layout.StartPanoramicCurve(1);
        ASSERT_TRUE(layout.IsPanoramicCurveEdited());
        // The default arch of a new curve makes way for the clicked points ("Remove all points").
        axial->RemoveAllPanoramicPointActionTriggered();
        ASSERT_TRUE(volume().GetParameters().m_Curves.m_vecPoints[1].empty());
        layout.SetFocusedImageWidget(axial);
        axial->SetOperationMode(6, true);
        for (const auto& a : kArch) {
            Tovo::Components::SliceContext frame;
            axial->GetSliceFrame(frame);
            // Volume millimetres: x to the patient's right.
            const Point at = axial->SceneToScreenPoint(Point(static_cast<float>(-a[0]), static_cast<float>(a[1]), 0.0f), frame);
            QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(at.x), qRound(at.y)));
        }
        const std::vector<Point>& points = volume().GetParameters().m_Curves.m_vecPoints[1];
        ASSERT_EQ(points.size(), 5u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Where they were clicked, within a pixel.
            EXPECT_NEAR(points[i].x, -kArch[i][0], 0.5f) << i;
            EXPECT_NEAR(points[i].y, kArch[i][1], 0.5f) << i;
        }
        layout.StopPanoramicCurve();
        EXPECT_FALSE(layout.IsPanoramicCurveEdited());
        layout.UpdateSlices();
    }

    /// The cross-sections focused with the pick tool and rebuilt; their first cell (of width 0 when
    /// there is none).
    Tovo::Layers::SectionPlacement PickOnFirstSection()
    {
        Tovo::Components::PanoramicSlicesWidget* sections = layout.GetSlicesView();
        layout.SetFocusedImageWidget(sections);
        sections->SetOperationMode(6, true);
        sections->UpdateAndRepaint();
        return sections->GetSlices().empty() ? Tovo::Layers::SectionPlacement() : sections->GetSlices().front();
    }

    /// The reference request for what the views show now: the curve's points in the patient's
    /// millimetres (the volume's x runs to the patient's right).
    QJsonObject Request(const char* kind, float thickness, float zoom, const Point& pan, const QSize& size)
    {
        const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
        QJsonArray points;
        for (const Point& c : p.m_Curves.m_vecPoints[1])
            points.append(QJsonArray{-c.x, c.y, c.z});
        return QJsonObject{{"folder", folder->filePath("ct")},
                           {"kind", kind},
                           {"points", points},
                           {"step", p.m_fSliceStep},
                           {"thickness", thickness},
                           {"scale", zoom},
                           {"size", QJsonArray{size.width(), size.height()}},
                           {"offsets", QJsonArray{pan.x, pan.y}},
                           {"window", QJsonArray{p.m_nImageRangeLow, p.m_nImageRangeHigh}},
                           {"columns", p.m_nSlicesColumns},
                           {"rows", p.m_nSlicesRows},
                           {"current", p.m_nCurrentSlice},
                           {"depth", p.GetSection(true).m_Center.z}};
    }

    static std::unique_ptr<QTemporaryDir> folder;
    Tovo::Studies::Study study{true};
    PanoramicViewWidget layout;
};

std::unique_ptr<QTemporaryDir> PanoramicLayout::folder;

/// A left-button drag from one widget pixel to another in steps, as a hand moves the mouse.
void Drag(QWidget* view, const QPoint& from, const QPoint& to, int steps)
{
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int k = 1; k <= steps; ++k) {
        const QPoint at = from + (to - from) * k / steps;
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

Point Middle(const Tovo::Components::ImplantOutline& record)
{
    return record.handleStart + (record.handleEnd - record.handleStart) * 0.5f;
}

/// The implant's handle as the panoramic image shows it: each strip draws the implant cut by its
/// own plane, and the handle seen is the one whose middle lies on its strip. Fails the test
/// unless there is exactly one.
Tovo::Components::ImplantOutline OnlyOutline(Tovo::Components::PanoramicWidget* view)
{
    view->UpdateAndRepaint();
    std::vector<Tovo::Components::ImplantOutline> seen;
    for (const Tovo::Components::ImplantOutline& record : view->GetImplantOutlines()) {
        const Tovo::Layers::SectionPlacement& tile = view->GetTiles().at(static_cast<std::size_t>(record.tileIndex));
        const float x = Middle(record).x;
        if (x >= static_cast<float>(tile.x) && x < static_cast<float>(tile.x + tile.width))
            seen.push_back(record);
    }
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? Tovo::Components::ImplantOutline() : seen.front();
}

/// The implant's handle on the first cross-section; fails the test unless there is exactly one.
Tovo::Components::ImplantOutline OnlyOutline(Tovo::Components::PanoramicSlicesWidget* view)
{
    view->UpdateAndRepaint();
    std::vector<Tovo::Components::ImplantOutline> seen;
    for (const Tovo::Components::ImplantOutline& record : view->GetImplantOutlines())
        if (record.tileIndex == 0)
            seen.push_back(record);
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? Tovo::Components::ImplantOutline() : seen.front();
}

/// Screen angle of the implant's handle in degrees.
double HandleAngle(const Tovo::Components::ImplantOutline& record)
{
    const Point d = record.handleEnd - record.handleStart;
    return std::atan2(static_cast<double>(d.y), static_cast<double>(d.x)) * 180.0 / M_PI;
}

/// The implant the tests place: an 11 mm body in the library (added once).
bool AddTestImplantToLibrary()
{
    Tovo::Implants::ImplantsLibrary& library = Tovo::Implants::ImplantsLibrary::Instance();
    if (library.ContainsImplant(L"Panoramic producer", L"Panoramic line", L"PanA11"))
        return true;
    Tovo::Implants::ImplantSettings definition;
    definition.SetName(L"PanA11");
    definition.SetProducer(L"Panoramic producer");
    definition.SetLine(L"Panoramic line");
    definition.GetLayer(0)->SetHeights({11.0});
    definition.GetLayer(0)->SetRadii({2.0, 1.8});
    return library.AddImplant(definition);
}

/// The library dialog answered as the user does: the test implant chosen and used.
void UseTestImplant(QWidget* window)
{
    auto* dialog = qobject_cast<Tovo::Components::ImplantsLibraryDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    QTreeView* view = dialog->GetImplantsView();
    const QModelIndexList found = view->model()->match(
        view->model()->index(0, Tovo::Components::ImplantsLibraryDialog::ModelColumn), Qt::DisplayRole, "PanA11");
    ASSERT_EQ(found.size(), 1);
    view->selectionModel()->select(found.front(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::mouseClick(Tovo::Test::ButtonText(dialog, QStringLiteral("Use implant")), Qt::LeftButton);
}

// The menu of the panoramic image places a library implant where it was opened; its handle
// then moves the implant along the curve and turns it in the panoramic surface, each drag one
// undo step, and the 3D and slice views show it where it went.
TEST_F(PanoramicLayout, ImplantPlacedFromTheMenuIsMovedAndTurnedOnThePanoramicImage)
{
    DrawCurve();
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    panoramic->UpdateAndRepaint();
    const QPoint click(panoramic->width() / 2 - 80, panoramic->GetLevelMarkerY() + 30);
    EXPECT_EQ(panoramic->ContextMenuAt(click), nullptr) << "no implant planning, no menu";
    scene->UseImplantsTab(true);

    ASSERT_TRUE(AddTestImplantToLibrary());
    const std::unique_ptr<QMenu> menu = panoramic->ContextMenuAt(click);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    ASSERT_EQ(texts, (QStringList{"Add maxilla implant", "Add mandible implant"}));
    Tovo::Test::ModalAnswers answers({UseTestImplant});
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(answers.AllUsed());
    ASSERT_EQ(scene->GetImplants().size(), 1u);
    Tovo::Implants::Implant* implant = scene->GetImplants().front();
    EXPECT_TRUE(implant->GetImplantParameters().mandibular);
    // Standing in the panoramic surface at the clicked column.
    const Tovo::Components::ImplantOutline placed = OnlyOutline(panoramic);
    EXPECT_NEAR(Middle(placed).x, click.x(), 1.5f);
    EXPECT_NEAR(std::fabs(HandleAngle(placed)), 90.0, 1.0);
    panoramic->grab().save(Shots() + "/implant-placed.png");

    // Moved 50 pixels along the curve and 10 down: the implant follows the curve in the axial
    // plane (the chord of so short an arc within 2 %) and drops by 10 pixels' worth of millimetres.
    layout.SetFocusedImageWidget(panoramic);
    history()->ClearHistory();
    const float zoom = panoramic->GetViewState().zoom;
    const Tovo::Math::Matrix before = scene->GetItemMatrix(implant);
    const QPoint grab(qRound(Middle(placed).x), qRound(Middle(placed).y));
    const QPoint drop = grab + QPoint(50, 10);
    Drag(panoramic, grab, drop, 7);
    const Tovo::Math::Matrix after = scene->GetItemMatrix(implant);
    const Tovo::Math::Vector up = volume().GetParameters().m_Curves.GetPlaneNormal();
    const Tovo::Math::Vector moved = after.GetTranslation() - before.GetTranslation();
    const Tovo::Math::Vector level = moved - up * moved.Dot(up);
    EXPECT_NEAR(level.Length(), 50.0f * zoom, 0.02f * 50.0f * zoom);
    EXPECT_NEAR(moved.Dot(up), -10.0f * zoom, 0.05f);
    const Tovo::Components::ImplantOutline dropped = OnlyOutline(panoramic);
    EXPECT_NEAR(Middle(dropped).x, drop.x(), 1.5f);
    EXPECT_NEAR(Middle(dropped).y, drop.y(), 1.5f);
    panoramic->grab().save(Shots() + "/implant-moved.png");
    layout.grab().save(Shots() + "/implant-moved-layout.png");
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the drag";
    Tovo::Test::ExpectPointNear(scene->GetItemMatrix(implant).GetTranslation(), before.GetTranslation(), 1e-4f);

    // Turned by dragging a point of the handle 30 degrees about the handle's middle: the
    // handle follows the mouse, the implant stays in the surface, and Undo turns it back.
    history()->ClearHistory();
    const Tovo::Components::ImplantOutline standing = OnlyOutline(panoramic);
    const Point c = Middle(standing);
    const Tovo::Math::Vector arm = (standing.handleEnd - c) * 0.6f;
    const double turn = 30.0 * M_PI / 180.0;
    const Point armTurned(static_cast<float>(arm.x * std::cos(turn) - arm.y * std::sin(turn)),
                          static_cast<float>(arm.x * std::sin(turn) + arm.y * std::cos(turn)), 0.0f);
    Drag(panoramic, QPoint(qRound(c.x + arm.x), qRound(c.y + arm.y)),
         QPoint(qRound(c.x + armTurned.x), qRound(c.y + armTurned.y)), 6);
    const Tovo::Components::ImplantOutline turned = OnlyOutline(panoramic);
    EXPECT_NEAR(HandleAngle(turned) - HandleAngle(standing), 30.0, 2.0);
    EXPECT_NEAR((Middle(turned) - c).Length(), 0.0f, 1.5f) << "turned about the handle's middle";
    panoramic->grab().save(Shots() + "/implant-turned.png");
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the turn";
    EXPECT_NEAR(HandleAngle(OnlyOutline(panoramic)), HandleAngle(standing), 0.01);

    // On the cross-section through the implant (the one under its column of the panoramic
    // image), its handle moves it across the curve and turns it in the section, one undo step
    // each.
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
    const float arc = zoom * (Middle(standing).x - panoramic->GetViewState().pan.x - static_cast<float>(panoramic->width() / 2)) +
                      volume().GetActiveCurveLength() * 0.5f;
    volume().SetCurrentPanoramicSlice(static_cast<int>(arc / p.m_fSliceStep), false);
    slices->SetGrid(1, 1);
    layout.SetFocusedImageWidget(slices);
    {
        const std::unique_ptr<QMenu> sliceMenu = slices->ContextMenuAt(QPoint(20, slices->height() - 40));
        ASSERT_NE(sliceMenu, nullptr);
        EXPECT_EQ(sliceMenu->actions().size(), 2);
    }
    history()->ClearHistory();
    const Tovo::Components::ImplantOutline across = OnlyOutline(slices);
    const float sliceZoom = slices->GetViewState().zoom;
    const Tovo::Math::Matrix upright = scene->GetItemMatrix(implant);
    const QPoint from(qRound(Middle(across).x), qRound(Middle(across).y));
    Drag(slices, from, from + QPoint(30, 0), 5);
    const Tovo::Math::Vector shifted =
        scene->GetItemMatrix(implant).GetTranslation() - upright.GetTranslation();
    EXPECT_NEAR(shifted.Length(), 30.0f * sliceZoom, 0.05f);
    EXPECT_NEAR(shifted.Dot(up), 0.0f, 0.05f);
    // The curve's direction there, from the panoramic image's columns beside the implant.
    Point left, right;
    ASSERT_TRUE(panoramic->WidgetToVolume(qRound(Middle(standing).x) - 3, qRound(Middle(standing).y), left));
    ASSERT_TRUE(panoramic->WidgetToVolume(qRound(Middle(standing).x) + 3, qRound(Middle(standing).y), right));
    const Tovo::Math::Vector tangent = Tovo::Math::Normalized(right - left);
    EXPECT_NEAR(std::fabs(Tovo::Math::Normalized(shifted).Dot(tangent)), 0.0f, 0.1f) << "across the curve";
    EXPECT_NEAR(Middle(OnlyOutline(slices)).x, from.x() + 30, 1.5f);
    slices->grab().save(Shots() + "/implant-moved-cross-section.png");
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the drag";
    Tovo::Test::ExpectPointNear(scene->GetItemMatrix(implant).GetTranslation(), upright.GetTranslation(), 1e-4f);

    const Tovo::Components::ImplantOutline upright2D = OnlyOutline(slices);
    const Point m = Middle(upright2D);
    const Tovo::Math::Vector lever = (upright2D.handleStart - m) * 0.6f;
    const Point leverTurned(static_cast<float>(lever.x * std::cos(-turn) - lever.y * std::sin(-turn)),
                            static_cast<float>(lever.x * std::sin(-turn) + lever.y * std::cos(-turn)), 0.0f);
    Drag(slices, QPoint(qRound(m.x + lever.x), qRound(m.y + lever.y)),
         QPoint(qRound(m.x + leverTurned.x), qRound(m.y + leverTurned.y)), 6);
    EXPECT_NEAR(HandleAngle(OnlyOutline(slices)) - HandleAngle(upright2D), -30.0, 2.0);
    slices->grab().save(Shots() + "/implant-turned-cross-section.png");
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the turn";
    EXPECT_NEAR(HandleAngle(OnlyOutline(slices)), HandleAngle(upright2D), 0.01);
}

// The curve clicked on the axial slice gives the panoramic image and the cross-sections of

/// The menu's entry of that text; fails the test when there is none.
QAction* EntryOf(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

/// Whether the picture has a pixel of exactly that colour within d pixels of at.
bool ColourNear(const QImage& picture, const QPoint& at, int d, const QColor& colour)
{
    for (int y = at.y() - d; y <= at.y() + d; ++y)
        for (int x = at.x() - d; x <= at.x() + d; ++x)
            if (picture.rect().contains(x, y) && picture.pixelColor(x, y) == colour)
                return true;
    return false;
}

void ExpectSame(const Point& actual, const Point& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A nerve canal drawn with the pick tool on the panoramic image: each click puts a point on the
// panoramic surface under it, at the height the rows give; circles mark the points, the
// right-button menu inserts points and finishes, a circle dragged moves its point, one undo step
// each; a cross-section takes a point too and drags it within its plane; the canal's tube is
// drawn where the strips cut it.
TEST_F(PanoramicLayout, NervePointsArePlacedEditedAndDraggedOnThePanoramicImageAndSections)
{
    DrawCurve();
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    panoramic->UpdateAndRepaint();
    history()->ClearHistory();
    Tovo::Geometry::GeometryObject* nerve = scene->AddNewGeometryObject(L"Nerve");
    ASSERT_NE(nerve, nullptr);
    nerve->GetParameters()->color = Tovo::Math::Color(1.0f, 0.0f, 1.0f, 1.0f);
    const float radius = nerve->GetParameters()->nerveDiameter * 0.5f;
    layout.SetFocusedImageWidget(panoramic);
    panoramic->SetOperationMode(6, true);
    const float zoom = panoramic->GetViewState().zoom;
    const int level = panoramic->GetLevelMarkerY();
    const float sectionZ = volume().GetParameters().GetSection(true).m_Center.z;
    // Clear of the yellow marker of the current cross-section, which a press there would move.
    const int middle = panoramic->GetSliceMarkerX() + 30;
    const QPoint clicks[3] = {{middle - 140, level + 40}, {middle, level + 50}, {middle + 100, level + 40}};
    for (const QPoint& click : clicks)
        QTest::mouseClick(panoramic, Qt::LeftButton, Qt::NoModifier, click);
    const std::vector<Point>& points = nerve->GetNervePoints();
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Point under;
        ASSERT_TRUE(panoramic->WidgetToVolume(clicks[i].x(), clicks[i].y(), under));
        ExpectSame(points[static_cast<std::size_t>(i)], under, 1e-3f);
        // Below the curve's section by the rows between the click and the blue marker.
        EXPECT_NEAR(std::fabs(points[static_cast<std::size_t>(i)].z - sectionZ), (clicks[i].y() - level) * zoom,
                    1.5f * zoom) << i;
        // Every strip whose surface passes near the point marks it; the strip under the click
        // marks it where it was clicked, at full size.
        bool marked = false;
        for (const Tovo::Components::NervePointMark& mark : panoramic->GetNerveMarks())
            marked = marked || (mark.index == i && std::fabs(mark.position.x - clicks[i].x()) < 1.5f &&
                                std::fabs(mark.position.y - clicks[i].y()) < 1.5f &&
                                std::fabs(mark.radius - radius / zoom) < 0.05f * radius / zoom);
        EXPECT_TRUE(marked) << i;
    }
    EXPECT_TRUE(ColourNear(*panoramic->GetImage(), clicks[1], 0, QColor(255, 0, 255)));
    panoramic->grab().save(Shots() + "/nerve-points.png");

    // "Add point after" on the first point: the midpoint of the first two; Undo takes it out.
    {
        const std::unique_ptr<QMenu> menu = panoramic->ContextMenuAt(clicks[0]);
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        EXPECT_EQ(texts, (QStringList{"Remove point", "Add point before", "Add point after", "Finish nerve points"}));
        const Point first = points[0], second = points[1];
        EntryOf(*menu, "Add point after")->trigger();
        ASSERT_EQ(points.size(), 4u);
        ExpectSame(points[1], first + (second - first) * 0.5f, 1e-4f);
        history()->Undo();
        ASSERT_EQ(points.size(), 3u);
        ExpectSame(points[1], second, 1e-4f);
    }

    // The middle circle dragged 20 pixels down: its point goes 20 rows down the surface.
    panoramic->UpdateAndRepaint();
    const Point before = points[1];
    history()->ClearHistory();
    Drag(panoramic, clicks[1], clicks[1] + QPoint(0, 20), 4);
    Point under;
    ASSERT_TRUE(panoramic->WidgetToVolume(clicks[1].x(), clicks[1].y() + 20, under));
    ExpectSame(points[1], under, 1e-3f);
    EXPECT_NEAR((points[1] - before).Length(), 20.0f * zoom, 0.5f * zoom);
    EXPECT_TRUE(history()->CanUndo());
    history()->Undo();
    ExpectSame(points[1], before, 1e-4f);
    EXPECT_FALSE(history()->CanUndo()) << "one drag, one step";

    // A cross-section takes a point on its plane and drags it along its own axes.
    Tovo::Components::PanoramicSlicesWidget* sections = layout.GetSlicesView();
    const Tovo::Layers::SectionPlacement cell = PickOnFirstSection();
    ASSERT_GT(cell.width, 0);
    const QPoint onSection(cell.x + cell.width / 2 + 10, cell.y + cell.height / 2 + 15);
    QTest::mouseClick(sections, Qt::LeftButton, Qt::NoModifier, onSection);
    ASSERT_EQ(points.size(), 4u);
    const Point placed = points[3];
    EXPECT_NEAR((placed - cell.centre).Dot(cell.axisU.Cross(cell.axisV)), 0.0f, 1e-3f) << "on the section's plane";
    bool marked = false;
    for (const Tovo::Components::NervePointMark& mark : sections->GetNerveMarks())
        marked = marked || (mark.index == 3 && std::fabs(mark.position.x - onSection.x()) < 1.5f &&
                            std::fabs(mark.position.y - onSection.y()) < 1.5f);
    EXPECT_TRUE(marked);
    history()->ClearHistory();
    const float sectionZoom = sections->GetViewState().zoom;
    Drag(sections, onSection, onSection + QPoint(12, 0), 3);
    const Tovo::Math::Vector moved = points[3] - placed;
    EXPECT_NEAR(moved.Dot(cell.axisU), 12.0f * sectionZoom, 0.5f * sectionZoom);
    EXPECT_NEAR(moved.Dot(cell.axisV), 0.0f, 0.5f * sectionZoom);
    sections->grab().save(Shots() + "/nerve-section.png");
    history()->Undo();
    ExpectSame(points[3], placed, 1e-4f);

    // Finished: no more circles; the tube shows where the strips cut it.
    {
        const std::unique_ptr<QMenu> menu = panoramic->ContextMenuAt(clicks[2]);
        ASSERT_NE(menu, nullptr);
        EntryOf(*menu, "Finish nerve points")->trigger();
    }
    EXPECT_FALSE(scene->IsNewGeometryObjectPickMode());
    panoramic->UpdateAndRepaint();
    EXPECT_TRUE(panoramic->GetNerveMarks().empty());
    EXPECT_EQ(panoramic->ContextMenuAt(clicks[1]), nullptr);
    EXPECT_TRUE(ColourNear(*panoramic->GetImage(), clicks[1], 12, QColor(255, 0, 255)));
    EXPECT_FALSE(ColourNear(*panoramic->GetImage(), QPoint(middle, level - 60), 12, QColor(255, 0, 255)));
    panoramic->grab().save(Shots() + "/nerve-outline.png");
}


// A point-to-point measurement picked on a cross-section with the pick tool: both points lie on
// the section where they were clicked, the measurement is drawn there in red with its value,
// and its point and label are dragged within the section, one undo step each.
TEST_F(PanoramicLayout, MeasurementPickedOnACrossSectionIsDrawnAndDraggedThere)
{
    DrawCurve();
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    scene->SetMeasurementsTabActive(true, false);
    scene->SetPointToPointPicking();
    Tovo::Components::PanoramicSlicesWidget* sections = layout.GetSlicesView();
    const Tovo::Layers::SectionPlacement cell = PickOnFirstSection();
    ASSERT_GT(cell.width, 0);
    const float zoom = sections->GetViewState().zoom;
    const QPoint centre(cell.x + cell.width / 2, cell.y + cell.height / 2);
    const QPoint a = centre + QPoint(-40, -20), b = centre + QPoint(30, 25);
    history()->ClearHistory();
    QTest::mouseClick(sections, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseClick(sections, Qt::LeftButton, Qt::NoModifier, b);
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    Tovo::Measurements::Measurement* measurement = scene->GetMeasurements().front();
    ASSERT_EQ(measurement->GetPointCount(), 2);
    Point p0, p1;
    ASSERT_TRUE(measurement->GetWorldPoint(0, p0));
    ASSERT_TRUE(measurement->GetWorldPoint(1, p1));
    // The clicked pixels' distance in millimetres, both points on the section's plane.
    EXPECT_NEAR(measurement->GetValue(), std::hypot(70.0, 45.0) * zoom, 0.02f * std::hypot(70.0, 45.0) * zoom);
    const Tovo::Math::Vector normal = cell.axisU.Cross(cell.axisV);
    EXPECT_NEAR((p0 - cell.centre).Dot(normal), 0.0f, 1e-3f);
    EXPECT_NEAR((p1 - cell.centre).Dot(normal), 0.0f, 1e-3f);
    sections->UpdateAndRepaint();
    const QImage* picture = sections->GetImage();
    ASSERT_NE(picture, nullptr);
    // Red along the line, away from the label in its middle.
    EXPECT_TRUE(ColourNear(*picture, (a * 5 + b) / 6, 1, QColor(255, 0, 0))) << "the current measurement's line";
    sections->grab().save(Shots() + "/section-measurement.png");
    // The value's box is framed in black; only the line to its middle is red where it enters.
    {
        const QRect box = measurement->GetLabelRect().toAlignedRect();
        const QRect outer = box.adjusted(-1, -1, 1, 1), inner = box.adjusted(2, 2, -2, -2);
        int frame = 0, black = 0, red = 0;
        for (int y = outer.top(); y <= outer.bottom(); ++y)
            for (int x = outer.left(); x <= outer.right(); ++x) {
                if (inner.contains(x, y) || !picture->rect().contains(x, y))
                    continue;
                ++frame;
                black += picture->pixelColor(x, y) == QColor(0, 0, 0);
                red += picture->pixelColor(x, y) == QColor(255, 0, 0);
            }
        EXPECT_GT(black, frame / 4) << "of " << frame;
        EXPECT_LT(red, 8) << "of " << frame;
    }

    // The second point dragged 15 pixels right: it moves 15 pixels' worth along the section.
    history()->ClearHistory();
    sections->SetOperationMode(2, true);
    history()->ClearHistory();
    Drag(sections, b, b + QPoint(15, 0), 3);
    Point moved;
    ASSERT_TRUE(measurement->GetWorldPoint(1, moved));
    EXPECT_NEAR((moved - p1).Dot(cell.axisU), 15.0f * zoom, 0.5f * zoom);
    EXPECT_NEAR((moved - p1).Dot(cell.axisV), 0.0f, 0.5f * zoom);
    EXPECT_NEAR((moved - cell.centre).Dot(normal), 0.0f, 1e-3f);
    history()->Undo();
    ASSERT_TRUE(measurement->GetWorldPoint(1, moved));
    EXPECT_NEAR((moved - p1).Length(), 0.0f, 1e-4f);
    EXPECT_FALSE(history()->CanUndo()) << "one drag, one step";

    // The label dragged by its box.
    sections->UpdateAndRepaint();
    const Point label = measurement->GetLabelPosition();
    const Tovo::Components::SliceContext context = Tovo::Components::ImageWidget::TileContext(cell);
    const Point onLabel = context.ToScreen(label, zoom, sections->GetViewState().pan);
    const QPoint grab(qRound(onLabel.x), qRound(onLabel.y));
    Drag(sections, grab, grab + QPoint(0, 20), 2);
    EXPECT_NEAR((measurement->GetLabelPosition() - label).Dot(cell.axisV), 20.0f * zoom, 0.5f * zoom);
    history()->Undo();
    EXPECT_NEAR((measurement->GetLabelPosition() - label).Length(), 0.0f, 1e-4f);
}

// numpy's reformat, for each grid layout, and the whole layout is pictured.
TEST_F(PanoramicLayout, ClickedCurveGivesTheNumpyPanoramicAndCrossSections)
{
    DrawCurve();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    volume().GetParameters().m_fPanoramicThickness = 4.0f;
    volume().GetParameters().m_fSliceThickness = 1.0f;
    QJsonArray requests;
    panoramic->UpdateAndRepaint();
    ASSERT_NE(panoramic->GetImage(), nullptr);
    const QImage panoramicPicture = panoramic->GetImage()->copy();
    requests.append(Request("image", 4.0f, panoramic->GetViewState().zoom, panoramic->GetViewState().pan,
                            panoramicPicture.size()));
    struct Grid {
        int columns, rows;
    };
    const Grid grids[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}};
    std::vector<QImage> pages;
    for (const Grid& g : grids) {
        slices->SetGrid(g.columns, g.rows);
        ASSERT_EQ(volume().GetParameters().m_nSlicesColumns, g.columns);
        ASSERT_NE(slices->GetImage(), nullptr);
        EXPECT_EQ(slices->GetSlices().size(), static_cast<std::size_t>(g.columns * g.rows));
        pages.push_back(slices->GetImage()->copy());
        requests.append(Request("slices", 1.0f, slices->GetViewState().zoom, slices->GetViewState().pan,
                                pages.back().size()));
        slices->grab().save(Shots() + QString("/layout-slices-%1x%2.png").arg(g.columns).arg(g.rows));
    }
    panoramic->grab().save(Shots() + "/layout-panoramic.png");
    layout.grab().save(Shots() + "/layout.png");

    const QJsonArray answers =
        Tovo::Test::RunPythonReference(Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py", requests);
    ASSERT_EQ(answers.size(), requests.size());
    EXPECT_GT(Compare(panoramicPicture, answers[0].toObject()["grey"].toArray()),
              panoramicPicture.width() * panoramicPicture.height() / 2);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(Compare(pages[i], answers[static_cast<int>(i) + 1].toObject()["grey"].toArray()),
                  pages[i].width() * pages[i].height() / 3);
    }
}

// The layout's pages render the cross-sections into pictures of their own size: the sections as
// numpy reformats them at that size, the view's cells those of the picture, and the overlays
// (here a measurement) where they stand in those cells.
TEST_F(PanoramicLayout, TheCrossSectionsRenderIntoACallersPictureWithTheirOverlays)
{
    DrawCurve();
    volume().GetParameters().m_fSliceThickness = 1.0f;
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    scene->SetMeasurementsTabActive(true, false);
    scene->SetPointToPointPicking();
    Tovo::Components::PanoramicSlicesWidget* sections = layout.GetSlicesView();
    sections->SetGrid(2, 1);
    const Tovo::Layers::SectionPlacement cell = PickOnFirstSection();
    ASSERT_GT(cell.width, 0);
    const QPoint centre(cell.x + cell.width / 2, cell.y + cell.height / 2);
    QTest::mouseClick(sections, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-40, -20));
    QTest::mouseClick(sections, Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, 25));
    ASSERT_EQ(scene->GetMeasurements().size(), 1u);
    Point p0, p1;
    ASSERT_TRUE(scene->GetMeasurements().front()->GetWorldPoint(0, p0));
    ASSERT_TRUE(scene->GetMeasurements().front()->GetWorldPoint(1, p1));

    const QSize size(360, 240);
    ASSERT_NE(sections->size(), size);
    Tovo::Images::ImageBuffer buffer;
    ASSERT_TRUE(buffer.Create(360, 240));
    sections->RenderSlices(buffer);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(buffer.CopyToQImage(picture));
    const QImage sectionsOnly = picture.copy();
    sections->PaintOverlays(&picture);
    picture.save(Shots() + "/sections-own-picture.png");

    const std::vector<Tovo::Layers::SectionPlacement>& cells = sections->GetSlices();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(QRect(cells[0].x, cells[0].y, cells[0].width, cells[0].height), QRect(0, 0, 180, 240));
    EXPECT_EQ(QRect(cells[1].x, cells[1].y, cells[1].width, cells[1].height), QRect(180, 0, 180, 240));
    const Tovo::Components::PanoramicSlicesViewState& view = sections->GetViewState();
    const QJsonArray answers = Tovo::Test::RunPythonReference(
        Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py",
        QJsonArray{Request("slices", 1.0f, view.zoom, view.pan, size)});
    ASSERT_EQ(answers.size(), 1);
    EXPECT_GT(Compare(sectionsOnly, answers[0].toObject()["grey"].toArray()), size.width() * size.height() / 3);

    // The measurement's red line, a sixth of the way from its first point, in the first cell.
    const Tovo::Components::SliceContext context = Tovo::Components::ImageWidget::TileContext(cells[0]);
    const Point a = context.ToScreen(p0, view.zoom, view.pan), b = context.ToScreen(p1, view.zoom, view.pan);
    const QPoint onLine(qRound((5 * a.x + b.x) / 6), qRound((5 * a.y + b.y) / 6));
    ASSERT_TRUE(picture.rect().contains(onLine));
    EXPECT_TRUE(ColourNear(picture, onLine, 1, QColor(255, 0, 0))) << onLine.x() << ", " << onLine.y();
    EXPECT_FALSE(ColourNear(sectionsOnly, onLine, 1, QColor(255, 0, 0)));
}

// ---- The DICOM layout's implant, tooth and curve commands ----

// Fills the study with a 60 x 50 x 40 phantom and gives its scene (identity scene matrix, the
// implants tab in use) one implant 10 mm long placed by the matrix; null when it cannot be made.
Tovo::Implants::Implant* AddImplantToPhantom(Tovo::Studies::Study& study, const Tovo::Math::Matrix& placement)
{
    Tovo::Test::MakePhantom(study.GetLayerContainer(), 60, 50, 40, 0.5f, 0.5f, 0.5f);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    if (!scene)
        return nullptr;
    scene->GetParameters().sceneMatrix.SetIdentity();
    scene->UseImplantsTab(true);
    Tovo::Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 1.5});
    return scene->CreateImplant(&entry, placement) ? scene->GetImplants().back() : nullptr;
}

// Selecting an implant turns the DICOM layout's sections onto it: the axial slice across its
// axis through the centre of its body, in one undo step; a tooth position puts the section and
// the current cross-section at the tooth's mark; the curve starts and stops in one step each.
TEST(DICOMLayoutPlanning, SectionsFollowTheSelectedImplantAndToothPosition)
{
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Studies::Study study(true);
    Tovo::Math::Matrix placement;
    placement.Translate(2.0f, -3.0f, 1.0f);
    placement.RotateX(30.0f);
    Tovo::Implants::Implant* implant = AddImplantToPhantom(study, placement);
    ASSERT_NE(implant, nullptr);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();

    Tovo::Components::DICOMViewWidget layout;
    layout.resize(900, 700);
    layout.SetStudy(&study);
    history->ClearHistory();
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    const Point centreBefore = volume.GetParameters().GetSection(false).m_Center;

    layout.CenterOnImplant(0);
    const Tovo::Math::Matrix item = scene->GetItemMatrix(implant);
    const Point body = implant->GetBoundingBox().GetCenter().Transform(item);
    Tovo::Test::ExpectPointNear(volume.GetParameters().GetSection(false).m_Center, body, 1e-3f);
    EXPECT_EQ(scene->GetCurrentImplant(), implant);
    // The implant's axis (its z) stands across the axial slice and in the other two.
    const Tovo::Math::Vector axis =
        Tovo::Math::Normalized(Point(0, 0, 1).Transform(item) - Point(0, 0, 0).Transform(item));
    Tovo::Components::SliceContext axial, coronal;
    layout.GetAxialView()->GetSliceFrame(axial);
    layout.GetCoronalView()->GetSliceFrame(coronal);
    EXPECT_NEAR(std::fabs(Tovo::Math::Vector(axial.plane.normal).Dot(axis)), 1.0f, 1e-3f);
    EXPECT_NEAR(Tovo::Math::Vector(coronal.plane.normal).Dot(axis), 0.0f, 1e-3f);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo()) << "one step";
    Tovo::Test::ExpectPointNear(volume.GetParameters().GetSection(false).m_Center, centreBefore, 1e-4f);

    history->ClearHistory();
    layout.StartPanoramicCurve(1);
    EXPECT_TRUE(layout.IsPanoramicCurveEdited());
    const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    ASSERT_GE(p.m_Curves.m_vecPoints[1].size(), 2u) << "a default arch to start from";
    ASSERT_FALSE(p.m_Curves.m_vecToothMarks[1].empty());
    layout.StopPanoramicCurve();
    EXPECT_FALSE(layout.IsPanoramicCurveEdited());
    history->Undo();
    EXPECT_TRUE(layout.IsPanoramicCurveEdited());
    history->Redo();

    const Tovo::Layers::ToothMark mark = p.m_Curves.m_vecToothMarks[1][3];
    layout.ToothPositionSelectedSlot(mark.m_nKey);
    Tovo::Test::ExpectPointNear(p.GetSection(false).m_Center, mark.m_Point, 1e-3f);
    EXPECT_EQ(p.m_nCurrentSlice, static_cast<int>(mark.m_fPosition / p.m_fSliceStep));
    layout.SetStudy(nullptr);
    history->ClearHistory();
}

// A study shown with a current implant: the slices go through the implant, and when its jaw's
// panoramic curve has points the axial slice edits that curve and the 3D view looks onto that
// jaw (from below onto the maxilla, from above onto the mandible) with the outline instead of
// the volume; none of it is an undo step. Without points on the implant's curve nothing is
// edited, even when the other jaw's curve has some.
TEST(DICOMLayoutPlanning, AStudyIsShownThroughItsImplantOnItsJawsCurve)
{
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    const struct {
        int tooth;
        int curveWithPoints;
        int editedChoice; // 0 none, 1 maxilla, 2 mandible
        int fixedView;
    } cases[] = {{21, 0, 1, 5}, {36, 1, 2, 4}, {36, 0, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tooth " + std::to_string(c.tooth) + ", points on curve " + std::to_string(c.curveWithPoints));
        history->ClearHistory();
        Tovo::Studies::Study study(true);
        Tovo::Math::Matrix placement;
        placement.Translate(2.0f, -3.0f, 1.0f);
        Tovo::Implants::Implant* implant = AddImplantToPhantom(study, placement);
        ASSERT_NE(implant, nullptr);
        Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
        implant->GetImplantParameters().toothNumber = c.tooth;
        ASSERT_EQ(scene->GetCurrentImplant(), implant);

        Tovo::Components::DICOMViewWidget layout;
        layout.resize(900, 700);
        layout.SetStudy(&study);
        layout.StartPanoramicCurve(c.curveWithPoints);
        layout.StopPanoramicCurve();
        layout.SetStudy(nullptr);
        history->ClearHistory();

        layout.SetStudy(&study);
        EXPECT_FALSE(history->CanUndo());
        const Point body = implant->GetBoundingBox().GetCenter().Transform(scene->GetItemMatrix(implant));
        Tovo::Test::ExpectPointNear(study.GetLayerContainer().GetParameters().GetSection(false).m_Center, body, 1e-3f);
        EXPECT_EQ(layout.GetAxialView()->GetPanoramicCurveChoice(), c.editedChoice);
        EXPECT_EQ(layout.IsPanoramicCurveEdited(), c.editedChoice != 0);
        GLWidget* view = layout.GetGLView();
        EXPECT_EQ(layout.IsVolumeShown(view), c.editedChoice == 0);
        // The coronal slice keeps its title, cube, ruler and cross lines whichever curve is edited.
        EXPECT_TRUE(layout.GetCoronalView()->AreButtonsShown());
        if (c.fixedView >= 0) {
            const Tovo::Math::Matrix expected = GLWidget::FixedViewRotation(c.fixedView, 0.0f);
            const Tovo::Math::Matrix& shown = view->GetCameraState().rotation;
            for (int k = 0; k < 16; ++k)
                EXPECT_NEAR(shown.m[k], expected.m[k], 1e-5) << "element " << k;
            EXPECT_TRUE(layout.IsOutlineShown(view));
        }
        layout.SetStudy(nullptr);
    }
    history->ClearHistory();
}

// A tooth position chosen on the panoramic layout's axial slice turns the main section about the
// vertical so that the DICOM layout's sagittal slice stands across the curve at the tooth's mark
// (the mark's normal lies in it), one undo step with the current cross-section at the mark.
TEST(PanoramicLayoutTooth, TheMainSectionStandsAcrossTheCurveAtTheChosenTooth)
{
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Studies::Study study(true);
    Tovo::Test::MakePhantom(study.GetLayerContainer(), 60, 50, 40, 0.5f, 0.5f, 0.5f);
    Tovo::Components::PanoramicViewWidget layout;
    layout.resize(900, 700);
    layout.SetStudy(&study);
    Tovo::Components::DICOMViewWidget dicom;
    dicom.resize(900, 700);
    dicom.SetStudy(&study);
    layout.StartPanoramicCurve(1);
    Tovo::Layers::LayerContainer& volume = study.GetLayerContainer();
    const Tovo::Layers::LayerContainerParameters& p = volume.GetParameters();
    ASSERT_EQ(p.m_Curves.m_vecToothMarks[1].size(), 16u);
    history->ClearHistory();
    const Point anglesBefore = p.GetSection(false).m_Angles;

    // Marks of both halves of the arch and of its front and back: the curve's normal there runs
    // at different angles to the jaw's axes, on both sides of the front-back axis.
    for (int index : {0, 2, 5, 7, 9, 13}) {
        const Tovo::Layers::ToothMark mark = p.m_Curves.m_vecToothMarks[1][static_cast<std::size_t>(index)];
        SCOPED_TRACE("tooth " + std::to_string(mark.m_nKey));
        layout.ToothPositionSelectedSlot(mark.m_nKey);
        Tovo::Components::SliceContext sagittal, axial;
        dicom.GetSagittalView()->GetSliceFrame(sagittal);
        dicom.GetAxialView()->GetSliceFrame(axial);
        const Tovo::Math::Vector across = Tovo::Math::Normalized(Tovo::Math::Vector(sagittal.plane.normal));
        EXPECT_NEAR(across.Dot(Tovo::Math::Normalized(mark.m_Normal)), 0.0f, 1e-3f) << "the slice does not cross the curve";
        EXPECT_NEAR(across.z, 0.0f, 1e-3f) << "the slice leans";
        EXPECT_NEAR(std::fabs(Tovo::Math::Vector(axial.plane.normal).z), 1.0f, 1e-3f) << "the axial slice tilted";
        EXPECT_EQ(p.m_nCurrentSlice, static_cast<int>(mark.m_fPosition / p.m_fSliceStep));
    }
    // Each choice is one undo step.
    for (int step = 0; step < 6; ++step) {
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
    }
    Tovo::Test::ExpectPointNear(p.GetSection(false).m_Angles, anglesBefore, 1e-4f);
    layout.SetStudy(nullptr);
    dicom.SetStudy(nullptr);
    history->ClearHistory();
}

// A wheel notch on the panoramic image before it was first fitted (a study open, no curve yet,
// or the zoom just reset) leaves a zoom that the first picture of the curve fits: the zoom stays
// a finite positive number whatever comes first.
TEST_F(PanoramicLayout, AWheelNotchBeforeTheFirstFitLeavesAZoomTheCurveFits)
{
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    const QPoint centre(panoramic->width() / 2, panoramic->height() / 2);
    const auto notch = [&] {
        QWheelEvent wheel(centre, panoramic->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panoramic, &wheel);
    };
    const auto zoom = [&] { return panoramic->GetViewState().zoom; };
    panoramic->UpdateAndRepaint();
    notch();
    EXPECT_FALSE(std::isnan(zoom()));
    DrawCurve();
    panoramic->UpdateAndRepaint();
    // Fitted while the curve was drawn (to its length then).
    ASSERT_TRUE(std::isfinite(zoom()));
    EXPECT_GT(zoom(), 0.0f);

    // An unfitted zoom (as an undone reset brings back) and a notch before the next picture:
    // the notch zooms in from the fitted zoom.
    Tovo::Components::PanoramicViewState unfitted = panoramic->GetViewState();
    unfitted.zoom = -1.0f;
    panoramic->SetViewState(unfitted);
    notch();
    panoramic->UpdateAndRepaint();
    ASSERT_TRUE(std::isfinite(zoom()));
    EXPECT_NEAR(zoom(), panoramic->GetFitZoom() * std::exp(-0.1f), 1e-5f);
}

// The wheel zooms about the main section's level: the row that shows that level keeps showing
// it, while the curve's section stands higher.
TEST_F(PanoramicLayout, WheelZoomKeepsTheMainSectionsLevelInItsRow)
{
    DrawCurve();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
    const Tovo::Math::Vector up = p.m_Curves.GetPlaneNormal();
    volume().SetSectionCenter(p.GetSection(true).m_Center + up * 15.0f, false, nullptr, true);
    panoramic->UpdateAndRepaint();
    const float mainLevel = up.Dot(Tovo::Math::Vector(p.GetSection(false).m_Center));
    const int x = panoramic->width() / 2;
    // The height above the curve's plane of what a row shows.
    const auto heightAt = [&](int y) {
        Point q;
        EXPECT_TRUE(panoramic->WidgetToVolume(x, y, q));
        return up.Dot(Tovo::Math::Vector(q));
    };
    int row = 0;
    for (int y = 1; y < panoramic->height(); ++y)
        if (std::fabs(heightAt(y) - mainLevel) < std::fabs(heightAt(row) - mainLevel))
            row = y;
    ASSERT_GT(row, 0);
    ASSERT_LT(row, panoramic->height() - 1) << "the main section's level is in the picture";
    const QPoint centre(x, panoramic->height() / 2);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(centre, panoramic->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panoramic, &wheel);
    }
    const float zoom = panoramic->GetViewState().zoom;
    EXPECT_NEAR(heightAt(row), mainLevel, 1.5f * zoom);
}

// The scroll bar moves through the cross-sections and Ctrl + wheel on the panoramic image shifts
// the curve by a millimetre a notch; a run of either is one undo step.
TEST_F(PanoramicLayout, ScrollBarAndCtrlWheelChangeTheCurveInOneUndoStepEach)
{
    DrawCurve();
    history()->ClearHistory();
    QScrollBar* bar = layout.GetSlicesScrollBar();
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_GT(bar->maximum(), 100) << "a cross-section a millimetre along the arch";
    const int start = volume().GetParameters().m_nCurrentSlice;
    bar->setValue(start + 3);
    bar->setValue(start + 7);
    EXPECT_EQ(volume().GetParameters().m_nCurrentSlice, start + 7);
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_EQ(volume().GetParameters().m_nCurrentSlice, start);

    history()->ClearHistory();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    const std::vector<Point> before = volume().GetParameters().m_Curves.m_vecPoints[1];
    const QPoint centre(panoramic->width() / 2, panoramic->height() / 2);
    for (int notch = 0; notch < 2; ++notch) {
        QWheelEvent wheel(centre, panoramic->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panoramic, &wheel);
    }
    const std::vector<Point> after = volume().GetParameters().m_Curves.m_vecPoints[1];
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR((after[i] - before[i]).Length(), 2.0f, 0.05f) << i;
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the run";
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR((volume().GetParameters().m_Curves.m_vecPoints[1][i] - before[i]).Length(), 0.0f, 1e-4f) << i;
}

// The marker of the current cross-section dragged from the first section past the start of the
// curve and back into it: the sections it passes are one undo step.
TEST_F(PanoramicLayout, MarkerDraggedPastTheFirstSectionAndBackIsOneUndoStep)
{
    DrawCurve();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    volume().SetCurrentPanoramicSlice(0, false);
    layout.SetFocusedImageWidget(panoramic);
    panoramic->UpdateAndRepaint();
    history()->ClearHistory();
    ASSERT_TRUE(panoramic->AreMarkersValid());
    const QPoint grab(panoramic->GetSliceMarkerX(), panoramic->height() / 4);
    QTest::mousePress(panoramic, Qt::LeftButton, Qt::NoModifier, grab);
    for (const QPoint& at : {grab - QPoint(30, 0), grab + QPoint(40, 0)}) {
        QMouseEvent move(QEvent::MouseMove, at, panoramic->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(panoramic, &move);
    }
    QTest::mouseRelease(panoramic, Qt::LeftButton, Qt::NoModifier, grab + QPoint(40, 0));
    EXPECT_GT(volume().GetParameters().m_nCurrentSlice, 0) << "the marker took the section along";
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_EQ(volume().GetParameters().m_nCurrentSlice, 0);
    EXPECT_FALSE(history()->CanUndo()) << "one step";
}

// Each line of the panoramic image's panel opens the dialog that changes what it names, in one
// undo step; a cancelled dialog changes and records nothing.
TEST_F(PanoramicLayout, PanelLinesOpenTheDialogsThatChangeWhatTheyName)
{
    DrawCurve();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    panoramic->UpdateAndRepaint();
    layout.SetFocusedImageWidget(panoramic);
    const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
    const auto number = [](double value) { return [value](QInputDialog* d) { d->setDoubleValue(value); }; };
    const auto item = [](const char* text) { return [text](QInputDialog* d) { d->setTextValue(text); }; };
    // Any button opens a line's dialog (a right press there gives no menu).
    struct Case {
        int line;
        Qt::MouseButton button;
        QString title;
        std::function<void(QInputDialog*)> answer;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {0, Qt::LeftButton, "Change thickness", number(6.5), [&] { return p.m_fPanoramicThickness == 6.5f; }},
        {1, Qt::RightButton, "Change distanse between slices", number(2.5), [&] { return p.m_fSliceStep == 2.5f; }},
        {2, Qt::MiddleButton, "Show density value", item("On"), [&] { return panoramic->IsDensityValueShown(); }},
        {3, Qt::RightButton, "Set sharpen factor", item("x 3"),
         [&] { return panoramic->GetViewState().sharpenFactor == 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        history()->ClearHistory();
        const QPoint line = panoramic->GetPanelRect(c.line).center();
        {
            Tovo::Test::ModalAnswers cancel({[](QWidget* window) { qobject_cast<QDialog*>(window)->reject(); }});
            QTest::mouseClick(panoramic, c.button, Qt::NoModifier, line);
            EXPECT_EQ(cancel.Titles(), QStringList{c.title});
        }
        EXPECT_FALSE(c.changed());
        EXPECT_FALSE(history()->CanUndo());
        Tovo::Test::ModalAnswers answers({[&c](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            c.answer(dialog);
            dialog->accept();
        }});
        QTest::mouseClick(panoramic, c.button, Qt::NoModifier, line);
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_TRUE(c.changed());
        ASSERT_TRUE(history()->CanUndo());
        history()->Undo();
        EXPECT_FALSE(c.changed());
        EXPECT_FALSE(history()->CanUndo()) << "one step";
        history()->Redo();
        EXPECT_TRUE(c.changed());
    }
    panoramic->UpdateAndRepaint();
    panoramic->grab().save(Shots() + "/panel-values.png");
}

// The cross-sections' panel lines open their dialogs for the right and the middle button too.
TEST_F(PanoramicLayout, SlicesPanelLinesAnswerEveryButton)
{
    DrawCurve();
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    layout.SetFocusedImageWidget(slices);
    slices->UpdateAndRepaint();
    slices->repaint();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        Tovo::Test::ModalAnswers cancel({[](QWidget* window) {
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        }});
        QTest::mouseClick(slices, button, Qt::NoModifier, slices->GetPanelRect(0).center());
        EXPECT_EQ(cancel.Titles(), QStringList{"Change thickness"});
    }
}

// The cross-sections' swap button, which no layout shows: once shown it stands white at the top
// right and a press on it asks for the swap.
TEST_F(PanoramicLayout, TheCrossSectionsSwapButtonAsksForTheSwap)
{
    DrawCurve();
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    EXPECT_FALSE(slices->IsSwapButtonShown());
    slices->SetSwapButtonShown(true);
    slices->UpdateAndRepaint();
    const QRect button = slices->GetSwapButtonRect();
    EXPECT_EQ(button, QRect(slices->width() - 42, 4, 10, 10));
    const QImage shown = Tovo::Test::ShownOnScreen(*slices);
    shown.save(Shots() + "/swap-button.png");
    // Its top edge, its middle line and the line from the middle to its right edge.
    for (const QPoint& white : {button.topLeft() + QPoint(2, 0), QPoint(button.x() + 5, button.y() + 2),
                                QPoint(button.x() + 8, button.y() + 5)})
        EXPECT_EQ(shown.pixelColor(white), QColor(Qt::white)) << white.x() << ", " << white.y();
    QSignalSpy swap(slices, &Tovo::Components::PanoramicSlicesWidget::SwapViews);
    QTest::mouseClick(slices, Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_EQ(swap.count(), 1);
    slices->SetSwapButtonShown(false);
    QTest::mouseClick(slices, Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_EQ(swap.count(), 1) << "a hidden button asks nothing";
}

// The sharpen and keep-zoom lines of the cross-sections' panel: when the shell is asked to
// refresh its controls, the view already has the chosen value.
TEST_F(PanoramicLayout, TheCrossSectionsValueDialogsRefreshTheControlsWithTheNewValue)
{
    DrawCurve();
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    layout.SetFocusedImageWidget(slices);
    slices->UpdateAndRepaint();
    slices->repaint();
    struct Case {
        int line;
        const char* answer;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {4, "x 2", [&] { return slices->GetViewState().sharpenFactor == 2; }},
        {5, "Off", [&] { return !slices->GetViewState().keepZoom; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_FALSE(c.changed());
        bool lastSawTheValue = false;
        const QMetaObject::Connection refresh =
            QObject::connect(&layout, &Tovo::Components::BaseViewWidget::UpdateComponentsSignal,
                             [&] { lastSawTheValue = c.changed(); });
        Tovo::Test::ModalAnswers answers({[&c](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue(c.answer);
            dialog->accept();
        }});
        QTest::mouseClick(slices, Qt::LeftButton, Qt::NoModifier, slices->GetPanelRect(c.line).center());
        QObject::disconnect(refresh);
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_TRUE(c.changed());
        EXPECT_TRUE(lastSawTheValue);
    }
}

// A drag with the tool that zooms all the views goes through the hosting layout: hosted by the
// DICOM layout, the panoramic image zooms its three slices in one undo step.
TEST_F(PanoramicLayout, ADragWithTheZoomAllToolZoomsTheHostingLayoutsViewsInOneStep)
{
    DrawCurve();
    Tovo::Components::DICOMViewWidget host;
    host.resize(800, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.SetStudy(&study);
    Tovo::Components::DICOMWidget* axial = host.GetAxialView();
    axial->UpdateAndRepaint();
    const float before = axial->GetEffectiveZoom();
    ASSERT_GT(before, 0.0f);
    Tovo::Components::PanoramicWidget hosted(&host);
    hosted.resize(600, 300);
    hosted.SetStudy(&study);
    hosted.SetOperationMode(5, true);
    hosted.UpdateAndRepaint();
    history()->ClearHistory();
    // Clear of the two markers, which a press would grab.
    const QPoint from(hosted.GetSliceMarkerX() < 300 ? 450 : 150, hosted.GetLevelMarkerY() < 150 ? 220 : 60);
    Drag(&hosted, from, from + QPoint(40, 40), 2);
    // Two steps of 40 pixels each, 0.04 off the logarithm of the zoom apiece.
    EXPECT_NEAR(axial->GetViewState().zoom, before * std::exp(-0.08f), 1e-4f);
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_NEAR(axial->GetEffectiveZoom(), before, 1e-6f);
    EXPECT_FALSE(history()->CanUndo()) << "one step";
    hosted.SetStudy(nullptr);
    host.SetStudy(nullptr);
}

// The millimetre ruler along the panoramic image's foot, read from the screen as what Return
// (the information panel off) takes away: at 0.3 mm per pixel a 20 mm tick every 66.7 pixels
// from x = 10 and a half as tall 2 mm tick every 6.67 pixels between them, on a line from x = 10
// to 10 pixels short of the right edge.
TEST_F(PanoramicLayout, TheRulerTicksEveryTwentyMillimetresWithTwoMillimetreTicksBetween)
{
    DrawCurve();
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    Tovo::Components::PanoramicViewState state = panoramic->GetViewState();
    state.zoom = 0.3f;
    panoramic->SetViewState(state);
    panoramic->UpdateAndRepaint();
    const QImage shown = Tovo::Test::ShownOnScreen(*panoramic);
    QTest::keyClick(panoramic, Qt::Key_Return);
    const QImage bare = Tovo::Test::ShownOnScreen(*panoramic);
    QTest::keyClick(panoramic, Qt::Key_Return);
    shown.save(Shots() + "/ruler.png");
    ASSERT_EQ(shown.size(), bare.size());
    const int w = shown.width(), h = shown.height();
    const auto drawn = [&](int x, int y) { return shown.pixel(x, y) != bare.pixel(x, y); };
    // The ruler's line: the lowest row drawn from x = 10 to w - 10 and no further.
    int line = -1;
    for (int y = h - 1; y >= h / 2 && line < 0; --y) {
        bool whole = true;
        for (int x = 10; x <= w - 10 && whole; ++x)
            whole = drawn(x, y) || qGray(shown.pixel(x, y)) == 255;
        if (whole)
            line = y;
    }
    ASSERT_GE(line, 0) << "no ruler line";
    EXPECT_FALSE(drawn(5, line));
    EXPECT_FALSE(drawn(w - 5, line));
    const double pixelsPerMm = 1.0 / 0.3;
    const int sliceMarker = panoramic->GetSliceMarkerX();
    // The rows drawn at and above the line in the tallest of the columns x - 1 to x + 1 (the
    // ticks are placed on whole pixels).
    const auto tickHeight = [&](int x) {
        int tallest = 0;
        for (int column = x - 1; column <= x + 1; ++column) {
            int rows = 0;
            while (rows < 30 && drawn(column, line - 1 - rows))
                ++rows;
            tallest = std::max(tallest, rows + 1);
        }
        return tallest;
    };
    int majors = 0, minors = 0;
    for (int mm = 0; 10 + mm * pixelsPerMm < w - 10; mm += 2) {
        const int x = 10 + static_cast<int>(mm * pixelsPerMm);
        if (std::abs(x - sliceMarker) <= 2)
            continue;
        SCOPED_TRACE(mm);
        if (mm % 20 == 0) {
            EXPECT_EQ(tickHeight(x), 20);
            ++majors;
        } else {
            EXPECT_EQ(tickHeight(x), 10);
            ++minors;
        }
    }
    EXPECT_GE(majors, 3);
    EXPECT_GE(minors, 27);
    // No tick half-way between two 2 mm ticks.
    EXPECT_EQ(tickHeight(10 + static_cast<int>(3.0 * pixelsPerMm)), 1);
}

/// The implant's handle on cross-section cell; fails the test unless there is exactly one.
Tovo::Components::ImplantOutline OutlineOnCell(Tovo::Components::PanoramicSlicesWidget* view, int cell)
{
    std::vector<Tovo::Components::ImplantOutline> seen;
    for (const Tovo::Components::ImplantOutline& record : view->GetImplantOutlines())
        if (record.tileIndex == cell)
            seen.push_back(record);
    EXPECT_EQ(seen.size(), 1u) << "cell " << cell;
    return seen.empty() ? Tovo::Components::ImplantOutline() : seen.front();
}

/// Picks the entry with this text from the menu that the press on the view at pos opens.
void PickFromMenu(QWidget* view, const QPoint& pos, const QString& text)
{
    bool picked = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                picked = true;
                return;
            }
        menu->close();
    });
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, pos);
    EXPECT_TRUE(picked) << text.toStdString();
}

// An implant placed on the mandible's curve is selected, and the cross-sections show the two
// sections through its axis for the mandible, the 3D view looking from above; the panel's menu
// switches to the maxilla's positioning in one undo step. Dragging the implant on a section
// moves it in the scene (what the 3D and slice views draw) while the sections stay where they
// were; on release they follow it; the drag is one undo step.
TEST_F(PanoramicLayout, ImplantPositioningShowsTheSectionsThroughTheImplantAndMovesIt)
{
    DrawCurve();
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    scene->UseImplantsTab(true);
    ASSERT_TRUE(AddTestImplantToLibrary());
    Tovo::Components::PanoramicWidget* panoramic = layout.GetPanoramicView();
    panoramic->UpdateAndRepaint();
    {
        const std::unique_ptr<QMenu> menu =
            panoramic->ContextMenuAt(QPoint(panoramic->width() / 2 + 60, panoramic->GetLevelMarkerY() + 30));
        ASSERT_NE(menu, nullptr);
        Tovo::Test::ModalAnswers answers({UseTestImplant});
        menu->actions().at(1)->trigger();
        ASSERT_TRUE(answers.AllUsed());
    }
    ASSERT_EQ(scene->GetImplants().size(), 1u);
    Tovo::Implants::Implant* implant = scene->GetImplants().front();
    // Selected with a double click on its body in the panoramic image.
    const Tovo::Components::ImplantOutline onImage = OnlyOutline(panoramic);
    ASSERT_FALSE(onImage.outlines.isEmpty());
    Tovo::Test::DoubleClick(panoramic, onImage.outlines.front().boundingRect().center().toPoint());
    EXPECT_EQ(scene->GetCurrentImplant(), implant);

    const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
    Tovo::Components::PanoramicSlicesWidget* slices = layout.GetSlicesView();
    EXPECT_EQ(p.m_nSlicesMode, 2) << "positioned for the mandible";
    EXPECT_EQ(p.m_nSlicesColumns, 2);
    EXPECT_EQ(p.m_nSlicesRows, 1);
    EXPECT_FALSE(layout.GetViewState().showVolume);
    const auto looksAs = [&](int view) {
        const Tovo::Math::Matrix& now = layout.GetGLView()->GetCameraState().rotation;
        const Tovo::Math::Matrix fixed = Tovo::Components::GLWidget::FixedViewRotation(view, 0.0f);
        return (Point(0, 0, 1).Transform(now) - Point(0, 0, 1).Transform(fixed)).Length() < 1e-4f &&
               (Point(0, 1, 0).Transform(now) - Point(0, 1, 0).Transform(fixed)).Length() < 1e-4f;
    };
    EXPECT_TRUE(looksAs(4)) << "the 3D view from above";
    // The scroll bar runs along the implant, its 11 mm body in tenths of a millimetre; a run of
    // changes is one undo step.
    QScrollBar* bar = layout.GetSlicesScrollBar();
    EXPECT_EQ(bar->maximum(), 110);
    history()->ClearHistory();
    bar->setValue(20);
    bar->setValue(40);
    EXPECT_EQ(p.m_nImplantSlicePosition, 40);
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the run";
    EXPECT_EQ(p.m_nImplantSlicePosition, 0);

    // Each half holds the implant's axis upright through its middle; the halves' horizontals are
    // square to the axis and to each other.
    slices->UpdateAndRepaint();
    ASSERT_EQ(slices->GetSlices().size(), 2u);
    const Tovo::Math::Matrix item = scene->GetItemMatrix(implant);
    const Tovo::Math::Vector axis = Tovo::Math::Normalized(Point(0, 0, 1).Transform(item) - Point(0, 0, 0).Transform(item));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Tovo::Layers::SectionPlacement& cell = slices->GetSlices()[static_cast<std::size_t>(k)];
        EXPECT_EQ(cell.x, k * (slices->width() / 2));
        EXPECT_NEAR(std::fabs(cell.axisV.Dot(axis)), 1.0f, 1e-4f);
        EXPECT_NEAR(cell.axisU.Dot(axis), 0.0f, 1e-4f);
        const Tovo::Components::ImplantOutline seen = OutlineOnCell(slices, k);
        EXPECT_NEAR(std::fabs(HandleAngle(seen)), 90.0, 0.5);
        EXPECT_NEAR(Middle(seen).x, cell.x + cell.width / 2.0f, 1.5f);
    }
    EXPECT_NEAR(slices->GetSlices()[0].axisU.Dot(slices->GetSlices()[1].axisU), 0.0f, 1e-4f);
    slices->grab().save(Shots() + "/positioning-mandible.png");

    // Their pixels are numpy's sections of the series through the same frames (drawn without the
    // implant; the volume's x runs to the patient's right).
    scene->UseImplantsTab(false);
    slices->UpdateAndRepaint();
    ASSERT_NE(slices->GetImage(), nullptr);
    const auto patient = [](const Point& q) { return QJsonArray{-q.x, q.y, q.z}; };
    QJsonArray requests;
    std::vector<QImage> halves;
    for (const Tovo::Layers::SectionPlacement& cell : slices->GetSlices()) {
        halves.push_back(slices->GetImage()->copy(cell.x, cell.y, cell.width, cell.height));
        requests.append(QJsonObject{{"folder", folder->filePath("ct")},
                                    {"kind", "plane"},
                                    {"centre", patient(cell.centre)},
                                    {"u", patient(cell.axisU)},
                                    {"v", patient(cell.axisV)},
                                    {"thickness", p.m_fSliceThickness},
                                    {"scale", slices->GetViewState().zoom},
                                    {"size", QJsonArray{cell.width, cell.height}},
                                    {"offsets", QJsonArray{cell.offset.x, cell.offset.y}},
                                    {"window", QJsonArray{p.m_nImageRangeLow, p.m_nImageRangeHigh}}});
    }
    const QJsonArray answers =
        Tovo::Test::RunPythonReference(Tovo::Test::SourceDir() + "/tests/layers/panoramic_reference.py", requests);
    ASSERT_EQ(answers.size(), requests.size());
    for (std::size_t k = 0; k < halves.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(Compare(halves[k], answers[static_cast<int>(k)].toObject()["grey"].toArray()),
                  halves[k].width() * halves[k].height() / 3);
    }
    scene->UseImplantsTab(true);
    slices->UpdateAndRepaint();
    layout.grab().save(Shots() + "/positioning-layout.png");

    // The panel's layout line offers the maxilla's positioning: one undo step.
    layout.SetFocusedImageWidget(slices);
    history()->ClearHistory();
    slices->repaint();
    PickFromMenu(slices, slices->GetPanelRect(2).center(), "Maxilla implant positioning");
    EXPECT_EQ(p.m_nSlicesMode, 1);
    EXPECT_TRUE(looksAs(5)) << "the 3D view from below";
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step";
    EXPECT_EQ(p.m_nSlicesMode, 2);
    EXPECT_TRUE(looksAs(4));

    // A middle drag leaves the positioning sections and the view as they are, and records nothing.
    history()->ClearHistory();
    slices->UpdateAndRepaint();
    {
        const Tovo::Components::PanoramicSlicesViewState before = slices->GetViewState();
        const QPoint at(slices->width() / 4, slices->height() / 2);
        QTest::mousePress(slices, Qt::MiddleButton, Qt::NoModifier, at);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(25, 10), slices->mapToGlobal(at + QPoint(25, 10)),
                         Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slices, &move);
        QTest::mouseRelease(slices, Qt::MiddleButton, Qt::NoModifier, at + QPoint(25, 10));
        EXPECT_EQ(slices->GetViewState().pan, before.pan);
        EXPECT_FALSE(history()->CanUndo()) << "a middle drag in positioning records nothing";
    }

    // The implant dragged 30 pixels sideways on the left section, in steps as a hand does.
    history()->ClearHistory();
    slices->UpdateAndRepaint();
    const Tovo::Layers::SectionPlacement left = slices->GetSlices()[0];
    const float zoom = slices->GetViewState().zoom;
    const QPoint from = [&] {
        const Point m = Middle(OutlineOnCell(slices, 0));
        return QPoint(qRound(m.x), qRound(m.y));
    }();
    QTest::mousePress(slices, Qt::LeftButton, Qt::NoModifier, from);
    for (int k = 1; k <= 5; ++k) {
        const QPoint at = from + QPoint(6 * k, 0);
        QMouseEvent move(QEvent::MouseMove, at, slices->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(slices, &move);
        slices->UpdateAndRepaint();
        Tovo::Test::ExpectPointNear(slices->GetSlices()[0].centre, left.centre, 1e-4f);
    }
    const Tovo::Math::Vector shift = scene->GetItemMatrix(implant).GetTranslation() - item.GetTranslation();
    EXPECT_NEAR(shift.Dot(left.axisU), 30.0f * zoom, 0.02f);
    EXPECT_NEAR((shift - left.axisU * shift.Dot(left.axisU)).Length(), 0.0f, 0.02f) << "along the section's horizontal";
    EXPECT_NEAR(Middle(OutlineOnCell(slices, 0)).x, from.x() + 30, 1.5f) << "drawn where it was dropped";
    QTest::mouseRelease(slices, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
    Tovo::Test::ExpectPointNear(slices->GetSlices()[0].centre, left.centre + shift, 1e-3f);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(Middle(OutlineOnCell(slices, k)).x, slices->GetSlices()[static_cast<std::size_t>(k)].x +
                                                           slices->GetSlices()[static_cast<std::size_t>(k)].width / 2.0f,
                    1.5f)
            << "the sections follow the implant, cell " << k;
    slices->grab().save(Shots() + "/positioning-moved.png");
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the drag";
    Tovo::Test::ExpectPointNear(scene->GetItemMatrix(implant).GetTranslation(), item.GetTranslation(), 1e-4f);
}

// The implant view layout: selecting an implant turns the volume's section to the implant's axis
// (without its turn about the vertical) and centres it on the implant, one undo step; its scroll
// bars span the implant and move and turn the sections, a run of changes one undo step each; a
// splitter drag refits both views in one step; the two views change places.
TEST_F(PanoramicLayout, ImplantDoubleClickedInThe3DViewStartsItsPositioning)
{
    DrawCurve();
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    Tovo::Implants::ImplantSettings definition;
    definition.GetLayer(0)->SetHeights({11.0});
    definition.GetLayer(0)->SetRadii({2.0, 1.8});
    // Two implants in the middle of the volume, 20 mm apart; the second one made is current.
    Tovo::Math::BoundingBox box;
    volume().GetBoundingBox(box, Tovo::Math::Matrix());
    const Point middle = box.GetCenter();
    for (const float dx : {-10.0f, 10.0f}) {
        Tovo::Math::Matrix placement;
        placement.Translate(middle.x + dx, middle.y, middle.z);
        ASSERT_TRUE(scene->CreateImplant(&definition, placement));
    }
    Tovo::Implants::Implant* clicked = scene->GetImplants().front();
    ASSERT_NE(scene->GetCurrentImplant(), clicked);
    history()->ClearHistory();
    const Tovo::Layers::LayerContainerParameters& p = volume().GetParameters();
    ASSERT_EQ(p.m_nSlicesMode, 0);

    GLWidget* view = layout.GetGLView();
    Tovo::Math::Matrix m;
    view->GetViewMatrix(m, true, true, true);
    const Point body = clicked->GetBoundingBox().GetCenter().Transform(scene->GetItemMatrix(clicked)).Transform(m);
    const QPoint pixel(static_cast<int>(std::lround((body.x + 1.0f) * 0.5f * view->width())),
                       static_cast<int>(std::lround((1.0f - body.y) * 0.5f * view->height())));
    ASSERT_TRUE(view->rect().contains(pixel)) << pixel.x() << ", " << pixel.y();
    Tovo::Test::DoubleClick(view, pixel);

    EXPECT_EQ(scene->GetCurrentImplant(), clicked);
    EXPECT_EQ(p.m_nSlicesMode, 2) << "positioned on the mandible's curve";
    // The 3D view looks at the lower jaw from above.
    const Tovo::Math::Matrix fixed = GLWidget::FixedViewRotation(4, 0.0f);
    const Tovo::Math::Matrix& now = view->GetCameraState().rotation;
    EXPECT_LT((Point(0, 0, 1).Transform(now) - Point(0, 0, 1).Transform(fixed)).Length(), 1e-4f);
    EXPECT_LT((Point(0, 1, 0).Transform(now) - Point(0, 1, 0).Transform(fixed)).Length(), 1e-4f);
    // The choice and the positioning are undone with the double click's own steps.
    ASSERT_TRUE(history()->CanUndo());
    while (history()->CanUndo())
        history()->Undo();
    EXPECT_EQ(p.m_nSlicesMode, 0);
    EXPECT_NE(scene->GetCurrentImplant(), clicked);
}

TEST_F(PanoramicLayout, ImplantViewLayoutFollowsTheSelectedImplantAndItsBars)
{
    Tovo::Components::ImplantViewWidget implantLayout;
    implantLayout.resize(900, 500);
    implantLayout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&implantLayout));
    implantLayout.SetStudy(&study);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    Tovo::Implants::ImplantSettings definition;
    definition.GetLayer(0)->SetHeights({11.0});
    definition.GetLayer(0)->SetRadii({2.0, 1.8});
    const struct {
        const char* name;
        Point move;
        float aboutX, aboutZ;
        Point angles;
    } cases[] = {
        {"tilted forward", Point(10, -5, 3), 20.0f, 0.0f, Point(20, 0, 0)},
        {"turned about the vertical only", Point(-12, 4, -2), 0.0f, 30.0f, Point(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tovo::Math::Matrix placement;
        placement.Translate(c.move.x, c.move.y, c.move.z);
        placement.RotateX(c.aboutX);
        placement.RotateZ(c.aboutZ);
        ASSERT_TRUE(scene->CreateImplant(&definition, placement));
        Tovo::Implants::Implant* implant = scene->GetImplants().back();
        history()->ClearHistory();
        const Tovo::Layers::SectionParameters before = volume().GetParameters().GetSection(false);
        implantLayout.ImplantSelectedSlot(implant, false);
        EXPECT_EQ(scene->GetCurrentImplant(), implant);
        const Tovo::Layers::SectionParameters& section = volume().GetParameters().GetSection(false);
        Tovo::Test::ExpectPointNear(section.m_Angles, c.angles, 1e-3f);
        // The centre lies on the implant's axis.
        const Tovo::Math::Matrix item = scene->GetItemMatrix(implant);
        const Point origin = Point(0, 0, 0).Transform(item);
        const Tovo::Math::Vector axis = Tovo::Math::Normalized(Point(0, 0, 1).Transform(item) - origin);
        const Tovo::Math::Vector off = section.m_Center - origin;
        EXPECT_NEAR((off - axis * off.Dot(axis)).Length(), 0.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(off.Dot(axis)), 5.5f, 0.6f) << "half way along the 11 mm body";
        ASSERT_TRUE(history()->CanUndo());
        history()->Undo();
        EXPECT_FALSE(history()->CanUndo()) << "one step";
        Tovo::Test::ExpectPointNear(volume().GetParameters().GetSection(false).m_Center, before.m_Center, 1e-4f);
        history()->Redo();
    }

    // The move bar spans the 11 mm body in tenths of a millimetre; a stored turn beyond 180
    // degrees is cut back to 180.
    volume().SetSlicesRotation(200, false);
    implantLayout.UpdateScrollbars();
    QScrollBar* move = implantLayout.GetMoveScrollBar();
    QScrollBar* rotate = implantLayout.GetRotateScrollBar();
    EXPECT_EQ(move->maximum(), 110);
    EXPECT_EQ(volume().GetParameters().m_nSlicesRotation, 180);
    EXPECT_EQ(rotate->value(), 36);
    const struct {
        QScrollBar* bar;
        int first, second;
        std::function<int()> value;
        int expected;
    } bars[] = {
        {move, 30, 50, [&] { return volume().GetParameters().m_nImplantSlicePosition; }, 50},
        {rotate, 3, 7, [&] { return volume().GetParameters().m_nSlicesRotation; }, 35},
    };
    for (const auto& b : bars) {
        history()->ClearHistory();
        const int start = b.value();
        b.bar->setValue(b.first);
        b.bar->setValue(b.second);
        EXPECT_EQ(b.value(), b.expected);
        ASSERT_TRUE(history()->CanUndo());
        history()->Undo();
        EXPECT_FALSE(history()->CanUndo()) << "one step for the run";
        EXPECT_EQ(b.value(), start);
    }

    history()->ClearHistory();
    QSignalSpy refreshed(&implantLayout, &Tovo::Components::BaseViewWidget::UpdateComponentsSignal);
    QSplitter* splitter = implantLayout.GetSplitter();
    Tovo::Components::PanoramicSlicesWidget* inLayout = implantLayout.GetMainSlicesView();
    Tovo::Components::PanoramicSlicesWidget* inSplitter = implantLayout.GetSplitterSlicesView();
    const Tovo::Components::PanoramicSlicesViewState zoomed{2, 2, 0.9f, Point(), false, 0, true};
    inLayout->SetViewState(zoomed);
    inSplitter->SetViewState(zoomed);
    implantLayout.SplitterMovedSlot(10, 1);
    implantLayout.SplitterMovedSlot(20, 1);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_NE(inLayout->GetViewState().zoom, 0.9f) << "refitted";
    ASSERT_TRUE(history()->CanUndo());
    history()->Undo();
    EXPECT_FALSE(history()->CanUndo()) << "one step for the run";
    EXPECT_EQ(inLayout->GetViewState().zoom, 0.9f);
    EXPECT_EQ(inSplitter->GetViewState().zoom, 0.9f);

    implantLayout.SwapViews();
    EXPECT_EQ(implantLayout.GetMainSlicesView(), inSplitter);
    EXPECT_EQ(implantLayout.GetSplitterSlicesView(), inLayout);
    EXPECT_EQ(splitter->widget(0), inLayout);
    EXPECT_EQ(inSplitter->parentWidget(), &implantLayout);
    EXPECT_TRUE(history()->CanUndo());
    EXPECT_TRUE(inSplitter->isVisible());
    EXPECT_TRUE(inLayout->isVisible());
    // Both views show the sections through the current implant.
    implantLayout.GetMainSlicesView()->PositionImplantsMandible();
    implantLayout.UpdateSlices();
    EXPECT_EQ(inSplitter->GetSlices().size(), 2u);
    implantLayout.grab().save(Shots() + "/implant-view-layout.png");
    implantLayout.SetStudy(nullptr);
}

} // namespace
