/*
 * Exchanges a layout's view state with a held one and then refreshes the layout. After Swap the
 * held state is the one just replaced, and EndUpdate relies on that to find out whether stereo
 * flipped, so it has to follow Swap.
 */
#include "tovo/history/components/HistoryCommandBaseViewWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/Study.h"

namespace Tovo::History::Components {

HistoryCommandBaseViewWidget::HistoryCommandBaseViewWidget(HistorySet* owner, int kind,
                                                           Tovo::Components::BaseViewWidget* layout,
                                                           const Tovo::Components::BaseViewWidgetState& state)
    : HistoryCommand(owner), kind(kind), layout(layout), state(state)
{
}

HistoryCommandBaseViewWidget::HistoryCommandBaseViewWidget(HistorySet* owner, Tovo::Studies::Study* study, int kind,
                                                           Tovo::Components::BaseViewWidget* layout,
                                                           const Tovo::Components::BaseViewWidgetState& state)
    : HistoryCommand(owner), kind(kind), layout(layout), study(study), state(state)
{
}

void HistoryCommandBaseViewWidget::BeginUpdate() {}

void HistoryCommandBaseViewWidget::Swap()
{
    if (!Acts())
        return;
    // Copied before SetViewState overwrites it; the copy becomes the state for the opposite step.
    const Tovo::Components::BaseViewWidgetState kept = layout->GetViewState();
    layout->SetViewState(state);
    state = kept;
}

void HistoryCommandBaseViewWidget::EndUpdate()
{
    if (!Acts())
        return;
    // Compares the new state with the replaced one. If stereo went from off to on, IsStereo() is
    // true and state.stereo false, so the colour factors are set; if only the focus changed, both
    // agree and this block is skipped.
    if (layout->IsStereo() != state.stereo) {
        auto& extensions = Tovo::OpenGL::GLExtensions::Instance();
        if (layout->IsStereo()) {
            const auto& settings = Tovo::ApplicationSettings::Settings::Instance();
            // Scales a setting of 0 to 255 to a factor of 0 to 1, so 255 gives 1.0 and 51 gives
            // 0.2. Cyan serves both green and blue.
            const float red = settings.MaximumRedColorInStereoMode / 255.0f;
            const float cyan = settings.MaximumCyanColorInStereoMode / 255.0f;
            extensions.SetColorFactors(red, cyan, cyan);
        } else {
            extensions.SetColorFactors(1.0f, 1.0f, 1.0f);
        }
        if (study)
            study->UpdateGeometry();
    }
    layout->UpdateComponents();
    layout->UpdateOutline();
    layout->RepaintGLViews();
}

void HistoryCommandBaseViewWidget::Release() {}

} // namespace Tovo::History::Components
