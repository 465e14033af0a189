#pragma once
// Undo step of the DICOM layout's arrangement.

#include "tovo/history/HistoryCommand.h"

class QWidget;

namespace Tovo::Components {
class DICOMViewWidget;
class ImageWidget;
}

namespace Tovo::History::Components {

/// Holds the layout's large view and arrangement and the slice view that had the focus; Swap
/// rebuilds the layout with them without recording. Only kind 0 acts. Nothing is owned.
class HistoryCommandDICOMViewWidget : public HistoryCommand {
public:
    HistoryCommandDICOMViewWidget(HistorySet* owner, int kind, Tovo::Components::DICOMViewWidget* layout,
                                  QWidget* mainView, int layoutMode, Tovo::Components::ImageWidget* focused);

    /// Nothing.
    void BeginUpdate() override;
    /// Exchanges large view and arrangement, rearranges the layout with the held focus and keeps
    /// the slice view focused now for the next Swap.
    void Swap() override;
    /// The layout refreshes (actions, outline, 3D views).
    void EndUpdate() override;
    /// Nothing.
    void Release() override;

private:
    bool Acts() const { return layout && kind == 0; }

    int kind;
    Tovo::Components::DICOMViewWidget* layout;
    QWidget* mainView;
    int layoutMode;
    Tovo::Components::ImageWidget* focused;
};

} // namespace Tovo::History::Components
