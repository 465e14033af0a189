// "Take picture" of the window on a real X display with the sample series open: the current
// layout is drawn into a JPEG of the size and quality chosen in the dialog (read back with PIL),
// kept in the study or written into the picture folder with its sidecar.
#include "MainWindow.h"
#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/pictures/TakePictureDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QDomDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::TakePictureDialog;

// The VELISTRA_SOURCE_DIR macro is a string literal joined to the rest at compile time, so the
// script is found whatever the working directory is.
const QString kPictureReference = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/picture_edit_reference.py");

/// Fills the dialog as a user does and presses Ok.
void FillTakePicture(TakePictureDialog* dialog, const QString& name, bool inside, int width, int quality)
{
    // With inside true the dialog's preselected target is left alone. The target is picked by
    // position among the radio buttons, and the width box below likewise, so reordering the
    // dialog's widgets changes what is filled in here.
    if (!inside)
        dialog->findChildren<QRadioButton*>()[1]->click();
    QTest::keyClicks(dialog->findChild<QLineEdit*>(), name);
    dialog->findChild<QTextEdit*>()->setPlainText(QStringLiteral("lower jaw"));
    dialog->findChildren<QSpinBox*>()[0]->setValue(width);
    dialog->findChild<QSlider*>()->setValue(quality);
    // Ok comes last because it takes over the values set above; the caption is matched with its
    // surrounding spaces.
    QTest::mouseClick(Tovo::Test::Button(*dialog, QStringLiteral(" Ok ")), Qt::LeftButton);
}

using MainWindowPictures = Tovo::Test::ShellFixture;

TEST_F(MainWindowPictures, TakePictureDrawsTheViewIntoAJpegOfTheChosenSizeAndQuality)
{
    // Declared before the window, so the copied study is deleted only after the window that has it
    // open is destroyed.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(Tovo::Test::CopySampleData(data.path()));
    MainWindow window;
    window.resize(1280, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        // The answerer lives only in this block: it deals with message boxes raised while the
        // study opens and is gone before the picture dialog is expected.
        Tovo::Test::BoxAnswerer boxes;
        window.OpenStudyAtStartup(data.filePath("ct/s000.dcm").toStdWString());
        ASSERT_NE(window.GetStudy(), nullptr);
    }
    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetGeometry(0);
    ASSERT_NE(scene, nullptr);
    // The scene may already hold pictures, so the check below is on growth by one, not on a fixed
    // count.
    const std::size_t before = scene->GetInternalImages().size();

    // Into the study.
    Tovo::Test::WhenShown<TakePictureDialog>(
        window, [](TakePictureDialog* dialog) { FillTakePicture(dialog, QStringLiteral("jaw from the front"), true, 500, 60); });
    // The answer is registered before the trigger, and the new picture is expected as soon as the
    // trigger returns.
    window.GetAction("Take picture")->trigger();
    ASSERT_EQ(scene->GetInternalImages().size(), before + 1);
    Tovo::Images::InternalImage* taken = scene->GetInternalImages().back();
    EXPECT_EQ(taken->GetName(), L"jaw from the front");
    QTemporaryDir out;
    const QString stored = out.filePath("stored.jpg");
    // The picture kept in the study is exported first, since the Python reader needs a file path.
    ASSERT_TRUE(taken->SaveToFile(stored.toStdWString()));
    const QJsonObject info =
        Tovo::Test::RunPythonReference(kPictureReference, {QJsonObject{{"op", "jpeg"}, {"path", stored}}})[0].toObject();
    EXPECT_EQ(info["format"].toString(), "JPEG");
    EXPECT_EQ(info["width"].toInt(), 500);
    // The height follows the aspect of the window's screenshot: one of 1000 x 700 would give 500 *
    // 700 / 1000 = 350. Multiplying first keeps the integer division from losing the ratio; the
    // tolerance of one pixel allows for other rounding.
    const int expectedHeight = 500 * window.GetScreenShotHeight() / window.GetScreenShotWidth();
    EXPECT_NEAR(info["height"].toInt(), expectedHeight, 1);
    EXPECT_EQ(info["quality"].toInt(), 60);
    EXPECT_GT(Tovo::Test::DrawnShare(QImage(stored)), 0.05);
    QImage(stored).save(QStringLiteral(VELISTRA_BINARY_DIR "/screenshots/take_picture_inside.png"));

    // Into the picture folder, with the study's file named in the sidecar.
    Tovo::Test::WhenShown<TakePictureDialog>(
        window, [](TakePictureDialog* dialog) { FillTakePicture(dialog, QStringLiteral("jaw file"), false, 300, 85); });
    window.GetAction("Take picture")->trigger();
    // This folder comes from the application settings, not from a temporary directory, so the
    // files written there are removed by hand at the end.
    const QDir images(QString::fromStdWString(Settings::Instance().GetImagesFolder()));
    const QString file = images.filePath("jaw file.jpg");
    const QJsonObject fileInfo =
        Tovo::Test::RunPythonReference(kPictureReference, {QJsonObject{{"op", "jpeg"}, {"path", file}}})[0].toObject();
    EXPECT_EQ(fileInfo["width"].toInt(), 300);
    EXPECT_EQ(fileInfo["quality"].toInt(), 85);
    // The sidecar shares the picture's base name, and its root element carries the text typed into
    // the dialog's text field.
    QFile sidecar(images.filePath("jaw file.xml"));
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&sidecar));
    EXPECT_EQ(document.documentElement().attribute("Description"), "lower jaw");
    // The history manager is a single shared instance that outlives this window, so its steps are
    // dropped while the scene they refer to still exists.
    Tovo::History::HistoryManager::GetInstance()->ClearHistory();
    QFile::remove(file);
    QFile::remove(images.filePath("jaw file.xml"));
}

} // namespace
