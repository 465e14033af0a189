// The mesh import options: what a first import shows, the rotation kept across imports and
// restarts, and the smallest scale.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/utils/Files.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using Tovo::ApplicationSettings::Settings;
using Tovo::Components::STLImportDialog;

TEST(STLImportDialog, ShowsTheStoredRotationAndKeepsItAfterOkAcrossARestart)
{
    // The settings are one shared object, so what this test changes would be seen by later tests
    // in the same process; that is why the rotation is put back and saved at the end.
    Settings& settings = Settings::Instance();
    settings.CreateFolders();
    settings.Import3DRotation = Tovo::Math::VectorD(-90.0, 0.0, 12.5);
    {
        STLImportDialog dialog(nullptr);
        EXPECT_EQ(dialog.windowTitle(), "STL Import options");
        EXPECT_EQ(dialog.size(), QSize(300, 250));
        const auto options = dialog.GetImportSettings();
        EXPECT_TRUE(options.centre);
        EXPECT_FALSE(options.invert);
        EXPECT_FLOAT_EQ(options.scale, 1.0f);
        EXPECT_DOUBLE_EQ(options.rotation[0], -90.0);
        EXPECT_DOUBLE_EQ(options.rotation[2], 12.5);
        // The boxes are found by object name. Renaming one in the dialog makes findChild return
        // null here.
        auto* scale = dialog.findChild<QDoubleSpinBox*>("scaleSpinBox");
        scale->setValue(0.0);
        EXPECT_GT(dialog.GetImportSettings().scale, 0.0f) << "a mesh is never scaled to a point";
        auto* y = dialog.findChild<QDoubleSpinBox*>("rotationSpinBox1");
        EXPECT_DOUBLE_EQ(y->singleStep(), static_cast<double>(settings.GetRotationStep()));
        y->setValue(45.0);
        // The slot is called directly in place of a click; it has to store the rotation and also
        // close the dialog as accepted.
        dialog.OkPushButtonClickedSlot();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    // A second settings object over the same folders stands for the restart: it can know the 45
    // degrees only if OK wrote them to disk, not just into the shared object.
    Settings restarted(Tovo::Utils::GetDataRoot(), Tovo::Utils::GetUserDataRoot());
    EXPECT_DOUBLE_EQ(restarted.Import3DRotation.x, -90.0);
    EXPECT_DOUBLE_EQ(restarted.Import3DRotation.y, 45.0);
    EXPECT_DOUBLE_EQ(restarted.Import3DRotation.z, 12.5);

    // Closed any other way, nothing is stored.
    {
        // The 10 degrees entered for x must be dropped by reject, leaving the -90 stored before.
        STLImportDialog dialog(nullptr);
        dialog.findChild<QDoubleSpinBox*>("rotationSpinBox0")->setValue(10.0);
        dialog.reject();
    }
    EXPECT_DOUBLE_EQ(settings.Import3DRotation.x, -90.0);
    settings.Import3DRotation = Tovo::Math::VectorD(0.0, 0.0, 0.0);
    settings.Save();
}
