// The 3D view's own menus and small dialogs: the tooth-contour menu with its spacing dialogs, the
// menu of the custom layout's cells with its pick lists, and the picture-plane opacity dialog.
#include "tovo/components/GLWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/CustomViewCell.h"
#include "tovo/components/DoubleSliderDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/opengl/BigImageWithMatrix.h"

#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>

#include <algorithm>

namespace Tovo::Components {

namespace {

// Positions of the menu actions.
constexpr int PictureAction = 0;
constexpr int NoteAction = 1;
constexpr int NewestNoteAction = 2;
constexpr int OldestNoteAction = 3;
constexpr int MinimumDistanceAction = 4;
constexpr int MesialStrippingAction = 5;
constexpr int DistalStrippingAction = 6;

// Kinds of the tooth-contour curve points and of the spacing values.
constexpr int DistancePoint = 1;
// The numbers serve twice: the scene's pick reports them as the kind of point hit, and
// EditToothSpacing passes them back to choose the spacing value, so both uses must stay in step.
constexpr int StrippingPoint = 2;

/// Lower teeth 41-48 in both tooth-code ranges: their distal side is side 1.
bool IsLowerRightTooth(int toothId)
{
    // The division drops the low byte of the code: 5376 to 5631 all give 21, and 76032 gives 297,
    // which is 256 + 41.
    const int number = toothId / 256;
    return (number >= 21 && number <= 28) || (number >= 297 && number <= 304);
}

/// A picture opacity at or above this counts as a picture the dialog may edit.
constexpr float SmallestOpacity = -1.1920929e-7f;

} // namespace

// Returns true once a contour point was hit and its menu has closed, whether or not an entry was
// chosen. A point of neither known kind gives an empty menu and still returns true.
bool GLWidget::ShowToothContourMenu(const QPoint& cursor)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene || !scene->AreToothContourCurvesVisible() || (owner && !owner->Are3DObjectsShown(this)))
        return false;
    float x = 0.0f, y = 0.0f;
    ScreenToNormalized(cursor.x(), cursor.y(), x, y);
    Tovo::Math::Matrix m;
    GetViewMatrix(m, true, true, true);
    int id = -1, kind = 0;
    scene->CheckContourCurvePick(x, y, m, id, kind);
    if (id == -1)
        return false;
    // The spacing handlers take no tooth argument and read this member, so it has to be set before
    // the menu runs.
    menuTooth = id;
    // QMenu::clear deletes actions that the menu itself owns, so the shared menuActions need
    // another owner to be added again next time.
    contextMenu->clear();
    if (kind == DistancePoint) {
        contextMenu->addAction(menuActions[MinimumDistanceAction]);
    } else if (kind == StrippingPoint) {
        contextMenu->addAction(menuActions[MesialStrippingAction]);
        contextMenu->addAction(menuActions[DistalStrippingAction]);
    }
    contextMenu->exec(mapToGlobal(cursor));
    return true;
}

void GLWidget::EditToothSpacing(int kind, int side, const QString& title, const QString& label, double minimum,
                                double maximum)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return;
    bool accepted = false;
    // The input box clamps and rounds its starting value to the range and two decimals. Accepting
    // it untouched can therefore change the spacing: 0.126 is stored as 0.13, and a distance of 6
    // as 5.
    const double value = QInputDialog::getDouble(this, title, label, scene->GetToothSpacingValue(menuTooth, kind, side),
                                                 minimum, maximum, 2, &accepted);
    if (accepted)
        scene->SetToothSpacingValue(menuTooth, kind, side, static_cast<float>(value));
}

void GLWidget::SetMinimumToothDistanceTriggered()
{
    EditToothSpacing(DistancePoint, 0, tr("Set minimum tooth distance"), tr("Distance:"), 0.0, 5.0);
}

void GLWidget::SetToothDistalStrippingTriggered()
{
    // Number 21 edits side 1 here and side 2 in the mesial handler; number 20 does the reverse.
    // The two choices must stay opposite, or both entries would edit the same side.
    EditToothSpacing(StrippingPoint, IsLowerRightTooth(menuTooth) ? 1 : 2, tr("Set tooth distal stripping (-)"),
                     tr("Stripping:"), -2.0, 2.0);
}

void GLWidget::SetToothMesialStrippingTriggered()
{
    EditToothSpacing(StrippingPoint, IsLowerRightTooth(menuTooth) ? 2 : 1, tr("Set tooth mesial stripping (-)"),
                     tr("Stripping:"), -2.0, 2.0);
}

void GLWidget::ShowCellMenu(const QPoint& globalPosition)
{
    if (!cellMenuEnabled || !Tovo::ApplicationSettings::Settings::Instance().AllowModCustomWidget)
        return;
    Retranslate();
    CustomViewCell::RunMenu(this, globalPosition,
                            {viewActions[0], viewActions[1], viewActions[2], viewActions[3], viewActions[4], viewActions[5]},
                            menuActions[PictureAction], menuActions[NoteAction], menuActions[NewestNoteAction],
                            menuActions[OldestNoteAction], nullptr,
                            [this](QAction* action) { SetModelActionTriggered(action); });
}

void GLWidget::SetModelActionTriggered(QAction* action)
{
    // The model number travels in the action's data; an action whose data holds no number would
    // select model 0.
    if (action)
        CustomViewCell::SetModel(study, cellIndex, action->data().toInt());
}

void GLWidget::SetNewestNoteActionTriggered()
{
    CustomViewCell::SetNewestNote(study, cellIndex);
}

void GLWidget::SetOldestNoteActionTriggered()
{
    CustomViewCell::SetOldestNote(study, cellIndex);
}

void GLWidget::SetNoteActionTriggered()
{
    CustomViewCell::PickNote(study, cellIndex, false);
}

void GLWidget::SetPictureActionTriggered()
{
    CustomViewCell::PickPicture(study, cellIndex, false);
}

void GLWidget::OpenPictureOpacityDialog(Tovo::OpenGL::BigImageWithMatrix* picture)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!picture || !scene)
        return;
    // The bound lies just below zero, so a fully transparent picture at 0 can still be edited
    // while one at -1 is skipped.
    if (picture->GetOpacity() >= SmallestOpacity) {
        const float opacity = picture->GetOpacity();
        const bool handles = picture->AreHandlesVisible();
        DoubleSliderDialog dialog(
            this, tr("Set image opacity"), tr("Transparency"), tr("Show manipulators"), opacity, 0.0, 1.0, 2, handles,
            [this, picture](double value) {
                // The slider writes straight into the picture as a live preview, without the extra
                // arguments used for the final change.
                picture->SetOpacity(static_cast<float>(value));
                updateGL();
            },
            [this, picture](bool shown) {
                picture->SetHandlesVisible(shown);
                updateGL();
            });
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // The preview left the chosen values in the picture, so they are read before being put
        // back. Going from 0.8 to 0.3 and accepting restores 0.8, then applies 0.3 as one step;
        // cancelling stops at 0.8.
        const float chosenOpacity = picture->GetOpacity();
        const bool chosenHandles = picture->AreHandlesVisible();
        // The undo step must hold the state from before the dialog.
        picture->SetOpacity(opacity);
        picture->SetHandlesVisible(handles);
        if (accepted) {
            picture->SetOpacity(chosenOpacity, true, scene);
            picture->SetHandlesVisible(chosenHandles);
        }
        updateGL();
    }
    // This also runs when the opacity test skipped the dialog, so the pick does not outlive the
    // call.
    scene->ForgetPickedPicturePlane();
}

} // namespace Tovo::Components
