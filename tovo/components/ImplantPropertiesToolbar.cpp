#include "tovo/components/ImplantPropertiesToolbar.h"

namespace Tovo::Components {

ImplantPropertiesToolbar::ImplantPropertiesToolbar(QWidget* messageParent, QObject* parent)
    : QObject(parent), m_MessageParent(messageParent)
{
}

void ImplantPropertiesToolbar::SetStudy(Studies::Study* study) { m_Study = study; }

} // namespace Tovo::Components
