// What the slice views write over their pictures, in the real window on the sample study, read
// from the screen: a study saved with the mandible's curve and an implant opens again with the
// title, the orientation cube, the ruler and the cross lines of its coronal and sagittal slices
// and the axial slice's title, and so does the next study opened after it; after an implant drag
// each view's title and colour name the plane its cube shows; the mandible's default curve is laid
// under the middle of the axial slice however the slice is panned; and the panoramic layout's
// axial slice draws neither cross lines nor arrangement buttons, while the DICOM layout's slices
// keep theirs. Pictures go to "screenshots/slice-labels" in the build folder.
#include "MainWindow.h"
#include "tests/components/LibraryModelChoice.h"
#include "tests/components/ModalAnswers.h"
#include "tests/components/WidgetEvents.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/PanoramicCurveChoice.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/tabwidgets/ImplantsTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace MainWindowSliceLabelsCases {

using Tovo::Components::DICOMWidget;
using Tovo::Test::SettledOnScreen;

QString Shots()
{
    return Tovo::Test::ScreenshotFolder("screenshots/slice-labels") + '/';
}

bool Near(QRgb pixel, const QColor& colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

bool White(QRgb pixel)
{
    return qRed(pixel) > 230 && qGreen(pixel) > 230 && qBlue(pixel) > 230;
}

/// Whether a white pixel lies within one pixel of at.
bool WhiteNear(const QImage& shown, const QPointF& at)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (shown.rect().contains(p) && White(shown.pixel(p)))
                return true;
        }
    return false;
}

/// The pixels of the view's own colour where its title stands, at the top left.
int TitlePixels(const DICOMWidget& view, const QImage& shown)
{
    int count = 0;
    for (int y = 2; y < 22 && y < shown.height(); ++y)
        for (int x = 8; x < 110 && x < shown.width(); ++x)
            count += Near(shown.pixel(x, y), view.GetViewColor()) ? 1 : 0;
    return count;
}

/// The share of the orientation cube's edges the screen shows white at their middles.
double CubeShown(const DICOMWidget& view, const QImage& shown)
{
    int edges = 0, white = 0;
    for (const DICOMWidget::CubeFace& face : view.OrientationCubeFaces())
        for (std::size_t i = 0; i < face.corners.size(); ++i) {
            const QPointF& a = face.corners[i];
            const QPointF& b = face.corners[(i + 1) % face.corners.size()];
            if (std::hypot(a.x() - b.x(), a.y() - b.y()) < 6.0)
                continue;
            ++edges;
            white += WhiteNear(shown, (a + b) / 2.0) ? 1 : 0;
        }
    return edges == 0 ? 0.0 : static_cast<double>(white) / edges;
}

/// The letter of the cube face turned to the viewer (its letter stands at the cube's middle),
/// when the screen shows it written; empty otherwise.
QString FacingLetterOnScreen(const DICOMWidget& view, const QImage& shown)
{
    const QPointF middle(40.0, view.height() - 40.0);
    const std::vector<DICOMWidget::CubeFace> faces = view.OrientationCubeFaces();
    const DICOMWidget::CubeFace* facing = nullptr;
    double nearest = 1e9;
    for (const DICOMWidget::CubeFace& face : faces) {
        const QPointF d = face.letterAt + QPointF(3.0, -3.0) - middle;
        if (std::hypot(d.x(), d.y()) < nearest) {
            nearest = std::hypot(d.x(), d.y());
            facing = &face;
        }
    }
    if (!facing || nearest > 8.0)
        return QString();
    int written = 0;
    const QPoint at = facing->letterAt.toPoint();
    for (int y = at.y() - 9; y <= at.y() + 1; ++y)
        for (int x = at.x() - 1; x <= at.x() + 8; ++x)
            written += shown.rect().contains(x, y) && White(shown.pixel(x, y)) ? 1 : 0;
    return written >= 3 ? facing->letter : QString();
}

/// The plane a slice shows whose cube turns the face of this letter to the viewer.
QString PlaneOfLetter(const QString& letter)
{
    static const std::map<QString, QString> planes = {{"A", "Coronal"}, {"P", "Coronal"}, {"L", "Sagittal"},
                                                      {"R", "Sagittal"}, {"H", "Axial"},  {"F", "Axial"}};
    const auto found = planes.find(letter);
    return found == planes.end() ? QString() : found->second;
}

/// White pixels along the ruler's line (y = 5 over the middle half of the view).
double RulerShown(const QImage& shown)
{
    const int length = shown.width() / 2, x0 = (shown.width() - length) / 2;
    int white = 0;
    for (int x = x0; x < x0 + length; ++x)
        white += White(shown.pixel(x, 5)) ? 1 : 0;
    return static_cast<double>(white) / length;
}

/// Pixels of the other two planes' colours along the view's edges, where their cross lines run
/// out (the jaw's outline and the curve never reach there).
int CrossLinePixels(const QImage& shown, const QColor& first, const QColor& second)
{
    const int edge = 12;
    int count = 0;
    for (int y = 24; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (x >= edge && y >= edge && x < shown.width() - edge && y < shown.height() - edge)
                continue;
            const QRgb c = shown.pixel(x, y);
            count += Near(c, first, 30) || Near(c, second, 30) ? 1 : 0;
        }
    return count;
}

/// White pixels along the top edges of the arrangement buttons' squares at the view's top right
/// (10 pixels wide, 14 apart, 4 below the top).
int LayoutButtonPixels(const QImage& shown)
{
    int white = 0;
    for (int square = 1; square <= 4; ++square)
        for (int x = shown.width() - 14 * square; x <= shown.width() - 14 * square + 10; ++x)
            white += White(shown.pixel(x, 4)) ? 1 : 0;
    return white;
}

const QColor kRed(255, 64, 64), kYellow(255, 255, 64), kBlue(64, 64, 255);

class MainWindowSliceLabels : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        // The jaw in a purple that no cross line, title or curve point has.
        window.GetStudy()->GetActiveGeometry()->GetObjects().back()->SetColor(
            Tovo::Math::Color(0.8f, 0.3f, 0.9f, 1.0f), nullptr);
        dicom = window.GetLayout<Tovo::Components::DICOMViewWidget>();
        ASSERT_EQ(window.CurrentView(), dicom);
        auto& settings = Tovo::ApplicationSettings::Settings::Instance();
        alignWas = settings.AlignViewWhenImplantMoved;
        settings.AlignViewWhenImplantMoved = true;
    }
    void TearDown() override
    {
        Tovo::ApplicationSettings::Settings::Instance().AlignViewWhenImplantMoved = alignWas;
        ShellSampleFixture::TearDown();
    }

    Tovo::Geometry::Geometry& Scene() { return *window.GetStudy()->GetActiveGeometry(); }

    /// A library implant added from the Implants tab, as a user does.
    void AddLibraryImplant()
    {
        auto* tab = MainWindow::OpenedTab(window.findChild<Tovo::Components::ImplantsTabWidget*>());
        ASSERT_NE(tab, nullptr);
        QAction* add = tab->findChild<QAction*>(QStringLiteral("addImplant"));
        ASSERT_NE(add, nullptr);
        Tovo::Test::ModalAnswers modal({Tovo::Test::UseModel(QStringLiteral("4.2 x 10"))});
        add->trigger();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }, 10000));
        ASSERT_EQ(Scene().GetImplants().size(), 1u);
    }

    /// The three slices of the DICOM layout with their names.
    std::vector<std::pair<const char*, DICOMWidget*>> Slices() const
    {
        return {{"coronal", dicom->GetCoronalView()}, {"axial", dicom->GetAxialView()}, {"sagittal", dicom->GetSagittalView()}};
    }

    /// The colours of the two other planes' cross lines on a view of the layout.
    static std::pair<QColor, QColor> OtherPlanes(const char* name)
    {
        const std::string view(name);
        if (view == "coronal")
            return {kRed, kYellow};
        if (view == "axial")
            return {kRed, kBlue};
        return {kBlue, kYellow};
    }

    /// Every slice shows its title and its cube; the coronal and sagittal ones (the axial one
    /// while no curve is edited on it) their ruler and cross lines too.
    void ExpectEverySliceLabelled(const QString& stage)
    {
        for (const auto& [name, view] : Slices()) {
            SCOPED_TRACE(stage.toStdString() + ", " + name);
            const QImage shown = SettledOnScreen(view);
            shown.save(Shots() + stage + '-' + name + ".png");
            EXPECT_GT(TitlePixels(*view, shown), 60) << "no title";
            EXPECT_GT(CubeShown(*view, shown), 0.75) << "no orientation cube";
            EXPECT_EQ(PlaneOfLetter(FacingLetterOnScreen(*view, shown)), view->GetViewName().section(' ', 0, 0))
                << "the cube's letters are not drawn, or name another plane than the title";
            if (view == dicom->GetAxialView() && view->GetViewState().curveMode)
                continue;
            EXPECT_GT(RulerShown(shown), 0.9) << "no ruler";
            const auto planes = OtherPlanes(name);
            EXPECT_GT(CrossLinePixels(shown, planes.first, planes.second), 20) << "no cross lines";
            EXPECT_GT(LayoutButtonPixels(shown), 20) << "no arrangement buttons";
        }
    }

    MainWindow window;
    Tovo::Components::DICOMViewWidget* dicom = nullptr;
    bool alignWas = true;
};

// The sample study with the jaw as its mandible, a library implant and the mandible's curve, saved,
// closed and opened again: every slice has its title and cube, the coronal and sagittal ones their
// ruler, cross lines and buttons, while the axial one edits the curve; the sample series opened
// next shows them all.
TEST_F(MainWindowSliceLabels, AStudyWithACurveAndTheNextStudyOpenWithEverySliceLabelled)
{
    AddLibraryImplant();
    ASSERT_FALSE(HasFatalFailure());
    Tovo::Test::ChooseMandibleCurve(dicom->GetAxialView());
    ASSERT_FALSE(HasFatalFailure());
    ExpectEverySliceLabelled(QStringLiteral("curve-chosen"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curve.t3s"));
    ASSERT_NO_FATAL_FAILURE(Tovo::Test::SaveStudyAs(window, path));
    ASSERT_NO_FATAL_FAILURE(Tovo::Test::CloseAndOpenStudy(window, path));
    ASSERT_EQ(window.CurrentView(), dicom);
    ASSERT_TRUE(dicom->IsPanoramicCurveEdited()) << "the study did not open with its curve edited";
    SettledOnScreen(&window).save(Shots() + "reopened.png");
    ExpectEverySliceLabelled(QStringLiteral("reopened"));

    {
        Tovo::Test::BoxAnswerer boxes({QMessageBox::No});
        window.GetAction("Close study")->trigger();
        ASSERT_EQ(window.GetStudy(), nullptr);
    }
    {
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(sample->filePath("ct/s000.dcm").toStdWString());
    }
    ASSERT_NE(window.GetStudy(), nullptr);
    ASSERT_EQ(window.CurrentView(), dicom);
    ASSERT_FALSE(dicom->IsPanoramicCurveEdited());
    SettledOnScreen(&window).save(Shots() + "next-study.png");
    ExpectEverySliceLabelled(QStringLiteral("next-study"));
}

// A library implant dragged on the axial slice, the slices aligned on it at the release: each
// slice's title and colour name the plane its cube shows.
TEST_F(MainWindowSliceLabels, AfterAnImplantDragEachTitleNamesThePlaneItsViewShows)
{
    AddLibraryImplant();
    ASSERT_FALSE(HasFatalFailure());
    Scene().UseImplantsTab(true);
    DICOMWidget* axial = dicom->GetAxialView();
    axial->UpdateAndRepaint();
    ASSERT_EQ(axial->GetImplantOutlines().size(), 1u) << "the axial slice does not cut the implant";
    QRectF drawn;
    for (const QPolygonF& polygon : axial->GetImplantOutlines().front().outlines)
        drawn |= polygon.boundingRect();
    const QPoint from = drawn.center().toPoint(), offset(36, 20);
    Tovo::Test::Press(axial, from);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::Drag(axial, from + offset * step / 4);
    Tovo::Test::Release(axial, from + offset);
    SettledOnScreen(&window).save(Shots() + "implant-dragged.png");
    ExpectEverySliceLabelled(QStringLiteral("implant-dragged"));
}

// The axial slice panned sideways by a middle-button drag, then "Panoramic curve: Mandible": the
// default arch's control points stand symmetrically about the middle of the view on the screen.
TEST_F(MainWindowSliceLabels, TheDefaultCurveLiesUnderTheMiddleOfAPannedAxialSlice)
{
    DICOMWidget* axial = dicom->GetAxialView();
    SettledOnScreen(axial);
    const QPoint from = axial->rect().center();
    const float panBefore = axial->GetViewState().pan.x;
    Tovo::Test::SendMouse(axial, QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    for (int step = 1; step <= 4; ++step)
        Tovo::Test::SendMouse(axial, QEvent::MouseMove, from + QPoint(25 * step, 0), Qt::NoButton, Qt::MiddleButton);
    Tovo::Test::SendMouse(axial, QEvent::MouseButtonRelease, from + QPoint(100, 0), Qt::MiddleButton, Qt::NoButton);
    ASSERT_GT(std::fabs(axial->GetViewState().pan.x - panBefore), 60.0f) << "the slice did not pan";

    Tovo::Test::ChooseMandibleCurve(axial);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(window.GetStudy()->GetLayerContainer().GetParameters().m_Curves.m_vecPoints[1].size(), 5u);
    const QImage shown = SettledOnScreen(axial);
    shown.save(Shots() + "panned-curve.png");
    // The curve's control points are green dots of one size.
    double sumX = 0.0;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb c = shown.pixel(x, y);
            if (qRed(c) < 60 && qGreen(c) > 160 && qBlue(c) < 60) {
                sumX += x;
                ++count;
            }
        }
    ASSERT_GT(count, 20) << "the curve's points are not drawn";
    EXPECT_NEAR(sumX / count, axial->width() / 2.0, 4.0) << "the arch is not centred under the middle of the view";
}

// The panoramic layout's axial slice draws no cross lines, with the curve edited or not, and no
// arrangement buttons; back in the DICOM layout, its slices draw theirs.
TEST_F(MainWindowSliceLabels, ThePanoramicAxialSliceDrawsNoCrossLinesNorButtons)
{
    ClickToolButton(window, "Panoramic view");
    auto* panoramic = qobject_cast<Tovo::Components::PanoramicViewWidget*>(window.CurrentView());
    ASSERT_NE(panoramic, nullptr);
    DICOMWidget* axial = panoramic->GetAxialView();
    const auto expectBare = [&](const QString& stage) {
        SCOPED_TRACE(stage.toStdString());
        const QImage shown = SettledOnScreen(axial);
        shown.save(Shots() + "panoramic-axial-" + stage + ".png");
        EXPECT_EQ(CrossLinePixels(shown, kRed, kBlue), 0) << "cross lines are drawn";
        EXPECT_EQ(LayoutButtonPixels(shown), 0) << "arrangement buttons are drawn";
        EXPECT_GT(CubeShown(*axial, shown), 0.75) << "no orientation cube";
    };
    expectBare(QStringLiteral("no-curve"));
    Tovo::Test::ChooseMandibleCurve(axial);
    ASSERT_FALSE(HasFatalFailure());
    expectBare(QStringLiteral("curve"));
    Tovo::Test::ModalAnswers modal({[](QWidget* dialog) {
        auto* items = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(items, nullptr);
        items->setTextValue(QStringLiteral("Off"));
        items->accept();
    }});
    QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, axial->GetButtonRect(3).center());
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    ASSERT_FALSE(axial->GetViewState().curveMode);
    expectBare(QStringLiteral("curve-off"));

    ClickToolButton(window, "DICOM view");
    ASSERT_EQ(window.CurrentView(), dicom);
    ExpectEverySliceLabelled(QStringLiteral("after-panoramic"));
}

} // namespace MainWindowSliceLabelsCases
