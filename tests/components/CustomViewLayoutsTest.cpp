// The six-view and the custom layouts on the sample study under Mesa. The
// six views show the jaw from opposite sides as mirror images of each other; the custom layout's
// cells are changed through their own menus as a user does (a picture, the newest note, a model
// side), each change one undo step that the cells follow back, and the note shown in a cell is
// edited in the note form. The layout pictures stay in the build folder.
#include "PopupAnswers.h"
#include "WidgetEvents.h"

#include "tests/components/SampleStudyFixture.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/CustomViewLayout.h"
#include "tovo/components/CustomViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListView.h"
#include "tovo/components/SixViewWidget.h"
#include "tovo/components/notes/NoteInfoDialog.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/ScaledViewPictureWidget.h"
#include "tovo/components/pictures/ScrollTextWidget.h"
#include "tovo/components/pictures/ViewPictureWidgetWithDescription.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/math/Vector.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/StudyObserver.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <memory>

namespace Tovo::Test {
namespace {

using Components::BaseViewWidget;
using Components::CustomPictureWidget;
using Components::CustomViewLayout;
using Components::CustomViewWidget;
using Components::GLWidget;
using Components::ScrollTextWidget;
using Components::SixViewWidget;
using History::HistoryManager;

const QString kShots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/CustomViewLayouts-screenshots");

/// The study's notifications carried to the layout as the main window carries them to the shown
/// layout.
class LayoutRelay : public Studies::StudyObserver
{
public:
    explicit LayoutRelay(BaseViewWidget& layout) : layout(layout) {}
    void StudyChanged() override {}
    void VolumeImagesChanged() override { layout.UpdateSlices(); }
    void SliceImagesChanged() override { layout.UpdateSlicesIfStudy(); }
    void View3DChanged() override { layout.UpdateViews(); }
    void SceneChanged() override { layout.RepaintGLViews(); }
    void ViewsChanged() override { layout.UpdateOutline(); }
    void ViewHook() override { layout.ViewHook(); }
    void ViewHookValue(int value) override { layout.ViewHookValue(value); }

private:
    BaseViewWidget& layout;
};

/// One frame of the view drawn without its buttons and read back (Mesa keeps the back buffer as
/// it was drawn).
QImage Frame(GLWidget* view)
{
    view->SetDecorationsShown(false);
    view->updateGL();
    view->makeCurrent();
    glReadBuffer(GL_BACK);
    return view->grabFrameBuffer(false);
}

/// The pixels that differ from the frame's most common colour (the background) by more than a
/// little.
std::vector<bool> Silhouette(const QImage& frame)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ++counts[frame.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    std::vector<bool> mask(static_cast<std::size_t>(frame.width() * frame.height()));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            mask[static_cast<std::size_t>(y * frame.width() + x)] =
                std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                    std::abs(qBlue(p) - qBlue(background)) >
                30;
        }
    return mask;
}

/// The middle of the frame at this size.
QImage Middle(const QImage& frame, QSize size)
{
    return frame.copy((frame.width() - size.width()) / 2, (frame.height() - size.height()) / 2, size.width(),
                      size.height());
}

/// Intersection over union of a's silhouette and b's mirrored left to right, over the middles of
/// both at their common size (the splitters may give neighbouring cells a pixel more).
double MirroredOverlap(const QImage& a, const QImage& b)
{
    const QSize common = a.size().boundedTo(b.size());
    const std::vector<bool> first = Silhouette(Middle(a, common));
    const std::vector<bool> second = Silhouette(Middle(b, common).mirrored(true, false));
    std::size_t both = 0, either = 0;
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        both += first[i] && second[i];
        either += first[i] || second[i];
    }
    return either ? static_cast<double>(both) / static_cast<double>(either) : 0.0;
}

template <typename Layout>
class LayoutOnSample : public SampleStudyFixture
{
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        if (HasFatalFailure())
            return;
        layout = std::make_unique<Layout>();
        relay = std::make_unique<LayoutRelay>(*layout);
        study->AddObserver(relay.get());
        layout->resize(900, 600);
        layout->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(layout.get()));
        // Parallel projection: a view from the opposite side sees exactly the mirrored outline.
        layout->SetPerspective(false, nullptr);
        layout->SetStudy(study.get());
        layout->SetActive(true);
        layout->OnShown();
        QCoreApplication::sendPostedEvents();
        HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        if (layout)
            layout->SetStudy(nullptr);
        layout.reset();
        study.reset();
        relay.reset();
        HistoryManager::GetInstance()->ClearHistory();
    }
    void SavePicture(const QString& name)
    {
        QDir().mkpath(kShots);
        const std::unique_ptr<QImage> picture(layout->ScreenShot(layout->GetScreenShotWidth(), layout->GetScreenShotHeight()));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(layout->GetScreenShotWidth(), layout->GetScreenShotHeight()));
        EXPECT_TRUE(picture->save(kShots + "/" + name + ".png"));
    }

    std::unique_ptr<Layout> layout;
    std::unique_ptr<LayoutRelay> relay;
};

using SixViewLayout = LayoutOnSample<SixViewWidget>;

TEST_F(SixViewLayout, OppositeViewsShowTheJawAsMirrorImages)
{
    // Cells: front, back, left / right, top, bottom. A view from the opposite side sees the same
    // outline turned over left to right.
    // The import took the next colour of the palette, which earlier cases moved on (to one near
    // the background, for some): the jaw gets a colour of a clear hue, so that its silhouette is
    // found whichever cases ran before.
    study->GetActiveGeometry()->GetObjects().back()->SetColor(Math::Color(0.25f, 0.25f, 1.0f, 1.0f), nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    struct Pair {
        const char* name;
        int first, second;
    };
    for (const Pair& pair : {Pair{"front and back", 0, 1}, Pair{"left and right", 2, 3}}) {
        SCOPED_TRACE(pair.name);
        GLWidget* first = layout->GetView(pair.first);
        GLWidget* second = layout->GetView(pair.second);
        const QImage a = Frame(first), b = Frame(second);
        const std::vector<bool> shown = Silhouette(a);
        EXPECT_GT(std::count(shown.begin(), shown.end(), true), static_cast<long>(shown.size() / 50))
            << "the jaw fills part of the view";
        EXPECT_GT(MirroredOverlap(a, b), 0.9);
        // A side view and the front view see different outlines.
        EXPECT_LT(MirroredOverlap(a, Frame(layout->GetView(pair.first == 0 ? 2 : 0))), 0.9);
    }
    SavePicture("six-views");
}

TEST_F(SixViewLayout, PicksReachTheSceneAndDoubleClicksEndTheDrag)
{
    qRegisterMetaType<GLWidget*>();
    Geometry::Geometry* scene = study->GetActiveGeometry();
    const auto& corners = scene->GetParameters().cutPolylinePoints;
    scene->StartCuttingPolylinePicking();
    const Math::Vector down(0, 0, -1);
    // The polyline takes its corners from the view that gave its first one.
    emit layout->GetView(4)->ViewPointPicked(layout->GetView(4), Math::Point(-10, -10, 100), down);
    emit layout->GetView(5)->ViewPointPicked(layout->GetView(5), Math::Point(10, -10, 100), down);
    emit layout->GetView(4)->ViewPointPicked(layout->GetView(4), Math::Point(10, 10, 100), down);
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_NEAR(corners[1].x - corners[0].x, 20.0f, 1e-3f);

    QSignalSpy doubleClicks(layout.get(), &SixViewWidget::ViewDoubleClick);
    GLWidget* view = layout->GetView(3);
    Press(view, QPoint(100, 100));
    emit view->DoubleClick(view);
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks[0][0].value<GLWidget*>(), view);
    // The drag ended: a move no longer turns the view (its first step would record the camera).
    HistoryManager::GetInstance()->ClearHistory();
    Drag(view, QPoint(160, 130));
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
    // Without the double click the same press and move turn the view as one undo step.
    Press(view, QPoint(100, 100));
    Drag(view, QPoint(160, 130));
    Release(view, QPoint(160, 130));
    EXPECT_TRUE(HistoryManager::GetInstance()->CanUndo());
}

class CustomLayout : public LayoutOnSample<CustomViewWidget>
{
protected:
    void SetUp() override
    {
        LayoutOnSample::SetUp();
        if (HasFatalFailure())
            return;
        Settings().AllowModCustomWidget = true;
        scene = study->GetActiveGeometry();
        // A red picture with a blue square in its middle, and one region note.
        auto* image = new QImage(200, 100, QImage::Format_RGB32);
        image->fill(Qt::red);
        for (int y = 30; y < 70; ++y)
            for (int x = 80; x < 120; ++x)
                image->setPixel(x, y, qRgb(0, 0, 255));
        auto* picture = new Images::InternalImage(scene);
        ASSERT_TRUE(picture->LoadFromQImage(image, L"Smile", L"before treatment", false, false));
        scene->AddInternalImage(picture, nullptr, true);
        study->NumberPictures();
        pictureId = picture->GetId();
        // The sample study's first model holds the volume, the second (the active one) the jaw;
        // the newest and oldest notes of a cell are the first model's.
        firstScene = study->GetGeometry(0);
        ASSERT_NE(firstScene, scene);
        noteKey = firstScene->AddRegionNote(L"Sinus", 0, 0, 0, false, 0);
        ASSERT_NE(noteKey, Geometry::Geometry::NoRegionNoteKey);
        firstScene->CancelPickMode();
        firstScene->GetRegionNote(noteKey)->SetTextAndDate(L"floor thin on the left", 2026, 3, 4, false);
        HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        Settings().AllowModCustomWidget = allowed;
        LayoutOnSample::TearDown();
    }
    static ApplicationSettings::Settings& Settings() { return ApplicationSettings::Settings::Instance(); }

    /// A right click on the cell's shown widget, with the menu answered by choose.
    void RightClick(int cell, std::function<void(QMenu*)> choose)
    {
        WhenShown([choose](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            menu->close();
            choose(menu);
        });
        QWidget* shown = layout->GetShownCell(cell);
        const QPoint middle(shown->width() / 2, shown->height() / 2);
        if (auto* text = qobject_cast<ScrollTextWidget*>(shown)) {
            QWidget* viewport = text->GetTextEdit()->viewport();
            QContextMenuEvent event(QContextMenuEvent::Mouse, middle, viewport->mapToGlobal(middle));
            QApplication::sendEvent(viewport, &event);
            return;
        }
        SendMouse(shown, QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::RightButton);
        SendMouse(shown, QEvent::MouseButtonRelease, middle, Qt::RightButton, Qt::NoButton);
    }
    /// The entry of the submenu title of the menu.
    static QAction* SubmenuEntry(QMenu* menu, const char* title, const char* entry)
    {
        QAction* submenu = FindAction(menu, title);
        return submenu && submenu->menu() ? FindAction(submenu->menu(), entry) : nullptr;
    }

    Geometry::Geometry* scene = nullptr;
    Geometry::Geometry* firstScene = nullptr;
    int pictureId = -1;
    std::uint8_t noteKey = 0;
    bool allowed = Settings().AllowModCustomWidget;
};

TEST_F(CustomLayout, ANewStudysCellsShowTheModelFromTheirSides)
{
    // By cell: right, front, left, bottom, back and top views of model 0 (views 3, 0, 2, 5, 1, 4).
    const int views[6] = {3, 0, 2, 5, 1, 4};
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(layout->GetShownCell(cell), layout->GetView(cell));
        EXPECT_EQ(layout->GetView(cell)->GetDefaultView(), views[cell]);
        EXPECT_EQ(layout->GetView(cell)->GetScene(), study->GetGeometry(0));
    }
    // The right and the left cell set to the jaw's model from their menus see it turned over.
    for (const auto& [cell, side] : {std::pair<int, const char*>{0, "Right"}, {2, "Left"}})
        RightClick(cell, [side = side](QMenu* menu) { SubmenuEntry(menu, "Set model", side)->trigger(); });
    for (int cell : {0, 2}) {
        EXPECT_EQ(layout->GetView(cell)->GetScene(), scene) << cell;
        EXPECT_EQ(study->GetCustomViewLayout().GetModelIndex(cell), static_cast<int>(study->GetActiveGeometryIndex()));
    }
    EXPECT_GT(MirroredOverlap(Frame(layout->GetView(0)), Frame(layout->GetView(2))), 0.9);
}

TEST_F(CustomLayout, CellMenusChangeTheCellsOneUndoStepEach)
{
    // The left cell's view has the focus already, so that the clicks change nothing else.
    layout->SetFocusedGLWidget(layout->GetView(2));
    // The left cell (2) shows the picture chosen in "Pick picture".
    QStringList top;
    RightClick(2, [&top](QMenu* menu) {
        top = MenuTexts(menu);
        WhenShown([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Pick picture");
            // The sample's own pictures come first; the test's picture is chosen alone.
            auto* list = dialog->findChild<Components::ListView*>("pickList");
            for (int row = 0; row < list->model()->rowCount(); ++row)
                if (list->model()->index(row, 0).data().toString().startsWith("Smile"))
                    list->setCurrentIndex(list->model()->index(row, 0));
            dialog->findChild<QPushButton*>("applyButton")->click();
        });
        FindAction(menu, "Set picture")->trigger();
    });
    EXPECT_EQ(top, QStringList({"Set model", "Set picture", "Set note"}));
    auto* picture = qobject_cast<CustomPictureWidget*>(layout->GetShownCell(2));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureId(), pictureId);
    // The picture is fitted into the cell, centred: blue in the middle, red beside it.
    const QImage cellPicture = picture->grab().toImage();
    const QPoint middle(cellPicture.width() / 2, cellPicture.height() / 2);
    EXPECT_GT(qBlue(cellPicture.pixel(middle)), 200);
    EXPECT_LT(qRed(cellPicture.pixel(middle)), 60);
    const QRgb beside = cellPicture.pixel(middle.x() - picture->GetShownImage().width() * 3 / 8, middle.y());
    EXPECT_GT(qRed(beside), 200);
    EXPECT_LT(qBlue(beside), 60);

    // Then the newest note, from the picture cell's menu.
    RightClick(2, [](QMenu* menu) { SubmenuEntry(menu, "Set note", "Set newest note")->trigger(); });
    auto* text = qobject_cast<ScrollTextWidget*>(layout->GetShownCell(2));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->GetTextEdit()->toPlainText().contains("Sinus"));
    EXPECT_TRUE(text->GetTextEdit()->toPlainText().contains("floor thin on the left"));
    SavePicture("picture-and-note");

    // Then the model from the top, from the text cell's menu.
    QStringList textMenu;
    RightClick(2, [&textMenu](QMenu* menu) {
        textMenu = MenuTexts(menu);
        SubmenuEntry(menu, "Set model", "Top")->trigger();
    });
    EXPECT_EQ(textMenu, QStringList({"Set model", "Set picture", "Set note", "Edit note"}));
    EXPECT_EQ(layout->GetShownCell(2), layout->GetView(2));
    EXPECT_EQ(layout->GetView(2)->GetDefaultView(), 4);
    EXPECT_EQ(layout->GetView(2)->GetScene(), scene) << "the active model";

    // Each step undone alone; the cell follows.
    HistoryManager* history = HistoryManager::GetInstance();
    ASSERT_EQ(UndoSteps(), 3);
    history->Undo();
    EXPECT_EQ(layout->GetShownCell(2), text);
    history->Undo();
    EXPECT_EQ(layout->GetShownCell(2), picture);
    history->Undo();
    EXPECT_EQ(layout->GetShownCell(2), layout->GetView(2));
    EXPECT_EQ(layout->GetView(2)->GetDefaultView(), 2) << "back on the left side";
    history->Redo();
    EXPECT_EQ(layout->GetShownCell(2), picture);

    // Every other cell kept its model view.
    for (int cell : {0, 1, 3, 4, 5})
        EXPECT_EQ(layout->GetShownCell(cell), layout->GetView(cell)) << cell;
}

TEST_F(CustomLayout, APictureCellShowsItsPictureAgainWhenTheStudyIsReopened)
{
    // The left cell shows "Smile"; a picture before it in the study goes, the study is saved and
    // opened again: the file numbers the pictures anew, and the cell still shows "Smile".
    study->GetCustomViewLayout().SetCellPicture(2, pictureId);
    std::vector<Images::InternalImage*>& pictures = scene->GetInternalImages();
    ASSERT_GE(pictures.size(), 2u);
    ASSERT_LT(pictures.front()->GetId(), pictureId) << "a picture numbered before the cell's";
    ASSERT_EQ(scene->RemovePicture(0, study.get()), 0u);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    study->SetSavePath(folder.filePath("reopened").toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());

    auto reopened = std::make_unique<Studies::Study>(false);
    reopened->SetStudyToLoad(study->GetStudyPath(), nullptr);
    ASSERT_TRUE(reopened->Load(nullptr));
    reopened->AddObserver(relay.get());
    layout->SetStudy(reopened.get());
    study.swap(reopened);
    QCoreApplication::sendPostedEvents();
    auto* shown = qobject_cast<CustomPictureWidget*>(layout->GetShownCell(2));
    ASSERT_NE(shown, nullptr);
    const Images::InternalImage* picture = study->FindPicture(shown->GetPictureId());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetName(), L"Smile");
    // On the screen: the blue square in the middle of the cell.
    const QImage onScreen = ShownOnScreen(*shown);
    QDir().mkpath(kShots);
    EXPECT_TRUE(onScreen.save(kShots + "/reopened-picture-cell.png"));
    EXPECT_GT(qBlue(onScreen.pixel(onScreen.width() / 2, onScreen.height() / 2)), 200);
    EXPECT_LT(qRed(onScreen.pixel(onScreen.width() / 2, onScreen.height() / 2)), 60);
    layout->SetStudy(nullptr);
    HistoryManager::GetInstance()->ClearHistory();
    reopened.reset();
}

TEST_F(CustomLayout, ThePictureWindowOfACellGoesWhenItsPictureIsClicked)
{
    study->GetCustomViewLayout().SetCellPicture(2, pictureId);
    layout->ViewHook();
    QCoreApplication::sendPostedEvents();
    auto* shown = qobject_cast<CustomPictureWidget*>(layout->GetShownCell(2));
    ASSERT_NE(shown, nullptr);
    const QWidgetList before = QApplication::topLevelWidgets();
    QTest::mouseDClick(shown, Qt::LeftButton, {}, shown->rect().center());
    QPointer<Components::ViewPictureWidgetWithDescription> window;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!before.contains(top))
            window = qobject_cast<Components::ViewPictureWidgetWithDescription*>(top);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    QTest::mouseClick(window->GetCanvas(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(WaitUntil([&window] { return window.isNull(); })) << "the window is only hidden";
}

TEST_F(CustomLayout, TheNoteOfATextCellIsEditedInTheNoteForm)
{
    CustomViewLayout& cells = study->GetCustomViewLayout();
    cells.SetCellNote(4, CustomViewLayout::NewestNote, 0);
    layout->ViewHook();
    auto* text = qobject_cast<ScrollTextWidget*>(layout->GetShownCell(4));
    ASSERT_NE(text, nullptr);

    // A cancelled form changes nothing.
    RightClick(4, [](QMenu* menu) {
        WhenShown([](QWidget* form) { qobject_cast<QDialog*>(form)->reject(); });
        FindAction(menu, "Edit note")->trigger();
    });
    EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());

    RightClick(4, [](QMenu* menu) {
        WhenShown([](QWidget* form) {
            auto* dialog = qobject_cast<Components::NoteInfoDialog*>(form);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetText(), "floor thin on the left");
            dialog->SetTexts("Sinus lift", "graft planned");
            dialog->SetDate(2026, 5, 6);
            dialog->accept();
        });
        FindAction(menu, "Edit note")->trigger();
    });
    const Notes::RegionNote* note = firstScene->GetRegionNote(noteKey);
    EXPECT_EQ(note->GetTitle(), L"Sinus lift");
    EXPECT_EQ(note->GetText(), L"graft planned");
    EXPECT_EQ(text->GetTextEdit()->toPlainText(), "2026.5.6\n\nSinus lift\n\ngraft planned");

    // The text and date are one undo step, and the cell shows the note as it was again.
    ASSERT_EQ(UndoSteps(), 1);
    HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(note->GetText(), L"floor thin on the left");
    EXPECT_TRUE(text->GetTextEdit()->toPlainText().contains("floor thin on the left"));
}

} // namespace
} // namespace Tovo::Test
