// The 3D view's own menus and small dialogs: the tooth-contour menu with its spacing dialogs, the
// menu of the custom layout's cells with its pick lists, and the picture-plane opacity dialog.
#include "tovo/components/GLWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/CustomViewLayout.h"
#include "tovo/components/DoubleSliderDialog.h"
#include "tovo/components/PickListDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandCustomViewWidget.h"
#include "tovo/images/InternalImage.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/opengl/BigImageWithMatrix.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>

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
constexpr int StrippingPoint = 2;

/// Lower teeth 41-48 in both tooth-code ranges: their distal side is side 1.
bool IsLowerRightTooth(int toothId)
{
    const int number = toothId / 256;
    return (number >= 21 && number <= 28) || (number >= 297 && number <= 304);
}

/// A picture opacity at or above this counts as a picture the dialog may edit.
constexpr float SmallestOpacity = -1.1920929e-7f;

} // namespace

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
    menuTooth = id;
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
    QMenu menu(this);
    QMenu* modelMenu = menu.addMenu(tr("Set model"));
    // Back, Front, Top, Bottom, Left, Right.
    for (const int side : {1, 0, 5, 4, 2, 3})
        modelMenu->addAction(viewActions[side]);
    connect(modelMenu, &QMenu::triggered, this, &GLWidget::SetModelActionTriggered);
    menu.addAction(menuActions[PictureAction]);
    QMenu* noteMenu = menu.addMenu(tr("Set note"));
    noteMenu->addAction(menuActions[NoteAction]);
    noteMenu->addAction(menuActions[NewestNoteAction]);
    noteMenu->addAction(menuActions[OldestNoteAction]);
    menu.exec(globalPosition);
}

void GLWidget::ChangeCell(const std::function<void(CustomViewLayout&, int cell)>& change)
{
    if (!study)
        return;
    CustomViewLayout& layout = study->GetCustomViewLayout();
    auto* set = new Tovo::History::HistorySet();
    set->AddCommand(new Tovo::History::Components::HistoryCommandCustomViewWidget(set, &layout, study));
    Tovo::History::HistoryManager::GetInstance()->PushSet(set);
    change(layout, cellIndex);
}

void GLWidget::SetModelActionTriggered(QAction* action)
{
    if (!study || !action)
        return;
    const int side = action->data().toInt();
    const auto model = static_cast<std::int32_t>(study->GetActiveGeometryIndex());
    ChangeCell([side, model](CustomViewLayout& layout, int cell) { layout.SetCellModel(cell, side, model); });
    study->NotifyViewHookValue(cellIndex);
    study->NotifyModified();
    study->NotifyControls();
    study->NotifyViewHook();
}

void GLWidget::SetNewestNoteActionTriggered()
{
    if (!study)
        return;
    ChangeCell([](CustomViewLayout& layout, int cell) { layout.SetCellNote(cell, CustomViewLayout::NewestNote, 0); });
    study->NotifyModified();
    study->NotifyViewHook();
}

void GLWidget::SetOldestNoteActionTriggered()
{
    if (!study)
        return;
    ChangeCell([](CustomViewLayout& layout, int cell) { layout.SetCellNote(cell, CustomViewLayout::OldestNote, 0); });
    study->NotifyModified();
    study->NotifyViewHook();
}

void GLWidget::SetNoteActionTriggered()
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return;
    std::vector<std::uint8_t> keys;
    QStringList rows;
    for (const auto& [key, note] : scene->GetRegionNotes()) {
        keys.push_back(key);
        rows << QString::fromStdWString(note->GetText());
    }
    const auto model = static_cast<std::int32_t>(study->GetActiveGeometryIndex());
    for (const int row : PickListDialog::Run(tr("Pick note"), rows, nullptr, false)) {
        const std::uint8_t key = keys[static_cast<std::size_t>(row)];
        ChangeCell([key, model](CustomViewLayout& layout, int cell) { layout.SetCellNote(cell, key, model); });
        study->NotifyModified();
        study->NotifyViewHook();
    }
}

void GLWidget::SetPictureActionTriggered()
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!study || !scene)
        return;
    const std::vector<Tovo::Images::InternalImage*>& pictures = scene->GetInternalImages();
    for (const int row : PickListDialog::Run(tr("Pick picture"), PickListDialog::PictureRows(*scene), nullptr, false)) {
        const std::int32_t id = pictures[static_cast<std::size_t>(row)]->GetId();
        ChangeCell([id](CustomViewLayout& layout, int cell) { layout.SetCellPicture(cell, id); });
        study->NotifyModified();
        study->NotifyViewHook();
    }
}

void GLWidget::OpenPictureOpacityDialog(Tovo::OpenGL::BigImageWithMatrix* picture)
{
    Tovo::Geometry::Geometry* scene = GetScene();
    if (!picture || !scene)
        return;
    if (picture->GetOpacity() >= SmallestOpacity) {
        const float opacity = picture->GetOpacity();
        const bool handles = picture->AreHandlesVisible();
        DoubleSliderDialog dialog(
            this, tr("Set image opacity"), tr("Transparency"), tr("Show manipulators"), opacity, 0.0, 1.0, 2, handles,
            [this, picture](double value) {
                picture->SetOpacity(static_cast<float>(value));
                updateGL();
            },
            [this, picture](bool shown) {
                picture->SetHandlesVisible(shown);
                updateGL();
            });
        const bool accepted = dialog.exec() == QDialog::Accepted;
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
    scene->ForgetPickedPicturePlane();
}

} // namespace Tovo::Components
