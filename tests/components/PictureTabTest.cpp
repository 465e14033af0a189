// The Pictures tab as a user works it on the sample study (scripts/make-sample-data.sh): adding
// picture files (a broken one refused with a message), the crop, rotate and adjustment dialogs
// against an independent PIL computation of the same edit, notes through the note dialog in the
// picture viewer, taking a picture into the study or as a file with its sidecar (size and JPEG
// quality read back with PIL), cephalometry pictures from the volume, floating windows and the
// context menus. Pictures of the windows stay in the build folder.

#include "tests/components/WidgetEvents.h"
#include "tests/support/CountingStudyObserver.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/PythonReference.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/ShownOnScreen.h"
#include "tests/support/TestSupport.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/notes/NoteInfoDialog.h"
#include "tovo/components/pictures/CropPictureWidget.h"
#include "tovo/components/pictures/EditPictureWidget.h"
#include "tovo/components/pictures/PictureEditWidgets.h"
#include "tovo/components/pictures/PictureInfoDialog.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/pictures/ScaledViewPictureWidget.h"
#include "tovo/components/pictures/TakePictureDialog.h"
#include "tovo/components/pictures/ViewPictureWidgetFloating.h"
#include "tovo/components/pictures/ViewPictureWidgetWithNotes.h"
#include "tovo/components/pictures/ViewScreenShotSource.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/PersonalInformationDialog.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/tabwidgets/PictureTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

namespace Tovo::Components {
namespace {

using Images::InternalImage;

const QString kReference = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/picture_edit_reference.py");

QString ScreenshotFolder()
{
    return Tovo::Test::ScreenshotFolder("tests/components/PictureTabTest-screenshots");
}

/// The first visible top-level widget of type T.
template <typename T>
T* Shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

/// Answers the modal windows of type T, one after another, with the acts in order (looking every
/// 20 ms); each act sees the window shown at that moment.
template <typename T>
class Answer
{
public:
    explicit Answer(std::vector<std::function<void(T*)>> acts) : acts(std::move(acts))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            T* window = Shown<T>();
            if (!window || window == last || next >= this->acts.size())
                return;
            last = window;
            this->acts[next++](window);
            last = nullptr;
        });
        timer.start(20);
    }
    std::size_t Answered() const { return next; }

private:
    std::vector<std::function<void(T*)>> acts;
    std::size_t next = 0;
    T* last = nullptr;
    QTimer timer;
};

QPushButton* ButtonOf(const QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

/// Calibrates in the viewer as a user does: two points 100 pixels apart are 20 mm, the picture
/// is the cephalometry picture; then OK.
void CalibrateAsCephalometry(ViewPictureWidget& viewer)
{
    QWidget* canvas = viewer.findChild<QScrollArea*>()->widget();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(140, 60));
    viewer.findChild<QSpinBox*>()->setValue(20);
    viewer.findChild<QCheckBox*>()->setChecked(true);
    QTest::mouseClick(ButtonOf(viewer, "Calibrate"), Qt::LeftButton);
    QTest::mouseClick(ButtonOf(viewer, "Ok"), Qt::LeftButton);
}

/// The pixels of a picture as opaque RGB, for comparing with the reference.
QImage Rgb(const QImage& picture)
{
    return picture.convertToFormat(QImage::Format_RGB32);
}

/// A view that draws a fixed gradient into the picture file at the asked size and quality.
class DrawnView : public ViewScreenShotSource
{
public:
    int GetScreenShotWidth() const override { return 640; }
    int GetScreenShotHeight() const override { return 480; }
    bool SaveScreenShot(int width, int height, int quality, const QString& path) override
    {
        QImage picture(width, height, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, width, height);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        return picture.save(path, "JPEG", quality);
    }
};

class PictureTabTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sample = new QTemporaryDir;
        written = sample->isValid() &&
                  Tovo::Test::CopySampleData(sample->path());
    }
    static void TearDownTestSuite()
    {
        delete sample;
        sample = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(written) << "the build writes the sample data (target velistra_sample_data)";
        ASSERT_TRUE(folder.isValid());
        History::HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Studies::Study>(true);
        study->SetDicomFolderToLoad(sample->filePath("ct/s000.dcm").toStdWString(), nullptr);
        ASSERT_TRUE(study->Load(nullptr));
        ASSERT_NE(study->GetActiveGeometry(), nullptr);
        tab = std::make_unique<PictureTabWidget>(QStringLiteral("Pictures"), nullptr, Qt::WindowFlags());
        tab->SetScreenShotSource(&view);
        tab->SetStudy(study.get());
        tab->resize(260, 700);
        tab->show();
        tab->UpdateImagesWhenFilterChange();
        // A window the test failed to answer is closed after a minute, so that the run goes on.
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) {
                    ADD_FAILURE() << "unanswered window " << dialog->windowTitle().toStdString();
                    dialog->reject();
                }
            }
        });
        watchdog.start(60000);
        // The sample study comes with its two cephalometry projections.
        initialCells = tab->GetList()->GetCellCount();
    }
    void TearDown() override
    {
        watchdog.stop();
        tab.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    Geometry::Geometry& Scene() const { return *study->GetGeometry(0); }
    std::vector<InternalImage*>& Pictures() const { return Scene().GetInternalImages(); }

    /// A picture file of seeded noise made by PIL.
    QString MakePicture(const QString& name, int width, int height, int seed)
    {
        const QString path = folder.filePath(name);
        Tovo::Test::RunPythonReference(
            kReference, {QJsonObject{{"op", "make"}, {"width", width}, {"height", height}, {"seed", seed}, {"out", path}}});
        return path;
    }
    /// The noise picture stored in the study's first scene and selected in the list.
    InternalImage* AddAndSelect(const QString& path)
    {
        auto* picture = new InternalImage(nullptr);
        EXPECT_TRUE(picture->LoadFromFile(path.toStdWString(), L"noise", L"a test picture"));
        Scene().AddInternalImage(picture, nullptr, true);
        study->NumberPictures();
        History::HistoryManager::GetInstance()->ClearHistory();
        tab->UpdateImagesWhenFilterChange();
        tab->GetList()->Select(CellOf(picture), false);
        return picture;
    }
    /// The list cell that shows a picture of the study.
    int CellOf(const InternalImage* picture) const
    {
        const auto all = Images::PictureListCreator::GetInternalImageList(study.get(), false, L"");
        return static_cast<int>(std::find(all.begin(), all.end(), picture) - all.begin());
    }
    /// PIL's answer to one request whose result picture it writes to out.
    QImage Reference(QJsonObject request, const QString& out)
    {
        request["out"] = out;
        Tovo::Test::RunPythonReference(kReference, {request});
        return QImage(out);
    }
    void Trigger(const char* action) { tab->GetAction(action)->trigger(); }

    static QTemporaryDir* sample;
    static bool written;
    QTemporaryDir folder;
    // Counts what the study tells its views, when a test adds it; outlives the study.
    Tovo::Test::CountingStudyObserver observer;
    std::unique_ptr<Studies::Study> study;
    std::unique_ptr<PictureTabWidget> tab;
    DrawnView view;
    QTimer watchdog;
    int initialCells = 0;
};

QTemporaryDir* PictureTabTest::sample = nullptr;
bool PictureTabTest::written = false;

TEST_F(PictureTabTest, AddsJpegAndPngRefusesABrokenFileAndUndoesInOneStep)
{
    const QString png = MakePicture("front.png", 40, 30, 1);
    Tovo::Test::RunPythonReference(kReference, {QJsonObject{{"op", "rotate"}, {"source", png}, {"turns", 0},
                                                            {"out", folder.filePath("side.png")}}});
    QImage(folder.filePath("side.png")).save(folder.filePath("side.jpg"), "JPEG", 95);
    QFile broken(folder.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
    broken.close();

    Answer<QFileDialog> files({[&](QFileDialog* dialog) {
        dialog->setDirectory(folder.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"front.png\" \"broken.jpg\" \"side.jpg\"");
        static_cast<QDialog*>(dialog)->accept();
    }});
    QStringList boxes;
    Answer<QMessageBox> messages({[&](QMessageBox* box) {
        boxes << box->windowTitle() + ": " + box->text();
        box->accept();
    }});
    QStringList buttons;
    const auto finish = [&](PictureInfoDialog* dialog) {
        QPushButton* ok = ButtonOf(*dialog, " Next ") ? ButtonOf(*dialog, " Next ") : ButtonOf(*dialog, " Finish ");
        ASSERT_NE(ok, nullptr);
        buttons << ok->text();
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), " left");
        QTest::mouseClick(ok, Qt::LeftButton);
    };
    Answer<PictureInfoDialog> forms({finish, finish});
    Trigger("Add picture");

    EXPECT_EQ(boxes, QStringList{"Add picture to the model: File load error. Format is not recognizable."});
    EXPECT_EQ(buttons, (QStringList{" Next ", " Finish "}));
    ASSERT_EQ(Pictures().size(), 2u);
    EXPECT_EQ(Pictures()[0]->GetName(), L"front left");
    EXPECT_EQ(Pictures()[1]->GetName(), L"side left");
    // Stored as JPEG of the picture's own size.
    EXPECT_EQ(Pictures()[0]->GetImage()->size(), QSize(40, 30));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Pictures()[0]->GetBytes()), 2), QByteArray("\xFF\xD8"));
    EXPECT_EQ(tab->GetList()->GetCellCount(), initialCells + 2);
    EXPECT_NE(Pictures()[0]->GetId(), Pictures()[1]->GetId());

    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(Pictures().empty());
    History::HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(Pictures().size(), 2u);
}

// A picture calibrated in its information dialog as the cephalometry picture is added
// calibrated, marked, and made the scene's current picture in the same undo step.
TEST_F(PictureTabTest, APictureCalibratedAsTheCephalometryPictureInItsFormBecomesCurrent)
{
    MakePicture("ceph.png", 200, 120, 3);
    Geometry::Geometry& scene = Scene();
    const int currentBefore = scene.GetParameters().currentImageIndex;
    Answer<QFileDialog> files({[&](QFileDialog* dialog) {
        dialog->setDirectory(folder.path());
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("ceph.png");
        static_cast<QDialog*>(dialog)->accept();
    }});
    Answer<PictureInfoDialog> form({[](PictureInfoDialog* dialog) {
        dialog->CalibrateButtonClick();
        ViewPictureWidget* viewer = dialog->GetCalibrationViewer();
        ASSERT_NE(viewer, nullptr);
        CalibrateAsCephalometry(*viewer);
        QTest::mouseClick(ButtonOf(*dialog, " Finish "), Qt::LeftButton);
    }});
    Trigger("Add picture");
    ASSERT_EQ(form.Answered(), 1u);
    ASSERT_FALSE(Pictures().empty());
    InternalImage* added = Pictures().back();
    EXPECT_TRUE(added->IsCalibrated());
    EXPECT_TRUE(added->IsCephalometryPicture());
    EXPECT_EQ(added->GetImage()->size(), QSize(160, 96));
    EXPECT_EQ(scene.GetParameters().currentImageIndex, static_cast<int>(Pictures().size()) - 1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(scene.GetParameters().currentImageIndex, currentBefore);
    EXPECT_TRUE(std::find(Pictures().begin(), Pictures().end(), added) == Pictures().end());
}

TEST_F(PictureTabTest, CancelAllEndsTheSeriesAndEveryRunIsOneUndoStepEvenWhenEmpty)
{
    for (int i = 0; i < 3; ++i)
        MakePicture(QStringLiteral("series%1.png").arg(i), 16 + i, 12, 80 + i);
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const auto choose = [&](const QString& names) {
        return [&, names](QFileDialog* dialog) {
            dialog->setDirectory(folder.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(names);
            static_cast<QDialog*>(dialog)->accept();
        };
    };
    const auto press = [](const char* text) {
        return [text](PictureInfoDialog* dialog) { QTest::mouseClick(ButtonOf(*dialog, text), Qt::LeftButton); };
    };
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    const std::size_t before = Pictures().size();
    {
        // Three files, " Cancel all " on the second: only the first is added, and no third form.
        Answer<QFileDialog> files({choose("\"series0.png\" \"series1.png\" \"series2.png\"")});
        Answer<PictureInfoDialog> forms({press(" Next "), press(" Cancel all "), press(" Finish ")});
        Trigger("Add picture");
        EXPECT_EQ(forms.Answered(), 2u);
    }
    ASSERT_EQ(Pictures().size(), before + 1);
    EXPECT_EQ(Pictures().back()->GetName(), L"series0");
    EXPECT_EQ(QDir(QString::fromStdWString(settings.ImagePath)).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(QDir(QString::fromStdWString(settings.GetOpenPath())).canonicalPath(),
              QDir(folder.path()).canonicalPath());
    history->Undo();
    EXPECT_EQ(Pictures().size(), before);
    EXPECT_FALSE(history->CanUndo()) << "the run is one step";

    // Every form cancelled: nothing added, but still one (empty) step.
    {
        Answer<QFileDialog> files({choose("\"series1.png\" \"series2.png\"")});
        Answer<PictureInfoDialog> forms({press(" Cancel "), press(" Cancel ")});
        Trigger("Add picture");
        EXPECT_EQ(forms.Answered(), 2u);
    }
    EXPECT_EQ(Pictures().size(), before);
    EXPECT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_FALSE(history->CanUndo());
}

TEST_F(PictureTabTest, CropRotateAndAdjustDialogsEditThePictureAsPilDoes)
{
    const QString source = MakePicture("noise.png", 64, 48, 7);
    InternalImage* picture = AddAndSelect(source);

    // Crop: the user drags a new rectangle from (50, 40) to (10, 5) and applies it.
    Answer<QDialog> crop({[&](QDialog* dialog) {
        auto* widget = dialog->findChild<CropPictureWidget*>();
        Tovo::Test::Press(widget, {50, 40});
        Tovo::Test::Drag(widget, {30, 20});
        Tovo::Test::Drag(widget, {10, 5});
        Tovo::Test::Release(widget, {10, 5});
        dialog->grab().save(ScreenshotFolder() + "/crop.png");
        QTest::mouseClick(ButtonOf(*dialog, "Apply"), Qt::LeftButton);
    }});
    Trigger("Crop picture");
    const QImage cropped = Reference({{"op", "crop"}, {"source", source}, {"box", QJsonArray{10, 5, 50, 40}}},
                                     folder.filePath("cropped.png"));
    ASSERT_EQ(picture->GetImage()->size(), QSize(41, 36));
    EXPECT_EQ(Rgb(*picture->GetImage()), Rgb(cropped));
    const QString croppedFile = folder.filePath("program-cropped.png");
    ASSERT_TRUE(picture->GetImage()->save(croppedFile));

    // Rotate: a quarter turn to the right and a left-right mirror.
    Answer<QDialog> rotate({[&](QDialog* dialog) {
        auto* widget = dialog->findChild<RotatePictureWidget*>();
        QTest::mouseClick(ButtonOf(*widget, "Mirror horizontaly"), Qt::LeftButton);
        QTest::mouseClick(ButtonOf(*widget, "Rotate right"), Qt::LeftButton);
        EXPECT_EQ(widget->GetAngle(), 90);
        dialog->grab().save(ScreenshotFolder() + "/rotate.png");
        QTest::mouseClick(ButtonOf(*dialog, "Apply"), Qt::LeftButton);
    }});
    Trigger("Rotate");
    const QImage turned = Reference({{"op", "rotate"}, {"source", croppedFile}, {"turns", 1}, {"mirror_h", true}},
                                    folder.filePath("turned.png"));
    EXPECT_EQ(Rgb(*picture->GetImage()), Rgb(turned));
    const QString turnedFile = folder.filePath("program-turned.png");
    ASSERT_TRUE(picture->GetImage()->save(turnedFile));

    // Adjustments: brightness 20, contrast 130, gamma 80 on the sliders.
    Answer<QDialog> adjust({[&](QDialog* dialog) {
        auto* widget = dialog->findChild<AdjustmentPictureWidget*>();
        widget->GetBrightnessSlider()->setValue(20);
        widget->GetContrastSlider()->setValue(130);
        widget->GetGammaSlider()->setValue(80);
        dialog->grab().save(ScreenshotFolder() + "/adjustments.png");
        QTest::mouseClick(ButtonOf(*dialog, "Apply"), Qt::LeftButton);
    }});
    Trigger("Adjustments");
    const QImage adjusted =
        Reference({{"op", "adjust"}, {"source", turnedFile}, {"brightness", 20}, {"contrast", 130}, {"gamma", 80}},
                  folder.filePath("adjusted.png"));
    EXPECT_EQ(Rgb(*picture->GetImage()), Rgb(adjusted));

    // Each edit is one step: three undos give back the picture as it was added.
    for (int step = 0; step < 3; ++step)
        History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(Rgb(*picture->GetImage()), Rgb(QImage(source)));
}

TEST_F(PictureTabTest, CancelledEditorsAndAnUnchangedCropLeaveThePicture)
{
    const QString source = MakePicture("noise.png", 30, 20, 3);
    InternalImage* picture = AddAndSelect(source);
    Answer<QDialog> dialogs({[](QDialog* dialog) { QTest::mouseClick(ButtonOf(*dialog, "Cancel"), Qt::LeftButton); },
                             [](QDialog* dialog) { QTest::mouseClick(ButtonOf(*dialog, "Apply"), Qt::LeftButton); }});
    Trigger("Rotate");
    Trigger("Crop picture");
    EXPECT_EQ(dialogs.Answered(), 2u);
    // The whole picture and nothing from beyond its edges.
    EXPECT_EQ(Rgb(*picture->GetImage()), Rgb(QImage(source)));
}

TEST_F(PictureTabTest, ApplyToNewAddsTheCroppedPartToTheActiveSceneAndLeavesThePicture)
{
    // A smooth picture, so that the new picture's JPEG stays close to the crop.
    QImage smooth(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            smooth.setPixel(x, y, qRgb(x, y, 120));
    const QString source = folder.filePath("smooth.png");
    ASSERT_TRUE(smooth.save(source));
    InternalImage* picture = AddAndSelect(source);
    picture->SetName(L"jaw");
    std::vector<InternalImage*>& active = study->GetActiveGeometry()->GetInternalImages();
    const std::size_t before = active.size();

    Answer<QDialog> crop({[&](QDialog* dialog) {
        QPushButton* applyToNew = ButtonOf(*dialog, "Apply to new");
        ASSERT_NE(applyToNew, nullptr);
        EXPECT_TRUE(applyToNew->isVisibleTo(dialog));
        // A study picture's dialog is 50 pixels wider and higher than the picture.
        EXPECT_EQ(dialog->size(), QSize(250, 200));
        // Inside the whole-picture rectangle, away from its corners: a new rectangle.
        auto* widget = dialog->findChild<CropPictureWidget*>();
        Tovo::Test::Press(widget, {10, 8});
        Tovo::Test::Drag(widget, {25, 18});
        Tovo::Test::Release(widget, {25, 18});
        QTest::mouseClick(applyToNew, Qt::LeftButton);
    }});
    Trigger("Crop picture");
    EXPECT_EQ(crop.Answered(), 1u);
    EXPECT_EQ(Rgb(*picture->GetImage()), Rgb(smooth)) << "the cropped picture stays as it was";
    ASSERT_EQ(active.size(), before + 1);
    InternalImage* added = active.back();
    EXPECT_EQ(added->GetName(), L"jaw");
    EXPECT_EQ(added->GetDescription(), L"");
    // Both corners included: 16 x 11 pixels from (10, 8).
    const QImage expected = smooth.copy(10, 8, 16, 11);
    const QImage got = Rgb(*added->GetImage());
    ASSERT_EQ(got.size(), expected.size());
    double difference = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            difference += std::abs(qRed(got.pixel(x, y)) - qRed(expected.pixel(x, y))) +
                          std::abs(qGreen(got.pixel(x, y)) - qGreen(expected.pixel(x, y)));
    EXPECT_LT(difference / (2.0 * got.width() * got.height()), 4.0);
    // Its own undo step takes the new picture away.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(active.size(), before);
}

TEST_F(PictureTabTest, WithoutAStudyTheCropDialogOfAPictureFileOffersNoApplyToNew)
{
    const QString images = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetImagesFolder());
    ASSERT_TRUE(QDir().mkpath(images));
    const QString file = QDir(images).filePath("no study.png");
    ASSERT_TRUE(QImage(MakePicture("plain.png", 300, 200, 97)).save(file));
    tab->SetStudy(nullptr);
    tab->GetExternalCheckBox()->setChecked(true);
    int cell = -1;
    for (int i = 0; i < tab->GetList()->GetCellCount(); ++i) {
        QString name;
        tab->GetList()->DescribePicture(i, name);
        cell = name == "no study" ? i : cell;
    }
    ASSERT_GE(cell, 0);
    tab->GetList()->Select(cell, false);
    bool offered = true;
    QSize size;
    Answer<QDialog> crop({[&](QDialog* dialog) {
        QPushButton* applyToNew = ButtonOf(*dialog, "Apply to new");
        offered = applyToNew && applyToNew->isVisibleTo(dialog);
        size = dialog->size();
        QTest::mouseClick(ButtonOf(*dialog, "Cancel"), Qt::LeftButton);
    }});
    Trigger("Crop picture");
    EXPECT_EQ(crop.Answered(), 1u);
    EXPECT_FALSE(offered);
    // A picture file's dialog takes the crop widget's (the picture's) size, nothing added.
    EXPECT_EQ(size, QSize(300, 200));
    QFile::remove(file);
    tab->SetStudy(study.get());
}

TEST_F(PictureTabTest, TheEraserMakesAStrokeTransparentWithItsOwnUndoAndOneStepInTheStudy)
{
    const QString source = MakePicture("noise.png", 300, 200, 11);
    InternalImage* picture = AddAndSelect(source);
    QPointF from, to;
    int radius = 0;
    QImage erased;
    Answer<QDialog> edit({[&](QDialog* dialog) {
        auto* editor = dialog->findChild<EditPictureWidget*>();
        EditPictureWorkspaceWidget* workspace = editor->GetWorkspace();
        // The window leaves the canvas the picture's size fitted to the screen (at least 400
        // wide: 400 x 266) beside the tool column and above the buttons.
        EXPECT_EQ(workspace->size(), QSize(400, 266));
        QTest::mouseClick(editor->GetEraserButton(), Qt::LeftButton);
        editor->GetSizeBox()->setValue(10);
        const QPoint start = workspace->rect().center() - QPoint(30, 0), end = start + QPoint(60, 0);
        Tovo::Test::Press(workspace, start);
        for (int step = 1; step <= 6; ++step)
            Tovo::Test::Drag(workspace, start + QPoint(10 * step, 0));
        Tovo::Test::Release(workspace, end);
        // The stroke in the picture's pixels, for the checks below.
        const QTransform toPicture = workspace->GetPictureTransform().inverted();
        const double scale = 300.0 / workspace->GetShownImage().width();
        from = toPicture.map(QPointF(start)) * scale;
        to = toPicture.map(QPointF(end)) * scale;
        radius = static_cast<int>(10 * scale);
        erased = editor->GetImage();
        EXPECT_TRUE(editor->GetUndoButton()->isEnabled());
        QTest::mouseClick(editor->GetUndoButton(), Qt::LeftButton);
        EXPECT_EQ(Rgb(editor->GetImage()), Rgb(QImage(source)));
        EXPECT_EQ(editor->GetImage().pixel(150, 100) >> 24, 255u);
        QTest::mouseClick(editor->GetRedoButton(), Qt::LeftButton);
        EXPECT_EQ(editor->GetImage(), erased);
        dialog->grab().save(ScreenshotFolder() + "/edit.png");
        QTest::mouseClick(ButtonOf(*dialog, "Apply"), Qt::LeftButton);
    }});
    Trigger("Edit");
    ASSERT_EQ(edit.Answered(), 1u);
    const QImage stored = picture->GetImage()->convertToFormat(QImage::Format_ARGB32);
    // Transparent on the stroke's line, untouched beyond the brush, colours kept everywhere.
    int touched = 0;
    const QImage original = QImage(source).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x) {
            const double along = std::clamp((x - from.x()) / (to.x() - from.x()), 0.0, 1.0);
            const double dx = from.x() + along * (to.x() - from.x()) - x, dy = from.y() - y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const int alpha = qAlpha(stored.pixel(x, y));
            if (distance > radius + 2) {
                EXPECT_EQ(alpha, 255) << x << "," << y;
            }
            if (distance < 0.5) {
                EXPECT_EQ(alpha, 0) << x << "," << y;
            }
            touched += alpha < 255;
            if (alpha > 0) {
                EXPECT_EQ(stored.pixel(x, y) & 0xFFFFFF, original.pixel(x, y) & 0xFFFFFF);
            }
        }
    EXPECT_GT(touched, 60 * radius);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(picture->GetImage()->convertToFormat(QImage::Format_ARGB32), original);
}

TEST_F(PictureTabTest, CalibrationScalesToFourPixelsPerMillimetreAsOneStepWithTheCephalometryChoice)
{
    InternalImage* picture = AddAndSelect(MakePicture("noise.png", 200, 120, 9));
    Geometry::Geometry& scene = Scene();
    const int currentBefore = scene.GetParameters().currentImageIndex;
    Trigger("Calibrate picture");
    ViewPictureWidget* viewer = tab->GetCalibrationViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible() || viewer->parentWidget()->isVisible());
    // Two points 100 pixels apart are 20 mm: the picture shrinks to 0.8 of its size.
    QWidget* canvas = viewer->findChild<QScrollArea*>()->widget();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(140, 60));
    viewer->findChild<QSpinBox*>()->setValue(20);
    viewer->findChild<QCheckBox*>()->setChecked(true);
    QTest::mouseClick(ButtonOf(*viewer, "Calibrate"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer->window()));
    QCoreApplication::sendPostedEvents();
    viewer->window()->grab().save(ScreenshotFolder() + "/calibrate.png");
    // Another picture selected meanwhile does not take the result.
    tab->GetList()->Select(0, false);
    QTest::mouseClick(ButtonOf(*viewer, "Ok"), Qt::LeftButton);
    EXPECT_EQ(picture->GetImage()->size(), QSize(160, 96));
    EXPECT_TRUE(picture->IsCalibrated());
    const int position = static_cast<int>(Pictures().size()) - 1;
    EXPECT_EQ(scene.GetParameters().currentImageIndex, position);
    QString name;
    tab->UpdateImagesWhenFilterChange();
    tab->GetList()->DescribePicture(CellOf(picture), name);
    EXPECT_EQ(name, "noise (CA) (*)");
    // One undo step gives back the picture, its flag and the earlier current picture.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(picture->GetImage()->size(), QSize(200, 120));
    EXPECT_FALSE(picture->IsCalibrated());
    EXPECT_EQ(scene.GetParameters().currentImageIndex, currentBefore);
}

TEST_F(PictureTabTest, NotesAreWrittenMovedToggledAndRemovedInTheViewer)
{
    InternalImage* picture = AddAndSelect(MakePicture("noise.png", 300, 200, 5));
    tab->GetList()->Select(CellOf(picture), true);
    ViewPictureWidgetWithNotes* viewer = tab->GetNotesViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->GetDescription(), QStringLiteral("a test picture"));

    const auto write = [](const QString& header, const QString& text, int swatch) {
        return [=](NoteInfoDialog* dialog) {
            dialog->findChildren<QTextEdit*>()[1]->setPlainText(header);
            dialog->findChildren<QTextEdit*>()[0]->setPlainText(text);
            QTest::mouseClick(dialog->findChildren<ColorPickWidget*>()[swatch], Qt::LeftButton);
            QTest::mouseClick(ButtonOf(*dialog, " Ok "), Qt::LeftButton);
        };
    };
    Answer<NoteInfoDialog> notes({write("Caries", "distal 36", 1), write("Implant", "46, bone 9 mm", 0)});
    QTest::mouseClick(viewer->GetAddButton(), Qt::LeftButton);
    QTest::mouseClick(viewer->GetAddButton(), Qt::LeftButton);
    ASSERT_EQ(picture->GetRegionNotes().size(), 2u);
    // The newest note comes first.
    EXPECT_EQ(picture->GetRegionNotes()[0].GetTitle(), L"Implant");
    EXPECT_EQ(picture->GetRegionNotes()[1].GetText(), L"distal 36");
    const Math::Color green = picture->GetRegionNotes()[1].GetColor();
    EXPECT_EQ(std::tuple(green.r, green.g, green.b), std::tuple(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(picture->GetRegionNotes()[0].IsVisible());
    ASSERT_EQ(viewer->GetNoteList()->count(), 2);
    QApplication::processEvents();
    viewer->grab().save(ScreenshotFolder() + "/notes.png");

    // Dragging the first label 30 pixels to the right moves its anchor by 30 / shown width.
    const QRect label = viewer->GetLabelRect(0);
    ASSERT_FALSE(label.isEmpty());
    const int shownWidth = viewer->GetCanvas()->GetShownImage().width();
    QPoint at = label.center();
    Tovo::Test::Press(viewer, at);
    for (int step = 0; step < 3; ++step) {
        at += QPoint(10, 0);
        Tovo::Test::Drag(viewer, at);
    }
    Tovo::Test::Release(viewer, at);
    EXPECT_NEAR(picture->GetRegionNotes()[0].GetPosition().x, 30.0f / shownWidth, 1e-5f);

    // The check box hides the note, a second click shows it again.
    QListWidgetItem* item = viewer->GetNoteList()->item(0);
    item->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(picture->GetRegionNotes()[0].IsVisible());
    EXPECT_TRUE(viewer->GetLabelRect(0).isEmpty());
    viewer->GetNoteList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(picture->GetRegionNotes()[0].IsVisible());

    // The note is edited by a double click and removed with Remove.
    Answer<NoteInfoDialog> edit({write("Implant 46", "bone 10 mm", 2)});
    emit viewer->GetNoteList()->itemDoubleClicked(viewer->GetNoteList()->item(0));
    EXPECT_EQ(picture->GetRegionNotes()[0].GetText(), L"bone 10 mm");
    viewer->GetNoteList()->setCurrentRow(1);
    QTest::mouseClick(viewer->GetRemoveButton(), Qt::LeftButton);
    ASSERT_EQ(picture->GetRegionNotes().size(), 1u);
    EXPECT_EQ(picture->GetRegionNotes()[0].GetTitle(), L"Implant 46");
    // The study has changed notes to save.
    EXPECT_TRUE(study->IsModified());
}

TEST_F(PictureTabTest, ANoteIsMovedAndResetFromTheViewerAndASecondViewerTakesOverTheRequests)
{
    InternalImage* picture = AddAndSelect(MakePicture("moved.png", 200, 100, 95));
    Notes::RegionNote note(nullptr);
    note.SetTitle(L"Apex");
    note.SetVisible(true, false);
    picture->AddRegionNote(note);
    tab->GetList()->Select(CellOf(picture), true);
    QPointer<ViewPictureWidgetWithNotes> first = tab->GetNotesViewer();
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(first->GetNoteList()->count(), 1);

    emit first->noteMoved(0, Math::Vector(5, -3, 0));
    const Math::Point moved = picture->GetRegionNotes()[0].GetPosition();
    EXPECT_EQ(std::tuple(moved.x, moved.y, moved.z), std::tuple(5.0f, -3.0f, 0.0f));
    // "Reset position" of the note list's menu, for the current note.
    first->GetNoteList()->setCurrentRow(0);
    first->resetNotePositionClickedSlot();
    const Math::Point reset = picture->GetRegionNotes()[0].GetPosition();
    EXPECT_EQ(std::tuple(reset.x, reset.y, reset.z), std::tuple(0.0f, 0.0f, 0.0f));
    // Toggling twice leaves the note as it was; the viewer holds a fresh copy each time.
    emit first->noteEnabledChangeRequested(0);
    EXPECT_FALSE(picture->GetRegionNotes()[0].IsVisible());
    emit first->noteEnabledChangeRequested(0);
    EXPECT_TRUE(picture->GetRegionNotes()[0].IsVisible());
    EXPECT_EQ(first->GetNoteList()->item(0)->checkState(), Qt::Checked);

    // A second double click replaces the viewer; the old one is gone with its requests.
    InternalImage* other = AddAndSelect(MakePicture("other.png", 100, 100, 96));
    tab->GetList()->Select(CellOf(other), true);
    EXPECT_TRUE(first.isNull());
    ViewPictureWidgetWithNotes* second = tab->GetNotesViewer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNoteList()->count(), 0);
    emit second->noteMoved(0, Math::Vector(1, 1, 0));
    EXPECT_EQ(picture->GetRegionNotes()[0].GetPosition().x, 0.0f) << "the first picture's note stays";
}

TEST_F(PictureTabTest, TakePictureGoesIntoTheStudyOrIntoThePictureFolderWithItsSidecar)
{
    const auto take = [](const QString& name, bool inside, int width, int quality) {
        return [=](TakePictureDialog* dialog) {
            if (!inside)
                dialog->findChildren<QRadioButton*>()[1]->click();
            QTest::keyClicks(dialog->findChild<QLineEdit*>(), name);
            dialog->findChild<QTextEdit*>()->setPlainText("view of the jaw");
            dialog->findChildren<QSpinBox*>()[0]->setValue(width);
            dialog->findChild<QSlider*>()->setValue(quality);
            dialog->grab().save(ScreenshotFolder() + "/takepicture.png");
            QTest::mouseClick(ButtonOf(*dialog, " Ok "), Qt::LeftButton);
        };
    };
    const QString temporary = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetTemporaryFolder());
    const QStringList before = QDir(temporary).entryList(QDir::Files);
    Answer<TakePictureDialog> inside({take("occlusion", true, 400, 55)});
    Trigger("Take picture");
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0]->GetName(), L"occlusion");
    EXPECT_EQ(Pictures()[0]->GetDescription(), L"view of the jaw");
    const QString stored = folder.filePath("stored.jpg");
    ASSERT_TRUE(Pictures()[0]->SaveToFile(stored.toStdWString()));
    const QJsonObject storedInfo = Tovo::Test::RunPythonReference(kReference, {QJsonObject{{"op", "jpeg"}, {"path", stored}}})[0].toObject();
    EXPECT_EQ(storedInfo["format"].toString(), "JPEG");
    EXPECT_EQ(storedInfo["width"].toInt(), 400);
    EXPECT_EQ(storedInfo["height"].toInt(), 300);
    EXPECT_EQ(storedInfo["quality"].toInt(), 55);
    EXPECT_EQ(QDir(temporary).entryList(QDir::Files), before);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(Pictures().empty());

    // Into the picture folder: the file, its sidecar, and a second picture of the same name
    // asked for another name.
    const QString images = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetImagesFolder());
    Answer<TakePictureDialog> outside({take("left side", false, 320, 80), take("left side", false, 320, 80)});
    QStringList boxes;
    Answer<QMessageBox> messages({[&](QMessageBox* box) {
        boxes << box->text();
        box->accept();
        // The second form gets a name of its own.
        QTimer::singleShot(0, [] {
            if (auto* dialog = Shown<TakePictureDialog>()) {
                auto* name = dialog->findChild<QLineEdit*>();
                name->clear();
                QTest::keyClicks(name, "right side");
                QTest::mouseClick(ButtonOf(*dialog, " Ok "), Qt::LeftButton);
            }
        });
    }});
    Trigger("Take picture");
    const QString file = QDir(images).filePath("left side.jpg");
    const QJsonObject fileInfo = Tovo::Test::RunPythonReference(kReference, {QJsonObject{{"op", "jpeg"}, {"path", file}}})[0].toObject();
    EXPECT_EQ(fileInfo["width"].toInt(), 320);
    EXPECT_EQ(fileInfo["height"].toInt(), 240);
    EXPECT_EQ(fileInfo["quality"].toInt(), 80);
    QFile sidecar(QDir(images).filePath("left side.xml"));
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&sidecar));
    sidecar.close();
    EXPECT_EQ(document.doctype().name(), "ImageInfo");
    EXPECT_EQ(document.documentElement().tagName(), "ImageInfo");
    EXPECT_EQ(document.documentElement().attribute("Description"), "view of the jaw");
    EXPECT_TRUE(document.documentElement().hasAttribute("Model"));
    Trigger("Take picture");
    EXPECT_EQ(boxes, QStringList{"Please change name of the picture"});
    EXPECT_TRUE(QFile::exists(QDir(images).filePath("right side.jpg")));
    // The first external picture is undone as one step: picture and sidecar go aside.
    History::HistoryManager::GetInstance()->Undo();
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(QDir(images).filePath("left side.xml")));
    QFile::remove(QDir(images).filePath("right side.jpg"));
    QFile::remove(QDir(images).filePath("right side.xml"));
}

TEST_F(PictureTabTest, CephalometryPicturesComeFromTheVolumeAndFloatingWindowsFollowTheirPictures)
{
    std::vector<InternalImage*>& active = study->GetActiveGeometry()->GetInternalImages();
    const std::size_t before = active.size();
    std::unique_ptr<QMenu> empty(tab->CreateContextMenu());
    ASSERT_EQ(empty->actions().size(), 1);
    EXPECT_EQ(empty->actions()[0]->text(), "Generate cephalometry picture");
    empty->actions()[0]->trigger();
    ASSERT_EQ(active.size(), before + 2);
    for (std::size_t i = before; i < active.size(); ++i) {
        EXPECT_EQ(active[i]->GetName(), L"Generated");
        EXPECT_TRUE(active[i]->IsCalibrated());
        ASSERT_NE(active[i]->GetImage(), nullptr);
        EXPECT_GT(active[i]->GetImage()->width(), 100);
    }
    EXPECT_EQ(tab->GetList()->GetCellCount(), initialCells + 2);
    QApplication::processEvents();
    tab->grab().save(ScreenshotFolder() + "/tab.png");
    // One undo step takes both away.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(active.size(), before);
    History::HistoryManager::GetInstance()->Redo();
    ASSERT_EQ(active.size(), before + 2);

    const int cell = CellOf(active.back());
    tab->GetList()->Select(cell, false);
    std::unique_ptr<QMenu> full(tab->CreateContextMenu());
    QStringList entries;
    for (QAction* action : full->actions())
        entries << (action->isSeparator() ? QString("-") : action->text());
    EXPECT_EQ(entries, (QStringList{"Change picture name and description", "Export picture", "Export all pictures",
                                    "Remove picture", "Calibrate picture", "Crop picture", "Rotate", "Rotate left",
                                    "Rotate right", "Mirror horizontaly", "Mirror verticaly", "Adjustments", "Edit", "Move up",
                                    "Move down", "Generate cephalometry picture", "-",
                                    "Set as...", "Reset picture planes", "-", "Show as floating window"}));

    Trigger("Show as floating window");
    Trigger("Show as floating window");
    QWidget* window = tab->GetFloatingWindow(cell);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    int floating = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        floating += widget->isVisible() && widget->windowTitle() == "Picture";
    EXPECT_EQ(floating, 1);
    // Removing the picture closes its window.
    QPointer<QWidget> watched = window;
    Answer<QMessageBox> yes({[](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }});
    Trigger("Remove picture");
    EXPECT_EQ(active.size(), before + 1);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(PictureTabTest, SetAsPersonalMakesTheSelectedPictureThePatientPhotoAndOpensTheForm)
{
    Studies::PersonalInformation* record = study->GetPersonalInformation();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->GetPhoto(), nullptr);
    InternalImage* picture = AddAndSelect(MakePicture("face.png", 48, 64, 5));
    const QImage expected = Rgb(QImage(folder.filePath("face.png")));
    Answer<PersonalInformationDialog> form({[&](PersonalInformationDialog* dialog) {
        dialog->grab().save(ScreenshotFolder() + "/personal.png");
        EXPECT_EQ(Rgb(dialog->GetPicture()), expected);
        // Names are not required here: OK with empty names writes the form and closes it.
        QPushButton* ok = ButtonOf(*dialog, "OK");
        ASSERT_NE(ok, nullptr);
        ok->click();
        EXPECT_FALSE(dialog->isVisible());
    }});
    Trigger("Set as personal");
    EXPECT_EQ(form.Answered(), 1u);
    ASSERT_NE(record->GetPhoto(), nullptr);
    EXPECT_EQ(Rgb(*record->GetPhoto()), expected);
    EXPECT_EQ(Rgb(*picture->GetImage()), expected) << "the picture itself stays in the study";
    EXPECT_TRUE(study->IsModified());

    // An external picture is no patient photo: nothing opens and the photo stays.
    const QString images = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetImagesFolder());
    ASSERT_TRUE(QDir().mkpath(images));
    const QString file = QDir(images).filePath("outside photo.png");
    QImage(MakePicture("other.png", 20, 20, 6)).save(file);
    tab->GetExternalCheckBox()->setChecked(true);
    tab->UpdateImagesWhenFilterChange();
    tab->GetList()->Select(tab->GetList()->GetCellCount() - 1, false);
    Answer<PersonalInformationDialog> none({[](PersonalInformationDialog* dialog) { dialog->reject(); }});
    Trigger("Set as personal");
    EXPECT_EQ(none.Answered(), 0u);
    EXPECT_EQ(Rgb(*record->GetPhoto()), expected);
    QFile::remove(file);
}

TEST_F(PictureTabTest, AFloatingWindowOfAPictureFileFollowsItsEditsAndClosesWithIt)
{
    const QString images = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetImagesFolder());
    ASSERT_TRUE(QDir().mkpath(images));
    const QString file = QDir(images).filePath("floating file.png");
    ASSERT_TRUE(QImage(MakePicture("wide.png", 40, 20, 8)).save(file));
    tab->GetExternalCheckBox()->setChecked(true);
    tab->UpdateImagesWhenFilterChange();
    const auto cellOfFile = [this] {
        for (int cell = 0; cell < tab->GetList()->GetCellCount(); ++cell) {
            QString name;
            tab->GetList()->DescribePicture(cell, name);
            if (name == "floating file")
                return cell;
        }
        return -1;
    };
    ASSERT_GE(cellOfFile(), 0);
    tab->GetList()->Select(cellOfFile(), false);
    Trigger("Show as floating window");
    QPointer<QWidget> first = tab->GetFloatingWindow(cellOfFile());
    ASSERT_FALSE(first.isNull());
    // A second request for the same file replaces its window.
    Trigger("Show as floating window");
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> window = tab->GetFloatingWindow(cellOfFile());
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* viewer = window->findChild<ViewPictureWidgetFloating*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->size(), QSize(40, 20));
    // A quarter turn of the file shows in its window, which stays open across the refresh.
    tab->GetList()->Select(cellOfFile(), false);
    Trigger("Rotate right");
    // The study's pictures notification comes back from the main window as this refresh.
    tab->UpdateImagesWhenFilterChange();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(tab->GetFloatingWindow(cellOfFile()), window.data()) << "the file found anew names its window";
    EXPECT_EQ(QImage(file).size(), QSize(20, 40));
    EXPECT_EQ(viewer->size(), QSize(20, 40));
    window->grab().save(ScreenshotFolder() + "/floating_file.png");
    // A window the user closes is forgotten by its file; the next request opens a new one.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    EXPECT_EQ(tab->GetFloatingWindow(cellOfFile()), nullptr);
    tab->GetList()->Select(cellOfFile(), false);
    Trigger("Show as floating window");
    window = tab->GetFloatingWindow(cellOfFile());
    ASSERT_FALSE(window.isNull());
    // Removing the file closes its window; undo brings the file back but not the window.
    tab->GetList()->Select(cellOfFile(), false);
    Answer<QMessageBox> yes({[](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }});
    Trigger("Remove picture");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(window.isNull());
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(QFile::exists(file));
    QFile::remove(file);
    QFile::remove(QDir(images).filePath("floating file.xml"));
}

TEST_F(PictureTabTest, TheInfoDialogShowsThePictureAndRenamesItWithUndo)
{
    InternalImage* picture = AddAndSelect(MakePicture("info.png", 40, 30, 3));
    const QImage original = Rgb(*picture->GetImage());
    Answer<PictureInfoDialog> form({[&](PictureInfoDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Picture information");
        EXPECT_EQ(dialog->GetName(), "noise");
        EXPECT_EQ(dialog->GetDescription(), "a test picture");
        // The preview holds the picture scaled into 270 x 370 with its shape kept.
        const QImage preview = Rgb(dialog->findChild<ViewPictureWidget*>()->GetImage());
        EXPECT_EQ(preview.width(), 270);
        EXPECT_NEAR(preview.height(), 270 * 30 / 40.0, 1.0);
        EXPECT_EQ(preview.pixel(0, 0), original.pixel(0, 0));
        EXPECT_EQ(preview.pixel(269, preview.height() - 1), original.pixel(39, 29));
        dialog->grab().save(ScreenshotFolder() + "/info.png");
        auto* name = dialog->findChild<QLineEdit*>();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        EXPECT_FALSE(ButtonOf(*dialog, " Finish ")->isEnabled());
        QTest::keyClicks(name, "smile");
        EXPECT_TRUE(ButtonOf(*dialog, " Finish ")->isEnabled());
        dialog->findChild<QTextEdit*>()->setPlainText("front view");
        QTest::mouseClick(ButtonOf(*dialog, " Finish "), Qt::LeftButton);
    }});
    Trigger("Change picture name and description");
    EXPECT_EQ(form.Answered(), 1u);
    EXPECT_EQ(picture->GetName(), L"smile");
    EXPECT_EQ(picture->GetDescription(), L"front view");
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(picture->GetName(), L"noise");
    EXPECT_EQ(picture->GetDescription(), L"a test picture");
}

TEST_F(PictureTabTest, RenamingAPictureFileOntoAnotherKeepsTheDialogOpenWithTheEnteredTexts)
{
    const QString images = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetImagesFolder());
    ASSERT_TRUE(QDir().mkpath(images));
    QDir folderOfFiles(images);
    ASSERT_TRUE(QImage(MakePicture("a.png", 30, 20, 11)).save(folderOfFiles.filePath("rename alpha.png")));
    ASSERT_TRUE(QImage(MakePicture("b.png", 30, 20, 12)).save(folderOfFiles.filePath("rename beta.jpg")));
    tab->GetExternalCheckBox()->setChecked(true);
    tab->UpdateImagesWhenFilterChange();
    int alpha = -1;
    for (int cell = 0; cell < tab->GetList()->GetCellCount(); ++cell) {
        QString name;
        tab->GetList()->DescribePicture(cell, name);
        alpha = name == "rename alpha" ? cell : alpha;
    }
    ASSERT_GE(alpha, 0);
    tab->GetList()->Select(alpha, false);
    const auto enter = [](PictureInfoDialog* dialog, const QString& name, const QString& description) {
        dialog->SetName(name);
        dialog->findChild<QTextEdit*>()->setPlainText(description);
        QTest::mouseClick(ButtonOf(*dialog, " Finish "), Qt::LeftButton);
    };
    Answer<PictureInfoDialog> forms({[&](PictureInfoDialog* dialog) { enter(dialog, "rename beta", "taken"); },
                                     [&](PictureInfoDialog* dialog) {
                                         EXPECT_EQ(dialog->GetName(), "rename beta");
                                         EXPECT_EQ(dialog->GetDescription(), "taken");
                                         enter(dialog, "rename gamma", "taken");
                                     }});
    QStringList boxes;
    Answer<QMessageBox> refused({[&](QMessageBox* box) {
        boxes << box->windowTitle() + " / " + box->text();
        box->accept();
    }});
    Trigger("Change picture name and description");
    EXPECT_EQ(forms.Answered(), 2u);
    EXPECT_EQ(boxes, QStringList{"Picture already exists / Please change name of the picture"});
    EXPECT_FALSE(folderOfFiles.exists("rename alpha.png"));
    EXPECT_TRUE(folderOfFiles.exists("rename beta.jpg")) << "the other picture stays";
    EXPECT_TRUE(folderOfFiles.exists("rename gamma.jpg"));
    QFile sidecar(folderOfFiles.filePath("rename gamma.xml"));
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&sidecar));
    sidecar.close();
    EXPECT_EQ(document.documentElement().attribute("Description"), "taken");
    // One undo step puts the file back under its old name and takes the new sidecar away.
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_TRUE(folderOfFiles.exists("rename alpha.png"));
    EXPECT_FALSE(folderOfFiles.exists("rename gamma.jpg"));
    EXPECT_FALSE(folderOfFiles.exists("rename gamma.xml"));
    for (const char* file : {"rename alpha.png", "rename alpha.xml", "rename beta.jpg", "rename gamma.jpg",
                             "rename gamma.xml"})
        folderOfFiles.remove(file);
}

TEST_F(PictureTabTest, WithAFilterTheOperationsActOnThePictureShownAndTheSelectionFollowsItsPicture)
{
    InternalImage* first = AddAndSelect(MakePicture("a.png", 20, 10, 1));
    first->SetName(L"Panorama");
    InternalImage* second = AddAndSelect(MakePicture("b.png", 30, 10, 2));
    second->SetName(L"smile");
    QTest::keyClicks(tab->GetFilter(), "SMI");
    ASSERT_EQ(tab->GetList()->GetCellCount(), 1);
    tab->GetList()->Select(0, false);
    Trigger("Rotate right");
    EXPECT_EQ(second->GetImage()->size(), QSize(10, 30));
    EXPECT_EQ(first->GetImage()->size(), QSize(20, 10));
    // The refresh after the turn keeps the picture selected, also when the filter goes.
    tab->GetFilter()->clear();
    tab->UpdateImagesWhenFilterChange();
    ASSERT_TRUE(tab->GetList()->HasSelection());
    EXPECT_EQ(tab->GetList()->GetSelectedIndex(), CellOf(second));
    // A picture of a study file made elsewhere may carry any name: the export stays in the folder.
    second->SetName(L"../../outside");
    QTemporaryDir target;
    Answer<QFileDialog> folder({[&](QFileDialog* dialog) {
        dialog->setDirectory(target.path());
        Tovo::Test::AcceptPath(*dialog, target.path());
    }});
    Trigger("Export all pictures");
    const QStringList written = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(written.contains("Panorama.jpg")) << written.join(", ").toStdString();
    EXPECT_TRUE(written.contains("_.._outside.jpg")) << written.join(", ").toStdString();
    EXPECT_EQ(written.size(), 4) << written.join(", ").toStdString();
}

TEST_F(PictureTabTest, TheCheckBoxesAddEveryPictureFileAndThePicturesBesideTheStudy)
{
    // The study is saved, so it has a folder and a file name that sidecars can name.
    QTemporaryDir studyFolder;
    study->SetSavePath(QDir(studyFolder.path()).filePath("case").toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    const QString studyFile = QFileInfo(QString::fromStdWString(study->GetStudyPath())).fileName();
    ASSERT_FALSE(studyFile.isEmpty());
    ASSERT_EQ(QFileInfo(QString::fromStdWString(study->GetStudyPath())).absolutePath(),
              QFileInfo(studyFolder.path()).absoluteFilePath());

    const QString images = QString::fromStdWString(ApplicationSettings::Settings::Instance().GetImagesFolder());
    ASSERT_TRUE(QDir().mkpath(images));
    const QDir global(images);
    const QImage small = QImage(MakePicture("small.png", 12, 8, 71));
    const auto sidecar = [](const QString& path, const QString& model) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE ImageInfo>\n"
                                  "<ImageInfo Model=\"%1\" Description=\"\"/>\n")
                       .arg(model)
                       .toUtf8());
    };
    ASSERT_TRUE(small.save(global.filePath("listed ours.jpg")));
    sidecar(global.filePath("listed ours.xml"), studyFile.toUpper()); // the model's name in other letters
    ASSERT_TRUE(small.save(global.filePath("listed theirs.jpg")));
    sidecar(global.filePath("listed theirs.xml"), QStringLiteral("another.t3s"));
    ASSERT_TRUE(small.save(global.filePath("listed bare.png")));
    ASSERT_TRUE(small.save(QDir(studyFolder.path()).filePath("listed beside.png")));

    // The files the list shows after the study's pictures, of this test only.
    const auto files = [this] {
        const int internal =
            static_cast<int>(Images::PictureListCreator::GetInternalImageList(study.get(), false, L"").size());
        QStringList names;
        for (int cell = internal; cell < tab->GetList()->GetCellCount(); ++cell) {
            QString name;
            tab->GetList()->DescribePicture(cell, name);
            if (name.startsWith("listed "))
                names << name;
        }
        names.sort();
        return names;
    };
    tab->UpdateImagesWhenFilterChange();
    EXPECT_EQ(files(), QStringList{"listed ours"});
    // Each box refreshes the list itself.
    tab->GetExternalCheckBox()->setChecked(true);
    EXPECT_EQ(files(), (QStringList{"listed bare", "listed ours", "listed theirs"}));
    tab->GetExternalCheckBox()->setChecked(false);
    ASSERT_TRUE(tab->GetModelFolderCheckBox()->isEnabled());
    tab->GetModelFolderCheckBox()->setChecked(true);
    EXPECT_EQ(files(), (QStringList{"listed beside", "listed ours"}));
    tab->GetModelFolderCheckBox()->setChecked(false);
    EXPECT_EQ(files(), QStringList{"listed ours"});
    for (const char* name : {"listed ours.jpg", "listed ours.xml", "listed theirs.jpg", "listed theirs.xml",
                             "listed bare.png"})
        QFile::remove(global.filePath(name));
}

TEST_F(PictureTabTest, ShowingTheTabRefreshesTheListAndALanguageChangeWritesEveryTextAgain)
{
    // A picture the list has not heard of yet.
    auto* picture = new InternalImage(nullptr);
    ASSERT_TRUE(picture->LoadFromFile(MakePicture("unseen.png", 20, 10, 91).toStdWString(), L"unseen", L""));
    Scene().AddInternalImage(picture, nullptr, false);
    study->NumberPictures();
    ASSERT_EQ(tab->GetList()->GetCellCount(), initialCells);
    // Hidden: no refresh.
    QMetaObject::invokeMethod(tab.get(), "visibilityChanged", Qt::DirectConnection, Q_ARG(bool, false));
    EXPECT_EQ(tab->GetList()->GetCellCount(), initialCells);
    EXPECT_FALSE(tab->IsTabVisible());
    // Shown: the list is rebuilt and the tab counts as visible.
    QMetaObject::invokeMethod(tab.get(), "visibilityChanged", Qt::DirectConnection, Q_ARG(bool, true));
    EXPECT_EQ(tab->GetList()->GetCellCount(), initialCells + 1);
    EXPECT_TRUE(tab->IsTabVisible());

    // Every text is written again on a language change.
    QPushButton* takeButton = ButtonOf(*tab, " Take picture ");
    ASSERT_NE(takeButton, nullptr);
    EXPECT_FALSE(takeButton->isVisible()) << "a hidden second way to take a picture";
    const char* texts[] = {"Take picture", "Add picture", "Remove picture", "Export picture", "Export all pictures",
                           "Calibrate picture", "Change picture name and description", "Rotate left",
                           "Rotate right", "Mirror horizontaly", "Mirror verticaly", "Crop picture", "Adjustments",
                           "Edit", "Rotate", "Move up", "Move down", "Generate cephalometry picture",
                           "Set as cephalogram", "Set as personal", "DSD", "Background", "Foreground", "Left",
                           "Right", "Reset picture planes", "Show as floating window"};
    for (const char* text : texts) {
        ASSERT_NE(tab->GetAction(text), nullptr) << text;
        tab->GetAction(text)->setText("stale");
    }
    tab->GetExternalCheckBox()->setText("stale");
    tab->GetModelFolderCheckBox()->setText("stale");
    takeButton->setText("stale");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(tab.get(), &change);
    for (const char* text : texts)
        EXPECT_EQ(tab->GetAction(text)->text(), text);
    EXPECT_EQ(tab->GetExternalCheckBox()->text(), "Show external pictures");
    EXPECT_EQ(tab->GetModelFolderCheckBox()->text(), "Show pictures from model directory");
    EXPECT_EQ(takeButton->text(), " Take picture ");
}

TEST_F(PictureTabTest, ExportWritesTheStoredBytesAndExportAllNumbersPastTheNamesTaken)
{
    const QString source = MakePicture("export.png", 24, 16, 21);
    InternalImage* picture = AddAndSelect(source);
    picture->SetName(L"a");
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
    const QByteArray original = sourceFile.readAll();
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();

    // One picture: its stored file bytes, unchanged, under the chosen name; no undo step.
    QTemporaryDir target;
    const QString chosen = QDir(target.path()).filePath("chosen.jpg");
    Answer<QFileDialog> save({[&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Export picture");
        Tovo::Test::AcceptPath(*dialog, chosen);
    }});
    Trigger("Export picture");
    EXPECT_EQ(save.Answered(), 1u);
    EXPECT_EQ(bytesOf(chosen), original);
    EXPECT_EQ(QDir(QString::fromStdWString(settings.GetOpenPath())).canonicalPath(),
              QDir(target.path()).canonicalPath());
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());

    // All pictures into a folder that already holds a.jpg and a_1.jpg: the picture a goes to a_2.jpg.
    QTemporaryDir parent;
    const QString chosenFolder = QDir(parent.path()).filePath("export all");
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    QDir into(chosenFolder);
    for (const char* taken : {"a.jpg", "a_1.jpg"}) {
        QFile file(into.filePath(taken));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("taken");
    }
    Answer<QFileDialog> folderAnswer({[&](QFileDialog* dialog) {
        dialog->setDirectory(chosenFolder);
        Tovo::Test::AcceptPath(*dialog, chosenFolder);
    }});
    Trigger("Export all pictures");
    EXPECT_EQ(bytesOf(into.filePath("a_2.jpg")), original);
    EXPECT_EQ(bytesOf(into.filePath("a.jpg")), QByteArray("taken"));
    EXPECT_EQ(bytesOf(into.filePath("a_1.jpg")), QByteArray("taken"));
    // Every picture of the study, one file each; the list ends on the last one.
    const int internal =
        static_cast<int>(Images::PictureListCreator::GetInternalImageList(study.get(), false, L"").size());
    EXPECT_EQ(static_cast<int>(into.entryList(QDir::Files).size()), internal + 2);
    EXPECT_EQ(tab->GetList()->GetSelectedIndex(), internal - 1);
    // The start folder of the next dialog is the folder that holds the chosen one.
    EXPECT_EQ(QDir(QString::fromStdWString(settings.GetOpenPath())).canonicalPath(),
              QDir(parent.path()).canonicalPath());
}

TEST_F(PictureTabTest, MoveUpAndDownChangePlacesInTheSceneAndStopAtItsEnds)
{
    InternalImage* first = AddAndSelect(MakePicture("first.png", 20, 10, 31));
    InternalImage* last = AddAndSelect(MakePicture("last.png", 10, 20, 32));
    const std::vector<InternalImage*> before = Pictures();
    ASSERT_GE(before.size(), 2u);
    ASSERT_EQ(before.back(), last);
    const auto positionOf = [this](const InternalImage* picture) {
        return static_cast<int>(std::find(Pictures().begin(), Pictures().end(), picture) - Pictures().begin());
    };
    const int n = static_cast<int>(before.size());

    tab->GetList()->Select(CellOf(last), false);
    Trigger("Move down");
    EXPECT_EQ(Pictures(), before) << "the last picture stays last";
    Trigger("Move up");
    EXPECT_EQ(positionOf(last), n - 2);
    EXPECT_EQ(positionOf(first), n - 1);
    // The list follows the new order.
    EXPECT_EQ(tab->GetList()->GetCellCount(), initialCells + 2);
    tab->GetList()->Select(CellOf(last), false);
    Trigger("Move down");
    EXPECT_EQ(Pictures(), before);

    InternalImage* top = before.front();
    tab->GetList()->Select(CellOf(top), false);
    Trigger("Move up");
    EXPECT_EQ(Pictures(), before) << "the first picture stays first";
    // The order is the study's, without an undo step.
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

TEST_F(PictureTabTest, CephalogramAndPicturePlanesAreSetAndResetOneUndoStepEach)
{
    // The reset acts on the active scene: the picture goes there.
    Geometry::Geometry& active = *study->GetActiveGeometry();
    auto* picture = new InternalImage(nullptr);
    ASSERT_TRUE(picture->LoadFromFile(MakePicture("plane.png", 30, 20, 41).toStdWString(), L"plane", L""));
    active.AddInternalImage(picture, nullptr, true);
    study->NumberPictures();
    History::HistoryManager::GetInstance()->ClearHistory();
    tab->UpdateImagesWhenFilterChange();
    tab->GetList()->Select(CellOf(picture), false);
    const int position = static_cast<int>(active.GetInternalImages().size()) - 1;
    ASSERT_GT(position, 0) << "the active scene holds the cephalometry projections";
    Geometry::GeometryParameters& parameters = active.GetParameters();
    const int currentBefore = parameters.currentImageIndex;
    ASSERT_NE(currentBefore, position);

    // "Set as cephalogram" is in no menu; its action still makes the picture the scene's current one.
    Trigger("Set as cephalogram");
    EXPECT_EQ(parameters.currentImageIndex, position);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(parameters.currentImageIndex, currentBefore);
    History::HistoryManager::GetInstance()->Redo();
    EXPECT_EQ(parameters.currentImageIndex, position);

    tab->GetList()->Select(CellOf(picture), false);
    Trigger("DSD");
    tab->GetList()->Select(CellOf(picture), false);
    Trigger("Right");
    EXPECT_EQ(parameters.xRayPlaneImageIndices[0], position);
    EXPECT_EQ(parameters.xRayPlaneImageIndices[4], position);
    for (int plane : {1, 2, 3})
        EXPECT_EQ(parameters.xRayPlaneImageIndices[plane], -1) << "plane " << plane;
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(parameters.xRayPlaneImageIndices[4], -1);
    EXPECT_EQ(parameters.xRayPlaneImageIndices[0], position);
    History::HistoryManager::GetInstance()->Redo();

    // The reset needs no picture: every plane empty and no current picture, undone in one step.
    tab->GetList()->Select(-1, false);
    Trigger("Reset picture planes");
    for (int plane = 0; plane < 5; ++plane)
        EXPECT_EQ(parameters.xRayPlaneImageIndices[plane], -1) << "plane " << plane;
    EXPECT_EQ(parameters.currentImageIndex, -1);
    History::HistoryManager::GetInstance()->Undo();
    EXPECT_EQ(parameters.xRayPlaneImageIndices[0], position);
    EXPECT_EQ(parameters.xRayPlaneImageIndices[4], position);
    EXPECT_EQ(parameters.currentImageIndex, position);
}

TEST_F(PictureTabTest, QuarterTurnsAndMirrorsOfTheMenuMatchPilAndUndoOneByOne)
{
    const QString source = MakePicture("turns.png", 36, 20, 51);
    InternalImage* picture = AddAndSelect(source);
    const QImage original = Rgb(QImage(source));
    const auto select = [&] { tab->GetList()->Select(CellOf(picture), false); };

    select();
    Trigger("Rotate left");
    EXPECT_EQ(Rgb(*picture->GetImage()),
              Rgb(Reference({{"op", "rotate"}, {"source", source}, {"turns", 3}}, folder.filePath("left.png"))));
    select();
    Trigger("Rotate right");
    EXPECT_EQ(Rgb(*picture->GetImage()), original) << "left then right gives the picture back";
    select();
    Trigger("Mirror verticaly");
    EXPECT_EQ(Rgb(*picture->GetImage()),
              Rgb(Reference({{"op", "rotate"}, {"source", source}, {"turns", 0}, {"mirror_v", true}},
                            folder.filePath("flip.png"))));
    select();
    Trigger("Mirror horizontaly");
    EXPECT_EQ(Rgb(*picture->GetImage()),
              Rgb(Reference({{"op", "rotate"}, {"source", source}, {"turns", 0}, {"mirror_h", true}, {"mirror_v", true}},
                            folder.filePath("both.png"))));
    // Four edits, four undo steps.
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    for (int step = 0; step < 4; ++step) {
        ASSERT_TRUE(history->CanUndo()) << "step " << step;
        history->Undo();
    }
    EXPECT_FALSE(history->CanUndo());
    EXPECT_EQ(Rgb(*picture->GetImage()), original);
}

TEST_F(PictureTabTest, RemoveAnsweredNoKeepsThePictureAndStillReportsTheTabState)
{
    InternalImage* picture = AddAndSelect(MakePicture("keep.png", 20, 20, 61));
    QStringList asked;
    Answer<QMessageBox> no({[&](QMessageBox* box) {
        asked << box->windowTitle() + " / " + box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::No)->click();
    }});
    const std::size_t count = Pictures().size();
    study->AddObserver(&observer);
    Trigger("Remove picture");
    EXPECT_EQ(asked, QStringList{"Question / Do you want delete picture?"});
    EXPECT_EQ(observer.study, 1) << "the tab's state is reported also after No";
    EXPECT_EQ(Pictures().size(), count);
    EXPECT_EQ(Pictures().back(), picture);
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

/// One wheel notch (or part of one) over a widget, with the given keys held.
void Wheel(QWidget* widget, int delta, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST(EditPictureWidget, TheWheelGrowsAndShrinksTheBrushByATenthAndAtLeastOnePixel)
{
    struct Case {
        const char* name;
        int start;
        int delta;
        bool eraser;
        std::vector<int> sizes; // after each notch
    };
    // A tenth up, a tenth of the larger size down (size / 1.1), truncated; one pixel when that
    // leaves the size as it was; the size box keeps 0 .. 99.
    const Case cases[] = {
        {"up from 20", 20, 120, true, {22, 24, 26}},
        {"down from 10", 10, -120, true, {9, 8, 7}},
        {"up from 5", 5, 120, true, {6, 7, 8}},
        {"at the top", 99, 120, true, {99}},
        {"at the bottom", 0, -120, true, {0}},
        {"up from 0", 0, 120, true, {1, 2, 3}},
        {"without the eraser", 20, 120, false, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(600, 400);
        EditPictureWidget editor(&parent);
        editor.resize(300, 200);
        editor.SetImage(QImage(40, 30, QImage::Format_RGB32));
        if (c.eraser)
            editor.GetEraserButton()->click();
        editor.GetSizeBox()->setValue(c.start);
        ASSERT_EQ(editor.GetSizeBox()->value(), c.start);
        for (int size : c.sizes) {
            Wheel(editor.GetWorkspace(), c.delta);
            EXPECT_EQ(editor.GetSizeBox()->value(), size);
        }
        // With Ctrl held the wheel zooms and leaves the brush alone.
        const int kept = editor.GetSizeBox()->value();
        Wheel(editor.GetWorkspace(), c.delta, Qt::ControlModifier);
        EXPECT_EQ(editor.GetSizeBox()->value(), kept);
    }
}

TEST(ViewPictureWidgetFloating, ZoomsByAFifthOfATenthPerNotchWithinItsBounds)
{
    QScrollArea scroll;
    auto* viewer = new ViewPictureWidgetFloating(&scroll);
    scroll.setWidget(viewer);
    viewer->SetImage(QImage(200, 100, QImage::Format_RGB32));
    EXPECT_EQ(viewer->size(), QSize(200, 100));
    Wheel(viewer, 120);
    EXPECT_FLOAT_EQ(viewer->GetZoom(), 1.05f);
    // The zoom is single precision: 1.05f x 200 = 209.99998 and 1.05f x 100 = 104.99999 truncate to
    // 209 x 104, and the picture's 2:1 shape inside that box is 208 x 104.
    EXPECT_EQ(viewer->size(), QSize(208, 104));
    Wheel(viewer, 60);
    EXPECT_FLOAT_EQ(viewer->GetZoom(), 1.05f) << "less than a notch does not zoom";
    Wheel(viewer, -360);
    EXPECT_NEAR(viewer->GetZoom(), 0.9f, 1e-6);
    for (int notch = 0; notch < 30; ++notch)
        Wheel(viewer, -120);
    EXPECT_FLOAT_EQ(viewer->GetZoom(), 0.2f);
    EXPECT_EQ(viewer->size(), QSize(40, 20));
    Wheel(viewer, 120 * 400);
    EXPECT_FLOAT_EQ(viewer->GetZoom(), 15.0f);
    // A new picture starts again at its own size.
    viewer->SetImage(QImage(30, 60, QImage::Format_RGB32));
    EXPECT_FLOAT_EQ(viewer->GetZoom(), 1.0f);
    EXPECT_EQ(viewer->size(), QSize(30, 60));
}

TEST(PictureListView, SelectionNumbersAndTheCellsOfPictureFilesWithoutAStudy)
{
    QTemporaryDir pictures;
    for (const char* name : {"first.png", "second.png"}) {
        QImage picture(60, 30, QImage::Format_RGB32);
        picture.fill(qRgb(200, 30, 30));
        ASSERT_TRUE(picture.save(QDir(pictures.path()).filePath(name)));
    }
    Images::ExternalImageList files(nullptr);
    files.Fill(true, false, L"", L"", pictures.path().toStdWString());
    ASSERT_EQ(files.GetImages().size(), 2u);

    PictureListView view(nullptr);
    // Without a study the picture numbers are the files' own, from 0; number 5 names none.
    for (int number : {0, 1, 5})
        view.AppendPicture(number);
    view.SetExternalImageList(&files);
    view.Refresh();
    view.resize(220, 640);
    view.show();
    QSignalSpy doubleClicked(&view, &PictureListView::mouseDoubleClicked);

    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.GetSelectedPicture(), 0);
    view.Select(0, false);
    EXPECT_TRUE(view.HasSelection());
    EXPECT_EQ(view.GetSelectedPicture(), 0) << "the first cell's number, told apart by HasSelection";
    view.Select(2, false);
    EXPECT_EQ(view.GetSelectedPicture(), 5);
    EXPECT_TRUE(view.GetCell(2)->IsSelected());
    EXPECT_FALSE(view.GetCell(0)->IsSelected());
    // Past the cells: the selection stays, the double-click signal still goes out.
    view.Select(7, true);
    EXPECT_EQ(view.GetSelectedIndex(), 2);
    EXPECT_EQ(doubleClicked.count(), 1);

    QString name;
    ASSERT_NE(view.DescribePicture(1, name), nullptr);
    EXPECT_EQ(name.toStdWString(), files.GetImages()[1]->GetName());
    EXPECT_EQ(view.DescribePicture(5, name), nullptr);
    EXPECT_TRUE(name.isEmpty());

    // Each cell is 200 pixels high; the file's cell shows its picture under its name, the cell of
    // number 5 only its (selected) background.
    EXPECT_EQ(view.GetCell(0)->height(), 200);
    const QImage file = Tovo::Test::ShownOnScreen(*view.GetCell(0));
    ASSERT_FALSE(file.isNull());
    file.save(ScreenshotFolder() + "/list_cell.png");
    EXPECT_EQ(file.pixel(file.width() / 2, 110), qRgb(200, 30, 30));
    const QImage empty = Tovo::Test::ShownOnScreen(*view.GetCell(2));
    ASSERT_FALSE(empty.isNull());
    int others = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            others += empty.pixel(x, y) != empty.pixel(0, 0);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(QColor(empty.pixel(0, 0)), view.GetCell(2)->palette().color(QPalette::Highlight));
}

TEST(TakePictureDialog, SizesFollowTheProportionTheUnitAndTheResolution)
{
    TakePictureDialog dialog(nullptr);
    dialog.SetImageSize(800, 600, true);
    QList<QSpinBox*> pixels = dialog.findChildren<QSpinBox*>();
    QList<QDoubleSpinBox*> doubles = dialog.findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(pixels.size(), 2);
    ASSERT_EQ(doubles.size(), 3); // DPI, inch width, inch height
    EXPECT_EQ(dialog.GetWidthPixels(), 800);
    EXPECT_EQ(dialog.GetHeightPixels(), 600);
    EXPECT_NEAR(doubles[1]->value(), 2.67, 1e-9);
    EXPECT_NEAR(doubles[2]->value(), 2.00, 1e-9);
    // The proportion is kept: a new width gives its height.
    pixels[0]->setValue(400);
    EXPECT_EQ(dialog.GetHeightPixels(), 300);
    // Changing the resolution in pixel mode changes the inches only.
    doubles[0]->setValue(100);
    EXPECT_EQ(dialog.GetWidthPixels(), 400);
    EXPECT_NEAR(doubles[1]->value(), 4.0, 1e-9);
    // In inches at 300 DPI, 2.5 inches wide are 750 pixels.
    doubles[0]->setValue(300);
    dialog.findChildren<QRadioButton*>()[3]->click();
    EXPECT_FALSE(pixels[0]->isEnabled());
    doubles[1]->setValue(2.5);
    EXPECT_EQ(dialog.GetWidthPixels(), 750);
    // Without a name Ok stays disabled; a view smaller than 50 pixels shows 50.
    EXPECT_FALSE(ButtonOf(dialog, " Ok ")->isEnabled());
    TakePictureDialog small(nullptr);
    small.SetImageSize(30, 20, false);
    EXPECT_EQ(small.GetWidthPixels(), 50);
    EXPECT_FALSE(small.IsInsideModelFile());
}

TEST(NoteInfoDialog, ColoursAreChosenOneAtATimeAndNoneAtFirst)
{
    NoteInfoDialog dialog(nullptr);
    EXPECT_FALSE(dialog.GetColor().isValid());
    dialog.SetCustomColor(300, -5, 128);
    dialog.Color4();
    dialog.Color2();
    EXPECT_EQ(dialog.GetColor(), QColor(0, 255, 0, 255));
    dialog.Color7();
    EXPECT_EQ(dialog.GetColor(), QColor(255, 0, 128));
    dialog.SetTexts("Header\nsecond line", "text\nwith breaks");
    EXPECT_EQ(dialog.GetHeader(), "Header\nsecond line");
    EXPECT_EQ(dialog.GetText(), "text\nwith breaks");
    dialog.SetDate(2024, 3, 7);
    EXPECT_EQ(std::tuple(dialog.GetYear(), dialog.GetMonth(), dialog.GetDay()), std::tuple(2024, 3, 7));
}

TEST(PictureInfoDialog, ResultsAndTheNameRule)
{
    const QImage picture(40, 30, QImage::Format_RGB32);
    for (const auto& [button, result] : std::vector<std::pair<QString, int>>{
             {" Next ", QDialog::Accepted}, {" Cancel ", QDialog::Rejected}, {" Cancel all ", PictureInfoDialog::CancelAll}}) {
        PictureInfoDialog dialog(nullptr, picture, false);
        dialog.SetName("photo");
        QTimer::singleShot(0, [&] { QTest::mouseClick(ButtonOf(dialog, button), Qt::LeftButton); });
        EXPECT_EQ(dialog.exec(), result) << button.toStdString();
    }
    PictureInfoDialog last(nullptr, picture, true);
    EXPECT_NE(ButtonOf(last, " Finish "), nullptr);
    EXPECT_FALSE(ButtonOf(last, " Cancel all ")->isVisibleTo(&last));
    EXPECT_FALSE(ButtonOf(last, " Finish ")->isEnabled());
    QTest::keyClicks(last.findChild<QLineEdit*>(), "x");
    EXPECT_TRUE(ButtonOf(last, " Finish ")->isEnabled());
    QTest::keyClick(last.findChild<QLineEdit*>(), Qt::Key_Backspace);
    EXPECT_FALSE(ButtonOf(last, " Finish ")->isEnabled());
}

// The kind slots name the picture with their kind word and say whether it is an X-ray picture;
// the user-tag slots name it with the settings' tags, never as an X-ray picture.
TEST(PictureInfoDialog, KindAndTagSlotsNameThePicture)
{
    const QImage picture(40, 30, QImage::Format_RGB32);
    PictureInfoDialog dialog(nullptr, picture, true);
    const std::pair<const char*, bool> kinds[] = {
        {"Left_Profile", false}, {"Left_Semi_Profile", false}, {"Anfas", false},          {"Smile", false},
        {"Right_Semi_Profile", false}, {"Right_Profile", false}, {"Cephalometry", true},    {"Pantomogram", true},
        {"PA", true},            {"Maxilla", false},           {"Mandible", false},        {"Occlusion", false},
        {"Right_In_Mounth", false}, {"Left_In_Mounth", false}};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i + 1);
        dialog.xRay = !kinds[i].second;
        ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, QStringLiteral("Button%1Clicked").arg(i + 1).toLatin1().constData()));
        EXPECT_EQ(dialog.GetName(), QString::fromLatin1(kinds[i].first));
        EXPECT_EQ(dialog.xRay, kinds[i].second);
        EXPECT_TRUE(ButtonOf(dialog, " Finish ")->isEnabled());
    }
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const std::wstring kept = settings.UserPictureTag4;
    settings.UserPictureTag4 = L"Implant site";
    dialog.xRay = true;
    dialog.UserButton4Clicked();
    EXPECT_EQ(dialog.GetName(), QStringLiteral("Implant site"));
    EXPECT_FALSE(dialog.xRay);
    settings.UserPictureTag4 = kept;
}

// The picture's flags stay off until a calibration in the form's own viewer: then the picture is
// the calibrated one (100 pixels that are 20 mm scale it to 4 pixels a millimetre, 0.8 of its
// size) and the viewer's cephalometry choice is the picture's.
TEST(PictureInfoDialog, OnlyACalibrationMakesThePictureCalibratedAndMaybeTheCephalometryPicture)
{
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    PictureInfoDialog dialog(nullptr, picture, true);
    EXPECT_FALSE(dialog.IsCalibrated());
    EXPECT_FALSE(dialog.IsCephalometryPicture());
    dialog.CalibrationDoneSlot();
    EXPECT_FALSE(dialog.IsCalibrated()) << "no viewer, no calibration";

    dialog.CalibrateButtonClick();
    ViewPictureWidget* viewer = dialog.GetCalibrationViewer();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer->window()));
    EXPECT_EQ(viewer->window()->windowModality(), Qt::ApplicationModal);
    dialog.CalibrationDoneSlot();
    EXPECT_FALSE(dialog.IsCalibrated()) << "the viewer has not calibrated";
    CalibrateAsCephalometry(*viewer);
    EXPECT_TRUE(dialog.IsCalibrated());
    EXPECT_TRUE(dialog.IsCephalometryPicture());
    EXPECT_EQ(dialog.GetImage().size(), QSize(160, 96));
}

// The edit slots work on the form's copy: crop keeps the rectangle of the crop widget, the turn
// dialog mirrors as its widget says, and a cancelled edit changes nothing.
TEST(PictureInfoDialog, EditSlotsChangeTheFormsCopyOnlyWhenApplied)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(4 * x, 6 * y, 100));
    PictureInfoDialog dialog(nullptr, picture, true);
    const auto press = [](const char* text) {
        QTimer::singleShot(0, [text] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            if (auto* rotate = shown->findChild<RotatePictureWidget*>(); rotate && qstrcmp(text, "Apply") == 0)
                rotate->MirrorHorizontalClicked();
            QTest::mouseClick(ButtonOf(*shown, text), Qt::LeftButton);
        });
    };
    press("Cancel");
    dialog.RotateButtonClick();
    EXPECT_EQ(Rgb(dialog.GetImage()), picture);
    press("Apply");
    dialog.RotateButtonClick();
    EXPECT_EQ(Rgb(dialog.GetImage()), picture.mirrored(true, false));
    press("Cancel");
    dialog.AdjustmentButtonClick();
    EXPECT_EQ(Rgb(dialog.GetImage()), picture.mirrored(true, false));
    QRect box;
    QTimer::singleShot(0, [&box] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Crop picture"));
        box = shown->findChild<CropPictureWidget*>()->GetCropRect();
        QTest::mouseClick(ButtonOf(*shown, "Apply"), Qt::LeftButton);
    });
    dialog.CropButtonClick();
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(Rgb(dialog.GetImage()), picture.mirrored(true, false).copy(box));
    EXPECT_FALSE(dialog.IsCalibrated());
}

} // namespace
} // namespace Tovo::Components
