// Pictures of the four-view and one-view layouts under Mesa, with a study holding a jaw mesh
// and a phantom volume: picture size, placement of the views and the one-view decorations.
// The pictures are kept in the build folder for looking at.
#include "tests/layers/VolumePhantom.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/FourViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/OneViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Tovo::Components::BaseViewWidget;
using Tovo::Components::DICOMViewWidget;
using Tovo::Components::FourViewWidget;
using Tovo::Components::GLWidget;
using Tovo::Components::OneViewWidget;

QString PictureFolder()
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/test-pictures");
    QDir().mkpath(folder);
    return folder;
}

/// A lower-jaw-like arch: a tube bent into a half ring (radius 25 mm, tube radius 5 mm), closed
/// at both ends, written as an OBJ file.
QString WriteArchObj()
{
    const QString path = PictureFolder() + "/arch.obj";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QTextStream out(&file);
    const int along = 24, around = 12;
    const double pi = 3.14159265358979;
    for (int i = 0; i <= along; ++i) {
        const double a = pi * i / along;
        for (int j = 0; j < around; ++j) {
            const double b = 2 * pi * j / around;
            const double r = 25 + 5 * std::cos(b);
            out << "v " << r * std::cos(a) << ' ' << r * std::sin(a) << ' ' << 5 * std::sin(b) << '\n';
        }
    }
    const int ends = (along + 1) * around;
    out << "v 25 0 0\nv -25 0 0\n";
    const auto index = [around](int i, int j) { return i * around + (j % around) + 1; };
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < around; ++j) {
            out << "f " << index(i, j) << ' ' << index(i + 1, j) << ' ' << index(i + 1, j + 1) << '\n';
            out << "f " << index(i, j) << ' ' << index(i + 1, j + 1) << ' ' << index(i, j + 1) << '\n';
        }
    for (int j = 0; j < around; ++j) {
        out << "f " << ends + 1 << ' ' << index(0, j) << ' ' << index(0, j + 1) << '\n';
        out << "f " << ends + 2 << ' ' << index(along, j + 1) << ' ' << index(along, j) << '\n';
    }
    return path;
}

class ViewLayoutsPicture : public testing::Test
{
protected:
    void SetUp() override
    {
        study = std::make_unique<Tovo::Studies::Study>(true);
        Tovo::Test::MakePhantom(study->GetLayerContainer(), 64, 64, 15);
        const QString arch = WriteArchObj();
        ASSERT_FALSE(arch.isEmpty());
        ASSERT_TRUE(study->GetActiveGeometry()->LoadMandibleFile(
            arch.toStdWString(), Tovo::Geometry::Importers::ImportParameters(), nullptr));
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override { Tovo::History::HistoryManager::GetInstance()->ClearHistory(); }

    /// Shows the layout at the size with the study, as the main window does.
    void Show(BaseViewWidget& layout, int width, int height)
    {
        layout.resize(width, height);
        layout.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
        layout.SetStudy(study.get());
        layout.SetActive(true);
        layout.OnShown();
        QCoreApplication::sendPostedEvents();
    }

    std::unique_ptr<Tovo::Studies::Study> study;
};

TEST_F(ViewLayoutsPicture, FourViewPictureComposesTheGridAtTheAskedSize)
{
    FourViewWidget layout;
    Show(layout, 800, 600);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout.GetView(i)->GetStudy(), study.get());
    // The grid halves the layout (less the 1-pixel handles).
    EXPECT_NEAR(layout.GetView(0)->width(), 400, 1);
    EXPECT_NEAR(layout.GetView(0)->height(), 300, 1);
    EXPECT_EQ(layout.GetView(0)->geometry().topLeft(), QPoint(0, 0));
    EXPECT_GT(layout.GetView(1)->mapTo(&layout, QPoint(0, 0)).x(), 390);
    EXPECT_GT(layout.GetView(2)->mapTo(&layout, QPoint(0, 0)).y(), 290);

    const std::unique_ptr<QImage> picture(layout.ScreenShot(400, 300));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(400, 300));
    ASSERT_TRUE(picture->save(PictureFolder() + "/four-view.png"));

    // The same picture written by the base operation, and a failing write.
    EXPECT_TRUE(layout.SaveScreenShot(200, 150, 90, PictureFolder() + "/four-view-small.png"));
    EXPECT_EQ(QImage(PictureFolder() + "/four-view-small.png").size(), QSize(200, 150));
    EXPECT_FALSE(layout.SaveScreenShot(200, 150, 90, PictureFolder() + "/missing-folder/four-view.png"));
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, OneViewPictureLeavesTheDecorationsAsTheyWere)
{
    OneViewWidget layout;
    Show(layout, 640, 480);
    GLWidget* view = layout.GetView();
    EXPECT_EQ(view->geometry(), QRect(0, 0, 640, 480));
    for (bool decorations : {true, false}) {
        view->SetDecorationsShown(decorations);
        const std::unique_ptr<QImage> picture(layout.ScreenShot(320, 240));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(320, 240));
        EXPECT_EQ(view->AreDecorationsShown(), decorations);
    }
    const std::unique_ptr<QImage> picture(layout.ScreenShot(640, 480));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->save(PictureFolder() + "/one-view.png"));
    layout.SetStudy(nullptr);
}

TEST_F(ViewLayoutsPicture, DICOMPictureOfEachArrangement)
{
    DICOMViewWidget layout;
    Show(layout, 800, 600);
    EXPECT_EQ(layout.GetGLView()->GetStudy(), study.get());
    EXPECT_EQ(layout.GetAxialView()->GetStudy(), study.get());
    // The grid: four quarters of the layout.
    EXPECT_NEAR(layout.GetCoronalView()->width(), 400, 1);
    EXPECT_NEAR(layout.GetCoronalView()->height(), 300, 1);
    EXPECT_GT(layout.GetGLView()->mapTo(&layout, QPoint(0, 0)).x(), 390);
    EXPECT_GT(layout.GetGLView()->mapTo(&layout, QPoint(0, 0)).y(), 290);

    struct Case {
        int mode;
        QWidget* main;
        const char* file;
    };
    const Case cases[] = {{DICOMViewWidget::Grid, nullptr, "dicom-grid.png"},
                          {DICOMViewWidget::OnePlusThree, layout.GetGLView(), "dicom-one-plus-three.png"},
                          {DICOMViewWidget::FullScreen, layout.GetAxialView(), "dicom-full-screen.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        layout.SetLayoutMode(c.mode, c.main, c.main, true);
        QCoreApplication::sendPostedEvents();
        const std::unique_ptr<QImage> picture(layout.ScreenShot(400, 300));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(400, 300));
        EXPECT_TRUE(picture->save(PictureFolder() + "/" + c.file));
        if (c.mode == DICOMViewWidget::OnePlusThree) {
            // The slice views' frames show in the column beside the large 3D view: its tiles
            // stay inside their own rectangle.
            int framePixels = 0;
            for (int y = 0; y < 300; ++y)
                for (int x = 300; x < 400; ++x) {
                    const QColor colour = picture->pixelColor(x, y);
                    framePixels += colour.red() + colour.green() + colour.blue() > 40;
                }
            EXPECT_GT(framePixels, 100);
        }
        EXPECT_TRUE(layout.GetAxialView()->IsInformationTextShown()) << "texts back after the picture";
        EXPECT_TRUE(layout.GetGLView()->AreDecorationsShown());
    }
    layout.SetLayoutMode(DICOMViewWidget::Grid, nullptr, layout.GetGLView(), false);
    layout.SetStudy(nullptr);
}

} // namespace
