#include "tovo/components/BaseViewWidget.h"

namespace Tovo::Components {

void BaseViewWidget::UpdateComponents()
{
    emit UpdateComponentsSignal();
}

void BaseViewWidget::OnGLZoomed(const float*, GLWidget*) {}

void BaseViewWidget::OnGLPanned(const Tovo::Math::Point*, GLWidget*) {}

void BaseViewWidget::OnGLRotated(const Tovo::Math::Matrix*, GLWidget*) {}

void BaseViewWidget::OnGLViewSet(int, GLWidget*) {}

bool BaseViewWidget::IsGLViewUndoCurrent(GLWidget*) const
{
    return true;
}

bool BaseViewWidget::IsGLWidgetLocked(GLWidget*) const
{
    return false;
}

void BaseViewWidget::OnGLViewRecorded(Tovo::History::HistorySet*, GLWidget*) {}

void BaseViewWidget::OnGLViewRecordedWithId(Tovo::History::HistorySet*, GLWidget*) {}

bool BaseViewWidget::IsVolumeShown(GLWidget*) const
{
    return showVolume && sceneShown;
}

bool BaseViewWidget::Are3DObjectsShown(GLWidget*) const
{
    return show3DObjects && sceneShown;
}

unsigned BaseViewWidget::GetLowestObjectId(GLWidget*) const
{
    return 0;
}

unsigned BaseViewWidget::GetHighestObjectId(GLWidget*) const
{
    return 0xFFFFFFFEu;
}

} // namespace Tovo::Components
