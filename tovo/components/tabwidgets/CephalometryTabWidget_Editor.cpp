// The Cephalometry tab's definition editor: new definitions and changes to the chosen one.
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/components/CephalometryWizard.h"
#include "tovo/studies/Study.h"

#include <QComboBox>

namespace Tovo::Components {

void CephalometryTabWidget::CreateCephalometryClickedSlot()
{
    RunDefinitionEditor(tr("Creating cephalometry"), std::wstring());
}

void CephalometryTabWidget::EditCephalometryClickedSlot()
{
    const int index = m_Definitions->currentIndex();
    if (index >= 0 && index < static_cast<int>(m_DefinitionPaths.size()))
        RunDefinitionEditor(tr("Edit cephalometry"), m_DefinitionPaths[static_cast<std::size_t>(index)]);
}

void CephalometryTabWidget::RunDefinitionEditor(const QString& title, const std::wstring& path)
{
    CephalometryWizard wizard(title, this);
    // A definition that cannot be opened is not offered for editing: Finish would overwrite it.
    if (!path.empty() && !wizard.LoadDefinition(path)) {
        ReportUnusableDefinition(Cephalometry::DefinitionStatus::Unopened, this);
        return;
    }
    if (wizard.exec() == QDialog::Accepted)
        wizard.WriteDefinition();
    if (m_Study)
        NotifyControls();
    else
        SetStudy(nullptr);
}

} // namespace Tovo::Components
