#pragma once
// The edits of one cell of the study's custom view layout, shared by the widgets that stand in
// the cells (the 3D view, the picture cell and the text cell): each edit first records the whole
// layout record as one undo step, then changes the cell and tells the study.
#include <QCoreApplication>

#include <array>
#include <functional>

class QAction;
class QPoint;
class QWidget;

namespace Tovo::Studies {
class Study;
}

namespace Tovo::Components {

class CustomViewCell
{
    Q_DECLARE_TR_FUNCTIONS(CustomViewCell)
public:
    /// The cell shows the active model from side (0 front, 1 back, 2 left, 3 right, 4 bottom,
    /// 5 top); the study hears of the changed cell, of the change, of its controls and of its
    /// views. Nothing without a study.
    static void SetModel(Studies::Study* study, int cell, int side);
    /// The cell shows the newest (oldest) note of the study's first model.
    static void SetNewestNote(Studies::Study* study, int cell);
    static void SetOldestNote(Studies::Study* study, int cell);
    /// "Pick note": the texts of the active model's notes in key order; every chosen row is an
    /// undo step of its own, the cell left on the last. A cancelled list changes nothing.
    /// notifyControls: the study's controls are told after each choice too.
    static void PickNote(Studies::Study* study, int cell, bool notifyControls);
    /// "Pick picture": the active model's pictures, as PickNote.
    static void PickPicture(Studies::Study* study, int cell, bool notifyControls);

    /// The cell menu at the global position: "Set model" with the side actions (given in side
    /// order 0-5, listed Back, Front, Top, Bottom, Left, Right; the chosen one goes to
    /// modelChosen), "Set picture", then "Set note" with the note, newest and oldest actions;
    /// extra (may be null) last. The menus live for this one showing.
    static void RunMenu(QWidget* owner, const QPoint& globalPosition, const std::array<QAction*, 6>& sides,
                        QAction* picture, QAction* note, QAction* newest, QAction* oldest, QAction* extra,
                        const std::function<void(QAction*)>& modelChosen);

    /// The ten menu actions of a picture or text cell, children of the cell widget: the six
    /// sides (data 0-5) and the picture and note choices.
    struct Actions {
        explicit Actions(QWidget* owner);
        /// The texts in the current language.
        void Retranslate();
        /// RunMenu with these actions over the owner.
        void Run(const QPoint& globalPosition, QAction* extra, const std::function<void(QAction*)>& modelChosen);

        QWidget* owner;
        std::array<QAction*, 6> sides{};
        QAction* picture;
        QAction* note;
        QAction* newest;
        QAction* oldest;
    };
};

} // namespace Tovo::Components
