#include "tovo/components/CustomViewCell.h"

#include "tovo/components/CustomViewLayout.h"
#include "tovo/components/PickListDialog.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/components/HistoryCommandCustomViewWidget.h"
#include "tovo/images/InternalImage.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Tovo::Components {

namespace {

/// Records the study's layout record as one undo step, then applies the change to the cell.
void ChangeCell(Studies::Study& study, int cell, const std::function<void(CustomViewLayout&, int)>& change)
{
    CustomViewLayout& layout = study.GetCustomViewLayout();
    auto* set = new History::HistorySet();
    set->AddCommand(new History::Components::HistoryCommandCustomViewWidget(set, &layout, &study));
    History::HistoryManager::GetInstance()->PushSet(set);
    change(layout, cell);
}

void NotifyChoice(Studies::Study& study, bool notifyControls)
{
    study.NotifyModified();
    if (notifyControls)
        study.NotifyControls();
    study.NotifyViewHook();
}

} // namespace

void CustomViewCell::SetModel(Studies::Study* study, int cell, int side)
{
    if (!study)
        return;
    const auto model = static_cast<std::int32_t>(study->GetActiveGeometryIndex());
    ChangeCell(*study, cell, [side, model](CustomViewLayout& layout, int c) { layout.SetCellModel(c, side, model); });
    study->NotifyViewHookValue(cell);
    study->NotifyModified();
    study->NotifyControls();
    study->NotifyViewHook();
}

void CustomViewCell::SetNewestNote(Studies::Study* study, int cell)
{
    if (!study)
        return;
    ChangeCell(*study, cell, [](CustomViewLayout& layout, int c) { layout.SetCellNote(c, CustomViewLayout::NewestNote, 0); });
    NotifyChoice(*study, false);
}

void CustomViewCell::SetOldestNote(Studies::Study* study, int cell)
{
    if (!study)
        return;
    ChangeCell(*study, cell, [](CustomViewLayout& layout, int c) { layout.SetCellNote(c, CustomViewLayout::OldestNote, 0); });
    NotifyChoice(*study, false);
}

void CustomViewCell::PickNote(Studies::Study* study, int cell, bool notifyControls)
{
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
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
        ChangeCell(*study, cell, [key, model](CustomViewLayout& layout, int c) { layout.SetCellNote(c, key, model); });
        NotifyChoice(*study, notifyControls);
    }
}

void CustomViewCell::PickPicture(Studies::Study* study, int cell, bool notifyControls)
{
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    auto* delegate = new PicturesItemDelegate();
    delegate->SetGeometry(scene);
    const std::vector<Images::InternalImage*>& pictures = scene->GetInternalImages();
    for (const int row : PickListDialog::Run(tr("Pick picture"), PickListDialog::PictureRows(*scene), delegate, false)) {
        const std::int32_t id = pictures[static_cast<std::size_t>(row)]->GetId();
        ChangeCell(*study, cell, [id](CustomViewLayout& layout, int c) { layout.SetCellPicture(c, id); });
        NotifyChoice(*study, notifyControls);
    }
}

void CustomViewCell::RunMenu(QWidget* owner, const QPoint& globalPosition, const std::array<QAction*, 6>& sides,
                             QAction* picture, QAction* note, QAction* newest, QAction* oldest, QAction* extra,
                             const std::function<void(QAction*)>& modelChosen)
{
    QMenu menu(owner);
    QMenu* modelMenu = menu.addMenu(tr("Set model"));
    // Back, Front, Top, Bottom, Left, Right.
    for (const int side : {1, 0, 5, 4, 2, 3})
        modelMenu->addAction(sides[static_cast<std::size_t>(side)]);
    QObject::connect(modelMenu, &QMenu::triggered, modelChosen);
    menu.addAction(picture);
    QMenu* noteMenu = menu.addMenu(tr("Set note"));
    noteMenu->addAction(note);
    noteMenu->addAction(newest);
    noteMenu->addAction(oldest);
    if (extra)
        menu.addAction(extra);
    menu.exec(globalPosition);
}

CustomViewCell::Actions::Actions(QWidget* owner)
    : owner(owner), picture(new QAction(owner)), note(new QAction(owner)), newest(new QAction(owner)),
      oldest(new QAction(owner))
{
    for (int side = 0; side < 6; ++side) {
        sides[static_cast<std::size_t>(side)] = new QAction(owner);
        sides[static_cast<std::size_t>(side)]->setData(side);
    }
    Retranslate();
}

void CustomViewCell::Actions::Retranslate()
{
    static const char* const sideNames[6] = {"Front", "Back", "Left", "Right", "Bottom", "Top"};
    for (std::size_t side = 0; side < sides.size(); ++side)
        sides[side]->setText(tr(sideNames[side]));
    picture->setText(tr("Set picture"));
    note->setText(tr("Set note"));
    newest->setText(tr("Set newest note"));
    oldest->setText(tr("Set oldest note"));
}

void CustomViewCell::Actions::Run(const QPoint& globalPosition, QAction* extra,
                                  const std::function<void(QAction*)>& modelChosen)
{
    Retranslate();
    RunMenu(owner, globalPosition, sides, picture, note, newest, oldest, extra, modelChosen);
}

} // namespace Tovo::Components
