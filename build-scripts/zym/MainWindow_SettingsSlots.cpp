// The settings, shortcuts, feedback and account commands.
#include "MainWindow.h"

#include "NumberFormat.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/AccountConversionsWidget.h"
#include "tovo/components/AccountDialog.h"
#include "tovo/components/ApplicationSettingsDialog.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/PersonalInformationDialog.h"
#include "tovo/components/SendFeedbackDialog.h"
#include "tovo/components/ShortcutsDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

#include <QDialog>

using Tovo::ApplicationSettings::Settings;

void MainWindow::ApplicationSettingsActionTriggered()
{
    Settings& settings = Settings::Instance();
    {
        Tovo::Components::ApplicationSettingsDialog dialog(settings, this, currentStudy.get());
        dialog.exec();
    }
    ApplyNumberFormat(settings, *this);
    const bool stereo = currentView && currentView->IsStereo();
    Tovo::OpenGL::GLExtensions::Instance().SetColorFactors(
        stereo ? settings.MaximumRedColorInStereoMode / 255.0f : 1.0f,
        stereo ? settings.MaximumCyanColorInStereoMode / 255.0f : 1.0f,
        stereo ? settings.MaximumCyanColorInStereoMode / 255.0f : 1.0f);
    if (Tovo::Studies::Study* study = currentStudy.get()) {
        if (Tovo::Geometry::Geometry* scene = study->GetActiveGeometry()) {
            scene->InvalidateObjectsRenderData(true);
            if (Tovo::Geometry::Grid* grid = scene->GetGrid())
                grid->ResetFromSettings();
            // The safety zones are built from the zone size of the settings.
            scene->RegenerateImplants();
        }
        study->UpdateDrawing();
        study->UpdateGeometry();
    }
    StudyChanged();
    ViewsChanged();
}

void MainWindow::ShortcutsSettingsActionTriggered()
{
    Tovo::Components::ShortcutsDialog dialog(Settings::Instance(), [this](int id) { return ShortcutActionName(id); },
                                             this);
    if (dialog.exec() == QDialog::Accepted)
        ApplyShortcuts();
}

void MainWindow::OpenPersonalDialog()
{
    Tovo::Components::PersonalInformationDialog dialog(currentStudy.get(), true, true, false, nullptr);
    dialog.exec();
    // Whatever the answer, the next close or open asks to save the study.
    if (currentStudy)
        currentStudy->NotifyModified();
    // The accepted edit is an undo step of its own; the window's undo entries follow it.
    StudyChanged();
}

void MainWindow::SendFeedbackActionTriggered()
{
    Tovo::Components::SendFeedbackDialog dialog(Settings::Instance(), this);
    dialog.exec();
}

void MainWindow::AccountActionTriggered()
{
    Settings& settings = Settings::Instance();
    // A logout brings the log-in back, with the e-mail kept and the password forgotten.
    for (;;) {
        Tovo::Components::AccountDialog login(settings, this);
        login.setWindowModality(Qt::ApplicationModal);
        if (login.exec() != QDialog::Accepted)
            return;
        Tovo::Components::AccountConversionsWidget conversions(settings, this);
        conversions.setWindowModality(Qt::ApplicationModal);
        conversions.SetConversions(login.GetConversions());
        conversions.exec();
        if (!conversions.IsLogoutClicked())
            return;
    }
}
