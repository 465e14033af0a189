/*
 * Switches the DICOM layout between two arrangements, each made up of a large view, a mode and a
 * focused slice view. Swap reads the current three before it applies the held three, and EndUpdate
 * refreshes the result.
 */
#include "tovo/history/components/HistoryCommandDICOMViewWidget.h"

#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/ImageWidget.h"

namespace Tovo::History::Components {

HistoryCommandDICOMViewWidget::HistoryCommandDICOMViewWidget(HistorySet* owner, int kind,
                                                             Tovo::Components::DICOMViewWidget* layout,
                                                             QWidget* mainView, int layoutMode,
                                                             Tovo::Components::ImageWidget* focused)
    : HistoryCommand(owner), kind(kind), layout(layout), mainView(mainView), layoutMode(layoutMode), focused(focused)
{
}

void HistoryCommandDICOMViewWidget::BeginUpdate() {}

void HistoryCommandDICOMViewWidget::Swap()
{
    if (!Acts())
        return;
    // Set aside first, because the members are about to be overwritten with the current
    // arrangement.
    QWidget* const restoredMain = mainView;
    const int restoredMode = layoutMode;
    mainView = layout->GetMainView();
    layoutMode = layout->GetLayoutMode();
    // Read before SetLayoutMode, which is given the held focus; read afterwards, the focus to
    // return to could be lost. The focused member can wait until after the call, as it is still an
    // argument there.
    Tovo::Components::ImageWidget* const keptFocus = layout->GetFocusedImageWidget();
    layout->SetLayoutMode(restoredMode, restoredMain, focused, false);
    focused = keptFocus;
}

void HistoryCommandDICOMViewWidget::EndUpdate()
{
    if (!Acts())
        return;
    layout->UpdateComponents();
    layout->UpdateOutline();
    layout->RepaintGLViews();
}

void HistoryCommandDICOMViewWidget::Release() {}

} // namespace Tovo::History::Components
